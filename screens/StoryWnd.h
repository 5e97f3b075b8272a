// The story pages of a level, shown once per profile before the level is first
// played, and the ending's after the last level. Next cross-fades to the next
// page, Skip ends the story at once. A level's story ends with the screen fading
// to black, so the menu below starts the game; the ending's fades the window
// out over its dimmer.
#pragma once

#include <string>
#include <vector>

#include "framework/Wnd.h"

class Button;
class StaticSpriteObj;

class StoryWnd : public Wnd
{
public:
    enum StoryState
    {
        STATE_SHOWING = 0,
        STATE_LEAVING = 1, // pops once the screen has faded out
        STATE_CLOSING = 2, // pops at the next update: the story was shown before
    };
    enum ImagePhase
    {
        PHASE_FADING_IN = 0,
        PHASE_SHOWN = 1,
        PHASE_FADING_OUT = 2, // before the next page
    };

    // Reads the "StoryWnd" section, checks its pattern and every story's pages; makes the
    // dimmer, the panel and the buttons.
    StoryWnd();
    ~StoryWnd() override;

    // Opens the story of the player's level (the ending's after the last one): the pages
    // found from 1 up to the first missing number, or, when it was shown before, nothing.
    // The story counts as shown once its first page is up.
    void Show(Wnd* from) override;
    // Closes the window when due, else runs the cross-fade.
    void Update(float dt) override;
    // Drops the page.
    void ResetState() override;
    // Next, when no page fades: the next page, or the end after the last; Skip: the end.
    // Neither does anything once the story is ending or the window closes unseen.
    void OnControlClicked(Obj* o) override;
    // With the panel's, every page of the story the player's level would tell.
    void CollectPictures(std::vector<HTEXTURE>& pictures) const override;

    // What tests look at.
    int GetLevel() const { return m_level; }
    int GetStoryState() const { return m_storyState; }
    int GetImagePhase() const { return m_imagePhase; }
    const std::vector<std::string>& GetImages() const { return m_imagesForCurLevel; }
    unsigned GetCurImageNum() const { return m_curImageNum; }
    StaticSpriteObj* GetCurImage() const { return m_curImage; }
    Button* GetNextButton() const { return m_btnNext; }
    Button* GetSkipButton() const { return m_btnSkip; }

private:
    // A button of the window from two keys of its section.
    Button* AddButton(const char* imageKey, const char* posKey);
    void CheckStories() const;
    // The level's pages, from 1 up to the first missing number.
    std::vector<std::string> FindPages(int level) const;
    void ShowCurImage();
    void UpdateImage(float dt);
    // The page's alpha: the fade's share of the window's own.
    void SetImageAlpha(float alpha);
    void EndStory();

    int m_storyState = STATE_SHOWING;
    int m_imagePhase = PHASE_SHOWN;
    std::string m_imgPattern;
    StaticSpriteObj* m_curImage = nullptr;
    Button* m_btnNext = nullptr;
    Button* m_btnSkip = nullptr;
    int m_level = 0;
    float m_imageFadeTime;
    float m_imageScale;
    float m_imageTimer = 0.0f;
    std::vector<std::string> m_imagesForCurLevel;
    unsigned m_curImageNum = 0;
};
