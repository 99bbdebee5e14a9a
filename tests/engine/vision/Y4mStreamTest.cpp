#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/vision/Y4mStream.h"

namespace {

using engine::vision::Y4mStream;

std::string Frame(int lumaBytes, int chromaBytes, char luma) {
    return "FRAME\n" + std::string(static_cast<std::size_t>(lumaBytes), luma) +
           std::string(static_cast<std::size_t>(chromaBytes), '\x80');
}

TEST(Y4mStream, ReadsEachFramesLumaAndSkipsItsChroma) {
    struct Case {
        const char* Colour;
        int Chroma;  // bytes a 4x2 frame carries after its luma
    };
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
        EXPECT_FALSE(video.Next());
        EXPECT_TRUE(video.Ok()) << c.Colour;
    }
}

TEST(Y4mStream, RefusesWhatItCannotRead) {
    struct Case {
        const char* What;
        std::string Bytes;
        const char* Error;
        bool HeaderOk;
    };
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
    for (const Case& c : cases) {
        std::istringstream in(c.Bytes);
        Y4mStream video(in);
        EXPECT_EQ(video.Ok(), c.HeaderOk) << c.What;
        EXPECT_FALSE(video.Next()) << c.What;
        EXPECT_NE(video.Error().find(c.Error), std::string::npos)
            << c.What << ": " << video.Error();
    }
}

}  // namespace
