/*
 * Runs one board piece through its move states, from emerging or falling in, through standing and
 * riding a rotator, to being blown or dropped off the screen. Update advances the current state's
 * timers, and SetMoveState does what entering or leaving a state needs. The piece keeps its own
 * element in m_elem and writes it, or a held mark, into its board cell; the board hears of
 * landings and blown cells through callbacks. Companions such as effects, outlines and the pair
 * link are kept as ids and looked up at each use. A blow goes from Blow through StartBlow and
 * StartBlowMotion to OnBlowFinished, which reports, credits and kills.
 */
#include "gamelogic/Fishka.h"

#include "base/FormattedException.h"
#include "base/MathConstants.h"
#include "framework/Application.h"
#include "framework/EngineConfig.h"
#include "framework/Helpers.h"
#include "framework/ObjContainer.h"
#include "framework/SoundsServer.h"
#include "gamelogic/Field.h"
#include "gamelogic/FieldStats.h"
#include "gamelogic/FishkaScene.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/PlayerRotator.h"

#include <algorithm>
#include <cmath>

namespace
{
// Time from the start of the flight or burst until the cell is reported blown, which may be well
// before the motion ends.
constexpr float BLOWN_REPORT_TIME = 0.1f;
constexpr float ONECOLORED_FADE_TIME = 0.5f;
// Parks a countdown so high that it won't run below zero during a blow.
constexpr float BLOW_DELAY_DONE = 1e6f;
constexpr int FLIGHT_DEPTH_WRAP = 1000;
constexpr float FLIGHT_DEPTH = 15.0f;
constexpr int PITCH_STEP_MAX = Fishka::NUM_PITCHES - 1;
// The colour lists' entry that stands for a white piece.
constexpr int WHITE_TINT_CODE = 8;
constexpr const char* SOUND_FILES[] = {
    nullptr,         nullptr,          "ball_check.ogg", "ball_finish.ogg",     "block_born.ogg",
    "bomb_born.ogg", "white_born.ogg", nullptr,          "golden_die_good.ogg", "golden_die_bad.ogg"};
const Pointi FISHKA_SHAKE_OFFSETS[6] = {{-3, -1}, {0, 0}, {1, -3}, {1, 3}, {3, -1}, {-1, 3}};

} // namespace

// -1 marks a slot without a sound; PlayFishkaSound skips it, so pieces are silent until LoadSounds
// has run.
int Fishka::s_sounds[NUM_SOUNDS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
float Fishka::s_pitchTable[NUM_PITCHES] = {};
int Fishka::s_flightDepthCounter = 0;

// ---- White blink ----

void WhitePulse::Set(bool on, bool fromWhite)
{
    // Asking for the state it is already in changes nothing, so a running cycle isn't restarted.
    if (IsActive() == on)
        return;
    m_value = 0.0f;
    if (!on)
    {
        m_mode = MODE_OFF;
        m_timer = 0.0f;
        return;
    }
    m_mode = fromWhite ? MODE_UNWHITENING : MODE_WHITENING;
    // Either first phase gets the whitening time. Starting from white with whitening 2 s and
    // unwhitening 1 s, the clamp in PhaseValue holds 1 for the first second, then the value fades.
    m_timer = PhaseTime(MODE_WHITENING);
}

void WhitePulse::Update(float dt)
{
    if (m_mode == MODE_OFF)
        return;
    m_timer -= dt;
    const bool runOut = m_timer < 0.0f;
    if (runOut)
        m_timer = 0.0f;
    // Taken while the old mode still holds and with the timer at 0, so a phase ends exactly on its
    // final value before the next begins.
    m_value = PhaseValue();
    if (runOut)
    {
        // Goes one mode up; from MODE_PLAIN the remainder is 0, so the cycle starts again at mode
        // 1.
        m_mode = m_mode % MODE_PLAIN + 1;
        m_timer = PhaseTime(m_mode);
    }
}

float WhitePulse::PhaseTime(int mode)
{
    const GameLogicConfig& cfg = GameCfg();
    switch (mode)
    {
    case MODE_WHITENING:
        return cfg.ExtraWhiteWhiteningTime;
    case MODE_WHITE:
        return cfg.ExtraWhiteWhiteTime;
    case MODE_UNWHITENING:
        return cfg.ExtraWhiteUnwhiteningTime;
    case MODE_PLAIN:
        return cfg.ExtraWhiteNoWhiteTime;
    default:
        ASSERT(!"unknown white pulse mode");
    }
    return 0.0f;
}

float WhitePulse::PhaseValue() const
{
    switch (m_mode)
    {
    case MODE_WHITENING:
        // The timer counts down, so the value rises: with 0.5 s left of 2 s it is 0.75.
        return 1.0f - m_timer / PhaseTime(MODE_WHITENING);
    case MODE_WHITE:
        return 1.0f;
    case MODE_UNWHITENING:
        // Clamped: after a start from white this phase is timed by the whitening time.
        return std::min(m_timer / PhaseTime(MODE_UNWHITENING), 1.0f);
    case MODE_PLAIN:
        return 0.0f;
    default:
        ASSERT(!"unknown white pulse mode");
    }
    return 0.0f;
}

// ---- Construction and resources ----

Fishka::Fishka(int code, Field* field) : m_field(field), m_elem(code, EXTRA_NONE)
{
    m_anim.SetOwner(this);
    GetPitchTable();
    // Set directly and not through SetWhite, so a piece made while the board is white starts out
    // white with no fade.
    m_white = field && field->IsWhiteMode();
    SetLayerLook(LAYER_PIECE, "Fishka", "FishkaGolden", 0);
    SetLayerLook(LAYER_WHITE, "FishkaWhite", "FishkaGolden", 1);
    if (!m_white)
        m_anim.SetAnimAlpha(LAYER_WHITE, 0.0f);
    m_anim.SetModel(LAYER_EFFECT, "FishkaAnimations");
    m_anim.SetAnimation(LAYER_EFFECT, 0, true);
    m_anim.SetModel(LAYER_WRAP, "FishkaAnimations");
    m_anim.SetAnimation(LAYER_WRAP, 4, false);
    m_anim.SetAnimPhase(LAYER_WRAP, 0.0f);
    // ApplyKind and not SetKind, since a piece under construction has no cell to write to.
    ApplyKind(EXTRA_NONE);
    SetScale(GameCfg().FishkaScale);
    SetZ(1.0f);
}

Fishka::~Fishka() = default;

void Fishka::SetLayerLook(int layer, const char* plainModel, const char* goldenModel, int goldenAnim)
{
    const int code = GetCode();
    if (code <= MAX_COLOR_CODE)
    {
        m_anim.SetModel(layer, plainModel);
        m_anim.SetAnimation(layer, code, true);
    }
    else if (code == ELEM_GOLDEN)
    {
        m_anim.SetModel(layer, goldenModel);
        m_anim.SetAnimation(layer, goldenAnim, true);
    }
}

void Fishka::LoadSounds()
{
    // Asked again, the server gives the ids it gave before; a new server (a test's) gives its own.
    SoundsServer* sounds = g_app->GetSoundsServer();
    for (int slot = 0; slot < NUM_SOUNDS; ++slot)
        s_sounds[slot] = SOUND_FILES[slot] ? sounds->LoadSound(SOUND_FILES[slot], true) : -1;
}

const float* Fishka::GetPitchTable()
{
    // A first entry of 0 means the table isn't filled yet; afterwards it is 1. Each entry is a
    // semitone above the one before, so entry 2 is about 1.122.
    if (s_pitchTable[0] == 0.0f)
    {
        const float semitone = std::pow(2.0f, 1.0f / 12.0f);
        s_pitchTable[0] = 1.0f;
        for (int k = 1; k < NUM_PITCHES; ++k)
            s_pitchTable[k] = s_pitchTable[k - 1] * semitone;
    }
    return s_pitchTable;
}

void Fishka::PlayFishkaSound(int slot, float pitch) const
{
    if (s_sounds[slot] != -1 && g_app)
        g_app->GetSoundsServer()->PlaySound(s_sounds[slot], false, true, pitch);
}

// ---- Placement ----

Obj* Fishka::GetCompanion(int id) const
{
    // Null without an id or a container, so callers treat a companion that can't be found as
    // absent.
    return id == INVALID_ID || !GetContainer() ? nullptr : GetContainer()->GetEntityByObjId(id);
}

void Fishka::SetPos(const Vector2& pos)
{
    Obj::SetPos(pos);
    // From now on WriteElemToCell may write to the board.
    m_placed = true;
    if (Obj* extra = GetCompanion(m_extraAnimId))
        extra->SetPos(pos);
    if (Obj* pair = GetPairObj())
        GetFishkaScene().OnPairMoved(pair, this);
}

void Fishka::SetZ(float z)
{
    Obj::SetZ(z);
    // Depths 1 to 4 map onto 5 to 6 in the same order, so a piece at 2.5 has its companion at 5.5.
    // Outside that range, as in flight, the companion stays just 0.001 from its piece.
    if (Obj* extra = GetCompanion(m_extraAnimId))
        extra->SetZ(z >= 1.0f && z <= 4.0f ? (z - 1.0f) / 3.0f + 5.0f : z + 0.001f);
}

void Fishka::OnAdded()
{
    // Waits until the piece is in a container, because the companion that the golden kind creates
    // is looked up through it.
    if (GetCode() == ELEM_GOLDEN)
        SetKind(EXTRA_GOLDEN);
}

void Fishka::Kill()
{
    Obj::Kill();
    if (GetKind() == EXTRA_ROTATOR && g_mainRotator)
    {
        DetachMainRotator();
        g_mainRotator->SetPos(Vector2(-1000.0f, -1000.0f));
    }
    // A blown piece has already given up its companion's id in ReleaseExtraAnim, so the
    // companion's death animation isn't cut short here.
    RemoveExtraAnim();
}

int Fishka::GetPairId() const
{
    return GetPairObj() ? m_pairId : INVALID_ID;
}

Obj* Fishka::GetPairObj() const
{
    return GetCompanion(m_pairId);
}

bool Fishka::IsPlain() const
{
    return GetKind() == EXTRA_NONE && IsColorElem(GetCode());
}

float Fishka::ScreenHeight() const
{
    return g_app->GetEngineConfig()->GetDefaultScreenSize().y;
}

// ---- States ----

void Fishka::SetMoveState(int state)
{
    // Entering the current state again does nothing: FallTo can redirect a falling piece, and a
    // repeated blocked shake keeps its timer.
    if (state == m_moveState)
        return;
    // The main rotator belongs to a standing piece, so it is let go before the piece starts to
    // move.
    if (state != STANDING && GetKind() == EXTRA_ROTATOR)
        DetachMainRotator();
    m_moveState = state;
    SetScale(1.0f);
    switch (state)
    {
    case EMERGING:
        SetScale(0.0f);
        m_emergeTime = 0.0f;
        break;
    case STANDING:
        if (GetKind() == EXTRA_ROTATOR)
            CheckCell();
        break;
    case BLOCKED_SHAKE:
        m_blockedShowTimer = GameCfg().FishkaBlockedShowTime;
        break;
    default:
        break;
    }
}

void Fishka::StartEmerge()
{
    SetMoveState(EMERGING);
}

Pointi Fishka::CellUnder(const Vector2& pos) const
{
    return m_field ? m_field->GetCellAt(pos, Field::CELL_RADIUS) : INVALID_POINT;
}

void Fishka::CheckCell()
{
    if (!g_mainRotator)
        return;
    // Off the board, or over no valid cell, the rotator is let go instead of being placed.
    if (m_field && m_field->IsValidCell(CellUnder(GetPos())))
    {
        g_mainRotator->SetPos(GetPos());
        g_mainRotator->SetAngle(0.0f);
        g_mainRotator->Show();
    }
    else
        DetachMainRotator();
}

// Hidden while the cursor's ring is near enough to share pieces with it.
void Fishka::KeepMainRotator()
{
    if (!g_mainRotator)
        return;
    if (g_cursorRotator && g_cursorRotator->IsShown() &&
        HexDistance(CellUnder(g_cursorRotator->GetPos()), CellUnder(GetPos())) <= 2)
        DetachMainRotator();
    else
        g_mainRotator->Show();
}

void Fishka::DetachMainRotator()
{
    if (g_mainRotator)
        g_mainRotator->Detach(true);
}

void Fishka::SetAnimState(int state)
{
    // A repeated request neither restarts the animation nor plays the sound again.
    if (state == m_animState)
        return;
    m_animState = state;
    switch (state)
    {
    case ANIM_IDLE:
        m_anim.SetAnimation(LAYER_EFFECT, 0, true);
        break;
    case ANIM_TOUCHED:
        m_anim.SetAnimation(LAYER_EFFECT, 1, false);
        break;
    // Only the state changes; the effect begun at the start of the fall plays on to its end.
    case ANIM_LANDED:
        break;
    case ANIM_BLESK:
        PlayFishkaSound(SOUND_BLESK);
        m_anim.SetAnimation(LAYER_EFFECT, 1, false);
        break;
    case ANIM_PRESSED:
        PlayFishkaSound(SOUND_CHECK);
        m_anim.SetAnimation(LAYER_EFFECT, 2, false);
        m_anim.SetAnimScale(LAYER_EFFECT, GameCfg().FishkaTouchedScale);
        break;
    case ANIM_GROUP:
        m_anim.SetAnimation(LAYER_EFFECT, 3, false);
        // A random start in the offset table keeps the pieces of a group from shaking in step.
        m_shakePhase = IntRandom(6);
        m_shakeSteps = 0;
        m_shakeStepTimer = 1.0f / GameCfg().FishkaShakeSpeed;
        break;
    default:
        ASSERT(!"unknown effect state");
    }
}

void Fishka::OnAnimationFinished(int layer, int /*animIndex*/)
{
    // The end of an effect leads back to idle; the other layers' endings are ignored.
    if (layer == LAYER_EFFECT)
        SetAnimState(ANIM_IDLE);
}

// ---- Kinds and companions ----

void Fishka::SetKind(int kind)
{
    ApplyKind(kind);
    // This write is what sets SetKind apart from ApplyKind: the board reads kinds from its cells,
    // so both copies must agree.
    WriteElemToCell(m_elem);
}

void Fishka::ApplyKind(int kind)
{
    m_elem.SetKind(kind);
    switch (kind)
    {
    case EXTRA_ROTATOR:
        CheckCell();
        break;
    case EXTRA_BOMB:
        PlayFishkaSound(SOUND_BOMB_BORN);
        if (m_field)
            m_field->BeginBombSound();
        break;
    case EXTRA_BLOCKED:
        PlayFishkaSound(SOUND_BLOCK_BORN);
        break;
    case EXTRA_WHITE:
        m_pulse.Set(true, m_white);
        PlayFishkaSound(SOUND_WHITE_BORN);
        break;
    case EXTRA_ONECOLORED:
        m_anim.SetModel(LAYER_ONECOLORED, "FishkaOneColor");
        m_anim.SetAnimation(LAYER_ONECOLORED, GetCode(), true);
        // Both one-coloured layers start invisible; UpdateOnecoloredFade brings them in over
        // ONECOLORED_FADE_TIME.
        m_anim.SetAnimAlpha(LAYER_ONECOLORED, 0.0f);
        m_anim.SetModel(LAYER_ONECOLORED_WHITE, "FishkaOneColorWhite");
        m_anim.SetAnimation(LAYER_ONECOLORED_WHITE, 0, true);
        m_anim.SetAnimAlpha(LAYER_ONECOLORED_WHITE, 0.0f);
        m_onecoloredFadeTimer = ONECOLORED_FADE_TIME;
        break;
    default:
        break;
    }
    if (kind == EXTRA_NONE)
        RemoveExtraAnim();
    else
        AddExtraAnim();
}

// A new piece has no cell of its own until it is placed: writing at the origin would
// overwrite whatever cell lies there.
void Fishka::WriteElemToCell(FieldElem elem)
{
    if (!m_field || !m_placed)
        return;
    const Pointi cell = m_field->GetCellAt(GetPos(), Field::CELL_RADIUS);
    if (m_field->IsInside(cell))
        m_field->SetElem(cell, elem);
}

void Fishka::NotifyFieldLanded()
{
    if (m_field)
        m_field->OnFishkaLanded(this);
}

void Fishka::AddExtraAnim()
{
    if (GetKind() == EXTRA_PAIRED)
        return;
    // The id must be stored before SetZ runs, as SetZ finds the companion through it and sets its
    // depth.
    m_extraAnimId = GetFishkaScene().AddExtraAnim(this, GetKind());
    SetZ(GetZ());
    // The white effect is let go at once: without its id the piece neither moves nor kills it, and
    // SetWhite can add another later.
    if (GetKind() == EXTRA_WHITE)
        m_extraAnimId = INVALID_ID;
    else if (GetKind() == EXTRA_ONECOLORED)
        UpdateOneColoredTint(m_white ? 1.0f : 0.0f);
}

void Fishka::RemoveExtraAnim()
{
    if (Obj* extra = GetCompanion(m_extraAnimId))
        extra->Kill();
    m_extraAnimId = INVALID_ID;
}

void Fishka::ReleaseExtraAnim()
{
    if (GetKind() == EXTRA_WHITE)
        return;
    if (Obj* extra = GetCompanion(m_extraAnimId))
        GetFishkaScene().PlayExtraAnimDeath(extra);
    m_extraAnimId = INVALID_ID;
}

void Fishka::UpdateOneColoredTint(float w)
{
    auto* extra = dynamic_cast<SimpleAnimatedObj*>(GetCompanion(m_extraAnimId));
    if (!extra)
        return;
    const std::vector<uint32_t>& colors = GameCfg().OneColoredAnimColors;
    // Colour codes start at 1 and the list at 0. A list too short for the colour is reported as an
    // error in the config file.
    const int index = GetCode() - 1;
    if (index < 0 || index >= static_cast<int>(colors.size()))
        throw FormattedException("config.cfg: OneColoredAnimColors holds %d colours, too few for colour %d",
                                 static_cast<int>(colors.size()), GetCode());
    const uint32_t c = colors[index];
    uint32_t argb = 0;
    // Blends each of the four bytes towards 255 on its own: 101 at w 0.5 becomes 178, and w 1
    // gives full white.
    for (int shift = 0; shift < 32; shift += 8)
    {
        const float x = static_cast<float>((c >> shift) & 0xFF);
        argb |= static_cast<uint32_t>(Clamp(RoundToInt(Lerp(x, 255.0f, w)), 0, 255)) << shift;
    }
    extra->SetAnimColor(0, argb);
}

// ---- Moves ----

void Fishka::FallTo(const Vector2& target, bool fast)
{
    // Closer than 0.1 counts as already there: no fall starts and no landing is reported. It also
    // keeps the direction below from being taken from a zero vector.
    if ((target - GetPos()).LengthSq() < 0.01f)
        return;
    // A piece already falling keeps its speed and fall type and only gets a new target.
    if (m_moveState != FALLING)
    {
        m_fastFall = fast;
        m_fallSpeed = fast ? GameCfg().FastFallInitSpeed : GameCfg().FallInitSpeed;
        SetAnimState(ANIM_TOUCHED);
    }
    SetMoveState(FALLING);
    m_fallTarget = target;
    m_fallDirection = (target - GetPos()).Normalized();
}

void Fishka::FallOffScreen()
{
    ResetShake();
    // Makes UpdateFalling kill the piece at its target, one screen height down, instead of landing
    // it and telling the board.
    m_dropOff = true;
    FallTo(GetPos() + Vector2(0.0f, ScreenHeight()), true);
}

void Fishka::StartFinalBlesk()
{
    // UpdateShake reads this flag: it picks the other shake count and starts the drop once the
    // shaking is over.
    m_shakeThenDrop = true;
    SetAnimState(ANIM_GROUP);
}

void Fishka::StartBlockedShake()
{
    SetMoveState(BLOCKED_SHAKE);
}

void Fishka::ShowBlesk()
{
    SetAnimState(ANIM_BLESK);
}

void Fishka::ShowTouched()
{
    SetAnimState(ANIM_TOUCHED);
}

void Fishka::AttachToRotator(int rotatorId)
{
    m_rotatorId = rotatorId;
    SetMoveState(ROTATING);
    // The cell holds only the mark while m_elem keeps the real colour and kind, ready to be
    // written back.
    WriteElemToCell(FieldElem(ELEM_HELD, EXTRA_NONE));
}

// Without notifyField the cell still takes the element back: a held mark left behind
// would keep the cell out of every group and refill for good.
void Fishka::DetachFromRotator(bool notifyField)
{
    m_rotatorId = INVALID_ID;
    SetMoveState(STANDING);
    if (notifyField)
        NotifyFieldLanded();
    else
        WriteElemToCell(m_elem);
}

void Fishka::SetOrbit(const Vector2& pos, float fraction)
{
    m_orbitActive = true;
    m_orbitPos = pos;
    m_orbitFraction = fraction;
}

void Fishka::ClearOrbit()
{
    m_orbitActive = false;
    m_orbitFraction = 0.0f;
}

void Fishka::SetZAroundCell(const Pointi& cell)
{
    const Vector2 d = GetPos() - m_field->GetCellPos(cell);
    const float a = std::atan2(d.y, d.x) + PI_F;
    const int n = HexDistance(cell, m_field->GetCellAt(GetPos(), Field::CELL_RADIUS));
    // Steps from the cell count first and the angle only breaks ties, as a full turn adds just
    // 0.001 against 0.01 a step. One step away at a equal to pi gives 2 - (0.01 + 0.0005) =
    // 1.9895.
    SetZ(2.0f - (static_cast<float>(n) / 100.0f + a / (2000.0f * PI_F)));
}

void Fishka::SetSoundPitch(int step)
{
    m_pitch = GetPitchTable()[Clamp(step, 0, PITCH_STEP_MAX)];
}

// ---- Groups, shakes and looks ----

void Fishka::ShowGroupLinks()
{
    bool open[6];
    const Pointi cell = m_field->GetCellAt(GetPos(), Field::CELL_RADIUS);
    for (int i = 0; i < 6; ++i)
    {
        const FieldPiece* other = m_field->GetFishkaAt(cell + NEIGHBOURS[i]);
        // A side is open where the neighbour is missing or has another colour, which is where the
        // group ends.
        open[i] = !other || other->GetElem().GetCode() != GetCode();
    }
    // An outline that still exists is kept, so repeated calls don't stack a second one.
    if (!GetCompanion(m_groupOutlineId))
        m_groupOutlineId = GetFishkaScene().AddGroupOutline(this, GetTintCode(), open);
    SetAnimState(ANIM_GROUP);
}

void Fishka::ResetShake()
{
    m_shakePhase = -1;
    m_shakeSteps = 0;
    m_shakeStepTimer = 0.0f;
    if (Obj* outline = GetCompanion(m_groupOutlineId))
        outline->Kill();
    m_groupOutlineId = INVALID_ID;
    // A running blesk or press effect is left to finish; any other effect is cut back to idle.
    if (m_animState != ANIM_BLESK && m_animState != ANIM_PRESSED)
        SetAnimState(ANIM_IDLE);
}

void Fishka::SetWhite(bool on)
{
    if (on == m_white)
        return;
    m_white = on;
    if (on)
    {
        m_whiteningTimer = GameCfg().FishkaWhiteningTime;
        // The piece holds no id for its earlier white effect, so each new whitening adds a fresh
        // one.
        if (GetKind() == EXTRA_WHITE)
            AddExtraAnim();
    }
    else
    {
        m_whiteningTimer = GameCfg().FishkaUnwhiteningTime;
    }
}

// ---- Blows ----

void Fishka::Blow(float delay, bool explode, FieldPiece* onecoloredSource)
{
    ResetShake();
    if (GetKind() == EXTRA_SHIELDED)
        SurviveBlow();
    else
        StartBlow(delay, explode, onecoloredSource);
    // The pair link goes even when the shield has saved the piece.
    if (Obj* pair = GetPairObj())
        GetFishkaScene().StartPairDisappear(pair);
}

void Fishka::SurviveBlow()
{
    // The shield takes the blow: the piece stays, plain, and its cell is its own again.
    PlayFishkaSound(SOUND_KIND2_BLOW);
    SetKind(EXTRA_NONE);
    if (m_field)
        m_field->FishkaHasBlown(CellUnder(GetPos()), true);
}

void Fishka::StartBlow(float delay, bool explode, FieldPiece* onecoloredSource)
{
    FishkaScene& scene = GetFishkaScene();
    FieldStats* stats = GetStats();
    const GameLogicConfig& cfg = GameCfg();
    if (GetKind() == EXTRA_BOMB)
    {
        // Credited as the blow starts and counted as a blown piece of its own; OnBlowFinished adds
        // the piece's score share later.
        if (stats)
            stats->AddBlownFishka(cfg.ScoreForBlowingBomb);
        scene.AddGroupScoreBanner(GetContainer(), cfg.ScoreForBlowingBomb, 0, GetPos());
        if (m_field)
            m_field->EndBombSound();
    }
    else if (GetKind() == EXTRA_ONECOLORED)
    {
        if (stats)
            stats->AddBlownFishka(cfg.ScoreForBlowingOneColored);
        scene.AddGroupScoreBanner(GetContainer(), cfg.ScoreForBlowingOneColored, 0, GetPos());
    }
    else if (GetKind() == EXTRA_GOLDEN && explode)
    {
        PlayFishkaSound(SOUND_GOLDEN_BAD);
    }
    // Switching the pulse off sets its value to 0, so on a board that isn't white the white layer
    // is hidden before the piece leaves.
    m_pulse.Set(false, m_white);
    if (!m_white)
        m_anim.SetAnimAlpha(LAYER_WHITE, m_pulse.GetValue());
    ReleaseExtraAnim();
    m_blowDelay = delay;
    // Parked until the motion starts, so the cell isn't reported while the blow is still waiting
    // out its delay.
    m_blownReportTimer = BLOW_DELAY_DONE;
    m_exploding = explode;
    // Below zero means the burst hasn't begun; StartBlowMotion sets the real time.
    m_blowUpTimer = -1.0f;
    if (auto* source = dynamic_cast<Fishka*>(onecoloredSource))
        scene.AddOnecoloredBlow(this, source);
    SetMoveState(BLOWING);
}

FieldStats* Fishka::GetStats() const
{
    return m_field ? m_field->GetStats() : nullptr;
}

int Fishka::GetFlightColor() const
{
    return IsColorElem(GetCode()) ? GetTintCode() : 0;
}

int Fishka::GetTintCode() const
{
    return m_white ? WHITE_TINT_CODE : GetCode();
}

void Fishka::OnBlowFinished()
{
    ReportBlown();
    FieldStats* stats = GetStats();
    if (GetCode() == ELEM_GOLDEN)
    {
        // A golden piece that completes its flight raises the combo by one, while one that burst
        // gives nothing. Neither adds score or blown count here.
        if (!m_exploding && stats)
            stats->IncCombo();
    }
    else if (stats)
    {
        stats->AddBlownFishka(m_scoreShare);
    }
    if (!m_exploding)
        PlayFishkaSound(SOUND_FINISH, m_pitch);
    Kill();
}

// Once per blow, at the latest when the flight or burst ends: a piece gone unreported
// would hold its column's refill, and the cascade, for ever.
void Fishka::ReportBlown()
{
    if (m_blownReported)
        return;
    m_blownReported = true;
    m_blownReportTimer = NEVER;
    // Uses the position saved at the start of the motion, because a flying piece has left its cell
    // by now. The false says the piece is gone; emerging and shielded pieces, which stay, pass
    // true.
    if (m_field)
        m_field->FishkaHasBlown(m_field->GetCellAt(m_blowPos, Field::CELL_RADIUS), false);
}

void Fishka::OnClicked()
{
    if (GetCode() != ELEM_GOLDEN)
    {
        SetAnimState(ANIM_PRESSED);
        return;
    }
    // A golden piece riding a ring (one turning back, say) or falling has no cell to blow
    // from yet: the click waits until the piece stands.
    if (m_moveState != STANDING)
        return;
    FieldStats* stats = GetStats();
    // Shows the combo as it will be after the flight, when OnBlowFinished adds the step: at a
    // combo of 4 the banner says 5.
    GetFishkaScene().AddGroupScoreBanner(GetContainer(), (stats ? stats->GetCombo() : 0) + 1, 1, GetPos());
    PlayFishkaSound(SOUND_GOLDEN_GOOD);
    if (m_field)
        m_field->BlowGoldenFishka(this);
}

// ---- The frame ----

void Fishka::Update(float dt)
{
    Obj::Update(dt);
    m_anim.Update(dt);
    // Forgets a link whose object is gone, so the old id isn't looked up again.
    if (!GetPairObj())
        m_pairId = INVALID_ID;
    if (IsKilled())
        return;
    UpdateOnecoloredFade(dt);
    if (m_moveState != STANDING)
        m_bleskTimer = NEVER;
    switch (m_moveState)
    {
    case STANDING:
        UpdateStanding(dt);
        break;
    case FALLING:
        UpdateFalling(dt);
        break;
    case EMERGING:
        UpdateEmerging(dt);
        break;
    case ROTATING:
        break;
    case BLOWING:
        UpdateBlowing(dt);
        break;
    case BLOCKED_SHAKE:
        UpdateBlockedShake(dt);
        break;
    default:
        ASSERT(!"unknown move state");
    }
    // A state's update can end the piece, by a drop off the screen or a finished blow, and nothing
    // below should run on it then.
    if (IsKilled())
        return;
    m_pulse.Update(dt);
    UpdateWhitening(dt);
    // Comes after UpdateWhitening because both set the white layer's alpha, and a running pulse
    // must have the last word.
    if (m_pulse.IsActive())
        m_anim.SetAnimAlpha(LAYER_WHITE, m_pulse.GetValue());
    UpdateShake(dt);
}

void Fishka::UpdateOnecoloredFade(float dt)
{
    if (GetKind() != EXTRA_ONECOLORED)
        return;
    m_onecoloredFadeTimer = std::max(m_onecoloredFadeTimer - dt, 0.0f);
    const float a = 1.0f - m_onecoloredFadeTimer / ONECOLORED_FADE_TIME;
    m_anim.SetAnimAlpha(LAYER_ONECOLORED, a);
    if (m_white)
    {
        m_anim.SetAnimAlpha(LAYER_ONECOLORED_WHITE, a);
        // Once the one-coloured layers are fully visible, the ordinary white layer under them is
        // switched off.
        if (m_onecoloredFadeTimer < 0.001f)
            m_anim.SetAnimAlpha(LAYER_WHITE, 0.0f);
    }
}

void Fishka::UpdateEmerging(float dt)
{
    const float emergeTime = GameCfg().EmergeTime;
    m_emergeTime += dt;
    if (m_emergeTime > emergeTime)
    {
        m_emergeTime = emergeTime;
        SetMoveState(STANDING);
        if (m_field)
            m_field->FishkaHasBlown(CellUnder(GetPos()), true);
    }
    // Also runs on the last frame with the time clamped, so the scale ends at FishkaScale rather
    // than at the 1 SetMoveState has just set.
    SetScale(GameCfg().FishkaScale * m_emergeTime / emergeTime);
}

void Fishka::UpdateStanding(float dt)
{
    if (GetKind() == EXTRA_ROTATOR)
        KeepMainRotator();
    m_bleskTimer -= dt;
    if (m_bleskTimer < 0.0f)
    {
        m_bleskTimer = NEVER;
        ShowBlesk();
    }
}

void Fishka::UpdateFalling(float dt)
{
    const GameLogicConfig& cfg = GameCfg();
    const float acceleration = m_fastFall ? cfg.FastFallAcceleration : cfg.FallAcceleration;
    const float maxSpeed = m_fastFall ? cfg.FastFallMaxSpeed : cfg.FallMaxSpeed;
    m_fallSpeed = std::min(m_fallSpeed + acceleration * dt, maxSpeed);
    // Measured along the fall, so a piece that a step left on its target, or a rounding
    // error past it, lands at once instead of falling on for ever.
    const float step = m_fallSpeed * dt;
    if (Dot(m_fallTarget - GetPos(), m_fallDirection) > step)
    {
        SetPos(GetPos() + m_fallDirection * step);
        return;
    }
    // A piece sent off the screen ends here, with no landing sound and no word to the board.
    if (m_shakeThenDrop || m_dropOff)
    {
        Kill();
        return;
    }
    PlayFishkaSound(SOUND_LANDED);
    SetPos(m_fallTarget);
    SetMoveState(STANDING);
    SetAnimState(ANIM_LANDED);
    // Last, so that the board finds the piece on its target and already standing.
    NotifyFieldLanded();
}

void Fishka::UpdateBlowing(float dt)
{
    m_blowDelay -= dt;
    if (m_blowDelay < 0.0f)
        StartBlowMotion();
    // StartBlowMotion may have finished the blow on the spot when no flight could start.
    if (IsKilled())
        return;
    m_blownReportTimer -= dt;
    if (m_blownReportTimer < 0.0f)
        ReportBlown();
    if (m_exploding && m_blowUpTimer >= 0.0f)
        UpdateBlowUp(dt);
}

void Fishka::StartBlowMotion()
{
    const GameLogicConfig& cfg = GameCfg();
    // Parks the delay so that the motion starts only once.
    m_blowDelay = BLOW_DELAY_DONE;
    m_blownReportTimer = BLOWN_REPORT_TIME;
    m_blowPos = GetPos();
    // Gives successive pieces their own depth from 15 up to just below 16: a counter at 250 gives
    // 15.25, and after 999 it starts again at 0.
    SetZ(FLIGHT_DEPTH + static_cast<float>(s_flightDepthCounter) / FLIGHT_DEPTH_WRAP);
    s_flightDepthCounter = (s_flightDepthCounter + 1) % FLIGHT_DEPTH_WRAP;
    // The board's white mode ends as the white piece starts to go, whether it flies or bursts.
    if (GetKind() == EXTRA_WHITE && m_field)
        m_field->SetWhiteMode(false);
    if (m_exploding)
    {
        m_blowUpTimer = cfg.BlowUpTime;
        return;
    }
    FishkaScene& scene = GetFishkaScene();
    scene.OnFlightStarted();
    // If no flight starts, the blow ends at once, so the cell is still reported and the score
    // credited.
    if (!scene.StartFlight(this, cfg.FlyingFishkaTargetPos, cfg.BlowTime))
        OnBlowFinished();
}

void Fishka::UpdateBlowUp(float dt)
{
    const GameLogicConfig& cfg = GameCfg();
    m_blowUpTimer -= dt;
    const bool finished = m_blowUpTimer < 0.0f;
    if (finished)
        m_blowUpTimer = 0.0f;
    // Runs from 1 down to 0 while the piece swells and fades. With FishkaScale 1 and BlowUpScale
    // 2, t 0.25 gives scale 1.75 and alpha 0.25.
    const float t = m_blowUpTimer / cfg.BlowUpTime;
    const float s = cfg.FishkaScale;
    SetScale(Lerp(s * cfg.BlowUpScale, s, t));
    SetAlpha(t);
    if (finished)
        OnBlowFinished();
}

void Fishka::UpdateBlockedShake(float dt)
{
    const GameLogicConfig& cfg = GameCfg();
    m_blockedShowTimer -= dt;
    if (m_blockedShowTimer < 0.0f)
    {
        m_blockedShowTimer = 0.0f;
        SetMoveState(STANDING);
    }
    // The piece grows in the first half and shrinks back in the second. With a show time of 1 and
    // a top scale of 1.2, the timer at 0.75 gives 1.1, at 0.5 gives 1.2 and at 0 gives 1.
    const float h = cfg.FishkaBlockedShowTime / 2.0f;
    const float m = cfg.FishkaBlockedShowMaxScale;
    if (m_blockedShowTimer > h)
        SetScale(Lerp(m, 1.0f, (m_blockedShowTimer - h) / h));
    else
        SetScale(Lerp(1.0f, m, m_blockedShowTimer / h));
}

void Fishka::UpdateWhitening(float dt)
{
    if (!(m_whiteningTimer > 0.0f))
        return;
    const GameLogicConfig& cfg = GameCfg();
    m_whiteningTimer = std::max(m_whiteningTimer - dt, 0.0f);
    // Whitening climbs from 0 to 1 and unwhitening falls from 1 to 0, each over its own configured
    // time.
    const float w =
        m_white ? 1.0f - m_whiteningTimer / cfg.FishkaWhiteningTime : m_whiteningTimer / cfg.FishkaUnwhiteningTime;
    // A one-coloured piece has a white layer of its own, and its companion's tint must fade along
    // with it.
    if (GetKind() == EXTRA_ONECOLORED)
    {
        m_anim.SetAnimAlpha(LAYER_ONECOLORED_WHITE, w);
        UpdateOneColoredTint(w);
    }
    else
    {
        m_anim.SetAnimAlpha(LAYER_WHITE, w);
    }
}

void Fishka::UpdateShake(float dt)
{
    if (m_shakePhase == -1)
        return;
    const GameLogicConfig& cfg = GameCfg();
    m_shakeStepTimer -= dt;
    if (!(m_shakeStepTimer < 0.0f))
        return;
    // The speed is in steps a second: at 20 a step lasts 0.05 s.
    m_shakeStepTimer = 1.0f / cfg.FishkaShakeSpeed;
    ++m_shakeSteps;
    if (m_shakeSteps != (m_shakeThenDrop ? cfg.FishkaNumShakesForNoMoves : cfg.FishkaNumShakes))
        return;
    ResetShake();
    // ResetShake leaves m_shakeThenDrop set, which is how UpdateFalling knows to kill the piece at
    // the bottom.
    if (m_shakeThenDrop)
        FallTo(GetPos() + Vector2(0.0f, ScreenHeight()), true);
}

void Fishka::Render()
{
    Vector2 p = GetPos();
    if (m_shakePhase != -1)
    {
        // Each step moves on by one entry and wraps: phase 4 after 3 steps uses entry 1.
        const Pointi& offset = FISHKA_SHAKE_OFFSETS[(m_shakePhase + m_shakeSteps) % 6];
        p += Vector2(static_cast<float>(offset.x), static_cast<float>(offset.y));
    }
    // The orbit fraction is split between two drawings: the piece's own place gets the fraction
    // and the orbit position the rest, so 0.3 here goes with 0.7 there. Without an orbit the phase
    // is 0 and one drawing is enough.
    m_anim.SetAnimPhase(LAYER_WRAP, m_orbitFraction);
    m_anim.Render(p, GetAngle(), GetScale(), GetAlpha(), -1.0f);
    if (!m_orbitActive)
        return;
    m_anim.SetAnimPhase(LAYER_WRAP, 1.0f - m_orbitFraction);
    m_anim.Render(m_orbitPos, GetAngle(), GetScale(), GetAlpha(), -1.0f);
}
