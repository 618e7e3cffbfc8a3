// HFONT objects: a LOGFONT, the face it selects and its sizes realised for the mappings of
// the DCs it is used on. Used only inside platform/gdi.
#pragma once

#include "platform/gdi/dc.h"
#include "platform/gdi/fontengine.h"

#include <deque>

namespace platform {

class FontObject : public GdiObject {
public:
    explicit FontObject(const LOGFONT& logFont);

    DWORD objectType() const override { return OBJ_FONT; }
    HGDIOBJ selectInto(DeviceContext& dc, HGDIOBJ self, const std::shared_ptr<GdiObject>& me) override;
    int getObjectData(int size, void* buffer) const override;

    const LOGFONT& logFont() const { return m_logFont; }
    // The face the LOGFONT selects; null only when no face at all is installed.
    const FontSelection* selection();
    // The font at the mapping of `dc`: height and width scaled to device units. Null when no
    // face is installed. The object keeps the size; it stays valid until the next call.
    FontSize* realize(const DeviceContext& dc);

private:
    struct Realized {
        double height;
        double width;
        std::shared_ptr<FontSize> size;
    };

    LOGFONT m_logFont;
    bool m_matched = false;
    std::optional<FontSelection> m_selection;
    std::shared_ptr<FontFace> m_face;
    std::deque<Realized> m_sizes;  // most recently used last
};

// The font object selected into `dc` and its realised size there; null when the DC has no
// usable font (no face installed).
FontObject* DcFontObject(DeviceContext& dc);
FontSize* DcFontSize(DeviceContext& dc);

// Conversions of device distances to logical ones along each axis (rounded).
LONG DcDeviceToLogicalX(const DeviceContext& dc, double device);
LONG DcDeviceToLogicalY(const DeviceContext& dc, double device);

} // namespace platform
