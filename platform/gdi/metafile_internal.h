// What the metafile files of platform/gdi share: the recorder behind a metafile DC, the
// metafile handle object, the byte builder of records and the bounded reader of stored bytes.
//
// How recording plugs in: a metafile DC is a DeviceContext of kind Metafile or EnhMetafile with
// no surface and a recorder. The GDI entry points keep the DC's state as for any DC and, when
// DeviceContext::recorder() is set, hand the call to the recorder instead of drawing.
//  metafiledc.cpp      the DC, the handles, the object slots, the hooks' shared helpers
//  metafilewmf.cpp     WmfRecorder: Windows metafile records
//  metafileemf.cpp     EmfRecorder: enhanced metafile records
//  metafileplay.cpp    reading, validating, enumerating and playing Windows metafiles
//  metafileplayemf.cpp the same for enhanced metafiles
#pragma once

#include "platform/gdi/dc.h"
#include "platform/gdi/metafile.h"
#include "platform/system/codepage.h"

#include <cstring>
#include <string>
#include <vector>

namespace platform {

// Attribute calls that store one value.
enum class MetaValue { BkColor, TextColor, BkMode, Rop2, PolyFillMode, StretchMode, TextAlign, CharExtra, MapMode, ArcDirection };
// Calls that take one point or size.
enum class MetaPair { WindowOrg, WindowExt, ViewportOrg, ViewportExt, OffsetWindowOrg, OffsetViewportOrg, MoveTo, LineTo };
enum class MetaPoly { Polyline, Polygon, PolyBezier, PolyBezierTo, PolylineTo };
enum class MetaBox { Rectangle, Ellipse, IntersectClip, ExcludeClip };
enum class MetaArc { Arc, Chord, Pie, ArcTo };
enum class MetaPathUse { Fill, Stroke, StrokeAndFill };

class Path;
class RegionData;

// The slots of a metafile's handle table: an object takes the lowest free slot when it is first
// selected and gives it back when the program deletes it.
class MetaObjectSlots {
public:
    // The slot of `handle`, or -1.
    int find(HGDIOBJ handle) const;
    int add(HGDIOBJ handle);
    // Frees the slot of `handle`; -1 when it had none.
    int remove(HGDIOBJ handle);
    // The most slots in use at once: the handle table size the header announces.
    int peak() const { return m_peak; }

private:
    std::vector<HGDIOBJ> m_slots; // null = free
    int m_peak = 0;
};

// Records the calls made on one metafile DC. The two formats implement the record layouts; the
// object slots and the bookkeeping of selections are shared here.
class MetaRecorder {
public:
    explicit MetaRecorder(DeviceContext& dc);
    virtual ~MetaRecorder();
    MetaRecorder(const MetaRecorder&) = delete;
    MetaRecorder& operator=(const MetaRecorder&) = delete;

    virtual void value(MetaValue what, DWORD value) = 0;
    virtual void pair(MetaPair what, int x, int y) = 0;
    virtual void scaleExtent(bool viewport, int xNum, int xDenom, int yNum, int yDenom) = 0;
    virtual void justification(int extra, int count) = 0;
    virtual void poly(MetaPoly what, const POINT* points, size_t count) = 0;
    virtual void polyPolygon(const POINT* points, const INT* counts, int polygons) = 0;
    virtual void box(MetaBox what, const RECT& box) = 0;
    virtual void roundRect(const RECT& box, int width, int height) = 0;
    virtual void arc(MetaArc what, const RECT& box, POINT start, POINT end) = 0;
    virtual void setPixel(int x, int y, COLORREF colour) = 0;
    virtual void patBlt(int x, int y, int width, int height, DWORD rop) = 0;
    // A DIB stretched from `source` onto `dest`, both as (x, y, width, height) in the fields
    // left, top, right, bottom; `header` is its header and colour table.
    virtual void stretchDib(const RECT& dest, const RECT& source, const void* header, size_t headerBytes,
                            const void* bits, size_t bitsBytes, UINT usage, DWORD rop) = 0;
    // A run of UTF-16 units at logical (x, y); `dx` is the caller's spacing or null, `spacing`
    // the logical advance of every character as the DC lays the run out (character extra and
    // justification included).
    virtual void text(int x, int y, UINT options, const RECT* rect, const WCHAR* text, int count,
                      const INT* dx, const INT* spacing) = 0;
    virtual void saveDC() = 0;
    virtual void restoreDC(int level) = 0;
    // A clip region (device units of the DC) combined by `mode`; null `rects` for none. Called
    // before the DC's own clip changes.
    virtual void clipRegion(const std::vector<RECT>* rects, int mode) = 0;
    // A finished path (device units of the DC) filled and/or stroked with the DC's pen and
    // brush.
    virtual void drawPath(const Path& path, MetaPathUse use) = 0;
    // A finished path made into the clip by `mode`; `area` is the region it encloses (device
    // units). Called before the DC's own clip changes.
    virtual void clipPath(const Path& path, const RegionData& area, int mode) = 0;
    virtual void realizePalette() = 0;

    // SelectObject of a pen, brush or font, and SelectPalette: creates the object's record the
    // first time, then selects it. Regions and bitmaps are not recorded (FALSE).
    virtual bool select(HGDIOBJ handle, GdiObject& object) = 0;
    // DeleteObject of `handle`: a metafile that created it deletes it too.
    virtual void forget(HGDIOBJ handle) = 0;

    // The finished metafile's bytes; nothing may be recorded after it.
    virtual std::vector<uint8_t> finish() = 0;

    // Called by DeleteObject for every metafile DC being recorded.
    static void ObjectDeleted(HGDIOBJ handle);

protected:
    DeviceContext& m_dc;
    MetaObjectSlots m_slots;
};

// The DC a metafile is recorded on.
class MetaFileDC : public DeviceContext {
public:
    MetaFileDC(DcKind kind, std::string file);
    ~MetaFileDC() override;
    void setRecorder(std::unique_ptr<MetaRecorder> recorder);
    const std::string& file() const { return m_file; }
    MetaRecorder* metaRecorder() const { return m_owned.get(); }

private:
    std::string m_file;
    std::unique_ptr<MetaRecorder> m_owned;
};

// A finished metafile: its bytes, checked when they came from outside.
class MetaFileObject : public GdiObject {
public:
    MetaFileObject(bool enhanced, std::vector<uint8_t> bytes)
        : m_enhanced(enhanced), m_bytes(std::move(bytes)) {}
    DWORD objectType() const override { return m_enhanced ? OBJ_ENHMETAFILE : OBJ_METAFILE; }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    bool m_enhanced;
    std::vector<uint8_t> m_bytes;
};

std::unique_ptr<MetaRecorder> WmfCreateRecorder(DeviceContext& dc);
// `frame` null: the frame is taken from the bounds of what was drawn.
std::unique_ptr<MetaRecorder> EmfCreateRecorder(DeviceContext& dc, HDC reference, const RECT* frame,
                                                std::u16string description);

// Records a transfer from the bitmap of the memory DC `source` (logical rectangle xSrc, ySrc,
// width, height) as a DIB transfer; a monochrome bitmap takes the metafile DC's text and
// background colours as its colour table. FALSE for any other kind of source.
BOOL MetaRecordBlt(DeviceContext& dc, const RECT& dest, HDC source, const RECT& sourceRect, DWORD rop);

// Hands an attribute call to the recorder of `hdc`, if it is a metafile DC.
void MetaRecordValue(HDC hdc, MetaValue what, DWORD value);
void MetaRecordPair(HDC hdc, MetaPair what, int x, int y);

std::shared_ptr<MetaFileObject> MetaFileFromHandle(HGDIOBJ handle, bool enhanced);
HGDIOBJ MetaFileAdd(bool enhanced, std::vector<uint8_t> bytes);
// Reads a whole file of at most `limit` bytes; false when it cannot be read or is larger.
bool MetaReadFile(LPCSTR file, std::vector<uint8_t>& out, size_t limit);
bool MetaWriteFile(const std::string& file, const std::vector<uint8_t>& bytes);
// The stock object index of a handle, or -1.
int MetaStockIndex(HGDIOBJ handle);
// The largest metafile read from a file or a caller's bytes.
constexpr size_t kMetaMaxBytes = 256u * 1024 * 1024;

// Builds little-endian records.
class MetaBytes {
public:
    size_t size() const { return m_data.size(); }
    std::vector<uint8_t>& data() { return m_data; }
    void u8(uint8_t v) { m_data.push_back(v); }
    void u16(uint32_t v)
    {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    // A coordinate of a 16-bit record, held to the range a word can carry.
    void s16(int v) { u16(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768, 32767)))); }
    void u32(uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        m_data.insert(m_data.end(), b, b + n);
    }
    void pad(size_t multiple)
    {
        while (m_data.size() % multiple)
            u8(0);
    }
    void put16(size_t at, uint32_t v)
    {
        m_data[at] = static_cast<uint8_t>(v);
        m_data[at + 1] = static_cast<uint8_t>(v >> 8);
    }
    void put32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_data[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    }

private:
    std::vector<uint8_t> m_data;
};

// Reads little-endian values inside one record; every read is checked against its end and an
// out-of-range read answers 0 and marks the reader bad.
class MetaReader {
public:
    MetaReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool has(size_t offset, size_t count) const { return offset <= m_size && count <= m_size - offset; }
    uint32_t u8(size_t offset)
    {
        if (!has(offset, 1))
            return fail();
        return m_data[offset];
    }
    uint32_t u16(size_t offset)
    {
        if (!has(offset, 2))
            return fail();
        return uint32_t(m_data[offset]) | uint32_t(m_data[offset + 1]) << 8;
    }
    int s16(size_t offset) { return static_cast<int16_t>(u16(offset)); }
    uint32_t u32(size_t offset) { return u16(offset) | u16(offset + 2) << 16; }
    int s32(size_t offset) { return static_cast<int32_t>(u32(offset)); }
    const uint8_t* at(size_t offset, size_t count)
    {
        if (!has(offset, count)) {
            fail();
            return nullptr;
        }
        return m_data + offset;
    }
    size_t size() const { return m_size; }
    bool bad() const { return m_bad; }

private:
    uint32_t fail()
    {
        m_bad = true;
        return 0;
    }
    const uint8_t* m_data;
    size_t m_size;
    bool m_bad = false;
};

// The logical pen or brush of a pen or brush object as a metafile stores it; a pattern brush
// whose pixels cannot be stored (MetaPatternDib) as a solid brush of its colour.
LOGPEN MetaPenOf(const GdiObject& pen);
LOGBRUSH MetaBrushOf(const GdiObject& brush);
// The pixels of a pattern brush as a packed DIB with RGB colours (header, colour table, rows
// bottom-up): a monochrome device pattern takes `state`'s text (0 bits) and background (1 bits)
// colours. False for other brushes and for patterns that index a palette.
// FIXME: patterns that index the DC's palette are stored as solid brushes.
bool MetaPatternDib(const GdiObject& brush, const DcState& state, std::vector<uint8_t>& packed);

// Where the ray from the centre of `box` through `p` meets the box's ellipse: the ends of an arc.
POINT MetaArcEnd(const RECT& box, POINT p);

// The size in bytes of a packed DIB's header and colour table (entries as `usage` says), or 0
// when the header is not one this layer draws or does not fit in `size` bytes. `bitsSize`
// receives the size of its pixels.
size_t MetaDibHeaderSize(const uint8_t* dib, size_t size, UINT usage, size_t* bitsSize);

// Whether the font selected into `hdc` is small enough to draw text from a metafile with: its
// glyphs at most kMetaMaxTextPixels high and wide. A file can ask for any size; glyphs are
// rasterised whole, so their size bounds the work and memory of a text record.
constexpr int kMetaMaxTextPixels = 4096;
bool MetaTextFits(HDC hdc);
// Whether a text record's spacing (logical units) adds up to at most kMetaMaxSpacingPixels on
// `hdc`, so the characters' places stay far inside the range of device coordinates.
constexpr double kMetaMaxSpacingPixels = 16777216.0;
bool MetaSpacingFits(HDC hdc, const INT* dx, size_t count);
// Whether a shape from a metafile is small enough to draw on `hdc`: the selected pen at most
// kMetaMaxPenPixels wide; a curve within kMetaMaxCurvePixels on each side of the logical
// `points` (its box corners); any shape drawn with a pen wider than a pixel within
// kMetaMaxStrokePixels. Curves are flattened along their length and wide pens stroked over the
// shape's whole extent, so these bound the work a record can ask for.
constexpr int kMetaMaxPenPixels = 256;
constexpr int kMetaMaxCurvePixels = 16384;
constexpr int kMetaMaxStrokePixels = 2048;
bool MetaShapeFits(HDC hdc, const POINT* points, size_t count, bool curve);

// A pen from a metafile's pen record: end caps and joins make a geometric pen.
HPEN MetaCreatePen(UINT style, int width, COLORREF colour);

// Checks a Windows metafile's header and record chain; false when it is not well formed.
bool WmfValidate(const std::vector<uint8_t>& bytes);
bool EmfValidate(const std::vector<uint8_t>& bytes);

} // namespace platform
