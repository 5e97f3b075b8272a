#pragma once

#include "framework/Config.h"
#include "framework/PictureCheck.h"
#include "framework/Vector2.h"

#include <cstdint>
#include <string>
#include <vector>

// One level of "levels.cfg" (a "Level%d" section); fields are named after their keys.
class LevelProps
{
public:
    // Reads and checks one level section; throws naming the key on a missing or bad value.
    explicit LevelProps(const ConfigSection& section);

    int32_t NumSublevels = 0;
    int32_t MaxNumBlownFishkas = 0;    // pieces to blow to win a sublevel
    std::vector<int32_t> FishkaColors; // colour codes, sorted, no repeats, never empty
    std::string LevelBg;
    std::string LevelInfoTextPicture;
    int32_t MaxNumBombs = 0;
    int32_t NumBombsAtBeginning = 0;
    int32_t NumOnecoloredAtBeginning = 0;
    int32_t ExtraBlockedMinTurns = 0;
    int32_t ExtraBlockedMaxTurns = 0;
    int32_t MaxNumBlocked = 0;
    int32_t ExtraWhiteMinTurns = 0;
    int32_t ExtraWhiteMaxTurns = 0;
    int32_t AllowSameFallingColorsOnVertical = 0;
    int32_t AllowSameFallingColorsInNeighbourhood = 0;
    int32_t MinigameNumPieces = 0; // strips of the picture: 2, 4, 8, 16, 32 or 64
    std::string MinigamePicture;
    std::string MinigameSelectPicture;
    float MinigamePieceVerticalDispersion = 0.0f;
    int32_t BonusGame1NumFishkas = 0;
    float BonusGame1DoubleProbability = 0.0f;
    float BonusGame1BadProbability = 0.0f;
    Vector2 BonusGame1FishkaLifeTime;                 // x: left and right sides, y: top and bottom
    Vector2 BonusGame1Angles;                         // radians; x: left and right, y: top and bottom
    Vector2 BonusGame1SpeedLimits;                    // (least, greatest)
    Vector2 BonusGame1SinCoeffLimits;                 // (least, greatest)
    Vector2 BonusGame1SinAmplitudeLimits;             // (least, greatest)
    std::vector<int32_t> BonusGame1AllowedDirections; // 0 top, 1 bottom, 2 left, 3 right

    // Largest colour code the level puts on the board.
    int32_t GetMaxColor() const { return FishkaColors.back(); }

    // The picture keys with their paths: the backdrop, the menu's bubble and the minigame's two.
    std::vector<PictureKey> GetPictures() const;

private:
    void ReadBoardKeys(const ConfigSection& section);
    void ReadBonusGameKeys(const ConfigSection& section);
    void CheckBoardValues() const;
    void CheckBonusGameValues() const;
};

// Every level of "levels.cfg", numbered from 1.
class LevelPropsCollection
{
public:
    // Reads "levels.cfg" through the file server; throws naming the level and key on bad data.
    LevelPropsCollection();

    // Number of levels held.
    int32_t GetNumLevels() const;

    // Level levelNum (1-based); throws std::out_of_range outside 1..GetNumLevels().
    const LevelProps& GetLevelProps(uint32_t levelNum) const;

private:
    // Tests change a level through it and put it back (tests/support/TestGlobals.h).
    friend class TestGlobals;

    Config m_config;
    std::vector<LevelProps> m_levels;
};
