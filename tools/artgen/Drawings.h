// The draw functions of the placeholder art, one per kind of picture, parametrised so that
// similar pictures (the icons, the button states) share one drawing; the characters' drawings
// are in CharacterArt.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "Canvas.h"
#include "Palette.h"

namespace artgen {

enum class ButtonState { NORMAL, HIGHLIGHTED, PRESSED, DISABLED };
enum class LoadingTheme { HERO, CITY, VILLAINS };

// A round badge of the given colour with a white glyph drawn for a 64-unit icon, and an
// optional label over it.
void DrawIcon(Canvas& canvas, Color badge, const Shape& glyph, std::string_view label = {});
Shape ErrorGlyph();
Shape TickGlyph();
Shape WifiGlyph();
Shape LockerGlyph();
Shape WalkGlyph();
Shape ArGlyph();

void DrawButton(Canvas& canvas, ButtonState state);
void DrawPopupPanel(Canvas& canvas);
// A text field: a thin gold frame right at the picture's edge around a plain night-blue body,
// so that text drawn a few units in from the edge sits inside the frame, and white text reads.
inline constexpr float INPUT_FIELD_FRAME = 1.5f;
void DrawInputField(Canvas& canvas);
void DrawScreenBackground(Canvas& canvas);
void DrawLoading(Canvas& canvas, LoadingTheme theme);
// The game's own event art, for a banner screen whose event sent no picture: the hero signal
// over the night skyline under the title.
void DrawEventBanner(Canvas& canvas);
// The game's icon on a phone's home screen: Ravok's shield on the night sky. A maskable one
// fills the whole square and keeps the shield inside the circle any launcher's mask leaves.
void DrawAppIcon(Canvas& canvas, bool maskable);
// Plain opaque black, stretched over the screen for fades.
void DrawFade(Canvas& canvas);

// A tuft of grass blades; each seed gives its own deterministic tuft.
void DrawGrassTuft(Canvas& canvas, std::uint32_t seed, int blades);
void DrawPlayerMarker(Canvas& canvas);
void DrawRadar(Canvas& canvas);
// The hunt map's ground: a meadow, light and dark green patches on a mid green.
void DrawMapGround(Canvas& canvas);
// The arena's aim mark, centred, readable over any camera picture.
void DrawCrosshair(Canvas& canvas);

}  // namespace artgen
