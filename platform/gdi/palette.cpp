// Logical palettes. The screen is true colour, so selecting and realising only record the
// palette; nearest-colour questions are answered from the entries.
#include "platform/gdi/palette.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/metafile_internal.h"

#include <climits>

namespace platform {

int PaletteObject::getObjectData(int size, void* buffer) const
{
    WORD count = static_cast<WORD>(m_entries.size());
    return CopyObjectData(&count, sizeof count, size, buffer);
}

UINT PaletteObject::nearestIndex(COLORREF colour) const
{
    if (m_entries.empty())
        return CLR_INVALID;
    if ((colour >> 24) == 0x01) {
        UINT index = colour & 0xFFFF;
        return index < m_entries.size() ? index : 0;
    }
    UINT best = 0;
    int bestDistance = INT_MAX;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        int dr = m_entries[i].peRed - GetRValue(colour);
        int dg = m_entries[i].peGreen - GetGValue(colour);
        int db = m_entries[i].peBlue - GetBValue(colour);
        int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<UINT>(i);
        }
    }
    return best;
}

COLORREF PaletteObject::colourOf(UINT index) const
{
    if (index >= m_entries.size())
        return 0;
    return RGB(m_entries[index].peRed, m_entries[index].peGreen, m_entries[index].peBlue);
}

PaletteObject* PaletteFromHandle(HPALETTE palette)
{
    return GdiHandleGet<PaletteObject>(palette).get();
}

PaletteObject& DcPalette(DeviceContext& dc)
{
    auto* palette = dynamic_cast<PaletteObject*>(dc.state().palette.object.get());
    if (palette)
        return *palette;
    return *static_cast<PaletteObject*>(StockSlot(DEFAULT_PALETTE).object.get());
}

} // namespace platform

using namespace platform;

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<PALETTEENTRY> entries(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return static_cast<HPALETTE>(GdiHandleAdd(std::make_shared<PaletteObject>(std::move(entries))));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL)
{
    DeviceContext* dc = DcFromHandle(hdc);
    auto object = GdiHandleGet<PaletteObject>(palette);
    if (!dc || !object)
        return nullptr;
    if (dc->recorder() && !dc->recorder()->select(palette, *object))
        return nullptr;
    return static_cast<HPALETTE>(SwapSlot(dc->state().palette, palette, object));
}

UINT RealizePalette(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return GDI_ERROR;
    if (dc->recorder())
        dc->recorder()->realizePalette();
    // A palette device maps every entry of a non-default palette; a true-colour screen none.
    if (!GdiScreen().paletteDevice || dc->state().palette.object == StockSlot(DEFAULT_PALETTE).object)
        return 0;
    return static_cast<UINT>(DcPalette(*dc).entries().size());
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries)
{
    PaletteObject* object = PaletteFromHandle(palette);
    if (!object)
        return 0;
    UINT size = static_cast<UINT>(object->entries().size());
    if (!entries)
        return size;
    if (start >= size)
        return 0;
    UINT n = count < size - start ? count : size - start;
    for (UINT i = 0; i < n; ++i)
        entries[i] = object->entries()[start + i];
    return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries)
{
    PaletteObject* object = PaletteFromHandle(palette);
    if (!object || !entries)
        return 0;
    UINT size = static_cast<UINT>(object->entries().size());
    if (start >= size)
        return 0;
    UINT n = count < size - start ? count : size - start;
    for (UINT i = 0; i < n; ++i)
        object->entries()[start + i] = entries[i];
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour)
{
    PaletteObject* object = PaletteFromHandle(palette);
    return object ? object->nearestIndex(colour) : CLR_INVALID;
}

COLORREF GetNearestColor(HDC hdc, COLORREF colour)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return CLR_INVALID;
    PaletteObject& palette = DcPalette(*dc);
    if ((colour >> 24) == 0x01)
        return palette.colourOf(palette.nearestIndex(colour));
    colour &= 0xFFFFFF;
    if (dc->surface() && dc->surface()->bitCount() < 24)
        return dc->surface()->colourFromPixel(dc->surface()->pixelFromColour(colour));
    if (GdiScreen().paletteDevice)
        return palette.colourOf(palette.nearestIndex(colour));
    return colour;
}

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, LPPALETTEENTRY entries)
{
    // Only a palette device has a system palette: the static colours of the default palette.
    if (!DcFromHandle(hdc) || !GdiScreen().paletteDevice)
        return 0;
    HPALETTE stock = static_cast<HPALETTE>(StockSlot(DEFAULT_PALETTE).handle);
    return GetPaletteEntries(stock, start, count, entries);
}
