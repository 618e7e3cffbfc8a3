// CTLItemListView: the timeline's list of items beside the time bars, one row per item in the
// same rows: the show flag as a clickable picture, a picture of the item's kind, its name and
// its length. A long press on a name or a length opens an in-place editor (Enter, Tab or
// leaving commits, Escape cancels); a row dragged onto another changes the frames' order. The
// column header above the list lives in the header bar and follows the list's scrolling; its
// middle divider widens the name column.
#pragma once

#include "animation/timelineview.h"
#include "controls/picedit.h"
#include "platform/framework/commonctrls.h"
#include "platform/framework/ctrls.h"

class CTLDC;
class CTLItemListView;

// The name editor: an edit over the name cell of one row.
class CTLNameEdit : public CEdit {
public:
    int m_nRow = -1;
    CTLItemListView* m_pList = nullptr;

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKillFocus(CWnd* pNewWnd);
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    DECLARE_MESSAGE_MAP()
};

// The length editor: a picture edit of minutes, seconds and frames over the length cell.
class CTLLengthEdit : public CPicEdit {
public:
    // While it edits the length column, deleting leaves the fixed layout of the time in place.
    void DeleteRange(int nEnd, int nStart, BOOL bSaveUndo) override;

    int m_nRow = -1;
    int m_nColumn = 0;
    CTLItemListView* m_pList = nullptr;

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKillFocus(CWnd* pNewWnd);
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    DECLARE_MESSAGE_MAP()
};

class CTLItemListView : public CTimelineView {
    DECLARE_DYNCREATE(CTLItemListView)
public:
    HelpBase GetHelpBase() const override { return HelpBase{RUNTIME_CLASS(CTLItemListView), 431}; }
    // Columns.
    enum : int { ColumnNone = 0, ColumnFlag = 1, ColumnKind = 2, ColumnName = 3, ColumnLength = 4, ColumnCount = 5 };
    // Pictures of the images.
    enum : int { ImageSize = 17 };
    // A press held longer than this (milliseconds) on a name or a length opens its editor.
    enum : DWORD { LongPress = 500 };

    CTLItemListView();
    ~CTLItemListView() override;

    int GetContentWidth() override;
    int GetPageWidth() override;
    int GetLineWidth() override { return 20; }
    void ToggleLevel() override;

    void UpdateScrollSizes();
    void SetHeaderWidths();
    void PositionHeader();
    int HitColumn(CPoint point);
    void BeginEdit(int nColumn, int nRow);
    void EndEdit();
    void ReorderItem(int nFrom, int nTo);
    void RenameRow(int nRow, const CString& strName);
    void SetRowLength(int nRow, const WTime& time);
    // Commits the editor's text when it has a row and was modified; then the editor goes.
    void CommitName();
    void CommitLength();
    void CancelEditors();
    // The image of the frame's kind.
    static int GetKindImage(const CFrame* pFrame);
    const RECT& GetColumn(int nColumn) const { return m_columns[nColumn]; }
    BOOL IsRowDragging() const { return m_bDragging; }
    CTLNameEdit& GetNameEdit() { return m_nameEdit; }
    CTLLengthEdit& GetLengthEdit() { return m_lengthEdit; }

    // Header tracking (from the header bar).
    BOOL OnHeaderBeginTrack(int nItem);
    void OnHeaderTrack(int nItem, int nWidth);
    void OnHeaderEndTrack(int nItem, int nWidth);

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    void BuildColumns();
    void DrawRows(CTLDC& dc);
    void DrawTrackLine();
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CImageList m_flagImages;
    CImageList m_kindImages;
    RECT m_columns[ColumnCount] = {};
    int m_nFlagSetImage = 0;
    int m_nFlagClearImage = 2;
    DWORD m_dwPressTime = 0;
    DWORD m_dwReleaseTime = 0;
    int m_nTrackNew = -100;
    int m_nTrackPrevious = -100;
    CTLLengthEdit m_lengthEdit;
    CTLNameEdit m_nameEdit;
    CFont* m_pListFont = nullptr; // owned, null: the system font
    HCURSOR m_hDragCursor = nullptr;
};
