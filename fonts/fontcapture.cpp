// The font capture: identity, auxiliary data and style of the selected font handed to a font
// recorder, the characters' outlines read from the graphics device interface, and the finished
// resource delivered to the chosen sink.

#include "fonts/fontcapture.h"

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

constexpr int kEmHeight = 2048;
constexpr int32_t kItalicSlant = 0x10000 * 21 / 100; // 13762
constexpr int16_t kBoldThickness = 51;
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
};

// One running capture: its sink and where the resource goes.
struct CaptureRun {
    const FontCaptureSink* sink = nullptr;
    HDC hdc = nullptr;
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
    info->outlineResolution = kEmHeight;
    info->metricsResolution = kEmHeight;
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

LONG whole(const FIXED& value)
{
    const int32_t fixed = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(value.value)) << 16 | value.fract);
    return static_cast<LONG>(fixed >= 0 ? (int64_t{fixed} + 0x8000) >> 16 : -((-int64_t{fixed} + 0x8000) >> 16));
}

// Draws the native outline of a character into the recorder, then moves to its escapement.
int characterOutline(FontRecorder* recorder, const void* charData, void* client)
{
    const CaptureRun& run = *static_cast<const CaptureRun*>(client);
    const UINT code = *static_cast<const uint16_t*>(charData);
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics = {};
    const DWORD size = GetGlyphOutline(run.hdc, code, GGO_NATIVE, &metrics, 0, nullptr, &identity);
    if (size == GDI_ERROR)
        return 1;
    std::vector<BYTE> buffer(size);
    if (size > 0 && GetGlyphOutline(run.hdc, code, GGO_NATIVE, &metrics, size, buffer.data(), &identity) != size)
        return 1;
    const BYTE* p = buffer.data();
    const BYTE* end = p + size;
    while (static_cast<size_t>(end - p) >= sizeof(TTPOLYGONHEADER)) {
        TTPOLYGONHEADER header;
        std::memcpy(&header, p, sizeof header);
        if (header.cb < sizeof header || header.cb > static_cast<DWORD>(end - p))
            return 1;
        const BYTE* polygonEnd = p + header.cb;
        POINT current = {whole(header.pfxStart.x), whole(header.pfxStart.y)};
        FontRecorderMoveTo(recorder, current.x, current.y);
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
            if (type == TT_PRIM_LINE) {
                for (const POINT& pt : points)
                    FontRecorderLineTo(recorder, pt.x, pt.y);
            } else if (type == TT_PRIM_QSPLINE && count >= 2) {
                // Points between two controls are implied at their midpoint.
                for (WORD i = 0; i + 1 < count; ++i) {
                    const POINT& c = points[i];
                    const bool last = i + 2 == count;
                    const POINT e = last ? points[i + 1]
                                         : POINT{c.x + (points[i + 1].x - c.x) / 2, c.y + (points[i + 1].y - c.y) / 2};
                    FontRecorderQuadTo(recorder, c.x, c.y, e.x, e.y);
                }
            } else if (type == TT_PRIM_CSPLINE && count % 3 == 0) {
                for (WORD i = 0; i + 2 < count; i += 3)
                    FontRecorderCurveTo(recorder, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y,
                                        points[i + 2].x, points[i + 2].y);
            } else {
                return 1;
            }
        }
        p = polygonEnd;
    }
    return FontRecorderMoveTo(recorder, metrics.gmCellIncX, metrics.gmCellIncY);
}

// The font ID: face, weight and the italic angle in tenths of a degree.
std::string fontId(const char* face, LONG weight, int italicAngle)
{
    return std::string(face) + "_" + std::to_string(weight) + "_" + std::to_string(italicAngle);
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
    FontLogicalSpec spec = {{0x10000, 0, 0, 0x10000}, 0, 0, 0, 0};
    if (tm.tmItalic && otm.otmItalicAngle == 0)
        spec.matrix[2] = kItalicSlant;
    if (tm.tmWeight > 500 && !(otm.otmfsSelection & kSelectionBold)) {
        spec.style = 2;
        spec.thickness = kBoldThickness;
    }
    const std::string id = fontId(face, tm.tmWeight, otm.otmItalicAngle);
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

FontCapture FontCaptureStart()
{
    return MemAlloc(0, 0, sizeof(CaptureBlock));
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
    const UINT otmSize = GetOutlineTextMetrics(hdc, 0, nullptr);
    if (otmSize == 0 || otmSize < sizeof(OUTLINETEXTMETRIC)) {
        block->lastError = kFcNoOutlines;
        return kFcNoOutlines;
    }
    std::vector<uint8_t> otmBytes(otmSize);
    OUTLINETEXTMETRIC otm = {};
    if (GetOutlineTextMetrics(hdc, otmSize, reinterpret_cast<OUTLINETEXTMETRIC*>(otmBytes.data())) == 0) {
        block->lastError = kFcNoOutlines;
        return kFcNoOutlines;
    }
    std::memcpy(&otm, otmBytes.data(), sizeof otm);

    // The font at an em of 2048 units, so that outline units are whole pixels.
    LOGFONT description = {};
    description.lfHeight = -kEmHeight;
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
