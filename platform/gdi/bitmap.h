// Bitmaps: device-dependent bitmaps (32-bit XRGB colour or 1-bit monochrome, rows aligned to
// 16 bits as GetBitmapBits reports them) and DIB sections (the program's own DIB memory).
#pragma once

#include "platform/gdi/gdiobject.h"
#include "platform/gdi/surface.h"

#include <vector>

namespace platform {

class BitmapObject : public GdiObject {
public:
    // A device-dependent bitmap of 1 or 32 bits per pixel.
    BitmapObject(int width, int height, int bitCount);
    // A DIB section over `memory` described by `header` (top-down when biHeight < 0).
    BitmapObject(const BITMAPINFOHEADER& header, std::vector<uint8_t> memory,
                 std::vector<RGBQUAD> colours);

    DWORD objectType() const override { return OBJ_BITMAP; }
    HGDIOBJ selectInto(DeviceContext& dc, HGDIOBJ self, const std::shared_ptr<GdiObject>& me) override;
    int getObjectData(int size, void* buffer) const override;

    const std::shared_ptr<Surface>& surface() const { return m_surface; }
    bool isDibSection() const { return m_isDib; }
    uint8_t* dibBits() { return m_dibMemory.data(); }
    SIZE& dimension() { return m_dimension; }

private:
    std::shared_ptr<Surface> m_surface;
    bool m_isDib = false;
    std::vector<uint8_t> m_dibMemory;
    BITMAPINFOHEADER m_header{};
    SIZE m_dimension{0, 0};
};

BitmapObject* BitmapFromHandle(HBITMAP bitmap);

} // namespace platform
