#include "graphics/graphicimage.h"

#include "graphics/affinematrix.h"
#include "imaging/imgimage.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "players/zmf/zmfrecorder.h"
#include "udx/udximage.h"

#include <vector>

// Schema 1 kept only the bounds; schema 2 adds the picture.
IMPLEMENT_SERIAL(WGraphicImage, WGraphicObject, VERSIONABLE_SCHEMA | 2)

namespace {

// The bounds' two corners, (left, top) and (right, bottom).
void cornersOf(const WorldRect& bounds, POINT* pCorners)
{
    pCorners[0] = POINT{bounds.left, bounds.top};
    pCorners[1] = POINT{bounds.right, bounds.bottom};
}

constexpr UINT kSchemaWithPicture = 2;

// One image stream: its length, then its bytes; a length of 0 for no image.
void storeStream(CArchive& ar, const ImgImage* pImage)
{
    std::vector<uint8_t> bytes;
    if (pImage && !ZmfImageStream(pImage, &bytes))
        AfxThrowArchiveException(CArchiveException::generic);
    if (bytes.size() > static_cast<size_t>(WGraphicImage::kMaxStreamBytes))
        AfxThrowArchiveException(CArchiveException::generic);
    ar << static_cast<LONG>(bytes.size());
    if (!bytes.empty())
        ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

// Owns an image read from a stream.
struct ReadImage {
    ImgImage* image = nullptr;
    ~ReadImage() { ImgDestroy(image); }
};

// Reads one stream of storeStream; null for a length of 0. The length is checked against the
// archive before the buffer is made, and the stream against its own headers.
ImgImage* loadStream(CArchive& ar)
{
    LONG nBytes = 0;
    ar >> nBytes;
    if (nBytes == 0)
        return nullptr;
    if (nBytes < 0 || nBytes > WGraphicImage::kMaxStreamBytes)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar.EnsureAvailable(static_cast<ULONGLONG>(nBytes));
    std::vector<char> bytes(static_cast<size_t>(nBytes));
    if (ar.Read(bytes.data(), static_cast<UINT>(nBytes)) != static_cast<UINT>(nBytes))
        AfxThrowArchiveException(CArchiveException::endOfFile);
    ImgImage* pImage = ZmfImageFromStream(bytes.data(), bytes.size(), nullptr);
    if (!pImage)
        AfxThrowArchiveException(CArchiveException::badSchema);
    return pImage;
}

} // namespace

WGraphicImage::WGraphicImage(UdxImage* pImage, const WorldRect& rect) : m_pImage(UdxAddRefImage(pImage))
{
    SetBounds(rect);
}

WGraphicImage::~WGraphicImage()
{
    if (m_pImage)
        UdxReleaseImage(m_pImage);
}

WGraphicObject* WGraphicImage::Clone() const
{
    WorldRect bounds;
    GetBounds(&bounds);
    return new WGraphicImage(m_pImage, bounds);
}

void WGraphicImage::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WGraphicObject::Serialize(ar);
        const UdxImageVariant* pMaster = m_pImage && !m_pImage->variants.empty() ? &m_pImage->variants[0] : nullptr;
        storeStream(ar, pMaster && pMaster->image ? pMaster->image->image : nullptr);
        storeStream(ar, pMaster && pMaster->mask ? pMaster->mask->image : nullptr);
        return;
    }
    const UINT nSchema = ar.GetObjectSchema();
    WGraphicObject::Serialize(ar);
    if (nSchema < kSchemaWithPicture || nSchema == static_cast<UINT>(-1))
        return;
    ReadImage pixels, mask;
    pixels.image = loadStream(ar);
    mask.image = loadStream(ar);
    if (!pixels.image) {
        if (mask.image)
            AfxThrowArchiveException(CArchiveException::badSchema);
        return;
    }
    if (mask.image && (mask.image->width != pixels.image->width || mask.image->height != pixels.image->height))
        AfxThrowArchiveException(CArchiveException::badSchema);
    UdxImage* pImage = UdxCreateImageCopy(pixels.image);
    if (!pImage)
        AfxThrowMemoryException();
    if (mask.image) {
        UdxImage* pMask = UdxCreateImageCopy(mask.image);
        const int bMasked = pMask && UdxSetImageMask(pImage, pMask);
        UdxReleaseImage(pMask);
        if (!bMasked) {
            UdxReleaseImage(pImage);
            AfxThrowMemoryException();
        }
    }
    if (m_pImage)
        UdxReleaseImage(m_pImage);
    m_pImage = pImage;
}

int WGraphicImage::Transform(const WAffineMatrix& matrix)
{
    if (!matrix.IsAxisAligned())
        return 0;
    WorldRect bounds;
    GetBounds(&bounds);
    POINT corners[2];
    cornersOf(bounds, corners);
    matrix.TransformPoints(corners, 2);
    SetBounds(WorldRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y});
    return 1;
}

void WGraphicImage::Draw(WUdxHead* pContext, const WAffineMatrix* pMatrix, const FillRecord*, const OutlineRecord*)
{
    if (!m_pImage || !pContext)
        return;
    WorldRect bounds;
    GetBounds(&bounds);
    POINT corners[2];
    cornersOf(bounds, corners);
    if (pMatrix)
        pMatrix->TransformPoints(corners, 2);
    UdxDrawImage(pContext, m_pImage, corners);
}
