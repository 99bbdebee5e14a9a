// ravok-artgen: draws the game's placeholder pictures into the three resolution sets,
// OUTDIR/Sprites/1x/..., OUTDIR/Sprites/2x/... and OUTDIR/Sprites/4x/..., with equal names.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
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
#include "shell/common/ProgramOptions.h"

namespace {

constexpr std::string_view PROGRAM = "ravok-artgen";

const char* Usage() {
    return "usage: ravok-artgen OUTDIR   draw every picture into OUTDIR/Sprites/<set>/\n"
           "       ravok-artgen --app-icons OUTDIR   draw the game's home-screen icons into "
           "OUTDIR\n"
           "       ravok-artgen --list   print the picture list as a Markdown table\n"
           "       ravok-artgen --help, --version  this text, or the version\n"
           "exit status: 0 done, 1 a picture cannot be drawn or written, 2 bad arguments\n";
}

// Draws and writes every picture in every set; false after printing what failed.
bool WriteAll(const std::vector<artgen::Picture>& pictures, const std::filesystem::path& out) {
    artgen::Fonts fonts(artgen::DEJAVU_FOLDER);
    for (const artgen::ResolutionSet& set : artgen::RESOLUTION_SETS) {
        for (const artgen::Picture& picture : pictures) {
            const std::filesystem::path file =
                out / "Sprites" / set.Marker / (picture.Path + ".png");
            std::error_code error;
            std::filesystem::create_directories(file.parent_path(), error);
            if (error) {
                std::fprintf(stderr, "ravok-artgen: cannot make folder %s: %s\n",
                             file.parent_path().c_str(), error.message().c_str());
                return false;
            }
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

// Draws the home-screen icons into out; false after printing what failed.
bool WriteAppIcons(const std::filesystem::path& out) {
    artgen::Fonts fonts(artgen::DEJAVU_FOLDER);
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "ravok-artgen: cannot make folder %s: %s\n", out.c_str(),
                     error.message().c_str());
        return false;
    }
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
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (std::optional<int> answered = shell::AnswerHelpOrVersion(PROGRAM, Usage(), args, std::cout))
        return *answered;
    std::string error;
    std::optional<std::vector<shell::Argument>> read =
        shell::ReadArguments(args, {{"--app-icons"}, {"--list"}, true}, error);
    if (read && read->size() != 1)
        error = read->empty() ? "no OUTDIR given" : "one OUTDIR, --app-icons OUTDIR or --list";
    if (!read || !error.empty()) return shell::RefuseArguments(PROGRAM, error, std::cerr);
    const bool list = read->front().Name == "--list";
    const bool icons = read->front().Name == "--app-icons";
    const std::string out = read->front().Value;

    const std::vector<artgen::Picture> pictures = artgen::AllPictures();
    if (const std::string problem = artgen::CheckPictures(pictures); !problem.empty()) {
        std::fprintf(stderr, "ravok-artgen: picture list is wrong: %s\n", problem.c_str());
        return 1;
    }
    if (list) {
        std::fputs(artgen::PictureListMarkdown(pictures).c_str(), stdout);
        return 0;
    }

    if (TTF_Init() != 0) {
        std::fprintf(stderr, "ravok-artgen: cannot start SDL_ttf: %s\n", TTF_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    bool written = false;
    try {
        written = icons ? WriteAppIcons(out) : WriteAll(pictures, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ravok-artgen: %s\n", e.what());
    }
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    if (written && icons) {
        std::printf("ravok-artgen: %zu app icons in %s\n", std::size(artgen::APP_ICONS),
                    out.c_str());
    } else if (written) {
        std::printf("ravok-artgen: %zu pictures in %zu sets under %s/Sprites\n", pictures.size(),
                    std::size(artgen::RESOLUTION_SETS), out.c_str());
    }
    return written ? 0 : 1;
}
