// The in-game screen's own pictures: the names of the figures on the side panel.
#include "generator/Draw.h"
#include "generator/Recipe.h"

namespace datagen
{

namespace
{

// Named as the statistics window names them: the game's total and the stage's best combo. The
// letters stay small enough to leave room for a seven-digit total.
void MakeHudLabels(Output& out)
{
    Canvas c(160, 130);
    const char* const words[] = {"Total score", "Best combo", "Best"};
    for (int i = 0; i < 3; ++i)
        DrawOutlinedText(c.cr(), words[i], 4, 32 + i * 40, 20, {0.5, 0.28, 0.1}, {1, 0.97, 0.88}, 3, Align::Left);
    c.Save(out, "gfx/hud/labels.png");
}

} // namespace

DATAGEN_RECIPE(MakeHudLabels);

} // namespace datagen
