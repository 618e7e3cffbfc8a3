// The portable font resource layout shared by the font recorder (its writer) and the font
// resource player (its reader). All multi-byte integers are big-endian; offsets in the header,
// the directory and the logical font records count from the resource's first byte, glyph
// program offsets from the start of the glyph program string section.
//
// In order, with no gaps: the 54-byte header, the logical font directory (u16 count, then u16
// size and u24 offset per logical font), the logical font records, the physical font records
// (each followed by its bitmap character tables), the glyph program strings, and the 8-byte
// trailer (u24 total size, "$PFR$").
#pragma once

#include <cstddef>
#include <cstdint>

namespace pfr {

constexpr uint16_t kVersion = 3;
constexpr uint16_t kSecondSignature = 0x0D0A;
constexpr uint32_t kHeaderSize = 54;
constexpr uint32_t kTrailerSize = 8;
constexpr uint32_t kMaxPiece = 32767; // the largest piece handed to an output procedure or read at once

// Header fields (byte offsets).
enum HeaderField : uint32_t {
    kHdrVersion = 4,
    kHdrSecondSignature = 6,
    kHdrHeaderSize = 8,
    kHdrDirectorySize = 10,
    kHdrDirectoryOffset = 12,
    kHdrLargestLogical = 14,
    kHdrLogicalSize = 16,
    kHdrLogicalOffset = 19,
    kHdrLargestPhysicalLow = 22,
    kHdrPhysicalSize = 24,
    kHdrPhysicalOffset = 27,
    kHdrLargestGlyphProgram = 30,
    kHdrGlyphSize = 32,
    kHdrGlyphOffset = 35,
    kHdrLargestBlueCount = 38,
    kHdrLargestXControls = 39,
    kHdrLargestYControls = 40,
    kHdrLargestPhysicalHigh = 41,
    kHdrBitmapFlags = 42,
    kHdrLargestBitmapTable = 43,
    kHdrLargestTableSet = 46,
    kHdrLargestPhysicalWithTables = 49,
    kHdrPhysicalFontCount = 52,
};

// Logical font flags.
constexpr uint8_t kLogStroked = 0x04;
constexpr uint8_t kLogStrokeTwoBytes = 0x08;
constexpr uint8_t kLogEmboldened = 0x10;
constexpr uint8_t kLogBoldTwoBytes = 0x20;

// Physical font flags.
constexpr uint8_t kPhysVertical = 0x01;
constexpr uint8_t kPhysTwoByteCodes = 0x02;
constexpr uint8_t kPhysProportional = 0x04;
constexpr uint8_t kPhysAsciiStored = 0x08;
constexpr uint8_t kPhysTwoByteSizes = 0x10;
constexpr uint8_t kPhysThreeByteOffsets = 0x20;
constexpr uint8_t kPhysNoDifferingAscii = 0x40;
constexpr uint8_t kPhysExtraItems = 0x80;

// Extra item types of a physical font.
constexpr uint8_t kItemBitmapSizes = 1;
constexpr uint8_t kItemFontId = 2;

// Glyph program strings: the first byte's bit 7 marks a compound glyph.
constexpr uint8_t kCompound = 0x80;
constexpr uint8_t kCountsPacked = 0x04;
constexpr uint8_t kXCountByte = 0x01;
constexpr uint8_t kYCountByte = 0x02;
constexpr int kMaxControls = 20;
constexpr int kMaxCompoundElements = 63;

// Instructions (high nibble, or the whole byte for the end).
constexpr uint8_t kOpEnd = 0x00;
constexpr uint8_t kOpLine = 0x10;
constexpr uint8_t kOpHLine = 0x20;
constexpr uint8_t kOpVLine = 0x30;
constexpr uint8_t kOpMoveHole = 0x40;
constexpr uint8_t kOpMoveOuter = 0x50;
constexpr uint8_t kOpHVCurve = 0x60;
constexpr uint8_t kOpVHCurve = 0x70;
constexpr uint8_t kOpCurve = 0x80;
constexpr int kMaxDepth = 7;

// Point argument formats (x in bits 0-1, y in bits 2-3 of a nibble).
enum PointFormat : uint8_t { kFmtControl = 0, kFmtAbsolute = 1, kFmtDelta = 2, kFmtSame = 3 };

inline uint32_t Get16(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 8 | p[1];
}
inline uint32_t Get24(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}
inline int32_t GetS16(const uint8_t* p)
{
    return static_cast<int16_t>(Get16(p));
}
inline int32_t GetS24(const uint8_t* p)
{
    const uint32_t v = Get24(p);
    return static_cast<int32_t>(v & 0x800000 ? v | 0xFF000000u : v);
}

// Auxiliary data: sub-records of a u16 length (with the 4-byte head), a u16 type and a body,
// ended by a zero length.
constexpr uint16_t kAuxFaceName = 1; // the face name, zero-terminated
constexpr uint16_t kAuxMetrics = 2;  // 32 bytes of text metrics
// The body of the first sub-record of a type, bounded by the data; false when there is none.
inline bool FindAuxRecord(const uint8_t* aux, uint32_t size, uint16_t type, const uint8_t** body, uint32_t* bodySize)
{
    uint32_t at = 0;
    while (aux && at + 4 <= size) {
        const uint32_t length = Get16(aux + at);
        if (length < 4 || length > size - at)
            return false;
        if (Get16(aux + at + 2) == type) {
            *body = aux + at + 4;
            *bodySize = length - 4;
            return true;
        }
        at += length;
    }
    return false;
}

} // namespace pfr
