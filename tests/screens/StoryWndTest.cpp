// The story window over a stand-in menu at a fixed frame step: the pages it
// finds, each page's fades, Next (not while a page fades) and Skip at any
// moment on both of its roads, its keys, a story told before closing at once,
// the ending after the last level, and patterns that cannot make a page.
#include "RecordsWorld.h"

#include <filesystem>

#include "framework/Config.h"
#include "framework/FileServer.h"
#include "tests/support/ThrownMessage.h"

namespace
{
namespace fs = std::filesystem;

constexpr float FADE = 0.5f; // "ImageFadeTime" of the tests: four frames

class StoryWndTest : public RecordsWorld
{
protected:
    void SetUp() override
    {
        RecordsWorld::SetUp();
        g_gui->GetConfig().GetSection("StoryWnd").SetFloat(FADE, "ImageFadeTime");
    }
    // A profile whose level's story is still to tell: level 5, or the ending after the last level.
    static std::string UntoldAt(int level)
    {
        std::string ratings;
        for (int i = 1; i < level; ++i)
            ratings += "1 ";
        return WithValue(WithValue(WithValue(PLAYED_PROFILE, "GlobalNumLevel", std::to_string(level)),
                                   "GlobalIdeaRatingsForLevels", ratings),
                         "MaxStoryShownLevel", std::to_string(level - 1));
    }
    void BuildOn(const std::string& profile)
    {
        StartWithProfile(profile);
        BuildWindows();
        wnd = Window<StoryWnd>(WND_STORY);
    }
    // Opens the story and waits for it to take input.
    void OpenStory() { ASSERT_TRUE(Open(WND_STORY)); }
    void Next() { wnd->OnControlClicked(wnd->GetNextButton()); }
    void Skip() { wnd->OnControlClicked(wnd->GetSkipButton()); }
    float PageAlpha() const { return wnd->GetCurImage() ? wnd->GetCurImage()->GetAlpha() : -1.0f; }

    // From here on the data listing holds only these pages of level 1's story, each a
    // copy of a real page, or its first bytes when cut.
    void UseOwnPages(std::initializer_list<int> numbers, bool cut = false)
    {
        const fs::path folder = fs::path(Root()) / "own-data";
        fs::create_directories(folder / "gfx/story");
        const std::string page = ReadFileBytes(fs::path(GAME_DATA_DIR) / "gfx/story/story1_1.png");
        for (int n : numbers)
            WriteFileBytes(folder / ("gfx/story/story1_" + std::to_string(n) + ".png"),
                           cut ? page.substr(0, page.size() / 2) : page);
        globals.Make(g_fileServer, m_hge, folder.string().c_str());
    }

    StoryWnd* wnd = nullptr;
};

TEST_F(StoryWndTest, PagesAreFoundFromOneUpToTheFirstMissingNumber)
{
    const struct
    {
        std::initializer_list<int> files;
        size_t pages;
    } cases[] = {{{1, 2, 4}, 2}, {{1, 2, 3}, 3}, {{2, 3}, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pages);
        BuildOn(UntoldAt(1));
        UseOwnPages(c.files);
        OpenStory();
        ASSERT_EQ(c.pages, wnd->GetImages().size());
        for (size_t i = 0; i < c.pages; ++i)
            EXPECT_EQ("gfx/story/story1_" + std::to_string(i + 1) + ".png", wnd->GetImages()[i]);
        EXPECT_EQ(c.pages > 0, wnd->GetCurImage() != nullptr);
        // Next walks the pages; on the last, or on none, it ends the story.
        for (size_t i = 1; i < c.pages; ++i)
        {
            Next();
            ASSERT_TRUE(FramesUntil([this] { return wnd->GetImagePhase() == StoryWnd::PHASE_SHOWN; }, 20));
            EXPECT_EQ(i, wnd->GetCurImageNum());
        }
        Next();
        EXPECT_EQ(StoryWnd::STATE_LEAVING, wnd->GetStoryState());
        ASSERT_TRUE(UntilClosed(WND_STORY));
        TearDown();
        SetUp();
    }
}

TEST_F(StoryWndTest, NextFadesThePageOutAndTheNextInAndDoesNothingMidFade)
{
    BuildOn(UntoldAt(1));
    OpenStory();
    ASSERT_EQ(3u, wnd->GetImages().size());
    EXPECT_FLOAT_EQ(1.0f, PageAlpha()) << "the first page came in with the window";
    StaticSpriteObj* first = wnd->GetCurImage();
    Next();
    const struct
    {
        int phase;
        unsigned page;
        float alpha;
    } frames[] = {
        {StoryWnd::PHASE_FADING_OUT, 0, 0.75f}, {StoryWnd::PHASE_FADING_OUT, 0, 0.5f},
        {StoryWnd::PHASE_FADING_OUT, 0, 0.25f}, {StoryWnd::PHASE_FADING_OUT, 0, 0.0f},
        {StoryWnd::PHASE_FADING_IN, 1, 0.0f},   {StoryWnd::PHASE_FADING_IN, 1, 0.25f},
        {StoryWnd::PHASE_FADING_IN, 1, 0.5f},   {StoryWnd::PHASE_FADING_IN, 1, 0.75f},
        {StoryWnd::PHASE_FADING_IN, 1, 1.0f},   {StoryWnd::PHASE_SHOWN, 1, 1.0f},
    };
    for (size_t i = 0; i < std::size(frames); ++i)
    {
        Frames(1);
        EXPECT_EQ(frames[i].phase, wnd->GetImagePhase()) << i;
        EXPECT_EQ(frames[i].page, wnd->GetCurImageNum()) << i;
        EXPECT_FLOAT_EQ(frames[i].alpha, PageAlpha()) << i;
        // Mid-fade Next changes nothing.
        Next();
    }
    EXPECT_NE(first, wnd->GetCurImage());
    EXPECT_EQ(StoryWnd::PHASE_FADING_OUT, wnd->GetImagePhase()) << "the last Next came with the page shown";
}

TEST_F(StoryWndTest, EnterAndSpaceAreNextAndEscapeIsSkip)
{
    BuildOn(UntoldAt(1));
    OpenStory();
    TapKey(HGEK_ENTER);
    EXPECT_NE(StoryWnd::PHASE_SHOWN, wnd->GetImagePhase());
    ASSERT_TRUE(FramesUntil([this] { return wnd->GetImagePhase() == StoryWnd::PHASE_SHOWN; }, 20));
    TapKey(HGEK_SPACE);
    ASSERT_TRUE(FramesUntil([this] { return wnd->GetImagePhase() == StoryWnd::PHASE_SHOWN; }, 20));
    EXPECT_EQ(2u, wnd->GetCurImageNum());
    TapKey(HGEK_ESCAPE);
    EXPECT_EQ(StoryWnd::STATE_LEAVING, wnd->GetStoryState());
}

// Skip comes at any moment, also while a page fades for longer than the screen takes to go
// black or the window to fade out: the window pops itself and must not touch the page it
// dropped.
TEST_F(StoryWndTest, SkipAtAnyMomentEndsTheStoryOnBothRoads)
{
    const int levels = 10; // the game's number of levels
    const struct
    {
        const char* when;
        int framesAfterNext; // -1: no Next, the page is shown
    } moments[] = {{"page shown", -1}, {"page fading out", 2}, {"next page fading in", 30}};
    for (bool ending : {false, true})
        for (const auto& m : moments)
        {
            SCOPED_TRACE(std::string(ending ? "ending, " : "level, ") + m.when);
            g_gui->GetConfig().GetSection("StoryWnd").SetFloat(3.0f, "ImageFadeTime");
            BuildOn(UntoldAt(ending ? levels + 1 : 1));
            ASSERT_EQ(levels, ThePlayer().GetNumLevels());
            OpenStory();
            if (m.framesAfterNext >= 0)
            {
                Next();
                Frames(m.framesAfterNext);
                ASSERT_NE(StoryWnd::PHASE_SHOWN, wnd->GetImagePhase());
            }
            Skip();
            if (ending)
            {
                // It fades out by itself over its dimmer, which stays opaque.
                EXPECT_EQ(Wnd::DEMATERIALIZING, wnd->GetState());
                Frames(1);
                for (Obj* o : wnd->GetObjContainer())
                {
                    if (o->IsAlive() && o->GetZ() == 0.0f)
                    {
                        EXPECT_FLOAT_EQ(1.0f, o->GetAlpha());
                    }
                }
                EXPECT_GT(1.0f, wnd->GetAlpha());
            }
            else
            {
                EXPECT_EQ(StoryWnd::STATE_LEAVING, wnd->GetStoryState());
                EXPECT_TRUE(g_gui->IsFading());
            }
            ASSERT_TRUE(UntilClosed(WND_STORY));
            EXPECT_EQ(HOST_ID, g_gui->GetTopWindowId());
            EXPECT_EQ(nullptr, wnd->GetCurImage());
            // The level's road leaves the screen black for the menu to start the game.
            EXPECT_EQ(!ending, g_gui->IsFadedOut());
            Frames(3);
            TearDown();
            SetUp();
        }
}

TEST_F(StoryWndTest, AStoryIsToldOnceAndIsMarkedAsSoonAsItOpens)
{
    BuildOn(UntoldAt(5));
    g_gui->PushWindow(WND_STORY, false, false);
    EXPECT_TRUE(ThePlayer().IsStoryShown(5));
    Config profile(true);
    ASSERT_TRUE(profile.Load(ProfileDir() + "profile"));
    EXPECT_EQ(5, profile.GetInt("MaxStoryShownLevel")) << "on disk at once";
    EXPECT_EQ(5, wnd->GetLevel());
    ASSERT_EQ(2u, wnd->GetImages().size());
    ASSERT_TRUE(UntilShown(WND_STORY));
    Skip();
    ASSERT_TRUE(UntilClosed(WND_STORY));
    g_gui->FadeIn();
    ASSERT_TRUE(FramesUntil([] { return !g_gui->IsFading(); }, 20));

    // Told before: it closes in its first update and shows nothing, and it keeps no page of
    // the story told before, so a Next or a Skip coming first turns nothing.
    g_gui->PushWindow(WND_STORY, false, false);
    EXPECT_EQ(StoryWnd::STATE_CLOSING, wnd->GetStoryState());
    EXPECT_EQ(nullptr, wnd->GetCurImage());
    EXPECT_TRUE(wnd->GetImages().empty());
    Next();
    Skip();
    EXPECT_EQ(StoryWnd::STATE_CLOSING, wnd->GetStoryState());
    EXPECT_EQ(StoryWnd::PHASE_SHOWN, wnd->GetImagePhase());
    Frames(1);
    EXPECT_EQ(HOST_ID, g_gui->GetTopWindowId());
    EXPECT_FALSE(g_gui->IsFading());
}

// A page that cannot be shown when its story opens (the file broke after loading) ends the
// game, but the story stays untold, so the next start tells it.
TEST_F(StoryWndTest, AStoryWhosePageFailsStaysUntold)
{
    BuildOn(UntoldAt(1));
    UseOwnPages({1, 2}, true);
    EXPECT_NE("", ThrownMessage([] { g_gui->PushWindow(WND_STORY, false, false); }));
    EXPECT_FALSE(ThePlayer().IsStoryShown(1));
}

// Every story's pages are checked when the window is built: a cut one stops the start there.
TEST_F(StoryWndTest, ACutPageOfAnyStoryFailsAtLoading)
{
    StartWithProfile(UntoldAt(1));
    UseOwnPages({1}, true);
    EXPECT_EQ(ThrownMessage([] { StoryWnd story; }),
              "gui.cfg [StoryWnd] StoryImgPattern: 'gfx/story/story1_1.png' is cut short");
}

TEST_F(StoryWndTest, AfterTheLastLevelTheEndingIsTold)
{
    BuildOn(UntoldAt(11));
    ASSERT_TRUE(ThePlayer().IsGameCompleted());
    OpenStory();
    EXPECT_EQ(11, wnd->GetLevel());
    ASSERT_EQ(3u, wnd->GetImages().size());
    EXPECT_EQ("gfx/story/story11_3.png", wnd->GetImages()[2]);
    for (int page = 0; page < 2; ++page)
    {
        Next();
        ASSERT_TRUE(FramesUntil([this] { return wnd->GetImagePhase() == StoryWnd::PHASE_SHOWN; }, 20));
    }
    Next();
    EXPECT_EQ(Wnd::DEMATERIALIZING, wnd->GetState());
    EXPECT_FALSE(g_gui->IsFading());
    ASSERT_TRUE(UntilClosed(WND_STORY));
    EXPECT_TRUE(ThePlayer().IsStoryShown(11));
}

TEST_F(StoryWndTest, APatternThatCannotMakeAPageFindsNoneOrFailsAtLoading)
{
    ConfigSection& section = g_gui->GetConfig().GetSection("StoryWnd");
    // Longer than the path buffer: no page, and the window still ends by Next.
    section.SetString("gfx/story/" + std::string(300, 's') + "%d_%d.png", "StoryImgPattern");
    BuildOn(UntoldAt(1));
    OpenStory();
    EXPECT_TRUE(wnd->GetImages().empty());
    EXPECT_EQ(nullptr, wnd->GetCurImage());
    Next();
    ASSERT_TRUE(UntilClosed(WND_STORY));

    const struct
    {
        const char* key;
        const char* value;
        const char* message;
    } cases[] = {
        {"StoryImgPattern", "gfx/story/story%d.png",
         "gui.cfg [StoryWnd] StoryImgPattern: 'gfx/story/story%d.png' must"},
        {"StoryImgPattern", "gfx/story/story%d_%s.png", "may hold only"},
        {"ImageFadeTime", "0", "gui.cfg [StoryWnd]: ImageFadeTime must be above 0"},
        {"ImageFadeTime", "1e30", "gui.cfg [StoryWnd]: ImageFadeTime must be above 0 and at most 60"},
        {"ImageScale", "1e30", "gui.cfg [StoryWnd]: ImageScale must be above 0 and at most 10"},
        {"BtnSkipPos", "236 -652", "gui.cfg [StoryWnd]: BtnSkipPos must lie on the screen"},
    };
    for (const auto& c : cases)
    {
        ReloadGui();
        g_gui->GetConfig().GetSection("StoryWnd").SetString(c.value, c.key);
        const std::string message = ThrownMessage([] { StoryWnd story; });
        EXPECT_NE(std::string::npos, message.find(c.message)) << message;
    }
}

} // namespace
