/*
 * Runs the strip-swapping game as a small state machine. A fresh Show deals the strips and starts
 * the fade, and Update then moves the state from opening to playing, to complete once the field
 * reports a whole picture, and on from leaving to the main menu. Mouse presses reach the strips
 * only while the field is at rest. The selected slot and the highlight object are set and dropped
 * together, and the other methods rely on that pairing.
 */
#include "screens/MinigameWnd.h"

#include "base/FormattedException.h"
#include "framework/Application.h"
#include "framework/Config.h"
#include "framework/EngineConfig.h"
#include "framework/GameGui.h"
#include "framework/MusicServer.h"
#include "framework/RenderEntity.h"
#include "framework/ScreenOptions.h"
#include "framework/SoundsServer.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/Minigame/MinigamePiece.h"
#include "screens/Button.h"
#include "screens/IdeaInfoWnd.h"
#include "screens/MainMenuWnd.h"
#include "screens/MinigameTaskDisplayer.h"

namespace
{
// The layers from back to front: strips at rest on 1, the two swapping strips on 2 and 3, the
// highlight on 4, then buttons, character and text.
const float STRIP_Z = 1.0f;
const float SWAP_LEFT_Z = 2.0f;
const float SWAP_RIGHT_Z = 3.0f;
const float SELECTION_Z = 4.0f;
const float BUTTON_MADE_Z = 20.0f;
const float FRONT_Z = 6.0f; // buttons and the character
const float TEXT_Z = 7.0f;

Button* MakeButton(const std::string& path, const Vector2& pos)
{
    auto* button = new Button(path, pos, BUTTON_MADE_Z, true);
    button->SetZ(FRONT_Z);
    return button;
}
} // namespace

MinigameWnd::MinigameWnd()
    : Wnd("MinigameWnd", false), m_field(&GetObjContainer(), SWAP_LEFT_Z, SWAP_RIGHT_Z),
      m_textPos(Keys().Pos("MinigameTextPos")), m_checkSound(g_app->GetSoundsServer()->LoadSound("ball_check.ogg")),
      m_flySound(g_app->GetSoundsServer()->LoadSound("ball_fly.ogg"))
{
    const SectionKeys keys = Keys();
    AddObj(new StaticSpriteObj(keys.Picture("Image"), ZERO_VECTOR, g_app->GetEngineConfig()->GetDefaultScreenSize()));
    m_field.SetCenter(keys.Pos("MinigameFieldPos"));
    // Each object joins the window as soon as it is made, so a failure further on frees it.
    m_menuButton = MakeButton(GameCfg().BtnMenuPath, keys.Pos("BtnGameMenuPos"));
    AddControl(m_menuButton);
    m_okButton = MakeButton(GameCfg().BtnOkPath, keys.Pos("BtnOkPos"));
    AddControl(m_okButton);
    SetCancelControl(m_menuButton);
    m_pers = new SimpleAnimatedObj("MinigamePersAnims");
    AddObj(m_pers);
    m_pers->SetPos(keys.Pos("PersAnimPos"));
    m_pers->SetScale(keys.Scale("PersAnimScale"));
    m_pers->SetZ(FRONT_Z);
}

MinigameWnd::~MinigameWnd() = default;

// A null window means a fresh push, which resets everything. Any other caller leaves the state,
// the strips and the selection untouched, so a finished game stays finished after its pop-up
// closes.
void MinigameWnd::Show(Wnd* from)
{
    Wnd::Show(from);
    if (from)
    {
        // Back from the game menu or the idea picture: the game goes on as it was.
        if (from->id == WND_MINIGAME_COMPLETE)
            ShowText(false);
        return;
    }
    SetupMinigame();
    // Ok stays disabled until Update sees the whole picture, so the level can't be completed
    // early.
    m_okButton->SetEnabled(false);
    m_state = STATE_OPENING;
    g_gui->FadeIn();
    m_firstUpdate = true;
    g_app->GetMusicServer()->PlayNumber(MUSIC_MAIN_GAME, ThePlayer().GetGlobalNumLevel() - 1, FadeTime(), FadeTime());
}

void MinigameWnd::SetupMinigame()
{
    m_pers->SetAnimation(0, ThePlayer().GetGlobalNumLevel() - 1, true);
    m_field.SetNumPieces(static_cast<unsigned>(ThePlayer().GetCurLevelProps().MinigameNumPieces));
    m_field.Shuffle();
    m_field.CreatePieces(STRIP_Z);
    if (m_pieceSelectObj)
        m_pieceSelectObj->Kill();
    m_pieceSelectObj = nullptr;
    ShowText(true);
    m_selectedSlot = -1;
}

void MinigameWnd::CollectPictures(std::vector<HTEXTURE>& pictures) const
{
    Wnd::CollectPictures(pictures);
    MinigameTaskDisplayer::CollectTextPictures(pictures);
}

void MinigameWnd::ShowText(bool start)
{
    KillText();
    m_text = new MinigameTaskDisplayer(start);
    m_text->SetPos(m_textPos);
    m_text->SetZ(TEXT_Z);
    AddObj(m_text);
}

void MinigameWnd::KillText()
{
    if (m_text)
        m_text->Kill();
    m_text = nullptr;
}

// Both idea picture flags are reset on every update, so a skip asked for through
// ResetIdeaInfoShown holds for one update only. It has to be requested after the last update of
// the previous showing and before the first one of the new push.
void MinigameWnd::Update(float dt)
{
    Wnd::Update(dt);
    if (m_firstUpdate && GameCfg().IdeaInfoInMinigame && m_ideaInfoAllowed)
        ShowIdeaInfo();
    m_firstUpdate = false;
    m_ideaInfoAllowed = true;
    switch (m_state)
    {
    case STATE_OPENING:
        if (!g_gui->IsFading())
            m_state = STATE_PLAYING;
        break;
    case STATE_PLAYING:
        if (m_field.IsComplete())
        {
            // The state changes along with the push, so later updates no longer test the field and
            // the pop-up opens only once.
            m_state = STATE_COMPLETE;
            g_gui->PushWindow(WND_MINIGAME_COMPLETE, false, false);
            m_okButton->SetEnabled(true);
        }
        break;
    case STATE_COMPLETE:
        break;
    case STATE_LEAVING:
        // Leaving waits for the fade to finish and for this window to be on top, so that no window
        // is still lying over it when it is popped.
        if (!g_gui->IsFading() && g_gui->GetTopWindowId() == id)
            Leave();
        break;
    default:
        ASSERT(0);
    }
}

void MinigameWnd::ShowIdeaInfo()
{
    static_cast<IdeaInfoWnd*>(g_gui->GetWindow(WND_IDEA_INFO))->SetIdea(ThePlayer().GetGlobalNumLevel());
    g_gui->PushWindow(WND_IDEA_INFO, true, true);
}

void MinigameWnd::Leave()
{
    g_gui->PopWindow(id);
    ThePlayer().CompleteLevel();
    // The menu's next fresh show sees the level done and turns the planet on.
    static_cast<MainMenuWnd*>(g_gui->GetWindow(WND_MAIN_MENU))->ResetPlanetTimer();
    g_gui->PushWindow(WND_MAIN_MENU, false, false);
    if (!GameCfg().IdeaInfoInMinigame)
        ShowIdeaInfoOverMenu();
}

void MinigameWnd::ShowIdeaInfoOverMenu()
{
    // The level just completed, now that its rating is stored.
    auto* idea = static_cast<IdeaInfoWnd*>(g_gui->GetWindow(WND_IDEA_INFO));
    // CompleteLevel has already moved the player on: after finishing level 3 the current number is
    // 4, and 4 - 1 gives the idea of level 3. ShowIdeaInfo runs before completion and so takes the
    // number as it is.
    idea->SetIdea(ThePlayer().GetGlobalNumLevel() - 1);
    g_gui->PushWindow(WND_IDEA_INFO, false, true);
    // After the last level the story follows at once: the dimmed backdrop stays.
    if (ThePlayer().IsGameCompleted())
        idea->KeepBgOpaqueWhileDematerializing();
}

bool MinigameWnd::MouseMove(float x, float y)
{
    // The base class is called first, so the controls still receive the move in every state, and
    // only the result is forced to true outside play.
    return Wnd::MouseMove(x, y) || m_state != STATE_PLAYING;
}

bool MinigameWnd::MouseLButton(bool down)
{
    // The complete state still lets presses through, because Ok and the menu button are needed
    // then.
    if (m_state != STATE_PLAYING && m_state != STATE_COMPLETE)
        return true;
    if (Wnd::MouseLButton(down))
        return true;
    // Buttons had their chance above. Releases, and presses while strips are moving, never reach
    // the slots.
    if (!down || !m_field.IsIdle())
        return false;
    const int slot = m_field.GetPiecePosAtPoint(GetGameMousePos(), ZERO_VECTOR);
    if (slot >= 0)
        PressSlot(slot);
    return false;
}

// With slot 2 selected, a press on slot 5 starts the swap of 5 and 2, while a press on 2 again
// only plays the check sound. Both ways end with nothing selected.
void MinigameWnd::PressSlot(int slot)
{
    if (m_selectedSlot < 0)
    {
        Select(slot);
        return;
    }
    if (slot != m_selectedSlot)
    {
        PlaySound(m_flySound);
        m_field.StartSwap(slot, m_selectedSlot);
    }
    else
        PlaySound(m_checkSound);
    DropSelection();
}

// Needs a strip in the slot and no highlight yet; PressSlot ensures the latter by coming here only
// when no slot is selected.
void MinigameWnd::Select(int slot)
{
    MinigamePiece* piece = m_field.FindPieceAtSlot(slot);
    if (!piece)
        FailAssertion("MinigameWnd", 170, "piece");
    if (m_pieceSelectObj)
        FailAssertion("MinigameWnd", 172, "!m_pieceSelectObj");
    // The same strip cut from the highlighted picture, drawn over it.
    m_pieceSelectObj = new MinigamePiece(nullptr, ThePlayer().GetCurLevelProps().MinigameSelectPicture,
                                         m_field.GetNumPieces(), piece->GetIndex(), SELECTION_Z);
    PlaceSelection(*piece);
    AddObj(m_pieceSelectObj);
    m_selectedSlot = slot;
    PlaySound(m_checkSound);
}

void MinigameWnd::DropSelection()
{
    if (m_pieceSelectObj)
        m_pieceSelectObj->Kill();
    m_pieceSelectObj = nullptr;
    m_selectedSlot = -1;
}

void MinigameWnd::PlaceSelection(const MinigamePiece& piece)
{
    // The highlight's own vertical offset is taken off, since it is a cut strip like the piece: a
    // strip displayed at y 300 with an offset of 40 puts the position at y 260.
    m_pieceSelectObj->SetPos(piece.GetDisplayPos() - m_pieceSelectObj->GetVerticalOffset());
}

// Relayout needs both the scale the strips were laid out for and the new one, so the new one is
// kept for the next change. The highlight moves last, as it copies the place its strip has just
// been given.
void MinigameWnd::OnOptionsChanged()
{
    const Vector2 newScale = g_app->GetScreenOptions()->GetInvScale();
    m_field.Relayout(m_screenScale, newScale);
    m_screenScale = newScale;
    if (m_selectedSlot < 0)
        return;
    if (!m_pieceSelectObj)
        FailAssertion("MinigameWnd", 302, "m_pieceSelectObj");
    if (MinigamePiece* piece = m_field.FindPieceAtSlot(m_selectedSlot))
        PlaceSelection(*piece);
}

// The highlight is a MinigamePiece too, so the loop kills it with the strips and only its pointer
// needs clearing. Buttons, character and text are not touched by the loop.
void MinigameWnd::ResetState()
{
    for (Obj* o : GetObjContainer())
        if (dynamic_cast<MinigamePiece*>(o))
            o->Kill();
    m_pieceSelectObj = nullptr;
    m_selectedSlot = -1;
    Wnd::ResetState();
}

void MinigameWnd::OnControlClicked(Obj* o)
{
    if (m_state != STATE_PLAYING && m_state != STATE_COMPLETE)
        return;
    if (o == m_menuButton && (m_field.IsIdle() || m_field.IsComplete()))
    {
        // Options may change while the game menu is open, so the scale in force now is noted as
        // the old one for OnOptionsChanged.
        m_screenScale = g_app->GetScreenOptions()->GetInvScale();
        g_gui->PushWindow(WND_GAME_MENU, true, false);
    }
    else if (o == m_okButton && m_okButton->IsEnabled())
    {
        // The new state blocks further clicks during the fade; Update calls Leave when it has
        // ended.
        m_state = STATE_LEAVING;
        g_gui->FadeOut(true);
    }
}

// Only the field is changed here. Update then finds it complete and takes the same path as after a
// win by hand.
void MinigameWnd::SolveMinigame()
{
    if (m_state == STATE_PLAYING)
        m_field.Solve();
}

void MinigameWnd::PlaySound(int sound) const
{
    g_app->GetSoundsServer()->PlaySound(sound, false, true, 1.0f);
}
