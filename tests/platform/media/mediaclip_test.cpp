// Video clips and MIDI sequences through the media control interface: clips the test makes with
// the FFmpeg encoders, pictures read back from the screen, sound from SDL's disk driver.
#include "platform/media/mci.h"

#include "tests/platform/media/mcitest.h"
#include "tests/support/clipmaker.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

using testing_support::ClipPictureColour;
using testing_support::ClipSpec;

constexpr DWORD kBufferWaitMs = 20000;

class MediaClipTest : public MciTest {
protected:
    std::string clip(const std::string& name, const ClipSpec& spec)
    {
        const std::string path = m_dir + "/" + name;
        const std::string failed = testing_support::MakeClip(path, spec);
        EXPECT_EQ("", failed);
        return path;
    }
    void bind(MCIDEVICEID id, HWND window)
    {
        MCI_ANIM_WINDOW_PARMS w{0, window, SW_SHOWNORMAL, nullptr};
        ASSERT_EQ(0u, mciSendCommand(id, MCI_WINDOW, MCI_NOTIFY | MCI_ANIM_WINDOW_HWND | MCI_ANIM_WINDOW_STATE,
                          reinterpret_cast<DWORD_PTR>(&w)));
    }
    // Advances the clock in timer steps, letting the device's worker read ahead before each, so
    // that what is due at each step is ready as it would be on a fast machine.
    void advance(MCIDEVICEID id, DWORD ms)
    {
        for (DWORD t = 0; t < ms; t += 10) {
            ASSERT_TRUE(platform::MciWaitBuffered(id, kBufferWaitMs));
            run(10);
        }
    }
    // The played 16-bit samples, from the first one that is not silence.
    std::vector<int16_t> playedSamples() const
    {
        const std::string bytes = testing_support::ReadHostFile(m_audioFile);
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        const auto first = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
        return std::vector<int16_t>(first, samples.end());
    }
    // The first count samples heard are the made clip's.
    static void expectMadeSound(const std::vector<int16_t>& heard, size_t count)
    {
        ASSERT_GE(heard.size(), count);
        size_t wrong = 0;
        for (size_t k = 0; k < count; ++k)
            if (heard[k] != testing_support::ClipSoundSample(k) && wrong++ < 3)
                ADD_FAILURE() << "sample " << k << " is " << heard[k] << ", made " << testing_support::ClipSoundSample(k);
        EXPECT_EQ(0u, wrong);
    }
    static void expectColour(const testing_support::ClipRgb& want, COLORREF got)
    {
        const int r = static_cast<int>(got & 0xFF), g = static_cast<int>((got >> 8) & 0xFF),
                  b = static_cast<int>((got >> 16) & 0xFF);
        EXPECT_TRUE(std::abs(r - want.r) <= 6 && std::abs(g - want.g) <= 6 && std::abs(b - want.b) <= 6)
            << "got " << r << "," << g << "," << b << " want " << want.r << "," << want.g << "," << want.b;
    }
};

TEST_F(MediaClipTest, VideoClipDrawsEachPictureAtItsTime)
{
    // MPEG-1 video knows only the television and film rates.
    const struct {
        const char* name;
        const char* file;
        int framesPerSecond;
    } containers[] = {{"AVI with MPEG-4 pictures", "a.avi", 10}, {"MPEG program stream", "b.mpg", 25}};
    for (const auto& c : containers) {
        SCOPED_TRACE(c.name);
        ClipSpec spec;
        spec.soundRate = 32000;
        spec.framesPerSecond = c.framesPerSecond;
        spec.pictures = 2 * c.framesPerSecond;
        const auto pictureAt = [&](DWORD ms) { return static_cast<int>(ms * static_cast<DWORD>(c.framesPerSecond) / 1000); };
        const std::string path = clip(c.file, spec);
        HWND window = create(WS_POPUP | WS_VISIBLE, 100, 100, 128, 96);
        MCIDEVICEID id = 0;
        ASSERT_EQ(0u, open(path, &id));
        // Two seconds of pictures (an MPEG stream's length is estimated from its timestamps).
        const DWORD length = status(id, MCI_STATUS_LENGTH);
        EXPECT_NEAR(2000.0, length, 100.0);
        EXPECT_EQ(static_cast<DWORD>(c.framesPerSecond) * 1000, status(id, MCI_ANIM_STATUS_SPEED));
        ASSERT_EQ(0u, setTimeFormat(id, MCI_FORMAT_FRAMES));
        EXPECT_EQ(static_cast<DWORD>(pictureAt(length)), status(id, MCI_STATUS_LENGTH));
        ASSERT_EQ(0u, setTimeFormat(id, MCI_FORMAT_MILLISECONDS));
        MCI_ANIM_RECT_PARMS where{};
        ASSERT_EQ(0u, mciSendCommand(id, MCI_WHERE, MCI_ANIM_WHERE_SOURCE, reinterpret_cast<DWORD_PTR>(&where)));
        EXPECT_EQ(64, where.rc.right);
        EXPECT_EQ(48, where.rc.bottom);

        // Bound to a window, the device shows the picture at its position (stretched to the
        // window, so every pixel of it has the colour).
        bind(id, window);
        advance(id, 10);
        expectColour(ClipPictureColour(0), screenPixel(110, 105));
        ASSERT_EQ(0u, mciSendCommand(id, MCI_PLAY, MCI_MCIAVI_PLAY_WINDOW, 0));
        DWORD at = 0;
        for (DWORD t : {250u, 1050u, 1950u}) {
            advance(id, t - at);
            at = t;
            SCOPED_TRACE(t);
            expectColour(ClipPictureColour(pictureAt(t)), screenPixel(220, 190));
        }
        advance(id, 200);
        EXPECT_EQ(static_cast<DWORD>(MCI_MODE_STOP), status(id, MCI_STATUS_MODE));
        // The picture at the end stays.
        expectColour(ClipPictureColour(pictureAt(std::min<DWORD>(length, 1999))), screenPixel(164, 148));
        ASSERT_EQ(0u, mciSendCommand(id, MCI_CLOSE, 0, 0));
        DestroyWindow(window);
    }
}

TEST_F(MediaClipTest, VideoSoundIsPlayedEverySampleOnceAcrossAPause)
{
    ClipSpec spec;
    spec.soundRate = 8000;
    const std::string path = clip("s.avi", spec);
    HWND window = create(WS_POPUP | WS_VISIBLE, 0, 0, 64, 48);
    MCIDEVICEID id = 0;
    ASSERT_EQ(0u, open(path, &id));
    bind(id, window);
    ASSERT_TRUE(platform::MciWaitBuffered(id, kBufferWaitMs));
    ASSERT_EQ(0u, mciSendCommand(id, MCI_PLAY, 0, 0));
    advance(id, 500);
    ASSERT_EQ(0u, mciSendCommand(id, MCI_PAUSE, MCI_WAIT, 0));
    EXPECT_EQ(static_cast<DWORD>(MCI_MODE_PAUSE), status(id, MCI_STATUS_MODE));
    EXPECT_EQ(500u, status(id, MCI_STATUS_POSITION));
    advance(id, 300);
    EXPECT_EQ(500u, status(id, MCI_STATUS_POSITION));
    expectColour(ClipPictureColour(5), screenPixel(30, 20));
    ASSERT_EQ(0u, mciSendCommand(id, MCI_PLAY, 0, 0));
    advance(id, 1000);
    EXPECT_EQ(1500u, status(id, MCI_STATUS_POSITION));
    expectColour(ClipPictureColour(15), screenPixel(30, 20));
    // Past the end, and long enough for the last sound to leave the output.
    advance(id, 1000);
    EXPECT_EQ(static_cast<DWORD>(MCI_MODE_STOP), status(id, MCI_STATUS_MODE));
    ASSERT_EQ(0u, mciSendCommand(id, MCI_CLOSE, 0, 0));
    platform::WaveOutShutdown();

    const std::vector<int16_t> heard = playedSamples();
    ASSERT_NO_FATAL_FAILURE(expectMadeSound(heard, 16000));
    // Nothing but silence after the clip's sound.
    EXPECT_TRUE(std::all_of(heard.begin() + 16000, heard.end(), [](int16_t s) { return s == 0; }));
}

TEST_F(MediaClipTest, SeekingShowsThePictureAtThePosition)
{
    HWND window = create(WS_POPUP | WS_VISIBLE, 0, 0, 64, 48);
    MCIDEVICEID id = 0;
    ASSERT_EQ(0u, open(clip("k.avi", ClipSpec{}), &id));
    bind(id, window);
    const struct {
        DWORD to;
        int picture;
    } seeks[] = {{1230, 12}, {300, 3}, {1999, 19}};
    for (const auto& s : seeks) {
        SCOPED_TRACE(s.to);
        MCI_SEEK_PARMS seek{0, s.to};
        ASSERT_EQ(0u, mciSendCommand(id, MCI_SEEK, MCI_TO, reinterpret_cast<DWORD_PTR>(&seek)));
        EXPECT_EQ(s.to, status(id, MCI_STATUS_POSITION));
        advance(id, 10);
        expectColour(ClipPictureColour(s.picture), screenPixel(30, 20));
    }
    // A frozen picture stays while the clip plays on.
    MCI_SEEK_PARMS start{0, 0};
    ASSERT_EQ(0u, mciSendCommand(id, MCI_SEEK, MCI_TO, reinterpret_cast<DWORD_PTR>(&start)));
    ASSERT_EQ(0u, mciSendCommand(id, MCI_PLAY, 0, 0));
    advance(id, 100);
    ASSERT_EQ(0u, mciSendCommand(id, MCI_FREEZE, MCI_WAIT, 0));
    advance(id, 400);
    expectColour(ClipPictureColour(1), screenPixel(30, 20));
    ASSERT_EQ(0u, mciSendCommand(id, MCI_UNFREEZE, MCI_WAIT, 0));
    advance(id, 10);
    expectColour(ClipPictureColour(5), screenPixel(30, 20));
}

TEST_F(MediaClipTest, ClipWhoseFileGivesNoLengthIsMeasuredAndPlaysToItsEnd)
{
    ClipSpec spec;
    spec.soundRate = 8000;
    const std::string made = testing_support::ReadHostFile(clip("made.avi", spec));
    HWND window = create(WS_POPUP | WS_VISIBLE, 0, 0, 64, 48);
    MCIDEVICEID id = 0;
    const std::string cut = testing_support::ClipWithoutLength(made);
    ASSERT_FALSE(cut.empty());
    ASSERT_EQ(0u, open(file("cut.avi", cut), &id));
    // Twenty pictures at ten a second.
    EXPECT_EQ(2000u, status(id, MCI_STATUS_LENGTH));
    ASSERT_EQ(0u, setTimeFormat(id, MCI_FORMAT_FRAMES));
    EXPECT_EQ(20u, status(id, MCI_STATUS_LENGTH));
    ASSERT_EQ(0u, setTimeFormat(id, MCI_FORMAT_MILLISECONDS));
    bind(id, window);
    ASSERT_TRUE(platform::MciWaitBuffered(id, kBufferWaitMs));
    ASSERT_EQ(0u, mciSendCommand(id, MCI_PLAY, 0, 0));
    advance(id, 1950);
    expectColour(ClipPictureColour(19), screenPixel(30, 20));
    advance(id, 1000);
    EXPECT_EQ(static_cast<DWORD>(MCI_MODE_STOP), status(id, MCI_STATUS_MODE));
    EXPECT_EQ(2000u, status(id, MCI_STATUS_POSITION));
    ASSERT_EQ(0u, mciSendCommand(id, MCI_CLOSE, 0, 0));
    platform::WaveOutShutdown();
    // Every sample of the two seconds was played.
    expectMadeSound(playedSamples(), 16000);
}

// Which pixels of a window show the picture (X) and which do not (.), on one row.
std::string pictureRow(const std::function<COLORREF(int)>& pixel, int width, COLORREF background)
{
    std::string row;
    for (int x = 0; x < width; x += 4)
        row += pixel(x) == background ? '.' : 'X';
    return row;
}

TEST_F(MediaClipTest, PutPlacesThePictureInsideItsWindow)
{
    HWND window = create(WS_POPUP | WS_VISIBLE, 0, 0, 64, 48);
    // The window paints its background first.
    run(10);
    const COLORREF background = screenPixel(2, 2);
    MCIDEVICEID id = 0;
    ASSERT_EQ(0u, open(clip("p.avi", ClipSpec{}), &id));
    bind(id, window);
    // Left 16, top 8, 24 wide and 16 high.
    MCI_ANIM_RECT_PARMS put{0, {16, 8, 24, 16}};
    ASSERT_EQ(0u, mciSendCommand(id, MCI_PUT, MCI_ANIM_PUT_DESTINATION | MCI_ANIM_RECT, reinterpret_cast<DWORD_PTR>(&put)));
    advance(id, 10);
    const auto row = [&](int y) { return pictureRow([&](int x) { return screenPixel(x, y); }, 64, background); };
    EXPECT_EQ("................", row(4));
    EXPECT_EQ("....XXXXXX......", row(12));
    EXPECT_EQ("....XXXXXX......", row(23));
    EXPECT_EQ("................", row(24));
    expectColour(ClipPictureColour(0), screenPixel(20, 12));
    // Without a rectangle the picture fills the window again.
    ASSERT_EQ(0u, mciSendCommand(id, MCI_PUT, MCI_ANIM_PUT_DESTINATION, reinterpret_cast<DWORD_PTR>(&put)));
    advance(id, 10);
    EXPECT_EQ("XXXXXXXXXXXXXXXX", row(4));
    // A rectangle of negative size is refused.
    put.rc = RECT{0, 0, -4, 10};
    EXPECT_EQ(static_cast<MCIERROR>(MCIERR_OUTOFRANGE),
        mciSendCommand(id, MCI_PUT, MCI_ANIM_PUT_DESTINATION | MCI_ANIM_RECT, reinterpret_cast<DWORD_PTR>(&put)));
}

TEST_F(MediaClipTest, FullScreenRunKeepsThePicturesProportionsOverTheWholeScreen)
{
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_GT(height, width / 2);
    ASSERT_LT(height, width * 2);
    // A picture twice as wide as high spans the screen's width between bars above and below;
    // one twice as high as wide spans its height between bars on either side.
    const struct {
        const char* name;
        int clipWidth, clipHeight;
        RECT picture;
    } cases[] = {
        {"wide", 64, 32, {0, (height - width / 2) / 2, width, (height - width / 2) / 2 + width / 2}},
        {"tall", 32, 64, {(width - height / 2) / 2, 0, (width - height / 2) / 2 + height / 2, height}},
    };
    const COLORREF black = RGB(0, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = create(WS_POPUP | WS_VISIBLE, 10, 10, 64, 48);
        run(10);
        ClipSpec spec;
        spec.width = c.clipWidth;
        spec.height = c.clipHeight;
        MCIDEVICEID id = 0;
        ASSERT_EQ(0u, open(clip(std::string(c.name) + ".avi", spec), &id));
        bind(id, window);
        ASSERT_TRUE(platform::MciWaitBuffered(id, kBufferWaitMs));
        ASSERT_EQ(0u, mciSendCommand(id, MCI_PLAY, MCI_MCIAVI_PLAY_FULLSCREEN, 0));
        advance(id, 10);
        const RECT& p = c.picture;
        const int midX = (p.left + p.right) / 2, midY = (p.top + p.bottom) / 2;
        for (POINT in : {POINT{midX, midY}, POINT{p.left + 2, p.top + 2}, POINT{p.right - 3, p.bottom - 3}}) {
            SCOPED_TRACE(in.x);
            SCOPED_TRACE(in.y);
            expectColour(ClipPictureColour(0), screenPixel(in.x, in.y));
        }
        for (POINT out : {POINT{midX, p.top - 2}, POINT{midX, p.bottom + 1}, POINT{p.left - 2, midY},
                 POINT{p.right + 1, midY}}) {
            if (out.x >= 0 && out.y >= 0 && out.x < width && out.y < height) {
                EXPECT_EQ(black, screenPixel(out.x, out.y)) << out.x << "," << out.y;
            }
        }
        // Stopping ends the full-screen window; the bound window is there again.
        EXPECT_NE(nullptr, FindWindow("MciFullScreen", nullptr));
        ASSERT_EQ(0u, mciSendCommand(id, MCI_STOP, MCI_WAIT, 0));
        EXPECT_EQ(nullptr, FindWindow("MciFullScreen", nullptr));
        ASSERT_EQ(0u, mciSendCommand(id, MCI_CLOSE, 0, 0));
        DestroyWindow(window);
    }
}

// A one-second sequence: middle C sounds for half a second at 120 beats a minute.
std::string middleC()
{
    return testing_support::MidiFileBytes(480, std::string("\x00\x90\x3C\x64"
                                                           "\x83\x60\x80\x3C\x40"
                                                           "\x83\x60\xB0\x7B\x00",
                                                   14));
}

TEST_F(MediaClipTest, MidiSequencePlaysThroughTheSynthesiser)
{
    MCIDEVICEID id = 0;
    ASSERT_EQ(0u, open(file("c.mid", middleC()), &id));
    EXPECT_EQ(1000u, status(id, MCI_STATUS_LENGTH));
    ASSERT_EQ(0u, setTimeFormat(id, MCI_FORMAT_FRAMES));
    EXPECT_EQ(30u, status(id, MCI_STATUS_LENGTH));
    ASSERT_EQ(0u, setTimeFormat(id, MCI_FORMAT_MILLISECONDS));
    // A sequence has no picture: it answers the small square of a sound.
    MCI_ANIM_RECT_PARMS where{};
    ASSERT_EQ(0u, mciSendCommand(id, MCI_WHERE, MCI_ANIM_WHERE_SOURCE, reinterpret_cast<DWORD_PTR>(&where)));
    EXPECT_EQ(MCI_WAVE_SOURCE_SIZE, where.rc.right);
    ASSERT_TRUE(platform::MciWaitBuffered(id, kBufferWaitMs));
    ASSERT_EQ(0u, mciSendCommand(id, MCI_PLAY, 0, 0));
    advance(id, 1500);
    EXPECT_EQ(static_cast<DWORD>(MCI_MODE_STOP), status(id, MCI_STATUS_MODE));
    EXPECT_EQ(1000u, status(id, MCI_STATUS_POSITION));
    ASSERT_EQ(0u, mciSendCommand(id, MCI_CLOSE, 0, 0));
    platform::WaveOutShutdown();

    // Stereo at 44100 Hz: the note is loud while it is held, and a second of sound is played.
    const std::vector<int16_t> heard = playedSamples();
    const auto rms = [&](size_t from, size_t count) {
        double sum = 0;
        for (size_t k = from; k < from + count && k < heard.size(); ++k)
            sum += static_cast<double>(heard[k]) * heard[k];
        return std::sqrt(sum / static_cast<double>(count));
    };
    // The file-writing driver goes on writing silence after the sequence until it is shut, as
    // fast as the machine lets it: the sound ends within the sequence's second, and the file
    // holds at least that second.
    const auto lastSound = std::find_if(heard.rbegin(), heard.rend(), [](int16_t s) { return s != 0; });
    const size_t nSounding = static_cast<size_t>(heard.rend() - lastSound);
    EXPECT_LE(static_cast<double>(nSounding), 88200.0 * 1.05);
    EXPECT_GE(static_cast<double>(heard.size()), 88200.0 * 0.95);
    EXPECT_GT(rms(2 * 4410, 2 * 22050), 300.0);
}

TEST_F(MediaClipTest, DamagedClipsOpenOrFailButNeverCrash)
{
    ClipSpec spec;
    spec.soundRate = 8000;
    const std::string good = testing_support::ReadHostFile(clip("good.avi", spec));
    std::string scrambled = good;
    for (size_t k = scrambled.size() / 3; k < scrambled.size(); k += 7)
        scrambled[k] = static_cast<char>(scrambled[k] ^ 0x5A);
    const struct {
        const char* name;
        std::string element;
    } cases[] = {
        {"header only", file("h.avi", good.substr(0, 200))},
        {"cut short", file("t.avi", good.substr(0, good.size() / 2))},
        {"scrambled pictures", file("x.avi", scrambled)},
        {"empty file", file("e.mpg", "")},
        {"text named as a clip", file("n.mov", "not a movie at all")},
        {"MIDI track longer than the file", file("l.mid", middleC().substr(0, 30))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MCIDEVICEID id = 0;
        const MCIERROR opened = open(c.element, &id);
        EXPECT_TRUE(opened == 0 || opened == MCIERR_INVALID_FILE) << opened;
        if (!id)
            continue;
        ASSERT_EQ(0u, mciSendCommand(id, MCI_PLAY, 0, 0));
        advance(id, 2500);
        EXPECT_EQ(static_cast<DWORD>(MCI_MODE_STOP), status(id, MCI_STATUS_MODE));
        ASSERT_EQ(0u, mciSendCommand(id, MCI_CLOSE, 0, 0));
    }
}

} // namespace
