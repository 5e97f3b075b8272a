#include "screens/GameFieldWnd.h"

#include <cmath>

#include "framework/Application.h"
#include "framework/Config.h"
#include "framework/EngineConfig.h"
#include "base/FormattedException.h"
#include "framework/GameGui.h"
#include "framework/Log.h"
#include "framework/MusicServer.h"
#include "framework/SoundsServer.h"
#include "gamelogic/BigScoreObj.h"
#include "gamelogic/BonusGame1Field.h"
#include "gamelogic/BonusGame1Fishka.h"
#include "gamelogic/Field.h"
#include "gamelogic/FieldConfig.h"
#include "gamelogic/FieldStats.h"
#include "gamelogic/Fishka.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/GroupScoreObj.h"
#include "gamelogic/InGameScene.h"
#include "gamelogic/MaxComboObj.h"
#include "gamelogic/NumBlownFishkasDisplayer.h"
#include "gamelogic/ParabolicMover.h"
#include "gamelogic/Piggie.h"
#include "gamelogic/PlayerRotator.h"
#include "gamelogic/ScoreDisplayer.h"
#include "gamelogic/TextDisplayer.h"
#include "screens/BonusGame1CompleteWnd.h"
#include "screens/Button.h"
#include "screens/LevelBeginWnd.h"

namespace
{
const Vector2 MOUSE_HOME(844.0f, 479.0f);
// Above the level frame (11), below the displays (12).
const float PANEL_PICTURE_Z = 11.5f;

Player& ThePlayer()
{
    return g_gameLogic->GetPlayer();
}

float FadeTime()
{
    return g_app->GetEngineConfig()->GetFadeTime();
}

const Vector2& ScreenSize()
{
    return g_app->GetEngineConfig()->GetDefaultScreenSize();
}

// What a level leaves behind on the screen besides the effects the scene kills.
bool IsLevelObject(Obj* o)
{
    return dynamic_cast<Fishka*>(o) || dynamic_cast<ParabolicMover*>(o) || dynamic_cast<BonusGame1Fishka*>(o) ||
           dynamic_cast<GroupScoreObj*>(o) || dynamic_cast<MaxComboObj*>(o) || dynamic_cast<BigScoreObj*>(o);
}
} // namespace

GameFieldWnd::GameFieldWnd()
    : Wnd("GameFieldWnd", false), m_fieldConfig(std::make_unique<FieldConfig>("field.cfg")),
      m_stats(std::make_unique<FieldStats>(&GetObjContainer())), m_scene(std::make_unique<InGameScene>()),
      m_tuning(GameCfg()), m_piggiePos(_ConfigSection()->GetVector2("PiggiePos")),
      m_piggieScale(_ConfigSection()->GetFloat("PiggieScale")),
      m_tutorialPos(_ConfigSection()->GetVector2("TutorialPos")),
      m_hintLifeTime(_ConfigSection()->GetFloat("HintLifeTime")),
      m_timeoutBeforeBonusGame(_ConfigSection()->GetFloat("TimeoutBeforeBonusGame")), m_curTutorial(TUTORIAL_NONE)
{
    if (!ThePlayer().IsGameCompleted())
        m_levelProps = FieldLevelProps(ThePlayer().GetCurLevelProps());
    FieldHost* host = this;
    m_field = std::make_unique<Field>(*m_fieldConfig, host);
    m_field->SetPos(GameCfg().FieldOffset);
    m_field->SetTutorialCallback(&GameFieldWnd::OnTutorialEvent);
    m_stats->SetTrophyCallback(&GameFieldWnd::OnTrophy);
    m_scene->SetStats(m_stats.get());
    g_fishkaScene = m_scene.get();
    CreateObjects();
}

GameFieldWnd::~GameFieldWnd()
{
    GetObjContainer().Clear();
    // The objects behind the globals are gone; nobody may reach them any more.
    g_cursorRotator = g_mainRotator = nullptr;
    g_piggie = nullptr;
    g_scoreDisplayer = g_maxComboDisplayer = nullptr;
    g_numBlownFishkasDisplayer = nullptr;
    if (g_fishkaScene == m_scene.get())
        g_fishkaScene = nullptr;
}

void GameFieldWnd::CreateObjects()
{
    ConfigSection& s = *_ConfigSection();
    g_cursorRotator = new PlayerRotator(m_field.get());
    AddObj(g_cursorRotator);
    g_mainRotator = new PlayerRotator(m_field.get());
    AddObj(g_mainRotator);

    auto* back = new StaticSpriteObj(s.GetString("BackImg"), ZERO_VECTOR, ScreenSize());
    back->SetZ(0.0f);
    AddObj(back);

    auto* backPig = new Piggie(nullptr);
    backPig->SetPos(m_piggiePos);
    backPig->SetScale(m_piggieScale);
    AddObj(backPig);
    g_piggie = new Piggie(backPig);
    g_piggie->SetPos(m_piggiePos);
    g_piggie->SetScale(m_piggieScale);
    AddObj(g_piggie);

    // The names of the figures and the stripe's empty bar, under the displays.
    AddPanelPicture(s.GetString("HudLabelsImg"), s.GetVector2("HudLabelsPos"), ZERO_VECTOR);
    AddPanelPicture(s.GetString("StarStripeBackImg"), s.GetVector2("StarStripePos"), s.GetVector2("StarStripeSize"));

    g_scoreDisplayer = new ScoreDisplayer();
    g_scoreDisplayer->SetPos(s.GetVector2("ScoreWndPos"));
    AddObj(g_scoreDisplayer);
    g_maxComboDisplayer = new ScoreDisplayer();
    g_maxComboDisplayer->SetPos(s.GetVector2("MaxComboWndPos"));
    AddObj(g_maxComboDisplayer);
    auto* hiScore = new ScoreDisplayer();
    hiScore->SetPos(s.GetVector2("HiScoreWndPos"));
    hiScore->SetScore(9999999);
    AddObj(hiScore);

    m_levelText = new TextDisplayer();
    m_levelText->SetPos(s.GetVector2("LevelWndPos"));
    AddObj(m_levelText);

    g_numBlownFishkasDisplayer = new NumBlownFishkasDisplayer(
        g_app->GetHge(), s.GetString("StarStripeImg"), s.GetVector2("StarStripeSize"), s.GetVector2("StarAnimPos"));
    g_numBlownFishkasDisplayer->SetPos(s.GetVector2("StarStripePos"));
    AddObj(g_numBlownFishkasDisplayer);

    m_menuButton = new Button(GameCfg().BtnMenuPath, s.GetVector2("BtnGameMenuPos"), 20.0f, true);
    AddControl(m_menuButton);
    m_hintButton = new Button(s.GetString("BtnHintPath"), s.GetVector2("BtnHintPos"), 20.0f, true);
    AddControl(m_hintButton);
    SetCancelControl(m_menuButton);
}

void GameFieldWnd::AddPanelPicture(const std::string& path, const Vector2& topLeft, const Vector2& size)
{
    auto* picture =
        size == ZERO_VECTOR ? new StaticSpriteObj(path, ZERO_VECTOR) : new StaticSpriteObj(path, topLeft, size);
    if (size == ZERO_VECTOR)
        picture->SetPos(topLeft + picture->GetSize() * 0.5f);
    picture->SetZ(PANEL_PICTURE_Z);
    AddObj(picture);
}

void GameFieldWnd::StartLevel()
{
    Player& player = ThePlayer();
    const LevelProps& level = player.GetCurLevelProps();
    m_levelProps = FieldLevelProps(level);
    m_stats->Reset(player.GetGlobalScore());
    g_numBlownFishkasDisplayer->SetMax(level.MaxNumBlownFishkas);
    if (!m_levelBg)
    {
        m_levelBg = new StaticSpriteObj(level.LevelBg, ZERO_VECTOR, ScreenSize());
        m_levelBg->SetZ(11.0f);
        AddObj(m_levelBg);
    }
    m_levelState = STATE_START;
    g_gui->FadeIn();
    m_pendingTutorials.clear();
    ResetLevel();
    static_cast<LevelBeginWnd*>(g_gui->GetWindow(WND_LEVEL_BEGIN))->SetLevel();
    g_cursorRotator->Detach(true);
    g_mainRotator->Detach(true);
    m_dragState = DRAG_NONE;
    m_bleskWaveTimer = GameCfg().TimeoutForBleskWave;
    m_menuButton->SetEnabled(true);
    m_hintButton->SetEnabled(true);
    LOG("Start level %d-%d", player.GetGlobalNumLevel(), player.GetLevelNumSublevel());
}

void GameFieldWnd::ResetLevel()
{
    for (Obj* o : GetObjContainer())
        if (o->IsAlive() && IsLevelObject(o))
            o->Kill();
    // Pair links, outlines and rays hold pieces by id; they go with them.
    InGameScene::KillLevelEffects(GetObjContainer());
    KillBonusGame();
    m_hoveredFishkaId = INVALID_ID;
    RefillField();
    char text[32];
    snprintf(text, sizeof text, "%d-%d", ThePlayer().GetGlobalNumLevel(), ThePlayer().GetLevelNumSublevel());
    m_levelText->SetText(text);
    m_allIdleDirty = true;
    m_curTutorial = TUTORIAL_NONE;
    m_tutorialsToDismiss.clear();
}

void GameFieldWnd::RefillField()
{
    m_field->FillRandomNoGroups();
    m_field->CreateFishkas();
}

void GameFieldWnd::Update(float dt)
{
    Wnd::Update(dt);
    UpdateQueues();
    m_field->Update(dt);
    if (m_dragState == DRAG_ROTATING_BACK && g_cursorRotator->GetState() == PlayerRotator::STATE_DETACHED)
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
        if (NoFishkasLeft())
        {
            RefillField();
            m_levelState = STATE_PLAYING;
        }
        break;
    case STATE_GOAL_REACHED:
        UpdateGoalReached();
        break;
    case STATE_LEVEL_COMPLETE:
        m_fallTimer -= dt;
        if (m_fallTimer < 0.0f)
        {
            DropAllFishkas();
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
        if (m_bonusGameField->IsOver())
            FinishBonusGame();
        break;
    default:
        ASSERT(0);
    }
}

void GameFieldWnd::UpdatePlaying(float dt)
{
    m_elapsedTime += dt;
    if (m_dragState == DRAG_NONE)
        UpdateBlesk(dt);
    else
    {
        m_bleskTimer = GameCfg().TimeoutBetweenFishkaBlesk;
        m_bleskWaveTimer = GameCfg().TimeoutForBleskWave;
    }
    if (m_stats->IsLevelGoalReached())
    {
        EnterGoalReached();
        return;
    }
    if (AreAllFishkasIdle() && m_field->FindHint().IsEmpty())
    {
        m_stats->ResetCombo();
        m_field->PauseBombSound();
        StartFinalBleskAll();
        HideHint();
        m_levelState = STATE_NO_MOVES;
        g_gui->PushWindow(WND_NO_MOVES, false, false);
    }
}

void GameFieldWnd::UpdateBlesk(float dt)
{
    if (Fishka* hovered = GetHoveredFishka())
    {
        m_bleskTimer -= dt;
        if (m_bleskTimer < 0.0f)
        {
            m_bleskTimer = GameCfg().TimeoutBetweenFishkaBlesk;
            hovered->ShowBlesk();
        }
    }
    if (!AreAllFishkasIdle())
    {
        m_bleskWaveTimer = GameCfg().TimeoutForBleskWave;
        return;
    }
    m_bleskWaveTimer -= dt;
    if (m_bleskWaveTimer < 0.0f)
    {
        StartBleskWave();
        m_bleskWaveTimer = GameCfg().TimeoutForBleskWave;
    }
}

void GameFieldWnd::EnterGoalReached()
{
    EndHold();
    m_levelState = STATE_GOAL_REACHED;
}

void GameFieldWnd::EndHold()
{
    if (m_dragState != DRAG_HOLDING)
        return;
    OnFieldRelease();
}

void GameFieldWnd::UpdateGoalReached()
{
    if (!AreAllFishkasIdle())
        return;
    m_field->PauseBombSound();
    HideHint();
    g_cursorRotator->Detach(false);
    m_fallTimer = GameCfg().TimeoutBeforeFishkaFallAfterLevelComplete;
    m_levelState = STATE_LEVEL_COMPLETE;
    g_gui->PushWindow(WND_LEVEL_COMPLETE, false, false);
}

void GameFieldWnd::FinishBonusGame()
{
    Player& player = ThePlayer();
    LOG("Total sublevel combo: %d, max combo (with bonusgame): %d, num bombs: %d, num one-colored %d",
        m_stats->GetTotalCombo(), m_stats->GetCombo(), m_field->GetExtraCount(EXTRA_BOMB),
        m_field->GetExtraCount(EXTRA_ONECOLORED));
    // The target score: points still counting up or flying in belong to the sublevel too.
    player.SetSublevelStats(static_cast<int32_t>(std::nearbyint(m_elapsedTime)), m_stats->GetTargetScore(),
                            m_stats->GetCombo());
    m_levelState = STATE_BONUS_GAME_COMPLETE;
    static_cast<BonusGame1CompleteWnd*>(g_gui->GetWindow(WND_BONUS_GAME1_COMPLETE))
        ->SetSuccess(m_bonusGameField->IsWon());
    g_gui->PushWindow(WND_BONUS_GAME1_COMPLETE, false, false);
    g_app->GetMusicServer()->PlayNumber(MUSIC_MAIN_GAME, CurrentMusicTrack(), FadeTime(), FadeTime());
}

void GameFieldWnd::LeaveLevelStats()
{
    // What the statistics window does on its second Ok, until it exists.
    Player& player = ThePlayer();
    if (player.IsLastSublevel())
    {
        player.SetMustPlayMinigame();
        g_gui->PopWindow(WND_GAME_FIELD);
        return;
    }
    player.NextSublevel();
    StartLevel();
}

int GameFieldWnd::CurrentMusicTrack() const
{
    return ThePlayer().GetGlobalNumLevel() - 1;
}

void GameFieldWnd::Show(Wnd* from)
{
    Wnd::Show(from);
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
        g_gui->PushWindow(WND_READY_GO, false, false);
        break;
    case WND_READY_GO:
        m_levelState = STATE_PLAYING;
        m_elapsedTime = 0.0f;
        if (ThePlayer().GetGlobalNumLevel() == 1)
        {
            static const int INTRO[] = {TUTORIAL_INTRO_1, TUTORIAL_INTRO_2, TUTORIAL_INTRO_3};
            const int sublevel = ThePlayer().GetLevelNumSublevel();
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
        m_field->ResumeBombSound();
        break;
    case WND_BONUS_GAME1_INFO:
        m_bonusGameField = new BonusGame1Field(m_stats.get(), ThePlayer().GetCurLevelProps());
        AddObj(m_bonusGameField);
        QueueTutorial(TUTORIAL_BONUS_GAME);
        m_levelState = STATE_BONUS_GAME;
        break;
    case WND_BONUS_GAME1_COMPLETE:
        m_levelState = STATE_LEVEL_STATS;
        if (g_gui->GetWindow(WND_LEVEL_STATS))
            g_gui->PushWindow(WND_LEVEL_STATS, false, false);
        else
            LeaveLevelStats();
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
    if (m_levelBg)
    {
        m_levelBg->Kill();
        m_levelBg = nullptr;
    }
    HideHint();
    HideTutorial();
    m_field->ResetBombSound();
    KillBonusGame();
    Wnd::ResetState();
}

void GameFieldWnd::KillBonusGame()
{
    if (!m_bonusGameField)
        return;
    m_bonusGameField->Kill();
    m_bonusGameField = nullptr;
}

void GameFieldWnd::OnControlClicked(Obj* o)
{
    if (m_levelState != STATE_PLAYING || !o)
        return;
    if (o == m_menuButton)
    {
        m_field->PauseBombSound();
        // The game menu joins here once it is built.
        if (g_gui->GetWindow(WND_GAME_MENU))
            g_gui->PushWindow(WND_GAME_MENU, true, false);
    }
    else if (o == m_hintButton)
        ShowHint(true);
}

bool GameFieldWnd::AreAllFishkasIdle()
{
    if (!m_field->IsIdle())
    {
        m_allIdleDirty = true;
        m_allIdle = false;
        return false;
    }
    if (!m_allIdleDirty)
        return m_allIdle;
    m_allIdle = false;
    for (Obj* o : GetObjContainer())
        if (auto* f = dynamic_cast<Fishka*>(o); f && f->IsAlive() && f->GetMoveState() != Fishka::STANDING)
            return false;
    m_allIdleDirty = false;
    m_allIdle = true;
    return true;
}

bool GameFieldWnd::NoFishkasLeft()
{
    for (Obj* o : GetObjContainer())
        if (dynamic_cast<Fishka*>(o))
            return false;
    return true;
}

void GameFieldWnd::CollectFishkas(std::vector<Fishka*>& out)
{
    out.clear();
    for (Obj* o : GetObjContainer())
        if (auto* f = dynamic_cast<Fishka*>(o); f && f->IsAlive())
            out.push_back(f);
}

void GameFieldWnd::StartFinalBleskAll()
{
    CollectFishkas(m_candidates);
    for (Fishka* f : m_candidates)
        f->StartFinalBlesk();
}

void GameFieldWnd::DropAllFishkas()
{
    CollectFishkas(m_candidates);
    for (Fishka* f : m_candidates)
        f->FallOffScreen();
}

void GameFieldWnd::StartBleskWave()
{
    CollectFishkas(m_candidates);
    for (Fishka* f : m_candidates)
    {
        const Pointi c = m_field->GetCellAt(f->GetPos(), Field::CELL_RADIUS);
        f->SetBleskTimeout(static_cast<float>(c.x + c.y) / GameCfg().BleskWaveSpeed);
    }
}

Fishka* GameFieldWnd::GetHoveredFishka()
{
    if (m_hoveredFishkaId == INVALID_ID)
        return nullptr;
    auto* f = dynamic_cast<Fishka*>(GetObjContainer().GetEntityByObjId(m_hoveredFishkaId));
    if (!f || !f->IsAlive())
    {
        m_hoveredFishkaId = INVALID_ID;
        return nullptr;
    }
    return f;
}

void GameFieldWnd::SetHoveredFishka(Fishka* f)
{
    m_hoveredFishkaId = f ? f->GetId() : INVALID_ID;
}

void GameFieldWnd::DebugCompleteLevel()
{
    if (m_levelState == STATE_PLAYING)
        EnterGoalReached();
}

void GameFieldWnd::DebugAddBlownFishkas(int n)
{
    if (m_levelState == STATE_PLAYING)
        m_stats->AddBlownFishkaDebug(n);
}

void GameFieldWnd::DebugAddCombo(int n)
{
    if (m_levelState == STATE_PLAYING)
        m_stats->AddCombo(n);
}

void GameFieldWnd::DebugForceExtraElem(int kind)
{
    if (m_levelState == STATE_PLAYING && kind >= EXTRA_BOMB && kind <= EXTRA_GOLDEN)
        m_field->ForceExtraElem(kind);
}

// The board's host.

void GameFieldWnd::GetFishkas(std::vector<FieldPiece*>& pieces) const
{
    for (Obj* o : const_cast<GameFieldWnd*>(this)->GetObjContainer())
        if (auto* f = dynamic_cast<Fishka*>(o); f && f->IsAlive())
            pieces.push_back(f);
}

FieldPiece* GameFieldWnd::CreateFishka(int code, const Vector2& pos)
{
    auto* f = new Fishka(code, m_field.get());
    f->SetPos(pos);
    AddObj(f);
    return f;
}

void GameFieldWnd::PairFishkas(FieldPiece* a, FieldPiece* b)
{
    InGameScene::AddPair(static_cast<Fishka*>(a), static_cast<Fishka*>(b));
}

void GameFieldWnd::UpdateStats(float dt)
{
    m_stats->Update(dt);
}

void GameFieldWnd::OnGroupsBlown(const std::vector<std::vector<FieldPiece*>>& groups)
{
    m_stats->OnGroupsBlown(groups);
}

bool GameFieldWnd::IsGoldenDue()
{
    return m_stats->IsGoldenDue();
}

int GameFieldWnd::GetComboIndex() const
{
    return m_stats->GetComboIndex();
}

void GameFieldWnd::ResetComboState()
{
    m_stats->ResetComboState();
}

void GameFieldWnd::DetachCursorRotator()
{
    g_cursorRotator->Detach(false);
}

void GameFieldWnd::ResetFlightSequence()
{
    ParabolicMover::ResetSequence();
}

int GameFieldWnd::LoadSound(const char* name)
{
    return g_app->GetSoundsServer()->LoadSound(name, true);
}

void GameFieldWnd::PlaySound(int id, bool loop, bool evenIfPlaying)
{
    g_app->GetSoundsServer()->PlaySound(id, loop, evenIfPlaying);
}

void GameFieldWnd::StopSound(int id)
{
    g_app->GetSoundsServer()->StopSound(id);
}
