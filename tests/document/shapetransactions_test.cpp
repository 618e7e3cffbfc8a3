// Combining, breaking apart and converting to curves on a slide of a new presentation: each
// is one undo step whose undo and redo give back the slide's frames byte for byte.
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/geomtransactions.h"
#include "document/groupframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "document/transactionmanager.h"
#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "document/clipformats.h"
#include "graphics/geocurve.h"
#include "graphics/geoellipse.h"
#include "graphics/geopolygon.h"
#include "graphics/georect.h"
#include "graphics/geostar.h"
#include "graphics/graphicgroup.h"
#include "graphics/graphicimage.h"
#include "graphics/graphicselection.h"
#include "graphics/graphicshape.h"
#include "graphics/path.h"
#include "imaging/imgimage.h"
#include "objects/minidrawobject.h"
#include "platform/framework/oledata.h"
#include "platform/framework/sharedfile.h"
#include "platform/system/paths.h"
#include "platform/window/clipboard.h"
#include "platform/window/testhooks.h"
#include "tests/document/contenttestobjects.h"
#include "tests/document/largepresentation.h"
#include "tests/document/transactiontest.h"
#include "tests/support/archivebytes.h"
#include "tests/support/tempdir.h"
#include "udx/udximage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Where two stored forms part, with the bytes around it, for the failure messages.
std::string Difference(const Bytes& a, const Bytes& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    std::string text = "sizes " + std::to_string(a.size()) + "/" + std::to_string(b.size()) + ", first difference at " + std::to_string(i) + ":";
    for (size_t k = i >= 8 ? i - 8 : 0; k < i + 16; ++k)
        text += " " + (k < a.size() ? std::to_string(a[k]) : "-") + "/" + (k < b.size() ? std::to_string(b[k]) : "-");
    return text;
}

WGraphicObject* GraphicOf(CFrame* pFrame)
{
    auto* pContent = static_cast<CDrawObjectFrame*>(pFrame)->GetContent();
    return static_cast<CMiniDrawObject*>(pContent)->GetWrapped();
}

class ShapeTransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        m_doc.m_bAutoDelete = FALSE;
        ASSERT_TRUE(m_doc.OnNewDocument());
        m_pSlide = m_doc.GetSlide(0);
        ASSERT_NE(m_pSlide, nullptr);
    }
    void TearDown() override
    {
        m_selection.DeselectAll(0);
        platform::WinTestClearAnswers();
    }

    CFrame* AddContent(CDrawObject* pContent)
    {
        auto* pFrame = new CDrawObjectFrame(pContent);
        m_pSlide->InsertChild(pFrame, nullptr, 1);
        pFrame->Release();
        return pFrame;
    }
    CFrame* AddShape(int nShape, const WorldRect& rect)
    {
        return AddContent(new CMiniDrawObject(nShape, rect));
    }
    // A curve shape of two closed squares.
    CFrame* AddTwoSquares()
    {
        auto* pPath = new WPath;
        pPath->AddRectangle(WorldRect{0, 1000, 1000, 0});
        pPath->AddRectangle(WorldRect{3000, 1000, 4000, 0});
        return AddContent(new CMiniDrawObject(new WGraphicShape(new WGeoCurve(pPath), TRUE, nullptr, nullptr)));
    }
    void Select(std::initializer_list<CFrame*> frames)
    {
        m_selection.DeselectAll(0);
        for (CFrame* pFrame : frames)
            m_selection.Select(pFrame, 1, 0, 1);
    }

    // The slide's frames in their stored form, in order, with the numbers of the objects made
    // since the test began (the selection written with them, copies) masked.
    Bytes SlideBytes() { return SlideBytesOf(m_doc); }
    Bytes Masked(const Bytes& bytes) const { return doctest::MaskNumbers(bytes, m_nLow, doctest::ObjectNumberNow()); }
    Bytes SlideBytesOf(CShowDoc& doc) const
    {
        CPageFrame* pSlide = doc.GetSlide(0);
        CFrameSelection all;
        for (int i = 0; i < pSlide->GetChildCount(); ++i)
            all.Select(pSlide->GetChildAt(i), 1, 0, 1);
        Bytes bytes = StoreBytes([&](CArchive& ar) { doc.SerializeFrames(ar, &all); });
        all.DeselectAll(0);
        return Masked(bytes);
    }
    // Every kind of geometry, and a group holding a group.
    void AddEveryKindOfShape()
    {
        const WorldRect r = {0, 1000, 1500, 0};
        AddShape(CMiniDrawObject::ShapeRect, r);
        AddShape(CMiniDrawObject::ShapeRoundRect, r);
        AddShape(CMiniDrawObject::ShapeEllipse, r);
        AddShape(CMiniDrawObject::ShapeStar, r);
        auto* pArc = new WGeoEllipse(r);
        pArc->SetAngles(30000000, 200000000, 2);
        AddContent(new CMiniDrawObject(new WGraphicShape(pArc, TRUE, nullptr, nullptr)));
        AddContent(new CMiniDrawObject(new WGraphicShape(new WGeoPolygon(r), TRUE, nullptr, nullptr)));
        AddTwoSquares();
        auto* pInner = new WGraphicGroup;
        pInner->AddMember(new WGraphicShape(new WGeoStar(r, 7), TRUE, nullptr, nullptr), 1);
        pInner->AddMember(new WGraphicShape(new WGeoRect(r, TRUE), TRUE, nullptr, nullptr), 1);
        auto* pOuter = new WGraphicGroup;
        pOuter->AddMember(new WGraphicShape(new WGeoEllipse({-500, 0, 0, -500}), TRUE, nullptr, nullptr), 1);
        pOuter->AddMember(pInner, 1);
        AddContent(new CMiniDrawObject(pOuter));
    }
    int UndoCount() const { return m_doc.GetTransactionManager()->GetUndoStack().GetCount(); }

    // Objects numbered from here on are this test's.
    LONG m_nLow = doctest::ObjectNumberNow();
    ResourceLibraryScope m_resources;
    CShowDoc m_doc;
    CPageFrame* m_pSlide = nullptr;
    CFrameSelection m_selection;
};

TEST_F(ShapeTransactionTest, EveryGeometryAndANestedGroupComeBackFromThePresentationFileByteForByte)
{
    AddEveryKindOfShape();
    const std::string folder = testing_support::FreshTempDir("shape-roundtrip");
    const CString path = platform::PathFromHost(folder + "/shapes.vst").c_str();
    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    CShowDoc loaded;
    loaded.m_bAutoDelete = FALSE;
    ASSERT_TRUE(loaded.OnOpenDocument(path));
    ASSERT_EQ(loaded.GetSlide(0)->GetChildCount(), m_pSlide->GetChildCount());
    const Bytes saved = SlideBytes(), reloaded = SlideBytesOf(loaded);
    EXPECT_TRUE(reloaded == saved) << Difference(reloaded, saved);
}

TEST_F(ShapeTransactionTest, APictureInAGraphicComesBackFromThePresentationFileWithItsPixels)
{
    UdxImage* pImage = UdxCreateImage(IMG_TYPE_RGB, nullptr, 5, 3, 0, 0);
    ASSERT_NE(pImage, nullptr);
    ImgImage* pPixels = pImage->variants[0].image->image;
    for (LONG y = 0; y < 3; ++y)
        for (LONG x = 0; x < 5; ++x) {
            BYTE* pixel = ImgPixelAddress(pPixels, x, y);
            pixel[0] = static_cast<BYTE>(40 * x);
            pixel[1] = static_cast<BYTE>(80 * y);
            pixel[2] = static_cast<BYTE>(7 + x * y);
        }
    auto* pGroup = new WGraphicGroup;
    pGroup->AddMember(new WGraphicImage(pImage, {0, 3000, 5000, 0}), 1);
    pGroup->AddMember(new WGraphicShape(new WGeoRect({0, 1000, 1000, 0}, TRUE), TRUE, nullptr, nullptr), 1);
    UdxReleaseImage(pImage);
    AddContent(new CMiniDrawObject(pGroup));
    const std::string folder = testing_support::FreshTempDir("picture-roundtrip");
    const CString path = platform::PathFromHost(folder + "/picture.vst").c_str();
    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    CShowDoc loaded;
    loaded.m_bAutoDelete = FALSE;
    ASSERT_TRUE(loaded.OnOpenDocument(path));
    ASSERT_EQ(loaded.GetSlide(0)->GetChildCount(), 1);
    auto* pLoadedGroup = dynamic_cast<WGraphicGroup*>(GraphicOf(loaded.GetSlide(0)->GetChildAt(0)));
    ASSERT_NE(pLoadedGroup, nullptr);
    WGraphicImage* pLoaded = nullptr;
    for (int i = 0; i < pLoadedGroup->GetMemberCount(); ++i)
        if (auto* p = dynamic_cast<WGraphicImage*>(pLoadedGroup->GetMemberAt(i)))
            pLoaded = p;
    ASSERT_NE(pLoaded, nullptr);
    ASSERT_NE(pLoaded->GetImage(), nullptr);
    const ImgImage* pRead = pLoaded->GetImage()->variants[0].image->image;
    ASSERT_EQ(pRead->width, 5);
    ASSERT_EQ(pRead->height, 3);
    for (LONG y = 0; y < 3; ++y)
        EXPECT_EQ(0, memcmp(ImgPixelAddress(pRead, 0, y), ImgPixelAddress(pPixels, 0, y), 15)) << "row " << y;
    EXPECT_TRUE(SlideBytesOf(loaded) == SlideBytes());
}

TEST_F(ShapeTransactionTest, ShapesCopiedIntoAnotherOpenPresentationArriveEqual)
{
    AddEveryKindOfShape();
    CFrameSelection copied;
    for (int i = 0; i < m_pSlide->GetChildCount(); ++i)
        copied.Select(m_pSlide->GetChildAt(i), 1, 0, 1);
    RegisterFrameClipboardFormats();
    CSharedFile file;
    {
        CArchive ar(&file, CArchive::store, 512);
        m_doc.SerializeFrames(ar, &copied);
        ar.Close();
    }
    const UINT nFormat = copied.GetClipboardFormat();
    COleDataSource source;
    source.CacheGlobalData(static_cast<CLIPFORMAT>(nFormat), file.Detach());
    ASSERT_TRUE(source.SetClipboard());

    CShowDoc other;
    other.m_bAutoDelete = FALSE;
    ASSERT_TRUE(other.OnNewDocument());
    CFrameSelection pasted;
    ASSERT_EQ(other.ReadFramesInFormat(nullptr, nFormat, &pasted), 1);
    ASSERT_EQ(pasted.GetChildCount(), copied.GetChildCount());
    const Bytes sent = StoreBytes([&](CArchive& ar) { m_doc.SerializeFrames(ar, &copied); });
    const Bytes arrived = StoreBytes([&](CArchive& ar) { other.SerializeFrames(ar, &pasted); });
    EXPECT_TRUE(Masked(arrived) == Masked(sent)) << Difference(Masked(arrived), Masked(sent));
    for (int i = 0; i < copied.GetChildCount(); ++i) {
        WGraphicObject* pSent = GraphicOf(copied.GetChildAt(i));
        WGraphicObject* pArrived = GraphicOf(pasted.GetChildAt(i));
        if (pSent->GetFillHandle()) {
            EXPECT_TRUE(pArrived->GetFillHandle()->SameAs(*pSent->GetFillHandle())) << i;
            EXPECT_TRUE(pArrived->GetOutlineHandle()->SameAs(*pSent->GetOutlineHandle())) << i;
        }
    }
    pasted.DeselectAll(0);
    copied.DeselectAll(0);
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

TEST_F(ShapeTransactionTest, EachCommandIsOneStepThatUndoesAndRedoesToTheSameBytes)
{
    struct Case {
        const char* name;
        std::function<void()> build; // adds the frames and selects the target
        std::function<CTransaction*()> make;
        int nChildrenAfter;
    };
    const std::vector<Case> cases = {
        {"combine",
         [&] {
             Select({AddShape(CMiniDrawObject::ShapeRect, {0, 1000, 1000, 0}),
                     AddShape(CMiniDrawObject::ShapeEllipse, {2000, 1000, 3000, 0})});
         },
         [&] { return new CCombineTransaction(&m_selection, m_pSlide, &m_doc); }, 1},
        {"break apart", [&] { Select({AddTwoSquares()}); },
         [&] { return new CBreakApartTransaction(&m_selection, m_pSlide, &m_doc); }, 2},
        {"to curves",
         [&] {
             Select({AddShape(CMiniDrawObject::ShapeStar, {0, 1000, 1000, 0}),
                     AddShape(CMiniDrawObject::ShapeRoundRect, {2000, 1000, 3000, 0})});
         },
         [&] { return new CToCurveTransaction(&m_selection, m_pSlide, &m_doc); }, 2},
    };
    for (const Case& c : cases) {
        while (m_pSlide->GetChildCount() > 0)
            m_pSlide->RemoveChild(m_pSlide->GetChildAt(0));
        m_doc.ClearUndo();
        c.build();
        const Bytes before = SlideBytes();
        const int nSteps = UndoCount();

        m_doc.BeginUndoStep(1);
        CTransaction* pTransaction = c.make();
        ASSERT_EQ(pTransaction->Do(nullptr), 1) << c.name;
        m_doc.AddTransaction(pTransaction);
        EXPECT_EQ(UndoCount(), nSteps + 1) << c.name;
        ASSERT_EQ(m_pSlide->GetChildCount(), c.nChildrenAfter) << c.name;
        for (int i = 0; i < c.nChildrenAfter; ++i)
            EXPECT_TRUE(GraphicOf(m_pSlide->GetChildAt(i))->IsGeometryKindOf(RUNTIME_CLASS(WGeoCurve))) << c.name;
        const Bytes after = SlideBytes();
        EXPECT_NE(after, before) << c.name;

        for (int round = 0; round < 2; ++round) {
            m_doc.Undo(nullptr);
            EXPECT_EQ(SlideBytes(), before) << c.name << " undo " << round;
            m_doc.Redo(nullptr);
            EXPECT_EQ(SlideBytes(), after) << c.name << " redo " << round;
        }
        m_selection.DeselectAll(0);
    }
}

TEST_F(ShapeTransactionTest, TheCombinedShapeTakesTheLastMembersFillAndOutline)
{
    CFrame* pFirst = AddShape(CMiniDrawObject::ShapeRect, {0, 1000, 1000, 0});
    CFrame* pLast = AddShape(CMiniDrawObject::ShapeRect, {2000, 1000, 3000, 0});
    WOutlineHandle* pWide = WOutlineHandle::WOutlineHandleCopy(*GraphicOf(pLast)->GetOutlineHandle());
    pWide->SetWidth(5000);
    GraphicOf(pLast)->SetOutlineHandle(pWide);
    Select({pFirst, pLast});
    CCombineTransaction combine(&m_selection, m_pSlide, &m_doc);
    ASSERT_EQ(combine.Do(nullptr), 1);
    ASSERT_EQ(m_pSlide->GetChildCount(), 1);
    WGraphicObject* pCombined = GraphicOf(m_pSlide->GetChildAt(0));
    EXPECT_EQ(std::unique_ptr<WPath>(pCombined->CopyPath())->CountSubpaths(), 2);
    EXPECT_EQ(*pCombined->GetOutlineHandle(), *GraphicOf(pLast)->GetOutlineHandle());
    EXPECT_NE(*pCombined->GetOutlineHandle(), *GraphicOf(pFirst)->GetOutlineHandle());
    EXPECT_EQ(*pCombined->GetFillHandle(), *GraphicOf(pLast)->GetFillHandle());
    WorldRect bounds;
    pCombined->GetBounds(&bounds);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.right, 3000);
}

TEST_F(ShapeTransactionTest, WhatCannotBeDoneLeavesTheSlideAlone)
{
    CFrame* pSquare = AddShape(CMiniDrawObject::ShapeRect, {0, 1000, 1000, 0});
    CFrame* pPlain = AddContent(new TestContent({0, 10, 10, 0}));
    const Bytes before = SlideBytes();
    struct Case {
        const char* name;
        std::vector<CFrame*> frames;
        std::function<CTransaction*()> make;
    } cases[] = {
        // A member without a graphic object cannot be combined.
        {"combine", {pSquare, pPlain}, [&] { return new CCombineTransaction(&m_selection, m_pSlide, &m_doc); }},
        // A rectangle of one outline gives no pieces.
        {"break apart", {pSquare}, [&] { return new CBreakApartTransaction(&m_selection, m_pSlide, &m_doc); }},
        {"break apart empty", {}, [&] { return new CBreakApartTransaction(&m_selection, m_pSlide, &m_doc); }},
    };
    for (const Case& c : cases) {
        m_selection.DeselectAll(0);
        for (CFrame* pFrame : c.frames)
            m_selection.Select(pFrame, 1, 0, 1);
        std::unique_ptr<CTransaction> pTransaction(c.make());
        EXPECT_EQ(pTransaction->Do(nullptr), 0) << c.name;
        const Bytes after = SlideBytes();
        EXPECT_TRUE(after == before) << c.name << " " << Difference(after, before);
    }
}

// The graphics layer sees the shapes of the selected frames through a group of their own:
// frames without a shape fail a strict walk, groups are entered only when asked, and letting
// the bridge go leaves every shape with its frame.
TEST_F(ShapeTransactionTest, TheGraphicSelectionOfTheFramesHoldsTheirShapes)
{
    CFrame* pSquare = AddShape(CMiniDrawObject::ShapeRect, {0, 1000, 1000, 0});
    CFrame* pPlain = AddContent(new TestContent({0, 10, 10, 0}));
    // An ellipse inside a group of the slide.
    auto* pGroup = new CGroupFrame;
    CFrame* pInner = new CDrawObjectFrame(new CMiniDrawObject(CMiniDrawObject::ShapeEllipse, {2000, 1000, 3000, 0}));
    pGroup->InsertChild(pInner, nullptr, 1);
    pInner->Release();
    m_pSlide->InsertChild(pGroup, nullptr, 1);
    pGroup->Release();
    auto objectsOf = [](const WGraphicGroup* pGraphics) {
        std::vector<WGraphicObject*> objects;
        for (int i = 0; pGraphics && i < pGraphics->GetMemberCount(); ++i)
            objects.push_back(pGraphics->GetMemberAt(i));
        return objects;
    };
    const struct {
        const char* name;
        int bStrict, bDescend, nResult;
        std::vector<WGraphicObject*> objects;
    } cases[] = {
        {"loose", 0, 0, 1, {GraphicOf(pSquare)}},
        {"into groups", 0, 1, 1, {GraphicOf(pSquare), GraphicOf(pInner)}},
        {"strict", 1, 0, 0, {GraphicOf(pSquare)}},
        {"strict into groups", 1, 1, 0, {GraphicOf(pSquare), GraphicOf(pInner)}},
    };
    Select({pSquare, pPlain, pGroup});
    for (const auto& c : cases) {
        WGraphicGroup* pGraphics = nullptr;
        WGraphicSelection* pPicked = nullptr;
        EXPECT_EQ(m_selection.BuildGraphicSelection(&pGraphics, &pPicked, c.bStrict, c.bDescend), c.nResult) << c.name;
        EXPECT_EQ(objectsOf(pGraphics), c.objects) << c.name;
        if (c.nResult) {
            EXPECT_EQ(objectsOf(pPicked), c.objects) << c.name << ": all selected";
        }
        CFrameSelection::FreeGraphicSelection(pGraphics, pPicked);
    }
    EXPECT_EQ(GraphicOf(pSquare)->GetAttribute(WUndoableObject::AttrRefCount), 1);
    EXPECT_EQ(GraphicOf(pInner)->GetAttribute(WUndoableObject::AttrRefCount), 1);
    WGraphicGroup* pGraphics = reinterpret_cast<WGraphicGroup*>(1);
    WGraphicSelection* pPicked = reinterpret_cast<WGraphicSelection*>(1);
    m_selection.DeselectAll(0);
    EXPECT_EQ(m_selection.BuildGraphicSelection(&pGraphics, &pPicked, 0, 1), 0) << "an empty selection";
    EXPECT_EQ(pGraphics, nullptr);
    EXPECT_EQ(pPicked, nullptr);
}

TEST_F(ShapeTransactionTest, BreakingApartReplacesOnlyTheFrameItBroke)
{
    CFrame* pSquares = AddTwoSquares();
    CFrame* pOther = AddShape(CMiniDrawObject::ShapeRect, {5000, 1000, 6000, 0});
    Select({pSquares, pOther});
    CBreakApartTransaction breakApart(&m_selection, m_pSlide, &m_doc);
    ASSERT_EQ(breakApart.Do(nullptr), 1);
    ASSERT_EQ(m_pSlide->GetChildCount(), 3);
    EXPECT_EQ(m_pSlide->GetChildAt(2), pOther);
}

} // namespace
