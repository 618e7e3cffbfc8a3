#include "imaging/imgconvert.h"

#include "colour/cms.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgcolorlookup.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgdiffuse.h"
#include "imaging/imgdither.h"
#include "imaging/imgimage.h"
#include "imaging/imgmemory.h"
#include "imaging/imgnearest.h"
#include "imaging/imgordered.h"
#include "imaging/imgpaste.h"
#include "imaging/imgprogress.h"
#include "imaging/imgrowconvert.h"

#include <cstring>
#include <memory>

namespace {

using ImagePtr = std::unique_ptr<ImgImage, BOOL (*)(ImgImage*)>;

bool isPaletted(ImgPixelFormat format)
{
    return format == ImgPixelFormat::Pal1 || format == ImgPixelFormat::Pal4 || format == ImgPixelFormat::Pal8;
}

// Converts pixel by pixel through their colours, row by row with progress; rows done stay.
BOOL convertPixels(const ImgPaintContext* context, ImgImage* destination, LONG dx, LONG dy, const ImgImage* source,
                   LONG sx, LONG sy, LONG width, LONG height)
{
    ImgProgress progress;
    ImgProgressInit(&progress, context, height);
    for (LONG row = 0; row < height; ++row) {
        if (!ImgProgressStep(&progress))
            return FALSE;
        for (LONG i = 0; i < width; ++i) {
            BYTE bgr[3];
            ImgReadBgr(source, sx + i, sy + row, bgr);
            ImgWriteBgr(destination, dx + i, dy + row, bgr);
        }
    }
    return TRUE;
}

// Four channels into RGB or grey a row at a time through the colour transform, so that a
// colour profile in force changes the result as it does elsewhere; grey is then taken of each
// RGB pixel. FALSE, with nothing written, when the work rows cannot be had.
BOOL fourChannelsToRgbOrGrey(const ImgPaintContext* context, ImgImage* destination, LONG dx, LONG dy,
                             const ImgImage* source, LONG sx, LONG sy, LONG width, LONG height)
{
    const size_t quadBytes = static_cast<size_t>(width) * 4;
    const size_t rgbBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    std::unique_ptr<BYTE, BOOL (*)(void*)> work(static_cast<BYTE*>(ImgMemAlloc(quadBytes + rgbBytes)), ImgMemFree);
    if (!work)
        return FALSE;
    BYTE* quad = work.get();
    BYTE* bgr = quad + quadBytes;
    const bool grey = ImgFormatOf(destination) == ImgPixelFormat::Grey;
    ImgProgress progress;
    ImgProgressInit(&progress, context, height);
    for (LONG row = 0; row < height; ++row) {
        if (!ImgProgressStep(&progress))
            return FALSE;
        std::memcpy(quad, ImgPixelAddress(source, sx, sy + row), quadBytes);
        ClrTransformPixelRows(nullptr, bgr, quad, static_cast<int>(width), 1);
        BYTE* out = ImgPixelAddress(destination, dx, dy + row);
        if (grey) {
            for (LONG i = 0; i < width; ++i)
                out[i] = ImgGreyOfBgr(bgr + 3 * i);
        } else {
            std::memcpy(out, bgr, static_cast<size_t>(width) * 3);
        }
    }
    return TRUE;
}

// RGB into the 16 VGA colours without dithering: the three-candidate rule of the VGA search,
// not the nearest of all sixteen.
BOOL rgbToVga(const ImgPaintContext* context, ImgImage* destination, LONG dx, LONG dy, const ImgImage* source, LONG sx,
              LONG sy, LONG width, LONG height)
{
    LONG table[511];
    const LONG* squares = ImgInitSquareTable(table + 255);
    ImgProgress progress;
    ImgProgressInit(&progress, context, height);
    for (LONG row = 0; row < height; ++row) {
        if (!ImgProgressStep(&progress))
            return FALSE;
        const BYTE* p = ImgPixelAddress(source, sx, sy + row);
        for (LONG i = 0; i < width; ++i, p += 3)
            ImgWriteIndex(destination, dx + i, dy + row, static_cast<BYTE>(ImgNearestVgaColor(squares, p[2], p[1], p[0])));
    }
    return TRUE;
}

// Rewrites the source's indices through map (one destination index a source index; indices
// beyond the source table take entry 0 of the map).
BOOL remapIndices(const ImgPaintContext* context, ImgImage* destination, LONG dx, LONG dy, const ImgImage* source,
                  LONG sx, LONG sy, LONG width, LONG height, const BYTE* map, LONG mapCount)
{
    ImgProgress progress;
    ImgProgressInit(&progress, context, height);
    for (LONG row = 0; row < height; ++row) {
        if (!ImgProgressStep(&progress))
            return FALSE;
        for (LONG i = 0; i < width; ++i) {
            BYTE index = ImgReadIndex(source, sx + i, sy + row);
            ImgWriteIndex(destination, dx + i, dy + row, map[index < mapCount ? index : 0]);
        }
    }
    return TRUE;
}

// 4-bit indices into 4-bit indices through the nibble maps of the two tables, a row at a time.
BOOL remapNibbleRows(const ImgPaintContext* context, ImgImage* destination, LONG dx, LONG dy, const ImgImage* source,
                     LONG sx, LONG sy, LONG width, LONG height)
{
    BYTE low[16], high[16];
    ImgBuildNibbleMaps(low, high, source->colorTable, destination->colorTable);
    ImgProgress progress;
    ImgProgressInit(&progress, context, height);
    for (LONG row = 0; row < height; ++row) {
        if (!ImgProgressStep(&progress))
            return FALSE;
        ImgRemapNibbles(ImgPixelAddress(destination, 0, dy + row), dx, ImgPixelAddress(source, 0, sy + row), sx, width,
                        low, high);
    }
    return TRUE;
}

// A progress phase: the job's procedure sees the phase's part of the whole, in percent.
struct PhaseChain {
    ImgProgressProc proc;
    LPARAM data;
    LONG startPercent;
    LONG weightPercent;
};

BOOL phaseProgress(LONG done, LONG total, LPARAM data)
{
    auto* chain = reinterpret_cast<PhaseChain*>(data);
    LONG percent = chain->startPercent + (total > 0 ? static_cast<LONG>(int64_t{done} * chain->weightPercent / total) : 0);
    return chain->proc(percent, 100, chain->data);
}

// Runs a step under a phase of the context's progress, restoring the context afterwards.
template <typename Step> BOOL inPhase(ImgPaintContext* context, LONG startPercent, LONG weightPercent, Step step)
{
    if (context == nullptr || context->progressProc == nullptr)
        return step();
    PhaseChain chain{context->progressProc, context->progressData, startPercent, weightPercent};
    context->progressProc = phaseProgress;
    context->progressData = reinterpret_cast<LPARAM>(&chain);
    BOOL result = step();
    context->progressProc = chain.proc;
    context->progressData = chain.data;
    return result;
}

// A four-channel source into a 1-bit or paletted destination: first into a temporary image
// of the intermediate type, then on from it.
BOOL convertInTwoSteps(ImgPaintContext* context, DWORD intermediateType, LONG firstPercent, ImgImage* destination,
                       LONG dx, LONG dy, const ImgImage* source, LONG sx, LONG sy, LONG width, LONG height)
{
    ImagePtr temporary(ImgCreate(intermediateType, width, height, 0, 0), ImgDestroy);
    if (!temporary)
        return FALSE;
    BOOL first = inPhase(context, 0, firstPercent, [&] {
        return fourChannelsToRgbOrGrey(context, temporary.get(), 0, 0, source, sx, sy, width, height);
    });
    BOOL second = first && inPhase(context, firstPercent, 100 - firstPercent, [&] {
        return ImgCopyConvert(context, destination, dx, dy, temporary.get(), 0, 0, width, height);
    });
    return first && second;
}

void setHandled(LONG* outHandled, LONG value)
{
    if (outHandled != nullptr)
        *outHandled = value;
}

// Dithering. A context-free conversion matches nearest colours without dithering.
LONG ditherModeOf(const ImgPaintContext* context)
{
    return context != nullptr ? static_cast<LONG>(context->ditherMode) : IMG_DITHER_NEAREST;
}

// One kernel for each source format (RGB, grey, 8-bit paletted) of a destination.
struct KernelFamily {
    ImgDitherKernel rgb;
    ImgDitherKernel grey;
    ImgDitherKernel indexed;
    bool diffusion;
};

const KernelFamily kOrderedMono{ImgOrderedRgbToMono, ImgOrderedGreyToMono, ImgOrderedIndexedToMono, false};
const KernelFamily kDiffuseMono{ImgDiffuseRgbToMono, ImgDiffuseGreyToMono, ImgDiffuseIndexedToMono, true};
const KernelFamily kOrderedVga4{ImgOrderedRgbToVga4, ImgOrderedGreyToVga4, ImgOrderedIndexedToVga4, false};
const KernelFamily kOrderedVga8{ImgOrderedRgbToVga8, ImgOrderedGreyToVga8, ImgOrderedIndexedToVga8, false};
const KernelFamily kDiffuseVga4{ImgDiffuseRgbToVga4, ImgDiffuseGreyToVga4, ImgDiffuseIndexedToVga4, true};
const KernelFamily kOrderedCube{ImgOrderedRgbToCube, ImgOrderedGreyToCube, ImgOrderedIndexedToCube, false};
const KernelFamily kDiffuseCube{ImgDiffuseRgbToCube, ImgDiffuseGreyToCube, ImgDiffuseIndexedToCube, true};
const KernelFamily kOrderedPalette{ImgOrderedRgbToPalette, ImgOrderedGreyToPalette, ImgOrderedIndexedToPalette,
                                   false};
const KernelFamily kDiffusePalette{ImgDiffuseRgbToPalette, ImgDiffuseGreyToPalette, ImgDiffuseIndexedToPalette,
                                   true};

// The family's kernel for the source; the paletted kernels read one byte a pixel, so other
// paletted depths have none.
ImgDitherKernel kernelFor(const KernelFamily& family, ImgPixelFormat from)
{
    switch (from) {
    case ImgPixelFormat::Rgb:
        return family.rgb;
    case ImgPixelFormat::Grey:
        return family.grey;
    case ImgPixelFormat::Pal8:
        return family.indexed;
    default:
        return nullptr;
    }
}

// The family that dithers into a paletted destination in the mode; NULL for none. Every
// kernel towards a table of its own writes one byte a pixel, so those need 8-bit images.
const KernelFamily* palettedFamily(LONG mode, const ImgImage* destination)
{
    LONG bits = destination->bitsPerPixel;
    WORD kind = ImgGetColorTableKind(destination->colorTable);
    if (mode == IMG_DITHER_VGA)
        return bits == 4 ? &kOrderedVga4 : bits == 8 ? &kOrderedVga8 : nullptr;
    if (bits == 8 && kind == IMG_TABLE_STANDARD_236)
        return mode == IMG_DITHER_DIFFUSION ? &kDiffuseCube : mode == IMG_DITHER_BAYER ? &kOrderedCube : nullptr;
    if (bits == 4 && kind == IMG_TABLE_STANDARD_16)
        return mode == IMG_DITHER_DIFFUSION ? &kDiffuseVga4 : mode == IMG_DITHER_BAYER ? &kOrderedVga4 : nullptr;
    if (bits == 8 && mode == IMG_DITHER_DIFFUSION)
        return &kDiffusePalette;
    if (bits == 8 && mode == IMG_DITHER_BAYER)
        return &kOrderedPalette;
    return nullptr;
}

// Makes the ditherer (and the error row of a diffusion kernel), runs the kernel over the
// rectangle and frees both. *outMade is false when the ditherer or the row could not be made
// (nothing was written then).
BOOL runDitherKernel(ImgPaintContext* context, ImgDitherKernel kernel, bool diffusion, LONG mode, LONG kind,
                     ImgImage* destination, LONG dx, LONG dy, const ImgImage* source, LONG sx, LONG sy, LONG width,
                     LONG height, bool* outMade)
{
    *outMade = false;
    ImgDitherer* ditherer = ImgCreateDitherer(mode, destination->colorTable, kind);
    SHORT* errors = diffusion ? ImgAllocDiffusionRow(width) : nullptr;
    BOOL result = FALSE;
    if (ditherer != nullptr && (!diffusion || errors != nullptr)) {
        *outMade = true;
        // Patterns line up with the destination's pixels, except into 1-bit images.
        bool bits = kind == IMG_DITHER_TO_BITS;
        result = kernel(context, ditherer, errors, width, height, ImgPixelAddress(destination, dx, dy),
                        destination->rowBytes, destination->colorTable, dx * destination->bitsPerPixel % 8,
                        ImgPixelAddress(source, sx, sy), source->rowBytes, source->colorTable, bits ? 0 : dx,
                        bits ? 0 : dy);
    }
    ImgMemFree(errors);
    ImgDestroyDitherer(ditherer);
    return result;
}

// Into a 1-bit image: error diffusion for mode 2, the ditherer's matrix for modes 3-6 (3
// dithers with the Bayer matrix as mode 6 does); *outMade false for other modes or when the
// ditherer cannot be made.
BOOL ditherToBits(ImgPaintContext* context, ImgImage* destination, LONG dx, LONG dy, const ImgImage* source, LONG sx,
                  LONG sy, LONG width, LONG height, bool* outMade)
{
    *outMade = false;
    LONG mode = ditherModeOf(context);
    if (mode < IMG_DITHER_DIFFUSION || mode > IMG_DITHER_VGA)
        return FALSE;
    const KernelFamily& family = mode == IMG_DITHER_DIFFUSION ? kDiffuseMono : kOrderedMono;
    ImgDitherKernel kernel = kernelFor(family, ImgFormatOf(source));
    if (kernel == nullptr)
        return FALSE;
    return runDitherKernel(context, kernel, family.diffusion, mode == IMG_DITHER_BAYER ? IMG_DITHER_VGA : mode,
                           IMG_DITHER_TO_BITS, destination, dx, dy, source, sx, sy, width, height, outMade);
}

// Into a paletted image in the context's mode (not 1); *outMade false when there is no
// kernel or the ditherer cannot be made.
BOOL ditherToTable(ImgPaintContext* context, ImgImage* destination, LONG dx, LONG dy, const ImgImage* source, LONG sx,
                   LONG sy, LONG width, LONG height, bool* outMade)
{
    *outMade = false;
    LONG mode = ditherModeOf(context);
    const KernelFamily* family = palettedFamily(mode, destination);
    ImgDitherKernel kernel = family != nullptr ? kernelFor(*family, ImgFormatOf(source)) : nullptr;
    if (kernel == nullptr)
        return FALSE;
    return runDitherKernel(context, kernel, family->diffusion, mode, IMG_DITHER_TO_TABLE, destination, dx, dy, source,
                           sx, sy, width, height, outMade);
}

// Writes index(x, y) of every source pixel of the rectangle into the paletted destination, row
// by row with progress.
template <typename IndexOf>
BOOL writeIndices(const ImgPaintContext* context, ImgImage* destination, LONG dx, LONG dy, LONG sx, LONG sy,
                  LONG width, LONG height, IndexOf index)
{
    ImgProgress progress;
    ImgProgressInit(&progress, context, height);
    for (LONG row = 0; row < height; ++row) {
        if (!ImgProgressStep(&progress))
            return FALSE;
        for (LONG i = 0; i < width; ++i)
            ImgWriteIndex(destination, dx + i, dy + row, index(sx + i, sy + row));
    }
    return TRUE;
}

// A 1-bit paletted destination takes its colours from at most two entries: none writes
// nothing, one clears the rectangle; more than two cannot be written (FALSE, *outDone).
// Otherwise *outDone is false and the caller converts.
BOOL fewEntryBits(const ImgPaintContext* context, ImgImage* destination, LONG dx, LONG dy, LONG width, LONG height,
                  bool* outDone)
{
    const LONG count = destination->colorTable->count;
    *outDone = destination->bitsPerPixel == 1 && count != 2;
    if (!*outDone || count == 0)
        return *outDone ? TRUE : FALSE;
    if (count > 2)
        return FALSE;
    return writeIndices(context, destination, dx, dy, 0, 0, width, height, [](LONG, LONG) { return BYTE{0}; });
}

// RGB into a paletted image without dithering (a 1-bit one on two entries): the nearer of the
// two entries into 1 bit (the second only when strictly nearer), the three-candidate rule into
// the 16 standard colours, the cube index into the 236, otherwise the nearest entry through the
// table's look-up. A look-up attached here is taken off again, so the table stays as the
// caller had it.
BOOL rgbToTableNearest(const ImgPaintContext* context, ImgImage* destination, LONG dx, LONG dy,
                       const ImgImage* source, LONG sx, LONG sy, LONG width, LONG height)
{
    ImgColorTable* table = destination->colorTable;
    const BYTE* entries = ImgTableEntries(table);
    auto pixel = [source](LONG x, LONG y) { return ImgPixelAddress(source, x, y); };
    if (destination->bitsPerPixel == 1) {
        auto distance = [](const BYTE* a, const BYTE* b) {
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d += (a[c] - b[c]) * (a[c] - b[c]);
            return d;
        };
        return writeIndices(context, destination, dx, dy, sx, sy, width, height, [&](LONG x, LONG y) {
            const BYTE* p = pixel(x, y);
            return BYTE(distance(p, entries + 3) < distance(p, entries) ? 1 : 0);
        });
    }
    const WORD kind = ImgGetColorTableKind(table);
    if (destination->bitsPerPixel == 4 && kind == IMG_TABLE_STANDARD_16)
        return rgbToVga(context, destination, dx, dy, source, sx, sy, width, height);
    if (destination->bitsPerPixel == 8 && kind == IMG_TABLE_STANDARD_236)
        return writeIndices(context, destination, dx, dy, sx, sy, width, height, [&](LONG x, LONG y) {
            const BYTE* p = pixel(x, y);
            return ImgCubeIndex(p[2], p[1], p[0]);
        });
    const bool attachedHere = table->lookupKind != 1 && ImgAttachColorLookup(table, 1);
    const BOOL result = writeIndices(context, destination, dx, dy, sx, sy, width, height, [&](LONG x, LONG y) {
        const BYTE* p = pixel(x, y);
        // Without a look-up (none could be attached) every pixel takes entry 0.
        return table->lookupKind == 1 ? static_cast<BYTE>(ImgLookupNearestIndex(table->lookup, p[2], p[1], p[0], entries))
                                      : BYTE{0};
    });
    if (attachedHere)
        ImgDetachColorLookup(table);
    return result;
}

// Grey into a paletted image without dithering: each level's nearest entry, found once through
// the table's look-up (attached and kept when missing).
BOOL greyToTableNearest(const ImgPaintContext* context, ImgImage* destination, LONG dx, LONG dy,
                        const ImgImage* source, LONG sx, LONG sy, LONG width, LONG height)
{
    BYTE map[256];
    for (int g = 0; g < 256; ++g)
        map[g] = static_cast<BYTE>(ImgLookupColorIndex(destination->colorTable, BYTE(g), BYTE(g), BYTE(g)));
    return writeIndices(context, destination, dx, dy, sx, sy, width, height,
                        [&](LONG x, LONG y) { return map[*ImgPixelAddress(source, x, y)]; });
}

// RGB or grey into a paletted image: nearest colours in mode 1, else the mode's kernel; with
// no kernel or ditherer it declines (not handled) and the paste driver converts.
BOOL convertToTable(ImgPaintContext* context, LONG width, LONG height, ImgImage* destination, LONG dx, LONG dy,
                    const ImgImage* source, LONG sx, LONG sy, LONG* outHandled)
{
    if (ditherModeOf(context) == IMG_DITHER_NEAREST) {
        setHandled(outHandled, 1);
        bool done = false;
        const BOOL result = fewEntryBits(context, destination, dx, dy, width, height, &done);
        if (done)
            return result;
        if (ImgFormatOf(source) == ImgPixelFormat::Rgb)
            return rgbToTableNearest(context, destination, dx, dy, source, sx, sy, width, height);
        return greyToTableNearest(context, destination, dx, dy, source, sx, sy, width, height);
    }
    bool made = false;
    BOOL result = ditherToTable(context, destination, dx, dy, source, sx, sy, width, height, &made);
    setHandled(outHandled, made ? 1 : 0);
    return result;
}

// The paste driver of operation 1 over the two same-size rectangles.
BOOL pasteConvert(ImgPaintContext* context, ImgImage* destination, LONG dx, LONG dy, const ImgImage* source, LONG sx,
                  LONG sy, LONG width, LONG height)
{
    ImgRect d{dx, dy + height - 1, dx + width - 1, dy};
    ImgRect s{sx, sy + height - 1, sx + width - 1, sy};
    return ImgPasteRect(context, destination, &d, source, &s, 0);
}

} // namespace

BOOL ImgCheckConvertRects(const ImgImage* destination, LONG dx, LONG dy, const ImgImage* source, LONG sx, LONG sy,
                          LONG width, LONG height)
{
    if (destination == nullptr || source == nullptr || dx < 0 || dy < 0 || sx < 0 || sy < 0 || width < 0 || height < 0)
        return FALSE;
    return int64_t{dx} + width <= destination->width && int64_t{dy} + height <= destination->height &&
           int64_t{sx} + width <= source->width && int64_t{sy} + height <= source->height;
}

BOOL ImgConvertPalettedToBit(ImgPaintContext* context, LONG width, LONG height, ImgImage* destination, LONG dx, LONG dy,
                             const ImgImage* source, LONG sx, LONG sy, LONG* outHandled)
{
    setHandled(outHandled, 1);
    if (!isPaletted(ImgFormatOf(source)) || ImgFormatOf(destination) != ImgPixelFormat::Bit)
        return FALSE;
    if (ditherModeOf(context) != IMG_DITHER_NEAREST) {
        bool made = false;
        return ditherToBits(context, destination, dx, dy, source, sx, sy, width, height, &made);
    }
    BYTE map[256] = {};
    const ImgColorTable* table = source->colorTable;
    const BYTE* e = ImgTableEntries(table);
    for (LONG i = 0; i < table->count && i < 256; ++i)
        map[i] = (6 * e[3 * i + 1] + 3 * e[3 * i + 2] + e[3 * i]) / 1280 == 1 ? 1 : 0;
    return remapIndices(context, destination, dx, dy, source, sx, sy, width, height, map, table->count);
}

BOOL ImgConvertPaletted(ImgPaintContext* context, LONG width, LONG height, ImgImage* destination, LONG dx, LONG dy,
                        const ImgImage* source, LONG sx, LONG sy, LONG* outHandled)
{
    setHandled(outHandled, 1);
    if (!isPaletted(ImgFormatOf(source)) || !isPaletted(ImgFormatOf(destination)))
        return FALSE;
    if (ditherModeOf(context) != IMG_DITHER_NEAREST && source->colorTable != destination->colorTable) {
        bool made = false;
        return ditherToTable(context, destination, dx, dy, source, sx, sy, width, height, &made);
    }
    if (source->bitsPerPixel == 4 && destination->bitsPerPixel == 4)
        return remapNibbleRows(context, destination, dx, dy, source, sx, sy, width, height);
    BYTE map[256] = {};
    const ImgColorTable* table = source->colorTable;
    const BYTE* e = ImgTableEntries(table);
    LONG count = table->count < 256 ? table->count : 256;
    for (LONG i = 0; i < count; ++i)
        map[i] = static_cast<BYTE>(ImgLookupColorIndex(destination->colorTable, e[3 * i + 2], e[3 * i + 1], e[3 * i]));
    return remapIndices(context, destination, dx, dy, source, sx, sy, width, height, map, count);
}

BOOL ImgConvertRgbToPaletted(ImgPaintContext* context, LONG width, LONG height, ImgImage* destination, LONG dx, LONG dy,
                             const ImgImage* source, LONG sx, LONG sy, LONG* outHandled)
{
    setHandled(outHandled, 0);
    if (ImgFormatOf(source) != ImgPixelFormat::Rgb || !isPaletted(ImgFormatOf(destination)))
        return FALSE;
    return convertToTable(context, width, height, destination, dx, dy, source, sx, sy, outHandled);
}

BOOL ImgConvertGreyToPaletted(ImgPaintContext* context, LONG width, LONG height, ImgImage* destination, LONG dx,
                              LONG dy, const ImgImage* source, LONG sx, LONG sy, LONG* outHandled)
{
    setHandled(outHandled, 0);
    if (ImgFormatOf(source) != ImgPixelFormat::Grey || !isPaletted(ImgFormatOf(destination)))
        return FALSE;
    return convertToTable(context, width, height, destination, dx, dy, source, sx, sy, outHandled);
}

BOOL ImgCopyConvert(ImgPaintContext* context, ImgImage* destination, LONG dx, LONG dy, const ImgImage* source, LONG sx,
                    LONG sy, LONG width, LONG height)
{
    if (!ImgCheckConvertRects(destination, dx, dy, source, sx, sy, width, height))
        return FALSE;
    ImgPixelFormat from = ImgFormatOf(source), to = ImgFormatOf(destination);
    if (from == ImgPixelFormat::None || to == ImgPixelFormat::None)
        return FALSE;
    LONG handled = 0;
    BOOL result = FALSE;
    bool direct = false;
    if (from == ImgPixelFormat::Quad && to == ImgPixelFormat::Bit)
        return convertInTwoSteps(context, IMG_TYPE_GREY, 60, destination, dx, dy, source, sx, sy, width, height);
    if (from == ImgPixelFormat::Quad && isPaletted(to))
        return convertInTwoSteps(context, IMG_TYPE_RGB, 50, destination, dx, dy, source, sx, sy, width, height);
    if ((from == ImgPixelFormat::Rgb || from == ImgPixelFormat::Grey) && to == ImgPixelFormat::Bit) {
        bool made = false;
        result = ditherToBits(context, destination, dx, dy, source, sx, sy, width, height, &made);
        if (made)
            return result;
    }
    if (isPaletted(from) && to == ImgPixelFormat::Bit)
        return ImgConvertPalettedToBit(context, width, height, destination, dx, dy, source, sx, sy, &handled);
    if (isPaletted(from) && isPaletted(to))
        return ImgConvertPaletted(context, width, height, destination, dx, dy, source, sx, sy, &handled);
    if (from == ImgPixelFormat::Rgb && isPaletted(to)) {
        result = ImgConvertRgbToPaletted(context, width, height, destination, dx, dy, source, sx, sy, &handled);
        direct = handled != 0;
    } else if (from == ImgPixelFormat::Grey && isPaletted(to)) {
        result = ImgConvertGreyToPaletted(context, width, height, destination, dx, dy, source, sx, sy, &handled);
        direct = handled != 0;
    } else if (from == ImgPixelFormat::Quad && (to == ImgPixelFormat::Rgb || to == ImgPixelFormat::Grey)) {
        return fourChannelsToRgbOrGrey(context, destination, dx, dy, source, sx, sy, width, height);
    } else if (from != to && (from == ImgPixelFormat::Quad || to == ImgPixelFormat::Quad || isPaletted(from))) {
        // Four-channel pairs and paletted sources into RGB, grey or four channels.
        return convertPixels(context, destination, dx, dy, source, sx, sy, width, height);
    }
    if (direct)
        return result;
    return pasteConvert(context, destination, dx, dy, source, sx, sy, width, height);
}

BOOL ImgPastePackedDib(ImgPaintContext* context, void* dib, const ImgImage* image)
{
    if (image == nullptr)
        return FALSE;
    ImagePtr wrapper(ImgWrapPackedDib(dib), ImgDestroy);
    if (!wrapper)
        return FALSE;
    return ImgCopyConvert(context, wrapper.get(), 0, 0, image, 0, 0, image->width, image->height);
}
