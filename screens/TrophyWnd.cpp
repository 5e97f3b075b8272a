/*
 * Shows one trophy picture at a time on the shared frame, each SetTrophy replacing the picture
 * before.
 */
#include "screens/TrophyWnd.h"

#include <stdexcept>

#include "framework/Config.h"
#include "framework/Obj.h"
#include "gamelogic/GameLogic.h"
#include "screens/DialogFrame.h"

namespace
{
const float OK_Z = 3.0f;
const float IMAGE_Z = 2.0f;
} // namespace

TrophyWnd::TrophyWnd() : RecordWnd("TrophyWnd", PANEL_LARGE, OK_Z, false), m_imageScale(Keys().Scale("ImageScale")) {}

TrophyWnd::~TrophyWnd() = default;

void TrophyWnd::SetTrophy(int trophyType)
{
    // The check comes before the old picture is killed, so a refused type leaves the window as it
    // was.
    if (trophyType < 0 || trophyType >= TROPHY_NUM_TYPES)
        throw std::out_of_range("TrophyWnd::SetTrophy(): trophyType invalid");
    if (m_trophyImage)
        m_trophyImage->Kill();
    m_trophyImage = AddCentredPicture(*this, GameCfg().GetTrophyImgPath(trophyType), IMAGE_Z, m_imageScale);
}
