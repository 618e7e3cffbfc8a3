// CSpeakerNotesOutlineView: the outline view as a plain-text editor of one slide's speaker
// notes: one story without slide structure, margin numbers or icons, promote, demote or move
// commands. No command of the application opens it; it writes its text into its notes frame,
// and while it has none (nothing sets one yet) its edits stay in its own story.
#pragma once

#include "views/outlinetext.h"
#include "views/outlineview.h"

#include <memory>

// The notes variant of the outline text: an empty story for the current slide.
class CSpeakerNotesOutlineText : public COutlineText {
public:
    explicit CSpeakerNotesOutlineText(CShowDoc* pDocument) : COutlineText(pDocument) {}
    // Brings the current slide up to date and starts an empty story.
    void Rebuild() override;
};

class CSpeakerNotesOutlineView : public COutlineView {
    DECLARE_DYNCREATE(CSpeakerNotesOutlineView)
public:
    CSpeakerNotesOutlineView() = default;

    // The frame whose text object receives the edited text, or null.
    CDrawObjectFrame* GetNotesFrame() const { return m_pNotesFrame; }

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
    // Writes the whole story into the notes frame's text object; nothing without a frame.
    void CommitCurrentEntry(CTransactionList* pList, BOOL bRecord, UINT nUndoName) override;
    void UpdateCurrentEntry(BOOL bReadAttributes) override;
    BOOL DeleteSelectionFromDocument(UINT nUndoName) override;
    // Inserts the bytes as plain text (bytes 10 skipped) at the caret and writes back.
    void InsertPlainText(const BYTE* pBytes, size_t nBytes, UINT nUndoName) override;

protected:
    LRESULT OnNotesIdleUpdate(WPARAM wParam, LPARAM lParam);
    void OnNoCommand() {}
    DECLARE_MESSAGE_MAP()

private:
    CDrawObjectFrame* m_pNotesFrame = nullptr; // not owned
    // The variant's own text (the view's outline text points at it).
    std::unique_ptr<CSpeakerNotesOutlineText> m_pNotesText;
};
