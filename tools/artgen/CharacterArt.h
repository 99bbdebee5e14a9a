// The characters' drawings: one figure per look (silhouette, costume and face in the
// character's colours), shown whole, as a bust in a round portrait, or as a villain's map seal.
#pragma once

#include "Canvas.h"
#include "Palette.h"

namespace artgen {

// The figure's design box: 100 units wide and 200 tall, the head centred at (50, 32), the feet
// on y = 196. A drawing maps it onto the canvas by an origin and a scale.
inline constexpr float FIGURE_DESIGN_WIDTH = 100;
inline constexpr float FIGURE_DESIGN_HEIGHT = 200;

// The character standing, centred, filling the canvas's height (the canvas should be twice as
// tall as wide); feet on the bottom edge with a soft shadow, headgear just below the top.
void DrawFigure(Canvas& canvas, const Look& look);
// A round medallion of the given radius: a ring (gold for heroes, dark for villains), the
// character's head and shoulders on a disc of its colour, and its emblem below.
void DrawMedallion(Canvas& canvas, const Look& look, Point centre, float radius);
// The medallion filling the canvas.
void DrawPortrait(Canvas& canvas, const Look& look);
// A villain's hunt map icon: its head, scowling, inside a dark spiked seal rimmed in its colour,
// centred; unlike the heroes' round gold-ringed portraits at a glance.
void DrawMapIcon(Canvas& canvas, const Look& look);

}  // namespace artgen
