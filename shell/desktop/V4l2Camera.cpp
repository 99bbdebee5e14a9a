/*
 * Reads grey frames from a video device through libv4l2 without blocking. Open settles a planar
 * YUV format and keeps the size, stride and buffer that go with it; Next depends on these to read
 * one frame and copy out its luma. A failed Open or a hard read error closes the device, and Next
 * then gives nothing until Open succeeds again.
 */
#include "shell/desktop/V4l2Camera.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace shell {

V4l2Camera::V4l2Camera(std::filesystem::path device) : device(std::move(device)) {}

V4l2Camera::~V4l2Camera() { Close(); }

bool V4l2Camera::IsDevice(const std::filesystem::path& path) {
    std::error_code failure;
    // With the error_code overload a missing path answers false instead of throwing.
    return std::filesystem::is_character_file(path, failure);
}

bool V4l2Camera::Open(std::string& error) {
    Close();
    fd = v4l2_open(device.c_str(), O_RDWR | O_NONBLOCK);
    if (fd < 0) {
        error = device.string() + ": " + std::strerror(errno);
        return false;
    }
    v4l2_capability capability{};
    if (v4l2_ioctl(fd, VIDIOC_QUERYCAP, &capability) != 0 ||
        !(capability.device_caps & V4L2_CAP_VIDEO_CAPTURE)) {
        error = device.string() + " is no camera";
        Close();
        return false;
    }
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = WIDTH;
    format.fmt.pix.height = HEIGHT;
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_YUV420;
    format.fmt.pix.field = V4L2_FIELD_NONE;
    // The driver may change the request and writes back what it chose, so the pixel format is
    // checked even after success.
    if (v4l2_ioctl(fd, VIDIOC_S_FMT, &format) != 0 ||
        format.fmt.pix.pixelformat != V4L2_PIX_FMT_YUV420) {
        error = device.string() + " gives no picture the game can read";
        Close();
        return false;
    }
    width = static_cast<int>(format.fmt.pix.width);
    height = static_cast<int>(format.fmt.pix.height);
    stride = static_cast<int>(format.fmt.pix.bytesperline ? format.fmt.pix.bytesperline
                                                          : format.fmt.pix.width);
    // Without a reported size, room is made for full luma plus two quarter-size chroma planes: 640
    // by 480 at stride 640 gives 460800 bytes.
    buffer.resize(format.fmt.pix.sizeimage ? format.fmt.pix.sizeimage
                                           : static_cast<size_t>(stride) * height * 3 / 2);
    return true;
}

std::optional<engine::vision::GreyImage> V4l2Camera::Next(double, std::string& error) {
    if (fd < 0) return std::nullopt;
    const ssize_t read = v4l2_read(fd, buffer.data(), buffer.size());
    if (read < 0) {
        // No frame is ready yet, or a signal interrupted the read: error stays untouched and the
        // device stays open.
        if (errno == EAGAIN || errno == EINTR) return std::nullopt;
        error = device.string() + ": " + std::strerror(errno);
        Close();
        return std::nullopt;
    }
    if (read < static_cast<ssize_t>(static_cast<size_t>(stride) * height)) return std::nullopt;
    engine::vision::GreyImage frame(width, height);
    // Rows are copied one by one because the stride may be wider than the picture.
    for (int y = 0; y < height; ++y)
        std::memcpy(frame.Row(y), buffer.data() + static_cast<size_t>(y) * stride,
                    static_cast<size_t>(width));
    return frame;
}

void V4l2Camera::Close() {
    if (fd >= 0) v4l2_close(fd);
    fd = -1;
}

}  // namespace shell
