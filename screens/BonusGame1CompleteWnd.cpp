/*
 * Holds a picture and a sound for each result, and the last result reported decides which pair the
 * next showing gets.
 */
#include "screens/BonusGame1CompleteWnd.h"

#include "framework/Application.h"
#include "framework/Config.h"
#include "framework/SoundsServer.h"

BonusGame1CompleteWnd::BonusGame1CompleteWnd()
    : SoundPopupWnd("BonusGame1CompleteWnd", "idea_found.ogg"),
      m_failureSound(g_app->GetSoundsServer()->LoadSound("no_moves.ogg")), m_imageGood(Keys().Picture("Image")),
      m_imageBad(Keys().Picture("ImageBad"))
{
}

BonusGame1CompleteWnd::~BonusGame1CompleteWnd() = default;

void BonusGame1CompleteWnd::SetSuccess(bool won)
{
    // m_success starts true, so a first SetSuccess(true) returns here and the picture the base set
    // stays.
    if (won == m_success)
        return;
    m_success = won;
    SetImage(won ? m_imageGood : m_imageBad);
}

int BonusGame1CompleteWnd::GetShowSound() const
{
    return m_success ? SoundPopupWnd::GetShowSound() : m_failureSound;
}
