// Pen objects and their creation calls.
#include "platform/gdi/pen.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_internal.h"

#include <cstring>

namespace platform {

PenObject::PenObject(DWORD style, int width, const LOGBRUSH& brush, std::vector<DWORD> userStyle,
                     bool extended)
    : m_style(style), m_width(width), m_brush(brush), m_userStyle(std::move(userStyle)),
      m_extended(extended)
{
}

HGDIOBJ PenObject::selectInto(DeviceContext& dc, HGDIOBJ self, const std::shared_ptr<GdiObject>& me)
{
    return SwapSlot(dc.state().pen, self, me);
}

int PenObject::getObjectData(int size, void* buffer) const
{
    if (!m_extended) {
        LOGPEN pen{m_style, POINT{m_width, 0}, m_brush.lbColor};
        return CopyObjectData(&pen, sizeof pen, size, buffer);
    }
    // The record ends with the user style entries.
    int needed = static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry) +
                                  sizeof(DWORD) * (m_userStyle.empty() ? 1 : m_userStyle.size()));
    std::vector<uint8_t> bytes(static_cast<size_t>(needed), 0);
    EXTLOGPEN head{};
    head.elpPenStyle = m_style;
    head.elpWidth = static_cast<DWORD>(m_width);
    head.elpBrushStyle = m_brush.lbStyle;
    head.elpColor = m_brush.lbColor;
    head.elpHatch = m_brush.lbHatch;
    head.elpNumEntries = static_cast<DWORD>(m_userStyle.size());
    std::memcpy(bytes.data(), &head, offsetof(EXTLOGPEN, elpStyleEntry));
    if (!m_userStyle.empty())
        std::memcpy(bytes.data() + offsetof(EXTLOGPEN, elpStyleEntry), m_userStyle.data(),
                    sizeof(DWORD) * m_userStyle.size());
    return CopyObjectData(bytes.data(), needed, size, buffer);
}

} // namespace platform

using namespace platform;

HPEN CreatePen(int style, int width, COLORREF colour)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (width < 0)
        width = 0;
    auto pen = std::make_shared<PenObject>(static_cast<DWORD>(style), width, LOGBRUSH{BS_SOLID, colour, 0},
                                           std::vector<DWORD>(), false);
    return static_cast<HPEN>(GdiHandleAdd(pen));
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    if (!pen)
        return nullptr;
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount,
                  const DWORD* styles)
{
    if (!brush) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    DWORD kind = style & PS_STYLE_MASK;
    bool userStyle = kind == PS_USERSTYLE;
    // Cosmetic pens are one pixel wide and solid-coloured; PS_ALTERNATE is cosmetic only.
    if ((!geometric && (width != 1 || brush->lbStyle != BS_SOLID)) ||
        (geometric && kind == PS_ALTERNATE) || kind > PS_ALTERNATE ||
        (userStyle != (styleCount > 0)) || styleCount > 16 || (styleCount && !styles)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<DWORD> entries(styles, styles + styleCount);
    auto pen = std::make_shared<PenObject>(style, static_cast<int>(width), *brush,
                                           std::move(entries), true);
    return static_cast<HPEN>(GdiHandleAdd(pen));
}
