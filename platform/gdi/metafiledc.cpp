// Metafile DCs and metafile handles: creation, closing, files, bytes in and out, and the object
// slots every recorder shares.
#include "platform/gdi/metafile_internal.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"

#include <cmath>
#include <cstdio>

namespace platform {

namespace {

// The recorders of the metafile DCs alive now, told when the program deletes an object.
struct MetaState {
    std::vector<MetaRecorder*> recorders;
};

MetaState& metaState()
{
    static MetaState state;
    return state;
}

MetaFileDC* metaDC(HDC hdc, DcKind kind)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || dc->kind() != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return static_cast<MetaFileDC*>(dc);
}

// Ends a recording: the bytes, the file written if one was named, the DC deleted.
HGDIOBJ closeMetaDC(HDC hdc, DcKind kind)
{
    MetaFileDC* dc = metaDC(hdc, kind);
    if (!dc)
        return nullptr;
    std::vector<uint8_t> bytes = dc->metaRecorder()->finish();
    std::string file = dc->file();
    GdiHandleRemove(hdc);
    if (!file.empty() && !MetaWriteFile(file, bytes))
        return nullptr;
    return MetaFileAdd(kind == DcKind::EnhMetafile, std::move(bytes));
}

} // namespace

int MetaObjectSlots::find(HGDIOBJ handle) const
{
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i] == handle)
            return static_cast<int>(i);
    return -1;
}

int MetaObjectSlots::add(HGDIOBJ handle)
{
    size_t i = 0;
    while (i < m_slots.size() && m_slots[i])
        ++i;
    if (i == m_slots.size())
        m_slots.push_back(handle);
    else
        m_slots[i] = handle;
    int used = 0;
    for (HGDIOBJ slot : m_slots)
        used += slot ? 1 : 0;
    m_peak = std::max(m_peak, used);
    return static_cast<int>(i);
}

int MetaObjectSlots::remove(HGDIOBJ handle)
{
    int slot = find(handle);
    if (slot >= 0)
        m_slots[static_cast<size_t>(slot)] = nullptr;
    return slot;
}

MetaRecorder::MetaRecorder(DeviceContext& dc) : m_dc(dc)
{
    metaState().recorders.push_back(this);
}

MetaRecorder::~MetaRecorder()
{
    auto& all = metaState().recorders;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void MetaRecorder::ObjectDeleted(HGDIOBJ handle)
{
    for (MetaRecorder* recorder : metaState().recorders)
        recorder->forget(handle);
}

MetaFileDC::MetaFileDC(DcKind kind, std::string file) : DeviceContext(kind, nullptr), m_file(std::move(file)) {}

MetaFileDC::~MetaFileDC() = default;

void MetaFileDC::setRecorder(std::unique_ptr<MetaRecorder> recorder)
{
    m_owned = std::move(recorder);
    setRecorderHook(m_owned.get());
}

void MetaRecordValue(HDC hdc, MetaValue what, DWORD value)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc && dc->recorder())
        dc->recorder()->value(what, value);
}

void MetaRecordPair(HDC hdc, MetaPair what, int x, int y)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc && dc->recorder())
        dc->recorder()->pair(what, x, y);
}

BOOL MetaRecordBlt(DeviceContext& dc, const RECT& dest, HDC source, const RECT& s, DWORD rop)
{
    DeviceContext* from = DcFromHandle(source);
    if (!from || from->kind() != DcKind::Memory)
        return FALSE;
    HBITMAP bitmap = static_cast<HBITMAP>(from->state().bitmap.handle);
    BITMAP bm{};
    if (!GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return FALSE;
    bool mono = bm.bmBitsPixel == 1;
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = bm.bmWidth;
    info.header.biHeight = bm.bmHeight;
    info.header.biPlanes = 1;
    info.header.biBitCount = mono ? 1 : 32;
    info.header.biCompression = BI_RGB;
    size_t stride = (static_cast<size_t>(bm.bmWidth) * info.header.biBitCount + 31) / 32 * 4;
    std::vector<uint8_t> bits(stride * static_cast<size_t>(bm.bmHeight));
    if (!GetDIBits(source, bitmap, 0, static_cast<UINT>(bm.bmHeight), bits.data(),
                   reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS))
        return FALSE;
    size_t headerBytes = sizeof(BITMAPINFOHEADER);
    if (mono) {
        // 0 bits take the text colour, 1 bits the background colour, as a blit onto colour does.
        for (int i = 0; i < 2; ++i) {
            COLORREF c = i ? dc.state().bkColour : dc.state().textColour;
            info.colours[i] = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
        }
        info.header.biClrUsed = 2;
        headerBytes += sizeof info.colours;
    }
    POINT a = DcLPtoDP(*from, POINT{s.left, s.top});
    POINT b = DcLPtoDP(*from, POINT{s.left + s.right, s.top + s.bottom});
    // The DIB is bottom-up: its source rows count from the bottom.
    RECT rows{a.x, bm.bmHeight - b.y, b.x - a.x, b.y - a.y};
    dc.recorder()->stretchDib(dest, rows, &info, headerBytes, bits.data(), bits.size(), DIB_RGB_COLORS, rop);
    return TRUE;
}

std::shared_ptr<MetaFileObject> MetaFileFromHandle(HGDIOBJ handle, bool enhanced)
{
    auto object = std::dynamic_pointer_cast<MetaFileObject>(GdiHandleLookup(handle));
    if (!object || object->objectType() != (enhanced ? DWORD(OBJ_ENHMETAFILE) : DWORD(OBJ_METAFILE))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return object;
}

HGDIOBJ MetaFileAdd(bool enhanced, std::vector<uint8_t> bytes)
{
    return GdiHandleAdd(std::make_shared<MetaFileObject>(enhanced, std::move(bytes)));
}

bool MetaReadFile(LPCSTR file, std::vector<uint8_t>& out, size_t limit)
{
    out.clear();
    if (!file)
        return false;
    FILE* f = std::fopen(PathToHost(file).c_str(), "rb");
    if (!f)
        return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long length = ok ? std::ftell(f) : -1;
    ok = ok && length >= 0 && static_cast<unsigned long>(length) <= limit && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(static_cast<size_t>(length));
        ok = std::fread(out.data(), 1, out.size(), f) == out.size();
    }
    std::fclose(f);
    if (!ok)
        out.clear();
    return ok;
}

bool MetaWriteFile(const std::string& file, const std::vector<uint8_t>& bytes)
{
    // Written beside the target and renamed over it, so a failed write keeps the old file.
    std::string host = PathToHost(file.c_str());
    return !host.empty() &&
           FileWriteAtomically(host, std::string(bytes.begin(), bytes.end()), 0644);
}

int MetaStockIndex(HGDIOBJ handle)
{
    for (int i = WHITE_BRUSH; i <= DC_PEN; ++i)
        if (handle && GetStockObject(i) == handle)
            return i;
    return -1;
}

LOGPEN MetaPenOf(const GdiObject& object)
{
    std::vector<uint8_t> data(static_cast<size_t>(std::max(object.getObjectData(0, nullptr), 0)));
    object.getObjectData(static_cast<int>(data.size()), data.data());
    LOGPEN pen{};
    if (object.objectType() == OBJ_PEN) {
        std::memcpy(&pen, data.data(), std::min(data.size(), sizeof pen));
        return pen;
    }
    EXTLOGPEN ext{};
    std::memcpy(&ext, data.data(), std::min(data.size(), sizeof ext));
    return LOGPEN{ext.elpPenStyle, POINT{LONG(ext.elpWidth), 0}, ext.elpColor};
}

LOGBRUSH MetaBrushOf(const GdiObject& object)
{
    LOGBRUSH brush{};
    object.getObjectData(sizeof brush, &brush);
    if (brush.lbStyle == BS_SOLID || brush.lbStyle == BS_NULL)
        return LOGBRUSH{brush.lbStyle, brush.lbColor, 0};
    if (brush.lbStyle == BS_HATCHED)
        return brush;
    return LOGBRUSH{BS_SOLID, brush.lbColor, 0};
}

bool MetaTextFits(HDC hdc)
{
    // The size asked for is checked before the font is made at all: a font of billions of
    // pixels is not one the font engine can measure.
    DeviceContext* dc = DcFromHandle(hdc);
    const GdiObject* font = dc ? dc->state().font.object.get() : nullptr;
    if (!font)
        return false;
    LOGFONT lf{};
    font->getObjectData(sizeof lf, &lf);
    if (std::fabs(double(lf.lfHeight) * DcScaleY(*dc)) > kMetaMaxTextPixels ||
        std::fabs(double(lf.lfWidth) * DcScaleX(*dc)) > kMetaMaxTextPixels)
        return false;
    TEXTMETRIC tm{};
    return GetTextMetrics(hdc, &tm) && std::abs(tm.tmHeight) <= kMetaMaxTextPixels &&
           std::abs(tm.tmMaxCharWidth) <= kMetaMaxTextPixels;
}

bool MetaSpacingFits(HDC hdc, const INT* dx, size_t count)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return false;
    double total = 0;
    for (size_t i = 0; i < count; ++i)
        total += std::fabs(double(dx[i]));
    return total * std::fabs(DcScaleX(*dc)) <= kMetaMaxSpacingPixels;
}

bool MetaShapeFits(HDC hdc, const POINT* points, size_t count, bool curve)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return false;
    const double scale = std::max(std::fabs(DcScaleX(*dc)), std::fabs(DcScaleY(*dc)));
    double penPixels = 0;
    if (const GdiObject* pen = dc->state().pen.object.get())
        if (pen->objectType() == OBJ_PEN || pen->objectType() == OBJ_EXTPEN)
            penPixels = std::fabs(double(MetaPenOf(*pen).lopnWidth.x)) * scale;
    if (penPixels > kMetaMaxPenPixels)
        return false;
    if (!curve && penPixels <= 1)
        return true;
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (size_t i = 0; i < count; ++i) {
        POINT d = DcLPtoDP(*dc, points[i]);
        left = std::min<int64_t>(left, d.x);
        right = std::max<int64_t>(right, d.x);
        top = std::min<int64_t>(top, d.y);
        bottom = std::max<int64_t>(bottom, d.y);
    }
    const int64_t limit = penPixels > 1 ? kMetaMaxStrokePixels : kMetaMaxCurvePixels;
    return count == 0 || (right - left <= limit && bottom - top <= limit);
}

bool MetaPatternDib(const GdiObject& object, const DcState& state, std::vector<uint8_t>& packed)
{
    packed.clear();
    const auto* brush = dynamic_cast<const BrushObject*>(&object);
    if (!brush || !brush->pattern() || brush->paletteIndexed())
        return false;
    const Surface& pattern = *brush->pattern();
    const bool mono = brush->monoDevicePattern();
    const int width = pattern.width(), height = pattern.height();
    const int bitCount = mono ? 1 : 32;
    MetaBytes out;
    for (uint32_t v : {uint32_t(sizeof(BITMAPINFOHEADER)), uint32_t(width), uint32_t(height)})
        out.u32(v);
    out.u16(1);
    out.u16(uint32_t(bitCount));
    for (int i = 0; i < 4; ++i) // compression, image size, resolutions
        out.u32(0);
    out.u32(mono ? 2 : 0);
    out.u32(0);
    if (mono) {
        for (COLORREF c : {state.textColour, state.bkColour})
            out.u32(uint32_t(GetBValue(c)) | uint32_t(GetGValue(c)) << 8 | uint32_t(GetRValue(c)) << 16);
    }
    const size_t stride = (size_t(width) * bitCount + 31) / 32 * 4;
    for (int y = height - 1; y >= 0; --y) {
        size_t rowStart = out.size();
        if (mono) {
            std::vector<uint8_t> row(stride, 0);
            for (int x = 0; x < width; ++x)
                if (pattern.getPixel(x, y))
                    row[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
            out.raw(row.data(), row.size());
        } else {
            for (int x = 0; x < width; ++x) {
                COLORREF c = pattern.colourFromPixel(pattern.getPixel(x, y));
                out.u32(uint32_t(GetBValue(c)) | uint32_t(GetGValue(c)) << 8 | uint32_t(GetRValue(c)) << 16);
            }
        }
        while (out.size() - rowStart < stride)
            out.u8(0);
    }
    packed = std::move(out.data());
    return true;
}

POINT MetaArcEnd(const RECT& r, POINT p)
{
    double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    double rx = std::fabs(r.right - r.left) / 2.0, ry = std::fabs(r.bottom - r.top) / 2.0;
    if (rx == 0 || ry == 0)
        return POINT{LONG(std::lround(cx)), LONG(std::lround(cy))};
    double t = std::atan2((p.y - cy) / ry, (p.x - cx) / rx);
    return POINT{LONG(std::lround(cx + rx * std::cos(t))), LONG(std::lround(cy + ry * std::sin(t)))};
}

size_t MetaDibHeaderSize(const uint8_t* dib, size_t size, UINT usage, size_t* bitsSize)
{
    *bitsSize = 0;
    MetaReader r(dib, size);
    uint32_t headerSize = r.u32(0);
    int64_t width = 0, height = 0;
    uint32_t bitCount = 0, compression = BI_RGB, used = 0;
    bool core = headerSize == sizeof(BITMAPCOREHEADER);
    if (core) {
        width = r.u16(4);
        height = r.u16(6);
        bitCount = r.u16(10);
    } else if (headerSize >= sizeof(BITMAPINFOHEADER) && headerSize <= size) {
        width = r.s32(4);
        height = std::abs(int64_t(r.s32(8)));
        bitCount = r.u16(14);
        compression = r.u32(16);
        used = r.u32(32);
    } else {
        return 0;
    }
    if (r.bad() || width <= 0 || height <= 0 || width > 0x100000 || height > 0x100000)
        return 0;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return 0;
    if (compression != BI_RGB && compression != BI_BITFIELDS)
        return 0;
    size_t table = compression == BI_BITFIELDS ? 12 : 0;
    if (bitCount <= 8) {
        size_t full = size_t(1) << bitCount;
        size_t count = used && used < full ? used : full;
        table += count * (usage == DIB_PAL_COLORS ? 2 : core ? 3 : 4);
    }
    size_t header = headerSize + table;
    size_t stride = (static_cast<size_t>(width) * bitCount + 31) / 32 * 4;
    if (header > size || stride > kMetaMaxBytes / static_cast<size_t>(height))
        return 0;
    *bitsSize = stride * static_cast<size_t>(height);
    return header;
}

} // namespace platform

using namespace platform;

HDC CreateMetaFile(LPCSTR file)
{
    auto dc = std::make_shared<MetaFileDC>(DcKind::Metafile, file ? std::string(file) : std::string());
    dc->setRecorder(WmfCreateRecorder(*dc));
    return static_cast<HDC>(GdiHandleAdd(dc));
}

HMETAFILE CloseMetaFile(HDC hdc)
{
    return static_cast<HMETAFILE>(closeMetaDC(hdc, DcKind::Metafile));
}

HDC CreateEnhMetaFile(HDC reference, LPCSTR file, const RECT* frame, LPCSTR description)
{
    if (reference && !DcFromHandle(reference))
        return nullptr;
    // The description is two strings, each ending in a NUL; stored as UTF-16.
    std::u16string text;
    if (description) {
        const char* p = description;
        for (int part = 0; part < 2; ++part) {
            size_t n = std::strlen(p);
            for (size_t i = 0; i < n; ++i) {
                WCHAR wide = 0;
                MultiByteToWideChar(CP_ACP, 0, p + i, 1, &wide, 1);
                text.push_back(static_cast<char16_t>(wide));
            }
            text.push_back(u'\0');
            p += n + 1;
            if (n == 0)
                break;
        }
        text.push_back(u'\0');
    }
    auto dc = std::make_shared<MetaFileDC>(DcKind::EnhMetafile, file ? std::string(file) : std::string());
    dc->setRecorder(EmfCreateRecorder(*dc, reference, frame, std::move(text)));
    return static_cast<HDC>(GdiHandleAdd(dc));
}

HENHMETAFILE CloseEnhMetaFile(HDC hdc)
{
    return static_cast<HENHMETAFILE>(closeMetaDC(hdc, DcKind::EnhMetafile));
}

BOOL DeleteMetaFile(HMETAFILE metafile)
{
    return MetaFileFromHandle(metafile, false) && GdiHandleRemove(metafile) ? TRUE : FALSE;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile)
{
    return MetaFileFromHandle(metafile, true) && GdiHandleRemove(metafile) ? TRUE : FALSE;
}

HMETAFILE GetMetaFile(LPCSTR file)
{
    std::vector<uint8_t> bytes;
    if (!MetaReadFile(file, bytes, kMetaMaxBytes) || !WmfValidate(bytes))
        return nullptr;
    return static_cast<HMETAFILE>(MetaFileAdd(false, std::move(bytes)));
}

HENHMETAFILE GetEnhMetaFile(LPCSTR file)
{
    std::vector<uint8_t> bytes;
    if (!MetaReadFile(file, bytes, kMetaMaxBytes) || !EmfValidate(bytes))
        return nullptr;
    return static_cast<HENHMETAFILE>(MetaFileAdd(true, std::move(bytes)));
}

namespace {

UINT copyBits(const std::shared_ptr<MetaFileObject>& object, UINT size, void* buffer)
{
    if (!object)
        return 0;
    const std::vector<uint8_t>& bytes = object->bytes();
    if (!buffer)
        return static_cast<UINT>(bytes.size());
    if (size < bytes.size())
        return 0;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return static_cast<UINT>(bytes.size());
}

HGDIOBJ fromBits(bool enhanced, UINT size, const BYTE* data)
{
    if (!data || size > kMetaMaxBytes)
        return nullptr;
    std::vector<uint8_t> bytes(data, data + size);
    if (!(enhanced ? EmfValidate(bytes) : WmfValidate(bytes))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return MetaFileAdd(enhanced, std::move(bytes));
}

} // namespace

UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, LPVOID buffer)
{
    return copyBits(MetaFileFromHandle(metafile, false), size, buffer);
}

UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE buffer)
{
    return copyBits(MetaFileFromHandle(metafile, true), size, buffer);
}

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data)
{
    return static_cast<HMETAFILE>(fromBits(false, size, data));
}

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data)
{
    return static_cast<HENHMETAFILE>(fromBits(true, size, data));
}

UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, LPENHMETAHEADER header)
{
    auto object = MetaFileFromHandle(metafile, true);
    if (!object)
        return 0;
    // A validated metafile starts with a header of at least 88 bytes; shorter headers leave
    // the later fields zero.
    ENHMETAHEADER copy{};
    const std::vector<uint8_t>& bytes = object->bytes();
    size_t stored = std::min<size_t>(MetaReader(bytes.data(), bytes.size()).u32(4), sizeof copy);
    std::memcpy(&copy, bytes.data(), std::min(stored, bytes.size()));
    if (!header)
        return sizeof copy;
    if (size < sizeof copy)
        return 0;
    *header = copy;
    return sizeof copy;
}
