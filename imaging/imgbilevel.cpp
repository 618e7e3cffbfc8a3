// Line art reduced by a whole factor: each block of 1-bit source pixels becomes the grey level
// of its share of set bits.
#include "imaging/imgpaste.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgimage.h"

#include <cstring>
#include <vector>

BOOL ImgReduceBilevelToGrey(ImgImage* grey, const ImgRect* greyRect, const ImgImage* bits, const ImgRect* bitsRect)
{
    if (grey == nullptr || bits == nullptr || greyRect == nullptr || bitsRect == nullptr)
        return FALSE;
    if (ImgFormatOf(grey) != ImgPixelFormat::Grey || ImgFormatOf(bits) != ImgPixelFormat::Bit)
        return FALSE;
    if (grey->mask != nullptr || grey->spanMask != nullptr)
        return FALSE;
    const LONG W = greyRect->right - greyRect->left + 1, D = greyRect->top - greyRect->bottom + 1;
    const LONG w = bitsRect->right - bitsRect->left + 1, S = bitsRect->top - bitsRect->bottom + 1;
    if (W <= 0 || D <= 0 || w <= 0 || S <= 0 || w % W != 0 || S % D != 0)
        return FALSE;
    const LONG fx = w / W, fy = S / D;
    if (fx > 8 || int64_t{fx} * fy >= 256 || (fx == 1 && fy == 1))
        return FALSE;
    const LONG n = fx * fy;
    BYTE levels[256];
    for (LONG k = 0; k <= n; ++k)
        levels[k] = static_cast<BYTE>(255 * k / n);
    std::vector<BYTE> counts(static_cast<size_t>(W));
    const unsigned blockMask = (1u << fx) - 1;
    for (LONG r = 0; r < D; ++r) {
        std::memset(counts.data(), 0, counts.size());
        for (LONG k = 0; k < fy; ++k) {
            const BYTE* row = ImgPixelAddress(bits, 0, bitsRect->bottom + r * fy + k);
            const BYTE* end = row + bits->rowBytes;
            for (LONG c = 0; c < W; ++c) {
                // A block of at most 8 bits spans at most two bytes; a byte past the row reads 0.
                const LONG x = bitsRect->left + c * fx;
                const BYTE* at = row + (x >> 3);
                unsigned pair = static_cast<unsigned>(at[0]) << 8 | (at + 1 < end ? at[1] : 0u);
                unsigned block = (pair >> (16 - (x & 7) - fx)) & blockMask;
                counts[static_cast<size_t>(c)] = static_cast<BYTE>(counts[static_cast<size_t>(c)] + __builtin_popcount(block));
            }
        }
        BYTE* out = ImgPixelAddress(grey, greyRect->left, greyRect->bottom + r);
        for (LONG c = 0; c < W; ++c)
            out[c] = levels[counts[static_cast<size_t>(c)]];
    }
    return TRUE;
}
