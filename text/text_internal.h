// What only the text engine's own files share: the handle operations its records use. Records,
// styles and sets keep owned copies of fill and outline handles; these helpers treat a null
// handle as "no fill" / "no outline" so callers need no checks of their own.
#pragma once

#include "platform/system/types.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <vector>

class WFillHandle;
class WOutlineHandle;
struct TextAttrSet;
struct TextFlatOutline;
struct AffineMatrix;
struct TextStoryFrame;
class CTextPara;

class CTextStory;
struct ScaledDC;

// The world bounds of a frame-coordinate box (top above bottom, y up) through the transform of
// the story's frame (clamped to its frames).
RECT TxtFrameBoxToWorld(const CTextStory* story, LONG frameIndex, LONG left, LONG top,
                        LONG right, LONG bottom);

// Moves the drop caret of a story showing one to the position, redrawing it on the context.
void TxtMoveDropCaret(CTextStory* story, ScaledDC* context, LONG paragraph, LONG offset);

// A new handle sharing the attribute of h; null for a null h or when the copy cannot be made.
// Appends to m the slant that a character turned by rotation (millionths of a degree) takes
// instead of the turn in a skewed path orientation (2 vertical, 3 horizontal skew by the
// tangent), about (px, py). FALSE, m unchanged, in the other orientations.
BOOL TxtAppendPathSkew(AffineMatrix* m, LONG orientation, LONG rotation, LONG px, LONG py);

WFillHandle* TxtCopyFill(const WFillHandle* h);
WOutlineHandle* TxtCopyOutline(const WOutlineHandle* h);

// Deletes an owned handle (releasing its reference) and clears the variable; null is harmless.
void TxtFreeFill(WFillHandle*& h);
void TxtFreeOutline(WOutlineHandle*& h);

// A heap copy of the set owning copies of its handles; null when anything cannot be had.
// TxtFreeOwnedSet frees such a copy and clears the variable; null is harmless.
TextAttrSet* TxtNewOwnedSet(const TextAttrSet& source);
void TxtFreeOwnedSet(TextAttrSet*& set);

// TRUE when both are null or both share one interned attribute.
BOOL TxtFillsEqual(const WFillHandle* a, const WFillHandle* b);
BOOL TxtOutlinesEqual(const WOutlineHandle* a, const WOutlineHandle* b);

// The edit attribute rule of the edit mode (textstoryedit.cpp): mode 1 shows the story in its
// default attribute set when it has one, mode 2 in a built-in set, other modes in its own
// attributes. When what is shown changes, every paragraph is measured again and laid out
// anew. FALSE when the set cannot be made (the rule's flag is then clear).
BOOL TxtApplyEditAttributeRule(CTextStory* story, LONG mode);

// ---------------------------------------------------------------------------------------------
// Style records: how each attribute group of a set is kept as a tagged record of a style.

class CTextStyle;
class CTextStyleSheet;
struct TextAttrSet;

// One flags bit of a group record: the set's mark it stands for (in marks, or in marks2 when
// inMarks2) and, in the groups resolved field by field, the bits of the stored word it governs.
struct StyleFlagField {
    DWORD flag;
    DWORD mark;
    bool inMarks2;
    size_t offset; // stored offset of the word in the set
    DWORD mask;
};

// A group kept under one tag: the stored slice [from, to) of the set after a flags word.
// Whole groups are taken from the nearest style of the chain that has the record; flag groups
// take each field whose flag is clear from the parent.
struct StyleGroup {
    DWORD tag;
    size_t from;
    size_t to;
    bool byField;
    const StyleFlagField* fields;
    int fieldCount;
};

// The groups of flags-word records, in the order resolution fills them.
const StyleGroup* TxtStyleGroups(int* count);
const StyleGroup* TxtStyleGroupOfTag(DWORD tag);
// Record size: flags word and slice.
inline LONG TxtStyleRecordSize(const StyleGroup& g) { return static_cast<LONG>(4 + g.to - g.from); }
// The record's flags for a set's marks, and the marks a record's flags stand for.
DWORD TxtStyleFlagsOfMarks(const StyleGroup& g, DWORD marks, DWORD marks2);
void TxtStyleMarksOfFlags(const StyleGroup& g, DWORD flags, DWORD* marks, DWORD* marks2);

// Drops the cached set of a style (after its records changed or it was deleted).
void TxtStyleInvalidate(CTextStyleSheet* sheet, LONG number);
// Removes the style from the sheet and destroys it.
void TxtStyleDelete(CTextStyleSheet* sheet, LONG number);
// A number not in use for a new style: the next unspent one while any is left, then the lowest
// free one. -1 when every number is in use.
LONG TxtStyleTakeNumber(CTextStyleSheet* sheet);
// The nearest style of the chain, from s up, that has the tag; null when none has or the chain
// is broken (a missing parent, or longer than the sheet has styles).
const CTextStyle* TxtStyleNearestWithTag(const CTextStyleSheet& sheet, const CTextStyle& s,
                                         DWORD tag);
// The style's parent chain length bound: a chain longer than the sheet has styles is a cycle.
size_t TxtStyleChainLimit(const CTextStyleSheet* sheet);

// Parts of the comparison of resolved sets (TxtStyleSetsEqual) that the load-time reduction of
// styles uses group by group.
BOOL TxtStyleBulletsEqual(const TextAttrSet& x, const TextAttrSet& y);
BOOL TxtStyleLineTablesEqual(const TextAttrSet& x, const TextAttrSet& y);
BOOL TxtStyleEffectsEqual(const TextAttrSet& x, const TextAttrSet& y);
BOOL TxtStyleTabsEqual(const TextAttrSet& x, const TextAttrSet& y);
// Every mark but the offsets' (11-13), and the effect and line table marks, agree.
BOOL TxtStyleMarksEqual(const TextAttrSet& x, const TextAttrSet& y);

// The system's upper and lower case of one 8-bit character (unchanged without a partner).
BYTE TxtUpperOf(BYTE ch);
BYTE TxtLowerOf(BYTE ch);

// ---------------------------------------------------------------------------------------------
// Arithmetic of widths: sums run in 64 bits and come back clamped to the LONG range, so that no
// width or count from a damaged paragraph can wrap round.

inline LONG TxtClampLong(long long value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<LONG>(value);
}

// Rounds half away from zero.
inline LONG TxtRoundLong(double value)
{
    if (!(value == value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<LONG>(std::round(value));
}

// ---------------------------------------------------------------------------------------------
// Characters off their lines (textstorycaret.cpp).

// Whether characters of the paragraph stand off their place in the line: laid along a path or
// given their own shifts. The caret, hit testing and the selection then go by each character's
// own position.
bool TxtHasMovedCharacters(const CTextPara& para);

// ---------------------------------------------------------------------------------------------
// Character handles of edit mode 3 (textstoryhandles.cpp).

// The boxes (world units) that show the handles of the edited frame on the context: a selected
// handle filled, another as its outline; selected handles moved by the drag under way.
void TxtCharHandleBoxes(CTextStory* story, ScaledDC* context, std::vector<RECT>& boxes);

// ---------------------------------------------------------------------------------------------
// Dragging picked characters of text on a path along it (textstorypath.cpp). Points are in the
// first frame's coordinates.

// Starts the drag at the point: what placing the characters needs is kept for the drag, with
// the placements as they are. FALSE, no drag, for a story without a path or characters.
BOOL TxtBeginPathDrag(CTextStory* story, const POINT& start);
// Moves every picked character along the path by as much as the point nearest to at lies
// further along it than the last point's (the shorter way round a closed path). TRUE when a
// moved character still stands on the path.
BOOL TxtDragAlongPath(CTextStory* story, const POINT& at);
// Ends the drag: applied, the story keeps the places and its start becomes fixed, so that the
// moved characters keep their extra distances through later fits (a character moved too little
// to change its whole-percent placement moves on its way until it does); otherwise the
// placements are put back. FALSE when no drag was under way.
BOOL TxtEndPathDrag(CTextStory* story, BOOL apply);

// ---------------------------------------------------------------------------------------------
// Decoration bars (textparaoutput.cpp).

// One bar of a decoration group: its top and bottom in y (up) and whether it leaves white
// space out.
struct TextBar {
    int group; // 0 underline, 1 overline, 2 strike-through
    LONG top;
    LONG bottom;
    bool wordsOnly;
};
constexpr int kTxtMaxBars = 6;

// The bars the decoration groups of the style word give characters of the size standing on
// the baseline y, from the set's line table, group by group; superscript and subscript bars
// are moved and halved with their characters. Returns how many (at most kTxtMaxBars).
int TxtDecorationBars(DWORD styleWord, LONG size, LONG y, const TextAttrSet& set,
                      TextBar bars[kTxtMaxBars]);

// ---------------------------------------------------------------------------------------------
// Shaped frames (textstoryband.cpp).

// The frame's outline flattened into closed polygons (curves in 32 pieces at most), made on
// first use and kept with the frame; null when the outline is malformed or empty, or without
// memory.
const TextFlatOutline* TxtFlattenFrameOutline(TextStoryFrame& frame);
