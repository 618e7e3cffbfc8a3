#include "objects/sound/waveformat.h"

DWORD WaveTruncate(double value)
{
    if (!(value > 0.0))
        return 0;
    return value >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<DWORD>(value);
}

WaveFormatInfo::WaveFormatInfo(LONG bitsPerSample, LONG channelCount, LONG samplesPerSecond)
    : bits(bitsPerSample), channels(channelCount), rate(samplesPerSecond)
{
    ComputeRatios();
}

void WaveFormatInfo::ComputeRatios()
{
    // 64-bit product: the fields of a read header are only checked against zero.
    const long long product = static_cast<long long>(bits) * channels * rate;
    bytesPerMs = static_cast<double>(product) * 0.000125;
    rateRatio = static_cast<LONG>(product / 88200);
}

void WaveFormatInfo::ComputeTime()
{
    ComputeRatios();
    time = bytesPerMs > 0.0 ? WaveTruncate(byteCount / bytesPerMs) : 0;
}

void WaveFormatInfo::ComputeBytes()
{
    ComputeRatios();
    byteCount = WaveTruncate(time * bytesPerMs);
}

bool WaveFormatInfo::SameFormat(const WaveFormatInfo& other) const
{
    return bits == other.bits && channels == other.channels && rate == other.rate;
}
