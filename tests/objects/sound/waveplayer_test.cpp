// The output player's settings: limits and the negotiation of the format with the device.
#include "objects/sound/waveplayer.h"

#include <gtest/gtest.h>

namespace {

// A player whose device offers only the given formats.
class OfferingPlayer : public WWavePlayer {
public:
    explicit OfferingPlayer(DWORD offered) { formats = offered; }
};

TEST(WavePlayerTest, FormatsAreNegotiatedRateFirstThenBitsThenChannels)
{
    struct Case {
        const char* name;
        DWORD offered;
        WaveFormatInfo asked;
        WaveFormatInfo expected;
        int error;
    };
    const Case cases[] = {
        {"offered as asked", 0xFFF, {16, 2, 44100}, {16, 2, 44100}, WAVE_PLAYER_OK},
        {"8-bit stereo 44100 only", WAVE_FORMAT_1S08 << 8, {16, 2, 44100}, {8, 2, 44100}, WAVE_PLAYER_NO_FORMAT},
        // The bits are halved before the channels are, so 16-bit mono is never tried.
        {"16-bit mono 11025 only", WAVE_FORMAT_1M16, {16, 2, 44100}, {8, 1, 11025}, WAVE_PLAYER_NO_FORMAT},
        {"nothing offered", 0, {16, 2, 22050}, {8, 1, 11025}, WAVE_PLAYER_NO_FORMAT},
    };
    for (const Case& c : cases) {
        OfferingPlayer player(c.offered);
        WaveFormatInfo asked = c.asked;
        player.SetFormat(asked);
        EXPECT_TRUE(asked.SameFormat(c.expected)) << c.name;
        EXPECT_TRUE(player.GetFormat().SameFormat(c.expected)) << c.name;
        EXPECT_EQ(c.error, player.GetError()) << c.name;
    }
}

TEST(WavePlayerTest, SettingsAreLimited)
{
    OfferingPlayer player(0xFFF);
    EXPECT_EQ(4410u, player.GetBufferSize());
    player.SetBufferTime(5);
    EXPECT_EQ(10u, player.GetBufferTime());
    EXPECT_EQ(WAVE_PLAYER_LIMITED, player.GetError());
    player.SetBufferCount(25);
    EXPECT_EQ(20u, player.GetBufferCount());
    player.SetBufferCount(0);
    EXPECT_EQ(1u, player.GetBufferCount());
    player.SetBufferCount(4);
    player.SetLead(6);
    EXPECT_EQ(4u, player.GetLead());
}

// A buffer ends on a whole frame whatever the buffer time: 13 ms of 16-bit stereo 44100 Hz are
// 2293.2 bytes, kept as 2292.
TEST(WavePlayerTest, BuffersHoldWholeFrames)
{
    OfferingPlayer player(0xFFF);
    WaveFormatInfo format(16, 2, 44100);
    player.SetFormat(format);
    player.SetBufferTime(13);
    EXPECT_EQ(2292u, player.GetBufferSize());
}

} // namespace
