// Device contexts: creation, attributes, SaveDC/RestoreDC and device capabilities.
#include "platform/gdi/dc.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/metafile_internal.h"
#include "platform/gdi/path.h"
#include "platform/gdi/print_internal.h"
#include "platform/gdi/region.h"

#include <cstring>
#include <strings.h>

namespace platform {

DeviceContext::DeviceContext(DcKind kind, std::shared_ptr<Surface> surface)
    : m_kind(kind), m_surface(std::move(surface))
{
    m_state.pen = StockSlot(BLACK_PEN);
    m_state.brush = StockSlot(WHITE_BRUSH);
    m_state.font = StockSlot(SYSTEM_FONT);
    m_state.palette = StockSlot(DEFAULT_PALETTE);
    if (kind == DcKind::Memory) {
        m_state.bitmap = DefaultBitmapSlot();
        m_surface = static_cast<BitmapObject*>(m_state.bitmap.object.get())->surface();
    }
}

DeviceContext::~DeviceContext() = default;

void DeviceContext::setSurface(std::shared_ptr<Surface> surface)
{
    m_surface = std::move(surface);
    m_effectiveValid = false;
}

void DeviceContext::setOrigin(POINT origin)
{
    m_origin = origin;
    m_effectiveValid = false;
}

void DeviceContext::setVisibleRegion(std::shared_ptr<const RegionData> visible)
{
    m_visible = std::move(visible);
    m_effectiveValid = false;
}

int DeviceContext::deviceWidth() const
{
    if ((m_kind != DcKind::Memory && m_kind != DcKind::Printer) || !m_surface)
        return GdiScreen().width;
    return m_surface->width();
}

int DeviceContext::deviceHeight() const
{
    if ((m_kind != DcKind::Memory && m_kind != DcKind::Printer) || !m_surface)
        return GdiScreen().height;
    return m_surface->height();
}

const RegionData& DeviceContext::effectiveClip()
{
    if (!m_effective)
        m_effective = std::make_unique<RegionData>();
    if (m_effectiveValid)
        return *m_effective;
    RECT bounds{0, 0, 0, 0};
    if (m_surface)
        bounds = RECT{0, 0, m_surface->width(), m_surface->height()};
    m_effective->set(bounds);
    if (m_visible)
        m_effective->intersect(*m_visible);
    if (m_state.clip) {
        RegionData clip(*m_state.clip);
        clip.offset(m_origin.x, m_origin.y);
        m_effective->intersect(clip);
    }
    m_effectiveValid = true;
    return *m_effective;
}

void DeviceContext::beginPath()
{
    m_path = std::make_unique<Path>();
    m_pathOpen = true;
}

void DeviceContext::discardPath()
{
    m_path.reset();
    m_pathOpen = false;
}

DeviceContext* DcFromHandle(HDC hdc)
{
    // The table keeps the DC alive until DeleteDC; callers use it within one call.
    GdiObject* object = GdiHandlePeek(hdc);
    if (!object || !DcIsDeviceContext(*object)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return static_cast<DeviceContext*>(object);
}

HDC DcCreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin,
                      std::shared_ptr<const RegionData> visible)
{
    auto dc = std::make_shared<DeviceContext>(DcKind::Surface, std::move(surface));
    dc->setOrigin(origin);
    dc->setVisibleRegion(std::move(visible));
    return static_cast<HDC>(GdiHandleAdd(dc));
}

BOOL DcSetPoint(HDC hdc, POINT DcState::*member, int x, int y, LPPOINT old, bool offset)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    POINT& point = dc->state().*member;
    if (old)
        *old = point;
    point = offset ? POINT{point.x + x, point.y + y} : POINT{x, y};
    return TRUE;
}

ScreenInfo& GdiScreen()
{
    static ScreenInfo screen;
    return screen;
}

} // namespace platform

using namespace platform;

namespace {

HDC createInformationContext()
{
    return static_cast<HDC>(GdiHandleAdd(std::make_shared<DeviceContext>(DcKind::Information, nullptr)));
}

bool isDisplayName(LPCSTR name)
{
    return name && strcasecmp(name, "DISPLAY") == 0;
}

template <class T>
T swapValue(HDC hdc, T DcState::*member, T value, T failure)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return failure;
    T old = dc->state().*member;
    dc->state().*member = value;
    return old;
}

template <class T>
T readValue(HDC hdc, T DcState::*member, T failure)
{
    DeviceContext* dc = DcFromHandle(hdc);
    return dc ? dc->state().*member : failure;
}

} // namespace

HDC CreateCompatibleDC(HDC hdc)
{
    if (hdc && !DcFromHandle(hdc))
        return nullptr;
    return static_cast<HDC>(GdiHandleAdd(std::make_shared<DeviceContext>(DcKind::Memory, nullptr)));
}

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR, const void* initData)
{
    // Every device other than the display is a printer, named by `device`.
    if (!isDisplayName(driver) && !isDisplayName(device))
        return PrinterCreateDC(device, initData, false);
    if (GdiScreen().surface)
        return DcCreateSurfaceDC(GdiScreen().surface, POINT{0, 0}, nullptr);
    return createInformationContext();
}

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR, const void* initData)
{
    if (!isDisplayName(driver) && !isDisplayName(device))
        return PrinterCreateDC(device, initData, true);
    return createInformationContext();
}

BOOL DeleteDC(HDC hdc)
{
    if (!DcFromHandle(hdc))
        return FALSE;
    return GdiHandleRemove(hdc) ? TRUE : FALSE;
}

int SaveDC(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return 0;
    if (dc->recorder())
        dc->recorder()->saveDC();
    dc->savedStates().push_back(dc->state());
    return static_cast<int>(dc->savedStates().size());
}

BOOL RestoreDC(HDC hdc, int savedDC)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    std::vector<DcState>& saved = dc->savedStates();
    int count = static_cast<int>(saved.size());
    int level = savedDC < 0 ? count + savedDC + 1 : savedDC;
    if (savedDC == 0 || level < 1 || level > count)
        return FALSE;
    if (dc->recorder())
        dc->recorder()->restoreDC(savedDC);
    dc->state() = std::move(saved[static_cast<size_t>(level - 1)]);
    saved.resize(static_cast<size_t>(level - 1));
    if (dc->kind() == DcKind::Memory)
        dc->setSurface(static_cast<BitmapObject*>(dc->state().bitmap.object.get())->surface());
    dc->clipChanged();
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return 0;
    if (dc->kind() == DcKind::Printer)
        return PrinterDeviceCaps(*dc, index);
    const ScreenInfo& screen = GdiScreen();
    bool palette = screen.paletteDevice;
    switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return dc->kind() == DcKind::Metafile ? DT_METAFILE : DT_RASDISPLAY;
    case HORZSIZE: return MulDiv(screen.width, 254, screen.dpi * 10);
    case VERTSIZE: return MulDiv(screen.height, 254, screen.dpi * 10);
    case HORZRES: return screen.width;
    case VERTRES: return screen.height;
    case BITSPIXEL: return palette ? 8 : 32;
    case PLANES: return 1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case NUMMARKERS: return 0;
    case NUMFONTS: return 0;
    case NUMCOLORS: return palette ? 20 : -1;
    case CURVECAPS: return 0xFF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7E07;
    case CLIPCAPS: return 1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
               RC_STRETCHBLT | RC_STRETCHDIB | (palette ? RC_PALETTE : 0);
    case ASPECTX: return 36;
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: return screen.dpi;
    case LOGPIXELSY: return screen.dpi;
    case SIZEPALETTE: return palette ? 256 : 0;
    case NUMRESERVED: return palette ? 20 : 0;
    case COLORRES: return palette ? 18 : 24;
    case VREFRESH: return 60;
    case DESKTOPHORZRES: return screen.width;
    case DESKTOPVERTRES: return screen.height;
    default: return 0;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN: case OBJ_EXTPEN: return dc->state().pen.handle;
    case OBJ_BRUSH: return dc->state().brush.handle;
    case OBJ_FONT: return dc->state().font.handle;
    case OBJ_BITMAP: return dc->state().bitmap.handle;
    case OBJ_PAL: return dc->state().palette.handle;
    default: return nullptr;
    }
}

BOOL GdiFlush()
{
    // Drawing is never batched, so there is nothing to flush.
    return TRUE;
}

COLORREF SetTextColor(HDC hdc, COLORREF colour)
{
    MetaRecordValue(hdc, MetaValue::TextColor, colour);
    return swapValue(hdc, &DcState::textColour, colour, CLR_INVALID);
}
COLORREF GetTextColor(HDC hdc) { return readValue(hdc, &DcState::textColour, CLR_INVALID); }
COLORREF SetBkColor(HDC hdc, COLORREF colour)
{
    MetaRecordValue(hdc, MetaValue::BkColor, colour);
    return swapValue(hdc, &DcState::bkColour, colour, CLR_INVALID);
}
COLORREF GetBkColor(HDC hdc) { return readValue(hdc, &DcState::bkColour, CLR_INVALID); }
int GetBkMode(HDC hdc) { return readValue(hdc, &DcState::bkMode, 0); }
int GetROP2(HDC hdc) { return readValue(hdc, &DcState::rop2, 0); }
int GetPolyFillMode(HDC hdc) { return readValue(hdc, &DcState::polyFillMode, 0); }
int GetStretchBltMode(HDC hdc) { return readValue(hdc, &DcState::stretchMode, 0); }
int GetArcDirection(HDC hdc) { return readValue(hdc, &DcState::arcDirection, 0); }
COLORREF SetDCBrushColor(HDC hdc, COLORREF colour) { return swapValue(hdc, &DcState::dcBrushColour, colour, CLR_INVALID); }
COLORREF SetDCPenColor(HDC hdc, COLORREF colour) { return swapValue(hdc, &DcState::dcPenColour, colour, CLR_INVALID); }

int SetBkMode(HDC hdc, int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    MetaRecordValue(hdc, MetaValue::BkMode, static_cast<DWORD>(mode));
    return swapValue(hdc, &DcState::bkMode, mode, 0);
}

int SetROP2(HDC hdc, int rop2)
{
    if (rop2 < R2_BLACK || rop2 > R2_WHITE)
        return 0;
    MetaRecordValue(hdc, MetaValue::Rop2, static_cast<DWORD>(rop2));
    return swapValue(hdc, &DcState::rop2, rop2, 0);
}

int SetPolyFillMode(HDC hdc, int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    MetaRecordValue(hdc, MetaValue::PolyFillMode, static_cast<DWORD>(mode));
    return swapValue(hdc, &DcState::polyFillMode, mode, 0);
}

int SetStretchBltMode(HDC hdc, int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    MetaRecordValue(hdc, MetaValue::StretchMode, static_cast<DWORD>(mode));
    return swapValue(hdc, &DcState::stretchMode, mode, 0);
}

int SetArcDirection(HDC hdc, int direction)
{
    if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE)
        return 0;
    MetaRecordValue(hdc, MetaValue::ArcDirection, static_cast<DWORD>(direction));
    return swapValue(hdc, &DcState::arcDirection, direction, 0);
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return DcSetPoint(hdc, &DcState::brushOrg, x, y, old, false);
}

BOOL GetBrushOrgEx(HDC hdc, LPPOINT org)
{
    return DcGetState(hdc, &DcState::brushOrg, org);
}
