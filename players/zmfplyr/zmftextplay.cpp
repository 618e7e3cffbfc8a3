// The text-form player.
#include "players/zmfplyr/zmftextplay.h"

#include "colour/colour.h"
#include "fills/fillrecords.h"
#include "fonts/fontmanager.h"
#include "foundation/geom.h"
#include "foundation/prog.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgmapped.h"
#include "players/streamrec.h"
#include "players/zmf/zmfplayer.h"
#include "players/zmfglue/zmfwriter.h"
#include "players/zmfplyr/zmf2udi.h"
#include "udx/udx.h"
#include "udx/udximage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A pattern picture: the records of an "@vF" block recorded as a binary metafile in memory,
// played into the pipeline whenever it paints a tile of the fill that names it.
struct ZmfTextPattern {
    LONG key = 0;
    HMMIO memory = nullptr;
    StreamRec stream;
    ZmfWriterBlock block{};
    WUdxHead* writer = nullptr;   // while the block is being recorded
    WUdxHead* previous = nullptr; // the target before the block
    bool complete = false;
    FillPatternTile fill{};

    ~ZmfTextPattern()
    {
        if (writer)
            UdxClose(writer);
        StrmClose(&stream);
        if (memory)
            mmioClose(memory, 0);
    }
};

struct ZmfTextPlayer {
    ZmfTextProcTable table{};
    WUdxHead* pipeline = nullptr;
    OutlineRecord outline{};
    FillFountain fill{}; // room for the largest fill the player makes
    MemHandle pattern = 0; // the bitmap of a two-colour fill
    RECT bounds{};
    RECT clip{};
    FontNumber font = 0;
    uint32_t style = kFMStyleNormal;
    bool scaled = false;
    double factor = 1;
    // The bitmap in progress.
    WorldRect imageRect{};
    int imageBits = 0;
    LONG imageWidth = 0, imageHeight = 0, rowsDone = 0;
    UdxImage* image = nullptr;
    // Pattern pictures: all of them, and those still being recorded (innermost last).
    std::vector<std::unique_ptr<ZmfTextPattern>> patterns;
    std::vector<ZmfTextPattern*> recording;
    LONG nextKey = 1;
    UdxClientHooks previousHooks{};
    bool hooksInstalled = false;
    // The bounds query.
    bool boundsOnly = false;
    bool headerSeen = false, unitsSeen = false;
};

namespace {

// The process-wide player of the procedures called without user data.
ZmfTextPlayer*& sharedPlayer()
{
    static ZmfTextPlayer* shared = nullptr;
    return shared;
}

ZmfTextPlayer& playerOf(void* user)
{
    return user ? *static_cast<ZmfTextPlayer*>(user) : *sharedPlayer();
}

constexpr double kWorldPerThousandth = 254;

// Rounded, and held to the 32-bit range that a file's numbers times a factor can pass.
LONG roundedLong(double v)
{
    return LONG(std::clamp(std::round(v), -2147483648.0, 2147483647.0));
}

// File units to world units.
LONG convert(const ZmfTextPlayer& p, double v)
{
    return roundedLong((p.scaled ? v * p.factor : v) * kWorldPerThousandth);
}

Angle angleOf(int tenths)
{
    return Angle(int64_t(tenths) % 3600 * 100000);
}

// A colour of the text form: the named ink with its tint when the ink library has it, else the
// four components as CMYK percentages.
ColorValue colourOf(int c, int m, int y, int k, const char* ink, int tint)
{
    ColorValue v{};
    if (ink && *ink) {
        std::string name(ink);
        int number = ClrFindInkByName(name.data(), FALSE);
        if (number >= 0) {
            v.model = ClrModelSpot;
            v.paletteType = 3;
            WORD values[2] = {WORD(number), WORD(std::clamp(tint, 0, 100))};
            std::memcpy(v.comp, values, sizeof values);
            return v;
        }
    }
    v.model = ClrModelCMYK;
    v.paletteType = 5;
    const int parts[4] = {c, m, y, k};
    for (int i = 0; i < 4; ++i)
        v.comp[i] = BYTE(std::lround(std::clamp(parts[i], 0, 255) * 100.0 / 255));
    return v;
}

UdxAttributePair pairOf(const ZmfTextPlayer& p)
{
    return UdxAttributePair{&p.fill.header, &p.outline, nullptr, 0, nullptr};
}

// Pipeline results as the player's. An operation that no stage of the pipeline takes (202) is
// no failure: the picture plays on without it.
int resultOf(UdxResult r)
{
    switch (int(r)) {
    case 0:
    case 202: return 0;
    case 50:
    case 353: return kZmfTextPlayerStopped;
    case 201:
    case 302: return kZmfTextPlayerNoMemory;
    default: return kZmfTextPlayerFailed;
    }
}

// The box of a centre and size, turned about the centre.
WorldRect boxBounds(LONG x, LONG y, LONG w, LONG h, Angle angle)
{
    auto at = [](int64_t centre, int64_t offset) {
        return LONG(std::clamp<int64_t>(centre + offset, INT32_MIN, INT32_MAX));
    };
    WorldRect r{at(x, (-int64_t(w) - 1) / 2), at(y, (int64_t(h) + 1) / 2), at(x, (int64_t(w) + 1) / 2),
                at(y, (-int64_t(h) - 1) / 2)};
    if (angle == 0)
        return r;
    POINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    AffineMatrix m;
    MatSetIdentity(&m);
    MatRotateAbout(&m, angle, x, y);
    MatTransformPoints(corners, &m, 4);
    GeomPointsBounds(corners, 4, &r);
    return r;
}

// A new fill replaces the current one: the bitmap a two-colour fill held goes.
void clearFill(ZmfTextPlayer& p)
{
    if (p.pattern)
        MemFree(p.pattern);
    p.pattern = 0;
    std::memset(&p.fill, 0, sizeof p.fill);
}

int header(int, const RECT* r, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    p.bounds = RECT{r->left, r->bottom, r->right, r->top};
    if (p.boundsOnly) {
        p.headerSeen = true;
        return p.unitsSeen ? kZmfTextPlayerStopped : 0;
    }
    return 0;
}

int outlineOrder(int n, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    if (n)
        p.outline.flags = 0;
    else
        p.outline.flags |= OutlineBehindFill;
    return 0;
}

int units(int n, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    if (n <= 0)
        return kZmfTextPlayerFailed;
    // The clip rectangle follows the factor.
    double undo = p.scaled ? 1 / p.factor : 1;
    p.scaled = n != 1000;
    p.factor = p.scaled ? 1000.0 / n : 1;
    double redo = undo * p.factor;
    for (LONG* v : {&p.clip.left, &p.clip.top, &p.clip.right, &p.clip.bottom})
        *v = roundedLong(*v * redo);
    if (p.boundsOnly) {
        p.unitsSeen = true;
        return p.headerSeen ? kZmfTextPlayerStopped : 0;
    }
    return 0;
}

int noFill(void* user)
{
    clearFill(playerOf(user));
    return 0;
}

int uniformFill(int c, int m, int y, int k, const char* ink, int tint, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    clearFill(p);
    auto* uniform = reinterpret_cast<FillUniform*>(&p.fill);
    uniform->header.type = FillTypeUniform;
    uniform->color = colourOf(c, m, y, k, ink, tint);
    PSOptionsInit(&uniform->psOptions);
    return 0;
}

// A two-colour bitmap fill: the rows (32-bit aligned) become a pattern block of the program's
// form (the bitmap header, two colour entries, rows aligned to 16 bits) of at most 256 pixels a
// side; a larger bitmap leaves no fill.
int bitmapFill(const int32_t params[6], const int32_t fore[4], const int32_t back[4], int width, int height,
               const BYTE* rows, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    clearFill(p);
    if (width < 1 || width > 256 || height < 1 || height > 256)
        return 0;
    DWORD source = DWORD(width + 31) / 32 * 4, target = DWORD(width + 15) / 16 * 2;
    p.pattern = MemAlloc(0, 0, 48 + target * DWORD(height));
    auto* block = p.pattern ? static_cast<BYTE*>(MemLock(p.pattern, 0)) : nullptr;
    if (!block)
        return kZmfTextPlayerNoMemory;
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 1;
    h.biSizeImage = target * DWORD(height);
    std::memcpy(block, &h, sizeof h);
    for (int y = 0; y < height; ++y)
        std::memcpy(block + 48 + target * DWORD(y), rows + source * DWORD(y), target);
    MemUnlock(p.pattern);
    auto* f = reinterpret_cast<FillTwoColorPattern*>(&p.fill);
    f->header.type = FillTypeTwoColorPattern;
    f->pattern = p.pattern;
    f->tile.tileWidth = params[0];
    f->tile.tileHeight = params[1];
    f->tile.firstOffsetX = WORD(params[2]);
    f->tile.firstOffsetY = WORD(params[3]);
    f->tile.rowColumnOffset = WORD(params[5]);
    f->tile.tileFlags = WORD(params[4]);
    f->foreground = colourOf(fore[0], fore[1], fore[2], fore[3], nullptr, 0);
    f->background = colourOf(back[0], back[1], back[2], back[3], nullptr, 0);
    PSOptionsInit(&f->psOptions);
    return 0;
}

int noOutline(void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    p.outline.flags = OutlineKindNone;
    p.outline.color = colourOf(0, 0, 0, 255, nullptr, 0);
    return 0;
}

int uniformOutline(int c, int m, int y, int k, const char* ink, int tint, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    p.outline.flags = OutlineKindSolid;
    p.outline.color = colourOf(c, m, y, k, ink, tint);
    return 0;
}

int dashes(int count, const int32_t* values, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    count = std::clamp(count, 0, OUTLINE_MAX_DASHES);
    p.outline.flags = count ? OutlineKindDashed : OutlineKindSolid;
    p.outline.dashCount = WORD(count);
    for (int i = 0; i < count; ++i)
        p.outline.dashes[i] = SHORT(std::clamp(values[i], -32768, 32767));
    return 0;
}

int lineJoin(int n, void* user)
{
    if (n >= 0 && n <= 2)
        playerOf(user).outline.lineJoin = WORD(n);
    return 0;
}

int lineCap(int n, void* user)
{
    if (n >= 0 && n <= 2)
        playerOf(user).outline.lineCap = WORD(n);
    return 0;
}

int width(int n, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    p.outline.width = std::max<LONG>(convert(p, n), 762);
    return 0;
}

int clip(int l, int t, int r, int b, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    // Kept in world units, so that it compares with the points of the paths.
    p.clip = RECT{convert(p, l), convert(p, t), convert(p, r), convert(p, b)};
    return 0;
}

int rectangle(int cx, int cy, int w, int h, int radius, int angle, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    LONG x = convert(p, cx), y = convert(p, cy), width = convert(p, w), height = convert(p, h);
    WorldRect bounds = boxBounds(x, y, width, height, angleOf(angle));
    UdxAttributePair pair = pairOf(p);
    WorldRect extent;
    return resultOf(UdxDrawRectangle(p.pipeline, &pair, x, y, width, height, convert(p, radius), angleOf(angle),
                                     &bounds, &extent));
}

int ellipse(int cx, int cy, int w, int h, int start, int end, int kind, int angle, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    LONG x = convert(p, cx), y = convert(p, cy), width = convert(p, w), height = convert(p, h);
    WorldRect bounds = boxBounds(x, y, width, height, angleOf(angle));
    UdxAttributePair pair = pairOf(p);
    WorldRect extent;
    // The pipeline takes the radii: half the record's width and height.
    return resultOf(UdxDrawEllipse(p.pipeline, &pair, x, y, width / 2, height / 2, angleOf(start), angleOf(end), kind,
                                   angleOf(angle), &bounds, &extent));
}

// The path in world units; cut to the clip rectangle when all four of its values are set.
int wholePath(const POINT* points, const BYTE* types, int count, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    std::vector<POINT> world;
    std::vector<BYTE> kinds;
    if ((types[0] & 0xC0) != kZmfTextNodeMove) {
        world.push_back(points[0]);
        kinds.push_back(kZmfTextNodeMove | kZmfTextNodeAdded);
    }
    world.insert(world.end(), points, points + count);
    kinds.insert(kinds.end(), types, types + count);
    for (POINT& pt : world)
        pt = POINT{convert(p, pt.x), convert(p, pt.y)};
    WorldRect bounds;
    GeomPointsBounds(world.data(), int(world.size()), &bounds);
    const RECT& c = p.clip;
    if (c.left && c.top && c.right && c.bottom) {
        WorldRect cut{std::max(bounds.left, std::min(c.left, c.right)), std::min(bounds.top, std::max(c.top, c.bottom)),
                      std::min(bounds.right, std::max(c.left, c.right)),
                      std::max(bounds.bottom, std::min(c.top, c.bottom))};
        if (cut.left != bounds.left || cut.top != bounds.top || cut.right != bounds.right || cut.bottom != bounds.bottom) {
            for (POINT& pt : world)
                pt = POINT{std::clamp(pt.x, cut.left, std::max(cut.left, cut.right)),
                           std::clamp(pt.y, std::min(cut.bottom, cut.top), std::max(cut.bottom, cut.top))};
            bounds = cut;
        }
    }
    UdxAttributePair pair = pairOf(p);
    WorldRect extent;
    return resultOf(UdxDrawPath(p.pipeline, &pair, int(world.size()), world.data(), kinds.data(), &bounds, &extent));
}

int font(const char* face, int, int weight, int italic, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    bool bold = weight == 700;
    uint32_t style = bold && italic ? 0x2000 : bold ? 0x1000 : italic ? 0x80 : 0x40;
    style |= p.style & 0xE0000000u;
    std::string name = std::string(face).substr(0, 31);
    // A face this machine lacks is mapped (rules, PANOSE likeness, the default font).
    FontNumber number = -1;
    uint32_t resolved = 0;
    if (!FMResolveFontName(name.c_str(), style, nullptr, &number, &resolved, nullptr) || number < 0)
        return kZmfTextPlayerFailed;
    p.font = number;
    p.style = resolved;
    return 0;
}

// Draws the characters at positions in font units under the matrix, with the per-character
// rotation, in the current font at `size` world units.
int drawCharacters(ZmfTextPlayer& p, const std::vector<uint16_t>& codes, const std::vector<POINT>& positions,
                   LONG size, const AffineMatrix& m, Angle rotation)
{
    FontHandle handle = FMOpenFont(nullptr, p.font, p.style, size, nullptr, 0, 0);
    if (!handle)
        return kZmfTextPlayerFailed;
    std::vector<FMCharBox> boxes(codes.size());
    WorldRect bounds{0, 0, 0, 0};
    if (FMGetCharBoxes(handle, codes.data(), int(codes.size()), boxes.data())) {
        for (size_t i = 0; i < codes.size(); ++i) {
            POINT corners[2] = {{positions[i].x, positions[i].y + boxes[i].ascent},
                                {positions[i].x + boxes[i].advance, positions[i].y - boxes[i].descent}};
            MatTransformPoints(corners, &m, 2);
            WorldRect one;
            GeomPointsBounds(corners, 2, &one);
            if (i == 0)
                bounds = one;
            else
                WorldRectUnion(&bounds, &one);
        }
    }
    FMCloseFont(handle);
    UdxAttributePair pair = pairOf(p);
    return resultOf(UdxDrawTextW(p.pipeline, &pair, p.font, LONG(p.style), size, rotation, &m, positions.data(),
                                 codes.data(), int(codes.size()), &bounds));
}

// Each character after the advances and kerning of those before it.
bool layOut(ZmfTextPlayer& p, const std::vector<uint16_t>& codes, LONG size, std::vector<POINT>& positions, LONG* advance)
{
    FontHandle handle = FMOpenFont(nullptr, p.font, p.style, size, nullptr, 0, 0);
    if (!handle)
        return false;
    std::vector<int32_t> widths(codes.size());
    bool ok = FMGetCharWidths(handle, codes.data(), int(codes.size()), widths.data()) != 0;
    int64_t x = 0;
    positions.assign(codes.size(), POINT{0, 0});
    for (size_t i = 0; ok && i < codes.size(); ++i) {
        positions[i].x = LONG(x);
        int32_t kerned = widths[i];
        if (i + 1 < codes.size())
            FMGetKernPair(handle, codes[i], codes[i + 1], &kerned);
        x = std::clamp<int64_t>(x + kerned, INT32_MIN / 2, INT32_MAX / 2);
    }
    *advance = LONG(x);
    FMCloseFont(handle);
    return ok;
}

std::vector<uint16_t> codesOf(const char* text)
{
    std::vector<uint16_t> codes;
    for (const char* c = text; *c; ++c)
        codes.push_back(static_cast<unsigned char>(*c));
    return codes;
}

int text(int x, int y, int size, int angle, int align, const int32_t*, const char* s, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    std::vector<uint16_t> codes = codesOf(s);
    if (codes.empty())
        return 0;
    LONG worldSize = convert(p, size);
    std::vector<POINT> positions;
    LONG advance = 0;
    if (!layOut(p, codes, worldSize, positions, &advance))
        return kZmfTextPlayerFailed;
    LONG shift = align == 2 ? advance / 2 : align == 3 ? advance : 0;
    for (POINT& pt : positions)
        pt.x -= shift;
    AffineMatrix m;
    MatSetIdentity(&m);
    MatRotate(&m, angleOf(angle));
    MatTranslate(&m, convert(p, x), convert(p, y));
    return drawCharacters(p, codes, positions, worldSize, m, 0);
}

// Text set into a quadrilateral: its base line from corner 0 to corner 1 gives the rotation, the
// edge from corner 0 to corner 3 the slant, and the box's height with both removed the size.
int textBox(const POINT corners[4], const char* s, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    POINT c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = POINT{convert(p, corners[i].x), convert(p, corners[i].y)};
    double bx = double(c[1].x) - c[0].x, by = double(c[1].y) - c[0].y;
    double rotation = bx == 0 ? (by > 0 ? M_PI / 2 : -M_PI / 2) : std::atan2(by, bx);
    double ex = double(c[3].x) - c[0].x, ey = double(c[3].y) - c[0].y;
    // The side edge in the frame of the base line.
    double sx = ex * std::cos(rotation) + ey * std::sin(rotation), sy = -ex * std::sin(rotation) + ey * std::cos(rotation);
    std::vector<uint16_t> codes = codesOf(s);
    LONG size = roundedLong(sy);
    if (codes.empty() || size <= 0)
        return 0;
    std::vector<POINT> positions;
    LONG advance = 0;
    if (!layOut(p, codes, size, positions, &advance))
        return kZmfTextPlayerFailed;
    AffineMatrix m;
    MatSetIdentity(&m);
    MatSetLinear(&m, 1, 0, sx / sy, 1);
    MatRotate(&m, Angle(std::lround(rotation * 180000000.0 / M_PI)));
    MatTranslate(&m, c[0].x, c[0].y);
    return drawCharacters(p, codes, positions, size, m, 0);
}

int character(int x, int y, int size, int angle, int code, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    AffineMatrix m;
    MatSetIdentity(&m);
    MatTranslate(&m, convert(p, x), convert(p, y));
    return drawCharacters(p, {uint16_t(code & 0xFF)}, {POINT{0, 0}}, convert(p, size), m, angleOf(angle));
}

int perCharacterText(int size, const char* s, int count, const int32_t* angles, const POINT* positions, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    std::vector<uint16_t> codes = codesOf(s);
    codes.resize(size_t(std::max(count, 0)));
    LONG worldSize = convert(p, size);
    // Each character by itself, turned by its own angle at its own position.
    for (int i = 0; i < count; ++i) {
        AffineMatrix m;
        MatSetIdentity(&m);
        MatTranslate(&m, convert(p, positions[i].x), convert(p, positions[i].y));
        int result = drawCharacters(p, {codes[size_t(i)]}, {POINT{0, 0}}, worldSize, m, angleOf(angles[i]));
        if (result)
            return result;
    }
    return 0;
}

int beginGroup(void* user)
{
    return resultOf(UdxBeginGroup(playerOf(user).pipeline));
}

int endGroup(void* user)
{
    return resultOf(UdxEndGroup(playerOf(user).pipeline));
}

int fountainFill(int angle, int cx, int cy, int edge, int type, int p6, int p7, int count, const ZmfTextStop* stops,
                 void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    WORD kind = p.fill.header.type == FillTypeFountain ? p.fill.kind : 1;
    static const WORD kinds[] = {1, 2, 0, 3, 4};
    if (type >= 0 && type <= 4 && type != 2)
        kind = kinds[type];
    clearFill(p);
    FillFountain& f = p.fill;
    f.header.type = FillTypeFountain;
    f.kind = kind;
    PSOptionsInit(&f.psOptions);
    f.angle = angleOf(angle);
    f.centerX = convert(p, cx);
    f.centerY = convert(p, cy);
    f.edgePad = WORD(std::lround(p.scaled ? edge * p.factor : edge));
    f.steps = WORD(p6);
    f.blend = WORD(p7);
    f.midPointSwitch = 1;
    f.midPoint = 50;
    count = std::clamp(count, 0, FILL_FOUNTAIN_MAX_STOPS);
    f.stopCount = WORD(count);
    for (int i = 0; i < count; ++i) {
        const ZmfTextStop& s = stops[i];
        f.stops[i].color = colourOf(s.c, s.m, s.y, s.k, s.ink, s.tint);
        f.stops[i].position = WORD(s.position);
    }
    return 0;
}

// Starts recording a pattern picture: the records up to the block's end go into a binary
// metafile in memory instead of the pipeline.
int vectorFill(const int32_t v[10], void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    auto pattern = std::make_unique<ZmfTextPattern>();
    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    info.adwInfo[0] = 8192;
    pattern->memory = mmioOpen(nullptr, &info, MMIO_READWRITE | MMIO_ALLOCBUF);
    if (!pattern->memory ||
        StrmOpen(pattern->memory, kStrmBorrowedHandle | kStrmKindMmio, 0, &pattern->stream) != 1)
        return kZmfTextPlayerFailed;
    pattern->block.stream = &pattern->stream;
    pattern->block.wide = 1;
    pattern->writer = UdxOpen(UdxDeviceZmfWriter, &pattern->block);
    if (!pattern->writer || UdxBeginPage(pattern->writer) != UdxOk)
        return kZmfTextPlayerFailed;
    pattern->key = p.nextKey++;
    FillPatternTile& f = pattern->fill;
    f.header.type = FillTypeVectorPattern;
    f.patternObject = MemHandle(pattern->key);
    f.tile.tileWidth = v[0];
    f.tile.tileHeight = v[1];
    f.tile.firstOffsetX = WORD(v[2]);
    f.tile.firstOffsetY = WORD(v[3]);
    f.tile.rowColumnOffset = WORD(v[4]);
    f.tile.tileFlags = WORD(v[5]);
    std::copy(v + 6, v + 10, f.tileRect);
    pattern->previous = p.pipeline;
    p.pipeline = pattern->writer;
    p.recording.push_back(pattern.get());
    p.patterns.push_back(std::move(pattern));
    return 0;
}

// Ends the innermost pattern picture: its metafile is finished and its fill becomes current.
int vectorFillEnd(void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    if (p.recording.empty())
        return kZmfTextPlayerFailed;
    ZmfTextPattern* pattern = p.recording.back();
    p.recording.pop_back();
    p.pipeline = pattern->previous;
    UdxResult ended = UdxEndPage(pattern->writer);
    UdxClose(pattern->writer);
    pattern->writer = nullptr;
    StrmClose(&pattern->stream);
    pattern->complete = ended == UdxOk;
    clearFill(p);
    std::memcpy(&p.fill, &pattern->fill, sizeof pattern->fill);
    return pattern->complete ? 0 : kZmfTextPlayerFailed;
}

// The pipeline's call for the tile of a pattern fill: the pattern picture of that key played
// into the pipeline it gives.
UdxResult playPattern(WUdxHead* pipeline, LONG key, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    auto found = std::find_if(p.patterns.begin(), p.patterns.end(),
                              [&](const std::unique_ptr<ZmfTextPattern>& n) { return n->key == key && n->complete; });
    if (found == p.patterns.end())
        return UdxFailed;
    ZmfTextPattern& pattern = **found;
    StreamRec stream;
    if (mmioSeek(pattern.memory, 0, SEEK_SET) != 0 ||
        StrmOpen(pattern.memory, kStrmBorrowedHandle | kStrmKindMmio, 1, &stream) != 1)
        return UdxFailed;
    ZmfPlayer* player = ZmfPlayerOpen(&stream);
    int result = player ? ZmfPlayerPlay(player, pipeline) : 1;
    ZmfPlayerClose(player);
    StrmClose(&stream);
    return result == 0 ? UdxOk : UdxFailed;
}

int penShape(int stretch, int angle, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    p.outline.stretch = WORD(std::clamp(stretch, 1, 100));
    p.outline.nibAngle = angleOf(angle);
    return 0;
}

int beginTextBlock(const int32_t*, void* user)
{
    LONG word = 0;
    return resultOf(UdxBeginTextBlock(playerOf(user).pipeline, &word));
}

int endTextBlock(void* user)
{
    return resultOf(UdxEndTextBlock(playerOf(user).pipeline));
}

void releaseImage(ZmfTextPlayer& p)
{
    if (p.image)
        UdxReleaseImage(p.image);
    p.image = nullptr;
}

int bitmap(int bits, const RECT* r, int width, int height, int, const BYTE* palette, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    releaseImage(p);
    p.imageRect = WorldRect{convert(p, r->left), convert(p, r->top), convert(p, r->right), convert(p, r->bottom)};
    p.imageBits = bits;
    p.imageWidth = width;
    p.imageHeight = height;
    p.rowsDone = 0;
    ImgColorTable* table = nullptr;
    if (bits == 8) {
        table = ImgCreateColorTable(IMG_TABLE_GENERAL, 256);
        if (!table)
            return kZmfTextPlayerNoMemory;
        for (UINT i = 0; i < 256; ++i)
            ImgSetColorTableEntry(table, i, palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
        ImgClassifyColorTable(table);
    }
    DWORD type = bits == 1 ? IMG_TYPE_BIT : bits == 24 ? IMG_TYPE_RGB : IMG_TYPE_PALETTED;
    p.image = UdxCreateImage(type, table, width, height, 72000, 72000);
    ImgDestroyColorTable(table);
    return p.image ? 0 : kZmfTextPlayerNoMemory;
}

int row(int, const BYTE* bytes, int count, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    MappedImage* variant = p.image ? UdxGetLargestImageVariant(p.image, nullptr) : nullptr;
    if (!variant || p.rowsDone >= p.imageHeight) {
        releaseImage(p);
        return kZmfTextPlayerFailed;
    }
    std::vector<BYTE> row(bytes, bytes + count);
    if (p.imageBits == 24)
        for (size_t i = 0; i + 2 < row.size(); i += 3)
            std::swap(row[i], row[i + 2]); // red, green, blue to blue, green, red
    if (!ImgPutMappedRows(variant, p.imageBits, LONG(row.size()), 0, p.rowsDone, p.imageWidth, 1, row.data())) {
        releaseImage(p);
        return kZmfTextPlayerFailed;
    }
    ++p.rowsDone;
    return 0;
}

// The image's rows counted down from its top-left corner, placed on the rectangle.
int rowsEnd(int, void* user)
{
    ZmfTextPlayer& p = playerOf(user);
    if (!p.image)
        return kZmfTextPlayerFailed;
    const WorldRect& r = p.imageRect;
    AffineMatrix m;
    MatSetIdentity(&m);
    MatSetLinear(&m, double(r.right - r.left) / p.imageWidth, 0, 0, double(r.top - r.bottom) / p.imageHeight);
    m.tx = r.left;
    m.ty = r.top;
    WorldRect imageRect{0, 0, p.imageWidth, -p.imageHeight};
    FillUniform white{};
    white.header.type = FillTypeUniform;
    white.color = colourOf(0, 0, 0, 0, nullptr, 0);
    const UdxAttributePair pair{&white.header, nullptr, nullptr, 0, nullptr};
    int result = resultOf(UdxDrawBitmap(p.pipeline, &pair, p.image, p.imageBits == 1 ? 2 : 5, &imageRect, &m,
                                        &imageRect, 0, 0));
    releaseImage(p);
    return result;
}

void fillTable(ZmfTextPlayer& p)
{
    ZmfTextProcTable& t = p.table;
    t = ZmfTextProcTable{};
    t.count = 44;
    t.header = header;
    t.units = units;
    if (p.boundsOnly)
        return;
    t.outlineOrder = outlineOrder;
    t.noFill = noFill;
    t.uniformFill = uniformFill;
    t.bitmapFill = bitmapFill;
    t.noOutline = noOutline;
    t.uniformOutline = uniformOutline;
    t.dashes = dashes;
    t.lineJoin = lineJoin;
    t.lineCap = lineCap;
    t.width = width;
    t.clip = clip;
    t.rectangle = rectangle;
    t.ellipse = ellipse;
    t.wholePath = wholePath;
    t.font = font;
    t.text = text;
    t.textBox = textBox;
    t.character = character;
    t.perCharacterText = perCharacterText;
    t.beginGroup = beginGroup;
    t.endGroup = endGroup;
    t.fountainFill = fountainFill;
    t.penShape = penShape;
    t.vectorFill = vectorFill;
    t.vectorFillEnd = vectorFillEnd;
    t.beginTextBlock = beginTextBlock;
    t.endTextBlock = endTextBlock;
    t.bitmap = bitmap;
    t.row = row;
    t.rowsEnd = rowsEnd;
}

// The reader's progress to the progress dialog.
int progress(int message, void* data)
{
    if (message != kZmfTextProgressMessage)
        return 1;
    return ProgSetPosition(*static_cast<int32_t*>(data));
}

} // namespace

ZmfTextPlayer* ZmfTextPlayerCreate(WUdxHead* pipeline, bool boundsOnly)
{
    auto* p = new (std::nothrow) ZmfTextPlayer();
    if (!p)
        return nullptr;
    p->pipeline = pipeline;
    p->boundsOnly = boundsOnly;
    OutlineRecordInitDefault(&p->outline, FALSE);
    p->outline.flags = OutlineKindNone;
    p->outline.width = 1;
    p->outline.color = colourOf(0, 0, 0, 255, nullptr, 0);
    FMGetDefaultFont(&p->font, &p->style);
    fillTable(*p);
    if (pipeline && !boundsOnly) {
        // The pipeline asks the player for the tiles of its pattern fills.
        UdxClientHooks hooks{};
        hooks.subPipelineProc = playPattern;
        hooks.user = p;
        p->hooksInstalled = UdxExchangeClientHooks(pipeline, &hooks, &p->previousHooks) != 0;
    }
    return p;
}

void ZmfTextPlayerFree(ZmfTextPlayer* player)
{
    if (!player)
        return;
    releaseImage(*player);
    clearFill(*player);
    // Blocks left open end with the play; the pipeline gets its hooks back.
    while (!player->recording.empty()) {
        player->pipeline = player->recording.back()->previous;
        player->recording.pop_back();
    }
    if (player->hooksInstalled)
        UdxExchangeClientHooks(player->pipeline, &player->previousHooks, nullptr);
    delete player;
}

const ZmfTextProcTable* ZmfTextPlayerTable(ZmfTextPlayer* player)
{
    return player ? &player->table : nullptr;
}

int ZmfTextPlay(WUdxHead* pipeline, HMMIO mmio)
{
    ZmfTextPlayer* player = ZmfTextPlayerCreate(pipeline, false);
    if (!player)
        return 0;
    int result = ZmfTextRead(mmio, &player->table, progress, player);
    ZmfTextPlayerFree(player);
    return result == kZmfTextOk ? 1 : 0;
}

int ZmfTextGetBounds(HMMIO mmio, RECT* bounds)
{
    ZmfTextPlayer* player = ZmfTextPlayerCreate(nullptr, true);
    if (!player)
        return 0;
    int result = ZmfTextRead(mmio, &player->table, nullptr, player);
    bool ok = (result == kZmfTextOk || result == kZmfTextPlayerStopped) && player->headerSeen;
    if (ok) {
        const RECT& r = player->bounds;
        double f = player->scaled ? player->factor : 1;
        *bounds = RECT{roundedLong(r.left * f), roundedLong(r.top * f), roundedLong(r.right * f),
                       roundedLong(r.bottom * f)};
    }
    ZmfTextPlayerFree(player);
    return ok ? 1 : 0;
}

ZmfTextPlayer* ZmfTextPlayerBeginShared(WUdxHead* pipeline)
{
    if (sharedPlayer())
        return nullptr;
    sharedPlayer() = ZmfTextPlayerCreate(pipeline, false);
    return sharedPlayer();
}

int ZmfTextPlayerEndShared()
{
    if (!sharedPlayer())
        return 0;
    ZmfTextPlayerFree(sharedPlayer());
    sharedPlayer() = nullptr;
    return 1;
}
