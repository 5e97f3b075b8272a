/*
 * Feeds animation texts to the models server on a headless engine and checks the resulting models,
 * the defaults, the numbering and the wording of the errors. The engine and its files are set up
 * once for the suite, while every test gets new sprite, animation and model servers, so ids start
 * from 0 each time. Most tests parse text directly; one goes through the file server. Errors are
 * compared through ThrownMessage, which yields an empty string when nothing was thrown.
 */
#include "framework/AnimationsServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "HeadlessSuite.h"
#include "framework/SpritesServer.h"
#include "platform/hgeanim.h"

namespace
{
const uint32_t RED = 0xFFFF0000;
const uint32_t GREEN = 0xFF00FF00;
const uint32_t WHITE = 0xFFFFFFFF;

// Three 4x4 frames side by side: white, green, red.
std::vector<uint32_t> Strip()
{
    // Pixels are stored row by row, 12 to a row: x = 5, y = 1 is index 17 and falls into the green
    // frame.
    std::vector<uint32_t> pixels(12 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x)
            pixels[y * 12 + x] = x < 4 ? WHITE : x < 8 ? GREEN : RED;
    return pixels;
}

class AnimationsTest : public HeadlessSuite
{
protected:
    static void SetUpTestSuite()
    {
        Start([](HeadlessEngine& engine) {
            engine.WritePicture("anim/strip.png", 12, 4, Strip());
            // Only the Load test reads this file; the model name "FromFile" tells it apart from
            // the models of the parsed texts.
            engine.WriteText("animations.cfg", "[AnimatedModel]\nFromFile\nanim/strip.png 3 4\n[/AnimatedModel]\n");
        });
    }
    void SetUp() override
    {
        HeadlessSuite::SetUp();
        m_sprites = std::make_unique<SpritesServer>(s_engine->Hge());
        m_animations = std::make_unique<AnimationsServer>(s_engine->Hge(), m_sprites.get());
        m_models = std::make_unique<AnimatedModelsServer>(m_animations.get());
    }
    // Each server is given a raw pointer to the one declared above it. Members are destroyed in
    // reverse order, so none outlives the server it was given.
    std::unique_ptr<SpritesServer> m_sprites;
    std::unique_ptr<AnimationsServer> m_animations;
    std::unique_ptr<AnimatedModelsServer> m_models;
};
} // namespace

TEST_F(AnimationsTest, AnimationLinesTakeDefaultsForWhatTheyLeaveOut)
{
    // After the path come frames, width, height and frames per second. Left out, they are 1, 256,
    // the width and 24; a height of -1 also means the width, so "8 64 -1 10" gives frames of 64 by
    // 64 at speed 10. In "2 x 16" the scan ends at the x, so the 16 is not taken as a size.
    struct Case
    {
        const char* line;
        int frames;
        float width, height, fps;
    } cases[] = {
        {"anim/strip.png", 1, 256.0f, 256.0f, 24.0f},
        {"anim/strip.png 8 64", 8, 64.0f, 64.0f, 24.0f},
        {"anim/strip.png 8 64 32 10", 8, 64.0f, 32.0f, 10.0f},
        {"anim/strip.png 8 64 -1 10", 8, 64.0f, 64.0f, 10.0f},
        {"anim/strip.png\t3  4 4 12.5\r", 3, 4.0f, 4.0f, 12.5f},
        {"anim/strip.png 2 x 16", 2, 256.0f, 256.0f, 24.0f}, // the scan stops at the first bad value
    };
    std::string text;
    // The loop variable must stay a reference: its address minus the array's start is the case's
    // index, which makes the names Model0 to Model5. They have to differ, as a repeated name is
    // refused.
    for (const Case& c : cases)
        text += std::string("[AnimatedModel]\n") + "Model" + std::to_string(&c - cases) + "\n" + c.line +
                "\n[/AnimatedModel]\n";
    m_models->Parse(text.c_str(), "animations.cfg");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const AnimatedModel* model = m_models->GetModel(("Model" + std::to_string(&c - cases)).c_str());
        ASSERT_NE(model, nullptr);
        const hgeAnimation* anim = model->GetAnimation(0);
        EXPECT_EQ(anim->GetFrames(), c.frames);
        EXPECT_FLOAT_EQ(anim->GetWidth(), c.width);
        EXPECT_FLOAT_EQ(anim->GetHeight(), c.height);
        EXPECT_FLOAT_EQ(anim->GetSpeed(), c.fps);
        // The line has no field for the mode: each animation plays forward once, without looping.
        EXPECT_EQ(anim->GetMode(), HGEANIM_FWD | HGEANIM_NOLOOP);
    }
}

TEST_F(AnimationsTest, BlocksTheirOrderAndTheTextAroundThem)
{
    // The line with "9 9" stands between two blocks and must make no animation; the ids checked at
    // the end would shift if it did. The last block has neither a closing tag nor a final line
    // break.
    const char* text = "Anything before the first block is ignored\n"
                       "[AnimatedModel] trailing words are ignored too\n"
                       "Piggie  the rest of the name line\n"
                       "anim/strip.png 1 4\n"
                       "\n"
                       "   \t\n"
                       "anim/strip.png 2 4\n"
                       "anim/strip.png 3 4\n"
                       "[/AnimatedModel]\n"
                       "# a comment between blocks\n"
                       "anim/strip.png 9 9\n"
                       "[AnimatedModel]\n"
                       "Empty\n"
                       "[/AnimatedModel]\n"
                       "[AnimatedModel]\n"
                       "Unclosed\n"
                       "anim/strip.png 2 4";
    m_models->Parse(text, "animations.cfg");

    const AnimatedModel* piggie = m_models->GetModel("Piggie");
    ASSERT_NE(piggie, nullptr);
    EXPECT_EQ(piggie->GetName(), "Piggie");
    // Blank lines are skipped, so the third line with a texture has index 2.
    EXPECT_EQ(piggie->GetAnimation(0)->GetFrames(), 1);
    EXPECT_EQ(piggie->GetAnimation(1)->GetFrames(), 2);
    EXPECT_EQ(piggie->GetAnimation(2)->GetFrames(), 3);
    EXPECT_NE(
        ThrownMessage([&] { piggie->GetAnimation(3); }).find("Debug assertion failed: animIndex < m_animations.size()"),
        std::string::npos);

    // A block with only a name is still a model, but even index 0 is out of its range.
    const AnimatedModel* empty = m_models->GetModel("Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(ThrownMessage([&] { empty->GetAnimation(0); }).find("animIndex < m_animations.size()"),
              std::string::npos);

    // The end of the text closes an open block, and its last line counts.
    const AnimatedModel* unclosed = m_models->GetModel("Unclosed");
    ASSERT_NE(unclosed, nullptr);
    EXPECT_EQ(unclosed->GetAnimation(0)->GetFrames(), 2);

    // Names are matched by case, and an unknown name gives null instead of throwing.
    EXPECT_EQ(m_models->GetModel("piggie"), nullptr);
    EXPECT_EQ(m_models->GetModel("Missing"), nullptr);
    // Four animations were made in all, with ids from 0 in file order.
    EXPECT_EQ(m_animations->GetAnimation(3), unclosed->GetAnimation(0));
    // Piggie has ids 0 to 2, Empty has none and Unclosed has 3, so 4 is the first id past the end.
    EXPECT_THROW(m_animations->GetAnimation(4), std::out_of_range);
}

TEST_F(AnimationsTest, BrokenFilesAreRefusedWithTheFileNamed)
{
    struct Case
    {
        const char* what;
        const char* text;
        const char* message;
        const char* also = nullptr; // a second part, past a source line that may move
    } cases[] = {
        {"blank name line", "[AnimatedModel]\n\nanim/strip.png\n[/AnimatedModel]\n",
         "animations.cfg: an animated model without a name"},
        {"name line of blanks", "[AnimatedModel]\n  \t\nanim/strip.png\n[/AnimatedModel]\n",
         "animations.cfg: an animated model without a name"},
        {"no name line at the end", "[AnimatedModel]\n", "animations.cfg: an animated model without a name"},
        {"block closed at once", "[AnimatedModel]\n[/AnimatedModel]\n",
         "animations.cfg: an animated model without a name"},
        {"two blocks of one name", "[AnimatedModel]\nA\n[/AnimatedModel]\n[AnimatedModel]\nA\n[/AnimatedModel]\n",
         "animations.cfg, line 5: Debug assertion failed: m_nameToIndex.find( m_models.back()->GetName() ) == "
         "m_nameToIndex.end()"},
        {"missing texture", "[AnimatedModel]\nA\nanim/none.png 2\n[/AnimatedModel]\n",
         "animations.cfg, line 3: SpritesServer:", ": Invalid path for texture: anim/none.png"},
        {"no frames", "[AnimatedModel]\nA\nanim/strip.png 0 4\n", "animations.cfg, line 3: frames must be from 1"},
        {"frames past any picture", "[AnimatedModel]\nA\n\nanim/strip.png 100000 4\n",
         "animations.cfg, line 4: frames must be from 1 to 1024, not 100000"},
        {"backwards", "[AnimatedModel]\nA\nanim/strip.png 3 4 4 -24\n",
         "animations.cfg, line 3: frames per second must be above 0"},
        {"no speed", "[AnimatedModel]\nA\nanim/strip.png 3 4 4 0\n", "frames per second must be above 0"},
        {"racing", "[AnimatedModel]\nA\nanim/strip.png 3 4 4 1e30\n", "frames per second must be above 0"},
        {"no frame", "[AnimatedModel]\nA\nanim/strip.png 3 0\n", "animations.cfg, line 3: the frame size must be"},
        {"a huge frame", "[AnimatedModel]\nA\nanim/strip.png 3 4 1e9\n", "the frame size must be above 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case gets its own models server, since most of them reuse the name "A" and would
        // otherwise run into the check for repeated names.
        AnimatedModelsServer models(m_animations.get());
        const std::string message = ThrownMessage([&] { models.Parse(c.text, "animations.cfg"); });
        // If nothing is thrown the message is empty, the search fails and so does the test.
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        if (c.also)
        {
            EXPECT_NE(message.find(c.also), std::string::npos) << message;
        }
    }
}

TEST_F(AnimationsTest, TheTableLimitIsCheckedBeforeAnythingIsWritten)
{
    // Every animation keeps a sprite, so the shared sprite table runs out first.
    std::string message;
    int added = 0;
    // The counter also rises after the call that fails. If the third call failed, added would be
    // 3, with ids 0 and 1 in place.
    for (; added <= MAX_ANIMATIONS && message.empty(); ++added)
        message = ThrownMessage([&] { m_animations->AddAnimation("anim/strip.png", 3, 10.0f, 4.0f, 4.0f); });
    // The loop allows one call more than the table's limit, so this fails if the refusal comes
    // only once the animation table is full.
    EXPECT_LE(added, MAX_ANIMATIONS);
    EXPECT_NE(message.find("Debug assertion failed: m_num"), std::string::npos) << message;
    // This is the id the refused animation would have had; it must not exist, which shows that the
    // failed call left no entry.
    EXPECT_THROW(m_animations->GetAnimation(added - 1), std::out_of_range);
}

TEST_F(AnimationsTest, LoadReadsThroughTheFileServerAndNeedsModels)
{
    m_models->Load("animations.cfg");
    ASSERT_NE(m_models->GetModel("FromFile"), nullptr);
    // A separate server is used because m_models already holds a model, while the last check needs
    // one that is still empty.
    AnimatedModelsServer none(m_animations.get());
    EXPECT_EQ(ThrownMessage([&] { none.Load("nothere.cfg"); }), "nothere.cfg: the animated models cannot be read");
    s_engine->WriteText("garbage.cfg", "no block at all\n");
    // The file server is started after the file is written. The different message then shows that
    // the file was found and read but had no block in it.
    s_engine->StartFileServer();
    EXPECT_EQ(ThrownMessage([&] { none.Load("garbage.cfg"); }), "garbage.cfg: holds no animated model");
}

TEST_F(AnimationsTest, ModelsTheGameNeedsAreChecked)
{
    // The model holds exactly 2 animations, so asking for 2 passes at the limit and asking for 3
    // is the first count refused.
    m_models->Parse("[AnimatedModel]\nTwo\nanim/strip.png 3 4\nanim/strip.png 3 4\n", "animations.cfg");
    EXPECT_EQ(ThrownMessage([&] { m_models->CheckModel("Two", 2); }), "");
    EXPECT_EQ(ThrownMessage([&] { m_models->CheckModel("Two", 3); }),
              "animations.cfg: the animated model 'Two' holds 2 animations, 3 needed");
    EXPECT_EQ(ThrownMessage([&] { m_models->CheckModel("Three", 1); }),
              "animations.cfg: the animated model 'Three' is missing");
}
