/*
 * Gives out camera frames one at a time from a Y4M video or a list of picture files, through the
 * same two calls. The constructor picks the form: a folder or a single picture fills pictures, and
 * any other path is opened as video. Both read calls move the same position on, so a frame taken
 * in grey is not given again in colour. The error text doubles as state: once it is set, no more
 * frames come.
 */
#include "engine/platform/CameraFrameFile.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/platform/TargetDataset.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

bool IsPicture(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

}  // namespace

CameraFrameFile::CameraFrameFile(const std::filesystem::path& path) {
    std::error_code failure;
    if (std::filesystem::is_directory(path, failure)) {
        for (const auto& entry : std::filesystem::directory_iterator(path, failure))
            if (entry.is_regular_file() && IsPicture(entry.path()))
                pictures.push_back(entry.path());
        // Directory order is unspecified, so sorting fixes the play order; it compares text, so
        // frame10.png comes before frame2.png.
        std::sort(pictures.begin(), pictures.end());
        if (failure)
            error = path.string() + ": " + failure.message();
        else if (pictures.empty())
            error = path.string() + " holds no PNG or JPEG picture";
        return;
    }
    if (IsPicture(path)) {
        if (!std::filesystem::is_regular_file(path, failure))
            error = path.string() + " cannot be read";
        pictures.push_back(path);
        return;
    }
    video.open(path, std::ios::binary);
    if (!video) {
        error = path.string() + " cannot be read";
        return;
    }
    y4m = std::make_unique<vision::Y4mStream>(video);
    if (!y4m->Ok())
        error = path.string() + ": " + y4m->Error() +
                " (a Y4M video, a picture or a folder of pictures)";
}

double CameraFrameFile::Rate() const { return y4m ? y4m->Rate() : 30.0; }

std::optional<vision::GreyImage> CameraFrameFile::Next() {
    if (!Ok()) return std::nullopt;
    if (y4m) {
        std::optional<vision::GreyImage> frame = y4m->Next();
        // At a plain end the error stays empty, so callers tell the end from a failure by asking
        // Ok() after getting nothing.
        if (!y4m->Ok()) error = y4m->Error();
        return frame;
    }
    if (nextPicture >= pictures.size()) return std::nullopt;
    std::optional<vision::GreyImage> frame = ReadGreyPicture(pictures[nextPicture++], error);
    return frame;
}

std::optional<CameraFrame> CameraFrameFile::NextInColour() {
    if (!Ok()) return std::nullopt;
    CameraFrame frame;
    if (y4m) {
        std::optional<vision::GreyImage> grey = y4m->Next(frame.Rgba);
        if (!y4m->Ok()) error = y4m->Error();
        if (!grey) return std::nullopt;
        frame.Grey = std::move(*grey);
        return frame;
    }
    if (nextPicture >= pictures.size()) return std::nullopt;
    const std::shared_ptr<Texture> picture = ReadPicture(pictures[nextPicture++], error);
    if (!picture) return std::nullopt;
    frame.Rgba = std::move(picture->Pixels());
    // The pixels have just been moved out of the picture, so the grey is made from frame.Rgba;
    // only the size still comes from the picture.
    frame.Grey = vision::GreyFromRgba(frame.Rgba.data(), picture->Width(), picture->Height());
    return frame;
}

}  // namespace engine
