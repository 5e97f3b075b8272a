/*
 * Keeps a state that a click flips while the control is visible, and draws the mark by it.
 */
#include "screens/CheckBox.h"

CheckBox::CheckBox(const std::string& spritePath, const Vector2& centre, float z) : Control(spritePath, centre, z) {}

CheckBox::~CheckBox() = default;

void CheckBox::Render()
{
    if (m_checked)
        Control::Render();
}

void CheckBox::OnClick()
{
    if (IsVisible())
        m_checked = !m_checked;
}
