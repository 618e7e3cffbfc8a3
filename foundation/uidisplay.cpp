// Facts of the screen and its explicit palette.
#include "foundation/ui.h"

#include "platform/gdi/gdi.h"

#include <vector>

namespace {

// An information context of the screen, deleted with the guard.
class UidScreenIC {
public:
    UidScreenIC() : m_hdc(CreateIC("DISPLAY", nullptr, nullptr, nullptr)) {}
    ~UidScreenIC()
    {
        if (m_hdc)
            DeleteDC(m_hdc);
    }
    UidScreenIC(const UidScreenIC&) = delete;
    UidScreenIC& operator=(const UidScreenIC&) = delete;
    HDC get() const { return m_hdc; }

private:
    HDC m_hdc;
};

} // namespace

int UiGetDisplayColorCount()
{
    UidScreenIC screen;
    if (!screen.get())
        return 0;
    int bits = GetDeviceCaps(screen.get(), BITSPIXEL) * GetDeviceCaps(screen.get(), PLANES);
    if (bits < 15 && (GetDeviceCaps(screen.get(), RASTERCAPS) & RC_PALETTE))
        return GetDeviceCaps(screen.get(), SIZEPALETTE);
    if (bits > 24)
        return 16777216;
    return 1 << bits;
}

int UiGetDisplayPaletteSize(HDC hdc)
{
    if (!(GetDeviceCaps(hdc, RASTERCAPS) & RC_PALETTE))
        return 0;
    int size = GetDeviceCaps(hdc, SIZEPALETTE);
    if (size < 32)
        return 0;
    return 4 * size + 8 > 64000 ? 16000 : size;
}

HPALETTE UiCreateExplicitPalette()
{
    UidScreenIC screen;
    if (!screen.get())
        return nullptr;
    int count = UiGetDisplayPaletteSize(screen.get());
    if (count == 0)
        return nullptr;
    std::vector<BYTE> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
    LOGPALETTE* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i) {
        PALETTEENTRY& entry = palette->palPalEntry[i];
        entry.peRed = static_cast<BYTE>(i & 0xFF);
        entry.peGreen = static_cast<BYTE>((i >> 8) & 0xFF);
        entry.peBlue = 0;
        entry.peFlags = PC_EXPLICIT;
    }
    return CreatePalette(palette);
}
