// CTextStory: one text of the text engine. It holds the paragraphs of the text, the frames the
// text is laid out into, the selection and working state, and the story-wide settings that all
// its paragraphs point to. Every story lives in a text environment shared with the other stories
// of its host; it must be destroyed before the environment.
//
// A story is built by one of its constructors (empty, copy, read) and tells through valid()
// whether construction succeeded; an invalid story may lack members and is only fit for
// Destruct(). A valid story always has at least one frame and one paragraph.
#pragma once

#include "foundation/affine.h"
#include "text/textenv.h"
#include "text/textpara.h"
#include "text/textrange.h"
#include "text/textstream.h"
#include "text/textundo.h"

#include <memory>
#include <vector>

struct ScaledDC;
class TextStreamIo;
struct TextPathDrag;
struct TextPathCache;

// Bits of TextFrameShape::frameFlags.
constexpr DWORD kTxtFramePlain = 1u << 0;   // a rectangle or slanted rectangle with columns
constexpr DWORD kTxtFrameUpright = 1u << 1; // derived: the transform has no rotation or skew

constexpr LONG kTxtMaxColumns = 8;

// A frame's shape: the record the story keeps per frame and the transfer record of the frame
// functions. The outline buffers of a shaped frame are the caller's in a record handed in (the
// story copies them) and the story's in a record handed out (the caller must not free them).
struct TextFrameShape {
    DWORD frameFlags;
    LONG frameId;
    AffineMatrix transform;
    LONG columnCount; // 1 .. kTxtMaxColumns
    LONG equalColumns; // non-zero: column 0's width and gap hold for every column
    LONG columns[kTxtMaxColumns][2]; // width, gap
    LONG extent1; // plain frame: the bottom (y <= 0; the top is y = 0); shaped: the point count
    LONG slant;   // plain frame: shift of the bottom edge against the top edge
    LONG* points; // shaped frame: x, y pairs
    BYTE* nodeTypes; // shaped frame: one node-type byte a point
};

// A shaped frame's outline flattened into closed polygons for line layout; made on first use
// and dropped when the outline changes.
struct TextFlatOutline {
    std::vector<std::vector<POINT>> polygons;
    LONG top = 0;    // the largest y of the outline
    LONG bottom = 0; // the smallest y
};

// A frame of a story with the outline buffers it owns.
struct TextStoryFrame {
    TextFrameShape shape{};
    std::vector<LONG> points;
    std::vector<BYTE> nodeTypes;
    std::shared_ptr<const TextFlatOutline> flat; // shaped frames, once flattened
};

// Bits of TextStorySettings::flags carried through StoryProps besides those of textenv.h.
constexpr DWORD kTxtStoryUpdatesSuspended = 1u << 2;
constexpr DWORD kTxtStoryEditFlag = 1u << 3;
constexpr DWORD kTxtStoryEditModeMask = 7u; // of TextStorySettings::editWord

// Bits of TextStoryState::stateFlags.
constexpr DWORD kTxtStateChanged = 1u << 0;
constexpr DWORD kTxtStateSelectionChanged = 1u << 1;
constexpr DWORD kTxtStatePendingTyping = 1u << 2;
constexpr DWORD kTxtStateUndo = 1u << 3;
constexpr DWORD kTxtStateWorking = 1u << 5;
constexpr DWORD kTxtStateOutlineCurrent = 1u << 6;
constexpr DWORD kTxtStateBaselineOnTop = 1u << 7;
constexpr DWORD kTxtStateDrawFrameOutline = 1u << 8;
constexpr DWORD kTxtStateDrawBaselines = 1u << 9;
constexpr DWORD kTxtStateDropCaret = 1u << 10;
constexpr DWORD kTxtStateSelectionHidden = 1u << 11;

// The fit parameters of text laid along a path (32 bytes in the stored form).
struct TextPathFit {
    LONG words[8];
};

// Text laid out along a path (single-paragraph stories only).
struct TextPathRecord {
    LONG pathWords[2];
    std::vector<BYTE> nodeTypes;
    std::vector<LONG> points; // x, y pairs
    TextPathFit fit{};
    // The start along the path the last fit placed the text from, unrounded, and where the
    // first character then stood on its line: a refit after an edit keeps that character
    // where it stands. Not stored; unknown (fitted clear) for a record read back.
    BOOL fitted = FALSE;
    double fittedStart = 0;
    LONG fittedFirstX = 0;
};

// A saved selection of the selection stack: anchor and caret, and the pending typing
// attributes of that moment with the handles they own (null when none were pending).
struct TextSavedSelection {
    TextRange range;
    std::unique_ptr<TextAttrSet> typingAttrs;
    WFillHandle* typingFill = nullptr;
    WOutlineHandle* typingOutline = nullptr;
};
constexpr LONG kTxtSelectionStackSize = 2;

// The selection and working state of a story.
// The character records a reader gave for the paragraph it is importing at the caret, by the
// indexes its characters name, and the character attributes of the paragraph's own set, which
// characters name by kTxtImportParagraphSet; each owns its fill handle.
constexpr int32_t kTxtImportParagraphSet = -1;
struct TextImportStack {
    std::vector<CharAttrRecord> records;
    CharAttrRecord paragraph{};
    TextImportStack() = default;
    TextImportStack(const TextImportStack&) = delete;
    TextImportStack& operator=(const TextImportStack&) = delete;
    ~TextImportStack();
};

struct TextStoryState {
    DWORD stateFlags = kTxtStateSelectionChanged | kTxtStateBaselineOnTop |
                       kTxtStateDrawFrameOutline;
    TextRange selection;
    // While a drop caret is shown (kTxtStateDropCaret): where it stands, as a collapsed range.
    TextRange dropSlot;
    TextSavedSelection selectionStack[kTxtSelectionStackSize];
    LONG selectionDepth = 0;
    LONG pendingWord = 0;
    TextAttrSet typingAttrs{};
    // The handles of the pending typing attributes, owned.
    WFillHandle* typingFill = nullptr;
    WOutlineHandle* typingOutline = nullptr;
    LONG undoLimit = 0;
    LONG workingWords[4] = {};
    LONG lastLine = -1; // index of the last laid-out line
    LONG proofingPosition[4] = {};
    RECT textExtents{};
    DWORD storyValues = 3; // two 4-bit values, bits 0-3 and 4-7
    RECT outlineBounds{};
    std::unique_ptr<TextPathRecord> path;
    // While a fit lays the text out for its path, before its record is made.
    BOOL fittingPath = FALSE;
    // While edited with undo enabled: the undo store, and the nesting of suspensions.
    std::unique_ptr<TextUndoStore> undo;
    // While a reader imports a paragraph at the caret.
    std::unique_ptr<TextImportStack> import;
    // Edit mode 3: the frame whose characters show handles, and a drag of the selected ones
    // (its start and offset in frame coordinates, its flags).
    LONG handleFrame = 0;
    POINT dragStart{};
    POINT dragOffset{};
    DWORD charEditFlags = 0;
    // A drag of text on a path slides the picked characters along it instead (textpathfit.h).
    std::unique_ptr<TextPathDrag> pathDrag;
    // While text on a path is edited: what the last refit kept for the next (textpathfit.h).
    std::unique_ptr<TextPathCache> pathCache;
    LONG undoSuspend = 0;
    // The caret or highlight boxes (world units) inverted on the host's screen, while shown.
    std::vector<RECT> feedback;
    BOOL feedbackShown = FALSE;
    // The drop caret's boxes inverted on the host's screen while it is shown there.
    std::vector<RECT> dropFeedback;
    TextStoryState();
    TextStoryState(const TextStoryState&) = delete;
    TextStoryState& operator=(const TextStoryState&) = delete;
    ~TextStoryState();
};

// Bits of StoryProps::propsFlags.
constexpr DWORD kTxtPropsSingleParagraph = 1u << 0;
constexpr DWORD kTxtPropsHasDefaultAttrs = 1u << 9;

// Story-wide properties exchanged with hosts, which read them, change bits and write them back.
struct StoryProps {
    DWORD propsFlags;
    TextAttrSet attrs; // the default attribute set (borrowed handles); zero without one
    DWORD storyValues;
    TextLayoutBlock layout;
};

struct TextContentSnapshot;

// Fields of TextLine::lineFlags.
constexpr DWORD kTxtLineHyphen = 1u << 0;       // the line ends in an automatic hyphen
constexpr DWORD kTxtLineBandSegment = 1u << 1;  // a further segment of the band above it
constexpr DWORD kTxtLineKindMask = 7u << 2;     // relayout kind
constexpr int kTxtLineKindShift = 2;

// Relayout kinds of a line: valid, to be positioned again, to be broken again, and to be broken
// again with every line after it.
constexpr LONG kTxtRelayoutNone = 0;
constexpr LONG kTxtRelayoutPlace = 1;
constexpr LONG kTxtRelayoutBreak = 2;
constexpr LONG kTxtRelayoutRest = 3;

// One laid-out line of a story, in frame coordinates: y = 0 is the frame's top and y falls
// downwards. Frame, paragraph, column and end are 32-bit: a pasted text may hold more than
// 32767 lines, and line records are never stored.
struct TextLine {
    DWORD lineFlags = 0;
    LONG frame = 0; // the story's frame count for a line that fits no frame
    LONG paragraph = 0;
    LONG column = 0;
    LONG end = -1; // offset of the line's last character in its paragraph
    TextJustify justify;
    LONG x = 0;       // left edge of the line
    LONG y = 0;       // baseline
    LONG width = 0;   // width given to the line (the natural width in auto-size stories)
    LONG ascent = 0;
    LONG descent = 0;
    LONG indent = 0;  // offset of the text from x
};

inline LONG TxtLineKind(const TextLine& line)
{
    return static_cast<LONG>((line.lineFlags & kTxtLineKindMask) >> kTxtLineKindShift);
}
inline void TxtSetLineKind(TextLine& line, LONG kind)
{
    line.lineFlags = (line.lineFlags & ~kTxtLineKindMask) |
                     ((static_cast<DWORD>(kind) << kTxtLineKindShift) & kTxtLineKindMask);
}

// The working record of one layout run.
struct TextLayoutCursor {
    TextLine line;      // frame and column: where the next line goes
    TextLine previous;  // the last placed line; frame -1 at the start of the text
    LONG columnX = 0;   // widths and gaps of the columns left of the current one
    LONG penY = 0;      // baseline of the last placed line in the current column (0 at its top)
    LONG nextStart = 0; // offset in line.paragraph where the next line starts
    DWORD cursorFlags = 0;
};
constexpr DWORD kTxtCursorDone = 1u << 0;    // the text ended or no frame is left
constexpr DWORD kTxtCursorStopped = 1u << 1; // stopped at a line that was still valid

class CTextStory {
public:
    // Paragraphs a story may hold; inserting or reading more fails.
    static constexpr LONG kMaxParagraphs = 65535;
    // Frames a story may hold.
    static constexpr LONG kMaxFrames = 4096;

    CTextStory() = default;
    CTextStory(const CTextStory&) = delete;
    CTextStory& operator=(const CTextStory&) = delete;
    ~CTextStory() { Destruct(); }

    // One frame made from the shape and one empty paragraph of the style (the environment's
    // default for the kind of story when its own sheet lacks the style).
    void ConstructEmpty(CTextEnv* env, const TextFrameShape& shape, LONG style,
                        BOOL singleParagraph);
    // A copy of the source that shares nothing with it and is not in an edit mode; the flag is
    // passed to the paragraph copies and also asks for the path record to be copied.
    void ConstructCopy(const CTextStory& source, BOOL flag);
    // A story read from a stream written by TxtWriteStory in the same layout. On any failure
    // the story is invalid and holds nothing read.
    void ConstructRead(CTextEnv* env, void* stream, TextStreamProc read, DWORD* counter,
                       LONG layoutFlag);
    // Frees everything the story owns; the story is then empty and invalid.
    void Destruct();

    // Points every paragraph's settings at the story's settings record.
    void RelinkParagraphs();
    // A copy of the paragraph (flag as the paragraph's copy constructor) for this story, which
    // binds it with RelinkParagraphs once inserted; null without memory.
    std::unique_ptr<CTextPara> CopyParagraph(const CTextPara& source, BOOL flag) const;

    // Inserts the paragraph at index (0 .. count), taking it. FALSE, the paragraph destroyed
    // and the story unchanged, for an index out of range or a full story. The lines are
    // forgotten unless the caller keeps them, making them follow the change itself.
    [[nodiscard]] BOOL InsertParagraph(LONG index, std::unique_ptr<CTextPara> para, BOOL keepLines = FALSE);
    // Removes and destroys the paragraph; FALSE for an index out of range or the last one.
    // The lines are forgotten unless the caller keeps them (see InsertParagraph).
    [[nodiscard]] BOOL RemoveParagraph(LONG index, BOOL keepLines = FALSE);
    // Exchanges the paragraph at index with the one after it; FALSE, nothing changed, when
    // either is missing. The lines from index on are broken again.
    BOOL SwapParagraphs(LONG index);
    // The paragraph at index, null out of range.
    CTextPara* Paragraph(LONG index) const;
    LONG ParagraphCount() const { return static_cast<LONG>(m_paragraphs.size()); }

    LONG FrameCount() const { return static_cast<LONG>(m_frames.size()); }
    // The index of the frame with the id; 0 for an unknown id.
    LONG FindFrame(LONG frameId) const;
    const TextStoryFrame* Frame(LONG index) const;

    // ---- Line layout. Lines are made lazily, one at a time from the first line that is not
    // valid, only as far as a caller asks.

    // Lays out lines until the layout has passed the frame (index) or the text is done.
    // 1 done, 0 failure (the lines placed so far stay valid).
    BOOL LayoutThroughFrame(LONG frameIndex);
    // A cursor after the last laid-out line.
    TextLayoutCursor NewLayoutCursor() const;
    // Places one line (a plain frame) or one band of lines side by side (a shaped frame), or
    // skips a run of valid lines. With stopAtFrameEnd clear a line that does not fit goes on
    // into the next column or frame without returning. 1, or 0 when a shaped frame's outline
    // cannot be flattened.
    BOOL LayoutStep(TextLayoutCursor& cursor, BOOL stopAtFrameEnd);
    // Raises the relayout kind of line index (kTxtRelayoutPlace .. kTxtRelayoutRest) and pulls
    // the last laid-out line back before it.
    void MarkRelayout(LONG index, LONG kind);
    // Forgets every line: the next layout breaks the whole text again. Every change of the
    // paragraphs made outside the story's own operations must be followed by this.
    void InvalidateLayout();
    // The index of the line holding the position (see the cpp); -1 when the paragraph has no
    // laid-out line.
    LONG FindLine(LONG paragraph, LONG offset) const;
    // Start and end offsets of the line; FALSE for an index out of range.
    BOOL GetLineRange(LONG index, LONG* start, LONG* end) const;
    // First and last index of the lines placed in the frame, among the laid-out lines or
    // among all lines; FALSE when the frame has none.
    BOOL GetFrameLines(LONG frameIndex, BOOL allLines, LONG* first, LONG* last) const;
    LONG LineCount() const { return static_cast<LONG>(m_lines.size()); }
    // The line at index, null out of range.
    const TextLine* Line(LONG index) const;

    // ---- Layout after an edit on the host's window (textstoryrelayout.cpp): each line that
    // had to be laid out and changed, or whose text changed, is repainted (its band of the
    // window invalidated), and so is the area that text no longer covers. Results 0 done,
    // 1 failure, 3 stopped because a key press is waiting (the rest keeps its marks).

    // Lays out from `before` lines ahead of line `line` (the one holding the edit) to the
    // caret's line, then the rest; lines before `line` are repainted only when they changed.
    // Without a context the lines are only marked.
    LONG RelayoutFrom(ScaledDC* context, LONG line, LONG before);
    // Lays out from the cursor to the end of the text or of the frames the host lets repaint.
    LONG RelayoutRest(ScaledDC* context, TextLayoutCursor& cursor);
    // Lays out until the last laid-out line reaches the target: kind 0 line index >= target,
    // 1 paragraph >= target, 2 paragraph > target, 3 frame >= target, 4 frame > target.
    LONG RelayoutUntil(ScaledDC* context, LONG target, LONG kind);

    // ---- Editing (texteditops.h holds the host functions).

    // The motion of the kind (1 .. 18, as TxtMoveCaret) from the position, which is updated:
    // 0 moved, 1 failure or unknown kind, 4 at a boundary. Lines are laid out as needed.
    LONG MoveCaretPosition(LONG kind, LONG& paragraph, LONG& offset);
    // The position at the point (frame coordinates through the frame's transform, world
    // units) in the frame; nearestGap puts it in the nearer gap between characters. FALSE when
    // the frame has no line.
    BOOL HitTest(LONG frameIndex, LONG x, LONG y, LONG* paragraph, LONG* offset,
                 BOOL nearestGap);
    // A self-sizing story about to be edited (TxtBeginEdit): lays out every frame, keeps the
    // box of the laid-out lines as the text extents and makes the first frame's first column
    // as wide as that box.
    void MeasureAutoSizeText();
    // Text along a path after an edit at the offset of its paragraph: the first character
    // stays where it stands, the characters before the edit keep their places and those from
    // it on go to theirs anew, as a fit of the whole text from the first character would put
    // them (an edit at the start places the whole text as a fit does). What one refit finds
    // (glyphs, path, places) is kept for the next while the text is edited; with a context the
    // line the baseline runs along is shown on it, drawn again when it moves. FALSE, the text
    // left on its lines, when the fit fails; TRUE without a path.
    BOOL RefitOnEdit(ScaledDC* context, LONG offset);
    // Takes the line the baseline runs along off the context, where a refit showed it.
    void EraseFitFeedback(ScaledDC* context);
    // Draws that line again while it is shown (a repaint of the text went over it).
    void RedrawFitFeedback(ScaledDC* context);
    // The bounds (page units, y up) of that line while it is shown; FALSE when it is not.
    BOOL FitFeedbackBounds(RECT* bounds) const;
    // Removes the selected text and collapses the selection to its start, recording undo.
    // The index of the line where the removed range began (-1 when that paragraph has no
    // laid-out line), or -2 when the join would make a paragraph too long (refused, the user
    // told, the selection collapsed to its end).
    LONG RemoveSelection();
    // Marks the lines from the paragraph's first one on for breaking again (every line when
    // the paragraph has none laid out).
    void MarkChangedFrom(LONG paragraph);
    // After an edit inside one paragraph that the line records were made to follow: marks the
    // line holding the position and the line before it for breaking again, so that layout
    // starts there and the lines before keep their records (everything from the paragraph on
    // when the position is not laid out).
    void MarkEditedLine(LONG paragraph, LONG offset);
    // The line the position belongs to among all lines, laid out or not: the paragraph's first
    // line ending at or after the offset, else its last line; -1 when the paragraph has none.
    LONG LineHolding(LONG paragraph, LONG offset) const;
    // Whether the line records can follow an edit of the paragraph in place: its lines reach
    // its end, in plain frames of a story that does not size itself, and updates are not
    // suspended (bands of shaped frames, self-sizing stories and strings typed in one go are
    // broken again from the edited paragraph on).
    BOOL LinesFollowEdits(LONG paragraph) const;
    // The line records of the paragraph follow an edit of it in place: `removed` characters
    // from `from` on went and `inserted` came in their place. Lines wholly in the removed range
    // go; a line ending in it now ends before it; later ends move by inserted - removed.
    void ShiftParagraphLines(LONG paragraph, LONG from, LONG removed, LONG inserted);
    // The line records follow a split of the paragraph at the offset: the lines from the one
    // holding the offset on belong to the new paragraph after it, the line holding it now
    // ending the paragraph before the offset (a split at the end gives the new, empty
    // paragraph a line of its own); later paragraphs' lines move up by one. The two halves of
    // the split line are marked for breaking again.
    void SplitParagraphLines(LONG paragraph, LONG offset);
    // The line records follow the join of paragraph first, cut at firstOffset, with paragraph
    // last from lastOffset on (its first `skipped` characters from there not taken over), the
    // paragraphs between removed: the lines of the removed text go, the lines of the last
    // paragraph's rest belong to the first, later paragraphs' lines move down.
    void JoinParagraphLines(LONG first, LONG firstOffset, LONG last, LONG lastOffset, LONG skipped);
    // Drops the pending typing attributes and frees their handles.
    void ClearTypingAttributes();
    // Records an undo step before an action (see textundo.h); -1 for first or last stands for
    // the selection's start or end paragraph. FALSE when nothing was recorded.
    BOOL RecordUndo(LONG type, LONG kind, LONG first, LONG last);
    // Moves the last record of one list to the other, restoring what it saved. FALSE when the
    // list is empty or the counterpart cannot be made.
    BOOL ApplyUndo(BOOL redo);
    // Makes or destroys the undo store (none for a limit of 0 or less).
    BOOL CreateUndoStore(LONG limit);
    void DestroyUndoStore();
    // Draws the frame marks of the frame (its outline and column gaps dotted black), or removes
    // them (erase: the same in white); only in edit mode 1 when the story shows frame marks
    // (state flag 8) and has several paragraphs. The host is not asked here.
    void DrawFrameMarks(ScaledDC* context, LONG frameIndex, BOOL erase);
    // Draws (show) or removes the caret or the selection highlight on the context by
    // inverting; what was inverted is remembered so that removing restores exactly it. Null
    // contexts are ignored.
    void ShowCaretOrSelection(ScaledDC* context, BOOL show);
    // Paints the laid-out lines first .. last (clamped to the lines laid out) on the context
    // while the story is edited (textstorypaint.cpp): lines of frames the host will not let
    // repaint are dropped from both ends, the cells' drawn marks are cleared, each line's
    // baseline is drawn when the story shows baselines, and every line is painted through its
    // paragraph (CTextPara::PaintLine): black with blackText or the flag the host gave when
    // editing started (kTxtStoryEditFlag), the window-text colour and no transform in edit
    // mode 2, else its characters' colours through the frame's transform. The busy cursor steps
    // after each line and checkAbort asks the host then. 0 painted, 1 a line failed, 3 aborted.
    LONG PaintLines(ScaledDC* context, LONG first, LONG last, BOOL checkAbort, BOOL blackText);
    // Erasing what a repaint leaves behind, in the background (white; the window colour in edit
    // mode 2) through the frame's transform. EraseColumnBelow: the column of the frame from
    // below the line (index; -1: from the frame's top, a shaped frame's outline top) down to the
    // frame's bottom; a self-sizing story's box shifted as its first paragraph's alignment
    // shifts its text (half the first frame's width for centred, all of it for right-aligned).
    // EraseBelowLine: the line's column below the line, when the host lets its frame be drawn.
    // EraseAfterText: below the last laid-out line in its column, the later columns of its
    // frame and every column of every later frame (each frame only when the host allows), with
    // the frame marks of each frame cleared.
    void EraseColumnBelow(ScaledDC* context, LONG frameIndex, LONG column, LONG lineIndex);
    void EraseBelowLine(ScaledDC* context, LONG lineIndex);
    void EraseAfterText(ScaledDC* context);
    // The range of the range arguments, ordered (the anchor its start, the caret its end): the
    // selection (or the caret) of a story being edited when byFrames is 0, else the text of the frames first to last (the story's start for a
    // first frame of 0 or below, its end for a last frame below 0 or at the last frame). FALSE
    // when it cannot be resolved (frames not laid out, a first frame past the text).
    BOOL ResolveRange(LONG byFrames, LONG firstFrame, LONG lastFrame, TextRange& range);
    // The x (frame coordinates) of the gap before the offset in the laid-out line.
    LONG LineCaretX(LONG lineIndex, LONG offset) const;
    // The caret's frame, line index (-1 when not laid out) and point in frame coordinates, and
    // the size of the character at it.
    void CaretPlace(LONG* frameIndex, LONG* line, POINT* point, LONG* size);

    BOOL valid() const { return m_valid; }
    CTextEnv* environment() const { return m_env; }
    TextStoryState* state() const { return m_state.get(); }
    TextStorySettings* settings() const { return m_settings.get(); }

private:
    friend BOOL TxtSetFrameShape(CTextStory*, LONG, const TextFrameShape&, BOOL);
    friend void TxtRemoveFrame(CTextStory*, LONG);
    friend BOOL TxtAppendStory(CTextStory*, const CTextStory*);
    friend BOOL TxtSetStoryProps(CTextStory*, const StoryProps&);
    friend BOOL TxtWriteStory(CTextStory*, void*, TextStreamProc, DWORD*, LONG);
    friend BOOL TxtTrimToSingleParagraph(CTextStory*, BOOL*);
    friend TextContentSnapshot* TxtSaveContent(const CTextStory*);
    friend TextContentSnapshot* TxtRestoreContent(CTextStory*, TextContentSnapshot*);
    
    // Fresh settings and state records; FALSE when either cannot be made.
    BOOL MakeRecords();
    // A copy of the frame with its own outline buffers; throws std::bad_alloc.
    static std::unique_ptr<TextStoryFrame> CopyFrame(const TextStoryFrame& source);
    // The reading itself; FALSE at the first failure.
    BOOL ReadFields(void* stream, TextStreamProc read);
    // The short layout's fields after the records, and the paragraphs of either layout.
    BOOL ReadShortFields(void* stream, TextStreamProc read);
    BOOL readParagraphs(TextStreamIo& io, void* stream, TextStreamProc read, BOOL shortLayout);
    // Writes the short layout through io (over stream).
    BOOL WriteShort(TextStreamIo& io, void* stream);
    // Drops what the settings own: the edit and default attribute sets.
    void FreeSettingsSets();
    // With the environment's own sheet: marks the paragraphs' styles for the sheet's write and,
    // while a write batch is open, adds their fonts to its font list. FALSE when that fails.
    BOOL ListFontsForBatch();
    // Joins the open read batch of an environment with its own sheet; FALSE without memory.
    BOOL AddToReadBatch();
    // Leaves the read batch (a story destroyed before the batch ends).
    void LeaveReadBatch();

    // Lines of plain frames in a story that does not size itself: the lines that can follow
    // edits in place.
    BOOL PlainLayout() const;
    // Lines up the record at n with the paragraph being laid out: records of earlier
    // paragraphs go, and before one of a later paragraph a record to break is made.
    void AlignLineRecord(LONG n, LONG paragraph);
    // Layout: the cursor's start on the line after the line at index (the text's start for
    // -1).
    void PositionCursorAfter(TextLayoutCursor& cursor, LONG index) const;
    // The width of the frame's column.
    static LONG ColumnWidth(const TextFrameShape& shape, LONG column);
    // The baseline advance from the cursor's previous line to the line being placed.
    LONG LineAdvance(const TextLayoutCursor& cursor, CTextPara& para, LONG lineStart,
                     const TextAttrSet& set) const;
    // The pen's y at the top of a column of the frame: 0, or the outline's top for a shaped
    // frame. FALSE when the outline cannot be flattened.
    BOOL ColumnTop(TextStoryFrame& frame, LONG* penY) const;
    // Moves the cursor on to the next column, else to the next frame, after the line n did not
    // fit. When the step must end there (stopAtFrameEnd, or no frame left) line n is stored
    // where the cursor now stands, from the broken line (null when breaking failed) with the
    // kind to apply, and TRUE is returned. FALSE when the outline of a shaped frame cannot be
    // flattened (*failed set) or when the step goes on.
    BOOL MoveOnAfterMisfit(TextLayoutCursor& cursor, LONG n, const TextLine* broken, LONG kind,
                           BOOL stopAtFrameEnd, BOOL* failed);
    // After line (or band) ending at index last was placed: the cursor goes on after it, into
    // the next paragraph when it ended its paragraph; the lines after the text's end go.
    void AdvancePastPlaced(TextLayoutCursor& cursor, LONG last);
    // Shaped frames (textstoryband.cpp): one band of segments at line n in the cursor's
    // frame and column. kBandPlaced, kBandMisfit (the band reached the outline's bottom) or
    // kBandFailed (the outline cannot be flattened).
    enum BandResult { kBandPlaced, kBandMisfit, kBandFailed };
    BandResult PlaceBand(TextLayoutCursor& cursor, LONG n, CTextPara& para,
                         const TextAttrSet& set);

    CTextEnv* m_env = nullptr;
    // Set while the story stands in its environment's read batch: the many stories destroyed
    // while a document is read (the empty ones its objects start with) need not look for
    // themselves in a list of every story read so far.
    bool m_inReadBatch = false;
    std::vector<TextLine> m_lines;
    std::unique_ptr<TextStoryState> m_state;
    std::unique_ptr<TextStorySettings> m_settings;
    std::vector<std::unique_ptr<TextStoryFrame>> m_frames;
    std::vector<std::unique_ptr<CTextPara>> m_paragraphs;
    BOOL m_valid = FALSE;
};

// Story properties: hosts read them, change bits and write them back. The set's handles in the
// props read are borrowed from the story.
void TxtGetStoryProps(const CTextStory* story, StoryProps* props);
// Takes the flags, the default attribute set (an owned copy; dropped, with its bit cleared,
// when it cannot be made) and the layout block; the story values are not taken. On a Japanese
// system a change of the vertical bit turns the block's given fonts into their vertical or
// horizontal twins. Returns 1.
BOOL TxtSetStoryProps(CTextStory* story, const StoryProps& props);

// Copies the frame record of the id (frame 0 for an unknown id) keeping only flag bit 0; the
// outline pointers of a shaped frame still refer to the story's buffers.
void TxtGetFrameShape(const CTextStory* story, LONG frameId, TextFrameShape* shape);
// Applies the shape to the frame of the id (frame 0 for an unknown id). A shaped frame keeps its
// own outline unless takeOutline is set. 0, frame unchanged, when the outline cannot be copied
// or the shape is malformed (a column count outside 1 .. 8, a shaped outline without points).
BOOL TxtSetFrameShape(CTextStory* story, LONG frameId, const TextFrameShape& shape,
                      BOOL takeOutline);
// Removes the frame of the id; a story keeps its last frame.
void TxtRemoveFrame(CTextStory* story, LONG frameId);
// Appends copies of the other story's paragraphs and frames (in that order after the story's
// own); a story holding one empty paragraph loses it first. Both stories must live in one text
// environment. FALSE, the story unchanged, for a single-paragraph story, too many paragraphs
// or frames, or without memory. The lines are laid out again.
BOOL TxtAppendStory(CTextStory* story, const CTextStory* other);

BOOL TxtIsSingleParagraph(const CTextStory* story);
BOOL TxtHasPath(const CTextStory* story);
// Whether the story's text is laid along a path (a record with a path, or a fit laying it out
// for one): a line break then does not end a line, the text runs on along the path.
BOOL TxtLiesOnPath(const CTextStory* story);

// ---- Text along a path (textstorypath.cpp). A single-paragraph story is laid along a path
// (page coordinates, node types as foundation/crv.h) by moving and turning its characters
// through the paragraph's placement table. Words of the fit parameters:
enum : int {
    kTxtFitSide = 0,        // non-zero: the other side of the path, characters turned over
    kTxtFitOrientation = 1, // 1 upright characters; otherwise they turn with the path
    kTxtFitFixedStart = 2,  // non-zero: the start position is given, else computed and kept
    kTxtFitStart = 3,       // the text's start in 1/10000 of the path's length
    kTxtFitStartDistance = 4,
    kTxtFitVertical = 5,    // 0 at the distance, 1 descent, 2 ascent, 3 centred on, 4 on
    kTxtFitDistance = 6,
    kTxtFitHorizontal = 7,  // open paths: 2 to the end, 3 centred, else from the start
};
// Path kinds: an open path; 2 and 3 closed shapes, on which positions wrap round.
constexpr LONG kTxtPathOpen = 1;

// Lays the story along the path with the fit parameters; kind is the path kind, reversed says
// that the path runs backwards. The characters' own offsets and rotations give way to their
// places on the path. FALSE, nothing changed, for a story of several paragraphs, kind 0, a
// malformed or empty path, or without memory.
BOOL TxtFitToPath(CTextStory* story, const POINT* points, const BYTE* types, LONG count,
                  LONG kind, const TextPathFit& fit, BOOL reversed);
// Takes the story off its path: with keep the characters keep their places as their own
// offsets and rotations, else they return to the frame's lines. FALSE when keeping failed or
// the story has no path.
BOOL TxtRemovePath(CTextStory* story, BOOL keep);
// The fit parameters of the story's path; FALSE (fit zeroed) without a path.
BOOL TxtGetPathFit(const CTextStory* story, TextPathFit* fit);
// Gives the story's path the fit parameters, making a path record without points when there is
// none (the next fit or TxtSetPathPoints gives it its path). FALSE for a story of several
// paragraphs or without memory.
BOOL TxtSetPathFit(CTextStory* story, const TextPathFit& fit);
// Gives the story's path record its path (page coordinates), which the stored form does not
// keep: an edit then fits the text to it again. FALSE, nothing changed, without a path record
// or for a malformed path.
BOOL TxtSetPathPoints(CTextStory* story, const POINT* points, const BYTE* types, LONG count,
                      BOOL reversed, LONG kind);
BOOL TxtIsJapanese(const CTextStory* story);
BOOL TxtIsVertical(const CTextStory* story);
BOOL TxtIsModified(const CTextStory* story);
BOOL TxtSelectionChanged(const CTextStory* story);
// The paragraph's length; -1 for an index at or past the count; the sum of all for a negative
// index (paragraph separators not counted).
LONG TxtGetTextLength(const CTextStory* story, LONG paragraph);
// Whether the paragraph (clamped to the last), when not empty, begins with a bullet cell; for a
// negative index whether any non-empty paragraph does.
BOOL TxtHasBullet(const CTextStory* story, LONG paragraph);

// The layouts of the stored story: the current one (0), and the short one, which keeps the
// single-paragraph flag, the frames' ids and the paragraphs in their short layout.
constexpr LONG kTxtStoryLayoutCurrent = 0;
constexpr LONG kTxtStoryLayoutShort = 1;

// Writes the story in the layout. With the environment's own sheet the paragraphs'
// styles are first marked for the sheet's write and their fonts listed in the open write batch
// (nothing is written when that fails). The counter, when given, receives the bytes of
// every write attempted. Returns 1 on success, 0 at the first failure.
BOOL TxtWriteStory(CTextStory* story, void* stream, TextStreamProc write, DWORD* counter,
                   LONG layoutFlag);

// In a single-paragraph story removes every paragraph after the first; *removed tells whether
// any was. When any was and the story is being edited, the selection goes into the first
// paragraph, offsets clamped to it. Returns 1.
BOOL TxtTrimToSingleParagraph(CTextStory* story, BOOL* removed);

// Copies of a story's paragraphs, its layout block and the columns of its first frame, for the
// undo and redo of a text's content.
struct TextContentSnapshot {
    std::vector<std::unique_ptr<CTextPara>> paragraphs; // bound to no story's settings
    TextLayoutBlock layout{};
    LONG columnCount = 1;
    LONG equalColumns = 0;
    LONG columns[kTxtMaxColumns][2] = {};
};

// A snapshot of the story's content; null when out of memory.
TextContentSnapshot* TxtSaveContent(const CTextStory* story);
// Puts the snapshot's content into the story and frees the snapshot; returns a snapshot of the
// content replaced. Null, story and snapshot unchanged, when out of memory.
TextContentSnapshot* TxtRestoreContent(CTextStory* story, TextContentSnapshot* snapshot);
// Frees a snapshot; null is harmless.
void TxtFreeContent(TextContentSnapshot* snapshot);

// One font the stories of a batch use, as stored: the font and style word the stories name, the
// font's mapping data and its face name.
struct TextFontListEntry {
    LONG font;
    DWORD styleWord;
    BYTE mapping[10];
    char faceName[34]; // zero-terminated
};
static_assert(sizeof(TextFontListEntry) == 52, "font list entry");

// Batches: a host opens one before writing or reading the stories of a document and closes it
// after them. With the environment's own style sheet the end of a write batch stores the fonts
// used and the styles marked by the stories written, and the end of a read batch loads them and
// renumbers styles and fonts in every story read; otherwise batches move nothing.
// *count is the number of bytes moved.
BOOL TxtBeginWriteBatch(CTextEnv* env, void* stream, TextStreamProc write, DWORD* count);
LONG TxtEndWriteBatch(CTextEnv* env, void* stream, TextStreamProc write, DWORD* count);
void TxtBeginReadBatch(CTextEnv* env, void* stream, TextStreamProc read, DWORD* count);
// 0 when the batch was not started or the fonts or sheet cannot be read; the stories read then
// keep their stored numbers.
BOOL TxtEndReadBatch(CTextEnv* env, void* stream, TextStreamProc read, DWORD* count);
// Ends a read batch without reading: the stories read keep their stored numbers.
void TxtCancelReadBatch(CTextEnv* env);
// Ends a write batch without writing the shared records (a save that failed part way).
void TxtCancelWriteBatch(CTextEnv* env);

// ---- Painting a story on a screen context while it is edited (textstorypaint.cpp).

// Paints the frame (index) of the story: nothing (0) without a context or for an index out of
// range, or, outside edit mode 2, when the host will not let the frame be repainted; 1 when
// the layout fails; 0 for a frame without lines. The lines are painted (PaintLines) with
// R2_COPYPEN for copyPen; then, in edit modes 1 and 2, the frame marks when drawFrameMarks,
// and the caret or selection over the text when the story has one frame (a story of several
// frames has them drawn once by TxtDrawEditFeedback after its frames are painted). 0 painted,
// 1 failure, 3 aborted by the host.
LONG TxtPaintFrame(CTextStory* story, ScaledDC* context, LONG frameIndex, BOOL checkAbort, BOOL drawFrameMarks,
                   BOOL copyPen, BOOL blackText);
// Paints every line of the paragraphs first .. last, laying the story out frame by frame until
// the frame holding the last paragraph's last line; results as TxtPaintFrame.
LONG TxtPaintParagraphs(CTextStory* story, ScaledDC* context, LONG firstParagraph, LONG lastParagraph,
                        BOOL checkAbort);

// ---- Drawing a story through an output pipeline.

class WUdxHead;
// TRUE for a pipeline that goes to print: resource scans, PostScript, a printer, the preview's
// plates (device types 14, 15, 16, 18 and 20).
BOOL TxtIsPrintOutput(WUdxHead* output);

struct UdxAttributePair;

// Renders the frame (index) of the story through the output pipeline: the frame is laid out,
// then its lines are drawn in passes: outlines behind the fills, the fills, outlines over the
// fills (only the fill pass with blackFill, every character then solid black). passThrough's
// lens and container go into every run's attributes (null: none). checkAbort asks the host
// after each line whether to stop. 0 drawn (or nothing to draw), 1 failure (layout, a failed
// pipeline call, or a structured export, which is not written yet).
LONG TxtRenderFrame(CTextStory* story, WUdxHead* output, LONG frameIndex,
                    const UdxAttributePair* passThrough, BOOL exportStructure, BOOL checkAbort,
                    BOOL blackFill, BOOL blackOutline);
// The box of the lines laid out in the frame (index), in frame coordinates: the leftmost line
// start, the top of the first line, the right end of the widest line and the bottom of the
// last. The frame is laid out first. FALSE (the box zero) when the frame has no line.
BOOL TxtGetFrameTextExtent(CTextStory* story, LONG frameIndex, RECT* extent);
// The bounds of the frame's columns (the summed column widths and gaps by the frame's depth) in
// frame coordinates (left, top = 0, right, bottom = depth); the outline's bounds for a shaped
// frame. FALSE for an index out of range.
BOOL TxtGetFrameBounds(const CTextStory* story, LONG frameIndex, RECT* bounds);
