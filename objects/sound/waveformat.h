// The PCM format record of the sound engine: sample size, channels and rate together with a
// byte count and the matching time in milliseconds.
#pragma once

#include "platform/system/types.h"

// A non-negative double truncated into 32 bits; larger values stop at 0xFFFFFFFF.
DWORD WaveTruncate(double value);

struct WaveFormatInfo {
    LONG bits = 8;
    LONG channels = 1;
    LONG rate = 11025;
    DWORD byteCount = 0;
    DWORD time = 0;
    // bits x channels x rate / 8000.
    double bytesPerMs = 11.025;
    // (bits x channels x rate) / 88200: 1 for 8-bit mono 11025 Hz, 16 for 16-bit stereo 44100 Hz.
    LONG rateRatio = 1;

    WaveFormatInfo() = default;
    WaveFormatInfo(LONG bitsPerSample, LONG channelCount, LONG samplesPerSecond);

    // Recomputes bytesPerMs and rateRatio from the three format fields.
    void ComputeRatios();
    // time = byteCount / bytesPerMs, truncated (0 for a format without bytes per millisecond).
    void ComputeTime();
    // byteCount = time x bytesPerMs, truncated.
    void ComputeBytes();

    // Same bits, channels and rate.
    bool SameFormat(const WaveFormatInfo& other) const;
    // Bytes of one frame (one sample of every channel) for 8- and 16-bit data.
    LONG BytesPerFrame() const { return bits / 8 * channels; }
};
