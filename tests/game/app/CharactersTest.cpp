/*
 * Follows the game's characters from the controller's registry to the two screens that show them:
 * the hero choice, which pages through ravok, kesso and ilvane, and the inventory, which has a
 * slot for each of the six villains. The chosen hero and the captures are kept in the settings, so
 * the tests compare what is on screen with what is stored, and restart the game to see that a
 * capture lasts. The helpers read the screens through the controllers' instances, so a game must
 * be running before they are used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/app/CharacterScreenController.h"
#include "game/app/GameController.h"
#include "game/app/InventoryScreenController.h"
#include "game/app/states/CharacterState.h"
#include "game/app/states/RegisterState.h"
#include "support/GameWorld.h"

using game::GameStateEnum;
using S = GameStateEnum;

namespace {

class CharactersTest : public testing_support::GameWorld {
protected:
    // The asserts leave only this helper, not the test that called it: after a missing button the
    // test is marked as failed but goes on.
    void Tap(const std::string& name) {
        engine::GameObject* object = engine::FindObject(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->GetComponent<engine::Button>()->Click()) << name;
    }
    // IDs of the hero pages on screen.
    std::vector<std::string> HeroesShown() {
        // Returns every active page rather than the first, so two heroes shown at once fail the
        // comparison as surely as none.
        std::vector<std::string> shown;
        for (auto& item : game::CharacterScreenController::Instance->Characters)
            if (item->Owner().ActiveSelf()) shown.push_back(item->Character->ID);
        return shown;
    }
    struct Slot {
        bool Shown;
        bool Captured;  // portrait on, padlock off
    };
    // Whether the slot is shown is read from the item's parent, the container, while the capture
    // is read from the portrait inside it.
    Slot SlotOf(const std::string& id) {
        for (auto& item : game::InventoryScreenController::Instance->Character)
            if (item->CharacterScreenItem->Character->ID == id) {
                bool portrait = item->CharacterImage->Enabled();
                // Portrait and padlock must be opposites: both on or both off is a failure,
                // whichever way the slot stands.
                EXPECT_NE(portrait, item->LockerImage->Enabled()) << id;
                return {item->Owner().Parent()->ActiveSelf(), portrait};
            }
        ADD_FAILURE() << "no slot for " << id;
        // Both values are false here, so a caller may read them; the failure has already been
        // recorded.
        return {};
    }
};

TEST_F(CharactersTest, TheRegistryHoldsEveryCharacterByID) {
    BootToMenu();
    auto& registry = Controller().Characters;
    // Three heroes and six villains, listed by ID below.
    EXPECT_EQ(registry.size(), 9u);
    for (const char* id : {"ravok", "kesso", "ilvane", "krazzo", "ladysombra", "doutorferrugem",
                           "madamenevoa", "trovaorubro", "rainhacinza"}) {
        game::Character* character = Controller().GetCharacter(id);
        ASSERT_NE(character, nullptr) << id;
        EXPECT_EQ(character->ID, id);
        EXPECT_NE(character->SpriteRounded, nullptr) << id;
    }
    EXPECT_EQ(Controller().GetCharacter("madamenevoa")->Name, "Madame Névoa");
    // The log numbers the characters from 0, so the ninth has the number 8.
    EXPECT_TRUE(Log.Contains("characters: 0, ravok"));
    EXPECT_TRUE(Log.Contains("characters: 8, rainhacinza"));
    engine::GameObject* icon = Controller().GetCharacter("krazzo")->ElementToHunt.Get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Name, "Villain_krazzo");
    EXPECT_FALSE(icon->ActiveSelf()) << "hunt icons wait hidden for the hunt";
}

// Two characters sharing an ID would make one of them unreachable: the first is kept.
TEST_F(CharactersTest, ADuplicateIDKeepsTheFirstCharacterAndSaysSo) {
    // The scene holds nothing but a game controller and two children with the same ID, told apart
    // by their names. The lookup must give "First", and the log must name the shared ID.
    int index = Engine().Scenes().Add("Duplicates", [](engine::Scene& scene) {
        engine::GameObject& root = scene.CreateObject("GameController");
        root.AddComponent<game::GameController>();
        for (const char* name : {"First", "Second"}) {
            auto& character = root.AddChild(name).AddComponent<game::Character>();
            character.ID = "twin";
            character.Name = name;
        }
    });
    // A controller with nothing but characters below it.
    Log.Expect("There is no arms controller below the game controller.");
    Engine().Start(index);
    StepFrames(1);
    ASSERT_NE(Controller().GetCharacter("twin"), nullptr);
    EXPECT_EQ(Controller().GetCharacter("twin")->Name, "First");
    EXPECT_TRUE(Log.Contains("Two characters have the ID 'twin'"));
}

TEST_F(CharactersTest, TheHeroChoicePagesWithWrapAroundAndStoresTheConfirmedHero) {
    BootToMenu("kesso");
    ChangeStateAndWait(S::CHARACTER);
    EXPECT_EQ(Setting(game::CharacterState::CHOOSEN_CHARACTER), "kesso")
        << "a player's hero is kept while choosing";
    EXPECT_EQ(HeroesShown(), std::vector<std::string>{"kesso"}) << "opens on the current hero";

    struct Press {
        const char* Button;
        const char* Shown;
    };
    // The pages form a ring of ravok, kesso, ilvane. Starting on kesso, the fourth press goes
    // forward from ilvane to ravok and the fifth goes back from ravok to ilvane, so both ends are
    // crossed.
    const Press presses[] = {
        {"PreviousCharacterButton", "ravok"},  {"NextCharacterButton", "kesso"},
        {"NextCharacterButton", "ilvane"},     {"NextCharacterButton", "ravok"},
        {"PreviousCharacterButton", "ilvane"}, {"PreviousCharacterButton", "kesso"},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(std::string(press.Button) + " shows " + press.Shown);
        Tap(press.Button);
        EXPECT_EQ(HeroesShown(), std::vector<std::string>{press.Shown});
    }
    // The presses above ended on kesso, so one more step leads to ilvane, which is then confirmed.
    Tap("NextCharacterButton");
    Tap("SelectCharacterButton");
    StepUntilIdle();
    EXPECT_EQ(Setting(game::CharacterState::CHOOSEN_CHARACTER), "ilvane");
    EXPECT_EQ(CurrentState(), static_cast<int>(S::MENU));

    ChangeStateAndWait(S::CHARACTER);
    EXPECT_EQ(HeroesShown(), std::vector<std::string>{"ilvane"}) << "opens on the new hero";
    // Ilvane is last in the ring, so the next page is ravok. Paging from a position left at kesso
    // or ravok would show another hero.
    Tap("NextCharacterButton");
    EXPECT_EQ(HeroesShown(), std::vector<std::string>{"ravok"}) << "and pages on from it";
}

TEST_F(CharactersTest, ALoneHeroStaysShownWhenPaging) {
    BootToMenu();
    auto& choice = *game::CharacterScreenController::Instance;
    // With a single hero, the next and the previous page are both the current one. Hiding the old
    // page after showing the new one would leave the screen empty. The pages are loaded again
    // after the cut, so paging starts from the shortened list.
    choice.Characters.resize(1);
    choice.LoadCharacters();
    choice.NextCharacter();
    choice.PreviousCharacter();
    EXPECT_EQ(HeroesShown(), std::vector<std::string>{"ravok"});
}

TEST_F(CharactersTest, InventorySlotsAreTheVillainsAndFollowTheCapturedFlagsAcrossRestarts) {
    BootToMenu();
    ChangeStateAndWait(S::INVENTORY);
    // The asylum is for villains: one slot each, none for a hero.
    std::vector<std::string> slotted;
    for (auto& item : game::InventoryScreenController::Instance->Character)
        slotted.push_back(item->CharacterScreenItem->Character->ID);
    // The comparison covers the order as well as the members, and it would fail if a hero had been
    // given a slot.
    EXPECT_EQ(slotted, (std::vector<std::string>{"krazzo", "ladysombra", "doutorferrugem",
                                                 "madamenevoa", "trovaorubro", "rainhacinza"}));
    for (const std::string& id : slotted) {
        SCOPED_TRACE(id);
        Slot slot = SlotOf(id);
        EXPECT_TRUE(slot.Shown);
        EXPECT_FALSE(slot.Captured) << "a fresh install has every slot locked";
    }
    EXPECT_EQ(game::InventoryScreenController::Instance->ChosenCharacter->GetSprite()->Name(),
              "portrait_ravok");

    // The capture is stored under the prefix followed by the ID, with the value "1".
    Controller().GetCharacter("krazzo")->SetAsCapture(true);
    EXPECT_EQ(Setting("CAPTURE_PREFIXkrazzo"), "1");
    // Everything in memory goes with the old game, so a capture seen afterwards was read back from
    // the settings. The new run also uses another hero, which must not matter.
    RestartGame();
    BootToMenu("kesso");
    ChangeStateAndWait(S::INVENTORY);
    EXPECT_TRUE(SlotOf("krazzo").Captured) << "the capture outlives the run";
    // A second villain is checked too, so that unlocking every slot would not pass for remembering
    // one.
    EXPECT_FALSE(SlotOf("ladysombra").Captured);
    EXPECT_TRUE(
        Log.Contains("currentCharactersInventory[i].transform.parent = SlotContainer_krazzo: "
                     "isCaptured: True"));

    Controller().GetCharacter("krazzo")->SetAsCapture(false);
    EXPECT_EQ(Setting("CAPTURE_PREFIXkrazzo"), "");
    // The key stays after the capture is taken back, so its presence alone does not mean captured:
    // IsCaptured has to go by the stored value.
    EXPECT_TRUE(engine::Settings().HasKey("CAPTURE_PREFIXkrazzo"));
    EXPECT_FALSE(Controller().GetCharacter("krazzo")->IsCaptured());

    Tap("InventoryBackButton");
    StepUntilIdle();
    EXPECT_EQ(CurrentState(), static_cast<int>(S::MENU));
}

// A stored hero that matches no character must not stop either screen. The menu and the inventory
// each log their own line about it, and the slots are shown all the same.
TEST_F(CharactersTest, AnUnknownStoredHeroShowsEverySlotAndSaysSo) {
    BootToMenu("nobody");
    ChangeStateAndWait(S::INVENTORY);
    EXPECT_TRUE(SlotOf("krazzo").Shown);
    EXPECT_TRUE(Log.Contains("The stored hero 'nobody' is not a registered character"));
    EXPECT_TRUE(Log.Contains("[Menu] The stored hero 'nobody' is none of the game's characters"));
}

}  // namespace
