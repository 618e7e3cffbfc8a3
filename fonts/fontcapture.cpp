// The font capture: identity, auxiliary data and style of the selected font handed to a font
// recorder, the characters' outlines read from the graphics device interface, and the finished
// resource delivered to the chosen sink.

#include "fonts/fontcapture.h"

#include "fonts/atm.h"
#include "fonts/fontrecorder.h"
#include "fonts/pfrformat.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// TrueType outlines are read at an em of 2048 units, Type 1 outlines (through the type manager)
// at 1000; a style the font lacks is made by slanting or emboldening it by these amounts.
constexpr int kEmHeight = 2048;
constexpr int32_t kItalicSlant = 0x10000 * 21 / 100; // 13762
constexpr int16_t kBoldThickness = 51;
constexpr int kType1EmHeight = 1000;
constexpr int32_t kType1ItalicSlant = 0x10000 * 18 / 100; // 11796
constexpr int16_t kType1BoldThickness = 30;
constexpr UINT kSelectionBold = 0x20;

// Code page 1252 from 0x80 to 0x9F as the embedding records it (no euro sign; 0x8E and 0x9E
// stand for themselves).
const uint16_t kHighRow[32] = {0x0080, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};

// The capture block.
struct CaptureBlock {
    int32_t lastError;
    int32_t typeManager; // the type manager was running when the handle was made
};

// One running capture: its sink and where the resource goes.
struct CaptureRun {
    const FontCaptureSink* sink = nullptr;
    HDC hdc = nullptr;
    bool typeManager = false;          // outlines from the type manager at its em, else the system's
    uint32_t expectedOffset = 0;       // mode 0
    MemHandle block = 0;               // mode 1
    uint32_t blockSize = 0;
    LONG fileBase = 0;                 // mode 2
    std::vector<uint8_t> aux;
    bool deliveredAll = true;
    int spillFile = -1;                // the recorder's spill store, made on first use
    uint16_t referenceChar = 0;        // the reference character the recorder asked for
};

void putBig16(std::vector<uint8_t>* out, int32_t v)
{
    out->push_back(static_cast<uint8_t>(v >> 8));
    out->push_back(static_cast<uint8_t>(v));
}

// The auxiliary data: the face name, the text metrics at the outline resolution, a terminator.
std::vector<uint8_t> auxiliaryData(const char* face, const TEXTMETRIC& tm)
{
    std::vector<uint8_t> aux;
    const size_t nameBytes = (std::strlen(face) + 2) & ~static_cast<size_t>(1);
    putBig16(&aux, static_cast<int32_t>(4 + nameBytes));
    putBig16(&aux, pfr::kAuxFaceName);
    const size_t start = aux.size();
    aux.resize(start + nameBytes, 0);
    std::memcpy(aux.data() + start, face, std::min(std::strlen(face), nameBytes - 1));
    putBig16(&aux, 36);
    putBig16(&aux, pfr::kAuxMetrics);
    aux.resize(aux.size() + 10, 0);
    for (LONG v : {tm.tmAscent, tm.tmDescent, tm.tmHeight, tm.tmInternalLeading, tm.tmExternalLeading,
                   tm.tmAveCharWidth, tm.tmMaxCharWidth, tm.tmWeight})
        putBig16(&aux, v);
    aux.push_back(tm.tmItalic);
    aux.push_back(tm.tmCharSet == ANSI_CHARSET ? 0 : 1);
    aux.push_back(tm.tmPitchAndFamily);
    aux.push_back(static_cast<uint8_t>(tm.tmBreakChar));
    putBig16(&aux, tm.tmOverhang);
    aux.resize(aux.size() + 4, 0);
    return aux;
}

// The spill store lives in a private scratch file that goes when the capture closes it.
int spillWrite(const uint8_t* data, int32_t length, uint32_t offset, void* client)
{
    CaptureRun& run = *static_cast<CaptureRun*>(client);
    if (run.spillFile < 0)
        run.spillFile = platform::ScratchFileOpen("SCR");
    return run.spillFile >= 0 && length >= 0 &&
                   platform::ScratchFileWriteAt(run.spillFile, data, static_cast<size_t>(length), offset)
               ? 0
               : 1;
}

int spillRead(uint8_t* buffer, int32_t length, uint32_t offset, void* client)
{
    const CaptureRun& run = *static_cast<const CaptureRun*>(client);
    return run.spillFile >= 0 && length >= 0 &&
                   platform::ScratchFileReadAt(run.spillFile, buffer, static_cast<size_t>(length), offset)
               ? 0
               : 1;
}

int output(const uint8_t* data, int32_t length, uint32_t offset, void* client)
{
    CaptureRun& run = *static_cast<CaptureRun*>(client);
    const FontCaptureSink& sink = *run.sink;
    switch (sink.mode) {
    case kFcSinkProcedure:
        if (offset != 0 && offset != run.expectedOffset)
            return 1;
        sink.procedure(sink.context, data, length);
        run.expectedOffset = offset + static_cast<uint32_t>(length);
        return 0;
    case kFcSinkMemory: {
        if (!run.block) {
            // The first piece holds the header, which gives the whole size.
            if (offset != 0 || length < static_cast<int32_t>(pfr::kHeaderSize))
                return 1;
            run.blockSize = pfr::Get24(data + pfr::kHdrGlyphSize) + pfr::Get24(data + pfr::kHdrGlyphOffset) + pfr::kTrailerSize;
            run.block = MemAlloc(0, 0, run.blockSize);
            if (!run.block)
                return 1;
        }
        auto* bytes = static_cast<uint8_t*>(MemLock(run.block, 0));
        if (!bytes || offset > run.blockSize || static_cast<uint32_t>(length) > run.blockSize - offset)
            return 1;
        std::memcpy(bytes + offset, data, static_cast<size_t>(length));
        return 0;
    }
    default:
        if (_llseek(sink.file, run.fileBase + static_cast<LONG>(offset), 0) == HFILE_ERROR ||
            _lwrite(sink.file, reinterpret_cast<LPCSTR>(data), static_cast<UINT>(length)) != static_cast<UINT>(length))
            run.deliveredAll = false;
        return 0;
    }
}

void fontInformation(const char*, FontRecorderInfo* info, void* client)
{
    const CaptureRun& run = *static_cast<const CaptureRun*>(client);
    info->outlineResolution = run.typeManager ? kType1EmHeight : kEmHeight;
    info->metricsResolution = info->outlineResolution;
    info->auxData = run.aux.data();
    info->auxSize = static_cast<uint32_t>(run.aux.size());
}

// A reference character of the font: codes below 32 (taken as a signed byte, so also those
// from 128 on) have none.
const void* referenceCharacter(uint16_t code, void* client)
{
    CaptureRun& run = *static_cast<CaptureRun*>(client);
    if (static_cast<int8_t>(code & 0xFF) < 32)
        return nullptr;
    run.referenceChar = code;
    return &run.referenceChar;
}

// The whole part of a 16.16 value (rounded toward minus infinity): fractions are dropped.
LONG whole(const FIXED& value)
{
    return value.value;
}

// The type manager's outline points, in 16.16 units of its em, handed to the recorder in whole
// units; a recorder call that fails stops the outline.
int32_t type1MoveTo(const AtmFixedPoint* p, void* recorder)
{
    return FontRecorderMoveTo(static_cast<FontRecorder*>(recorder), p->x >> 16, p->y >> 16) == kFrOk;
}

int32_t type1LineTo(const AtmFixedPoint* p, void* recorder)
{
    return FontRecorderLineTo(static_cast<FontRecorder*>(recorder), p->x >> 16, p->y >> 16) == kFrOk;
}

int32_t type1CurveTo(const AtmFixedPoint* a, const AtmFixedPoint* b, const AtmFixedPoint* c, void* recorder)
{
    return FontRecorderCurveTo(static_cast<FontRecorder*>(recorder), a->x >> 16, a->y >> 16, b->x >> 16, b->y >> 16,
                               c->x >> 16, c->y >> 16) == kFrOk;
}

int32_t type1ClosePath(void*)
{
    return 1;
}

// Draws a character of the type manager's font (selected at its em) into the recorder, then
// moves to its width. The outline call's own result is not examined.
int type1Outline(FontRecorder* recorder, const CaptureRun& run, UINT code)
{
    const AtmFixedMatrix em = {kType1EmHeight << 16, 0, 0, kType1EmHeight << 16, 0, 0};
    (void)ATMGetOutline32(run.hdc, static_cast<uint8_t>(code), &em, type1MoveTo, type1LineTo, type1CurveTo,
                          type1ClosePath, recorder);
    INT width = 0;
    GetCharWidth(run.hdc, code, code, &width);
    (void)FontRecorderMoveTo(recorder, width, 0);
    return 0;
}

// The recorder as the target of a native outline.
const FontCaptureOutlineTarget& recorderTarget()
{
    static const FontCaptureOutlineTarget target = {
        [](int32_t x, int32_t y, void* r) { return FontRecorderMoveTo(static_cast<FontRecorder*>(r), x, y); },
        [](int32_t x, int32_t y, void* r) { return FontRecorderLineTo(static_cast<FontRecorder*>(r), x, y); },
        [](int32_t cx, int32_t cy, int32_t x, int32_t y, void* r) {
            return FontRecorderQuadTo(static_cast<FontRecorder*>(r), cx, cy, x, y);
        },
        [](int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t x, int32_t y, void* r) {
            return FontRecorderCurveTo(static_cast<FontRecorder*>(r), ax, ay, bx, by, x, y);
        },
    };
    return target;
}

// Draws the character into the recorder (from the type manager or the system's outlines), then
// moves to its escapement. 0, or 1 when the outline cannot be had or the recorder fails.
int characterOutline(FontRecorder* recorder, const void* charData, void* client)
{
    const CaptureRun& run = *static_cast<const CaptureRun*>(client);
    const UINT code = *static_cast<const uint16_t*>(charData);
    if (run.typeManager)
        return type1Outline(recorder, run, code);
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics = {};
    const DWORD size = GetGlyphOutline(run.hdc, code, GGO_NATIVE, &metrics, 0, nullptr, &identity);
    if (size == GDI_ERROR)
        return 1;
    std::vector<BYTE> buffer(size);
    if (size > 0 && GetGlyphOutline(run.hdc, code, GGO_NATIVE, &metrics, size, buffer.data(), &identity) != size)
        return 1;
    if (FontCaptureNativeOutline(buffer.data(), size, recorderTarget(), recorder) != 0)
        return 1;
    return FontRecorderMoveTo(recorder, metrics.gmCellIncX, metrics.gmCellIncY) == kFrOk ? 0 : 1;
}

// The font ID: face, weight, then for a TrueType font its italic angle in tenths of a degree,
// for a Type 1 font "015" when italic, else "000".
std::string fontId(const char* face, const TEXTMETRIC& tm, const OUTLINETEXTMETRIC& otm, bool type1)
{
    const std::string slant = type1 ? (tm.tmItalic ? "015" : "000") : std::to_string(otm.otmItalicAngle);
    return std::string(face) + "_" + std::to_string(tm.tmWeight) + "_" + slant;
}

// The slant and emboldening that make a style the font itself lacks.
FontLogicalSpec logicalSpec(const char* face, const TEXTMETRIC& tm, const OUTLINETEXTMETRIC& otm, bool type1)
{
    FontLogicalSpec spec = {{0x10000, 0, 0, 0x10000}, 0, 0, 0, 0};
    bool slant = false, embolden = false;
    if (type1) {
        // The type manager says whether the family has this weight and slant as a face of its own.
        int32_t available = 0;
        ATMFontAvailable16(face, static_cast<uint16_t>(tm.tmWeight), tm.tmItalic, 0, 0, &available);
        slant = !available && tm.tmItalic;
        embolden = !available && tm.tmWeight > 500;
    } else {
        slant = tm.tmItalic && otm.otmItalicAngle == 0;
        embolden = tm.tmWeight > 500 && !(otm.otmfsSelection & kSelectionBold);
    }
    if (slant)
        spec.matrix[2] = type1 ? kType1ItalicSlant : kItalicSlant;
    if (embolden) {
        spec.style = 2;
        spec.thickness = type1 ? kType1BoldThickness : kBoldThickness;
    }
    return spec;
}

int captureWithRecorder(CaptureRun* run, const std::vector<uint16_t>& codes, BYTE charSet,
                        const OUTLINETEXTMETRIC& otm, const TEXTMETRIC& tm)
{
    std::unique_ptr<uint8_t[]> arena(new (std::nothrow) uint8_t[kFontRecorderLargeArena]);
    if (!arena)
        return kFcNoArena;
    FontRecorder* recorder = nullptr;
    int result = FontRecorderOpen(&recorder, arena.get(), kFontRecorderLargeArena, spillWrite, spillRead, output, run);
    if (result != kFrOk)
        return result == kFrNoMemory ? kFcNoArena : result;
    char face[81] = {};
    GetTextFace(run->hdc, 80, face);
    TEXTMETRIC scaled = {};
    GetTextMetrics(run->hdc, &scaled);
    run->aux = auxiliaryData(face, scaled);
    FontLogicalSpec spec = logicalSpec(face, tm, otm, run->typeManager);
    const std::string id = fontId(face, tm, otm, run->typeManager);
    int logical = 0;
    result = FontRecorderSetFont(recorder, id.c_str(), &spec, fontInformation, referenceCharacter, characterOutline,
                                 &logical);
    if (result == kFrOk) {
        for (uint16_t code : codes) {
            const uint16_t unicode = FontCaptureUnicodeOf(charSet, code);
            // A character that fails is left out of the resource.
            (void)FontRecorderAddChar(recorder, unicode, &code, static_cast<uint8_t>(code < 128 ? code : 0));
        }
        result = FontRecorderFinish(recorder);
    }
    FontRecorderClose(recorder);
    platform::ScratchFileClose(run->spillFile);
    run->spillFile = -1;
    if (result == kFrOk && !run->deliveredAll)
        result = kFrOutputFailed;
    return result;
}

} // namespace

int FontCaptureNativeOutline(const BYTE* outline, size_t size, const FontCaptureOutlineTarget& target, void* user)
{
    const BYTE* p = outline;
    const BYTE* end = p + size;
    while (static_cast<size_t>(end - p) >= sizeof(TTPOLYGONHEADER)) {
        TTPOLYGONHEADER header;
        std::memcpy(&header, p, sizeof header);
        if (header.cb < sizeof header || header.cb > static_cast<DWORD>(end - p))
            return 1;
        const BYTE* polygonEnd = p + header.cb;
        if (target.moveTo(whole(header.pfxStart.x), whole(header.pfxStart.y), user) != 0)
            return 1;
        const BYTE* q = p + sizeof header;
        while (static_cast<size_t>(polygonEnd - q) >= 4) {
            WORD type = 0, count = 0;
            std::memcpy(&type, q, 2);
            std::memcpy(&count, q + 2, 2);
            if (static_cast<size_t>(polygonEnd - q - 4) < count * sizeof(POINTFX))
                return 1;
            std::vector<POINT> points(count);
            for (WORD i = 0; i < count; ++i) {
                POINTFX fx;
                std::memcpy(&fx, q + 4 + i * sizeof(POINTFX), sizeof fx);
                points[i] = {whole(fx.x), whole(fx.y)};
            }
            q += 4 + count * sizeof(POINTFX);
            int stopped = 0;
            if (type == TT_PRIM_LINE) {
                for (WORD i = 0; i < count && !stopped; ++i)
                    stopped = target.lineTo(points[i].x, points[i].y, user);
            } else if (type == TT_PRIM_QSPLINE && count >= 2) {
                // Points between two controls are implied at their midpoint (halved toward zero).
                for (WORD i = 0; i + 1 < count && !stopped; ++i) {
                    const POINT& c = points[i];
                    const POINT& n = points[i + 1];
                    const POINT e = i + 2 == count ? n : POINT{(c.x + n.x) / 2, (c.y + n.y) / 2};
                    stopped = target.quadTo(c.x, c.y, e.x, e.y, user);
                }
            } else if (type == TT_PRIM_CSPLINE && count % 3 == 0) {
                for (WORD i = 0; i + 2 < count && !stopped; i += 3)
                    stopped = target.curveTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y,
                                             points[i + 2].x, points[i + 2].y, user);
            } else {
                return 1;
            }
            if (stopped)
                return 1;
        }
        p = polygonEnd;
    }
    return 0;
}

FontCapture FontCaptureStart()
{
    const FontCapture capture = MemAlloc(0, 0, sizeof(CaptureBlock));
    if (auto* block = static_cast<CaptureBlock*>(MemLock(capture, 0)))
        block->typeManager = AtmStart();
    return capture;
}

int FontCaptureFont(FontCapture capture, HDC hdc, int useList, const FontCaptureSink* sink, const uint16_t* list,
                    int count, int listKind)
{
    const bool all = !useList || !list;
    if (!all && count <= 0)
        return kFcOk;
    auto* block = static_cast<CaptureBlock*>(MemLock(capture, 0));
    if (!block)
        return kFcNoBlock;
    if (!sink || sink->mode < kFcSinkProcedure || sink->mode > kFcSinkFile ||
        (sink->mode == kFcSinkProcedure && !sink->procedure) ||
        (sink->mode == kFcSinkMemory && (!sink->block || !sink->size))) {
        block->lastError = kFcBadSinkMode;
        return kFcBadSinkMode;
    }
    CaptureRun run;
    run.sink = sink;
    run.hdc = hdc;
    if (sink->mode == kFcSinkFile)
        run.fileBase = sink->base == -1 ? _llseek(sink->file, 0, 1) : sink->base;

    TEXTMETRIC tm = {};
    char face[33] = {};
    GetTextMetrics(hdc, &tm);
    GetTextFace(hdc, 32, face);
    // A Type 1 face of the type manager gives its outlines through it; any other font needs
    // outline metrics.
    run.typeManager = block->typeManager && ATMFontSelected16(hdc);
    OUTLINETEXTMETRIC otm = {};
    if (!run.typeManager) {
        const UINT otmSize = GetOutlineTextMetrics(hdc, 0, nullptr);
        std::vector<uint8_t> otmBytes(std::max<size_t>(otmSize, sizeof otm));
        if (otmSize < sizeof otm ||
            GetOutlineTextMetrics(hdc, otmSize, reinterpret_cast<OUTLINETEXTMETRIC*>(otmBytes.data())) == 0) {
            block->lastError = kFcNoOutlines;
            return kFcNoOutlines;
        }
        std::memcpy(&otm, otmBytes.data(), sizeof otm);
    }

    // The font at its em in outline units, so that outline units are whole pixels.
    LOGFONT description = {};
    description.lfHeight = run.typeManager ? -kType1EmHeight : -kEmHeight;
    description.lfWeight = tm.tmWeight;
    description.lfItalic = tm.tmItalic;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_TT_PRECIS;
    std::memcpy(description.lfFaceName, face, sizeof face - 1);
    HFONT font = CreateFontIndirect(&description);
    HGDIOBJ previous = font ? SelectObject(hdc, font) : nullptr;

    std::vector<uint16_t> codes;
    if (all) {
        for (uint16_t c = 0; c < 256; ++c)
            codes.push_back(c);
    } else {
        for (int i = 0; i < count; ++i) {
            if (listKind == kFcListBytes) {
                codes.push_back(static_cast<uint16_t>(list[i] & 0xFF));
                continue;
            }
            for (uint16_t c = 0; c < 256; ++c)
                if (FontCaptureUnicodeOf(tm.tmCharSet, c) == list[i]) {
                    codes.push_back(c);
                    break;
                }
        }
    }
    int result = font && previous ? captureWithRecorder(&run, codes, tm.tmCharSet, otm, tm) : kFcNoOutlines;
    if (previous)
        SelectObject(hdc, previous);
    if (font)
        DeleteObject(font);
    if (sink->mode == kFcSinkMemory) {
        if (result == kFcOk) {
            *sink->block = run.block;
            *sink->size = run.blockSize;
        } else if (run.block) {
            MemFree(run.block);
        }
    }
    if (result != kFcOk)
        block->lastError = result;
    return result;
}

int FontCaptureLastError(FontCapture capture)
{
    const auto* block = static_cast<const CaptureBlock*>(MemLock(capture, 0));
    return block ? block->lastError : kFcNoBlock;
}

int FontCaptureEnd(FontCapture capture)
{
    MemFree(capture);
    return 0;
}

uint16_t FontCaptureUnicodeOf(BYTE charSet, uint16_t code)
{
    if (charSet != ANSI_CHARSET)
        return static_cast<uint16_t>(0xF000 + code);
    return code >= 0x80 && code < 0xA0 ? kHighRow[code - 0x80] : code;
}
