// Editing a story in place: edit modes, the caret and the selection, the editing operations,
// the story's own undo history and the text clipboard.
//
// Conventions: the story comes first and must be valid. Positions are a paragraph index and a
// character offset (0 before the first character, the paragraph length after the last).
// A drawing context (a ScaledDC mapping world units of the page onto the host's window) may be
// null; with one, the caret and the selection highlight are drawn on it by inverting, so that
// drawing twice removes them. The text itself is not painted here: after an operation that
// changed the text the host repaints the text's area, then draws the caret or selection with
// TxtDrawEditFeedback. One thread; nothing here pumps messages.
#pragma once

#include "text/textstory.h"

// Results of the caret motions and the character-level editing operations.
constexpr LONG kTxtEditDone = 0;
constexpr LONG kTxtEditFailed = 1;
constexpr LONG kTxtEditCaretHidden = 2; // done, the caret lies outside the context's clip box
constexpr LONG kTxtEditKeyWaiting = 3;  // done, layout stopped for a waiting key press
constexpr LONG kTxtEditUnchanged = 4;   // nothing changed (full paragraph, refused join ...)

// Motion kinds of TxtMoveCaret and TxtExtendSelection.
enum TextMotion : LONG {
    kTxtMoveRight = 1,
    kTxtMoveLeft = 2,
    kTxtMoveNextWord = 3,
    kTxtMovePreviousWord = 4,
    kTxtMoveUp = 5,
    kTxtMoveDown = 6,
    kTxtMoveParagraphStart = 7,
    kTxtMoveNextParagraph = 8,
    kTxtMoveLineStart = 9,
    kTxtMoveLineEnd = 10,
    kTxtMoveSentenceStart = 11,
    kTxtMoveSentenceEnd = 12,
    kTxtMovePreviousFrame = 13,
    kTxtMoveNextFrame = 14,
    kTxtMoveFrameStart = 15,
    kTxtMoveFrameEnd = 16,
    kTxtMoveStoryStart = 17,
    kTxtMoveStoryEnd = 18,
    kTxtSelectWord = 19,
    kTxtSelectLine = 20,
    kTxtSelectSentence = 21,
    kTxtSelectParagraph = 22,
};

// Deletion kinds of TxtDeleteChars.
constexpr LONG kTxtDeleteNext = 1;
constexpr LONG kTxtDeletePrevious = 2;
constexpr LONG kTxtDeleteNextWord = 3;
constexpr LONG kTxtDeletePreviousWord = 4;
constexpr LONG kTxtDeleteSelection = 5;

// String ids of the resource library used here.
constexpr UINT kTxtIdsJoinCaption = 23553;
constexpr UINT kTxtIdsJoinTooLong = 23560;
constexpr UINT kTxtUndoTextBase = 23572; // + record type 1 .. 27
constexpr UINT kTxtIdsFindCaption = 23557;
constexpr UINT kTxtIdsFindWrap = 23558; // go on from the start?
constexpr UINT kTxtIdsFindDone = 23559; // the search is complete

// ---- Edit modes (textstoryedit.cpp).

// Starts edit mode 1 (caret, selection, typing, undo), 2 (the same with a built-in attribute
// set) or 3 (character handles in the frame frameIndex, all clear). A story already in a mode
// answers whether it is the mode asked and changes nothing. keepSelection keeps a selection
// that lies inside the text; otherwise the caret goes to the start of the story. In mode 1
// with undo enabled the undo store is made (the edit fails, story at rest, when it cannot be).
// The host flag and value are stored in settings flag 3 and the edit value. TRUE when the
// story is in the mode afterwards.
BOOL TxtBeginEdit(CTextStory* story, LONG mode, LONG frameIndex, ScaledDC* context,
                  BOOL keepSelection, BOOL hostFlag, LONG hostValue);
// Ends the edit: the caret or selection is removed from the context, the undo store and edit
// attribute set are freed and the mode cleared. changed, when given, receives the bounds of
// the text extents through the first frame's transform. Returns the settings flags word with
// flag 1 cleared.
DWORD TxtEndEdit(CTextStory* story, ScaledDC* context, RECT* changed);
LONG TxtGetEditMode(const CTextStory* story);

// ---- Character handles of edit mode 3 (textstoryhandles.cpp). Points and rectangles are world
// units of the page; the handles are drawn on the context by inverting, as the caret is.

// Clears the selection of the handles of plain characters and (or) bullet cells from the
// frame's first paragraph to the story's end.
void TxtClearCharHandles(CTextStory* story, ScaledDC* context, BOOL plain, BOOL bullets);
// The character under the rectangle's centre, when its handle point lies in the rectangle,
// gets the action on its handle (0 select, 1 deselect, 2 toggle, 3 leave); bullet and selected
// (when given) receive whether it is a bullet cell and whether its handle is selected. FALSE
// when no handle was hit (or not in mode 3).
BOOL TxtHitCharHandle(CTextStory* story, ScaledDC* context, const RECT* rect, LONG action, BOOL* bullet,
                      BOOL* selected);
BOOL TxtQueryCharHandle(CTextStory* story, const RECT* rect, BOOL* bullet, BOOL* selected);
// Selects every handle whose point lies in the rectangle.
void TxtSelectCharHandlesInRect(CTextStory* story, ScaledDC* context, const RECT* rect);
// Starts a drag of the selected handles at the point.
void TxtBeginCharDrag(CTextStory* story, const POINT* point);
// The drag is at the point: the selected handles are shown moved by it (the first call only
// starts showing). Returns 1.
LONG TxtDragCharHandles(CTextStory* story, ScaledDC* context, const POINT* point);
// Ends the drag: with apply the selected characters move by the drag's offset (their own
// offsets, in percent of their size, take it), else nothing changes. FALSE when a character
// could not take it.
BOOL TxtEndCharDrag(CTextStory* story, ScaledDC* context, BOOL apply);

// ---- Caret and selection (textstorycaret.cpp).

void TxtGetCaret(const CTextStory* story, LONG* paragraph, LONG* offset);
// The ordered bounds; any output may be null.
void TxtGetSelection(const CTextStory* story, LONG* startParagraph, LONG* startOffset,
                     LONG* endParagraph, LONG* endOffset);
// Collapses the selection at the position (clamped into the text); records undo type 8.
LONG TxtSetCaret(CTextStory* story, ScaledDC* context, LONG paragraph, LONG offset);
// Moves the caret to the position (clamped), keeping the anchor; records undo type 7.
LONG TxtSetSelectionEnd(CTextStory* story, ScaledDC* context, LONG paragraph, LONG offset);
// Where the caret is drawn: the frame id, the column and the point in frame coordinates.
void TxtGetCaretPos(CTextStory* story, LONG* frameId, LONG* column, POINT* point);
// Edit mode 0: FALSE; modes 1 and 2: whether anchor and caret differ.
BOOL TxtHasSelection(const CTextStory* story);
// Moves the caret by the motion (1 .. 18); an existing selection collapses instead (to its
// start for the backward motions). kTxtEditDone, kTxtEditFailed (bad kind, at a boundary) or
// kTxtEditCaretHidden.
LONG TxtMoveCaret(CTextStory* story, ScaledDC* context, LONG kind);
// Extends the selection by the motion (1 .. 18), or selects the unit round the caret (19 word,
// 20 line, 21 sentence, 22 paragraph). Results as TxtMoveCaret.
LONG TxtExtendSelection(CTextStory* story, ScaledDC* context, LONG kind);
// Collapses the selection at the point (world units); without a point at the start of the
// frame's first line. A point that hits no line changes nothing. Returns 1.
LONG TxtSetCaretAtPoint(CTextStory* story, ScaledDC* context, LONG frameIndex,
                        const POINT* point);
// Moves the caret to the point keeping the anchor. Returns 1.
LONG TxtExtendSelectionToPoint(CTextStory* story, ScaledDC* context, LONG frameIndex, LONG x,
                               LONG y);
// TRUE when the point hits a position inside the selection (start inclusive, end exclusive).
BOOL TxtIsPointInSelection(CTextStory* story, LONG frameIndex, LONG x, LONG y);
// Whether the caret's point lies in the context's clip box (TRUE without a context).
BOOL TxtIsCaretVisible(CTextStory* story, ScaledDC* context);
// Collapses the selection to its start (toEnd FALSE) or end and draws the caret; records undo
// type 7. 0 done, also with nothing selected (then nothing is recorded).
LONG TxtCollapseSelection(CTextStory* story, ScaledDC* context, BOOL toEnd);
// Hides or shows again the caret or selection (edit modes 1 and 2: 1; otherwise 0, nothing
// done). While hidden nothing of it is drawn.
LONG TxtHideSelection(CTextStory* story, BOOL hide, ScaledDC* context);
// Draws the caret or selection of a story being edited on the context after the host
// repainted the text: what is shown is drawn again (a repaint erased it inside its clip), or
// the current caret or selection is drawn when nothing is shown.
void TxtDrawEditFeedback(CTextStory* story, ScaledDC* context);
// The story's caret or selection is not on the screen any more (the host repainted the
// whole text without it).
void TxtForgetEditFeedback(CTextStory* story);

// ---- Drop caret and selection stack (textstoryfeedback.cpp, textstorycaret.cpp).

// Shows a second caret, grey, at the start of the selection while text is dragged over the
// story (state flag 10); until it is hidden TxtSetCaretAtPoint moves only the drop caret and
// records no undo step. Edit modes 1 and 2 only; nothing when it is shown already.
void TxtShowDropCaret(CTextStory* story, ScaledDC* context);
// Removes the drop caret; the selection stays as it was.
void TxtHideDropCaret(CTextStory* story, ScaledDC* context);
// Where the drop caret stands; FALSE (outputs 0) when none is shown.
BOOL TxtGetDropCaret(const CTextStory* story, LONG* paragraph, LONG* offset);
// Push (push TRUE) saves anchor, caret and the pending typing attributes on a stack of two
// entries and drops the pending attributes; pop takes the last entry back, redrawing the caret
// or highlight. 1 done, 0 refused: outside edit modes 1 and 2, a full stack on push, an empty
// one on pop.
LONG TxtPushSelection(CTextStory* story, BOOL push, ScaledDC* context);

// ---- Frame marks (textstorymarks.cpp).

// Draws (show) or removes the frame marks of every frame the host lets the engine draw into
// (in edit mode 3 only the handles' frame; never in edit mode 2 or for frame id -1). Used when
// editing starts and ends, and by hosts that repaint the text while it is edited.
void TxtShowFrameMarks(CTextStory* story, ScaledDC* context, BOOL show);

// ---- Text of a story (textstoryquery.cpp).

// What the characters laid out in a frame have most: the fill, outline, typeface with its style
// word and size used by the most characters (the first of equals; at most 20 distinct values of
// each are counted), the first paragraph's style number, the number of characters and of those
// above the space, the largest size, and the box of the frame's lines of text (frame
// coordinates, y up). A frame without characters answers its first paragraph's style and no
// counts. The handles are the story's own.
struct TextFrameInfo {
    WFillHandle* fill = nullptr;
    WOutlineHandle* outline = nullptr;
    LONG font = 0;
    DWORD styleWord = 0;
    LONG size = 0;
    LONG styleNumber = 0;
    LONG charCount = 0;
    LONG nonBlankCount = 0;
    LONG largestSize = 0;
    RECT bounds{0, 0, 0, 0};
};
// FALSE when the frame cannot be laid out.
BOOL TxtGetFrameTextInfo(CTextStory* story, LONG frameIndex, TextFrameInfo* info);

// The story's characters with code 20 after each paragraph but the last and a terminating
// zero, in a buffer the caller frees with free(). The number of characters; -1 (no buffer)
// without memory.
LONG TxtGetPlainText(const CTextStory* story, WORD** buffer);
// Copies the text of the range (the range arguments of TxtChangeCase) into the buffer, at
// most capacity - 1 characters and a terminating zero; bullet cells are left out, and codes
// below 32 with skipControls. With selectionOnly while edited only the selected characters
// are copied (nothing for a caret); otherwise the copy runs on to the end of the range's last
// paragraph, and a caret with fewer than five characters after it in its paragraph starts the
// copy earlier so that five are given. paragraphBreaks puts a 13 between paragraphs. Returns
// the characters written.
LONG TxtGetRangeText(CTextStory* story, WORD* buffer, LONG capacity, BOOL paragraphBreaks,
                     BOOL selectionOnly, BOOL skipControls, LONG byFrames, LONG firstFrame,
                     LONG lastFrame);
// TRUE when all of the text is laid out inside the frames (also when layout fails).
BOOL TxtIsTextComplete(CTextStory* story);

// ---- Editing operations (textstoryediting.cpp). Results are kTxtEdit... codes.

// Types one character at the caret (a selection is removed first). CR or LF at offset 0 and a
// full paragraph are refused (kTxtEditUnchanged). attrs, when given, are applied to it.
LONG TxtInsertChar(CTextStory* story, WORD ch, ScaledDC* context, const TextAttrSet* attrs);
// Deletes the selection, or by the kind from the caret.
LONG TxtDeleteChars(CTextStory* story, ScaledDC* context, LONG kind);
// Breaks the paragraph at the caret (a selection is removed first).
LONG TxtBreakParagraph(CTextStory* story, ScaledDC* context);
// Moves the caret's paragraph one place down (or up) past its neighbour, the caret going with
// it, as one undo step. kTxtEditUnchanged for the last (first) paragraph, while the story is not
// edited, or with a selection.
LONG TxtMoveParagraph(CTextStory* story, ScaledDC* context, BOOL down);
// Types a zero-terminated string: LF skipped, CR breaks the paragraph (but is dropped after a
// space or tab; in single-paragraph stories it is typed). A story at rest is edited for the
// call with the caret at its end. Returns 1.
LONG TxtInsertString(CTextStory* story, const WORD* text);
// The same for 8-bit text; after a refused character the rest of its paragraph is skipped.
// 1 done, 0 stopped at a failing character.
LONG TxtInsertStringA(CTextStory* story, const char* text);
// Stores settings flag 2 (updates suspended) as not enable; returns the previous state.
BOOL TxtEnableUpdate(CTextStory* story, BOOL enable);

// ---- Case and kerning (textstorycase.cpp).

// Case kinds of TxtChangeCase.
constexpr LONG kTxtCaseSentence = 0; // the first letter of each sentence upper, the rest lower
constexpr LONG kTxtCaseLower = 1;
constexpr LONG kTxtCaseUpper = 2;
constexpr LONG kTxtCaseTitle = 3; // the first letter of each word upper, the rest lower
constexpr LONG kTxtCaseToggle = 4;

// Changes the case of the range (byFrames 0 while edited: the selection, or the word at the
// caret; otherwise the text of the frames first to last, -1 standing for the story's ends).
// A leading bullet never changes. Records undo type 27. 1 done (also for nothing to change),
// 0 when the range cannot be resolved.
LONG TxtChangeCase(CTextStory* story, LONG kind, LONG byFrames, LONG firstFrame,
                   LONG lastFrame);
// In edit modes 1 and 2: raises or lowers by one the kerning after the character before the
// caret, or between every pair of selected neighbours, kept within -20 .. 2047. Records undo
// type 24 (two nudges in a row are one step). Returns 1.
LONG TxtNudgeKerning(CTextStory* story, BOOL increase, ScaledDC* context);

// ---- Attributes of a range (textstoryattrs.cpp). The range is that of TxtChangeCase.

// The attributes the range shares: every mark of the set says the whole range has its value
// (a bullet among other characters is not counted). At a caret: the attributes of the
// character before it (after a leading bullet, the first character), with the pending
// attributes of the next typed character over them. clearChanged clears state flag 1. 1 when
// characters gave the attributes; 0 when only the first paragraph's style did (no character
// in the range) or the range cannot be resolved (the set zero).
BOOL TxtGetRangeAttrs(CTextStory* story, TextAttrSet* set, LONG byFrames, LONG firstFrame,
                      LONG lastFrame, BOOL clearChanged);
// Applies the groups the partial set marks to the range as one undo record (the group's type,
// 11 for several): character groups to the characters, paragraph groups to the styles of the
// range's paragraphs (bullets put in or taken out with them, the selection following); a
// paragraph holding at most its bullet takes the whole set into its style. At a caret inside
// text the character groups wait for the next typed character. The lines are laid out again.
// 1 done (also when the range cannot be resolved), 0 when a paragraph could not take it.
BOOL TxtSetRangeAttrs(CTextStory* story, const TextAttrSet& set, LONG byFrames, LONG firstFrame,
                      LONG lastFrame);
// Hangs the text of each bulleted paragraph of the range beyond its bullet: the first-line and
// left indents both become the bullet cell's advance plus the bullet indent (with snapToTab
// moved on to the first tab stop of the range's first paragraph beyond it) plus offset; a
// paragraph without a bullet gets 0. Each paragraph takes a style derived with the two
// indents. One undo record. Returns 1.
BOOL TxtSetBulletIndents(CTextStory* story, LONG byFrames, LONG firstFrame, LONG lastFrame, BOOL snapToTab,
                         LONG offset);

// ---- Find and replace (textstoryfind.cpp). Strings are zero-terminated 16-bit codes.

// Searches from the end of the selection (the story's start with fromStart) and selects the
// first match; matchOption non-zero compares exactly, else ignoring the case of letters below
// 128. At the story's end, with a parent window, the user is asked whether to go on from the
// start; the search then ends at its starting point with the report that it is complete.
// Without a parent nothing is asked or told. Non-zero when a match was selected.
LONG TxtFind(CTextStory* story, ScaledDC* context, const WORD* text, BOOL fromStart,
             LONG matchOption, HWND parent);
// Replaces a selection inside one paragraph by the string, which is then selected (with
// replaceOption the letters keep the case of those they replace), as one undo step; otherwise
// types the string at the caret (a selection across paragraphs is removed first). 1 done, 0
// when a character could not be inserted.
LONG TxtReplaceSelection(CTextStory* story, ScaledDC* context, const WORD* text,
                         LONG replaceOption);

// ---- Undo (textstoryedit.cpp).

// Sets state flag 3; during edit mode 1 makes or destroys the store. TRUE when the store
// exists afterwards (enable) or is gone (disable).
BOOL TxtEnableUndo(CTextStory* story, BOOL enable);
void TxtSetUndoLimit(CTextStory* story, LONG limit);
BOOL TxtUndo(CTextStory* story);
BOOL TxtRedo(CTextStory* story);
// The number of records in the undo (redo) list, 0 without a store; the buffer receives the
// last record's name, cut to size - 1 characters. Nothing is written for a null buffer or a
// size below 1.
LONG TxtGetUndoText(const CTextStory* story, char* buffer, LONG size);
LONG TxtGetRedoText(const CTextStory* story, char* buffer, LONG size);
void TxtSuspendUndo(CTextStory* story);
BOOL TxtResumeUndo(CTextStory* story);

// ---- Clipboard (textclipboard.cpp). A copy offers the engine's rich format (string
// kTxtIdsRichFormat names it: a binary metafile in a global block holding the selection as one
// text definition) and CF_TEXT (8-bit characters, the low byte of each, CR LF between
// paragraphs, a terminating zero). A paste takes the first of the rich format, Rich Text Format
// and CF_TEXT in the clipboard's order.

constexpr UINT kTxtIdsRichFormat = 1136;

// FALSE when the story has no selection or the clipboard cannot take the data (the clipboard
// is then left as it was when the data could not be made).
BOOL TxtCopyToClipboard(CTextStory* story);
// TRUE when the clipboard holds data the story can paste.
BOOL TxtCanPaste();
// Pastes the clipboard's data at the caret, then trims a single-paragraph story to its first
// paragraph. TRUE when the clipboard held a usable format (whatever the paste's result), FALSE
// otherwise.
BOOL TxtPasteFromClipboard(CTextStory* story);
// The selection in the rich format in a new global block; null when it cannot be made.
HGLOBAL TxtMakeRichClipData(CTextStory* story);
// The plain text of rich data in a new global block; null when the data does not play.
HGLOBAL TxtRichToPlainText(HGLOBAL rich);
// A copy of the first usable format's data (the caller frees it) and the format. FALSE when
// the clipboard holds none.
BOOL TxtGetPasteData(HGLOBAL* data, UINT* format);
// Pastes rich data (or, with rtf, Rich Text Format) at the caret: the text before the caret
// joins the first pasted paragraph, the last pasted paragraph joins the text after it, and the
// caret follows the pasted text. A selection is deleted first; the paste is then one undo
// step. TRUE when every step worked.
BOOL TxtPasteRichData(CTextStory* story, HGLOBAL data, BOOL rtf);
