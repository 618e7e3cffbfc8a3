// Editing a wave sound: the sample buffer (copy, cut, paste), the effects and format changes.
#include "objects/sound/soundobject.h"

#include "objects/sound/sampleeffects.h"
#include "objects/sound/wavefile.h"

#include <algorithm>
#include <new>

void WWaveObject::CopyToBuffer()
{
    if (!current)
        return;
    WWaveFileObject& file = *current;
    const DWORD start = file.GetSelectionStart(), end = file.GetSelectionEnd();
    const DWORD cursor = file.GetPosition() - start;
    file.SetPosition(0);
    const DWORD n = file.GetSelectionSize();
    sampleBuffer.reset();
    bufferSize = 0;
    sampleBuffer.reset(new (std::nothrow) BYTE[n + 1]());
    if (sampleBuffer) {
        DWORD written = 0;
        ReadConverted(sampleBuffer.get(), n, &written, nullptr, nullptr, nullptr);
        bufferSize = written;
    }
    file.RestoreSelection(start, end);
    file.SetPosition(cursor);
}

void WWaveObject::CutToBuffer()
{
    CopyToBuffer();
    DeleteSelection();
}

void WWaveObject::PasteBuffer()
{
    if (sampleBuffer)
        ReplaceSelection(sampleBuffer.get(), bufferSize);
}

template <typename Effect>
int WWaveObject::ApplyEffect(Effect effect)
{
    if (!current)
        return SND_EFFECT_NONE;
    CopyToBuffer();
    const int result = effect(sampleBuffer.get(), bufferSize, current->GetFormat());
    if (result != SND_EFFECT_APPLIED)
        return result;
    // A replacement that could not be written leaves the sound as it was.
    return ReplaceSelection(sampleBuffer.get(), bufferSize) ? SND_EFFECT_APPLIED : SND_EFFECT_NONE;
}

int WWaveObject::Silence()
{
    return ApplyEffect([](BYTE* b, DWORD n, const WaveFormatInfo& f) { return SndSilence(b, n, f); });
}

int WWaveObject::Amplify(LONG percent)
{
    return ApplyEffect([percent](BYTE* b, DWORD n, const WaveFormatInfo& f) { return SndAmplify(b, n, f, percent); });
}

int WWaveObject::Reverse()
{
    return ApplyEffect([](BYTE* b, DWORD n, const WaveFormatInfo& f) { return SndReverse(b, n, f); });
}

int WWaveObject::Fade(LONG fromPercent, LONG toPercent)
{
    return ApplyEffect([fromPercent, toPercent](BYTE* b, DWORD n, const WaveFormatInfo& f) {
        return SndFade(b, n, f, fromPercent, toPercent);
    });
}

int WWaveObject::Echo(DWORD delayMs)
{
    return ApplyEffect([delayMs](BYTE* b, DWORD n, const WaveFormatInfo& f) {
        return SndEcho(b, n, f, delayMs, static_cast<DWORD>(f.rate));
    });
}

int WWaveObject::ChangeFormat(LONG bits, LONG channels, LONG rate)
{
    if (!current)
        return 1;
    WWaveFileObject& file = *current;
    const DWORD start = file.GetSelectionStart() - file.GetDataStart() - file.GetHeaderSize();
    const DWORD end = file.GetSelectionEnd() - file.GetDataStart() - file.GetHeaderSize();
    const DWORD cursor = file.GetPosition() - file.GetSelectionStart();
    file.SetSelection(0, 0);
    file.SetPosition(0);

    const WaveFormatInfo target(bits, channels, rate);
    const WaveFormatInfo& own = file.GetFormat();
    const unsigned long long size = static_cast<unsigned long long>(file.GetDataSize()) *
        std::max<LONG>(1, target.rateRatio) / std::max<LONG>(1, own.rateRatio);
    std::unique_ptr<BYTE[]> converted(size + 1000 <= 0xFFFFFFFFull ? new (std::nothrow) BYTE[size + 1000] : nullptr);
    std::unique_ptr<WWaveFileObject> replaced;
    if (converted) {
        DWORD written = 0;
        ReadConverted(converted.get(), static_cast<DWORD>(size), &written, &target, nullptr, nullptr);
        WWaveFileObject empty(&target);
        if (empty.GetError() == SND_ERR_NONE)
            replaced = empty.ReplaceSelection(converted.get(), written);
    }
    if (!replaced || replaced->GetDataEnd() == 0) {
        file.SetSelection(start, end - start);
        file.SetPosition(cursor);
        return 1;
    }
    current = std::move(replaced);
    NotifyEditor();
    if (current->GetFormat().channels == 1)
        right.channel = 1;
    else if (right.channel == 1 && left.channel == 1)
        right.channel = 2;
    current->SetSelection(start, end > start ? end - start : 0);
    current->SetPosition(cursor);
    return 0;
}
