/*
 * Keeps three check boxes in step with the music, sound and full-screen settings. Show fills the
 * boxes from the settings, and each click on a control writes all three back, saves them and
 * applies them before the control's own action runs. A change of options coming from elsewhere
 * updates the full-screen box instead.
 */
#include "screens/OptionsWnd.h"

#include "framework/Application.h"
#include "framework/GameGui.h"
#include "framework/Log.h"
#include "framework/ScreenOptions.h"
#include "framework/SoundsServer.h"
#include "gamelogic/GameLogic.h"
#include "screens/Button.h"
#include "screens/CheckBox.h"
#include "screens/DialogFrame.h"

OptionsWnd::OptionsWnd() : DialogWnd("OptionsWnd")
{
    AddDimmer(*this);
    AddCentredPicture(*this, Keys().Picture("Image"), DIALOG_Z);
    AddOkButton();
    m_creditsButton = AddButton(Keys().Picture("BtnCreditsPath"), "BtnCreditsPos");
    const std::string checkMark = Keys().Picture("CheckBoxPath");
    m_musicBox = AddCheckBox(checkMark, "ChkMusicPos");
    m_soundBox = AddCheckBox(checkMark, "ChkSoundPos");
    m_fullScreenBox = AddCheckBox(checkMark, "ChkFullScreenPos");
    m_checkSound = g_app->GetSoundsServer()->LoadSound(Keys().String("SndOptionCheck"));
}

OptionsWnd::~OptionsWnd() = default;

CheckBox* OptionsWnd::AddCheckBox(const std::string& spritePath, const char* posKey)
{
    auto* box = new CheckBox(spritePath, Keys().Pos(posKey), DIALOG_Z);
    AddControl(box);
    return box;
}

// The boxes are read afresh on every showing, also on return from the credits.
void OptionsWnd::Show(Wnd* from)
{
    DialogWnd::Show(from);
    const Settings& settings = g_gameLogic->GetSettings();
    m_musicBox->SetChecked(settings.IsMusicOn());
    m_soundBox->SetChecked(settings.IsSoundOn());
    m_fullScreenBox->SetChecked(g_app->GetScreenOptions()->IsFullScreen());
}

void OptionsWnd::OnControlClicked(Obj* o)
{
    // A null control stores nothing. Ok and the credits button store as well, which does no harm
    // as the boxes already hold the current choice.
    if (!o)
        return;
    StoreAndApply();
    if (o == m_musicBox || o == m_soundBox || o == m_fullScreenBox)
        // After the settings took effect: switching the sound on is heard, switching it off is not.
        g_app->GetSoundsServer()->PlaySound(m_checkSound, false, true, 1.0f);
    else if (o == m_creditsButton)
        g_gui->PushWindow(WND_CREDITS, false, false);
    else
        DialogWnd::OnControlClicked(o);
}

void OptionsWnd::StoreAndApply()
{
    Settings& settings = g_gameLogic->GetSettings();
    settings.SetMusicOn(m_musicBox->IsChecked());
    settings.SetSoundOn(m_soundBox->IsChecked());
    g_app->GetScreenOptions()->SetFullScreen(m_fullScreenBox->IsChecked());
    SaveSettings();
    // The flag keeps OnOptionsChanged from answering this window's own notification with a second
    // save.
    m_storing = true;
    g_gui->NotifyOptionsChanged();
    m_storing = false;
    g_gameLogic->ApplySettings();
}

void OptionsWnd::OnOptionsChanged()
{
    if (m_storing)
        return;
    // Only the full-screen state is taken over here; the music and sound boxes keep their marks.
    m_fullScreenBox->SetChecked(g_app->GetScreenOptions()->IsFullScreen());
    SaveSettings();
}

void OptionsWnd::SaveSettings()
{
    // A failed save is only logged, and the settings in memory stay in force.
    if (!g_gameLogic->GetSettings().Save())
        LOG("The options hold for this run only: they could not be saved");
}
