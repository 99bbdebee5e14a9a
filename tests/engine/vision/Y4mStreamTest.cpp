/*
 * Feeds short hand-made videos to the stream reader and checks the luma, the colours and the
 * errors it gives back. A video is a header line followed by frames, and a frame is a marker line
 * followed by its bytes, so the tests build both as strings and read them through a string stream.
 * Frames are taken with Next, in grey or with an RGBA buffer to fill, until it returns nothing; Ok
 * and Error then tell the end of a video from a broken one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/vision/Y4mStream.h"

namespace {

using engine::vision::Y4mStream;

// Makes one frame of a single grey level. The chroma bytes have a value of their own, so that they
// cannot pass for luma if the reader stops at the wrong place.
std::string Frame(int lumaBytes, int chromaBytes, char luma) {
    return "FRAME\n" + std::string(static_cast<std::size_t>(lumaBytes), luma) +
           std::string(static_cast<std::size_t>(chromaBytes), '\x80');
}

TEST(Y4mStream, ReadsEachFramesLumaAndSkipsItsChroma) {
    struct Case {
        const char* Colour;
        int Chroma;  // bytes a 4x2 frame carries after its luma
    };
    // The chroma of a 4x2 frame is two planes: 2x1 samples each for 4:2:0, 2x2 for 4:2:2 and 4x2
    // for 4:4:4, which makes 4, 8 and 16 bytes. Two frames are needed to check this, because a
    // wrong count shows only when the second marker is looked for.
    for (const Case c : {Case{"C420jpeg", 4}, Case{"C420paldv", 4}, Case{"C422", 8},
                         Case{"C444", 16}, Case{"Cmono", 0}}) {
        std::istringstream in("YUV4MPEG2 W4 H2 F15:1 Ip A1:1 " + std::string(c.Colour) + "\n" +
                              Frame(8, c.Chroma, 'a') + Frame(8, c.Chroma, 'b'));
        Y4mStream video(in);
        ASSERT_TRUE(video.Ok()) << c.Colour << ": " << video.Error();
        EXPECT_EQ(video.Width(), 4);
        EXPECT_EQ(video.Height(), 2);
        EXPECT_EQ(video.Rate(), 15.0);
        for (char expected : {'a', 'b'}) {
            const auto frame = video.Next();
            ASSERT_TRUE(frame) << c.Colour;
            EXPECT_EQ(frame->Pixels,
                      std::vector<std::uint8_t>(8, static_cast<std::uint8_t>(expected)))
                << c.Colour;
        }
        // The end of the video gives no frame, but it is not an error.
        EXPECT_FALSE(video.Next());
        EXPECT_TRUE(video.Ok()) << c.Colour;
    }
}

// Full-range BT.601, as cameras and encoders write it.
struct Yuv {
    std::uint8_t Y, Cb, Cr;
};
Yuv ToYuv(std::array<int, 3> rgb) {
    const double y = 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
    // Pure red has a Cr of 128 + 127.5 = 255.5, which can round to 256. Without the clamp that
    // would wrap to 0 as a byte.
    auto byte = [](double v) {
        return static_cast<std::uint8_t>(std::clamp<long>(std::lround(v), 0, 255));
    };
    return {byte(y), byte(128 + (rgb[2] - y) / 1.772), byte(128 + (rgb[0] - y) / 1.402)};
}

TEST(Y4mStream, GivesEachFrameInColourOnRequest) {
    // Eight colours, one a chroma sample; each pixel takes the luma of its sample's colour, so
    // that the frame in colour shows each sample's colour over the pixels it covers.
    const std::array<std::array<int, 3>, 8> colours = {{{128, 128, 128},
                                                        {255, 0, 0},
                                                        {0, 255, 0},
                                                        {0, 0, 255},
                                                        {255, 255, 0},
                                                        {0, 255, 255},
                                                        {200, 40, 10},
                                                        {255, 255, 255}}};
    struct Case {
        const char* Colour;
        int ChromaWidth, ChromaHeight;  // of a 4x2 frame
    };
    for (const Case c : {Case{"C420jpeg", 2, 1}, Case{"C422", 2, 2}, Case{"C444", 4, 2}}) {
        // A shift of 1 halves a coordinate where two pixels share a sample. For 4:2:0 the pixel at
        // 3,1 takes sample (1 >> 1) * 2 + (3 >> 1) = 1, for 4:2:2 sample 1 * 2 + 1 = 3, and for
        // 4:4:4 its own, 7.
        const int shiftX = c.ChromaWidth < 4 ? 1 : 0, shiftY = c.ChromaHeight < 2 ? 1 : 0;
        auto sampleOf = [&](int x, int y) { return (y >> shiftY) * c.ChromaWidth + (x >> shiftX); };
        std::string luma, cb, cr;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                luma.push_back(
                    static_cast<char>(ToYuv(colours[static_cast<std::size_t>(sampleOf(x, y))]).Y));
        // The chroma planes have one byte a sample, while luma has one a pixel. The planes are
        // written whole, one after the other: luma, then Cb, then Cr.
        for (int i = 0; i < c.ChromaWidth * c.ChromaHeight; ++i) {
            cb.push_back(static_cast<char>(ToYuv(colours[static_cast<std::size_t>(i)]).Cb));
            cr.push_back(static_cast<char>(ToYuv(colours[static_cast<std::size_t>(i)]).Cr));
        }
        std::istringstream in("YUV4MPEG2 W4 H2 " + std::string(c.Colour) + "\nFRAME\n" + luma + cb +
                              cr);
        Y4mStream video(in);
        std::vector<std::uint8_t> rgba;
        const auto frame = video.Next(rgba);
        ASSERT_TRUE(frame) << c.Colour << ": " << video.Error();
        EXPECT_EQ(frame->Pixels, std::vector<std::uint8_t>(luma.begin(), luma.end())) << c.Colour;
        // Eight pixels of four bytes each. This has to stop the test on failure, since the loop
        // below points into the buffer.
        ASSERT_EQ(rgba.size(), 32u) << c.Colour;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                const std::array<int, 3>& want = colours[static_cast<std::size_t>(sampleOf(x, y))];
                const std::uint8_t* got = &rgba[static_cast<std::size_t>(y * 4 + x) * 4];
                // Rounding luma and chroma to bytes loses a little, so a channel may be off by 2.
                // The fourth byte is opaque throughout.
                for (int k = 0; k < 3; ++k)
                    EXPECT_LE(std::abs(got[k] - want[static_cast<std::size_t>(k)]), 2)
                        << c.Colour << " pixel " << x << "," << y << " channel " << k;
                EXPECT_EQ(got[3], 255) << c.Colour;
            }
        EXPECT_FALSE(video.Next(rgba));
        EXPECT_TRUE(video.Ok()) << c.Colour;
    }
    // A mono video in colour is grey.
    std::istringstream in("YUV4MPEG2 W2 H1 Cmono\nFRAME\n\x10\xf0");
    Y4mStream video(in);
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(video.Next(rgba));
    EXPECT_EQ(rgba, (std::vector<std::uint8_t>{16, 16, 16, 255, 240, 240, 240, 255}));
}

TEST(Y4mStream, RefusesWhatItCannotRead) {
    struct Case {
        const char* What;
        std::string Bytes;
        const char* Error;
        // Whether the header alone is accepted. Where it is not, the stream reports the error
        // before a frame has been asked for; where it is, the error comes with the first call of
        // Next.
        bool HeaderOk;
    };
    // Without a colour tag a 4x2 frame takes 8 bytes of luma and 4 of chroma. Five bytes therefore
    // end within the luma, and 8 + 2 end within the chroma, which has to be noticed even when the
    // colour is not asked for.
    const Case cases[] = {
        {"not a video", "\x89PNG\r\n", "not a YUV4MPEG2 file", false},
        {"no size", "YUV4MPEG2 F30:1\n", "no usable picture size", false},
        {"a huge size", "YUV4MPEG2 W5000 H2\n", "no usable picture size", false},
        {"10-bit colour", "YUV4MPEG2 W4 H2 C420p10\n", "is not read", false},
        {"a header without its end", "YUV4MPEG2 W4 H2" + std::string(5000, ' '),
         "not a YUV4MPEG2 file", false},
        {"a frame cut short", "YUV4MPEG2 W4 H2\n" + Frame(5, 0, 'a'), "cut short", true},
        {"chroma cut short", "YUV4MPEG2 W4 H2\n" + Frame(8, 2, 'a'), "cut short", true},
        {"a frame without its marker", "YUV4MPEG2 W4 H2\nFRAMX\n" + std::string(12, 'a'),
         "does not start with FRAME", true},
    };
    // Both ways of asking for a frame go through the same cases and must give no frame and the
    // same error text.
    for (const Case& c : cases)
        for (const bool colour : {false, true}) {
            std::istringstream in(c.Bytes);
            Y4mStream video(in);
            std::vector<std::uint8_t> rgba;
            EXPECT_EQ(video.Ok(), c.HeaderOk) << c.What;
            EXPECT_FALSE(colour ? video.Next(rgba) : video.Next()) << c.What;
            EXPECT_NE(video.Error().find(c.Error), std::string::npos)
                << c.What << ": " << video.Error();
        }
}

}  // namespace
