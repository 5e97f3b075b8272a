// Tuning values the pieces and rings move by: a value that would leave a piece or a
// ring short of its target for ever is refused when "config.cfg" is read.

#include "gamelogic/GameLogicConfig.h"

#include "LogicFilesFixture.h"

namespace
{
class PieceTuningTest : public LogicFilesFixture
{
};

TEST_F(PieceTuningTest, SpeedsThatWouldNeverArriveAreRefusedNamingTheKey)
{
    const BadKeyCase cases[] = {
        {"FallMaxSpeed", "0", "config.cfg: FallMaxSpeed must be above 0"},
        {"FastFallMaxSpeed", "-1", "config.cfg: FastFallMaxSpeed must be from 0 to 1000, not -1"},
        {"RotationSpeed", "0", "config.cfg: RotationSpeed must be above 0"},
        {"FishkaBlockedRotSpeedCoeff", "0", "config.cfg: FishkaBlockedRotSpeedCoeff must be above 0"},
        {"FishkaShakeSpeed", "0", "config.cfg: FishkaShakeSpeed must be above 0"},
    };
    for (const BadKeyCase& c : cases)
    {
        SCOPED_TRACE(c.key);
        const std::string original = ReadFile(DataDir() + "/config.cfg");
        EditDataKey("config.cfg", c.key, c.value);
        StartFileServer();
        EXPECT_EQ(ThrownMessage([] { GameLogicConfig config("config.cfg"); }), c.message);
        WriteFile(DataDir() + "/config.cfg", original);
    }
    StartFileServer();
    EXPECT_EQ(ThrownMessage([] { GameLogicConfig config("config.cfg"); }), "");
}
} // namespace
