// Turning a story into other things: splitting its last paragraph, line, leading bullet, word
// or character off into a story of its own (animated text and the break-apart of graphic text
// take a text to pieces this way, one call a piece), copying the selected paragraphs into
// another story (the outline views), and the laid-out text of a single-paragraph story as
// glyph geometry (placements, fills and one outline path).
#pragma once

#include "text/textstory.h"

// How finely a story splits: the levels of TxtGetSplitLevel and TxtSplitStory.
enum : LONG {
    kTxtSplitNone = 0,
    kTxtSplitCharacters = 1,
    kTxtSplitWords = 2,
    kTxtSplitLines = 3,
    kTxtSplitBullet = 4, // the leading bullet of the story's one paragraph
    kTxtSplitParagraphs = 5,
};

// The level at which the story splits: none when its first frame cannot be laid out or it has
// more than one frame; paragraphs with several; the leading bullet of a story that is not
// single-paragraph; lines with several laid-out lines; words when a word follows the first;
// characters with more than one; else none.
LONG TxtGetSplitLevel(CTextStory* story);

// Splits the last piece of the level off the story into a new story (the caller's, to delete),
// which has a copy of the first frame and the source's single-paragraph flag and properties.
// The level must be the story's split level; lines are also accepted for a leading bullet.
// *offset is the translation, in frame coordinates, that puts the new story's first line back
// where the split-off text stood in the source (the frames' origins taken as equal). When a
// story that is not single-paragraph, with a plain first frame, loses text that stood lower
// than the new story puts it, its first frame ends 7055 units below the top of where that text
// stood and the new story's frame grows down by the offset. FALSE, *newStory null, when the
// level does not fit or memory runs out; the source is then unchanged.
BOOL TxtSplitStory(CTextStory* story, LONG level, CTextStory** newStory, POINT* offset);

// Replaces the target's paragraphs by copies of the source's paragraphs first .. last, bound to
// the target's settings; the target keeps its frames, settings and properties. FALSE for a range
// outside the source or when a copy fails; the target may then hold some of the copies beside its
// own paragraphs, so a caller that must keep it whole works on a copy of it.
BOOL TxtReplaceParagraphs(CTextStory* target, const CTextStory* source, LONG first, LONG last);

// Replaces the target's paragraphs by copies of the story's paragraphs first .. last (clamped
// into the text), bound to the target's settings. -1 for either bound takes the selection: its
// paragraphs, cut to the selection's ends. Only while the story is edited in mode 1. FALSE, the
// target untouched, outside mode 1, without a target or with -1 bounds and an empty selection;
// FALSE with the target destroyed (Destruct: it must not be used) when a copy fails.
BOOL TxtCopyParagraphsTo(CTextStory* story, CTextStory* target, LONG first, LONG last);

// An outline fill record: a glyph's or a bar's fill and outline (new handles, the caller's).
constexpr DWORD kTxtOutlineGlyph = 1u << 1; // clear: the decoration bars of the glyph before
constexpr DWORD kTxtOutlineEnd = ~7u;       // flags of the record that ends the list
struct TextOutlineRecord {
    DWORD flags;
    WFillHandle* fill;
    WOutlineHandle* outline;
};

// Where an entry stands: its origin in frame coordinates and its rotation (millionths of a
// degree).
struct TextOutlinePlacement {
    LONG x;
    LONG y;
    LONG rotation;
};
static_assert(sizeof(TextOutlinePlacement) == 12, "three words");

// The head of an outline path: its node count and the number of entries it was built from.
struct TextOutlineHeader {
    LONG pointCount;
    LONG entryCount;
    LONG reserved[2];
};
static_assert(sizeof(TextOutlineHeader) == 16, "four words");

// The glyphs (and decoration bars) of the laid-out text of a single-paragraph story as
// geometry, in frame coordinates. Entries are the characters above 32 (in edit mode 3 only
// those whose handles are selected) and one more for each of them that has decoration bars.
// Each output is optional and allocated with malloc (the caller frees it, and deletes the
// records' handles): the records, count + 1 of them with the end record last; the count
// placements; the outline path: header, points and node types of closed subpaths (all three
// or none), each glyph turned by its rotation and moved to its place. Building the path sets
// the story's outline-current state flag and its outline bounds (cleared when it fails).
// FALSE, every output null and the header zeroed, for a story of several paragraphs, a frame
// that cannot be laid out, no entry, or a font, glyph or memory failure.
BOOL TxtBuildTextOutline(CTextStory* story, TextOutlineHeader* header, POINT** points,
                         BYTE** nodeTypes, TextOutlineRecord** records,
                         TextOutlinePlacement** placements);
