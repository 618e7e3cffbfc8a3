// The edit state of a text edited in place on the page: it starts and ends the story's edit
// mode, keeps the caller's record of the caret up to date and maps every key, character, mouse
// message and editing command to one operation of the text engine. It is the one key map of
// graphic text edited in place.
#pragma once

#include "platform/system/types.h"
#include "text/textattrset.h"

class CTextStory;
struct ScaledDC;

// Flags of the caller's record.
constexpr DWORD kTextHostCaretAtEnd = 0x01;      // editing starts with the caret at the end
constexpr DWORD kTextHostCaretAtPoint = 0x02;    // ... at the record's point (a drag follows)
constexpr DWORD kTextHostCaretAtPosition = 0x04; // ... at the record's paragraph and offset
constexpr DWORD kTextHostEditing = 0x08;         // the text was changed while edited
// While editing: the first frame holds characters; at the end: the text became empty.
constexpr DWORD kTextHostTextShown = 0x10;
constexpr DWORD kTextHostStateMade = 0x20; // cleared when an edit state is made

// The caller's record of the edited text and its caret, owned by the caller.
struct TextEditHostRecord {
    DWORD flags = 0;
    RECT changed{0, 0, 0, 0}; // filled for single-paragraph stories when editing ends
    CTextStory* story = nullptr;
    LONG editMode = 1; // 1, 2 or 3 (character handles)
    LONG frameId = 0;  // the frame of the caret; 0 the first frame
    LONG line = 0;     // the caret's line of the story, -1 when it is not laid out
    LONG paragraph = 0;
    LONG offset = 0;
    POINT point{0, 0}; // the start point (kTextHostCaretAtPoint), then the caret point
};

// Flags of the edit state.
constexpr DWORD kTextEditButtonDown = 0x01; // the left button went down in the text
constexpr DWORD kTextEditSingleParagraph = 0x02;

// One text being edited; made by TextEditBegin and freed by TextEditEnd.
struct TextEditState {
    DWORD tag = 0;
    DWORD flags = 0;
    UINT pendingLead = 0; // the lead byte of a double-byte character, 0 when none
    TextEditHostRecord* host = nullptr;
    TextAttrSet attrs{}; // the character attributes at the caret (handles not owned)
};

// What a message changed, as TextEditKey reports it.
constexpr DWORD kTextEditRefused = 0x01; // the engine refused the operation
constexpr DWORD kTextEditCaretOutOfView = 0x02;
constexpr DWORD kTextEditLineChanged = 0x04; // the caret's frame or line
constexpr DWORD kTextEditParagraphChanged = 0x08;
constexpr DWORD kTextEditRepaint = 0x10;
constexpr DWORD kTextEditConsumed = 0x20;        // an editing key: the input is used up
constexpr DWORD kTextEditClipboardChange = 0x40; // the text changed through the clipboard

// The editing commands, sent to TextEditKey as messages of their own.
constexpr UINT kTextEditCmdCut = 28673;
constexpr UINT kTextEditCmdCopy = 28674;
constexpr UINT kTextEditCmdPaste = 28675;
constexpr UINT kTextEditCmdClear = 28676;
constexpr UINT kTextEditCmdExtendPreviousFrame = 28677;
constexpr UINT kTextEditCmdStoryStart = 28678;
constexpr UINT kTextEditCmdExtendNextFrame = 28679;
constexpr UINT kTextEditCmdStoryEnd = 28680;
// The kerning of the character before the caret, or of each selected pair, one step wider or
// narrower.
constexpr UINT kTextEditCmdKernWider = 28681;
constexpr UINT kTextEditCmdKernNarrower = 28682;

// A point of a mouse message in world units of a frame, when the caller has one.
struct TextEditPoint {
    LONG frameId = 0;
    POINT point{0, 0};
};

// Starts editing the record's story: its undo on (10 steps), its edit mode, the caret placed as
// the record's flags ask. Null without a record or story, or when the story refuses the mode.
TextEditState* TextEditBegin(DWORD tag, ScaledDC* context, TextEditHostRecord* host);
// Hands one message to the text: 2 when it was handled, 0 when the caller should handle it. A
// mouse message's point is `point` when given, else its lParam in device units of the context.
// `changes`, when given, receives the change flags.
LONG TextEditKey(TextEditState* state, ScaledDC* context, UINT message, WPARAM wParam, LPARAM lParam,
                 const TextEditPoint* point, DWORD* changes);
// Ends editing: the story leaves its edit mode, the state is freed and the caller's pointer
// cleared. Answers the record, whose kTextHostTextShown now tells that the text became empty.
TextEditHostRecord* TextEditEnd(TextEditState** state, ScaledDC* context);
// Brings the record up to date with the story and answers it.
TextEditHostRecord* TextEditRefreshHost(TextEditState* state);
// The character attributes at the caret, read again when the selection moved since.
const TextAttrSet* TextEditCurrentAttrs(TextEditState* state);
