#pragma once

// Board cell values and hexagonal geometry shared by the board, the pieces and the rotators.

#include "framework/Pointi.h"

#include <vector>

// Codes a cell can hold besides the colours 1..30.
enum FieldElemCode
{
    ELEM_HELD = -3,     // a rotator carries the cell's piece
    ELEM_BLOWN = -2,    // the piece flies to the pig
    ELEM_EXPLODED = -1, // the piece bursts in place
    ELEM_EMPTY = 0,     // no piece (or one still falling in)
    ELEM_GOLDEN = 31,
};

// The extra feature of a piece, stored with its code.
enum FieldElemKind
{
    EXTRA_NONE = 0,
    // Nothing on the board gives a piece the next two: one that carries the second
    // rotator on its cell, and one that survives a blow by turning plain.
    EXTRA_ROTATOR = 1,
    EXTRA_SHIELDED = 2,
    EXTRA_BOMB = 3,
    EXTRA_BLOCKED = 4,
    EXTRA_WHITE = 5,
    EXTRA_PAIRED = 6,
    EXTRA_ONECOLORED = 7,
    EXTRA_GOLDEN = 8,
    NUM_EXTRA_KINDS = 9,
};

// Tutorial pop-ups the board asks for when special pieces come and go.
enum FieldTutorialType
{
    FIELD_TUTORIAL_BOMB = 2,
    FIELD_TUTORIAL_BLOCKED = 3,
    FIELD_TUTORIAL_WHITE = 4,
    FIELD_TUTORIAL_ONECOLORED = 6,
    FIELD_TUTORIAL_GOLDEN = 7,
    FIELD_TUTORIAL_NONE = 9,
};

constexpr int MAX_FIELD_SIZE = 25;
constexpr int MAX_COLOR_CODE = 30;

class FieldElem
{
public:
    FieldElem() = default;
    FieldElem(int code, int kind) : m_code(code), m_kind(kind) {}

    int GetCode() const { return m_code; }
    int GetKind() const { return m_kind; }
    void SetColor(int code) { m_code = code; }
    void SetKind(int kind) { m_kind = kind; }

    bool operator==(const FieldElem&) const = default;

private:
    int m_code = ELEM_EMPTY;
    int m_kind = EXTRA_NONE;
};

// A direction 0..5, kept modulo 6 and never negative.
class HexDir
{
public:
    HexDir(int v = 0) : m_dir(((v % 6) + 6) % 6) {}

    // The direction, 0..5.
    int Get() const { return m_dir; }
    // Next direction clockwise; 5 wraps to 0.
    HexDir& operator++()
    {
        m_dir = (m_dir + 1) % 6;
        return *this;
    }

private:
    int m_dir;
};

// Neighbour offsets in direction order, clockwise on screen from the lower right.
inline constexpr Pointi NEIGHBOURS[6] = {{1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, -1}};

// A group's cells in the order the search took them, and groups in the order found.
using FieldGroup = std::vector<Pointi>;
using FieldGroups = std::vector<FieldGroup>;

// Number of steps between two cells.
int HexDistance(const Pointi& a, const Pointi& b);

// The direction from a cell to its neighbour, or -1 when they are not neighbours.
int NeighbourDir(const Pointi& from, const Pointi& to);

// True for the ordinary colours 1..30.
inline bool IsColorElem(int code)
{
    return code > 0 && code <= MAX_COLOR_CODE;
}

// The tutorial pop-up that introduces a piece of that kind.
int FishkaFeatureToTutorialType(int kind);
