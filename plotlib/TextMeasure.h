#pragma once
// The room a text takes in a font tool, measured before anything is drawn,
// by the one font engine that measures for every device: drawings that
// place texts side by side lay them out with the metrics of the font they
// are drawn in.

#include <string>

class DrawFont;

// Width of `text` (its longest line) written in `font`, in drawing units
// (1/1000 inch at zoom 1); 0 without a font.
int MeasureTextWidth(const DrawFont* font, const std::string& text);
// Height of one line written in `font` (its ascent and descent), in
// drawing units; 0 without a font.
int MeasureLineHeight(const DrawFont* font);

