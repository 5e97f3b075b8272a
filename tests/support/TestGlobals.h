// Test and benchmark helper: the one place where tests point the game's globals at
// objects of their own and change its tuning. Everything it sets is put back, newest
// first, when it goes or at Restore: a global points where it pointed before, an object
// it made for a global is deleted first, a tuning table or level is as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class GameLogic;
class GameLogicConfig;
class LevelProps;

class TestGlobals
{
public:
    TestGlobals() = default;
    ~TestGlobals() { Restore(); }
    TestGlobals(const TestGlobals&) = delete;
    TestGlobals& operator=(const TestGlobals&) = delete;

    // The global points at the caller's object until this goes.
    template <typename T> T& Use(T*& global, T& object)
    {
        T* const before = global;
        global = &object;
        m_undo.push_back([&global, before] { global = before; });
        return object;
    }
    // A new object made from the arguments, behind the global until this goes; it is
    // deleted while the global still points at it, as its owner in the game deletes it.
    template <typename T, typename... Args> T& Make(T*& global, Args&&... args)
    {
        auto object = std::make_shared<T>(std::forward<Args>(args)...);
        T* const before = global;
        global = object.get();
        m_undo.push_back([&global, before, object]() mutable {
            object.reset();
            global = before;
        });
        return *global;
    }

    // The running game's tuning table, to change before building what reads it; it is put
    // back as it was at the first call. This and the level calls need the game logic.
    GameLogicConfig& Tuning();
    // Keeps the tuning as it is now, before a helper of the test changes it too.
    void KeepTuning();
    // Level levelNum of "levels.cfg" (from 1), kept the same way.
    LevelProps& Level(uint32_t levelNum);
    // The level the player plays.
    LevelProps& CurLevel();

    // Puts everything back, newest first; what is set afterwards is kept afresh.
    void Restore()
    {
        while (!m_undo.empty())
        {
            const std::function<void()> undo = std::move(m_undo.back());
            m_undo.pop_back();
            undo();
        }
        m_tuningKept = false;
        m_levelsKept.clear();
    }

private:
    static GameLogic& RunningLogic();

    std::vector<std::function<void()>> m_undo; // run from the back
    bool m_tuningKept = false;
    std::vector<uint32_t> m_levelsKept;
};
