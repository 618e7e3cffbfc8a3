// Image to pattern: scaled into a working image, turned top row first and copied into a one-bit
// pattern block, whose rows then coincide with the engine's 32-bit padded rows.
#include "fills/patternimage.h"

#include "fills/fillrecords.h"
#include "fills/patternfile.h"
#include "fills/vecpat.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "imaging/imgconvert.h"
#include "imaging/imgimage.h"
#include "imaging/imgoperation.h"
#include "imaging/imgpaintcontext.h"
#include "imaging/imgtypes.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <string>

namespace {

constexpr LONG kPatSideStep = 32;
constexpr LONG kPatMaxSide = 256;
constexpr DWORD kPatDitherNearest = 1;
constexpr DWORD kPatInterpolate = 1;
// The message about a picture that cannot become a pattern, and its caption (the two-colour
// pattern dialog's title).
constexpr UINT kImportFailedText = 22582;
constexpr UINT kImportCaption = 22562;

LONG patternSide(LONG side)
{
    if (side >= kPatMaxSide)
        return kPatMaxSide;
    return (side + kPatSideStep - 1) / kPatSideStep * kPatSideStep;
}

ImgImage* workingImage(ImgPaintContext* context, const ImgImage* source, LONG width, LONG height)
{
    if (source->type != IMG_TYPE_PALETTED)
        return ImgCreateImageOfSize(source, width, height);
    ImgSetDitherMode(context, kPatDitherNearest);
    return ImgCreatePaletted(source->colorTable, width, height, 8, 1, source->xResolution, source->yResolution);
}

// The black and white pattern of the image, or 0.
MemHandle patternOfImage(ImgPaintContext* context, const ImgImage* image)
{
    LONG width = patternSide(image->width);
    LONG height = patternSide(image->height);
    ImgImage* work = workingImage(context, image, width, height);
    if (!work)
        return 0;
    ImgSetResampleMode(context, kPatInterpolate);
    bool ok = ImgApplyOperation(context, work, 0, 0, width, height, image, 0, 0, image->width, image->height,
                                IMG_OP_PASTE) != FALSE;
    // The engine keeps the bottom row first; the pattern wants the top row first.
    ImgSetDitherMode(context, kPatDitherNearest);
    ok = ok && ImgApplyOperation(context, work, 0, 0, width, height, work, 0, 0, width, height, IMG_OP_FLIP);
    MemHandle block = ok ? PatternCreate(width, height, nullptr) : 0;
    if (block && !ImgPastePackedDib(context, MemLock(block, 0), work)) {
        MemFree(block);
        block = 0;
    }
    ImgDestroy(work);
    return block;
}

} // namespace

int PatImageToPattern(const ImgImage* image, MemHandle* out)
{
    if (!out)
        return -1;
    *out = 0;
    if (!image || image->width < 1 || image->height < 1)
        return -1;
    UiBeginBusyCursor();
    ImgPaintContext* context = ImgCreatePaintContext();
    MemHandle block = context ? patternOfImage(context, image) : 0;
    ImgDestroyPaintContext(context);
    int index = block ? PatFileAdd(block) : -1;
    if (block)
        MemFree(block);
    if (index >= 0)
        *out = PatFileLoad(index);
    UiEndBusyCursor();
    return *out ? index : -1;
}

int PatImportImageFile(HWND owner, FillTwoColorPattern* record)
{
    std::string file;
    if (!record || !VecPatChooseFile(owner, &file))
        return -1;
    return PatImportImage(owner, record, file.c_str());
}

int PatImportImage(HWND owner, FillTwoColorPattern* record, LPCSTR fileName)
{
    ImgImage* image = nullptr;
    MemHandle block = 0;
    const int index =
        record && VecPatImport(VecPatImportImage, nullptr, fileName, &image) ? PatImageToPattern(image, &block) : -1;
    if (image)
        ImgDestroy(image);
    if (index < 0 || !block) {
        const std::string text = ResLoadString(kImportFailedText);
        const std::string caption = ResLoadString(kImportCaption);
        MessageBox(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
        return -1;
    }
    // The block is shared through the intern list, as every pattern of a record is.
    record->pattern = PatFileIntern(block);
    return index;
}
