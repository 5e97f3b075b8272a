/*
 * Turns the text of a board layout into a size and a cell mask, or throws an exception that names
 * the source. Both constructors run Parse and then CheckShape, in that order, since the shape
 * check walks the size and mask that Parse has stored. An object that gets through construction
 * therefore holds 1 to 25 columns and rows, unbroken columns and at least one cell.
 */
#include "gamelogic/FieldConfig.h"

#include "base/FormattedException.h"
#include "framework/FileServer.h"
#include "framework/Helpers.h"
#include "framework/Log.h"
#include "gamelogic/FieldElem.h"

#include <cstdio>

FieldConfig::FieldConfig(const char* path) : m_fileName(path)
{
    std::string text;
    // Without a file server the read counts as failed and ends in the same error.
    if (!g_fileServer || !g_fileServer->ReadFile(path, text))
        Fail(__LINE__, "the file could not be read");
    Parse(text);
    CheckShape();
}

FieldConfig::FieldConfig(const std::string& text, const char* fileName) : m_fileName(fileName)
{
    Parse(text);
    CheckShape();
}

void FieldConfig::Parse(const std::string& text)
{
    // Text that doesn't start with two numbers leaves a 0 here, which the range check refuses.
    int width = 0;
    int height = 0;
    sscanf(text.c_str(), "%d %d", &width, &height);
    // A carriage return is no separator: it stays part of the number before it.
    std::vector<std::string> items;
    Tokenize(text, items, " \t\n");
    // Widened before multiplying, because the range check comes later: 100000 by 100000 would
    // overflow an int.
    const long long n = static_cast<long long>(width) * height;
    if (width < 1 || height < 1 || width > MAX_FIELD_SIZE || height > MAX_FIELD_SIZE)
        Fail(__LINE__, "the width and height must each be 1 to 25");
    // The two extra items are the width and height themselves: a 3 by 2 board needs 8.
    if (static_cast<long long>(items.size()) != n + 2)
    {
        LOG("Error: wrong number of numbers in field config!");
        Fail(__LINE__, "wrong number of numbers in field config");
    }
    m_mask.resize(n);
    for (int i = 0; i < n; ++i)
    {
        if (sscanf(items[i + 2].c_str(), "%d", &m_mask[i]) != 1)
        {
            LOG("Error: could not read fieldMask[%d]", i);
            throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__)
                .Format("'%s': could not read fieldMask[%d] ('%s')", m_fileName.c_str(), i, items[i + 2].c_str());
        }
    }
    m_size = Pointi(width, height);
}

void FieldConfig::CheckShape() const
{
    bool anyCell = false;
    for (int x = 0; x < m_size.x; ++x)
    {
        // The column drop counts rows up from the lowest freed cell, so a column must not break.
        int runs = 0;
        bool previous = false;
        for (int y = 0; y < m_size.y; ++y)
        {
            const bool on = m_mask[x * m_size.y + y] != 0;
            // Counts where a run of cells starts: 0 1 1 0 has one run, 1 0 1 has two and is
            // refused.
            if (on && !previous)
                ++runs;
            previous = on;
            anyCell = anyCell || on;
        }
        if (runs > 1)
            throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__)
                .Format("'%s': column %d of the mask has a gap", m_fileName.c_str(), x);
    }
    if (!anyCell)
        Fail(__LINE__, "the mask holds no cell");
}

void FieldConfig::Fail(int line, const char* problem) const
{
    throw FormattedExceptionWithFileLineInfo(__FILE__, line).Format("'%s': %s", m_fileName.c_str(), problem);
}
