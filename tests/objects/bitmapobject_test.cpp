// The bitmap object: its record inline (pixels at each storage depth, RLE8 when smaller, masks,
// damaged records), drawing through masks and draw scales, clones and DIBs.
#include "objects/bitmapobject.h"

#include "objects/dibpalette.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/gdiobjects.h"
#include "platform/system/globalmem.h"
#include "platform/window/window.h"
#include "tests/objects/contenttarget.h"
#include "tests/objects/dibtest.h"
#include "tests/support/archivebytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);

HBITMAP HandleOf(WBitmapObject& object)
{
    CBitmap* pBitmap = object.GetBitmap();
    return pBitmap ? static_cast<HBITMAP>(pBitmap->GetSafeHandle()) : nullptr;
}

// Runs f with the object's bitmap selected into a memory context.
void WithBitmapDC(WBitmapObject& object, const std::function<void(HDC)>& f)
{
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hdc, HandleOf(object));
    f(hdc);
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
}

// A bitmap of the screen's format, painted pixel by pixel.
WBitmapObject* NewPicture(int cx, int cy, const std::function<COLORREF(int, int)>& colour)
{
    WBitmapObject* pObject = new WBitmapObject;
    HDC hScreen = GetDC(nullptr);
    EXPECT_TRUE(pObject->CreateBitmap(cx, cy, static_cast<UINT>(GetDeviceCaps(hScreen, PLANES)),
                                      static_cast<UINT>(GetDeviceCaps(hScreen, BITSPIXEL))));
    ReleaseDC(nullptr, hScreen);
    WithBitmapDC(*pObject, [&](HDC hdc) {
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                SetPixel(hdc, x, y, colour(x, y));
    });
    return pObject;
}

// A one-bit mask: set(x, y) gives the 1-bits (transparent).
WBitmapObject* NewMask(int cx, int cy, const std::function<bool(int, int)>& set)
{
    WBitmapObject* pMask = new WMaskBitmap;
    EXPECT_TRUE(pMask->CreateMonoBitmap(cx, cy));
    WithBitmapDC(*pMask, [&](HDC hdc) {
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                SetPixel(hdc, x, y, set(x, y) ? kWhite : kBlack);
    });
    return pMask;
}

std::vector<COLORREF> Pixels(WBitmapObject& object)
{
    std::vector<COLORREF> pixels;
    SIZE size = object.GetSize();
    if (!object.GetBitmap())
        return pixels;
    WithBitmapDC(object, [&](HDC hdc) {
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                pixels.push_back(GetPixel(hdc, x, y));
    });
    return pixels;
}

LONG Int32At(const Bytes& bytes, size_t offset)
{
    LONG value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

void PutInt32At(Bytes& bytes, size_t offset, LONG value) { std::memcpy(bytes.data() + offset, &value, 4); }

// Offsets in a record: pixels present, storage depth, then the header.
constexpr size_t kHeaderAt = 8;
constexpr size_t kBitCountAt = kHeaderAt + 14;
constexpr size_t kCompressionAt = kHeaderAt + 16;
constexpr size_t kImageSizeAt = kHeaderAt + 20;

Bytes Store(WBitmapObject& object)
{
    return StoreBytes([&](CArchive& ar) { object.Serialize(ar); });
}

TEST(WBitmapObject, FreshObject)
{
    WBitmapObject object;
    EXPECT_EQ(object.GetKind(), 31);
    EXPECT_TRUE(object.IsKind(31));
    EXPECT_TRUE(object.IsKind(18));
    EXPECT_TRUE(object.IsKind(1));
    EXPECT_FALSE(object.IsKind(20));
    EXPECT_EQ(object.GetBitmap(), nullptr);
    EXPECT_EQ(object.GetMask(), nullptr);
    EXPECT_EQ(object.GetPixelWidth(), 0);
    EXPECT_EQ(object.GetStorageDepth(), 0);
    EXPECT_EQ(object.GetOrPass(), 0);
    EXPECT_EQ(object.GetBitmapNumber(), -1);
    EXPECT_EQ(object.GetDocument(), nullptr);
    EXPECT_TRUE(object.IsLoaded());
    EXPECT_FALSE(object.SetMask(nullptr));
}

TEST(WBitmapObject, RecordWithoutPixelsIsOneZero)
{
    WBitmapObject object;
    Bytes bytes = Store(object);
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 0}));
    WBitmapObject read;
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.GetBitmap(), nullptr);
    EXPECT_EQ(read.GetPixelWidth(), 0);
}

struct DepthCase {
    const char* name;
    LONG nDepth;
    // Colours of the 16 x 4 picture: flat or changing at every pixel.
    bool bFlat;
    WORD nBitCount;
    DWORD nCompression;
};

class RecordAtDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(RecordAtDepth, RoundTripsInline)
{
    const DepthCase& c = GetParam();
    // Colours every stored depth holds exactly.
    WBitmapObject* pObject = NewPicture(16, 4, [&](int x, int y) {
        return c.bFlat ? kBlue : ((x + y) % 2 ? kRed : kWhite);
    });
    pObject->SetStorageDepth(c.nDepth);
    Bytes bytes = Store(*pObject);
    EXPECT_EQ(Int32At(bytes, 0), 1);
    EXPECT_EQ(Int32At(bytes, 4), c.nDepth);
    EXPECT_EQ(bytes[kBitCountAt], c.nBitCount);
    EXPECT_EQ(static_cast<DWORD>(Int32At(bytes, kCompressionAt)), c.nCompression);
    // Header, table, pixels and the flags fill the record exactly.
    const DWORD nImage = static_cast<DWORD>(Int32At(bytes, kImageSizeAt));
    const size_t nTable = c.nBitCount <= 8 ? 4u << c.nBitCount : 0;
    EXPECT_EQ(bytes.size(), kHeaderAt + 40 + nTable + nImage + 4);
    if (c.nCompression == BI_RGB) {
        EXPECT_EQ(nImage, DibRowSize(16, c.nBitCount) * 4);
    }

    WBitmapObject read;
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.GetStorageDepth(), c.nDepth);
    EXPECT_EQ(read.GetSize().cx, 16);
    EXPECT_EQ(read.GetSize().cy, 4);
    EXPECT_EQ(Pixels(read), Pixels(*pObject));
    pObject->Release();
}

INSTANTIATE_TEST_SUITE_P(
    WBitmapObject, RecordAtDepth,
    ::testing::Values(DepthCase{"DisplayDepth", 0, false, 32, BI_RGB},
                      DepthCase{"OtherValuesMeanTheDisplay", 12, true, 32, BI_RGB},
                      DepthCase{"TwentyFour", 24, false, 24, BI_RGB},
                      DepthCase{"EightFlatIsCompressed", 8, true, 8, BI_RLE8},
                      DepthCase{"EightNoisyStaysPlain", 8, false, 8, BI_RGB},
                      DepthCase{"Four", 4, false, 4, BI_RGB}),
    [](const ::testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

TEST(WBitmapObject, CompressedImageSizeIsTheCodeLength)
{
    WBitmapObject* pObject = NewPicture(16, 4, [](int, int) { return kBlue; });
    pObject->SetStorageDepth(8);
    Bytes bytes = Store(*pObject);
    // Each row: one run of 16 and an end of line; then the end of the bitmap.
    EXPECT_EQ(Int32At(bytes, kImageSizeAt), 4 * 4 + 2);
    pObject->Release();
}

// A 2 x 2 picture with a mask and the OR pass; its record's byte offsets below.
class MaskedRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pObject = NewPicture(2, 2, [](int x, int) { return x ? kBlack : kRed; });
        m_pObject->SetStorageDepth(24);
        ASSERT_TRUE(m_pObject->SetMask(NewMask(2, 2, [](int x, int) { return x == 1; })));
        m_pObject->SetOrPass(1);
        m_bytes = Store(*m_pObject);
    }
    void TearDown() override { m_pObject->Release(); }

    // 24 bits: rows of 8 bytes.
    static constexpr size_t kFlagsAt = kHeaderAt + 40 + 16;
    static constexpr size_t kMaskAt = kFlagsAt + 4;
    WBitmapObject* m_pObject = nullptr;
    Bytes m_bytes;
};

TEST_F(MaskedRecord, FlagsAndMaskRoundTrip)
{
    EXPECT_EQ(Int32At(m_bytes, kFlagsAt), 0x101);
    // The mask's record: pixels at the display's depth, no flags, then bitmap, width, height.
    const DWORD nMaskImage = static_cast<DWORD>(Int32At(m_bytes, kMaskAt + kImageSizeAt));
    const size_t nMaskFlagsAt = kMaskAt + kHeaderAt + 40 + nMaskImage;
    EXPECT_EQ(Int32At(m_bytes, nMaskFlagsAt), 0);
    EXPECT_EQ(Int32At(m_bytes, nMaskFlagsAt + 4), 1);
    EXPECT_EQ(Int32At(m_bytes, nMaskFlagsAt + 8), 2);
    EXPECT_EQ(Int32At(m_bytes, nMaskFlagsAt + 12), 2);
    EXPECT_EQ(m_bytes.size(), nMaskFlagsAt + 16);

    WBitmapObject read;
    LoadBytes(m_bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.GetOrPass(), 1);
    ASSERT_NE(read.GetMask(), nullptr);
    EXPECT_TRUE(read.GetMask()->IsKindOf(RUNTIME_CLASS(WMaskBitmap)));
    EXPECT_EQ(Pixels(*read.GetMask()), (std::vector<COLORREF>{kBlack, kWhite, kBlack, kWhite}));
    EXPECT_EQ(Pixels(read), Pixels(*m_pObject));
}

struct Damage {
    const char* name;
    std::function<void(Bytes&)> apply;
};

TEST_F(MaskedRecord, DamagedRecordsFailAndLeaveNoPixels)
{
    const size_t nMaskFlagsAt =
        kMaskAt + kHeaderAt + 40 + static_cast<DWORD>(Int32At(m_bytes, kMaskAt + kImageSizeAt));
    const Damage damages[] = {
        {"PixelsPresentTwo", [](Bytes& b) { PutInt32At(b, 0, 2); }},
        {"CoreHeaderSize", [](Bytes& b) { PutInt32At(b, kHeaderAt, 12); }},
        {"ZeroWidth", [](Bytes& b) { PutInt32At(b, kHeaderAt + 4, 0); }},
        {"NegativeHeight", [](Bytes& b) { PutInt32At(b, kHeaderAt + 8, -2); }},
        {"BitFields", [](Bytes& b) { PutInt32At(b, kCompressionAt, BI_BITFIELDS); }},
        {"ImageSizeBeyondTheData", [](Bytes& b) { PutInt32At(b, kImageSizeAt, 0x7FFFFFF0); }},
        {"ImageSizeShortOfTheRows", [](Bytes& b) { PutInt32At(b, kImageSizeAt, 8); }},
        {"TooManyColours", [](Bytes& b) { PutInt32At(b, kHeaderAt + 32, 1000); }},
        {"CutInThePixels", [](Bytes& b) { b.resize(kHeaderAt + 40 + 5); }},
        {"CutBeforeTheMask", [](Bytes& b) { b.resize(kMaskAt + 2); }},
        {"MaskWithAMask", [nMaskFlagsAt](Bytes& b) { PutInt32At(b, nMaskFlagsAt, 1); }},
        {"MaskNegativeWidth", [nMaskFlagsAt](Bytes& b) { PutInt32At(b, nMaskFlagsAt + 8, -5); }},
    };
    for (const Damage& d : damages) {
        Bytes bytes = m_bytes;
        d.apply(bytes);
        WBitmapObject read;
        EXPECT_THROW(LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); }), CException) << d.name;
        EXPECT_EQ(read.GetBitmap(), nullptr) << d.name;
    }
}

TEST(WBitmapObject, DamagedRunLengthPixelsGiveNoBitmap)
{
    WBitmapObject* pObject = NewPicture(16, 4, [](int, int) { return kBlue; });
    pObject->SetStorageDepth(8);
    Bytes bytes = Store(*pObject);
    pObject->Release();
    // The first run claims 200 pixels of a 16-pixel row: the record reads, the pixels do not.
    bytes[kHeaderAt + 40 + 1024] = 200;
    WBitmapObject read;
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.GetBitmap(), nullptr);
}

// A 300 x 300 target with world y pointing up: world (x, y) is device (x, 300 - y).
class DrawTarget : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_context.CreateCompatible(nullptr));
        HDC hScreen = GetDC(nullptr);
        m_hTarget = CreateCompatibleBitmap(hScreen, 300, 300);
        ReleaseDC(nullptr, hScreen);
        m_hOld = SelectObject(m_context.GetDC(), m_hTarget);
        RECT all = {0, 0, 300, 300};
        HBRUSH hGreen = CreateSolidBrush(kGreen);
        FillRect(m_context.GetDC(), &all, hGreen);
        DeleteObject(hGreen);
        m_context.SetMapMode(MM_ANISOTROPIC);
        m_context.SetWindowExt(300, 300);
        m_context.SetViewportExt(300, -300);
        m_context.SetViewportOrg(0, 300);
        m_env.m_pRenderContext = &m_context;
        m_env.m_pRect = &m_rect;
    }
    void TearDown() override
    {
        SelectObject(m_context.GetDC(), m_hOld);
        DeleteObject(m_hTarget);
    }
    COLORREF At(int x, int y) { return GetPixel(m_context.GetDC(), x, y); }

    CRenderContext m_context;
    HBITMAP m_hTarget = nullptr;
    HGDIOBJ m_hOld = nullptr;
    CDrawEnv m_env;
    WorldRect m_rect = {50, 150, 150, 50};
};

TEST_F(DrawTarget, PictureFillsTheRectangleUpright)
{
    WBitmapObject* pObject = NewPicture(2, 2, [](int, int y) { return y ? kBlue : kRed; });
    EXPECT_TRUE(pObject->Draw(&m_env));
    // World 50..150 is device 150..250.
    EXPECT_EQ(At(50, 150), kRed);
    EXPECT_EQ(At(149, 199), kRed);
    EXPECT_EQ(At(149, 249), kBlue);
    EXPECT_EQ(At(49, 200), kGreen);
    EXPECT_EQ(At(150, 200), kGreen);
    EXPECT_EQ(At(100, 250), kGreen);
    pObject->Release();
}

TEST_F(DrawTarget, DrawScalesEnlargeAboutTheCentrePlusAPixel)
{
    WBitmapObject* pObject = NewPicture(2, 2, [](int, int y) { return y ? kBlue : kRed; });
    pObject->SetDrawScales(2.0, 2.0);
    EXPECT_TRUE(pObject->Draw(&m_env));
    // World 0..200 about the centre 100 is device x 0..200 and y 100..300, one pixel more.
    EXPECT_EQ(At(0, 100), kRed);
    EXPECT_EQ(At(200, 150), kRed);
    EXPECT_EQ(At(201, 150), kGreen);
    EXPECT_EQ(At(100, 99), kGreen);
    EXPECT_EQ(At(200, 299), kBlue);
    pObject->Release();
}

// A colour picture shrunk onto fewer pixels shows one of the rows that fall together, never
// their bits ANDed: rows of red and of blue alternate, and their AND would be black.
TEST_F(DrawTarget, AShrunkPictureKeepsTheColoursOfItsRows)
{
    WBitmapObject* pObject = NewPicture(4, 400, [](int, int y) { return y % 2 ? kBlue : kRed; });
    EXPECT_TRUE(pObject->Draw(&m_env));
    for (int y = 150; y < 250; ++y) {
        const COLORREF c = At(100, y);
        EXPECT_TRUE(c == kRed || c == kBlue) << "row " << y << " shows " << std::hex << c;
    }
    pObject->Release();
}

// A picture with its own mask shrunk onto fewer pixels shows, at each pixel, a row that the mask
// shows or what lies beneath, never the black a transparent row holds: rows of red alternate
// with transparent rows, and a mask shrunk by another rule than the picture let the black through.
TEST_F(DrawTarget, AShrunkMaskedPictureNeverShowsItsTransparentBlack)
{
    RECT all = {0, 0, 300, 300};
    HBRUSH hGreen = CreateSolidBrush(kGreen);
    FillRect(m_context.GetDC(), &all, hGreen);
    DeleteObject(hGreen);
    WBitmapObject* pObject = NewPicture(4, 300, [](int, int y) { return y % 2 ? kBlack : kRed; });
    pObject->SetMask(NewMask(4, 300, [](int, int y) { return y % 2 == 1; }));
    EXPECT_TRUE(pObject->Draw(&m_env));
    for (int y = 150; y < 250; ++y) {
        const COLORREF c = At(100, y);
        EXPECT_TRUE(c == kRed || c == kGreen) << "row " << y << " shows " << std::hex << c;
    }
    pObject->Release();
}

TEST_F(DrawTarget, MasksDecideWhatShowsThrough)
{
    struct MaskCase {
        const char* name;
        bool bOwnMask;
        bool bEnvMask;
        // Device pixels of the left and right halves afterwards.
        COLORREF left, right;
    };
    // The picture: red on the left, black on the right. The own mask is set on the right, the
    // environment's mask on the left.
    const MaskCase cases[] = {
        {"None", false, false, kRed, kBlack},
        {"OwnMask", true, false, kRed, kGreen},
        {"EnvironmentMask", false, true, kGreen, kBlack},
        {"Both", true, true, kGreen, kGreen},
    };
    for (const MaskCase& c : cases) {
        RECT all = {0, 0, 300, 300};
        HBRUSH hGreen = CreateSolidBrush(kGreen);
        FillRect(m_context.GetDC(), &all, hGreen);
        DeleteObject(hGreen);
        WBitmapObject* pObject = NewPicture(2, 1, [](int x, int) { return x ? kBlack : kRed; });
        if (c.bOwnMask)
            pObject->SetMask(NewMask(2, 1, [](int x, int) { return x == 1; }));
        WBitmapObject* pEnvMask = c.bEnvMask ? NewMask(2, 1, [](int x, int) { return x == 0; }) : nullptr;
        m_env.m_pMask = pEnvMask;
        EXPECT_TRUE(pObject->Draw(&m_env)) << c.name;
        EXPECT_EQ(At(60, 200), c.left) << c.name;
        EXPECT_EQ(At(140, 200), c.right) << c.name;
        m_env.m_pMask = nullptr;
        if (pEnvMask)
            pEnvMask->Release();
        pObject->Release();
    }
}

TEST_F(DrawTarget, NothingToDrawOn)
{
    WBitmapObject* pObject = NewPicture(1, 1, [](int, int) { return kRed; });
    m_env.m_pRect = nullptr;
    EXPECT_FALSE(pObject->Draw(&m_env));
    m_env.m_pRect = &m_rect;
    m_env.m_pRenderContext = nullptr;
    EXPECT_FALSE(pObject->Draw(&m_env));
    pObject->Release();
}

TEST_F(ShapeTarget, DirectDrawingSendsThePictureThroughThePipeline)
{
    WBitmapObject* pObject = NewPicture(2, 2, [](int, int y) { return y ? kBlue : kRed; });
    // The own mask goes with the picture, so that its transparent pixels (the right column
    // here) leave what lies below; the draw scales play no part on this road.
    pObject->AttachMask(NewMask(2, 2, [](int x, int) { return x == 1; }));
    pObject->SetDrawScales(3.0, 3.0);
    m_pEnv->m_nFlags |= CDrawEnv::DrawContentDirectly;
    EXPECT_FALSE(pObject->Draw(m_pEnv));
    // World 50..150 is device x 50..150, y 150..250; the picture stands upright.
    const Probe probes[] = {{52, 152, kRed},   {147, 197, kGreen}, {52, 203, kBlue},  {147, 247, kGreen},
                            {45, 200, kGreen}, {155, 200, kGreen}, {100, 145, kGreen}, {100, 255, kGreen}};
    for (const Probe& p : probes)
        EXPECT_EQ(At(p.x, p.y), p.colour) << p.x << "," << p.y;

    // Without a pipeline nothing is drawn.
    Clear();
    WUdxHead* pPipeline = m_pEnv->m_pPipeline;
    m_pEnv->m_pPipeline = nullptr;
    EXPECT_FALSE(pObject->Draw(m_pEnv));
    m_pEnv->m_pPipeline = pPipeline;
    EXPECT_EQ(At(100, 200), kGreen);
    pObject->Release();
}

// The application palette is the program's; tests that need one set it for their duration.
class WithApplicationPalette : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_hPalette = DefaultPalette332();
        SetApplicationPalette(m_hPalette);
    }
    void TearDown() override
    {
        SetApplicationPalette(nullptr);
        DeleteObject(m_hPalette);
    }
    HPALETTE m_hPalette = nullptr;
};

TEST_F(WithApplicationPalette, CloneHasItsOwnPixels)
{
    WBitmapObject* pObject = NewPicture(3, 2, [](int x, int) { return x == 1 ? kRed : kBlue; });
    pObject->SetStorageDepth(8);
    pObject->SetOrPass(1);
    pObject->SetDrawScales(1.5, 2.5);
    std::vector<COLORREF> original = Pixels(*pObject);
    WBitmapObject* pCopy = static_cast<WBitmapObject*>(pObject->Clone());
    EXPECT_NE(HandleOf(*pCopy), HandleOf(*pObject));
    EXPECT_EQ(pCopy->GetStorageDepth(), 8);
    EXPECT_EQ(pCopy->GetOrPass(), 1);
    EXPECT_EQ(pCopy->GetHorizontalScale(), 1.5);
    EXPECT_EQ(pCopy->GetVerticalScale(), 2.5);
    pObject->Release();
    EXPECT_EQ(Pixels(*pCopy), original);
    pCopy->Release();
}

TEST_F(WithApplicationPalette, RunLengthDibBecomesTheBitmap)
{
    // Two rows of three pixels in colours of the palette (entries 7 and 56: red and green).
    std::vector<RGBQUAD> table(256, RGBQUAD{0, 0, 0, 0});
    table[1] = RGBQUAD{0, 0, 224, 0};
    table[2] = RGBQUAD{0, 224, 0, 0};
    HGLOBAL hDib = MakeDib(3, 2, 8, BI_RLE8, table, {3, 1, 0, 0, 1, 2, 2, 1, 0, 0, 0, 1});
    WBitmapObject object(hDib);
    EXPECT_EQ(object.GetSize().cx, 3);
    // Rows are bottom-up: the second row of codes is the top row.
    EXPECT_EQ(Pixels(object), (std::vector<COLORREF>{RGB(0, 224, 0), RGB(224, 0, 0), RGB(224, 0, 0),
                                                     RGB(224, 0, 0), RGB(224, 0, 0), RGB(224, 0, 0)}));
    EXPECT_EQ(DibHeader(hDib).biCompression, static_cast<DWORD>(BI_RLE8));
    GlobalFree(hDib);
}

TEST(WBitmapObject, WithoutApplicationPaletteDibsGiveNoPixels)
{
    HGLOBAL hDib = MakeRowsDib(3, 8, GreyTable(256), {{1, 2, 3}});
    WBitmapObject object(hDib);
    EXPECT_EQ(object.GetBitmap(), nullptr);
    EXPECT_EQ(object.GetSize().cx, 3);
    GlobalFree(hDib);

    WBitmapObject* pObject = NewPicture(2, 2, [](int, int) { return kRed; });
    WBitmapObject* pCopy = static_cast<WBitmapObject*>(pObject->Clone());
    EXPECT_EQ(pCopy->GetBitmap(), nullptr);
    EXPECT_EQ(pCopy->GetSize().cx, 2);
    pCopy->Release();
    pObject->Release();
}

TEST(WBitmapObject, FillsAndBitmapFormats)
{
    WBitmapObject* pObject = NewPicture(4, 4, [](int, int) { return kRed; });
    EXPECT_TRUE(pObject->FillWithRop(nullptr, BLACKNESS));
    EXPECT_EQ(Pixels(*pObject), std::vector<COLORREF>(16, kBlack));
    RECT corner = {2, 2, 4, 4};
    EXPECT_TRUE(pObject->FillRectWithRop(nullptr, &corner, WHITENESS));
    EXPECT_EQ(Pixels(*pObject)[15], kWhite);
    EXPECT_EQ(Pixels(*pObject)[0], kBlack);
    WorldRect bounds;
    pObject->GetBounds(&bounds);
    EXPECT_EQ(bounds.right, 4);
    EXPECT_EQ(bounds.bottom, 4);
    pObject->Release();

    WBitmapObject mono;
    ASSERT_TRUE(mono.CreateMonoBitmap(9, 3));
    BITMAP facts;
    ASSERT_TRUE(mono.GetBitmap()->GetBitmap(&facts));
    EXPECT_EQ(facts.bmBitsPixel, 1);
    EXPECT_EQ(facts.bmWidth, 9);
}

} // namespace
