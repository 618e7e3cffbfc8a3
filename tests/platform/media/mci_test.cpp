#include "platform/media/mci.h"

#include "tests/platform/media/mcitest.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string le(unsigned value, int bytes)
{
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return s;
}

std::string waveBytes(unsigned bits, unsigned channels, unsigned rate, const std::string& samples, unsigned tag = 1)
{
    const unsigned align = bits / 8 * channels;
    const std::string fmt = le(tag, 2) + le(channels, 2) + le(rate, 4) + le(rate * align, 4) + le(align, 2) + le(bits, 2);
    const std::string body = "WAVEfmt " + le(16, 4) + fmt + "data" + le(static_cast<unsigned>(samples.size()), 4) + samples;
    return "RIFF" + le(static_cast<unsigned>(body.size()), 4) + body;
}

// 1102 bytes of 8-bit mono at 11025 Hz last 100 ms.
std::string ramp(size_t count)
{
    std::string s;
    for (size_t i = 0; i < count; ++i)
        s.push_back(static_cast<char>(0x81 + i % 100));
    return s;
}

TEST_F(MciTest, OpeningByElementChoosesTheDeviceByExtension)
{
    const std::string wave = file("a.wav", waveBytes(8, 1, 11025, ramp(100)));
    const struct {
        const char* name;
        std::string element;
        MCIERROR expected;
    } cases[] = {
        {"wave file", wave, 0},
        {"upper-case extension", file("B.WAV", waveBytes(16, 2, 22050, std::string(8, '\0'))), 0},
        {"damaged video clip", file("c.avi", "RIFF"), MCIERR_INVALID_FILE},
        {"damaged MIDI sequence", file("d.mid", "MThd"), MCIERR_INVALID_FILE},
        {"missing video clip", m_dir + "/missing.mpg", MCIERR_FILE_NOT_FOUND},
        {"unknown extension", file("e.xyz", ""), MCIERR_EXTENSION_NOT_FOUND},
        {"missing wave file", m_dir + "/missing.wav", MCIERR_FILE_NOT_FOUND},
        {"not PCM", file("f.wav", waveBytes(8, 1, 11025, ramp(10), 2)), MCIERR_INVALID_FILE},
        {"data chunk longer than the file", file("g.wav", waveBytes(8, 1, 11025, ramp(10)).substr(0, 50)),
         MCIERR_INVALID_FILE},
        {"not RIFF", file("h.wav", "hello world, not a wave file at all"), MCIERR_INVALID_FILE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MCIDEVICEID id = 0;
        EXPECT_EQ(c.expected, open(c.element, &id));
        EXPECT_EQ(c.expected == 0, id != 0);
        if (id) {
            EXPECT_EQ(0u, mciSendCommand(id, MCI_CLOSE, 0, 0));
        }
    }
    char text[128];
    EXPECT_TRUE(mciGetErrorString(MCIERR_INVALID_FILE, text, sizeof text));
    EXPECT_NE(nullptr, std::strstr(text, "cannot be played"));
    EXPECT_FALSE(mciGetErrorString(12345, text, sizeof text));
}

TEST_F(MciTest, LengthAndPositionInEachTimeFormat)
{
    MCIDEVICEID id = 0;
    ASSERT_EQ(0u, open(file("a.wav", waveBytes(16, 2, 11025, std::string(44100, '\0'))), &id));
    // 44100 bytes of 4-byte samples at 11025 Hz: one second.
    const struct {
        DWORD format;
        DWORD length;
    } cases[] = {{MCI_FORMAT_MILLISECONDS, 1000}, {MCI_FORMAT_BYTES, 44100}, {MCI_FORMAT_SAMPLES, 11025},
        {MCI_FORMAT_FRAMES, MCI_WAVE_FRAMES_PER_SECOND}};
    for (const auto& c : cases) {
        ASSERT_EQ(0u, setTimeFormat(id, c.format));
        EXPECT_EQ(c.format, status(id, MCI_STATUS_TIME_FORMAT));
        EXPECT_EQ(c.length, status(id, MCI_STATUS_LENGTH)) << c.format;
    }
    EXPECT_EQ(MCIERR_BAD_TIME_FORMAT, setTimeFormat(id, 5));
    EXPECT_EQ(MCI_WAVE_FRAMES_PER_SECOND * 1000u, status(id, MCI_ANIM_STATUS_SPEED));

    ASSERT_EQ(0u, setTimeFormat(id, MCI_FORMAT_MILLISECONDS));
    MCI_SEEK_PARMS seek{0, 5000};
    ASSERT_EQ(0u, mciSendCommand(id, MCI_SEEK, MCI_TO, reinterpret_cast<DWORD_PTR>(&seek)));
    EXPECT_EQ(1000u, status(id, MCI_STATUS_POSITION));
    seek.dwTo = 250;
    ASSERT_EQ(0u, mciSendCommand(id, MCI_SEEK, MCI_TO, reinterpret_cast<DWORD_PTR>(&seek)));
    EXPECT_EQ(250u, status(id, MCI_STATUS_POSITION));

    MCI_ANIM_RECT_PARMS where{};
    ASSERT_EQ(0u, mciSendCommand(id, MCI_WHERE, MCI_ANIM_WHERE_SOURCE, reinterpret_cast<DWORD_PTR>(&where)));
    EXPECT_EQ(MCI_WAVE_SOURCE_SIZE, where.rc.right);
    MCI_GETDEVCAPS_PARMS caps{0, 0, 0x4007};
    EXPECT_EQ(MCIERR_UNSUPPORTED_FUNCTION,
        mciSendCommand(id, MCI_GETDEVCAPS, MCI_GETDEVCAPS_ITEM, reinterpret_cast<DWORD_PTR>(&caps)));
    EXPECT_EQ(0u, mciSendCommand(id, MCI_CLOSE, 0, 0));
    EXPECT_EQ(MCIERR_INVALID_DEVICE_ID, mciSendCommand(id, MCI_STOP, MCI_WAIT, 0));
}

// The samples reach the audio driver as the clock runs; a pause keeps the position and play
// goes on from there, so every sample is played once.
TEST_F(MciTest, PlayPauseAndResumePlayEverySampleOnce)
{
    const std::string samples = ramp(2205);
    MCIDEVICEID id = 0;
    ASSERT_EQ(0u, open(file("a.wav", waveBytes(8, 1, 11025, samples)), &id));
    ASSERT_EQ(0u, mciSendCommand(id, MCI_PLAY, 0, 0));
    EXPECT_EQ(static_cast<DWORD>(MCI_MODE_PLAY), status(id, MCI_STATUS_MODE));
    run(100);
    ASSERT_EQ(0u, mciSendCommand(id, MCI_PAUSE, MCI_WAIT, 0));
    EXPECT_EQ(static_cast<DWORD>(MCI_MODE_PAUSE), status(id, MCI_STATUS_MODE));
    EXPECT_EQ(100u, status(id, MCI_STATUS_POSITION));
    run(50);
    EXPECT_EQ(100u, status(id, MCI_STATUS_POSITION));
    ASSERT_EQ(0u, mciSendCommand(id, MCI_PLAY, 0, 0));
    run(150);
    EXPECT_EQ(static_cast<DWORD>(MCI_MODE_STOP), status(id, MCI_STATUS_MODE));
    EXPECT_EQ(200u, status(id, MCI_STATUS_POSITION));
    ASSERT_EQ(0u, mciSendCommand(id, MCI_CLOSE, 0, 0));
    platform::WaveOutShutdown();
    const std::string heard = played();
    ASSERT_GE(heard.size(), samples.size());
    EXPECT_TRUE(heard.compare(0, samples.size(), samples) == 0)
        << "first bytes " << int(BYTE(heard[0])) << " " << int(BYTE(heard[1])) << " size " << heard.size();
}

TEST_F(MciTest, RecordingAppendsWhatTheSourceHeardAndSavesAWaveFile)
{
    MCI_OPEN_PARMS p{};
    p.lpstrDeviceType = "waveaudio";
    p.lpstrElementName = "";
    ASSERT_EQ(0u, mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&p)));
    const MCIDEVICEID id = p.wDeviceID;
    MCI_WAVE_SET_PARMS format{};
    format.nChannels = 2;
    format.nSamplesPerSec = 22050;
    format.wBitsPerSample = 16;
    format.wInput = WAVE_MAPPER;
    format.wOutput = WAVE_MAPPER;
    ASSERT_EQ(0u, mciSendCommand(id, MCI_SET,
                      MCI_WAVE_SET_CHANNELS | MCI_WAVE_SET_SAMPLESPERSEC | MCI_WAVE_SET_BITSPERSAMPLE |
                          MCI_WAVE_INPUT | MCI_WAVE_OUTPUT,
                      reinterpret_cast<DWORD_PTR>(&format)));
    MCI_RECORD_PARMS from{0, 0, 0};
    ASSERT_EQ(0u, mciSendCommand(id, MCI_RECORD, MCI_FROM, reinterpret_cast<DWORD_PTR>(&from)));
    ASSERT_EQ(1u, m_capture->started.size());
    EXPECT_EQ(2u, m_capture->started[0].nChannels);
    EXPECT_EQ(4u, m_capture->started[0].nBlockAlign);
    EXPECT_EQ(static_cast<DWORD>(MCI_MODE_RECORD), status(id, MCI_STATUS_MODE));
    // Once recording, the format is that of what was heard.
    EXPECT_EQ(MCIERR_UNSUPPORTED_FUNCTION,
        mciSendCommand(id, MCI_SET, MCI_WAVE_SET_CHANNELS, reinterpret_cast<DWORD_PTR>(&format)));
    // A partial sample is held back until the rest of it arrives.
    m_capture->pending = "ABCDEFGHIJ";
    ASSERT_EQ(0u, setTimeFormat(id, MCI_FORMAT_BYTES));
    EXPECT_EQ(8u, status(id, MCI_STATUS_LENGTH));
    m_capture->pending = "KL";
    ASSERT_EQ(0u, mciSendCommand(id, MCI_STOP, MCI_WAIT, 0));
    EXPECT_FALSE(m_capture->live);

    const std::string saved = m_dir + "/rec.wav";
    MCI_SAVE_PARMS save{0, saved.c_str()};
    ASSERT_EQ(0u, mciSendCommand(id, MCI_SAVE, MCI_SAVE_FILE | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&save)));
    ASSERT_EQ(0u, mciSendCommand(id, MCI_CLOSE, 0, 0));
    EXPECT_EQ(waveBytes(16, 2, 22050, "ABCDEFGHIJKL"), testing_support::ReadHostFile(saved));

    // The saved file plays as a clip of its own.
    MCIDEVICEID clip = 0;
    ASSERT_EQ(0u, open(saved, &clip));
    ASSERT_EQ(0u, setTimeFormat(clip, MCI_FORMAT_SAMPLES));
    EXPECT_EQ(3u, status(clip, MCI_STATUS_LENGTH));
}

// The host's audio input through SDL: the disk driver reads what it "hears" from a file, so the
// recording must hold that file's bytes from its start, in order.
TEST_F(MciTest, RecordingFromTheHostsInputKeepsWhatTheInputHeard)
{
    platform::MciSetCaptureSource(nullptr);
    const std::string heard = ramp(11025);
    testing_support::SetEnv("SDL_DISKAUDIOFILEIN", file("heard.raw", heard).c_str());
    // Paced, as a sound card is, rather than read as fast as the file gives.
    testing_support::SetEnv("SDL_DISKAUDIODELAY", "20");
    MCI_OPEN_PARMS p{};
    p.lpstrDeviceType = "waveaudio";
    ASSERT_EQ(0u, mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE, reinterpret_cast<DWORD_PTR>(&p)));
    MCI_RECORD_PARMS from{0, 0, 0};
    ASSERT_EQ(0u, mciSendCommand(p.wDeviceID, MCI_RECORD, MCI_FROM, reinterpret_cast<DWORD_PTR>(&from)));
    // The driver delivers in real time: wait until a tenth of a second has come in.
    ASSERT_EQ(0u, setTimeFormat(p.wDeviceID, MCI_FORMAT_BYTES));
    for (int i = 0; i < 400 && status(p.wDeviceID, MCI_STATUS_LENGTH) < 1102; ++i)
        SDL_Delay(10);
    ASSERT_EQ(0u, mciSendCommand(p.wDeviceID, MCI_STOP, MCI_WAIT, 0));
    const std::string saved = m_dir + "/rec.wav";
    MCI_SAVE_PARMS save{0, saved.c_str()};
    ASSERT_EQ(0u, mciSendCommand(p.wDeviceID, MCI_SAVE, MCI_SAVE_FILE, reinterpret_cast<DWORD_PTR>(&save)));
    testing_support::SetEnv("SDL_DISKAUDIOFILEIN", nullptr);
    // 8-bit mono at 11025 Hz, the new recording's format; the data chunk follows a 44-byte header.
    const std::string wave = testing_support::ReadHostFile(saved);
    ASSERT_GE(wave.size(), 44u + 1102u);
    const std::string recorded = wave.substr(44);
    const size_t n = std::min(recorded.size(), heard.size());
    EXPECT_EQ(heard.substr(0, n), recorded.substr(0, n));
}

TEST_F(MciTest, RecordingWithoutAnInputFails)
{
    m_capture->canStart = false;
    MCI_OPEN_PARMS p{};
    p.lpstrDeviceType = "waveaudio";
    ASSERT_EQ(0u, mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE, reinterpret_cast<DWORD_PTR>(&p)));
    MCI_RECORD_PARMS from{0, 0, 0};
    EXPECT_EQ(MCIERR_WAVE_INPUTSUNSUITABLE,
        mciSendCommand(p.wDeviceID, MCI_RECORD, MCI_FROM, reinterpret_cast<DWORD_PTR>(&from)));
    p.lpstrDeviceType = "sequencer";
    EXPECT_EQ(MCIERR_INVALID_DEVICE_NAME, mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE, reinterpret_cast<DWORD_PTR>(&p)));
}

TEST_F(MciTest, SystemInformationNamesTheDevices)
{
    DWORD count = 0;
    MCI_SYSINFO_PARMS p{0, reinterpret_cast<LPSTR>(&count), sizeof count, 0, 0};
    ASSERT_EQ(0u, mciSendCommand(MCI_ALL_DEVICE_ID, MCI_SYSINFO, MCI_SYSINFO_QUANTITY, reinterpret_cast<DWORD_PTR>(&p)));
    EXPECT_EQ(3u, count);
    const char* const expected[] = {"waveaudio", "digitalvideo", "sequencer"};
    for (DWORD n = 1; n <= 3; ++n) {
        char name[64] = {};
        p = MCI_SYSINFO_PARMS{0, name, sizeof name, n, 0};
        ASSERT_EQ(0u, mciSendCommand(MCI_ALL_DEVICE_ID, MCI_SYSINFO, MCI_SYSINFO_NAME, reinterpret_cast<DWORD_PTR>(&p)));
        EXPECT_STREQ(expected[n - 1], name);
    }
    char name[64] = {};
    p = MCI_SYSINFO_PARMS{0, name, sizeof name, 4, 0};
    EXPECT_EQ(MCIERR_OUTOFRANGE, mciSendCommand(MCI_ALL_DEVICE_ID, MCI_SYSINFO, MCI_SYSINFO_NAME, reinterpret_cast<DWORD_PTR>(&p)));
}

} // namespace
