/*
 * Runs a match on static counts and a shared clock. Start rescales the clock for the arena and
 * launches Countdown, which takes off one second per pass; Shoot hands button presses to Shooting,
 * and EndShot counts the shots that reach the hit test. GameOver is started by EndShot when enough
 * hits are in, or by Countdown when the time is gone, and alreadyGameOver keeps the two from both
 * ending the match. It plays the outcome, fades out, passes the result to the villain, hides the
 * characters, clears the counts and changes to the hunt.
 */
#include "game/capture/ShootingController.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "game/capture/CaptureScene.h"
#include "game/capture/CharacterArrestedController.h"
#include "game/capture/TargetController.h"
#include "game/common/GameFlow.h"
#include "game/common/PlayerTexts.h"
#include "game/common/StoredKeys.h"
#include "game/server/TextCase.h"

namespace game {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The villain being captured, as the arena's cages know it; nullptr when it has no cage.
CharacterScreenItem* VillainItem() {
    CharacterArrestedController* arrested = CharacterArrestedController::Instance.Get();
    if (!arrested) return nullptr;
    CharacterScreenItem* item =
        arrested->GetCharacterScreenItem(StoredKeys::CURRENT_CHARACTER_TO_SAVE.Read());
    return item && item->Character ? item : nullptr;
}

// A genre other than M takes the female texts.
bool IsMale(const Character& villain) { return villain.HeroGenre == Character::Genre::M; }

}  // namespace

ShootingController::ShootingController() {
    // The name must match the one Start passes to Invoke.
    RegisterNamed("TutorialAtacarRoutine", [this] { TutorialAtacarRoutine(); });
}

void ShootingController::RestartCounter() { MatchClock::Restart(); }

void ShootingController::ChangeTimer() {
    // Works on the time left, not on the full time, once per arena start: 50 seconds left in 3D
    // become 70 on entering AR, and 70 become 42 on going back.
    MatchClock::SecondsLeft *= CaptureScene::InAR() ? AR_TIME_FACTOR : ARENA_TIME_FACTOR;
}

void ShootingController::ClearStaticItems() {
    totalTargetsHit = 0;
    totalShots = 0;
}

void ShootingController::ResetRun() {
    ClearStaticItems();
    RestartCounter();
}

std::string ShootingController::FormatTime(float seconds) {
    // The fraction is cut off, so 75.9 becomes 75 and shows as "1:15"; a negative time shows as
    // "0:00".
    int whole = std::max(0, static_cast<int>(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

// The floor of 1 keeps UpdateProgressBar from dividing by zero, and keeps a miss from winning a
// match that needs no hits.
int ShootingController::TargetsNeeded() const { return std::max(1, MinTargetsToHit); }

void ShootingController::Start() {
    if (MinTargetsToHit < 1)
        engine::Debug::LogError("[Shooting] MinTargetsToHit is " + std::to_string(MinTargetsToHit) +
                                "; the match needs one hit to be won.");
    // Hits carried over from the other arena show on the bar at once.
    UpdateProgressBar();
    if (CharacterScreenItem* villain = VillainItem(); villain && CharacterName)
        CharacterName->SetText(ToUpperText(villain->Character->Name));
    alreadyShoot = false;
    SetShown(TutorialAtacar, false);
    Invoke("TutorialAtacarRoutine", TUTORIAL_SECONDS);
    SetShown(TutorialLoose, false);
    // Must come before Countdown, whose first step shows the clock and may already end the match.
    ChangeTimer();
    StartTask(Countdown());
}

void ShootingController::UpdateProgressBar() {
    if (!ProgressBarImage) return;
    // With 4 hits needed and 1 landed, 1 - 1/4 leaves the bar at 0.75.
    ProgressBarImage->SetFillAmount(1.0f - static_cast<float>(totalTargetsHit) /
                                               static_cast<float>(TargetsNeeded()));
}

// Inside this class the method hides the type of the same name, so the type has to be written
// game::CharacterAnimator.
game::CharacterAnimator* ShootingController::CharacterAnimator() {
    if (!characterAnimator) {
        characterAnimator = engine::FindObjectOfType<game::CharacterAnimator>();
        if (characterAnimator) characterAnimator->RestartValues();
    }
    return characterAnimator.Get();
}

void ShootingController::TutorialAtacarRoutine() {
    if (!alreadyShoot) SetShown(TutorialAtacar, true);
}

engine::Task ShootingController::Countdown() {
    for (;;) {
        if (TimeText) TimeText->SetText(FormatTime(MatchClock::SecondsLeft));
        // The time ran out while the last arena was being left: this arena ends the match.
        if (MatchClock::SecondsLeft <= 0) {
            if (!alreadyGameOver) StartTask(GameOver(false));
            co_return;
        }
        if (MatchClock::SecondsLeft < COUNTDOWN_SECONDS) {
            if (CountdownSound) CountdownSound->Play();
            // The speed rises as the time runs down and would reach MAX_COUNTDOWN_SPEED at zero.
            // If MAX_TIME were 61, 13 seconds left would give (61 - 13 - 1) / 60, about 0.78, and
            // a speed of about 3.9.
            if (CountdownAnimator)
                CountdownAnimator->SetFloat(
                    "Speed",
                    MAX_COUNTDOWN_SPEED *
                        std::clamp((MAX_TIME - MatchClock::SecondsLeft - 1.0f) / (MAX_TIME - 1.0f),
                                   0.0f, 1.0f));
        }
        co_await engine::WaitSeconds{1};
        // Time left is never negative: the next arena multiplies it by its factor.
        MatchClock::SecondsLeft = std::max(0.0f, MatchClock::SecondsLeft - 1);
        if (MatchClock::SecondsLeft <= 0 || alreadyGameOver) {
            // An arena being left does not end the match: after a switch the next arena's
            // clock does, and an abandoned match records nothing.
            if (!alreadyGameOver && !CaptureScene::LeavingArena()) StartTask(GameOver(false));
            co_return;
        }
    }
}

void ShootingController::Shoot() {
    if (!shooting) shooting = engine::FindObjectOfType<Shooting>();
    if (shooting) shooting->Shot();
    alreadyShoot = true;
    SetShown(TutorialAtacar, false);
}

bool ShootingController::EndShot(bool hitTarget) {
    // Shots that land while the arena fades out for the hunt or the other arena are lost.
    if (alreadyGameOver || CaptureScene::LeavingArena()) return false;
    ++totalShots;
    if (hitTarget) ++totalTargetsHit;
    UpdateProgressBar();
    // Tested before the reactions, so the winning hit leads to the defeat animation in GameOver
    // and not to React.
    if (totalTargetsHit >= TargetsNeeded()) {
        StartTask(GameOver(true));
        return hitTarget;
    }
    if (hitTarget) {
        if (game::CharacterAnimator* villain = CharacterAnimator()) villain->React();
        return true;
    }
    if (engine::Random::Value() < CHANGE_IDLE_CHANCE)
        if (game::CharacterAnimator* villain = CharacterAnimator()) villain->ChangeIdle();
    return false;
}

engine::Task ShootingController::GameOver(bool won) {
    // Set before the first wait, so that during the whole ending EndShot drops further shots,
    // Countdown stops and CaptureScene refuses to leave the arena.
    alreadyGameOver = true;
    SetShown(ShootButton, false);
    SetShown(RAButton, false);

    CharacterScreenItem* found = VillainItem();
    engine::Ref<Character> villain = found ? found->Character.Get() : nullptr;
    if (villain) {
        if (CountdownAnimator) CountdownAnimator->SetFloat("Speed", 0);
        if (game::CharacterAnimator* animator = CharacterAnimator()) {
            // The animator's methods take the villain's side: Lose belongs to a match the player
            // won.
            if (won)
                animator->Lose();
            else
                animator->Victory();
        }
    }
    if (TargetController* targets = TargetController::Instance.Get()) {
        targets->HideAllTargets();
        targets->ShowTargets = false;
    }
    if (!shooting) shooting = engine::FindObjectOfType<Shooting>();
    if (shooting) shooting->Hide();
    SetShown(TutorialAtacar, false);

    if (won) {
        if (engine::ParticleSystem* burst = CaptureBurst.Get()) burst->Play();
        // The pause lasts as long as the jingle: a clip of 2 seconds gives 3.5 in all, no sound
        // gives 1.5.
        float jingle = 0;
        if (SuccesSound) {
            SuccesSound->Play();
            jingle = SuccesSound->Clip().Length;
        }
        co_await engine::WaitSeconds{jingle + AFTER_SUCCESS_SECONDS};
    } else {
        if (FailedSound) FailedSound->Play();
        co_await engine::WaitSeconds{AFTER_FAILURE_SECONDS};
        if (TutorialLoose && villain)
            if (auto* label = TutorialLoose->GetComponentInChildren<engine::Text>(true))
                label->SetText(FormatText(label->GetText(), IsMale(*villain)
                                                                ? PlayerTexts::LOSER_MALE
                                                                : PlayerTexts::LOSER_FEMALE));
        SetShown(TutorialLoose, true);
        co_await engine::WaitSeconds{LOSS_PANEL_SECONDS};
    }

    GameFlow* flow = GameFlow::Live();
    if (flow) co_await flow->FadeOut();
    // Done behind the faded screen. The cages outlive the scene, so the pose is reset for the next
    // match, and the animators get one frame to take it up before the characters are hidden.
    if (game::CharacterAnimator* animator = CharacterAnimator()) {
        animator->RestartCage();
        co_await engine::NextFrame{};
    }
    if (villain) villain->SetAsCapture(won);
    CaptureScene::UnloadArenaCharacters();

    // Looked up again because the waits above may have outlasted the earlier pointer.
    flow = GameFlow::Live();
    if (flow && villain) {
        if (won) {
            const MessageText& captured =
                IsMale(*villain) ? PlayerTexts::CAPTURED_MALE : PlayerTexts::CAPTURED_FEMALE;
            flow->CapturedMessageTitle = FormatText(captured.Title, villain->Name);
            flow->CaptureMessage = captured.Body;
        }
        // Set after a loss too, while the title and the message are written after a win only.
        flow->ImageMessage = villain->SpriteRounded;
    }
    ClearStaticItems();
    if (flow) flow->ChangeState(GameStateEnum::HUNT);
}

}  // namespace game
