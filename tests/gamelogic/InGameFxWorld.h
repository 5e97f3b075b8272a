// Test helper for the in-game effects: the engine, file server, application (the built
// data folder's animations, fonts and sounds) and game logic, started once per suite
// (loading every animation takes a while); one container of scene objects holding an
// in-game world (its scene published, the board of "field.cfg" without pieces), and
// frames of that container at a fixed step. Each test may change the tuning; it is put
// back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "framework/Application.h"
#include "framework/Config.h"
#include "framework/FileServer.h"
#include "framework/ObjContainer.h"
#include "gamelogic/FieldConfig.h"
#include "gamelogic/FishkaScene.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/InGameScene.h"
#include "gamelogic/InGameWorld.h"
#include "platform/EngineTesting.h"
#include "platform/hge.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TestGlobals.h"

// The live objects of the class in the container.
template <typename T> int CountAliveIn(const ObjContainer& container)
{
    int n = 0;
    for (const Obj* obj : container)
        n += dynamic_cast<const T*>(obj) != nullptr && obj->IsAlive();
    return n;
}

class InGameFxWorld : public ::testing::Test
{
protected:
    static constexpr float STEP = 1.0f / 100.0f;

    static void SetUpTestSuite()
    {
        s_game.emplace("ingamefx", STEP);
        s_hge = s_game->Hge();
        s_started = s_game->IsStarted();
        HeadlessGame::LoadResources();
    }

    static void TearDownTestSuite() { s_game.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_started);
        MakeWorld(false);
    }

    void TearDown() override
    {
        world.reset();
        scene = nullptr;
        globals.Restore();
    }

    // A fresh world in the emptied container; with the panel the screen's pig and displays
    // are there too, laid out as on the in-game screen.
    void MakeWorld(bool panel)
    {
        world.reset();
        Config gui;
        if (panel)
            gui.Load("gui.cfg");
        world = std::make_unique<InGameWorld>(container, std::make_unique<FieldConfig>("field.cfg"),
                                              panel ? &gui.GetSection("GameFieldWnd") : nullptr);
        scene = &world->GetScene();
        m_worldObjects = container.GetObjCount();
    }

    // The tuning table, for a test to change a value before it builds what reads it.
    GameLogicConfig& Tune() { return globals.Tuning(); }
    static HGE* Hge() { return s_hge; }

    // Adds the object to the container and returns it.
    template <typename T> T* Add(T* obj)
    {
        container.AddObj(obj);
        return obj;
    }

    // One frame as a window runs it: every object, then the removals.
    void Frame(float dt = STEP)
    {
        container.Update(dt);
        container.ProcessRemovals();
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    // Frames until the object is gone from the container; the number of frames run, or -1
    // when it was still there after the limit.
    int FramesUntilGone(int id, int limit = 2000)
    {
        for (int i = 1; i <= limit; ++i)
        {
            Frame();
            if (!container.GetEntityByObjId(id))
                return i;
        }
        return -1;
    }

    template <typename T> int CountAlive() const { return CountAliveIn<T>(container); }
    // The objects of the container besides those the world was made with.
    int CountAdded() const { return container.GetObjCount() - m_worldObjects; }

    ObjContainer container;
    std::unique_ptr<InGameWorld> world;
    FishkaScene* scene = nullptr;
    // The tuning and the levels the test changes, put back after it.
    TestGlobals globals;

private:
    int m_worldObjects = 0;

    static inline HGE* s_hge = nullptr;
    static inline bool s_started = false;
    static inline std::optional<HeadlessGame> s_game;
};
