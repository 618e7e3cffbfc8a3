// HFONT objects: creation, GetObject, selection, realisation at a DC's mapping and the stock
// fonts.

#include "platform/gdi/fontobject.h"

#include "platform/gdi/fontengine_internal.h"
#include "platform/gdi/gdi_internal.h"

#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Realised sizes kept per font: enough for a font shown at a few zoom factors at once.
const size_t kRealizedSizes = 8;
// Height of a LOGFONT with lfHeight 0: 12 points.
const int kDefaultPoints = 12;

LOGFONT stockLogFont(int index)
{
    LOGFONT logFont{};
    const char* face = "System";
    logFont.lfHeight = 16;
    logFont.lfWeight = FW_BOLD;
    logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    switch (index) {
    case ANSI_VAR_FONT:
        face = "MS Sans Serif";
        logFont.lfHeight = 13;
        logFont.lfWeight = FW_NORMAL;
        break;
    case DEFAULT_GUI_FONT:
        face = "MS Sans Serif";
        logFont.lfHeight = -11;
        logFont.lfWeight = FW_NORMAL;
        break;
    case ANSI_FIXED_FONT:
    case OEM_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        face = "Courier New";
        logFont.lfHeight = index == OEM_FIXED_FONT ? 12 : index == ANSI_FIXED_FONT ? 13 : 15;
        logFont.lfWeight = FW_NORMAL;
        logFont.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        logFont.lfCharSet = index == OEM_FIXED_FONT ? OEM_CHARSET : ANSI_CHARSET;
        break;
    default: // SYSTEM_FONT, DEVICE_DEFAULT_FONT
        break;
    }
    std::strncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
    return logFont;
}

} // namespace

FontObject::FontObject(const LOGFONT& logFont) : m_logFont(logFont)
{
    // A face name without its terminator is cut to the field, as the system does.
    m_logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
}

HGDIOBJ FontObject::selectInto(DeviceContext& dc, HGDIOBJ self, const std::shared_ptr<GdiObject>& me)
{
    return SwapSlot(dc.state().font, self, me);
}

int FontObject::getObjectData(int size, void* buffer) const
{
    return CopyObjectData(&m_logFont, sizeof(m_logFont), size, buffer);
}

const FontSelection* FontObject::selection()
{
    if (!m_matched) {
        m_matched = true;
        m_selection = FontMatch(m_logFont);
        if (m_selection)
            m_face = FontFace::Open(*m_selection->record);
        if (!m_face)
            m_selection.reset();
    }
    return m_selection ? &*m_selection : nullptr;
}

FontSize* FontObject::realize(const DeviceContext& dc)
{
    if (!selection())
        return nullptr;
    double height = m_logFont.lfHeight * std::fabs(DcScaleY(dc));
    if (m_logFont.lfHeight == 0)
        height = -static_cast<double>(kDefaultPoints) * GdiScreen().dpi / 72.0;
    double width = std::fabs(m_logFont.lfWidth * DcScaleX(dc));
    // A bitmap face keeps its own sizes and width on the screen; a printer has faces that scale.
    if (dc.kind() != DcKind::Printer && FontRasterHeight(*m_selection, GdiScreen().dpi, &height))
        width = 0;
    for (auto it = m_sizes.begin(); it != m_sizes.end(); ++it) {
        if (it->height == height && it->width == width)
            return FontUseAgain(m_sizes, it).size.get();
    }
    m_sizes.push_back(Realized{height, width, FontRealizeSize(m_face, *m_selection, m_logFont, height, width)});
    if (m_sizes.size() > kRealizedSizes)
        m_sizes.pop_front();
    return m_sizes.back().size.get();
}

FontObject* DcFontObject(DeviceContext& dc)
{
    return dynamic_cast<FontObject*>(dc.state().font.object.get());
}

FontSize* DcFontSize(DeviceContext& dc)
{
    FontObject* font = DcFontObject(dc);
    return font ? font->realize(dc) : nullptr;
}

LONG DcDeviceToLogicalX(const DeviceContext& dc, double device)
{
    return RoundToLong(device / std::fabs(DcScaleX(dc)));
}

LONG DcDeviceToLogicalY(const DeviceContext& dc, double device)
{
    return RoundToLong(device / std::fabs(DcScaleY(dc)));
}

std::shared_ptr<GdiObject> GdiCreateStockFont(int index)
{
    return std::make_shared<FontObject>(stockLogFont(index));
}

} // namespace platform

HFONT CreateFontIndirect(const LOGFONT* logFont)
{
    if (!logFont) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HFONT>(platform::GdiHandleAdd(std::make_shared<platform::FontObject>(*logFont)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName)
{
    LOGFONT logFont{};
    logFont.lfHeight = height;
    logFont.lfWidth = width;
    logFont.lfEscapement = escapement;
    logFont.lfOrientation = orientation;
    logFont.lfWeight = weight;
    logFont.lfItalic = static_cast<BYTE>(italic);
    logFont.lfUnderline = static_cast<BYTE>(underline);
    logFont.lfStrikeOut = static_cast<BYTE>(strikeOut);
    logFont.lfCharSet = static_cast<BYTE>(charSet);
    logFont.lfOutPrecision = static_cast<BYTE>(outPrecision);
    logFont.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    logFont.lfQuality = static_cast<BYTE>(quality);
    logFont.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName)
        std::strncpy(logFont.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&logFont);
}
