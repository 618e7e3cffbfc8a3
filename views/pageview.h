// CPageView: the view of one page (a slide, background, master, notes or handout page, or a
// layout) drawn on a desktop of 32 by 32 inches centred on the page. The concrete views say
// which page, format and guidelines they show and which pages they can turn through; the page
// view maps the world to the window at the view scale, zooms, scrolls, paints the page through
// an off-screen bitmap and draws grid, guidelines and margins over it.
//
// World units are 1/254000 inch with y up; the page of width w and height h covers
// (-w/2, h/2) to (w/2, -h/2).
#pragma once

#include "foundation/units.h"
#include "foundation/worldrect.h"
#include "views/page.h"
#include "views/showview.h"

class CDrawEnv;
class CGuideline;
class CPageEditorHost;
class CPageSelectionSite;
class CSnapHelper;
class CPageFormat;
class CUpdtTabViewBeh;

class CPageView : public CShowView {
    DECLARE_DYNCREATE(CPageView)
public:
    // The desktop: 32 inches square around the page.
    static constexpr LONG kDesktopSize = 8128000;
    static constexpr LONG kDesktopHalf = kDesktopSize / 2;
    static constexpr LONG kActualSize = 254000;
    // The largest scroll range in pixels.
    static constexpr LONG kMaxScroll = 32766;

    CPageView();
    ~CPageView() override;

    // CShowView overrides.
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    BOOL IsSelected(const CObject* pDocItem) const override;
    void GetHitTolerance(SIZE* pSize) override;
    BOOL SelectFramesInRect(const WorldRect* pRect, BOOL bExtend) override;
    CFrame* FrameAtPoint(POINT pt, SIZE tolerance) override;
    CRuntimeClass* GetPageFrameClass() override;
    BOOL GetObjectRect(CObject* pObject, LONG nHint, WorldRect* pRect) override;
    BOOL GetItemRect(CObject* pItem, LONG nHint, WorldRect* pRect) override;
    void PrepareRenderContext(CRenderContext* pContext, BOOL bPrinting) override;
    BOOL ZoomToRect(const RECT* pDeviceRect) override;
    // The graphic editor's handles are drawn by inversion around the selection: they are taken
    // away before any selection changes and drawn again around the new one afterwards.
    int OnSelectionChanging(LPARAM lArg) override;
    int OnSelectionChanged(LPARAM lArg) override;
    void SetToolMode(UINT nCommandId) override { m_nLastTextTool = nCommandId; }

    // The graphic editor's host and sites and the snapping helper, made in the initial update.
    CPageEditorHost* GetEditorHost() const { return m_pEditorHost; }
    CSnapHelper* GetSnapHelper() const { return m_pSnapHelper; }
    CPageDocumentSite* GetDocumentSite() override { return m_pDocumentSite; }
    int SnapPoint(POINT* pPoint) override;
    int SnapRect(RECT* pRect) override;
    int SnapDevicePoint(POINT* pPoint) override;
    int SnapDeviceRect(RECT* pRect) override;
    // Draws the current editor tool's feedback again, when it is shown, after a paint.
    void DrawEditorFeedback(CRenderContext* pContext);
    // Takes the current editor tool's feedback off the screen; TRUE when it was shown.
    BOOL LiftEditorFeedback();
    // Puts the current editor tool's feedback on the screen where the selection now is, unless
    // another tool has it hidden.
    void ShowEditorFeedback();
    // The first call takes the editor's feedback away and keeps it away through selection
    // changes (the text tool works meanwhile); the next call brings it back.
    int ToggleEditorFeedback() override;
    // Tells the current editor tool that the selected objects may be other ones, or hold
    // other geometry, than it last took (undo and redo change them behind its back).
    void RetakeEditorSelection();

    // Operations the page views add.
    virtual BOOL DrawPage(CDrawEnv* pEnv, CPageFrame* pPage);
    virtual void ApplyZoom();
    virtual SIZE GetPageSize();
    virtual CPageFormat* GetPageFormat() { return nullptr; }
    virtual CGroupFrame* GetPageGroup() { return nullptr; }
    virtual CString GetViewTitle() { return CString(); }
    virtual void SelectPage(int /*nIndex*/) {}
    virtual int GetCurrentPageIndex() { return -1; }
    // The number of pages the view turns through.
    virtual int GetPageCount() { return 0; }

    // The status bar's reports of the selection: its name, size and swatches, or the swatches
    // alone, which every editing command refreshes.
    void RefreshStatusBar();
    void RefreshStatusSwatches();

    // Fit-page preview mode: the whole page scaled into the window, no scroll bars, no mouse.
    void SetFitPage(BOOL bOn);
    void SetViewScale(LONG nScale) { m_nViewScale = nScale; }
    const WorldRect& GetVisibleWorldRect() const { return m_visible; }

    // Overlay painters, drawn over the page.
    // What a paint draws over the page in the window: the grid, the guidelines, the margins and
    // the editor's feedback.
    virtual void DrawOverlays(CRenderContext* pScreen, const RECT& clip, const WorldRect& clipRect);
    int DrawGrid(CRenderContext* pContext, const WorldRect* pRect);
    BOOL DrawGuidelines(CRenderContext* pContext, const RECT* pDeviceClip);
    int DrawGuideline(CRenderContext* pContext, const CGuideline* pGuideline,
                      const RECT* pDeviceClip);
    int DrawMargins(CRenderContext* pContext, const WorldRect* pRect);

    // The desktop hookup (rulersync.cpp): the behaviours handed to the desktop page window, its
    // rulers and their zero point, units and scale. Without a desktop parent the rulers are
    // absent: the origin reads (0, 0), the units stay as the caller set them, the sets do
    // nothing.
    void SetDesktopTabBehavior();
    void InstallDesktopBehaviors();
    BOOL ShowRulers();
    BOOL HideRulers();
    BOOL AreRulersShown();
    // Ends a line drag or a ruler move on the rulers without a change (the rulers hold the
    // mouse, the view the keys); FALSE when none runs.
    BOOL CancelRulerDrag();
    // The rulers' zero point in world units.
    void GetRulerOrigin(POINT& rPoint);
    BOOL SetRulerOrigin(POINT point);
    void GetRulerUnits(UnitType& rHorizontal, UnitType& rVertical);
    BOOL SetRulerUnits(UnitType nHorizontal, UnitType nVertical);
    // Hands the rulers the scale of the zoom and puts their zero point back on its world point;
    // every zoom, resize and scroll ends with it.
    void UpdateRulerScale();
    // Scrolling keeps the rulers' zero point on its world point.
    BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE) override;
    // Keeps the rulers on the mapping of every paint.
    void OnPrepareDC(CDC* pDC) override;
    // The sheet-tab behaviour made for the view's pages; null in views without page tabs.
    CUpdtTabViewBeh* GetTabBehavior() const { return m_pTabBehavior; }

    // Find and replace through the text frames of the presentation (pageviewfind.cpp).
    void FindInEditedText(tagFINDREPLACE* pRecord) override;
    void FindReplaceInFrames(tagFINDREPLACE* pRecord) override;
    // Replaces every occurrence of the find text in a text frame as one undoable change of its
    // text; 0 for other frames, a frame without content or a missing text.
    int ReplaceInFrame(CFrame* pFrame, int bMatchCase, const char16_t* pFind,
                       const char16_t* pReplace);
    // While a find or replace dialog is open only presses on the edited text reach the tool.
    BOOL PreFilterMouse(UINT nFlags, int x, int y) override;

    // Inserting a library shape into the page (pageviewinsert.cpp): the shape of the last
    // library shape command, copied from the library, in the world rectangle (fitted to the
    // shape's proportions when the settings ask for it), as one undo step. 1 when done.
    int InsertCollectionItem(const RECT* pWorldRect);
    // The library of shapes the library shape tool inserts from (the application's).
    static void SetShapeLibrary(CGroupFrame* pLibrary);

    // Snaps the point to the first guideline of the orientation within the snap distance;
    // the other coordinate becomes 0. TRUE when it snapped.
    BOOL SnapToGuides(CGuidelineArray* pGuidelines, LONG nOrientation, POINT* pPoint);

protected:
    // Points a paint's environment at the context drawn on (the off-screen one of the device
    // clip, whose corner the offsets remove, with the view's off-screen bitmap), the page
    // rectangle centred on the origin and the world clip; the rectangles are not copied.
    void PreparePaintEnv(CDrawEnv* pEnv, CRenderContext* pDraw, const RECT& clip,
                         const WorldRect* pPageRect, const WorldRect* pClipRect);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);

    // The drawing tools' commands (tools/pageviewtools.cpp, built with the tools).
    void OnDrawingTool(UINT nId);
    void OnUpdateDrawingTool(CCmdUI* pCmdUI);
    void OnUpdateToolFlyout(CCmdUI* pCmdUI);
    // The outline bar's level and paragraph commands act on the body text the current tool
    // edits; the page itself has no outline.
    void OnOutlineCommand(UINT nId);
    void OnUpdateOutlineCommand(CCmdUI* pCmdUI);

    // Zoom commands.
    void OnZoomTool();
    void OnZoomOut();
    void OnZoomActualSize();
    void OnZoomToPage();
    void OnZoomToSelection();
    void OnUpdateZoomToSelection(CCmdUI* pCmdUI);
    void OnZoomToAll();
    void OnUpdateZoomToAll(CCmdUI* pCmdUI);
    void OnSelectAll();
    void OnUpdateSelectAll(CCmdUI* pCmdUI);
    // Page turning; the views that turn pages map the next and previous commands to these,
    // which run the page-flip behaviour of the view's page kind once.
    void OnNextPage();
    void OnUpdateNextPage(CCmdUI* pCmdUI);
    void OnPreviousPage();
    void OnUpdatePreviousPage(CCmdUI* pCmdUI);
    // Grid setup and guidelines dialogs, rulers on and off (rulersync.cpp).
    void OnGridSetup();
    void OnGuidelines();
    void OnToggleRulers();
    void OnUpdateToggleRulers(CCmdUI* pCmdUI);
    // Find and replace commands (pageviewfind.cpp).
    void OnFind();
    void OnReplace();
    void OnUpdateFindReplace(CCmdUI* pCmdUI);
    // The thesaurus is always at hand in the page views, unless the current tool says
    // otherwise (findreplaceview.cpp).
    void OnUpdatePageThesaurus(CCmdUI* pCmdUI);
    // Editing commands (pageviewedit.cpp).
    void OnArrange(UINT nId);
    void OnUpdateArrange(CCmdUI* pCmdUI);
    void OnGroup();
    void OnUpdateGroup(CCmdUI* pCmdUI);
    void OnUngroup();
    void OnUpdateUngroup(CCmdUI* pCmdUI);
    void OnFitToPage();
    void OnUpdateFitToPage(CCmdUI* pCmdUI);
    void OnDuplicate();
    void OnUpdateDuplicate(CCmdUI* pCmdUI);
    void OnShapeCommand(UINT nId);
    void OnUpdateShapeCommand(CCmdUI* pCmdUI);
    void OnOutlineValue(UINT nId);
    void OnFillValue(UINT nId);
    void OnAttributeEditor(UINT nId);
    void OnUpdateEnabled(CCmdUI* pCmdUI);
    // Insertion and dialog commands (pageviewinsert.cpp).
    // The insert-media-clip command (pageviewmedia.cpp).
    // Objects of other programs (pageviewobjects.cpp): Insert › Object, Insert › Note, the
    // note commands, and the object active in place kept on its frame.
    void OnInsertObject();
    void OnInsertNote();
    void OnNoteCommand(UINT nId);
    void OnUpdateNoteCommand(CCmdUI* pCmdUI);

public:
    // The object active in place here takes its frame's place again (after a size or scroll).
    void UpdateActiveItemRects();
    // The new object of the pending class in the rectangle (undo step already open); 0 when
    // none was inserted.
    int InsertPendingObject(const WorldRect* pRect);

protected:
    void OnInsertMediaClip();
    void OnUpdateInsertMediaClip(CCmdUI* pCmdUI);
    void OnSnapToGrid();
    void OnUpdateSnapToGrid(CCmdUI* pCmdUI);
    void OnSnapToGuidelines();
    void OnUpdateSnapToGuidelines(CCmdUI* pCmdUI);
    void OnClearTransformations();
    void OnUpdateClearTransformations(CCmdUI* pCmdUI);
    // The object properties window of the graphic objects (pageviewproperties.cpp).
    void OnGraphicProperties();
    void OnUpdateGraphicProperties(CCmdUI* pCmdUI);
    void OnApplyGraphicProperties(UINT nId);
    // The open window follows the selection.
    void RefreshGraphicProperties();
    // Lays a graphic text along another object with the settings of the fit-text dialog.
    void OnFitTextToPath();
    void OnUpdateFitTextToPath(CCmdUI* pCmdUI);
    // Takes the selected texts off their paths, or straightens the selected graphic texts.
    void OnTextPathCommand(UINT nId);
    void OnUpdateTextPathCommand(CCmdUI* pCmdUI);
    // Go to a slide, handout page or speaker-notes page chosen in a list, once the dialogs have
    // registered it (views/viewdialogs.h).
    void OnGotoPage(UINT nId);
    // Make or change an actor group, or its cel sequence, in their dialogs, each one undo
    // step, once the animation has registered them (views/viewdialogs.h).
    void OnCreateActorGroup();
    void OnUpdateCreateActorGroup(CCmdUI* pCmdUI);
    void OnCelSequence();
    void OnUpdateCelSequence(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    // The world point at the centre of a client area of the given size.
    POINT worldCentre(int cx, int cy);
    // Scrolls so that the world point lies at the centre of the client area.
    void centreOn(POINT world);
    // The client rectangle in world units.
    WorldRect clientWorldRect();
    // Takes the scale and centres the world point, with the rulers following; FALSE, and
    // nothing changed, when the scale would make a world unit larger than a pixel.
    BOOL zoomTo(LONG nScale, POINT centre);
    // The scale at which the world rectangle fills a client area of cx by cy pixels in its
    // larger proportion.
    LONG fitScale(const WorldRect& world, int cx, int cy);
    static POINT centreOf(const WorldRect& world);
    void screenDpi(int* pX, int* pY);

    CPage m_page;
    int m_nLastClientWidth = 0;
    int m_nLastClientHeight = 0;
    WorldRect m_visible = {0, 0, 0, 0};
    LONG m_nFitPageScale = 0;
    UINT m_nLastTextTool = 32854;
    UINT m_nLastShapeTool = 32886;
    UINT m_nLastLineTool = 32891;
    UINT m_nLastLibraryShape = 33178;
    LONG m_nInsertState = 0;
    // Made when the view first gives its desktop the page tabs; the sheet tabs own it then.
    CUpdtTabViewBeh* m_pTabBehavior = nullptr;
    BOOL m_bTabBehaviorGiven = FALSE;
    // The rulers' zero point in world units and the ruler scale last given.
    POINT m_rulerOrigin = {0, 0};
    // The graphic editor's sites and host and the snapping helper, owned.
    CPageDocumentSite* m_pDocumentSite = nullptr;
    CPageSelectionSite* m_pSelectionSite = nullptr;
    CPageEditorHost* m_pEditorHost = nullptr;
    CSnapHelper* m_pSnapHelper = nullptr;
    double m_dRulerScale = 0.0;
    // The editor's feedback was taken away for a selection change and is to come back.
    BOOL m_bFeedbackLifted = FALSE;
    // Another tool has the editor's feedback hidden (ToggleEditorFeedback).
    BOOL m_bFeedbackHidden = FALSE;

private:
    // Makes the graphic editor's sites, host and the snapping helper; deletes them.
    void CreateEditorSites();
    void DeleteEditorSites();
    // Runs the page-flip behaviour of the view's page kind in the mode; FALSE without one.
    BOOL flipPage(LONG nMode);
    // Gives the rulers the scale of the zoom and the device place of their zero point.
    void syncRulers();
    // The desktop pixel of the world point the ruler origin was set to; false without a scale.
    bool rulerOriginPixel(POINT* pPixel);
};
