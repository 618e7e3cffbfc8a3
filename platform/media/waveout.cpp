// Wave output on SDL audio. The queue of headers and the clock that finishes them live on the
// user-interface thread; the SDL audio thread only takes bytes from the device's sink, a byte
// queue under a lock that a header's bytes enter when the header starts playing.
#include "platform/media/mmsystem.h"

#include "platform/system/clock.h"
#include "platform/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// What a real driver may hold unplayed before the oldest bytes are dropped: two seconds keep
// a clock that runs ahead of the sound card from piling up delay.
constexpr DWORD REALTIME_BACKLOG_MS = 2000;
// How far ahead of the clock a real driver is given bytes, so that it does not run dry
// between two checks; a program-paced driver gets bytes exactly as the clock reaches them.
constexpr DWORD REALTIME_LOOKAHEAD_MS = 100;
// How often queued headers are checked while some are queued.
constexpr UINT SERVICE_PERIOD_MS = 10;

// The bytes between the program and the SDL audio thread.
struct Sink {
    std::mutex lock;
    std::condition_variable ready;
    std::deque<BYTE> bytes;
    // A program-paced driver waits for bytes instead of playing silence.
    bool paced = false;
    bool closing = false;
    size_t backlog = 0;
    BYTE silence = 0;
};

void SDLCALL pullBytes(void* context, Uint8* stream, int length)
{
    Sink& sink = *static_cast<Sink*>(context);
    std::unique_lock<std::mutex> hold(sink.lock);
    size_t done = 0;
    size_t wanted = static_cast<size_t>(length);
    for (;;) {
        size_t take = std::min(wanted - done, sink.bytes.size());
        std::copy_n(sink.bytes.begin(), take, stream + done);
        sink.bytes.erase(sink.bytes.begin(), sink.bytes.begin() + static_cast<std::ptrdiff_t>(take));
        done += take;
        if (take)
            sink.ready.notify_all();
        if (done == wanted || !sink.paced || sink.closing)
            break;
        sink.ready.wait(hold);
    }
    std::memset(stream + done, sink.silence, wanted - done);
}

struct Device {
    UINT_PTR id = 0;
    WAVEFORMATEX format{};
    HWND window = nullptr;
    std::deque<LPWAVEHDR> queue;
    // The run of buffers played back to back: when it started, the bytes of its buffers that
    // have finished and the bytes handed to the sink.
    DWORD runStart = 0;
    unsigned long long runDone = 0;
    unsigned long long runPushed = 0;
    unsigned long long lookahead = 0;
    SDL_AudioDeviceID output = 0;
    std::unique_ptr<Sink> sink;
};

struct WaveOutState {
    std::vector<std::unique_ptr<Device>> devices;
    UINT_PTR lastId = 0;
    UINT_PTR timer = 0;
    // 1 when the audio subsystem started, -1 when it failed, 0 before the first try.
    int audio = 0;
};

WaveOutState& waveOutState()
{
    static WaveOutState s;
    return s;
}

bool audioAvailable()
{
    WaveOutState& s = waveOutState();
    if (s.audio == 0)
        s.audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? 1 : -1;
    return s.audio > 0;
}

Device* findDevice(HWAVEOUT handle)
{
    auto id = reinterpret_cast<UINT_PTR>(handle);
    for (auto& d : waveOutState().devices)
        if (d->id == id && id)
            return d.get();
    return nullptr;
}

bool programPaced()
{
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver && (std::strcmp(driver, "disk") == 0 || std::strcmp(driver, "dummy") == 0);
}

void pushBytes(Device& d, const char* bytes, size_t count)
{
    Sink& sink = *d.sink;
    std::lock_guard<std::mutex> hold(sink.lock);
    sink.bytes.insert(sink.bytes.end(), bytes, bytes + count);
    if (!sink.paced && sink.bytes.size() > sink.backlog)
        sink.bytes.erase(sink.bytes.begin(), sink.bytes.end() - static_cast<std::ptrdiff_t>(sink.backlog));
    sink.ready.notify_all();
}

void finish(Device& d, LPWAVEHDR h)
{
    h->dwFlags = (h->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    if (d.window)
        PostMessage(d.window, MM_WOM_DONE, d.id, reinterpret_cast<LPARAM>(h));
}

// Hands the sink the queued bytes the clock has reached (and the lookahead), then finishes
// the headers whose time has passed. Times count from the start of the run, so the run keeps
// its own time however late a check comes.
void service(Device& d, DWORD now)
{
    const unsigned long long played =
        static_cast<unsigned long long>(static_cast<DWORD>(now - d.runStart)) * d.format.nAvgBytesPerSec / 1000;
    const unsigned long long target = played + d.lookahead;
    unsigned long long offset = d.runDone;
    for (LPWAVEHDR h : d.queue) {
        if (offset >= target)
            break;
        const unsigned long long end = offset + h->dwBufferLength;
        if (d.runPushed < end) {
            const unsigned long long upTo = std::min(end, target);
            pushBytes(d, h->lpData + (d.runPushed - offset), static_cast<size_t>(upTo - d.runPushed));
            d.runPushed = upTo;
        }
        offset = end;
    }
    while (!d.queue.empty() && d.runDone + d.queue.front()->dwBufferLength <= played) {
        LPWAVEHDR h = d.queue.front();
        d.queue.pop_front();
        d.runDone += h->dwBufferLength;
        finish(d, h);
    }
}

void stopTimerWhenIdle()
{
    WaveOutState& s = waveOutState();
    bool queued = std::any_of(s.devices.begin(), s.devices.end(), [](const auto& d) { return !d->queue.empty(); });
    if (!queued && s.timer) {
        KillTimer(nullptr, s.timer);
        s.timer = 0;
    }
}

void CALLBACK serviceAll(HWND, UINT, UINT_PTR, DWORD)
{
    DWORD now = GetTickCount();
    for (auto& d : waveOutState().devices)
        service(*d, now);
    stopTimerWhenIdle();
}

bool validFormat(const WAVEFORMATEX& f)
{
    return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
           (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= 1000 &&
           f.nSamplesPerSec <= 192000 && f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

// Hands the paced driver what it still holds, then closes the SDL device.
void closeOutput(Device& d)
{
    if (!d.output)
        return;
    Sink& sink = *d.sink;
    {
        std::unique_lock<std::mutex> hold(sink.lock);
        if (sink.paced)
            sink.ready.wait_for(hold, std::chrono::seconds(5), [&] { return sink.bytes.empty(); });
        sink.closing = true;
        sink.ready.notify_all();
    }
    SDL_CloseAudioDevice(d.output);
    d.output = 0;
}

} // namespace

void WaveOutShutdown()
{
    WaveOutState& s = waveOutState();
    for (auto& d : s.devices)
        closeOutput(*d);
    s.devices.clear();
    if (s.timer)
        KillTimer(nullptr, s.timer);
    s.timer = 0;
    if (s.audio > 0)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.audio = 0;
}

} // namespace platform

using namespace platform;

UINT waveOutGetNumDevs()
{
    return audioAvailable() ? 1 : 0;
}

MMRESULT waveOutGetDevCaps(UINT_PTR deviceId, WAVEOUTCAPS* caps, UINT size)
{
    if (!caps || size < sizeof(WAVEOUTCAPS))
        return MMSYSERR_INVALPARAM;
    *caps = WAVEOUTCAPS{};
    if (deviceId != 0 && deviceId != WAVE_MAPPER)
        return MMSYSERR_BADDEVICEID;
    if (!audioAvailable())
        return MMSYSERR_NODRIVER;
    std::strncpy(caps->szPname, "Default audio output", sizeof(caps->szPname) - 1);
    caps->vDriverVersion = 0x0100;
    // SDL converts any of these to what the host plays.
    caps->dwFormats = 0xFFF;
    caps->wChannels = 2;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutOpen(HWAVEOUT* out, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback, DWORD_PTR,
    DWORD callbackKind)
{
    if (!out || !format)
        return MMSYSERR_INVALPARAM;
    *out = nullptr;
    if (callbackKind != CALLBACK_NULL && callbackKind != CALLBACK_WINDOW)
        return MMSYSERR_INVALFLAG;
    if (deviceId != 0 && deviceId != WAVE_MAPPER)
        return MMSYSERR_BADDEVICEID;
    if (!validFormat(*format))
        return WAVERR_BADFORMAT;
    if (!audioAvailable())
        return MMSYSERR_NODRIVER;
    HWND window = callbackKind == CALLBACK_WINDOW ? reinterpret_cast<HWND>(callback) : nullptr;
    if (window && !IsWindow(window))
        return MMSYSERR_INVALPARAM;

    auto d = std::make_unique<Device>();
    d->format = *format;
    d->format.nAvgBytesPerSec = format->nSamplesPerSec * format->nBlockAlign;
    d->window = window;
    d->sink = std::make_unique<Sink>();
    d->sink->paced = programPaced();
    d->sink->silence = format->wBitsPerSample == 8 ? 0x80 : 0;
    d->sink->backlog = static_cast<size_t>(d->format.nAvgBytesPerSec) * REALTIME_BACKLOG_MS / 1000;
    if (!d->sink->paced)
        d->lookahead = static_cast<unsigned long long>(d->format.nAvgBytesPerSec) * REALTIME_LOOKAHEAD_MS / 1000;

    SDL_AudioSpec want{};
    want.freq = static_cast<int>(format->nSamplesPerSec);
    want.format = format->wBitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(format->nChannels);
    want.samples = 1024;
    want.callback = pullBytes;
    want.userdata = d->sink.get();
    SDL_AudioSpec have{};
    d->output = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!d->output)
        return MMSYSERR_NODRIVER;
    SDL_PauseAudioDevice(d->output, 0);

    WaveOutState& s = waveOutState();
    d->id = ++s.lastId;
    *out = reinterpret_cast<HWAVEOUT>(d->id);
    s.devices.push_back(std::move(d));
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT size)
{
    if (!findDevice(device))
        return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(WAVEHDR) || (!header->lpData && header->dwBufferLength))
        return MMSYSERR_INVALPARAM;
    if (header->dwFlags & WHDR_INQUEUE)
        return WAVERR_STILLPLAYING;
    header->dwFlags = (header->dwFlags | WHDR_PREPARED) & ~WHDR_DONE;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT size)
{
    if (!findDevice(device))
        return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(WAVEHDR))
        return MMSYSERR_INVALPARAM;
    if (header->dwFlags & WHDR_INQUEUE)
        return WAVERR_STILLPLAYING;
    header->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT size)
{
    Device* d = findDevice(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(WAVEHDR))
        return MMSYSERR_INVALPARAM;
    if (!(header->dwFlags & WHDR_PREPARED))
        return WAVERR_UNPREPARED;
    if (header->dwFlags & WHDR_INQUEUE)
        return WAVERR_STILLPLAYING;
    header->dwFlags = (header->dwFlags | WHDR_INQUEUE) & ~WHDR_DONE;
    d->queue.push_back(header);
    if (d->queue.size() == 1) {
        // The device was idle: a new run starts now with this buffer.
        d->runStart = GetTickCount();
        d->runDone = 0;
        d->runPushed = 0;
        service(*d, d->runStart);
    }
    WaveOutState& s = waveOutState();
    if (!s.timer)
        s.timer = SetTimer(nullptr, 0, SERVICE_PERIOD_MS, serviceAll);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT device)
{
    Device* d = findDevice(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    while (!d->queue.empty()) {
        LPWAVEHDR h = d->queue.front();
        d->queue.pop_front();
        finish(*d, h);
    }
    if (!d->sink->paced) {
        std::lock_guard<std::mutex> hold(d->sink->lock);
        d->sink->bytes.clear();
    }
    stopTimerWhenIdle();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT device)
{
    Device* d = findDevice(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    if (!d->queue.empty())
        return WAVERR_STILLPLAYING;
    closeOutput(*d);
    auto& list = waveOutState().devices;
    list.erase(std::remove_if(list.begin(), list.end(), [d](const auto& p) { return p.get() == d; }), list.end());
    return MMSYSERR_NOERROR;
}
