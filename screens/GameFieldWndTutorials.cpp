// The in-game screen's tutorial pictures, trophy pop-ups and hints.
#include "screens/GameFieldWnd.h"

#include "framework/AnimationsServer.h"
#include "framework/Application.h"
#include "framework/GameGui.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/InGameWorld.h"
#include "screens/GotTrophyWnd.h"
#include "screens/HintDisplayer.h"
#include "screens/TutorialDisplayer.h"

namespace
{
// Null when the window is null or of another class, so the static callbacks below test the result
// before using it.
GameFieldWnd* TheScreen()
{
    return dynamic_cast<GameFieldWnd*>(g_gui->GetWindow(WND_GAME_FIELD));
}
} // namespace

void GameFieldWnd::CollectPictures(std::vector<HTEXTURE>& pictures) const
{
    Wnd::CollectPictures(pictures);
    g_gameLogic->CollectWorldPictures(pictures);
    for (const char* model : {"HintDisplayer", "Tutorial"})
        g_app->GetAnimatedModelsServer()->CollectPictures(model, pictures);
}

// TUTORIAL_NONE counts as success but queues nothing. A type can enter the queue twice before it
// is shown; UpdateTutorialQueue later drops the second copy.
bool GameFieldWnd::QueueTutorial(int type)
{
    if (type == TUTORIAL_NONE)
        return true;
    if (ThePlayer().IsTutorialShown(type))
        return false;
    m_pendingTutorials.push_back(type);
    return true;
}

bool GameFieldWnd::OnTutorialEvent(int type, bool appeared)
{
    GameFieldWnd* screen = TheScreen();
    if (!screen)
        return false;
    if (appeared)
        return screen->QueueTutorial(type);
    // Only noted here; the next UpdateTutorialQueue ends the tutorial if it is the one on screen.
    screen->m_tutorialsToDismiss.insert(type);
    return true;
}

void GameFieldWnd::ShowTutorial(int type)
{
    // Relies on the order of LevelState: START (0), LEVEL_BEGIN (1) and PLAYING (2) pass, NO_MOVES
    // (3) and later fail, except that BONUS_GAME lets its own tutorial through.
    const bool stateAllows =
        m_levelState <= STATE_PLAYING || (m_levelState == STATE_BONUS_GAME && type == TUTORIAL_BONUS_GAME);
    if (m_tutorialDisplayer || ThePlayer().IsTutorialShown(type) || !stateAllows)
        return;
    m_curTutorial = type;
    // Set when the picture goes up, not when it is queued, so a type still waiting does not count
    // as shown.
    ThePlayer().SetTutorialShown(type);
    m_tutorialDisplayer = new TutorialDisplayer(type);
    m_tutorialDisplayer->SetPos(m_tutorialPos);
    m_tutorialDisplayer->SetZ(21.0f);
    AddObj(m_tutorialDisplayer);
    // This tutorial brings a hint with it, free of the penalty that a button press costs.
    if (type == TUTORIAL_INTRO_1)
        ShowHint(false);
}

void GameFieldWnd::HideTutorial()
{
    if (m_tutorialDisplayer)
    {
        m_tutorialDisplayer->Kill();
        // ShowTutorial refuses to start while this pointer is set, so it is cleared along with the
        // kill.
        m_tutorialDisplayer = nullptr;
    }
    m_curTutorial = TUTORIAL_NONE;
}

void GameFieldWnd::OnTrophy(int type)
{
    if (GameFieldWnd* screen = TheScreen())
        screen->QueueTrophy(type);
}

void GameFieldWnd::QueueTrophy(int type)
{
    if (!IsTrophyGained(type))
        m_pendingTrophies.push_back(type);
}

bool GameFieldWnd::IsTrophyGained(int type) const
{
    return ThePlayer().IsTrophyGained(type);
}

void GameFieldWnd::UpdateQueues()
{
    UpdateTutorialQueue();
    UpdateTrophyQueue();
}

void GameFieldWnd::UpdateTutorialQueue()
{
    while (!m_pendingTutorials.empty() && ThePlayer().IsTutorialShown(m_pendingTutorials.front()))
        m_pendingTutorials.pop_front();
    if (m_tutorialDisplayer && m_tutorialsToDismiss.count(m_curTutorial))
        m_tutorialDisplayer->SetLifeTime(0.0f);
    // Dismissals last for one update: one that names a tutorial not on screen now is forgotten and
    // does not cut a later showing short.
    m_tutorialsToDismiss.clear();
    if (m_pendingTutorials.empty())
        return;
    if (m_tutorialDisplayer)
    {
        // Another one waits: the shown one makes way sooner.
        m_tutorialDisplayer->SetLifeTime(GameCfg().TutorialLifeTime * 0.5f);
        return;
    }
    ShowTutorial(m_pendingTutorials.front());
    m_pendingTutorials.pop_front();
}

void GameFieldWnd::UpdateTrophyQueue()
{
    // Drops repeats: a trophy queued twice before its pop-up is marked gained by the first copy,
    // and the second is removed here.
    while (!m_pendingTrophies.empty() && IsTrophyGained(m_pendingTrophies.front()))
        m_pendingTrophies.pop_front();
    if (m_pendingTrophies.empty())
        return;
    const int type = m_pendingTrophies.front();
    ThePlayer().SetTrophyGained(type);
    // The type goes in before the push, because the pop-up picks its picture from it when shown.
    static_cast<GotTrophyWnd*>(g_gui->GetWindow(WND_GOT_TROPHY))->SetTrophy(type);
    m_pendingTrophies.pop_front();
    g_gui->PushWindow(WND_GOT_TROPHY, true, false);
}

void GameFieldWnd::ShowHint(bool byButton)
{
    InGameWorld::Hint hint;
    // With a hint still on screen nothing happens, so pressing the button again costs no second
    // penalty; nor does a press when no move is found.
    if (!m_world->FindHint(hint) || m_hintDisplayer)
        return;
    m_hintDisplayer = new HintDisplayer(m_hintLifeTime, hint.steps, hint.pieceDir);
    m_hintDisplayer->SetPos(hint.pos);
    m_hintDisplayer->SetZ(10.0f);
    AddObj(m_hintDisplayer);
    if (byButton)
        m_world->ApplyHintPenalty();
}

void GameFieldWnd::HideHint()
{
    if (!m_hintDisplayer)
        return;
    m_hintDisplayer->Kill();
    m_hintDisplayer = nullptr;
}
