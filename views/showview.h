// CShowView: the base of every view of a presentation document (page views, thumbnail and
// sorter views, outline views). It owns the tool stack whose top tool receives the view's input
// first, the off-screen buffer a paint draws into, the coordinate helpers built on
// CRenderContext and the reaction to the document's update hints, and it carries the commands
// every view shares (delete, undo and redo, clipboard, text attributes). By itself it shows
// nothing. Switching between the kinds of view and printing a view's pages belong to the main
// frame, which knows the kinds.
#pragma once

#include "document/itemviewsite.h"
#include "document/showdoc.h"
#include "objects/textattributes.h"
#include "platform/framework/oledragdrop.h"
#include "platform/framework/scrollview.h"
#include "views/toolstack.h"

class CFrame;
class CFrameSelection;
class CGroupFrame;
class CPageFrame;
class CDrawObjectFrame;
struct TextAttrSet;
class CRenderContext;
class CShowTool;
class CThumbnailGenerator;
class CToolHelper;
class CPageDocumentSite;
class COleDataObject;
class WBitmapObject;
class WWaveObject;
struct tagFINDREPLACE;
class WTime;
struct WorldRect;

class WFillHandle;
class WOutlineHandle;

class CShowView : public CScrollView, public CItemViewSite {
    DECLARE_DYNCREATE(CShowView)
public:
    // Update hints the views send and act on.
    enum : LONG {
        HintPageFormats = 1001,
        HintGraphicObject = 1002,
        HintSelectionChanged = 1003,
        HintSelectionChanging = 1004,
        HintGroupMembers = 1005,
        HintFrameAttribute = 1006,
        HintStartTime = 1007,
        HintEndTime = 1008,
        HintThumbnailStored = 1100,
    };

    explicit CShowView(CToolHelper* pSelectionPainter = nullptr);
    ~CShowView() override;

    CShowDoc* GetDocument() const;

    // The tool stack (views/showtool.h makes and drops the tools).
    CToolStack* GetToolStack() { return &m_toolStack; }
    BOOL PushTool(CShowTool* pTool);
    CShowTool* PopTool();
    CShowTool* GetCurrentTool() const;
    CShowTool* GetBaseTool() const;
    CToolHelper* GetSelectionPainter() const { return m_pSelectionPainter; }
    // Forgets (and deletes) the pending insert-object dialog.
    void DeletePendingInsertDialog();
    // The class of the object the object-placing tool inserts next (the insert-object and
    // insert-note commands set it).
    void SetPendingInsertClass(REFCLSID clsid) { m_pendingInsertClass = clsid; }
    const CLSID& GetPendingInsertClass() const { return m_pendingInsertClass; }

    // An object active in place in this view sees its rectangle through these.
    void ItemWorldToDevice(RECT* pRect) override { LPtoDPRect(pRect); }
    void ItemDeviceToWorld(RECT* pRect) override { DPtoLPRect(pRect); }
    const WTime* ItemViewTime() override { return GetCurrentTime(); }
    CPageFrame* ItemTargetPage() override { return GetActivePage(); }

    LONG GetViewScale() const { return m_nViewScale; }
    BOOL IsPreview() const { return m_bPreview; }
    void SetPreview(BOOL bPreview) { m_bPreview = bPreview; }

    // Coordinate conversions through a temporary render context on the window.
    CRenderContext* CreateRenderContext();
    static BOOL DeleteRenderContext(CRenderContext* pContext);
    void DPtoLP(POINT* pPoint);
    void LPtoDP(POINT* pPoint);
    void DPtoLPRect(RECT* pRect);
    // Normalised afterwards (left <= right, top <= bottom).
    void LPtoDPRect(RECT* pRect);

    // Framework overrides.
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    // Drags over the view go to the current tool (showviewdrop.cpp); without a tool the view
    // takes nothing.
    DWORD OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DWORD OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    void OnDragLeave() override;
    BOOL OnDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point) override;

    // The shared virtual interface; the defaults are the base behaviour.
    virtual void GetHitTolerance(SIZE* pSize);
    // Spell checking (showviewspell.cpp): the page views' pass over the text objects of the
    // chosen scope, and the proofreading dialog's actions, which the view's text host hands on.
    virtual void SpellCheckPrepare();
    virtual void SpellCheckNext(LONG nArg);
    virtual void SpellCheckEnd();
    virtual void SpellCheckBegin(LONG nKind);
    virtual LONG SpellCheckStep(LONG nAction, LONG nData);
    // The context the text being checked draws its highlight on (the caller deletes it); a
    // view that does not show the texts at their page places answers none.
    virtual CRenderContext* CreateProofContext() { return CreateRenderContext(); }
    // A step of the check changed the text of the frame.
    virtual void OnProofChanged(CDrawObjectFrame* /*pFrame*/) {}
    // The check stopped at a word of the frame's text, which it selected there.
    virtual void OnProofShown(CDrawObjectFrame* /*pFrame*/) {}
    virtual BOOL SelectFramesInRect(const WorldRect* pRect, BOOL bExtend);
    virtual CPageFrame* GetActivePage();
    // The group the view shows and selects in: the active page, or for the thumbnail views the
    // slide group, which is a group and not a page.
    virtual CGroupFrame* GetActiveGroup();
    // Context help: the view kind whose help topics these are, and their base (the high word of
    // the help ids); none in the base view.
    struct HelpBase {
        const CRuntimeClass* pKind;
        WORD nBase;
    };
    virtual HelpBase GetHelpBase() const { return HelpBase{nullptr, 0}; }
    virtual const WTime* GetCurrentTime() { return nullptr; }
    virtual CGuidelineArray* GetGuidelines() { return nullptr; }
    virtual CFrame* FrameAtPoint(POINT pt, SIZE tolerance);
    virtual CFrame* ItemAtPoint(POINT pt);
    virtual CRuntimeClass* GetPageFrameClass() { return nullptr; }
    BOOL SetViewFlags(DWORD nMask);
    BOOL HasViewFlags(DWORD nMask) const { return (m_nViewFlags & nMask) == nMask; }
    virtual CFrameSelection* GetSelection();
    virtual CFrameSelection* GetGroupSelection(CGroupFrame* pGroup);
    // Gives every selected frame a copy of the fill (or outline) as one undo step, or, while a
    // text is edited, as a step of its own undo; the view takes the handle. The graphic text
    // tool, when current, is offered it first as a text attribute. FALSE, and nothing changes,
    // when nothing is selected and the tool did not take it.
    BOOL ApplyFillToSelection(WFillHandle* pFill);
    BOOL ApplyOutlineToSelection(WOutlineHandle* pOutline);
    virtual BOOL GetObjectRect(CObject* pObject, LONG nHint, WorldRect* pRect);
    virtual BOOL GetItemRect(CObject* pItem, LONG nHint, WorldRect* pRect);
    virtual BOOL InvalidateItem(CObject* pItem, LONG nHint, BOOL bErase);
    virtual BOOL InvalidateObject(CObject* pObject, LONG nHint, BOOL bErase);
    virtual BOOL DeleteSelectedFrames();
    // Deletes the selected sounds of the document's sound group (the presentation's own
    // sounds) in the open undo step; FALSE when the group holds no sound.
    BOOL DeleteSelectedSounds();
    virtual int OnSelectionChanged(LPARAM lArg);
    virtual int OnSelectionChanging(LPARAM lArg);
    virtual CGroupFrame* GetScratchGroup();
    // Sets the mapping of every render context made for the view.
    // bPrinting stands for the print information of a print job.
    virtual void PrepareRenderContext(CRenderContext* pContext, BOOL bPrinting);
    virtual BOOL ZoomToRect(const RECT* pDeviceRect);
    virtual BOOL CanEditSelection() { return TRUE; }
    virtual CShowTool* CreateTool2(int bDropStack);
    virtual CShowTool* CreateTool3(int bDropStack);
    virtual void SetToolMode(UINT /*nCommandId*/) {}
    // The graphic editor's document site of a page view; null in other views.
    virtual CPageDocumentSite* GetDocumentSite() { return nullptr; }
    // Snapping of world and device points and rectangles; views without snapping answer 0
    // and change nothing. Device rectangles come back normalised.
    virtual int SnapPoint(POINT* /*pPoint*/) { return 0; }
    virtual int SnapRect(RECT* /*pRect*/) { return 0; }
    virtual int SnapDevicePoint(POINT* /*pPoint*/) { return 0; }
    virtual int SnapDeviceRect(RECT* /*pRect*/) { return 0; }
    virtual BOOL PreFilterMouse(UINT /*nFlags*/, int /*x*/, int /*y*/) { return TRUE; }
    // Hides the selection handles of the graphic editor while another tool works on the view,
    // and shows them again at the second call; 1. Views without the editor have none to hide.
    virtual int ToggleEditorFeedback() { return 1; }

    // Clipboard (showviewclip.cpp). Paste special's step after its dialog: pastes the data in
    // the chosen format into the active page (a bitmap at its pixel size at the current zoom).
    // TRUE when something was pasted.
    BOOL PasteSpecialFormat(COleDataObject* pData, UINT nFormat);
    // The page that pastes go into: the active page, or in a page group its first selected
    // page (else its first child); null when that is no page.
    CFrame* GetPasteTarget();

    // Find and replace (findreplaceview.cpp). The frame of the text the current tool edits:
    // only the text editing tool has one.
    virtual CFrame* GetEditedTextBuffer();
    // TRUE for a view whose find and replace search its own text (FindInEditedText) even
    // without an edited text frame.
    virtual BOOL SearchesOwnText() { return FALSE; }
    virtual void FindInEditedText(tagFINDREPLACE* /*pRecord*/) {}
    virtual void FindReplaceInFrames(tagFINDREPLACE* /*pRecord*/) {}
    // The dialogs' registered message: hands the record to the find-and-replace helper.
    LRESULT OnFindReplace(WPARAM wParam, LPARAM lParam);

    // Text attributes (showviewtext.cpp): the view's copy of the attributes the text commands
    // show and change, those of the selected text object or else the document's defaults.
    // Refreshing reads them again and clears the stale flag.
    void RefreshViewAttributes();
    // The character sheet on attributes as it shows them (TextSheetSetOf), with a sample (null:
    // none); with bFontOnly the sheet has the font page alone. TRUE when the user changed
    // attributes the sheet sets: the set then marks only those, its shifts back in percent of
    // the size.
    BOOL RunCharacterSheet(TextAttrSet& set, const WORD* pSample, BOOL bFontOnly);
    void MarkAttributesStale() { m_bAttributesStale = TRUE; }
    BOOL AreAttributesStale() const { return m_bAttributesStale; }
    BOOL HasTextSelection() const { return m_bTextSelection; }
    const CTextAttributes& GetViewTextAttributes() const { return m_textAttrs; }
    const CBulletAttributes& GetViewBulletAttributes() const { return m_bulletAttrs; }
    // Applies the view's attributes with the mark set in a copy: to the document's defaults
    // when no text is selected.
    void ApplyViewAttributes(DWORD dwMark);

    // Off-screen drawing around one paint.
    WBitmapObject* GetOffscreenBitmap() const { return m_pOffscreenBitmap; }
    virtual CRenderContext* BeginOffscreenDraw(CRenderContext* pScreen, const RECT* pDeviceRect);
    virtual BOOL EndOffscreenDraw(CRenderContext* pScreen, const RECT* pDeviceRect);
    virtual BOOL ReleaseOffscreen();
    // A bitmap of the screen context's format and resolution (one reference), or null.
    static WBitmapObject* NewScreenBitmap(HDC hScreen, int nWidth, int nHeight);
    // Off-screen drawing of the device rectangle into the bitmap's top left corner; the
    // reference given passes to the paint, which releases it. Without a bitmap, or when no
    // memory context can be made, the desktop colour is painted and the screen is drawn on.
    CRenderContext* BeginOffscreenDrawOn(WBitmapObject* pBitmapObject, CRenderContext* pScreen,
                                         const RECT* pDeviceRect);

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC* pDC);
    // The frame rate is one for the whole program: the presentation whose view takes the focus
    // brings back its own.
    void OnSetFocus(CWnd* pOldWnd);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    // Another window took the mouse capture: the current tool ends its gesture.
    void OnCaptureChanged(CWnd* pWnd);
    // Menu prompts, which the view puts into the status bar itself: the highlighted item's id
    // becomes pending (0 for separators, pop-ups and breaks, the framework's string for system
    // commands); the menu loop's idle shows it; the menu's close brings the idle text back.
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hMenu);
    void OnEnterIdle(UINT nWhy, CWnd* pWho);
    // WM_SETMESSAGESTRING (string id, or the text itself): shown in the status bar; answers the
    // id shown before.
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);

    // Commands every view shares.
    void OnEditClear();
    void OnUpdateEditClear(CCmdUI* pCmdUI);
    void OnEditUndo();
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnEditRedo();
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    // Repeat goes to the document for this view, without offering it to the tool; the
    // document's update keeps it disabled.
    void OnEditRepeat();
    // The graphic editor's node commands go to the tool alone.
    void OnNodeCommand(UINT nId);
    void OnUpdateNodeCommand(CCmdUI* pCmdUI);
    void OnDeleteSlide();
    void OnUpdateDeleteSlide(CCmdUI* pCmdUI);
    void OnRefresh();
    void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    // Commands that do nothing here; having a handler keeps them enabled.
    void OnNothing(UINT nId);
    // A plain message box with the not-available text (string 563).
    void OnNotAvailable(UINT nId);
    // A new background chosen in the new-background dialog, as one undo step: made in the
    // slide background group, filled with a fountain or a uniform fill in the fill editor of
    // that type (the third choice is not available here), put on the active page; then the
    // user may switch to the background view (showviewbackground.cpp).
    void OnNewBackground();
    // The background goes on the active page, or on every selected page of an active page group.
    void ApplyPageToActivePage(CPageFrame* pBackground);
    // Context help for the point of the last context menu: the help base of the view's kind,
    // or of frames when the point is over one, in the high word, the frame's kind in the low
    // word, shown as a help pop-up.
    void OnContextHelp();
    // Clipboard commands (showviewclip.cpp).
    void OnEditCopy();
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void OnEditCut();
    void OnUpdateEditCut(CCmdUI* pCmdUI);
    void OnEditPaste();
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    void OnEditPasteSpecial();
    void OnUpdateEditPasteSpecial(CCmdUI* pCmdUI);

    // Text attribute commands (showviewtext.cpp): bold, italic and underline toggled, the
    // alignments, the bullet toggle; the font boxes' updates refresh stale attributes.
    void OnTextStyle(UINT nId);
    void OnUpdateTextStyle(CCmdUI* pCmdUI);
    void OnTextAlignment(UINT nId);
    void OnUpdateTextAlignment(CCmdUI* pCmdUI);
    void OnUpdateFontBoxes(CCmdUI* pCmdUI);
    // A font or size confirmed in the text bar's boxes.
    void OnFontNameChosen();
    void OnFontSizeChosen();
    void OnBulletToggle();
    void OnUpdateBulletToggle(CCmdUI* pCmdUI);
    void OnUpdateBulletDialog(CCmdUI* pCmdUI);
    // The bullet dialog on the attributes that apply; on OK its font, size, bullet and
    // character go to the selected text or to the defaults, as the toggle's change does.
    void OnBulletDialog();
    void ApplyBulletChange(const CBulletAttributes& change);
    void OnUpdateDisabled(CCmdUI* pCmdUI);
    // Change case of the selection's texts by the kind the change-case dialog gives.
    void OnChangeCase();
    void OnUpdateChangeCase(CCmdUI* pCmdUI);
    // Spelling (kind 0), grammar (1) or both (2) over the text of the scope the view offers.
    void OnSpellCheck(UINT nId);
    void OnUpdateSpellCheck(CCmdUI* pCmdUI);
    // The tool bar's spelling button: the spelling command, offered to the tool as that command.
    void OnSpellButton();
    void OnUpdateSpellButton(CCmdUI* pCmdUI);
    // The proofing options dialog on the engine of the texts' environment.
    void OnProofOptions();
    // The type-assist dialog of the environment every text object shares.
    void OnTypeAssist();
    // The thesaurus on the first word of the one selected text; the chosen word replaces it in
    // one undo step.
    void OnThesaurus();
    void OnUpdateThesaurus(CCmdUI* pCmdUI);
    // The character sheet on the one selected text; what the user changed applies to it in one
    // undo step of editing text.
    void OnCharacterSheet(UINT nId);
    void OnUpdateCharacterSheet(CCmdUI* pCmdUI);
    // The text attributes page on the one selected text, as paragraph text: what the user
    // changed there and in the sheets and column dialog it opens applies in one undo step.
    void OnTextAttributes();

    // Sound commands (showviewsound.cpp). The sound they act on: the first member of the
    // selection, or with an empty selection the first selected sound of the document's sound
    // group; null when that is not a wave sound's frame.
    WWaveObject* GetTargetSound();
    // A new empty sound of one second last on the current slide, as one undo step; its editor
    // opens.
    void OnNewSound();
    void OnEditSound();
    void OnSoundOutput();
    // The selected presentation sounds are deleted, as one undo step.
    void OnDeleteSounds();

    // The Properties command and the page commands: the object sheet for this view, once the
    // dialogs have registered it (views/viewdialogs.h).
    void OnObjectSheet(UINT nId);
    // The object sheet, when one is open, re-reads the selection.
    static void RefreshObjectSheet();

    // Puts a newly made frame last into the group as one undo step of a new object; the
    // transaction takes the caller's reference.
    void InsertNewFrame(CFrame* pFrame, CGroupFrame* pGroup);
    // TRUE when the current tool took the command (or its update).
    BOOL OfferCommand(UINT nId);
    BOOL OfferUpdate(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    // World units per logical inch of the screen; 254000 is actual size.
    LONG m_nViewScale = 254000;
    BOOL m_bPreview = FALSE;
    DWORD m_nViewFlags = 0xFFFFFFFF;
    CToolHelper* m_pSelectionPainter = nullptr; // owned
    CThumbnailGenerator* m_pThumbnailGenerator = nullptr; // owned
    POINT m_contextMenuPoint = {0, 0};
    CObject* m_pPendingInsertDialog = nullptr; // owned
    CLSID m_pendingInsertClass = CLSID_NULL;
    CToolStack m_toolStack;
    COleDropTarget m_dropTarget; // registered on the window while it exists
    WBitmapObject* m_pOffscreenBitmap = nullptr; // one reference while a paint runs
    HBITMAP m_hReplacedBitmap = nullptr;
    CRenderContext* m_pOffscreenContext = nullptr; // owned while a paint runs
    CRenderContext* m_pScreenContext = nullptr;    // the paint's screen context, not owned
    // A paint's own bitmap, made for (or taken from the spare of) BeginOffscreenDraw, with the
    // screen format it was made for.
    struct PaintBitmap {
        WBitmapObject* pBitmap = nullptr;
        int nWidth = 0;
        int nHeight = 0;
        UINT nBits = 0;
        UINT nPlanes = 0;
    };
    PaintBitmap m_paintBitmap; // while a paint runs: its bitmap is m_pOffscreenBitmap
    // The last paint's own bitmap (one reference), kept when nothing else holds it: the next
    // paint of the same size and screen format draws into it instead of making one, which would
    // allocate and clear the whole rectangle before it is painted white.
    PaintBitmap m_spareBitmap;
    void DropSpareBitmap();
    // The world rectangle that the paint under way fills opaquely as soon as BeginOffscreenDraw
    // has answered (the page views' sheet), or null: the desktop fill leaves it out.
    const RECT* m_pOpaqueWorld = nullptr;
    UINT m_nIDTracking = 0;    // the menu prompt waiting to be shown
    UINT m_nIDLastMessage = 0; // the prompt shown
    BOOL m_bAttributesStale = TRUE;
    BOOL m_bTextSelection = FALSE;    // the selection holds a text object
    BOOL m_bBulletsApplicable = TRUE; // not a graphic text: the bullet commands apply
    CTextAttributes m_textAttrs;
    CBulletAttributes m_bulletAttrs;

private:
    // An emptied slide group gets one new slide in the open undo step.
    void keepASlide(CGroupFrame* pPage);
    // Offers a fill or outline (the set's only mark) to the graphic text tool: TRUE when it took
    // it. Otherwise the selection that is to take it, with its undo step opened (null when
    // nothing is selected).
    BOOL offerTextAttribute(const CTextAttributes& offered, LONG nUndoName, CFrameSelection** ppSelection);
    // The handle offered alone (its mark set) and, unless the tool took it, given to the
    // selection; the view takes the handle.
    template <typename Handle>
    BOOL applyToSelection(Handle* pHandle, LONG CTextAttributes::*pMark, BOOL (CTextAttributes::*pOffer)(const Handle*),
                          int (CFrame::*pGive)(Handle*), LONG nUndoName);
    // The find and replace dialogs' registered message, registered by the first view made.
    static UINT s_nFindReplaceMessage;
    // With a text selected: opens the text undo step, lets change(selection) format the
    // selection's texts and marks the view's attributes stale; TRUE then, FALSE (nothing done)
    // without a selected text.
    template <typename Fn>
    BOOL formatTextSelection(Fn change);
    // Offers a mouse message to the current tool after the pre-filter.
    void mouseToTool(int (CShowTool::*pHandler)(CShowView*, UINT, POINT*), UINT nFlags,
                     CPoint point, BOOL bFocus);
};
