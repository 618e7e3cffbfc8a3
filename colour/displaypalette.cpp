// The display palette: on a palette display of 4 or 8 bits per pixel a logical palette of the
// standard colours, corrected for the display as the context's transform asks, realised for
// every drawing and selected into the DCs that draw colours. On a true-colour display there is
// no palette and these operations change nothing.
#include "colour/palette_internal.h"
#include "colour/standardcolors.h"

#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

#include <cstring>
#include <optional>
#include <vector>

namespace {

// The four display palettes, made on first need and kept until the colour core stops.
enum { PalettePlain, PaletteCorrected, PaletteProfileOn, PaletteProfileOff, PaletteKinds };

// The module's state: the display palettes made so far and the display's depth.
struct DisplayPaletteState {
    HPALETTE displayPalettes[PaletteKinds] = {};
    int bitsPerPixel = 0; // of the display, 0 until read
};

DisplayPaletteState& displayState()
{
    static DisplayPaletteState state;
    return state;
}

int displayBitsPerPixel(HDC dc)
{
    if (displayState().bitsPerPixel == 0)
        displayState().bitsPerPixel = GetDeviceCaps(dc, PLANES) * GetDeviceCaps(dc, BITSPIXEL);
    return displayState().bitsPerPixel;
}

// Corrects RGB entries in place as one row, the way the transform's kind and switch select.
void correctEntries(BYTE* entries, int count, int switchValue, int kind)
{
    std::vector<BYTE> row(entries, entries + 3 * count);
    if (kind != 1) {
        CmsCorrectDisplayRows(nullptr, entries, row.data(), count, 1);
        return;
    }
    CmsTransform temporary = {};
    CmsTransform* record = nullptr;
    if (switchValue != 1) {
        record = &temporary;
        CmsSetSwitch(record, 0);
        CmsSetChannelMode(record, CmsProfileIsDirect() ? 5 : 4, CmsModeEngine);
    }
    if (CmsProfileIsDirect())
        CmsDisplayRgbRowsDirect(record, entries, row.data(), count, 1);
    else
        CmsDisplayRgbRows(record, entries, row.data(), count, 1);
}

// Realises a palette in the DC and puts the DC's own palette back.
UINT realizeAndRestore(HDC dc, HPALETTE palette)
{
    HPALETTE previous = SelectPalette(dc, palette, FALSE);
    UINT count = RealizePalette(dc);
    if (previous)
        SelectPalette(dc, previous, FALSE);
    return count == GDI_ERROR ? 0 : count;
}

} // namespace

BOOL ClrIsPaletteDevice()
{
    DcWindow screen(nullptr);
    if (screen == nullptr)
        return FALSE;
    int bits = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
    return (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) && bits <= 8 ? TRUE : FALSE;
}

HPALETTE PalCreateLogicalPalette(int switchValue, BOOL correct, int kind)
{
    BYTE entries[3 * CLR_STANDARD_236_COUNT];
    int count = displayState().bitsPerPixel == 4 ? CLR_STANDARD_16_COUNT : CLR_STANDARD_236_COUNT;
    if (count == CLR_STANDARD_16_COUNT)
        ClrStandard16Entries(entries);
    else
        ClrStandard236Entries(entries);
    if (correct)
        correctEntries(entries, count, switchValue, kind);
    std::vector<BYTE> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<size_t>(count));
    auto* description = reinterpret_cast<LOGPALETTE*>(block.data());
    description->palVersion = 0x300;
    description->palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i) {
        PALETTEENTRY& entry = description->palPalEntry[i];
        entry.peRed = entries[3 * i + 2];
        entry.peGreen = entries[3 * i + 1];
        entry.peBlue = entries[3 * i];
        entry.peFlags = PC_NOCOLLAPSE;
    }
    return CreatePalette(description);
}

UINT PalCreateDisplayPalette(HDC dc, CmsTransform* transform, HPALETTE* out)
{
    int bits = displayBitsPerPixel(dc);
    if ((bits != 8 && bits != 4) || transform == nullptr)
        return 0;
    int which;
    int switchValue = CmsGetSwitch(transform);
    switch (transform->mode[1]) {
    case CmsModeCopy: which = PalettePlain; break;
    case CmsModeEngine:
    case CmsModeTable:
        which = transform->kind != 1 ? PaletteCorrected : switchValue == 1 ? PaletteProfileOn : PaletteProfileOff;
        break;
    default: return 0;
    }
    HPALETTE& palette = displayState().displayPalettes[which];
    if (palette == nullptr) {
        switch (which) {
        case PalettePlain: palette = PalCreateLogicalPalette(switchValue, FALSE, 0); break;
        case PaletteCorrected: palette = PalCreateLogicalPalette(1, TRUE, 0); break;
        case PaletteProfileOn: palette = PalCreateLogicalPalette(1, TRUE, 1); break;
        default: palette = PalCreateLogicalPalette(0, TRUE, 1); break;
        }
    }
    if (palette == nullptr)
        return 0;
    if (out)
        *out = palette;
    return realizeAndRestore(dc, palette);
}

UINT PalRealizePalette(ColorContext* context, HDC dc)
{
    if (context == nullptr)
        return 0;
    // Without a DC of the caller's, the screen's for the call.
    std::optional<DcWindow> screen;
    if (dc == nullptr) {
        screen.emplace(nullptr);
        dc = *screen;
    }
    if (dc == nullptr)
        return 0;
    UINT count = 0;
    if (context->paletteRealized) {
        if (context->palette) {
            SelectPalette(dc, context->palette, FALSE);
            count = RealizePalette(dc);
            count = count == GDI_ERROR ? 0 : count;
        }
        return count;
    }
    count = PalCreateDisplayPalette(dc, context->transform, &context->palette);
    context->paletteCreated = context->palette != nullptr;
    context->paletteRealized = TRUE;
    // Display conversions give plain RGB once the palette stands on a palette device.
    context->paletteInUse = context->paletteDevice && context->palette != nullptr;
    return count;
}

HPALETTE PalSelectPalette(ColorContext* context, HDC dc)
{
    if (context == nullptr)
        return nullptr;
    if (!context->paletteRealized)
        PalRealizePalette(context, dc);
    if (context->palette == nullptr || dc == nullptr)
        return nullptr;
    return SelectPalette(dc, context->palette, FALSE);
}

HPALETTE PalGetRealizedPalette(const ColorContext* context)
{
    return context && context->paletteRealized ? context->palette : nullptr;
}

void clrReleaseDisplayPalettes()
{
    for (HPALETTE& palette : displayState().displayPalettes) {
        if (palette)
            DeleteObject(palette);
        palette = nullptr;
    }
    displayState().bitsPerPixel = 0;
}
