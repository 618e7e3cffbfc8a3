#include "objects/sound/waveplayer.h"

#include "platform/framework/archive.h"
#include "platform/system/globalmem.h"

#include <algorithm>
#include <cstring>

namespace {

// The WAVE_FORMAT_ bit of a format: 1, 2, 4 or 8 for 8-bit mono, 8-bit stereo, 16-bit mono,
// 16-bit stereo, shifted by 4 for rates from 15000 and by 8 from 35000.
DWORD formatBit(const WaveFormatInfo& f)
{
    DWORD bit = f.bits > 8 ? (f.channels > 1 ? 8 : 4) : (f.channels > 1 ? 2 : 1);
    if (f.rate >= 35000)
        return bit << 8;
    return f.rate >= 15000 ? bit << 4 : bit;
}

} // namespace

int WSoundPlayer::Open(HWND)
{
    Close();
    return 1;
}

int WSoundPlayer::OpenDevice(HWND window)
{
    error = WAVE_PLAYER_OK;
    callbackWindow = window;
    return 1;
}

WWavePlayer::WWavePlayer()
{
    settings.time = 400;
    ComputeBufferSize();
    WAVEOUTCAPS caps;
    if (waveOutGetDevCaps(WAVE_MAPPER, &caps, sizeof caps) == MMSYSERR_NOERROR ||
        waveOutGetDevCaps(0, &caps, sizeof caps) == MMSYSERR_NOERROR) {
        formats = caps.dwFormats;
    } else {
        formats = 0;
        error = WAVE_PLAYER_NO_FORMAT;
    }
}

WWavePlayer::~WWavePlayer()
{
    Close();
}

void WWavePlayer::ComputeBufferSize()
{
    settings.ComputeBytes();
    // A buffer ends on a whole frame, or the channels of the next buffer would change places.
    const DWORD frame = static_cast<DWORD>(std::max<LONG>(1, settings.BytesPerFrame()));
    settings.byteCount -= settings.byteCount % frame;
}

void WWavePlayer::SetFormat(WaveFormatInfo& format)
{
    error = WAVE_PLAYER_OK;
    if (format.SameFormat(settings))
        return;
    const LONG requestedRate = format.rate;
    while (!(formats & formatBit(format))) {
        error = WAVE_PLAYER_NO_FORMAT;
        if (format.rate > 11025) {
            format.rate /= 2;
        } else if (format.bits > 8) {
            format.bits /= 2;
            format.rate = requestedRate;
        } else if (format.channels > 1) {
            format.channels = 1;
        } else {
            break;
        }
    }
    format.ComputeRatios();
    settings.bits = format.bits;
    settings.channels = format.channels;
    settings.rate = format.rate;
    ComputeBufferSize();
}

void WWavePlayer::SetBufferTime(DWORD ms)
{
    const DWORD limited = std::clamp<DWORD>(ms, 10, 10000);
    if (limited != ms)
        error = WAVE_PLAYER_LIMITED;
    settings.time = limited;
    ComputeBufferSize();
}

void WWavePlayer::SetBufferCount(DWORD n)
{
    const DWORD limited = std::clamp<DWORD>(n, 1, 20);
    if (limited != n)
        error = WAVE_PLAYER_LIMITED;
    bufferCount = limited;
}

void WWavePlayer::SetLead(DWORD n)
{
    if (n > bufferCount) {
        error = WAVE_PLAYER_LIMITED;
        n = bufferCount;
    }
    lead = n;
}

void WWavePlayer::CopySettings(const WWavePlayer& other)
{
    const bool wasOpen = IsOpen();
    if (wasOpen)
        Close();
    settings = other.settings;
    bufferCount = other.bufferCount;
    lead = other.lead;
    error = other.error;
    callbackWindow = other.callbackWindow;
    if (wasOpen)
        Open(callbackWindow);
}

int WWavePlayer::OpenDevice(HWND window)
{
    error = WAVE_PLAYER_OK;
    callbackWindow = window;
    WAVEFORMATEX pcm{};
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    pcm.nChannels = static_cast<WORD>(settings.channels);
    pcm.nSamplesPerSec = static_cast<DWORD>(settings.rate);
    pcm.nAvgBytesPerSec = WaveTruncate(settings.bytesPerMs * 1000);
    pcm.nBlockAlign = static_cast<WORD>(settings.channels * settings.bits / 8);
    pcm.wBitsPerSample = static_cast<WORD>(settings.bits);
    const DWORD_PTR callback = reinterpret_cast<DWORD_PTR>(window);
    if (waveOutOpen(&device, WAVE_MAPPER, &pcm, callback, 0, CALLBACK_WINDOW) != MMSYSERR_NOERROR &&
        waveOutOpen(&device, WAVE_MAPPER, &pcm, callback, 0, CALLBACK_WINDOW) != MMSYSERR_NOERROR) {
        device = nullptr;
        error = WAVE_PLAYER_NOT_OPENED;
        return 0;
    }
    return 1;
}

int WWavePlayer::CloseDevice()
{
    error = WAVE_PLAYER_OK;
    if (!device)
        return 1;
    waveOutReset(device);
    for (Node& node : ring)
        if (node.header)
            (void)waveOutUnprepareHeader(device, node.header, sizeof(WAVEHDR));
    (void)waveOutClose(device);
    device = nullptr;
    return 1;
}

int WWavePlayer::Open(HWND window)
{
    Close();
    if (!OpenDevice(window)) {
        error = WAVE_PLAYER_NOT_OPENED;
        return 0;
    }
    const DWORD size = settings.byteCount;
    ring.resize(bufferCount);
    for (Node& node : ring) {
        node.headerBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, sizeof(WAVEHDR));
        node.dataBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, size);
        node.header = node.headerBlock ? static_cast<WAVEHDR*>(GlobalLock(node.headerBlock)) : nullptr;
        node.data = node.dataBlock ? static_cast<BYTE*>(GlobalLock(node.dataBlock)) : nullptr;
        if (!node.header || (!node.data && size)) {
            Close();
            error = WAVE_PLAYER_NOT_OPENED;
            return 0;
        }
        node.header->lpData = reinterpret_cast<LPSTR>(node.data);
        node.header->dwBufferLength = size;
        node.header->dwUser = reinterpret_cast<DWORD_PTR>(&node);
        (void)waveOutPrepareHeader(device, node.header, sizeof(WAVEHDR));
    }
    current = 0;
    fill = NONE;
    SetPartners();
    fresh = 1;
    freeCount = bufferCount - 1;
    return 1;
}

int WWavePlayer::Close()
{
    freeCount = 0;
    CloseDevice();
    FreeRing();
    current = NONE;
    fill = NONE;
    return 1;
}

void WWavePlayer::FreeRing()
{
    for (Node& node : ring) {
        if (node.dataBlock) {
            GlobalUnlock(node.dataBlock);
            GlobalFree(node.dataBlock);
        }
        if (node.headerBlock) {
            GlobalUnlock(node.headerBlock);
            GlobalFree(node.headerBlock);
        }
    }
    ring.clear();
}

void WWavePlayer::SetPartners()
{
    lead = std::min<DWORD>(lead, static_cast<DWORD>(ring.size()));
    for (size_t i = 0; i < ring.size(); ++i)
        ring[i].partner = (i + lead + 1) % ring.size();
}

void WWavePlayer::Silence(Node& node)
{
    std::memset(node.data, settings.bits == 8 ? 0x80 : 0, settings.byteCount);
}

void WWavePlayer::CopyInto(const BYTE* bytes, DWORD n, Node& node)
{
    error = WAVE_PLAYER_OK;
    const DWORD count = std::min(n, settings.byteCount);
    std::memcpy(node.data, bytes, count);
    std::memset(node.data + count, settings.bits == 8 ? 0x80 : 0, settings.byteCount - count);
}

void WWavePlayer::AddInto(const BYTE* bytes, DWORD n, Node& node)
{
    error = WAVE_PLAYER_OK;
    const DWORD count = std::min(n, settings.byteCount);
    if (settings.bits == 8) {
        for (DWORD i = 0; i < count; ++i)
            node.data[i] = static_cast<BYTE>(std::clamp(node.data[i] + bytes[i] - 128, 0, 255));
        return;
    }
    for (DWORD i = 0; i + 1 < count; i += 2) {
        const int a = static_cast<int16_t>(node.data[i] | (node.data[i + 1] << 8));
        const int b = static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8));
        const int sum = std::clamp(a + b, -32768, 32767);
        node.data[i] = static_cast<BYTE>(sum);
        node.data[i + 1] = static_cast<BYTE>(sum >> 8);
    }
}

void WWavePlayer::MixIntoCurrent(const BYTE* bytes, DWORD n)
{
    if (n == 0 || current == NONE)
        return;
    Node& node = ring[current];
    if (fresh) {
        (void)waveOutUnprepareHeader(device, node.header, sizeof(WAVEHDR));
        fresh = 0;
        CopyInto(bytes, n, node);
    } else {
        AddInto(bytes, n, node);
    }
}

int WWavePlayer::SubmitCurrent()
{
    if (current == NONE)
        return 0;
    Node& node = ring[current];
    if (fresh)
        Silence(node);
    fresh = 1;
    if (waveOutPrepareHeader(device, node.header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR ||
        waveOutWrite(device, node.header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
        return 0;
    current = (current + 1) % ring.size();
    if (freeCount == 0)
        return 0;
    --freeCount;
    return 1;
}

void WWavePlayer::MixIntoQueued(const BYTE* bytes, DWORD n, int replace)
{
    if (current == NONE)
        return;
    if (fill == NONE)
        fill = ring[current].partner;
    if (n == 0) {
        if (!replace)
            fresh = 0;
        return;
    }
    if (fresh) {
        fresh = 0;
        if (replace) {
            CopyInto(bytes, n, ring[fill]);
            return;
        }
    }
    AddInto(bytes, n, ring[fill]);
}

int WWavePlayer::NextQueued()
{
    if (fill == NONE)
        return 0;
    if (fresh)
        Silence(ring[fill]);
    fresh = 1;
    fill = (fill + 1) % ring.size();
    if (fill == current) {
        fill = NONE;
        return 0;
    }
    return 1;
}

void WWavePlayer::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << bufferCount << lead << settings.time << static_cast<DWORD>(settings.bits)
           << static_cast<DWORD>(settings.channels) << static_cast<DWORD>(settings.rate);
        return;
    }
    DWORD count = 0, leadIn = 0, time = 0, bits = 0, channels = 0, rate = 0;
    ar >> count >> leadIn >> time >> bits >> channels >> rate;
    // Stored settings go through the same limits as settings made here.
    settings.bits = bits == 16 ? 16 : 8;
    settings.channels = channels == 2 ? 2 : 1;
    settings.rate = static_cast<LONG>(std::clamp<DWORD>(rate, 1000, 192000));
    SetBufferCount(count);
    SetLead(leadIn);
    SetBufferTime(time);
}
