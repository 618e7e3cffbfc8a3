// The standard MIDI file reader that checks a sequence and finds its length before FluidSynth
// plays it.
#include "platform/media/mediasource.h"

#include "tests/support/clipmaker.h"

#include <gtest/gtest.h>

namespace {

bool readTiming(const std::string& bytes, platform::MidiTiming* timing)
{
    return platform::MidiReadTiming(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), timing);
}

std::string ev(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

TEST(MidiTimingTest, LengthFollowsTheTempoMap)
{
    using testing_support::MidiFileBytes;
    // Expected lengths worked by hand from the tempo (microseconds per quarter) and division.
    const struct {
        const char* name;
        std::string file;
        double ms;
    } cases[] = {
        // 960 ticks at the default 500000 us per quarter, 480 ticks a quarter: 1 s.
        {"default tempo", MidiFileBytes(480, ev({0x00, 0x90, 60, 100, 0x87, 0x40, 0x80, 60, 0})), 1000.0},
        // 96 ticks a quarter at 1 s a quarter for 96 ticks, then 250 ms a quarter for 192.
        {"tempo change",
         MidiFileBytes(96, ev({0x00, 0xFF, 0x51, 3, 0x0F, 0x42, 0x40, 0x60, 0xFF, 0x51, 3, 0x03, 0xD0, 0x90, 0x81,
                               0x40, 0x90, 60, 1})),
         1500.0},
        // Running status: the second note-on reuses the status byte; 240 ticks = 500 ms.
        {"running status", MidiFileBytes(240, ev({0x00, 0x90, 60, 100, 0x81, 0x70, 62, 100})), 500.0},
        // System exclusive and a text meta event are skipped by their lengths.
        {"sysex and text",
         MidiFileBytes(480, ev({0x00, 0xF0, 3, 0x7E, 0x7F, 0xF7, 0x00, 0xFF, 0x01, 2, 'h', 'i', 0x83, 0x60, 0xC0, 5})),
         500.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MidiTiming timing;
        ASSERT_TRUE(readTiming(c.file, &timing));
        EXPECT_NEAR(c.ms, timing.TickToMs(timing.endTick), 0.001);
        // And back: the tick of the length is the end.
        EXPECT_EQ(timing.endTick, timing.MsToTick(c.ms + 0.0001));
    }
}

TEST(MidiTimingTest, SmpteDivisionCountsTicksPerSecond)
{
    // 25 frames a second of 40 ticks: 1000 ticks a second; 2500 ticks last 2.5 s.
    std::string file = testing_support::MidiFileBytes(0xE728, ev({0x93, 0x44, 0x90, 60, 1}));
    platform::MidiTiming timing;
    ASSERT_TRUE(readTiming(file, &timing));
    EXPECT_EQ(1000u, timing.ticksPerSecond);
    EXPECT_NEAR(2500.0, timing.TickToMs(timing.endTick), 0.001);
}

TEST(MidiTimingTest, DamagedFilesAreRefused)
{
    const std::string good = testing_support::MidiFileBytes(480, ev({0x00, 0x90, 60, 100}));
    std::string noTracks = good;
    noTracks[11] = 0;
    std::string threeTracks = good;
    threeTracks[11] = 3;
    std::string longTrack = good;
    longTrack[21] = 0x7F;
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"empty", ""},
        {"not MThd", "MTrk" + good.substr(4)},
        {"header cut", good.substr(0, 12)},
        {"no tracks", noTracks},
        {"tracks missing", threeTracks},
        {"track longer than the file", longTrack},
        {"event cut", testing_support::MidiFileBytes(480, ev({0x00, 0x90, 60})).substr(0, 25)},
        {"running status without status", testing_support::MidiFileBytes(480, ev({0x00, 60, 100}))},
        {"delta time of five bytes", testing_support::MidiFileBytes(480, ev({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1}))},
        {"data byte with its top bit", testing_support::MidiFileBytes(480, ev({0x00, 0x90, 0xBC, 1}))},
        {"meta length past the end", testing_support::MidiFileBytes(480, ev({0x00, 0xFF, 0x01, 0x7F}))},
        {"format 3", good.substr(0, 9) + '\x03' + good.substr(10)},
        {"division 0", good.substr(0, 12) + std::string(2, '\0') + good.substr(14)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MidiTiming timing;
        EXPECT_FALSE(readTiming(c.file, &timing));
    }
    platform::MidiTiming timing;
    EXPECT_TRUE(readTiming(good, &timing));
}

} // namespace
