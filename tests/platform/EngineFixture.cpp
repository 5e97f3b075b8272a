/*
 * Gives each test its own 64 x 48 engine without sound, with a fixed time step and a temporary
 * folder, and takes them down in the reverse order.
 */
#include "EngineFixture.h"

#include "platform/ImageCodec.h"

void EngineFixture::SetUp()
{
    m_temp.emplace("platform-test");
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
    m_temp.reset();
}

HTEXTURE EngineFixture::MakeTexture(int w, int h, const std::vector<uint32_t>& pixels)
{
    const std::string path = TempPath("texture.png");
    // Goes through a real PNG under a fixed name. Font descriptions in the tests refer to
    // texture.png, so renaming it here breaks them.
    EXPECT_TRUE(ImageCodec::WritePng(path, w, h, pixels.data()));
    return m_hge->Texture_Load(path.c_str());
}

std::string EngineFixture::TempPath(const std::string& name) const
{
    return *m_temp / name;
}

void EngineFixture::WriteFile(const std::string& path, const std::string& bytes) const
{
    WriteFileBytes(path, bytes);
}
