/*
 * Prepares everything the player sees in two steps, a single loading frame and then the long load
 * behind it. ShowLoadingScreen checks the pictures named by data files before it draws. Load reads
 * the animations, checks that the models are long enough, loads the game's resources and ends in
 * OpenScreens, which creates the windows, links them to their screens and pushes the main menu.
 * All steps work on the shared g_app, g_gui and g_gameLogic, so these must exist before the first
 * call. The checks come early so that broken data stops the start, not a game in progress.
 */
#include "screens/QuilloryLoader.h"

#include "framework/AnimationsServer.h"
#include "framework/Application.h"
#include "framework/GameGui.h"
#include "framework/Log.h"
#include "framework/PictureCheck.h"
#include "framework/SpritesServer.h"
#include "gamelogic/GameLogic.h"
#include "screens/BonusGame1CompleteWnd.h"
#include "screens/BonusGame1InfoWnd.h"
#include "screens/CongratulationsWnd.h"
#include "screens/ContinueLastGameWnd.h"
#include "screens/CreditsWnd.h"
#include "screens/GameFieldWnd.h"
#include "screens/GameMenuWnd.h"
#include "screens/GotTrophyWnd.h"
#include "screens/HighScoresWnd.h"
#include "screens/IdeaInfoWnd.h"
#include "screens/IdeasWnd.h"
#include "screens/LevelBeginWnd.h"
#include "screens/LevelCompleteWnd.h"
#include "screens/LevelStatsWnd.h"
#include "screens/LoadingScreen.h"
#include "screens/MainMenuWnd.h"
#include "screens/MinigameCompleteWnd.h"
#include "screens/MinigameWnd.h"
#include "screens/NoMovesWnd.h"
#include "screens/OptionsWnd.h"
#include "screens/ReadyGoWnd.h"
#include "screens/ReallyQuitWnd.h"
#include "screens/StartNewGameWnd.h"
#include "screens/StoryWnd.h"
#include "screens/TrophiesWnd.h"
#include "screens/TrophyWnd.h"

void QuilloryLoader::ShowLoadingScreen()
{
    // The loading screen shows pictures the tuning names: each is checked before any shows.
    CheckDataPictures();
    // This window is registered here and not in CreateWindows, because it has to show before the
    // resources of the others are loaded.
    g_gui->AddWindow(WND_LOADING, new LoadingScreen());
    g_gui->PushWindow(WND_LOADING, false, false);

    // One frame is drawn by hand: PreRender comes before the scene is opened, and the screen
    // transform is set after the clear and before the windows draw.
    HGE* hge = g_app->GetHge();
    g_gui->PreRender();
    hge->Gfx_BeginScene(0);
    hge->Gfx_Clear(0);
    g_app->ApplyScreenTransform();
    g_gui->Render();
    hge->Gfx_EndScene();

    // The loading window leaves the stack as soon as its frame is drawn, so the main menu is not
    // pushed on top of it later.
    g_gui->PopWindow(WND_LOADING);
}

void QuilloryLoader::Load()
{
    // The animations come first, because the check on the next line asks the models server what it
    // holds.
    g_app->LoadAnimations();
    CheckAnimatedModels();
    g_gameLogic->LoadResources();
    OpenScreens();
}

void QuilloryLoader::OpenScreens()
{
    // Windows are pushed by id, so all of them are registered before the main menu is pushed at
    // the end.
    CreateWindows();
    SetCompanions();
    const int cursorId = g_app->GetSpritesServer()->CreateSprite(GameCfg().CursorPath);
    g_gui->SetCursor(cursorId);
    LOG("Loading finished");
    g_gui->PushWindow(WND_MAIN_MENU, false, false);
}

// The pictures "config.cfg" and "levels.cfg" name are made only when a window or a level
// needs them, some deep in play: each is checked first, named by its file and key.
void QuilloryLoader::CheckDataPictures()
{
    CheckPictures(GameCfg().GetPictures(), "config.cfg");
    const LevelPropsCollection& levels = ThePlayer().GetLevels();
    // Levels count from 1, so the last number is included: with 3 levels the loop checks 1, 2 and
    // 3, and a bad picture of the second is reported under "levels.cfg [Level2]".
    for (int n = 1; n <= levels.GetNumLevels(); ++n)
        CheckPictures(levels.GetLevelProps(static_cast<uint32_t>(n)).GetPictures(),
                      "levels.cfg [Level" + std::to_string(n) + "]");
}

// The models the screens play, with as many animations as they ask of each.
void QuilloryLoader::CheckAnimatedModels()
{
    // The three minigame models hold one animation per level, so a level added to the data needs
    // one more animation in each of them.
    const unsigned numLevels = static_cast<unsigned>(ThePlayer().GetNumLevels());
    g_app->GetAnimatedModelsServer()->CheckModels({
        {"HintDisplayer", 7}, // a turn of -3 to 3 steps
        {"Tutorial", TUTORIAL_NUM_TYPES},
        {"MainMenuTitle", 1},
        {"MinigamePersAnims", numLevels},
        {"MinigameText", numLevels},
        {"MinigameEndText", numLevels},
    });
}

// The windows each screen opens over itself while it shows; the screens themselves follow one
// another through black.
void QuilloryLoader::SetCompanions()
{
    // A window may stand in several lists: the options and credits open over all three screens. A
    // window newly opened over a screen has to be added to that screen's list too.
    g_gui->SetCompanions(WND_MAIN_MENU,
                         {WND_STORY, WND_OPTIONS, WND_CREDITS, WND_HIGH_SCORES, WND_TROPHIES, WND_IDEAS, WND_IDEA_INFO,
                          WND_REALLY_QUIT, WND_START_NEW_GAME, WND_CONTINUE_LAST_GAME, WND_CONGRATULATIONS});
    g_gui->SetCompanions(WND_GAME_FIELD, {WND_LEVEL_BEGIN, WND_READY_GO, WND_NO_MOVES, WND_LEVEL_COMPLETE,
                                          WND_LEVEL_STATS, WND_BONUS_GAME1_INFO, WND_BONUS_GAME1_COMPLETE,
                                          WND_GOT_TROPHY, WND_GAME_MENU, WND_OPTIONS, WND_CREDITS});
    g_gui->SetCompanions(WND_MINIGAME, {WND_MINIGAME_COMPLETE, WND_IDEA_INFO, WND_GAME_MENU, WND_OPTIONS, WND_CREDITS});
}

// The constructors run here, during loading, so a window that throws over its settings does so
// before the menu opens. StoryWnd, for one, checks the pages of every level's story in its
// constructor.
void QuilloryLoader::CreateWindows()
{
    g_gui->AddWindow(WND_GAME_FIELD, new GameFieldWnd());
    g_gui->AddWindow(WND_MAIN_MENU, new MainMenuWnd());
    g_gui->AddWindow(WND_OPTIONS, new OptionsWnd());
    g_gui->AddWindow(WND_CREDITS, new CreditsWnd());
    g_gui->AddWindow(WND_HIGH_SCORES, new HighScoresWnd());
    g_gui->AddWindow(WND_IDEAS, new IdeasWnd());
    g_gui->AddWindow(WND_IDEA_INFO, new IdeaInfoWnd());
    g_gui->AddWindow(WND_LEVEL_BEGIN, new LevelBeginWnd());
    g_gui->AddWindow(WND_READY_GO, new ReadyGoWnd());
    g_gui->AddWindow(WND_NO_MOVES, new NoMovesWnd());
    g_gui->AddWindow(WND_LEVEL_COMPLETE, new LevelCompleteWnd());
    g_gui->AddWindow(WND_LEVEL_STATS, new LevelStatsWnd());
    g_gui->AddWindow(WND_REALLY_QUIT, new ReallyQuitWnd());
    g_gui->AddWindow(WND_START_NEW_GAME, new StartNewGameWnd());
    g_gui->AddWindow(WND_CONTINUE_LAST_GAME, new ContinueLastGameWnd());
    g_gui->AddWindow(WND_GAME_MENU, new GameMenuWnd());
    g_gui->AddWindow(WND_CONGRATULATIONS, new CongratulationsWnd());
    g_gui->AddWindow(WND_MINIGAME, new MinigameWnd());
    g_gui->AddWindow(WND_MINIGAME_COMPLETE, new MinigameCompleteWnd());
    g_gui->AddWindow(WND_STORY, new StoryWnd());
    g_gui->AddWindow(WND_TROPHIES, new TrophiesWnd());
    g_gui->AddWindow(WND_TROPHY, new TrophyWnd());
    g_gui->AddWindow(WND_GOT_TROPHY, new GotTrophyWnd());
    g_gui->AddWindow(WND_BONUS_GAME1_INFO, new BonusGame1InfoWnd());
    g_gui->AddWindow(WND_BONUS_GAME1_COMPLETE, new BonusGame1CompleteWnd());
}
