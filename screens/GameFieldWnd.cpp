/*
 * Runs one sublevel as a state machine over InGameWorld, from the fade-in through play and the
 * bonus game to the statistics. Update moves the world on and then polls the states that wait for
 * a timer or for the world. The states that wait for a popup are moved on by Show, which looks at
 * the window it is shown from. StartLevel begins each round and must come before the popups it
 * prepares are pushed.
 */
#include "screens/GameFieldWnd.h"

#include <cmath>

#include "base/FormattedException.h"
#include "framework/Application.h"
#include "framework/Config.h"
#include "framework/FontServer.h"
#include "framework/GameGui.h"
#include "framework/Log.h"
#include "framework/MusicServer.h"
#include "gamelogic/BoardTrial.h"
#include "gamelogic/FieldConfig.h"
#include "gamelogic/Fishka.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/InGameWorld.h"
#include "screens/BonusGame1CompleteWnd.h"
#include "screens/Button.h"
#include "screens/LevelBeginWnd.h"

namespace
{
const Vector2 MOUSE_HOME(844.0f, 479.0f);
} // namespace

GameFieldWnd::GameFieldWnd()
    : Wnd("GameFieldWnd", false), m_tutorialPos(Keys().Pos("TutorialPos")),
      m_hintLifeTime(Keys().Duration("HintLifeTime")),
      m_timeoutBeforeBonusGame(Keys().Duration("TimeoutBeforeBonusGame")), m_curTutorial(TUTORIAL_NONE)
{
    auto board = std::make_unique<FieldConfig>("field.cfg");
    // Every level's refill must find a move on this board: settings that cannot are named now.
    CheckBoardsCanMove(*board, ThePlayer().GetLevels(), GameCfg());
    // The check above needs the board while it is still held here; after this move board is null
    // and the world owns it.
    m_world = std::make_unique<InGameWorld>(GetObjContainer(), std::move(board), _ConfigSection());
    m_world->SetCallbacks(&GameFieldWnd::OnTutorialEvent, &GameFieldWnd::OnTrophy);
    CreateButtons();
}

// The world goes with its objects, the buttons among them.
GameFieldWnd::~GameFieldWnd() = default;

void GameFieldWnd::CreateButtons()
{
    const SectionKeys keys = Keys();
    m_menuButton = new Button(GameCfg().BtnMenuPath, keys.Pos("BtnGameMenuPos"), 20.0f, true);
    AddControl(m_menuButton);
    m_hintButton = new Button(keys.Picture("BtnHintPath"), keys.Pos("BtnHintPos"), 20.0f, true);
    AddControl(m_hintButton);
    // Cancelling counts as a click on the menu button, so it passes the same STATE_PLAYING test in
    // OnControlClicked.
    SetCancelControl(m_menuButton);
}

void GameFieldWnd::StartLevel()
{
    Player& player = ThePlayer();
    m_world->StartLevel(player.GetCurLevelProps(), player.GetGlobalScore());
    m_levelState = STATE_START;
    g_gui->FadeIn();
    m_pendingTutorials.clear();
    ResetLevel();
    static_cast<LevelBeginWnd*>(g_gui->GetWindow(WND_LEVEL_BEGIN))->SetLevel();
    m_world->DetachRotators(true);
    m_dragState = DRAG_NONE;
    // Both buttons were switched off ahead of the previous bonus game.
    m_menuButton->SetEnabled(true);
    m_hintButton->SetEnabled(true);
    LOG("Start level %d-%d", player.GetGlobalNumLevel(), player.GetLevelNumSublevel());
}

void GameFieldWnd::ResetLevel()
{
    m_hoveredFishkaId = INVALID_ID;
    m_world->ResetLevel(ThePlayer().GetGlobalNumLevel(), ThePlayer().GetLevelNumSublevel());
    m_curTutorial = TUTORIAL_NONE;
    m_tutorialsToDismiss.clear();
}

void GameFieldWnd::Update(float dt)
{
    Wnd::Update(dt);
    UpdateQueues();
    m_world->Update(dt);
    // Asked after the world's update, so a ring released in this frame already counts as DRAG_NONE
    // when UpdatePlaying chooses between UpdateBlesk and HoldBlesk.
    if (m_dragState == DRAG_ROTATING_BACK && m_world->IsRingReleased())
        m_dragState = DRAG_NONE;
    UpdateLevelState(dt);
}

void GameFieldWnd::UpdateLevelState(float dt)
{
    switch (m_levelState)
    {
    case STATE_START:
        if (!g_gui->IsFading())
        {
            m_levelState = STATE_LEVEL_BEGIN;
            g_gui->PushWindow(WND_LEVEL_BEGIN, false, false);
        }
        break;
    // Nothing to poll here: Show leaves the first four when their popups close, and
    // STATE_LEVEL_STATS lasts until StartLevel.
    case STATE_LEVEL_BEGIN:
    case STATE_FALLING:
    case STATE_BONUS_GAME_INFO:
    case STATE_BONUS_GAME_COMPLETE:
    case STATE_LEVEL_STATS:
        break;
    case STATE_PLAYING:
        UpdatePlaying(dt);
        break;
    case STATE_NO_MOVES:
        // The refill waits for the field to empty, not for WND_NO_MOVES to close; Show has no case
        // for that window.
        if (m_world->NoFishkasLeft())
        {
            m_world->RefillField();
            m_levelState = STATE_PLAYING;
        }
        break;
    case STATE_GOAL_REACHED:
        UpdateGoalReached();
        break;
    case STATE_LEVEL_COMPLETE:
        // Counts down while WND_LEVEL_COMPLETE is open. With 0.5 left and steps of 0.2 it goes
        // 0.3, 0.1, -0.1, so the third update drops the pieces.
        m_fallTimer -= dt;
        if (m_fallTimer < 0.0f)
        {
            m_world->DropAllFishkas();
            m_levelState = STATE_FALLING;
        }
        break;
    case STATE_BEFORE_BONUS_GAME:
        m_bonusGameTimer -= dt;
        if (m_bonusGameTimer < 0.0f)
        {
            m_menuButton->SetEnabled(false);
            m_hintButton->SetEnabled(false);
            m_levelState = STATE_BONUS_GAME_INFO;
            g_gui->PushWindow(WND_BONUS_GAME1_INFO, false, false);
            g_app->GetMusicServer()->Play(MUSIC_BONUS_GAME, FadeTime(), FadeTime());
        }
        break;
    case STATE_BONUS_GAME:
        if (m_world->IsBonusGameOver())
            FinishBonusGame();
        break;
    default:
        ASSERT(0);
    }
}

void GameFieldWnd::UpdatePlaying(float dt)
{
    // Time counts in STATE_PLAYING alone, so the wait for a refill and the bonus game add nothing
    // to the statistics.
    m_elapsedTime += dt;
    if (m_dragState == DRAG_NONE)
        m_world->UpdateBlesk(dt, GetHoveredFishka());
    else
        m_world->HoldBlesk();
    // The goal is tested first and returns, so a field that reaches it with no moves left
    // completes the level instead of refilling.
    if (m_world->IsLevelGoalReached())
    {
        EnterGoalReached();
        return;
    }
    if (m_world->IsOutOfMoves())
    {
        m_world->StartNoMovesRefill();
        HideHint();
        m_levelState = STATE_NO_MOVES;
        g_gui->PushWindow(WND_NO_MOVES, false, false);
    }
}

void GameFieldWnd::EnterGoalReached()
{
    // The hold ends before the state changes, so OnFieldRelease still runs in STATE_PLAYING.
    EndHold();
    m_levelState = STATE_GOAL_REACHED;
}

void GameFieldWnd::EndHold()
{
    // A ring already rotating back is left to Update, which clears the drag once the world reports
    // it released.
    if (m_dragState != DRAG_HOLDING)
        return;
    OnFieldRelease();
}

void GameFieldWnd::UpdateGoalReached()
{
    // The goal can be met while pieces still move; EndSublevel waits until they have all come to
    // rest.
    if (!m_world->AreAllFishkasIdle())
        return;
    m_world->EndSublevel();
    HideHint();
    m_fallTimer = GameCfg().TimeoutBeforeFishkaFallAfterLevelComplete;
    m_levelState = STATE_LEVEL_COMPLETE;
    g_gui->PushWindow(WND_LEVEL_COMPLETE, false, false);
}

void GameFieldWnd::FinishBonusGame()
{
    const InGameWorld::SublevelResult result = m_world->GetSublevelResult();
    LOG("Total sublevel combo: %d, max combo (with bonusgame): %d, num bombs: %d, num one-colored %d",
        result.totalCombo, result.combo, result.numBombs, result.numOnecolored);
    // Whole seconds, to the nearest; in the default rounding mode a half goes to the even number,
    // so 62.5 gives 62 and 63.5 gives 64.
    ThePlayer().SetSublevelStats(static_cast<int32_t>(std::nearbyint(m_elapsedTime)), result.score, result.combo);
    m_levelState = STATE_BONUS_GAME_COMPLETE;
    // The result is set before the push, so the window opens with the matching picture.
    static_cast<BonusGame1CompleteWnd*>(g_gui->GetWindow(WND_BONUS_GAME1_COMPLETE))
        ->SetSuccess(m_world->IsBonusGameWon());
    g_gui->PushWindow(WND_BONUS_GAME1_COMPLETE, false, false);
    g_app->GetMusicServer()->PlayNumber(MUSIC_MAIN_GAME, CurrentMusicTrack(), FadeTime(), FadeTime());
}

int GameFieldWnd::CurrentMusicTrack() const
{
    // Levels count from 1 and tracks from 0: level 1 plays track 0.
    return ThePlayer().GetGlobalNumLevel() - 1;
}

void GameFieldWnd::Show(Wnd* from)
{
    Wnd::Show(from);
    // A null from becomes 0 and is treated like a return from the statistics.
    const int closed = from ? from->id : 0;
    switch (closed)
    {
    case 0:
    case WND_LEVEL_STATS:
        g_app->GetMusicServer()->PlayNumber(MUSIC_MAIN_GAME, CurrentMusicTrack(), 0.0f, FadeTime());
        HideTutorial();
        SetGameMousePos(MOUSE_HOME);
        break;
    case WND_LEVEL_BEGIN:
        // m_levelState stays STATE_LEVEL_BEGIN until WND_READY_GO closes too, so clicks and time
        // do not count yet.
        g_gui->PushWindow(WND_READY_GO, false, false);
        break;
    case WND_READY_GO:
        m_levelState = STATE_PLAYING;
        m_elapsedTime = 0.0f;
        if (ThePlayer().GetGlobalNumLevel() == 1)
        {
            static const int INTRO[] = {TUTORIAL_INTRO_1, TUTORIAL_INTRO_2, TUTORIAL_INTRO_3};
            const int sublevel = ThePlayer().GetLevelNumSublevel();
            // Sublevel 2 queues INTRO[1], which is TUTORIAL_INTRO_2; the range test keeps a fourth
            // sublevel from reading past the array.
            if (sublevel >= 1 && sublevel <= 3)
                QueueTutorial(INTRO[sublevel - 1]);
        }
        break;
    case WND_LEVEL_COMPLETE:
        m_hoveredFishkaId = INVALID_ID;
        m_bonusGameTimer = m_timeoutBeforeBonusGame;
        m_levelState = STATE_BEFORE_BONUS_GAME;
        break;
    case WND_GAME_MENU:
        // Matches the PauseBombSound made when the menu opened; the state is untouched, so play
        // goes on where it was.
        m_world->ResumeBombSound();
        break;
    case WND_BONUS_GAME1_INFO:
        // The bonus game must be started before STATE_BONUS_GAME is set, as that state polls
        // IsBonusGameOver on every update.
        m_world->StartBonusGame(ThePlayer().GetCurLevelProps());
        QueueTutorial(TUTORIAL_BONUS_GAME);
        m_levelState = STATE_BONUS_GAME;
        break;
    case WND_BONUS_GAME1_COMPLETE:
        m_levelState = STATE_LEVEL_STATS;
        g_gui->PushWindow(WND_LEVEL_STATS, false, false);
        break;
    default:
        break;
    }
}

void GameFieldWnd::ResetState()
{
    // Leaving mid-turn (the game menu takes Escape while the button is held) must not
    // keep the ring or leave the cursor hidden.
    EndHold();
    m_world->OnLeft();
    HideHint();
    HideTutorial();
    Wnd::ResetState();
}

void GameFieldWnd::OnControlClicked(Obj* o)
{
    // The buttons stay enabled in states such as STATE_NO_MOVES, so this test is what ignores
    // their clicks there.
    if (m_levelState != STATE_PLAYING || !o)
        return;
    if (o == m_menuButton)
    {
        m_world->PauseBombSound();
        g_gui->PushWindow(WND_GAME_MENU, true, false);
    }
    else if (o == m_hintButton)
        ShowHint(true);
}

Fishka* GameFieldWnd::GetHoveredFishka()
{
    if (m_hoveredFishkaId == INVALID_ID)
        return nullptr;
    // The hover is kept as an id because the piece can go between frames; once the world no longer
    // finds it alive, the id is dropped too.
    Fishka* f = m_world->GetLiveFishka(m_hoveredFishkaId);
    if (!f)
        m_hoveredFishkaId = INVALID_ID;
    return f;
}

void GameFieldWnd::SetHoveredFishka(Fishka* f)
{
    m_hoveredFishkaId = f ? f->GetId() : INVALID_ID;
}

void GameFieldWnd::DebugCompleteLevel()
{
    // Takes the same way as a real goal, so a held ring is released and the level still waits for
    // the pieces to rest.
    if (m_levelState == STATE_PLAYING)
        EnterGoalReached();
}

void GameFieldWnd::DebugAddBlownFishkas(int n)
{
    if (m_levelState == STATE_PLAYING)
        m_world->DebugAddBlownFishkas(n);
}

void GameFieldWnd::DebugAddCombo(int n)
{
    if (m_levelState == STATE_PLAYING)
        m_world->DebugAddCombo(n);
}

void GameFieldWnd::DebugForceExtraElem(int kind)
{
    // Kinds outside EXTRA_BOMB to EXTRA_GOLDEN, both ends included, are ignored.
    if (m_levelState == STATE_PLAYING && kind >= EXTRA_BOMB && kind <= EXTRA_GOLDEN)
        m_world->DebugForceExtraElem(kind);
}

void GameFieldWnd::RenderDebugInfo()
{
    m_world->RenderDebugInfo(g_app->GetFontServer()->GetFont(FONT_SCORE));
}
