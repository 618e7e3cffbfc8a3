// CSpeakerNotesOutlineView: the outline view as a plain-text editor of one slide's speaker
// notes: one story without slide structure, margin numbers or icons, promote, demote or move
// commands. No command of the application opens it. It shows the current slide's speaker-notes
// text and writes its edits back into that text, each write one undo step; it follows the
// document's current slide.
#pragma once

#include "views/outlinetext.h"
#include "views/outlineview.h"

#include <memory>

// The notes variant of the outline text: the paragraphs of the current slide's speaker-notes
// text with their formats.
class CSpeakerNotesOutlineText : public COutlineText {
public:
    explicit CSpeakerNotesOutlineText(CShowDoc* pDocument) : COutlineText(pDocument) {}
    // Brings the current slide up to date and takes its speaker-notes text again; the caret
    // stays in its paragraph (offset clamped) when that still exists.
    void Rebuild() override;
    // The speaker-notes text of the document's slide, or null.
    static CTextObject* NotesTextOf(CShowDoc* pDocument, int nSlide);
};

class CSpeakerNotesOutlineView : public COutlineView {
    DECLARE_DYNCREATE(CSpeakerNotesOutlineView)
public:
    CSpeakerNotesOutlineView() = default;

    // The text the view edits: the speaker-notes text of the slide it was taken from, or null.
    CTextObject* GetNotesText();

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void TypeChar(char ch) override;
    void OnReturnKey() override;
    void OnTabKey() override;
    void OnDeleteKey(UINT nKey) override;
    BOOL RecalcEntryPositions(BOOL bInterruptible) override;
    void DrawSlideNumbers(CRenderContext* pContext) override;
    void RebuildOutline() override;
    void CommitSelectedEntries(UINT nUndoName) override;
    // Writes the whole story into the notes text; nothing without one.
    void CommitCurrentEntry(CTransactionList* pList, BOOL bRecord, UINT nUndoName) override;
    void UpdateCurrentEntry(BOOL bReadAttributes) override;
    BOOL DeleteSelectionFromDocument(UINT nUndoName) override;
    // Inserts the bytes as plain text (bytes 10 skipped) at the caret and writes back.
    void InsertPlainText(const BYTE* pBytes, size_t nBytes, UINT nUndoName) override;
    // The notes are text without slides: copy, paste and drops carry CF_TEXT alone.
    BOOL TakesSlides() const override { return FALSE; }

protected:
    LRESULT OnNotesIdleUpdate(WPARAM wParam, LPARAM lParam);
    // Writes pending typing back; the outline's zoom of the document stays the outline view's.
    void OnDestroy();
    void OnNoCommand() {}
    DECLARE_MESSAGE_MAP()

private:
    // The variant's own text (the view's outline text points at it).
    std::unique_ptr<CSpeakerNotesOutlineText> m_pNotesText;
};
