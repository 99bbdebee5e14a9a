#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/render/PictureBudget.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr int SIDE = 256;  // a picture of 256 KB
constexpr std::size_t BYTES = SIDE * SIDE * 4;

// A picture that can read its pixels again, counting how often it did.
std::shared_ptr<Texture> Readable(int& rereads) {
    auto picture = std::make_shared<Texture>("p", SIDE, SIDE);
    picture->SetPixelSource([&rereads]() -> std::optional<std::vector<uint8_t>> {
        ++rereads;
        return std::vector<uint8_t>(BYTES, 7);
    });
    return picture;
}

// Ten pictures of 256 KB in a budget of 1 MB: the oldest give their pixels up as the new ones
// come, a picture drawn since the last frame keeps them over older ones never drawn, and one
// that cannot read them again counts but keeps them.
TEST(PictureBudgetTest, KeepsThePixelsOfPicturesDrawnLastWithinTheBudget) {
    PictureBudget budget(4 * BYTES);
    int rereads = 0;
    std::vector<std::shared_ptr<Texture>> pictures;
    for (int i = 0; i < 10; ++i) {
        pictures.push_back(Readable(rereads));
        budget.Hold(pictures.back());
        EXPECT_LE(budget.HeldBytes(), 4 * BYTES) << "after " << i + 1;
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(pictures[i]->Resident(), i >= 6) << i;

    // The first is drawn again: its pixels come back, and the oldest never drawn go for them.
    EXPECT_EQ(std::as_const(*pictures[0]).Pixels().size(), BYTES);
    EXPECT_EQ(rereads, 1);
    budget.Update();
    EXPECT_LE(budget.HeldBytes(), 4 * BYTES);
    EXPECT_TRUE(pictures[0]->Resident());
    EXPECT_FALSE(pictures[6]->Resident());
    EXPECT_TRUE(pictures[9]->Resident());

    // A picture that has no file to read from again keeps its pixels; others make room.
    auto banner = std::make_shared<Texture>("banner", SIDE, SIDE);
    budget.Hold(banner);
    EXPECT_TRUE(banner->Resident());
    EXPECT_LE(budget.HeldBytes(), 4 * BYTES);

    // Pictures that went are no longer counted.
    pictures.clear();
    budget.Update();
    EXPECT_EQ(budget.HeldBytes(), BYTES);
}

}  // namespace
}  // namespace engine
