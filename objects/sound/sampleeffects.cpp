#include "objects/sound/sampleeffects.h"

#include <cmath>

namespace {

// Samples of a buffer of 8- or 16-bit data as signed values around silence 0.
class SampleAccess {
public:
    SampleAccess(BYTE* samples, LONG bits) : m_samples(samples), m_wide(bits == 16) {}

    LONG Get(DWORD i) const
    {
        if (!m_wide)
            return static_cast<LONG>(m_samples[i]) - 128;
        const BYTE* p = m_samples + static_cast<size_t>(i) * 2;
        return static_cast<SHORT>(static_cast<WORD>(p[0] | (p[1] << 8)));
    }

    // Stores a value around silence, clamped to the sample range.
    void Set(DWORD i, long long value)
    {
        if (!m_wide) {
            const long long stored = value + 128;
            m_samples[i] = static_cast<BYTE>(stored < 0 ? 0 : stored > 255 ? 255 : stored);
            return;
        }
        const long long clamped = value < -32768 ? -32768 : value > 32767 ? 32767 : value;
        BYTE* p = m_samples + static_cast<size_t>(i) * 2;
        p[0] = static_cast<BYTE>(clamped & 0xFF);
        p[1] = static_cast<BYTE>((clamped >> 8) & 0xFF);
    }

    void Swap(DWORD i, DWORD j)
    {
        const LONG a = Get(i);
        Set(i, Get(j));
        Set(j, a);
    }

    // The sample scaled by level percent (truncating toward zero).
    void Scale(DWORD i, long long level) { Set(i, Get(i) * level / 100); }

private:
    BYTE* m_samples;
    bool m_wide;
};

// The common check of every effect: the result for a format the effects do not handle, or 0
// with the number of samples in *count.
int CheckFormat(DWORD byteCount, const WaveFormatInfo& format, DWORD* count)
{
    if (format.bits != 8 && format.bits != 16)
        return format.bits;
    if (format.channels > 1)
        return format.channels;
    *count = byteCount / static_cast<DWORD>(format.bits / 8);
    return 0;
}

} // namespace

int SndSilence(BYTE* samples, DWORD byteCount, const WaveFormatInfo& format)
{
    DWORD n = 0;
    if (const int refused = CheckFormat(byteCount, format, &n))
        return refused;
    SampleAccess buffer(samples, format.bits);
    for (DWORD i = 0; i < n; ++i)
        buffer.Set(i, 0);
    return n ? SND_EFFECT_APPLIED : SND_EFFECT_NONE;
}

int SndAmplify(BYTE* samples, DWORD byteCount, const WaveFormatInfo& format, LONG percent)
{
    DWORD n = 0;
    if (const int refused = CheckFormat(byteCount, format, &n))
        return refused;
    SampleAccess buffer(samples, format.bits);
    for (DWORD i = 0; i < n; ++i)
        buffer.Scale(i, percent);
    return n ? SND_EFFECT_APPLIED : SND_EFFECT_NONE;
}

int SndReverse(BYTE* samples, DWORD byteCount, const WaveFormatInfo& format)
{
    DWORD n = 0;
    if (const int refused = CheckFormat(byteCount, format, &n))
        return refused;
    SampleAccess buffer(samples, format.bits);
    for (DWORD i = 0; i < n / 2; ++i)
        buffer.Swap(i, n - 1 - i);
    return n ? SND_EFFECT_APPLIED : SND_EFFECT_NONE;
}

int SndFade(BYTE* samples, DWORD byteCount, const WaveFormatInfo& format, LONG fromPercent, LONG toPercent)
{
    DWORD n = 0;
    if (const int refused = CheckFormat(byteCount, format, &n))
        return refused;
    if (n == 0)
        return SND_EFFECT_NONE;
    SampleAccess buffer(samples, format.bits);
    const bool up = toPercent > fromPercent;
    const double span = up ? static_cast<double>(toPercent) - fromPercent + 1 : static_cast<double>(toPercent) - fromPercent - 1;
    const double d = span / n;
    double acc = 0.0;
    if (std::fabs(d) <= 1.0) {
        // At least as many samples as percent steps: the level holds for runs of samples.
        long long run = 0;
        long long level = fromPercent;
        for (DWORD i = 0; i < n; ++i) {
            if (run == 0) {
                const double t = std::floor(acc + (up ? 1.0 : -1.0));
                run = static_cast<long long>(std::ceil((t - acc) / d));
                if (run < 1)
                    run = 1;
                level = fromPercent + static_cast<long long>(std::floor(acc));
                acc += static_cast<double>(run) * d;
            }
            buffer.Scale(i, level);
            --run;
        }
    } else {
        for (DWORD i = 0; i < n; ++i) {
            const long long level = fromPercent + static_cast<long long>(up ? std::ceil(acc) : std::floor(acc));
            acc += d;
            buffer.Scale(i, level);
        }
    }
    return SND_EFFECT_APPLIED;
}

int SndEcho(BYTE* samples, DWORD byteCount, const WaveFormatInfo& format, DWORD delayMs, DWORD rate)
{
    DWORD n = 0;
    if (const int refused = CheckFormat(byteCount, format, &n))
        return refused;
    const unsigned long long delay = static_cast<unsigned long long>(delayMs) * rate / 1000;
    if (delay >= n)
        return SND_EFFECT_NONE;
    SampleAccess buffer(samples, format.bits);
    const DWORD step = static_cast<DWORD>(delay);
    for (DWORD i = 0; i + step < n; ++i)
        buffer.Set(i + step, static_cast<long long>(buffer.Get(i + step)) + buffer.Get(i) / 2);
    return SND_EFFECT_APPLIED;
}
