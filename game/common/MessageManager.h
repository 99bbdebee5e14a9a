// The pop-up messages: everything the player must be told is queued here and shown one at a
// time on one of three panels (errors, successes, capture announcements) for a number of
// seconds. A message for the panel the queue's last message already uses is dropped, so a
// burst of the same kind shows once. Errors and successes belong to the scene that raised
// them and close when it unloads; capture announcements belong to the run.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/anim/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "game/common/IController.h"
#include "game/common/MessageItem.h"

namespace game {

class MessageManager : public IController<MessageManager> {
public:
    // Seconds a panel takes to go before the next message may come.
    static constexpr float HIDE_SECONDS = 1.0f;

    struct Message {
        engine::Ref<game::MessageItem> MessageItem;
        std::shared_ptr<engine::Sprite> SpriteImage;  // already in the device's quality set
        std::string Title;
        std::string Description;
        float TotalTime = 0;   // seconds shown
        float TimeToWait = 0;  // seconds between reaching the front and appearing
        // The scene load it was raised after (it closes when a later one comes), or RUN_WIDE.
        int Scene = RUN_WIDE;
    };
    static constexpr int RUN_WIDE = -1;

    // Which panel a message shows on.
    enum class PanelKind { ERROR, SUCCESS, HERO };
    // A message as it appears on its panel.
    struct Appearance {
        PanelKind Panel = PanelKind::SUCCESS;
        std::string Title;
        std::string Description;
        float TotalTime = 0;
    };
    // Raised as each message appears on its panel, once its wait is over: how the trace and
    // the headless player learn of pop-ups.
    static engine::Event<const Appearance&>& Appeared();

    // Editor-set values.
    std::shared_ptr<engine::Sprite> ErrorSprite;
    std::shared_ptr<engine::Sprite> WifiSprite;
    std::shared_ptr<engine::Sprite> CheckSprite;
    engine::Ref<game::MessageItem> SuccessMessage;
    engine::Ref<game::MessageItem> ErrorMessage;
    engine::Ref<game::MessageItem> CaptureHeroMessage;
    // Tint of the tick and connectivity icons.
    engine::Color ColorOfSuccess{0.90588236f, 0.4392157f, 0.078431375f, 1.0f};
    engine::Ref<engine::AudioSource> AppearSound;     // optional
    engine::Ref<engine::AudioSource> DisappearSound;  // optional
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"SuccessMessage", SuccessMessage},
                {"ErrorMessage", ErrorMessage},
                {"CaptureHeroMessage", CaptureHeroMessage}};
    }

    // True while a message is on display.
    bool IsRunning = false;
    // The queue, front first; the message on display stays at the front until it has gone.
    std::deque<Message> Messages;

    // An error, with the error icon.
    void ShowMessageError(const std::string& title, const std::string& message, float totalTime,
                          float timeToWait = 0);
    // A connectivity notice on the success panel, with the tinted connectivity icon.
    void ShowMessageWifi(const std::string& title, const std::string& message, float totalTime,
                         float timeToWait = 0);
    // A success with that icon, tinted when it is the tick.
    void ShowMessageSuccess(const std::shared_ptr<engine::Sprite>& sprite, const std::string& title,
                            const std::string& message, float totalTime, float timeToWait = 0);
    // A success that waits its turn behind the messages before it instead of being dropped:
    // an announcement the player must not miss.
    void ShowMessageSuccessInTurn(const std::shared_ptr<engine::Sprite>& sprite,
                                  const std::string& title, const std::string& message,
                                  float totalTime, float timeToWait = 0);
    // A capture announcement with that icon.
    void ShowMessageHero(const std::shared_ptr<engine::Sprite>& sprite, const std::string& title,
                         const std::string& message, float totalTime, float timeToWait = 0);

    void Awake() override;
    void OnDestroy() override;
    // Puts the front message on its panel and starts showing it when none is on display.
    void Update() override;

private:
    enum class Queuing { AFTER_OTHER_PANELS, IN_TURN };
    enum class Owner { SCENE, RUN };
    void Tint(MessageItem* panel, const engine::Color& color);
    void Enqueue(const engine::Ref<game::MessageItem>& panel,
                 const std::shared_ptr<engine::Sprite>& sprite, const std::string& title,
                 const std::string& message, float totalTime, float timeToWait,
                 Queuing queuing = Queuing::AFTER_OTHER_PANELS, Owner owner = Owner::SCENE);
    engine::Task Display(Message message);
    // A new scene is in place: the messages of the scenes before it go, the one on display
    // at once.
    void CloseSceneMessages();

    int sceneLoads = 0;
    int sceneLoadedSubscription = 0;
};

}  // namespace game
