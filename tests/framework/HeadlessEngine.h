// Test helper: a started engine on the dummy video driver with a small window,
// and a file server over a temporary data folder that the test fills with tiny
// pictures and texts of its own.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/FileServer.h"
#include "platform/EngineTesting.h"
#include "platform/ImageCodec.h"
#include "platform/hge.h"

class HeadlessEngine
{
public:
    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 64;

    HeadlessEngine()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/servers-test-XXXXXX";
        m_root = mkdtemp(pattern.data());
        std::filesystem::create_directories(DataDir());
        m_hge = hgeCreate(HGE_VERSION);
        m_hge->System_SetState(HGE_WINDOWED, true);
        m_hge->System_SetState(HGE_USESOUND, false);
        m_hge->System_SetState(HGE_SCREENWIDTH, WIDTH);
        m_hge->System_SetState(HGE_SCREENHEIGHT, HEIGHT);
        m_started = m_hge->System_Initiate();
    }

    ~HeadlessEngine()
    {
        StopFileServer();
        m_hge->System_Shutdown();
        m_hge->Release();
        std::filesystem::remove_all(m_root);
    }

    HGE* Hge() const { return m_hge; }
    bool IsStarted() const { return m_started; }
    std::filesystem::path DataDir() const { return m_root / "data"; }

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
    void WriteText(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = DataDir() / name;
        std::filesystem::create_directories(path.parent_path());
        FILE* file = std::fopen(path.string().c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }

    // Lists the data folder as it is now (or another folder); call after writing the files.
    void StartFileServer(const std::filesystem::path& folder = {})
    {
        StopFileServer();
        g_fileServer = new FileServer(m_hge, (folder.empty() ? DataDir() : folder).string().c_str());
    }
    void StopFileServer()
    {
        delete g_fileServer;
        g_fileServer = nullptr;
    }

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
    std::filesystem::path m_root;
    HGE* m_hge;
    bool m_started = false;
};

// Base of the suites that share one engine and data folder: the suite's own
// SetUpTestSuite calls Start with the files it needs.
class HeadlessSuite : public ::testing::Test
{
protected:
    static void Start(const std::function<void(HeadlessEngine&)>& writeFiles)
    {
        s_engine = new HeadlessEngine();
        writeFiles(*s_engine);
        s_engine->StartFileServer();
    }
    static void TearDownTestSuite()
    {
        delete s_engine;
        s_engine = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_engine->IsStarted()); }

    static inline HeadlessEngine* s_engine = nullptr;
};

// The message of what the call throws, empty when it throws nothing.
inline std::string ThrownMessage(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    return "";
}
