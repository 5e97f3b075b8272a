// Test and benchmark helper: a started engine on SDL's dummy drivers with a small
// window (sound only when asked for), and a file server over a temporary data
// folder that the caller fills with tiny pictures and texts of its own.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/FileServer.h"
#include "platform/EngineTesting.h"
#include "platform/ImageCodec.h"
#include "platform/hge.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestGlobals.h"

class HeadlessEngine
{
public:
    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 64;

    explicit HeadlessEngine(int width = WIDTH, int height = HEIGHT, bool sound = false) : m_root("engine")
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::filesystem::create_directories(DataDir());
        m_hge = hgeCreate(HGE_VERSION);
        m_hge->System_SetState(HGE_WINDOWED, true);
        m_hge->System_SetState(HGE_USESOUND, sound);
        m_hge->System_SetState(HGE_SCREENWIDTH, width);
        m_hge->System_SetState(HGE_SCREENHEIGHT, height);
        m_started = m_hge->System_Initiate();
    }

    ~HeadlessEngine()
    {
        StopFileServer();
        m_hge->System_Shutdown();
        m_hge->Release();
    }
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    HGE* Hge() const { return m_hge; }
    bool IsStarted() const { return m_started; }
    std::filesystem::path DataDir() const { return std::filesystem::path(m_root.Path()) / "data"; }

    // One colour over the whole picture.
    void WritePicture(const std::string& name, int width, int height, uint32_t color)
    {
        WritePicture(name, width, height, std::vector<uint32_t>(size_t(width) * height, color));
    }
    // 0xAARRGGBB pixels row by row.
    void WritePicture(const std::string& name, int width, int height, const std::vector<uint32_t>& pixels)
    {
        const std::filesystem::path path = DataDir() / name;
        std::filesystem::create_directories(path.parent_path());
        ImageCodec::WritePng(path.string(), width, height, pixels.data());
    }
    void WriteText(const std::string& name, const std::string& text) { WriteFileBytes(DataDir() / name, text); }

    // Lists the data folder as it is now (or another folder); call after writing the files.
    void StartFileServer(const std::filesystem::path& folder = {})
    {
        StopFileServer();
        m_fileServer.Make(g_fileServer, m_hge, (folder.empty() ? DataDir() : folder).string().c_str());
    }
    void StopFileServer() { m_fileServer.Restore(); }

    // A frame cleared to opaque black; draw between the two calls.
    void BeginFrame()
    {
        m_hge->Gfx_BeginScene(0);
        m_hge->Gfx_Clear(0xFF000000);
    }
    void EndFrame() { m_hge->Gfx_EndScene(); }
    // The last presented frame's pixel without its alpha byte.
    static uint32_t Pixel(int x, int y) { return EngineTesting::ReadPixel(x, y) & 0x00FFFFFF; }

private:
    TempFolder m_root;
    TestGlobals m_fileServer; // g_fileServer while it runs
    HGE* m_hge;
    bool m_started = false;
};
