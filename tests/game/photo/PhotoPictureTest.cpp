#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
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

// The picture the photo mode takes, pixel for pixel as the game has always taken it, a
// character in view: its anti-aliased target is four times the screen and drawn in bands of
// rows, which the character and the camera's picture (stretched on the taller phone) cross.
class PhotoPictureTest : public testing_support::GameWorld {
protected:
    // The picture taken on a phone of that screen.
    std::shared_ptr<engine::Texture> TakePicture(int width, int height) {
        TakePhotoManager::ResetRun();
        game::PinchDragTutorials::ResetRun();
        Device().ScreenWidth = width;
        Device().ScreenHeight = height;
        Device().FusionProvider = 2;
        engine::NetworkService().SetReachable(false);
        BootToMenu();
        ChangeStateAndWait(GameStateEnum::TAKE_PHOTO);
        StepSeconds(1.2);
        EXPECT_TRUE(Tap("Character_kesso"));
        EXPECT_TRUE(Tap("PinchDragCloseButton"));
        EXPECT_TRUE(Tap("PhotoButton"));
        return TakePhotoManager::Instance ? TakePhotoManager::Instance->CurrentPhoto() : nullptr;
    }
};

TEST_F(PhotoPictureTest, TheAntiAliasedPictureIsTheOneTheGameHasAlwaysTaken) {
    struct Case {
        int Width;
        int Height;
    };
    for (const Case& c : {Case{270, 480}, Case{600, 1000}}) {
        const std::string name = std::to_string(c.Width) + "x" + std::to_string(c.Height);
        SCOPED_TRACE(name);
        RestartGame();
        std::shared_ptr<engine::Texture> picture = TakePicture(c.Width, c.Height);
        ASSERT_TRUE(picture);
        std::shared_ptr<engine::Texture> kept = engine::Texture::LoadFile(
            std::filesystem::path(__FILE__).parent_path() / ("PhotoPicture" + name + ".png"));
        ASSERT_TRUE(kept);
        ASSERT_EQ(picture->Width(), kept->Width());
        ASSERT_EQ(picture->Height(), kept->Height());
        size_t differing = 0;
        int largest = 0;
        for (size_t i = 0; i < picture->Pixels().size(); ++i)
            if (const int d = std::abs(picture->Pixels()[i] - kept->Pixels()[i]); d > 0) {
                ++differing;
                largest = std::max(largest, d);
            }
        EXPECT_EQ(differing, 0u) << "channels differ, by at most " << largest;
    }
}

}  // namespace
