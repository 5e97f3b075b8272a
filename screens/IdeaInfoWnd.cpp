#include "screens/IdeaInfoWnd.h"

#include "framework/Config.h"
#include "framework/Obj.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/NumberPattern.h"
#include "screens/DialogFrame.h"

namespace
{
const float OK_Z = 3.0f;
const float TITLE_Z = 3.0f;
const float IMAGE_Z = 2.0f;
const char* const WHERE = "gui.cfg [IdeaInfoWnd] IdeaInfoPattern";
} // namespace

int KnownIdeaRating(int rating)
{
    return rating >= LEVEL_C && rating <= LEVEL_A ? rating : LEVEL_C;
}

char IdeaRatingToChar(int rating)
{
    // Indexed by rating, so the letters must keep the order LEVEL_C, LEVEL_B, LEVEL_A, with
    // LEVEL_C being 0.
    const char LETTERS[] = {'c', 'b', 'a'};
    return LETTERS[KnownIdeaRating(rating)];
}

IdeaInfoWnd::IdeaInfoWnd()
    : RecordWnd("IdeaInfoWnd", PANEL_LARGE, OK_Z, true), m_ideaInfoPattern(Keys().String("IdeaInfoPattern")),
      m_imageScale(Keys().Scale("ImageScale"))
{
    CheckPattern(m_ideaInfoPattern, "dc", WHERE);
    CheckIdeaPictures();
    AddPicture("Title", "TitlePos", TITLE_Z);
}

IdeaInfoWnd::~IdeaInfoWnd() = default;

std::string IdeaInfoWnd::IdeaPath(int level, int rating) const
{
    return FormatPattern(m_ideaInfoPattern, {level, IdeaRatingToChar(rating)}, PICTURE_PATH_BUFFER);
}

// The pictures are made only when a level ends: a missing one is named at loading.
void IdeaInfoWnd::CheckIdeaPictures() const
{
    for (int level = 1; level <= ThePlayer().GetNumLevels(); ++level)
        for (int rating = LEVEL_C; rating <= LEVEL_A; ++rating)
            CheckPatternPicture(IdeaPath(level, rating), m_ideaInfoPattern, WHERE);
}

void IdeaInfoWnd::SetIdea(int level)
{
    const Player& player = ThePlayer();
    // The level just played has no stored rating until the minigame completes it.
    const int rating = level == player.GetGlobalNumLevel() ? player.GetCurLevelIdeaRating()
                                                           : player.GetGlobalIdeaRatingForLevel(level);
    // The old picture goes only once the new one is up: a failed lookup keeps the window whole.
    StaticSpriteObj* picture = AddCentredPicture(*this, IdeaPath(level, rating), IMAGE_Z, m_imageScale);
    if (m_ideaImage)
        m_ideaImage->Kill();
    m_ideaImage = picture;
}
