/*
 * Checks ObjContainer through ProbeObj, which writes its updates, renders and deletion into a
 * journal that the tests compare with the expected order. AddObj takes ownership and gives an id
 * made of a slot and a generation; Kill only marks an object, and ProcessRemovals deletes it and
 * frees the slot. Scripted actions kill, add and remove objects in the middle of an update or a
 * destructor, while the container is at work on its own lists. Further tests cover draw order by
 * z, lookup by name, objects that bring their own id, and the limits on slots and generations.
 */
#include "framework/ObjContainer.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/FormattedException.h"

namespace
{
// Records what the container does to it in a shared journal; Update, Render and the
// destructor can run a scripted action, the way game objects act on their neighbours.
class ProbeObj : public Obj
{
public:
    ProbeObj(std::vector<std::string>* journal, std::string tag, float z = 0.0f)
        : m_journal(journal), m_tag(std::move(tag))
    {
        SetZ(z);
    }
    ~ProbeObj() override
    {
        m_journal->push_back("delete " + m_tag);
        if (onDelete)
            onDelete();
    }
    void Update(float) override
    {
        m_journal->push_back("update " + m_tag);
        if (onUpdate)
            onUpdate(*this);
    }
    void Render() override { m_journal->push_back("render " + m_tag); }
    // Tells AddObj, which makes this call, from AddObjWithId, which does not.
    void OnAdded() override { added = true; }
    // What a class that names its objects, or makes one again under its old id, does.
    void Name(const std::string& name) { SetName(name); }
    void CarryId(int id) { SetId(id); }

    std::function<void(ProbeObj&)> onUpdate;
    std::function<void()> onDelete;
    bool added = false;

private:
    std::vector<std::string>* m_journal;
    std::string m_tag;
};

// Adding this to an id keeps the slot in the low bits and moves on one generation: id = slot +
// generation * GENERATION, so slot 5 in generation 3 is 5 + 3 * GENERATION.
const int GENERATION = 1 << BITS_IN_MAX_OBJECTS;

class ObjContainerTest : public ::testing::Test
{
protected:
    ProbeObj* Add(const std::string& tag, float z = 0.0f)
    {
        ProbeObj* obj = new ProbeObj(&journal, tag, z);
        container.AddObj(obj);
        return obj;
    }
    std::vector<std::string> Journal(const std::string& prefix)
    {
        std::vector<std::string> picked;
        for (const std::string& line : journal)
            if (line.starts_with(prefix))
                picked.push_back(line.substr(prefix.size()));
        return picked;
    }
    std::vector<std::string> IterationOrder()
    {
        // Wipes what was recorded before, so a test must check earlier deletions first or lose
        // them; the pass also runs any onUpdate script.
        journal.clear();
        container.Update(0.0f);
        return Journal("update ");
    }

    // Declared before the container so that it is destroyed after it: the container's destructor
    // deletes the remaining objects, and each of them writes here.
    std::vector<std::string> journal;
    ObjContainer container;
};

std::string AssertionText(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const FormattedExceptionWithFileLineInfo& e)
    {
        return e.what();
    }
    return "no exception";
}
} // namespace

TEST_F(ObjContainerTest, IdsCarrySlotAndGeneration)
{
    ProbeObj* first = Add("a");
    ProbeObj* second = Add("b");
    EXPECT_EQ(first->GetId(), 0);
    EXPECT_EQ(second->GetId(), 1);
    EXPECT_EQ(first->GetContainer(), &container);

    first->Kill();
    container.ProcessRemovals();
    ProbeObj* third = Add("c");

    EXPECT_EQ(third->GetId(), GENERATION);
    EXPECT_EQ(container.GetEntityByObjId(0), nullptr);
    EXPECT_EQ(container.GetEntityByObjId(GENERATION), third);
    EXPECT_EQ(container.GetEntityByObjId(1), second);
}

TEST_F(ObjContainerTest, FreedSlotsAreReusedLastInFirstOut)
{
    std::vector<ProbeObj*> objs;
    for (int i = 0; i < 6; ++i)
        objs.push_back(Add(std::to_string(i)));
    objs[2]->Kill();
    // One removal step for each kill fixes the order in which the slots are freed: 2, then 5. The
    // last freed comes back first, and only when both are used again does the untouched slot 6
    // follow.
    container.ProcessRemovals();
    objs[5]->Kill();
    container.ProcessRemovals();

    EXPECT_EQ(Add("x")->GetId(), 5 + GENERATION);
    EXPECT_EQ(Add("y")->GetId(), 2 + GENERATION);
    EXPECT_EQ(Add("z")->GetId(), 6);
}

TEST_F(ObjContainerTest, UnknownAndStaleIdsFindNothing)
{
    Add("a");
    Add("b");
    Add("gone")->Kill();
    container.ProcessRemovals();

    struct Case
    {
        const char* what;
        int id;
    };
    // Slots 0 and 1 are live in generation 0, and slot 2 has been freed. -GENERATION has all its
    // slot bits zero and so points at live slot 0, which means that the rest of the id must be
    // compared too. 2 + GENERATION is the id slot 2 will give next, but no object has it yet.
    const Case cases[] = {
        {"invalid id", INVALID_ID},
        {"most negative", INT_MIN},
        {"negative with a valid slot", -GENERATION},
        {"slot never used", 7},
        {"live slot, later generation", 1 + GENERATION},
        {"freed slot", 2},
        {"freed slot, next generation not yet handed out", 2 + GENERATION},
        {"largest id", INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(container.GetEntityByObjId(c.id), nullptr) << c.what;
}

TEST_F(ObjContainerTest, KilledObjectStaysUntilTheRemovalStep)
{
    ProbeObj* obj = Add("a");
    obj->Kill();
    EXPECT_FALSE(obj->IsAlive());
    EXPECT_EQ(container.GetEntityByObjId(0), obj);
    EXPECT_EQ(IterationOrder(), std::vector<std::string>{"a"});

    container.ProcessRemovals();
    EXPECT_EQ(container.GetEntityByObjId(0), nullptr);
    EXPECT_EQ(Journal("delete "), std::vector<std::string>{"a"});
    EXPECT_EQ(container.GetObjCount(), 0);
}

TEST_F(ObjContainerTest, ObjectKilledTwiceIsDeletedOnce)
{
    ProbeObj* obj = Add("a");
    Add("b");
    obj->Kill();
    obj->Kill();
    container.ProcessRemovals();
    EXPECT_EQ(Journal("delete "), std::vector<std::string>{"a"});
    EXPECT_EQ(IterationOrder(), std::vector<std::string>{"b"});
}

TEST_F(ObjContainerTest, KillOutsideAContainerOnlyMarks)
{
    ProbeObj loose(&journal, "loose");
    loose.Kill();
    EXPECT_FALSE(loose.IsAlive());
    EXPECT_TRUE(loose.IsKilled());
    EXPECT_EQ(loose.GetId(), INVALID_ID);
}

TEST_F(ObjContainerTest, UpdatePassReachesObjectsAddedAndKilledDuringIt)
{
    ProbeObj* a = Add("a");
    ProbeObj* b = Add("b");
    Add("c");
    // Runs while the container walks its objects, so the walk must cope with a list that grows.
    // The object b still gets its update, as a kill only marks it. The script keeps a pointer to
    // b, which is why Update runs only once: after the removal step a second pass would reach a
    // deleted object.
    a->onUpdate = [&](ProbeObj&) {
        b->Kill();
        Add("spawned");
    };

    container.Update(0.016f);
    EXPECT_EQ(Journal("update "), (std::vector<std::string>{"a", "b", "c", "spawned"}));

    container.ProcessRemovals();
    journal.clear();
    container.Render();
    EXPECT_EQ(Journal("render "), (std::vector<std::string>{"a", "c", "spawned"}));
}

TEST_F(ObjContainerTest, RemovalsAskedForDuringTheUpdatePassWaitForItsEnd)
{
    // As when an object pops its window from its update: the walk must not lose its footing.
    ProbeObj* a = Add("a");
    ProbeObj* b = Add("b");
    a->onUpdate = [&](ProbeObj& self) {
        self.Kill();
        b->Kill();
        // Asked for inside the pass, so it is put off until the pass ends; carried out here it
        // would delete the object whose script is running. The test makes no second call, so
        // Update itself must do the waiting removals.
        container.ProcessRemovals();
    };

    container.Update(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"update a", "update b", "delete a", "delete b"}));
    EXPECT_EQ(container.GetObjCount(), 0);
}

TEST_F(ObjContainerTest, DestructorThatKillsAnotherIsHandledInTheSameStep)
{
    ProbeObj* a = Add("a");
    ProbeObj* b = Add("b");
    a->onDelete = [b] { b->Kill(); };
    a->Kill();
    container.ProcessRemovals();
    EXPECT_EQ(Journal("delete "), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(container.GetObjCount(), 0);
}

TEST_F(ObjContainerTest, DestructorThatAddsAnObjectGetsAFreshId)
{
    // A dying piece may leave an effect behind in the same container.
    ProbeObj* a = Add("a");
    Add("b");
    ProbeObj* spawned = nullptr;
    // Slot 0 is already free in generation 1 when the destructor runs, so the new object takes it.
    // The second kill of a must not reach it: a leftover removal that looked only at the slot
    // would delete the newcomer.
    a->onDelete = [&] { spawned = Add("spawned"); };
    a->Kill();
    a->Kill();
    container.ProcessRemovals();

    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->GetId(), GENERATION);
    EXPECT_EQ(container.GetEntityByObjId(GENERATION), spawned);
    EXPECT_EQ(Journal("delete "), std::vector<std::string>{"a"});
    EXPECT_EQ(IterationOrder(), (std::vector<std::string>{"b", "spawned"}));
}

TEST_F(ObjContainerTest, LiveListKeepsOrderOfAddingAcrossRemovals)
{
    std::vector<ProbeObj*> objs;
    for (int i = 0; i < 5; ++i)
        objs.push_back(Add(std::to_string(i)));
    objs[0]->Kill();
    objs[2]->Kill();
    objs[4]->Kill();
    container.ProcessRemovals();
    Add("x");
    Add("y");

    EXPECT_EQ(IterationOrder(), (std::vector<std::string>{"1", "3", "x", "y"}));
    std::vector<int> ids;
    for (Obj* obj : container)
        ids.push_back(obj->GetId());
    // Slots were freed in the order 0, 2, 4, so x takes 4 and y takes 2. The walk follows the
    // order of adding and not the ids, hence 4 before 2 at the end.
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 4 + GENERATION, 2 + GENERATION}));
}

TEST_F(ObjContainerTest, DrawsByAscendingZWithTiesInOrderOfAdding)
{
    struct Case
    {
        const char* what;
        std::vector<float> zs; // in the order of adding; tags are the indices
        std::vector<std::string> drawn;
    };
    // Equal z keeps the order of adding: in "ties among others", objects 1 and 3 share z 1 and
    // come before 0 and 2, which share z 2. 0.0f and -0.0f compare equal, so object 0 is drawn
    // before object 2, although their raw bits differ.
    const Case cases[] = {
        {"already sorted", {1, 2, 3}, {"0", "1", "2"}},
        {"reversed", {3, 2, 1}, {"2", "1", "0"}},
        {"all equal", {5, 5, 5, 5}, {"0", "1", "2", "3"}},
        {"ties among others", {2, 1, 2, 1, 0.5f}, {"4", "1", "3", "0", "2"}},
        {"fractional layers", {15.001f, 15.0f, 7.03f, 15.001f}, {"2", "1", "0", "3"}},
        {"negative, and both zeros alike", {0.0f, -1.0f, -0.0f, 2.0f, -2.5f, -1.0f}, {"4", "1", "5", "0", "2", "3"}},
        {"far apart", {1e9f, -1e9f, 1e-9f, 256.0f, 255.9f}, {"1", "2", "4", "3", "0"}},
        {"a single object", {4.0f}, {"0"}},
    };
    for (const Case& c : cases)
    {
        container.Clear();
        for (size_t i = 0; i < c.zs.size(); ++i)
            Add(std::to_string(i), c.zs[i]);
        // Drops the deletions made by Clear and the draws of the case before, which would
        // otherwise count as this one's.
        journal.clear();
        container.Render();
        EXPECT_EQ(Journal("render "), c.drawn) << c.what;
    }
}

TEST_F(ObjContainerTest, DrawOrderOfABusyScreenMatchesAStableSort)
{
    // Many layers, fractions, negatives and repeats, as pieces, blows and banners give them.
    std::vector<std::pair<float, std::string>> expected;
    for (int i = 0; i < 700; ++i)
    {
        // Gives 23 whole layers from -5 to 17, each with 4 fractions: i = 1 gives 7 - 5 + 0.003 =
        // 2.003. The pattern repeats every 92 objects, so every z occurs at least seven times
        // among the 700.
        const float z = float((i * 7919) % 23) - 5.0f + float((i * 31) % 4) / 1000.0f;
        Add(std::to_string(i), z);
        expected.push_back({z, std::to_string(i)});
    }
    // Compares z alone: comparing whole pairs would order ties by tag, where "10" comes before
    // "2".
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    container.Render();
    std::vector<std::string> drawn = Journal("render ");
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i)
        ASSERT_EQ(drawn[i], expected[i].second) << "place " << i;
}

TEST_F(ObjContainerTest, ZChangedAfterAddingCountsAtTheNextDraw)
{
    ProbeObj* a = Add("a", 1);
    Add("b", 2);
    a->SetZ(3);
    container.Render();
    EXPECT_EQ(Journal("render "), (std::vector<std::string>{"b", "a"}));
}

TEST_F(ObjContainerTest, ClearDeletesEverythingAndRestartsIds)
{
    Add("a");
    Add("b")->Kill();
    container.ProcessRemovals();
    Add("c");
    container.Clear();

    EXPECT_EQ(Journal("delete "), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(container.GetObjCount(), 0);
    // Slot 1 had reached generation 1 with c, so the ids 0 and 1 show that Clear resets the
    // generations as well as the slots.
    EXPECT_EQ(Add("d")->GetId(), 0);
    EXPECT_EQ(Add("e")->GetId(), 1);
}

TEST_F(ObjContainerTest, DestroyingTheContainerDeletesItsObjects)
{
    {
        ObjContainer local;
        local.AddObj(new ProbeObj(&journal, "a"));
        local.AddObj(new ProbeObj(&journal, "b"));
    }
    EXPECT_EQ(Journal("delete "), (std::vector<std::string>{"a", "b"}));
}

TEST_F(ObjContainerTest, AddingABadObjectAsserts)
{
    ProbeObj* added = Add("a");
    const std::string nullText = AssertionText([&] { container.AddObj(nullptr); });
    EXPECT_TRUE(nullText.starts_with("ObjContainer:")) << nullText;
    EXPECT_TRUE(nullText.ends_with("Debug assertion failed: pObj")) << nullText;
    EXPECT_TRUE(AssertionText([&] {
                    container.AddObj(added);
                }).ends_with("Debug assertion failed: pObj->GetId() == INVALID_ID"));
    EXPECT_EQ(container.GetObjCount(), 1);
}

TEST_F(ObjContainerTest, NameIndexFindsTheObjectLastAddedUnderAName)
{
    ProbeObj* first = new ProbeObj(&journal, "a");
    // The name is set before adding, so that AddObj can enter it in the index; RenameObj serves
    // objects already held.
    first->Name("star");
    container.AddObj(first);
    EXPECT_EQ(container.GetObjByName("star"), first);
    EXPECT_EQ(container.GetIdByName("star"), first->GetId());

    ProbeObj* second = new ProbeObj(&journal, "b");
    second->Name("star");
    container.AddObj(second);
    EXPECT_EQ(container.GetObjByName("star"), second);

    // The older one going leaves the name with the newer one.
    first->Kill();
    container.ProcessRemovals();
    EXPECT_EQ(container.GetObjByName("star"), second);
    second->Kill();
    container.ProcessRemovals();
    EXPECT_EQ(container.GetObjByName("star"), nullptr);
    EXPECT_EQ(container.GetIdByName("star"), INVALID_ID);

    Add("unnamed");
    EXPECT_EQ(container.GetObjByName(""), nullptr);
    EXPECT_EQ(container.GetIdByName(""), INVALID_ID);
    EXPECT_EQ(container.GetIdByName("nobody"), INVALID_ID);
}

TEST_F(ObjContainerTest, RenamingMovesTheObjectInTheIndex)
{
    ProbeObj* obj = Add("a");
    container.RenameObj(obj->GetId(), "pig");
    EXPECT_EQ(obj->GetName(), "pig");
    EXPECT_EQ(container.GetObjByName("pig"), obj);

    container.RenameObj(obj->GetId(), "mascot");
    EXPECT_EQ(container.GetObjByName("pig"), nullptr);
    EXPECT_EQ(container.GetObjByName("mascot"), obj);

    container.RenameObj(obj->GetId(), "");
    EXPECT_EQ(obj->GetName(), "");
    EXPECT_EQ(container.GetObjByName("mascot"), nullptr);

    container.RenameObj(obj->GetId() + GENERATION, "stale");
    EXPECT_EQ(container.GetObjByName("stale"), nullptr);

    container.RenameObj(obj->GetId(), "pig");
    container.Clear();
    EXPECT_EQ(container.GetIdByName("pig"), INVALID_ID);
}

TEST_F(ObjContainerTest, ObjectMadeAgainKeepsTheIdItCarries)
{
    ProbeObj* first = Add("first");
    const int id = 5 + 3 * GENERATION;
    ProbeObj* again = new ProbeObj(&journal, "again");
    again->CarryId(id);
    again->Name("again");
    ASSERT_TRUE(container.AddObjWithId(again));
    EXPECT_EQ(container.GetEntityByObjId(id), again);
    EXPECT_EQ(again->GetContainer(), &container);
    EXPECT_EQ(container.GetObjByName("again"), again);
    EXPECT_TRUE(first->added);
    EXPECT_FALSE(again->added);
    EXPECT_EQ(IterationOrder(), (std::vector<std::string>{"first", "again"}));

    // Its slot is taken off the free stack; the next generation follows on from the id.
    for (int slot = 1; slot < 7; ++slot)
        EXPECT_NE(Add("filler")->GetId() & (MAX_OBJECTS - 1), 5);
    again->Kill();
    container.ProcessRemovals();
    // The six fillers took slots 1 to 4, 6 and 7, passing over 5. Slot 5 is then freed last and so
    // comes back first, one generation after the carried 3.
    EXPECT_EQ(Add("reused")->GetId(), 5 + 4 * GENERATION);
}

TEST_F(ObjContainerTest, AnIdTakenAlreadyIsRefusedOrAsserts)
{
    ProbeObj* held = Add("held");
    // Lives on the stack, so every call below must refuse it: a container that kept it would later
    // delete it. An id already in use gives false; the same slot in another generation, a negative
    // id and a null pointer assert instead.
    ProbeObj twin(&journal, "twin");
    twin.CarryId(held->GetId());
    EXPECT_FALSE(container.AddObjWithId(&twin));
    twin.CarryId(held->GetId() + GENERATION);
    EXPECT_TRUE(AssertionText([&] { container.AddObjWithId(&twin); }).ends_with("Debug assertion failed: 0"));
    twin.CarryId(INVALID_ID);
    EXPECT_TRUE(AssertionText([&] { container.AddObjWithId(&twin); }).ends_with("Debug assertion failed: id >= 0"));
    EXPECT_TRUE(AssertionText([&] { container.AddObjWithId(nullptr); }).ends_with("Debug assertion failed: pObj"));
    EXPECT_EQ(container.GetObjCount(), 1);
}

TEST_F(ObjContainerTest, KillAllLeavesEveryObjectForTheRemovalStep)
{
    Add("a");
    Add("b");
    container.KillAll();
    EXPECT_EQ(IterationOrder(), (std::vector<std::string>{"a", "b"}));
    container.ProcessRemovals();
    EXPECT_EQ(Journal("delete "), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(container.GetObjCount(), 0);
}

TEST(ObjContainerLimits, TheObjectBeyondTheLastSlotAsserts)
{
    std::vector<std::string> journal;
    ObjContainer container;
    for (int i = 0; i < MAX_OBJECTS; ++i)
        container.AddObj(new ProbeObj(&journal, ""));
    // No slot is free by now, so adding asserts and leaves the count as it was; the object on the
    // stack stays with the test.
    ProbeObj extra(&journal, "extra");
    EXPECT_TRUE(AssertionText([&] { container.AddObj(&extra); }).ends_with("Debug assertion failed: 0"));
    EXPECT_EQ(container.GetObjCount(), MAX_OBJECTS);
}

TEST(ObjContainerLimits, ASlotRetiresAfterItsLastGeneration)
{
    std::vector<std::string> journal;
    ObjContainer container;
    for (int i = 0; i < MAX_OBJECTS - 1; ++i)
        container.AddObj(new ProbeObj(&journal, ""));

    // Only the last slot is free: cycle it through every generation.
    int lastId = INVALID_ID;
    for (int generation = 0; generation <= 0x1FFFF; ++generation)
    {
        ProbeObj* obj = new ProbeObj(&journal, "");
        lastId = container.AddObj(obj);
        ASSERT_EQ(lastId, (MAX_OBJECTS - 1) + (generation << BITS_IN_MAX_OBJECTS));
        obj->Kill();
        container.ProcessRemovals();
    }
    // The 17 bits of generation above the slot bits fill the 31 value bits of an int, hence
    // INT_MAX for the last id. One generation more would overflow, so the slot is not offered
    // again and extra finds no place.
    EXPECT_EQ(lastId, INT_MAX);

    ProbeObj extra(&journal, "extra");
    EXPECT_TRUE(AssertionText([&] { container.AddObj(&extra); }).ends_with("Debug assertion failed: 0"));
}
