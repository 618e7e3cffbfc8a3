// The edit state of a text edited in place and its key map.
#include "textui/textedit.h"

#include "foundation/scaleddc.h"
#include "fonts/fontmanager.h"
#include "platform/system/codepage.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"
#include "text/texteditops.h"
#include "text/textstory.h"

#include <new>

namespace {

// Where the caret is: its frame id, its line (-1 when not laid out), paragraph and offset.
struct TextEditCaret {
    LONG frameId = 0;
    LONG line = -1;
    LONG paragraph = 0;
    LONG offset = 0;
    POINT point{0, 0};
};

TextEditCaret textEditCaretOf(CTextStory* story)
{
    TextEditCaret caret;
    LONG column = 0;
    TxtGetCaretPos(story, &caret.frameId, &column, &caret.point);
    TxtGetCaret(story, &caret.paragraph, &caret.offset);
    caret.line = story->FindLine(caret.paragraph, caret.offset);
    return caret;
}

bool textEditKeyHeld(int vk)
{
    return (::GetKeyState(vk) & 0x8000) != 0;
}

// The frame index of a frame id; the first frame for id 0 and for an id no frame has.
LONG textEditFrameIndex(const CTextStory* story, LONG frameId)
{
    return frameId == 0 ? 0 : story->FindFrame(frameId);
}

// Whether the story's first frame holds at least one character: 1 it does, 0 it holds none,
// -1 the frame cannot be laid out.
int textEditFirstFrameHasText(CTextStory* story)
{
    TextFrameInfo info;
    if (!TxtGetFrameTextInfo(story, 0, &info))
        return -1;
    return info.charCount > 0 ? 1 : 0;
}

// An engine result as change flags: refused, out of view (and repaint), or repaint.
DWORD textEditResultBits(LONG result)
{
    if (result == kTxtEditFailed)
        return kTextEditRefused;
    if (result == kTxtEditCaretHidden)
        return kTextEditCaretOutOfView | kTextEditRepaint;
    return kTextEditRepaint;
}

// What one key does without and with Shift and Ctrl: a motion, a deletion or nothing.
enum TextKeyAction : int { KeyNothing, KeyMove, KeyExtend, KeyDelete, KeyDeleteSelection };
struct TextKeyStep {
    TextKeyAction action;
    LONG kind;
};
struct TextKeyRow {
    UINT key;
    TextKeyStep plain, ctrl, shift, shiftCtrl;
};
constexpr TextKeyStep kTextKeyNothing{KeyNothing, 0};
constexpr TextKeyStep textKeyMove(LONG kind) { return {KeyMove, kind}; }
constexpr TextKeyStep textKeyExtend(LONG kind) { return {KeyExtend, kind}; }
constexpr TextKeyStep textKeyErase(LONG kind) { return {KeyDelete, kind}; }

const TextKeyRow kTextKeyMap[] = {
    {VK_BACK, textKeyErase(kTxtDeletePrevious), textKeyErase(kTxtDeletePreviousWord), kTextKeyNothing, kTextKeyNothing},
    {VK_PRIOR, kTextKeyNothing, textKeyMove(kTxtMoveStoryStart), textKeyExtend(kTxtMovePreviousFrame), textKeyExtend(kTxtMoveStoryStart)},
    {VK_NEXT, kTextKeyNothing, textKeyMove(kTxtMoveStoryEnd), textKeyExtend(kTxtMoveNextFrame), textKeyExtend(kTxtMoveStoryEnd)},
    {VK_END, textKeyMove(kTxtMoveLineEnd), textKeyMove(kTxtMoveFrameEnd), textKeyExtend(kTxtMoveLineEnd), textKeyExtend(kTxtMoveFrameEnd)},
    {VK_HOME, textKeyMove(kTxtMoveLineStart), textKeyMove(kTxtMoveFrameStart), textKeyExtend(kTxtMoveLineStart),
     textKeyExtend(kTxtMoveFrameStart)},
    {VK_LEFT, textKeyMove(kTxtMoveLeft), textKeyMove(kTxtMovePreviousWord), textKeyExtend(kTxtMoveLeft), textKeyExtend(kTxtMovePreviousWord)},
    {VK_UP, textKeyMove(kTxtMoveUp), textKeyMove(kTxtMoveParagraphStart), textKeyExtend(kTxtMoveUp), textKeyExtend(kTxtMoveParagraphStart)},
    {VK_RIGHT, textKeyMove(kTxtMoveRight), textKeyMove(kTxtMoveNextWord), textKeyExtend(kTxtMoveRight), textKeyExtend(kTxtMoveNextWord)},
    {VK_DOWN, textKeyMove(kTxtMoveDown), textKeyMove(kTxtMoveNextParagraph), textKeyExtend(kTxtMoveDown), textKeyExtend(kTxtMoveNextParagraph)},
    {VK_INSERT, kTextKeyNothing, kTextKeyNothing, kTextKeyNothing, kTextKeyNothing},
    {VK_DELETE, textKeyErase(kTxtDeleteNext), textKeyErase(kTxtDeleteNextWord), {KeyDeleteSelection, kTxtDeleteNext}, kTextKeyNothing},
};

// A vertical story turns the arrow keys a quarter: the caret moves along its columns.
UINT textEditTurnedKey(UINT key)
{
    switch (key) {
    case VK_LEFT: return VK_DOWN;
    case VK_UP: return VK_LEFT;
    case VK_RIGHT: return VK_UP;
    case VK_DOWN: return VK_RIGHT;
    default: return key;
    }
}

LONG textEditKeyDown(TextEditState* state, ScaledDC* context, UINT key, DWORD* flags)
{
    CTextStory* story = state->host->story;
    if (TxtIsVertical(story))
        key = textEditTurnedKey(key);
    const TextKeyRow* row = nullptr;
    for (const TextKeyRow& candidate : kTextKeyMap)
        if (candidate.key == key)
            row = &candidate;
    if (!row)
        return 0;
    const bool ctrl = textEditKeyHeld(VK_CONTROL);
    const bool shift = textEditKeyHeld(VK_SHIFT);
    const TextKeyStep& step = shift ? (ctrl ? row->shiftCtrl : row->shift) : (ctrl ? row->ctrl : row->plain);
    if (key == VK_BACK || key == VK_INSERT || key == VK_DELETE)
        *flags |= kTextEditConsumed;
    switch (step.action) {
    case KeyMove:
        *flags |= textEditResultBits(TxtMoveCaret(story, context, step.kind));
        break;
    case KeyExtend:
        *flags |= textEditResultBits(TxtExtendSelection(story, context, step.kind));
        break;
    case KeyDeleteSelection:
        if (!TxtHasSelection(story))
            break;
        [[fallthrough]];
    case KeyDelete:
        *flags |= textEditResultBits(TxtDeleteChars(story, context, step.kind));
        break;
    case KeyNothing:
        break;
    }
    if (!(*flags & kTextEditRefused))
        *flags |= kTextEditRepaint;
    return 2;
}

void textEditChar(TextEditState* state, ScaledDC* context, UINT ch, DWORD* flags)
{
    CTextStory* story = state->host->story;
    *flags |= kTextEditConsumed;
    if (TxtIsJapanese(story)) {
        TextAttrSet set{};
        (void)TxtGetRangeAttrs(story, &set, 0, -1, -1, FALSE);
        if (FMIsDbcsFont(set.font)) {
            if (state->pendingLead == 0 && IsDBCSLeadByte(static_cast<BYTE>(ch))) {
                state->pendingLead = ch;
                return;
            }
            ch = state->pendingLead * 256 + ch;
        }
        state->pendingLead = 0;
    }
    const bool single = (state->flags & kTextEditSingleParagraph) != 0;
    const bool typed = (ch >= 32 && ch != 127) || ch == '\r' || (ch == '\t' && !single);
    if (!typed)
        return;
    if (ch == '\r' && !single && !textEditKeyHeld(VK_SHIFT)) {
        *flags |= textEditResultBits(TxtBreakParagraph(story, context));
        return;
    }
    *flags |= textEditResultBits(TxtInsertChar(story, static_cast<WORD>(ch), context, nullptr));
}

// The world point of a mouse message and the frame it is in.
void textEditMousePoint(const TextEditState* state, ScaledDC* context, LPARAM lParam,
                        const TextEditPoint* given, LONG* frameIndex, POINT* world)
{
    CTextStory* story = state->host->story;
    if (given) {
        *frameIndex = textEditFrameIndex(story, given->frameId);
        *world = given->point;
        return;
    }
    *frameIndex = textEditFrameIndex(story, state->host->frameId);
    const POINT device{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    *world = device;
    if (context)
        (void)SdcDPtoLP(context, &device, world, 1);
}

LONG textEditMouse(TextEditState* state, ScaledDC* context, UINT message, WPARAM keys, LPARAM lParam,
                   const TextEditPoint* given, DWORD* flags)
{
    CTextStory* story = state->host->story;
    LONG frame = 0;
    POINT world{0, 0};
    switch (message) {
    case WM_MOUSEMOVE:
        if (!(state->flags & kTextEditButtonDown))
            return 0;
        textEditMousePoint(state, context, lParam, given, &frame, &world);
        if (TxtExtendSelectionToPoint(story, context, frame, world.x, world.y) == kTxtEditFailed)
            *flags |= kTextEditRefused;
        return 2;
    case WM_LBUTTONDOWN: {
        textEditMousePoint(state, context, lParam, given, &frame, &world);
        LONG result = kTxtEditDone;
        if (keys & MK_SHIFT) {
            result = TxtExtendSelectionToPoint(story, context, frame, world.x, world.y);
        } else {
            result = TxtSetCaretAtPoint(story, context, frame, &world);
            if (keys & MK_CONTROL)
                (void)TxtExtendSelection(story, context, kTxtSelectSentence);
        }
        if (result == kTxtEditFailed)
            *flags |= kTextEditRefused;
        state->flags |= kTextEditButtonDown;
        return 2;
    }
    case WM_LBUTTONUP:
        if (!(state->flags & kTextEditButtonDown))
            return 0;
        *flags |= kTextEditRepaint;
        state->flags &= ~kTextEditButtonDown;
        return 2;
    case WM_LBUTTONDBLCLK:
        *flags |= kTextEditConsumed;
        (void)TxtExtendSelection(story, context, kTxtSelectWord);
        state->flags &= ~kTextEditButtonDown;
        return 2;
    default:
        return 0;
    }
}

LONG textEditCommand(TextEditState* state, ScaledDC* context, UINT message, DWORD* flags)
{
    CTextStory* story = state->host->story;
    switch (message) {
    case kTextEditCmdCut:
        if (TxtCopyToClipboard(story)) {
            *flags |= kTextEditConsumed;
            if (TxtHasSelection(story)) {
                (void)TxtDeleteChars(story, context, kTxtDeleteNext);
                *flags |= kTextEditClipboardChange;
            }
        }
        return 2;
    case kTextEditCmdCopy:
        (void)TxtCopyToClipboard(story);
        return 2;
    case kTextEditCmdPaste:
        if (TxtPasteFromClipboard(story))
            *flags |= kTextEditConsumed | kTextEditClipboardChange | kTextEditRepaint;
        return 2;
    case kTextEditCmdClear:
        *flags |= kTextEditConsumed;
        (void)TxtDeleteChars(story, context, kTxtDeleteNext);
        return 2;
    case kTextEditCmdExtendPreviousFrame:
        (void)TxtExtendSelection(story, context, kTxtMovePreviousFrame);
        return 2;
    case kTextEditCmdStoryStart:
        (void)TxtMoveCaret(story, context, kTxtMoveStoryStart);
        return 2;
    case kTextEditCmdExtendNextFrame:
        (void)TxtExtendSelection(story, context, kTxtMoveNextFrame);
        return 2;
    case kTextEditCmdStoryEnd:
        (void)TxtMoveCaret(story, context, kTxtMoveStoryEnd);
        return 2;
    case kTextEditCmdKernWider:
    case kTextEditCmdKernNarrower:
        (void)TxtNudgeKerning(story, message == kTextEditCmdKernWider, context);
        return 2;
    default:
        return 0;
    }
}

} // namespace

TextEditState* TextEditBegin(DWORD tag, ScaledDC* context, TextEditHostRecord* host)
{
    if (!host || !host->story)
        return nullptr;
    CTextStory* story = host->story;
    (void)TxtEnableUndo(story, TRUE);
    TxtSetUndoLimit(story, 10);
    auto* state = new (std::nothrow) TextEditState{};
    if (!state)
        return nullptr;
    state->tag = tag;
    state->host = host;
    if (TxtIsSingleParagraph(story))
        state->flags |= kTextEditSingleParagraph;
    host->flags &= ~(kTextHostEditing | kTextHostTextShown | kTextHostStateMade);
    const LONG frame = textEditFrameIndex(story, host->frameId);
    if (!TxtBeginEdit(story, host->editMode, frame, context, FALSE, FALSE, 0)) {
        delete state;
        return nullptr;
    }
    if (host->editMode != 3) {
        if (host->flags & kTextHostCaretAtPoint) {
            (void)TxtSetCaretAtPoint(story, context, frame, &host->point);
            state->flags |= kTextEditButtonDown;
        } else if (host->flags & kTextHostCaretAtEnd) {
            (void)TxtMoveCaret(story, context, kTxtMoveStoryEnd);
        } else if (host->flags & kTextHostCaretAtPosition) {
            (void)TxtSetCaret(story, context, host->paragraph, host->offset);
        } else {
            (void)TxtSetCaretAtPoint(story, context, frame, nullptr);
            (void)TxtMoveCaret(story, context, kTxtMoveFrameEnd);
        }
    }
    (void)TextEditRefreshHost(state);
    return state;
}

TextEditHostRecord* TextEditRefreshHost(TextEditState* state)
{
    if (!state || !state->host)
        return nullptr;
    TextEditHostRecord* host = state->host;
    CTextStory* story = host->story;
    if (TxtIsModified(story))
        host->flags |= kTextHostEditing;
    if (textEditFirstFrameHasText(story) > 0)
        host->flags |= kTextHostTextShown;
    else
        host->flags &= ~kTextHostTextShown;
    if (host->editMode != 3) {
        const TextEditCaret caret = textEditCaretOf(story);
        host->paragraph = caret.paragraph;
        host->offset = caret.offset;
        host->frameId = caret.frameId;
        host->line = caret.line;
        host->point = caret.point;
    }
    return host;
}

LONG TextEditKey(TextEditState* state, ScaledDC* context, UINT message, WPARAM wParam, LPARAM lParam,
                 const TextEditPoint* point, DWORD* changes)
{
    if (changes)
        *changes = 0;
    if (!state || !state->host || !state->host->story)
        return 0;
    CTextStory* story = state->host->story;
    DWORD flags = 0;
    const TextEditCaret before = textEditCaretOf(story);

    LONG result = 2;
    switch (message) {
    case WM_KEYDOWN:
        result = textEditKeyDown(state, context, static_cast<UINT>(wParam), &flags);
        break;
    case WM_CHAR:
        textEditChar(state, context, static_cast<UINT>(wParam), &flags);
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        result = textEditMouse(state, context, message, wParam, lParam, point, &flags);
        break;
    default:
        result = textEditCommand(state, context, message, &flags);
        break;
    }

    const TextEditCaret after = textEditCaretOf(story);
    if (state->host->editMode != 3) {
        state->host->frameId = after.frameId;
        state->host->line = after.line;
    }
    if (after.frameId != before.frameId || after.line != before.line)
        flags |= kTextEditLineChanged;
    if (after.paragraph != before.paragraph)
        flags |= kTextEditParagraphChanged;
    if (changes)
        *changes = flags;
    return result;
}

TextEditHostRecord* TextEditEnd(TextEditState** state, ScaledDC* context)
{
    if (!state || !*state)
        return nullptr;
    TextEditHostRecord* host = TextEditRefreshHost(*state);
    CTextStory* story = host->story;
    // At the end the flag tells the caller that the text became empty; a frame that cannot be
    // laid out tells nothing.
    if (textEditFirstFrameHasText(story) == 0)
        host->flags |= kTextHostTextShown;
    else
        host->flags &= ~kTextHostTextShown;
    const bool single = ((*state)->flags & kTextEditSingleParagraph) != 0;
    (void)TxtEndEdit(story, context, single ? &host->changed : nullptr);
    delete *state;
    *state = nullptr;
    return host;
}

const TextAttrSet* TextEditCurrentAttrs(TextEditState* state)
{
    if (!state || !state->host || !state->host->story)
        return nullptr;
    if (TxtSelectionChanged(state->host->story))
        (void)TxtGetRangeAttrs(state->host->story, &state->attrs, 0, -1, -1, TRUE);
    return &state->attrs;
}
