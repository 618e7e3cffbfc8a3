#include "objects/waveformat.h"

namespace {

// A non-negative double truncated into 32 bits; larger values stop at the top.
DWORD TruncateToDword(double value)
{
    return value >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<DWORD>(value);
}

} // namespace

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
    time = bytesPerMs > 0.0 ? TruncateToDword(byteCount / bytesPerMs) : 0;
}

void WaveFormatInfo::ComputeBytes()
{
    ComputeRatios();
    byteCount = TruncateToDword(time * bytesPerMs);
}

bool WaveFormatInfo::SameFormat(const WaveFormatInfo& other) const
{
    return bits == other.bits && channels == other.channels && rate == other.rate;
}
