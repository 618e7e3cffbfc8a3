#include "filters/fltcolormask.h"

#include "colour/colour.h"
#include "controls/maskfromindex.h"
#include "imaging/imgimage.h"
#include "imaging/imgpixelpaint.h"
#include "imaging/imgprogress.h"

#include <cstring>
#include <vector>

namespace {

// The colour as the bytes a pixel of the image holds.
void toImageBytes(ColorValue* colour, const ImgImage* image)
{
    ColorValue converted{};
    if (image->type == IMG_TYPE_PALETTED) {
        if (colour->model == IMG_MODEL_INDEX && image->colorTable) {
            WORD index = 0;
            memcpy(&index, colour->comp, sizeof index);
            if (index < image->colorTable->count) {
                const BYTE* entry = ImgTableEntries(image->colorTable) + 3 * index;
                converted.model = ClrModelRGB;
                memcpy(converted.comp, entry, 3);
                *colour = converted;
            }
            return;
        }
        ClrConvertColor(&converted, ClrModelRGB, colour);
    } else {
        ImgColorToImageModel(&converted, image, colour);
    }
    *colour = converted;
}

bool inRange(const BYTE* pixel, int channels, const ColorValue& low, const ColorValue& high)
{
    for (int c = 0; c < channels; ++c)
        if (pixel[c] < low.comp[c] || pixel[c] > high.comp[c]) return false;
    return true;
}

// Marks the pixels of colour images channel by channel; false when progress stops.
bool maskColourPixels(ImgPaintContext* paint, ImgImage* mask, const ImgImage* image, int channels,
                      const ColorValue* lows, const ColorValue* highs, LONG count, LONG set)
{
    ImgProgress progress;
    ImgProgressInit(&progress, paint, image->height);
    for (LONG y = 0; y < image->height; ++y) {
        const BYTE* row = image->pixels + static_cast<size_t>(y) * image->rowBytes;
        BYTE* maskRow = mask->pixels + static_cast<size_t>(y) * mask->rowBytes;
        for (LONG x = 0; x < image->width; ++x) {
            for (LONG i = 0; i < count; ++i) {
                if (!inRange(row + x * channels, channels, lows[i], highs[i])) continue;
                const BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
                if (set)
                    maskRow[x >> 3] |= bit;
                else
                    maskRow[x >> 3] &= static_cast<BYTE>(~bit);
                break;
            }
        }
        if (!ImgProgressStep(&progress)) return false;
    }
    return true;
}

} // namespace

ImgImage* FltMakeColorRangeMask(ImgPaintContext* paint, const ImgImage* image, ColorValue* lows, ColorValue* highs,
                                LONG count, LONG set)
{
    if (!image || !image->pixels || count < 0 || (count > 0 && (!lows || !highs))) return nullptr;
    for (LONG i = 0; i < count; ++i) {
        toImageBytes(&lows[i], image);
        toImageBytes(&highs[i], image);
    }
    ImgImage* mask = ImgCreate(IMG_TYPE_BIT, image->width, image->height, 0, 0);
    if (!mask) return nullptr;
    memset(mask->pixels, set ? 0 : 0xFF, static_cast<size_t>(mask->rowBytes) * mask->height);
    bool made = false;
    switch (image->type) {
    case IMG_TYPE_RGB:
        made = maskColourPixels(paint, mask, image, 3, lows, highs, count, set);
        break;
    case IMG_TYPE_QUAD:
        made = maskColourPixels(paint, mask, image, 4, lows, highs, count, set);
        break;
    case IMG_TYPE_GREY: {
        BYTE selection[256] = {};
        for (int v = 0; v < 256; ++v)
            for (LONG i = 0; i < count && !selection[v]; ++i)
                selection[v] = v >= lows[i].comp[0] && v <= highs[i].comp[0];
        made = MaskFromIndex8(paint, image->width, image->height, mask->pixels, mask->rowBytes, image->pixels,
                              image->rowBytes, selection, set != 0) != 0;
        break;
    }
    case IMG_TYPE_PALETTED: {
        if (!image->colorTable) break;
        std::vector<BYTE> selection(256, 0);
        const LONG entries = image->colorTable->count;
        const BYTE* table = ImgTableEntries(image->colorTable);
        for (LONG k = 0; k < entries && k < 256; ++k)
            for (LONG i = 0; i < count && !selection[k]; ++i)
                selection[k] = inRange(table + 3 * k, 3, lows[i], highs[i]);
        if (image->bitsPerPixel == 1)
            made = MaskFromIndex1(paint, mask, image, selection.data(), set != 0, entries < 2 ? entries : 2) != 0;
        else if (image->bitsPerPixel == 4)
            made = MaskFromIndex4(paint, image->width, image->height, mask->pixels, mask->rowBytes, image->pixels,
                                  image->rowBytes, selection.data(), set != 0) != 0;
        else if (image->bitsPerPixel == 8)
            made = MaskFromIndex8(paint, image->width, image->height, mask->pixels, mask->rowBytes, image->pixels,
                                  image->rowBytes, selection.data(), set != 0) != 0;
        break;
    }
    default:
        break;
    }
    if (!made) {
        ImgDestroy(mask);
        return nullptr;
    }
    return mask;
}
