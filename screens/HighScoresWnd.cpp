/*
 * Fills the records window from the player's profile each time it is shown. The four number texts
 * live as long as the window and only change their wording, while the idea quality object is
 * rebuilt on each Show, because it is either a picture or a text. ResetState removes that object
 * again.
 */
#include "screens/HighScoresWnd.h"

#include "framework/Config.h"
#include "framework/Helpers.h"
#include "framework/Obj.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/TextDisplayer.h"
#include "screens/DialogFrame.h"

namespace
{
const float OK_Z = 2.0f;
const float TEXT_Z = 3.0f;
const char* const NO_RECORD = "...";

// A record, or "..." while the player holds none (-1).
std::string RecordText(int32_t value)
{
    return value < 0 ? NO_RECORD : IntToString(value);
}
} // namespace

// MakeText reads m_maxGlobalScorePos here, so that field must stay declared before the text
// fields: members are initialised in order of declaration.
HighScoresWnd::HighScoresWnd()
    : RecordWnd("HighScoresWnd", PANEL_OWN_IMAGE, OK_Z, true), m_maxGlobalScorePos(Keys().Pos("MaxGlobalScorePos")),
      m_maxIdeaQualityPos(Keys().Pos("MaxIdeaQualityPos")),
      m_maxGlobalScoreText(MakeText(m_maxGlobalScorePos, NO_RECORD)),
      m_maxSublevelScoreText(MakeText(Keys().Pos("MaxSublevelScorePos"), NO_RECORD)),
      m_maxComboText(MakeText(Keys().Pos("MaxComboPos"), NO_RECORD)),
      m_minSublevelTimeText(MakeText(Keys().Pos("MinSublevelTimePos"), NO_RECORD))
{
}

HighScoresWnd::~HighScoresWnd() = default;

TextDisplayer* HighScoresWnd::MakeText(const Vector2& pos, const std::string& text)
{
    return AddText(*this, pos, TEXT_Z, text);
}

void HighScoresWnd::Show(Wnd* from)
{
    RecordWnd::Show(from);
    const Player& player = ThePlayer();
    m_maxGlobalScoreText->SetText(RecordText(player.GetMaxGlobalScore()));
    m_maxSublevelScoreText->SetText(RecordText(player.GetMaxSublevelScore()));
    m_maxComboText->SetText(RecordText(player.GetMaxCombo()));
    const int32_t time = player.GetMinSublevelTime();
    // Zero is a valid time; only a negative value means that no record is held.
    m_minSublevelTimeText->SetText(time < 0 ? NO_RECORD : FormatTime(time));
    ShowIdeaQuality();
}

void HighScoresWnd::ShowIdeaQuality()
{
    // Show can run again without a ResetState between, and the old object would otherwise remain
    // under the new one.
    if (m_ideaQualityObj)
        m_ideaQualityObj->Kill();
    const int32_t quality = ThePlayer().GetMaxIdeaQuality();
    // A damaged profile may hold any number: only a known quality has a badge.
    if (quality >= IDEA_TRIVIAL && quality <= IDEA_INNOVATIVE)
    {
        auto* badge = new StaticSpriteObj(GameCfg().GetIdeaQualityImagePath(quality), ZERO_VECTOR);
        // Turns the configured top-left corner into a centre: corner (100, 200) with a 64 by 32
        // badge gives (132, 216).
        badge->SetPos(m_maxIdeaQualityPos + badge->GetSize() * 0.5f);
        badge->SetZ(TEXT_Z);
        AddObj(badge);
        m_ideaQualityObj = badge;
    }
    else
    {
        // Takes its x from the global score text, so the dots line up with that column and not
        // with the badge's corner.
        m_ideaQualityObj = MakeText(Vector2(m_maxGlobalScorePos.x, m_maxIdeaQualityPos.y), NO_RECORD);
    }
    // It comes in with the window's fade.
    m_ideaQualityObj->SetAlpha(0.0f);
}

void HighScoresWnd::ResetState()
{
    if (m_ideaQualityObj)
        m_ideaQualityObj->Kill();
    // Cleared so that the next ShowIdeaQuality does not kill an object already gone.
    m_ideaQualityObj = nullptr;
    RecordWnd::ResetState();
}
