/*
 * Shows two captions that move as one: m_phases animates the level caption, and PlacePictures
 * copies its scale and alpha to the sublevel caption after each step. SetLevel must have made both
 * before a fresh Show, which starts the phases and the sound; Update runs them to the end and pops
 * the window. The constructor checks the caption pictures up to the highest numbers the level data
 * can ask for.
 */
#include "screens/LevelBeginWnd.h"

#include <algorithm>

#include "base/FormattedException.h"
#include "framework/Application.h"
#include "framework/Config.h"
#include "framework/GameGui.h"
#include "framework/Obj.h"
#include "framework/SoundsServer.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/NumberPattern.h"

namespace
{
// The caption pattern of the key, checked to number every picture up to last; for names
// what asks for that many.
std::string ReadPattern(const ConfigSection* section, const char* key, int last, const std::string& forWhat)
{
    const std::string where = section->GetWhere() + " " + key;
    std::string pattern = section->GetString(key);
    CheckNumberPattern(pattern, where);
    CheckNumberedPictures(pattern, 1, last, where + " (" + forWhat + ")");
    return pattern;
}

// The most sublevels a level has, and the level's place in "levels.cfg" with the key.
std::pair<int, std::string> MostSublevels()
{
    const LevelPropsCollection& levels = ThePlayer().GetLevels();
    std::pair<int, std::string> most{0, "no level"};
    for (int level = 1; level <= levels.GetNumLevels(); ++level)
    {
        const int numSublevels = levels.GetLevelProps(level).NumSublevels;
        // Strictly greater keeps the first level with the highest count: for counts 3, 5, 5 the
        // result is 5 and the text names Level2.
        if (numSublevels > most.first)
            most = {numSublevels, "NumSublevels = " + std::to_string(numSublevels) + " of levels.cfg [Level" +
                                      std::to_string(level) + "]"};
    }
    return most;
}

std::string ReadSublevelPattern(const ConfigSection* section)
{
    const auto [last, forWhat] = MostSublevels();
    return ReadPattern(section, "ImgSublevelPattern", last, forWhat);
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
      m_levelPattern(
          ReadPattern(_ConfigSection(), "ImgLevelPattern", ThePlayer().GetNumLevels(), "NumLevels of levels.cfg")),
      m_sublevelPattern(ReadSublevelPattern(_ConfigSection())), m_levelPos(Keys().Pos("ImgLevelPos")),
      m_sublevelPos(Keys().Pos("ImgSublevelPos")), m_centre(Keys().Pos("Center")),
      m_readySound(g_app->GetSoundsServer()->LoadSound("ready.ogg"))
{
}

LevelBeginWnd::~LevelBeginWnd() = default;

void LevelBeginWnd::SetLevel()
{
    // A second call must not leave the earlier captions in the window, since both pointers are
    // about to be overwritten.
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
    // Placed at once, so the sublevel caption does not wait for the first Update to take the
    // starting look.
    PlacePictures();
    g_app->GetSoundsServer()->PlaySound(m_readySound, false, true, 1.0f);
}

void LevelBeginWnd::Update(float dt)
{
    Wnd::Update(dt);
    const bool finished = m_phases.Update(dt, m_levelPicture);
    // Placement comes before the pop, since ResetState nulls the pointers that PlacePictures
    // dereferences.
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
    // The list holds the addresses of the members, so that the members themselves are nulled and a
    // repeated call does nothing.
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
    // The offset from the centre is scaled, so the pair shrinks like a single picture: with the
    // centre at x 400 and a caption at 300, scale 1 gives 300, 0.5 gives 350 and 0 gives 400.
    m_levelPicture->SetPos(m_centre + (m_levelPos - m_centre) * scale);
    m_sublevelPicture->SetPos(m_centre + (m_sublevelPos - m_centre) * scale);
}
