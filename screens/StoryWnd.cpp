#include "screens/StoryWnd.h"

#include "base/FormattedException.h"
#include "framework/Application.h"
#include "framework/Config.h"
#include "framework/FileServer.h"
#include "framework/GameGui.h"
#include "framework/Obj.h"
#include "framework/PictureCheck.h"
#include "framework/SpritesServer.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/NumberPattern.h"
#include "screens/Button.h"
#include "screens/DialogFrame.h"

namespace
{
const float PANEL_Z = 1.0f;
const float IMAGE_Z = 2.0f;
const float BUTTON_Z = 3.0f;
} // namespace

StoryWnd::StoryWnd()
    : Wnd("StoryWnd", true), m_imgPattern(Keys().String("StoryImgPattern")),
      m_imageFadeTime(Keys().FadeTime("ImageFadeTime")), m_imageScale(Keys().Scale("ImageScale"))
{
    CheckPattern(m_imgPattern, "dd", Keys().Where("StoryImgPattern"));
    CheckStories();
    StaticSpriteObj* dimmer = AddDimmer(*this);
    AddCentredPicture(*this, GameCfg().Wnd1024x1024Path, PANEL_Z);
    // Each button joins the window as soon as it is made, so a failure further on frees it.
    m_btnNext = AddButton("BtnNextImg", "BtnNextPos");
    m_btnSkip = AddButton("BtnSkipImg", "BtnSkipPos");
    SetDefaultControl(m_btnNext);
    SetCancelControl(m_btnSkip);
    SetBackground(dimmer);
}

StoryWnd::~StoryWnd() = default;

// Every story's pages, the ending's too, are shown only when their level comes: a broken one
// is named now, where in play it would end the game with the story half told.
void StoryWnd::CheckStories() const
{
    for (int level = 1; level <= ThePlayer().GetNumLevels() + 1; ++level)
        for (const std::string& page : FindPages(level))
            CheckPicture(page, Keys().Where("StoryImgPattern"));
}

Button* StoryWnd::AddButton(const char* imageKey, const char* posKey)
{
    auto* button = new Button(Keys().Picture(imageKey), Keys().Pos(posKey), BUTTON_Z, true);
    AddControl(button);
    return button;
}

void StoryWnd::Show(Wnd* from)
{
    m_level = ThePlayer().GetGlobalNumLevel();
    // The last story's pages go in either case: a closing window has none to turn.
    m_imagePhase = PHASE_SHOWN;
    m_curImageNum = 0;
    m_imagesForCurLevel.clear();
    if (ThePlayer().IsStoryShown(m_level))
    {
        m_storyState = STATE_CLOSING;
    }
    else
    {
        m_storyState = STATE_SHOWING;
        m_imagesForCurLevel = FindPages(m_level);
        if (!m_imagesForCurLevel.empty())
            ShowCurImage();
        // Marked once its first page shows: a story left by Skip, or by quitting, is not
        // told again, but one whose page failed is.
        ThePlayer().SetStoryShown(m_level);
    }
    Wnd::Show(from);
}

std::vector<std::string> StoryWnd::FindPages(int level) const
{
    std::vector<std::string> pages;
    // A path too long for the buffer comes out empty, which is no file: the story ends there.
    for (int n = 1;; ++n)
    {
        const std::string path = FormatPattern(m_imgPattern, {level, n}, STORY_PATH_BUFFER);
        if (!g_fileServer->FileExists(path))
            return pages;
        pages.push_back(path);
    }
}

void StoryWnd::CollectPictures(std::vector<HTEXTURE>& pictures) const
{
    Wnd::CollectPictures(pictures);
    for (const std::string& page : FindPages(ThePlayer().GetGlobalNumLevel()))
        pictures.push_back(g_app->GetSpritesServer()->GetTexture(page));
}

void StoryWnd::ShowCurImage()
{
    ASSERT(m_curImageNum < m_imagesForCurLevel.size());
    if (m_curImage)
        m_curImage->Kill();
    m_curImage = AddCentredPicture(*this, m_imagesForCurLevel[m_curImageNum], IMAGE_Z, m_imageScale);
}

void StoryWnd::Update(float dt)
{
    Wnd::Update(dt);
    // A window that has popped itself has dropped its page: its frame ends here.
    if (GetState() == CLOSED)
        return;
    switch (m_storyState)
    {
    case STATE_SHOWING:
        break;
    case STATE_LEAVING:
        if (g_gui->IsFading())
            break;
        g_gui->PopWindow(id);
        return;
    case STATE_CLOSING:
        g_gui->PopWindow(id);
        return;
    default:
        ASSERT(0);
    }
    UpdateImage(dt);
}

void StoryWnd::UpdateImage(float dt)
{
    switch (m_imagePhase)
    {
    case PHASE_FADING_IN:
        m_imageTimer -= dt;
        if (m_imageTimer < 0.0f)
        {
            m_imageTimer = 0.0f;
            m_imagePhase = PHASE_SHOWN;
        }
        SetImageAlpha(1.0f - m_imageTimer / m_imageFadeTime);
        break;
    case PHASE_FADING_OUT:
        m_imageTimer -= dt;
        if (m_imageTimer >= 0.0f)
        {
            SetImageAlpha(m_imageTimer / m_imageFadeTime);
            break;
        }
        ++m_curImageNum;
        ShowCurImage();
        m_imageTimer = m_imageFadeTime;
        SetImageAlpha(0.0f);
        m_imagePhase = PHASE_FADING_IN;
        // The button under the mouse is let go, as after any change of page.
        MouseMove(-1.0f, -1.0f);
        break;
    case PHASE_SHOWN:
        break;
    default:
        ASSERT(0);
    }
}

void StoryWnd::SetImageAlpha(float alpha)
{
    m_curImage->SetAlpha(alpha * GetAlpha());
}

void StoryWnd::OnControlClicked(Obj* o)
{
    // A window on its way out, or closing unseen, turns no page and ends nothing more.
    if (m_storyState != STATE_SHOWING)
        return;
    if (o == m_btnNext)
    {
        if (m_imagePhase != PHASE_SHOWN)
            return;
        if (m_curImageNum + 1 < m_imagesForCurLevel.size())
        {
            m_imagePhase = PHASE_FADING_OUT;
            m_imageTimer = m_imageFadeTime;
            return;
        }
        EndStory();
    }
    else if (o == m_btnSkip)
    {
        EndStory();
    }
}

void StoryWnd::EndStory()
{
    if (ThePlayer().IsGameCompleted())
    {
        // The congratulations follow over the same dimmer.
        KeepBgOpaqueWhileDematerializing();
        Hide();
        return;
    }
    g_gui->FadeOut(true);
    m_storyState = STATE_LEAVING;
}

void StoryWnd::ResetState()
{
    if (m_curImage)
        m_curImage->Kill();
    m_curImage = nullptr;
    Wnd::ResetState();
}
