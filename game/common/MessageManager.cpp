/*
 * Queues pop-up messages and plays them one at a time. The ShowMessage methods append through
 * Enqueue; Update fills the panel of the front message and starts Display, which waits, shows,
 * times and hides it, then takes it off the queue. IsRunning keeps Update from starting a second
 * message meanwhile, so whoever ends a display must remove the front and clear the flag together.
 * A count of scene loads, stamped on each scene-owned message, tells CloseSceneMessages which ones
 * are out of date.
 */
#include "game/common/MessageManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/device/ChangeQuality.h"

namespace game {

namespace {
constexpr engine::Color WHITE{1, 1, 1, 1};
}

void MessageManager::ShowMessageError(const std::string& title, const std::string& message,
                                      float totalTime, float timeToWait) {
    Enqueue(ErrorMessage, ErrorSprite, title, message, totalTime, timeToWait);
}

void MessageManager::ShowMessageWifi(const std::string& title, const std::string& message,
                                     float totalTime, float timeToWait) {
    Tint(SuccessMessage.Get(), ColorOfSuccess);
    Enqueue(SuccessMessage, WifiSprite, title, message, totalTime, timeToWait);
}

void MessageManager::ShowMessageSuccess(const std::shared_ptr<engine::Sprite>& sprite,
                                        const std::string& title, const std::string& message,
                                        float totalTime, float timeToWait) {
    // Compared by name, not by pointer, because the same icon from another quality set is a
    // different object with the same name. A null sprite does not count as the tick.
    bool isTick = sprite && CheckSprite && sprite->Name() == CheckSprite->Name();
    Tint(SuccessMessage.Get(), isTick ? ColorOfSuccess : WHITE);
    Enqueue(SuccessMessage, sprite, title, message, totalTime, timeToWait);
}

void MessageManager::ShowMessageSuccessInTurn(const std::shared_ptr<engine::Sprite>& sprite,
                                              const std::string& title, const std::string& message,
                                              float totalTime, float timeToWait) {
    bool isTick = sprite && CheckSprite && sprite->Name() == CheckSprite->Name();
    Tint(SuccessMessage.Get(), isTick ? ColorOfSuccess : WHITE);
    Enqueue(SuccessMessage, sprite, title, message, totalTime, timeToWait, Queuing::IN_TURN);
}

void MessageManager::ShowMessageHero(const std::shared_ptr<engine::Sprite>& sprite,
                                     const std::string& title, const std::string& message,
                                     float totalTime, float timeToWait) {
    Tint(CaptureHeroMessage.Get(), WHITE);
    // The capture result is raised as the hunt opens after a match and stays for its time
    // wherever the player goes.
    Enqueue(CaptureHeroMessage, sprite, title, message, totalTime, timeToWait,
            Queuing::AFTER_OTHER_PANELS, Owner::RUN);
}

void MessageManager::Tint(MessageItem* panel, const engine::Color& color) {
    if (panel && panel->Image) panel->Image->SetColor(color);
}

void MessageManager::Enqueue(const engine::Ref<game::MessageItem>& panel,
                             const std::shared_ptr<engine::Sprite>& sprite,
                             const std::string& title, const std::string& message, float totalTime,
                             float timeToWait, Queuing queuing, Owner owner) {
    // The stamp is the number of scene loads seen so far: a message raised after the second load
    // carries 2 and goes when the third makes the count 3.
    Message built{panel,      ChangeQuality::GetSprite(sprite),           title, message, totalTime,
                  timeToWait, owner == Owner::RUN ? RUN_WIDE : sceneLoads};
    // Only the last entry is compared, and a message on display counts while it is last. With an
    // error and then a success queued, a second success is dropped even if its text differs, but
    // another error is kept. IN_TURN skips this test.
    if (queuing == Queuing::AFTER_OTHER_PANELS && !Messages.empty() &&
        Messages.back().MessageItem == built.MessageItem)
        return;
    Messages.push_back(std::move(built));
}

void MessageManager::Awake() {
    IController::Awake();
    // The base class has just destroyed this component if another instance lives; such a copy must
    // not subscribe to scene loads.
    if (IsDestroyed()) return;
    // The handler holds a Ref rather than a bare this, because the Ref reads as empty once the
    // manager is destroyed.
    engine::Ref<MessageManager> self(this);
    sceneLoadedSubscription = engine::SceneManager::SceneLoaded().Subscribe([self](engine::Scene&) {
        if (MessageManager* alive = self.Get()) alive->CloseSceneMessages();
    });
}

void MessageManager::OnDestroy() {
    // The number is still 0 on a copy that stopped early in Awake, so there is nothing to undo.
    // The engine itself may also be gone by now.
    if (sceneLoadedSubscription)
        if (engine::Engine* engine = engine::Engine::TryCurrent())
            engine->SceneLoaded().Unsubscribe(sceneLoadedSubscription);
    sceneLoadedSubscription = 0;
}

void MessageManager::CloseSceneMessages() {
    ++sceneLoads;
    // RUN_WIDE needs its own test: it is -1 and would otherwise count as older than any load.
    auto left = [this](const Message& m) { return m.Scene != RUN_WIDE && m.Scene < sceneLoads; };
    const bool closeShown = IsRunning && !Messages.empty() && left(Messages.front());
    // The message on display is kept out of this sweep even when it is out of date, because the
    // steps below still need it at the front to reach its panel.
    auto kept = IsRunning && !Messages.empty() ? Messages.begin() + 1 : Messages.begin();
    Messages.erase(std::remove_if(kept, Messages.end(), left), Messages.end());
    if (!closeShown) return;
    // Stopping Display means it will not reach its own removal of the front or its reset of
    // IsRunning, so both are done here. Without the reset, Update would start no further message.
    StopAllTasks();
    if (MessageItem* panel = Messages.front().MessageItem.Get(); panel && panel->Animator)
        panel->Animator->SetTrigger("Hide");
    Messages.pop_front();
    IsRunning = false;
}

void MessageManager::Update() {
    if (Messages.empty() || IsRunning) return;
    Message& front = Messages.front();
    MessageItem* panel = front.MessageItem.Get();
    if (!panel) {
        // Dropping the message keeps a missing panel from blocking those queued behind it.
        engine::Debug::LogError("[MessageManager] The panel for \"" + front.Title +
                                "\" is missing; the message is dropped.");
        Messages.pop_front();
        return;
    }
    if (panel->Image) panel->Image->SetSprite(front.SpriteImage);
    if (panel->TitleText) panel->TitleText->SetText(front.Title);
    if (panel->MessageText) panel->MessageText->SetText(front.Description);
    StartTask(Display(front));
}

engine::Event<const MessageManager::Appearance&>& MessageManager::Appeared() {
    static engine::Event<const Appearance&> appeared;
    return appeared;
}

// Takes the message by value, since the task sleeps across frames and must not depend on a queue
// entry staying in place.
engine::Task MessageManager::Display(Message message) {
    engine::Ref<MessageManager> self(this);
    // Set before the first wait, so that Update does not start the same message again while
    // TimeToWait runs.
    IsRunning = true;
    co_await engine::WaitSeconds{message.TimeToWait};
    // The manager can be destroyed during a wait, so self is checked after each one before a
    // member is touched.
    if (!self) co_return;
    if (MessageItem* panel = message.MessageItem.Get(); panel && panel->Animator)
        panel->Animator->SetTrigger("Show");
    if (AppearSound) AppearSound->Play();
    // The kind is read from which panel the message uses; a panel that is neither the hero nor the
    // error one reports SUCCESS.
    const MessageItem* shownOn = message.MessageItem.Get();
    Appeared().Raise({shownOn == CaptureHeroMessage.Get() ? PanelKind::HERO
                      : shownOn == ErrorMessage.Get()     ? PanelKind::ERROR
                                                          : PanelKind::SUCCESS,
                      message.Title, message.Description, message.TotalTime});
    // Measured on the game clock and checked once a frame: a TotalTime of 3 begun at 10 ends on
    // the first frame at 13 or later. A total of 0 skips the loop and hides the panel at once.
    double start = engine::Time::GameTimeExact();
    while (engine::Time::GameTimeExact() - start < message.TotalTime) {
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    if (MessageItem* panel = message.MessageItem.Get(); panel && panel->Animator)
        panel->Animator->SetTrigger("Hide");
    if (DisappearSound) DisappearSound->Play();
    // The message stays at the front while its panel leaves, so the next one cannot start on top
    // of it.
    co_await engine::WaitSeconds{HIDE_SECONDS};
    if (!self) co_return;
    if (!Messages.empty()) Messages.pop_front();
    IsRunning = false;
}

}  // namespace game
