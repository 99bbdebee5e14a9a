// A webcam as the desktop's camera (ravok-desktop --camera /dev/videoN), through Debian's
// libv4l2, which turns whatever the camera sends into planar YUV: its luma is the tracker's
// grey frame. Frames are taken as the camera delivers them, never waited for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/CameraFeed.h"

namespace shell {

class V4l2Camera final : public engine::CameraFeed::Source {
public:
    // The size asked of the camera; it may give another, which is used as it comes.
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 480;

    explicit V4l2Camera(std::filesystem::path device);
    ~V4l2Camera() override;
    V4l2Camera(const V4l2Camera&) = delete;
    V4l2Camera& operator=(const V4l2Camera&) = delete;

    // Whether the path names a device (a character file) rather than a recording.
    static bool IsDevice(const std::filesystem::path& path);

    bool Open(std::string& error) override;
    std::optional<engine::vision::GreyImage> Next(double dt, std::string& error) override;
    void Close() override;

private:
    std::filesystem::path device;
    int fd = -1;
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<std::uint8_t> buffer;
};

}  // namespace shell
