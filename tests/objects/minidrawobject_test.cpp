// The wrapper of a graphics-layer shape as page content: kinds, the stored form with the
// shape before the content part, fills followed from an owner, geometry passed through,
// drawing mapped onto the frame's rectangle, and pictures and masks rendered from it.
#include "objects/minidrawobject.h"

#include "colour/colour.h"
#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "graphics/affinematrix.h"
#include "graphics/geocurve.h"
#include "graphics/georect.h"
#include "graphics/graphicshape.h"
#include "graphics/path.h"
#include "objects/bitmapobject.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/gdiobjects.h"
#include "platform/framework/lists.h"
#include "platform/window/window.h"
#include "tests/objects/contenttarget.h"
#include "tests/support/archivebytes.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

bool SameRect(const WorldRect& a, const WorldRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct Notice {
    int nPhase;
    int nChange;
    void* pData;
};

class Recorder : public WObject {
public:
    void OnNotifyWithData(WObject*, int nPhase, int nChange, void* pData) override
    {
        m_notices.push_back({nPhase, nChange, pData});
    }
    void OnNotify(WObject*, int, int) override {}
    std::vector<Notice> m_notices;
};

struct KindCase {
    int nShape;
    int nKind;
    std::vector<int> yes;
    std::vector<int> no;
};

TEST(MiniDrawObject, KindFollowsTheWrappedGeometry)
{
    const KindCase cases[] = {
        {CMiniDrawObject::ShapeRect, 32, {1, 18, 27, 32}, {33, 34, 36, 37, 31}},
        {CMiniDrawObject::ShapeEllipse, 33, {1, 18, 27, 33}, {32, 34, 36}},
        {CMiniDrawObject::ShapeStar, 34, {1, 18, 27, 34}, {32, 33, 36}},
        {CMiniDrawObject::ShapeRoundRect, 32, {27, 32}, {33, 34}},
        // Not a shape code: an empty wrapper, still a wrapper.
        {9, 27, {1, 18, 27}, {32, 33, 34}},
    };
    for (const KindCase& c : cases) {
        CMiniDrawObject* pObject = new CMiniDrawObject(c.nShape, kUnit);
        EXPECT_EQ(pObject->GetKind(), c.nKind) << c.nShape;
        for (int k : c.yes)
            EXPECT_TRUE(pObject->IsKind(k)) << c.nShape << " " << k;
        for (int k : c.no)
            EXPECT_FALSE(pObject->IsKind(k)) << c.nShape << " " << k;
        EXPECT_EQ(pObject->IsShape(), 1);
        EXPECT_EQ(pObject->GetModified(), 0);
        pObject->Release();
    }
}

TEST(MiniDrawObject, EmptyWrapperAnswersNothing)
{
    CMiniDrawObject* pObject = new CMiniDrawObject;
    WorldRect bounds = {1, 2, 3, 4};
    pObject->GetBounds(&bounds);
    EXPECT_TRUE(SameRect(bounds, {0, 0, 0, 0}));
    pObject->GetVisualBounds(&bounds);
    EXPECT_TRUE(SameRect(bounds, {0, 0, 0, 0}));
    EXPECT_EQ(pObject->HitTest(&kUnit), 0);
    EXPECT_EQ(pObject->HitTestInflated(POINT{0, 0}, SIZE{5, 5}), 0);
    const ColorValue red = Colour(255, 0, 0);
    EXPECT_EQ(pObject->SetFill(WFillHandle::WFillHandleFromColor(&red)), 0);
    EXPECT_EQ(pObject->GetFill(), nullptr);
    EXPECT_EQ(pObject->CanBreakApart(), 0);
    EXPECT_EQ(pObject->CanConvertToCurves(), 0);
    EXPECT_EQ(pObject->ConvertToCurves(), 0);
    std::vector<CDrawObject*> parts;
    pObject->BreakApart(parts);
    EXPECT_TRUE(parts.empty());
    CDrawEnv env;
    env.m_pRect = &kUnit;
    EXPECT_FALSE(pObject->Draw(&env));
    EXPECT_EQ(pObject->HasGraphicObject(), 0);
    pObject->Release();
}

TEST(MiniDrawObject, StoresTheShapeBeforeTheContentPart)
{
    CMiniDrawObject* pObject = NewFlatShape(CMiniDrawObject::ShapeRect, {10, 60, 50, 20}, Colour(255, 0, 0));
    Bytes bytes = StoreBytes([&](CArchive& ar) { pObject->Serialize(ar); });
    // A new object of class WGraphicShape, then its bounds (left, top, right, bottom).
    const CRuntimeClass* pShapeClass = RUNTIME_CLASS(WGraphicShape);
    const WORD wSchema = static_cast<WORD>(pShapeClass->m_wSchema);
    const Bytes lead = Concat({Bytes{0xFF, 0xFF, static_cast<BYTE>(wSchema), static_cast<BYTE>(wSchema >> 8),
                                     13, 0},
                               Text("WGraphicShape"),
                               Bytes{10, 0, 0, 0, 60, 0, 0, 0, 50, 0, 0, 0, 20, 0, 0, 0}});
    ASSERT_GT(bytes.size(), lead.size());
    EXPECT_TRUE(std::equal(lead.begin(), lead.end(), bytes.begin()));
    // The content part ends the record: its last word is the wrapper's serial number.
    const LONG nNumber = pObject->GetObjectNumber();
    const Bytes tail = {static_cast<BYTE>(nNumber), static_cast<BYTE>(nNumber >> 8),
                        static_cast<BYTE>(nNumber >> 16), static_cast<BYTE>(nNumber >> 24)};
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - 4));

    CMiniDrawObject* pLoaded = new CMiniDrawObject(CMiniDrawObject::ShapeEllipse, kUnit);
    LoadBytes(bytes, [&](CArchive& ar) { pLoaded->Serialize(ar); });
    EXPECT_EQ(pLoaded->GetKind(), 32);
    WorldRect bounds;
    pLoaded->GetBounds(&bounds);
    EXPECT_TRUE(SameRect(bounds, {10, 60, 50, 20}));
    EXPECT_EQ(pLoaded->IsShapeType1(), 1);
    EXPECT_EQ(pLoaded->HasNonUniformFill(), 0);
    EXPECT_EQ(pLoaded->GetSavedObjectNumber(), nNumber);
    // The wrapper holds the loaded shape's only reference.
    EXPECT_EQ(pLoaded->GetWrapped()->m_nRefCount, 1);
    // The loaded shape reports to its new wrapper.
    Recorder recorder;
    pLoaded->AddObserver(&recorder);
    pLoaded->GetWrapped()->Offset(5, 5);
    EXPECT_FALSE(recorder.m_notices.empty());
    pLoaded->RemoveObserver(&recorder);
    pLoaded->Release();
    pObject->Release();
}

TEST(MiniDrawObject, EmptyWrapperStoresANullObject)
{
    CMiniDrawObject* pObject = new CMiniDrawObject;
    Bytes bytes = StoreBytes([&](CArchive& ar) { pObject->Serialize(ar); });
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 0);
    CMiniDrawObject* pLoaded = new CMiniDrawObject(CMiniDrawObject::ShapeRect, kUnit);
    LoadBytes(bytes, [&](CArchive& ar) { pLoaded->Serialize(ar); });
    EXPECT_EQ(pLoaded->GetWrapped(), nullptr);
    EXPECT_EQ(pLoaded->GetKind(), 27);
    pLoaded->Release();
    pObject->Release();
}

TEST(MiniDrawObject, DamagedStoredFormsFail)
{
    CMiniDrawObject* pObject = NewFlatShape(CMiniDrawObject::ShapeStar, kUnit, Colour(0, 0, 255));
    const Bytes good = StoreBytes([&](CArchive& ar) { pObject->Serialize(ar); });
    // Another content class where the shape belongs.
    CDrawObject* pOther = new CDrawObject;
    const Bytes foreign = StoreBytes([&](CArchive& ar) {
        ar.WriteObject(pOther);
        pOther->Serialize(ar);
    });
    struct Damaged {
        const char* name;
        Bytes bytes;
    };
    const std::vector<Damaged> damaged = {
        {"cut inside the class name", Bytes(good.begin(), good.begin() + 10)},
        {"cut inside the shape", Bytes(good.begin(), good.begin() + 30)},
        {"cut before the serial number", Bytes(good.begin(), good.end() - 2)},
        {"not a graphic object", foreign},
    };
    for (const Damaged& d : damaged) {
        CMiniDrawObject* pRead = new CMiniDrawObject;
        EXPECT_THROW(LoadBytes(d.bytes, [&](CArchive& ar) { pRead->Serialize(ar); }), CException)
            << d.name;
        pRead->Release();
    }
    pOther->Release();
    pObject->Release();
}

TEST(MiniDrawObject, FollowsItsOwnersFill)
{
    const ColorValue red = Colour(255, 0, 0), blue = Colour(0, 0, 255);
    CMiniDrawObject* pOwner = NewFlatShape(CMiniDrawObject::ShapeRect, kUnit, red);
    CMiniDrawObject* pObject = NewFlatShape(CMiniDrawObject::ShapeRect, kUnit, blue);
    pObject->SetOwner(pOwner);
    EXPECT_EQ(pObject->FindAttribute(WVistObject::KeyFill), 1u);
    CDrawEnv env;
    env.m_pRect = &kUnit;
    pObject->Draw(&env);
    ASSERT_NE(pObject->GetFill(), nullptr);
    EXPECT_TRUE(*pObject->GetFill() == *pOwner->GetFill());
    EXPECT_EQ(pObject->GetModified(), 1);

    // A later change of the owner arrives with the next drawing.
    pOwner->SetFill(WFillHandle::WFillHandleFromColor(&blue));
    EXPECT_EQ(pObject->GetOwnerChanged(), 1);
    EXPECT_FALSE(*pObject->GetFill() == *pOwner->GetFill());
    pObject->Draw(&env);
    EXPECT_TRUE(*pObject->GetFill() == *pOwner->GetFill());

    // Switched off for the fill, the object keeps its own.
    pObject->SetAttributeValue(WVistObject::KeyFill, 0);
    pOwner->SetFill(WFillHandle::WFillHandleFromColor(&red));
    pObject->Draw(&env);
    EXPECT_FALSE(*pObject->GetFill() == *pOwner->GetFill());

    // An owner without a fill takes the object's away.
    pObject->SetAttributeValue(WVistObject::KeyFill, 1);
    pOwner->SetFill(nullptr);
    pObject->Draw(&env);
    EXPECT_EQ(pObject->GetFill(), nullptr);
    pObject->SetOwner(nullptr);
    pObject->Release();
    pOwner->Release();
}

TEST(MiniDrawObject, TransformAndBounds)
{
    CMiniDrawObject* pObject = new CMiniDrawObject(CMiniDrawObject::ShapeRect, kUnit);
    WAffineMatrix move;
    move.Translate(1000, -500);
    EXPECT_NE(pObject->Transform(&move), 0);
    WorldRect bounds;
    pObject->GetBounds(&bounds);
    EXPECT_TRUE(SameRect(bounds, {1000, -400, 1100, -500}));
    EXPECT_EQ(pObject->HitTestInflated(POINT{1050, -450}, SIZE{0, 0}), 1);
    EXPECT_EQ(pObject->HitTestInflated(POINT{50, 50}, SIZE{0, 0}), 0);
    const WorldRect away = {0, 100, 100, 0}, over = {1090, -410, 1200, -600};
    EXPECT_EQ(pObject->HitTest(&away), 0);
    EXPECT_EQ(pObject->HitTest(&over), 1);

    // The visual bounds take half the outline width and the margin on every side.
    WOutlineHandle* pOutline = new WOutlineHandle(TRUE);
    pOutline->SetWidth(2000);
    pObject->SetOutline(pOutline);
    WorldRect visual;
    pObject->GetVisualBounds(&visual);
    EXPECT_TRUE(SameRect(visual, {1000 - 11000, -400 + 11000, 1100 + 11000, -500 - 11000}));

    pObject->SetReferencePoint(POINT{7, 9});
    POINT centre = {0, 0};
    pObject->GetReferencePoint(&centre);
    EXPECT_EQ(centre.x, 7);
    EXPECT_EQ(centre.y, 9);
    pObject->Release();
}

TEST(MiniDrawObject, CloneOwnsItsOwnShape)
{
    CMiniDrawObject* pObject = new CMiniDrawObject(CMiniDrawObject::ShapeEllipse, kUnit);
    CDrawObject* pClone = pObject->Clone();
    ASSERT_TRUE(pClone->IsKind(33));
    CMiniDrawObject* pCopy = static_cast<CMiniDrawObject*>(pClone);
    EXPECT_NE(pCopy->GetWrapped(), pObject->GetWrapped());
    WAffineMatrix move;
    move.Translate(50, 0);
    pCopy->Transform(&move);
    WorldRect original, copied;
    pObject->GetBounds(&original);
    pCopy->GetBounds(&copied);
    EXPECT_TRUE(SameRect(original, kUnit));
    EXPECT_TRUE(SameRect(copied, {50, 100, 150, 0}));
    // Assignment replaces the wrapped object with a clone of the source's.
    *pCopy = *pObject;
    pCopy->GetBounds(&copied);
    EXPECT_TRUE(SameRect(copied, kUnit));
    EXPECT_NE(pCopy->GetWrapped(), pObject->GetWrapped());
    *pCopy = *pCopy;
    EXPECT_NE(pCopy->GetWrapped(), nullptr);
    pClone->Release();
    pObject->Release();
}

TEST(MiniDrawObject, ShapeChangesReachTheObservers)
{
    CMiniDrawObject* pObject = new CMiniDrawObject(CMiniDrawObject::ShapeRect, kUnit);
    Recorder recorder;
    pObject->AddObserver(&recorder);
    // Change 2 of the shape passes on as 3 and does not mark the content; any other change
    // marks it and passes on as 2. The phase stays.
    WGraphicObject* pShape = pObject->GetWrapped();
    pObject->OnNotify(pShape, 1, 2);
    EXPECT_EQ(pObject->GetModified(), 0);
    pObject->OnNotify(pShape, 2, 7);
    EXPECT_EQ(pObject->GetModified(), 1);
    ASSERT_EQ(recorder.m_notices.size(), 2u);
    EXPECT_EQ(recorder.m_notices[0].nPhase, 1);
    EXPECT_EQ(recorder.m_notices[0].nChange, 3);
    EXPECT_EQ(recorder.m_notices[1].nPhase, 2);
    EXPECT_EQ(recorder.m_notices[1].nChange, 2);
    for (const Notice& n : recorder.m_notices)
        EXPECT_EQ(n.pData, static_cast<WObject*>(pObject));
    pObject->SetModified(0);
    // Another change marks the content and passes on as 2.
    recorder.m_notices.clear();
    const ColorValue red = Colour(255, 0, 0);
    pObject->GetWrapped()->SetFillHandle(WFillHandle::WFillHandleFromColor(&red));
    ASSERT_FALSE(recorder.m_notices.empty());
    for (const Notice& n : recorder.m_notices)
        EXPECT_EQ(n.nChange, 2);
    EXPECT_EQ(pObject->GetModified(), 1);
    // During playback neither the wrapper nor the shape speaks.
    recorder.m_notices.clear();
    pObject->OnStateChange(1, nullptr);
    EXPECT_EQ(pObject->GetWrapped()->m_nNotify, 0);
    pObject->GetWrapped()->SetFillHandle(WFillHandle::WFillHandleFromColor(&red));
    pObject->OnNotify(pShape, 2, 7);
    EXPECT_TRUE(recorder.m_notices.empty());
    pObject->OnStateChange(2, nullptr);
    EXPECT_EQ(pObject->GetWrapped()->m_nNotify, 1);
    pObject->GetWrapped()->SetFillHandle(WFillHandle::WFillHandleFromColor(&red));
    EXPECT_FALSE(recorder.m_notices.empty());
    // Other events change nothing.
    pObject->OnStateChange(1, nullptr);
    pObject->OnStateChange(5, nullptr);
    EXPECT_EQ(pObject->GetWrapped()->m_nNotify, 0);
    pObject->OnStateChange(2, nullptr);
    pObject->RemoveObserver(&recorder);
    pObject->Release();
}

// A curve shape of two closed squares.
CMiniDrawObject* NewTwoSquares()
{
    WPath* pPath = new WPath;
    pPath->AddRectangle({0, 100, 100, 0});
    pPath->AddRectangle({200, 100, 300, 0});
    return new CMiniDrawObject(new WGraphicShape(new WGeoCurve(pPath), TRUE, nullptr, nullptr));
}

TEST(MiniDrawObject, BreaksApartIntoWrappers)
{
    CMiniDrawObject* pObject = NewTwoSquares();
    ASSERT_EQ(pObject->CanBreakApart(), 1);
    std::vector<CDrawObject*> parts;
    pObject->BreakApart(parts);
    ASSERT_EQ(parts.size(), 2u);
    const WorldRect expected[] = {{0, 100, 100, 0}, {200, 100, 300, 0}};
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i]->GetKind(), 27);
        EXPECT_NE(parts[i]->GetGraphicObject(), nullptr);
        EXPECT_NE(parts[i]->GetGraphicObject(), pObject->GetGraphicObject());
        WorldRect bounds;
        parts[i]->GetBounds(&bounds);
        EXPECT_TRUE(SameRect(bounds, expected[i])) << i;
    }
    EXPECT_EQ(pObject->GetModified(), 1);
    for (CDrawObject* p : parts)
        p->Release();
    pObject->Release();
}

// An object that breaks into an empty list.
class Unbreakable : public WGraphicObject {
public:
    WGraphicObject* Clone() const override { return new Unbreakable; }
    CObList* BreakApart() override { return new CObList; }
};

TEST(MiniDrawObject, NothingToBreakLeavesTheWrapperAlone)
{
    WGraphicObject* pShape = new Unbreakable;
    CMiniDrawObject* pObject = new CMiniDrawObject(pShape);
    std::vector<CDrawObject*> parts;
    pObject->BreakApart(parts);
    EXPECT_TRUE(parts.empty());
    EXPECT_EQ(pObject->GetWrapped(), pShape);
    EXPECT_EQ(pObject->GetModified(), 0);
    pObject->Release();
}

TEST(MiniDrawObject, ConvertsAShapeInPlace)
{
    CMiniDrawObject* pObject = new CMiniDrawObject(CMiniDrawObject::ShapeStar, kUnit);
    WGraphicObject* pShape = pObject->GetWrapped();
    ASSERT_EQ(pObject->CanConvertToCurves(), 1);
    EXPECT_EQ(pObject->ConvertToCurves(), 1);
    EXPECT_EQ(pObject->GetWrapped(), pShape);
    EXPECT_EQ(pObject->GetKind(), 27);
    EXPECT_EQ(pObject->GetModified(), 1);
    EXPECT_EQ(pShape->m_nRefCount, 1);
    pObject->Release();
}

// An object that converts into a new shape and gives up the reference it was held by.
class Replacing : public WGraphicObject {
public:
    explicit Replacing(bool* pDeleted) : m_pDeleted(pDeleted) {}
    ~Replacing() override { *m_pDeleted = true; }
    WGraphicObject* Clone() const override { return new Replacing(m_pDeleted); }
    int CanConvertToCurve() const override { return 1; }
    WGraphicObject* ConvertToCurve() override
    {
        WGraphicObject* pCurve = new WGraphicShape(new WGeoRect(kUnit, FALSE), TRUE, nullptr, nullptr);
        Release();
        return pCurve;
    }
    bool* m_pDeleted;
};

TEST(MiniDrawObject, ConversionCanReplaceTheWrappedObject)
{
    bool bDeleted = false;
    CMiniDrawObject* pObject = new CMiniDrawObject(new Replacing(&bDeleted));
    EXPECT_EQ(pObject->GetKind(), 27);
    EXPECT_EQ(pObject->ConvertToCurves(), 1);
    EXPECT_TRUE(bDeleted);
    ASSERT_NE(pObject->GetWrapped(), nullptr);
    EXPECT_EQ(pObject->GetKind(), 32);
    EXPECT_EQ(pObject->GetWrapped()->m_nRefCount, 1);
    // The new object reports to the wrapper.
    pObject->SetModified(0);
    const ColorValue red = Colour(255, 0, 0);
    pObject->GetWrapped()->SetFillHandle(WFillHandle::WFillHandleFromColor(&red));
    EXPECT_EQ(pObject->GetModified(), 1);
    pObject->Release();
}

struct MappingCase {
    const char* name;
    WorldRect bounds;
    WorldRect frame;
    std::vector<Probe> probes;
};

TEST_F(ShapeTarget, ShapeIsMappedOntoTheFramesRectangle)
{
    const MappingCase cases[] = {
        // World 50..150 is device x 50..150, y 150..250.
        {"elsewhere and smaller", {1000, 5000, 1010, 4990}, {50, 150, 150, 50},
         {{52, 152, kRed}, {147, 247, kRed}, {100, 200, kRed}, {45, 200, kGreen},
          {155, 200, kGreen}, {100, 145, kGreen}, {100, 255, kGreen}}},
        // Twice as wide: x doubles about the frame's left edge, y stays.
        {"twice as wide", {50, 150, 150, 50}, {50, 150, 250, 50},
         {{52, 200, kRed}, {245, 200, kRed}, {255, 200, kGreen}, {45, 200, kGreen},
          {200, 145, kGreen}, {200, 255, kGreen}}},
    };
    for (const MappingCase& c : cases) {
        Clear();
        CMiniDrawObject* pObject = NewFlatShape(CMiniDrawObject::ShapeRect, c.bounds, Colour(255, 0, 0));
        m_rect = c.frame;
        EXPECT_TRUE(pObject->Draw(m_pEnv)) << c.name;
        for (const Probe& p : c.probes)
            EXPECT_EQ(At(p.x, p.y), p.colour) << c.name << " at " << p.x << "," << p.y;
        pObject->Release();
    }
}

TEST_F(ShapeTarget, FlatShapeDrawsWithoutDividingByZero)
{
    // A horizontal line: no height to scale.
    CMiniDrawObject* pObject = new CMiniDrawObject(CMiniDrawObject::ShapeRect, {0, 100, 100, 100});
    EXPECT_TRUE(pObject->Draw(m_pEnv));
    pObject->Release();
}

TEST_F(ShapeTarget, MaskOptionDrawsTheShapeBlack)
{
    CMiniDrawObject* pObject = NewFlatShape(CMiniDrawObject::ShapeRect, kUnit, Colour(255, 0, 0));
    m_pEnv->m_nFlags |= CDrawEnv::RenderingMask;
    EXPECT_TRUE(pObject->Draw(m_pEnv));
    EXPECT_EQ(At(100, 200), kBlack);
    EXPECT_EQ(At(45, 200), kGreen);
    pObject->Release();
}

TEST_F(ShapeTarget, RendersABitmapOfTheDeviceRectangle)
{
    CMiniDrawObject* pObject = NewFlatShape(CMiniDrawObject::ShapeRect, kUnit, Colour(255, 0, 0));
    // Device 30..170 around the frame's 50..150 (y 130..270 around 150..250).
    const RECT device = {30, 130, 170, 270};
    // The two-argument form, which the frame's cache uses, renders on white.
    const struct {
        const char* name;
        std::function<WBitmapObject*()> render;
        COLORREF background;
    } renders[] = {
        {"white", [&] { return pObject->RenderToBitmap(m_pEnv, &device, 0); }, kWhite},
        {"black", [&] { return pObject->RenderToBitmap(m_pEnv, &device, 1); }, kBlack},
        {"cache", [&] { return pObject->RenderToBitmap(m_pEnv, &device); }, kWhite},
    };
    for (const auto& r : renders) {
        WBitmapObject* pBitmap = r.render();
        ASSERT_NE(pBitmap, nullptr) << r.name;
        EXPECT_EQ(pBitmap->GetKind(), 31);
        EXPECT_FALSE(pBitmap->IsKindOf(RUNTIME_CLASS(WMaskBitmap)));
        EXPECT_EQ(pBitmap->GetSize().cx, 141);
        EXPECT_EQ(pBitmap->GetSize().cy, 141);
        EXPECT_DOUBLE_EQ(pBitmap->GetHorizontalScale(), 1.4);
        EXPECT_DOUBLE_EQ(pBitmap->GetVerticalScale(), 1.4);
        EXPECT_EQ(PixelOf(*pBitmap, 5, 5), r.background) << r.name;
        EXPECT_EQ(PixelOf(*pBitmap, 135, 70), r.background) << r.name;
        EXPECT_EQ(PixelOf(*pBitmap, 22, 22), kRed) << r.name;
        EXPECT_EQ(PixelOf(*pBitmap, 70, 70), kRed) << r.name;
        EXPECT_EQ(PixelOf(*pBitmap, 117, 117), kRed) << r.name;
        pBitmap->Release();
    }
    // The target was not drawn on.
    EXPECT_EQ(At(100, 200), kGreen);
    pObject->Release();
}

TEST_F(ShapeTarget, BitmapSizeCountsBothEdges)
{
    CMiniDrawObject* pObject = new CMiniDrawObject(CMiniDrawObject::ShapeRect, kUnit);
    struct SizeCase {
        RECT device;
        LONG cx, cy;
    };
    const SizeCase cases[] = {
        {{50, 150, 150, 250}, 101, 101},
        {{150, 150, 50, 250}, 101, 101},
        {{60, 160, 60, 160}, 1, 1},
    };
    for (const SizeCase& c : cases) {
        WBitmapObject* pBitmap = pObject->RenderToBitmap(m_pEnv, &c.device);
        ASSERT_NE(pBitmap, nullptr);
        EXPECT_EQ(pBitmap->GetSize().cx, c.cx) << c.device.left;
        EXPECT_EQ(pBitmap->GetSize().cy, c.cy) << c.device.left;
        pBitmap->Release();
    }
    pObject->Release();
}

TEST_F(ShapeTarget, RendersAMaskBlackWhereDrawn)
{
    CMiniDrawObject* pObject = NewFlatShape(CMiniDrawObject::ShapeEllipse, kUnit, Colour(0, 0, 255));
    const RECT device = {30, 130, 170, 270};
    const DWORD dwFlags = m_pEnv->m_nFlags;
    WBitmapObject* pMask = pObject->RenderToMask(m_pEnv, &device);
    ASSERT_NE(pMask, nullptr);
    EXPECT_TRUE(pMask->IsKindOf(RUNTIME_CLASS(WMaskBitmap)));
    EXPECT_EQ(m_pEnv->m_nFlags, dwFlags);
    EXPECT_EQ(pMask->GetSize().cx, 141);
    BITMAP info = {};
    GetObject(pMask->GetBitmap()->GetSafeHandle(), sizeof(info), &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmPlanes, 1);
    // The ellipse's middle is drawn, the corners of its frame are not.
    EXPECT_EQ(PixelOf(*pMask, 70, 70), kBlack);
    EXPECT_EQ(PixelOf(*pMask, 30, 70), kBlack);
    EXPECT_EQ(PixelOf(*pMask, 24, 24), kWhite);
    EXPECT_EQ(PixelOf(*pMask, 5, 70), kWhite);
    pMask->Release();
    pObject->Release();
}

TEST(RenderContent, NothingWithoutARenderContext)
{
    CMiniDrawObject* pObject = new CMiniDrawObject(CMiniDrawObject::ShapeRect, kUnit);
    CDrawEnv env;
    env.m_pRect = &kUnit;
    const RECT device = {0, 0, 10, 10};
    EXPECT_EQ(pObject->RenderToBitmap(&env, &device), nullptr);
    EXPECT_EQ(pObject->RenderToMask(&env, &device), nullptr);
    pObject->Release();
}

} // namespace
