// The options window's switch: a check mark shown while checked, flipped by a
// mouse click. Its owner sets the state before it is first shown.
#pragma once

#include <string>

#include "framework/Obj.h"
#include "framework/Vector2.h"

class CheckBox : public Control
{
public:
    // The sprite is the check mark; its rectangle is the click area, drawn or not.
    CheckBox(const std::string& spritePath, const Vector2& centre, float z);
    ~CheckBox() override;

    bool IsChecked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }

    // The mark, only while checked.
    void Render() override;
    // Flips the state while visible.
    void OnClick() override;

private:
    bool m_checked = false;
};
