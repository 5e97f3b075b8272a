// The ideas of the finished levels, opened from the main menu: a socket for
// each level, and on each finished one a button showing the level's rating
// that opens its idea picture.
#pragma once

#include <string>
#include <vector>

#include "framework/Vector2.h"
#include "screens/RecordWnd.h"

class Button;

class IdeasWnd : public RecordWnd
{
public:
    // Reads the "IdeasWnd" section, every level's button place too; makes the
    // frame and loads the three button pictures.
    IdeasWnd();
    ~IdeasWnd() override;

    // A fresh push makes a button for each finished level; back from its idea, they stay.
    void Show(Wnd* from) override;
    // Takes the buttons away.
    void ResetState() override;
    // Ok closes the window; a level button opens that level's idea.
    void OnControlClicked(Obj* o) override;

    // What tests look at: the level buttons in level order.
    const std::vector<Button*>& GetIdeaButtons() const { return m_ideaButtons; }

private:
    void CreateIdeaButtons();

    std::vector<std::string> m_buttonPaths; // by IdeaRating
    std::vector<Vector2> m_levelButtonPos;  // by level - 1
    std::vector<Button*> m_ideaButtons;
};
