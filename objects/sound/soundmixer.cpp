#include "objects/sound/soundmixer.h"

#include "objects/sound/sounddevice.h"
#include "objects/sound/soundobject.h"
#include "objects/sound/wavefile.h"
#include "objects/sound/waveeditwnd.h"
#include "objects/sound/waveplayer.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

struct MixerState {
    std::unique_ptr<WWavePlayer> player;
    std::unique_ptr<BYTE[]> mixBuffer;
    int playing = 0;
    bool opening = false;
    DWORD adaptFormat = 0;
};

MixerState& mixer()
{
    static MixerState s;
    return s;
}

// The registry's playing sounds in walk order, taken before a walk that may stop some.
std::vector<WWaveObject*> playingSounds()
{
    std::vector<WWaveObject*> all;
    for (auto& d : SndDevices())
        all.insert(all.end(), d->playing.begin(), d->playing.end());
    return all;
}

} // namespace

// The mixer's part of the wave sound: its cursors, its delay and its volumes.
struct SndMixer {
    static void Volumes(const WWaveObject& s, SoundChannelPair& l, SoundChannelPair& r)
    {
        const auto& devices = SndDevices();
        const SoundDevice* d = SndFindDevice(s.deviceNumber);
        const DWORD deviceVolume = !d ? 100 : (devices.front().get() == d ? d->firstVolume : d->otherVolume);
        l = SoundChannelPair{s.left.volume * deviceVolume / 100, s.left.channel};
        r = SoundChannelPair{s.right.volume * deviceVolume / 100, s.right.channel};
    }

    // The sound's bytes that one output buffer lasts.
    static DWORD BytesPerBuffer(const WWaveObject& s)
    {
        const WaveFormatInfo& out = SndOutputPlayer().GetFormat();
        const WaveFormatInfo& own = s.current->GetFormat();
        if (own.SameFormat(out))
            return out.byteCount;
        return out.byteCount / std::max<LONG>(1, out.rateRatio) * std::max<LONG>(1, own.rateRatio);
    }

    // Reads one output buffer of the sound into the mix buffer; the bytes written.
    static DWORD ReadBuffer(WWaveObject& s)
    {
        SoundChannelPair l, r;
        Volumes(s, l, r);
        WWavePlayer& player = SndOutputPlayer();
        DWORD written = 0;
        s.ReadConverted(mixer().mixBuffer.get(), player.GetBufferSize(), &written, &player.GetFormat(), &l, &r);
        return written;
    }

    static void Finish(WWaveObject& s, SoundDevice& d)
    {
        d.RemovePlaying(&s);
        s.state = SND_STATE_STOPPED;
        s.current->RemoveAllCursors();
        s.queueCursor = s.playCursor = 0;
        if (--mixer().playing == 0)
            SndCloseOutput();
    }

    static void Fill()
    {
        WWavePlayer& player = SndOutputPlayer();
        do {
            int mixed = 0;
            for (WWaveObject* s : playingSounds()) {
                if (s->current->IsCursorFinished(s->playCursor)) {
                    Finish(*s, *SndFindDevice(s->deviceNumber));
                    if (mixer().playing == 0)
                        return;
                } else if (mixed < SND_MAX_AUDIBLE) {
                    const DWORD n = player.GetBufferSize();
                    if (s->delay) {
                        s->delay -= std::min(s->delay, n);
                        if (s->delay == 0)
                            (void)s->current->SetCursorActive(s->playCursor, true);
                    }
                    // Only the bytes read are mixed; the rest of the buffer stays as others left it.
                    const DWORD written = ReadBuffer(*s);
                    if (written) {
                        player.MixIntoCurrent(mixer().mixBuffer.get(), written);
                        ++mixed;
                    }
                } else {
                    s->current->AdvanceAll(BytesPerBuffer(*s));
                }
            }
        } while (player.SubmitCurrent());
        if (WWaveEditWindow* editor = SndEditorWindow())
            editor->NotifyPosition();
    }

    static void Remix()
    {
        WWavePlayer& player = SndOutputPlayer();
        const std::vector<WWaveObject*> sounds = playingSounds();
        for (WWaveObject* s : sounds) {
            (void)s->current->LoadCursor(s->queueCursor);
            (void)s->current->SetCursorActive(s->queueCursor, false);
            (void)s->current->SetCursorActive(s->playCursor, false);
        }
        do {
            int mixed = 0;
            for (WWaveObject* s : sounds) {
                if (mixed < SND_MAX_AUDIBLE) {
                    const DWORD written = ReadBuffer(*s);
                    if (written) {
                        player.MixIntoQueued(mixer().mixBuffer.get(), written, 1);
                        ++mixed;
                    }
                } else {
                    s->current->AdvanceAll(BytesPerBuffer(*s));
                }
            }
        } while (player.NextQueued());
        for (WWaveObject* s : sounds) {
            (void)s->current->SetCursorActive(s->queueCursor, true);
            (void)s->current->SetCursorActive(s->playCursor, true);
        }
    }

    static void MixIntoQueue(WWaveObject& s)
    {
        WWavePlayer& player = SndOutputPlayer();
        do
            player.MixIntoQueued(mixer().mixBuffer.get(), ReadBuffer(s), 0);
        while (player.NextQueued());
    }

    static int Play(WWaveObject& s, DWORD startMs)
    {
        if (s.state != SND_STATE_PAUSED && s.state != SND_STATE_STOPPED)
            return 0;
        WWaveFileObject* file = s.current.get();
        if (!file)
            return SND_ERR_OPEN;
        if (!file->GetHandle() && file->GetKeepOpen()) {
            (void)file->ReadHeader(1);
            if (!file->GetHandle())
                return file->GetError() ? file->GetError() : SND_ERR_OPEN;
        }
        MixerState& m = mixer();
        if (m.playing == 0) {
            const int opened = SndOpenOutput(s.deviceNumber);
            if (opened != SND_OUTPUT_OK)
                return opened;
        }
        SndTouchDevice(s.deviceNumber);
        SndFindDevice(s.deviceNumber)->AddPlaying(&s);
        if (s.state == SND_STATE_STOPPED) {
            // A start inside a frame would swap the channels or the bytes of a sample.
            const WaveFormatInfo& f = file->GetFormat();
            DWORD offset = WaveTruncate(startMs * f.bytesPerMs);
            offset -= offset % static_cast<DWORD>(std::max<LONG>(1, f.BytesPerFrame()));
            file->SetPosition(offset);
        }
        s.state = SND_STATE_PLAYING;
        s.queueCursor = file->AddCursor(false);
        s.playCursor = file->AddCursor(false);
        s.delay = 0;
        if (m.playing++ == 0)
            Fill();
        else
            MixIntoQueue(s);
        s.delay = SndOutputPlayer().GetLeadBytes();
        (void)file->SetCursorActive(s.queueCursor, true);
        return 0;
    }

    // Leaves the output: the queued buffers are mixed again without the sound, or the output
    // closes with the last one.
    static void Leave(WWaveObject& s, int newState)
    {
        SoundDevice* d = SndFindDevice(s.deviceNumber);
        if (d)
            d->RemovePlaying(&s);
        s.current->RemoveAllCursors();
        s.queueCursor = s.playCursor = 0;
        s.state = newState;
        if (--mixer().playing > 0)
            SndRemixQueued();
        else
            SndCloseOutput();
    }

    static int Pause(WWaveObject& s)
    {
        if (s.state != SND_STATE_PLAYING)
            return 0;
        (void)s.current->LoadCursor(s.playCursor);
        Leave(s, SND_STATE_PAUSED);
        return 0;
    }

    static int Stop(WWaveObject& s)
    {
        if (s.state == SND_STATE_PAUSED)
            s.state = SND_STATE_STOPPED;
        if (s.state != SND_STATE_PLAYING)
            return 0;
        s.current->ApplyLoopToCursors();
        Leave(s, SND_STATE_STOPPED);
        return 0;
    }
};

int WWaveObject::Play(DWORD startMs)
{
    return SndMixer::Play(*this, startMs);
}

int WWaveObject::Pause()
{
    if (state == SND_STATE_RECORDING)
        return static_cast<int>(PauseRecording());
    return SndMixer::Pause(*this);
}

int WWaveObject::Stop()
{
    // A paused recording is still open: stopping keeps what it recorded.
    if (state == SND_STATE_RECORDING || recordDevice)
        return static_cast<int>(StopRecording());
    return SndMixer::Stop(*this);
}

WWavePlayer& SndOutputPlayer()
{
    MixerState& m = mixer();
    if (!m.player)
        m.player = std::make_unique<WWavePlayer>();
    return *m.player;
}

int SndPlayingCount()
{
    return mixer().playing;
}

DWORD SndGetAdaptFormat()
{
    return mixer().adaptFormat;
}

void SndSetAdaptFormat(DWORD flag)
{
    mixer().adaptFormat = flag;
}

int SndOpenOutput(LONG deviceNumber)
{
    MixerState& m = mixer();
    if (m.opening)
        return SND_OUTPUT_OK;
    m.opening = true;
    WWavePlayer& player = SndOutputPlayer();
    player.Close();
    if (SoundDevice* d = SndFindDevice(deviceNumber))
        player.CopySettings(d->settings);
    if (m.adaptFormat) {
        WaveFormatInfo format;
        SndComputeOutputFormat(format);
        player.SetFormat(format);
    }
    // Without the notification window no buffer would ever be refilled.
    if (!SndNotifyWindow() || !player.Open(SndNotifyWindow())) {
        m.opening = false;
        return SND_OUTPUT_NOT_OPENED;
    }
    m.mixBuffer.reset(new (std::nothrow) BYTE[player.GetBufferSize() + 1]());
    if (!m.mixBuffer) {
        player.Close();
        m.opening = false;
        return SND_OUTPUT_NO_MEMORY;
    }
    m.opening = false;
    return SND_OUTPUT_OK;
}

void SndCloseOutput()
{
    SndOutputPlayer().Close();
    mixer().mixBuffer.reset();
}

void SndFillBuffers()
{
    if (mixer().playing > 0 && SndOutputPlayer().IsOpen())
        SndMixer::Fill();
}

void SndRemixQueued()
{
    if (mixer().playing > 0 && SndOutputPlayer().IsOpen())
        SndMixer::Remix();
}

void SndComputeOutputFormat(WaveFormatInfo& format)
{
    format = WaveFormatInfo(8, 2, 11025);
    for (auto& d : SndDevices())
        for (WWaveObject* s : d->sounds) {
            if (!s->GetFile())
                continue;
            const WaveFormatInfo& f = s->GetFile()->GetFormat();
            format.bits = std::max(format.bits, f.bits);
            format.channels = std::max(format.channels, f.channels);
            format.rate = std::max(format.rate, f.rate);
        }
    format.ComputeRatios();
}

void SndSetDeviceSettings(LONG deviceNumber, WaveFormatInfo& format, DWORD bufferTime, DWORD bufferCount, DWORD lead)
{
    WWavePlayer* target = deviceNumber < 0 ? &SndOutputPlayer() : nullptr;
    if (!target) {
        SoundDevice* d = SndFindDevice(deviceNumber);
        if (!d)
            return;
        target = &d->settings;
    }
    WWavePlayer temporary;
    temporary.CopySettings(*target);
    temporary.SetFormat(format);
    temporary.SetBufferTime(bufferTime);
    temporary.SetBufferCount(bufferCount);
    temporary.SetLead(lead);
    target->CopySettings(temporary);
    SndTouchDevice(deviceNumber);
}

namespace {

// The settings player of a device (the output player for a number below 0), or null.
const WWavePlayer* deviceSettings(LONG deviceNumber)
{
    if (deviceNumber < 0)
        return &SndOutputPlayer();
    SoundDevice* d = SndFindDevice(deviceNumber);
    if (!d)
        return nullptr;
    SndTouchDevice(deviceNumber);
    return &d->settings;
}

} // namespace

void SndGetDeviceFormat(WaveFormatInfo& format, LONG deviceNumber)
{
    if (const WWavePlayer* p = deviceSettings(deviceNumber))
        format = p->GetFormat();
}

LONG SndGetDeviceBits(LONG deviceNumber)
{
    const WWavePlayer* p = deviceSettings(deviceNumber);
    return p ? p->GetFormat().bits : 0;
}

LONG SndGetDeviceChannels(LONG deviceNumber)
{
    const WWavePlayer* p = deviceSettings(deviceNumber);
    return p ? p->GetFormat().channels : 0;
}

LONG SndGetDeviceRate(LONG deviceNumber)
{
    const WWavePlayer* p = deviceSettings(deviceNumber);
    return p ? p->GetFormat().rate : 0;
}

DWORD SndGetBufferTime(LONG deviceNumber)
{
    const WWavePlayer* p = deviceSettings(deviceNumber);
    return p ? p->GetBufferTime() : 0;
}

DWORD SndGetBufferCount(LONG deviceNumber)
{
    const WWavePlayer* p = deviceSettings(deviceNumber);
    return p ? p->GetBufferCount() : 0;
}

DWORD SndGetLead(LONG deviceNumber)
{
    const WWavePlayer* p = deviceSettings(deviceNumber);
    return p ? p->GetLead() : 0;
}

void SndShutdown()
{
    MixerState& m = mixer();
    if (m.player)
        m.player->Close();
    m.player.reset();
    m.mixBuffer.reset();
    m.playing = 0;
    m.opening = false;
}
