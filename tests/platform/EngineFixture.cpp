#include "EngineFixture.h"

#include <fstream>

#include "platform/ImageCodec.h"

void EngineFixture::SetUp()
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    m_tempDir = std::filesystem::temp_directory_path() /
                (std::string("platform_tests_") + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(m_tempDir);
    std::filesystem::create_directories(m_tempDir);
    m_hge = hgeCreate(HGE_VERSION);
    m_hge->System_SetState(HGE_WINDOWED, true);
    m_hge->System_SetState(HGE_SCREENWIDTH, WIDTH);
    m_hge->System_SetState(HGE_SCREENHEIGHT, HEIGHT);
    m_hge->System_SetState(HGE_USESOUND, false);
    EngineTesting::SetFixedStep(0.02f);
    ASSERT_TRUE(m_hge->System_Initiate()) << m_hge->System_GetErrorMessage();
}

void EngineFixture::TearDown()
{
    m_hge->System_Shutdown();
    m_hge->Release();
    std::filesystem::remove_all(m_tempDir);
}

HTEXTURE EngineFixture::MakeTexture(int w, int h, const std::vector<uint32_t>& pixels)
{
    const std::string path = TempPath("texture.png");
    EXPECT_TRUE(ImageCodec::WritePng(path, w, h, pixels.data()));
    return m_hge->Texture_Load(path.c_str());
}

std::string EngineFixture::TempPath(const std::string& name) const
{
    return (m_tempDir / name).string();
}

void EngineFixture::WriteFile(const std::string& path, const std::string& bytes) const
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}
