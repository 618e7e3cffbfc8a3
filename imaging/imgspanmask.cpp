// Span masks to and from 1-bit pixels, and combinations of two masks.
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "imaging/imgmemory.h"
#include "imaging/imgoperation.h"
#include "platform/system/littleendian.h"

#include <cstring>
#include <memory>

namespace {

constexpr LONG kMaxRun = 65528;
constexpr size_t kBlockStep = 4096;

// A growing row block of span rows.
class RowWriter {
public:
    explicit RowWriter(size_t initial) : m_block(static_cast<BYTE*>(ImgMemAlloc(initial))), m_size(initial) {}
    ~RowWriter() { ImgMemFree(m_block); }

    bool ok() const { return m_block != nullptr; }

    bool beginRow()
    {
        m_rowStart = m_used;
        return reserve(4) && (m_used += 4, true);
    }

    bool put(LONG run)
    {
        if (!reserve(2))
            return false;
        platform::LePut16(m_block + m_used, static_cast<WORD>(run));
        m_used += 2;
        return true;
    }

    void endRow() { platform::LePut32(m_block + m_rowStart, static_cast<DWORD>(m_used - m_rowStart)); }

    BYTE* release(size_t& size)
    {
        size = m_size;
        BYTE* block = m_block;
        m_block = nullptr;
        return block;
    }

private:
    bool reserve(size_t bytes)
    {
        while (m_used + bytes > m_size) {
            BYTE* grown = static_cast<BYTE*>(ImgMemRealloc(m_block, m_size + kBlockStep));
            if (grown == nullptr)
                return false;
            m_block = grown;
            m_size += kBlockStep;
        }
        return true;
    }

    BYTE* m_block;
    size_t m_size;
    size_t m_used = 0;
    size_t m_rowStart = 0;
};

bool bitAt(const BYTE* row, LONG x)
{
    return ((row[x / 8] >> (7 - x % 8)) & 1) != 0;
}

// Writes a run as entries of at most 65528, a 0-length run of the other kind between them.
bool putRun(RowWriter& writer, LONG length)
{
    while (length > kMaxRun) {
        if (!writer.put(kMaxRun) || !writer.put(0))
            return false;
        length -= kMaxRun;
    }
    return writer.put(length);
}

} // namespace

BOOL ImgSpanMaskReadBits(ImgSpanMask* mask, const BYTE* bits, LONG rowBytes)
{
    if (mask == nullptr || bits == nullptr)
        return FALSE;
    size_t initial = (static_cast<size_t>(mask->height) * 6 + kBlockStep - 1) / kBlockStep * kBlockStep;
    RowWriter writer(initial > 0 ? initial : kBlockStep);
    if (!writer.ok())
        return FALSE;
    for (LONG y = 0; y < mask->height; ++y) {
        const BYTE* row = bits + static_cast<ptrdiff_t>(y) * rowBytes;
        if (!writer.beginRow())
            return FALSE;
        LONG x = 0;
        bool selected = false;
        // Runs alternate from an unselected one; the row ends with the run that reaches the
        // width.
        do {
            LONG start = x;
            while (x < mask->width && bitAt(row, x) == selected)
                ++x;
            if (!putRun(writer, x - start))
                return FALSE;
            selected = !selected;
        } while (x < mask->width);
        writer.endRow();
    }
    size_t size = 0;
    BYTE* block = writer.release(size);
    ImgMemFree(mask->rows);
    mask->rows = block;
    mask->size = static_cast<DWORD>(size);
    return TRUE;
}

BOOL ImgSpanMaskWriteBits(ImgImage* image, const ImgSpanMask* mask)
{
    if (image == nullptr || mask == nullptr || image->type != IMG_TYPE_BIT || image->pixels == nullptr)
        return FALSE;
    for (LONG y = 0; y < image->height; ++y) {
        BYTE* row = ImgPixelAddress(image, 0, y);
        std::memset(row, 0, static_cast<size_t>(image->rowBytes));
        const BYTE* spans = ImgSpanRowOf(mask, y);
        if (spans == nullptr)
            continue;
        DWORD size = platform::LeGet32(spans);
        LONG x = 0;
        for (DWORD at = 4, entry = 0; at + 2 <= size; at += 2, ++entry) {
            LONG length = platform::LeGet16(spans + at);
            if (entry & 1)
                for (LONG k = x; k < x + length && k < image->width; ++k)
                    row[k / 8] = static_cast<BYTE>(row[k / 8] | (0x80 >> (k % 8)));
            x += length;
        }
    }
    return TRUE;
}

ImgSpanMask* ImgSpanMaskFromImage(const ImgImage* image)
{
    if (image == nullptr || image->type != IMG_TYPE_BIT || image->pixels == nullptr)
        return nullptr;
    ImgSpanMask* mask = ImgCreateSpanMask(image->width, image->height);
    if (mask != nullptr && !ImgSpanMaskReadBits(mask, image->pixels, image->rowBytes)) {
        ImgDestroySpanMask(mask);
        return nullptr;
    }
    return mask;
}

ImgImage* ImgImageFromSpanMask(const ImgSpanMask* mask)
{
    if (mask == nullptr)
        return nullptr;
    ImgImage* image = ImgCreate(IMG_TYPE_BIT, mask->width, mask->height, 0, 0);
    if (image != nullptr && !ImgSpanMaskWriteBits(image, mask)) {
        ImgDestroy(image);
        return nullptr;
    }
    return image;
}

BOOL ImgCombineSpanMasks(ImgSpanMask* target, LONG x, LONG y, LONG w, LONG h, const ImgSpanMask* other, LONG ox,
                         LONG oy, LONG operation)
{
    if (target == nullptr || other == nullptr)
        return FALSE;
    std::unique_ptr<ImgImage, BOOL (*)(ImgImage*)> targetImage(ImgImageFromSpanMask(target), ImgDestroy);
    std::unique_ptr<ImgImage, BOOL (*)(ImgImage*)> otherImage(ImgImageFromSpanMask(other), ImgDestroy);
    std::unique_ptr<ImgPaintContext, BOOL (*)(ImgPaintContext*)> context(ImgCreatePaintContext(),
                                                                         ImgDestroyPaintContext);
    if (!targetImage || !otherImage || !context)
        return FALSE;
    if (!ImgApplyOperation(context.get(), targetImage.get(), x, y, w, h, otherImage.get(), ox, oy, w, h, operation))
        return FALSE;
    return ImgSpanMaskReadBits(target, targetImage->pixels, targetImage->rowBytes);
}
