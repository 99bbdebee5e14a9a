// The timed capture match: the clock, the hits on the villain's targets, the villain's
// reactions and the attack hint; at the end the outcome, the villain's captured mark, the
// capture message for the hunt and the way back to the hunt. The clock (MatchClock) and the
// counts outlive the scene, so a switch between the 3D and the AR arena carries the match over.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AudioSource.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/capture/CharacterAnimator.h"
#include "game/capture/Shooting.h"
#include "game/common/Character.h"
#include "game/common/IController.h"
#include "game/common/MatchClock.h"

namespace game {

class ShootingController : public IController<ShootingController> {
public:
    // Seconds of a match before the arena's factor.
    static constexpr float MAX_TIME = MatchClock::MAX_TIME;
    // The clock runs longer in AR, where aiming takes the whole phone.
    static constexpr float AR_TIME_FACTOR = 1.4f;
    static constexpr float ARENA_TIME_FACTOR = 0.6f;
    // Below this many seconds the clock ticks and speeds up.
    static constexpr float COUNTDOWN_SECONDS = 15.0f;
    static constexpr float MAX_COUNTDOWN_SPEED = 5.0f;
    // Seconds after an arena starts before the attack hint shows, unless the player shot.
    static constexpr float TUTORIAL_SECONDS = 7.5f;
    // Chance that a miss makes the villain change its pose.
    static constexpr float CHANGE_IDLE_CHANCE = 0.75f;
    // Pauses of the end of a match.
    static constexpr float AFTER_SUCCESS_SECONDS = 1.5f;
    static constexpr float AFTER_FAILURE_SECONDS = 4.0f;
    static constexpr float LOSS_PANEL_SECONDS = 1.0f;

    // Editor-set values.
    int MinTargetsToHit = 1;  // hits needed to win; values below 1 count as 1
    engine::Ref<engine::Text> CharacterName;
    engine::Ref<engine::Text> TimeText;
    engine::Ref<engine::Image> ProgressBarImage;  // the villain's resistance left
    engine::Ref<engine::GameObject> ShootButton;
    engine::Ref<engine::GameObject> RAButton;
    engine::Ref<engine::AudioSource> SuccesSound;
    // Bursts over the cage when the villain is captured.
    engine::Ref<engine::ParticleSystem> CaptureBurst;
    engine::Ref<engine::AudioSource> FailedSound;
    engine::Ref<engine::AudioSource> CountdownSound;
    engine::Ref<engine::Animator> CountdownAnimator;  // float "Speed"
    engine::Ref<engine::GameObject> TutorialAtacar;
    // The loss panel; its child label holds a text with "{0}" for the villain's article.
    engine::Ref<engine::GameObject> TutorialLoose;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"CharacterName", CharacterName},
                {"TimeText", TimeText},
                {"ProgressBarImage", ProgressBarImage},
                {"ShootButton", ShootButton},
                {"RAButton", RAButton},
                {"SuccesSound", SuccesSound},
                {"CaptureBurst", CaptureBurst},
                {"FailedSound", FailedSound},
                {"CountdownSound", CountdownSound},
                {"CountdownAnimator", CountdownAnimator},
                {"TutorialAtacar", TutorialAtacar},
                {"TutorialLoose", TutorialLoose}};
    }

    ShootingController();
    void Start() override;

    // A new match: the full time on the clock. The hunt calls it when a villain is tapped.
    static void RestartCounter();
    // Rescales the time left by the current arena's factor.
    static void ChangeTimer();
    // Forgets the hits and shots of the match.
    static void ClearStaticItems();
    // A new run of the game: no match under way, the full time on the clock.
    static void ResetRun();
    static int TotalTargetsHit() { return totalTargetsHit; }
    static int TotalShots() { return totalShots; }
    static float CurrentTimer() { return MatchClock::SecondsLeft; }

    // The shot button.
    void Shoot();
    // One shot reached the hit test; false when the match is over (or its arena is being
    // left) or the shot missed.
    bool EndShot(bool hitTarget);
    // Ends the match, won or lost, and leads back to the hunt.
    engine::Task GameOver(bool won);
    // Shows the attack hint when the player has not shot yet.
    void TutorialAtacarRoutine();

    // The caged villain's animation driver, found in the scene (and restarted) on first use.
    game::CharacterAnimator* CharacterAnimator();
    bool IsGameOver() const { return alreadyGameOver; }
    // The clock as shown: minutes and two-digit seconds of the whole seconds left, never
    // below 0:00.
    static std::string FormatTime(float seconds);

private:
    engine::Task Countdown();
    void UpdateProgressBar();
    int TargetsNeeded() const;

    bool alreadyShoot = false;
    engine::Ref<game::CharacterAnimator> characterAnimator;
    engine::Ref<game::Shooting> shooting;
    bool alreadyGameOver = false;

    static inline int totalTargetsHit = 0;
    static inline int totalShots = 0;
};

}  // namespace game
