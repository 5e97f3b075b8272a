// A small windowed engine on SDL's dummy drivers, driven frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/EngineTesting.h"
#include "platform/hge.h"
#include "tests/support/TempFolder.h"

struct MousePos
{
    float x, y;
};

// The engine's mouse position.
inline MousePos GetMouse(HGE* hge)
{
    MousePos p{};
    hge->Input_GetMousePos(&p.x, &p.y);
    return p;
}

class EngineFixture : public ::testing::Test
{
protected:
    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 48;

    void SetUp() override;
    void TearDown() override;

    // Draws one frame: clear to black, the drawing, present.
    template <typename Draw> void DrawFrame(Draw draw)
    {
        ASSERT_TRUE(m_hge->Gfx_BeginScene());
        m_hge->Gfx_Clear(0xFF000000);
        draw();
        m_hge->Gfx_EndScene();
    }
    // A texture of the given pixels (0xAARRGGBB, row by row).
    HTEXTURE MakeTexture(int w, int h, const std::vector<uint32_t>& pixels);
    // A file in this test's own temporary folder.
    std::string TempPath(const std::string& name) const;
    void WriteFile(const std::string& path, const std::string& bytes) const;
    static DWORD Pixel(int x, int y) { return EngineTesting::ReadPixel(x, y) | 0xFF000000; }

    HGE* m_hge = nullptr;
    std::optional<TempFolder> m_temp;
};
