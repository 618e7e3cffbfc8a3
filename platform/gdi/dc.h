// The device-context core shared by the files of platform/gdi.
//
// How fonts and text plug in:
//  - A font is a GdiObject (objectType() == OBJ_FONT) added with GdiHandleAdd. Its selectInto()
//    swaps DeviceContext::state().font and returns the previous handle; getObjectData() answers
//    GetObject with a LOGFONT. SelectObject, DeleteObject, GetObject and GetObjectType dispatch
//    through those virtual functions and never need to know fonts.
//  - The stock fonts come from GdiCreateStockFont (gdiobject.h), defined by the font module.
//  - Text drawing reads the DC state (font, colours, background mode, alignment, character extra,
//    justification, current position, mapping), converts with DcLPtoDP / DcScale*, and draws in
//    device coordinates through DcFillMask (glyph bitmaps), DcFillPolygons (outlines, with a
//    realised brush such as DcRealizeSelectedBrush and a ROP2), DcFillSolidRect (opaque
//    backgrounds) or, while a path bracket is open, by adding the outline to DcOpenPath().
//    All of them clip to the DC's clip region.
#pragma once

#include "platform/gdi/gdiobject.h"
#include "platform/gdi/scan.h"
#include "platform/gdi/surface.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace platform {

class MetaRecorder;
class Path;
class RegionData;

enum class DcKind {
    Memory,      // draws into the bitmap selected into it
    Information, // answers questions about the screen and draws nowhere
    Surface,     // draws into a shared surface, clipped to a visible region (window DCs)
    Metafile,    // records Windows metafile records (metafile.h) and draws nowhere
    EnhMetafile, // records enhanced metafile records and draws nowhere
    Printer,     // draws into the page raster of a printer (print.h); no raster when informational
};

// Everything SaveDC saves and RestoreDC brings back.
struct DcState {
    GdiSlot pen;
    GdiSlot brush;
    GdiSlot font;
    GdiSlot bitmap;
    GdiSlot palette;
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF bkColour = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    int arcDirection = AD_COUNTERCLOCKWISE;
    UINT textAlign = 0;
    int charExtra = 0;
    int breakExtra = 0;
    int breakCount = 0;
    COLORREF dcBrushColour = RGB(255, 255, 255);
    COLORREF dcPenColour = RGB(0, 0, 0);
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    POINT brushOrg{0, 0};
    POINT currentPos{0, 0}; // logical units
    // The clip region in device units of this DC; null means no clip region.
    std::shared_ptr<const RegionData> clip;
};

// Lists the drawing calls of one DC reuse from call to call, so that drawing small shapes
// allocates nothing once they have grown. Each list serves one step of a call and is cleared
// by the step that fills it; nothing is kept in them between calls.
struct DcScratch {
    std::vector<POINT> device;       // outlines in device pixels
    std::vector<POINT> fixed;        // outlines in 1/16 pixels, for the scanner
    std::vector<INT> counts;         // points per outline of `fixed`
    std::vector<POINT> moved;        // `fixed` moved onto the surface of a window DC
    PolygonScanner::Buffers scanner; // the scanner's edge and span lists
    std::vector<POINT> penPixels;    // the pixels of a one-pixel pen, lent to the stroker
};

class DeviceContext : public GdiObject {
public:
    DeviceContext(DcKind kind, std::shared_ptr<Surface> surface);
    ~DeviceContext() override;

    DWORD objectType() const override
    {
        switch (m_kind) {
        case DcKind::Memory: return OBJ_MEMDC;
        case DcKind::Metafile: return OBJ_METADC;
        case DcKind::EnhMetafile: return OBJ_ENHMETADC;
        default: return OBJ_DC;
        }
    }
    HGDIOBJ selectInto(DeviceContext&, HGDIOBJ, const std::shared_ptr<GdiObject>&) override { return nullptr; }

    DcKind kind() const { return m_kind; }
    DcState& state() { return m_state; }
    const DcState& state() const { return m_state; }
    std::vector<DcState>& savedStates() { return m_saved; }

    // The surface drawn into; null for an information context.
    Surface* surface() const { return m_surface.get(); }
    void setSurface(std::shared_ptr<Surface> surface);

    // Surface DCs: where device (0,0) of this DC lies on the surface, and the part of the
    // surface this DC may touch (surface coordinates; null = all of it).
    POINT origin() const { return m_origin; }
    void setOrigin(POINT origin);
    void setVisibleRegion(std::shared_ptr<const RegionData> visible);
    const std::shared_ptr<const RegionData>& visibleRegion() const { return m_visible; }

    // Device units of the DC: its bitmap or the visible area, for GetDeviceCaps and clipping.
    int deviceWidth() const;
    int deviceHeight() const;

    // The region drawing may touch, in surface coordinates: the surface bounds, the visible
    // region and the clip region (offset by the origin) intersected. Rebuilt when any changes.
    const RegionData& effectiveClip();
    void clipChanged() { m_effectiveValid = false; }

    // The open or finished path of a BeginPath bracket; null when there is none.
    Path* path() const { return m_path.get(); }
    bool pathOpen() const { return m_pathOpen; }
    void beginPath();
    void endPath() { m_pathOpen = false; }
    void discardPath();

    DcScratch& scratch() { return m_scratch; }

    // The recorder of a metafile DC, which takes the drawing calls; null for every other kind.
    MetaRecorder* recorder() const { return m_recorder; }
    // The recorder of a drawing call: none while a path bracket is open, since the DC collects
    // the outline itself and the recorder takes it whole when the path is used.
    MetaRecorder* drawingRecorder() const { return m_pathOpen ? nullptr : m_recorder; }

protected:
    void setRecorderHook(MetaRecorder* recorder) { m_recorder = recorder; }

private:
    MetaRecorder* m_recorder = nullptr;
    DcKind m_kind;
    std::shared_ptr<Surface> m_surface;
    DcState m_state;
    std::vector<DcState> m_saved;
    POINT m_origin{0, 0};
    std::shared_ptr<const RegionData> m_visible;
    std::unique_ptr<RegionData> m_effective;
    bool m_effectiveValid = false;
    std::unique_ptr<Path> m_path;
    bool m_pathOpen = false;
    DcScratch m_scratch;
};

// Whether an object of the table is a device context (of any kind), told by its type code
// rather than a dynamic cast: calls on every drawing and every deleted object ask.
inline bool DcIsDeviceContext(const GdiObject& object)
{
    const DWORD type = object.objectType();
    return type == OBJ_DC || type == OBJ_MEMDC || type == OBJ_METADC || type == OBJ_ENHMETADC;
}

// Looks up a DC handle; null (ERROR_INVALID_HANDLE) otherwise.
DeviceContext* DcFromHandle(HDC hdc);

// Creates a DC that draws into `surface` at `origin`, clipped to `visible` (surface
// coordinates). The window system makes window DCs with this and updates them through
// DeviceContext::setOrigin / setVisibleRegion. Delete it with DeleteDC.
HDC DcCreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin,
                      std::shared_ptr<const RegionData> visible);

// The screen the information context and CreateCompatibleDC(NULL) describe. The window system
// installs its screen surface; by default a 1024x768 32-bit screen at 96 dpi.
struct ScreenInfo {
    int width = 1024;
    int height = 768;
    int dpi = 96;
    // Tests switch this on to make the screen a palette device (8 bits, RC_PALETTE).
    bool paletteDevice = false;
    // The shared screen surface CreateDC("DISPLAY") draws into; null = information only.
    std::shared_ptr<Surface> surface;
};
ScreenInfo& GdiScreen();

// Called after SetSysColors changed the table, outside its lock; the window layer tells the
// top-level windows. Null: nobody is told.
void GdiSetSysColorListener(void (*listener)());

// ---------------------------------------------------------------------------------------------
// Mapping: logical to device units of the DC (not including a surface DC's origin).

// Device coordinates stay within +-2^26, so that sums, differences and 1/16-pixel values of
// them fit 32 bits whatever the program passes.
inline LONG DcClampDevice(int64_t value)
{
    constexpr int64_t limit = int64_t(1) << 26;
    return static_cast<LONG>(std::clamp(value, -limit, limit));
}
// The general rule: (logical - window origin) * viewport extent / window extent, rounded half
// away from zero and held within 32 bits, plus the viewport origin, held within 2^26.
POINT DcLPtoDPScaled(const DeviceContext& dc, POINT logical);
// Every point drawn passes here. Equal extents, the usual mapping, scale by one: the rule then
// only moves and holds the point, so it is done in line without the division.
inline POINT DcLPtoDP(const DeviceContext& dc, POINT logical)
{
    const DcState& s = dc.state();
    if (s.windowExt.cx != s.viewportExt.cx || s.windowExt.cy != s.viewportExt.cy || !s.windowExt.cx ||
        !s.windowExt.cy)
        return DcLPtoDPScaled(dc, logical);
    auto move = [](LONG value, LONG from, LONG to) {
        return DcClampDevice(std::clamp<int64_t>(int64_t(value) - from, -INT32_MAX, INT32_MAX) + to);
    };
    return POINT{move(logical.x, s.windowOrg.x, s.viewportOrg.x), move(logical.y, s.windowOrg.y, s.viewportOrg.y)};
}
POINT DcDPtoLP(const DeviceContext& dc, POINT device);
// The device rectangle of a logical one, ordered (left <= right, top <= bottom) because a
// flipped axis swaps its edges.
RECT DcRectToDevice(const DeviceContext& dc, const RECT& logical);
// Device units per logical unit along each axis (negative when the axis flips).
double DcScaleX(const DeviceContext& dc);
double DcScaleY(const DeviceContext& dc);

// ---------------------------------------------------------------------------------------------
// Raster primitives, in device units of the DC, clipped to its effective clip.

// The raw pixels of a brush tile, row by row. Tiles of up to 8x8 pixels (solid brushes, hatches
// and the usual patterns) are held inside without a heap allocation, so a brush can be realised
// on every call that draws with it.
class TilePixels {
public:
    TilePixels() = default;
    TilePixels(const TilePixels& other) { *this = other; }
    TilePixels& operator=(const TilePixels& other)
    {
        if (this != &other) {
            m_heap = other.m_heap;
            m_size = other.m_size;
            if (m_heap.empty())
                std::copy(other.m_inline, other.m_inline + m_size, m_inline);
        }
        return *this;
    }

    bool empty() const { return m_size == 0; }
    size_t size() const { return m_size; }
    const uint32_t* data() const { return m_heap.empty() ? m_inline : m_heap.data(); }
    uint32_t operator[](size_t i) const { return data()[i]; }
    void clear()
    {
        m_heap.clear();
        m_size = 0;
    }
    void assign(size_t count, uint32_t value)
    {
        clear();
        for (size_t i = 0; i < count; ++i)
            push_back(value);
    }
    void push_back(uint32_t value)
    {
        if (m_heap.empty() && m_size < kInline) {
            m_inline[m_size++] = value;
            return;
        }
        if (m_heap.empty())
            m_heap.assign(m_inline, m_inline + m_size);
        m_heap.push_back(value);
        ++m_size;
    }

private:
    static constexpr size_t kInline = 64;
    uint32_t m_inline[kInline]; // the first m_size entries are set while m_heap is empty
    size_t m_size = 0;
    std::vector<uint32_t> m_heap; // every pixel, once there are more than kInline
};

// A brush realised for one surface: a tile of raw pixels aligned to the brush origin, with an
// optional coverage mask for hatches drawn in TRANSPARENT mode. An empty tile draws nothing.
struct RealizedBrush {
    int width = 0;
    int height = 0;
    TilePixels pixels;
    std::vector<uint8_t> opaque; // empty = every pixel is drawn
    POINT origin{0, 0};          // device coordinates of tile pixel (0,0)
    bool isNull() const { return pixels.empty(); }
    uint32_t at(int x, int y) const;
    bool drawsAt(int x, int y) const;
};
RealizedBrush DcRealizeSelectedBrush(DeviceContext& dc);
RealizedBrush DcRealizeSolid(DeviceContext& dc, COLORREF colour);

// Fills the 1-bit mask (rows top-down, most significant bit first, `stride` bytes apart) whose
// top-left pixel lies at device (x, y): set bits take `colour` combined with the destination by
// `rop2`.
void DcFillMask(DeviceContext& dc, int x, int y, int width, int height, const uint8_t* bits,
                int stride, COLORREF colour, int rop2);
// Fills polygons given in 1/16 device pixels (28.4 fixed point) with `brush` and `rop2`, under
// ALTERNATE or WINDING. A pixel is inside when its top-left corner is, with edges on the left
// and top inclusive, so two passes cover exactly the same pixels.
void DcFillPolygons(DeviceContext& dc, const POINT* points, const INT* counts, int polygons,
                    int fillMode, const RealizedBrush& brush, int rop2);

// Fills a device rectangle with one colour, ignoring ROP2 (opaque text backgrounds).
void DcFillSolidRect(DeviceContext& dc, const RECT& device, COLORREF colour);

// The path bracket open on `dc`, or null. Points added to it are in device units.
Path* DcOpenPath(DeviceContext& dc);

class RegionData;
// Combines `region` (device units; null with RGN_COPY for no clip) into the clip of `dc` by
// `mode`, without recording anything: the kind of the new clip, or ERROR.
int DcSelectClip(DeviceContext& dc, const RegionData* region, int mode);

} // namespace platform
