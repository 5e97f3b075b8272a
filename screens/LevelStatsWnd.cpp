/*
 * Runs the dialog as a state machine in m_phase: Update counts m_timer down, and each expiry
 * reveals a value and moves one phase on, until the meter has run and the phase rests at
 * PHASE_ALL_SHOWN. An Ok before that jumps there through ShowAll; an Ok after it starts a fade,
 * and Update calls Leave once the fade is over. The pointers to the shown texts and picture double
 * as marks of what is already there, so the timed path and the jump can mix without making a value
 * twice.
 */
#include "screens/LevelStatsWnd.h"

#include "base/FormattedException.h"
#include "framework/Application.h"
#include "framework/Config.h"
#include "framework/FileServer.h"
#include "framework/GameGui.h"
#include "framework/Helpers.h"
#include "framework/Obj.h"
#include "framework/SoundsServer.h"
#include "framework/SpritesServer.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/Ideameter.h"
#include "gamelogic/TextDisplayer.h"
#include "screens/Button.h"
#include "screens/DialogFrame.h"
#include "screens/GameFieldWnd.h"

namespace
{
const float PANEL_Z = 1.0f;
const float BUTTON_Z = 2.0f;
const float SHOWN_Z = 3.0f;
const float MIN_IDEAMETER_TIME = 0.1f;
} // namespace

LevelStatsWnd::LevelStatsWnd()
    : Wnd("LevelStatsWnd", true), m_timeBetweenScores(Keys().Duration("TimeBetweenScores")),
      m_timeForIdeameter(Keys().Duration("TimeForIdeameter")), m_levelTimePos(Keys().Pos("LevelTimePos")),
      m_levelScorePos(Keys().Pos("LevelScorePos")), m_globalScorePos(Keys().Pos("GlobalScorePos")),
      m_levelComboPos(Keys().Pos("LevelComboPos")), m_ideaQualityPos(Keys().Pos("IdeaQualityPos")),
      m_comboForInnovative(static_cast<float>(GameCfg().ComboForInnovative)),
      m_statisticsSound(g_app->GetSoundsServer()->LoadSound("statistics.ogg")),
      m_ideameterSound(g_app->GetSoundsServer()->LoadSound("ideametr.ogg"))
{
    // Each object joins the container as soon as it is made, so a failure further on frees it.
    AddDimmer(*this);
    AddCentredPicture(*this, Keys().Picture("Image"), PANEL_Z);
    m_okButton = new Button(GameCfg().BtnOkPath, Keys().Pos("BtnOkPos"), BUTTON_Z, true);
    AddControl(m_okButton);
    SetDefaultControl(m_okButton);
    SetCancelControl(m_okButton);
    m_ideameter = new Ideameter(g_app->GetHge(), Keys().Picture("IdeameterImg"));
    AddObj(m_ideameter);
    m_ideameter->SetPos(Keys().Pos("IdeameterPos"));
    m_ideameter->SetZ(SHOWN_Z);
}

LevelStatsWnd::~LevelStatsWnd() = default;

void LevelStatsWnd::CollectPictures(std::vector<HTEXTURE>& pictures) const
{
    Wnd::CollectPictures(pictures);
    // Which quality comes up depends on the sublevel played, so the whole range is listed; the
    // loop relies on the quality values being consecutive.
    for (int quality = IDEA_TRIVIAL; quality <= IDEA_INNOVATIVE; ++quality)
        pictures.push_back(g_app->GetSpritesServer()->GetTexture(GameCfg().GetIdeaQualityImagePath(quality)));
}

void LevelStatsWnd::Show(Wnd* from)
{
    Wnd::Show(from);
    // Back from a pop-up above (a trophy won below us): restarting now would replay the
    // reveal, or while leaving, run it behind the black fader waiting for a blind Ok.
    if (from)
        return;
    m_phase = PHASE_WAIT_TIME;
    m_combo = static_cast<float>(ThePlayer().GetLastSublevelMaxCombo());
    m_ideameter->SetValue(0.0f);
    m_timer = m_timeBetweenScores;
}

void LevelStatsWnd::ResetState()
{
    g_app->GetSoundsServer()->StopSound(m_ideameterSound);
    Obj* shown[] = {m_timeText, m_scoreText, m_globalScoreText, m_comboText, m_ideaQuality};
    for (Obj* o : shown)
        if (o)
            o->Kill();
    // The Show methods skip a value whose pointer is set, so a pointer left here would keep that
    // value from appearing at the next opening.
    m_timeText = m_scoreText = m_globalScoreText = m_comboText = nullptr;
    m_ideaQuality = nullptr;
    Wnd::ResetState();
}

bool LevelStatsWnd::IsDue(float dt)
{
    m_timer -= dt;
    return m_timer < 0.0f;
}

void LevelStatsWnd::Update(float dt)
{
    Wnd::Update(dt);
    switch (m_phase)
    {
    case PHASE_WAIT_TIME:
        if (IsDue(dt))
            Reveal(&LevelStatsWnd::ShowTime);
        break;
    case PHASE_WAIT_SCORE:
        if (IsDue(dt))
            Reveal(&LevelStatsWnd::ShowScore);
        break;
    case PHASE_WAIT_GLOBAL_SCORE:
        if (IsDue(dt))
            Reveal(&LevelStatsWnd::ShowGlobalScore);
        break;
    case PHASE_WAIT_COMBO:
        if (!IsDue(dt))
            break;
        ShowCombo();
        // The run lasts in proportion to the combo: with 2 seconds for the meter and 10 as the
        // innovative combo, combo 5 runs 1 second, 20 is held to 2 and 0 is raised to 0.1, which
        // keeps the division by m_runTime in UpdateIdeameter off zero.
        m_runTime = Clamp(m_timeForIdeameter * m_combo / m_comboForInnovative, MIN_IDEAMETER_TIME, m_timeForIdeameter);
        m_timer = m_runTime;
        PlayStatsSound(m_ideameterSound);
        m_phase = PHASE_IDEAMETER;
        break;
    case PHASE_IDEAMETER:
        UpdateIdeameter(dt);
        break;
    case PHASE_ALL_SHOWN:
        break;
    case PHASE_LEAVING:
        // A pop-up pushed above meanwhile closes first: popping now would take it instead.
        if (!g_gui->IsFading() && g_gui->GetTopWindowId() == id)
            Leave();
        break;
    default:
        FailAssertion("LevelStatsWnd", 121, "0");
    }
}

void LevelStatsWnd::Reveal(void (LevelStatsWnd::*show)())
{
    m_timer = m_timeBetweenScores;
    (this->*show)();
    PlayStatsSound(m_statisticsSound);
    // This relies on the phase numbers following the order of the reveal: time, score, global
    // score, then the wait for the combo.
    ++m_phase;
}

float LevelStatsWnd::IdeameterFill() const
{
    // A combo above the innovative one fills the meter and no more.
    return Clamp(m_combo / m_comboForInnovative, 0.0f, 1.0f);
}

void LevelStatsWnd::UpdateIdeameter(float dt)
{
    if (IsDue(dt))
    {
        FinishIdeameter();
        m_phase = PHASE_ALL_SHOWN;
        return;
    }
    // f grows from 0 towards 1 as the timer falls: with a run of 1 second and 0.25 left it is
    // 0.75, so combo 5 reads 4 (3.75 rounded), and with 10 as the innovative combo the meter
    // stands at 0.375.
    const float f = 1.0f - m_timer / m_runTime;
    m_comboText->SetText(IntToString(RoundToInt(f * m_combo)));
    m_ideameter->SetValue(IdeameterFill() * f);
}

void LevelStatsWnd::FinishIdeameter()
{
    // The last running step may stop short of f = 1, and ShowAll can skip the run altogether, so
    // the final values are set outright. ShowCombo must have made the text before this.
    m_comboText->SetText(IntToString(static_cast<int>(m_combo)));
    m_ideameter->SetValue(IdeameterFill());
    ShowIdeaQuality();
    g_app->GetSoundsServer()->StopSound(m_ideameterSound);
    PlayStatsSound(m_statisticsSound);
}

void LevelStatsWnd::OnControlClicked(Obj* o)
{
    if (o != m_okButton || m_phase == PHASE_LEAVING)
        return;
    if (m_phase == PHASE_ALL_SHOWN)
    {
        // Only the fade starts here: the phase makes Update wait for its end, and further clicks
        // are ignored meanwhile.
        m_phase = PHASE_LEAVING;
        g_gui->FadeOut(false);
        return;
    }
    ShowAll();
}

void LevelStatsWnd::ShowAll()
{
    ShowTime();
    ShowScore();
    ShowGlobalScore();
    ShowCombo();
    FinishIdeameter();
    MouseMove(-1.0f, -1.0f);
    m_phase = PHASE_ALL_SHOWN;
}

void LevelStatsWnd::Leave()
{
    g_gui->PopWindow(id);
    Player& player = ThePlayer();
    if (!player.IsLastSublevel())
    {
        // The player moves on first, so that the level is started with the new sublevel as the
        // current one.
        player.NextSublevel();
        static_cast<GameFieldWnd*>(g_gui->GetWindow(WND_GAME_FIELD))->StartLevel();
        return;
    }
    // The player keeps this mark, and the main menu's StartGame goes by it to resume at the
    // minigame instead of the game field.
    player.SetMustPlayMinigame();
    g_gui->PopWindow(WND_GAME_FIELD);
    g_gui->PushWindow(WND_MINIGAME, false, false);
}

TextDisplayer* LevelStatsWnd::MakeText(const Vector2& pos, const std::string& text)
{
    return AddText(*this, pos, SHOWN_Z, text);
}

void LevelStatsWnd::ShowTime()
{
    if (!m_timeText)
        m_timeText = MakeText(m_levelTimePos, FormatTime(ThePlayer().GetLastSublevelTime()));
}

void LevelStatsWnd::ShowScore()
{
    if (!m_scoreText)
        m_scoreText = MakeText(m_levelScorePos, IntToString(ThePlayer().GetLastSublevelScore()));
}

void LevelStatsWnd::ShowGlobalScore()
{
    if (!m_globalScoreText)
        m_globalScoreText = MakeText(m_globalScorePos, IntToString(ThePlayer().GetGlobalScore()));
}

void LevelStatsWnd::ShowCombo()
{
    if (!m_comboText)
        m_comboText = MakeText(m_levelComboPos, "0");
}

void LevelStatsWnd::ShowIdeaQuality()
{
    if (m_ideaQuality)
        return;
    const std::string& path = GameCfg().GetIdeaQualityImagePath(ThePlayer().GetLastSublevelIdeaQuality());
    m_ideaQuality = new StaticSpriteObj(path, m_ideaQualityPos);
    // The configured place is the top-left corner while the sprite is placed by its centre, so
    // half its size is added: corner (100, 50) with a 40 by 20 picture gives (120, 60).
    m_ideaQuality->SetPos(m_ideaQualityPos + m_ideaQuality->GetSize() * 0.5f);
    m_ideaQuality->SetZ(SHOWN_Z);
    AddObj(m_ideaQuality);
}

void LevelStatsWnd::PlayStatsSound(int sound) const
{
    g_app->GetSoundsServer()->PlaySound(sound, false, true, 1.0f);
}
