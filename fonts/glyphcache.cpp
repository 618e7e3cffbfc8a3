// The glyph bitmap rasteriser: glyph paths scan-converted at a sixteenth of a device pixel with
// the even-odd rule and a dropout rule for thin stems, a cache of up to 400 finished bitmaps
// kept sorted by character, font, style and transform, and the blit of a bitmap through the
// brush of a context.

#include "fonts/fonts_internal.h"

#include "foundation/crv.h"
#include "foundation/scaleddc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxCrossings = 512;
constexpr int32_t kCoordinateBias = 0x4000;
constexpr int32_t kSplitLength = 32; // two pixels in sixteenths
constexpr int kDeviceLimit = 2000;

// A crossing of an edge with a sample line, both in sixteenths of a pixel.
struct Crossing {
    int32_t coordinate; // the crossed coordinate plus kCoordinateBias
    int32_t line;       // the sample line
};
static_assert(sizeof(Crossing) == 8, "crossing record");

struct CrossingList {
    Crossing* entries;
    int count;
};

// One cached bitmap, in the order of the cache key.
struct CacheEntry {
    uint16_t code;
    int32_t font;
    uint32_t style;
    double a, b, c, d;
    MemHandle block; // width, height, left, top, 4 spare bytes, the bits
};
static_assert(sizeof(CacheEntry) == 56, "cache entry");

constexpr DWORD kEntryHeader = 20;

struct CacheState {
    MemHandle entriesBlock = 0;
    int count = 0;
    MemHandle workBlock = 0;
    DWORD workSize = 0;
    // The bitmap in the work buffer.
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
};

CacheState& cache()
{
    static CacheState state;
    return state;
}

CacheEntry* entries()
{
    return static_cast<CacheEntry*>(MemLock(cache().entriesBlock, 0));
}

int compareKeys(const CacheEntry& x, const CacheEntry& y)
{
    if (x.code != y.code)
        return x.code < y.code ? -1 : 1;
    if (x.font != y.font)
        return x.font < y.font ? -1 : 1;
    int style = std::memcmp(&x.style, &y.style, sizeof x.style);
    if (style != 0)
        return style;
    const double xs[4] = {x.a, x.b, x.c, x.d};
    const double ys[4] = {y.a, y.b, y.c, y.d};
    for (int i = 0; i < 4; ++i)
        if (xs[i] != ys[i])
            return xs[i] < ys[i] ? -1 : 1;
    return 0;
}

// Binary search: true on a hit; *position is the hit or the insertion point.
bool findEntry(const CacheEntry& key, int* position)
{
    CacheEntry* list = entries();
    int low = 0;
    int high = list ? cache().count : 0;
    while (low < high) {
        int middle = (low + high) / 2;
        int order = compareKeys(list[middle], key);
        if (order == 0) {
            *position = middle;
            return true;
        }
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    *position = low;
    return false;
}

int strideOf(int width)
{
    return (width + 15) / 16 * 2;
}

BYTE* workBits()
{
    return static_cast<BYTE*>(MemLock(cache().workBlock, 0));
}

bool growWork(DWORD size)
{
    CacheState& state = cache();
    if (size <= state.workSize && state.workBlock)
        return true;
    MemHandle grown = state.workBlock ? MemReAlloc(state.workBlock, size, 0) : MemAlloc(1, 0, size);
    if (!grown)
        return false;
    state.workBlock = grown;
    state.workSize = size;
    return true;
}

// The work bitmap under construction, in sixteenths of a device pixel (y up).
class Scan {
public:
    Scan(BYTE* bits, int width, int height, int left, int top, Crossing* crossings)
        : m_bits(bits), m_width(width), m_height(height), m_left(left), m_top(top),
          m_horizontal{crossings, 0}, m_vertical{crossings + kMaxCrossings, 0}
    {
    }

    // A cubic split in halves until its control legs are shorter than two pixels.
    void addCubic(POINT p0, POINT p1, POINT p2, POINT p3)
    {
        auto leg = [](const POINT& a, const POINT& b) {
            return std::llabs(static_cast<int64_t>(a.x) - b.x) + std::llabs(static_cast<int64_t>(a.y) - b.y);
        };
        if (leg(p0, p1) >= kSplitLength || leg(p1, p2) >= kSplitLength || leg(p2, p3) >= kSplitLength) {
            auto mid = [](const POINT& a, const POINT& b) { return POINT{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
            POINT a = mid(p0, p1), b = mid(p1, p2), c = mid(p2, p3);
            POINT ab = mid(a, b), bc = mid(b, c);
            POINT centre = mid(ab, bc);
            addCubic(p0, a, ab, centre);
            addCubic(centre, bc, c, p3);
            return;
        }
        addEdge(p0, p1);
        addEdge(p1, p2);
        addEdge(p2, p3);
    }

    void addEdge(POINT from, POINT to)
    {
        if (from.x != to.x) {
            POINT a = from.x < to.x ? from : to;
            POINT b = from.x < to.x ? to : from;
            for (int32_t x = firstSample(a.x); x < b.x; x += 16)
                record(m_vertical, interpolate(a.y, b.y, x - a.x, b.x - a.x), x);
        }
        if (from.y != to.y) {
            POINT a = from.y < to.y ? from : to;
            POINT b = from.y < to.y ? to : from;
            for (int32_t y = firstSample(a.y); y < b.y; y += 16) {
                int32_t x = interpolate(a.x, b.x, y - a.y, b.y - a.y);
                record(m_horizontal, x, y);
                invertFrom(m_top - floorDiv(y, 16), floorDiv(x + 8, 16) - m_left);
            }
        }
    }

    // Spans narrower than two pixels between a pair of crossings get their middle pixel.
    void dropouts()
    {
        for (CrossingList* list : {&m_horizontal, &m_vertical}) {
            if (list->count >= kMaxCrossings)
                continue;
            std::sort(list->entries, list->entries + list->count, [](const Crossing& x, const Crossing& y) {
                return x.line != y.line ? x.line < y.line : x.coordinate < y.coordinate;
            });
            for (int i = 0; i + 1 < list->count; i += 2) {
                const Crossing& first = list->entries[i];
                const Crossing& second = list->entries[i + 1];
                int32_t span = second.coordinate - first.coordinate;
                if (first.line != second.line || span <= 0 || span >= kSplitLength)
                    continue;
                int32_t m = (first.coordinate + second.coordinate - 2 * kCoordinateBias) / 2;
                if (list == &m_horizontal)
                    setInk(m_top - floorDiv(first.line, 16), floorDiv(m, 16) - m_left);
                else
                    setInk(m_top - floorDiv(m, 16), floorDiv(first.line, 16) - m_left);
            }
        }
    }

private:
    static int32_t floorDiv(int32_t value, int32_t divisor)
    {
        int32_t quotient = value / divisor;
        return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
    }
    // The first sample position 16k + 8 at or after v.
    static int32_t firstSample(int32_t v) { return floorDiv(v - 8 + 15, 16) * 16 + 8; }
    static int32_t interpolate(int32_t from, int32_t to, int32_t along, int32_t length)
    {
        return from + static_cast<int32_t>(static_cast<int64_t>(to - from) * along / length);
    }
    static void record(CrossingList& list, int32_t coordinate, int32_t line)
    {
        if (list.count < kMaxCrossings)
            list.entries[list.count++] = Crossing{coordinate + kCoordinateBias, line};
    }
    void invertFrom(int row, int column)
    {
        if (row < 0 || row >= m_height)
            return;
        BYTE* bits = m_bits + static_cast<size_t>(row) * strideOf(m_width);
        for (int x = std::max(column, 0); x < m_width; ++x)
            bits[x / 8] ^= static_cast<BYTE>(0x80 >> (x % 8));
    }
    void setInk(int row, int column)
    {
        if (row < 0 || row >= m_height || column < 0 || column >= m_width)
            return;
        m_bits[static_cast<size_t>(row) * strideOf(m_width) + column / 8] &= static_cast<BYTE>(~(0x80 >> (column % 8)));
    }

    BYTE* m_bits;
    int m_width;
    int m_height;
    int m_left;
    int m_top;
    CrossingList m_horizontal;
    CrossingList m_vertical;
};

// The glyph transform: text units of the glyph path to device pixels, y up.
AffineMatrix glyphTransform(const FMFontInstance& slot)
{
    AffineMatrix m;
    MatSetIdentity(&m);
    MatScaleAbout(&m, slot.scale, slot.scale, 0, 0);
    AffineMatrix toDevice = FMGlyphToDevice(slot);
    MatMultiply(&m, &toDevice);
    MatScaleAbout(&m, 1, -1, 0, 0);
    return m;
}

void apply(const AffineMatrix& m, double x, double y, double* outX, double* outY)
{
    *outX = m.a * x + m.b * y;
    *outY = m.c * x + m.d * y;
}

// Keeps the work bitmap in the cache while there is room and it is small enough.
void insert(const CacheEntry& key, int position, DWORD bytes)
{
    CacheState& state = cache();
    CacheEntry* list = entries();
    if (!list || state.count >= kFMGlyphCacheSize || bytes > kFMMaxGlyphBitmapBytes)
        return;
    MemHandle block = MemAlloc(1, 0, bytes + kEntryHeader);
    auto* data = static_cast<BYTE*>(MemLock(block, 0));
    if (!data) {
        MemFree(block);
        return;
    }
    const int32_t header[4] = {state.width, state.height, state.left, state.top};
    std::memcpy(data, header, sizeof header);
    std::memcpy(data + kEntryHeader, workBits(), bytes);
    std::memmove(list + position + 1, list + position, sizeof(CacheEntry) * (state.count - position));
    list[position] = key;
    list[position].block = block;
    ++state.count;
}

bool loadFromCache(const CacheEntry& entry)
{
    auto* data = static_cast<const BYTE*>(MemLock(entry.block, 0));
    if (!data)
        return false;
    int32_t header[4];
    std::memcpy(header, data, sizeof header);
    DWORD bytes = static_cast<DWORD>(strideOf(header[0]) * header[1]);
    if (!growWork(bytes))
        return false;
    std::memcpy(workBits(), data + kEntryHeader, bytes);
    CacheState& state = cache();
    state.width = header[0];
    state.height = header[1];
    state.left = header[2];
    state.top = header[3];
    return true;
}

// Scan-converts the path into the work buffer. False when it is too large or memory runs out.
bool rasterise(const BYTE* path, const AffineMatrix& transform)
{
    uint16_t count = 0;
    std::memcpy(&count, path, sizeof count);
    if (count == 0)
        return false;
    auto pointAt = [path](int i) {
        int32_t xy[2];
        std::memcpy(xy, path + 4 + 8 * i, sizeof xy);
        return POINT{xy[0], xy[1]};
    };
    const BYTE* types = path + 4 + 8 * count;

    // The device box of the path's bounds (control points included).
    POINT low = pointAt(0);
    POINT high = low;
    for (int i = 1; i < count; ++i) {
        POINT p = pointAt(i);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    double box[4] = {1e300, 1e300, -1e300, -1e300};
    for (int corner = 0; corner < 4; ++corner) {
        double x = 0;
        double y = 0;
        apply(transform, (corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, &x, &y);
        x = std::floor(x + 0.5);
        y = std::floor(y + 0.5);
        if (std::fabs(x) > kDeviceLimit || std::fabs(y) > kDeviceLimit)
            return false;
        box[0] = std::min(box[0], x);
        box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x);
        box[3] = std::max(box[3], y);
    }
    int width = static_cast<int>(box[2] - box[0]) + 2;
    int height = static_cast<int>(box[3] - box[1]) + 2;
    if (width > kFMMaxGlyphBitmapSide || height > kFMMaxGlyphBitmapSide)
        return false;
    DWORD bytes = static_cast<DWORD>(strideOf(width) * height);
    if (bytes > kFMMaxGlyphBitmapBytes || !growWork(bytes))
        return false;
    CacheState& state = cache();
    state.width = width;
    state.height = height;
    state.left = static_cast<int>(box[0]) - 1;
    state.top = static_cast<int>(box[3]) + 1;

    MemHandle crossingBlock = MemAlloc(1, 0, 2 * kMaxCrossings * sizeof(Crossing));
    auto* crossings = static_cast<Crossing*>(MemLock(crossingBlock, 0));
    if (!crossings) {
        MemFree(crossingBlock);
        return false;
    }
    BYTE* bits = workBits();
    std::memset(bits, 0xFF, bytes);
    Scan scan(bits, width, height, state.left, state.top, crossings);
    POINT current = {0, 0};
    POINT controls[2] = {};
    int controlCount = 0;
    for (int i = 0; i < count; ++i) {
        POINT source = pointAt(i);
        double x = 0;
        double y = 0;
        apply(transform, source.x, source.y, &x, &y);
        POINT p = {static_cast<LONG>(std::floor(16 * x + 0.5)), static_cast<LONG>(std::floor(16 * y + 0.5))};
        BYTE kind = CrvNodeKind(types[i]);
        if (kind == NodeControl) {
            if (controlCount < 2)
                controls[controlCount] = p;
            ++controlCount;
            continue;
        }
        if (kind == NodeLineTo)
            scan.addEdge(current, p);
        else if (kind == NodeCurveTo && controlCount >= 2)
            scan.addCubic(current, controls[0], controls[1], p);
        current = p;
        controlCount = 0;
    }
    scan.dropouts();
    MemFree(crossingBlock);
    return true;
}

} // namespace

int FMInitGlyphCache()
{
    FMFreeGlyphCache();
    CacheState& state = cache();
    state.entriesBlock = MemAlloc(1, 0, kFMGlyphCacheSize * sizeof(CacheEntry));
    return state.entriesBlock ? 1 : 0;
}

int FMFreeGlyphCache()
{
    CacheState& state = cache();
    CacheEntry* list = entries();
    for (int i = 0; list && i < state.count; ++i)
        MemFree(list[i].block);
    MemFreeHandle(&state.entriesBlock);
    MemFreeHandle(&state.workBlock);
    state = CacheState{};
    return 1;
}

int FMGlyphCacheCount()
{
    return cache().count;
}

int FMRasteriseGlyph(ScaledDC* sdc, FMFontInstance* slot, uint16_t code, int* width, int* height,
                     int* left, int* top, const BYTE** bits)
{
    if (!sdc || !slot || !width || !height || !left || !top || !bits || !cache().entriesBlock)
        return 0;
    int index = 0;
    while (index < kFMSlotCount && &fmState().slots[index] != slot)
        ++index;
    if (index == kFMSlotCount)
        return 0;
    double size = std::max(1, std::abs(slot->deviceSize));
    AffineMatrix transform = glyphTransform(*slot);
    CacheEntry key = {};
    key.code = code;
    key.font = slot->font;
    key.style = slot->style;
    key.a = transform.a * size;
    key.b = transform.b * size;
    key.c = transform.c * size;
    key.d = transform.d * size;

    int position = 0;
    if (findEntry(key, &position)) {
        if (!loadFromCache(entries()[position]))
            return 0;
    } else {
        MemHandle pathBlock = 0;
        void* path = nullptr;
        if (!FMGetGlyphPath(index + 1, code, &pathBlock, &path))
            return 0;
        bool made = rasterise(static_cast<const BYTE*>(path), transform);
        MemFree(pathBlock);
        if (!made)
            return 0;
        insert(key, position, static_cast<DWORD>(strideOf(cache().width) * cache().height));
    }
    CacheState& state = cache();
    *width = state.width;
    *height = state.height;
    *left = state.left;
    *top = state.top;
    *bits = workBits();
    return 1;
}

int FMBlitGlyphBitmap(ScaledDC* sdc, int x, int y)
{
    CacheState& state = cache();
    if (!sdc || !sdc->hdc || !state.workBlock || state.width <= 0 || state.height <= 0)
        return 0;
    DWORD rop = GetROP2(sdc->hdc) == R2_NOTCOPYPEN ? kFMRopPaintInverted : kFMRopPaintBrush;
    POINT world = {x, y};
    POINT device = world;
    SdcLPtoDP(sdc, &world, &device, 1);
    if (!SdcSaveDC(sdc))
        return 0;
    SdcSetMapMode(sdc, MM_TEXT);
    SdcSetWindowOrg(sdc, 0, 0, nullptr);
    SdcSetViewportOrg(sdc, 0, 0, nullptr);
    HDC hdc = sdc->hdc;
    SetBkMode(hdc, TRANSPARENT);
    SetStretchBltMode(hdc, COLORONCOLOR);
    // A monochrome source paints its 0 bits in the text colour and its 1 bits in the
    // background colour: black ink and white paper for the raster operation.
    SetTextColor(hdc, RGB(0, 0, 0));
    SetBkColor(hdc, RGB(255, 255, 255));
    BOOL drawn = FALSE;
    HBITMAP bitmap = CreateBitmap(state.width, state.height, 1, 1, workBits());
    ScaledDC* memory = bitmap ? SdcCreateCompatibleDC(sdc) : nullptr;
    if (memory) {
        {
            DcSelect selected(memory->hdc, bitmap);
            drawn = SdcStretchBlt(sdc, device.x + state.left, device.y - state.top, state.width, state.height,
                                  memory, 0, 0, state.width, state.height, rop);
        }
        SdcDeleteDC(memory);
    }
    if (bitmap)
        DeleteObject(bitmap);
    SdcRestoreDC(sdc, -1);
    return drawn ? 1 : 0;
}
