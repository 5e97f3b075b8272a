// The in-game screen's own pictures: the names of the figures on the side panel.
#include "generator/Draw.h"
#include "generator/Recipe.h"

namespace datagen
{

namespace
{

void MakeHudLabels(Output& out)
{
    Canvas c(160, 130);
    const char* const words[] = {"Score", "Combo", "Best"};
    for (int i = 0; i < 3; ++i)
        DrawOutlinedText(c.cr(), words[i], 4, 32 + i * 40, 26, {0.5, 0.28, 0.1}, {1, 0.97, 0.88}, 3, Align::Left);
    c.Save(out, "gfx/hud/labels.png");
}

} // namespace

DATAGEN_RECIPE(MakeHudLabels);

} // namespace datagen
