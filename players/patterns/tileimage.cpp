#include "fills/tileimage.h"

#include "fills/fillarchive_internal.h"
#include "fills/texture_internal.h"
#include "foundation/tmp.h"
#include "imaging/imgimage.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "players/zmf/zmfrecorder.h"
#include "udx/udximage.h"

#include <memory>
#include <vector>

namespace {

using ImagePtr = std::unique_ptr<ImgImage, BOOL (*)(ImgImage*)>;

// The image engine's stream of the image: u32 size and the bytes. A stream that cannot be made
// fails the store.
void storeImage(CArchive& ar, const ImgImage* image)
{
    std::vector<uint8_t> bytes;
    if (!ZmfImageStream(image, &bytes) || bytes.size() > 0x7FFFFFFF)
        FillThrowDamaged();
    const DWORD size = static_cast<DWORD>(bytes.size());
    ar << size;
    ar.Write(bytes.data(), size);
}

// Reads what storeImage wrote: null for size 0; the stream must be one whole image.
ImagePtr loadImage(CArchive& ar)
{
    DWORD size = 0;
    ar >> size;
    if (size == 0)
        return ImagePtr(nullptr, ImgDestroy);
    if (size > 0x7FFFFFFF)
        FillThrowDamaged();
    ar.EnsureAvailable(size);
    std::vector<char> bytes(size);
    FillReadExact(ar, bytes.data(), size);
    size_t used = 0;
    ImagePtr image(ZmfImageFromStream(bytes.data(), size, &used), ImgDestroy);
    if (!image || used != size)
        FillThrowDamaged();
    return image;
}

} // namespace

DWORD FillTileImageRegister(const ImgImage* image)
{
    return image ? FillTileImageAdopt(UdxCreateImageCopy(image)) : 0;
}

DWORD FillTileImageAdopt(UdxImage* shared)
{
    if (!shared)
        return 0;
    // The block's first reference owns the image's first use.
    const int id = TmpRegisterObject(0, shared, static_cast<LONG>(sizeof(UdxImage)));
    if (!id || !TmpSetUserValue(id, FillTileImageMark)) {
        if (id)
            TmpRelease(id);
        UdxReleaseImage(shared);
        return 0;
    }
    return static_cast<DWORD>(id);
}

DWORD FillTileImageRenderTexture(TextureRecord* texture, LONG width, LONG height)
{
    // The library files are found once the custom folder is known.
    if (TxrStylesFile().empty())
        (void)TxrBuildPaths();
    ImgImage* rendered = texture ? TxrRenderTile(texture, width, height) : nullptr;
    if (!rendered)
        return 0;
    const DWORD id = FillTileImageRegister(rendered);
    ImgDestroy(rendered);
    return id;
}

UdxImage* FillTileImageGet(DWORD id)
{
    int mark = 0;
    if (!id || !TmpGetUserValue(static_cast<int>(id), &mark) || mark != FillTileImageMark)
        return nullptr;
    LONG offset = 0;
    int stream = 0;
    void* opened = TmpOpenEx(static_cast<int>(id), 0, &offset, &stream);
    if (opened && stream) {
        // A file block with the mark is not one of ours.
        TmpClose(static_cast<HMMIO>(opened));
        return nullptr;
    }
    return static_cast<UdxImage*>(opened);
}

DWORD FillTileImageAddRef(DWORD id)
{
    if (!id || !TmpAddRef(static_cast<int>(id)))
        return 0;
    if (UdxImage* image = FillTileImageGet(id))
        UdxAddRefImage(image);
    return id;
}

void FillTileImageRelease(DWORD id)
{
    if (UdxImage* image = FillTileImageGet(id))
        UdxReleaseImage(image);
    if (id)
        TmpRelease(static_cast<int>(id));
}

void FillTileImageStore(CArchive& ar, DWORD id)
{
    UdxImage* image = FillTileImageGet(id);
    if (!image || image->variants.empty()) {
        ar << static_cast<DWORD>(0);
        return;
    }
    const UdxImageVariant& master = image->variants.front();
    storeImage(ar, master.image->image);
    if (master.mask)
        storeImage(ar, master.mask->image);
    else
        ar << static_cast<DWORD>(0);
}

DWORD FillTileImageLoad(CArchive& ar)
{
    ImagePtr pixels = loadImage(ar);
    if (!pixels)
        return 0;
    ImagePtr mask = loadImage(ar);
    if (mask && (mask->type != IMG_TYPE_BIT || mask->width != pixels->width || mask->height != pixels->height))
        FillThrowDamaged();
    UdxImage* shared = UdxCreateImageCopy(pixels.get());
    if (!shared)
        AfxThrowMemoryException();
    if (mask) {
        MappedImage* wrapped = ImgWrapImageAsMapped(mask.get());
        const bool masked = wrapped && UdxApplyImageMask(shared, wrapped, nullptr);
        ImgFreeMappedImage(wrapped);
        if (!masked) {
            UdxReleaseImage(shared);
            AfxThrowMemoryException();
        }
    }
    const DWORD id = FillTileImageAdopt(shared);
    if (!id)
        AfxThrowMemoryException();
    return id;
}
