#pragma once

// Test and benchmark helper: an in-game world of the caller's own size for the board,
// with real pieces on it, a scene that flies nothing (a blown piece is done as its
// flight would start), and the world's own statistics, rotators and sounds. The game
// must be started (HeadlessGame, with its animations and resources).

#include "framework/Application.h"
#include "framework/Helpers.h"
#include "framework/ObjContainer.h"
#include "framework/SoundsServer.h"
#include "gamelogic/Field.h"
#include "gamelogic/FieldConfig.h"
#include "gamelogic/FieldStats.h"
#include "gamelogic/Fishka.h"
#include "gamelogic/FishkaScene.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/InGameWorld.h"
#include "gamelogic/ParabolicMover.h"
#include "gamelogic/PlayerRotator.h"
#include "tests/support/Files.h"
#include "tests/support/TestGlobals.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A base board with no two neighbours alike: code 10 + ((x - y) mod 3).
inline void FillBase(Field& f)
{
    for (int x = 0; x < f.GetWidth(); ++x)
        for (int y = 0; y < f.GetHeight(); ++y)
            f.SetElem(Pointi(x, y), FieldElem(10 + (((x - y) % 3) + 3) % 3, EXTRA_NONE));
}

// An in-game world on a board of that size and mask (null: every cell), its tuning the
// board tests' own until it goes and its level of colours 1 to 5.
class BoardWorld
{
public:
    explicit BoardWorld(int width = 4, int height = 4, const int* mask = nullptr) : m_width(width), m_height(height)
    {
        if (mask)
            m_mask.assign(mask, mask + width * height);
        GameLogicConfig& tuning = m_globals.Tuning();
        tuning.FieldCellSize = 60.0f;
        tuning.NumDibsToBlow = 3;
        tuning.NumBlownFishkasForOneColored = 7;
        tuning.NumBlownFishkasForBomb = 5;
        tuning.MaxBombsPerTurn = 2;
        tuning.IntervalBetweenFly = 0.05f;
        tuning.ExplodeOnlyWhenAllStanding = true;
        FieldLevelProps level;
        level.FishkaColors = {1, 2, 3, 4, 5};
        level.MaxNumBombs = 3;
        level.MaxNumBlocked = 2;
        Build(level);
    }
    // The world goes before its container.
    ~BoardWorld() { m_world.reset(); }
    BoardWorld(const BoardWorld&) = delete;
    BoardWorld& operator=(const BoardWorld&) = delete;

    // A new world on the same board and level (the board reads the tuning when built).
    void AttachField() { Build(Level()); }

    Field& TheField() { return m_world->GetField(); }
    FieldLevelProps& Level() { return m_world->GetBoardLevel(); }
    FieldStats& Stats() { return m_world->GetStats(); }
    PlayerRotator& Cursor() { return m_world->GetCursorRotator(); }

    // Sets cells from columns of codes: columns[x][y].
    void SetCodes(const std::vector<std::vector<int>>& columns)
    {
        for (int x = 0; x < (int)columns.size(); ++x)
            for (int y = 0; y < (int)columns[x].size(); ++y)
                field->SetElem(Pointi(x, y), FieldElem(columns[x][y], EXTRA_NONE));
    }

    // A standing piece on every board cell, carrying the cell's element.
    void PlacePieces()
    {
        for (int x = 0; x < field->GetWidth(); ++x)
            for (int y = 0; y < field->GetHeight(); ++y)
            {
                const Pointi cell(x, y);
                if (!field->IsValidCell(cell))
                    continue;
                const FieldElem e = field->GetElem(cell);
                if (e.GetCode() == ELEM_EMPTY)
                    continue;
                Fishka* p = Add(e.GetCode(), field->GetCellPos(cell));
                if (e.GetKind() != EXTRA_NONE && e.GetKind() != p->GetKind())
                    p->SetKind(e.GetKind());
            }
    }

    // A new piece of the code at the position.
    Fishka* Add(int code, const Vector2& pos)
    {
        auto* fishka = new Fishka(code, field);
        fishka->SetPos(pos);
        m_container.AddObj(fishka);
        return fishka;
    }

    // The standing piece on the cell, as the board finds it.
    Fishka* PieceAt(const Pointi& cell) const { return static_cast<Fishka*>(field->GetFishkaAt(cell)); }
    // Any live piece at the cell's centre, whatever it is doing.
    Fishka* PieceOn(const Pointi& cell) const
    {
        for (Fishka* p : Pieces())
            if (field->GetCellAt(p->GetPos(), Field::CELL_RADIUS) == cell)
                return p;
        return nullptr;
    }
    // The live pieces, oldest first.
    std::vector<Fishka*> Pieces() const
    {
        std::vector<Fishka*> pieces;
        for (Obj* obj : const_cast<ObjContainer&>(m_container))
            if (auto* f = dynamic_cast<Fishka*>(obj); f && f->IsAlive())
                pieces.push_back(f);
        return pieces;
    }
    // The piece made last.
    Fishka* LastCreated() const
    {
        const std::vector<Fishka*> pieces = Pieces();
        return pieces.empty() ? nullptr : pieces.back();
    }
    int NumPieces() const { return (int)Pieces().size(); }

    // One frame as the in-game screen runs it: the objects, then the board.
    void Frame(float dt = 0.01f)
    {
        m_container.Update(dt);
        m_container.ProcessRemovals();
        field->Update(dt);
    }

    // Frames until the board has stayed idle for 0.2 s (longer than the blow timer); false when it never settles.
    bool RunUntilIdle(int maxFrames = 5000)
    {
        int idleFrames = 0;
        for (int i = 0; i < maxFrames; ++i)
        {
            Frame();
            idleFrames = field->IsIdle() && AllStanding() ? idleFrames + 1 : 0;
            if (idleFrames == 20)
                return true;
        }
        return false;
    }
    // Frames until no piece falls; false when one still does after the limit.
    bool RunUntilLanded(int maxFrames = 1000)
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            const std::vector<Fishka*> pieces = Pieces();
            if (std::none_of(pieces.begin(), pieces.end(),
                             [](const Fishka* p) { return p->GetMoveState() == Fishka::FALLING; }))
                return true;
            Frame();
        }
        return false;
    }

    bool AllStanding() const
    {
        const std::vector<Fishka*> pieces = Pieces();
        return std::all_of(pieces.begin(), pieces.end(),
                           [](const Fishka* p) { return p->GetMoveState() == Fishka::STANDING; });
    }

    // What the player's rotator does: carries the ring's pieces by the steps and releases them.
    void Turn(const Pointi& centre, int steps)
    {
        FieldElem ring[6];
        HexDir start;
        int count = 0;
        CollectRotationRing(*field, centre, ring, start, count);
        std::vector<Fishka*> carried;
        for (int i = 0; i < count; ++i)
            carried.push_back(PieceAt(centre + NEIGHBOURS[(start.Get() + i) % 6]));
        const int shift = ((steps % count) + count) % count;
        for (int i = 0; i < count; ++i)
            carried[i]->SetPos(field->GetCellPos(centre + NEIGHBOURS[(start.Get() + (i + shift) % count) % 6]));
        for (Fishka* p : carried)
            field->OnFishkaLanded(p);
    }

    // Removes every piece, as the screen does before a refill.
    void ClearPieces()
    {
        for (Fishka* p : Pieces())
            p->Kill();
        m_container.ProcessRemovals();
    }

    // The statistics' combo step of the cascade: -1 idle, 0 after its first group.
    void SetComboIndex(int index)
    {
        Stats().ResetComboState();
        for (int i = 0; i <= index; ++i)
            Stats().AddGroupScore(3, ZERO_VECTOR);
    }
    // The next refill after a blow brings a golden piece.
    void MakeGoldenDue() { Stats().AddCombo(GameCfg().NumTotalComboForGolden); }

    // The number the next flight to the pig takes (0 right after the board became idle); a
    // probe flight of the first piece takes it.
    int NextFlightNumber()
    {
        const ParabolicMover probe(*Pieces().front(), ZERO_VECTOR, 1.0f);
        return probe.GetSequenceNumber();
    }

    // The sound's channel, 0 while it does not play.
    static HCHANNEL Channel(const char* sound)
    {
        SoundsServer* sounds = g_app->GetSoundsServer();
        const int id = sounds->LoadSound(sound, true);
        return sounds->IsSoundPlaying(id) ? sounds->GetChannel(id) : 0;
    }

    Field* field = nullptr;

private:
    void Build(FieldLevelProps level)
    {
        m_world.reset();
        std::string text = std::to_string(m_width) + " " + std::to_string(m_height);
        for (int i = 0; i < m_width * m_height; ++i)
        {
            text += ' ';
            text += m_mask.empty() ? "1" : std::to_string(m_mask[i]);
        }
        m_world = std::make_unique<InGameWorld>(m_container, std::make_unique<FieldConfig>(text, "test.cfg"), nullptr,
                                                std::make_unique<FishkaScene>());
        m_world->GetBoardLevel() = std::move(level);
        field = &m_world->GetField();
    }

    TestGlobals m_globals; // first made, last gone
    int m_width;
    int m_height;
    std::vector<int> m_mask;
    ObjContainer m_container;
    std::unique_ptr<InGameWorld> m_world;
};

// Scripts the game's random draws for one test: each (value, n) makes the next
// IntRandom(n) give value; after the script every draw is 0. Restores the generator when done.
class ScriptedRandom
{
public:
    explicit ScriptedRandom(std::vector<std::pair<int, int>> draws = {}) { Script(std::move(draws)); }
    ~ScriptedRandom() { SetRandomSource({}); }

    void Script(std::vector<std::pair<int, int>> draws)
    {
        m_values.clear();
        for (auto [value, n] : draws)
            m_values.push_back((value * 32768 + n - 1) / n);
        SetRandomSource([this] {
            ++used;
            if (m_values.empty())
                return 0;
            const int r = m_values.front();
            m_values.pop_front();
            return r;
        });
    }
    int Left() const { return (int)m_values.size(); }

    int used = 0;

private:
    std::deque<int> m_values;
};
