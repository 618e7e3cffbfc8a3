// Recording a sound through the media control interface's wave audio device: a new recording
// in the sound's format, saved to a temporary wave file when it stops and read back in place of
// the selection.
#include "objects/sound/soundobject.h"

#include "foundation/tmp.h"
#include "objects/sound/wavefile.h"
#include "platform/media/mci.h"
#include "platform/system/mmio.h"

#include <vector>

namespace {

constexpr char kWaveAudio[] = "waveaudio";
// The recorded data a sound takes at most; a longer recording is refused as a bad file.
constexpr DWORD kLargestRecording = 0x40000000;

WORD le16(const BYTE* p)
{
    return static_cast<WORD>(p[0] | p[1] << 8);
}

// The PCM samples of a wave file, or false when it has none.
bool readRecordedSamples(LPSTR fileName, std::vector<BYTE>& samples)
{
    HMMIO file = mmioOpen(fileName, nullptr, MMIO_READ | MMIO_ALLOCBUF);
    if (!file)
        return false;
    MMCKINFO riff{}, fmt{}, data{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    BYTE record[16] = {};
    bool ok = mmioDescend(file, &riff, nullptr, MMIO_FINDRIFF) == 0 &&
              mmioDescend(file, &fmt, &riff, MMIO_FINDCHUNK) == 0 && fmt.cksize >= sizeof record &&
              mmioRead(file, reinterpret_cast<HPSTR>(record), sizeof record) == static_cast<LONG>(sizeof record) &&
              le16(record) == 1 && mmioAscend(file, &fmt, 0) == 0 &&
              mmioDescend(file, &data, &riff, MMIO_FINDCHUNK) == 0 && data.cksize > 0 &&
              data.cksize <= kLargestRecording;
    if (ok) {
        samples.resize(data.cksize);
        ok = mmioRead(file, reinterpret_cast<HPSTR>(samples.data()), static_cast<LONG>(data.cksize)) ==
             static_cast<LONG>(data.cksize);
    }
    mmioClose(file, 0);
    return ok;
}

} // namespace

DWORD WWaveObject::CloseRecording()
{
    const DWORD result = mciSendCommand(recordDevice, MCI_CLOSE, 0, 0);
    recordDevice = 0;
    return result;
}

int WWaveObject::Record()
{
    if (state != SND_STATE_STOPPED || !current)
        return 0;
    state = SND_STATE_RECORDING;
    MCI_OPEN_PARMS open{};
    open.lpstrDeviceType = kWaveAudio;
    open.lpstrElementName = "";
    if (MCIERROR error = mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open))) {
        // Nothing records: the sound is stopped again rather than left recording nothing.
        state = SND_STATE_STOPPED;
        return static_cast<int>(error);
    }
    recordDevice = open.wDeviceID;
    const WaveFormatInfo& format = current->GetFormat();
    MCI_WAVE_SET_PARMS set{};
    set.wInput = WAVE_MAPPER;
    set.wOutput = WAVE_MAPPER;
    set.nChannels = static_cast<WORD>(format.channels);
    set.nSamplesPerSec = static_cast<DWORD>(format.rate);
    set.wBitsPerSample = static_cast<WORD>(format.bits);
    mciSendCommand(recordDevice, MCI_SET,
        MCI_WAVE_INPUT | MCI_WAVE_OUTPUT | MCI_WAVE_SET_CHANNELS | MCI_WAVE_SET_SAMPLESPERSEC | MCI_WAVE_SET_BITSPERSAMPLE,
        reinterpret_cast<DWORD_PTR>(&set));
    MCI_RECORD_PARMS from{0, 0, 0};
    if (MCIERROR error = mciSendCommand(recordDevice, MCI_RECORD, MCI_FROM, reinterpret_cast<DWORD_PTR>(&from))) {
        CloseRecording();
        state = SND_STATE_STOPPED;
        return static_cast<int>(error);
    }
    return 0;
}

DWORD WWaveObject::PauseRecording()
{
    state = SND_STATE_PAUSED;
    if (mciSendCommand(recordDevice, MCI_PAUSE, 0, 0))
        return CloseRecording();
    return 0;
}

DWORD WWaveObject::StopRecording()
{
    state = SND_STATE_STOPPED;
    if (!recordDevice)
        return 0;
    if (mciSendCommand(recordDevice, MCI_STOP, MCI_WAIT, 0))
        return CloseRecording();
    const int saved = SaveRecording();
    if (recordDevice)
        CloseRecording();
    return static_cast<DWORD>(saved);
}

int WWaveObject::SaveRecording()
{
    int id = 0;
    HMMIO handle = TmpCreateFile(&id, 0);
    if (!handle)
        return -1;
    char fileName[MAX_PATH] = {};
    const bool named = TmpGetFileName(id, fileName, sizeof fileName) != 0;
    // The device writes the file itself.
    TmpClose(handle);
    int result = -1;
    if (named) {
        MCI_SAVE_PARMS save{0, fileName};
        if (MCIERROR error = mciSendCommand(recordDevice, MCI_SAVE, MCI_SAVE_FILE | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&save))) {
            // The recording is lost: the save's error is the answer, whatever closing says.
            TmpRelease(id);
            CloseRecording();
            return static_cast<int>(error);
        }
        std::vector<BYTE> samples;
        if (readRecordedSamples(fileName, samples)) {
            ReplaceSelection(samples.data(), static_cast<DWORD>(samples.size()));
            result = 0;
        }
    }
    TmpRelease(id);
    return result;
}
