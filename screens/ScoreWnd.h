// A board's score as an engine text control, right-aligned at the right edge
// of its rectangle. The in-game screen shows its score through its own
// displayer; this control stands ready for a screen that lists the controls
// of the engine's GUI.
#pragma once

#include "platform/hgeguictrls.h"

class Field;
class hgeFont;

class ScoreWnd : public hgeGUIText
{
public:
    // At (0, 0), 0 wide and 30 high, in the font, printing the board's score.
    ScoreWnd(int id, hgeFont* font, const Field* sourceField);

    // Prints the board's shown score.
    void Update(float dt) override;

private:
    const Field* m_sourceField;
};
