/*
 * Holds one in-game screen together: the board, its statistics, the scene of effects, two rotators
 * and an optional side panel, with the visible objects kept in a container that the caller
 * supplies. A press runs from ShowRingOver through GrabRingAround and DragRings to ReleaseRings,
 * while the board calls back through the host methods at the end to get pieces, pairs and sounds.
 * AreAllFishkasIdle decides when the board counts as at rest, and both the out-of-moves test and
 * the sparkle wave wait for it. Without a panel its pointers stay null, and the steps that need
 * them are skipped.
 */
#include "gamelogic/InGameWorld.h"

#include <algorithm>
#include <cstdio>

#include "framework/Application.h"
#include "framework/Config.h"
#include "framework/EngineConfig.h"
#include "framework/ObjContainer.h"
#include "framework/SectionKeys.h"
#include "framework/SoundsServer.h"
#include "gamelogic/BonusGame1Field.h"
#include "gamelogic/BonusGame1Fishka.h"
#include "gamelogic/Field.h"
#include "gamelogic/FieldConfig.h"
#include "gamelogic/FieldStats.h"
#include "gamelogic/Fishka.h"
#include "gamelogic/FishkaScene.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/InGameScene.h"
#include "gamelogic/NumBlownFishkasDisplayer.h"
#include "gamelogic/ParabolicMover.h"
#include "gamelogic/Piggie.h"
#include "gamelogic/PlayerRotator.h"
#include "gamelogic/ScoreDisplayer.h"
#include "gamelogic/TextDisplayer.h"
#include "platform/hgefont.h"

namespace
{
// The level's picture lies above the pieces and below the displays (12).
const float LEVEL_BG_Z = 11.0f;
// Above the level's picture, below the displays.
const float PANEL_PICTURE_Z = 11.5f;
// The high-score display shows this fixed figure.
const int HI_SCORE = 9999999;

const Vector2& ScreenSize()
{
    return g_app->GetEngineConfig()->GetDefaultScreenSize();
}

// The pieces a level leaves behind, besides the flights and effects the scene kills.
bool IsLevelPiece(Obj* o)
{
    return dynamic_cast<Fishka*>(o) || dynamic_cast<BonusGame1Fishka*>(o);
}

bool CompareZ(const Fishka* a, const Fishka* b)
{
    return a->GetZ() < b->GetZ();
}

// Spreads the pieces in their present order from base up to, but not reaching, base + 1: four
// pieces from base 3 get 3.0, 3.25, 3.5 and 3.75. With an empty list n is 0, but the loop does not
// run, so nothing is divided by it.
void AssignZ(const std::vector<Fishka*>& pieces, float base)
{
    const float n = static_cast<float>(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        pieces[i]->SetZ(base + static_cast<float>(i) / n);
}
} // namespace

// The default scene is bound to m_panel while its pointers are still null and sees them once
// CreatePanel fills them in. The statistics take *m_scene, so m_scene has to stay declared before
// m_stats in the class, as members are initialised in the order of declaration.
InGameWorld::InGameWorld(ObjContainer& container, std::unique_ptr<FieldConfig> board, const ConfigSection* layout,
                         std::unique_ptr<FishkaScene> scene)
    : m_container(container), m_fieldConfig(std::move(board)),
      m_scene(scene ? std::move(scene) : std::make_unique<InGameScene>(m_panel)),
      m_stats(std::make_unique<FieldStats>(&container, *m_scene)), m_tuning(GameCfg())
{
    Player& player = ThePlayer();
    if (!player.IsGameCompleted())
        m_levelProps = FieldLevelProps(player.GetCurLevelProps());
    FieldHost* host = this;
    m_field = std::make_unique<Field>(*m_fieldConfig, host, m_stats.get());
    m_field->SetPos(GameCfg().FieldOffset);
    CreateRotators();
    if (layout)
        CreatePanel(*layout);
    // Comes last because it copies the pointers that CreateRotators and CreatePanel have just set;
    // published earlier, the globals would miss them.
    PublishGlobals();
}

InGameWorld::~InGameWorld()
{
    // The pieces and rotators were given a plain pointer to m_field, so they go while the board,
    // the statistics and the globals still exist. This empties the caller's whole container, not
    // just what the world added.
    m_container.Clear();
    ClearGlobals();
}

// The one place that writes the globals naming the world's objects; a world without the
// screen's panel leaves the panel's globals null.
void InGameWorld::PublishGlobals()
{
    g_fishkaScene = m_scene.get();
    g_cursorRotator = m_cursorRotator;
    g_mainRotator = m_mainRotator;
    g_piggie = m_panel.piggie;
    g_scoreDisplayer = m_panel.score;
    g_maxComboDisplayer = m_panel.maxCombo;
    g_numBlownFishkasDisplayer = m_panel.numBlown;
}

void InGameWorld::ClearGlobals()
{
    g_fishkaScene = nullptr;
    g_cursorRotator = g_mainRotator = nullptr;
    g_piggie = nullptr;
    g_scoreDisplayer = g_maxComboDisplayer = nullptr;
    g_numBlownFishkasDisplayer = nullptr;
}

void InGameWorld::CreateRotators()
{
    m_cursorRotator = new PlayerRotator(m_field.get());
    m_container.AddObj(m_cursorRotator);
    m_mainRotator = new PlayerRotator(m_field.get());
    m_container.AddObj(m_mainRotator);
    m_cursorRotator->CarryAlong(*m_mainRotator);
}

void InGameWorld::CreatePanel(const ConfigSection& section)
{
    // Every key is read before anything is made, so a bad one leaves nothing behind.
    const SectionKeys s(section);
    m_piggiePos = s.Pos("PiggiePos");
    const float piggieScale = s.Scale("PiggieScale");
    const std::string backImg = s.Picture("BackImg");
    const std::string labelsImg = s.Picture("HudLabelsImg");
    const std::string stripeBackImg = s.Picture("StarStripeBackImg");
    const std::string stripeImg = s.Picture("StarStripeImg");
    const Vector2 labelsPos = s.Pos("HudLabelsPos");
    const Vector2 stripePos = s.Pos("StarStripePos");
    const Vector2 stripeSize = GetSize(section, "StarStripeSize", std::max(ScreenSize().x, ScreenSize().y));
    const Vector2 starPos = s.Pos("StarAnimPos");
    const Vector2 scorePos = s.Pos("ScoreWndPos");
    const Vector2 maxComboPos = s.Pos("MaxComboWndPos");
    const Vector2 hiScorePos = s.Pos("HiScoreWndPos");
    const Vector2 levelPos = s.Pos("LevelWndPos");

    // Depth 0 keeps the backdrop under the pieces, which ReorderZAroundCell numbers from 1
    // upwards.
    auto* back = new StaticSpriteObj(backImg, ZERO_VECTOR, ScreenSize());
    back->SetZ(0.0f);
    m_container.AddObj(back);

    // The pig is two objects at one place and scale. The back one is made first because the front
    // one takes it in its constructor, and m_panel keeps the front one, which gets the arrivals
    // and pokes.
    auto* backPig = new Piggie(nullptr);
    backPig->SetPos(m_piggiePos);
    backPig->SetScale(piggieScale);
    m_container.AddObj(backPig);
    m_panel.piggie = new Piggie(backPig);
    m_panel.piggie->SetPos(m_piggiePos);
    m_panel.piggie->SetScale(piggieScale);
    m_panel.piggie->SetRows({Piggie::STATE_IDLE, Piggie::STATE_BINGO, Piggie::STATE_POKE});
    m_container.AddObj(m_panel.piggie);

    // The names of the figures and the stripe's empty bar, under the displays.
    AddPanelPicture(labelsImg, labelsPos, ZERO_VECTOR);
    AddPanelPicture(stripeBackImg, stripePos, stripeSize);

    m_panel.score = new ScoreDisplayer();
    m_panel.score->SetPos(scorePos);
    m_container.AddObj(m_panel.score);
    m_panel.maxCombo = new ScoreDisplayer();
    m_panel.maxCombo->SetPos(maxComboPos);
    m_container.AddObj(m_panel.maxCombo);
    // No pointer to this display is kept, so its figure stays as set here.
    auto* hiScore = new ScoreDisplayer();
    hiScore->SetPos(hiScorePos);
    hiScore->SetScore(HI_SCORE);
    m_container.AddObj(hiScore);

    m_levelText = new TextDisplayer();
    m_levelText->SetPos(levelPos);
    m_container.AddObj(m_levelText);

    m_panel.numBlown = new NumBlownFishkasDisplayer(g_app->GetHge(), stripeImg, stripeSize, starPos);
    m_panel.numBlown->SetPos(stripePos);
    m_container.AddObj(m_panel.numBlown);
}

// A size of ZERO_VECTOR means the picture's own size. That is known only once the sprite exists,
// so it is made first and then moved, its position being its centre: a 200 by 40 picture with its
// top left at (10, 20) is put at (110, 40).
void InGameWorld::AddPanelPicture(const std::string& path, const Vector2& topLeft, const Vector2& size)
{
    auto* picture =
        size == ZERO_VECTOR ? new StaticSpriteObj(path, ZERO_VECTOR) : new StaticSpriteObj(path, topLeft, size);
    if (size == ZERO_VECTOR)
        picture->SetPos(topLeft + picture->GetSize() * 0.5f);
    picture->SetZ(PANEL_PICTURE_Z);
    m_container.AddObj(picture);
}

// ---- The sublevel ----

void InGameWorld::SetCallbacks(bool (*tutorial)(int type, bool appeared), void (*trophy)(int type))
{
    m_field->SetTutorialCallback(tutorial);
    m_stats->SetTrophyCallback(trophy);
}

void InGameWorld::Update(float dt)
{
    m_field->Update(dt);
}

void InGameWorld::StartLevel(const LevelProps& level, int baseScore)
{
    m_levelProps = FieldLevelProps(level);
    m_stats->Reset(baseScore);
    m_bleskWaveTimer = GameCfg().TimeoutForBleskWave;
    if (!m_panel.numBlown)
        return;
    m_panel.numBlown->SetMax(level.MaxNumBlownFishkas);
    // The level picture is made only when there is none and lasts until OnLeft, so a further
    // StartLevel before that keeps the one already shown.
    if (!m_levelBg)
    {
        m_levelBg = new StaticSpriteObj(level.LevelBg, ZERO_VECTOR, ScreenSize());
        m_levelBg->SetZ(LEVEL_BG_Z);
        m_container.AddObj(m_levelBg);
    }
}

void InGameWorld::ResetLevel(int level, int sublevel)
{
    // The old pieces must be killed before RefillField, since the new ones land in this same
    // container and would otherwise be killed with them.
    for (Obj* o : m_container)
        if (o->IsAlive() && IsLevelPiece(o))
            o->Kill();
    // Flights, banners, pair links, outlines and rays go with them.
    InGameScene::KillLevelEffects(m_container);
    KillBonusGame();
    RefillField();
    if (m_levelText)
    {
        char text[32];
        snprintf(text, sizeof text, "%d-%d", level, sublevel);
        m_levelText->SetText(text);
    }
    // The cached answer was about the pieces just killed, so the next query has to look at the new
    // ones.
    m_allIdleDirty = true;
}

void InGameWorld::RefillField()
{
    m_field->FillRandomNoGroups();
    m_field->CreateFishkas();
}

void InGameWorld::OnLeft()
{
    // Clearing the pointer is what lets the next StartLevel make a picture for its own level.
    if (m_levelBg)
    {
        m_levelBg->Kill();
        m_levelBg = nullptr;
    }
    m_field->ResetBombSound();
    KillBonusGame();
}

bool InGameWorld::IsLevelGoalReached() const
{
    return m_stats->IsLevelGoalReached();
}

bool InGameWorld::IsOutOfMoves()
{
    // The order matters: a hint is searched for only on a board at rest, so a board without moves
    // in the middle of a turn is not reported as stuck.
    return AreAllFishkasIdle() && m_field->FindHint().IsEmpty();
}

void InGameWorld::StartNoMovesRefill()
{
    // Refills nothing itself: it ends the combo, pauses the bomb sound and starts the final
    // sparkle on each live piece. RefillField is the separate step that makes new pieces.
    m_stats->ResetCombo();
    m_field->PauseBombSound();
    StartFinalBleskAll();
}

void InGameWorld::EndSublevel()
{
    m_field->PauseBombSound();
    m_cursorRotator->Detach(false);
}

bool InGameWorld::FindHint(Hint& hint)
{
    // When there is no move, hint is left as the caller passed it.
    const RotationMove& move = m_field->FindHint();
    if (move.IsEmpty())
        return false;
    hint.pos = m_field->GetCellPos(move.GetCentre());
    hint.steps = move.GetSteps();
    hint.pieceDir = move.GetPieceDir();
    return true;
}

void InGameWorld::ApplyHintPenalty()
{
    m_stats->ApplyHintPenalty();
}

void InGameWorld::PauseBombSound()
{
    m_field->PauseBombSound();
}

void InGameWorld::ResumeBombSound()
{
    m_field->ResumeBombSound();
}

void InGameWorld::DetachRotators(bool notifyField)
{
    // ReleaseRings passes true after a group was found; the other places here that let go of the
    // cursor ring pass false.
    m_cursorRotator->Detach(notifyField);
    m_mainRotator->Detach(notifyField);
}

// ---- The pieces ----

bool InGameWorld::AreAllFishkasIdle()
{
    // At rest, not just idle: a landed turn's group is still to blow.
    if (!m_field->IsAtRest())
    {
        // Any query made during motion drops the cached answer, so the pieces are looked at again
        // once the board has come to rest.
        m_allIdleDirty = true;
        m_allIdle = false;
        return false;
    }
    // The flag is cleared only after a full walk found each live piece standing, so a clean flag
    // goes with a stored true. A walk that meets a moving piece returns early and leaves the flag
    // set, and the next call walks again.
    if (!m_allIdleDirty)
        return m_allIdle;
    m_allIdle = false;
    for (Obj* o : m_container)
        if (auto* f = dynamic_cast<Fishka*>(o); f && f->IsAlive() && f->GetMoveState() != Fishka::STANDING)
            return false;
    m_allIdleDirty = false;
    m_allIdle = true;
    return true;
}

// There is no IsAlive test here, unlike in the other walks: a killed piece still counts until the
// container has dropped it.
bool InGameWorld::NoFishkasLeft()
{
    for (Obj* o : m_container)
        if (dynamic_cast<Fishka*>(o))
            return false;
    return true;
}

// Callers get a list of their own, so they do not walk the container while the pieces act.
// StartFinalBleskAll, DropAllFishkas, StartBleskWave and FindFishkaAt share m_candidates for this,
// so none of them may run inside another's loop.
void InGameWorld::CollectFishkas(std::vector<Fishka*>& out)
{
    out.clear();
    for (Obj* o : m_container)
        if (auto* f = dynamic_cast<Fishka*>(o); f && f->IsAlive())
            out.push_back(f);
}

void InGameWorld::StartFinalBleskAll()
{
    CollectFishkas(m_candidates);
    for (Fishka* f : m_candidates)
        f->StartFinalBlesk();
}

void InGameWorld::DropAllFishkas()
{
    CollectFishkas(m_candidates);
    for (Fishka* f : m_candidates)
        f->FallOffScreen();
}

void InGameWorld::StartBleskWave()
{
    CollectFishkas(m_candidates);
    for (Fishka* f : m_candidates)
    {
        // The delay grows with x + y, so the sparkle crosses the board as a diagonal front. At a
        // BleskWaveSpeed of 10, cells (2, 3) and (4, 1) both get 0.5, and cell (0, 0) gets 0.
        const Pointi c = m_field->GetCellAt(f->GetPos(), Field::CELL_RADIUS);
        f->SetBleskTimeout(static_cast<float>(c.x + c.y) / GameCfg().BleskWaveSpeed);
    }
}

Fishka* InGameWorld::FindFishkaAt(const Vector2& p)
{
    // A hit lies strictly within half a cell of a piece's centre: with a cell size of 60, a point
    // 29 away counts and one 30 away does not. Moving pieces cannot be picked.
    m_candidates.clear();
    const float radius = GameCfg().FieldCellSize * 0.5f;
    for (Obj* o : m_container)
    {
        auto* f = dynamic_cast<Fishka*>(o);
        if (f && f->IsAlive() && f->GetMoveState() == Fishka::STANDING && (f->GetPos() - p).Length() < radius)
            m_candidates.push_back(f);
    }
    if (m_candidates.empty())
        return nullptr;
    // The first of the highest: max_element keeps the earliest of equal ones.
    return *std::max_element(m_candidates.begin(), m_candidates.end(), CompareZ);
}

Fishka* InGameWorld::GetLiveFishka(int id)
{
    // A null from the lookup passes through the cast as null, so the caller gets one answer for an
    // object that is absent, of another type or dead.
    auto* f = dynamic_cast<Fishka*>(m_container.GetEntityByObjId(id));
    return f && f->IsAlive() ? f : nullptr;
}

// Lifts the ring about to be turned above the rest. The cell and its direct neighbours (distance 0
// or 1) end up between 3 and 4 and all other live pieces between 1 and 2, so no far piece can
// cover a near one, and both bands stay below the level picture at 11.
void InGameWorld::ReorderZAroundCell(const Pointi& cell)
{
    m_nearFishkas.clear();
    m_farFishkas.clear();
    for (Obj* o : m_container)
    {
        auto* f = dynamic_cast<Fishka*>(o);
        if (!f || !f->IsAlive())
            continue;
        if (HexDistance(cell, m_field->GetCellAt(f->GetPos(), Field::CELL_RADIUS)) <= 1)
        {
            f->SetZAroundCell(cell);
            m_nearFishkas.push_back(f);
        }
        else
            m_farFishkas.push_back(f);
    }
    // The sort must come before AssignZ, which numbers by list order and overwrites the old
    // depths. It is stable so that pieces of equal depth keep their container order instead of
    // swapping from one grab to the next.
    std::stable_sort(m_farFishkas.begin(), m_farFishkas.end(), CompareZ);
    std::stable_sort(m_nearFishkas.begin(), m_nearFishkas.end(), CompareZ);
    AssignZ(m_farFishkas, 1.0f);
    AssignZ(m_nearFishkas, 3.0f);
}

// ---- The rings under the mouse ----

bool InGameWorld::CanTakeRingAround(const Fishka& f) const
{
    return m_field->IsValidCell(m_field->GetCellAt(f.GetPos(), Field::CELL_RADIUS)) && m_field->IsIdle() &&
           f.GetCode() != ELEM_GOLDEN;
}

void InGameWorld::ShowRingOver(Fishka* hovered)
{
    // A null piece, meaning nothing is hovered, takes the ring away just as a piece that cannot be
    // turned does.
    if (!hovered || !CanTakeRingAround(*hovered))
    {
        m_cursorRotator->Detach(false);
        return;
    }
    m_cursorRotator->SetAngle(0.0f);
    m_cursorRotator->SetPos(hovered->GetPos());
    m_cursorRotator->Show();
}

bool InGameWorld::BlowIfGolden(Fishka& pressed)
{
    // True means the press is used up. GrabRingAround refuses golden pieces, so this is the way a
    // press reaches them.
    if (pressed.GetCode() != ELEM_GOLDEN)
        return false;
    pressed.OnClicked();
    return true;
}

bool InGameWorld::GrabRingAround(Fishka& pressed)
{
    // The hover has put the ring over the piece; it takes the pieces around its own place.
    if (!CanTakeRingAround(pressed) || !m_cursorRotator->Attach(pressed.GetPos()))
        return false;
    // The grabbed pieces are about to leave their places, while the cached answer may still say
    // that all stand.
    m_allIdleDirty = true;
    pressed.OnClicked();
    ReorderZAroundCell(m_field->GetCellAt(pressed.GetPos(), Field::CELL_RADIUS));
    // The second ring joins in only if it is already on the board, and takes the pieces around its
    // own place. Its result is not looked at: the grab counts as soon as the cursor ring has its
    // pieces.
    if (m_mainRotator->IsShown())
        m_mainRotator->Attach(m_mainRotator->GetPos());
    return true;
}

void InGameWorld::DragRings(const Vector2& delta)
{
    m_cursorRotator->OnMouseMove(delta);
    m_mainRotator->OnMouseMove(delta);
}

bool InGameWorld::ReleaseRings()
{
    // Both try, whichever found the group.
    const bool cursorFound = m_cursorRotator->TryRelease();
    const bool mainFound = m_mainRotator->TryRelease();
    if (cursorFound || mainFound)
    {
        // One group is enough to let go of both rings. With none, both are turned back instead,
        // and IsRingReleased tells from the cursor ring's state when it has let go.
        DetachRotators(true);
        return true;
    }
    m_cursorRotator->RotateBack();
    m_mainRotator->RotateBack();
    return false;
}

bool InGameWorld::IsRingReleased() const
{
    return m_cursorRotator->GetState() == PlayerRotator::STATE_DETACHED;
}

// ---- Sparkles, the pig and the bonus game ----

void InGameWorld::UpdateBlesk(float dt, Fishka* hovered)
{
    // This timer runs only while a piece is hovered and keeps its value in between, so moving from
    // one piece to another does not restart the wait.
    if (hovered)
    {
        m_bleskTimer -= dt;
        if (m_bleskTimer < 0.0f)
        {
            m_bleskTimer = GameCfg().TimeoutBetweenFishkaBlesk;
            hovered->ShowBlesk();
        }
    }
    // Any motion puts the wave's wait back to full, so it needs one unbroken rest: with a timeout
    // of 5, a move after 4 seconds of rest means waiting the whole 5 again.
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

void InGameWorld::HoldBlesk()
{
    m_bleskTimer = GameCfg().TimeoutBetweenFishkaBlesk;
    m_bleskWaveTimer = GameCfg().TimeoutForBleskWave;
}

void InGameWorld::SparkleHovered(Fishka& hovered)
{
    // Sparkles at once and restarts the hover timer, so that UpdateBlesk does not add a second
    // sparkle right after it.
    hovered.ShowBlesk();
    m_bleskTimer = GameCfg().TimeoutBetweenFishkaBlesk;
}

void InGameWorld::PokePiggieAt(const Vector2& p)
{
    if (m_panel.piggie && m_panel.piggie->IsUnder(p))
        m_panel.piggie->Poke();
}

void InGameWorld::StartBonusGame(const LevelProps& level)
{
    m_bonusGameField = new BonusGame1Field(m_stats.get(), level);
    m_container.AddObj(m_bonusGameField);
}

void InGameWorld::KillBonusGame()
{
    // ResetLevel and OnLeft call this whether or not a bonus game was started, hence the null
    // test.
    if (!m_bonusGameField)
        return;
    m_bonusGameField->Kill();
    m_bonusGameField = nullptr;
}

bool InGameWorld::IsBonusGameOver() const
{
    // Valid only between StartBonusGame and KillBonusGame, as the pointer is null otherwise; the
    // same holds for IsBonusGameWon. ResetLevel and OnLeft end that span too.
    return m_bonusGameField->IsOver();
}

bool InGameWorld::IsBonusGameWon() const
{
    return m_bonusGameField->IsWon();
}

InGameWorld::SublevelResult InGameWorld::GetSublevelResult() const
{
    // The figures are read from the live statistics and board, so they must be fetched before
    // StartLevel resets the one or ResetLevel refills the other.
    SublevelResult result;
    result.score = m_stats->GetTargetScore();
    result.combo = m_stats->GetCombo();
    result.totalCombo = m_stats->GetTotalCombo();
    result.numBombs = m_field->GetExtraCount(EXTRA_BOMB);
    result.numOnecolored = m_field->GetExtraCount(EXTRA_ONECOLORED);
    return result;
}

bool InGameWorld::CatchBonusFishkasAt(const Vector2& p)
{
    // A point outside the bonus field is turned down before any piece is tried; inside it,
    // catching at least one piece gives true.
    if (!GameCfg().BonusGame1FieldBounds.Contains(p))
        return false;
    return BonusGame1Field::ClickFishkas(m_container, p) > 0;
}

// ---- Debug ----

void InGameWorld::DebugAddBlownFishkas(int n)
{
    m_stats->AddBlownFishkaDebug(n);
}

void InGameWorld::DebugAddCombo(int n)
{
    m_stats->AddCombo(n);
}

void InGameWorld::DebugForceExtraElem(int kind)
{
    m_field->ForceExtraElem(kind);
}

void InGameWorld::RenderDebugInfo(hgeFont* font)
{
    m_cursorRotator->RenderDebug(font);
    const int mode = GameCfg().FieldDebugMode;
    for (int y = 0; y < m_field->GetHeight(); ++y)
        for (int x = 0; x < m_field->GetWidth(); ++x)
        {
            const Pointi cell(x, y);
            const Vector2 at = m_field->GetCellPos(cell) - Vector2(20.0f, 20.0f);
            const FieldElem elem = m_field->GetElem(cell);
            // Mode 1 writes the cell's coordinates, mode 2 whether it is valid, and mode 3 its
            // code, followed by the kind if it has one: code 3 with kind 2 shows as "3-2", without
            // a kind as "3". Other modes write nothing in the cells.
            if (mode == 1)
                font->printf(at.x, at.y, HGETEXT_LEFT, "%d %d", x, y);
            else if (mode == 2)
                font->printf(at.x, at.y, HGETEXT_LEFT, "%d", m_field->IsValidCell(cell) ? 1 : 0);
            else if (mode == 3 && elem.GetKind() != EXTRA_NONE)
                font->printf(at.x, at.y, HGETEXT_LEFT, "%d-%d", elem.GetCode(), elem.GetKind());
            else if (mode == 3)
                font->printf(at.x, at.y, HGETEXT_LEFT, "%d", elem.GetCode());
        }
    font->printf(150.0f, 10.0f, HGETEXT_LEFT, "%d", AreAllFishkasIdle() ? 1 : 0);
}

// ---- The board's host ----

void InGameWorld::GetFishkas(std::vector<FieldPiece*>& pieces) const
{
    // Appends to the list without clearing it, unlike CollectFishkas, so the caller decides what
    // it starts with.
    for (Obj* o : m_container)
        if (auto* f = dynamic_cast<Fishka*>(o); f && f->IsAlive())
            pieces.push_back(f);
}

FieldPiece* InGameWorld::CreateFishka(int code, const Vector2& pos)
{
    // m_field is set only after Field's constructor has returned, so the board must not ask for
    // pieces from inside it; they would get a null board.
    auto* f = new Fishka(code, m_field.get());
    f->SetPos(pos);
    m_container.AddObj(f);
    return f;
}

void InGameWorld::PairFishkas(FieldPiece* a, FieldPiece* b)
{
    // The casts are unchecked. They hold because GetFishkas and CreateFishka hand the board
    // nothing but Fishka objects; another kind of FieldPiece must not be passed in here.
    InGameScene::AddPair(static_cast<Fishka*>(a), static_cast<Fishka*>(b));
}

void InGameWorld::DetachCursorRotator()
{
    m_cursorRotator->Detach(false);
}

void InGameWorld::ResetFlightSequence()
{
    ParabolicMover::ResetSequence();
}

int InGameWorld::LoadSound(const char* name)
{
    return g_app->GetSoundsServer()->LoadSound(name, true);
}

void InGameWorld::PlaySound(int id, bool loop, bool evenIfPlaying)
{
    g_app->GetSoundsServer()->PlaySound(id, loop, evenIfPlaying);
}

void InGameWorld::StopSound(int id)
{
    g_app->GetSoundsServer()->StopSound(id);
}
