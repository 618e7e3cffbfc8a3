#include "imaging/imgpixelkernel.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgcombine.h"
#include "imaging/imgspan.h"

namespace {

// The weight of the variant: none in variant 0, the mask byte, the opacity, or both.
template <bool Masked, bool Translucent> int pixelWeight(const BYTE* mask, DWORD opacity)
{
    const BYTE o = Translucent ? static_cast<BYTE>(opacity & 0xFF) : BYTE{255};
    return ImgCombineWeight(Masked ? 1 : 0, Masked ? *mask : BYTE{0}, 0, o);
}

template <int Bytes, bool Masked, bool Translucent>
void pixelCombine(BYTE* pixel, UINT_PTR, const ColorValue* colour, const BYTE* mask, DWORD opacity, LONG combine)
{
    const int w = pixelWeight<Masked, Translucent>(mask, opacity);
    if (Bytes == 1)
        ImgCombineGrey(pixel, colour->comp[0], combine, w);
    else if (Bytes == 3)
        ImgCombineRgb(pixel, colour->comp, combine, w);
    else
        ImgCombineQuad(pixel, colour->comp, combine, w);
}

// 1-bit pixels do not blend: a mask byte or opacity of 0 leaves the bit, anything else paints.
template <bool Masked, bool Translucent>
void pixelBit(BYTE* pixel, UINT_PTR aux, const ColorValue* colour, const BYTE* mask, DWORD opacity, LONG)
{
    if ((Masked && *mask == 0) || (Translucent && (opacity & 0xFF) == 0))
        return;
    const BYTE bit = static_cast<BYTE>(0x80 >> (aux & 7));
    const bool set = (colour->comp[0] | colour->comp[1] | colour->comp[2] | colour->comp[3]) != 0;
    *pixel = static_cast<BYTE>(set ? *pixel | bit : *pixel & ~bit);
}

void pixelIndexStore(BYTE* pixel, UINT_PTR, const ColorValue* colour, const BYTE*, DWORD, LONG)
{
    *pixel = colour->comp[0];
}

void pixelIndexBlend(BYTE* pixel, UINT_PTR aux, const ColorValue* colour, const BYTE* mask, DWORD, LONG)
{
    if (*mask == 0)
        return;
    const int index = ImgBlendIndexInTable(reinterpret_cast<const ImgColorTable*>(aux), *pixel, colour->comp[0], *mask);
    if (index >= 0)
        *pixel = static_cast<BYTE>(index);
}

template <int Bytes> struct PixelCombineRow {
    static constexpr ImgPixelKernel row[4] = {pixelCombine<Bytes, false, false>, pixelCombine<Bytes, true, false>,
                                              pixelCombine<Bytes, false, true>, pixelCombine<Bytes, true, true>};
};

constexpr ImgPixelKernel kPixelBitRow[4] = {pixelBit<false, false>, pixelBit<true, false>, pixelBit<false, true>,
                                            pixelBit<true, true>};
constexpr ImgPixelKernel kPixelIndexRow[4] = {pixelIndexStore, pixelIndexBlend, ImgPixelKernelNoop,
                                              ImgPixelKernelNoop};

const ImgPixelKernel* pixelKernelRow(ImgPixelFormat format)
{
    switch (format) {
    case ImgPixelFormat::Grey:
        return PixelCombineRow<1>::row;
    case ImgPixelFormat::Rgb:
        return PixelCombineRow<3>::row;
    case ImgPixelFormat::Quad:
        return PixelCombineRow<4>::row;
    case ImgPixelFormat::Bit:
        return kPixelBitRow;
    case ImgPixelFormat::Pal8:
        return kPixelIndexRow;
    default:
        return nullptr;
    }
}

const BYTE* blendEntryOf(const ImgColorTable* table, BYTE index)
{
    static const BYTE kBlack[3] = {0, 0, 0};
    return index < table->count ? ImgTableEntries(table) + 3 * index : kBlack;
}

} // namespace

void ImgPixelKernelNoop(BYTE*, UINT_PTR, const ColorValue*, const BYTE*, DWORD, LONG) {}

ImgPixelKernel ImgSelectPixelKernel(const ImgImage* image, BYTE opacity)
{
    return ImgSelectPixelKernelFor(ImgFormatOf(image), image != nullptr && image->mask != nullptr, opacity);
}

ImgPixelKernel ImgSelectPixelKernelFor(ImgPixelFormat format, bool masked, BYTE opacity)
{
    const ImgPixelKernel* row = pixelKernelRow(format);
    return row != nullptr ? row[ImgKernelVariant(masked ? 1 : 0, opacity)] : ImgPixelKernelNoop;
}

int ImgBlendIndexInTable(const ImgColorTable* table, BYTE current, BYTE colour, unsigned m)
{
    if (table == nullptr || (table->kind != IMG_TABLE_STANDARD_236 && (table->lookupKind != 1 || !table->lookup)))
        return -1;
    const BYTE* E = blendEntryOf(table, current);
    const BYTE* C = blendEntryOf(table, colour);
    BYTE mixed[3];
    for (int c = 0; c < 3; ++c)
        mixed[c] = static_cast<BYTE>((E[c] * (255 - m) + C[c] * m) / 255);
    return ImgTableIndexOf(table, mixed);
}
