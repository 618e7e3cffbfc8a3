// Graphic images: a bitmap in the object's bounds that scales and moves but never turns, shared
// by its clones, and stored with its pixels and mask.
#include "graphics/graphicimage.h"

#include "graphics/affinematrix.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "imaging/imgtypes.h"
#include "platform/framework/exceptions.h"
#include "tests/graphics/groupobjects.h"
#include "tests/support/archivebytes.h"
#include "udx/udximage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class GraphicImageTest : public ::testing::Test {
protected:
    void SetUp() override { m_pImage = UdxCreateImage(IMG_TYPE_RGB, nullptr, 4, 3, 0, 0); }
    void TearDown() override { EXPECT_EQ(UdxReleaseImage(m_pImage), 0); }

    UdxImage* m_pImage = nullptr;
};

TEST_F(GraphicImageTest, OnlyMatricesThatKeepTheAxesMoveAndScaleIt)
{
    struct Case {
        const char* name;
        WAffineMatrix matrix;
        int expectedResult;
        WorldRect expected;
    };
    WAffineMatrix turned;
    turned.RotateAbout(450, 0, 0);
    WAffineMatrix doubled;
    doubled.ScaleAbout(2.0f, 2.0f, 0, 0);
    WAffineMatrix moved;
    moved.Translate(-10, 5);
    WAffineMatrix skewed;
    skewed.SkewAbout(100, 0, 0, 0);
    const Case cases[] = {
        {"a turn is refused", turned, 0, {100, 300, 500, -200}},
        {"a skew is refused", skewed, 0, {100, 300, 500, -200}},
        {"doubled about the origin", doubled, 1, {200, 600, 1000, -400}},
        {"moved", moved, 1, {90, 305, 490, -195}},
    };
    for (const Case& c : cases) {
        WGraphicImage image(m_pImage, {100, 300, 500, -200});
        EXPECT_EQ(image.Transform(c.matrix), c.expectedResult) << c.name;
        ExpectRect(BoundsOf(image), c.expected);
    }
    WGraphicImage image(m_pImage, {0, 1, 1, 0});
    EXPECT_EQ(image.AllowsRotation(), 0);
    EXPECT_EQ(image.AllowsSkew(), 0);
}

TEST_F(GraphicImageTest, ACloneKeepsTheImageAfterTheFirstObjectGoes)
{
    auto* pFirst = new WGraphicImage(m_pImage, {0, 10, 20, 0});
    EXPECT_EQ(m_pImage->useCount, 2);
    WGraphicObject* pClone = pFirst->Clone();
    pFirst->Release();
    auto* pImage = dynamic_cast<WGraphicImage*>(pClone);
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->GetImage(), m_pImage);
    EXPECT_EQ(m_pImage->useCount, 2);
    ExpectRect(BoundsOf(*pImage), {0, 10, 20, 0});
    pClone->Release();
    EXPECT_EQ(m_pImage->useCount, 1);
}

// The master's pixels as bytes, row by row without padding, and its mask's the same way.
Bytes PixelsOf(const MappedImage* pMapped)
{
    Bytes bytes;
    if (!pMapped)
        return bytes;
    const ImgImage* p = pMapped->image;
    const LONG nRowBytes = (p->width * p->bitsPerPixel + 7) / 8;
    for (LONG y = 0; y < p->height; ++y) {
        const BYTE* row = p->pixels + static_cast<size_t>(y) * p->rowBytes;
        bytes.insert(bytes.end(), row, row + nRowBytes);
    }
    return bytes;
}

// Fills the master with a pattern of its position, so that a row or column mix-up shows.
void Paint(UdxImage* pImage)
{
    ImgImage* p = pImage->variants[0].image->image;
    for (LONG y = 0; y < p->height; ++y)
        for (LONG x = 0; x < p->width; ++x) {
            BYTE* pixel = ImgPixelAddress(p, x, y);
            pixel[0] = static_cast<BYTE>(10 * x);
            pixel[1] = static_cast<BYTE>(50 * y);
            pixel[2] = static_cast<BYTE>(200 + x + y);
        }
}

// Gives the image a checkerboard mask.
void Mask(UdxImage* pImage)
{
    const ImgImage* p = pImage->variants[0].image->image;
    MappedImage* pMask = ImgCreateMappedImage(IMG_TYPE_BIT, nullptr, p->width, p->height, 0, 0);
    ASSERT_NE(pMask, nullptr);
    for (LONG y = 0; y < p->height; ++y)
        *ImgPixelAddress(pMask->image, 0, y) = (y % 2) ? 0xA0 : 0x50;
    MappedImage* pOld = nullptr;
    ASSERT_EQ(UdxApplyImageMask(pImage, pMask, &pOld), 1);
    ImgFreeMappedImage(pOld);
    ImgFreeMappedImage(pMask);
}

WGraphicImage* Reload(const Bytes& bytes)
{
    CObject* pRead = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { ar >> pRead; });
    auto* pLoaded = dynamic_cast<WGraphicImage*>(pRead);
    if (pLoaded)
        ++pLoaded->m_nRefCount;
    return pLoaded;
}

Bytes Stored(const WGraphicImage& image)
{
    return StoreBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(&image); });
}

TEST_F(GraphicImageTest, StoringKeepsTheBoundsThePixelsAndTheMask)
{
    Paint(m_pImage);
    Mask(m_pImage);
    WGraphicImage image(m_pImage, {-5, 40, 60, 2});
    image.SetLink(7);
    WGraphicImage* pLoaded = Reload(Stored(image));
    ASSERT_NE(pLoaded, nullptr);
    ASSERT_NE(pLoaded->GetImage(), nullptr);
    EXPECT_NE(pLoaded->GetImage(), m_pImage);
    ExpectRect(BoundsOf(*pLoaded), {-5, 40, 60, 2});
    EXPECT_EQ(pLoaded->GetLink(), 7u);
    const UdxImageVariant& original = m_pImage->variants[0];
    const UdxImageVariant& loaded = pLoaded->GetImage()->variants[0];
    EXPECT_EQ(loaded.image->image->type, static_cast<DWORD>(IMG_TYPE_RGB));
    EXPECT_EQ(PixelsOf(loaded.image), PixelsOf(original.image));
    ASSERT_NE(loaded.mask, nullptr);
    EXPECT_EQ(PixelsOf(loaded.mask), PixelsOf(original.mask));
    pLoaded->Release();
}

TEST_F(GraphicImageTest, APalettedPictureKeepsItsColourTable)
{
    ImgColorTable* pTable = ImgCreateColorTable(2, 3);
    ASSERT_NE(pTable, nullptr);
    ImgSetColorTableEntry(pTable, 0, 255, 0, 0);
    ImgSetColorTableEntry(pTable, 1, 0, 255, 0);
    ImgSetColorTableEntry(pTable, 2, 0, 0, 255);
    UdxImage* pPaletted = UdxCreateImage(IMG_TYPE_PALETTED, pTable, 3, 2, 0, 0);
    ImgDestroyColorTable(pTable);
    ASSERT_NE(pPaletted, nullptr);
    ImgImage* p = pPaletted->variants[0].image->image;
    for (LONG y = 0; y < 2; ++y)
        for (LONG x = 0; x < 3; ++x)
            *ImgPixelAddress(p, x, y) = static_cast<BYTE>((x + y) % 3);
    WGraphicImage image(pPaletted, {0, 10, 10, 0});
    UdxReleaseImage(pPaletted);
    WGraphicImage* pLoaded = Reload(Stored(image));
    ASSERT_NE(pLoaded, nullptr);
    ASSERT_NE(pLoaded->GetImage(), nullptr);
    const ImgImage* pRead = pLoaded->GetImage()->variants[0].image->image;
    ASSERT_NE(pRead->colorTable, nullptr);
    EXPECT_EQ(pRead->colorTable->count, 3);
    EXPECT_EQ(PixelsOf(pLoaded->GetImage()->variants[0].image), PixelsOf(image.GetImage()->variants[0].image));
    EXPECT_EQ(pLoaded->GetImage()->variants[0].mask, nullptr);
    pLoaded->Release();
}

TEST_F(GraphicImageTest, AnObjectWithoutImageAndTheOlderFormLoadWithoutPicture)
{
    WGraphicImage empty(nullptr, {1, 9, 9, 1});
    Bytes bytes = Stored(empty);
    WGraphicImage* pLoaded = Reload(bytes);
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->GetImage(), nullptr);
    pLoaded->Release();
    // The older form: schema 1 in the class record and no picture lengths after the bounds.
    const Bytes name = Text("WGraphicImage");
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    const size_t nSchema = static_cast<size_t>(at - bytes.begin()) - 4;
    ASSERT_EQ(bytes[nSchema], 2);
    bytes[nSchema] = 1;
    bytes.resize(bytes.size() - 8);
    pLoaded = Reload(bytes);
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->GetImage(), nullptr);
    ExpectRect(BoundsOf(*pLoaded), {1, 9, 9, 1});
    pLoaded->Draw(nullptr, nullptr, nullptr, nullptr);
    pLoaded->Release();
}

TEST_F(GraphicImageTest, DamagedPicturesAreRefused)
{
    Paint(m_pImage);
    Mask(m_pImage);
    WGraphicImage image(m_pImage, {0, 4, 4, 0});
    const Bytes good = Stored(image);
    // The pixel stream's length is the word before its signature "RI".
    const Bytes signature = Text("RI");
    const size_t nLength =
        static_cast<size_t>(std::search(good.begin(), good.end(), signature.begin(), signature.end()) - good.begin()) - 4;
    auto lengthAt = [&](const Bytes& bytes, size_t at) {
        return LONG(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    const LONG nPixels = lengthAt(good, nLength);
    ASSERT_GT(nPixels, 82);
    const size_t nMaskLength = nLength + 4 + static_cast<size_t>(nPixels);
    auto withWord = [&](size_t at, LONG value) {
        Bytes bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<BYTE>(static_cast<DWORD>(value) >> (8 * i));
        return bytes;
    };
    Bytes widerStream = good;
    // The image header's width (stream byte 14 + 8) no longer matches its rows.
    widerStream[nLength + 4 + 14 + 8] = 200;
    Bytes maskOnly = withWord(nLength, 0);
    maskOnly.erase(maskOnly.begin() + static_cast<long>(nLength) + 4, maskOnly.begin() + static_cast<long>(nMaskLength));
    // The mask stream of a 2 by 2 picture in place of the 4 by 3 one.
    Bytes otherMask;
    {
        UdxImage* pSmall = UdxCreateImage(IMG_TYPE_RGB, nullptr, 2, 2, 0, 0);
        Mask(pSmall);
        WGraphicImage small(pSmall, {0, 4, 4, 0});
        UdxReleaseImage(pSmall);
        const Bytes smallBytes = Stored(small);
        const size_t nSmallMask = nLength + 4 + static_cast<size_t>(lengthAt(smallBytes, nLength));
        otherMask = Bytes(good.begin(), good.begin() + static_cast<long>(nMaskLength));
        otherMask.insert(otherMask.end(), smallBytes.begin() + static_cast<long>(nSmallMask), smallBytes.end());
    }
    struct Case {
        const char* name;
        Bytes bytes;
        int cause;
    };
    const Case cases[] = {
        {"a negative length", withWord(nLength, -4), CArchiveException::badSchema},
        {"a length beyond the archive", withWord(nLength, nPixels + 1000), CArchiveException::endOfFile},
        {"a length beyond the limit", withWord(nLength, WGraphicImage::kMaxStreamBytes + 1), CArchiveException::badSchema},
        {"a stream whose header does not fit its bytes", widerStream, CArchiveException::badSchema},
        {"a mask without a picture", maskOnly, CArchiveException::badSchema},
        {"a mask of another size", otherMask, CArchiveException::badSchema},
        {"a cut archive", Bytes(good.begin(), good.end() - 10), CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadCause(c.bytes, [](CArchive& ar) {
                      CObject* pRead = nullptr;
                      ar >> pRead;
                      delete pRead;
                  }),
                  c.cause)
            << c.name;
}

} // namespace
