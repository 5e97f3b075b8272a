#pragma once

// What the score banners share: a depth counter per banner class, so banners made one
// after the other stack in the order they came, and the drawing of their text.

#include "framework/Obj.h"

// Banners of one class made before wrapping back to the lowest depth.
const int BANNER_DEPTH_STEPS = 1000;

// The counter's value for a new banner; the counter then advances, wrapping to 0.
int TakeBannerDepthStep(int& counter);

// Draws the banner's text in the font at its position, scale and alpha.
void RenderBannerText(const Obj& banner, int fontId, const char* text, int align);
