/*
 * Makes one button for each finished level, with a picture chosen by the level's rating, and turns
 * a click back into a level number by the button's place in the list. The constructor reads the
 * pictures and places once; a fresh Show makes the buttons from the player's progress and
 * ResetState drops them, so the next opening shows the ratings of that moment.
 */
#include "screens/IdeasWnd.h"

#include <algorithm>
#include <string>

#include "base/FormattedException.h"
#include "framework/Application.h"
#include "framework/Config.h"
#include "framework/GameGui.h"
#include "framework/SpritesServer.h"
#include "gamelogic/GameLogic.h"
#include "screens/Button.h"
#include "screens/IdeaInfoWnd.h"

namespace
{
const float OK_Z = 3.0f;
const float BUTTON_Z = 2.0f;
} // namespace

IdeasWnd::IdeasWnd() : RecordWnd("IdeasWnd", PANEL_OWN_IMAGE, OK_Z, false)
{
    // The order of the keys matters: a rating is used as the index into m_buttonPaths, so C comes
    // first and A last.
    for (const char* key : {"IdeaImageC", "IdeaImageB", "IdeaImageA"})
        m_buttonPaths.push_back(Keys().Picture(key));
    ASSERT(m_buttonPaths.size() == LEVEL_A + 1);
    for (const std::string& path : m_buttonPaths)
        g_app->GetSpritesServer()->GetTexture(path);
    // After the last level every level has its button.
    for (int level = 1; level <= ThePlayer().GetNumLevels(); ++level)
        m_levelButtonPos.push_back(Keys().Pos("Level" + std::to_string(level) + "ButtonPos"));
}

IdeasWnd::~IdeasWnd() = default;

void IdeasWnd::Show(Wnd* from)
{
    RecordWnd::Show(from);
    if (!from)
        CreateIdeaButtons();
}

void IdeasWnd::CreateIdeaButtons()
{
    ASSERT(m_ideaButtons.empty());
    const Player& player = ThePlayer();
    // The profile's level count is checked as it loads; the buttons hold to the places there are.
    const int finished = std::min<int>(player.GetGlobalNumLevel() - 1, int(m_levelButtonPos.size()));
    // With the player on level 4, finished is 3 and levels 1 to 3 get buttons; on level 1 it is 0
    // and none is made.
    for (int level = 1; level <= finished; ++level)
    {
        const int rating = KnownIdeaRating(player.GetGlobalIdeaRatingForLevel(level));
        auto* button = new Button(m_buttonPaths[rating], m_levelButtonPos[level - 1], BUTTON_Z, false);
        button->SetAlpha(0.0f);
        AddControl(button);
        m_ideaButtons.push_back(button);
    }
}

void IdeasWnd::ResetState()
{
    for (Button* button : m_ideaButtons)
        RemoveControl(button);
    m_ideaButtons.clear();
    RecordWnd::ResetState();
}

void IdeasWnd::OnControlClicked(Obj* o)
{
    RecordWnd::OnControlClicked(o);
    const auto it = std::find(m_ideaButtons.begin(), m_ideaButtons.end(), o);
    if (it == m_ideaButtons.end())
        return;
    const int level = int(it - m_ideaButtons.begin()) + 1;
    // The picture is set before the push: if SetIdea throws, the window does not open with an
    // older idea.
    static_cast<IdeaInfoWnd*>(g_gui->GetWindow(WND_IDEA_INFO))->SetIdea(level);
    g_gui->PushWindow(WND_IDEA_INFO, false, false);
}
