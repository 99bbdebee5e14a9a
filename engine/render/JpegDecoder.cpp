#include "engine/render/JpegDecoder.h"

// jpeglib.h needs the size_t and FILE declarations before it.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <new>
#include <vector>

namespace engine {

namespace {

// libjpeg reports failures by calling error_exit, which must not return: it jumps back to the
// decode with the message kept. What the decode changes after setting the jump point lives here,
// in memory libjpeg is handed the address of, so it reads back as it was left after a jump.
struct ErrorJump {
    jpeg_error_mgr Manager;
    std::jmp_buf Back;
    std::string Message;
    bool Created = false;
    bool CutShort = false;
    std::vector<std::uint8_t> Pixels;
    std::vector<JSAMPROW> Rows;
};

void JumpBack(j_common_ptr info) {
    auto* jump = reinterpret_cast<ErrorJump*>(info->err);
    char text[JMSG_LENGTH_MAX] = {};
    (*info->err->format_message)(info, text);
    jump->Message = text;
    std::longjmp(jump->Back, 1);
}

// Warnings go unsaid, but a file that ends before its picture does counts as broken: libjpeg
// would fill the rest with grey.
void NoteWarning(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<ErrorJump*>(info->err)->CutShort = true;
}

// Called as the decoder absorbs the file; stops a file with more scans than any encoder writes.
struct ScanWatch {
    jpeg_progress_mgr Manager;
    ErrorJump* Jump = nullptr;
};

void WatchScans(j_common_ptr info) {
    auto* watch = reinterpret_cast<ScanWatch*>(info->progress);
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > JpegDecoding::MAX_SCANS) {
        watch->Jump->Message =
            "more than " + std::to_string(JpegDecoding::MAX_SCANS) + " scans in one picture";
        std::longjmp(watch->Jump->Back, 1);
    }
}

}  // namespace

std::shared_ptr<Texture> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string name,
                                    const JpegDecoding& decoding, std::string& error) {
    error.clear();
    jpeg_decompress_struct info{};
    ErrorJump jump{};
    ScanWatch watch{};
    info.err = jpeg_std_error(&jump.Manager);
    jump.Manager.error_exit = JumpBack;
    jump.Manager.emit_message = NoteWarning;
    watch.Jump = &jump;
    watch.Manager.progress_monitor = WatchScans;
    if (setjmp(jump.Back)) {
        if (jump.Created) jpeg_destroy_decompress(&info);
        error = jump.Message.empty() ? "the JPEG does not decode" : jump.Message;
        return nullptr;
    }
    try {
        jpeg_create_decompress(&info);
        jump.Created = true;
        info.progress = &watch.Manager;
        info.mem->max_memory_to_use = static_cast<long>(JpegDecoding::MAX_DECODER_BYTES);
        jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        info.scale_num = static_cast<unsigned>(std::clamp(decoding.ScaleEighths, 1, 8));
        info.scale_denom = 8;
        info.out_color_space = JCS_EXT_RGBA;
        jpeg_calc_output_dimensions(&info);
        const std::int64_t width = info.output_width;
        const std::int64_t height = info.output_height;
        if (width < 1 || height < 1 || width > decoding.MaxSide || height > decoding.MaxSide ||
            width * height > decoding.MaxPixels) {
            error = "the JPEG is too large once decoded: " + std::to_string(width) + "x" +
                    std::to_string(height) + " (at most " + std::to_string(decoding.MaxSide) +
                    " a side and " + std::to_string(decoding.MaxPixels) + " pixels)";
        } else {
            jump.Pixels.assign(static_cast<std::size_t>(width * height * 4), 0);
            jump.Rows.resize(static_cast<std::size_t>(height));
            for (std::int64_t y = 0; y < height; ++y)
                jump.Rows[static_cast<std::size_t>(y)] = jump.Pixels.data() + y * width * 4;
            jpeg_start_decompress(&info);
            while (info.output_scanline < info.output_height)
                jpeg_read_scanlines(&info, jump.Rows.data() + info.output_scanline,
                                    info.output_height - info.output_scanline);
            // The picture is whole; what follows its last scan is not read.
            jpeg_abort_decompress(&info);
            if (jump.CutShort) error = "the JPEG file ends before its picture does";
        }
    } catch (const std::bad_alloc&) {
        error = "not enough memory for the picture";
    }
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    jpeg_destroy_decompress(&info);
    if (!error.empty()) return nullptr;
    return std::make_shared<Texture>(std::move(name), width, height, std::move(jump.Pixels));
}

}  // namespace engine
