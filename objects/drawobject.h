// CDrawObject: the content object that a frame places on a page, and the picture a frame keeps
// as its snapshot. Least needed so far: an empty content object that draws nothing, with the
// content keys of the attribute map, the content operations that a draw-object frame passes
// on (all answering as an empty content does) and the stored form of its WVistObject part;
// geometry, drawing and rendering come with the content objects subsystem.
#pragma once

#include "document/vistobject.h"
#include "foundation/worldrect.h"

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
    CDrawObject(const CDrawObject& other) : WVistObject(other) {}

    int GetKind() const override { return KindDrawObject; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindDrawObject || nKind == KindVistObject;
    }
    // Content objects follow their owner's fill and outline (keys 3 and 4), then key 0.
    int InitAttributeMap() override;
    // A new copy of the content, reference count 1.
    virtual CDrawObject* Clone() const { return new CDrawObject(*this); }

    // The world rectangle of the content (y up) and the one it covers when drawn; (0, 0, 0, 0)
    // for an empty content.
    virtual void GetBounds(WorldRect* pOut);
    virtual void GetVisualBounds(WorldRect* pOut);
    // Applies a matrix to the content's geometry; 0 on failure.
    virtual int Transform(const WAffineMatrix* pMatrix);
    virtual int HitTest(const WorldRect* pRect);
    virtual int HitTestInflated(POINT pt, SIZE size);
    // Sets the matrix to the identity and answers 0 for a content without one.
    virtual int GetMatrix(WAffineMatrix* pOut);
    virtual int IsShape() { return 0; }
    virtual int SetReferencePoint(POINT /*pt*/) { return 0; }
    virtual void GetReferencePoint(POINT* pOut) { *pOut = POINT{0, 0}; }
    virtual int Activate(int /*nVerb*/) { return 0; }
    virtual int IsShapeType1() { return 0; }
    virtual int IsShapeType2() { return 0; }
    virtual int IsShapeType3() { return 0; }
    // The content takes the handle over (null for none); an empty content deletes it.
    virtual int SetFill(WFillHandle* pFill);
    virtual int SetOutline(WOutlineHandle* pOutline);
    virtual WFillHandle* GetFill() { return nullptr; }
    virtual WOutlineHandle* GetOutline() { return nullptr; }
    virtual int CanBreakApart() { return 0; }
    // Appends the new content objects the content splits into (the caller takes them over).
    virtual void BreakApart(std::vector<CDrawObject*>& /*rParts*/) {}
    virtual int CanConvertToCurves() { return 0; }
    virtual int ConvertToCurves() { return 0; }
    // The inner object of the content (for an embedded object its client item), or null.
    virtual WObject* GetGraphicObject() { return nullptr; }
    virtual int HasGraphicObject() { return 0; }
    // 1 for a template placeholder.
    virtual int IsTemplate() { return 0; }
    // Event 1 switches the content's notifications off, 2 on, 5 brings it up to date with its
    // owner. Returns 1.
    virtual int OnStateChange(int nEvent, CDrawEnv* pEnv);
    // A new picture of the content over a device rectangle (a one-bit mask for RenderToMask),
    // or over a world rectangle as a recorded picture; null when none can be made.
    virtual WBitmapObject* RenderToBitmap(CDrawEnv* pEnv, const RECT* pDeviceRect);
    virtual WBitmapObject* RenderToMask(CDrawEnv* pEnv, const RECT* pDeviceRect);
    virtual CDrawObject* RenderToMetafile(CDrawEnv* pEnv, const WorldRect* pRect);

    // Changed since its last prepared picture.
    int GetModified() const { return m_bModified; }
    void SetModified(int bModified) { m_bModified = bModified; }

    // The WVistObject part.
    void Serialize(CArchive& ar) override;

private:
    int m_bModified = 0;
};
