#include "imaging/imgoperation.h"

#include "imaging/imgbitwise.h"
#include "imaging/imgclip.h"
#include "imaging/imgmirror.h"
#include "imaging/imgpaste.h"

namespace {

bool hasSpanRows(const ImgImage* image)
{
    return image != nullptr && image->spanMask != nullptr && image->spanMask->rows != nullptr;
}

} // namespace

LONG ImgAutoMaskFlags(const ImgImage* destination, const ImgImage* source)
{
    LONG flags = 0;
    if (hasSpanRows(destination))
        flags |= IMG_MASK_DEST_SPAN;
    if (hasSpanRows(source))
        flags |= IMG_MASK_SOURCE_SPAN;
    if (destination != nullptr && destination->mask != nullptr)
        flags |= IMG_MASK_DEST_PLANE;
    if (source != nullptr && source->mask != nullptr)
        flags |= IMG_MASK_SOURCE_PLANE;
    return flags;
}

BOOL ImgPasteAuto(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                  const ImgImage* source, const ImgRect* sourceRect)
{
    LONG flags = ImgAutoMaskFlags(destination, source);
    if ((flags & IMG_MASK_SOURCE_PLANE) != 0)
        return ImgPasteWithSourceMask(context, destination, destinationRect, source, sourceRect, flags);
    if ((flags & IMG_MASK_SOURCE_SPAN) != 0)
        return ImgPasteSelected(context, destination, destinationRect, source, sourceRect, flags);
    if ((flags & IMG_MASK_DEST_PLANE) != 0)
        return ImgPasteMasked(context, destination, destinationRect, source, sourceRect, flags);
    return ImgPasteRect(context, destination, destinationRect, source, sourceRect, flags);
}

BOOL ImgApplyOperation(ImgPaintContext* context, ImgImage* destination, LONG dx, LONG dy, LONG dWidth, LONG dHeight,
                       const ImgImage* source, LONG sx, LONG sy, LONG sWidth, LONG sHeight, LONG operation)
{
    if (operation < IMG_OP_PASTE || operation > IMG_OP_INVERT_SOURCE || destination == nullptr)
        return FALSE;
    if (operation == IMG_OP_INVERT || operation == IMG_OP_FLIP || operation == IMG_OP_MIRROR) {
        source = destination;
        sx = dx;
        sy = dy;
        sWidth = dWidth;
        sHeight = dHeight;
    }
    ImgRect d{}, s{};
    if (!ImgClipRects(destination, dx, dy, dWidth, dHeight, &d, source, sx, sy, sWidth, sHeight, &s))
        return FALSE;
    LONG flags = hasSpanRows(destination) ? IMG_MASK_DEST_SPAN : 0;
    switch (operation) {
    case IMG_OP_PASTE:
        return ImgPasteRect(context, destination, &d, source, &s, flags);
    case IMG_OP_AND:
        return ImgAndRect(context, destination, &d, source, &s, flags);
    case IMG_OP_OR:
        return ImgOrRect(context, destination, &d, source, &s, flags);
    case IMG_OP_XOR:
        return ImgXorRect(context, destination, &d, source, &s, flags);
    case IMG_OP_AND_NOT:
        return ImgAndNotRect(context, destination, &d, source, &s, flags);
    case IMG_OP_INVERT:
    case IMG_OP_INVERT_SOURCE:
        return ImgInvertRect(context, destination, &d, source, &s, flags);
    case IMG_OP_PASTE_MASKED:
        return ImgPasteMasked(context, destination, &d, source, &s, flags | IMG_MASK_DEST_PLANE);
    case IMG_OP_PASTE_SELECTED:
        return ImgPasteSelected(context, destination, &d, source, &s, flags | IMG_MASK_SOURCE_SPAN);
    case IMG_OP_PASTE_SELECTED_MASKED:
        return ImgPasteSelected(context, destination, &d, source, &s,
                                flags | IMG_MASK_SOURCE_SPAN | IMG_MASK_DEST_PLANE);
    case IMG_OP_PASTE_SOURCE_MASK:
        return ImgPasteWithSourceMask(context, destination, &d, source, &s, flags | IMG_MASK_SOURCE_PLANE);
    case IMG_OP_PASTE_SOURCE_MASK_SELECTED:
        return ImgPasteWithSourceMask(context, destination, &d, source, &s,
                                      flags | IMG_MASK_SOURCE_PLANE | IMG_MASK_SOURCE_SPAN);
    case IMG_OP_PASTE_SOURCE_MASK_MASKED:
        return ImgPasteWithSourceMask(context, destination, &d, source, &s,
                                      flags | IMG_MASK_SOURCE_PLANE | IMG_MASK_DEST_PLANE);
    case IMG_OP_PASTE_ALL_MASKS:
        return ImgPasteWithSourceMask(context, destination, &d, source, &s,
                                      flags | IMG_MASK_SOURCE_PLANE | IMG_MASK_SOURCE_SPAN | IMG_MASK_DEST_PLANE);
    case IMG_OP_PASTE_AUTO:
        return ImgPasteAuto(context, destination, &d, source, &s);
    case IMG_OP_FLIP:
        return ImgFlipRect(context, destination, &d);
    case IMG_OP_MIRROR:
        return ImgMirrorRect(context, destination, &d);
    default:
        return FALSE;
    }
}
