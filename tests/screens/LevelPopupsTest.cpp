// The level flow's pop-ups at a fixed frame step: the captions' timeline and
// pictures, the sounds they play, the bonus result's picture, the keys checked
// when they are built, and a pop-up shown again after a window above it closed.
#include "WidgetsWorld.h"

#include <functional>
#include <map>

#include "framework/AppearDisappearWnd.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/NumberPattern.h"
#include "screens/BonusGame1CompleteWnd.h"
#include "screens/BonusGame1InfoWnd.h"
#include "screens/CongratulationsWnd.h"
#include "screens/GotTrophyWnd.h"
#include "screens/LevelBeginWnd.h"
#include "screens/LevelCompleteWnd.h"
#include "screens/NoMovesWnd.h"
#include "screens/ReadyGoWnd.h"

namespace
{

// Fixture that puts the player on a chosen level, registers pop-ups and counts the frames until
// they close. The windows check their configuration when they are built, so a test must change a
// section before it makes the window.
class LevelPopupsTest : public WidgetsWorld
{
protected:
    static ConfigSection& Section(const char* name) { return g_gui->GetConfig().GetSection(name); }

    // The player on that level and sublevel, each sublevel before it played.
    static void PlayTo(int level, int sublevel)
    {
        // Moves only forward: a player already at or past the target is left alone. From a fresh
        // start, PlayTo(3, 2) completes levels 1 and 2, then steps once from sublevel 1 to 2.
        Player& player = g_gameLogic->GetPlayer();
        while (player.GetGlobalNumLevel() < level)
        {
            while (!player.IsLastSublevel())
                player.NextSublevel();
            // The same order as in real play: the last sublevel's result, then the minigame
            // falling due, then the level's completion.
            player.SetSublevelStats(60, 1000, 3);
            player.SetMustPlayMinigame();
            player.CompleteLevel();
        }
        while (player.GetLevelNumSublevel() < sublevel)
            player.NextSublevel();
    }

    // Registers a window of the game under its own id.
    template <typename W> static W* Add(int id)
    {
        W* wnd = new W();
        g_gui->AddWindow(id, wnd);
        return wnd;
    }

    // Frames until the window is no longer on top, at most limit; their number.
    static int FramesUntilClosed(Wnd* wnd, int limit = 400, const std::function<void(int)>& everyFrame = {})
    {
        // Counts the frame in which the window closes, and gives 0 if it was not on top to begin
        // with. A window that never closes gives the limit instead of hanging the test, so a
        // caller that needs proof of closing must check the top window itself.
        int frames = 0;
        while (g_gui->GetTopWindow() == wnd && frames < limit)
        {
            // Runs before the frame, with a number counted from 0, so input sent here is seen by
            // that same frame.
            if (everyFrame)
                everyFrame(frames);
            Frames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(LevelPopupsTest, CaptionsShowTheCurrentLevelAndSublevelAndGoWithThePop)
{
    // The player must be moved before SetLevel, which picks the two pictures from the level and
    // sublevel current at that moment.
    PlayTo(3, 2);
    LevelBeginWnd* wnd = Add<LevelBeginWnd>(WND_LEVEL_BEGIN);
    wnd->SetLevel();
    const ConfigSection& cfg = Section("LevelBeginWnd");
    EXPECT_EQ(Texture(FormatNumberPattern(cfg.GetString("ImgLevelPattern"), 3)), TextureOf(wnd->GetLevelPicture()));
    EXPECT_EQ(Texture(FormatNumberPattern(cfg.GetString("ImgSublevelPattern"), 2)),
              TextureOf(wnd->GetSublevelPicture()));
    g_gui->PushWindow(WND_LEVEL_BEGIN, false, false);
    FramesUntilClosed(wnd);
    // The pop drops both pictures, so SetLevel is needed again before the window's next push.
    EXPECT_EQ(nullptr, wnd->GetLevelPicture());
    EXPECT_EQ(nullptr, wnd->GetSublevelPicture());
}

TEST_F(LevelPopupsTest, CaptionsFadeInStayAndShrinkOrGrowAboutTheCentre)
{
    // Neither picture lies on the centre, so a change of scale must also move it. At scale 0.5 the
    // level picture goes from (400, 300) to (400, 350); at 1.5 the sublevel picture goes from
    // (500, 450) to (550, 475).
    const Vector2 centre(400.0f, 400.0f), levelPos(400.0f, 300.0f), sublevelPos(500.0f, 450.0f);
    // Appear 2 updates, shown 4 more, then the fade-out: update 9 starts it, update 13 pops.
    struct Case
    {
        // The scale runs from 1 to this value over the fade-out. Update 10 is halfway through its
        // four updates, so the alpha is 0.5 and the scale is 0.5 on the way to 0, or 1.5 on the
        // way to 2.
        float disappearScale;
        int update;
        float alpha;
        float scale;
    } cases[] = {
        {0.0f, 1, 0.5f, 1.0f},  {0.0f, 2, 1.0f, 1.0f},  {0.0f, 8, 1.0f, 1.0f},  {0.0f, 10, 0.5f, 0.5f},
        {0.0f, 12, 0.0f, 0.0f}, {2.0f, 10, 0.5f, 1.5f}, {2.0f, 12, 0.0f, 2.0f},
    };
    int id = HOST_ID;
    for (const Case& c : cases)
    {
        // All values are set before the window is built. The 0.25 s fade-in takes 2 updates, so a
        // frame is an eighth of a second and 0.5 s takes 4.
        ConfigSection& cfg = Section("LevelBeginWnd");
        cfg.SetFloat(0.25f, "AppearTime");
        cfg.SetFloat(0.5f, "LifeTime");
        cfg.SetFloat(0.5f, "DisappearTime");
        cfg.SetFloat(c.disappearScale, "DisappearScale");
        cfg.SetVector2(centre, "Center");
        cfg.SetVector2(levelPos, "ImgLevelPos");
        cfg.SetVector2(sublevelPos, "ImgSublevelPos");
        LevelBeginWnd* wnd = new LevelBeginWnd();
        // Each case registers a new window under an id of its own, starting just above the host's.
        g_gui->AddWindow(++id, wnd);
        wnd->SetLevel();
        g_gui->PushWindow(id, false, false);
        Frames(c.update);
        const std::string name = "scale " + std::to_string(c.disappearScale) + ", update " + std::to_string(c.update);
        for (StaticSpriteObj* picture : {wnd->GetLevelPicture(), wnd->GetSublevelPicture()})
        {
            EXPECT_FLOAT_EQ(c.alpha, picture->GetAlpha()) << name;
            EXPECT_FLOAT_EQ(c.scale, picture->GetScale()) << name;
        }
        EXPECT_EQ(centre + (levelPos - centre) * c.scale, wnd->GetLevelPicture()->GetPos()) << name;
        EXPECT_EQ(centre + (sublevelPos - centre) * c.scale, wnd->GetSublevelPicture()->GetPos()) << name;
        // Update 13 pops the window, so 12 frames are left after update 1 and a single one after
        // update 12.
        EXPECT_EQ(13 - c.update, FramesUntilClosed(wnd)) << name;
    }
}

TEST_F(LevelPopupsTest, EachPopupPlaysItsOwnSoundOnceWhenPushed)
{
    struct Case
    {
        int id;
        // Builds the window only when its case is run, after the channels have been noted, so a
        // sound started while building would be caught too.
        std::function<Wnd*()> make;
        const char* sound;
    } cases[] = {
        {WND_LEVEL_BEGIN,
         [] {
             auto* w = new LevelBeginWnd();
             w->SetLevel();
             return w;
         },
         "ready.ogg"},
        {WND_READY_GO, [] { return new ReadyGoWnd(); }, "go.ogg"},
        {WND_LEVEL_COMPLETE, [] { return new LevelCompleteWnd(); }, "idea_found.ogg"},
        {WND_NO_MOVES, [] { return new NoMovesWnd(); }, "no_moves.ogg"},
        {WND_CONGRATULATIONS, [] { return new CongratulationsWnd(); }, "congratulations.ogg"},
        {WND_BONUS_GAME1_INFO, [] { return new BonusGame1InfoWnd(); }, "bonus_game.ogg"},
        {WND_BONUS_GAME1_COMPLETE, [] { return new BonusGame1CompleteWnd(); }, "idea_found.ogg"},
    };
    const char* allSounds[] = {"ready.ogg",           "go.ogg",        "idea_found.ogg", "no_moves.ogg",
                               "congratulations.ogg", "bonus_game.ogg"};
    for (const Case& c : cases)
    {
        // Noted afresh for each case, because two of the pop-ups share idea_found.ogg and an
        // earlier case may have played it. A sound has played when its channel differs from the
        // one noted.
        std::map<std::string, HCHANNEL> before;
        for (const char* sound : allSounds)
            before[sound] = ChannelOf(sound);
        Wnd* wnd = c.make();
        g_gui->AddWindow(c.id, wnd);
        g_gui->PushWindow(c.id, false, false);
        // Checks every sound, so a pop-up that plays another's sound beside its own fails as well.
        // No frame has run yet: the sound must start with the push itself.
        for (const char* sound : allSounds)
            EXPECT_EQ(sound == std::string(c.sound), before[sound] != ChannelOf(sound)) << c.id << " " << sound;
        const HCHANNEL played = ChannelOf(c.sound);
        // Runs the pop-up to its end; an unchanged channel then shows that the sound was not
        // started again on the way.
        FramesUntilClosed(wnd);
        EXPECT_EQ(played, ChannelOf(c.sound)) << c.id << " played again";
    }
}

TEST_F(LevelPopupsTest, ClicksAndKeysDoNotChangeThePopupsTiming)
{
    LevelBeginWnd* caption = Add<LevelBeginWnd>(WND_LEVEL_BEGIN);
    Wnd* popups[] = {caption, Add<ReadyGoWnd>(WND_READY_GO), Add<NoMovesWnd>(WND_NO_MOVES)};
    for (Wnd* wnd : popups)
    {
        int undisturbed = 0;
        // The undisturbed run must come first, as its frame count is what the run with input is
        // compared against.
        for (bool withInput : {false, true})
        {
            // The captions' pictures went with the previous pop, so they are made again for each
            // pass. For the other two windows this changes nothing.
            caption->SetLevel();
            g_gui->PushWindow(wnd->id, false, false);
            MouseTo(430.0f, 395.0f);
            const int frames = FramesUntilClosed(wnd, 400, [withInput](int frame) {
                if (!withInput)
                    return;
                // The button goes down on even frames and up on odd ones. The keys repeat every
                // six frames: Escape down, Space up, Space down, Escape up, Space down, Space up.
                // Presses and releases thus fall all along the timeline.
                MouseButton(frame % 2 == 0);
                EngineTesting::Key(frame % 3 == 0 ? HGEK_ESCAPE : HGEK_SPACE, frame % 2 == 0);
            });
            if (!withInput)
                undisturbed = frames;
            else
                EXPECT_EQ(undisturbed, frames) << "window " << wnd->id;
        }
    }
}

TEST_F(LevelPopupsTest, BonusResultPictureChangesOnlyWithTheResult)
{
    BonusGame1CompleteWnd* wnd = Add<BonusGame1CompleteWnd>(WND_BONUS_GAME1_COMPLETE);
    const ConfigSection& cfg = Section("BonusGame1CompleteWnd");
    EXPECT_EQ(Texture(cfg.GetString("Image")), TextureOf(wnd->GetImage()));
    // The first round changes the picture from the good result to the bad one; the second sets the
    // same result again and must keep the very same object. The picture also outlives the pop
    // between the rounds, unlike the level captions.
    for (int lost = 0; lost < 2; ++lost)
    {
        // Only the address is compared later; in the first round the object itself may be gone
        // after SetSuccess.
        StaticSpriteObj* before = wnd->GetImage();
        wnd->SetSuccess(false);
        EXPECT_EQ(Texture(cfg.GetString("ImageBad")), TextureOf(wnd->GetImage()));
        if (lost == 1)
        {
            EXPECT_EQ(before, wnd->GetImage()) << "the second loss made a new picture";
        }
        // Read after SetSuccess and just before the push, so a change can only come from the push.
        // A loss plays no_moves.ogg in place of idea_found.ogg.
        const HCHANNEL cheer = ChannelOf("idea_found.ogg"), sigh = ChannelOf("no_moves.ogg");
        g_gui->PushWindow(WND_BONUS_GAME1_COMPLETE, false, false);
        EXPECT_NE(sigh, ChannelOf("no_moves.ogg"));
        EXPECT_EQ(cheer, ChannelOf("idea_found.ogg"));
        FramesUntilClosed(wnd);
    }
    // Going back to success after losses must restore both the first picture and its sound.
    wnd->SetSuccess(true);
    EXPECT_EQ(Texture(cfg.GetString("Image")), TextureOf(wnd->GetImage()));
    const HCHANNEL cheer = ChannelOf("idea_found.ogg");
    g_gui->PushWindow(WND_BONUS_GAME1_COMPLETE, false, false);
    EXPECT_NE(cheer, ChannelOf("idea_found.ogg"));
}

// A modal window opened over a running pop-up (a trophy, say) and closed again:
// the pop-up goes on where it was, without a second sound or picture.
TEST_F(LevelPopupsTest, PopupShownAgainAfterAWindowAboveClosesCarriesOn)
{
    struct Case
    {
        int id;
        std::function<Wnd*()> make;
        const char* sound;
        std::function<float(Wnd*)> look; // something that moves along the timeline
    } cases[] = {
        {WND_LEVEL_BEGIN,
         [] {
             auto* w = new LevelBeginWnd();
             w->SetLevel();
             return w;
         },
         "ready.ogg", [](Wnd* w) { return static_cast<LevelBeginWnd*>(w)->GetLevelPicture()->GetAlpha(); }},
        {WND_LEVEL_COMPLETE, [] { return new LevelCompleteWnd(); }, "idea_found.ogg",
         [](Wnd* w) { return static_cast<AppearDisappearWnd*>(w)->GetImage()->GetAlpha(); }},
        {WND_GOT_TROPHY, [] { return new GotTrophyWnd(); }, "congratulations.ogg",
         [](Wnd* w) { return static_cast<GotTrophyWnd*>(w)->GetTrophy()->GetAlpha(); }},
    };
    AddHost();
    for (const Case& c : cases)
    {
        Wnd* wnd = c.make();
        g_gui->AddWindow(c.id, wnd);
        g_gui->PushWindow(c.id, false, false);
        // One frame brings the pop-up into its fade-in, so a timeline started over would show as a
        // different alpha.
        Frames(1);
        const float look = c.look(wnd);
        const HCHANNEL played = ChannelOf(c.sound);
        // A picture made a second time would raise this count even if it looked the same.
        const int objects = CountObjects(wnd);
        g_gui->PushWindow(HOST_ID, true, true);
        // The pop-up must stand still during these frames: its alpha is compared right after the
        // pop, before another frame can move it.
        Frames(2);
        g_gui->PopWindow(HOST_ID);
        EXPECT_EQ(wnd, g_gui->GetTopWindow());
        EXPECT_FLOAT_EQ(look, c.look(wnd)) << c.id << " restarted";
        EXPECT_EQ(played, ChannelOf(c.sound)) << c.id << " played again";
        EXPECT_EQ(objects, CountObjects(wnd)) << c.id;
        FramesUntilClosed(wnd);
        // FramesUntilClosed also returns at its limit, so this is what proves that the pop-up
        // resumed and ran to its end.
        EXPECT_NE(wnd, g_gui->GetTopWindow());
    }
}

TEST_F(LevelPopupsTest, KeysReadLateAreCheckedWhenTheWindowIsBuilt)
{
    // These keys matter only some way into a window's life, such as LifeTime after the fade-in or
    // ImageBad after a loss. Building the window must already fail without them, so that a broken
    // configuration does not wait for that moment to show.
    struct Case
    {
        const char* section;
        const char* key;
        std::function<void()> make;
    } cases[] = {
        {"LevelBeginWnd", "LifeTime", [] { LevelBeginWnd w; }},
        {"ReadyGoWnd", "LifeTime", [] { ReadyGoWnd w; }},
        {"LevelCompleteWnd", "LifeTime", [] { LevelCompleteWnd w; }},
        {"BonusGame1CompleteWnd", "ImageBad", [] { BonusGame1CompleteWnd w; }},
        {"GotTrophyWnd", "Sunlight", [] { GotTrophyWnd w; }},
    };
    for (const Case& c : cases)
    {
        DropGuiKey(c.section, c.key);
        // The window is built on the stack and never registered or pushed, so the message can only
        // come from its construction. It must name the dropped key.
        const std::string message = ThrownMessage(c.make);
        EXPECT_NE(std::string::npos, message.find(c.key)) << c.section << ": '" << message << "'";
    }
}

TEST_F(LevelPopupsTest, CaptionPatternsThatCannotBeNumberedFailTheBuild)
{
    for (const char* key : {"ImgLevelPattern", "ImgSublevelPattern"})
    {
        // Restores the configuration for each key; otherwise the first broken pattern would still
        // be there and could be reported in place of the second.
        ReloadGui();
        // The pattern is broken by its %s, which a number cannot fill; the %d alone would be fine.
        Section("LevelBeginWnd").SetString("gfx/captions/%s%d.png", key);
        const std::string message = ThrownMessage([] { LevelBeginWnd w; });
        EXPECT_NE(std::string::npos, message.find(std::string("gui.cfg [LevelBeginWnd] ") + key)) << message;
    }
}

TEST_F(LevelPopupsTest, ACaptionPictureMissingForSomeNumberFailsTheBuild)
{
    // The shipped sublevel pictures stop at 6, short of the number of levels.
    struct Case
    {
        const char* key;
        const char* pattern;
        const char* missing;
    } cases[] = {
        {"ImgLevelPattern", "gfx/captions/sublevel%d.png", "gfx/captions/sublevel7.png"},
        {"ImgSublevelPattern", "gfx/captions/nothing%d.png", "gfx/captions/nothing1.png"},
    };
    for (const Case& c : cases)
    {
        ReloadGui();
        Section("LevelBeginWnd").SetString(c.pattern, c.key);
        const std::string message = ThrownMessage([] { LevelBeginWnd w; });
        EXPECT_NE(std::string::npos, message.find(std::string("gui.cfg [LevelBeginWnd] ") + c.key)) << message;
        // The message must name the file as well as the key, so that whoever edits the
        // configuration knows which picture to add.
        EXPECT_NE(std::string::npos, message.find(c.missing)) << message;
    }
}

TEST_F(LevelPopupsTest, EveryLevelAndSublevelHasItsCaptionPicture)
{
    const ConfigSection& cfg = Section("LevelBeginWnd");
    const LevelPropsCollection& levels = g_gameLogic->GetPlayer().GetLevels();
    // Levels and sublevels are numbered from 1, so both loops include their upper bound. The
    // sublevel pictures are shared by all levels, and the level with the most sublevels decides
    // how many are needed.
    for (int level = 1; level <= levels.GetNumLevels(); ++level)
    {
        const std::string levelPath = FormatNumberPattern(cfg.GetString("ImgLevelPattern"), level);
        EXPECT_TRUE(g_fileServer->FileExists(levelPath)) << levelPath;
        for (int sublevel = 1; sublevel <= levels.GetLevelProps(level).NumSublevels; ++sublevel)
        {
            const std::string path = FormatNumberPattern(cfg.GetString("ImgSublevelPattern"), sublevel);
            EXPECT_TRUE(g_fileServer->FileExists(path)) << path;
        }
    }
}
} // namespace
