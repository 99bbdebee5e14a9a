/*
 * Builds the table of pictures to draw, checks that it can be written out, and renders it as
 * Markdown. AllPictures appends one entry per picture, holding a path, a 1x size, a description
 * and a callable that leads to the matching draw function; nothing is painted until a caller runs
 * that callable on a canvas. CheckPictures and PictureListMarkdown read a list they are given and
 * leave it unchanged. Pictures that differ only in a character, a colour or a state come from
 * loops over small tables, the others from single entries.
 */
#include "PictureTable.h"

#include <set>

#include "CharacterArt.h"
#include "Drawings.h"
#include "Palette.h"

namespace artgen {
namespace {
// Full-screen pictures at 1x; the 4x set is then exactly the 1080x1920 screen, no larger.
constexpr int FULL_SCREEN_WIDTH = 270;
// Width and height change together: 270 * 4 = 1080 and 480 * 4 = 1920.
constexpr int FULL_SCREEN_HEIGHT = 480;
}  // namespace

std::vector<Picture> AllPictures() {
    std::vector<Picture> list;
    for (const Look& look : ROSTER) {
        const std::string id(look.Id);
        // The lambda copies the Look, so the picture can be drawn after the loop has ended. The id
        // ends the path, so it must be unique in the roster and free of set markers: "ravok" gives
        // Portraits/portrait_ravok.
        list.push_back({"Portraits/portrait_" + id, 128, 128,
                        std::string(look.Hero ? "hero" : "villain") + " `" + id +
                            "`, round portrait: head and shoulders in a " +
                            (look.Hero ? "gold" : "dark") + " ring",
                        [look](Canvas& c) { DrawPortrait(c, look); }});
    }
    for (const Look& look : ROSTER) {
        const std::string id(look.Id);
        // The figure_ prefix is needed although the folder differs too, because CheckPictures
        // compares file names without their folders.
        list.push_back({"Figures/figure_" + id, 128, 256,
                        std::string(look.Hero ? "hero" : "villain") + " `" + id +
                            "`, standing full figure, feet on the bottom edge",
                        [look](Canvas& c) { DrawFigure(c, look); }});
    }
    for (const Look& look : ROSTER) {
        // Heroes get no map icon, so the nine characters of the roster, three of them heroes, give
        // six icons.
        if (look.Hero) continue;
        const std::string id(look.Id);
        list.push_back(
            {"HuntIcons/mapicon_" + id, 64, 64,
             "hunt map icon of villain `" + id + "`: its scowling head in a spiked seal, centred",
             [look](Canvas& c) { DrawMapIcon(c, look); }});
    }
    struct Icon {
        const char* Name;
        Color Badge;
        // A function instead of a finished shape: the glyph is built inside the lambda each time
        // the icon is drawn, so making the list builds no shapes.
        Shape (*Glyph)();
        const char* Label;
        const char* Shows;
    };
    const Icon icons[] = {
        {"icon_error", ALERT_RED, ErrorGlyph, "", "error: white \"!\" on a red badge"},
        {"icon_wifi", SIGNAL_BLUE, WifiGlyph, "", "connectivity: wi-fi arcs on a blue badge"},
        {"icon_tick", OK_GREEN, TickGlyph, "", "success: white tick on a green badge"},
        {"icon_locker", LOCK_SLATE, LockerGlyph, "", "locked: padlock on a slate badge"},
        {"icon_walk", HERO_ORANGE, WalkGlyph, "", "walk hint: two footprints on an orange badge"},
        {"icon_ar", AR_TEAL, ArGlyph, "AR", "AR: viewfinder corners and \"AR\" on a teal badge"},
    };
    for (const Icon& icon : icons) {
        // The icon is captured by value because the array is local and gone by the time Draw runs.
        // The copied text pointers stay valid, since they point at string literals.
        list.push_back({std::string("Icons/") + icon.Name, 64, 64, icon.Shows,
                        [icon](Canvas& c) { DrawIcon(c, icon.Badge, icon.Glyph(), icon.Label); }});
    }
    struct Button {
        const char* Name;
        ButtonState State;
        const char* Shows;
    };
    const Button buttons[] = {
        {"button", ButtonState::NORMAL, "button, normal: orange rounded bar with a lip"},
        {"button_highlighted", ButtonState::HIGHLIGHTED, "button, highlighted: lighter, gold glow"},
        {"button_pressed", ButtonState::PRESSED, "button, pressed: darker, face sunk onto the lip"},
        {"button_disabled", ButtonState::DISABLED, "button, disabled: grey"},
    };
    for (const Button& button : buttons) {
        // Only the state goes into the lambda; the name and description become strings of the
        // Picture right here.
        list.push_back({std::string("UI/") + button.Name, 240, 64, button.Shows,
                        [state = button.State](Canvas& c) { DrawButton(c, state); }});
    }
    list.push_back({"UI/panel_popup", 320, 240,
                    "pop-up panel: dark night-blue body, gold-to-orange frame, soft shadow",
                    DrawPopupPanel});
    list.push_back({"UI/input_field", 220, 35,
                    "text field: thin gold frame at the edge, plain night-blue body",
                    DrawInputField});
    list.push_back({"UI/panel_background", FULL_SCREEN_WIDTH, FULL_SCREEN_HEIGHT,
                    "screen background: night sky, light fan from the top, halftone dots",
                    DrawScreenBackground});
    list.push_back({"UI/fade", 16, 16, "fade: plain opaque black square", DrawFade});
    const char* tufts[] = {"grass_a", "grass_b", "grass_c"};
    // The index sets both the seed and the blade count: i = 0, 1, 2 gives seeds 1013, 2026, 3039
    // and 5, 7, 9 blades. The description repeats the 5 + 2 * i formula, so change both together.
    for (int i = 0; i < 3; ++i) {
        list.push_back(
            {std::string("Hunt/") + tufts[i], 48, 40,
             "grass tuft, " + std::to_string(5 + 2 * i) + " blades, rooted at the bottom",
             [i](Canvas& c) { DrawGrassTuft(c, 1013u * (i + 1), 5 + 2 * i); }});
    }
    list.push_back({"Hunt/map_player", 64, 64,
                    "map player: orange disc in a white ring, arrow pointing up, soft halo",
                    DrawPlayerMarker});
    list.push_back({"Hunt/map_radar", 256, 256,
                    "radar circle: translucent orange disc, rings, cross and a sweep", DrawRadar});
    list.push_back({"Hunt/map_ground", 128, 128,
                    "hunt map ground: meadow patches of light and dark green", DrawMapGround});
    // Shares its draw function with UI/panel_popup at another size, so a change to DrawPopupPanel
    // alters both pictures.
    list.push_back({"Hunt/banner_all_captured", 300, 134,
                    "all-captured banner: the pop-up panel's frame and body, wide",
                    DrawPopupPanel});
    list.push_back({"Capture/crosshair", 64, 64,
                    "aim mark: white ring, four ticks and a centre dot on a dark halo",
                    DrawCrosshair});
    struct Loading {
        const char* Name;
        LoadingTheme Theme;
        const char* Shows;
    };
    const Loading loadings[] = {
        {"loading_hero", LoadingTheme::HERO, "loading: Ravok's shield under the title"},
        {"loading_city", LoadingTheme::CITY, "loading: the hero signal over a night skyline"},
        {"loading_villains", LoadingTheme::VILLAINS, "loading: the six villains' medallions"},
    };
    for (const Loading& loading : loadings) {
        // The table's text says only what differs between the screens; the ending they share is
        // added here.
        list.push_back({std::string("Loading/") + loading.Name, FULL_SCREEN_WIDTH,
                        FULL_SCREEN_HEIGHT,
                        std::string(loading.Shows) + ", \"RAVOK\" and \"Carregando…\"",
                        [theme = loading.Theme](Canvas& c) { DrawLoading(c, theme); }});
    }
    // The banner screen's frame is 1000 x 1300 units.
    list.push_back({"Banner/banner_event", FULL_SCREEN_WIDTH, FULL_SCREEN_WIDTH * 13 / 10,
                    "event banner: the hero signal over a night skyline under \"RAVOK\"",
                    DrawEventBanner});
    return list;
}

// Stops at the first problem, so a list with several faults needs a run after each correction. An
// empty list passes.
std::string CheckPictures(const std::vector<Picture>& pictures) {
    std::set<std::string> names;
    for (const Picture& picture : pictures) {
        for (const ResolutionSet& set : RESOLUTION_SETS) {
            // The marker is looked for in the whole path, folders included, and in the middle of
            // words too: a picture called "box2x_lid" would be refused.
            if (picture.Path.find(set.Marker) != std::string::npos) {
                return picture.Path + ": holds the set marker \"" + set.Marker + "\"";
            }
        }
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as
        // the name.
        const std::string name = picture.Path.substr(picture.Path.rfind('/') + 1);
        // insert reports false when the name is already in the set, so the message carries the
        // path of the later picture of the two.
        if (!names.insert(name).second)
            return picture.Path + ": the name " + name + " is used twice";
        if (picture.Width <= 0 || picture.Height <= 0)
            return picture.Path + ": size is not positive";
    }
    return {};
}

// Path and Shows go in unescaped, so they must hold no "|" or line break, which would split a
// table row. Backticks in Shows are passed on and mark the character ids as code.
std::string PictureListMarkdown(const std::vector<Picture>& pictures) {
    std::string text = "| picture (below `Sprites/<set>/`) | 1x size | shows |\n|---|---|---|\n";
    for (const Picture& picture : pictures) {
        text += "| `" + picture.Path + ".png` | " + std::to_string(picture.Width) + " × " +
                std::to_string(picture.Height) + " | " + picture.Shows + " |\n";
    }
    return text;
}

}  // namespace artgen
