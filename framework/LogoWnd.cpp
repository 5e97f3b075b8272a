/*
 * Shows a configured series of pictures one after another and then closes its own window. The
 * constructor reads and checks the stages, Show starts the first, and Update moves on whenever
 * m_phases reports that the current one is over. Render takes the background's alpha from the
 * picture, so both fade together.
 */
#include "framework/LogoWnd.h"

#include <algorithm>

#include "base/FormattedException.h"
#include "framework/Application.h"
#include "framework/Config.h"
#include "framework/EngineConfig.h"
#include "framework/GameGui.h"
#include "framework/Helpers.h"
#include "framework/Obj.h"
#include "framework/PictureCheck.h"
#include "framework/ScreenOptions.h"
#include "framework/SpritesServer.h"

LogoWnd::LogoWnd() : Wnd("LogoWnd", false), m_phases(_ConfigSection()), m_pos(Keys().Pos("Pos"))
{
    // Must come first: the code below and Render index m_stages and need at least one stage.
    ReadStages();
    ReadNamingFile(Keys().Where("Image1") + " and BgColor1", [this] { ASSERT(!m_stages.empty()); });
    // The later stages' pictures are made as each stage comes: a broken one is named now.
    for (size_t n = 0; n < m_stages.size(); ++n)
        CheckPicture(m_stages[n].image, Keys().Where("Image" + std::to_string(n + 1)));
    m_image = new StaticSpriteObj(m_stages[0].image, m_pos);
    AddObj(m_image);
}

LogoWnd::~LogoWnd() = default;

void LogoWnd::ReadStages()
{
    ConfigSection* cfg = _ConfigSection();
    for (int n = 1;; ++n)
    {
        try
        {
            // Stored only once both keys are read, so a number with just one of them ends the
            // series without leaving half a stage. Keys count from 1: "Image1" becomes stage 0.
            Stage stage;
            stage.image = cfg->GetString("Image" + std::to_string(n));
            stage.bgColor = cfg->GetHex("BgColor" + std::to_string(n));
            m_stages.push_back(stage);
        }
        catch (...)
        {
            // The first missing stage ends the series.
            return;
        }
    }
}

void LogoWnd::Show(Wnd* from)
{
    Wnd::Show(from);
    m_currentStage = 0;
    m_phases.Start(m_image);
}

void LogoWnd::Update(float dt)
{
    Wnd::Update(dt);
    if (m_phases.Update(dt, m_image))
        NextStage();
}

void LogoWnd::NextStage()
{
    ++m_currentStage;
    if (m_currentStage < int(m_stages.size()))
    {
        // SetImage carries the old picture's scale and alpha over to the new one, so the phases
        // start on the old picture first.
        m_phases.Start(m_image);
        SetImage(m_stages[m_currentStage].image);
    }
    else
    {
        g_gui->PopWindow(id);
    }
}

void LogoWnd::Render()
{
    // After the last stage the window pops in the same update; keep to the last colour.
    const Stage& stage = m_stages[std::min<size_t>(m_currentStage, m_stages.size() - 1)];
    // The cast cuts the fraction, so an alpha of 0.5 gives 127.
    const int alpha = Clamp(int(m_image->GetAlpha() * 255.0f), 0, 255);
    g_app->GetSpritesServer()->RenderSprite(
        EMPTY_SPRITE_ID, ZERO_VECTOR, g_app->GetEngineConfig()->GetDefaultScreenSize(), SETA(stage.bgColor, alpha));
    Wnd::Render();
}

void LogoWnd::SetImage(const std::string& path)
{
    // m_image must follow the replacement, since Update and Render work through it.
    m_image = ReplaceImage(*this, m_image, path, m_pos);
}
