// Test helper for the story and records windows: the game on the built data at
// an exact step, a profile written as a start reads it (by default a player
// with four finished levels), and the windows built as the loader builds them
// over a plain window that stands for the main menu.
#pragma once

#include <string>

#include "WidgetsWorld.h"
#include "framework/GameGui.h"
#include "framework/Helpers.h"
#include "gamelogic/GameLogic.h"
#include "screens/Button.h"
#include "screens/HighScoresWnd.h"
#include "screens/IdeaInfoWnd.h"
#include "screens/IdeasWnd.h"
#include "screens/StoryWnd.h"
#include "screens/TrophiesWnd.h"
#include "screens/TrophyWnd.h"
#include "tests/support/Files.h"

class RecordsWorld : public WidgetsWorld
{
protected:
    // Four levels finished (rated A, C, B, A) and the fifth's first sublevel to play;
    // the records of those levels, three trophies, every story up to the fifth's shown.
    static constexpr const char* PLAYED_PROFILE = "GlobalIdeaRatingsForLevels = 2 0 1 2\n"
                                                  "GlobalNumLevel = 5\n"
                                                  "GlobalScore = 123456\n"
                                                  "LevelComboScoresForSublevels = \n"
                                                  "LevelMustPlayMinigame = 0\n"
                                                  "LevelNumSublevel = 1\n"
                                                  "MaxCombo = 9\n"
                                                  "MaxGlobalScore = 123456\n"
                                                  "MaxIdeaQuality = 3\n"
                                                  "MaxStoryShownLevel = 5\n"
                                                  "MaxSublevelScore = 7890\n"
                                                  "MinSublevelTime = 75\n"
                                                  "TrophyGained = 1 0 1 0 0 0 1\n"
                                                  "TutorialShown = 1 1 1 1 1 1 1 1 1\n";

    void SetUp() override
    {
        WidgetsWorld::SetUp();
        // Only the screenshots look at the frame.
        EngineTesting::SetDrawing(false);
    }

    static Player& ThePlayer() { return g_gameLogic->GetPlayer(); }

    // A new start on this profile text: the game logic reads it as the program does.
    void StartWithProfile(const std::string& text)
    {
        // Written after the old game logic has written its own.
        RestartLogic([&] { ASSERT_TRUE(WriteFileBytes(ProfileDir() + "profile", text)); });
    }
    // The profile text with one key's value replaced.
    static std::string WithValue(std::string text, const std::string& key, const std::string& value)
    {
        const size_t at = text.find(key + " = ");
        const size_t end = text.find('\n', at);
        return text.replace(at, end - at, key + " = " + value);
    }

    // The windows made in the loader's order, and the stand-in for the menu pushed.
    void BuildWindows()
    {
        g_app->LoadAnimations();
        g_gameLogic->LoadResources();
        g_gui->AddWindow(WND_HIGH_SCORES, new HighScoresWnd());
        g_gui->AddWindow(WND_IDEAS, new IdeasWnd());
        g_gui->AddWindow(WND_IDEA_INFO, new IdeaInfoWnd());
        g_gui->AddWindow(WND_STORY, new StoryWnd());
        g_gui->AddWindow(WND_TROPHIES, new TrophiesWnd());
        g_gui->AddWindow(WND_TROPHY, new TrophyWnd());
        AddHost();
        g_gui->PushWindow(HOST_ID, false, false);
    }

    template <class W> static W* Window(int id) { return static_cast<W*>(g_gui->GetWindow(id)); }
    static const ConfigSection& Section(const char* name) { return g_gui->GetConfig().GetSection(name); }

    // Opens the window over the menu and waits until it takes input.
    static bool Open(int id)
    {
        g_gui->PushWindow(id, false, false);
        return UntilShown(id);
    }
    static bool UntilShown(int id)
    {
        Wnd* wnd = g_gui->GetWindow(id);
        return FramesUntil([wnd] { return wnd->IsShown() && !g_gui->IsFading(); }, 100);
    }
    // Frames until the window has left the stack; true when it did.
    static bool UntilClosed(int id)
    {
        return FramesUntil([id] { return g_gui->GetTopWindowId() != id; }, 200);
    }
};
