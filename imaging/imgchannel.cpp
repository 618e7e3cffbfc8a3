#include "imaging/imgchannel.h"

#include "imaging/imgconvert.h"
#include "imaging/imgimage.h"
#include "imaging/imgprogress.h"

#include <cstddef>

namespace {

// Bytes a pixel of a colour image that may give or take a channel; 0 for other types.
LONG colourPixelBytes(const ImgImage* image)
{
    if (image == nullptr || image->pixels == nullptr)
        return 0;
    return image->type == IMG_TYPE_RGB ? 3 : image->type == IMG_TYPE_QUAD ? 4 : 0;
}

// The checks both copies share: a grey image, a colour image, a channel inside its pixel and
// two rectangles inside their images (origins not below 0 either, so no pixel outside is read
// or written).
bool channelCopyValid(const ImgImage* grey, LONG gx, LONG gy, const ImgImage* colour, LONG cx, LONG cy, LONG width,
                      LONG height, LONG channel)
{
    LONG bytes = colourPixelBytes(colour);
    if (grey == nullptr || grey->type != IMG_TYPE_GREY || grey->pixels == nullptr || bytes == 0 || channel < 0 ||
        channel >= bytes)
        return false;
    return ImgCheckConvertRects(grey, gx, gy, colour, cx, cy, width, height) != FALSE;
}

template <typename Copy>
BOOL copyRows(ImgPaintContext* context, LONG height, Copy copyRow)
{
    ImgProgress progress;
    ImgProgressInit(&progress, context, height);
    for (LONG row = 0; row < height; ++row) {
        if (!ImgProgressStep(&progress))
            return FALSE;
        copyRow(row);
    }
    return TRUE;
}

} // namespace

BOOL ImgCopyChannelToGrey(ImgPaintContext* context, ImgImage* grey, LONG dx, LONG dy, LONG width, LONG height,
                          const ImgImage* colour, LONG sx, LONG sy, LONG channel)
{
    const LONG bytes = colour->type == IMG_TYPE_QUAD ? 4 : 3;
    const BYTE invert = colour->type == IMG_TYPE_QUAD ? 255 : 0;
    return copyRows(context, height, [&](LONG row) {
        BYTE* to = ImgPixelAddress(grey, dx, dy + row);
        const BYTE* from = ImgPixelAddress(colour, sx, sy + row) + channel;
        for (LONG i = 0; i < width; ++i, from += bytes)
            to[i] = static_cast<BYTE>(*from ^ invert);
    });
}

BOOL ImgCopyGreyToChannel(ImgPaintContext* context, ImgImage* colour, LONG dx, LONG dy, LONG width, LONG height,
                          const BYTE* grey, LONG greyStride, LONG sx, LONG sy, LONG channel)
{
    const LONG bytes = colour->type == IMG_TYPE_QUAD ? 4 : 3;
    const BYTE invert = colour->type == IMG_TYPE_QUAD ? 255 : 0;
    return copyRows(context, height, [&](LONG row) {
        BYTE* to = ImgPixelAddress(colour, dx, dy + row) + channel;
        const BYTE* from = grey + static_cast<ptrdiff_t>(sy + row) * greyStride + sx;
        for (LONG i = 0; i < width; ++i, to += bytes)
            *to = static_cast<BYTE>(from[i] ^ invert);
    });
}

BOOL ImgCopyGreyImageToChannel(ImgPaintContext* context, ImgImage* colour, LONG dx, LONG dy, LONG width,
                               LONG height, const ImgImage* grey, LONG sx, LONG sy, LONG channel)
{
    return ImgCopyGreyToChannel(context, colour, dx, dy, width, height, grey->pixels, grey->rowBytes, sx, sy,
                                channel);
}

BOOL ImgExtractChannel(ImgPaintContext* context, ImgImage* grey, LONG dx, LONG dy, LONG width, LONG height,
                       const ImgImage* source, LONG sx, LONG sy, LONG channel)
{
    if (!channelCopyValid(grey, dx, dy, source, sx, sy, width, height, channel))
        return FALSE;
    return ImgCopyChannelToGrey(context, grey, dx, dy, width, height, source, sx, sy, channel);
}

BOOL ImgInsertChannel(ImgPaintContext* context, ImgImage* target, LONG tx, LONG ty, LONG width, LONG height,
                      const ImgImage* grey, LONG gx, LONG gy, LONG channel)
{
    if (!channelCopyValid(grey, gx, gy, target, tx, ty, width, height, channel))
        return FALSE;
    return ImgCopyGreyImageToChannel(context, target, tx, ty, width, height, grey, gx, gy, channel);
}
