// The level scenes, shared by every picture that shows a level's landmark.
#pragma once

#include <cairo.h>

namespace datagen
{

const int NUM_LEVEL_SCENES = 10;

// Draws scene 0..9 scaled to cover the rectangle, cropped in the middle.
void DrawSceneCover(cairo_t* cr, int scene, double x, double y, double w, double h);
// The same inside a rounded picture frame with a thin brown rim.
void DrawFramedScene(cairo_t* cr, int scene, double x, double y, double w, double h, double radius);
// The invention each scene's level gives ("a mill that never rests"), by scene 0..9.
const char* SceneIdea(int scene);

} // namespace datagen
