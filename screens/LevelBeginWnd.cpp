#include "screens/LevelBeginWnd.h"

#include <algorithm>

#include "framework/Application.h"
#include "framework/Config.h"
#include "base/FormattedException.h"
#include "framework/GameGui.h"
#include "framework/Obj.h"
#include "framework/SoundsServer.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/NumberPattern.h"

namespace
{
// The caption pattern of the key, checked to number every picture up to last.
std::string ReadPattern(const ConfigSection* section, const char* key, int last)
{
    const std::string where = std::string("gui.cfg [LevelBeginWnd] ") + key;
    std::string pattern = section->GetString(key);
    CheckNumberPattern(pattern, where);
    CheckNumberedPictures(pattern, 1, last, where);
    return pattern;
}

int MaxNumSublevels()
{
    const LevelPropsCollection& levels = ThePlayer().GetLevels();
    int most = 0;
    for (int level = 1; level <= levels.GetNumLevels(); ++level)
        most = std::max(most, int(levels.GetLevelProps(level).NumSublevels));
    return most;
}

StaticSpriteObj* MakeCaption(const std::string& pattern, int number, const Vector2& pos)
{
    StaticSpriteObj* caption = new StaticSpriteObj(FormatNumberPattern(pattern, number), pos);
    caption->SetAlpha(0.0f);
    return caption;
}
} // namespace

LevelBeginWnd::LevelBeginWnd()
    : Wnd("LevelBeginWnd", false), m_phases(_ConfigSection()),
      m_levelPattern(ReadPattern(_ConfigSection(), "ImgLevelPattern", ThePlayer().GetNumLevels())),
      m_sublevelPattern(ReadPattern(_ConfigSection(), "ImgSublevelPattern", MaxNumSublevels())),
      m_levelPos(_ConfigSection()->GetVector2("ImgLevelPos")),
      m_sublevelPos(_ConfigSection()->GetVector2("ImgSublevelPos")), m_centre(_ConfigSection()->GetVector2("Center")),
      m_readySound(g_app->GetSoundsServer()->LoadSound("ready.ogg"))
{
}

LevelBeginWnd::~LevelBeginWnd() = default;

void LevelBeginWnd::SetLevel()
{
    KillPictures();
    const Player& player = ThePlayer();
    m_levelPicture = MakeCaption(m_levelPattern, player.GetGlobalNumLevel(), m_levelPos);
    AddObj(m_levelPicture);
    m_sublevelPicture = MakeCaption(m_sublevelPattern, player.GetLevelNumSublevel(), m_sublevelPos);
    AddObj(m_sublevelPicture);
}

void LevelBeginWnd::Show(Wnd* from)
{
    Wnd::Show(from);
    if (from && m_running)
        return;
    ASSERT(m_levelPicture != nullptr);
    m_running = true;
    m_phases.Start(m_levelPicture);
    PlacePictures();
    g_app->GetSoundsServer()->PlaySound(m_readySound, false, true, 1.0f);
}

void LevelBeginWnd::Update(float dt)
{
    Wnd::Update(dt);
    const bool finished = m_phases.Update(dt, m_levelPicture);
    PlacePictures();
    if (finished)
    {
        m_running = false;
        g_gui->PopWindow(id);
    }
}

void LevelBeginWnd::ResetState()
{
    KillPictures();
    m_running = false;
    Wnd::ResetState();
}

void LevelBeginWnd::KillPictures()
{
    for (StaticSpriteObj** picture : {&m_levelPicture, &m_sublevelPicture})
    {
        if (*picture)
            (*picture)->Kill();
        *picture = nullptr;
    }
}

void LevelBeginWnd::PlacePictures()
{
    const float scale = m_levelPicture->GetScale();
    m_sublevelPicture->SetScale(scale);
    m_sublevelPicture->SetAlpha(m_levelPicture->GetAlpha());
    m_levelPicture->SetPos(m_centre + (m_levelPos - m_centre) * scale);
    m_sublevelPicture->SetPos(m_centre + (m_sublevelPos - m_centre) * scale);
}
