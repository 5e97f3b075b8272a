// The pieces' look, shared by every picture that shows pieces (tutorials, bonus game, trophies).
#pragma once

#include "generator/Draw.h"

namespace datagen
{

const int NUM_PIECE_COLORS = 12;

// The hue of a colour code 1..12.
Rgb PieceRgb(int code);
// The gem of a colour code with its glyph, and its whitened look while a white piece is on the board.
void DrawPiece(cairo_t* cr, double cx, double cy, double radius, int code);
void DrawWhitenedPiece(cairo_t* cr, double cx, double cy, double radius, int code);
// The bomb with its fuse lit by spark 0..1, and the stone block laid over a piece.
void DrawBomb(cairo_t* cr, double cx, double cy, double radius, double spark);
void DrawStoneBlock(cairo_t* cr, double cx, double cy, double radius, double crack);
// The rainbow ring of a one-coloured piece.
void RainbowRing(cairo_t* cr, double cx, double cy, double r, double width, double rotation, double alpha);
// A four-pointed twinkle.
void Sparkle(cairo_t* cr, double cx, double cy, double size, double alpha);

} // namespace datagen
