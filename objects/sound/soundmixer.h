// The software mixer: every playing wave sound is read, converted to the output format with
// its volumes and added into the buffers of the one program-wide output player. The first
// sound to play opens the output and fills every buffer; each finished buffer refills one; a
// sound that starts while others play is mixed into the queued buffers; pausing or stopping
// one while others play mixes the queued buffers again without it; the last to end closes the
// output. At most four sounds are heard at once; others keep time silently.
#pragma once

#include "objects/sound/waveformat.h"

class WWavePlayer;
class WWaveObject;

// Codes of opening the output.
enum : int {
    SND_OUTPUT_OK = 0,
    SND_OUTPUT_NOT_OPENED = 2,
    SND_OUTPUT_NO_MEMORY = 8,
};

// The most sounds heard in one buffer.
constexpr int SND_MAX_AUDIBLE = 4;

// The program-wide output player (made at first use).
WWavePlayer& SndOutputPlayer();
// Sounds playing on all devices.
int SndPlayingCount();
// When set the output format follows the registered sounds instead of the device settings;
// stored with every sound (the last one loaded sets it).
DWORD SndGetAdaptFormat();
void SndSetAdaptFormat(DWORD flag);

// 0 or SND_OUTPUT_... .
int SndOpenOutput(LONG deviceNumber);
void SndCloseOutput();
// The refill: one pass per buffer that may be queued.
void SndFillBuffers();
// Mixes every queued buffer again from the sounds' queue cursors.
void SndRemixQueued();
// The largest bits, channels and rate of all registered sounds, from 8-bit stereo 11025 Hz.
void SndComputeOutputFormat(WaveFormatInfo& format);

// Settings of a registered device (a number below 0: the output player itself), limited and
// negotiated as the player does; nothing for an unregistered number.
void SndSetDeviceSettings(LONG deviceNumber, WaveFormatInfo& format, DWORD bufferTime, DWORD bufferCount, DWORD lead);
// Settings of a registered device (a number below 0: the output player); 0 for an unregistered
// number, whose format record stays as it was.
void SndGetDeviceFormat(WaveFormatInfo& format, LONG deviceNumber);
LONG SndGetDeviceBits(LONG deviceNumber);
LONG SndGetDeviceChannels(LONG deviceNumber);
LONG SndGetDeviceRate(LONG deviceNumber);
DWORD SndGetBufferTime(LONG deviceNumber);
DWORD SndGetBufferCount(LONG deviceNumber);
DWORD SndGetLead(LONG deviceNumber);

// Closes the output, frees the player and forgets the playing count (for tests that change the
// audio driver; no sound may be registered).
void SndShutdown();
