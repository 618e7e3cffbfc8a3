// The rich text player: reads Rich Text Format and plays it into an output pipeline as one text
// definition of paragraphs, each a paragraph style record followed by runs of 16-bit characters
// that refer to character style records of the paragraph. It takes the header, the code page,
// the font, colour and style tables, character and paragraph formatting, tab stops, tables
// flattened to tab-separated lines and a few special characters; pictures, objects, footnotes,
// the information group and ignorable destinations are skipped. Control words are told apart by
// a number computed from their first seven letters.
//
// Input is untrusted: groups nest at most kRtfMaxDepth deep (kept on a stack, never by
// recursion), tables hold at most kRtfMaxTableEntries entries, numbers saturate at the 32-bit
// range and every count is bounded. One play at a time, on the user-interface thread.
#pragma once

#include "fills/fillrecords.h"
#include "platform/system/types.h"

#include <cstddef>
#include <cstdint>

class WUdxHead;

enum RtfResult : int {
    kRtfOk = 0,          // the document ended (also when the input ended early)
    kRtfStopped = 1,     // a group nested too deep, a table too long, or the pipeline refused a paragraph
    kRtfNotRtf = 2,      // no "{" and "\rtf" at the start, or no input
    kRtfNoMemory = 3,    // a work block could not be had
    kRtfRefused = 4,     // the pipeline refused to begin the text definition
};

constexpr int kRtfMaxDepth = 512;
constexpr int kRtfMaxTableEntries = 4096;

// The progress procedure gets message 0x2000 and a pointer to two 32-bit values: the percentage
// done and the position in the input. A zero answer ends the input there.
constexpr int kRtfProgressMessage = 0x2000;
typedef int (*RtfProgressProc)(int message, void* data);

// The character style record of UdxSetCharacterStyle.
struct RtfCharacterStyle {
    uint32_t flags;   // kRtfCharFont, kRtfCharStyle, kRtfCharSize, kRtfCharColour, kRtfCharOutline
    int32_t font;     // font manager number
    uint32_t style;   // font manager style word
    int32_t size;     // world units
    int32_t reserved0;      // the rotation, with flag 8
    const FillRecord* fill; // the text colour, with kRtfCharColour
    // The text's outline, with kRtfCharOutline; null there stands for an outline of kind none
    // (the rich text reader gives none).
    const OutlineRecord* outline;
    // reserved[1] and [2]: the horizontal and vertical offsets, with flags 0x40 and 0x80.
    int32_t reserved[3];
};
constexpr uint32_t kRtfCharFont = 1, kRtfCharStyle = 2, kRtfCharSize = 4, kRtfCharColour = 0x10,
                   kRtfCharOutline = 0x20;

// The paragraph style record of UdxBeginParagraph: the text fill and outline (either may be
// null: not given), then 280 numbered 32-bit fields (fields 0 and 1 stand for the fill and the
// outline and stay 0), then the bullet's own fill and outline (null: the bullet takes its
// text's).
struct RtfParagraphStyle {
    const FillRecord* fill;
    const OutlineRecord* outline;
    int32_t fields[280];
    const FillRecord* bulletFill;
    const OutlineRecord* bulletOutline;
};
// Fields of RtfParagraphStyle.
enum RtfParagraphField : int {
    kRtfParaFont = 3,
    kRtfParaSize = 6,
    kRtfParaStyle = 7,
    kRtfParaAlignment = 13, // 1 left, 2 centre, 3 right, 4 justified, 0 unset
    kRtfParaLineSpacing = 17,
    kRtfParaSpaceBefore = 18,
    kRtfParaSpaceAfter = 19,
    kRtfParaSpacingMode = 23, // 0 proportional (millionths of a line), 1 exact world units
    kRtfParaTabCount = 60,    // then (kind, position, leader flag) for each stop, room for 64
    kRtfParaBullet = 254,        // on, then a second flag
    kRtfParaBulletFont = 256,    // .. 263: multi-font flag, three fonts, size, three styles
    kRtfParaBulletChar = 264,
    kRtfParaBulletOffsets = 265, // two offsets, then the rotation
    kRtfParaLeaderChar = 253,    // the character that fills the space of a leader stop
    kRtfParaLeaderSpacing = 268, // the leader characters' spacing
    kRtfParaOutdent = 270,
    kRtfParaRightIndent = 271,
    kRtfParaFirstLine = 272,
    kRtfParaLeftIndent = 273,
};
// The stops rich text gives a paragraph, and the most a record holds.
constexpr int kRtfTabStops = 32;
constexpr int kRtfMaxTabStops = 64;

// Plays the file from its current position. kRtfNotRtf for a null handle.
int RtfPlay(HANDLE file, WUdxHead* pipeline, RtfProgressProc progress);
// Plays `length` bytes of memory (up to a zero byte).
int RtfPlayMemory(const char* text, size_t length, WUdxHead* pipeline, RtfProgressProc progress);

// The pipeline's entries: an open file, or zero-terminated text in a global memory block (read
// no further than the block's size). UdxPlayRtfFile answers RtfPlay's result; UdxPlayRtfText
// answers 0 and plays nothing for an empty block or one that does not lock.
int UdxPlayRtfFile(WUdxHead* pipeline, HANDLE file, RtfProgressProc progress);
int UdxPlayRtfText(WUdxHead* pipeline, HGLOBAL text, RtfProgressProc progress);

// The number of a control word ("\fs", "\*") as the player computes it.
int32_t RtfWordCode(const char* word);
