// The options: three boxes switch the music, the sound effects and full screen,
// Credits opens the credits and Ok (also Enter, Space, Escape) closes. Every
// click stores the boxes into the settings, writes the settings file, tells
// every window and applies the settings at once.
#pragma once

#include "screens/DialogWnd.h"

class CheckBox;

class OptionsWnd : public DialogWnd
{
public:
    OptionsWnd();
    ~OptionsWnd() override;

    // The boxes show the current settings, also when shown again after the credits.
    void Show(Wnd* from) override;
    // Saves and applies the boxes, then does what the control is for.
    void OnControlClicked(Obj* o) override;
    // Full screen switched elsewhere (the desktop's own key) shows in the box and is saved as a click here is.
    void OnOptionsChanged() override;

    // What tests click and look at.
    Button* GetCreditsButton() const { return m_creditsButton; }
    CheckBox* GetMusicBox() const { return m_musicBox; }
    CheckBox* GetSoundBox() const { return m_soundBox; }
    CheckBox* GetFullScreenBox() const { return m_fullScreenBox; }

private:
    CheckBox* AddCheckBox(const std::string& spritePath, const char* posKey);
    // The boxes into the settings and the screen options, onto the disk, to every window, into effect.
    void StoreAndApply();
    void SaveSettings();

    Button* m_creditsButton;
    CheckBox* m_musicBox;
    CheckBox* m_soundBox;
    CheckBox* m_fullScreenBox;
    int m_checkSound;
    bool m_storing = false; // the change being told is this window's own, saved already
};
