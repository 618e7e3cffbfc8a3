// COutlineView: the view of a presentation that shows every slide's title and body text as one
// editable outline. The outline is one story (COutlineText); a table of entries, one per slide,
// maps the story's paragraphs to the slides, so that every edit of the story is written back
// into the slide's own title and body text objects as a named undo step. A margin on the left
// shows each slide's number and icon beside its title.
//
// The view handles its mouse, keys and commands itself (the base view offers them to the tool
// first); it changes the document with its own-edit flag set and ignores the document's update
// hints meanwhile.
#pragma once

#include "views/outlinetext.h"
#include "views/showview.h"

#include <functional>
#include <memory>
#include <vector>

class CDrawObjectFrame;
class COleDataObject;
class COleDataSource;
class COutlineText;
class CBulletAttributes;
class CTextAttributes;
class CTextObject;
class CTransactionList;

// One slide of the outline.
class COutlineEntry : public CObject {
public:
    enum : DWORD { FlagSelected = 0x1, FlagReserved = 0x2 };
    ~COutlineEntry() override = default;

    LONG m_nBodyCount = 0;                  // body paragraphs of the slide in the outline
    CPageFrame* m_pSlide = nullptr;         // not counted
    CDrawObjectFrame* m_pTitle = nullptr;   // the slide's title frame, or none
    CDrawObjectFrame* m_pBody = nullptr;    // the slide's body frame, or none
    LONG m_nTitlePosition = 0;              // world y of the title's first baseline
    DWORD m_dwFlags = 0;
};

class COutlineView : public CShowView {
    DECLARE_DYNCREATE(COutlineView)
public:
    HelpBase GetHelpBase() const override { return HelpBase{RUNTIME_CLASS(COutlineView), 424}; }
    // Private message ids, undo names and resources of the view.
    enum : UINT {
        // Posted when frames are about to be removed: rebuild the outline once they are gone
        // (wParam and lParam 0).
        kMsgRebuild = WM_USER + 0x100,
        kTimerAutoScroll = 1,
        kAutoScrollPeriod = 200,
        kUndoTyping = 577,
        kUndoPaste = 204,
        kUndoCut = 205,
        kUndoDelete = 11521,
        kUndoFormat = 214,
        kUndoPromote = 11528,
        kUndoDemote = 11529,
        kUndoMoveOne = 11537,
        kUndoMoveSeveral = 11538,
        // A drag within the outline, and a drop from elsewhere.
        kUndoDragMove = 200,
        kUndoDrop = 204,
        kStrNumberFormat = 578,
        kStrMarginFace = 21583,
        kBitmapSlide = 304,
        kBitmapSlideSelected = 305,
    };
    // World units per logical inch at actual size, and the depth of the outline frame.
    static constexpr LONG kActualSize = 254000;
    static constexpr LONG kFrameDepth = 76200000;

    COutlineView();
    ~COutlineView() override;

    // CShowView overrides.
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnDraw(CDC* pDC) override;
    CPageFrame* GetActivePage() override;
    CFrame* FrameAtPoint(POINT pt, SIZE tolerance) override;
    CFrameSelection* GetSelection() override;
    BOOL GetObjectRect(CObject* pObject, LONG nHint, WorldRect* pRect) override;
    BOOL GetItemRect(CObject* pItem, LONG nHint, WorldRect* pRect) override;
    void PrepareRenderContext(CRenderContext* pContext, BOOL bPrinting) override;
    CShowTool* CreateTool2(int bDropStack) override;
    CShowTool* CreateTool3(int bDropStack) override;

    // Keyboard editing.
    virtual void TypeChar(char ch);
    virtual void OnReturnKey();
    virtual void OnCtrlReturn();
    virtual void OnShiftReturn();
    virtual void OnTabKey();
    virtual void OnDeleteKey(UINT nKey);
    // Recomputes the entries' title positions; TRUE when a full pass changed one. An
    // interruptible pass stops when a key press is waiting.
    virtual BOOL RecalcEntryPositions(BOOL bInterruptible);
    // The margin: numbers and icons (a context is made on the window for null).
    virtual void DrawMargin(CRenderContext* pContext);
    virtual void DrawSlideIcon(int nEntry, CRenderContext* pContext);
    virtual void DrawSlideNumbers(CRenderContext* pContext);
    // Rebuilds the outline and the entry table from the document.
    virtual void RebuildOutline();
    // Write-back: the selected entries under one undo step, or the current entry (with bRecord
    // and no list, under its own undo step named nUndoName, 577 for 0).
    virtual void CommitSelectedEntries(UINT nUndoName);
    virtual void CommitCurrentEntry(CTransactionList* pList, BOOL bRecord, UINT nUndoName);
    virtual void UpdateTextWidth();
    // Writes paragraphs first..last of the outline into the frame's text object; FALSE for an
    // invalid range or a frame without a text object.
    virtual BOOL CopyParagraphsToFrame(CDrawObjectFrame* pFrame, LONG nFirst, LONG nLast);
    virtual void UpdateCurrentEntry(BOOL bReadAttributes);
    virtual void SelectEntries(int nFirst, int nLast);
    // The selection covers the paragraph whole: a title's slide is selected with it, as whole
    // slides are; a body paragraph selects none.
    void SelectSlideOfWholeParagraph(LONG nPara);
    virtual void ExtendSelectionByMotion(int nMotion);
    virtual void PlaceCaretAtPoint(POINT world);
    virtual void MoveCaret(int nMotion);
    virtual void ShowOutlineSelection();
    virtual void HideOutlineSelection();

    // A text of the resource library; empty when it has none.
    static CString LoadText(UINT nId);

    // Paragraph helpers over the entry table.
    LONG FirstParagraphOfEntry(int nEntry) const;
    LONG FirstBodyParagraph(int nEntry) const;
    LONG LastBodyParagraph(int nEntry) const;
    int EntryOfParagraph(LONG nPara) const;
    BOOL IsBodyParagraph(LONG nPara) const;
    int EntryAtPoint(POINT world) const;
    BOOL InMargin(POINT device) const { return device.x < m_nMarginWidth; }
    // Whether the clipboard holds what a paste here takes: text, or slides where the view
    // takes slides.
    BOOL CanPasteOutline() const;
    // Whether the paragraphs stand for slides, so that slides are copied, pasted and dropped
    // here (and dropped text files read); a variant that edits plain text takes text alone.
    virtual BOOL TakesSlides() const { return TRUE; }

    // State for tests and the commands.
    int GetEntryCount() const { return m_nEntryCount; }
    COutlineEntry* GetEntry(int nEntry) const;
    int GetCurrentEntryIndex() const { return m_nCurrentEntry; }
    COutlineText* GetOutlineText() const { return m_pOutlineText; }
    // The outline text whose story the view edits (null before the first build).
    COutlineText* GetStory() const;
    LONG GetZoom() const { return m_nViewScale; }
    BOOL IsTypingPending() const { return m_bTypingPending; }
    BOOL IsPlainFont() const { return m_bPlainFont; }
    void GetSlideSelection(int* pFirst, int* pLast) const
    {
        *pFirst = m_nSelFirst;
        *pLast = m_nSelLast;
    }
    int GetMarginWidth() const { return m_nMarginWidth; }

    // Zoom: in by a third, out by a half, actual size.
    void ZoomIn();
    void ZoomOut();
    void ZoomActualSize();
    // Promote (bPromote) or demote the selected paragraphs.
    void PromoteDemote(BOOL bPromote);
    // Inserts text of the plain-text outline form at the caret: its first line continues the
    // caret's paragraph, each further line becomes a title or body paragraph, and the slides
    // follow in one undo step named nUndoName.
    virtual void InsertPlainText(const BYTE* pBytes, size_t nBytes, UINT nUndoName);
    // Moves the selected paragraphs one paragraph down or up.
    void MoveParagraphs(BOOL bDown);
    void ScrollCaretIntoView();

    // ---- Text formats, change case, find and replace (outlineformat.cpp). They act on the
    // slides' own title and body texts through the outline paragraphs that mirror them, each
    // command one undo step.

    // A run of characters of a slide text, in the text's plain form (CTextObject ranges).
    struct TextRange {
        CTextObject* pText;
        LONG nStart;
        LONG nEnd;
    };
    // The runs of slide texts the selection covers, in outline order; at a caret the empty run
    // at the caret (none in a paragraph whose slide has no text object yet).
    std::vector<TextRange> SelectedTextRanges() const;
    // The marked attributes go to the selected characters of the slides; at a bare caret they
    // wait there for the next character typed.
    void FormatSelection(const CTextAttributes& change);
    // Whether a format waits at the caret (the caret has not moved since it was set).
    BOOL IsFormatWaiting() const;
    // The character just typed before the caret takes the format in the slide, in the step
    // that writes it back.
    void FormatTypedChar(const CTextAttributes& format);
    // The slides' texts changed under the outline: it takes them again (their characters and
    // faces) and selects from anchor to caret.
    void RetakeSlideTexts(OutlinePos anchor, OutlinePos caret);
    // Runs change on each run of slide text, as one undo step of formatting, then shows the
    // slides' texts selected from anchor to caret.
    void ChangeSlideTexts(const std::vector<TextRange>& ranges, OutlinePos anchor, OutlinePos caret,
                          const std::function<void(const TextRange&)>& change);
    // Whether the paragraph at the start of the selection has a bullet in its slide.
    BOOL CurrentBullet() const;
    // The attributes of the characters at the start of the selection (or before the caret).
    CTextAttributes CurrentTextAttributes() const;
    // Finds the text from the end of the selection on (wrapping to the outline's start once)
    // and selects it; FALSE when it is not in the outline.
    BOOL FindNext(const CString& strFind, BOOL bMatchCase);
    // Replaces a selection that matches the find text and writes it back; FALSE otherwise.
    BOOL ReplaceSelection(const CString& strFind, const CString& strReplace, BOOL bMatchCase);
    // The find and replace dialogs search the outline's own text.
    BOOL SearchesOwnText() override { return TRUE; }
    void FindInEditedText(tagFINDREPLACE* pRecord) override;
    // The spelling check walks the slides' texts, which the outline does not show at their
    // page places: nothing is highlighted there, and a change shows in the outline at once.
    CRenderContext* CreateProofContext() override { return nullptr; }
    void OnProofChanged(CDrawObjectFrame* pFrame) override;
    void OnProofShown(CDrawObjectFrame* pFrame) override;
    // The plain-form offset (CTextObject ranges) of a position in a body paragraph of the entry,
    // and the outline position of a plain-form offset of the entry's title or body text.
    LONG BodyPlainOffset(int nEntry, LONG nPara, LONG nOffset) const;
    OutlinePos OutlinePosOfPlain(int nEntry, BOOL bBody, LONG nPlain) const;

    // ---- Drag and drop (outlinedrop.cpp)
    // The outline's drag tools (kinds 26 and 27) call these with the drag's data and the point
    // in world units. A drag carries whole slides in the slide-selection format (its feedback a
    // line after the paragraph the slides would follow), or text (CF_TEXT, or a dropped file
    // whose name ends in "TXT"; its feedback a caret where the text would go); anything else is
    // refused at the enter. Each drop that changes the presentation is one undo step; a leave,
    // and a drop that changes nothing, leave no feedback and no step.
    BOOL OnOutlineDragEnter(COleDataObject* pData);
    BOOL OnOutlineDragOver(COleDataObject* pData, POINT world);
    BOOL OnOutlineDragLeave();
    // bOwnDrag: the drag began in this view, so that a move takes the dragged paragraphs from
    // where they were (with their slides, pictures and all) in the same step.
    BOOL OnOutlineDrop(COleDataObject* pData, POINT world, DWORD dwEffect, BOOL bOwnDrag);
    // Pastes the data's slides (the slide-selection format) at the caret, in place of the
    // selection, as one undo step: the paragraph at the caret is split between them.
    BOOL PasteSlides(COleDataObject* pData);
    // The format of the drag over the view: the slide-selection format, CF_TEXT, CF_HDROP or 0.
    UINT GetDragFormat() const { return m_nDragFormat; }
    // The paragraph after which dragged slides would go (-1: before the first), for a point.
    LONG DropTargetParagraph(POINT world) const;
    // The marker of a slide drag at the point's target paragraph; null erases it.
    void DrawDropMarker(const POINT* pWorld);
    // The world y of the marker shown; kOutlineNoCaret when none is.
    LONG GetDropMarkerY() const { return m_nMarkerY; }
    // The drag's data: the selected text as CF_TEXT, and the slides the selection covers in
    // the slide-selection format (the paragraphs of a first slide's body on a slide of their
    // own without a title, the last slide without what follows the selection).
    void CopyTextToDataSource(COleDataSource* pSource);
    void CopySlidesToDataSource(COleDataSource* pSource);
    // Offers the selection to a drag source (text and slides) and remembers it for the end of
    // the drag.
    void OfferDragData(COleDataSource* pSource);
    // A press at the device point starts a drag: it lies in the selection, or on a marked
    // slide in the margin.
    BOOL PressStartsDrag(POINT device) const;
    // The end of a drag that began here: a move to another window deletes what was dragged
    // (found again by its slides when the outline was rebuilt meanwhile).
    void DragMovedOut();

protected:
    // Messages.
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnDestroy();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIdEvent);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnIdleUpdate(WPARAM wParam, LPARAM lParam);
    LRESULT OnRebuildMessage(WPARAM wParam, LPARAM lParam);

    // Commands.
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomActual();
    void OnPromote();
    void OnDemote();
    void OnMoveDown();
    void OnMoveUp();
    void OnPlainFont();
    void OnUpdatePlainFont(CCmdUI* pCmdUI);
    void OnPageDown();
    void OnPageUp();
    void OnSelectAll();
    void OnOutlineUndo();
    void OnOutlineRedo();
    void OnRepeat();
    void OnUpdateDisabled(CCmdUI* pCmdUI);
    void OnUpdateEnabled(CCmdUI* pCmdUI);
    void OnUpdateHasSelection(CCmdUI* pCmdUI);
    void OnOutlineClear();
    void OnCopy();
    void OnCut();
    void OnPaste();
    void OnUpdatePaste(CCmdUI* pCmdUI);
    void OnOutlineDeleteSlide();
    void OnOutlineTextStyle(UINT nId);
    void OnUpdateOutlineTextStyle(CCmdUI* pCmdUI);
    void OnOutlineFontName();
    void OnOutlineFontSize();
    void OnOutlineChangeCase();
    void OnOutlineCharacterSheet(UINT nId);
    void OnOutlineThesaurus();
    void OnOutlineBullet();
    void OnOutlineBulletDialog();
    // The marked bullet fields go to the paragraphs of the selection in the slides.
    void ApplyBullets(const CBulletAttributes& change);
    void OnUpdateOutlineBullet(CCmdUI* pCmdUI);
    void OnOutlineIgnored(UINT /*nId*/) {}
    void OnUpdateOutlineIgnored(CCmdUI* pCmdUI);
    void OnOutlineFind();
    void OnOutlineReplace();
    void OnUpdateOutlineFind(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    // Builds the entry table from the document's slides, reusing existing entries.
    void BuildEntries();
    // The document operations of an edit; each appends a performed transaction to the list.
    BOOL CommitTransactions(CTransactionList* pList, BOOL bPerform);
    void DeleteFrame(CFrame* pFrame, CTransactionList* pList);
    CDrawObjectFrame* CreatePlaceholderFrame(CPageFrame* pSlide, BOOL bTitle,
                                             CTransactionList* pList);
    CPageFrame* CreateSlide(CPageFrame* pAfter, CTransactionList* pList);
    // Writes the entry's title and body paragraphs into its frames, creating a missing frame
    // for text and emptying a body that lost its last paragraph.
    void WriteEntry(int nEntry, CTransactionList* pList);
    // Brings the slides in line with the story after a structural edit (the story is the
    // truth): every title paragraph is a slide, the one it came from or, without one, a new
    // slide after the previous title's; slides whose titles went are deleted, the others put
    // into the story's order and written back; all in one undo step. The entry table is made
    // again from the story. FALSE, the outline built again from the document, when deleting
    // slides holding more than text was refused.
    BOOL SyncSlides(UINT nUndoName);
    // Whole-paragraph selection of the entries a..b (marks them as slides).
    void SelectEntryParagraphs(int nFirst, int nLast);
    // Marks as whole slides the entries whose title paragraphs the selection covers (from its
    // start, not from inside a title); clears the marks without a selection.
    void MarkSlidesOfSelection();
    // Collapses the selection at the caret and clears the slide marks.
    void CollapseSelection();
    // Repaints the whole client area.
    void Repaint();
    void ReportStatus();
    // Commits typing that has not reached its slide yet.
    void CommitPendingTyping();
    // The view's mapping for hit tests and conversions.
    POINT DeviceToWorld(POINT device);
    POINT WorldToDevice(POINT world);
    void PageDown(BOOL bShift);
    void PageUp(BOOL bShift);
    // Begins the undo step of an edit, unless one is open for it already (a drop's).
    void BeginEditStep(UINT nUndoName);
    // Drops of each kind (outlinedrop.cpp).
    BOOL DropSlides(COleDataObject* pData, LONG nTarget, DWORD dwEffect, BOOL bOwnDrag);
    BOOL DropText(COleDataObject* pData, POINT world, UINT nFormat);
    // Places the slides read for a paste or a drop (released here) after paragraph nTarget, in
    // the undo step the caller opened.
    BOOL PlaceSlidesAfter(CFrameSelection* pFrames, LONG nTarget);
    // Moves paragraphs first..last so that they follow paragraph nTarget (-1: to the start).
    void MoveParagraphBlock(LONG nFirst, LONG nLast, LONG nTarget);
    // The drop caret of a text drag at the position; bShow FALSE hides it.
    void ShowDropCaret(OutlinePos pos, BOOL bShow);
    // Paints the marker and the drop caret over the outline (exclusive-or).
    void PaintDropFeedback(CRenderContext* pContext);
    // The device rectangle the marker at world y, or the drop caret, covers.
    RECT MarkerRect(LONG y);
    RECT DropCaretRect(OutlinePos pos);
    // TRUE when deleting the entries is agreed (always when none holds more than text).
    BOOL ConfirmSlideDeletion(const std::vector<CPageFrame*>& slides);
    static BOOL HoldsNonTextObjects(const CPageFrame* pSlide);
    // The slides that tagged title paragraphs no longer name.
    std::vector<CPageFrame*> SlidesLeavingStory() const;
    // Deletes the story's selection (after confirmation when it takes slides holding more than
    // text) and brings the slides in line. FALSE when refused.
    virtual BOOL DeleteSelectionFromDocument(UINT nUndoName);

    std::vector<COutlineEntry*> m_entries;
    int m_nEntryCount = 0;
    int m_nCurrentEntry = 0;
    OutlinePos m_caret; // the caret as last read from the story
    BOOL m_bCaretInBody = FALSE;
    COutlineText* m_pOutlineText = nullptr; // the document's (the notes variant's own)
    BOOL m_bOwnEdit = FALSE;
    BOOL m_bPositionsDirty = TRUE;
    BOOL m_bRebuildPosted = FALSE;
    int m_nSelFirst = -1;
    int m_nSelLast = -1;
    BOOL m_bMarginDrag = FALSE;
    int m_nMarginWidth = 0;
    HBITMAP m_hSlideIcon = nullptr;         // owned
    HBITMAP m_hSelectedIcon = nullptr;      // owned
    int m_nIconWidth = 0;
    int m_nIconHeight = 0;
    BOOL m_bTypingPending = FALSE;
    BOOL m_bSelectionHidden = FALSE;
    BOOL m_bPlainFont = FALSE;
    POINT m_mouseDown = {0, 0};
    CFrameSelection* m_pOwnSelection = nullptr; // owned reference
    OutlinePos m_anchor;
    BOOL m_bWholeParagraphs = FALSE;
    BOOL m_bStepOpen = FALSE; // a drop's undo step is open: edits add to it
    // Formatting at a bare caret waits there for the next character typed.
    std::unique_ptr<CTextAttributes> m_pWaitingFormat;
    OutlinePos m_waitingAt;
    // The drag over the view, from its enter to its leave or drop.
    UINT m_nDragFormat = 0;
    LONG m_nDragTarget = -1;
    LONG m_nMarkerY = kOutlineNoCaret;
    OutlinePos m_dropCaret;
    BOOL m_bDropCaretShown = FALSE;
    // A drag begun here: the selection's ends by slide (entry) and place in it, so that it can
    // be found after a rebuild.
    struct DragEnd {
        CPageFrame* pSlide;
        LONG nPara;   // paragraph within the entry (0 its title)
        LONG nOffset;
    };
    DragEnd m_dragStart{nullptr, 0, 0};
    DragEnd m_dragEnd{nullptr, 0, 0};
};
