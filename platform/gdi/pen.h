// Pens: cosmetic (one pixel, styled) and geometric (any width, caps, joins, brush).
#pragma once

#include "platform/gdi/gdiobject.h"

#include <vector>

namespace platform {

class PenObject : public GdiObject {
public:
    PenObject(DWORD style, int width, const LOGBRUSH& brush, std::vector<DWORD> userStyle,
              bool extended);

    DWORD objectType() const override { return m_extended ? OBJ_EXTPEN : OBJ_PEN; }
    HGDIOBJ selectInto(DeviceContext& dc, HGDIOBJ self, const std::shared_ptr<GdiObject>& me) override;
    int getObjectData(int size, void* buffer) const override;

    DWORD style() const { return m_style; }
    int styleKind() const { return static_cast<int>(m_style & PS_STYLE_MASK); }
    int width() const { return m_width; }
    const LOGBRUSH& brush() const { return m_brush; }
    const std::vector<DWORD>& userStyle() const { return m_userStyle; }
    bool isGeometric() const { return (m_style & PS_TYPE_MASK) == PS_GEOMETRIC; }
    // The stock DC_PEN takes its colour from the DC.
    bool usesDcColour() const { return m_dcColour; }
    void setUsesDcColour() { m_dcColour = true; }

private:
    DWORD m_style;
    int m_width;
    LOGBRUSH m_brush;
    std::vector<DWORD> m_userStyle;
    bool m_extended;
    bool m_dcColour = false;
};

} // namespace platform
