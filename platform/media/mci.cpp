// The media control interface on our wave output and SDL audio capture. A wave device keeps
// its samples in memory; playing hands the part from the position to the end to one wave
// output device, and the position follows the platform clock while it plays.
#include "platform/media/mci.h"

#include "platform/media/mcistream.h"
#include "platform/system/paths.h"

#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/mmio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace platform {

namespace {

constexpr char kWaveAudio[] = "waveaudio";
// The devices, numbered from 1 in MCI_SYSINFO.
const char* const kDeviceNames[] = {kWaveAudio, "digitalvideo", "sequencer"};
const char* const kVideoExtensions[] = {".avi", ".mpg", ".mpeg", ".mov", ".mp4"};
const char* const kMidiExtensions[] = {".mid", ".rmi"};

// One open device: a wave device that plays a file or holds a recording, or the stream of a
// video clip or MIDI sequence.
struct MciDevice {
    MCIDEVICEID id = 0;
    std::unique_ptr<MciStream> stream;
    WAVEFORMATEX format{};
    std::vector<BYTE> samples;
    // Recorded bytes short of a whole sample, kept until the rest of it arrives.
    std::vector<BYTE> partial;
    DWORD timeFormat = MCI_FORMAT_MILLISECONDS;
    int mode = MCI_MODE_STOP;
    // The byte position; while playing, the byte the current run started from.
    DWORD position = 0;
    // Playing: the output device, its one header and when the run started.
    HWAVEOUT output = nullptr;
    WAVEHDR header{};
    DWORD runStart = 0;
    DWORD runFrom = 0;
    // Recording: the source is live between MCI_RECORD and MCI_PAUSE or MCI_STOP.
    CaptureSource* capture = nullptr;
};

// The host's audio input through SDL: the audio thread appends to a locked buffer.
class SdlCapture : public CaptureSource {
public:
    ~SdlCapture() override { Stop(); }
    bool Start(const WAVEFORMATEX& format) override
    {
        Stop();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        m_started = true;
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(format.nSamplesPerSec);
        want.format = format.wBitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
        want.channels = static_cast<Uint8>(format.nChannels);
        want.samples = 1024;
        want.callback = heard;
        want.userdata = this;
        SDL_AudioSpec have{};
        m_device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
        if (!m_device)
            return false;
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }
    void Take(std::vector<BYTE>& out) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        out.insert(out.end(), m_bytes.begin(), m_bytes.end());
        m_bytes.clear();
    }
    void Stop() override
    {
        if (m_device)
            SDL_CloseAudioDevice(m_device);
        m_device = 0;
        if (m_started)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_started = false;
    }

private:
    static void SDLCALL heard(void* context, Uint8* stream, int length)
    {
        auto* self = static_cast<SdlCapture*>(context);
        std::lock_guard<std::mutex> hold(self->m_lock);
        self->m_bytes.insert(self->m_bytes.end(), stream, stream + length);
    }

    std::mutex m_lock;
    std::vector<BYTE> m_bytes;
    SDL_AudioDeviceID m_device = 0;
    bool m_started = false;
};

struct MciState {
    std::vector<std::unique_ptr<MciDevice>> devices;
    MCIDEVICEID lastId = 0;
    std::unique_ptr<CaptureSource> capture;
};

MciState& mciState()
{
    static MciState s;
    return s;
}

MciDevice* findDevice(MCIDEVICEID id)
{
    for (auto& d : mciState().devices)
        if (d->id == id)
            return d.get();
    return nullptr;
}

CaptureSource& captureSource()
{
    MciState& s = mciState();
    if (!s.capture)
        s.capture = std::make_unique<SdlCapture>();
    return *s.capture;
}

WAVEFORMATEX pcmFormat(WORD channels, DWORD rate, WORD bits)
{
    const WORD align = static_cast<WORD>(channels * bits / 8);
    return WAVEFORMATEX{WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
}

bool validPcm(const WAVEFORMATEX& f)
{
    return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
           (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= 1000 &&
           f.nSamplesPerSec <= 192000;
}

WORD le16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }
DWORD le32(const BYTE* p) { return static_cast<DWORD>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<DWORD>(p[3]) << 24; }

// The extension of a file name in lower case, with its dot; empty without one.
std::string extensionOf(const std::string& name)
{
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of("\\/:");
    if (dot == std::string::npos || (slash != std::string::npos && slash > dot))
        return std::string();
    std::string ext = name.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// Reads a RIFF WAVE file of PCM samples into the device.
MCIERROR readWaveFile(const char* name, MciDevice& d)
{
    if (GetFileAttributes(name) == INVALID_FILE_ATTRIBUTES)
        return MCIERR_FILE_NOT_FOUND;
    std::string path = name;
    HMMIO file = mmioOpen(path.data(), nullptr, MMIO_READ | MMIO_ALLOCBUF);
    if (!file)
        return MCIERR_FILE_NOT_FOUND;
    MCIERROR result = MCIERR_INVALID_FILE;
    MMCKINFO riff{}, fmt{}, data{};
    BYTE record[16] = {};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    if (mmioDescend(file, &riff, nullptr, MMIO_FINDRIFF) == 0 && mmioDescend(file, &fmt, &riff, MMIO_FINDCHUNK) == 0 &&
        fmt.cksize >= sizeof record &&
        mmioRead(file, reinterpret_cast<HPSTR>(record), sizeof record) == static_cast<LONG>(sizeof record) &&
        mmioAscend(file, &fmt, 0) == 0 && mmioDescend(file, &data, &riff, MMIO_FINDCHUNK) == 0) {
        WAVEFORMATEX format = pcmFormat(le16(record + 2), le32(record + 4), le16(record + 14));
        format.wFormatTag = le16(record);
        if (validPcm(format) && data.cksize <= static_cast<DWORD>(0x7FFFFFFF)) {
            // The chunk's size is checked against what the file really holds by reading it.
            std::vector<BYTE> bytes(data.cksize);
            const LONG wanted = static_cast<LONG>(data.cksize);
            if (mmioRead(file, reinterpret_cast<HPSTR>(bytes.data()), wanted) == wanted) {
                bytes.resize(bytes.size() - bytes.size() % format.nBlockAlign);
                d.format = format;
                d.samples = std::move(bytes);
                result = 0;
            }
        }
    }
    mmioClose(file, 0);
    return result;
}

MCIERROR writeWaveFile(const char* name, const MciDevice& d)
{
    std::string path = name;
    HMMIO file = mmioOpen(path.data(), nullptr, MMIO_CREATE | MMIO_WRITE | MMIO_ALLOCBUF);
    if (!file)
        return MCIERR_FILE_NOT_SAVED;
    MMCKINFO riff{}, fmt{}, data{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    const WAVEFORMATEX& f = d.format;
    const BYTE record[16] = {1, 0, static_cast<BYTE>(f.nChannels), 0,
        static_cast<BYTE>(f.nSamplesPerSec), static_cast<BYTE>(f.nSamplesPerSec >> 8),
        static_cast<BYTE>(f.nSamplesPerSec >> 16), static_cast<BYTE>(f.nSamplesPerSec >> 24),
        static_cast<BYTE>(f.nAvgBytesPerSec), static_cast<BYTE>(f.nAvgBytesPerSec >> 8),
        static_cast<BYTE>(f.nAvgBytesPerSec >> 16), static_cast<BYTE>(f.nAvgBytesPerSec >> 24),
        static_cast<BYTE>(f.nBlockAlign), 0, static_cast<BYTE>(f.wBitsPerSample), 0};
    const LONG size = static_cast<LONG>(d.samples.size());
    bool ok = mmioCreateChunk(file, &riff, MMIO_CREATERIFF) == 0 && mmioCreateChunk(file, &fmt, 0) == 0 &&
              mmioWrite(file, reinterpret_cast<const char*>(record), sizeof record) == static_cast<LONG>(sizeof record) &&
              mmioAscend(file, &fmt, 0) == 0 && mmioCreateChunk(file, &data, 0) == 0 &&
              mmioWrite(file, reinterpret_cast<const char*>(d.samples.data()), size) == size &&
              mmioAscend(file, &data, 0) == 0 && mmioAscend(file, &riff, 0) == 0;
    ok = mmioClose(file, 0) == 0 && ok;
    return ok ? 0 : MCIERR_FILE_NOT_SAVED;
}

// Converts between bytes and the device's time format.
DWORD toUnits(const MciDevice& d, DWORD bytes)
{
    const unsigned long long b = bytes;
    switch (d.timeFormat) {
    case MCI_FORMAT_BYTES:
        return bytes;
    case MCI_FORMAT_SAMPLES:
        return static_cast<DWORD>(b / d.format.nBlockAlign);
    case MCI_FORMAT_FRAMES:
        return static_cast<DWORD>(b * MCI_WAVE_FRAMES_PER_SECOND / d.format.nAvgBytesPerSec);
    default:
        // To the nearest millisecond, so that a position set in milliseconds reads back.
        return static_cast<DWORD>((b * 1000 + d.format.nAvgBytesPerSec / 2) / d.format.nAvgBytesPerSec);
    }
}

DWORD toBytes(const MciDevice& d, DWORD units)
{
    const unsigned long long u = units;
    unsigned long long bytes = u;
    switch (d.timeFormat) {
    case MCI_FORMAT_BYTES:
        break;
    case MCI_FORMAT_SAMPLES:
        bytes = u * d.format.nBlockAlign;
        break;
    case MCI_FORMAT_FRAMES:
        bytes = u * d.format.nAvgBytesPerSec / MCI_WAVE_FRAMES_PER_SECOND;
        break;
    default:
        bytes = u * d.format.nAvgBytesPerSec / 1000;
        break;
    }
    bytes -= bytes % d.format.nBlockAlign;
    return static_cast<DWORD>(std::min<unsigned long long>(bytes, d.samples.size()));
}

// Ends the run on the output device, leaving the position where the clock says playing got.
// A pause keeps the output device open, so that the run that resumes follows on it.
void endRun(MciDevice& d, bool keepOutput = false)
{
    if (!d.output)
        return;
    if (d.header.dwFlags & WHDR_PREPARED) {
        const unsigned long long elapsed = static_cast<DWORD>(GetTickCount() - d.runStart);
        unsigned long long reached = d.runFrom + elapsed * d.format.nAvgBytesPerSec / 1000;
        if ((d.header.dwFlags & WHDR_DONE) || reached > d.samples.size())
            reached = d.samples.size();
        d.position = static_cast<DWORD>(reached - reached % d.format.nBlockAlign);
        waveOutReset(d.output);
        (void)waveOutUnprepareHeader(d.output, &d.header, sizeof d.header);
    }
    d.header = WAVEHDR{};
    if (keepOutput)
        return;
    (void)waveOutClose(d.output);
    d.output = nullptr;
}

// A run whose samples have all been played ends by itself.
void refresh(MciDevice& d)
{
    if (d.mode == MCI_MODE_PLAY && (d.header.dwFlags & WHDR_DONE)) {
        endRun(d);
        d.mode = MCI_MODE_STOP;
    }
}

DWORD currentPosition(MciDevice& d)
{
    refresh(d);
    if (d.mode != MCI_MODE_PLAY || !(d.header.dwFlags & WHDR_PREPARED))
        return d.position;
    const unsigned long long elapsed = static_cast<DWORD>(GetTickCount() - d.runStart);
    const unsigned long long reached = d.runFrom + elapsed * d.format.nAvgBytesPerSec / 1000;
    return static_cast<DWORD>(std::min<unsigned long long>(reached, d.samples.size()));
}

void takeRecorded(MciDevice& d)
{
    if (!d.capture)
        return;
    d.capture->Take(d.partial);
    const auto whole = static_cast<std::ptrdiff_t>(d.partial.size() - d.partial.size() % d.format.nBlockAlign);
    d.samples.insert(d.samples.end(), d.partial.begin(), d.partial.begin() + whole);
    d.partial.erase(d.partial.begin(), d.partial.begin() + whole);
}

void endRecording(MciDevice& d)
{
    takeRecorded(d);
    if (d.capture)
        d.capture->Stop();
    d.capture = nullptr;
    d.partial.clear();
}

MCIERROR startRun(MciDevice& d, DWORD from, DWORD to)
{
    endRun(d, true);
    if (from >= to) {
        endRun(d);
        d.position = from;
        d.mode = MCI_MODE_STOP;
        return 0;
    }
    if (!d.output && waveOutOpen(&d.output, WAVE_MAPPER, &d.format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        d.output = nullptr;
        return MCIERR_HARDWARE;
    }
    d.header = WAVEHDR{};
    d.header.lpData = reinterpret_cast<LPSTR>(d.samples.data() + from);
    d.header.dwBufferLength = to - from;
    if (waveOutPrepareHeader(d.output, &d.header, sizeof d.header) != MMSYSERR_NOERROR ||
        waveOutWrite(d.output, &d.header, sizeof d.header) != MMSYSERR_NOERROR) {
        (void)waveOutUnprepareHeader(d.output, &d.header, sizeof d.header);
        d.header = WAVEHDR{};
        (void)waveOutClose(d.output);
        d.output = nullptr;
        return MCIERR_HARDWARE;
    }
    d.runStart = GetTickCount();
    d.runFrom = from;
    d.position = from;
    d.mode = MCI_MODE_PLAY;
    return 0;
}

MCIERROR openDevice(DWORD_PTR flags, MCI_OPEN_PARMS* p)
{
    if (!p)
        return MCIERR_NULL_PARAMETER_BLOCK;
    p->wDeviceID = 0;
    auto d = std::make_unique<MciDevice>();
    const char* element = (flags & MCI_OPEN_ELEMENT) && p->lpstrElementName ? p->lpstrElementName : "";
    if (flags & MCI_OPEN_TYPE) {
        if (!p->lpstrDeviceType || std::strcmp(p->lpstrDeviceType, kWaveAudio) != 0)
            return MCIERR_INVALID_DEVICE_NAME;
    } else if (!*element) {
        return MCIERR_FILENAME_REQUIRED;
    } else {
        const std::string ext = extensionOf(element);
        const auto among = [&](const auto& list) {
            return std::any_of(std::begin(list), std::end(list), [&](const char* e) { return ext == e; });
        };
        if (among(kVideoExtensions) || among(kMidiExtensions)) {
            MCIERROR error = 0;
            const std::string host = PathToHost(element);
            std::unique_ptr<MediaSource> source =
                among(kVideoExtensions) ? MediaOpenVideo(host, &error) : MediaOpenMidi(host, &error);
            if (!source)
                return error;
            d->stream = std::make_unique<MciStream>(std::move(source));
        } else if (ext != ".wav") {
            return MCIERR_EXTENSION_NOT_FOUND;
        }
    }
    if (*element && !d->stream) {
        if (MCIERROR r = readWaveFile(element, *d))
            return r;
    } else if (!*element) {
        d->format = pcmFormat(1, 11025, 8);
    }
    MciState& s = mciState();
    d->id = ++s.lastId;
    p->wDeviceID = d->id;
    s.devices.push_back(std::move(d));
    return 0;
}

MCIERROR closeDevice(MciDevice& d)
{
    d.stream.reset();
    endRun(d);
    endRecording(d);
    auto& list = mciState().devices;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &d; }), list.end());
    return 0;
}

MCIERROR status(MciDevice& d, DWORD_PTR flags, MCI_STATUS_PARMS* p)
{
    if (!p)
        return MCIERR_NULL_PARAMETER_BLOCK;
    if (!(flags & MCI_STATUS_ITEM))
        return MCIERR_UNSUPPORTED_FUNCTION;
    takeRecorded(d);
    switch (p->dwItem) {
    case MCI_STATUS_LENGTH:
        p->dwReturn = toUnits(d, static_cast<DWORD>(d.samples.size()));
        return 0;
    case MCI_STATUS_POSITION:
        p->dwReturn = toUnits(d, currentPosition(d));
        return 0;
    case MCI_STATUS_MODE:
        refresh(d);
        p->dwReturn = static_cast<DWORD_PTR>(d.mode);
        return 0;
    case MCI_STATUS_TIME_FORMAT:
        p->dwReturn = d.timeFormat;
        return 0;
    case MCI_ANIM_STATUS_SPEED:
        p->dwReturn = MCI_WAVE_FRAMES_PER_SECOND * 1000;
        return 0;
    default:
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
}

MCIERROR set(MciDevice& d, DWORD_PTR flags, const MCI_WAVE_SET_PARMS* p)
{
    if (!p)
        return MCIERR_NULL_PARAMETER_BLOCK;
    if (flags & MCI_SET_TIME_FORMAT) {
        const DWORD f = p->dwTimeFormat;
        if (f != MCI_FORMAT_MILLISECONDS && f != MCI_FORMAT_FRAMES && f != MCI_FORMAT_BYTES && f != MCI_FORMAT_SAMPLES)
            return MCIERR_BAD_TIME_FORMAT;
        d.timeFormat = f;
    }
    const DWORD_PTR formatFlags = MCI_WAVE_SET_CHANNELS | MCI_WAVE_SET_SAMPLESPERSEC | MCI_WAVE_SET_BITSPERSAMPLE;
    if (flags & formatFlags) {
        // The sample format is that of the samples held; only an empty recording takes another.
        if (!d.samples.empty() || d.capture)
            return MCIERR_UNSUPPORTED_FUNCTION;
        WAVEFORMATEX f = d.format;
        WORD channels = f.nChannels, bits = f.wBitsPerSample;
        DWORD rate = f.nSamplesPerSec;
        if (flags & MCI_WAVE_SET_CHANNELS)
            channels = p->nChannels;
        if (flags & MCI_WAVE_SET_SAMPLESPERSEC)
            rate = p->nSamplesPerSec;
        if (flags & MCI_WAVE_SET_BITSPERSAMPLE)
            bits = p->wBitsPerSample;
        f = pcmFormat(channels, rate, bits);
        if (!validPcm(f))
            return MCIERR_OUTOFRANGE;
        d.format = f;
    }
    return 0;
}

MCIERROR record(MciDevice& d, DWORD_PTR flags, const MCI_RECORD_PARMS* p)
{
    endRun(d);
    if ((flags & MCI_FROM) && p && p->dwFrom == 0 && !d.capture) {
        d.samples.clear();
        d.position = 0;
    }
    if (!d.capture) {
        CaptureSource& source = captureSource();
        if (!source.Start(d.format))
            return MCIERR_WAVE_INPUTSUNSUITABLE;
        d.capture = &source;
    }
    d.mode = MCI_MODE_RECORD;
    return 0;
}

MCIERROR sysinfo(DWORD_PTR flags, MCI_SYSINFO_PARMS* p)
{
    if (!p)
        return MCIERR_NULL_PARAMETER_BLOCK;
    if (flags & MCI_SYSINFO_QUANTITY) {
        if (!p->lpstrReturn || p->dwRetSize < sizeof(DWORD))
            return MCIERR_OUTOFRANGE;
        const auto count = static_cast<DWORD>(std::size(kDeviceNames));
        std::memcpy(p->lpstrReturn, &count, sizeof count);
        return 0;
    }
    if (flags & MCI_SYSINFO_NAME) {
        if (p->dwNumber < 1 || p->dwNumber > std::size(kDeviceNames))
            return MCIERR_OUTOFRANGE;
        const char* name = kDeviceNames[p->dwNumber - 1];
        if (!p->lpstrReturn || p->dwRetSize <= std::strlen(name))
            return MCIERR_OUTOFRANGE;
        std::memcpy(p->lpstrReturn, name, std::strlen(name) + 1);
        return 0;
    }
    return MCIERR_UNSUPPORTED_FUNCTION;
}

MCIERROR command(MciDevice& d, UINT message, DWORD_PTR flags, DWORD_PTR param)
{
    if (d.stream && message != MCI_CLOSE)
        return d.stream->Command(message, flags, param);
    switch (message) {
    case MCI_CLOSE:
        return closeDevice(d);
    case MCI_PLAY: {
        if (d.capture)
            endRecording(d);
        const auto* p = reinterpret_cast<const MCI_PLAY_PARMS*>(param);
        DWORD from = d.mode == MCI_MODE_PLAY ? currentPosition(d) : d.position;
        DWORD to = static_cast<DWORD>(d.samples.size());
        if (p && (flags & MCI_FROM))
            from = toBytes(d, p->dwFrom);
        if (p && (flags & MCI_TO))
            to = toBytes(d, p->dwTo);
        if (d.mode == MCI_MODE_PLAY && !(flags & (MCI_FROM | MCI_TO)))
            return 0;
        return startRun(d, from, to);
    }
    case MCI_PAUSE:
    case MCI_STOP:
        if (d.capture)
            endRecording(d);
        d.position = currentPosition(d);
        endRun(d, message == MCI_PAUSE);
        d.mode = message == MCI_PAUSE && d.mode != MCI_MODE_STOP ? MCI_MODE_PAUSE : MCI_MODE_STOP;
        return 0;
    case MCI_SEEK: {
        if (d.capture)
            endRecording(d);
        endRun(d);
        d.mode = MCI_MODE_STOP;
        const auto* p = reinterpret_cast<const MCI_SEEK_PARMS*>(param);
        if (flags & MCI_SEEK_TO_START)
            d.position = 0;
        else if (flags & MCI_SEEK_TO_END)
            d.position = static_cast<DWORD>(d.samples.size());
        else if ((flags & MCI_TO) && p)
            d.position = toBytes(d, p->dwTo);
        else
            return MCIERR_UNSUPPORTED_FUNCTION;
        return 0;
    }
    case MCI_STATUS:
        return status(d, flags, reinterpret_cast<MCI_STATUS_PARMS*>(param));
    case MCI_SET:
        return set(d, flags, reinterpret_cast<const MCI_WAVE_SET_PARMS*>(param));
    case MCI_RECORD:
        return record(d, flags, reinterpret_cast<const MCI_RECORD_PARMS*>(param));
    case MCI_SAVE: {
        const auto* p = reinterpret_cast<const MCI_SAVE_PARMS*>(param);
        if (!p || !(flags & MCI_SAVE_FILE) || !p->lpfilename)
            return MCIERR_FILENAME_REQUIRED;
        takeRecorded(d);
        return writeWaveFile(p->lpfilename, d);
    }
    case MCI_WHERE: {
        auto* p = reinterpret_cast<MCI_ANIM_RECT_PARMS*>(param);
        if (!p)
            return MCIERR_NULL_PARAMETER_BLOCK;
        p->rc = RECT{0, 0, MCI_WAVE_SOURCE_SIZE, MCI_WAVE_SOURCE_SIZE};
        return 0;
    }
    case MCI_REALIZE:
    case MCI_WINDOW:
    case MCI_PUT:
        return 0;
    default:
        // Freezing a picture, device capabilities: a sound has neither.
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
}

} // namespace

std::unique_ptr<CaptureSource> MciSetCaptureSource(std::unique_ptr<CaptureSource> source)
{
    MciState& s = mciState();
    for (auto& d : s.devices)
        if (d->capture)
            endRecording(*d);
    std::swap(s.capture, source);
    return source;
}

bool MciWaitBuffered(MCIDEVICEID device, DWORD timeoutMs)
{
    MciDevice* d = findDevice(device);
    return d && d->stream && d->stream->WaitBuffered(timeoutMs);
}

bool MciReadFirstPicture(LPCSTR element, std::vector<BYTE>* bgra, SIZE* size)
{
    constexpr DWORD kStillSearchMs = 10000;
    const std::string ext = extensionOf(element ? element : "");
    if (std::none_of(std::begin(kVideoExtensions), std::end(kVideoExtensions), [&](const char* e) { return ext == e; }))
        return false;
    MCIERROR error = 0;
    std::unique_ptr<MediaSource> source = MediaOpenVideo(PathToHost(element), &error);
    if (!source || source->PictureSize().cx <= 0)
        return false;
    MediaPiece piece;
    while (source->Next(piece) && piece.ms < kStillSearchMs) {
        if (piece.kind == MediaPiece::Picture) {
            *size = SIZE{piece.width, piece.height};
            *bgra = std::move(piece.bytes);
            return true;
        }
    }
    return false;
}

void MciShutdown()
{
    MciState& s = mciState();
    while (!s.devices.empty())
        closeDevice(*s.devices.front());
}

} // namespace platform

using namespace platform;

MCIERROR mciSendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR param)
{
    if (message == MCI_OPEN)
        return openDevice(flags, reinterpret_cast<MCI_OPEN_PARMS*>(param));
    if (message == MCI_SYSINFO)
        return sysinfo(flags, reinterpret_cast<MCI_SYSINFO_PARMS*>(param));
    MciDevice* d = findDevice(device);
    if (!d)
        return MCIERR_INVALID_DEVICE_ID;
    return command(*d, message, flags, param);
}

BOOL mciGetErrorString(MCIERROR error, LPSTR text, UINT size)
{
    static const struct {
        MCIERROR code;
        const char* text;
    } kTexts[] = {
        {0, ""},
        {MCIERR_INVALID_DEVICE_ID, "The media device is not open."},
        {MCIERR_UNRECOGNIZED_COMMAND, "The media device does not know this command."},
        {MCIERR_HARDWARE, "The sound output cannot be used now."},
        {MCIERR_INVALID_DEVICE_NAME, "There is no media device of that name."},
        {MCIERR_UNSUPPORTED_FUNCTION, "The media device cannot do this."},
        {MCIERR_FILE_NOT_FOUND, "The media clip file was not found."},
        {MCIERR_EXTENSION_NOT_FOUND, "No media device plays files with this extension."},
        {MCIERR_OUTOFRANGE, "The value is out of range for the media device."},
        {MCIERR_FILE_NOT_SAVED, "The recording could not be saved."},
        {MCIERR_BAD_TIME_FORMAT, "The media device does not know this time format."},
        {MCIERR_NULL_PARAMETER_BLOCK, "The media command lacks its parameters."},
        {MCIERR_FILENAME_REQUIRED, "The media command needs a file name."},
        {MCIERR_INVALID_FILE, "The media clip file is damaged or of a kind that cannot be played."},
        {MCIERR_DEVICE_NOT_INSTALLED,
         "This clip cannot be played: MIDI sequences need the General MIDI sound font (fluid-soundfont-gm)."},
        {MCIERR_WAVE_INPUTSUNSUITABLE, "There is no sound input to record from."},
    };
    if (!text || size == 0)
        return FALSE;
    for (const auto& entry : kTexts)
        if (entry.code == error) {
            std::snprintf(text, size, "%s", entry.text);
            return TRUE;
        }
    std::snprintf(text, size, "%s", "Unknown media control error.");
    return FALSE;
}
