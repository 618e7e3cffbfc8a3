// CMiniDrawObject: the content object that wraps one shape of the graphics layer, so that a
// draw-object frame can hold a vector shape. Geometry, hit tests, transforms, fill, outline,
// breaking apart and conversion to curves go to the wrapped object; Draw maps the object's
// bounds onto the rectangle the environment points to and draws it through the pipeline.
#pragma once

#include "objects/drawobject.h"

class WGraphicObject;

class CMiniDrawObject : public CDrawObject {
    DECLARE_SERIAL(CMiniDrawObject)
public:
    // Kind codes of a wrapper whose geometry is a rectangle, an ellipse or a star.
    enum : int { KindWrappedRect = 32, KindWrappedEllipse = 33, KindWrappedStar = 34 };
    // Shape codes of the constructor from a rectangle.
    enum : int { ShapeRect = 1, ShapeEllipse = 2, ShapeStar = 3, ShapeRoundRect = 4 };

    // An empty wrapper (for loading).
    CMiniDrawObject() = default;
    // Takes over the caller's reference to the object (null allowed) and observes it.
    explicit CMiniDrawObject(WGraphicObject* pObject);
    // A new shape of that code over the rectangle, with default fill and outline; any other
    // code leaves the wrapper empty.
    CMiniDrawObject(int nShape, const WorldRect& rect);
    // The content part of the source and a clone of its wrapped object.
    CMiniDrawObject(const CMiniDrawObject& other);
    CMiniDrawObject& operator=(const CMiniDrawObject& other);
    // Stops observing the wrapped object and gives its reference back.
    ~CMiniDrawObject() override;

    // The wrapped object first (null allowed), then the content part.
    void Serialize(CArchive& ar) override;

    // Change 2 of the wrapped object reaches the wrapper's observers as change 3; any other
    // change marks the wrapper modified and reaches them as change 2.
    void OnNotify(WObject* pSender, int nPhase, int nChange) override;
    WTransactionList* SetTransactionList(WTransactionList* pHistory) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;

    // 32 to 34 for a rectangle, ellipse or star geometry, 36 for a text, else 27 (also without
    // an object).
    int GetKind() const override;
    BOOL IsKind(int nKind) const override;
    int Draw(CDrawEnv* pEnv) override;
    CDrawObject* Clone() const override { return new CMiniDrawObject(*this); }
    WObject* GetGraphicObject() override;
    WGraphicObject* GetWrapped() const { return m_pObject; }
    // Hands the wrapped object and the wrapper's reference to it to the caller; the wrapper is
    // left empty.
    WGraphicObject* TakeWrapped();
    int Activate(int /*nVerb*/) override { return 1; }
    // Whether the wrapped object meets the rectangle; 0 without one.
    int HitTest(const WorldRect* pRect) override;
    // Whether the point hits the wrapped object within the tolerance; 0 without one.
    int HitTestInflated(POINT pt, SIZE size) override;
    int GetMatrix(WAffineMatrix* pOut) override;
    int Transform(const WAffineMatrix* pMatrix) override;
    int IsShape() override { return 1; }
    int SetReferencePoint(POINT pt) override;
    void GetReferencePoint(POINT* pOut) override;
    void GetBounds(WorldRect* pOut) override;
    // The bounds grown by half the outline width plus 10000 on every side when the object has
    // an outline.
    void GetVisualBounds(WorldRect* pOut) override;
    // 1 silences the wrapper and the wrapped object, 2 lets both speak again; others nothing.
    int OnStateChange(int nEvent, CDrawEnv* pEnv) override;
    int SetFill(WFillHandle* pFill) override;
    int SetOutline(WOutlineHandle* pOutline) override;
    WFillHandle* GetFill() override;
    WOutlineHandle* GetOutline() override;
    int IsShapeType1() override { return fillType() == 1; }
    int IsShapeType2() override { return fillType() == 2; }
    int HasNonUniformFill() override { return !IsShapeType1(); }
    // 0 without a wrapped object.
    int CanBreakApart() override;
    // One new wrapper per piece the wrapped object splits into; nothing when it yields none.
    void BreakApart(std::vector<CDrawObject*>& rParts) override;
    int CanConvertToCurves() override;
    // 1 with a wrapped object (converted in place or replaced by the curve object it
    // answers), 0 without.
    int ConvertToCurves() override;

protected:
    // A new wrapper of this class around the piece (reference taken over).
    virtual CDrawObject* WrapPiece(WGraphicObject* pPiece) const;

private:
    void attach(WGraphicObject* pObject);
    void detach();
    int fillType() const;

    WGraphicObject* m_pObject = nullptr;
};
