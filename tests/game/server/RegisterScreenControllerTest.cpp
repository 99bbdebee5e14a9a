/*
 * Drives the registration screen from the first run of the game: Open boots without a
 * registration, the tests fill the fields and tap buttons, and the results are read from the
 * settings, the message queue, the current state and the server's POSTs. Registering stores the
 * form and the value "Wait" at once; the later upload turns that into "Ok", or clears it when the
 * name is missing. Facebook is played by a simulator, and it and the platform must be set before
 * Open because the screen reads them when it is made. Other tests check contrast and layout from
 * the real textures and boxes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/draw/UiRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRect.h"
#include "game/server/RegisterScreenController.h"
#include "support/LayoutChecks.h"
#include "tests/game/server/AccountGame.h"

using game::GameStateEnum;
using game::RegisterScreenController;
using game::RegisterState;

namespace account_test {
namespace {

// The title shared by the refusals of the form and by the Facebook login that brings no e-mail.
const char* const TITLE = "Erro ao efetuar cadastro!";

// Keeps pointers to the screen and its controller, which are null until Open has run. A test that
// restarts the game must call Open again before using them.
class RegisterScreen : public AccountGame {
protected:
    // The game on its first run: the introduction routes to the registration screen.
    void Open(const std::string& hero = "") {
        // The empty first argument means that no registration has been made, which is what leads
        // to REGISTER; the hero decides where the game goes after registering.
        Boot("", hero);
        ASSERT_EQ(CurrentState(), static_cast<int>(GameStateEnum::REGISTER));
        screen = engine::FindObject("RegisterScreen");
        ASSERT_TRUE(screen);
        form = screen->GetComponent<RegisterScreenController>();
        ASSERT_TRUE(form);
    }

    engine::InputField& Field(const std::string& name) {
        // Follows both pointers unchecked, so the name must be that of an input field on the
        // screen.
        return *screen->FindDescendant(name)->GetComponent<engine::InputField>();
    }
    void Type(const std::string& name, const std::string& text) {
        ASSERT_TRUE(Field(name).EnterText(text)) << name;
    }
    void Tap(const std::string& name) {
        engine::GameObject* object = screen->FindDescendant(name);
        ASSERT_TRUE(object) << name;
        ASSERT_TRUE(object->GetComponent<engine::Button>()->Click()) << name;
    }
    // The newest pop-up queued.
    const game::MessageManager::Message* Last() {
        // Null when nothing is queued, so tests assert it before reading. The pointer leads into
        // the queue itself and should not be kept while messages come and go.
        return Messages().Messages.empty() ? nullptr : &Messages().Messages.back();
    }

    engine::GameObject* screen = nullptr;
    RegisterScreenController* form = nullptr;
};

// Relative luminance of an sRGB colour with channels in [0, 1].
double Luminance(double r, double g, double b) {
    // Undoes the sRGB curve, as luminance adds up only in linear light: 0.5 becomes about 0.214.
    // Very dark values lie on the straight part of the curve.
    auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Typed text and the placeholder (drawn at half the text's opacity) read on the field's body
// with a contrast of at least 4.5:1, and the text starts well inside the field's frame.
TEST_F(RegisterScreen, FieldsAreReadableAndTheirTextStartsInsideTheFrame) {
    Open();
    for (const char* name :
         {"NameInputField", "EmailInputField", "PhoneInputField", "ShoppingInputField"}) {
        SCOPED_TRACE(name);
        engine::InputField& field = Field(name);
        auto* image = field.Owner().GetComponent<engine::Image>();
        // Tests the whole chain of pointers in order, because the next line follows it without
        // checks.
        ASSERT_TRUE(image && image->GetSprite() && image->GetSprite()->GetTexture());
        const engine::Texture& picture = *image->GetSprite()->GetTexture();
        const int w = picture.Width(), h = picture.Height();
        // Pixels are stored row by row with four bytes each, so the offset is (y * w + x) * 4.
        auto pixel = [&](int x, int y) { return &picture.Pixels()[(y * w + x) * 4]; };
        // The middle of the picture stands for the body, which both the text colours and the frame
        // search are compared with.
        const std::uint8_t* body = pixel(w / 2, h / 2);
        const double bodyLuminance = Luminance(body[0] / 255.0, body[1] / 255.0, body[2] / 255.0);
        const engine::Color text = field.TextColor();
        for (double opacity : {1.0, 0.5}) {
            const double a = text.A * opacity;
            // Blends the text over the body before measuring, since a translucent colour has no
            // contrast of its own. Black at half opacity over white shows as 0.5, with a luminance
            // of about 0.214 and a contrast of only 1.05 / 0.264, about 3.98, which would fail.
            auto over = [&](float c, std::uint8_t under) {
                return c * a + under / 255.0 * (1 - a);
            };
            const double shown =
                Luminance(over(text.R, body[0]), over(text.G, body[1]), over(text.B, body[2]));
            EXPECT_GE(Contrast(shown, bodyLuminance), 4.5) << "opacity " << opacity;
        }
        // Counts the frame's pixels from the left edge along the middle row, up to the first one
        // close to the body colour. The differences of the three channels are added, so 8 + 8 + 8
        // = 24 still counts as body. The search stops at half the width at the latest.
        int frame = 0;
        auto differs = [&](const std::uint8_t* p) {
            return std::abs(p[0] - body[0]) + std::abs(p[1] - body[1]) + std::abs(p[2] - body[2]) >
                   24;
        };
        while (frame < w / 2 && differs(pixel(frame, h / 2))) ++frame;
        // Turns picture pixels into canvas units, in which the padding is given: 6 pixels of a
        // picture 300 wide, in a box 600 wide, are 12 units. The padding would then have to be at
        // least 12 + 16 = 28.
        const double frameUnits = frame * engine::CanvasBoxOf(field.Owner()).Width / w;
        EXPECT_LE(frameUnits + 16, engine::UiRenderer::INPUT_FIELD_PADDING)
            << "the text keeps room from the frame";
    }
}

// A refusal names a field: its pop-up never covers one, nor does any other pop-up.
TEST_F(RegisterScreen, PopUpsLeaveTheFormsFieldsInView) {
    Open();
    // The panels' own boxes are measured, so no message has to be queued for this.
    for (const game::MessageItem* panel :
         {Messages().ErrorMessage.Get(), Messages().SuccessMessage.Get()}) {
        SCOPED_TRACE(panel->Owner().Name);
        // Panel and fields are both taken as screen rectangles, so they can be compared whatever
        // their parents are.
        const engine::UiBox shown = engine::ScreenRectOf(panel->Owner());
        for (const char* name :
             {"NameInputField", "EmailInputField", "PhoneInputField", "ShoppingInputField"}) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(
                testing_support::Overlap(shown, engine::ScreenRectOf(Field(name).Owner())));
        }
    }
}

TEST_F(RegisterScreen, ContentNamesItsControlsAndHidesContinueOnTheFirstFrame) {
    Open();
    for (const char* name :
         {"NameInputField", "EmailInputField", "ShoppingInputField", "PhoneInputField",
          "RegisterButton", "FacebookButton", "ContinueButton"})
        EXPECT_TRUE(screen->FindDescendant(name)) << name;
    // The controller must hold the very component that is found by name, or typing through Field
    // would not reach the form.
    EXPECT_EQ(form->EmailInputField.Get(), &Field("EmailInputField"));
    EXPECT_FALSE(screen->FindDescendant("ContinueButton")->ActiveSelf());
    EXPECT_TRUE(screen->FindDescendant("FacebookButton")->ActiveSelf());
    EXPECT_EQ(Facebook->ActivationCount(), 1) << "initialised when the screen was made";
}

// Name first, then the e-mail's presence, then its form; nothing is stored on an error.
TEST_F(RegisterScreen, FormErrorsComeInOrderAndKeepWhatWasTyped) {
    Open();
    struct Case {
        const char* Name;
        const char* Email;
        const char* Body;
    };
    // An empty name wins over both an empty and a good e-mail. Blanks alone count as an e-mail
    // that is present but malformed, and so does a good address with more text after it.
    const Case cases[] = {
        {"", "", "Insira o seu nome antes de continuar"},
        {"", "ana@example.com", "Insira o seu nome antes de continuar"},
        {"Ana", "", "Insira o seu e-mail antes de continuar"},
        {"Ana", "ana@examplecom", "Confira o seu e-mail antes de continuar"},
        {"Ana", "ana@example.com foo", "Confira o seu e-mail antes de continuar"},
        {"Ana", "   ", "Confira o seu e-mail antes de continuar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " / " + c.Email);
        // Without this, Last could return the previous row's message and hide a tap that queued
        // none.
        ClearMessages();
        Type("NameInputField", c.Name);
        Type("EmailInputField", c.Email);
        Tap("RegisterButton");
        ASSERT_TRUE(Last());
        EXPECT_EQ(Last()->MessageItem, Messages().ErrorMessage);
        EXPECT_EQ(Last()->Title, TITLE);
        EXPECT_EQ(Last()->Description, c.Body);
        EXPECT_EQ(Last()->TotalTime, 4);
        EXPECT_EQ(Last()->TimeToWait, 0);
        EXPECT_EQ(Field("EmailInputField").GetText(), c.Email);
        EXPECT_EQ(Setting(RegisterState::ALREADY_MADE_REGISTER), "");
        // Lets any late change of screen happen first, so that staying in REGISTER means
        // something.
        StepUntilIdle();
        EXPECT_EQ(CurrentState(), static_cast<int>(GameStateEnum::REGISTER));
    }
}

TEST_F(RegisterScreen, RegistrationStoresTheFormAsTypedAndGoesToTheHeroChoiceOrTheMenu) {
    struct Case {
        const char* Hero;
        GameStateEnum Expected;
    };
    for (const Case& c : {Case{"", GameStateEnum::CHARACTER}, Case{"ravok", GameStateEnum::MENU}}) {
        SCOPED_TRACE(c.Hero);
        RestartGame();
        // The previous row left a finished registration behind; it must be gone before Open boots,
        // or the game would not come to this screen.
        engine::Settings().DeleteAll();
        Open(c.Hero);
        ClearMessages();
        Type("NameInputField", "Joana D'Ávila");
        // Pasted with a no-break space before it and after it an em space.
        Type("EmailInputField", "\xC2\xA0 joana.dávila@exemplo.com.br\xE2\x80\x83");
        Type("PhoneInputField", "+55 11 98765-4321");
        Type("ShoppingInputField", "Shopping Leste");
        Tap("RegisterButton");

        // The settings are read right after the tap, without a frame in between, so the form must
        // be stored within the click itself.
        EXPECT_EQ(Setting(RegisterState::USER_NAME), "Joana D'Ávila");
        EXPECT_EQ(Setting(RegisterState::USER_EMAIL),
                  "\xC2\xA0 joana.dávila@exemplo.com.br\xE2\x80\x83")
            << "stored with its spaces";
        EXPECT_EQ(Setting(RegisterState::USER_PHONE), "+55 11 98765-4321");
        EXPECT_EQ(Setting(RegisterState::SHOPPING_CENTER), "Shopping Leste");
        // "Wait" means stored but not yet accepted by the server; the value becomes "Ok" further
        // down, after the POST.
        EXPECT_EQ(Setting(RegisterState::ALREADY_MADE_REGISTER), "Wait");
        ASSERT_TRUE(Last());
        EXPECT_EQ(Last()->MessageItem, Messages().SuccessMessage);
        EXPECT_EQ(Last()->Title, "Cadastro efetuado com sucesso!");
        EXPECT_EQ(Last()->Description, "Seu cadastro foi efetuado com sucesso");
        EXPECT_EQ(Last()->TotalTime, 2);
        ASSERT_TRUE(Last()->SpriteImage);
        // Compares the sprites by name, so it need not be the same object.
        EXPECT_EQ(Last()->SpriteImage->Name(), Messages().CheckSprite->Name());
        StepUntilIdle();
        EXPECT_EQ(CurrentState(), static_cast<int>(c.Expected));
        // A destination is near, so the player goes to the server at once.
        EXPECT_TRUE(
            StepUntil([&] { return Setting(RegisterState::ALREADY_MADE_REGISTER) == "Ok"; }));
        ASSERT_FALSE(Server.Seen("POST").empty());
        // The shopping centre has no parameter of its own in this check: it is joined to the name
        // with " | ".
        EXPECT_EQ(Server.Seen("POST").back().Params.find("clientes_ravok_name")->second,
                  "Joana D'Ávila | Shopping Leste");
    }
}

TEST_F(RegisterScreen, FacebookAnswersWithAndWithoutEmailAndACancelledLogin) {
    struct Case {
        const char* Name;
        const char* Profile;
        bool Registers;
        const char* NameField;  // what the name field holds afterwards
        const char* Log;
    };
    // An absent and an empty e-mail are treated alike: no registration, and the name goes into the
    // field for the player to finish. Missing names do not stop the registration at this stage.
    // The last row ends like a cancelled login.
    const Case cases[] = {
        {"WithEmail",
         R"({"login":"ok","first_name":"Ana","last_name":"Lima","email":"ana@example.com"})", true,
         "", "FetchFBProfile"},
        {"WithoutEmail", R"({"login":"ok","first_name":"Ana","last_name":"Lima"})", false,
         "Ana Lima", "FetchFBProfile"},
        {"EmptyEmail", R"({"login":"ok","first_name":"Ana","last_name":"Lima","email":""})", false,
         "Ana Lima", "FetchFBProfile"},
        {"NoNames", R"({"login":"ok","email":"ana@example.com"})", true, "", "FetchFBProfile"},
        {"Cancelled", R"({"login":"cancel"})", false, "", "User cancelled login"},
        {"InitialisationFailed", R"({"login":"init_fail"})", false, "", "User cancelled login"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RestartGame();
        engine::Settings().DeleteAll();
        // Installed before Open, since the screen initialises Facebook when it is made. The
        // fixture's pointer is set again so that it leads to the new simulator. Each Profile text
        // must parse, because the result is dereferenced unchecked.
        Facebook =
            &static_cast<engine::FacebookSimulator&>(engine::Services::Set<engine::FacebookLogin>(
                std::make_unique<engine::FacebookSimulator>(
                    *engine::FacebookProfile::FromJson(nlohmann::json::parse(c.Profile)).Profile)));
        // Cleared before Open and not after it, so that lines logged while the screen initialises
        // Facebook still count.
        Log.Clear();
        Open();
        ClearMessages();
        Tap("FacebookButton");
        EXPECT_TRUE(Log.Contains("LoginWithFacebookClick"));
        EXPECT_TRUE(Log.Contains(c.Log));
        // This row must log the failed initialisation in addition to the cancel line it shares
        // with the row before.
        if (std::string(c.Name) == "InitialisationFailed") {
            EXPECT_TRUE(Log.Contains("Failed to Initialize the Facebook SDK"));
        }
        EXPECT_EQ(Field("NameInputField").GetText(), c.NameField);
        EXPECT_EQ(engine::Time::TimeScale(), 1) << "the game runs again after Facebook's screens";
        StepUntilIdle();
        if (c.Registers) {
            // First and last name are joined with a blank; with neither given, the stored name is
            // empty and not a lone blank.
            EXPECT_EQ(Setting(RegisterState::USER_NAME),
                      std::string(c.Name) == "NoNames" ? "" : "Ana Lima");
            EXPECT_EQ(Setting(RegisterState::USER_EMAIL), "ana@example.com");
            EXPECT_EQ(Setting(RegisterState::USER_PHONE), "");
            EXPECT_EQ(Setting(RegisterState::SHOPPING_CENTER), "");
            // A destination is near: the player is sent at once, and a registration without a
            // name is dropped so that the form returns at the next start.
            const std::string after = std::string(c.Name) == "NoNames" ? "" : "Ok";
            EXPECT_TRUE(
                StepUntil([&] { return Setting(RegisterState::ALREADY_MADE_REGISTER) == after; }));
            // Open was called without a hero, so even the registration that is dropped for its
            // missing name leads on to the hero choice.
            EXPECT_EQ(CurrentState(), static_cast<int>(GameStateEnum::CHARACTER));
            continue;
        }
        EXPECT_EQ(Setting(RegisterState::ALREADY_MADE_REGISTER), "");
        EXPECT_EQ(CurrentState(), static_cast<int>(GameStateEnum::REGISTER));
        // Among the rows that do not register, an empty NameField marks those where the login
        // itself did not succeed, and these show no pop-up.
        if (std::string(c.NameField).empty()) {
            EXPECT_TRUE(Messages().Messages.empty()) << "only the debug line";
        } else {
            ASSERT_TRUE(Last());
            EXPECT_EQ(Last()->Title, TITLE);
            EXPECT_EQ(Last()->Description,
                      "Erro ao efetuar o cadastro pelo Facebook, e-mail ausente.");
            EXPECT_EQ(Last()->TotalTime, 2);
        }
    }
}

// A cancelled attempt does nothing even while an earlier login is still current.
TEST_F(RegisterScreen, CancelledSecondLoginDoesNotRegister) {
    engine::FacebookProfile accepted;
    accepted.Login = engine::FacebookProfile::LoginAnswer::OK;
    Facebook->SetProfile(accepted);
    Open();
    // Logs in on the simulator directly and without a callback, so a login is current although the
    // form has not seen it.
    Facebook->LogInWithReadPermissions({"public_profile"}, nullptr);
    // The default profile answers as a cancelled login, so the tap below fails while the first
    // login still stands.
    Facebook->SetProfile({});
    Tap("FacebookButton");
    EXPECT_TRUE(Log.Contains("User cancelled login"));
    // No profile may be fetched: the form has to go by the answer to this attempt, not by whether
    // someone is logged in.
    EXPECT_FALSE(Log.Contains("FetchFBProfile"));
    EXPECT_EQ(Setting(RegisterState::ALREADY_MADE_REGISTER), "");
}

TEST_F(RegisterScreen, FacebookScreensPauseTheGame) {
    Open();
    // The argument says whether the game is visible, so false stops the time and true lets it run
    // again.
    form->OnHideGame(false);
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    form->OnHideGame(true);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(RegisterScreen, ContinueGoesToTheHeroChoiceOnlyWhileRegisteringWithoutAHero) {
    Open();
    // Called directly, because the continue button is hidden on this screen.
    form->ContinueClick();
    StepUntilIdle();
    EXPECT_EQ(CurrentState(), static_cast<int>(GameStateEnum::CHARACTER));
    form->ContinueClick();
    StepUntilIdle();
    EXPECT_EQ(CurrentState(), static_cast<int>(GameStateEnum::MENU)) << "not while in CHARACTER";
    EXPECT_TRUE(Log.Contains("BACK TO MENU"));

    ChangeStateAndWait(GameStateEnum::REGISTER);
    // Set after the screen has opened, so the hero must be looked up at the moment of the click.
    SetSetting(game::CharacterState::CHOOSEN_CHARACTER, "ravok");
    // The second click above has already logged "BACK TO MENU", which would satisfy the last check
    // by itself.
    Log.Clear();
    form->ContinueClick();
    StepUntilIdle();
    EXPECT_EQ(CurrentState(), static_cast<int>(GameStateEnum::MENU));
    EXPECT_TRUE(Log.Contains("BACK TO MENU"));
}

TEST_F(RegisterScreen, FacebookButtonIsHiddenOnIPhone) {
    // Must come before Open, as the buttons are shown or hidden when the screen is set up.
    Device().Platform = engine::RuntimePlatform::IPHONE;
    Open();
    EXPECT_FALSE(screen->FindDescendant("FacebookButton")->ActiveSelf());
    EXPECT_TRUE(screen->FindDescendant("RegisterButton")->ActiveSelf());
}

TEST_F(RegisterScreen, FacebookButtonIsHiddenWhereNoFacebookLoginIsOffered) {
    // A browser whose operator named no Facebook app.
    struct NotOffered : engine::FacebookSimulator {
        // Changes only this one answer; everything else stays as in the simulator, so the hidden
        // button can be due to nothing else.
        bool IsOffered() const override { return false; }
    };
    // The fixture's Facebook pointer is not updated here, so this test must not use it after this
    // line.
    engine::Services::Set<engine::FacebookLogin>(std::make_unique<NotOffered>());
    Open();
    EXPECT_FALSE(screen->FindDescendant("FacebookButton")->ActiveSelf());
    EXPECT_TRUE(screen->FindDescendant("RegisterButton")->ActiveSelf());
}

}  // namespace
}  // namespace account_test
