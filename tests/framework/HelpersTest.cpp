/*
 * Checks the number, parsing, formatting and geometry helpers against fixed expected values, many
 * of them at the ends of a range. Random results are made repeatable either by seeding the
 * generator or by a scoped object that replaces its source with listed draws. That replacement is
 * global state, so it has to end with its test, which the object's destructor sees to.
 */
#include "framework/Helpers.h"
#include "framework/Pointi.h"
#include "framework/Polygon.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace
{
// Scripts the random draws for one test and restores the generator after it.
class ScriptedRandom
{
public:
    // At least one value is needed, since the draw index is taken modulo the list's size; a single
    // value is repeated for every draw.
    explicit ScriptedRandom(std::vector<int> values) : m_values(std::move(values))
    {
        // The source captures this object's address, so the object has to stay in place until the
        // destructor removes the source.
        SetRandomSource([this] { return m_values.at(m_next++ % m_values.size()); });
    }
    ~ScriptedRandom() { SetRandomSource({}); }

private:
    std::vector<int> m_values;
    size_t m_next = 0;
};
} // namespace

TEST(HelpersTest, GeneratorIsTheFifteenBitLcg)
{
    // Seed 1 gives 1 * 214013 + 2531011 = 2745024, and 2745024 >> 16 is 41, the first draw
    // expected below.
    SeedRandom(1);
    // state = state * 214013 + 2531011, r = (state >> 16) & 0x7FFF
    EXPECT_EQ(Random15(), 41);
    EXPECT_EQ(Random15(), 18467);
    EXPECT_EQ(Random15(), 6334);
    SeedRandom(1);
    EXPECT_EQ(Random15(), 41);
}

TEST(HelpersTest, RandomBoundsOverTheWholeDrawRange)
{
    struct Case
    {
        int r;
        int intOf10;
        unsigned uintOf10;
        unsigned uintOfBig;
        float uniform;
    };
    const unsigned big = 4000000000u;
    // The integer columns follow draw * bound >> 15: 16384 * 10 >> 15 = 5 and 32767 * 10 >> 15 =
    // 9, so the bound itself is not reached. The big bound is above 2^31 and its product needs 64
    // bits.
    const Case cases[] = {
        {0, 0, 0, 0, 2.0f},
        {16384, 5, 5, 2000000000u, 3.0f},
        {32767, 9, 9, static_cast<unsigned>((32767ull * big) >> 15), 4.0f},
    };
    for (const Case& c : cases)
    {
        ScriptedRandom scripted({c.r});
        EXPECT_EQ(IntRandom(10), c.intOf10) << c.r;
        EXPECT_EQ(IntRandom(10u), c.uintOf10) << c.r;
        EXPECT_EQ(IntRandom(big), c.uintOfBig) << c.r;
        EXPECT_NEAR(RandomUniform(2.0f, 4.0f), c.uniform, 1e-3f) << c.r;
        EXPECT_EQ(IntRandom(1u), 0u);
        EXPECT_EQ(RandomUniform(2.0f, 2.0f), 2.0f);
        // With the draw 32767 the product is about 3.3e10, more than 32 bits hold; a wrapped
        // product could fall outside the limits checked here.
        EXPECT_LT(IntRandom(1000000), 1000000);
        EXPECT_GE(IntRandom(1000000), 0);
    }
}

TEST(HelpersTest, RandomBadBoundsThrow)
{
    EXPECT_THROW(IntRandom(0u), std::out_of_range);
    EXPECT_THROW(IntRandom(0), std::out_of_range);
    EXPECT_THROW(IntRandom(-3), std::out_of_range);
    EXPECT_THROW(RandomUniform(2.0f, 1.0f), std::out_of_range);
}

TEST(HelpersTest, ScriptedDrawOutOfRangeAsserts)
{
    ScriptedRandom scripted({32768});
    EXPECT_THROW(Random15(), std::exception);
}

TEST(HelpersTest, RoundingSignAndClamp)
{
    // Halves go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4.
    EXPECT_EQ(RoundToInt(2.5f), 2);
    EXPECT_EQ(RoundToInt(3.5f), 4);
    EXPECT_EQ(RoundToInt(-1.5f), -2);
    EXPECT_EQ(RoundToInt(-0.4f), 0);
    EXPECT_EQ(Sign(0.0f), 1);
    EXPECT_EQ(Sign(-0.5f), -1);
    // NaN is neither above, below nor equal to zero; it has to count as negative, while zero
    // counts as positive.
    EXPECT_EQ(Sign(std::numeric_limits<float>::quiet_NaN()), -1);
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(-5, 0, 3), 0);
    // When the bounds are reversed, the upper one wins.
    EXPECT_EQ(Clamp(1, 4, 2), 2);
    EXPECT_EQ(Clamp(0.5f, 1.0f, 2.0f), 1.0f);
    // The factor is not limited to 0..1: 1 + (3 - 1) * 1.5 = 4.
    EXPECT_EQ(Lerp(1.0f, 3.0f, 1.5f), 4.0f);
}

TEST(HelpersTest, PointInRectIncludesBorders)
{
    // The rectangle spans x from 8 to 12 and y from 17 to 23.
    const Vector2 centre(10, 20), size(4, 6);
    EXPECT_TRUE(IsPointInRect(Vector2(12, 20), centre, size));
    EXPECT_TRUE(IsPointInRect(Vector2(8, 17), centre, size));
    EXPECT_FALSE(IsPointInRect(Vector2(12.01f, 20), centre, size));
    EXPECT_FALSE(IsPointInRect(Vector2(10, 23.5f), centre, size));
}

TEST(HelpersTest, ListsParseAndPrint)
{
    struct Case
    {
        const char* text;
        std::vector<int> ints;
    };
    const Case cases[] = {
        {"(1, 2 ;3)", {1, 2, 3}}, {"", {}}, {" ,;() ", {}}, {"a,5", {0, 5}}, {"-7\t8", {-7, 8}},
    };
    for (const Case& c : cases)
    {
        // The leftover 99 shows that parsing replaces the list's old content instead of adding to
        // it.
        std::vector<int> out = {99};
        ParseIntList(c.text, out);
        EXPECT_EQ(out, c.ints) << c.text;
    }
    std::vector<unsigned> hex;
    // A word that is no number keeps its place as 0, so later values don't shift.
    ParseHexList("ff zz FF00AA00", hex);
    EXPECT_EQ(hex, (std::vector<unsigned>{0xFF, 0, 0xFF00AA00}));
    std::vector<float> floats;
    ParseFloatList("(0.5, -2)", floats);
    EXPECT_EQ(floats, (std::vector<float>{0.5f, -2.0f}));
    EXPECT_EQ(IntListToString({1, 2, 3}), "1 2 3");
    EXPECT_EQ(IntListToString({}), "");
    EXPECT_EQ(StringToInt("42abc"), 42);
    EXPECT_EQ(StringToInt("abc"), 0);
    EXPECT_EQ(IntToString(-15), "-15");
}

TEST(HelpersTest, FormatTime)
{
    struct Case
    {
        int seconds;
        const char* text;
    };
    // INT_MIN has no positive counterpart in int, so plain negation can't drop its sign. Its
    // 2147483648 seconds are 596523 hours and 848 seconds, which is 14:08.
    const Case cases[] = {
        {0, "0:00"},       {59, "0:59"},  {61, "1:01"},        {3600, "1:00:00"},
        {3725, "1:02:05"}, {-1, "-0:01"}, {-3725, "-1:02:05"}, {INT_MIN, "-596523:14:08"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTime(c.seconds), c.text) << c.seconds;
}

TEST(HelpersTest, VectorOperations)
{
    const Vector2 n = Vector2(3, 4).Normalized();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    // A vector this short, about 0.0014 long, becomes zero instead of being scaled up to length 1.
    EXPECT_EQ(Vector2(0.001f, 0.001f).Normalized(), ZERO_VECTOR);
    const Vector2 r = Vector2(1, 0).Rotated(static_cast<float>(M_PI / 2));
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, 1.0f, 1e-6f);
    EXPECT_EQ(Vector2::Scale(Vector2(2, 3), Vector2(4, 5)), Vector2(8, 15));
    EXPECT_EQ(Vector2(2, 4) / 2.0f, Vector2(1, 2));
    EXPECT_EQ(2.0f * Vector2(1, 2) - Vector2(1, 1), Vector2(1, 3));
    EXPECT_FLOAT_EQ(Cross(Vector2(1, 0), Vector2(0, 1)), 1.0f);
    EXPECT_EQ(Lerp(Vector2(0, 0), Vector2(2, 4), 0.5f), Vector2(1, 2));
    EXPECT_EQ(Pointi(1, 2) + Pointi(3, 4) - Pointi(1, 1), Pointi(3, 5));
    EXPECT_NE(Pointi(0, 0), INVALID_POINT);
}

TEST(PolygonTest, ContainsForBothWindingsAndNeedsThreeCorners)
{
    const std::vector<Vector2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Vector2> reversed(square.rbegin(), square.rend());
    for (const auto& corners : {square, reversed})
    {
        const Polygon polygon(corners);
        EXPECT_TRUE(polygon.Contains(Vector2(5, 5)));
        EXPECT_TRUE(polygon.Contains(Vector2(9.99f, 0.01f)));
        EXPECT_FALSE(polygon.Contains(Vector2(500, -300)));
        EXPECT_FALSE(polygon.Contains(Vector2(10.5f, 5)));
    }
    // (5, 5) lies on the line between the two corners, yet fewer than three corners enclose
    // nothing.
    EXPECT_FALSE(Polygon({{0, 0}, {10, 10}}).Contains(Vector2(5, 5)));
    EXPECT_FALSE(Polygon().Contains(Vector2(0, 0)));
}
