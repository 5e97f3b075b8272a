// Test helper: the minigame screen played by mouse as a player plays it, at the
// fixed frame step. It reads which strip stands in which slot and clicks the
// slot's centre on the row, a press and a release a frame each.
#pragma once

#include "framework/Config.h"
#include "framework/GameGui.h"
#include "gamelogic/Minigame/MinigameField.h"
#include "screens/MinigameWnd.h"
#include "tests/support/GameInput.h"

class MinigameClicks
{
public:
    explicit MinigameClicks(MinigameWnd* wnd) : m_wnd(wnd) {}

    MinigameField& Field() const { return m_wnd->GetField(); }

    void ClickSlot(int slot) const
    {
        GameInput::ClickAt(Field().GetPosForPiecePos(static_cast<unsigned>(slot), ZERO_VECTOR));
    }

    // Frames until no strip flies; false when one still did after the limit.
    bool UntilLanded(int limit = 600) const
    {
        for (int i = 0; i < limit && !Field().IsIdle() && !Field().IsComplete(); ++i)
            GameInput::Frames(1);
        return Field().IsIdle() || Field().IsComplete();
    }

    // Two clicks swap the strips of the slots; false when the swap did not land.
    bool Swap(int a, int b) const
    {
        ClickSlot(a);
        ClickSlot(b);
        return UntilLanded();
    }

    // Puts the strips of the first `slots` slots where they belong, left to right (swaps
    // to the right only); the number of swaps, or -1 when one did not land.
    int PutInPlace(int slots) const
    {
        int swaps = 0;
        for (int slot = 0; slot < slots; ++slot)
        {
            if (Field().GetNumPiece(static_cast<unsigned>(slot)) == slot)
                continue;
            int from = slot + 1;
            while (Field().GetNumPiece(static_cast<unsigned>(from)) != slot)
                ++from;
            if (!Swap(slot, from))
                return -1;
            ++swaps;
        }
        return swaps;
    }
    int Solve() const { return PutInPlace(static_cast<int>(Field().GetNumPieces())); }

    // The level's idea, opened over a freshly pushed minigame, closed by its Ok once the
    // screen has faded in; false when it did not open or did not close.
    static bool CloseIdeaInfo(int limit = 600)
    {
        if (!GameInput::FramesUntil([] { return g_gui->GetTopWindowId() == WND_IDEA_INFO && !g_gui->IsFading(); },
                                    limit))
            return false;
        GameInput::ClickAt(g_gui->GetConfig().GetSection("IdeaInfoWnd").GetVector2("BtnOkPos"));
        return GameInput::FramesUntil([] { return g_gui->GetTopWindowId() != WND_IDEA_INFO; }, limit) &&
               g_gui->GetTopWindowId() == WND_MINIGAME;
    }

private:
    MinigameWnd* m_wnd;
};
