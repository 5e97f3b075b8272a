/*
 * Prints the score afresh at each update, so the board need not report changes but must outlive
 * this control.
 */
#include "screens/ScoreWnd.h"

#include "gamelogic/Field.h"
#include "platform/hgefont.h"

namespace
{
const float HEIGHT = 30.0f;
} // namespace

ScoreWnd::ScoreWnd(int id, hgeFont* font, const Field* sourceField)
    : hgeGUIText(id, 0.0f, 0.0f, 0.0f, HEIGHT, font), m_sourceField(sourceField)
{
    SetMode(HGETEXT_RIGHT);
}

void ScoreWnd::Update(float /*dt*/)
{
    printf("%d", m_sourceField->GetScore());
}
