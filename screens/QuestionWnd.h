// A yes-or-no question on the small panel of the dialogs: its title picture
// asks, Enter or Space answers Yes and Escape answers No.
#pragma once

#include "screens/DialogWnd.h"

class QuestionWnd : public DialogWnd
{
public:
    // True for Yes: what the window below reads once the question has closed; kept until
    // the next answer.
    bool GetAnswer() const override { return m_answer; }
    // What tests click.
    Button* GetYesButton() const { return m_yesButton; }
    Button* GetNoButton() const { return m_noButton; }

protected:
    // Reads "Title", "TitlePos", "BtnYesPos" and "BtnNoPos" of the section.
    explicit QuestionWnd(const char* section);

    void SetAnswer(bool yes) { m_answer = yes; }
    bool IsYes(const Obj* o) const { return o && o == m_yesButton; }
    bool IsNo(const Obj* o) const { return o && o == m_noButton; }
    // The dimmed screen behind the panel, which may stay opaque while the question fades out.
    StaticSpriteObj* GetBackdrop() const { return m_backdrop; }

private:
    StaticSpriteObj* m_backdrop;
    Button* m_yesButton;
    Button* m_noButton;
    bool m_answer = false;
};
