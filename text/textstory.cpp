#include "text/textstory.h"

#include "fonts/fontmanager.h"
#include "text/stylesheet.h"
#include "text/text_internal.h"
#include "text/texteditops.h"
#include "text/textenvironment.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Settings flags that props bits 4 to 9 stand for, in that order.
constexpr int kPropsSettingsBits[6] = {5, 4, 7, 6, 8, 9};
// Props bits 1 to 3 stand for state flags 7 to 9.
constexpr int kPropsStateShift = 6;
constexpr DWORD kPropsStateBits = 7u << 1;

// Shaped outlines larger than this are refused rather than copied.
constexpr LONG kMaxOutlinePoints = 1 << 20;

BOOL IsUpright(const AffineMatrix& m)
{
    return m.b == 0.0 && m.c == 0.0;
}

// Characters before the terminating zero, never past the list's room.
LONG ListLength(const WORD* list, size_t room)
{
    size_t n = 0;
    while (n < room && list[n] != 0)
        ++n;
    return static_cast<LONG>(n);
}

// Applies the shape to the frame: the record is taken with flag bit 0 and the derived bit 1;
// a shaped frame keeps its own outline unless takeOutline; a shaped shape's outline is copied.
// FALSE, frame unchanged, for a malformed shape or without memory.
BOOL ApplyFrameShape(TextStoryFrame& frame, const TextFrameShape& shape, BOOL takeOutline,
                     BOOL autoSize)
{
    if (shape.columnCount < 1 || shape.columnCount > kTxtMaxColumns)
        return FALSE;
    TextFrameShape next = shape;
    next.frameFlags &= kTxtFramePlain;
    if (IsUpright(next.transform))
        next.frameFlags |= kTxtFrameUpright;
    std::vector<LONG> points;
    std::vector<BYTE> nodeTypes;
    const bool frameShaped = (frame.shape.frameFlags & kTxtFramePlain) == 0;
    if (frameShaped && !takeOutline) {
        next.frameFlags &= ~kTxtFramePlain;
        next.extent1 = frame.shape.extent1;
        points = frame.points;
        nodeTypes = frame.nodeTypes;
    } else if (!(next.frameFlags & kTxtFramePlain)) {
        const LONG count = shape.extent1;
        if (count < 1 || count > kMaxOutlinePoints || !shape.points || !shape.nodeTypes)
            return FALSE;
        try {
            points.assign(shape.points, shape.points + 2 * static_cast<size_t>(count));
            nodeTypes.assign(shape.nodeTypes, shape.nodeTypes + count);
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
    }
    if (!autoSize && next.equalColumns && next.columnCount >= 2)
        for (LONG i = 1; i < kTxtMaxColumns; ++i) {
            next.columns[i][0] = next.columns[0][0];
            next.columns[i][1] = next.columns[0][1];
        }
    frame.points.swap(points);
    frame.nodeTypes.swap(nodeTypes);
    if (!frameShaped || takeOutline)
        frame.flat.reset();
    frame.shape = next;
    if (next.frameFlags & kTxtFramePlain) {
        frame.shape.points = nullptr;
        frame.shape.nodeTypes = nullptr;
    } else {
        frame.shape.points = frame.points.data();
        frame.shape.nodeTypes = frame.nodeTypes.data();
    }
    return TRUE;
}

BOOL IsAutoSize(const TextStorySettings& settings)
{
    return (settings.flags & kTxtStorySingleParagraph) && !(settings.flags & kTxtStoryFixedSize);
}

} // namespace

TextAttrSet* TxtNewOwnedSet(const TextAttrSet& source)
{
    auto* set = new (std::nothrow) TextAttrSet(source);
    if (!set)
        return nullptr;
    set->fill = TxtCopyFill(source.fill);
    set->outline = TxtCopyOutline(source.outline);
    set->bulletFill = TxtCopyFill(source.bulletFill);
    set->bulletOutline = TxtCopyOutline(source.bulletOutline);
    if ((source.fill && !set->fill) || (source.outline && !set->outline) ||
        (source.bulletFill && !set->bulletFill) || (source.bulletOutline && !set->bulletOutline)) {
        TxtFreeFill(set->fill);
        TxtFreeOutline(set->outline);
        TxtFreeFill(set->bulletFill);
        TxtFreeOutline(set->bulletOutline);
        delete set;
        return nullptr;
    }
    return set;
}

void TxtFreeOwnedSet(TextAttrSet*& set)
{
    if (!set)
        return;
    TxtFreeFill(set->fill);
    TxtFreeOutline(set->outline);
    TxtFreeFill(set->bulletFill);
    TxtFreeOutline(set->bulletOutline);
    delete set;
    set = nullptr;
}

BOOL CTextStory::MakeRecords()
{
    m_state.reset(new (std::nothrow) TextStoryState);
    m_settings.reset(new (std::nothrow) TextStorySettings);
    return m_state && m_settings;
}

void CTextStory::ConstructEmpty(CTextEnv* env, const TextFrameShape& shape, LONG style,
                                BOOL singleParagraph)
{
    Destruct();
    m_env = env;
    if (!env || !MakeRecords())
        return;
    if (singleParagraph)
        m_settings->flags |= kTxtStorySingleParagraph;

    std::unique_ptr<TextStoryFrame> frame(new (std::nothrow) TextStoryFrame);
    if (!frame)
        return;
    frame->shape.frameFlags = kTxtFramePlain;
    if (!ApplyFrameShape(*frame, shape, TRUE, IsAutoSize(*m_settings)))
        return;
    m_frames.push_back(std::move(frame));

    if ((env->flags & kTxtEnvOwnSheet) && !TxtStyleExists(env->styleSheet, style))
        style = TxtDefaultParaStyle(env, singleParagraph);
    std::unique_ptr<CTextPara> para(
        new (std::nothrow) CTextPara(env->paraContext, m_settings.get(), nullptr, style));
    if (!para || !para->valid())
        return;
    m_paragraphs.push_back(std::move(para));
    m_valid = TRUE;
}

std::unique_ptr<TextStoryFrame> CTextStory::CopyFrame(const TextStoryFrame& source)
{
    auto copy = std::make_unique<TextStoryFrame>(source);
    // A shaped frame's record points at the copy's own outline buffers.
    if (!(copy->shape.frameFlags & kTxtFramePlain)) {
        copy->shape.points = copy->points.data();
        copy->shape.nodeTypes = copy->nodeTypes.data();
    }
    return copy;
}

std::unique_ptr<CTextPara> CTextStory::CopyParagraph(const CTextPara& source, BOOL flag) const
{
    std::unique_ptr<CTextPara> copy(new (std::nothrow) CTextPara(source, flag));
    if (!copy || !copy->valid())
        return nullptr;
    return copy;
}

void CTextStory::ConstructCopy(const CTextStory& source, BOOL flag)
{
    Destruct();
    m_env = source.m_env;
    if (!source.m_valid || !MakeRecords())
        return;
    try {
        for (const auto& frame : source.m_frames)
            m_frames.push_back(CopyFrame(*frame));
        for (const auto& para : source.m_paragraphs) {
            std::unique_ptr<CTextPara> copy = CopyParagraph(*para, flag);
            if (!copy)
                return;
            m_paragraphs.push_back(std::move(copy));
        }
        // The laid-out lines come along with the last line's number that counts them; a copy
        // that leaves the path placements behind is laid out afresh instead.
        if (flag)
            m_lines = source.m_lines;
    } catch (const std::bad_alloc&) {
        return;
    }

    const TextStoryState& from = *source.m_state;
    m_state->selection = from.selection;
    m_state->lastLine = flag ? from.lastLine : -1;
    m_state->textExtents = from.textExtents;
    m_state->stateFlags = (m_state->stateFlags & ~(kTxtStateWorking | kTxtStateOutlineCurrent)) |
                          (from.stateFlags & (kTxtStateWorking | kTxtStateOutlineCurrent));
    m_state->outlineBounds = from.outlineBounds;

    // The copy is never in an edit mode and owns its own sets, which the props bring below.
    *m_settings = *source.m_settings;
    m_settings->editAttrs = nullptr;
    m_settings->defaultAttrs = nullptr;
    m_settings->flags &= ~(kTxtStoryHasDefaultAttrs | kTxtStoryEditAttrsInForce);
    m_settings->editWord &= ~kTxtStoryEditModeMask;

    if (flag && from.path) {
        m_state->path.reset(new (std::nothrow) TextPathRecord);
        if (!m_state->path)
            return;
        try {
            *m_state->path = *from.path;
        } catch (const std::bad_alloc&) {
            return;
        }
    }

    RelinkParagraphs();
    StoryProps props;
    TxtGetStoryProps(&source, &props);
    TxtSetStoryProps(this, props);
    m_valid = TRUE;
}

void CTextStory::FreeSettingsSets()
{
    if (!m_settings)
        return;
    TxtFreeOwnedSet(m_settings->editAttrs);
    TxtFreeOwnedSet(m_settings->defaultAttrs);
}

void CTextStory::Destruct()
{
    LeaveReadBatch();
    FreeSettingsSets();
    if (m_state)
        ClearTypingAttributes();
    m_frames.clear();
    m_paragraphs.clear();
    m_lines.clear();
    m_settings.reset();
    m_state.reset();
    m_valid = FALSE;
}

void CTextStory::RelinkParagraphs()
{
    for (auto& para : m_paragraphs)
        para->SetSettings(m_settings.get());
}

BOOL CTextStory::InsertParagraph(LONG index, std::unique_ptr<CTextPara> para, BOOL keepLines)
{
    if (!para || index < 0 || index > ParagraphCount() || ParagraphCount() >= kMaxParagraphs)
        return FALSE;
    try {
        m_paragraphs.insert(m_paragraphs.begin() + index, std::move(para));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    m_paragraphs[static_cast<size_t>(index)]->SetSettings(m_settings.get());
    if (!keepLines)
        InvalidateLayout();
    return TRUE;
}

BOOL CTextStory::RemoveParagraph(LONG index, BOOL keepLines)
{
    if (index < 0 || index >= ParagraphCount() || ParagraphCount() <= 1)
        return FALSE;
    m_paragraphs.erase(m_paragraphs.begin() + index);
    if (!keepLines)
        InvalidateLayout();
    return TRUE;
}

BOOL CTextStory::SwapParagraphs(LONG index)
{
    if (index < 0 || index + 1 >= ParagraphCount())
        return FALSE;
    std::swap(m_paragraphs[static_cast<size_t>(index)], m_paragraphs[static_cast<size_t>(index) + 1]);
    MarkChangedFrom(index);
    return TRUE;
}

CTextPara* CTextStory::Paragraph(LONG index) const
{
    if (index < 0 || index >= ParagraphCount())
        return nullptr;
    return m_paragraphs[static_cast<size_t>(index)].get();
}

LONG CTextStory::FindFrame(LONG frameId) const
{
    for (size_t i = 0; i < m_frames.size(); ++i)
        if (m_frames[i]->shape.frameId == frameId)
            return static_cast<LONG>(i);
    return 0;
}

const TextStoryFrame* CTextStory::Frame(LONG index) const
{
    if (index < 0 || index >= FrameCount())
        return nullptr;
    return m_frames[static_cast<size_t>(index)].get();
}

void TxtGetStoryProps(const CTextStory* story, StoryProps* props)
{
    const TextStorySettings& settings = *story->settings();
    const TextStoryState& state = *story->state();
    std::memset(props, 0, sizeof *props);
    props->propsFlags = settings.flags & kTxtStorySingleParagraph;
    props->propsFlags |= (state.stateFlags >> kPropsStateShift) & kPropsStateBits;
    for (int i = 0; i < 6; ++i)
        if (settings.flags & (1u << kPropsSettingsBits[i]))
            props->propsFlags |= 1u << (4 + i);
    if ((settings.flags & kTxtStoryHasDefaultAttrs) && settings.defaultAttrs)
        props->attrs = *settings.defaultAttrs;
    props->storyValues = state.storyValues;
    props->layout = settings.layout;
}

BOOL TxtSetStoryProps(CTextStory* story, const StoryProps& props)
{
    TextStorySettings& settings = *story->settings();
    TextStoryState& state = *story->state();
    settings.flags = (settings.flags & ~kTxtStorySingleParagraph) |
                     (props.propsFlags & kTxtPropsSingleParagraph);
    state.stateFlags = (state.stateFlags & ~(kPropsStateBits << kPropsStateShift)) |
                       ((props.propsFlags & kPropsStateBits) << kPropsStateShift);
    for (int i = 0; i < 6; ++i) {
        const DWORD bit = 1u << kPropsSettingsBits[i];
        settings.flags = (props.propsFlags & (1u << (4 + i))) ? settings.flags | bit
                                                              : settings.flags & ~bit;
    }

    if (settings.flags & kTxtStoryHasDefaultAttrs) {
        // The props may hold this story's own set (read back unchanged): copy before freeing.
        TextAttrSet* fresh = TxtNewOwnedSet(props.attrs);
        TxtFreeOwnedSet(settings.defaultAttrs);
        settings.defaultAttrs = fresh;
        if (!fresh)
            settings.flags &= ~kTxtStoryHasDefaultAttrs;
    } else {
        TxtFreeOwnedSet(settings.defaultAttrs);
    }
    // A story being edited shows the new default set at once.
    (void)TxtApplyEditAttributeRule(story, TxtGetEditMode(story));

    // The Japanese line rules and direction come from the layout block: a changed block breaks
    // the lines again there.
    if (TxtIsJapanese(story) &&
        std::memcmp(&settings.layout, &props.layout, sizeof props.layout) != 0)
        story->InvalidateLayout();
    const BOOL wasVertical = (settings.layout.blockFlags & kTxtLayoutVertical) != 0;
    settings.layout = props.layout;
    TextLayoutBlock& block = settings.layout;
    const BOOL vertical = (block.blockFlags & kTxtLayoutVertical) != 0;
    if (TxtIsJapanese(story) && vertical != wasVertical) {
        for (LONG p = 0; p < story->ParagraphCount(); ++p)
            story->Paragraph(p)->SwitchVerticalFonts(vertical);
        if (block.blockFlags & kTxtLayoutFonts)
            for (int i : {1, 0, 2})
                block.fonts[i] = FMFindVerticalTwin(block.fonts[i], vertical);
    }
    block.list1Length = (block.blockFlags & kTxtLayoutList1)
                            ? ListLength(block.list1, sizeof block.list1 / sizeof(WORD))
                            : 0;
    block.list2Length = (block.blockFlags & kTxtLayoutList2)
                            ? ListLength(block.list2, sizeof block.list2 / sizeof(WORD))
                            : 0;
    block.list3Length = (block.blockFlags & kTxtLayoutList3)
                            ? ListLength(block.list3, sizeof block.list3 / sizeof(WORD))
                            : 0;
    return 1;
}

void TxtGetFrameShape(const CTextStory* story, LONG frameId, TextFrameShape* shape)
{
    const TextStoryFrame* frame = story->Frame(story->FindFrame(frameId));
    *shape = frame->shape;
    shape->frameFlags &= kTxtFramePlain;
}

BOOL TxtSetFrameShape(CTextStory* story, LONG frameId, const TextFrameShape& shape,
                      BOOL takeOutline)
{
    const LONG index = story->FindFrame(frameId);
    TextStoryFrame& frame = *story->m_frames[static_cast<size_t>(index)];
    const BOOL autoSize = IsAutoSize(*story->m_settings);
    if (autoSize) {
        frame.shape.transform = shape.transform;
        frame.shape.frameFlags &= ~kTxtFrameUpright;
        if (IsUpright(shape.transform))
            frame.shape.frameFlags |= kTxtFrameUpright;
        if ((frame.shape.frameFlags & kTxtFramePlain) == (shape.frameFlags & kTxtFramePlain) &&
            frame.shape.frameId == shape.frameId)
            return 1;
    }
    const TextFrameShape before = frame.shape;
    if (!ApplyFrameShape(frame, shape, takeOutline, autoSize))
        return 0;
    // A change of the frame's geometry places its lines again (a width change breaks them
    // again); a shaped outline is taken anew, so its lines are broken again.
    const bool sameGeometry = before.extent1 == frame.shape.extent1 &&
                              before.slant == frame.shape.slant &&
                              before.columnCount == frame.shape.columnCount &&
                              std::memcmp(before.columns, frame.shape.columns,
                                          sizeof before.columns) == 0 &&
                              (before.frameFlags & kTxtFramePlain) ==
                                  (frame.shape.frameFlags & kTxtFramePlain);
    if (!(frame.shape.frameFlags & kTxtFramePlain) && takeOutline)
        story->InvalidateLayout();
    else if (!sameGeometry) {
        LONG first = 0, last = 0;
        if (story->GetFrameLines(index, TRUE, &first, &last))
            for (LONG i = first; i <= last + 1 && i < story->LineCount(); ++i)
                story->MarkRelayout(i, kTxtRelayoutPlace);
        else if (story->LineCount() > 0)
            story->MarkRelayout(0, kTxtRelayoutPlace);
    }
    return 1;
}

void TxtRemoveFrame(CTextStory* story, LONG frameId)
{
    if (story->FrameCount() <= 1)
        return;
    story->m_frames.erase(story->m_frames.begin() + story->FindFrame(frameId));
    story->InvalidateLayout();
}

BOOL TxtAppendStory(CTextStory* story, const CTextStory* other)
{
    if (!story || !other || story == other || !story->m_valid || !other->m_valid ||
        story->m_env != other->m_env || TxtIsSingleParagraph(story))
        return FALSE;
    auto& paragraphs = story->m_paragraphs;
    const BOOL empty = paragraphs.size() == 1 && paragraphs[0]->length() == 0;
    const size_t kept = empty ? 0 : paragraphs.size();
    if (kept + other->m_paragraphs.size() > static_cast<size_t>(CTextStory::kMaxParagraphs) ||
        story->m_frames.size() + other->m_frames.size() > static_cast<size_t>(CTextStory::kMaxFrames))
        return FALSE;
    // Everything is copied before the story changes, so that a failure leaves it as it was.
    std::vector<std::unique_ptr<CTextPara>> addedParagraphs;
    std::vector<std::unique_ptr<TextStoryFrame>> addedFrames;
    try {
        for (const auto& para : other->m_paragraphs) {
            std::unique_ptr<CTextPara> copy = story->CopyParagraph(*para, FALSE);
            if (!copy)
                return FALSE;
            addedParagraphs.push_back(std::move(copy));
        }
        for (const auto& frame : other->m_frames)
            addedFrames.push_back(CTextStory::CopyFrame(*frame));
        paragraphs.reserve(kept + addedParagraphs.size());
        story->m_frames.reserve(story->m_frames.size() + addedFrames.size());
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    if (empty)
        paragraphs.clear();
    for (auto& para : addedParagraphs)
        paragraphs.push_back(std::move(para));
    for (auto& frame : addedFrames)
        story->m_frames.push_back(std::move(frame));
    story->RelinkParagraphs();
    // A selection in the lone paragraph that went stays at the start of the first new one.
    TextRange& selection = story->m_state->selection;
    if (empty)
        selection.anchorOffset = selection.caretOffset = 0;
    story->InvalidateLayout();
    return TRUE;
}

BOOL TxtIsSingleParagraph(const CTextStory* story)
{
    return (story->settings()->flags & kTxtStorySingleParagraph) != 0;
}

BOOL TxtHasPath(const CTextStory* story)
{
    return TxtIsSingleParagraph(story) && story->state()->path != nullptr;
}

BOOL TxtLiesOnPath(const CTextStory* story)
{
    // Fit parameters alone (a record of path kind 0) leave the text in its frame.
    const TextPathRecord* path = story->state()->path.get();
    return TxtIsSingleParagraph(story) &&
           (story->state()->fittingPath || (path && path->pathWords[1] != 0));
}

BOOL TxtIsJapanese(const CTextStory* story)
{
    return story->environment() && (story->environment()->flags & kTxtEnvJapanese) != 0;
}

BOOL TxtIsVertical(const CTextStory* story)
{
    return TxtIsJapanese(story) &&
           (story->settings()->layout.blockFlags & kTxtLayoutVertical) != 0;
}

BOOL TxtIsModified(const CTextStory* story)
{
    return (story->settings()->editWord & kTxtStoryEditModeMask) != 0 &&
           (story->state()->stateFlags & kTxtStateChanged) != 0;
}

BOOL TxtSelectionChanged(const CTextStory* story)
{
    return (story->state()->stateFlags & kTxtStateSelectionChanged) != 0;
}

LONG TxtGetTextLength(const CTextStory* story, LONG paragraph)
{
    if (paragraph >= story->ParagraphCount())
        return -1;
    if (paragraph >= 0)
        return story->Paragraph(paragraph)->length();
    long long sum = 0;
    for (LONG i = 0; i < story->ParagraphCount(); ++i)
        sum += story->Paragraph(i)->length();
    return TxtClampLong(sum);
}

namespace {

BOOL BeginsWithBullet(const CTextPara& para)
{
    const TextCell* first = para.CellAt(0);
    return first && TxtCellKind(*first) == kCellKindBullet;
}

} // namespace

BOOL TxtHasBullet(const CTextStory* story, LONG paragraph)
{
    if (paragraph >= 0)
        return BeginsWithBullet(
            *story->Paragraph(std::min(paragraph, story->ParagraphCount() - 1)));
    for (LONG i = 0; i < story->ParagraphCount(); ++i)
        if (BeginsWithBullet(*story->Paragraph(i)))
            return TRUE;
    return FALSE;
}
