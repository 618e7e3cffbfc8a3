#include "objects/sound/samplecvt.h"

#include <algorithm>
#include <cmath>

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

namespace {

LONG ContainerBytes(LONG bits)
{
    return (bits + 7) / 8;
}

// A sample of any container size as a signed value in the top bits of 32.
LONG UnpackSample(const BYTE* p, LONG container)
{
    if (container == 1)
        return static_cast<LONG>((static_cast<DWORD>(p[0]) - 128u) << 24);
    DWORD value = 0;
    for (LONG i = 0; i < container && i < 4; ++i)
        value |= static_cast<DWORD>(p[container - 1 - i]) << (24 - 8 * i);
    return static_cast<LONG>(value);
}

void PackSample(BYTE* p, LONG bits, LONG top)
{
    if (bits == 8)
        p[0] = static_cast<BYTE>((top >> 24) + 128);
    else
        WriteSample(p, 16, top >> 16);
}

} // namespace

DWORD SndConvertWidth(const BYTE* source, BYTE* destination, DWORD m, LONG sourceBits, LONG targetBits)
{
    const LONG from = ContainerBytes(sourceBits);
    const LONG to = targetBits / 8;
    const DWORD count = m / static_cast<DWORD>(from);
    for (DWORD i = 0; i < count; ++i)
        PackSample(destination + static_cast<size_t>(i) * to, targetBits, UnpackSample(source + static_cast<size_t>(i) * from, from));
    return count * static_cast<DWORD>(to);
}

DWORD SndConvertChannels(const BYTE* source, BYTE* destination, DWORD m, LONG bits, LONG sourceChannels)
{
    const LONG size = bits / 8;
    const DWORD frames = m / static_cast<DWORD>(size * sourceChannels);
    for (DWORD f = 0; f < frames; ++f) {
        const BYTE* frame = source + static_cast<size_t>(f) * size * sourceChannels;
        long long sums[2] = {0, 0};
        LONG counts[2] = {0, 0};
        for (LONG c = 0; c < sourceChannels; ++c) {
            sums[c & 1] += ReadSample(frame, bits, c);
            ++counts[c & 1];
        }
        for (LONG side = 0; side < 2; ++side) {
            const LONG value = counts[side] ? static_cast<LONG>(sums[side] / counts[side]) : static_cast<LONG>(sums[0] / counts[0]);
            WriteSample(destination + (static_cast<size_t>(f) * 2 + side) * size, bits, value);
        }
    }
    return frames * static_cast<DWORD>(size * 2);
}

DWORD SndConvertRate(const BYTE* source, BYTE* destination, DWORD m, DWORD targetBytes, LONG bits, LONG channels,
    LONG sourceRate, LONG targetRate)
{
    const LONG size = bits / 8;
    const DWORD frameBytes = static_cast<DWORD>(size * channels);
    const DWORD sourceFrames = m / frameBytes;
    const DWORD targetFrames = targetBytes / frameBytes;
    DWORD out = 0;
    auto frameAt = [&](DWORD f) { return source + static_cast<size_t>(f) * frameBytes; };
    auto emit = [&](const BYTE* frame) {
        if (out < targetFrames)
            std::copy(frame, frame + frameBytes, destination + static_cast<size_t>(out++) * frameBytes);
    };
    const double ratio = static_cast<double>(targetRate) / sourceRate;
    double carry = 0.0;
    if (ratio > 1.0) {
        for (DWORD f = 0; f + 1 < sourceFrames && out < targetFrames; ++f) {
            const DWORD k = static_cast<DWORD>(ratio + carry);
            carry = ratio + carry - k;
            for (DWORD j = 0; j < k && out < targetFrames; ++j) {
                BYTE* frame = destination + static_cast<size_t>(out++) * frameBytes;
                for (LONG c = 0; c < channels; ++c) {
                    const double s = ReadSample(frameAt(f), bits, c);
                    const double next = ReadSample(frameAt(f + 1), bits, c);
                    WriteSample(frame + c * size, bits, static_cast<LONG>(std::floor(s + (next - s) / k * j + 0.5)));
                }
            }
        }
    } else {
        const double step = static_cast<double>(sourceRate) / targetRate;
        DWORD f = 0;
        while (f < sourceFrames && out < targetFrames) {
            emit(frameAt(f));
            const DWORD advance = static_cast<DWORD>(step + carry);
            carry = step + carry - advance;
            f += advance;
        }
    }
    if (sourceFrames > 0) {
        while (out < targetFrames)
            emit(frameAt(sourceFrames - 1));
    }
    BYTE* rest = destination + static_cast<size_t>(out) * frameBytes;
    std::fill(rest, destination + targetBytes, static_cast<BYTE>(bits == 8 ? 128 : 0));
    return targetBytes;
}
