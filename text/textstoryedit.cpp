// Edit modes of a story and its undo history while it is edited: starting and ending an edit
// with the edit attribute set, recording undo steps as copies of the paragraphs an action is
// about to change, and undoing and redoing them.
#include "text/texteditops.h"

#include "foundation/res.h"
#include "text/text_internal.h"
#include "text/textpathfit.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

constexpr DWORD kSettingsModeChanging = 1u << 1;

BOOL Mergeable(LONG previous, LONG next)
{
    const auto typing = [](LONG t) { return t == kTxtUndoTyping || t == kTxtUndoDelete; };
    if (typing(previous) && typing(next))
        return TRUE;
    if (previous != next)
        return FALSE;
    return next == kTxtUndoExtend || next == kTxtUndoCaret || next == kTxtUndoKerning;
}

// Whether two edit attribute sets show the text alike: equal stored fields and equal handles.
bool SameEditSet(const TextAttrSet& a, const TextAttrSet& b)
{
    uint8_t x[kTextAttrSetStoredSize], y[kTextAttrSetStoredSize];
    TxtAttrSetToBytes(a, x);
    TxtAttrSetToBytes(b, y);
    return std::memcmp(x, y, sizeof x) == 0 && TxtFillsEqual(a.fill, b.fill) &&
           TxtOutlinesEqual(a.outline, b.outline) && TxtFillsEqual(a.bulletFill, b.bulletFill) &&
           TxtOutlinesEqual(a.bulletOutline, b.bulletOutline);
}

} // namespace

BOOL TxtApplyEditAttributeRule(CTextStory* story, LONG mode)
{
    TextStorySettings& settings = *story->settings();
    TextAttrSet* before = settings.editAttrs;
    settings.editAttrs = nullptr;
    settings.flags &= ~kTxtStoryEditAttrsInForce;
    BOOL ok = TRUE;
    if (mode == 1 && (settings.flags & kTxtStoryHasDefaultAttrs) && settings.defaultAttrs) {
        settings.editAttrs = TxtNewOwnedSet(*settings.defaultAttrs);
        ok = settings.editAttrs != nullptr;
    } else if (mode == 2) {
        settings.editAttrs = new (std::nothrow) TextAttrSet{};
        ok = settings.editAttrs != nullptr;
    }
    if (settings.editAttrs)
        settings.flags |= kTxtStoryEditAttrsInForce;
    // A new default set given while the story is edited shows at once, as does the rule's
    // flag coming or going.
    const bool changed = (before == nullptr) != (settings.editAttrs == nullptr) ||
                         (before && !SameEditSet(*before, *settings.editAttrs));
    TxtFreeOwnedSet(before);
    if (changed) {
        for (LONG p = 0; p < story->ParagraphCount(); ++p) {
            CTextPara& para = *story->Paragraph(p);
            (void)para.Measure(0, para.length() - 1);
        }
        story->InvalidateLayout();
    }
    return ok;
}

namespace {

std::unique_ptr<CTextPara> CopyForUndo(const CTextPara& para)
{
    std::unique_ptr<CTextPara> copy(new (std::nothrow) CTextPara(para, TRUE));
    if (!copy || !copy->valid())
        return nullptr;
    return copy;
}

LONG TextOfLast(const std::vector<std::unique_ptr<TextUndoRecord>>* list, char* buffer,
                LONG size)
{
    if (!list)
        return 0;
    if (buffer && size >= 1) {
        buffer[0] = 0;
        if (!list->empty()) {
            const LONG type = list->back()->type;
            const char* text = type >= 1 && type <= 27 ? ResLoadString(kTxtUndoTextBase +
                                                                        static_cast<UINT>(type))
                                                       : nullptr;
            if (text) {
                const size_t n = std::min(std::strlen(text), static_cast<size_t>(size - 1));
                std::memcpy(buffer, text, n);
                buffer[n] = 0;
            }
        }
    }
    return static_cast<LONG>(list->size());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Edit modes

BOOL TxtBeginEdit(CTextStory* story, LONG mode, LONG frameIndex, ScaledDC* context,
                  BOOL keepSelection, BOOL hostFlag, LONG hostValue)
{
    const LONG current = TxtGetEditMode(story);
    if (current != 0)
        return current == mode;
    if (mode < 1 || mode > 3 || (mode == 3 && (frameIndex < 0 || frameIndex >= story->FrameCount())))
        return FALSE;
    if (!TxtApplyEditAttributeRule(story, mode)) {
        (void)TxtApplyEditAttributeRule(story, 0);
        return FALSE;
    }
    TextStorySettings& settings = *story->settings();
    TextStoryState& state = *story->state();
    settings.flags = hostFlag ? settings.flags | kTxtStoryEditFlag
                              : settings.flags & ~kTxtStoryEditFlag;
    settings.editValue = hostValue;
    settings.editWord = (settings.editWord & ~kTxtStoryEditModeMask) | static_cast<DWORD>(mode);
    settings.flags &= ~kSettingsModeChanging;
    // Mode 2 keeps a single-paragraph story to its frame's size instead of following its text
    // (one line on each frame's bottom), until the edit ends.
    if (mode == 2 && (settings.flags & kTxtStorySingleParagraph))
        settings.flags |= kTxtStoryFixedSize;
    story->ClearTypingAttributes();
    state.stateFlags &= ~(kTxtStateChanged | kTxtStateSelectionHidden);
    state.stateFlags |= kTxtStateSelectionChanged;
    state.pendingWord = 0;
    state.undoSuspend = 0;
    TxtForgetEditFeedback(story);
    if (mode == 3) {
        // The handles need the frame laid out.
        state.handleFrame = frameIndex;
        state.dragOffset = POINT{0, 0};
        state.charEditFlags = 0;
        if (!story->LayoutThroughFrame(frameIndex)) {
            settings.editWord &= ~kTxtStoryEditModeMask;
            return FALSE;
        }
        TxtClearCharHandles(story, context, TRUE, TRUE);
        return TRUE;
    }
    TxtShowFrameMarks(story, context, TRUE);

    TextRange& selection = state.selection;
    const auto outside = [&](LONG p, LONG o) {
        return p < 0 || p >= story->ParagraphCount() || o < 0 ||
               o > story->Paragraph(p)->length();
    };
    if (!keepSelection || outside(selection.anchorPara, selection.anchorOffset) ||
        outside(selection.caretPara, selection.caretOffset)) {
        selection.Clear();
        if (keepSelection && frameIndex > 0) {
            LONG p = std::min(frameIndex, story->ParagraphCount() - 1), o = 0;
            (void)story->MoveCaretPosition(kTxtMoveFrameEnd, p, o);
            selection = TextRange{p, o, p, o};
        }
    }

    if ((settings.flags & kTxtStorySingleParagraph) && !(settings.flags & kTxtStoryFixedSize))
        story->MeasureAutoSizeText();

    if (mode == 1 && (state.stateFlags & kTxtStateUndo) &&
        !story->CreateUndoStore(state.undoLimit)) {
        (void)TxtEndEdit(story, context, nullptr);
        return FALSE;
    }
    story->ShowCaretOrSelection(context, TRUE);
    return TRUE;
}

DWORD TxtEndEdit(CTextStory* story, ScaledDC* context, RECT* changed)
{
    TextStorySettings& settings = *story->settings();
    TextStoryState& state = *story->state();
    settings.editValue = 0;
    story->ClearTypingAttributes();
    // The inverted caret goes before the marks are painted out in white over it.
    TxtHideDropCaret(story, context);
    story->ShowCaretOrSelection(context, FALSE);
    TxtShowFrameMarks(story, context, FALSE);
    if (changed) {
        RECT bounds{};
        (void)TxtGetFrameBounds(story, 0, &bounds);
        POINT corners[4] = {{bounds.left, bounds.top},
                            {bounds.right, bounds.top},
                            {bounds.right, bounds.bottom},
                            {bounds.left, bounds.bottom}};
        MatTransformPoints(corners, &story->Frame(0)->shape.transform, 4);
        *changed = RECT{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (const POINT& p : corners) {
            changed->left = std::min(changed->left, p.x);
            changed->right = std::max(changed->right, p.x);
            changed->top = std::max(changed->top, p.y);
            changed->bottom = std::min(changed->bottom, p.y);
        }
    }
    // The word before the caret is finished: its corrections run, and the lines round the
    // caret are broken again.
    const LONG mode = TxtGetEditMode(story);
    if (context && (mode == 1 || mode == 2) && !TxtHasSelection(story)) {
        const TextRange& caret = state.selection;
        if (caret.caretPara >= 0 && caret.caretPara < story->ParagraphCount()) {
            (void)story->Paragraph(caret.caretPara)->AutoCorrectLastWord(caret.caretOffset);
            story->MarkChangedFrom(caret.caretPara);
        }
    }
    if (mode == 3) {
        TxtClearCharHandles(story, nullptr, TRUE, TRUE);
        state.dragOffset = POINT{0, 0};
        state.charEditFlags = 0;
        // A drag the host did not end is dropped, as a free drag's offset is.
        (void)TxtEndPathDrag(story, FALSE);
    }
    // The line the baseline of text on a path ran along goes with the edit; what it covered
    // changed too (it is taken off in white).
    RECT line{};
    if (changed && story->FitFeedbackBounds(&line)) {
        changed->left = std::min(changed->left, line.left);
        changed->right = std::max(changed->right, line.right);
        changed->top = std::max(changed->top, line.top);
        changed->bottom = std::min(changed->bottom, line.bottom);
    }
    story->EraseFitFeedback(context);
    state.pathCache.reset();
    story->DestroyUndoStore();
    settings.editWord &= ~kTxtStoryEditModeMask;
    state.stateFlags &= ~kTxtStateOutlineCurrent;
    (void)TxtApplyEditAttributeRule(story, 0);
    settings.flags &= ~kSettingsModeChanging;
    TxtForgetEditFeedback(story);
    return settings.flags;
}

LONG TxtGetEditMode(const CTextStory* story)
{
    return static_cast<LONG>(story->settings()->editWord & kTxtStoryEditModeMask);
}

// The box of its laid-out text is kept as its text
// extents (frame coordinates, y up), and the first frame becomes as wide as the text, so that
// the caret and the repaints of an edit start from the text as it stands.
void CTextStory::MeasureAutoSizeText()
{
    if (!LayoutThroughFrame(FrameCount() - 1))
        return;
    const LONG last = std::min(m_state->lastLine, LineCount() - 1);
    if (last < 0)
        return;
    // Lines stand out right by their ascent where the options turn the text a quarter.
    const bool ascentRight = (m_settings->flags & ((1u << 6) | (1u << 7))) != 0;
    RECT extents{INT_MAX, 0, INT_MIN, 0};
    for (LONG i = 0; i <= last; ++i) {
        const TextLine& line = m_lines[static_cast<size_t>(i)];
        const long long right = static_cast<long long>(line.x) + line.width +
                                (ascentRight ? line.ascent : 0);
        extents.left = std::min(extents.left, line.x);
        extents.right = std::max(extents.right, TxtClampLong(right));
    }
    extents.top = TxtClampLong(static_cast<long long>(m_lines[0].y) + m_lines[0].ascent);
    extents.bottom = TxtClampLong(static_cast<long long>(m_lines[static_cast<size_t>(last)].y) -
                                  m_lines[static_cast<size_t>(last)].descent);
    m_state->textExtents = extents;
    m_frames[0]->shape.columns[0][0] =
        TxtClampLong(static_cast<long long>(extents.right) - extents.left);
}

// ---------------------------------------------------------------------------------------------
// Undo store

BOOL CTextStory::CreateUndoStore(LONG limit)
{
    if (limit <= 0)
        return FALSE;
    if (!m_state->undo) {
        m_state->undo.reset(new (std::nothrow) TextUndoStore);
        if (!m_state->undo)
            return FALSE;
    }
    m_state->undo->limit = limit;
    return TRUE;
}

void CTextStory::DestroyUndoStore()
{
    m_state->undo.reset();
}

BOOL CTextStory::RecordUndo(LONG type, LONG kind, LONG first, LONG last)
{
    TextStoryState& state = *m_state;
    TextUndoStore* store = state.undo.get();
    if (!(state.stateFlags & kTxtStateUndo) || !store || state.undoSuspend > 0)
        return FALSE;
    TextUndoRecord* record = nullptr;
    std::unique_ptr<TextUndoRecord> fresh;
    if (kind != kTxtUndoRemoved && kind != kTxtUndoInserted && !store->undo.empty() &&
        Mergeable(store->undo.back()->type, type)) {
        record = store->undo.back().get();
    } else {
        fresh.reset(new (std::nothrow) TextUndoRecord);
        if (!fresh) {
            store->undo.clear();
            store->redo.clear();
            return FALSE;
        }
        record = fresh.get();
        record->type = type;
        record->kind = kind;
        record->selection = state.selection;
        record->first = INT_MAX;
        record->last = INT_MIN;
    }

    BOOL ok = TRUE;
    if (kind != kTxtUndoSelection) {
        LONG sp = 0, ep = 0;
        TxtGetSelection(this, &sp, nullptr, &ep, nullptr);
        if (first == -1)
            first = sp;
        if (last == -1)
            last = ep;
        first = std::clamp<LONG>(first, 0, ParagraphCount() - 1);
        last = std::clamp<LONG>(last, first, ParagraphCount() - 1);
        if (kind == kTxtUndoRemoved || kind == kTxtUndoInserted)
            record->count = std::max<LONG>(last - first, 1);
        try {
            if (record->paragraphs.empty()) {
                for (LONG p = first; p <= last && ok; ++p) {
                    std::unique_ptr<CTextPara> copy = CopyForUndo(*Paragraph(p));
                    ok = copy != nullptr;
                    if (ok)
                        record->paragraphs.push_back(std::move(copy));
                }
                record->first = first;
                record->last = last;
            } else {
                // A merged step keeps its older copies and saves the paragraphs beyond them.
                for (LONG p = record->first - 1; p >= first && ok; --p) {
                    std::unique_ptr<CTextPara> copy = CopyForUndo(*Paragraph(p));
                    ok = copy != nullptr;
                    if (ok) {
                        record->paragraphs.insert(record->paragraphs.begin(), std::move(copy));
                        record->first = p;
                    }
                }
                for (LONG p = record->last + 1; p <= last && ok; ++p) {
                    std::unique_ptr<CTextPara> copy = CopyForUndo(*Paragraph(p));
                    ok = copy != nullptr;
                    if (ok) {
                        record->paragraphs.push_back(std::move(copy));
                        record->last = p;
                    }
                }
            }
        } catch (const std::bad_alloc&) {
            ok = FALSE;
        }
    }
    if (!ok) {
        // A partial record could never be undone: the whole history goes.
        store->undo.clear();
        store->redo.clear();
        return FALSE;
    }
    if (fresh) {
        try {
            store->undo.push_back(std::move(fresh));
        } catch (const std::bad_alloc&) {
            store->undo.clear();
            store->redo.clear();
            return FALSE;
        }
        if (static_cast<LONG>(store->undo.size()) > store->limit)
            store->undo.erase(store->undo.begin());
    }
    store->redo.clear();
    return TRUE;
}

BOOL CTextStory::ApplyUndo(BOOL redo)
{
    TextUndoStore* store = m_state->undo.get();
    if (!store)
        return FALSE;
    auto& source = redo ? store->redo : store->undo;
    auto& target = redo ? store->undo : store->redo;
    if (source.empty())
        return FALSE;
    TextUndoRecord& r = *source.back();

    // The counterpart saves what the story holds now, to go the other way.
    std::unique_ptr<TextUndoRecord> c(new (std::nothrow) TextUndoRecord);
    if (!c)
        return FALSE;
    c->type = r.type;
    c->count = r.count;
    c->kind = r.kind == kTxtUndoRemoved    ? kTxtUndoInserted
              : r.kind == kTxtUndoInserted ? kTxtUndoRemoved
                                           : r.kind;
    c->selection = m_state->selection;
    LONG e = r.last;
    if (r.kind == kTxtUndoInserted)
        e = r.last + r.count;
    else if (r.kind == kTxtUndoRemoved)
        e = r.last - r.count;
    if (r.kind != kTxtUndoSelection) {
        if (r.first < 0 || e >= ParagraphCount() || e < r.first ||
            static_cast<LONG>(r.paragraphs.size()) != r.last - r.first + 1)
            return FALSE;
        c->first = r.first;
        c->last = e;
        try {
            for (LONG p = r.first; p <= e; ++p) {
                std::unique_ptr<CTextPara> copy = CopyForUndo(*Paragraph(p));
                if (!copy)
                    return FALSE;
                c->paragraphs.push_back(std::move(copy));
            }
            target.push_back(std::move(c));
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
    } else {
        try {
            target.push_back(std::move(c));
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
    }

    if (r.kind != kTxtUndoSelection) {
        if (r.kind == kTxtUndoRemoved) {
            for (LONG i = 1; i <= r.count; ++i)
                (void)InsertParagraph(r.first + i, std::move(r.paragraphs[static_cast<size_t>(i)]));
            (void)(*Paragraph(r.first) = *r.paragraphs[0]);
        } else {
            for (LONG p = r.first; p <= r.last; ++p)
                (void)(*Paragraph(p) = *r.paragraphs[static_cast<size_t>(p - r.first)]);
            if (r.kind == kTxtUndoInserted)
                for (LONG i = 0; i < r.count; ++i)
                    (void)RemoveParagraph(r.last + 1);
        }
        MarkChangedFrom(r.first);
    }
    m_state->selection = r.selection;
    source.pop_back();
    m_state->stateFlags |= kTxtStateChanged | kTxtStateSelectionChanged;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Host functions of the undo history

BOOL TxtEnableUndo(CTextStory* story, BOOL enable)
{
    TextStoryState& state = *story->state();
    if (!enable) {
        state.stateFlags &= ~kTxtStateUndo;
        story->DestroyUndoStore();
        return TRUE;
    }
    state.stateFlags |= kTxtStateUndo;
    if (TxtGetEditMode(story) != 1)
        return TRUE;
    return story->CreateUndoStore(state.undoLimit);
}

void TxtSetUndoLimit(CTextStory* story, LONG limit)
{
    story->state()->undoLimit = limit;
    if (TextUndoStore* store = story->state()->undo.get())
        store->limit = limit;
}

BOOL TxtUndo(CTextStory* story)
{
    return story->ApplyUndo(FALSE);
}

BOOL TxtRedo(CTextStory* story)
{
    return story->ApplyUndo(TRUE);
}

LONG TxtGetUndoText(const CTextStory* story, char* buffer, LONG size)
{
    const TextUndoStore* store = story->state()->undo.get();
    return TextOfLast(store ? &store->undo : nullptr, buffer, size);
}

LONG TxtGetRedoText(const CTextStory* story, char* buffer, LONG size)
{
    const TextUndoStore* store = story->state()->undo.get();
    return TextOfLast(store ? &store->redo : nullptr, buffer, size);
}

void TxtSuspendUndo(CTextStory* story)
{
    ++story->state()->undoSuspend;
}

BOOL TxtResumeUndo(CTextStory* story)
{
    LONG& count = story->state()->undoSuspend;
    count = std::max<LONG>(count - 1, 0);
    return count == 0;
}
