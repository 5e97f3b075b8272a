// One level's idea picture by its rating (a the best, c the plainest), on the
// large panel under its title: opened over the minigame as the level ends, and
// from the ideas window for any finished level.
#pragma once

#include <string>

#include "screens/RecordWnd.h"

class StaticSpriteObj;

class IdeaInfoWnd : public RecordWnd
{
public:
    // Reads the "IdeaInfoWnd" section; checks that the pattern names a picture for
    // every level and rating; makes the frame and the title.
    IdeaInfoWnd();
    ~IdeaInfoWnd() override;

    // Shows the level's idea picture: a finished level's by its stored rating, the
    // current level's by what its combos earn so far. It stays until the next call; a
    // call that throws (a level the player has not reached) leaves the last one shown.
    void SetIdea(int level);

    StaticSpriteObj* GetIdeaImage() const { return m_ideaImage; }

private:
    std::string IdeaPath(int level, int rating) const;
    void CheckIdeaPictures() const;

    std::string m_ideaInfoPattern;
    float m_imageScale;
    StaticSpriteObj* m_ideaImage = nullptr;
};

// A rating the game knows (LEVEL_C, LEVEL_B, LEVEL_A) as it is, any other as LEVEL_C.
int KnownIdeaRating(int rating);
// The rating's letter in the picture names: 'a', 'b' or 'c'; any other rating 'c'.
char IdeaRatingToChar(int rating);
