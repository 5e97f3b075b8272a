// The main menu's living picture: the turning sunlight and clouds, the pig's
// bubbles, and the planet with a way mark for every finished level.
#include "screens/MainMenuWnd.h"

#include <cmath>

#include "gamelogic/GameLogic.h"
#include "gamelogic/Piggie.h"
#include "screens/PiggieSpeech.h"

namespace
{
// Between the planet at 3 and the back pig at 5.
const float WAY_MARK_Z = 4.0f;
const float SPEECH_Z = 10.0f;
} // namespace

PiggieSpeech* MainMenuWnd::GetLevelInfoSpeech()
{
    // A lookup by id gives null once the bubble has gone, where a kept pointer would dangle. The
    // cast holds because only ShowSpeech stores the id of a real object here.
    return static_cast<PiggieSpeech*>(GetObjContainer().GetEntityByObjId(m_speechId));
}

void MainMenuWnd::ForgetGoneSpeech()
{
    if (GetLevelInfoSpeech())
        return;
    m_speechId = INVALID_ID;
    m_storyInfoShowing = false;
}

void MainMenuWnd::TurnScenery(float dt)
{
    m_sunlight->SetAngle(m_sunlight->GetAngle() + m_raysRotSpeed * dt);
    m_clouds->SetAngle(m_clouds->GetAngle() + m_cloudsRotSpeed * dt);
}

void MainMenuWnd::UpdateSpeechRequests()
{
    // The story bubble waits while another one is up.
    if (m_storyInfoPending)
        ShowStoryInfo();
    if (!m_levelInfoRequested)
        return;
    // A story bubble in the way is told to disappear on each update until ForgetGoneSpeech clears
    // the flag; the request stays set meanwhile and is then met.
    if (!m_storyInfoShowing)
        ShowLevelInfo();
    else if (PiggieSpeech* speech = GetLevelInfoSpeech())
        speech->Disappear();
}

void MainMenuWnd::ShowLevelInfo()
{
    // Returning here leaves m_levelInfoRequested set, so a request made while another bubble is up
    // is tried again on the next update.
    if (m_speechId != INVALID_ID || ThePlayer().IsGameCompleted())
        return;
    ShowSpeech(ThePlayer().GetCurLevelProps().LevelInfoTextPicture);
    m_levelInfoRequested = false;
}

void MainMenuWnd::ShowStoryInfo()
{
    if (m_speechId != INVALID_ID || m_storyInfoShowing)
        return;
    ShowSpeech(m_storyInfoImg);
    m_storyInfoPending = false;
    m_storyInfoShowing = true;
}

void MainMenuWnd::ShowSpeech(const std::string& picturePath)
{
    auto* speech = new PiggieSpeech(picturePath, m_levelInfoPos, m_levelInfoAppearTime, m_levelInfoLifeTime,
                                    m_levelInfoDisappearTime);
    speech->SetZ(SPEECH_Z);
    m_speechId = AddObj(speech);
}

void MainMenuWnd::UpdatePlanetTimer(float dt)
{
    if (!m_planetTurning)
        return;
    m_planetTimer -= dt;
    if (m_planetTimer >= 0.0f)
        return;
    // Clamped, so the overshoot of the last frame does not carry the planet past its resting
    // angle.
    m_planetTimer = 0.0f;
    m_planetTurning = false;
    m_piggie->SetIdle();
}

// At rest the planet stands (level - 1) steps round, its marks one step apart behind the
// current level; while the timer runs down it turns the last step.
void MainMenuWnd::UpdatePlanet()
{
    const Player& player = ThePlayer();
    const int numLevels = player.GetNumLevels();
    if (numLevels <= 0)
        return;
    int level = player.GetGlobalNumLevel();
    if (player.IsGameCompleted())
    {
        level = numLevels;
        m_planetTimer = 0.0f;
    }
    FitWayMarks(level - 1);
    // At level 3 with a step of 0.5, a full timer gives -(2 - 1) * 0.5 = -0.5 and an empty one
    // -1.0.
    const float angle =
        -(static_cast<float>(level - 1) - m_planetTimer / m_planetRotateTime) * m_planetAngleForOneLevel;
    m_planet->SetAngle(angle);
    // At rest in that example the two marks get -1.0 and -0.5, oldest first; they share the
    // planet's angle and so turn with it.
    float t = angle;
    for (StaticSpriteObj* mark : m_wayMarks)
    {
        mark->SetAngle(m_planetWayFixAngle + t);
        const float p = m_planetWayFixRotAngle + t;
        // With p = 0 the mark stands straight above the planet's centre, as y grows downwards, and
        // a growing p moves it clockwise.
        mark->SetPos(m_planet->GetPos() + Vector2(m_planetWayRadius * std::sin(p), -m_planetWayRadius * std::cos(p)));
        t += m_planetAngleForOneLevel;
    }
}

void MainMenuWnd::FitWayMarks(int count)
{
    while (static_cast<int>(m_wayMarks.size()) < count)
    {
        auto* mark = new StaticSpriteObj(m_planetWayImg, ZERO_VECTOR);
        mark->SetZ(WAY_MARK_Z);
        AddObj(mark);
        m_wayMarks.push_back(mark);
    }
    // Runs when the level number has dropped, as after a new game. Each pointer is dropped
    // together with its Kill, because the container owns the sprite.
    while (static_cast<int>(m_wayMarks.size()) > count)
    {
        m_wayMarks.back()->Kill();
        m_wayMarks.pop_back();
    }
}
