// The wireframe sink.
#include "udx/prnglue/wireframesink.h"

#include "fills/fillrecords.h"
#include "foundation/scaleddc.h"
#include "gdiutils/gdiutils.h"
#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "imaging/imgmemory.h"
#include "udx/udxhead.h"
#include "udx/udximage.h"
#include "udx/udxutils/udxtext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

constexpr DWORD kDestinationAndPatternOrSource = 0xA803A9;
constexpr WORD kOutlineNone = 0x1;
constexpr WORD kOutlineDotted = 0x4;

// The shear terms of a matrix that keeps rectangles upright stay within this.
bool axisParallel(const AffineMatrix* matrix)
{
    return !matrix || (std::fabs(matrix->b) <= 0.001 && std::fabs(matrix->c) <= 0.001);
}

} // namespace

WUdxWireframeSink::WUdxWireframeSink(WUdxStage* head, const WireframeSinkClient* client, int deviceType)
    : WUdxSink(head)
{
    ClrInitCmykBlack(&m_penColor);
    m_penColorRef = ClrToColorRefDefault(&m_penColor, FALSE);
    if (!client || !client->sdc)
        return;
    m_sdc = client->sdc;
    m_drawImages = client->drawImages;
    m_penMode = client->outlinePen;
    m_greekThreshold = deviceType == UdxDeviceWireframeGreek ? client->greekThreshold : 0;
    m_flatten = new (std::nothrow) POINT[FlattenPoints];
    if (!m_flatten)
        return;
    if (m_penMode) {
        m_pen = CreatePen(PS_SOLID, 0, m_penColorRef);
        if (!m_pen) {
            delete[] m_flatten;
            m_flatten = nullptr;
            return;
        }
        m_oldPen = SelectObject(m_sdc->hdc, m_pen);
        m_oldBrush = SelectObject(m_sdc->hdc, GetStockObject(NULL_BRUSH));
    }
    m_valid = true;
}

WUdxWireframeSink::~WUdxWireframeSink()
{
    if (!m_valid)
        return;
    if (m_openFont)
        FMCloseFont(m_openFont);
    if (m_oldBrush)
        SelectObject(m_sdc->hdc, m_oldBrush);
    if (m_oldPen)
        SelectObject(m_sdc->hdc, m_oldPen);
    if (m_pen)
        DeleteObject(m_pen);
    delete[] m_flatten;
}

WUdxStage* WUdxWireframeSink::CloneChain(WUdxStage* end)
{
    return end;
}

int WUdxWireframeSink::IsRectVisible(const POINT* a, const POINT* b)
{
    if (!m_valid || !a || !b)
        return 1;
    const RECT world{std::min(a->x, b->x), std::max(a->y, b->y), std::max(a->x, b->x), std::min(a->y, b->y)};
    return SdcRectVisible(m_sdc, &world) ? 1 : 0;
}

UdxResult WUdxWireframeSink::BeginTextRun(const UdxAttributePair*, const AffineMatrix* matrix,
                                          const WorldRect* bounds)
{
    if (!m_valid)
        return UdxOutOfMemory;
    if (matrix)
        m_textMatrix = *matrix;
    else
        MatSetIdentity(&m_textMatrix);
    m_textBounds = bounds ? *bounds : WorldRect{};
    return UdxOk;
}

UdxResult WUdxWireframeSink::EndTextRun()
{
    if (m_openFont) {
        FMCloseFont(m_openFont);
        m_openFont = 0;
    }
    return UdxOk;
}

UdxResult WUdxWireframeSink::SelectFont(const UdxAttributePair*, LONG font, LONG style, LONG size, Angle rotation)
{
    if (!m_valid)
        return UdxOutOfMemory;
    m_font = font;
    m_style = style;
    m_size = size;
    m_rotation = rotation;
    if (m_openFont)
        FMCloseFont(m_openFont);
    m_openFont = FMOpenFont(m_sdc, font, static_cast<uint32_t>(style), size, &m_textMatrix, rotation, 1);
    return UdxOk;
}

UdxResult WUdxWireframeSink::DrawGlyph(DWORD code, const POINT* position)
{
    const WORD one = static_cast<WORD>(code);
    return DrawGlyphs(1, &one, position);
}

UdxResult WUdxWireframeSink::DrawGlyphs(int count, const WORD* codes, const POINT* positions)
{
    if (!m_valid)
        return UdxOutOfMemory;
    if (count <= 0 || !codes || !positions || !m_openFont)
        return UdxOk;
    if (m_greekThreshold > 0 && UdxTextIsSmall(this, m_size, &m_textMatrix, m_greekThreshold)) {
        // Greeked bars are polygons, which this sink fills in the pen's colour whatever the fill
        // says; without a fill the bars would not be drawn at all.
        FillUniform bar = {};
        bar.header.type = FillTypeUniform;
        const UdxAttributePair pair = {&bar.header, nullptr, nullptr, 0, nullptr};
        (void)UdxDrawGreekedText(this, m_openFont, m_size, count, codes, positions, &m_textMatrix, m_rotation,
                                 &pair);
        return UdxOk;
    }
    HDC dc = m_sdc->hdc;
    HBRUSH brush = CreateSolidBrush(GetNearestColor(dc, m_penColorRef));
    if (!brush)
        return UdxFailed;
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    std::vector<uint16_t> text(codes, codes + count);
    (void)FMDrawChars(m_openFont, count, text.data(), positions);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    return UdxOk;
}

void WUdxWireframeSink::choosePen(const OutlineRecord* outline)
{
    if (!m_penMode || !outline || (outline->flags & kOutlineNone))
        return;
    const bool dotted = (outline->flags & kOutlineDotted) != 0;
    if (dotted == m_penDotted && ClrEqual(&outline->color, &m_penColor))
        return;
    const COLORREF colour = ClrToColorRefDefault(&outline->color, FALSE);
    HPEN pen = CreatePen(dotted ? PS_DOT : PS_SOLID, 1, colour);
    if (!pen)
        return;
    SelectObject(m_sdc->hdc, pen);
    if (m_pen)
        DeleteObject(m_pen);
    m_pen = pen;
    m_penColor = outline->color;
    m_penDotted = dotted;
    m_penColorRef = colour;
}

UdxResult WUdxWireframeSink::DrawPath(const UdxAttributePair* pair, int count, const POINT* points,
                                      const BYTE* types, const WorldRect*, WorldRect*)
{
    if (!m_valid)
        return UdxOutOfMemory;
    if (pair)
        choosePen(pair->outline);
    if (count <= 0 || !points || !types)
        return UdxOk;
    POINT current{0, 0};
    int controls = 0;
    for (int i = 0; i < count; ++i) {
        const POINT& p = points[i];
        switch (types[i] >> 6) {
        case 0:
            SdcMoveTo(m_sdc, p.x, p.y, nullptr);
            current = p;
            controls = 0;
            break;
        case 1:
            // In dot mode a line sets the pixel where it starts.
            if (m_dotMode)
                SdcSetPixel(m_sdc, current.x, current.y, m_penColorRef);
            else
                SdcLineTo(m_sdc, p.x, p.y);
            current = p;
            controls = 0;
            break;
        case 3:
            ++controls;
            break;
        default:
            if (controls == 2 && i >= 3) {
                const POINT curve[4] = {points[i - 3], points[i - 2], points[i - 1], p};
                const int steps = GduFlattenCurve(m_sdc, curve, m_flatten, 1);
                SdcMoveTo(m_sdc, m_flatten[0].x, m_flatten[0].y, nullptr);
                for (int k = 1; k <= steps; ++k)
                    SdcLineTo(m_sdc, m_flatten[k].x, m_flatten[k].y);
                current = m_flatten[steps];
            }
            controls = 0;
            break;
        }
    }
    return UdxOk;
}

UdxResult WUdxWireframeSink::DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int,
                                        const WorldRect* imageRect, const AffineMatrix* matrix,
                                        const WorldRect* part, LONG, LONG)
{
    if (!m_valid)
        return UdxOutOfMemory;
    if (pair)
        choosePen(pair->outline);
    if (!m_drawImages || !imageRect)
        return UdxOk;
    if (!axisParallel(matrix)) {
        POINT corners[5] = {{imageRect->left, imageRect->top},
                            {imageRect->right, imageRect->top},
                            {imageRect->right, imageRect->bottom},
                            {imageRect->left, imageRect->bottom},
                            {imageRect->left, imageRect->top}};
        MatTransformPoints(corners, matrix, 5);
        HGDIOBJ oldBrush = SelectObject(m_sdc->hdc, GetStockObject(LTGRAY_BRUSH));
        SdcPolygon(m_sdc, corners, 5);
        SelectObject(m_sdc->hdc, oldBrush);
        return UdxOk;
    }
    return drawImageGrey(image, imageRect, matrix, part);
}

UdxResult WUdxWireframeSink::drawImageGrey(UdxImage* image, const WorldRect* imageRect, const AffineMatrix* matrix,
                                           const WorldRect* part)
{
    MappedImage* mapped = UdxGetLargestImageVariant(image, nullptr);
    ImgRect pixels;
    if (!mapped || !ImgGetMappedRect(mapped, &pixels))
        return UdxOk;
    const LONG width = pixels.right - pixels.left + 1, height = pixels.top - pixels.bottom + 1;
    const LONG rectWidth = imageRect->right - imageRect->left, rectHeight = imageRect->top - imageRect->bottom;
    if (width <= 0 || height <= 0 || rectWidth == 0 || rectHeight == 0)
        return UdxOk;
    // The covered part of the image, in image pixels (rows from the bottom).
    const WorldRect shown = part ? *part : *imageRect;
    auto toPixelX = [&](LONG x) { return LONG((long long)(x - imageRect->left) * width / rectWidth); };
    auto toPixelY = [&](LONG y) { return LONG((long long)(y - imageRect->bottom) * height / rectHeight); };
    const LONG px0 = std::clamp<LONG>(toPixelX(std::min(shown.left, shown.right)), 0, width);
    const LONG px1 = std::clamp<LONG>(toPixelX(std::max(shown.left, shown.right)), 0, width);
    const LONG py0 = std::clamp<LONG>(toPixelY(std::min(shown.bottom, shown.top)), 0, height);
    const LONG py1 = std::clamp<LONG>(toPixelY(std::max(shown.bottom, shown.top)), 0, height);
    const LONG w = px1 - px0, h = py1 - py0;
    if (w <= 0 || h <= 0)
        return UdxOk;
    if (!ImgStartup())
        return UdxOutOfMemory;
    ImgImage* bits = ImgCreate(IMG_TYPE_BIT, w, h, 0, 0);
    UdxResult result = bits ? UdxOk : UdxOutOfMemory;
    if (bits && !ImgPasteMappedImage(bits, 0, 0, w, h, mapped, pixels.left + px0, pixels.bottom + py0))
        result = UdxFailed;
    // A word-aligned monochrome bitmap, rows from the top; a set bit is light.
    const LONG stride = (w + 15) / 16 * 2;
    std::vector<BYTE> rows;
    if (result == UdxOk) {
        rows.assign(size_t(stride) * size_t(h), 0);
        const LONG rowBytes = (w + 7) / 8;
        for (LONG r = 0; r < h; ++r)
            std::copy_n(ImgPixelAddress(bits, 0, h - 1 - r), rowBytes, rows.begin() + size_t(stride) * size_t(r));
    }
    ImgDestroy(bits);
    ImgShutdown();
    if (result != UdxOk)
        return result;
    BITMAP description{0, w, h, stride, 1, 1, rows.data()};
    HBITMAP bitmap = CreateBitmapIndirect(&description);
    if (!bitmap)
        return UdxFailed;
    // The covered world rectangle placed by the matrix, on the device.
    POINT corners[2] = {{imageRect->left + LONG((long long)px0 * rectWidth / width),
                         imageRect->bottom + LONG((long long)py1 * rectHeight / height)},
                        {imageRect->left + LONG((long long)px1 * rectWidth / width),
                         imageRect->bottom + LONG((long long)py0 * rectHeight / height)}};
    if (matrix)
        MatTransformPoints(corners, matrix, 2);
    SdcLPtoDP(m_sdc, corners, corners, 2);
    HDC dc = m_sdc->hdc;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) {
        DeleteObject(bitmap);
        return UdxFailed;
    }
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    // Dark pixels darken the page to light grey; light pixels leave it.
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    StretchBlt(dc, corners[0].x, corners[0].y, corners[1].x - corners[0].x, corners[1].y - corners[0].y, memory, 0, 0,
               w, h, kDestinationAndPatternOrSource);
    SelectObject(dc, oldBrush);
    SetStretchBltMode(dc, oldMode);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return UdxOk;
}

UdxResult WUdxWireframeSink::PassUserData(const void* data, LONG length)
{
    if (!m_valid)
        return UdxOutOfMemory;
    if (data && length == 1) {
        const BYTE value = *static_cast<const BYTE*>(data);
        if (value == UdxWireframeDotsOn)
            m_dotMode = true;
        else if (value == UdxWireframeDotsOff)
            m_dotMode = false;
    }
    return UdxOk;
}

int WUdxWireframeSink::IsValid()
{
    return m_valid ? 1 : 0;
}

int WUdxWireframeSink::WorldToDevice(int count, const POINT* in, POINT* out)
{
    if (!m_valid) {
        std::copy_n(in, std::max(count, 0), out);
        return 1;
    }
    return SdcLPtoDP(m_sdc, in, out, count);
}

int WUdxWireframeSink::DeviceToWorld(int count, const POINT* in, POINT* out)
{
    if (!m_valid) {
        std::copy_n(in, std::max(count, 0), out);
        return 1;
    }
    return SdcDPtoLP(m_sdc, in, out, count);
}

int WUdxWireframeSink::QueryClipCapture()
{
    return 0;
}

UdxResult WUdxWireframeSink::FillPolygon(const POINT* points, int count, const ColorValue*)
{
    if (!m_valid || !points || count <= 0)
        return UdxOk;
    HDC dc = m_sdc->hdc;
    HBRUSH brush = CreateSolidBrush(m_penColorRef);
    if (!brush)
        return UdxFailed;
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    const BOOL drawn = SdcPolygon(m_sdc, points, count);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    return drawn ? UdxOk : UdxFailed;
}

int WUdxWireframeSink::SetMapping(const UdxMapping* mapping)
{
    if (!m_valid || !mapping)
        return 0;
    SdcSetWindowOrg(m_sdc, mapping->windowOrg.x, mapping->windowOrg.y, nullptr);
    SdcSetWindowExt(m_sdc, mapping->windowExt.cx, mapping->windowExt.cy, nullptr);
    SdcSetViewportOrg(m_sdc, mapping->viewportOrg.x, mapping->viewportOrg.y, nullptr);
    SdcSetViewportExt(m_sdc, mapping->viewportExt.cx, mapping->viewportExt.cy, nullptr);
    return 1;
}

int WUdxWireframeSink::GetMapping(UdxMapping* mapping)
{
    if (!m_valid || !mapping)
        return 0;
    mapping->windowOrg = POINT{m_sdc->windowOrgX, m_sdc->windowOrgY};
    mapping->windowExt = SIZE{m_sdc->windowExtX, m_sdc->windowExtY};
    mapping->viewportOrg = POINT{m_sdc->viewportOrgX, m_sdc->viewportOrgY};
    mapping->viewportExt = SIZE{m_sdc->viewportExtX, m_sdc->viewportExtY};
    return 1;
}
