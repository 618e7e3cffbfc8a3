// TextAttrSet and CharAttrRecord: the two records that carry every attribute of text.
//
// TextAttrSet is a complete (resolved) or partial (request) set of character and paragraph
// attributes with two words of marks that say which attributes it defines. CharAttrRecord holds
// the character attributes in which a run of characters differs from its paragraph's style;
// each paragraph keeps a table of them (text/charrecordtable.h).
//
// Memory and stored forms. Both records keep their stored field order in memory, but their fill
// and outline fields are real pointers, which are 8 bytes here while the stored layouts give
// them 4-byte slots. So the in-memory structs are never copied byte-wise into a stored form:
// every stored form goes through TxtAttrSetToBytes/TxtAttrSetFromBytes and
// CharRecordToBytes/CharRecordFromBytes, which place each field at its stored offset. Pointer
// slots are written as zero and read as "no handle"; the handles travel separately in the
// streams, after the record that names them, and their readers attach them.
#pragma once

#include "platform/system/types.h"

#include <cstddef>
#include <cstdint>

class WFillHandle;
class WOutlineHandle;

// Bits of TextAttrSet::marks.
constexpr DWORD kTxtMarkFill = 1u << 0;
constexpr DWORD kTxtMarkOutline = 1u << 1;
constexpr DWORD kTxtMarkFont = 1u << 2;
constexpr DWORD kTxtMarkFace = 1u << 3;       // style word bits 0-17
constexpr DWORD kTxtMarkUnderline = 1u << 4;  // style word bits 18-20
constexpr DWORD kTxtMarkOverline = 1u << 5;   // style word bits 21-23
constexpr DWORD kTxtMarkStrike = 1u << 6;     // style word bits 24-26
constexpr DWORD kTxtMarkPosition = 1u << 7;   // style word bits 27-28
constexpr DWORD kTxtMarkCapitals = 1u << 8;   // style word bits 29-30
constexpr DWORD kTxtMarkStyleBit31 = 1u << 9; // style word bit 31
constexpr DWORD kTxtMarkSize = 1u << 10;
constexpr DWORD kTxtMarkRotation = 1u << 11;
constexpr DWORD kTxtMarkHorzOffset = 1u << 12;
constexpr DWORD kTxtMarkVertOffset = 1u << 13;
constexpr DWORD kTxtMarkAlignment = 1u << 14;
constexpr DWORD kTxtMarkLetterSpacing = 1u << 15;
constexpr DWORD kTxtMarkWideSpacing = 1u << 16;
constexpr DWORD kTxtMarkWordSpacing = 1u << 17;
constexpr DWORD kTxtMarkLineSpacing = 1u << 18;
constexpr DWORD kTxtMarkSpaceBefore = 1u << 19;
constexpr DWORD kTxtMarkSpaceAfter = 1u << 20;
constexpr DWORD kTxtMarkSpacingUnit = 1u << 21;
constexpr DWORD kTxtMarkMaxLetterSpacing = 1u << 22;
constexpr DWORD kTxtMarkMinWordSpacing = 1u << 23;
constexpr DWORD kTxtMarkMaxWordSpacing = 1u << 24;
constexpr DWORD kTxtMarkTabs = 1u << 25;
constexpr DWORD kTxtMarkBullet = 1u << 26;
constexpr DWORD kTxtMarkBulletIndent = 1u << 27;
constexpr DWORD kTxtMarkRightIndent = 1u << 28;
constexpr DWORD kTxtMarkFirstIndent = 1u << 29;
constexpr DWORD kTxtMarkLeftIndent = 1u << 30;
constexpr DWORD kTxtMarkHyphenation = 1u << 31;

// Groups that are copied, stored in a style and inherited as one unit.
constexpr DWORD kTxtMarksStyleWord = 0x000003F8u; // marks 3-9
constexpr DWORD kTxtMarksFontBlock = 0x000007FCu; // marks 2-10
constexpr DWORD kTxtMarksOffsets = 0x00003800u;   // marks 11-13
constexpr DWORD kTxtMarksSpacing = 0x01FF8000u;   // marks 15-24
constexpr DWORD kTxtMarksIndents = 0x78000000u;   // marks 27-30
// The character attributes (marks 0-13) and the paragraph attributes (marks 14-31).
constexpr DWORD kTxtMarksCharacter = 0x00003FFFu;
constexpr DWORD kTxtMarksParagraph = ~kTxtMarksCharacter;

// Bits of TextAttrSet::marks2.
constexpr DWORD kTxtMarks2Effect = 1u << 0;
constexpr DWORD kTxtMarks2LineTable = 1u << 1;
constexpr DWORD kTxtMarks2Kerning = 1u << 2;
// Options of a partial set for rotation and the two offsets.
// Add the given value to the current one.
constexpr DWORD kTxtMarks2Relative = 1u << 3;
// Offsets given in world units, to be turned into percent of the size.
constexpr DWORD kTxtMarks2Absolute = 1u << 4;
// The paragraph attributes of the second mark word.
constexpr DWORD kTxtMarks2Paragraph = kTxtMarks2Effect | kTxtMarks2LineTable;

// Bit fields of a style word.
// Face: one bit of 0-17 (64 regular, 128 italic, 4096 bold, 8192 bold italic, ...).
constexpr DWORD kTxtStyleFace = 0x0003FFFFu;
constexpr DWORD kTxtStyleUnderline = 0x001C0000u; // bits 18-20
constexpr DWORD kTxtStyleOverline = 0x00E00000u;  // bits 21-23
constexpr DWORD kTxtStyleStrike = 0x07000000u;    // bits 24-26
// Bits 27-28: 0 normal, 1 superscript, 2 subscript.
constexpr DWORD kTxtStylePosition = 0x18000000u;
// Bits 29-30: 0 as typed, 1 small capitals, 2 and 3 capitals.
constexpr DWORD kTxtStyleCapitals = 0x60000000u;
constexpr DWORD kTxtStyleBit31 = 0x80000000u;

// Face bits of the common faces.
constexpr DWORD kTxtFaceRegular = 64;
constexpr DWORD kTxtFaceItalic = 128;
constexpr DWORD kTxtFaceBold = 4096;
constexpr DWORD kTxtFaceBoldItalic = 8192;

// The style word bits that one style-word mark (kTxtMarkFace .. kTxtMarkStyleBit31) names;
// 0 for any other mark.
DWORD TxtStyleFieldOfMark(DWORD mark);

// Bits of CharAttrRecord::flags.
constexpr DWORD kCharFont = 1u << 0;
constexpr DWORD kCharStyleWord = 1u << 1;
constexpr DWORD kCharSize = 1u << 2;
constexpr DWORD kCharRotation = 1u << 3;
constexpr DWORD kCharFill = 1u << 4;
constexpr DWORD kCharOutline = 1u << 5;
constexpr DWORD kCharHorzOffset = 1u << 6;
constexpr DWORD kCharVertOffset = 1u << 7;
constexpr DWORD kCharMeasureScratch = 1u << 8; // scratch mark of the measuring pass
constexpr DWORD kCharAttrFlags = 0xFFu;        // the flags that define attributes

constexpr int kTxtLineRecordCount = 12;
constexpr int kTxtMaxTabStops = 64;
constexpr int kTxtEffectWords = 13;

// A font block: the 32 bytes at offsets 16-47 of a set, and the bullet's font block.
struct TextFontBlock {
    LONG word0; // always 0
    LONG font;  // FontNumber
    LONG font2; // carried along with the block
    LONG font3;
    LONG size; // world units (points x 254000 / 72)
    DWORD styleWord;
    DWORD styleWord2; // carried along with the block
    DWORD styleWord3;
};

// One line record (underline, overline or strike-through bar). With unit 0 the offset and
// thickness are millionths of the point size, else world units. The offset is that of the bar's
// top edge from the baseline.
struct TextLineRecord {
    LONG unit;
    LONG offset;
    LONG thickness;
};

struct TextTabStop {
    LONG leader;
    LONG kind; // 0 left, 1 right, 2 centre, 3 decimal
    LONG position; // world units
};

// The complete attribute set. The fill and outline pointers of a resolved set are borrowed;
// whoever keeps a set keeps its own handle copies. Value-initialise (TextAttrSet{}) for the
// all-zero set.
struct TextAttrSet {
    DWORD marks;
    DWORD marks2;
    WFillHandle* fill;
    WOutlineHandle* outline;

    // Font block, stored at offsets 16-47.
    LONG fontBlockWord0;
    LONG font;
    LONG font2;
    LONG font3;
    LONG size;
    DWORD styleWord;
    DWORD styleWord2;
    DWORD styleWord3;

    LONG vertOffset; // percent of the size
    LONG horzOffset; // percent of the size
    LONG rotation;   // Angle, millionths of a degree
    DWORD alignment; // 0-5

    // Spacing, in millionths or in the spacing unit.
    LONG letterSpacing;
    LONG wideSpacing;
    LONG wordSpacing;
    LONG lineSpacing;
    LONG spaceBefore;
    LONG spaceAfter;
    LONG maxLetterSpacing;
    LONG minWordSpacing;
    LONG maxWordSpacing;
    LONG spacingUnit; // 0 proportional, 1 absolute, 2 proportional to the font size

    TextLineRecord lineTable[kTxtLineRecordCount];

    LONG kerning; // request value only, percent of the size

    SHORT tabCount;
    SHORT tabOption;
    WORD decimalTabChar;
    WORD tabSpare;
    TextTabStop tabStops[kTxtMaxTabStops];

    // Bullet block, stored at offsets 1028-1091.
    DWORD bulletOn;
    DWORD bulletFillKind;
    TextFontBlock bulletFont;
    LONG bulletVertOffset;
    LONG bulletHorzOffset;
    LONG bulletRotation;
    WFillHandle* bulletFill;
    WOutlineHandle* bulletOutline;
    WORD bulletChar;
    WORD bulletSpare;

    LONG bulletIndent;
    LONG rightIndent;
    LONG firstIndent;
    LONG leftIndent;

    DWORD hyphenate;
    DWORD hyphenateCaps;
    LONG hyphenMinWord;
    LONG hyphenMinBefore;
    LONG hyphenMinAfter;
    LONG hyphenZone;

    LONG effectBlock[kTxtEffectWords]; // on/off word and twelve words
};

// The set's own font block (offsets 16-47) as one record, and back.
TextFontBlock TxtGetFontBlock(const TextAttrSet& set);
void TxtSetFontBlock(TextAttrSet& set, const TextFontBlock& block);

// A run's character attributes where they differ from the paragraph's style. A field whose flag
// is clear has no meaning. A record with kCharFill or kCharOutline owns its handle copy.
struct CharAttrRecord {
    DWORD flags;
    LONG font;
    DWORD styleWord;
    LONG size;
    LONG rotation;
    WFillHandle* fill;
    WOutlineHandle* outline;
    LONG horzOffset; // percent of the size
    LONG vertOffset;
    // Metrics measured for the record's effective font, style and size.
    LONG capTop;
    LONG capBottom;
    LONG hyphenWidth;
    LONG spaceWidth;
    LONG decimalWidth;
    SHORT useCount; // cells plus permanent uses; <= 0 is a free slot
    WORD spare;
};

// Stored forms.
constexpr size_t kTextAttrSetStoredSize = 1184;
constexpr size_t kCharAttrRecordStoredSize = 60;

// Stored offsets of the pointer slots and the group slices that styles store.
constexpr size_t kTxtStoredFill = 8;
constexpr size_t kTxtStoredOutline = 12;
constexpr size_t kTxtStoredFontBlock = 16; // .. 47
constexpr size_t kTxtStoredOffsets = 48; // vertOffset, horzOffset, rotation .. 59
constexpr size_t kTxtStoredAlignment = 60;
constexpr size_t kTxtStoredSpacing = 64; // .. 103
constexpr size_t kTxtStoredLineTable = 104; // .. 247
constexpr size_t kTxtStoredKerning = 248;
constexpr size_t kTxtStoredTabs = 252; // .. 1027
constexpr size_t kTxtStoredBullet = 1028; // .. 1091
constexpr size_t kTxtStoredBulletFill = 1080;
constexpr size_t kTxtStoredBulletOutline = 1084;
constexpr size_t kTxtStoredIndents = 1092; // .. 1107
constexpr size_t kTxtStoredHyphenation = 1108; // .. 1131
constexpr size_t kTxtStoredEffect = 1132; // .. 1183
constexpr size_t kCharStoredFill = 20;
constexpr size_t kCharStoredOutline = 24;

// Writes the fields of the set that lie in the stored bytes [from, to) at their stored offsets
// into out (which covers the whole stored set; bytes outside the range are left alone). Pointer
// slots and spare words are written as zero. Ranges must start and end on field boundaries.
void TxtAttrSetSliceToBytes(const TextAttrSet& set, size_t from, size_t to, uint8_t* out);
// Reads the fields in the stored bytes [from, to) of data (the whole stored set) into the set;
// pointer fields in the range become null, fields outside it are left alone.
void TxtAttrSetSliceFromBytes(const uint8_t* data, size_t from, size_t to, TextAttrSet& set);

// The whole set: out/data hold kTextAttrSetStoredSize bytes. Reading gives a set whose four
// handle pointers are null.
void TxtAttrSetToBytes(const TextAttrSet& set, uint8_t* out);
void TxtAttrSetFromBytes(const uint8_t* data, TextAttrSet& set);

// The 60 stored bytes of a record, with zero fill and outline slots; reading gives null handles
// (the stream reader attaches the handles that follow a live record).
void CharRecordToBytes(const CharAttrRecord& record, uint8_t* out);
void CharRecordFromBytes(const uint8_t* data, CharAttrRecord& record);
