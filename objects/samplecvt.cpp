#include "objects/samplecvt.h"

namespace {

LONG ReadSample(const BYTE* frame, LONG bits, LONG index)
{
    if (bits == 8)
        return frame[index];
    const BYTE* p = frame + index * 2;
    return static_cast<SHORT>(static_cast<WORD>(p[0] | (p[1] << 8)));
}

void WriteSample(BYTE* out, LONG bits, LONG value)
{
    if (bits == 8) {
        out[0] = static_cast<BYTE>(value);
        return;
    }
    out[0] = static_cast<BYTE>(value);
    out[1] = static_cast<BYTE>(value >> 8);
}

// numerator div volume, the divisor of the scalings written as a division; a volume of 0
// (or above the numerator) would divide by zero, so 0 means silence and the divisor stays 1
// or more.
LONG DivideByScale(LONG sample, LONG numerator, DWORD volume)
{
    if (volume == 0)
        return 0;
    const LONG divisor = volume > static_cast<DWORD>(numerator) ? 1 : numerator / static_cast<LONG>(volume);
    return sample / divisor;
}

// One output sample of one side from one source sample.
LONG ScaleOne(LONG s, LONG sourceBits, LONG targetBits, DWORD v)
{
    const LONG volume = static_cast<LONG>(v);
    if (sourceBits == 8 && targetBits == 8)
        return (s - 128) * volume / 100 + 128;
    if (sourceBits == 16 && targetBits == 8)
        return DivideByScale(s, 25600, v) + 128;
    if (sourceBits == 8)
        return static_cast<SHORT>((s - 128) * (volume * 256 / 100));
    return s * volume / 100;
}

// One sample of a one-channel output from the two source sides, each at its own scale; an
// 8-bit output holds the sum at half the level of a 16-bit one.
LONG MixTwo(LONG sL, LONG sR, LONG sourceBits, LONG targetBits, DWORD vL, DWORD vR)
{
    if (sourceBits == 8 && targetBits == 8)
        return DivideByScale(sR - 128, 400, vR) + DivideByScale(sL - 128, 400, vL) + 128;
    if (sourceBits == 16 && targetBits == 8)
        return DivideByScale(sR, 102400, vR) + DivideByScale(sL, 102400, vL) + 128;
    if (sourceBits == 8) {
        const LONG scaleR = static_cast<LONG>(vR) * 128 / 100;
        const LONG scaleL = static_cast<LONG>(vL) * 128 / 100;
        return static_cast<SHORT>((sR - 128) * scaleR + (sL - 128) * scaleL);
    }
    return DivideByScale(sR, 200, vR) + DivideByScale(sL, 200, vL);
}

LONG SourceIndex(const SoundChannelPair& pair, LONG sourceChannels)
{
    return sourceChannels == 2 && pair.channel == 2 ? 1 : 0;
}

} // namespace

DWORD SndConvertSamples(const BYTE* source, BYTE* destination, DWORD n, const WaveFormatInfo& sourceFormat,
    const WaveFormatInfo& targetFormat, const SoundChannelPair& left, const SoundChannelPair& right)
{
    const LONG sourceBits = sourceFormat.bits;
    const LONG targetBits = targetFormat.bits;
    const LONG sourceChannels = sourceFormat.channels;
    const LONG targetChannels = targetFormat.channels;
    const LONG sourceFrame = sourceFormat.BytesPerFrame();
    const LONG targetSample = targetBits / 8;
    if (sourceFrame <= 0 || targetSample <= 0 || sourceFormat.rate <= 0 || targetFormat.rate <= 0)
        return 0;
    const DWORD up = targetFormat.rate / sourceFormat.rate > 1 ? static_cast<DWORD>(targetFormat.rate / sourceFormat.rate) : 1;
    const DWORD down = sourceFormat.rate / targetFormat.rate > 1 ? static_cast<DWORD>(sourceFormat.rate / targetFormat.rate) : 1;
    const DWORD frames = n / down / static_cast<DWORD>(sourceFrame);

    const DWORD average = (left.volume + right.volume) / 2;
    const DWORD gap = left.volume > right.volume ? left.volume - right.volume : right.volume - left.volume;
    const bool close = gap < 3;
    const LONG leftIndex = SourceIndex(left, sourceChannels);
    const LONG rightIndex = SourceIndex(right, sourceChannels);

    BYTE* out = destination;
    for (DWORD f = 0; f < frames; ++f) {
        const BYTE* frame = source + static_cast<size_t>(f) * down * static_cast<DWORD>(sourceFrame);
        const LONG sL = ReadSample(frame, sourceBits, leftIndex);
        const LONG sR = ReadSample(frame, sourceBits, rightIndex);
        LONG outLeft;
        LONG outRight = 0;
        if (targetChannels == 1) {
            outLeft = sourceChannels == 1 ? ScaleOne(sL, sourceBits, targetBits, average)
                                          : MixTwo(sL, sR, sourceBits, targetBits, left.volume, right.volume);
        } else if (sourceChannels == 1 && close) {
            outLeft = outRight = ScaleOne(sL, sourceBits, targetBits, average);
        } else {
            outLeft = ScaleOne(sL, sourceBits, targetBits, left.volume);
            outRight = ScaleOne(sR, sourceBits, targetBits, right.volume);
        }
        for (DWORD k = 0; k < up; ++k) {
            WriteSample(out, targetBits, outLeft);
            out += targetSample;
            if (targetChannels == 2) {
                WriteSample(out, targetBits, outRight);
                out += targetSample;
            }
        }
    }
    return static_cast<DWORD>(out - destination);
}
