/*
 * Drives the layered animations of RenderEntity in steps of one frame and checks them mostly by
 * what is drawn: a test sets a model and an animation on a layer, updates, renders into a headless
 * frame and reads pixels back. Some tests use the entity alone, others go through WatchedAnimObj,
 * because the end of an animation is handled differently when there is an owner to tell. The order
 * of calls matters throughout: the model comes before the animation, and colour, phase and keeping
 * at the end come after it.
 */
#include "framework/RenderEntity.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/FormattedException.h"
#include "framework/ObjContainer.h"
#include "framework/SpritesServer.h"
#include "tests/support/SceneFixture.h"

namespace
{
// An eighth is exact in binary, so repeated updates add up without rounding and a frame ends on
// the expected step.
const float FRAME_TIME = 1.0f / 8.0f;
const int STRIP = 0;      // ten frames
const int STRIP_OF_3 = 1; // the first three frames of the same strip

// Keeps every end of animation it is told of.
class WatchedAnimObj : public SimpleAnimatedObj
{
public:
    explicit WatchedAnimObj(const std::string& model) : SimpleAnimatedObj(model) {}
    void OnAnimationFinished(int layer, int animIndex) override
    {
        // Recorded before anything else, so the list is right even if the callback starts another
        // animation.
        finished.push_back({layer, animIndex});
        if (onFinished)
            onFinished(*this);
        // The base class comes last: it does the killing at the end of an animation, when that was
        // asked for.
        SimpleAnimatedObj::OnAnimationFinished(layer, animIndex);
    }
    // Opens the inherited entity to the tests, which ask it about its layers directly.
    RenderEntity& Entity() { return GetRenderEntity(); }

    std::vector<std::pair<int, int>> finished;
    // Optional; lets a test act as an owner that reacts while the entity is still inside its
    // update.
    std::function<void(WatchedAnimObj&)> onFinished;
};

class RenderEntityTest : public SceneFixture
{
protected:
    // Draws the entity centred in the frame and reads back the centre pixel.
    static uint32_t DrawnCentre(const RenderEntity& entity, float alpha = 1.0f)
    {
        BeginFrame();
        // At scale 2 a 4 x 4 frame covers 8 x 8 pixels around the centre, so the pixel read lies
        // well inside it.
        entity.Render(Vector2(32, 32), 0.0f, 2.0f, alpha);
        EndFrame();
        return Pixel(32, 32);
    }
    static void Run(RenderEntity& entity, int frames)
    {
        // The first update after a start still shows frame 0, so n updates show frame n - 1: three
        // updates give frame 2.
        for (int i = 0; i < frames; ++i)
            entity.Update(FRAME_TIME);
    }
};

// Returns a text even when nothing is thrown, so a comparison with the expected message fails
// readably.
std::string ErrorOf(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    return "no exception";
}
} // namespace

TEST_F(RenderEntityTest, LayerStartsItsModelsAnimationFromTheFirstFrame)
{
    RenderEntity entity;
    EXPECT_FALSE(entity.IsAnimationPlaying(0));
    EXPECT_EQ(entity.GetAnimSize(0), ZERO_VECTOR);

    entity.SetModel(0, "Strip");
    EXPECT_FALSE(entity.IsAnimationPlaying(0)) << "a model alone plays nothing";
    entity.SetAnimColor(0, 0x12345678);
    entity.SetAnimation(0, STRIP, false);

    EXPECT_TRUE(entity.IsAnimationPlaying(0));
    EXPECT_EQ(entity.GetAnimSize(0), Vector2(4, 4));
    // Starting an animation sets the layer's colour back to opaque white, so a tint has to be set
    // after SetAnimation.
    EXPECT_EQ(entity.GetAnimColor(0), 0xFFFFFFFF) << "colour set before the start is lost";
    EXPECT_EQ(Rgb(DrawnCentre(entity)), Rgb(StripFrameColor(0)));
    Run(entity, 3);
    EXPECT_EQ(Rgb(DrawnCentre(entity)), Rgb(StripFrameColor(2)));
}

// A wrong model name is not an error here: the calls that follow do nothing, and the layer draws
// nothing.
TEST_F(RenderEntityTest, UnknownModelLeavesTheLayerEmpty)
{
    RenderEntity entity;
    entity.SetModel(0, "NoSuchModel");
    entity.SetAnimation(0, 0, true);
    entity.KeepAnimationAtEnd(0);
    entity.SetAnimPhase(0, 0.5f);
    EXPECT_FALSE(entity.IsAnimationPlaying(0));
    EXPECT_EQ(entity.GetAnimSize(0), ZERO_VECTOR);
    EXPECT_EQ(Rgb(DrawnCentre(entity)), Rgb(BLACK));
}

TEST_F(RenderEntityTest, AnimationIndexPastTheModelAsserts)
{
    RenderEntity entity;
    entity.SetModel(0, "Green");
    EXPECT_TRUE(ErrorOf([&] {
                    // "Green" has a single animation, number 0, so 1 is the first index past the
                    // end.
                    entity.SetAnimation(0, 1, false);
                }).ends_with("Debug assertion failed: animIndex < m_animations.size()"));
}

TEST_F(RenderEntityTest, EndOfAnAnimationDependsOnLoopKeepAndKill)
{
    struct Case
    {
        const char* what;
        bool loop;
        bool keepAtEnd;
        bool killOnEnd;
        bool toldOwner;
        bool killed;
        bool stillPlaying;
        uint32_t drawn; // after the end
    };
    // Killing hangs on the owner being told. An animation kept at its end or looping never reports
    // an end, so the object lives on although SetKillOnAnimEnd was called. An animation that did
    // end leaves its layer empty, hence black, while a looping one is back at frame 0 after the
    // fourth update.
    const Case cases[] = {
        {"once, killed at its end", false, false, true, true, true, false, BLACK},
        {"once, told but kept alive", false, false, false, true, false, false, BLACK},
        {"kept at its last frame", false, true, true, false, false, true, StripFrameColor(2)},
        {"looping never ends", true, false, true, false, false, true, StripFrameColor(0)},
    };
    for (const Case& c : cases)
    {
        ObjContainer container;
        WatchedAnimObj* obj = new WatchedAnimObj("Strip");
        container.AddObj(obj);
        obj->SetPos(Vector2(32, 32));
        obj->SetScale(2.0f);
        obj->SetAnimation(0, STRIP_OF_3, c.loop);
        // Keeping applies to the animation now on the layer, so it is asked for after
        // SetAnimation.
        if (c.keepAtEnd)
            obj->KeepAnimationAtEnd(0);
        if (c.killOnEnd)
            obj->SetKillOnAnimEnd();

        // The first update shows frame 0 for a whole frame time, so three frames end in the fourth.
        for (int i = 0; i < 3; ++i)
            container.Update(FRAME_TIME);
        EXPECT_TRUE(obj->finished.empty()) << c.what;
        EXPECT_TRUE(obj->IsAlive()) << c.what;
        container.Update(FRAME_TIME);

        const std::vector<std::pair<int, int>> told = {{0, STRIP_OF_3}};
        // The report carries the layer and the animation's index, and comes once.
        EXPECT_EQ(obj->finished, c.toldOwner ? told : decltype(told){}) << c.what;
        EXPECT_EQ(obj->IsAlive(), !c.killed) << c.what;
        EXPECT_EQ(obj->Entity().IsAnimationPlaying(0), c.stillPlaying) << c.what;
        BeginFrame();
        container.Render();
        EndFrame();
        EXPECT_EQ(Rgb(Pixel(32, 32)), Rgb(c.drawn)) << c.what;

        // Last, because it takes a killed object out of the container; obj is not used after it.
        container.ProcessRemovals();
        EXPECT_EQ(container.GetObjCount(), c.killed ? 0 : 1) << c.what;
    }
}

TEST_F(RenderEntityTest, OwnerMayStartTheNextAnimationFromTheEndOfTheLast)
{
    WatchedAnimObj obj("Strip");
    obj.SetAnimation(0, STRIP_OF_3, false);
    // The new animation is set from inside the report of the old one's end. Clearing the ended
    // layer must not wipe it out, and it must stand at its own first frame after the same update.
    obj.onFinished = [](WatchedAnimObj& self) { self.SetAnimation(0, STRIP, true); };
    for (int i = 0; i < 4; ++i)
        obj.Update(FRAME_TIME);
    EXPECT_EQ(obj.finished.size(), 1u);
    EXPECT_TRUE(obj.Entity().IsAnimationPlaying(0));
    EXPECT_EQ(Rgb(DrawnCentre(obj.Entity())), Rgb(StripFrameColor(0)));
}

TEST_F(RenderEntityTest, WithoutAnOwnerAnEndedLayerShowsItsLastFrame)
{
    RenderEntity entity;
    entity.SetModel(0, "Strip");
    entity.SetAnimation(0, STRIP_OF_3, false);
    // Three updates more than the animation needs. With no owner to tell, the layer stops but
    // keeps its picture, unlike an owned one, which goes black.
    Run(entity, 6);
    EXPECT_FALSE(entity.IsAnimationPlaying(0));
    EXPECT_EQ(Rgb(DrawnCentre(entity)), Rgb(StripFrameColor(2)));
}

TEST_F(RenderEntityTest, PhaseStopsOnTheChosenFrame)
{
    struct Case
    {
        float t;
        int frame;
    };
    // The frames agree with t times the last index, 9, rounded down: 0.5 gives 4.5 and so 4, 0.99
    // gives 8.91 and so 8. Only 1 reaches frame 9.
    const Case cases[] = {{0.0f, 0}, {0.5f, 4}, {0.99f, 8}, {1.0f, 9}};
    for (const Case& c : cases)
    {
        RenderEntity entity;
        entity.SetOwner(nullptr);
        entity.SetModel(0, "Strip");
        entity.SetAnimation(0, STRIP, true);
        // Moves the animation on first, so the phase is seen to replace the current frame, not add
        // to it.
        Run(entity, 2);
        entity.SetAnimPhase(0, c.t);
        // The animation was started looping, yet these updates must not move it from the chosen
        // frame, though it still counts as playing.
        Run(entity, 5);
        EXPECT_TRUE(entity.IsAnimationPlaying(0)) << c.t;
        EXPECT_EQ(Rgb(DrawnCentre(entity)), Rgb(StripFrameColor(c.frame))) << c.t;
    }
}

TEST_F(RenderEntityTest, KeepingAtTheEndDoesNotMoveThePicture)
{
    RenderEntity entity;
    entity.SetModel(0, "Strip");
    entity.SetAnimation(0, STRIP, false);
    Run(entity, 4);
    // Despite its name the call does not jump to the end: after four updates frame 3 is showing
    // and stays.
    entity.KeepAnimationAtEnd(0);
    EXPECT_EQ(Rgb(DrawnCentre(entity)), Rgb(StripFrameColor(3)));
}

TEST_F(RenderEntityTest, ReversedPlayRunsBackFromTheLastFrameToItsEnd)
{
    WatchedAnimObj obj("Strip");
    RenderEntity& entity = obj.Entity();
    // Layer 1 has no animation, and an empty layer is not at its last frame.
    EXPECT_FALSE(entity.IsAtLastFrame(1));
    entity.SetAnimation(0, STRIP_OF_3, false);
    entity.KeepAnimationAtEnd(0);
    EXPECT_FALSE(entity.IsAtLastFrame(0));
    // More updates than frames; being kept, the layer rests on frame 2 and the owner hears nothing
    // yet.
    Run(entity, 6);
    ASSERT_TRUE(entity.IsAtLastFrame(0));

    entity.PlayAnimationReversed(0);
    // Drawn before each update. The first 2 is the resting picture; the first update then gives
    // frame 2 its whole time, just as forward play does with frame 0. The fourth update passes
    // frame 0 and ends the animation.
    const int expected[] = {2, 2, 1, 0};
    for (int frame : expected)
    {
        EXPECT_EQ(Rgb(DrawnCentre(entity)), Rgb(StripFrameColor(frame)));
        EXPECT_EQ(entity.IsAtLastFrame(0), frame == 2);
        entity.Update(FRAME_TIME);
    }
    // No longer kept at its end: the owner hears of it and the layer is cleared.
    EXPECT_EQ(obj.finished, (std::vector<std::pair<int, int>>{{0, STRIP_OF_3}}));
    EXPECT_FALSE(entity.IsAnimationPlaying(0));
    EXPECT_FALSE(entity.IsAtLastFrame(0));
}

TEST_F(RenderEntityTest, AlphaGoesIntoTheTopByteOfTheLayerColour)
{
    struct Case
    {
        float alpha;
        uint32_t color;
    };
    // Alpha is held between 0 and 1, then multiplied by 255 and rounded down: 0.5 gives 127.5,
    // stored as 0x7F. Unheld, 1.5 would give 382 and not fit the byte. The lower three bytes stay
    // as they were.
    const Case cases[] = {
        {0.5f, 0x7F00FF00}, {1.0f, 0xFF00FF00}, {1.5f, 0xFF00FF00}, {0.0f, 0x0000FF00}, {-1.0f, 0x0000FF00},
    };
    for (const Case& c : cases)
    {
        RenderEntity entity;
        entity.SetAnimColor(2, 0xFF00FF00);
        entity.SetAnimAlpha(2, c.alpha);
        EXPECT_EQ(entity.GetAnimColor(2), c.color) << c.alpha;
    }
}

TEST_F(RenderEntityTest, ObjectAlphaAndLayerColourMultiply)
{
    struct Case
    {
        const char* what;
        uint32_t layerColor;
        float objectAlpha;
        uint32_t drawn; // over black
    };
    // Layer alpha and object alpha multiply: 0x80 is about 0.5, times 0.5 leaves a quarter of
    // white, 64 or 0x40.
    const Case cases[] = {
        {"white keeps the animation's own colour", 0xFFFFFFFF, 1.0f, 0xFFFFFF},
        {"opaque green tints, half object alpha", 0xFF00FF00, 0.5f, 0x007F00},
        {"half layer alpha, half object alpha", 0x80FFFFFF, 0.5f, 0x404040},
        {"object alpha above one is capped", 0xFF00FF00, 3.0f, 0x00FF00},
    };
    for (const Case& c : cases)
    {
        RenderEntity entity;
        entity.SetModel(0, "White");
        entity.SetAnimation(0, 0, true);
        // Set after the animation, whose start would reset it to white.
        entity.SetAnimColor(0, c.layerColor);
        const uint32_t drawn = Rgb(DrawnCentre(entity, c.objectAlpha));
        // Compared channel by channel with a tolerance of 1, since blending may round either way.
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(int((drawn >> shift) & 0xFF), int((c.drawn >> shift) & 0xFF), 1) << c.what;
    }
}

TEST_F(RenderEntityTest, LayersDrawBottomUpAtTheirOwnScale)
{
    RenderEntity entity;
    entity.SetModel(0, "Red");
    entity.SetAnimation(0, 0, true);
    entity.SetModel(5, "Green");
    entity.SetAnimation(5, 0, true);
    entity.SetAnimScale(5, 0.5f);

    // Scale 4: the red layer covers 16 x 16 around the centre, the green one 8 x 8.
    BeginFrame();
    entity.Render(Vector2(32, 32), 0.0f, 4.0f, 1.0f);
    EndFrame();
    // Red spans 24 to 40 and green 28 to 36, so 37 lies past green but inside red, and 41 is
    // outside both. Green at the centre shows that the higher layer is drawn later.
    EXPECT_EQ(Rgb(Pixel(32, 32)), Rgb(GREEN));
    EXPECT_EQ(Rgb(Pixel(37, 32)), Rgb(RED));
    EXPECT_EQ(Rgb(Pixel(41, 32)), Rgb(BLACK));

    // A vertical scale of its own squeezes both layers; -1 takes the scale.
    BeginFrame();
    // With a vertical scale of 1 the red layer is 4 pixels high, 30 to 34, but still 16 wide: x =
    // 37 is red and y = 35 is black.
    entity.Render(Vector2(32, 32), 0.0f, 4.0f, 1.0f, 1.0f);
    EndFrame();
    EXPECT_EQ(Rgb(Pixel(37, 32)), Rgb(RED));
    EXPECT_EQ(Rgb(Pixel(32, 35)), Rgb(BLACK));
    BeginFrame();
    entity.Render(Vector2(32, 32), 0.0f, 4.0f, 1.0f, -1.0f);
    EndFrame();
    EXPECT_EQ(Rgb(Pixel(32, 37)), Rgb(RED));
}

TEST_F(RenderEntityTest, LayerNumbersOutsideTheStackAreRefused)
{
    RenderEntity entity;
    const std::vector<std::pair<const char*, std::function<void(int)>>> operations = {
        {"SetModel", [&](int layer) { entity.SetModel(layer, "Red"); }},
        {"SetAnimation", [&](int layer) { entity.SetAnimation(layer, 0, true); }},
        {"SetAnimPhase", [&](int layer) { entity.SetAnimPhase(layer, 0.5f); }},
        {"KeepAnimationAtEnd", [&](int layer) { entity.KeepAnimationAtEnd(layer); }},
        {"SetAnimAlpha", [&](int layer) { entity.SetAnimAlpha(layer, 0.5f); }},
        {"SetAnimColor", [&](int layer) { entity.SetAnimColor(layer, 0); }},
        {"SetAnimScale", [&](int layer) { entity.SetAnimScale(layer, 2.0f); }},
        {"GetAnimSize", [&](int layer) { entity.GetAnimSize(layer); }},
        {"IsAnimationPlaying", [&](int layer) { entity.IsAnimationPlaying(layer); }},
        {"PlayAnimationReversed", [&](int layer) { entity.PlayAnimationReversed(layer); }},
        {"IsAtLastFrame", [&](int layer) { entity.IsAtLastFrame(layer); }},
    };
    // MAX_LAYERS is the first number past the stack. -1 checks the lower side, which a test
    // against the upper limit alone would miss.
    for (int layer : {MAX_LAYERS, -1, 1000})
    {
        for (const auto& [name, operation] : operations)
        {
            EXPECT_THROW(operation(layer), FormattedExceptionWithFileLineInfo) << name << " " << layer;
            // Runs the call a second time to get its text; the part between start and end is not
            // pinned.
            const std::string text = ErrorOf([&] { operation(layer); });
            EXPECT_TRUE(text.starts_with("RenderEntity:")) << name << ": " << text;
            EXPECT_TRUE(text.ends_with(": layer out of range")) << name << ": " << text;
        }
        // Kept out of the table because it throws another type, with a fixed text.
        EXPECT_THROW(entity.GetAnimColor(layer), std::out_of_range);
        EXPECT_EQ(ErrorOf([&] { entity.GetAnimColor(layer); }), "RenderEntity::GetAnimColor(): layer out of range");
    }
    EXPECT_NO_THROW(entity.SetModel(MAX_LAYERS - 1, "Red"));
}

TEST_F(RenderEntityTest, SimpleAnimatedObjLoopsItsFirstAnimationAtLayer13)
{
    ObjContainer container;
    WatchedAnimObj* obj = new WatchedAnimObj("Strip");
    container.AddObj(obj);
    // The constructor alone has started animation 0; nothing was set on the object before these
    // checks.
    EXPECT_EQ(obj->GetZ(), 13.0f);
    EXPECT_TRUE(obj->Entity().IsAnimationPlaying(0));
    // Three full rounds of the strip, so a loop that ended after its first or second round would
    // be noticed.
    for (int i = 0; i < 3 * STRIP_FRAMES; ++i)
        container.Update(FRAME_TIME);
    EXPECT_TRUE(obj->finished.empty());
    EXPECT_TRUE(obj->Entity().IsAnimationPlaying(0));

    // Killed, it stays in the container until the removal step but draws nothing.
    obj->SetPos(Vector2(32, 32));
    obj->Kill();
    BeginFrame();
    container.Render();
    EndFrame();
    EXPECT_EQ(Rgb(Pixel(32, 32)), Rgb(BLACK));
}

// Any animation of a layer's model may be played next: all their pictures are the object's.
TEST_F(RenderEntityTest, AnObjectsPicturesAreEveryAnimationOfItsLayersModels)
{
    SimpleAnimatedObj obj("White");
    // This layer gets a model but no animation, and its pictures are expected all the same.
    obj.SetModel(2, "GreenThenRed");
    std::vector<HTEXTURE> pictures;
    obj.CollectPictures(pictures);
    // Handles have no meaningful order, so both lists are sorted. As whole lists are compared, a
    // picture collected twice would fail.
    std::sort(pictures.begin(), pictures.end());
    SpritesServer* sprites = g_app->GetSpritesServer();
    std::vector<HTEXTURE> expected = {sprites->GetTexture("anim/white.png"), sprites->GetTexture("anim/green.png"),
                                      sprites->GetTexture("anim/red.png")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(pictures, expected);
}
