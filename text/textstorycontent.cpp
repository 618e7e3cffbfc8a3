// Whole-content operations of a story: trimming to one paragraph, and the snapshots that the
// undo and redo of a text's content swap.
#include "text/textstory.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Copies of the paragraphs bound to the settings; FALSE when any copy cannot be had.
BOOL CopyParagraphs(const std::vector<std::unique_ptr<CTextPara>>& from,
                    std::vector<std::unique_ptr<CTextPara>>& to, TextStorySettings* settings)
{
    try {
        to.reserve(from.size());
        for (const auto& para : from) {
            std::unique_ptr<CTextPara> copy(new (std::nothrow) CTextPara(*para, TRUE));
            if (!copy || !copy->valid())
                return FALSE;
            copy->SetSettings(settings);
            to.push_back(std::move(copy));
        }
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL TxtTrimToSingleParagraph(CTextStory* story, BOOL* removed)
{
    auto& paragraphs = story->m_paragraphs;
    const BOOL trimming = TxtIsSingleParagraph(story) && paragraphs.size() > 1;
    if (removed)
        *removed = trimming;
    if (!trimming)
        return 1;
    paragraphs.resize(1);
    story->InvalidateLayout();
    if (story->settings()->editWord & kTxtStoryEditModeMask) {
        TextRange& selection = story->state()->selection;
        LONG startPara = 0;
        LONG startOffset = 0;
        LONG endPara = 0;
        LONG endOffset = 0;
        selection.GetStart(&startPara, &startOffset);
        selection.GetEnd(&endPara, &endOffset);
        const LONG length = paragraphs[0]->length();
        selection.anchorPara = 0;
        selection.anchorOffset = std::clamp<LONG>(startOffset, 0, length);
        selection.caretPara = 0;
        selection.caretOffset = std::clamp<LONG>(endOffset, 0, length);
    }
    return 1;
}

TextContentSnapshot* TxtSaveContent(const CTextStory* story)
{
    std::unique_ptr<TextContentSnapshot> snapshot(new (std::nothrow) TextContentSnapshot);
    if (!snapshot)
        return nullptr;
    if (!CopyParagraphs(story->m_paragraphs, snapshot->paragraphs, nullptr))
        return nullptr;
    snapshot->layout = story->settings()->layout;
    TextFrameShape shape;
    TxtGetFrameShape(story, 0, &shape);
    snapshot->columnCount = shape.columnCount;
    snapshot->equalColumns = shape.equalColumns;
    std::memcpy(snapshot->columns, shape.columns, sizeof snapshot->columns);
    return snapshot.release();
}

TextContentSnapshot* TxtRestoreContent(CTextStory* story, TextContentSnapshot* snapshot)
{
    if (!snapshot || snapshot->paragraphs.empty())
        return nullptr;
    std::unique_ptr<TextContentSnapshot> current(TxtSaveContent(story));
    std::vector<std::unique_ptr<CTextPara>> paragraphs;
    if (!current || !CopyParagraphs(snapshot->paragraphs, paragraphs, story->settings()))
        return nullptr;
    story->m_paragraphs.swap(paragraphs);
    story->InvalidateLayout();
    StoryProps props;
    TxtGetStoryProps(story, &props);
    props.layout = snapshot->layout;
    TxtSetStoryProps(story, props);
    // The columns come back; where the frame lies stays as it is now.
    TextFrameShape shape;
    TxtGetFrameShape(story, 0, &shape);
    if (shape.columnCount != snapshot->columnCount || shape.equalColumns != snapshot->equalColumns ||
        std::memcmp(shape.columns, snapshot->columns, sizeof shape.columns) != 0) {
        shape.columnCount = snapshot->columnCount;
        shape.equalColumns = snapshot->equalColumns;
        std::memcpy(shape.columns, snapshot->columns, sizeof shape.columns);
        (void)TxtSetFrameShape(story, 0, shape, FALSE);
    }
    TxtFreeContent(snapshot);
    return current.release();
}

void TxtFreeContent(TextContentSnapshot* snapshot)
{
    delete snapshot;
}
