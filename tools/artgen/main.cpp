// ravok-artgen: draws the game's placeholder pictures into the three resolution sets,
// OUTDIR/Sprites/1x/..., OUTDIR/Sprites/2x/... and OUTDIR/Sprites/4x/..., with equal names;
// and the cave's image targets: printable art and the grey reference pictures of the dataset.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Canvas.h"
#include "Drawings.h"
#include "PictureTable.h"
#include "TargetArt.h"
#include "engine/platform/TargetDataset.h"
#include "engine/vision/GreyImage.h"
#include "shell/common/ProgramOptions.h"

namespace {

// Runs one of four jobs from a command line: list the pictures, draw them in each resolution set,
// draw the app icons, or draw the image targets. main settles the arguments and checks the picture
// table before SDL_ttf starts, then calls WriteAll, WriteAppIcons or WriteTargets. Each writer
// keeps one Fonts for its whole run, draws every output on a fresh Canvas and stops at the first
// failure with a message on stderr, leaving files already written on disk. Its bool comes back to
// main, which shuts the libraries down and turns it into the exit status.
constexpr std::string_view PROGRAM = "ravok-artgen";

const char* Usage() {
    return "usage: ravok-artgen OUTDIR   draw every picture into OUTDIR/Sprites/<set>/\n"
           "       ravok-artgen --app-icons OUTDIR   draw the game's home-screen icons into "
           "OUTDIR\n"
           "       ravok-artgen --list   print the picture list as a Markdown table\n"
           "       ravok-artgen --targets DATASET --prints PRINTS\n"
           "                             draw each image target of DATASET/RavokDatabase.xml:\n"
           "                             its printable art at its printed size (150 dpi) as\n"
           "                             PRINTS/<target>.png, its grey reference picture (640 px\n"
           "                             on the long side) as DATASET/<target>.png\n"
           "       ravok-artgen --help, --version  this text, or the version\n"
           "exit status: 0 done, 1 a picture cannot be drawn or written, 2 bad arguments\n";
}

// Draws and writes every picture in every set; false after printing what failed.
bool WriteAll(const std::vector<artgen::Picture>& pictures, const std::filesystem::path& out) {
    // Local to the writer, so it is destroyed before main calls TTF_Quit, even when an exception
    // unwinds; a font must not be closed after that call.
    artgen::Fonts fonts(artgen::DEJAVU_FOLDER);
    for (const artgen::ResolutionSet& set : artgen::RESOLUTION_SETS) {
        for (const artgen::Picture& picture : pictures) {
            // Marker and Path have to be relative: joining an absolute path with / would drop
            // OUTDIR from the result. Path may hold subfolders, which is why the parent folder is
            // made for each file and not once per set.
            const std::filesystem::path file =
                out / "Sprites" / set.Marker / (picture.Path + ".png");
            std::error_code error;
            std::filesystem::create_directories(file.parent_path(), error);
            if (error) {
                std::fprintf(stderr, "ravok-artgen: cannot make folder %s: %s\n",
                             file.parent_path().c_str(), error.message().c_str());
                return false;
            }
            // The size goes in unscaled with the set's scale beside it, so the same Draw serves
            // each set.
            artgen::Canvas canvas(picture.Width, picture.Height, set.Scale, fonts);
            picture.Draw(canvas);
            if (!canvas.SavePng(file)) {
                std::fprintf(stderr, "ravok-artgen: cannot write %s: %s\n", file.c_str(),
                             SDL_GetError());
                return false;
            }
        }
    }
    return true;
}

// Pixels of the reference pictures along their long side.
constexpr int REFERENCE_SIDE = 640;

// Also true when the folder was there before, since create_directories reports no error for that.
bool MakeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        std::fprintf(stderr, "ravok-artgen: cannot make folder %s: %s\n", folder.c_str(),
                     error.message().c_str());
    return !error;
}

// Draws every target of the dataset's description as print and as reference picture.
bool WriteTargets(const std::filesystem::path& dataset, const std::filesystem::path& prints) {
    std::string error;
    const std::optional<std::vector<engine::ImageTargetInfo>> targets =
        engine::ReadDatasetDescription(dataset / engine::DATASET_DESCRIPTION, error);
    if (!targets) {
        std::fprintf(stderr, "ravok-artgen: %s\n", error.c_str());
        return false;
    }
    // Only the prints folder is made; the dataset folder must exist already, as the description
    // was just read from it.
    if (!MakeFolder(prints)) return false;
    artgen::Fonts fonts(artgen::DEJAVU_FOLDER);
    for (const engine::ImageTargetInfo& target : *targets) {
        // The scale is 1, so canvas pixels are print pixels: at 150 dpi a target 0.254 m wide is
        // 10 inches, or about 1500 pixels.
        artgen::Canvas canvas(artgen::PrintPixels(target.WidthMetres),
                              artgen::PrintPixels(target.HeightMetres), 1, fonts);
        // A name DrawTarget does not know is no failure; that target gets a plain cave wall.
        artgen::DrawTarget(canvas, target.Name);
        const std::filesystem::path print = prints / (target.Name + ".png");
        if (!canvas.SavePng(print)) {
            std::fprintf(stderr, "ravok-artgen: cannot write %s: %s\n", print.c_str(),
                         SDL_GetError());
            return false;
        }
        // The reference: the print's grey, shrunk to the size the tracker works at.
        const SDL_Surface* surface = canvas.Surface();
        // GreyFromRgba is given no row pitch, so the rows are packed here without gaps. SDL may
        // pad a surface row beyond w * 4 bytes, and one single copy would then shift each
        // following row.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(surface->w) * surface->h * 4);
        for (int y = 0; y < surface->h; ++y)
            std::memcpy(rgba.data() + static_cast<std::size_t>(y) * surface->w * 4,
                        static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch,
                        static_cast<std::size_t>(surface->w) * 4);
        const engine::vision::GreyImage grey =
            engine::vision::GreyFromRgba(rgba.data(), surface->w, surface->h);
        // One factor for both sides keeps the proportions. A 1500 x 1000 print gives 640 / 1500 =
        // 0.4267 and so 640 x 427. Rounding matters for the long side too: a product a hair under
        // 640 would be cut to 639 by a bare cast.
        const double shrink =
            static_cast<double>(REFERENCE_SIDE) / std::max(grey.Width, grey.Height);
        const engine::vision::GreyImage reference =
            engine::vision::Resize(grey, static_cast<int>(std::lround(grey.Width * shrink)),
                                   static_cast<int>(std::lround(grey.Height * shrink)));
        // An 8-bit indexed surface takes the grey bytes as they are, provided that palette entry n
        // is the grey n, which the loop below sets up.
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, reference.Width, reference.Height, 8,
                                                          SDL_PIXELFORMAT_INDEX8);
        const std::filesystem::path file = engine::ReferencePicturePath(dataset, target.Name);
        // Stays false when the surface could not be made, so that case and a failed save share the
        // message below.
        bool saved = false;
        if (out != nullptr) {
            SDL_Color greys[256];
            for (int i = 0; i < 256; ++i)
                greys[i] = {static_cast<Uint8>(i), static_cast<Uint8>(i), static_cast<Uint8>(i),
                            255};
            SDL_SetPaletteColors(out->format->palette, greys, 0, 256);
            // Copied row by row because the pitch of this surface may also be wider than the
            // picture.
            for (int y = 0; y < reference.Height; ++y)
                std::memcpy(static_cast<std::uint8_t*>(out->pixels) + y * out->pitch,
                            reference.Row(y), static_cast<std::size_t>(reference.Width));
            saved = IMG_SavePNG(out, file.c_str()) == 0;
            SDL_FreeSurface(out);
        }
        if (!saved) {
            std::fprintf(stderr, "ravok-artgen: cannot write %s: %s\n", file.c_str(),
                         SDL_GetError());
            return false;
        }
    }
    std::printf("ravok-artgen: %zu image targets: prints in %s, reference pictures in %s\n",
                targets->size(), prints.c_str(), dataset.c_str());
    return true;
}

// Draws the home-screen icons into out; false after printing what failed.
bool WriteAppIcons(const std::filesystem::path& out) {
    if (!MakeFolder(out)) return false;
    artgen::Fonts fonts(artgen::DEJAVU_FOLDER);
    for (const artgen::AppIcon& icon : artgen::APP_ICONS) {
        artgen::Canvas canvas(icon.Size, icon.Size, 1, fonts);
        artgen::DrawAppIcon(canvas, icon.Maskable);
        const std::filesystem::path file = out / (std::string(icon.Name) + ".png");
        if (!canvas.SavePng(file)) {
            std::fprintf(stderr, "ravok-artgen: cannot write %s: %s\n", file.c_str(),
                         SDL_GetError());
            return false;
        }
    }
    std::printf("ravok-artgen: %zu app icons in %s\n", std::size(artgen::APP_ICONS), out.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Has to come before ReadArguments, whose lists do not name --help or --version.
    if (std::optional<int> answered = shell::AnswerHelpOrVersion(PROGRAM, Usage(), args, std::cout))
        return *answered;
    std::string error;
    // Names in the first list take a value, --list stands alone, and the final true lets a plain
    // argument such as OUTDIR through.
    std::optional<std::vector<shell::Argument>> read = shell::ReadArguments(
        args, {{"--targets", "--prints", "--app-icons"}, {"--list"}, true}, error);
    std::string targets, prints;
    if (read) {
        for (const shell::Argument& a : *read) {
            if (a.Name == "--targets") targets = a.Value;
            if (a.Name == "--prints") prints = a.Value;
        }
        // Target mode needs exactly two arguments. With --targets D --prints P the size is 2; an
        // added OUTDIR or --list makes it 3 and is refused. The other modes take exactly one.
        if (!targets.empty() || !prints.empty()) {
            if (targets.empty() || prints.empty() || read->size() != 2)
                error = "--targets DATASET and --prints PRINTS go together, alone";
        } else if (read->size() != 1) {
            error = read->empty() ? "no OUTDIR given" : "one OUTDIR, --app-icons OUTDIR or --list";
        }
    }
    // Past this line read holds at least one argument, which the front() calls below rely on.
    if (!read || !error.empty()) return shell::RefuseArguments(PROGRAM, error, std::cerr);
    // In target mode the front argument is --targets or --prints, so list and icons are both false
    // and out goes unused.
    const bool list = read->front().Name == "--list";
    const bool icons = read->front().Name == "--app-icons";
    const std::string out = read->front().Value;

    const std::vector<artgen::Picture> pictures = artgen::AllPictures();
    // Checked in every mode, so a wrong table also stops the icons and the targets.
    if (const std::string problem = artgen::CheckPictures(pictures); !problem.empty()) {
        std::fprintf(stderr, "ravok-artgen: picture list is wrong: %s\n", problem.c_str());
        return 1;
    }
    // Returns before SDL_ttf starts, as the table is text and needs no fonts.
    if (list) {
        std::fputs(artgen::PictureListMarkdown(pictures).c_str(), stdout);
        return 0;
    }

    if (TTF_Init() != 0) {
        std::fprintf(stderr, "ravok-artgen: cannot start SDL_ttf: %s\n", TTF_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    // Stays false if a writer throws. The catch then lets the shutdown calls run and the exit
    // status become 1.
    bool written = false;
    try {
        written = !targets.empty() ? WriteTargets(targets, prints)
                  : icons          ? WriteAppIcons(out)
                                   : WriteAll(pictures, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ravok-artgen: %s\n", e.what());
    }
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    // The other two writers print their own summary, so only the full picture run is reported
    // here.
    if (written && targets.empty() && !icons) {
        std::printf("ravok-artgen: %zu pictures in %zu sets under %s/Sprites\n", pictures.size(),
                    std::size(artgen::RESOLUTION_SETS), out.c_str());
    }
    return written ? 0 : 1;
}
