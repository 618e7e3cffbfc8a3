// The binary metafile's container: chunk kinds and their four-character codes, record types
// and the result codes shared by the metafile's writers and readers.
#pragma once

#include "platform/system/mmio.h"

#include <cstdint>

// Result codes of the metafile code.
enum ZmfResult : int {
    kZmfOk = 0,
    kZmfStopped = 50,
    kZmfBadArgument = 100,
    kZmfNoMemory = 201,
    kZmfNotStorable = 202,
    kZmfWriteFailed = 301,
    kZmfUnreadable = 350,
    kZmfNoTranslation = 353,
    kZmfMisused = 356,
};

// Kind numbers by which writers and readers name chunks; ZmfChunkCode gives the code written.
enum ZmfChunkId : int {
    kZmfChunkForm = 10,
    kZmfChunkForm2 = 11,
    kZmfChunkHeader = 50,
    kZmfChunkInfo = 75,
    kZmfChunkKeywords = 76,
    kZmfChunkComment = 77,
    kZmfChunkImage = 101,
    kZmfChunkImageInfo = 102,
    kZmfChunkImageData = 103,
    kZmfChunkImageMask = 104,
    kZmfChunkColourProfile = 110,
    kZmfChunkProcedure = 200,
    kZmfChunkProcContent = 211,
    kZmfChunkProcVector = 212,
    kZmfChunkRegion = 213,
    kZmfChunkPage = 300,
    kZmfChunkRef = 600,
    kZmfChunkRefBitmaps = 605,
    kZmfChunkArrowheads = 606,
    kZmfChunkFonts = 607,
    kZmfChunkRefDisk = 608,
    kZmfChunkRefList = 614,
    kZmfChunkOutlines = 615,
    kZmfChunkOutlineKinds = 616,
    kZmfChunkArrowPairs = 617,
    kZmfChunkScreens = 618,
    kZmfChunkPens = 619,
    kZmfChunkDashes = 620,
    kZmfChunkColours = 621,
    kZmfChunkIndex = 700,
    kZmfChunkMasterIndex = 701,
    kZmfChunkPageIndex = 702,
    kZmfChunkLayerIndexReserved = 703,
    kZmfChunkProcIndex = 704,
    kZmfChunkBitmapIndexReserved = 705,
    kZmfChunkArrowIndexReserved = 706,
    kZmfChunkFontIndexReserved = 707,
    kZmfChunkEmbeddedIndex = 708,
    kZmfChunkLayerIndex = 709,
    kZmfChunkTableIndex = 800,
    kZmfChunkPreview = 900,
    kZmfChunkExtent = 901,
};

// Record types, stored as a signed 16-bit number (negated in compact files).
enum ZmfRecordType : int16_t {
    kZmfRecNull = 0,
    kZmfRecMeta = 1,
    kZmfRecComment = 2,
    kZmfRecSetThumbnail = 3,
    kZmfRecBeginPage = 9,
    kZmfRecEndPage = 10,
    kZmfRecBeginLayer = 11,
    kZmfRecEndLayer = 12,
    kZmfRecBeginGroup = 13,
    kZmfRecEndGroup = 14,
    kZmfRecBeginList = 15,
    kZmfRecEndList = 16,
    kZmfRecBeginProcedure = 17,
    kZmfRecEndSection = 18,
    kZmfRecBeginTextStream = 20,
    kZmfRecEndTextStream = 21,
    kZmfRecBeginEmbedded = 22,
    kZmfRecEndEmbedded = 23,
    kZmfRecDrawChars = 65,
    kZmfRecEllipse = 66,
    kZmfRecPolyCurve = 67,
    kZmfRecRectangle = 68,
    kZmfRecDrawImage = 69,
    kZmfRecBeginTextObject = 70,
    kZmfRecEndTextObject = 71,
    kZmfRecBeginTextGroup = 72,
    kZmfRecEndTextGroup = 73,
    kZmfRecSetTextStyle = 74,
    kZmfRecSetCharStyle = 85,
    kZmfRecSimpleWideText = 86,
    kZmfRecAddClippingRegion = 88,
    kZmfRecRemoveLastClippingRegion = 89,
    kZmfRecClearClipping = 90,
    kZmfRecPushMappingMode = 91,
    kZmfRecPopMappingMode = 92,
    kZmfRecSetGlobalTransfo = 93,
    kZmfRecAddGlobalTransfo = 94,
    kZmfRecRestoreLastGlobalTransfo = 95,
    kZmfRecTextFrame = 98,
    kZmfRecBeginParagraph = 99,
    kZmfRecEndParagraph = 100,
    kZmfRecCharInfo = 101,
    kZmfRecCharacters = 102,
    kZmfRecPushTint = 103,
    kZmfRecPopTint = 104,
    kZmfRecJumpRelative = 110,
    kZmfRecJumpAbsolute = 111,
};

// The four-character code of a chunk kind; "err " for a number not in the table.
FOURCC ZmfChunkCode(int kind);

// True for the kinds whose chunk is a RIFF form or a LIST (the code then goes in the type).
bool ZmfChunkIsList(int kind);

// Flags of a CharInfo record: which of its values follow.
enum ZmfCharFlags : uint32_t {
    kZmfCharFont = 0x01,
    kZmfCharStyle = 0x02,
    kZmfCharSize = 0x04,
    kZmfCharAngle = 0x08,
    kZmfCharFill = 0x10,
    kZmfCharOutline = 0x20,
    kZmfCharFirstValue = 0x40,
    kZmfCharSecondValue = 0x80,
};

// The texture description of a type-11 fill (the bytes after its tile): a flag word, a
// 16-bit number, a 16-bit value, three names of 32 bytes, the count of parameter groups and
// the groups of four 16-bit values, as many as the description has room for.
// The character a paragraph's leader stops and decimal stops use when its style gives none
// other; a paragraph style without a leader field has this one.
constexpr int32_t kZmfDefaultLeaderChar = '.';

constexpr int kZmfTextureFlag = 0;
constexpr int kZmfTextureNumber = 4;
constexpr int kZmfTextureValue = 6;
constexpr int kZmfTextureNames = 8;
constexpr int kZmfTextureNameSize = 32;
constexpr int kZmfTextureGroupCount = 104;
constexpr int kZmfTextureGroups = 106;
constexpr int kZmfTextureGroupSize = 8;

// Form type, master index capacity and the last byte of a tagged field list.
constexpr int kZmfMasterIndexCapacity = 24;
constexpr uint8_t kZmfFieldListEnd = 255;
// Position of the header's data in the file: 12 bytes of RIFF header, 8 of chunk header.
constexpr int32_t kZmfHeaderDataOffset = 20;
constexpr int32_t kZmfHeaderSize = 180;
// Platform codes of the header.
constexpr int kZmfPlatformUnknown = 1;
constexpr int kZmfPlatformWindows = 2;
constexpr int kZmfPlatformMacintosh = 4;
