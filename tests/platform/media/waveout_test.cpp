#include "platform/media/mmsystem.h"

#include "tests/platform/window/wintest.h"
#include "tests/support/tempdir.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Wave output through SDL's file-writing driver: what the device played is the file's content.
class WaveOutTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_file = testing_support::FreshTempDir("waveout") + "/played.raw";
        useDriver("disk");
        m_window = create(WS_OVERLAPPED, 0, 0, 50, 50);
    }
    void TearDown() override
    {
        platform::WaveOutShutdown();
        WindowTest::TearDown();
    }
    void useDriver(const char* driver)
    {
        platform::WaveOutShutdown();
        testing_support::SetEnv("SDL_AUDIODRIVER", driver);
        testing_support::SetEnv("SDL_DISKAUDIOFILE", m_file.c_str());
        testing_support::SetEnv("SDL_DISKAUDIODELAY", "0");
    }
    static WAVEFORMATEX pcm(WORD channels, DWORD rate, WORD bits)
    {
        WORD align = static_cast<WORD>(channels * bits / 8);
        return WAVEFORMATEX{WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
    }
    HWAVEOUT open(const WAVEFORMATEX& format)
    {
        HWAVEOUT device = nullptr;
        EXPECT_EQ(MMSYSERR_NOERROR,
            waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(m_window), 0, CALLBACK_WINDOW));
        return device;
    }
    std::vector<LPARAM> doneHeaders() const
    {
        std::vector<LPARAM> headers;
        for (const LoggedMessage& m : log())
            if (m.hwnd == m_window && m.msg == MM_WOM_DONE)
                headers.push_back(m.lParam);
        return headers;
    }
    // The played bytes after the silence the driver may write while it starts.
    std::string played(BYTE silence) const
    {
        std::string bytes = testing_support::ReadHostFile(m_file);
        size_t first = bytes.find_first_not_of(static_cast<char>(silence));
        return first == std::string::npos ? std::string() : bytes.substr(first);
    }

    std::string m_file;
    HWND m_window = nullptr;
};

WAVEHDR header(std::string& bytes)
{
    WAVEHDR h{};
    h.lpData = bytes.data();
    h.dwBufferLength = static_cast<DWORD>(bytes.size());
    return h;
}

TEST_F(WaveOutTest, OneDeviceWithEveryStandardFormat)
{
    EXPECT_EQ(1u, waveOutGetNumDevs());
    WAVEOUTCAPS caps;
    ASSERT_EQ(MMSYSERR_NOERROR, waveOutGetDevCaps(WAVE_MAPPER, &caps, sizeof caps));
    EXPECT_EQ(0xFFFu, caps.dwFormats);
    EXPECT_EQ(MMSYSERR_BADDEVICEID, waveOutGetDevCaps(1, &caps, sizeof caps));
}

TEST_F(WaveOutTest, WithoutAnAudioDriverThereIsNoDevice)
{
    useDriver("no-such-driver");
    EXPECT_EQ(0u, waveOutGetNumDevs());
    WAVEOUTCAPS caps;
    EXPECT_EQ(MMSYSERR_NODRIVER, waveOutGetDevCaps(0, &caps, sizeof caps));
    EXPECT_EQ(0u, caps.dwFormats);
    HWAVEOUT device = reinterpret_cast<HWAVEOUT>(1);
    WAVEFORMATEX format = pcm(1, 11025, 8);
    EXPECT_EQ(MMSYSERR_NODRIVER, waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL));
    EXPECT_EQ(nullptr, device);
}

// Buffers finish on the clock, one after the other, and each is announced to the window once;
// the bytes of a queued buffer are read as they are played, so a late change is heard, also
// in the second half of the buffer playing now.
TEST_F(WaveOutTest, BuffersFinishInTurnOnTheClockAndAreReadAsTheyPlay)
{
    HWAVEOUT device = open(pcm(1, 11025, 8));
    ASSERT_NE(nullptr, device);
    // 441 bytes last 40 ms at 11025 bytes a second.
    std::string first(441, '\x40'), second(441, '\x50');
    WAVEHDR a = header(first), b = header(second);
    ASSERT_EQ(MMSYSERR_NOERROR, waveOutPrepareHeader(device, &a, sizeof a));
    ASSERT_EQ(MMSYSERR_NOERROR, waveOutPrepareHeader(device, &b, sizeof b));
    ASSERT_EQ(MMSYSERR_NOERROR, waveOutWrite(device, &a, sizeof a));
    ASSERT_EQ(MMSYSERR_NOERROR, waveOutWrite(device, &b, sizeof b));
    EXPECT_EQ(WAVERR_STILLPLAYING, waveOutWrite(device, &a, sizeof a));
    second.assign(441, '\x60');

    run(20);
    std::fill(first.begin() + 300, first.end(), '\x44');
    run(10);
    EXPECT_TRUE(doneHeaders().empty());
    run(10);
    ASSERT_EQ(std::vector<LPARAM>{reinterpret_cast<LPARAM>(&a)}, doneHeaders());
    EXPECT_EQ(WHDR_DONE | WHDR_PREPARED, a.dwFlags);
    EXPECT_EQ(WHDR_INQUEUE | WHDR_PREPARED, b.dwFlags);
    run(40);
    EXPECT_EQ((std::vector<LPARAM>{reinterpret_cast<LPARAM>(&a), reinterpret_cast<LPARAM>(&b)}), doneHeaders());
    run(200);
    EXPECT_EQ(2u, doneHeaders().size());

    EXPECT_EQ(MMSYSERR_NOERROR, waveOutUnprepareHeader(device, &a, sizeof a));
    EXPECT_EQ(MMSYSERR_NOERROR, waveOutUnprepareHeader(device, &b, sizeof b));
    ASSERT_EQ(MMSYSERR_NOERROR, waveOutClose(device));
    EXPECT_EQ(std::string(300, '\x40') + std::string(141, '\x44') + std::string(441, '\x60'),
        played(0x80).substr(0, 882));
}

TEST_F(WaveOutTest, ResetReturnsEveryQueuedBufferAndCloseNeedsIt)
{
    HWAVEOUT device = open(pcm(2, 44100, 16));
    ASSERT_NE(nullptr, device);
    std::string bytes(17640, '\x01');
    WAVEHDR a = header(bytes), b = header(bytes);
    std::string other = bytes;
    b.lpData = other.data();
    for (WAVEHDR* h : {&a, &b}) {
        ASSERT_EQ(MMSYSERR_NOERROR, waveOutPrepareHeader(device, h, sizeof *h));
        ASSERT_EQ(MMSYSERR_NOERROR, waveOutWrite(device, h, sizeof *h));
    }
    EXPECT_EQ(WAVERR_STILLPLAYING, waveOutClose(device));
    EXPECT_EQ(WAVERR_STILLPLAYING, waveOutUnprepareHeader(device, &b, sizeof b));
    EXPECT_EQ(MMSYSERR_NOERROR, waveOutReset(device));
    platform::WinPumpMessages();
    EXPECT_EQ(2u, doneHeaders().size());
    EXPECT_EQ(WHDR_DONE | WHDR_PREPARED, b.dwFlags);
    EXPECT_EQ(MMSYSERR_NOERROR, waveOutClose(device));
    // A closed handle is never valid again.
    EXPECT_EQ(MMSYSERR_INVALHANDLE, waveOutWrite(device, &a, sizeof a));
    EXPECT_EQ(MMSYSERR_INVALHANDLE, waveOutReset(device));
}

TEST_F(WaveOutTest, RefusedRequests)
{
    struct Case {
        const char* name;
        WAVEFORMATEX format;
        DWORD kind;
        MMRESULT expected;
    };
    const Case cases[] = {
        {"not PCM", {2, 1, 11025, 11025, 1, 8, 0}, CALLBACK_WINDOW, WAVERR_BADFORMAT},
        {"12 bits", {1, 1, 11025, 22050, 2, 12, 0}, CALLBACK_WINDOW, WAVERR_BADFORMAT},
        {"three channels", {1, 3, 11025, 33075, 3, 8, 0}, CALLBACK_WINDOW, WAVERR_BADFORMAT},
        {"block alignment", {1, 2, 11025, 22050, 1, 8, 0}, CALLBACK_WINDOW, WAVERR_BADFORMAT},
        {"rate 0", {1, 1, 0, 0, 1, 8, 0}, CALLBACK_WINDOW, WAVERR_BADFORMAT},
        {"callback function", {1, 1, 11025, 11025, 1, 8, 0}, 0x30000, MMSYSERR_INVALFLAG},
    };
    for (const Case& c : cases) {
        HWAVEOUT device = reinterpret_cast<HWAVEOUT>(1);
        EXPECT_EQ(c.expected,
            waveOutOpen(&device, WAVE_MAPPER, &c.format, reinterpret_cast<DWORD_PTR>(m_window), 0, c.kind))
            << c.name;
        EXPECT_EQ(nullptr, device) << c.name;
    }

    HWAVEOUT device = open(pcm(1, 22050, 8));
    std::string bytes(10, '\x80');
    WAVEHDR h = header(bytes);
    EXPECT_EQ(WAVERR_UNPREPARED, waveOutWrite(device, &h, sizeof h));
    EXPECT_EQ(MMSYSERR_INVALPARAM, waveOutPrepareHeader(device, &h, 8));
    EXPECT_EQ(MMSYSERR_NOERROR, waveOutClose(device));
}

} // namespace
