// COleObject: the content of a draw-object frame that shows an object of another program
// embedded in or linked into the presentation. It holds the document's client item (which the
// document owns) and draws the item into its frame's rectangle: the running object itself, or
// the picture cached in its storage.
#pragma once

#include "objects/drawobject.h"

class CShowCntrItem;
class CShowDoc;
class CView;

class COleObject : public CDrawObject {
    DECLARE_SERIAL(COleObject)
public:
    COleObject() = default;
    // The same item and chart size; the item stays the document's.
    COleObject(const COleObject& other) = default;
    COleObject& operator=(const COleObject&) = delete;

    void SetItem(CShowCntrItem* pItem) { m_pItem = pItem; }
    CShowCntrItem* GetItem() const { return m_pItem; }

    // The content part, the item (a reference to an item the document read before), then the
    // chart width and height as two int32.
    void Serialize(CArchive& ar) override;
    // 29 with a chart item, 30 with a map item, else 28.
    int GetKind() const override;
    BOOL IsKind(int nKind) const override;
    // On the display the item draws its picture into the rectangle the environment points to;
    // into an output pipeline (printing, thumbnails, metafiles) the picture is played there.
    // 1. Nothing without an item.
    int Draw(CDrawEnv* pEnv) override;
    // CloneIntoDocument with the item's document; null without an item or document.
    CDrawObject* Clone() const override;
    // A new object whose item is a new item of the document, a copy of this one's; the chart
    // size is not copied. The framework's memory exception when the item cannot be copied.
    COleObject* CloneIntoDocument(CShowDoc* pDoc) const;
    // Runs the item's primary verb in the view, or opens it in its own window (verb -2) while
    // Ctrl is held; 1.
    int Activate(CView* pView);
    // The two-pass mask of played pictures.
    WBitmapObject* RenderToMask(CDrawEnv* pEnv, const RECT* pDeviceRect) override;

    // The size at which an active chart was last drawn, and the extent its item last applied to
    // the frame (hundredths of a millimetre; 0 until then).
    SIZE GetChartSize() const { return SIZE{m_nChartWidth, m_nChartHeight}; }
    void SetChartSize(SIZE size)
    {
        m_nChartWidth = size.cx;
        m_nChartHeight = size.cy;
    }

private:
    CShowCntrItem* m_pItem = nullptr;
    LONG m_nChartWidth = 0;
    LONG m_nChartHeight = 0;
};
