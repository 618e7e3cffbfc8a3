#include "imaging/imgpaste.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"

namespace {

// A mask plane that covers the image, or NULL.
const ImgMaskPlane* planeOf(const ImgImage* image)
{
    const ImgMaskPlane* plane = image->mask;
    if (plane == nullptr || plane->bytes == nullptr || plane->width < image->width || plane->height < image->height)
        return nullptr;
    return plane;
}

bool hasSpanRows(const ImgImage* image)
{
    return image->spanMask != nullptr && image->spanMask->rows != nullptr;
}

// The paste family: the masks of the flags that the images have take part (a plane that does
// not cover its image fails the paste rather than be read past its end).
BOOL pasteWithMasks(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                    const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags)
{
    if (destination == nullptr || source == nullptr || destinationRect == nullptr || sourceRect == nullptr)
        return FALSE;
    if ((maskFlags & IMG_MASK_SOURCE_PLANE) != 0 && source->mask != nullptr && planeOf(source) == nullptr)
        return FALSE;
    if ((maskFlags & IMG_MASK_DEST_PLANE) != 0 && destination->mask != nullptr && planeOf(destination) == nullptr)
        return FALSE;
    // The pair's row walk; a scaled one refuses to clip or weight by the source's masks.
    ImgRowWalk walk = ImgRowWalkFor(destination, source);
    if (walk == nullptr)
        return FALSE;
    return walk(context, destination, destinationRect, source, sourceRect, maskFlags, ImgChoosePasteKernel,
                ImgPasteRowCallback, ImgPasteRowCallback);
}

} // namespace

bool ImgPairSupported(ImgPixelFormat destination, ImgPixelFormat source)
{
    auto common = [](ImgPixelFormat f) {
        return f == ImgPixelFormat::Rgb || f == ImgPixelFormat::Grey || f == ImgPixelFormat::Bit ||
               f == ImgPixelFormat::Pal8;
    };
    if (destination == ImgPixelFormat::Quad || source == ImgPixelFormat::Quad)
        return destination == source;
    return common(destination) && common(source);
}

LONG ImgScaledRowCount(LONG s, LONG d, LONG i)
{
    if (s < 1 || d < 1 || i < 0 || i >= s)
        return 0;
    if (d >= s) {
        // The first destination row of source row k: k D / S, raised by one when the division
        // leaves a remainder r with 2 r >= k.
        auto first = [s, d](int64_t k) {
            int64_t q = k * d / s, r = k * d % s;
            return q + (r != 0 && 2 * r >= k ? 1 : 0);
        };
        return static_cast<LONG>(first(int64_t{i} + 1) - first(i));
    }
    if (d == 1)
        return i == 0 ? 1 : 0;
    // Source row i is shown when some destination row j has j (s - 1) / (d - 1) == i.
    int64_t j = (int64_t{i} * (d - 1) + (s - 2)) / (s - 1);
    return j < d && j * (s - 1) / (d - 1) == i ? 1 : 0;
}

BOOL ImgPasteRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                  const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags)
{
    // Line art reduced by a whole factor into grey becomes grey levels rather than dropped bits.
    if (ImgReduceBilevelToGrey(destination, destinationRect, source, sourceRect))
        return TRUE;
    return pasteWithMasks(context, destination, destinationRect, source, sourceRect, maskFlags & IMG_MASK_DEST_SPAN);
}

BOOL ImgPasteMasked(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                    const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags)
{
    if (destination == nullptr || destination->mask == nullptr)
        return FALSE;
    return pasteWithMasks(context, destination, destinationRect, source, sourceRect,
                          maskFlags & (IMG_MASK_DEST_SPAN | IMG_MASK_DEST_PLANE));
}

BOOL ImgPasteSelected(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                      const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags)
{
    if (destination == nullptr || source == nullptr || !hasSpanRows(source))
        return FALSE;
    if (destination->mask == nullptr)
        maskFlags &= ~IMG_MASK_DEST_PLANE;
    return pasteWithMasks(context, destination, destinationRect, source, sourceRect,
                          maskFlags & (IMG_MASK_DEST_SPAN | IMG_MASK_SOURCE_SPAN | IMG_MASK_DEST_PLANE));
}

BOOL ImgPasteWithSourceMask(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                            const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags)
{
    if (destination == nullptr || source == nullptr || source->mask == nullptr)
        return FALSE;
    if (destination->mask == nullptr)
        maskFlags &= ~IMG_MASK_DEST_PLANE;
    if (!hasSpanRows(source))
        maskFlags &= ~IMG_MASK_SOURCE_SPAN;
    return pasteWithMasks(context, destination, destinationRect, source, sourceRect, maskFlags);
}
