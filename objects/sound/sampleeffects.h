// Effects on the samples of a selection copied into a buffer: silence, amplify, reverse, fade
// and echo. They work in place on one-channel 8-bit (unsigned, silence 128) or 16-bit (signed,
// silence 0) samples in integer arithmetic; results are clamped to the sample range.
//
// Each returns SND_EFFECT_APPLIED when the samples were changed and the selection is to be
// replaced by the buffer; SND_EFFECT_NONE when there was nothing to change (no sample, or an
// echo delay not shorter than the buffer), so no edit is to be made; for any other sample
// size the bits per sample, and for 8 or 16 bits with more than one channel the channel count,
// leaving the buffer as it was.
#pragma once

#include "objects/sound/waveformat.h"

enum : int {
    SND_EFFECT_NONE = 0,
    SND_EFFECT_APPLIED = 1,
};

int SndSilence(BYTE* samples, DWORD byteCount, const WaveFormatInfo& format);
// Every sample times percent div 100 around silence.
int SndAmplify(BYTE* samples, DWORD byteCount, const WaveFormatInfo& format, LONG percent);
int SndReverse(BYTE* samples, DWORD byteCount, const WaveFormatInfo& format);
// Scales by a level moving from fromPercent toward toPercent over the buffer. Fade in with p
// is (p, 100), fade out (100, p).
int SndFade(BYTE* samples, DWORD byteCount, const WaveFormatInfo& format, LONG fromPercent, LONG toPercent);
// Adds half of the sample delayMs x rate div 1000 samples earlier to every sample, working
// forward so that echoes repeat at half the level each time.
int SndEcho(BYTE* samples, DWORD byteCount, const WaveFormatInfo& format, DWORD delayMs, DWORD rate);
