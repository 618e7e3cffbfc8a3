// The presentation's container items: an object of another program embedded in or linked into
// the presentation is a client item of the document, shown on a page by a draw-object frame
// whose content (COleObject) holds the item; the item holds the frame. The item keeps the frame
// and the object's extent in step and tells the views when the object changes; while the
// object is active in place in a view (CItemViewSite), its position there is the frame's
// rectangle. Chart items add the calls into the chart program's automation and data.
#pragma once

#include "platform/framework/oleclientitem.h"

class CDrawObject;
class CFrame;
class CShowDoc;
class CView;

class CShowCntrItem : public COleClientItem {
    DECLARE_SERIAL(CShowCntrItem)
public:
    // An item of the document (joins its list); null for one a load places.
    explicit CShowCntrItem(CShowDoc* pDoc = nullptr);
    // Gives back its reference to the frame.
    ~CShowCntrItem() override;

    // The frame that shows the item, holding a reference to it (null until placed).
    void SetFrame(CFrame* pFrame);
    CFrame* GetFrame() const { return m_pFrame; }
    // The frame's content, null without a frame.
    CDrawObject* GetContent() const;

    // The item part, then the frame's full stored form (a draw-object frame or null): in the
    // presentation file the items come before the page tree, which refers back to the frame.
    void Serialize(CArchive& ar) override;

    // Keeps the frame in step with the object's extent (hundredths of a millimetre; a world
    // unit is 1/254000 inch, so an extent value times 100 is a length in world units): the
    // given extent, else the item's own. The first extent sizes the frame from its first
    // corner; later ones scale the frame's size (perhaps set by the user) by how much the
    // extent changed. The content remembers the extent applied. 1 when the frame changed; 0
    // when the extent is the one last applied, or without a frame, content or extent.
    int UpdateFrameFromExtent(const SIZE* pExtent);
    // The frame keeps its left and lower edges and takes the item's extent times 100 as its
    // width and height; the content remembers the extent. 0 without a frame or an extent.
    int FitFrameToExtent();
    // Gives the object active in the view the frame's rectangle at the view's time (the page
    // view calls it when it is sized or scrolled).
    void UpdateItemRects(CView* pView);
    // The frame's observers hear change 1006 (phase 2).
    void notifyFrameChanged();

protected:
    // A changed object marks the document modified, brings its cached picture up to date,
    // tells the frame's observers (1006) and fits the frame to the new extent; a changed state
    // or aspect is only told.
    void OnChange(OLE_NOTIFICATION nCode, DWORD dwParam) override;
    // The frame's rectangle in the active view (sized from the extent first when empty).
    void OnGetItemPosition(CRect& rPosition) override;
    // The frame takes the rectangle the object asks for, then the object is told it.
    BOOL OnChangeItemPosition(const CRect& rectPos) override;
    // The object leaves the in-place state at once.
    void OnDeactivateUI(BOOL bUndoable) override;

private:
    CFrame* m_pFrame = nullptr;
};

// An item of the chart server (its content reports kind 29). Its calls go to the chart's
// automation methods; without an object or interface they answer 0.
class CChartObjItem : public CShowCntrItem {
    DECLARE_SERIAL(CChartObjItem)
public:
    explicit CChartObjItem(CShowDoc* pDoc = nullptr) : CShowCntrItem(pDoc) {}
    ~CChartObjItem() override;

    // The item, then the chart is run with verb 10 after loading.
    void Serialize(CArchive& ar) override;
    // The chart's automation interface (run with verb 10 first when it offers none); null
    // when it has none. The item keeps it until destroyed.
    IDispatch* GetDispatch();
    // Method 3 with the text; its Boolean answer.
    int SetChartText(LPCSTR lpszText);
    // Method 1 with the two numbers.
    void ForwardMessage(LONG a, LONG b);
    // Method 2 with the dropped text.
    void DropText(LPCSTR lpszText);
    // Hands the block to the chart in the format "CF_CHARTINFO" (the chart frees it); 0 when
    // the chart has no data interface or refuses it (the block is then the caller's).
    int SetChartData(HGLOBAL hData);

protected:
    void OnDeactivateUI(BOOL bUndoable) override;

private:
    IDispatch* m_pDispatch = nullptr;
};

// An item of the map server (its content reports kind 30).
class CMapItem : public CShowCntrItem {
    DECLARE_SERIAL(CMapItem)
public:
    explicit CMapItem(CShowDoc* pDoc = nullptr) : CShowCntrItem(pDoc) {}
};
