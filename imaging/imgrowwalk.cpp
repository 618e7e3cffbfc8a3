// The row context and the same-size row walk of the two-image operations.
#include "imaging/imgrowwalk.h"

#include "imaging/imgimage.h"
#include "imaging/imgprogress.h"

namespace {

bool hasSpanRows(const ImgImage* image)
{
    return image->spanMask != nullptr && image->spanMask->rows != nullptr;
}

// A row that selects nothing: stands for rows beyond the mask or behind a broken size.
const BYTE kEmptySpanRow[4] = {4, 0, 0, 0};

// The row at row when its own size keeps it inside the mask's block, else the empty row.
const BYTE* checkedSpanRow(const ImgSpanMask* mask, const BYTE* row)
{
    const BYTE* end = mask->rows + mask->size;
    if (row == kEmptySpanRow || row < mask->rows || end - row < 4)
        return kEmptySpanRow;
    DWORD size = platform::LeGet32(row);
    return size >= 4 && size <= static_cast<DWORD>(end - row) ? row : kEmptySpanRow;
}

// Row y of the mask, found by stepping over the rows' sizes within the block.
const BYTE* spanRowAt(const ImgSpanMask* mask, LONG y)
{
    if (y < 0 || y >= mask->height)
        return kEmptySpanRow;
    const BYTE* row = checkedSpanRow(mask, mask->rows);
    for (LONG i = 0; i < y && row != kEmptySpanRow; ++i)
        row = checkedSpanRow(mask, row + platform::LeGet32(row));
    return row;
}

const BYTE* nextSpanRow(const ImgSpanMask* mask, const BYTE* row)
{
    return row == kEmptySpanRow ? row : checkedSpanRow(mask, row + platform::LeGet32(row));
}

// One side of the operation: its row pointer, bit number, span row and mask pointer.
template <typename Byte>
void initSide(const ImgImage* image, const ImgRect* rect, bool useSpan, bool usePlane, Byte** row, LONG* bit,
              const BYTE** spanRow, LONG* spanX, Byte** mask)
{
    *row = ImgPixelAddress(image, rect->left, rect->bottom);
    *bit = image->bitsPerPixel == 1 ? rect->left & 7 : 0;
    if (useSpan && hasSpanRows(image)) {
        *spanRow = spanRowAt(image->spanMask, rect->bottom);
        *spanX = rect->left;
    }
    const ImgMaskPlane* plane = image->mask;
    if (usePlane && plane != nullptr && plane->bytes != nullptr)
        *mask = plane->bytes + static_cast<ptrdiff_t>(rect->bottom) * plane->stride + rect->left;
}

} // namespace

void ImgInitOpRowContext(ImgOpRowContext* row, const ImgPaintContext* context, ImgRowPointers* pointers,
                         ImgImage* destination, const ImgRect* destinationRect, const ImgImage* source,
                         const ImgRect* sourceRect, LONG maskFlags, ImgKernelChooser kernelFor)
{
    *row = ImgOpRowContext{};
    *pointers = ImgRowPointers{};
    if (destination != nullptr) {
        row->dstTable = destination->colorTable;
        row->dstBits = destination->bitsPerPixel;
        row->count = destinationRect->right >= destinationRect->left ? destinationRect->right - destinationRect->left + 1 : 0;
        initSide(destination, destinationRect, (maskFlags & 1) != 0, (maskFlags & 8) != 0, &pointers->dst, &row->dstBit,
                 &pointers->dstSpan, &row->dstSpanX, &pointers->dstMask);
    }
    if (source != nullptr) {
        row->srcTable = source->colorTable;
        row->srcBits = source->bitsPerPixel;
        initSide(source, sourceRect, (maskFlags & 2) != 0, (maskFlags & 4) != 0, &pointers->src, &row->srcBit,
                 &pointers->srcSpan, &row->srcSpanX, &pointers->srcMask);
    }
    row->blendCode = context != nullptr ? context->blendCode : 0;
    row->opacity = context != nullptr ? context->opacity : 255;
    if (kernelFor != nullptr && destination != nullptr) {
        int masks = (pointers->dstMask != nullptr) + (pointers->srcMask != nullptr);
        row->kernel = kernelFor(destination, source != nullptr ? source : destination,
                                source != nullptr ? masks : (pointers->dstMask != nullptr), row->opacity);
    }
}

BOOL ImgWalkRowsSameSize(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                         const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags, ImgKernelChooser kernelFor,
                         ImgRowCallback callback)
{
    ImgOpRowContext row;
    ImgRowPointers p;
    ImgInitOpRowContext(&row, context, &p, destination, destinationRect, source, sourceRect, maskFlags, kernelFor);
    const LONG rows = destinationRect->top - destinationRect->bottom + 1;
    if (rows <= 0)
        return TRUE;
    ImgProgress progress;
    ImgProgressInit(&progress, context, rows);
    const bool stopOnFailure = progress.context != nullptr;
    BOOL result = TRUE;
    for (LONG i = 0; i < rows; ++i) {
        if (!ImgProgressStep(&progress))
            return FALSE;
        if (!callback(&row, p.dst, p.dstSpan, p.dstMask, p.src, p.srcSpan, p.srcMask)) {
            result = FALSE;
            if (stopOnFailure)
                return FALSE;
        }
        ImgNextRowPointers(&p, destination, source);
    }
    return result;
}

void ImgNextRowPointers(ImgRowPointers* p, const ImgImage* destination, const ImgImage* source)
{
    if (destination != nullptr) {
        p->dst += destination->rowBytes;
        if (p->dstSpan != nullptr)
            p->dstSpan = nextSpanRow(destination->spanMask, p->dstSpan);
        if (p->dstMask != nullptr)
            p->dstMask += destination->mask->stride;
    }
    if (source != nullptr) {
        p->src += source->rowBytes;
        if (p->srcSpan != nullptr)
            p->srcSpan = nextSpanRow(source->spanMask, p->srcSpan);
        if (p->srcMask != nullptr)
            p->srcMask += source->mask->stride;
    }
}
