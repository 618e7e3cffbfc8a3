#include "imaging/imgmask.h"

#include "imaging/imgimage.h"
#include "imaging/imgmemory.h"
#include "platform/system/littleendian.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int64_t kMaxMaskBytes = 0x7FFFFFFF;

} // namespace

ImgMaskPlane* ImgCreateMaskPlane(LONG width, LONG height)
{
    if (width < 0 || height < 0)
        return nullptr;
    int64_t stride = (static_cast<int64_t>(width) + 3) & ~int64_t{3};
    int64_t size = stride * height;
    if (stride > kMaxMaskBytes || size > kMaxMaskBytes)
        return nullptr;
    auto* plane = static_cast<ImgMaskPlane*>(ImgMemAlloc(sizeof(ImgMaskPlane) + static_cast<size_t>(size)));
    if (plane == nullptr)
        return nullptr;
    plane->width = width;
    plane->height = height;
    plane->stride = static_cast<LONG>(stride);
    plane->size = static_cast<LONG>(size);
    plane->bytes = reinterpret_cast<BYTE*>(plane + 1);
    return plane;
}

BOOL ImgDestroyMaskPlane(ImgMaskPlane* plane)
{
    ImgMemFree(plane);
    return TRUE;
}

ImgMaskPlane* ImgCopyMaskPlane(const ImgMaskPlane* plane)
{
    if (plane == nullptr)
        return nullptr;
    ImgMaskPlane* copy = ImgCreateMaskPlane(plane->width, plane->height);
    if (copy != nullptr && plane->bytes != nullptr)
        std::memcpy(copy->bytes, plane->bytes, static_cast<size_t>(copy->size));
    return copy;
}

ImgMaskPlane* ImgMaskPlaneFromImage(const ImgImage* image)
{
    if (image == nullptr || image->type != IMG_TYPE_GREY || image->pixels == nullptr || image->rowBytes < image->width)
        return nullptr;
    auto* plane = static_cast<ImgMaskPlane*>(ImgMemAlloc(sizeof(ImgMaskPlane) + image->pixelBytes));
    if (plane == nullptr)
        return nullptr;
    plane->width = image->width;
    plane->height = image->height;
    plane->stride = image->rowBytes;
    plane->size = static_cast<LONG>(image->pixelBytes);
    plane->bytes = reinterpret_cast<BYTE*>(plane + 1);
    std::memcpy(plane->bytes, image->pixels, image->pixelBytes);
    return plane;
}

BOOL ImgFillMaskPlane(ImgMaskPlane* plane, UINT value)
{
    if (plane == nullptr)
        return FALSE;
    std::memset(plane->bytes, static_cast<BYTE>(value), static_cast<size_t>(plane->size));
    return TRUE;
}

ImgImage* ImgWrapMaskPlane(ImgMaskPlane* plane)
{
    if (plane == nullptr)
        return nullptr;
    return ImgCreateOnBits(IMG_TYPE_GREY, plane->width, plane->height, 0, 0, plane->bytes);
}

ImgSpanMask* ImgCreateSpanMask(LONG width, LONG height)
{
    // The rows are counted in 16 bits where masks are walked, so taller masks are refused.
    if (width < 0 || height < 0 || height > 65535)
        return nullptr;
    auto* mask = static_cast<ImgSpanMask*>(ImgMemAlloc(sizeof(ImgSpanMask)));
    if (mask == nullptr)
        return nullptr;
    mask->width = width;
    mask->height = height;
    mask->size = 0;
    mask->rows = nullptr;
    (void)ImgClearSpanMask(mask);
    return mask;
}

BOOL ImgClearSpanMask(ImgSpanMask* mask)
{
    if (mask == nullptr)
        return FALSE;
    size_t size = static_cast<size_t>(mask->height) * 6;
    auto* rows = static_cast<BYTE*>(ImgMemAlloc(size));
    if (rows == nullptr)
        return FALSE;
    for (LONG y = 0; y < mask->height; ++y) {
        platform::LePut32(rows + 6 * y, 6);
        platform::LePut16(rows + 6 * y + 4, 0);
    }
    ImgMemFree(mask->rows);
    mask->rows = rows;
    mask->size = static_cast<DWORD>(size);
    return TRUE;
}

BOOL ImgDestroySpanMask(ImgSpanMask* mask)
{
    if (mask != nullptr) {
        ImgMemFree(mask->rows);
        ImgMemFree(mask);
    }
    return TRUE;
}

ImgSpanMask* ImgCopySpanMask(const ImgSpanMask* mask)
{
    if (mask == nullptr)
        return nullptr;
    auto* copy = static_cast<ImgSpanMask*>(ImgMemAlloc(sizeof(ImgSpanMask)));
    if (copy == nullptr)
        return nullptr;
    *copy = *mask;
    copy->rows = nullptr;
    if (mask->rows != nullptr) {
        copy->rows = static_cast<BYTE*>(ImgMemAlloc(mask->size));
        if (copy->rows == nullptr) {
            ImgMemFree(copy);
            return nullptr;
        }
        std::memcpy(copy->rows, mask->rows, mask->size);
    }
    return copy;
}

const BYTE* ImgSpanRowOf(const ImgSpanMask* mask, LONG y)
{
    if (mask == nullptr || mask->rows == nullptr || y < 0 || y >= mask->height)
        return nullptr;
    const BYTE* row = mask->rows;
    for (LONG i = 0; i < y; ++i)
        row += platform::LeGet32(row);
    return row;
}

BOOL ImgSpanRowContains(const BYTE* row, LONG x)
{
    if (row == nullptr || x < 0)
        return FALSE;
    DWORD size = platform::LeGet32(row);
    LONG start = 0;
    for (DWORD at = 4, entry = 0; at + 2 <= size; at += 2, ++entry) {
        LONG length = platform::LeGet16(row + at);
        if (x < start + length)
            return (entry & 1) != 0;
        start += length;
    }
    return FALSE;
}

BOOL ImgSpanMaskContains(const ImgSpanMask* mask, LONG x, LONG y)
{
    if (mask == nullptr)
        return FALSE;
    if (mask->rows == nullptr)
        return TRUE;
    return ImgSpanRowContains(ImgSpanRowOf(mask, y), x);
}
