// The enhanced-metafile content: a content recorded into one plays back where it was drawn and
// scales into other rectangles; the stored form round-trips and refuses broken data; the mask
// marks every painted pixel, white ones too; density by bytes per area.
#include "objects/metafileobject.h"

#include "document/drawobjectframe.h"
#include "document/groupframe.h"
#include "objects/bitmapobject.h"
#include "platform/framework/exceptions.h"
#include "platform/gdi/metafile.h"
#include "tests/objects/contenttarget.h"
#include "tests/support/archivebytes.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

std::vector<BYTE> bitsOf(HENHMETAFILE metafile)
{
    std::vector<BYTE> bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
    GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    return bytes;
}

// A metafile object of the frame (hundredths of a millimetre) whose records fill the device
// rectangle in the colour.
CMetafileObject* NewFilled(const RECT& frame, const RECT& fill, COLORREF colour)
{
    auto* pObject = new CMetafileObject;
    HDC hdc = pObject->BeginRecording(frame.left, frame.top, frame.right, frame.bottom);
    EXPECT_NE(nullptr, hdc);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &fill, brush);
    DeleteObject(brush);
    pObject->EndRecording();
    return pObject;
}

class MetafileTarget : public ShapeTarget {
protected:
    std::unique_ptr<CMetafileObject, void (*)(CMetafileObject*)> recordRedSquare()
    {
        CMiniDrawObject* pShape = NewFlatShape(CMiniDrawObject::ShapeRect, kUnit, Colour(255, 0, 0));
        auto* pPicture = dynamic_cast<CMetafileObject*>(pShape->RenderToMetafile(m_pEnv, &m_rect));
        pShape->Release();
        return {pPicture, [](CMetafileObject* p) { if (p) p->Release(); }};
    }
};

// The frame's square, world 50..150, is device x 50..150 and y 150..250 of the target.
TEST_F(MetafileTarget, ARecordedContentPlaysBackWhereItWasDrawn)
{
    auto picture = recordRedSquare();
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(18, picture->GetKind());
    ASSERT_NE(nullptr, picture->GetMetafile());
    // Recording drew nothing on the target.
    EXPECT_EQ(kGreen, At(100, 200));
    // The frame is the device rectangle, both edges included, in hundredths of a millimetre.
    HDC hdc = m_context.GetDC();
    const double horz = 100.0 * GetDeviceCaps(hdc, HORZSIZE) / GetDeviceCaps(hdc, HORZRES);
    EXPECT_EQ(static_cast<LONG>(50 * horz), picture->GetBounds().left);
    EXPECT_EQ(static_cast<LONG>(151 * horz), picture->GetBounds().right);

    struct Case {
        const char* name;
        WorldRect rect;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"where it was drawn", {50, 150, 150, 50},
         {{53, 153, kRed}, {147, 247, kRed}, {100, 200, kRed}, {45, 200, kGreen}, {155, 200, kGreen},
          {100, 145, kGreen}, {100, 255, kGreen}}},
        {"twice as wide", {50, 150, 250, 50},
         {{55, 200, kRed}, {244, 200, kRed}, {256, 200, kGreen}, {45, 200, kGreen}}},
        {"moved", {150, 250, 250, 150},
         {{200, 100, kRed}, {200, 200, kGreen}, {145, 100, kGreen}}},
    };
    for (const Case& c : cases) {
        Clear();
        m_rect = c.rect;
        EXPECT_EQ(1, picture->Draw(m_pEnv)) << c.name;
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.colour, At(p.x, p.y)) << c.name << " at " << p.x << "," << p.y;
    }
}

// With metafile snapshots a group records its children into one; drawn, the group plays it.
TEST_F(MetafileTarget, AGroupRecordsItsChildrenIntoAMetafileSnapshot)
{
    auto* pGroup = new CGroupFrame;
    auto* pFrame = new CDrawObjectFrame(NewFlatShape(CMiniDrawObject::ShapeRect, kUnit, Colour(255, 0, 0)));
    const WorldRect rect = {50, 150, 150, 50};
    pFrame->SetRectAtTime(&rect, nullptr);
    pGroup->InsertChild(pFrame, nullptr, 1);
    pFrame->Release();
    m_pEnv->m_nFlags = CDrawEnv::BuildSnapshots | CDrawEnv::MetafileSnapshots;
    ASSERT_EQ(1, pGroup->BuildSnapshot(m_pEnv, 1));
    EXPECT_EQ(CDrawEnv::BuildSnapshots | CDrawEnv::MetafileSnapshots, m_pEnv->m_nFlags);
    ASSERT_NE(nullptr, dynamic_cast<CMetafileObject*>(pGroup->GetSnapshot()));
    EXPECT_EQ(kGreen, At(100, 200));
    pGroup->Draw(m_pEnv);
    EXPECT_EQ(kRed, At(100, 200));
    EXPECT_EQ(kGreen, At(45, 200));
    pGroup->Release();
}

TEST_F(MetafileTarget, TheStoredPictureComesBackTheSame)
{
    auto picture = recordRedSquare();
    ASSERT_NE(nullptr, picture);
    const Bytes stored = StoreBytes([&](CArchive& ar) { picture->Serialize(ar); });
    CMetafileObject* pLoaded = new CMetafileObject;
    LoadBytes(stored, [&](CArchive& ar) { pLoaded->Serialize(ar); });
    const RECT& a = picture->GetBounds();
    const RECT& b = pLoaded->GetBounds();
    EXPECT_TRUE(a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom);
    ASSERT_NE(nullptr, pLoaded->GetMetafile());
    EXPECT_EQ(bitsOf(picture->GetMetafile()), bitsOf(pLoaded->GetMetafile()));
    // Bounds, size and bits are stored again as they were read (the content part before them
    // carries the object's number of this archive).
    const size_t base = StoreBytes([&](CArchive& ar) { picture->CDrawObject::Serialize(ar); }).size();
    const Bytes again = StoreBytes([&](CArchive& ar) { pLoaded->Serialize(ar); });
    ASSERT_EQ(stored.size(), again.size());
    EXPECT_EQ(Bytes(stored.begin() + base, stored.end()), Bytes(again.begin() + base, again.end()));
    pLoaded->Draw(m_pEnv);
    EXPECT_EQ(kRed, At(100, 200));
    EXPECT_EQ(kGreen, At(45, 200));

    // A copy holds its own metafile with the same bytes.
    CDrawObject* pCopy = pLoaded->Clone();
    pLoaded->Release();
    auto* pMetafileCopy = dynamic_cast<CMetafileObject*>(pCopy);
    ASSERT_NE(nullptr, pMetafileCopy);
    EXPECT_EQ(bitsOf(picture->GetMetafile()), bitsOf(pMetafileCopy->GetMetafile()));
    pCopy->Release();
}

TEST_F(MetafileTarget, AnEmptyObjectStoresItsBoundsAndNoData)
{
    CMetafileObject empty;
    ASSERT_NE(nullptr, empty.BeginRecording(30, 40, 10, 20));
    // Normalised.
    EXPECT_EQ(10, empty.GetBounds().left);
    EXPECT_EQ(40, empty.GetBounds().bottom);
    CMetafileObject never;
    const Bytes stored = StoreBytes([&](CArchive& ar) { never.Serialize(ar); });
    const Bytes base = StoreBytes([&](CArchive& ar) { never.CDrawObject::Serialize(ar); });
    ASSERT_EQ(base.size() + 20, stored.size());
    EXPECT_EQ(Bytes(20, 0), Bytes(stored.end() - 20, stored.end()));
    CMetafileObject loaded;
    LoadBytes(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(nullptr, loaded.GetMetafile());
    EXPECT_EQ(1, loaded.Draw(m_pEnv));
    EXPECT_EQ(kGreen, At(100, 200));
    EXPECT_FALSE(loaded.IsDense());
}

TEST_F(MetafileTarget, BrokenStoredDataIsRefused)
{
    auto picture = recordRedSquare();
    ASSERT_NE(nullptr, picture);
    const Bytes stored = StoreBytes([&](CArchive& ar) { picture->Serialize(ar); });
    const size_t sizeAt = StoreBytes([&](CArchive& ar) { picture->CDrawObject::Serialize(ar); }).size() + 16;
    auto putSize = [&](Bytes& b, LONG size) { std::memcpy(&b[sizeAt], &size, 4); };
    const LONG dataSize = static_cast<LONG>(stored.size() - sizeAt - 4);
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        int cause;
    };
    const Case cases[] = {
        {"negative size", [&](Bytes& b) { putSize(b, -1); }, CArchiveException::badIndex},
        {"size beyond the stream", [&](Bytes& b) { putSize(b, dataSize + 1); }, CArchiveException::endOfFile},
        {"cut short", [&](Bytes& b) { b.resize(b.size() - 10); }, CArchiveException::endOfFile},
        {"not a metafile", [&](Bytes& b) { std::memset(&b[sizeAt + 4], 0x5A, 8); }, CArchiveException::generic},
    };
    for (const Case& c : cases) {
        Bytes damaged = stored;
        c.damage(damaged);
        CMetafileObject target;
        EXPECT_EQ(c.cause, LoadCause(damaged, [&](CArchive& ar) { target.Serialize(ar); })) << c.name;
        EXPECT_EQ(nullptr, target.GetMetafile()) << c.name;
    }
}

// Pixels the picture paints are 0 whatever their colour, white ones included; the rest stay 1.
TEST_F(MetafileTarget, TheMaskMarksWhitePaintOpaque)
{
    HDC hdc = m_context.GetDC();
    const double horz = 100.0 * GetDeviceCaps(hdc, HORZSIZE) / GetDeviceCaps(hdc, HORZRES);
    const double vert = 100.0 * GetDeviceCaps(hdc, VERTSIZE) / GetDeviceCaps(hdc, VERTRES);
    // The frame covers 100 x 100 device pixels; white fills its left half.
    CMetafileObject* pObject = NewFilled({0, 0, static_cast<LONG>(99 * horz), static_cast<LONG>(99 * vert)},
        {0, 0, 50, 100}, kWhite);
    const RECT device = {50, 150, 149, 249};
    WBitmapObject* pMask = pObject->RenderToMask(m_pEnv, &device);
    ASSERT_NE(nullptr, pMask);
    EXPECT_TRUE(pMask->IsKindOf(RUNTIME_CLASS(WMaskBitmap)));
    EXPECT_EQ(100, pMask->GetSize().cx);
    EXPECT_EQ(100, pMask->GetSize().cy);
    EXPECT_EQ(kBlack, PixelOf(*pMask, 10, 50));
    EXPECT_EQ(kBlack, PixelOf(*pMask, 45, 90));
    EXPECT_EQ(kWhite, PixelOf(*pMask, 60, 50));
    EXPECT_EQ(kWhite, PixelOf(*pMask, 95, 10));
    pMask->Release();
    pObject->Release();
}

// Dense: fewer than 2000 square hundredths of a millimetre of bounds per byte of data.
TEST(MetafileObject, DensityIsAreaPerByte)
{
    CMetafileObject* pProbe = NewFilled({0, 0, 100, 100}, {0, 0, 5, 5}, kRed);
    const UINT size = pProbe->GetDataSize();
    ASSERT_GT(size, 0u);
    pProbe->Release();
    struct Case {
        LONG side;
        BOOL dense;
    };
    // side * side / size against 2000.
    const LONG below = static_cast<LONG>(std::sqrt(1999.0 * size));
    const LONG above = static_cast<LONG>(std::sqrt(2001.0 * size)) + 1;
    for (const Case& c : {Case{below, TRUE}, Case{above, FALSE}}) {
        CMetafileObject* pObject = NewFilled({0, 0, c.side, c.side}, {0, 0, 5, 5}, kRed);
        ASSERT_EQ(size, pObject->GetDataSize());
        EXPECT_EQ(c.dense, pObject->IsDense()) << c.side;
        pObject->Release();
    }
}

} // namespace
