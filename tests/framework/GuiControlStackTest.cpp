// The engine's GUI manager beyond the window stack: moving, showing and
// enabling controls, their colour, their extra update, and focus moved by the
// arrow keys.
#include "framework/engine/hgeGUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/HeadlessEngine.h"

namespace
{
// A 10x10 control that draws nothing and writes each key and extra update it gets into the test's
// journal. It only borrows the journal, which must outlive it.
class KeyControl : public hgeGUIObject
{
public:
    KeyControl(int ctrlId, std::vector<std::string>* journal) : m_journal(journal)
    {
        id = ctrlId;
        rect.Set(0, 0, 10, 10);
    }
    void Render() override {}
    bool KeyClick(int key, int) override
    {
        m_journal->push_back("key " + std::to_string(id) + " " + std::to_string(key));
        return true;
    }
    void ExtraUpdate() override { m_journal->push_back("extra " + std::to_string(id)); }

private:
    std::vector<std::string>* m_journal;
};

class GuiControlStackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_engine.IsStarted());
        // The ids 1 to 4 are also the list order that focus steps and extra updates follow.
        for (int id = 1; id <= 4; ++id)
            m_gui.AddCtrl(new KeyControl(id, &m_journal));
    }

    // One key press delivered through a frame of input and an update of the manager.
    void Press(int key)
    {
        // The release gets its own frame and update, so the next Press of the same key is a fresh
        // press and not one held down.
        EngineTesting::Key(key, true);
        EngineTesting::RunFrames(1);
        m_gui.Update(0.0f);
        EngineTesting::Key(key, false);
        EngineTesting::RunFrames(1);
        m_gui.Update(0.0f);
    }

    // The order matters: members are destroyed in reverse, so the manager goes first, while the
    // journal and the engine still exist.
    HeadlessEngine m_engine;
    std::vector<std::string> m_journal;
    hgeGUI m_gui;
};
} // namespace

TEST_F(GuiControlStackTest, ControlsMoveShowEnableAndTakeTheColour)
{
    // Moving one control sets its top left corner and keeps its size: y2 = 50 + 10 = 60.
    m_gui.MoveCtrl(2, 100, 50);
    EXPECT_EQ(m_gui.GetCtrl(2)->rect.x1, 100);
    EXPECT_EQ(m_gui.GetCtrl(2)->rect.y2, 60);
    // Moving the manager shifts its controls by an offset: x1 of control 2 goes from 100 to 90,
    // and x2 of control 1 from 10 to 0.
    m_gui.Move(-10, 5);
    EXPECT_EQ(m_gui.GetCtrl(2)->rect.x1, 90);
    EXPECT_EQ(m_gui.GetCtrl(1)->rect.y1, 5);
    EXPECT_EQ(m_gui.GetCtrl(1)->rect.x2, 0);

    m_gui.ShowCtrl(3, false);
    m_gui.EnableCtrl(4, false);
    EXPECT_FALSE(m_gui.GetCtrl(3)->bVisible);
    EXPECT_FALSE(m_gui.GetCtrl(4)->bEnabled);
    // Neither a hidden nor a disabled control can take the focus, so it stays at 0, which means
    // none.
    m_gui.SetFocus(3);
    m_gui.SetFocus(4);
    EXPECT_EQ(m_gui.GetFocus(), 0);

    m_gui.SetColor(0x80FF0000);
    for (int id = 1; id <= 4; ++id)
        EXPECT_EQ(m_gui.GetCtrl(id)->color, 0x80FF0000u) << id;
    m_gui.MoveCtrl(99, 0, 0); // no such control: nothing
}

TEST_F(GuiControlStackTest, ExtraUpdateReachesTheVisibleControlsInListOrder)
{
    m_gui.ShowCtrl(2, false);
    m_gui.UpdateCtrls();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"extra 1", "extra 3", "extra 4"}));
}

TEST_F(GuiControlStackTest, ArrowKeysOfTheModeMoveTheFocusPastControlsThatCannotTakeIt)
{
    struct Case
    {
        const char* what;
        int mode;
        std::vector<int> keys;
        std::vector<int> focus; // after each key
        bool delivered;         // the keys reached the focused control
    };
    // Control 3 is hidden in each case. Down from 1 gives 2, then 4. With cycling, up from 1 wraps
    // round to 4, and the next up passes 3 and lands on 2.
    const Case cases[] = {
        {"no navigation: arrows go to the control", HGEGUI_NONAVKEYS, {HGEK_DOWN}, {1}, true},
        {"down and right step forward, skipping 3",
         HGEGUI_UPDOWN | HGEGUI_LEFTRIGHT,
         {HGEK_DOWN, HGEK_RIGHT},
         {2, 4},
         false},
        {"the last control keeps it without cycling",
         HGEGUI_UPDOWN,
         {HGEK_DOWN, HGEK_DOWN, HGEK_DOWN},
         {2, 4, 4},
         false},
        {"cycling comes round", HGEGUI_UPDOWN | HGEGUI_CYCLED, {HGEK_UP, HGEK_UP}, {4, 2}, false},
        {"left and right only in their mode", HGEGUI_UPDOWN, {HGEK_RIGHT}, {1}, true},
    };
    for (const Case& c : cases)
    {
        m_gui.ShowCtrl(3, false);
        // Each case must start on control 1 whatever the last one left. Going by way of 4 makes
        // this a real change of focus even when 1 already has it.
        m_gui.SetFocus(4);
        m_gui.SetFocus(1);
        m_gui.SetNavMode(c.mode);
        for (size_t i = 0; i < c.keys.size(); ++i)
        {
            m_journal.clear();
            Press(c.keys[i]);
            EXPECT_EQ(m_gui.GetFocus(), c.focus[i]) << c.what << ", key " << i;
            // An arrow that belongs to the mode is used up by the manager even when the focus
            // cannot move, as with the third down key on the last control. Other arrows reach the
            // control, and only the press is recorded, not the release.
            EXPECT_EQ(m_journal.size(), c.delivered ? 1u : 0u) << c.what << ", key " << i;
        }
    }
}
