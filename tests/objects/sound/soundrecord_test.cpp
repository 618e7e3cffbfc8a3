// Recording into a sound through the wave audio device, with a capture source that hears what
// the test gives it: the recorded samples replace the selection as one edit.
#include "objects/sound/soundobject.h"
#include "objects/sound/wavefile.h"
#include "platform/media/mci.h"
#include "tests/objects/sound/soundtest.h"

#include <memory>
#include <string>

namespace {

class HeardCapture : public platform::CaptureSource {
public:
    bool Start(const WAVEFORMATEX& format) override
    {
        startedWith = format;
        return canStart;
    }
    void Take(std::vector<BYTE>& out) override
    {
        out.insert(out.end(), heard.begin(), heard.end());
        heard.clear();
    }
    void Stop() override {}

    bool canStart = true;
    std::string heard;
    WAVEFORMATEX startedWith{};
};

class SoundRecordTest : public SoundPlayTest {
protected:
    void SetUp() override
    {
        SoundPlayTest::SetUp();
        auto capture = std::make_unique<HeardCapture>();
        m_capture = capture.get();
        platform::MciSetCaptureSource(std::move(capture));
    }
    void TearDown() override
    {
        platform::MciShutdown();
        platform::MciSetCaptureSource(nullptr);
        SoundPlayTest::TearDown();
    }
    HeardCapture* m_capture = nullptr;
};

TEST_F(SoundRecordTest, TheRecordingReplacesTheSelectionAsOneEdit)
{
    WWaveObject sound(CString(writeWave("base.wav", 16, 1, 22050, std::string(8, 'a')).c_str()), 0, 0, 0);
    sound.SetSelectionBytes(2, 6);
    ASSERT_EQ(0, sound.Record());
    EXPECT_EQ(SND_STATE_RECORDING, sound.GetState());
    EXPECT_EQ(1u, m_capture->startedWith.nChannels);
    EXPECT_EQ(22050u, m_capture->startedWith.nSamplesPerSec);
    EXPECT_EQ(16u, m_capture->startedWith.wBitsPerSample);
    // Recording again, or playing, waits until the recording ends.
    EXPECT_EQ(0, sound.Record());

    m_capture->heard = "RECORD";
    EXPECT_EQ(0, sound.Pause());
    EXPECT_EQ(SND_STATE_PAUSED, sound.GetState());
    // Stopping a paused recording keeps what it recorded.
    ASSERT_EQ(0, sound.Stop());
    EXPECT_EQ(SND_STATE_STOPPED, sound.GetState());
    EXPECT_EQ("aaRECORDaa", samplesOf(sound));
    EXPECT_TRUE(sound.IsModified());
    ASSERT_EQ(1, sound.SwapUndo());
    EXPECT_EQ(std::string(8, 'a'), samplesOf(sound));
}

TEST_F(SoundRecordTest, WithoutAnInputNothingRecordsAndTheSoundStaysStopped)
{
    m_capture->canStart = false;
    WWaveObject sound(CString(writeWave("base.wav", 8, 1, 11025, std::string(4, 'b')).c_str()), 0, 0, 0);
    EXPECT_EQ(static_cast<int>(MCIERR_WAVE_INPUTSUNSUITABLE), sound.Record());
    EXPECT_EQ(SND_STATE_STOPPED, sound.GetState());
    EXPECT_EQ(0, sound.Stop());
    EXPECT_EQ("bbbb", samplesOf(sound));
    EXPECT_FALSE(sound.IsModified());
}

// A recording that heard nothing leaves the sound as it was.
TEST_F(SoundRecordTest, AnEmptyRecordingChangesNothing)
{
    WWaveObject sound(CString(writeWave("base.wav", 8, 1, 11025, std::string(4, 'c')).c_str()), 0, 0, 0);
    ASSERT_EQ(0, sound.Record());
    EXPECT_EQ(-1, sound.Stop());
    EXPECT_EQ("cccc", samplesOf(sound));
    EXPECT_FALSE(sound.IsModified());
}

} // namespace
