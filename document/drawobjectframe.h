// CDrawObjectFrame: the frame that places one content object (text, picture, shape, embedded
// object ...) on a page. The frame owns the position, size, times, animation and transitions;
// the content owns the drawing. The frame keeps the content's geometry equal to its own
// rectangle, passes kinds, attributes, hit tests and queries on to the content, keeps a
// prepared picture (snapshot) of it for transitions, and stores it.
#pragma once

#include "document/frame.h"

class CFrameCollection;
class WGraphicObject;

class CDrawObjectFrame : public CFrame {
    DECLARE_SERIAL(CDrawObjectFrame)
public:
    // Undo attribute number of the content.
    enum : int { AttrContent = 236 };

    // A frame without content.
    CDrawObjectFrame() = default;
    // A frame on the content's bounds holding the content; takes over the caller's reference.
    explicit CDrawObjectFrame(CDrawObject* pContent);
    // The frame part, then a clone of the other's content.
    CDrawObjectFrame(const CDrawObjectFrame& other);
    // Lets the content go first.
    ~CDrawObjectFrame() override;

    // Replaces the content (recorded for undo), fitting the new one to the frame's rectangle;
    // takes over the caller's reference.
    void SetContent(CDrawObject* pContent);
    CDrawObject* GetContent() const { return m_pContent; }
    // The content's inner object (an embedded object's client item), or null.
    WObject* GetOleItem();
    // The frame part from the other, then a clone of its content (unless it is this frame).
    void CopyFrom(const CDrawObjectFrame& other);
    // The frames made from the parts the content splits into, in a new collection the caller
    // owns (each frame counted once by it); null when the content does not split.
    CFrameCollection* BreakApartContent();

    // The content, then its owner when the frame's owner is stored too, then the frame part.
    void Serialize(CArchive& ar) override;
    void OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData) override;
    WTransactionList* SetTransactionList(WTransactionList* pHistory) override;
    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;
    // The content's kind, 4 without content; true for 1, 2, 4 and the content's kinds.
    int GetKind() const override;
    BOOL IsKind(int nKind) const override;
    int Draw(CDrawEnv* pEnv) override;
    int SetOwner(WObject* pNewOwner) override;
    int UpdateFromOwner() override;
    DWORD FindAttribute(DWORD key) const override;
    int SetAttributeValue(DWORD key, DWORD value) override;
    int ApplyOwnerAttribute(DWORD key, int bRelative) override;
    CFrame* Clone() const override { return new CDrawObjectFrame(*this); }
    int IsTemplate() const override;
    int SetRectAtTime(const WorldRect* pRect, const WTime* pTime) override;
    void GetBaseRect(WorldRect* pOut, const WTime* pTime) override;
    int HitTest(const WorldRect* pRect, const WTime* pTime) override;
    int HitTestInflated(POINT pt, SIZE size, const WTime* pTime) override;
    int GetMatrix(WAffineMatrix* pOut) override;
    int Transform(const WAffineMatrix* pMatrix, const WTime* pTime) override;
    int IsShape() override;
    int SetReferencePoint(POINT pt) override;
    void GetReferencePoint(POINT* pOut) override;
    int OnAnimEvent(int nEvent, CDrawEnv* pEnv) override;
    // Invalidates the frame in the environment's window when its animation moves it, a
    // transition shows another step or the frame appears or goes; 0 without a window.
    int UpdateForTime(CDrawEnv* pEnv) override;
    int Activate(int nVerb) override;
    int SetFill(WFillHandle* pFill) override;
    int SetOutline(WOutlineHandle* pOutline) override;
    WFillHandle* GetFill() override;
    WOutlineHandle* GetOutline() override;
    int IsShapeType1() override;
    int IsShapeType2() override;
    int IsShapeType3() override;
    // The content's answers (asked by the frame selection), 0 without content.
    int CanBreakApart() override;
    int CanConvertToCurve() override;
    int ConvertToCurve() override;
    int BuildSnapshot(CDrawEnv* pEnv, int nReason) override;
    int HasContent() override;

private:
    // The content fitted to the rectangle: moved by the difference of the top-left corners,
    // then scaled about its new top-left corner to the rectangle's size.
    void FitContentTo(const WorldRect& from, const WorldRect& to);
    // What a run-time show stores in the frame's place: its snapshot, else a content that is a
    // picture already (or none), else an empty content that the archive's document keeps
    // until the store ends.
    CDrawObject* runTimePicture(CArchive& ar) const;
    // Calls a content query, 0 without content.
    int ContentAnswer(int (CDrawObject::*pfnQuery)());

    CDrawObject* m_pContent = nullptr;
};

// The shared graphic object that the content of a content frame wraps (a shape, a graphic
// text), or null for any other frame or content.
WGraphicObject* GetFrameGraphicObject(CFrame* pFrame);
