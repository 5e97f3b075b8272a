#pragma once

// The board's shape from "field.cfg": width, height, then one mask value a cell,
// column after column (0: no cell).

#include "framework/Pointi.h"

#include <string>
#include <vector>

class FieldConfig
{
public:
    // Reads the file through the file server; throws naming the file on a broken one.
    explicit FieldConfig(const char* path);
    // Parses the file's text; fileName is named in the errors.
    FieldConfig(const std::string& text, const char* fileName);

    // (width, height).
    Pointi GetSize() const { return m_size; }
    // width * height values; the value of cell (x, y) is at x * height + y.
    const int* GetFieldMask() const { return m_mask.data(); }

private:
    void Parse(const std::string& text);
    void CheckShape() const;
    [[noreturn]] void Fail(int line, const char* problem) const;

    std::string m_fileName;
    Pointi m_size = Pointi(0, 0);
    std::vector<int> m_mask;
};
