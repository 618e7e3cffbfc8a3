#include "fills/tileimage.h"

#include "fills/texture_internal.h"
#include "foundation/tmp.h"
#include "imaging/imgimage.h"
#include "udx/udximage.h"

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
