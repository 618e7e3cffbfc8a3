// CDrawObject: the content object that a draw-object frame places on a page, and the picture a
// frame keeps as its snapshot. It is the base of every content class: an empty content that
// draws nothing, follows its owner's fill and outline (attribute keys 3 and 4) and answers the
// content operations the frame passes on as an empty content does. Subclasses add drawing,
// geometry, fills and rendering.
#pragma once

#include "foundation/worldrect.h"
#include "objects/vistobject.h"

#include <vector>

class WAffineMatrix;
class WBitmapObject;
class WFillHandle;
class WObject;
class WOutlineHandle;

class CDrawObject : public WVistObject {
    DECLARE_SERIAL(CDrawObject)
public:
    CDrawObject() = default;
    // Takes the source's owner link, flags and a copy of its map; the copy is not modified.
    CDrawObject(const CDrawObject& other) : WVistObject(other) {}

    int GetKind() const override { return KindDrawObject; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindDrawObject || nKind == KindVistObject;
    }
    // A notification of an object the content observes (its text story, its shared graphic
    // object) reaches the content's own observers with the content as origin, while the
    // content's notifications are on.
    void OnNotify(WObject* pSender, int nPhase, int nChange) override;
    // The attribute map of a content object: the owner's fill (key 3) and outline (key 4) are
    // followed (value 1), beside the key 0 of every page object. Called when the content first
    // gets an owner.
    int InitAttributeMap() override;
    // Takes the owner's fill (key 3) or outline (key 4) when it differs from the content's own,
    // or drops the content's own when the owner has none; equal handles change nothing. Only
    // a content owner has a fill to give. Returns 1.
    int ApplyOwnerAttribute(DWORD key, int bRelative) override;

    // A new copy of the content, reference count 1.
    virtual CDrawObject* Clone() const { return new CDrawObject(*this); }
    // The inner object of the content (for an embedded object its client item), or null.
    virtual WObject* GetGraphicObject() { return nullptr; }
    virtual int Activate(int /*nVerb*/) { return 0; }
    // The frame's rectangle test decides; a content narrows it where it has a shape.
    virtual int HitTest(const WorldRect* pRect);
    virtual int HitTestInflated(POINT pt, SIZE size);
    // The content's own matrix; an empty content writes nothing and answers 1.
    virtual int GetMatrix(WAffineMatrix* pOut);
    // Applies a matrix to the content's geometry; 0 on failure.
    virtual int Transform(const WAffineMatrix* pMatrix);
    virtual int IsShape() { return 0; }
    virtual int SetReferencePoint(POINT /*pt*/) { return 0; }
    virtual void GetReferencePoint(POINT* pOut) { *pOut = POINT{0, 0}; }
    // The world rectangle of the content (y up), (0, 0, 0, 0) for an empty content, and the
    // one it covers when drawn: its bounds unless a shape adds its outline.
    virtual void GetBounds(WorldRect* pOut);
    virtual void GetVisualBounds(WorldRect* pOut);
    // Event 1 switches the content's notifications off, 2 on, 5 brings it up to date with its
    // owner; other events do nothing. Returns 1.
    virtual int OnStateChange(int nEvent, CDrawEnv* pEnv);
    // 1 for a template placeholder.
    virtual int IsTemplate() { return 0; }
    // A new picture of the content over a device rectangle of the environment's render
    // context (a one-bit mask for RenderToMask, black where the content draws), or over a
    // world rectangle as a recorded picture; the caller owns it. The content draws itself
    // through Draw at the environment's scale; the picture's draw scales relate the rectangle
    // to the one the environment points to. Null without a render context or rectangle.
    // The bitmap's background is white, or black with bBlack: a picture drawn through a mask
    // of its own must be black where the mask lets the destination show.
    WBitmapObject* RenderToBitmap(CDrawEnv* pEnv, const RECT* pDeviceRect)
    {
        return RenderToBitmap(pEnv, pDeviceRect, 0);
    }
    virtual WBitmapObject* RenderToBitmap(CDrawEnv* pEnv, const RECT* pDeviceRect, int bBlack);
    virtual CDrawObject* RenderToMetafile(CDrawEnv* pEnv, const WorldRect* pRect);
    virtual WBitmapObject* RenderToMask(CDrawEnv* pEnv, const RECT* pDeviceRect);
    // The content takes the handle over (null for none). An empty content has no fill or
    // outline: it deletes the handle and answers 0.
    virtual int SetFill(WFillHandle* pFill);
    virtual int SetOutline(WOutlineHandle* pOutline);
    // The content's own handle (not a copy), or null.
    virtual WFillHandle* GetFill() { return nullptr; }
    virtual WOutlineHandle* GetOutline() { return nullptr; }
    // Fill-kind queries of shapes: a uniform fill (type 1), a fountain fill (type 2), any
    // other kind (no class answers 1). Empty contents answer 0.
    virtual int IsShapeType1() { return 0; }
    virtual int IsShapeType2() { return 0; }
    virtual int IsShapeType3() { return 0; }
    virtual int CanBreakApart() { return 0; }
    // Appends the new content objects the content splits into (the caller takes them over).
    virtual void BreakApart(std::vector<CDrawObject*>& /*rParts*/) {}
    virtual int CanConvertToCurves() { return 0; }
    virtual int ConvertToCurves() { return 0; }
    // 1 when the fill is not uniform: shapes answer the negation of IsShapeType1, text 1.
    virtual int HasNonUniformFill() { return 0; }
    // Changed since its last prepared picture: the frame that caches a picture of the content
    // throws it away when set and clears the flag before rendering again.
    virtual int GetModified() const { return m_bModified; }
    virtual int SetModified(int bModified)
    {
        m_bModified = bModified;
        return bModified;
    }
    // 1 when GetGraphicObject gives an object.
    virtual int HasGraphicObject() { return GetGraphicObject() != nullptr; }

    // The WVistObject part only; subclasses write their fields after it.
    void Serialize(CArchive& ar) override;

    // The clipboard format "Orvex 32-bit Presentation Exchange Data" under which text objects
    // offer a rendering of their text; 0 until RegisterExchangeFormat has run at start-up.
    static WORD GetExchangeFormat() { return s_nExchangeFormat; }
    // Registers the format (once; a later call answers the same id). Returns its id, 0 when
    // the clipboard refuses the name.
    static WORD RegisterExchangeFormat();

private:
    static WORD s_nExchangeFormat;

    int m_bModified = 0;
};
