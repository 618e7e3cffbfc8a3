// The integer sample converter: 8/16-bit, one or two channels, rates related by whole factors,
// with a volume and a source channel for each output side.
#pragma once

#include "objects/sound/waveformat.h"

// One output side: volume in percent and the source channel (1 left, 2 right) it reads.
struct SoundChannelPair {
    DWORD volume = 100;
    LONG channel = 1;
};

// Converts n source bytes from the source format into the destination in the target format.
// Every computed output frame is written target rate div source rate times, and the source
// advances by source rate div target rate frames per computed frame. Returns the destination
// byte count: n x target rate ratio div source rate ratio for whole frames.
DWORD SndConvertSamples(const BYTE* source, BYTE* destination, DWORD n, const WaveFormatInfo& sourceFormat,
    const WaveFormatInfo& targetFormat, const SoundChannelPair& left, const SoundChannelPair& right);

// The stages that bring PCM data of any layout to a supported one; each takes m bytes of whole
// source frames and returns the bytes written. Samples wider than a byte are signed
// little-endian in the fewest whole bytes that hold them (valid bits at the top), samples of a
// byte or less unsigned around 128.

// To 8 or 16 bits per sample, keeping the top bits of each sample.
DWORD SndConvertWidth(const BYTE* source, BYTE* destination, DWORD m, LONG sourceBits, LONG targetBits);
// To two channels of 8 or 16 bits: one channel goes to both sides; of more, the odd-numbered
// channels are averaged into the left side and the even-numbered ones into the right.
DWORD SndConvertChannels(const BYTE* source, BYTE* destination, DWORD m, LONG bits, LONG sourceChannels);
// Fills targetBytes of frames (bits x channels) at the target rate from m bytes at the source
// rate: a higher rate interpolates linearly between neighbouring frames, a lower one takes
// every step-th frame carrying the fraction; once the source runs out its last frame repeats
// (silence when there is none).
DWORD SndConvertRate(const BYTE* source, BYTE* destination, DWORD m, DWORD targetBytes, LONG bits, LONG channels,
    LONG sourceRate, LONG targetRate);
