// The presentation's container items: an object of another program embedded in or linked into
// the presentation is a client item of the document, shown on a page by a draw-object frame
// whose content (COleObject) holds the item; the item holds the frame. Chart and map items are
// told apart by their classes only. The programs that serve these objects do not run here, so
// an item is never activated, never changes on its own and never reports a new extent; what
// would need them is listed in the README.
#pragma once

#include "platform/framework/oleclientitem.h"

class CDrawObject;
class CFrame;
class CShowDoc;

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

private:
    CFrame* m_pFrame = nullptr;
};

// An item of the chart server (its content reports kind 29).
class CChartObjItem : public CShowCntrItem {
    DECLARE_SERIAL(CChartObjItem)
public:
    explicit CChartObjItem(CShowDoc* pDoc = nullptr) : CShowCntrItem(pDoc) {}
};

// An item of the map server (its content reports kind 30).
class CMapItem : public CShowCntrItem {
    DECLARE_SERIAL(CMapItem)
public:
    explicit CMapItem(CShowDoc* pDoc = nullptr) : CShowCntrItem(pDoc) {}
};
