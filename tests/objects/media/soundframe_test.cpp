// Sound frames playing their sounds through the mixer and the wave output, read back from SDL's
// file-writing audio driver.
#include "document/media/soundframe.h"

#include "document/showdoc.h"
#include "document/slideframe.h"
#include "foundation/wtime.h"
#include "objects/drawenv.h"
#include "objects/sound/samplecvt.h"
#include "objects/sound/sounddevice.h"
#include "objects/sound/soundmixer.h"
#include "objects/sound/soundobject.h"
#include "objects/sound/wavefile.h"
#include "objects/sound/waveplayer.h"
#include "objects/textservices.h"
#include "platform/framework/archive.h"
#include "tests/objects/sound/soundtest.h"
#include "tests/support/archivebytes.h"

#include <memory>
#include <string>

namespace {

class SoundFrameTest : public SoundPlayTest {
protected:
    // The frames belong to a presentation that plays, as in the slide show.
    void SetUp() override
    {
        SoundPlayTest::SetUp();
        m_doc.SetPlaying(1);
    }
    // A slide's header and footer texts start the text services; they end with the test, while
    // the fill and outline modules their styles use are still there.
    void TearDown() override
    {
        EXPECT_TRUE(TextServicesShutdown());
        SoundPlayTest::TearDown();
    }
    // Starts the frame as a presentation does: the start event, then the first tick from
    // 0:00:00 to the first frame.
    void startPlayback(WSoundObjectFrame& frame)
    {
        frame.SetDocument(&m_doc);
        frame.OnAnimEvent(CFrame::AnimEventStart, &m_env);
        tick(WTime(0, 0, 0, 0), WTime(0, 0, 0, 1), frame);
    }
    void tick(const WTime& before, const WTime& now, WSoundObjectFrame& frame)
    {
        m_env.m_nFlags = WSoundObjectFrame::PlaySounds;
        m_env.m_pFirstTime = &before;
        m_env.m_pTime = &now;
        frame.UpdateForTime(&m_env);
        m_env.m_pFirstTime = m_env.m_pTime = nullptr;
    }
    // Runs until the sound has stopped (at most ten seconds of clock).
    void runUntilStopped(const WSoundObject& sound)
    {
        for (int i = 0; i < 1000 && sound.GetState() == SND_STATE_PLAYING; ++i)
            run(10);
    }
    static std::string ramp(size_t n)
    {
        std::string bytes;
        for (size_t i = 0; i < n; ++i)
            bytes += static_cast<char>(20 + (i * 7) % 200);
        return bytes;
    }

    CShowDoc m_doc;
    CDrawEnv m_env;
};

TEST_F(SoundFrameTest, APlayedSoundReachesTheDeviceSampleForSample)
{
    const std::string samples = ramp(10000);
    auto* sound = new WWaveObject(CString(writeWave("ramp.wav", 8, 1, 11025, samples).c_str()), 0, 0, 0);
    WSoundObjectFrame frame(sound, nullptr);
    startPlayback(frame);
    EXPECT_EQ(SND_STATE_PLAYING, sound->GetState());
    EXPECT_EQ(1, SndPlayingCount());
    // Four buffers of 400 ms are queued at once.
    EXPECT_TRUE(SndOutputPlayer().IsOpen());
    runUntilStopped(*sound);
    EXPECT_EQ(SND_STATE_STOPPED, sound->GetState());
    EXPECT_FALSE(SndOutputPlayer().IsOpen());
    const std::string out = played('\x80');
    ASSERT_GE(out.size(), samples.size());
    EXPECT_EQ(samples, out.substr(0, samples.size()));
    EXPECT_EQ(std::string::npos, out.find_first_not_of('\x80', samples.size()));
}

// A sound in another format is converted to the output's 8-bit mono 11025 Hz as the sample
// converter does it.
TEST_F(SoundFrameTest, ASoundInAnotherFormatIsHeardConverted)
{
    std::string samples;
    for (int i = 0; i < 6000; ++i) {
        const int left = (i * 611) % 60000 - 30000, right = 20000 - (i * 397) % 40000;
        for (int v : {left, right})
            samples += {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    }
    auto* sound = new WWaveObject(CString(writeWave("stereo.wav", 16, 2, 22050, samples).c_str()), 0, 0, 0);
    WSoundObjectFrame frame(sound, nullptr);
    startPlayback(frame);
    runUntilStopped(*sound);

    const WaveFormatInfo source(16, 2, 22050), target(8, 1, 11025);
    std::string expected(samples.size(), '\0');
    expected.resize(SndConvertSamples(reinterpret_cast<const BYTE*>(samples.data()),
        reinterpret_cast<BYTE*>(expected.data()), static_cast<DWORD>(samples.size()), source, target,
        SoundChannelPair{100, 1}, SoundChannelPair{100, 2}));
    ASSERT_EQ(3000u, expected.size());
    EXPECT_EQ(expected, played('\x80').substr(0, expected.size()));
}

// A second sound started while the first plays is added into the buffers already queued.
TEST_F(SoundFrameTest, TwoSoundsAreMixed)
{
    auto* first = new WWaveObject(CString(writeWave("a.wav", 8, 1, 11025, std::string(8820, '\x8A')).c_str()), 0, 0, 0);
    auto* second = new WWaveObject(CString(writeWave("b.wav", 8, 1, 11025, std::string(8820, '\x94')).c_str()), 0, 0, 0);
    WSoundObjectFrame a(first, nullptr), b(second, nullptr);
    startPlayback(a);
    startPlayback(b);
    EXPECT_EQ(2, SndPlayingCount());
    runUntilStopped(*first);
    runUntilStopped(*second);
    EXPECT_EQ(0, SndPlayingCount());
    // 138 + 148 - 128.
    const std::string out = played('\x80');
    EXPECT_EQ(std::string(8820, '\x9E'), out.substr(0, 8820));
}

TEST_F(SoundFrameTest, PlaybackFollowsTheClockOfThePresentation)
{
    auto* sound = new WWaveObject(CString(writeWave("long.wav", 8, 1, 11025, ramp(30000)).c_str()), 0, 0, 0);
    WSoundObjectFrame frame(sound, nullptr);
    frame.SetDocument(&m_doc);
    const WTime start(0, 0, 1), end(0, 0, 2);
    frame.SetStartTime(&start);
    frame.SetEndTime(&end);
    const LONG rate = WTime::GetFrameRate();
    frame.OnAnimEvent(CFrame::AnimEventStart, &m_env);

    // Running backward, or before the span, plays nothing.
    tick(WTime(0, 0, 0, 3), WTime(0, 0, 0, 2), frame);
    tick(WTime(0, 0, 0, 2), WTime(0, 0, 0, 3), frame);
    EXPECT_EQ(SND_STATE_STOPPED, sound->GetState());
    // Resuming inside the span starts part-way: one second and two frames at the rate.
    tick(WTime(0, 0, 1, 1), WTime(0, 0, 1, 2), frame);
    EXPECT_EQ(SND_STATE_PLAYING, sound->GetState());
    EXPECT_EQ(sound->GetFile()->GetSelectionStart() + WaveTruncate(2 * 1000 / rate * 11.025),
        sound->GetFile()->GetCursorPosition(sound->GetQueueCursor()));
    frame.OnAnimEvent(WSoundObjectFrame::AnimEventPause, &m_env);
    EXPECT_EQ(SND_STATE_PAUSED, sound->GetState());
    EXPECT_FALSE(SndOutputPlayer().IsOpen());
    frame.OnAnimEvent(WSoundObjectFrame::AnimEventResume, &m_env);
    tick(WTime(0, 0, 1, 2), WTime(0, 0, 1, 3), frame);
    EXPECT_EQ(SND_STATE_PLAYING, sound->GetState());
    // Leaving the span stops the sound.
    tick(WTime(0, 0, 2, 0), WTime(0, 0, 2, 1), frame);
    EXPECT_EQ(SND_STATE_STOPPED, sound->GetState());
    frame.OnAnimEvent(CFrame::AnimEventStop, &m_env);
}

// The clock reaches the frame also while the presentation does not play (an animation view's
// time moved by hand): the sound stays silent then, and so does a frame outside a presentation.
TEST_F(SoundFrameTest, OnlyAPlayingPresentationSounds)
{
    auto* sound = new WWaveObject(CString(writeWave("quiet.wav", 8, 1, 11025, ramp(3000)).c_str()), 0, 0, 0);
    WSoundObjectFrame frame(sound, nullptr);
    const struct {
        const char* what;
        CShowDoc* doc;
        int playing;
        int state;
    } cases[] = {
        {"no presentation", nullptr, 0, SND_STATE_STOPPED},
        {"presentation not playing", &m_doc, 0, SND_STATE_STOPPED},
        {"presentation playing", &m_doc, 1, SND_STATE_PLAYING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frame.SetDocument(c.doc);
        m_doc.SetPlaying(c.playing);
        frame.OnAnimEvent(CFrame::AnimEventStart, &m_env);
        tick(WTime(0, 0, 0, 0), WTime(0, 0, 0, 1), frame);
        EXPECT_EQ(c.state, sound->GetState());
    }
    EXPECT_EQ(1, SndPlayingCount());
    frame.OnAnimEvent(CFrame::AnimEventStop, &m_env);
    EXPECT_EQ(SND_STATE_STOPPED, sound->GetState());
}

TEST_F(SoundFrameTest, AFrameIsNeverHitAndListsDefaultNamesByNumber)
{
    auto* sound = new WWaveObject(8, 1, 11025);
    POINT at{100, 50};
    WSoundObjectFrame frame(sound, &at);
    WorldRect rect;
    frame.GetRectAtTime(&rect, nullptr);
    EXPECT_EQ(98, rect.left);
    EXPECT_EQ(52, rect.top);
    EXPECT_EQ(100, rect.right);
    EXPECT_EQ(50, rect.bottom);
    EXPECT_FALSE(frame.HitTestInflated(POINT{99, 51}, SIZE{5, 5}, nullptr));
    const WorldRect all{-1000, 1000, 1000, -1000};
    EXPECT_FALSE(frame.IsInsideRect(&all, nullptr));

    // The default names of sounds.
    hooks.strings[4012] = "Sound";
    hooks.strings[4013] = "New Sound";
    hooks.strings[148] = "Untitled";
    CString listed;
    frame.SetName("C:\\sounds\\Sound");
    frame.GetDisplayName(listed, "Sound", 3);
    EXPECT_STREQ("Sound 3", listed);
    frame.SetName("Untitled");
    frame.GetDisplayName(listed, "Sound", 4);
    EXPECT_STREQ("Sound 4", listed);
    frame.SetName("C:\\sounds\\Applause");
    frame.GetDisplayName(listed, "Sound", 3);
    EXPECT_STREQ("Applause", listed);
}

TEST_F(SoundFrameTest, TheFrameStoresItsSoundFirst)
{
    const std::string samples = ramp(500);
    auto* sound = new WWaveObject(CString(writeWave("s.wav", 8, 1, 11025, samples).c_str()), 0, 0, 0);
    sound->SetVolume(1, 40);
    sound->SetName("Bell");
    WSoundObjectFrame frame(sound, nullptr);
    const Bytes stored = StoreBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(&frame); });

    std::unique_ptr<CObject> loaded;
    LoadBytes(stored, [&](CArchive& ar) { loaded.reset(ar.ReadObject(RUNTIME_CLASS(WSoundObjectFrame))); });
    auto* copy = dynamic_cast<WSoundObjectFrame*>(loaded.get());
    ASSERT_NE(nullptr, copy);
    ASSERT_TRUE(copy->HasSound());
    const WSoundObject& back = *copy->GetSound();
    EXPECT_STREQ("Bell", back.GetName());
    EXPECT_EQ(40u, back.GetLeft().volume);
    EXPECT_EQ(1, back.GetRight().channel);
    EXPECT_EQ(SND_STATE_STOPPED, back.GetState());
    char bytes[600] = {};
    EXPECT_EQ(500u, back.GetFile()->ReadSamples(bytes, sizeof bytes));
    EXPECT_EQ(samples, std::string(bytes, 500));
    EXPECT_EQ(1u, SndDevices().size());
    EXPECT_EQ(2u, SndDevices().front()->sounds.size());
}

// A copied frame holds a sound of its own over the same samples, which outlives the original;
// a group copying its children no longer leaves sound frames out.
TEST_F(SoundFrameTest, ACopiedFrameHasItsOwnSound)
{
    const std::string samples = ramp(300);
    auto* sound = new WWaveObject(CString(writeWave("k.wav", 8, 1, 11025, samples).c_str()), 0, 0, 0);
    auto original = std::make_unique<WSoundObjectFrame>(sound, nullptr);
    CFrame* copied = original->Clone();
    auto* copy = dynamic_cast<WSoundObjectFrame*>(copied);
    ASSERT_NE(nullptr, copy);
    EXPECT_TRUE(copy->HasSound());
    EXPECT_NE(sound, copy->GetSound());
    original.reset();
    if (copy->HasSound()) {
        EXPECT_EQ(samples, samplesOf(*copy->GetSound()));
    }
    EXPECT_EQ(1u, SndDevices().front()->sounds.size());
    copied->Release();
    WSoundObjectFrame empty;
    CFrame* emptyCopy = empty.Clone();
    ASSERT_NE(nullptr, emptyCopy);
    EXPECT_FALSE(static_cast<WSoundObjectFrame*>(emptyCopy)->HasSound());
    emptyCopy->Release();
}

// A sound on a slide plays as the slide show drives the slide: the start event and a tick per
// frame of the presentation's clock reach the sound through the slide; what the device wrote is
// the wave file's samples converted to the output's format.
TEST_F(SoundFrameTest, ASoundOnASlidePlaysWithTheSlidesClock)
{
    std::string samples;
    for (int i = 0; i < 11025; ++i) {
        const int left = (i * 977) % 50000 - 25000, right = 15000 - (i * 311) % 30000;
        for (int v : {left, right})
            samples += {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    }
    auto* sound = new WWaveObject(CString(writeWave("slide.wav", 16, 2, 22050, samples).c_str()), 0, 0, 0);
    auto* frame = new WSoundObjectFrame(sound, nullptr);
    const WTime start(0, 0, 0), end(0, 0, 2);
    frame->SetStartTime(&start);
    frame->SetEndTime(&end);
    CSlideFrame* slide = new CSlideFrame;
    slide->SetDocument(&m_doc);
    ASSERT_TRUE(slide->InsertChild(frame, nullptr, 1));
    frame->Release();

    m_env.m_nFlags = WSoundObjectFrame::PlaySounds;
    slide->OnAnimEvent(CFrame::AnimEventStart, &m_env);
    const LONG rate = WTime::GetFrameRate();
    for (LONG n = 0; n < 2 * rate; ++n) {
        WTime before, now;
        before.SetFrames(n);
        now.SetFrames(n + 1);
        m_env.m_pFirstTime = &before;
        m_env.m_pTime = &now;
        slide->UpdateForTime(&m_env);
        m_env.m_pFirstTime = m_env.m_pTime = nullptr;
        if (n == 0) {
            EXPECT_EQ(SND_STATE_PLAYING, sound->GetState());
        }
        run(1000 / rate);
    }
    runUntilStopped(*sound);
    slide->OnAnimEvent(CFrame::AnimEventStop, &m_env);
    slide->Release();

    const WaveFormatInfo source(16, 2, 22050), target(8, 1, 11025);
    std::string expected(samples.size(), '\0');
    expected.resize(SndConvertSamples(reinterpret_cast<const BYTE*>(samples.data()),
        reinterpret_cast<BYTE*>(expected.data()), static_cast<DWORD>(samples.size()), source, target,
        SoundChannelPair{100, 1}, SoundChannelPair{100, 2}));
    ASSERT_EQ(11025u / 2, expected.size());
    const std::string out = played('\x80');
    ASSERT_GE(out.size(), expected.size());
    EXPECT_EQ(expected, out.substr(0, expected.size()));
}

} // namespace
