#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/DeviceInfo.h"
#include "engine/net/Network.h"
#include "engine/render/Texture.h"
#include "game/photo/PinchDragTutorials.h"
#include "game/photo/TakePhotoManager.h"
#include "support/GameWorld.h"

namespace {

using game::GameStateEnum;
using game::TakePhotoManager;

// The picture the photo mode takes, pixel for pixel as the game has always taken it: a small
// phone's screen (its anti-aliased target is four times the screen), a character in view.
class PhotoPictureTest : public testing_support::GameWorld {
protected:
    PhotoPictureTest() {
        TakePhotoManager::ResetRun();
        game::PinchDragTutorials::ResetRun();
    }
    static std::filesystem::path Reference() {
        return std::filesystem::path(__FILE__).parent_path() / "PhotoPicture.png";
    }
};

TEST_F(PhotoPictureTest, TheAntiAliasedPictureIsTheOneTheGameHasAlwaysTaken) {
    Device().ScreenWidth = 270;
    Device().ScreenHeight = 480;
    Device().FusionProvider = 2;
    engine::NetworkService().SetReachable(false);
    BootToMenu();
    ChangeStateAndWait(GameStateEnum::TAKE_PHOTO);
    StepSeconds(1.2);
    ASSERT_TRUE(Tap("Character_kesso"));
    ASSERT_TRUE(Tap("PinchDragCloseButton"));
    ASSERT_TRUE(Tap("PhotoButton"));
    const auto& picture = TakePhotoManager::Instance->CurrentPhoto();
    ASSERT_TRUE(picture);
    std::shared_ptr<engine::Texture> reference = engine::Texture::LoadFile(Reference());
    ASSERT_TRUE(reference);
    ASSERT_EQ(picture->Width(), reference->Width());
    ASSERT_EQ(picture->Height(), reference->Height());
    const std::vector<uint8_t>& taken = picture->Pixels();
    const std::vector<uint8_t>& kept = reference->Pixels();
    size_t differing = 0;
    int largest = 0;
    for (size_t i = 0; i < taken.size(); ++i)
        if (taken[i] != kept[i]) {
            ++differing;
            largest = std::max(largest, std::abs(taken[i] - kept[i]));
        }
    EXPECT_EQ(differing, 0u) << "channels differ, by at most " << largest;
}

}  // namespace
