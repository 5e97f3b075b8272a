#pragma once

// A small stand-in for the in-game screen around a board: pieces that fall and
// land on the next frame, blow after their delay and report 0.1 s later, plus a
// record of what the board asked of its statistics, rotator and sounds.

#include "framework/Helpers.h"
#include "gamelogic/Field.h"
#include "gamelogic/FieldConfig.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

class TestWorld;

// A base board with no two neighbours alike: code 10 + ((x - y) mod 3).
inline void FillBase(Field& f)
{
    for (int x = 0; x < f.GetWidth(); ++x)
        for (int y = 0; y < f.GetHeight(); ++y)
            f.SetElem(Pointi(x, y), FieldElem(10 + (((x - y) % 3) + 3) % 3, EXTRA_NONE));
}

class TestPiece : public FieldPiece
{
public:
    TestPiece(TestWorld& world, int code, const Vector2& pos) : m_world(world), m_pos(pos), m_elem(code, EXTRA_NONE)
    {
        if (code == ELEM_GOLDEN)
            m_elem.SetKind(EXTRA_GOLDEN);
    }

    const Vector2& GetPos() const override { return m_pos; }
    FieldElem GetElem() const override { return m_elem; }
    int GetMoveState() const override { return m_state; }
    bool IsPlain() const override { return m_elem.GetKind() == EXTRA_NONE && IsColorElem(m_elem.GetCode()); }
    void Blow(float delay, bool explode, FieldPiece* source) override;
    void SetSoundPitch(int wave) override { m_wave = wave; }
    void FallTo(const Vector2& target, bool fast) override
    {
        m_target = target;
        m_fast = fast;
        m_state = FALLING;
    }
    void SetKind(int kind) override;
    void ShowGroupLinks() override { ++m_linksShown; }
    void SetWhite(bool white) override { m_white = white; }

    // One frame: a fall ends at once, a blow waits for its delay and reports 0.1 s after it starts.
    void Update(float dt);
    bool IsDead() const { return m_dead; }
    void SetKindQuietly(int kind) { m_elem.SetKind(kind); }
    void Become(FieldElem elem) { m_elem = elem; }
    const Vector2& GetTarget() const { return m_target; }
    void SetPos(const Vector2& pos) { m_pos = pos; }
    void SetState(int state) { m_state = state; }

    float m_delay = 0.0f;
    bool m_explode = false;
    FieldPiece* m_source = nullptr;
    int m_wave = -1;
    int m_linksShown = 0;
    bool m_white = false;
    bool m_fast = false;

private:
    TestWorld& m_world;
    Vector2 m_pos;
    Vector2 m_target = ZERO_VECTOR;
    Vector2 m_blowPos = ZERO_VECTOR;
    FieldElem m_elem;
    int m_state = STANDING;
    bool m_started = false;
    float m_report = 0.0f;
    bool m_dead = false;
};

class TestWorld : public FieldHost
{
public:
    // A board of that size and mask (null: every cell) on this host.
    explicit TestWorld(int width = 4, int height = 4, const int* mask = nullptr) : m_width(width), m_height(height)
    {
        if (mask)
            m_mask.assign(mask, mask + width * height);
        tuning.FieldCellSize = 60.0f;
        tuning.NumDibsToBlow = 3;
        tuning.NumBlownFishkasForOneColored = 7;
        tuning.NumBlownFishkasForBomb = 5;
        tuning.MaxBombsPerTurn = 2;
        tuning.IntervalBetweenFly = 0.05f;
        level.FishkaColors = {1, 2, 3, 4, 5};
        level.MaxNumBombs = 3;
        level.MaxNumBlocked = 2;
        AttachField();
    }

    // Rebuilds the board on this host (the board reads the tuning when built).
    void AttachField()
    {
        std::string text = std::to_string(m_width) + " " + std::to_string(m_height);
        for (int i = 0; i < m_width * m_height; ++i)
            text += m_mask.empty() ? " 1" : " " + std::to_string(m_mask[i]);
        soundNames.clear();
        config = std::make_unique<FieldConfig>(text, "test.cfg");
        field = std::make_unique<Field>(*config, this);
    }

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
        m_pieces.clear();
        for (int x = 0; x < field->GetWidth(); ++x)
            for (int y = 0; y < field->GetHeight(); ++y)
            {
                const Pointi cell(x, y);
                if (!field->IsValidCell(cell))
                    continue;
                const FieldElem e = field->GetElem(cell);
                if (e.GetCode() == ELEM_EMPTY)
                    continue;
                TestPiece* p = Add(e.GetCode(), field->GetCellPos(cell));
                p->SetKindQuietly(e.GetKind());
            }
    }

    // The standing piece on the cell, as the board finds it.
    TestPiece* PieceAt(const Pointi& cell) const { return static_cast<TestPiece*>(field->GetFishkaAt(cell)); }
    // Any live piece at the cell's centre, whatever it is doing.
    TestPiece* PieceOn(const Pointi& cell) const
    {
        for (auto& p : m_pieces)
            if (!p->IsDead() && field->GetCellAt(p->GetPos(), 0.1f) == cell)
                return p.get();
        return nullptr;
    }

    // One frame: the pieces, then the board.
    void Frame(float dt = 0.01f)
    {
        std::vector<TestPiece*> now;
        for (auto& p : m_pieces)
            now.push_back(p.get());
        for (TestPiece* p : now)
            p->Update(dt);
        std::erase_if(m_pieces, [](const std::unique_ptr<TestPiece>& p) { return p->IsDead(); });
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

    bool AllStanding() const
    {
        return std::all_of(m_pieces.begin(), m_pieces.end(), [](const std::unique_ptr<TestPiece>& p) {
            return p->GetMoveState() == FieldPiece::STANDING;
        });
    }

    // What the player's rotator does: carries the ring's pieces by the steps and releases them.
    void Turn(const Pointi& centre, int steps)
    {
        FieldElem ring[6];
        HexDir start;
        int count = 0;
        CollectRotationRing(*field, centre, ring, start, count);
        std::vector<TestPiece*> carried;
        for (int i = 0; i < count; ++i)
            carried.push_back(PieceAt(centre + NEIGHBOURS[(start.Get() + i) % 6]));
        const int shift = ((steps % count) + count) % count;
        for (int i = 0; i < count; ++i)
            carried[i]->SetPos(field->GetCellPos(centre + NEIGHBOURS[(start.Get() + (i + shift) % count) % 6]));
        for (TestPiece* p : carried)
            field->OnFishkaLanded(p);
    }

    // Removes every piece, as the screen does before a refill.
    void ClearPieces() { m_pieces.clear(); }
    int NumPieces() const { return (int)m_pieces.size(); }

    TestPiece* Add(int code, const Vector2& pos)
    {
        m_pieces.push_back(std::make_unique<TestPiece>(*this, code, pos));
        lastCreated = m_pieces.back().get();
        return lastCreated;
    }

    // FieldHost
    const FieldTuning& GetTuning() const override { return tuning; }
    const FieldLevelProps& GetLevelProps() const override { return level; }
    void GetFishkas(std::vector<FieldPiece*>& pieces) const override
    {
        for (auto& p : m_pieces)
            if (!p->IsDead())
                pieces.push_back(p.get());
    }
    FieldPiece* CreateFishka(int code, const Vector2& pos) override { return Add(code, pos); }
    void PairFishkas(FieldPiece* a, FieldPiece* b) override { pairs.push_back({a, b}); }
    void UpdateStats(float) override {}
    void OnGroupsBlown(const std::vector<std::vector<FieldPiece*>>& groups) override
    {
        for (auto& g : groups)
            blownGroupSizes.push_back((int)g.size());
    }
    bool IsGoldenDue() override
    {
        if (goldenDue.empty())
            return false;
        const bool due = goldenDue.front();
        goldenDue.pop_front();
        return due;
    }
    int GetComboIndex() const override { return comboIndex; }
    void ResetComboState() override { ++comboResets; }
    void DetachCursorRotator() override { ++detaches; }
    void ResetFlightSequence() override { ++flightResets; }
    int LoadSound(const char* name) override
    {
        soundNames.push_back(name);
        return (int)soundNames.size() - 1;
    }
    void PlaySound(int id, bool loop, bool evenIfPlaying) override
    {
        played.push_back(soundNames[id] + (loop ? " loop" : "") + (evenIfPlaying ? "" : " once"));
    }
    void StopSound(int id) override { played.push_back("stop " + soundNames[id]); }

    FieldTuning tuning;
    FieldLevelProps level;
    std::unique_ptr<FieldConfig> config;
    std::unique_ptr<Field> field;
    std::deque<bool> goldenDue;
    TestPiece* lastCreated = nullptr;
    int comboIndex = -1;
    int comboResets = 0;
    int detaches = 0;
    int flightResets = 0;
    std::vector<int> blownGroupSizes;
    std::vector<std::pair<FieldPiece*, FieldPiece*>> pairs;
    std::vector<std::string> soundNames;
    std::vector<std::string> played;

private:
    int m_width;
    int m_height;
    std::vector<int> m_mask;
    std::vector<std::unique_ptr<TestPiece>> m_pieces;
};

inline void TestPiece::Blow(float delay, bool explode, FieldPiece* source)
{
    m_delay = delay;
    m_explode = explode;
    m_source = source;
    m_state = BLOWING;
}

inline void TestPiece::SetKind(int kind)
{
    SetKindQuietly(kind);
    const Pointi cell = m_world.field->GetCellAt(m_pos, 0.1f);
    if (m_world.field->IsInside(cell))
        m_world.field->SetElem(cell, m_elem);
    if (kind == EXTRA_BOMB)
        m_world.field->BeginBombSound();
}

inline void TestPiece::Update(float dt)
{
    if (m_state == FALLING)
    {
        m_pos = m_target;
        m_state = STANDING;
        m_world.field->OnFishkaLanded(this);
    }
    else if (m_state == BLOWING && !m_dead)
    {
        m_delay -= dt;
        if (m_delay < 0.0f && !m_started)
        {
            m_started = true;
            m_report = 0.1f;
            m_blowPos = m_pos;
            if (m_elem.GetKind() == EXTRA_WHITE)
                m_world.field->SetWhiteMode(false);
            if (m_elem.GetKind() == EXTRA_BOMB)
                m_world.field->EndBombSound();
        }
        if (m_started)
        {
            m_report -= dt;
            if (m_report < 0.0f)
            {
                m_dead = true;
                m_world.field->FishkaHasBlown(m_world.field->GetCellAt(m_blowPos, 0.1f), false);
            }
        }
    }
}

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

inline bool ReadWholeFile(const char* path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return bool(in);
}
