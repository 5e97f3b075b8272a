// Test helper: the whole game loaded as the program loads it, with the in-game
// screen pushed on the player's current level, played at a fixed step by the
// player's mouse.
#pragma once

#include <vector>

#include "framework/EngineConfig.h"
#include "framework/Helpers.h"
#include "framework/MusicServer.h"
#include "gamelogic/Field.h"
#include "gamelogic/FieldStats.h"
#include "gamelogic/Fishka.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/InGameWorld.h"
#include "gamelogic/PlayerRotator.h"
#include "screens/GameFieldWnd.h"
#include "screens/QuilloryLoader.h"
#include "tests/support/GamePlayer.h"
#include "tests/support/GameWorld.h"
#include "tests/support/MainMenuStart.h"

class GameFieldWndWorld : public GameWorld, protected GamePlayer
{
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        // The same boards on every run, whatever ran before in this process.
        SeedRandom(12345);
        m_loader.Load();
        StartPlay();
        screen = static_cast<GameFieldWnd*>(g_gui->GetWindow(WND_GAME_FIELD));
        ASSERT_NE(nullptr, screen);
        Draw(false);
    }

    // From the main menu to the current sublevel.
    virtual void StartPlay() { StartGameFromMenu(); }

    // With draw off a frame only updates the game: what it shows is not looked at, and
    // the software drawing is most of a frame's time.
    void Draw(bool on)
    {
        if (!m_gameFrame)
            m_gameFrame = m_hge->System_GetState(HGE_FRAMEFUNC);
        m_hge->System_SetState(HGE_FRAMEFUNC, on ? m_gameFrame : &UpdateOnlyFrame);
    }

    Field& TheField() { return screen->GetWorld().GetField(); }

    // Frames until play runs with every piece standing; false when it never did.
    static bool PlayUntilIdle(int limit = 20 * SECOND) { return FramesUntil(&GamePlayer::ReadyToTurn, limit); }

    Vector2 CellPos(const Pointi& cell) { return TheField().GetCellPos(cell); }
    // The live pieces of the screen, in container order.
    std::vector<Fishka*> Fishkas()
    {
        std::vector<Fishka*> out;
        for (Obj* o : screen->GetObjContainer())
            if (auto* f = dynamic_cast<Fishka*>(o); f && f->IsAlive())
                out.push_back(f);
        return out;
    }
    // The standing piece on the cell, or null.
    Fishka* FishkaAt(const Pointi& cell) { return static_cast<Fishka*>(TheField().GetFishkaAt(cell)); }
    // A board cell whose piece stands and whose ring is full (six neighbours on the board).
    Pointi InnerCell()
    {
        for (int x = 0; x < TheField().GetWidth(); ++x)
            for (int y = 0; y < TheField().GetHeight(); ++y)
            {
                const Pointi c(x, y);
                bool full = TheField().IsValidCell(c);
                for (const Pointi& d : NEIGHBOURS)
                    full = full && TheField().IsValidCell(c + d);
                if (full && FishkaAt(c) && FishkaAt(c)->GetCode() != ELEM_GOLDEN)
                    return c;
            }
        return INVALID_POINT;
    }

    GameFieldWnd* screen = nullptr;

private:
    // As the game's frame, but for the drawing.
    static bool UpdateOnlyFrame()
    {
        const float dt = g_app->GetHge()->Timer_GetDelta() * g_app->GetEngineConfig()->GetTimeScale();
        g_app->GetMusicServer()->Update(dt);
        g_gui->Update(dt);
        return false;
    }

    QuilloryLoader m_loader;
    hgeCallback m_gameFrame = nullptr;
};
