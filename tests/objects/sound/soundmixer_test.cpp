// The mixer: several sounds, pausing and stopping while others play, restarting, and sounds
// that have nothing to play.
#include "objects/sound/soundmixer.h"

#include "objects/sound/soundobject.h"
#include "objects/sound/wavefile.h"
#include "objects/sound/waveplayer.h"
#include "platform/media/mmsystem.h"
#include "tests/objects/sound/soundtest.h"
#include "tests/support/tempdir.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// 8-bit mono 11025 Hz: one output buffer of the default settings is 4410 bytes.
constexpr size_t BUFFER = 4410;

class SoundMixerTest : public SoundPlayTest {
protected:
    std::unique_ptr<WWaveObject> constant(const std::string& name, char value, size_t buffers)
    {
        const std::string file = writeWave(name, 8, 1, 11025, std::string(buffers * BUFFER, value));
        return std::make_unique<WWaveObject>(CString(file.c_str()), 0, 0, 0);
    }
    void runUntilQuiet()
    {
        for (int i = 0; i < 2000 && SndPlayingCount() > 0; ++i)
            run(10);
    }
    // The values of the played bytes with how many of each stand in a row.
    static std::vector<std::pair<int, size_t>> runs(const std::string& bytes)
    {
        std::vector<std::pair<int, size_t>> out;
        for (unsigned char c : bytes) {
            if (out.empty() || out.back().first != c)
                out.push_back({c, 0});
            ++out.back().second;
        }
        return out;
    }
};

// The first four sounds of the walk are heard; the others keep time silently. The buffers
// queued when they start hold all six, since the late mix has no limit.
TEST_F(SoundMixerTest, AtMostFourSoundsAreHeard)
{
    std::vector<std::unique_ptr<WWaveObject>> sounds;
    for (int i = 1; i <= 6; ++i)
        sounds.push_back(constant("s" + std::to_string(i) + ".wav", static_cast<char>(128 + i), 8));
    for (auto& s : sounds)
        ASSERT_EQ(0, s->Play(0));
    EXPECT_EQ(6, SndPlayingCount());
    runUntilQuiet();
    const std::vector<std::pair<int, size_t>> expected = {{128 + 21, 4 * BUFFER}, {128 + 10, 4 * BUFFER}};
    std::vector<std::pair<int, size_t>> heard = runs(played('\x80'));
    ASSERT_EQ(3u, heard.size());
    EXPECT_EQ(128, heard.back().first);
    heard.pop_back();
    EXPECT_EQ(expected, heard);
}

TEST_F(SoundMixerTest, APausedSoundLeavesTheQueuedBuffersAndComesBack)
{
    auto a = constant("a.wav", '\x8A', 8);
    auto b = constant("b.wav", '\x94', 8);
    ASSERT_EQ(0, a->Play(0));
    ASSERT_EQ(0, b->Play(0));
    run(400);
    ASSERT_EQ(0, b->Pause());
    EXPECT_EQ(SND_STATE_PAUSED, b->GetState());
    EXPECT_EQ(1, SndPlayingCount());
    run(800);
    ASSERT_EQ(0, b->Play(0));
    runUntilQuiet();
    std::vector<int> order;
    for (const auto& r : runs(played('\x80')))
        order.push_back(r.first);
    // Both, the first alone, both again, the second alone after the first has ended.
    const std::vector<int> expected = {158, 138, 158, 148, 128};
    EXPECT_EQ(expected, order);
}

// Stopping closes the device, which returns its queued buffers; those late messages must not
// refill the output opened by the next start.
TEST_F(SoundMixerTest, ARestartRightAfterStopPlaysTheWholeSound)
{
    std::string samples;
    for (size_t i = 0; i < 3 * BUFFER; ++i)
        samples += static_cast<char>(1 + i % 120);
    WWaveObject sound(CString(writeWave("r.wav", 8, 1, 11025, samples).c_str()), 0, 0, 0);
    ASSERT_EQ(0, sound.Play(0));
    ASSERT_EQ(0, sound.Stop());
    EXPECT_FALSE(SndOutputPlayer().IsOpen());
    ASSERT_EQ(0, sound.Play(0));
    runUntilQuiet();
    EXPECT_EQ(samples, played('\x80').substr(0, samples.size()));
}

TEST_F(SoundMixerTest, ASoundWithAnEmptySelectionStopsAtTheFirstRefill)
{
    auto sound = constant("e.wav", '\x90', 2);
    // From the end of the data to the end: nothing; looping it could never move on.
    sound->GetFile()->SetSelection(2 * BUFFER, 0);
    ASSERT_EQ(0u, sound->GetFile()->GetSelectionSize());
    sound->SetLoopForever(1);
    ASSERT_EQ(0, sound->Play(0));
    run(410);
    EXPECT_EQ(SND_STATE_STOPPED, sound->GetState());
    EXPECT_EQ(0, SndPlayingCount());
}

// With the adaptation setting the output takes the largest format of the registered sounds, so
// a 16-bit stereo sound is heard unconverted.
TEST_F(SoundMixerTest, TheOutputCanFollowTheSounds)
{
    std::string samples;
    for (int i = 0; i < 9000; ++i)
        samples += static_cast<char>(1 + (i * 37) % 251);
    WWaveObject sound(CString(writeWave("f.wav", 16, 2, 22050, samples).c_str()), 0, 0, 0);
    WaveFormatInfo format;
    SndComputeOutputFormat(format);
    EXPECT_TRUE(format.SameFormat(WaveFormatInfo(16, 2, 22050)));
    SndSetAdaptFormat(1);
    ASSERT_EQ(0, sound.Play(0));
    SndSetAdaptFormat(0);
    EXPECT_TRUE(SndOutputPlayer().GetFormat().SameFormat(format));
    runUntilQuiet();
    // A mismatch is reported without printing 9000 bytes.
    EXPECT_TRUE(samples == played('\0').substr(0, samples.size()));
}

TEST_F(SoundMixerTest, WithoutAnAudioDeviceASoundReportsTheOutput)
{
    SndShutdown();
    platform::WaveOutShutdown();
    testing_support::SetEnv("SDL_AUDIODRIVER", "no-such-driver");
    auto sound = constant("n.wav", '\x90', 1);
    EXPECT_EQ(SND_OUTPUT_NOT_OPENED, sound->Play(0));
    EXPECT_EQ(SND_STATE_STOPPED, sound->GetState());
    EXPECT_EQ(0, SndPlayingCount());
}

} // namespace
