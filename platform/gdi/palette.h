// Logical palettes.
#pragma once

#include "platform/gdi/gdiobject.h"

#include <vector>

namespace platform {

class PaletteObject : public GdiObject {
public:
    explicit PaletteObject(std::vector<PALETTEENTRY> entries) : m_entries(std::move(entries)) {}

    DWORD objectType() const override { return OBJ_PAL; }
    int getObjectData(int size, void* buffer) const override;

    std::vector<PALETTEENTRY>& entries() { return m_entries; }
    // The entry nearest to `colour` (PALETTEINDEX values pick an entry directly).
    UINT nearestIndex(COLORREF colour) const;
    COLORREF colourOf(UINT index) const;

private:
    std::vector<PALETTEENTRY> m_entries;
};

PaletteObject* PaletteFromHandle(HPALETTE palette);
// The palette selected into a DC (the default palette when none was selected).
PaletteObject& DcPalette(DeviceContext& dc);

} // namespace platform
