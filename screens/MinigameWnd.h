// The minigame that ends every level: the level's picture cut into shuffled
// strips. The player clicks one strip, then another, and the two swap; once the
// picture is whole a pop-up praises it, the end text shows, and Ok completes
// the level and returns to the main menu. Pushed after the last sublevel's
// statistics, or by the main menu when the minigame is pending.
#pragma once

#include "framework/Vector2.h"
#include "framework/Wnd.h"
#include "gamelogic/Minigame/MinigameField.h"

class Button;
class MinigamePiece;
class MinigameTaskDisplayer;
class SimpleAnimatedObj;

class MinigameWnd : public Wnd
{
public:
    enum MinigameState
    {
        STATE_OPENING = 0,
        STATE_PLAYING = 1,
        STATE_COMPLETE = 2,
        STATE_LEAVING = 3,
    };

    // Reads the "MinigameWnd" section; makes the backdrop, the buttons and the character.
    MinigameWnd();
    ~MinigameWnd() override;

    // A fresh push sets up a new game of strips and fades in; back from the completion
    // pop-up the end text shows.
    void Show(Wnd* from) override;
    // The idea picture at the first frame, then the screen's states.
    void Update(float dt) override;
    // Taken whole while the screen does not play.
    bool MouseMove(float x, float y) override;
    // A press selects a strip, a second press on another swaps the two, on the same one drops it.
    bool MouseLButton(bool down) override;
    // Takes the strips and the highlight away.
    void ResetState() override;
    // Puts the strips at their slots under the new screen scale, the highlight back on its strip.
    void OnOptionsChanged() override;
    // The game-menu button (at rest only) and Ok (once the picture is whole).
    void OnControlClicked(Obj* o) override;
    // With the objects', the texts the screen shows at the start and at the end.
    void CollectPictures(std::vector<HTEXTURE>& pictures) const override;

    // The next fresh push skips the idea picture (a minigame resumed from the main menu).
    void ResetIdeaInfoShown() { m_ideaInfoAllowed = false; }
    // The strips in their solved order and the closing flight (debug).
    void SolveMinigame();

    // What tests look at.
    int GetState() const { return m_state; }
    MinigameField& GetField() { return m_field; }
    MinigamePiece* GetSelection() const { return m_pieceSelectObj; }
    int GetSelectedSlot() const { return m_selectedSlot; }
    MinigameTaskDisplayer* GetText() const { return m_text; }
    Button* GetMenuButton() const { return m_menuButton; }
    Button* GetOkButton() const { return m_okButton; }

private:
    void SetupMinigame();
    // Replaces the task or end text.
    void ShowText(bool start);
    void KillText();
    void ShowIdeaInfo();
    // Level completed: the main menu, and the idea picture over it unless the minigame showed it.
    void Leave();
    void ShowIdeaInfoOverMenu();
    void PressSlot(int slot);
    void Select(int slot);
    void DropSelection();
    // The highlight drawn exactly over the strip.
    void PlaceSelection(const MinigamePiece& piece);
    void PlaySound(int sound) const;

    int m_state = STATE_OPENING;
    Button* m_menuButton = nullptr;
    Button* m_okButton = nullptr;
    SimpleAnimatedObj* m_pers = nullptr;
    MinigameField m_field;
    MinigamePiece* m_pieceSelectObj = nullptr;
    MinigameTaskDisplayer* m_text = nullptr;
    int m_selectedSlot = -1;
    Vector2 m_textPos;
    bool m_firstUpdate = true;
    bool m_ideaInfoAllowed = true;
    // The screen scale the strips were laid out for; zero stands for the current one.
    Vector2 m_screenScale = ZERO_VECTOR;
    int m_checkSound;
    int m_flySound;
};
