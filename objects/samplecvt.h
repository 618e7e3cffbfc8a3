// The integer sample converter: 8/16-bit, one or two channels, rates related by whole factors,
// with a volume and a source channel for each output side.
#pragma once

#include "objects/waveformat.h"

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
