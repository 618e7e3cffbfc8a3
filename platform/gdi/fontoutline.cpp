// GetGlyphOutline: glyph metrics, 1-bit glyph bitmaps and native outlines (TTPOLYGONHEADER and
// TTPOLYCURVE records with lines and quadratic splines) in device units.

#include "platform/gdi/dib.h"
#include "platform/gdi/fontobject.h"

#include <cmath>
#include <cstring>

namespace platform {

namespace {

long fixedToLong(const FIXED& value)
{
    return static_cast<long>(static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(value.value)) << 16) |
                                                  value.fract));
}

// 26.6 to the 16.16 FIXED of the records.
FIXED fixedOf(long pos)
{
    int32_t v = static_cast<int32_t>(static_cast<uint32_t>(pos) << 10);
    return FIXED{static_cast<WORD>(v & 0xFFFF), static_cast<SHORT>(v >> 16)};
}

// Builds the native outline: one polygon per contour, consecutive lines in one TT_PRIM_LINE
// record, and consecutive quadratic pieces in one TT_PRIM_QSPLINE record whenever the on-curve
// point between them is the midpoint of their control points (as the record implies).
class NativeOutlineSink : public FontOutlineSink {
public:
    void moveTo(long x, long y) override
    {
        m_polygon = m_data.size();
        m_record = 0;
        TTPOLYGONHEADER header{};
        header.dwType = TT_POLYGON_TYPE;
        header.pfxStart = POINTFX{fixedOf(x), fixedOf(y)};
        append(&header, sizeof(header));
        m_recordType = 0;
    }
    void lineTo(long x, long y) override
    {
        if (m_recordType != TT_PRIM_LINE)
            beginRecord(TT_PRIM_LINE);
        addPoint(x, y);
        m_lastControlValid = false;
    }
    void conicTo(long cx, long cy, long x, long y) override
    {
        bool joins = m_recordType == TT_PRIM_QSPLINE && m_lastControlValid &&
                     2 * m_lastX == m_lastControlX + cx && 2 * m_lastY == m_lastControlY + cy;
        if (joins) {
            // The previous end point is implied by the two control points: replace it.
            m_data.resize(m_data.size() - sizeof(POINTFX));
            --curve()->cpfx;
        } else {
            beginRecord(TT_PRIM_QSPLINE);
        }
        addPoint(cx, cy);
        addPoint(x, y);
        m_lastControlX = cx;
        m_lastControlY = cy;
        m_lastControlValid = true;
    }
    void closeContour() override
    {
        reinterpret_cast<TTPOLYGONHEADER*>(&m_data[m_polygon])->cb =
            static_cast<DWORD>(m_data.size() - m_polygon);
        m_recordType = 0;
    }

    const std::vector<BYTE>& data() const { return m_data; }

private:
    TTPOLYCURVE* curve() { return reinterpret_cast<TTPOLYCURVE*>(&m_data[m_record]); }

    void beginRecord(WORD type)
    {
        m_record = m_data.size();
        WORD head[2] = {type, 0};
        append(head, sizeof(head));
        m_recordType = type;
    }
    void addPoint(long x, long y)
    {
        POINTFX point{fixedOf(x), fixedOf(y)};
        append(&point, sizeof(point));
        ++curve()->cpfx;
        m_lastX = x;
        m_lastY = y;
    }
    void append(const void* bytes, size_t size)
    {
        const BYTE* from = static_cast<const BYTE*>(bytes);
        m_data.insert(m_data.end(), from, from + size);
    }

    std::vector<BYTE> m_data;
    size_t m_polygon = 0;
    size_t m_record = 0;
    WORD m_recordType = 0;
    long m_lastX = 0;
    long m_lastY = 0;
    long m_lastControlX = 0;
    long m_lastControlY = 0;
    bool m_lastControlValid = false;
};

// Copies `data` into the caller's buffer as the glyph outline calls do: the size when no
// buffer is given, GDI_ERROR when it is too small.
DWORD deliver(const void* data, DWORD size, DWORD bufferSize, LPVOID buffer)
{
    if (!buffer || bufferSize == 0)
        return size;
    if (bufferSize < size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return GDI_ERROR;
    }
    std::memcpy(buffer, data, size);
    return size;
}

} // namespace

} // namespace platform

using namespace platform;

DWORD GetGlyphOutline(HDC hdc, UINT character, UINT format, LPGLYPHMETRICS metrics,
                      DWORD bufferSize, LPVOID buffer, const MAT2* transform)
{
    DeviceContext* dc = DcFromHandle(hdc);
    FontSize* font = dc ? DcFontSize(*dc) : nullptr;
    if (!font || !transform) {
        SetLastError(dc && !transform ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return GDI_ERROR;
    }
    UINT glyphIndex = 0;
    if (format & GGO_GLYPH_INDEX)
        glyphIndex = character;
    else if (character <= 0xFF)
        glyphIndex = font->face().glyphOfByte(static_cast<BYTE>(character));
    else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return GDI_ERROR;
    }
    format &= ~static_cast<UINT>(GGO_GLYPH_INDEX);

    // The caller's transform applies after the font's own rotation (escapement).
    double angle = font->angle();
    double m11 = fixedToLong(transform->eM11) / 65536.0;
    double m12 = fixedToLong(transform->eM12) / 65536.0;
    double m21 = fixedToLong(transform->eM21) / 65536.0;
    double m22 = fixedToLong(transform->eM22) / 65536.0;
    double c = std::cos(angle);
    double s = std::sin(angle);
    // x' = m11 x + m21 y, y' = m12 x + m22 y, after the rotation (c -s; s c).
    const long matrix[4] = {std::lround((m11 * c + m21 * s) * 65536), std::lround((-m11 * s + m21 * c) * 65536),
                            std::lround((m12 * c + m22 * s) * 65536), std::lround((-m12 * s + m22 * c) * 65536)};

    FontGlyphBitmap bitmap;
    long advanceX = 0;
    long advanceY = 0;
    if (!font->renderGlyph(glyphIndex, matrix, bitmap, &advanceX, &advanceY))
        return GDI_ERROR;
    GLYPHMETRICS glyphMetrics{};
    glyphMetrics.gmBlackBoxX = static_cast<UINT>(std::max(bitmap.width, 1));
    glyphMetrics.gmBlackBoxY = static_cast<UINT>(std::max(bitmap.height, 1));
    glyphMetrics.gmptGlyphOrigin = POINT{bitmap.left, bitmap.top};
    glyphMetrics.gmCellIncX = static_cast<SHORT>(std::lround(advanceX / 64.0));
    glyphMetrics.gmCellIncY = static_cast<SHORT>(std::lround(advanceY / 64.0));

    DWORD result = 0;
    switch (format) {
    case GGO_METRICS:
        result = 1;
        break;
    case GGO_BITMAP: {
        // Rows of 32-bit units, top row first.
        int stride = static_cast<int>(DibStride(bitmap.width, 1));
        std::vector<BYTE> rows(static_cast<size_t>(stride) * bitmap.height, 0);
        for (int row = 0; row < bitmap.height; ++row)
            std::memcpy(&rows[static_cast<size_t>(row) * stride],
                        &bitmap.bits[static_cast<size_t>(row) * bitmap.pitch], bitmap.pitch);
        result = deliver(rows.data(), static_cast<DWORD>(rows.size()), bufferSize, buffer);
        break;
    }
    case GGO_NATIVE: {
        NativeOutlineSink sink;
        if (!font->outline(glyphIndex, matrix, sink))
            return GDI_ERROR;
        result = deliver(sink.data().data(), static_cast<DWORD>(sink.data().size()), bufferSize, buffer);
        break;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return GDI_ERROR;
    }
    if (result != GDI_ERROR && metrics)
        *metrics = glyphMetrics;
    return result;
}
