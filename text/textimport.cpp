// The import sinks of a story: a reader's paragraph styles, character styles and characters
// become paragraphs at the caret; and the callback pipeline that feeds them from a player.
#include "text/textexchange.h"

#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "text/text_internal.h"
#include "text/texteditops.h"
#include "udx/udx.h"

#include <algorithm>
#include <map>
#include <new>

namespace {

constexpr WORD kReturn = 13;

CTextPara& CaretParagraph(CTextStory* story)
{
    return *story->Paragraph(story->state()->selection.caretPara);
}

// Runs the step with the story's updates suspended, so that no typing correction touches the
// imported text.
template <typename Step>
auto WithoutCorrections(CTextStory* story, Step step)
{
    DWORD& flags = story->settings()->flags;
    const DWORD kept = flags & kTxtStoryUpdatesSuspended;
    flags |= kTxtStoryUpdatesSuspended;
    auto result = step();
    flags = (flags & ~kTxtStoryUpdatesSuspended) | kept;
    return result;
}

} // namespace

TextImportStack::~TextImportStack()
{
    for (CharAttrRecord& r : records) {
        TxtFreeFill(r.fill);
        TxtFreeOutline(r.outline);
    }
    TxtFreeFill(paragraph.fill);
    TxtFreeOutline(paragraph.outline);
}

LONG TxtImportParaStyle(CTextStory* story, LONG /*hostValue*/, const RtfParagraphStyle* record,
                        BOOL newParagraph)
{
    if (!story || !record)
        return kTxtImportFailed;
    TextStoryState& state = *story->state();
    state.import.reset();
    if (newParagraph && WithoutCorrections(story, [&] { return TxtBreakParagraph(story, nullptr); }) != kTxtEditDone)
        return kTxtImportFailed;
    TextAttrSet set{};
    TxtSetFromParaRecord(*record, set);
    WFillHandle* fill = record->fill ? WFillHandle::WFillHandleFromRecord(record->fill, TRUE) : nullptr;
    if (fill) {
        set.fill = fill;
        set.marks |= kTxtMarkFill;
    }
    WOutlineHandle* outline =
        record->outline ? WOutlineHandle::WOutlineHandleFromRecord(record->outline, TRUE) : nullptr;
    if (outline) {
        set.outline = outline;
        set.marks |= kTxtMarkOutline;
    }
    // The bullet's own colours; the style takes copies of them.
    std::unique_ptr<WFillHandle> bulletFill(
        record->bulletFill ? WFillHandle::WFillHandleFromRecord(record->bulletFill, TRUE) : nullptr);
    std::unique_ptr<WOutlineHandle> bulletOutline(
        record->bulletOutline ? WOutlineHandle::WOutlineHandleFromRecord(record->bulletOutline, TRUE)
                              : nullptr);
    set.bulletFill = bulletFill.get();
    set.bulletOutline = bulletOutline.get();
    CTextPara& para = CaretParagraph(story);
    (void)para.SetParaAttrs(set);
    state.import.reset(new (std::nothrow) TextImportStack);
    // Characters naming the paragraph's set take all of it, also the rotation and offsets
    // that the paragraph's style does not keep.
    if (state.import)
        CharRecordTable::CharRecordFromSet(state.import->paragraph, set, TRUE);
    // The style and the stack keep their own copies of the fill and the outline.
    TxtFreeFill(fill);
    TxtFreeOutline(outline);
    story->MarkChangedFrom(state.selection.caretPara);
    return state.import ? 0 : kTxtImportFailed;
}

LONG TxtImportCharStyle(CTextStory* story, LONG /*hostValue*/, const RtfCharacterStyle* style)
{
    TextImportStack* stack = story && style ? story->state()->import.get() : nullptr;
    if (!stack || stack->records.size() >= static_cast<size_t>(CharRecordTable::kMaxRecords))
        return kTxtImportFailed;
    CharAttrRecord record;
    TxtRecordFromCharStyle(*style, record);
    try {
        stack->records.push_back(record);
    } catch (const std::bad_alloc&) {
        TxtFreeFill(record.fill);
        TxtFreeOutline(record.outline);
        return kTxtImportFailed;
    }
    return 0;
}

LONG TxtImportChars(CTextStory* story, LONG count, const WORD* codes, const int32_t* indexes)
{
    if (!story || count < 0 || (count > 0 && !codes))
        return kTxtImportFailed;
    TextStoryState& state = *story->state();
    CTextPara& para = CaretParagraph(story);
    if (para.length() + count > CTextPara::kMaxLength)
        return kTxtImportFailed;
    TextAttrSet paraSet{};
    (void)para.ResolveStyle(paraSet);
    const TextImportStack* stack = state.import.get();
    // The paragraph's record for each reader's record, made once.
    std::map<int32_t, LONG> made;
    for (LONG i = 0; i < count; ++i) {
        const LONG before = para.length();
        if (!para.AppendChar(codes[i], TRUE, nullptr, FALSE))
            return kTxtImportFailed;
        if (para.length() == before)
            continue;
        const int32_t index = indexes ? indexes[i] : kTxtImportParagraphSet;
        const CharAttrRecord* source = nullptr;
        if (stack && index == kTxtImportParagraphSet)
            source = &stack->paragraph;
        else if (stack && index >= 0 && static_cast<size_t>(index) < stack->records.size())
            source = &stack->records[static_cast<size_t>(index)];
        if (!source || source->flags == 0)
            continue;
        auto found = made.find(index);
        if (found == made.end() || !para.records().IsLive(found->second)) {
            CharAttrRecord copy = *source;
            copy.fill = TxtCopyFill(copy.fill);
            if (!copy.fill)
                copy.flags &= ~kCharFill;
            copy.outline = TxtCopyOutline(copy.outline);
            if (!copy.outline)
                copy.flags &= ~kCharOutline;
            const LONG slot = para.records().FindOrAddCharRecord(copy, paraSet, para);
            if (slot < 0) {
                para.RemoveCell(before);
                return kTxtImportFailed;
            }
            found = made.insert_or_assign(index, slot).first;
        }
        para.SetCellCharRecord(before, found->second);
    }
    const LONG end = para.length();
    state.selection.anchorOffset = state.selection.caretOffset = end;
    state.selection.anchorPara = state.selection.caretPara;
    story->MarkChangedFrom(state.selection.caretPara);
    return 0;
}

LONG TxtImportEnd(CTextStory* story)
{
    if (!story)
        return kTxtImportFailed;
    story->state()->import.reset();
    CTextPara& para = CaretParagraph(story);
    TextAttrSet set{};
    if (!para.ResolveStyle(set))
        return kTxtImportFailed;
    (void)para.TidyCharRecords(FALSE, set);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The import pipeline

CTextImportPipeline::CTextImportPipeline(CTextStory* story) : m_story(story)
{
    m_table.beginTextDefinition = [](void*, const void*) -> LONG { return 0; };
    m_table.endTextDefinition = [](void*) -> LONG { return 0; };
    m_table.addTextFrame = [](void*, const WorldRect*, LONG, LONG, const void*) -> LONG { return 0; };
    m_table.beginParagraph = &beginParagraph;
    m_table.endParagraph = &endParagraph;
    m_table.setCharacterStyle = &setCharacterStyle;
    m_table.addCharacters = &addCharacters;
    m_table.user = this;
    m_pipeline = story ? UdxOpen(UdxDeviceCallbacks, &m_table) : nullptr;
}

CTextImportPipeline::~CTextImportPipeline()
{
    UdxClose(m_pipeline);
    if (m_story)
        m_story->state()->import.reset();
}

LONG CTextImportPipeline::beginParagraph(void* user, const void* style)
{
    auto* self = static_cast<CTextImportPipeline*>(user);
    CTextStory* story = self->m_story;
    const bool first = self->m_paragraphs++ == 0;
    if (first || !(story->settings()->flags & kTxtStorySingleParagraph))
        return TxtImportParaStyle(story, 0, static_cast<const RtfParagraphStyle*>(style), TRUE);
    // The later paragraphs of a single-paragraph story go on after a carriage return, with
    // character records of their own.
    story->state()->import.reset(new (std::nothrow) TextImportStack);
    if (!story->state()->import)
        return kTxtImportFailed;
    if (self->m_lastWasReturn)
        return 0;
    const WORD code = kReturn;
    self->m_lastWasReturn = true;
    return TxtImportChars(story, 1, &code, nullptr);
}

LONG CTextImportPipeline::endParagraph(void* user)
{
    return TxtImportEnd(static_cast<CTextImportPipeline*>(user)->m_story);
}

LONG CTextImportPipeline::setCharacterStyle(void* user, const void* style)
{
    return TxtImportCharStyle(static_cast<CTextImportPipeline*>(user)->m_story, 0,
                              static_cast<const RtfCharacterStyle*>(style));
}

LONG CTextImportPipeline::addCharacters(void* user, int count, const WORD* characters, const void* data)
{
    auto* self = static_cast<CTextImportPipeline*>(user);
    if (count > 0 && characters)
        self->m_lastWasReturn = characters[count - 1] == kReturn;
    return TxtImportChars(self->m_story, count, characters, static_cast<const int32_t*>(data));
}
