// The metafile generator's output layer.
#include "players/zmfglue/zmfouthl.h"

#include "fills/blocklists.h"
#include "fills/fillrecords.h"
#include "foundation/err.h"
#include "foundation/mem.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgconvert.h"
#include "imaging/imgdither.h"
#include "imaging/imgimage.h"
#include "imaging/imgpaintcontext.h"
#include "imaging/imgtypes.h"
#include "players/zmfglue/zmfgen.h"
#include "players/zmfplyr/zmfrle.h"
#include "udx/udxstage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// The 64-bit numbers just below 0.00001 and just above 2.55, so that 45 degrees gives 449
// tenths and 10 % gives 26.
constexpr double kTenthsPerMillionth = 9.999999999999999e-6;
constexpr double kComponentPerPercent = 2.5500000000000003;
constexpr double kThousandthsPerWorld = 1.0 / 254;
constexpr int kInkNameLength = 32;
const char kSourceUnit[] = "zmfglue\\zmfouthl";

struct OutState {
    const ZmfTextProcTable* client = nullptr;
    void* user = nullptr;
    DWORD lastCode = 0;
};

OutState& outState()
{
    static OutState s;
    return s;
}

// Calls a slot of the client with the user data last; a null slot counts as done. False when
// the client answered non-zero (kept as the last code).
template <typename Slot, typename... Args>
bool call(Slot ZmfTextProcTable::*slot, Args... args)
{
    OutState& s = outState();
    if (!s.client || !(s.client->*slot))
        return true;
    int code = (s.client->*slot)(args..., s.user);
    s.lastCode = DWORD(code);
    return code == 0;
}

int result(bool done)
{
    return done ? 1 : -1;
}

bool penPlotter(const ZmfGenerator* gen)
{
    return gen && gen->options.penPlotter;
}

bool hasFill(const FillRecord* fill)
{
    return fill && fill->type != FillTypeNone;
}

struct ClientColour {
    int32_t cmyk[4] = {};
    char ink[kInkNameLength + 1] = {};
    int tint = 0;
    const char* inkOrNull() const { return ink[0] ? ink : nullptr; }
};

ClientColour clientColour(const ColorValue& colour)
{
    ClientColour c;
    ZmfOutConvertColour(&colour, c.cmyk, c.ink, &c.tint);
    return c;
}

POINT toThousandths(POINT p)
{
    return POINT{ZmfOutToThousandths(p.x), ZmfOutToThousandths(p.y)};
}

// The colour of a substitute outline in pen-plotter mode: the uniform fill's, else black.
ColorValue fillColour(const FillRecord* fill)
{
    if (fill->type == FillTypeUniform)
        return reinterpret_cast<const FillUniform*>(fill)->color;
    ColorValue black;
    ClrInitCmykBlack(&black);
    return black;
}

bool sendOutline(const ZmfGenerator* gen, const FillRecord* fill, const OutlineRecord* outline)
{
    OutlineRecord substitute;
    if (penPlotter(gen) && (!outline || (outline->flags & OutlineKindNone)) && hasFill(fill)) {
        OutlineRecordInitDefault(&substitute, TRUE);
        substitute.color = fillColour(fill);
        outline = &substitute;
    }
    if (!outline)
        return call(&ZmfTextProcTable::noOutline);
    if (!call(&ZmfTextProcTable::outlineOrder, (outline->flags & OutlineBehindFill) ? 0 : 1))
        return false;
    if (outline->flags & OutlineKindNone)
        return call(&ZmfTextProcTable::noOutline);
    ClientColour c = clientColour(outline->color);
    if (!call(&ZmfTextProcTable::uniformOutline, c.cmyk[0], c.cmyk[1], c.cmyk[2], c.cmyk[3], c.inkOrNull(), c.tint) ||
        !call(&ZmfTextProcTable::lineJoin, int(outline->lineJoin)) ||
        !call(&ZmfTextProcTable::lineCap, int(outline->lineCap)) ||
        !call(&ZmfTextProcTable::width, int(ZmfOutToThousandths(outline->width))))
        return false;
    int32_t dashes[OUTLINE_MAX_DASHES] = {};
    int count = 0;
    if (!(outline->flags & OutlineKindSolid)) {
        count = std::min<int>(outline->dashCount, OUTLINE_MAX_DASHES);
        for (int i = 0; i < count; ++i)
            dashes[i] = ZmfOutToThousandths(outline->dashes[i]);
    }
    return call(&ZmfTextProcTable::dashes, count, static_cast<const int32_t*>(count ? dashes : nullptr)) &&
           call(&ZmfTextProcTable::penShape, int(outline->stretch), int(ZmfOutToTenths(outline->nibAngle)));
}

// Fountain kinds of the fill record (1 linear, 2 radial, 3 conical, 4 square) as the client's.
int clientFountainKind(WORD kind)
{
    switch (kind) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 3;
    case 4:
        return 4;
    default:
        return 0;
    }
}

bool sendFountain(const FillFountain* f)
{
    const int count = std::min<int>(f->stopCount, FILL_FOUNTAIN_MAX_STOPS);
    std::vector<ZmfTextStop> stops;
    try {
        stops.resize(size_t(count));
    } catch (const std::bad_alloc&) {
        ErrReport(ERR_ALLOC, kSourceUnit, __LINE__, nullptr, 1);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        ClientColour c = clientColour(f->stops[i].color);
        ZmfTextStop& s = stops[size_t(i)];
        s.c = c.cmyk[0];
        s.m = c.cmyk[1];
        s.y = c.cmyk[2];
        s.k = c.cmyk[3];
        s.position = f->stops[i].position;
        std::memcpy(s.ink, c.ink, sizeof s.ink - 1);
        s.tint = c.tint;
    }
    // The centre, edge pad, steps and blend go where the text form's reader puts them back.
    return call(&ZmfTextProcTable::fountainFill, int(ZmfOutToTenths(f->angle)), int(f->centerX), int(f->centerY),
                int(f->edgePad), clientFountainKind(f->kind), int(f->steps), int(f->blend), count,
                static_cast<const ZmfTextStop*>(stops.data()));
}

// The pattern block of a two-colour fill: a 40-byte header, two colours, then rows of 16-bit
// words; the client takes rows of 32-bit words.
bool sendTwoColourPattern(const FillTwoColorPattern* f)
{
    const void* data = f->pattern ? MemLock(f->pattern, 0) : nullptr;
    if (!data)
        return call(&ZmfTextProcTable::noFill);
    const DWORD size = MemSize(f->pattern);
    bool done = false;
    if (PatternBlockIsValid(data, size)) {
        const auto* block = static_cast<const BYTE*>(data);
        int32_t width = 0, height = 0;
        std::memcpy(&width, block + 4, 4);
        std::memcpy(&height, block + 8, 4);
        const size_t source = size_t(width + 15) / 16 * 2, target = size_t(width + 31) / 32 * 4;
        std::vector<BYTE> rows(target * size_t(height), 0);
        for (int y = 0; y < height; ++y)
            std::memcpy(rows.data() + target * size_t(y), block + 48 + source * size_t(y), source);
        const int32_t params[6] = {f->tile.tileWidth,    f->tile.tileHeight, f->tile.firstOffsetX,
                                   f->tile.firstOffsetY, f->tile.tileFlags,  f->tile.rowColumnOffset};
        ClientColour fore = clientColour(f->foreground), back = clientColour(f->background);
        done = call(&ZmfTextProcTable::bitmapFill, static_cast<const int32_t*>(params),
                    static_cast<const int32_t*>(fore.cmyk), static_cast<const int32_t*>(back.cmyk), int(width),
                    int(height), static_cast<const BYTE*>(rows.data()));
    } else {
        done = call(&ZmfTextProcTable::noFill);
    }
    MemUnlock(f->pattern);
    return done;
}

bool sendFill(const ZmfGenerator* gen, const FillRecord* fill)
{
    if (penPlotter(gen) || !hasFill(fill))
        return call(&ZmfTextProcTable::noFill);
    switch (fill->type) {
    case FillTypeUniform: {
        ClientColour c = clientColour(reinterpret_cast<const FillUniform*>(fill)->color);
        return call(&ZmfTextProcTable::uniformFill, c.cmyk[0], c.cmyk[1], c.cmyk[2], c.cmyk[3], c.inkOrNull(), c.tint);
    }
    case FillTypeFountain:
        return sendFountain(reinterpret_cast<const FillFountain*>(fill));
    case FillTypeTwoColorPattern:
        return sendTwoColourPattern(reinterpret_cast<const FillTwoColorPattern*>(fill));
    case FillTypePostScript:
    case FillTypeTwoColorPatternAlt:
        return false;
    default:
        return true;
    }
}

bool sendFont(FontHandle font)
{
    FontNumber number = -1;
    uint32_t style = 0;
    FMFontInfo info{};
    if (!font || !FMGetFontNumberOfHandle(font, &number, &style) || !FMGetFontInfo(number, &info))
        return true;
    const BYTE first = BYTE(style), second = BYTE(style >> 8);
    const int weight = (second & 0x30) ? 700 : 400;
    const int italic = ((first & 0x80) || (second & 0x20)) ? 1 : 0;
    char face[sizeof info.faceName + 1] = {};
    std::memcpy(face, info.faceName, sizeof info.faceName);
    return call(&ZmfTextProcTable::font, static_cast<const char*>(face), 0, weight, italic);
}

bool sendTextState(const ZmfGenerator* gen, const ZmfOutTextAttributes* a)
{
    return sendOutline(gen, a ? a->fill : nullptr, a ? a->outline : nullptr) &&
           sendFill(gen, a ? a->fill : nullptr) && sendFont(a ? a->font : 0);
}

bool closesTo(POINT last, POINT first)
{
    return last.x == first.x && last.y == first.y;
}

int visibility(BYTE startType)
{
    return (startType & 0x30) ? 0 : 1;
}

// The path as move, line, curve and close steps, then paint.
bool sendSteps(int count, const POINT* p, const BYTE* types)
{
    int start = 0;
    for (int i = 0; i < count; ++i) {
        const BYTE kind = types[i] & UdxNodeKindMask;
        if (kind == UdxNodeMove) {
            if (i > 0) {
                const BYTE previous = types[i - 1];
                if ((previous & UdxNodeClose) && (previous & UdxNodeKindMask) != UdxNodeMove) {
                    if (!closesTo(p[i - 1], p[start]) &&
                        !call(&ZmfTextProcTable::lineTo, int(p[start].x), int(p[start].y), visibility(types[start])))
                        return false;
                    if (!call(&ZmfTextProcTable::closePath))
                        return false;
                    if ((types[i] & UdxNodeGroup) && !call(&ZmfTextProcTable::endContour))
                        return false;
                }
            }
            start = i;
            if (!call(&ZmfTextProcTable::moveTo, int(p[i].x), int(p[i].y)))
                return false;
        } else if (kind == UdxNodeLine) {
            if (!call(&ZmfTextProcTable::lineTo, int(p[i].x), int(p[i].y), visibility(types[i])))
                return false;
        } else if (kind == UdxNodeControl && i + 2 < count) {
            if (!call(&ZmfTextProcTable::curveTo, int(p[i].x), int(p[i].y), int(p[i + 1].x), int(p[i + 1].y),
                      int(p[i + 2].x), int(p[i + 2].y), visibility(types[i + 2])))
                return false;
            i += 2;
        }
    }
    if (count > 0 && (types[count - 1] & UdxNodeClose)) {
        if (!closesTo(p[count - 1], p[start]) &&
            !call(&ZmfTextProcTable::lineTo, int(p[start].x), int(p[start].y), visibility(types[start])))
            return false;
        if (!call(&ZmfTextProcTable::closePath))
            return false;
    }
    return call(&ZmfTextProcTable::paint);
}

RECT thousandthsRect(const WorldRect& r)
{
    return RECT{ZmfOutToThousandths(r.left), ZmfOutToThousandths(r.top), ZmfOutToThousandths(r.right),
                ZmfOutToThousandths(r.bottom)};
}

// Row modes of the client: raw bytes, hex, run-length coded hex.
constexpr int kRowsRaw = 0, kRowsHex = 1, kRowsRunLength = 2;

bool sendRows(const ImgImage* image, bool rowZeroAtBottom, int mode)
{
    const int bits = int(image->bitsPerPixel);
    // The client pads every row itself, so rows go out without their padding.
    const size_t rowBytes = (size_t(bits) * size_t(image->width) + 7) / 8;
    const size_t stride = size_t(image->rowBytes);
    std::vector<BYTE> row, coded;
    try {
        row.resize(rowBytes);
        if (mode == kRowsRunLength)
            coded.resize(std::max(2 * rowBytes, ZmfRleBound(rowBytes)));
    } catch (const std::bad_alloc&) {
        ErrReport(ERR_ALLOC, kSourceUnit, __LINE__, nullptr, 1);
        return false;
    }
    if (!call(&ZmfTextProcTable::rowsBegin, mode))
        return false;
    for (LONG i = 0; i < image->height; ++i) {
        const LONG y = rowZeroAtBottom ? image->height - 1 - i : i;
        std::memcpy(row.data(), image->pixels + stride * size_t(y), rowBytes);
        if (bits == 24)
            for (size_t i = 0; i + 2 < rowBytes; i += 3)
                std::swap(row[i], row[i + 2]);
        bool done;
        if (mode == kRowsRunLength) {
            size_t length = ZmfRleEncodeRow(bits == 24 ? kZmfRleMode24 : 0, row.data(), rowBytes, coded.data());
            done = call(&ZmfTextProcTable::row, mode, static_cast<const BYTE*>(coded.data()), int(length));
        } else {
            done = call(&ZmfTextProcTable::row, mode, static_cast<const BYTE*>(row.data()), int(rowBytes));
        }
        if (!done)
            return false;
    }
    return call(&ZmfTextProcTable::rowsEnd, mode);
}

bool sendBitmap(const WorldRect* rect, const ImgImage* image, bool rowZeroAtBottom, int packing, int raw)
{
    if (!image || !rect || !image->pixels)
        return false;
    const int bits = int(image->bitsPerPixel);
    BYTE palette[768] = {};
    if (bits == 8 && image->colorTable) {
        const int count = std::clamp<int>(image->colorTable->count, 0, 256);
        const BYTE* entries = ImgTableEntries(image->colorTable); // blue, green, red
        for (int i = 0; i < count; ++i) {
            palette[3 * i] = entries[3 * i + 2];
            palette[3 * i + 1] = entries[3 * i + 1];
            palette[3 * i + 2] = entries[3 * i];
        }
    }
    RECT r = thousandthsRect(*rect);
    if (!call(&ZmfTextProcTable::bitmap, bits, static_cast<const RECT*>(&r), int(image->width), int(image->height),
              packing, static_cast<const BYTE*>(bits == 8 ? palette : nullptr)))
        return false;
    return sendRows(image, rowZeroAtBottom, raw ? kRowsRaw : packing ? kRowsRunLength : kRowsHex);
}

} // namespace

// ---- Client ---------------------------------------------------------------------------------

void ZmfOutSetClient(const ZmfTextProcTable* table, void* user)
{
    OutState& s = outState();
    s.client = table;
    s.user = user;
    s.lastCode = 0;
}

const ZmfTextProcTable* ZmfOutGetClient()
{
    return outState().client;
}

DWORD ZmfOutLastCode()
{
    return outState().lastCode;
}

// ---- Conversions ----------------------------------------------------------------------------

LONG ZmfOutToThousandths(LONG world)
{
    return LONG(double(world) * kThousandthsPerWorld);
}

LONG ZmfOutToTenths(LONG millionths)
{
    return LONG(double(millionths) * kTenthsPerMillionth);
}

int ZmfOutConvertColour(const ColorValue* colour, int32_t cmyk[4], char ink[33], int* tint)
{
    std::fill(cmyk, cmyk + 4, 0);
    ink[0] = 0;
    *tint = 0;
    ColorValue process{};
    if (!colour || !ClrConvertForOutput(nullptr, &process, ClrModelCMYK, colour))
        return 0;
    int c = process.comp[0], m = process.comp[1], y = process.comp[2], k = process.comp[3];
    const int common = std::min({c, m, y});
    c -= common;
    m -= common;
    y -= common;
    k = std::min(100, k + common);
    const int percents[4] = {c, m, y, k};
    for (int i = 0; i < 4; ++i)
        cmyk[i] = std::clamp(int32_t(percents[i] * kComponentPerPercent + 0.5), 0, 255);
    if (colour->model == ClrModelSpot) {
        WORD values[2];
        std::memcpy(values, colour->comp, sizeof values);
        if (!ClrGetInkName(values[0], ink, kInkNameLength + 1))
            ink[0] = 0;
        *tint = values[1];
    }
    return 1;
}

// ---- Entries --------------------------------------------------------------------------------

int ZmfOutBeginPicture(ZmfGenerator*, const WorldRect* rect)
{
    RECT r = rect ? thousandthsRect(*rect) : RECT{0, 0, 0, 0};
    return result(call(&ZmfTextProcTable::header, 0, static_cast<const RECT*>(&r)) &&
                  call(&ZmfTextProcTable::openBrace));
}

int ZmfOutEndPicture(ZmfGenerator*)
{
    return result(call(&ZmfTextProcTable::closeBrace));
}

int ZmfOutPrecision(ZmfGenerator*, int value)
{
    return result(call(&ZmfTextProcTable::units, value));
}

int ZmfOutMiterLimit(ZmfGenerator*, int value)
{
    return result(call(&ZmfTextProcTable::miterLimit, value));
}

int ZmfOutBeginVectorFill(ZmfGenerator*, const int32_t params[10])
{
    return result(call(&ZmfTextProcTable::vectorFill, params));
}

int ZmfOutEndVectorFill(ZmfGenerator*)
{
    return result(call(&ZmfTextProcTable::vectorFillEnd));
}

int ZmfOutBeginObject(ZmfGenerator*)
{
    return result(call(&ZmfTextProcTable::beginGroup));
}

int ZmfOutEndObject(ZmfGenerator*)
{
    return result(call(&ZmfTextProcTable::endGroup));
}

int ZmfOutPath(ZmfGenerator* gen, int count, const POINT* points, const BYTE* types, const FillRecord* fill,
               const OutlineRecord* outline)
{
    if (count < 2 || !points || !types)
        return 1;
    std::vector<POINT> converted;
    try {
        converted.resize(size_t(count));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    std::transform(points, points + count, converted.begin(), toThousandths);
    if (!sendOutline(gen, fill, outline) || !sendFill(gen, fill))
        return -1;
    const ZmfTextProcTable* client = outState().client;
    if (client && client->wholePath)
        return result(call(&ZmfTextProcTable::wholePath, static_cast<const POINT*>(converted.data()), types, count));
    return result(sendSteps(count, converted.data(), types));
}

ImgImage* ZmfOutReduceImage(const ImgImage* image, int bits)
{
    if (!image || (bits != 1 && bits != 8))
        return nullptr;
    ImgImage* reduced = nullptr;
    if (bits == 1) {
        reduced = ImgCreate(IMG_TYPE_BIT, image->width, image->height, image->xResolution, image->yResolution);
    } else {
        // The tree method gives the colours that error diffusion then spreads the image over.
        ImgColorTable* table = ImgMakeColorTableForImage(image, 1, 1 << bits);
        if (!table)
            return nullptr;
        reduced = ImgCreatePaletted(table, image->width, image->height, 8, 1, image->xResolution, image->yResolution);
        if (!reduced)
            ImgDestroyColorTable(table);
        else
            reduced->flags &= ~DWORD(IMG_FLAG_SHARED_TABLE); // the image owns the table made for it
    }
    if (!reduced)
        return nullptr;
    std::unique_ptr<ImgPaintContext, BOOL (*)(ImgPaintContext*)> context(nullptr, ImgDestroyPaintContext);
    if (bits == 8) {
        context.reset(ImgCreatePaintContext());
        if (context)
            ImgSetDitherMode(context.get(), IMG_DITHER_DIFFUSION);
    }
    if ((bits == 8 && !context) ||
        !ImgCopyConvert(context.get(), reduced, 0, 0, image, 0, 0, image->width, image->height)) {
        ImgDestroy(reduced);
        return nullptr;
    }
    return reduced;
}

int ZmfOutBitmap(ZmfGenerator*, const WorldRect* rect, const ImgImage* image, int rowZeroAtBottom, int packing,
                 int raw, int reduction)
{
    if (reduction == 0)
        return result(sendBitmap(rect, image, rowZeroAtBottom != 0, packing, raw));
    ImgImage* reduced = ZmfOutReduceImage(image, reduction);
    if (!reduced)
        return -1;
    const bool sent = sendBitmap(rect, reduced, rowZeroAtBottom != 0, packing, raw);
    ImgDestroy(reduced);
    return result(sent);
}

int ZmfOutBitmapWithColour(ZmfGenerator* gen, const WorldRect* rect, const ImgImage* image, int rowZeroAtBottom,
                           int packing, int raw, const FillRecord* fill, const ZmfOutColourRecord* colour)
{
    if (!sendFill(gen, fill))
        return -1;
    if (!colour || !colour->present)
        return result(call(&ZmfTextProcTable::noOutline));
    ClientColour c = clientColour(colour->colour);
    if (!call(&ZmfTextProcTable::uniformOutline, c.cmyk[0], c.cmyk[1], c.cmyk[2], c.cmyk[3], c.inkOrNull(), c.tint))
        return -1;
    return result(sendBitmap(rect, image, rowZeroAtBottom != 0, packing, raw));
}

int ZmfOutText(ZmfGenerator* gen, LONG x, LONG y, LONG size, LONG angle, const char* text,
               const ZmfOutTextAttributes* attributes)
{
    const int32_t extra[3] = {};
    return result(sendTextState(gen, attributes) &&
                  call(&ZmfTextProcTable::text, int(ZmfOutToThousandths(x)), int(ZmfOutToThousandths(y)),
                       int(ZmfOutToThousandths(size)), int(ZmfOutToTenths(angle)), 0,
                       static_cast<const int32_t*>(extra), text));
}

int ZmfOutTextWithPositions(ZmfGenerator* gen, LONG size, const char* text, int count, const LONG* angles,
                            const POINT* positions, const ZmfOutTextAttributes* attributes)
{
    if (count < 0 || (count > 0 && (!angles || !positions)))
        return -1;
    std::vector<int32_t> tenths;
    std::vector<POINT> converted;
    try {
        tenths.resize(size_t(count));
        converted.resize(size_t(count));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        tenths[size_t(i)] = ZmfOutToTenths(angles[i]);
        converted[size_t(i)] = toThousandths(positions[i]);
    }
    return result(sendTextState(gen, attributes) &&
                  call(&ZmfTextProcTable::perCharacterText, int(ZmfOutToThousandths(size)), text, count,
                       static_cast<const int32_t*>(tenths.data()), static_cast<const POINT*>(converted.data())));
}

int ZmfOutEllipse(ZmfGenerator* gen, LONG cx, LONG cy, LONG width, LONG height, LONG start, LONG end, int kind,
                  LONG angle, const FillRecord* fill, const OutlineRecord* outline)
{
    return result(sendOutline(gen, fill, outline) && sendFill(gen, fill) &&
                  call(&ZmfTextProcTable::ellipse, int(ZmfOutToThousandths(cx)), int(ZmfOutToThousandths(cy)),
                       int(ZmfOutToThousandths(width)), int(ZmfOutToThousandths(height)), int(ZmfOutToTenths(start)),
                       int(ZmfOutToTenths(end)), kind, int(ZmfOutToTenths(angle))));
}

int ZmfOutRectangle(ZmfGenerator* gen, LONG cx, LONG cy, LONG width, LONG height, LONG radius, LONG angle,
                    const FillRecord* fill, const OutlineRecord* outline)
{
    return result(sendOutline(gen, fill, outline) && sendFill(gen, fill) &&
                  call(&ZmfTextProcTable::rectangle, int(ZmfOutToThousandths(cx)), int(ZmfOutToThousandths(cy)),
                       int(ZmfOutToThousandths(width)), int(ZmfOutToThousandths(height)),
                       int(ZmfOutToThousandths(radius)), int(ZmfOutToTenths(angle))));
}

int ZmfOutBeginText(ZmfGenerator*, const WorldRect* rect)
{
    const int32_t values[4] = {rect ? ZmfOutToThousandths(rect->left) : 0, rect ? ZmfOutToThousandths(rect->top) : 0,
                               rect ? ZmfOutToThousandths(rect->right) : 0,
                               rect ? ZmfOutToThousandths(rect->bottom) : 0};
    return result(call(&ZmfTextProcTable::beginTextBlock, static_cast<const int32_t*>(values)));
}

int ZmfOutEndText(ZmfGenerator*)
{
    return result(call(&ZmfTextProcTable::endTextBlock));
}

int ZmfOutTextInBox(ZmfGenerator* gen, const POINT corners[4], const char* text,
                    const ZmfOutTextAttributes* attributes)
{
    POINT converted[4];
    std::transform(corners, corners + 4, converted, toThousandths);
    return result(sendTextState(gen, attributes) &&
                  call(&ZmfTextProcTable::textBox, static_cast<const POINT*>(converted), text));
}

int ZmfOutCharacter(ZmfGenerator* gen, LONG x, LONG y, LONG size, LONG angle, int code,
                    const ZmfOutTextAttributes* attributes)
{
    return result(sendTextState(gen, attributes) &&
                  call(&ZmfTextProcTable::character, int(ZmfOutToThousandths(x)), int(ZmfOutToThousandths(y)),
                       int(ZmfOutToThousandths(size)), int(ZmfOutToTenths(angle)), code));
}
