// Test helper: real pieces on a real board of the in-game world, headless. The game
// is started as in GameWorld (animations and sounds of the built data folder); a
// recording scene stands in for the flights, effects, banners and displays unless a
// test asks for the game's own.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Helpers.h"
#include "framework/ObjContainer.h"
#include "framework/RenderEntity.h"
#include "framework/SoundsServer.h"
#include "gamelogic/Field.h"
#include "gamelogic/FieldConfig.h"
#include "gamelogic/FieldStats.h"
#include "gamelogic/Fishka.h"
#include "gamelogic/FishkaScene.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/InGameWorld.h"
#include "gamelogic/PlayerRotator.h"
#include "tests/support/GameWorld.h"

// Flies a piece in a straight line to the target, then lets it finish its blow.
class TestFlight : public Obj
{
public:
    TestFlight(Fishka* fishka, const Vector2& target, float time)
        : m_fishkaId(fishka->GetId()), m_start(fishka->GetPos()), m_target(target), m_time(time)
    {
    }

    void Update(float dt) override
    {
        auto* fishka = static_cast<Fishka*>(GetContainer()->GetEntityByObjId(m_fishkaId));
        if (!fishka)
        {
            Kill();
            return;
        }
        m_elapsed += dt;
        const float t = std::min(m_elapsed / m_time, 1.0f);
        fishka->SetPos(m_start + (m_target - m_start) * t);
        if (t < 1.0f)
            return;
        fishka->OnBlowFinished();
        Kill();
    }

private:
    int m_fishkaId;
    Vector2 m_start;
    Vector2 m_target;
    float m_time;
    float m_elapsed = 0.0f;
};

struct BannerRecord
{
    int value;
    int kind;
    Vector2 pos;
};

// Records what the pieces and the statistics show; flights are TestFlights.
class TestScene : public FishkaScene
{
public:
    bool StartFlight(Fishka* fishka, const Vector2& target, float time) override
    {
        ++flights;
        fishka->GetContainer()->AddObj(new TestFlight(fishka, target, time));
        return true;
    }
    void OnFlightStarted() override { ++pigTold; }
    int AddExtraAnim(Fishka* fishka, int kind) override
    {
        extraKinds.push_back(kind);
        auto* extra = new SimpleAnimatedObj("ExtraFeatures");
        extra->SetPos(fishka->GetPos());
        return fishka->GetContainer()->AddObj(extra);
    }
    void PlayExtraAnimDeath(Obj* extraAnim) override { extraAnim->Kill(); }
    int AddGroupOutline(Fishka* fishka, int, const bool (&)[6]) override
    {
        ++outlines;
        return fishka->GetContainer()->AddObj(new Obj());
    }
    void AddGroupScoreBanner(ObjContainer*, int value, int kind, const Vector2& pos) override
    {
        banners.push_back({value, kind, pos});
    }
    void AddBigScoreBanner(ObjContainer*, int value, float pitch) override { bigScores.push_back({value, pitch}); }
    void ShowMaxCombo(ObjContainer*, int combo) override { maxCombos.push_back(combo); }
    void ShowScore(int score, float numBlown) override
    {
        shownScore = score;
        shownBlown = numBlown;
    }

    int flights = 0;
    int pigTold = 0;
    int outlines = 0;
    std::vector<int> extraKinds;
    std::vector<BannerRecord> banners;
    std::vector<std::pair<int, float>> bigScores;
    std::vector<int> maxCombos;
    int shownScore = 0;
    float shownBlown = 0.0f;
};

class PieceWorld : public GameWorld
{
protected:
    // A power of two, so timers count down without rounding.
    static constexpr float STEP = 1.0f / 64.0f;
    static constexpr float CELL = 58.0f;
    // Cell (0, 0) of the test board, well inside the design screen.
    inline static const Vector2 BOARD_POS = Vector2(200.0f, 150.0f);

    void SetUp() override
    {
        GameWorld::SetUp();
        // Every test draws the same colours whatever ran before it.
        SeedRandom(1);
        HeadlessGame::LoadResources();
        MakeBoard(5, 5);
    }

    void TearDown() override
    {
        world.reset();
        GameWorld::TearDown();
    }

    // A fresh world on a board of that size (every cell on) of colours 1 to 5, empty, with
    // no pieces; the tuning is read now. With inGameEffects the game's own scene flies the
    // pieces and shows the banners, and the screen's pig and displays are there; else the
    // recording scene stands in.
    void MakeBoard(int width, int height, const Vector2& pos = BOARD_POS, bool inGameEffects = false)
    {
        // The old world goes first: it takes its objects and the globals with it.
        world.reset();
        std::string text = std::to_string(width) + " " + std::to_string(height);
        for (int i = 0; i < width * height; ++i)
            text += " 1";
        std::unique_ptr<TestScene> recording = inGameEffects ? nullptr : std::make_unique<TestScene>();
        scene = recording.get();
        const ConfigSection* panel = inGameEffects ? &g_gui->GetConfig().GetSection("GameFieldWnd") : nullptr;
        world = std::make_unique<InGameWorld>(container, std::make_unique<FieldConfig>(text, "test.cfg"), panel,
                                              std::move(recording));
        world->GetBoardLevel() = FieldLevelProps();
        world->GetBoardLevel().FishkaColors = {1, 2, 3, 4, 5};
        field = &world->GetField();
        stats = &world->GetStats();
        field->SetPos(pos);
        field->ApplyLevelProps();
        field->FillWith(ELEM_EMPTY);
    }

    // A piece of the code at the position, on the board but not written into a cell.
    Fishka* AddPiece(int code, const Vector2& pos)
    {
        auto* fishka = new Fishka(code, field);
        fishka->SetPos(pos);
        container.AddObj(fishka);
        return fishka;
    }

    // A standing piece on the cell, written into it.
    Fishka* Place(const Pointi& cell, int code, int kind = EXTRA_NONE)
    {
        field->SetElem(cell, FieldElem(code, EXTRA_NONE));
        Fishka* fishka = AddPiece(code, field->GetCellPos(cell));
        if (kind != EXTRA_NONE)
            fishka->SetKind(kind);
        return fishka;
    }

    // Pieces from columns of codes: columns[x][y]; 0 leaves the cell empty.
    void PlaceAll(const std::vector<std::vector<int>>& columns)
    {
        for (int x = 0; x < (int)columns.size(); ++x)
            for (int y = 0; y < (int)columns[x].size(); ++y)
                if (columns[x][y] != 0)
                    Place(Pointi(x, y), columns[x][y]);
    }

    // The live piece whose position is the cell's centre, whatever it is doing.
    Fishka* PieceOn(const Pointi& cell)
    {
        for (Obj* obj : container)
            if (auto* f = dynamic_cast<Fishka*>(obj); f && f->IsAlive() && field->GetCellAt(f->GetPos(), 0.1f) == cell)
                return f;
        return nullptr;
    }

    int CountPieces()
    {
        int n = 0;
        for (Obj* obj : container)
            n += dynamic_cast<Fishka*>(obj) && obj->IsAlive();
        return n;
    }

    // One frame as the in-game screen runs it: the objects, then the board.
    void Step(float dt = STEP)
    {
        container.Update(dt);
        container.ProcessRemovals();
        field->Update(dt);
    }

    // Frames until the condition holds; false when it did not within the limit.
    template <typename Cond> bool StepUntil(Cond cond, int limit = 3000)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (cond())
                return true;
            Step();
        }
        return cond();
    }

    // The board is idle with every piece standing.
    bool IsSettled()
    {
        for (Obj* obj : container)
            if (auto* f = dynamic_cast<Fishka*>(obj); f && f->IsAlive() && f->GetMoveState() != Fishka::STANDING)
                return false;
        return field->IsIdle();
    }

    // Frames until the board has settled.
    bool RunUntilSettled(int limit = 5000)
    {
        return StepUntil([&] { return IsSettled(); }, limit);
    }

    // Draws the container alone on a plain background, as the window would.
    void DrawFrame()
    {
        HGE* hge = g_app->GetHge();
        hge->Gfx_BeginScene();
        hge->Gfx_Clear(BACKGROUND);
        g_app->ApplyScreenTransform();
        container.Render();
        hge->Gfx_EndScene();
    }

    // Pixels of the last frame within radius of a design point that differ from the background.
    static int InkAround(const Vector2& centre, float radius)
    {
        float ox = 0.0f, oy = 0.0f, scale = 1.0f;
        g_app->GetScreenTransform(&ox, &oy, &scale);
        int width = 0, height = 0;
        const std::vector<DWORD> frame = EngineTesting::ReadFrame(&width, &height);
        const float cx = ox + centre.x * scale, cy = oy + centre.y * scale, r = radius * scale;
        int ink = 0;
        for (int y = std::max(0, int(cy - r)); y < std::min(height, int(cy + r) + 1); ++y)
            for (int x = std::max(0, int(cx - r)); x < std::min(width, int(cx + r) + 1); ++x)
                ink += (frame[size_t(y) * width + x] & 0xFFFFFF) != (BACKGROUND & 0xFFFFFF);
        return ink;
    }

    static constexpr DWORD BACKGROUND = 0xFF203040;

    // The world's cursor rotator (g_cursorRotator).
    PlayerRotator* CursorRotator() { return &world->GetCursorRotator(); }

    ObjContainer container;
    std::unique_ptr<InGameWorld> world;
    // The world's recording scene; null with the game's own effects.
    TestScene* scene = nullptr;
    Field* field = nullptr;
    FieldStats* stats = nullptr;
};
