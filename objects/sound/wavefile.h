// A sound held as a RIFF WAVE file of PCM samples: reading the header, writing a new file,
// the conversions between bytes and milliseconds and the 16-bit selection rules.
#pragma once

#include "objects/sound/soundfile.h"
#include "objects/sound/waveformat.h"

#include <memory>

// Every time the object reports is capped one millisecond short of 24 hours.
constexpr DWORD WAVE_MAX_TIME = 86399999;
// Size of the header this program writes.
constexpr DWORD WAVE_HEADER_SIZE = 44;

class WWaveFileObject : public WSoundFileObject {
    DECLARE_SERIAL(WWaveFileObject)
public:
    // An object without a file, default format (used when loading).
    WWaveFileObject() = default;
    // Reads the header of a file (block 0: a plain file by name) and selects the whole sound;
    // the error field tells whether that worked.
    WWaveFileObject(const std::string& name, int block, DWORD dataOffset);
    // An empty sound of the format (null: 8-bit mono 11025 Hz) in a new temporary block.
    explicit WWaveFileObject(const WaveFormatInfo* format);
    // A copy of the source's bytes, format and selection.
    WWaveFileObject(const WWaveFileObject& source) = default;

    const WaveFormatInfo& GetFormat() const { return format; }
    DWORD GetHeaderSize() const { return headerSize; }

    DWORD GetDataSize() const override { return format.byteCount; }
    DWORD GetDataTime() const { return format.time; }
    // 1 for 8 or 16 bits, 1 or 2 channels at 11025, 22050 or 44100 Hz.
    int IsFormatSupported() const;

    // offset counts from the first sample byte; 16-bit data is kept on 2-byte boundaries.
    int SetSelection(DWORD offset, DWORD length) override;
    int SetSelectionTime(DWORD startMs, DWORD endMs);
    DWORD GetSelectionStartTime() const;
    DWORD GetSelectionEndTime() const;
    // Time of the cursor (0 the current one) from the selection start.
    DWORD GetCursorTime(int id = 0);
    // The selection played passesLeft + 1 times; WAVE_MAX_TIME while looping forever.
    DWORD GetTotalTime() const;
    // The time the cursor has still to play (WAVE_MAX_TIME while looping forever; the
    // unchecked form reckons the span all the same) and the time it has played (0 while looping
    // forever), from GetSpanSize and GetPlayedSize.
    DWORD GetSpanTime(int id);
    DWORD GetSpanTimeUnchecked(int id);
    DWORD GetPlayedTime(int id);

    // A new object in a new block in which the selection's bytes are replaced by the given
    // ones, which stay selected there; after a deletion this object selects as many bytes from
    // its first sample as the result holds. A result whose GetDataEnd is 0 (no byte
    // written) means the copy failed.
    std::unique_ptr<WWaveFileObject> ReplaceSelection(const void* bytes, DWORD length);
    // A full copy in a new block with the same selection, or null when copying failed.
    std::unique_ptr<WWaveFileObject> Duplicate();
    // A new object in a new block holding the samples from the current cursor on in the
    // nearest supported format (8 or 16 bits, 1 or 2 channels, 11025, 22050 or 44100 Hz); null
    // when memory or a block could not be had.
    std::unique_ptr<WWaveFileObject> ConvertToSupported();

    // Stored as the total size (u32) and the sound file part; loading puts the bytes into a
    // new temporary block and reads the header from them, keeping the stored selection inside
    // the sound.
    void Serialize(CArchive& ar) override;

    // Reads the RIFF header from dataStart. 0, or 1 with the error field set.
    int ReadHeader(int resetSelection);
    // Writes the 44-byte header of n sample bytes into a new temporary block and leaves the
    // handle open at the first sample byte. 0, or 1 with the error field set.
    int CreateWaveFile(const WaveFormatInfo* format, DWORD n);

private:
    // Milliseconds of a byte count, truncated and capped at WAVE_MAX_TIME.
    DWORD BytesToTime(double bytes) const;

    DWORD headerSize = WAVE_HEADER_SIZE;
    WaveFormatInfo format;
};
