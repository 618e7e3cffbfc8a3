// The TrueType builder: every character of the player's font is rendered as an outline at 2048
// units per em into the builder's recording, turned into a TrueType simple glyph, and the
// tables are laid out and written once their sizes are known.

#include "fonts/ttbuilder.h"
#include "fonts/ttbuilder_internal.h"

#include "fonts/fontplayer.h"
#include "fonts/pfrformat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace ttbuild;
// Byte offsets in the metrics body of the auxiliary data.
enum MetricOffset : int {
    kMetricAscent = 10,
    kMetricDescent = 12,
    kMetricExternalLeading = 18,
    kMetricAverageWidth = 20,
    kMetricWeight = 24,
    kMetricItalic = 26,
    kMetricCharSet = 27,
};

// The recording the outline callbacks fill (one build at a time).
struct TtState {
    TtGlyph* glyph = nullptr;
    TtPoint current = {0, 0, true};
    size_t contourStart = 0;
    std::vector<uint16_t> codes;
};

TtState& ttState()
{
    static TtState state;
    return state;
}

int32_t units(int32_t fixed)
{
    return static_cast<int32_t>(std::lround(fixed / 65536.0));
}

// Device space grows downwards; glyphs grow upwards.
TtPoint pointOf(int32_t x, int32_t y, bool on)
{
    return {units(x), -units(y), on};
}

void onMoveTo(int32_t x, int32_t y, void*)
{
    ttState().current = pointOf(x, y, true);
}

void onLineTo(int32_t x, int32_t y, void*)
{
    TtState& state = ttState();
    state.current = pointOf(x, y, true);
    state.glyph->points.push_back(state.current);
}

// A cubic as two quadratic pieces (the result of the conversion is not needed: its fallback
// points are used as they are).
void onCurveTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, void*)
{
    TtState& state = ttState();
    const TtPoint p3 = pointOf(x3, y3, true);
    TtPoint c1 = {}, c2 = {};
    (void)TtCubicToQuadratic(state.current, pointOf(x1, y1, false), pointOf(x2, y2, false), p3, &c1, &c2);
    state.glyph->points.push_back(c1);
    state.glyph->points.push_back(c2);
    state.glyph->points.push_back(p3);
    state.current = p3;
}

void onXStem(int32_t edge1, int32_t edge2, void*)
{
    ttState().glyph->xStems.push_back({units(edge1), units(edge2)});
}

// Device space grows downwards: the lower edge comes back up.
void onYStem(int32_t edge1, int32_t edge2, void*)
{
    ttState().glyph->yStems.push_back({-units(edge1), -units(edge2)});
}

void onCloseContour(void*)
{
    TtState& state = ttState();
    if (state.glyph->points.size() > state.contourStart)
        state.glyph->starts.push_back(state.contourStart);
    state.contourStart = state.glyph->points.size();
}

int collectCode(FontPlayer*, uint16_t code, void*)
{
    ttState().codes.push_back(code);
    return 0;
}

// Big-endian writing into a table.
struct Bytes {
    std::vector<uint8_t> b;
    void u8(uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }
    void u16(uint32_t v)
    {
        u8(v >> 8);
        u8(v);
    }
    void s16(int32_t v) { u16(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768, 32767))))); }
    void u32(uint32_t v)
    {
        u16(v >> 16);
        u16(v & 0xFFFF);
    }
    void text(const char* t) { b.insert(b.end(), t, t + std::strlen(t)); }
    void utf16(const std::string& t)
    {
        for (char c : t) {
            u8(0);
            u8(static_cast<uint8_t>(c));
        }
    }
};

// The search fields of a binary-searched array of n entries of size bytes.
void searchFields(Bytes* out, uint32_t n, uint32_t size)
{
    uint32_t power = 1, log = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log;
    }
    out->u16(power * size);
    out->u16(log);
    out->u16(n * size - power * size);
}

// The face name and the metrics body of the auxiliary data (each may be missing).
struct AuxFields {
    std::string face;
    const uint8_t* metrics = nullptr; // 32 bytes
};

AuxFields readAux(const FontSpecs& specs, uint16_t physicalId)
{
    AuxFields aux;
    char name[11] = "Sorvin0000";
    name[6] = static_cast<char>('0' + physicalId % 100 / 10);
    name[7] = static_cast<char>('0' + physicalId % 10);
    aux.face = name;
    const uint8_t* body = nullptr;
    uint32_t size = 0;
    if (pfr::FindAuxRecord(specs.auxData, specs.auxSize, pfr::kAuxFaceName, &body, &size) && size > 0)
        aux.face.assign(reinterpret_cast<const char*>(body), strnlen(reinterpret_cast<const char*>(body), size));
    if (pfr::FindAuxRecord(specs.auxData, specs.auxSize, pfr::kAuxMetrics, &body, &size) && size >= 32)
        aux.metrics = body;
    return aux;
}

int32_t metric(const AuxFields& aux, int offset)
{
    return static_cast<int16_t>(aux.metrics[offset] << 8 | aux.metrics[offset + 1]);
}

std::vector<uint8_t> glyphBytes(const TtGlyph& glyph)
{
    Bytes out;
    if (glyph.starts.empty())
        return out.b;
    const size_t n = glyph.points.size();
    out.s16(static_cast<int32_t>(glyph.starts.size()));
    for (int32_t v : glyph.box)
        out.s16(v);
    // Written from the last point to the first: every contour turns the other way round, as
    // TrueType wants outer contours clockwise.
    for (size_t c = glyph.starts.size(); c-- > 0;)
        out.u16(static_cast<uint32_t>(n - 1 - glyph.starts[c]));
    out.u16(static_cast<uint32_t>(glyph.instructions.size()));
    out.b.insert(out.b.end(), glyph.instructions.begin(), glyph.instructions.end());
    for (size_t i = n; i-- > 0;)
        out.u8(glyph.points[i].on ? 1 : 0);
    int32_t previous = 0;
    for (size_t i = n; i-- > 0; previous = glyph.points[i].x)
        out.s16(glyph.points[i].x - previous);
    previous = 0;
    for (size_t i = n; i-- > 0; previous = glyph.points[i].y)
        out.s16(glyph.points[i].y - previous);
    if (out.b.size() % 2)
        out.u8(0);
    return out.b;
}

} // namespace

namespace ttbuild {

int Build(FontPlayer* player, Built* built)
{
    uint16_t physicalId = 0;
    FontSpecs specs = {};
    int result = FontPlayerGetFontSpecs(player, &physicalId, &specs, nullptr);
    if (result != kFpOk)
        return result;
    FontPlayerOutputSpec spec = {};
    spec.kind = kFpOutputOutline;
    spec.matrix[0] = spec.matrix[3] = kUnitsPerEm << 16;
    spec.moveTo = onMoveTo;
    spec.lineTo = onLineTo;
    spec.curveTo = onCurveTo;
    spec.closeContour = onCloseContour;
    spec.verticalStem = onXStem;
    spec.horizontalStem = onYStem;
    result = FontPlayerSetOutputSpec(player, &spec);
    if (result != kFpOk)
        return result;

    TtState& state = ttState();
    state = TtState();
    std::vector<TtGlyph> glyphs;
    try {
        result = FontPlayerListChars(player, collectCode);
        if (result != kFpOk)
            return result;
        glyphs.resize(state.codes.size());
        for (size_t i = 0; i < glyphs.size(); ++i) {
            TtGlyph& glyph = glyphs[i];
            glyph.code = state.codes[i];
            state.glyph = &glyph;
            state.contourStart = 0;
            int32_t x = 0, y = 0;
            result = FontPlayerRenderChar(player, glyph.code, &x, &y);
            state.glyph = nullptr;
            if (result != kFpOk)
                return result;
            glyph.advance = units(x);
            for (size_t p = 0; p < glyph.points.size(); ++p) {
                const TtPoint& pt = glyph.points[p];
                if (p == 0) {
                    glyph.box[0] = glyph.box[2] = pt.x;
                    glyph.box[1] = glyph.box[3] = pt.y;
                }
                glyph.box[0] = std::min(glyph.box[0], pt.x);
                glyph.box[1] = std::min(glyph.box[1], pt.y);
                glyph.box[2] = std::max(glyph.box[2], pt.x);
                glyph.box[3] = std::max(glyph.box[3], pt.y);
            }
        }
    } catch (const std::bad_alloc&) {
        state.glyph = nullptr;
        return kTtNoMemory;
    }

    return Assemble(specs, physicalId, &glyphs, built);
}

int Assemble(const FontSpecs& specs, uint16_t physicalId, std::vector<TtGlyph>* recorded, Built* built)
{
    std::vector<TtGlyph>& glyphs = *recorded;
    std::vector<uint16_t> codes;
    for (const TtGlyph& g : glyphs)
        codes.push_back(g.code);

    // The hinting programs; the stack must hold the longest push prefix of any of them.
    const TtHints hints = TtHintsOf(specs);
    size_t maxPrefix = 0, prefix = 0;
    std::vector<uint8_t> fpgm = TtBuildFpgm(hints, &prefix);
    maxPrefix = std::max(maxPrefix, prefix);
    std::vector<uint8_t> prep = TtBuildPrep(hints, &prefix);
    maxPrefix = std::max(maxPrefix, prefix);
    size_t maxInstructions = prep.size();
    for (TtGlyph& g : glyphs) {
        g.instructions = TtGlyphInstructions(hints, g, &prefix);
        maxPrefix = std::max(maxPrefix, prefix);
        maxInstructions = std::max(maxInstructions, g.instructions.size());
    }

    const uint32_t n = static_cast<uint32_t>(glyphs.size());
    const AuxFields aux = readAux(specs, physicalId);
    const bool symbol = !aux.metrics || aux.metrics[kMetricCharSet] != 0;
    auto scaled = [&specs](int32_t v) {
        const int32_t r = specs.outlineResolution ? specs.outlineResolution : kUnitsPerEm;
        return (kUnitsPerEm * v + r / 2) / r;
    };
    int32_t fontBox[4] = {scaled(specs.box[0]), scaled(specs.box[1]), scaled(specs.box[2]), scaled(specs.box[3])};
    uint32_t maxPoints = 0, maxContours = 0;
    int32_t maxAdvance = -32767;
    for (const TtGlyph& g : glyphs) {
        maxPoints = std::max<uint32_t>(maxPoints, static_cast<uint32_t>(g.points.size()));
        maxContours = std::max<uint32_t>(maxContours, static_cast<uint32_t>(g.starts.size()));
        maxAdvance = std::max(maxAdvance, g.advance);
    }

    std::vector<Bytes> tables(kTableCount);
    // 'glyf' and 'loca'
    Bytes& loca = tables[kLoca];
    for (const TtGlyph& g : glyphs) {
        loca.u32(static_cast<uint32_t>(tables[kGlyf].b.size()));
        const std::vector<uint8_t> bytes = glyphBytes(g);
        tables[kGlyf].b.insert(tables[kGlyf].b.end(), bytes.begin(), bytes.end());
    }
    loca.u32(static_cast<uint32_t>(tables[kGlyf].b.size()));

    // 'OS/2', version 0
    Bytes& os2 = tables[kOs2];
    const uint16_t firstCode = n ? codes.front() : 0;
    const uint16_t lastCode = n ? codes.back() : 0;
    os2.u16(0);
    os2.s16(aux.metrics ? scaled(metric(aux, kMetricAverageWidth)) : kUnitsPerEm);
    os2.u16(aux.metrics ? static_cast<uint32_t>(metric(aux, kMetricWeight)) : 400);
    os2.u16(5);
    os2.u16(14);
    for (int i = 0; i < 11; ++i)
        os2.u16(0); // sub- and superscript, strikeout, family class
    for (int i = 0; i < 10; ++i)
        os2.u8(aux.metrics ? aux.metrics[i] : 0); // PANOSE
    for (int i = 0; i < 4; ++i)
        os2.u32(0);
    os2.text("Bits");
    os2.u16(aux.metrics ? (aux.metrics[kMetricItalic] ? 0x0001 : 0x0040) : 0x0040);
    os2.u16(aux.metrics && aux.metrics[kMetricCharSet] && firstCode > 0xF020 ? 0xF020 : firstCode);
    os2.u16(lastCode);
    os2.s16(aux.metrics ? scaled(metric(aux, kMetricAscent)) : fontBox[3]);
    os2.s16(aux.metrics ? -scaled(metric(aux, kMetricDescent)) : fontBox[1]);
    os2.s16(aux.metrics ? scaled(metric(aux, kMetricExternalLeading)) : 0);
    os2.u16(static_cast<uint16_t>(aux.metrics ? scaled(metric(aux, kMetricAscent)) : fontBox[3]));
    os2.u16(static_cast<uint16_t>(aux.metrics ? scaled(metric(aux, kMetricDescent)) : -fontBox[1]));

    // 'cmap': format 4 over runs of consecutive codes, then format 0.
    struct Segment {
        uint32_t start, end, delta;
    };
    std::vector<Segment> segments;
    if (symbol && n && firstCode > 0xF020)
        segments.push_back({0xF020, 0xF020, 0x0FE0});
    for (uint32_t i = 0; i < n;) {
        uint32_t j = i;
        while (j + 1 < n && codes[j + 1] == codes[j] + 1)
            ++j;
        segments.push_back({codes[i], codes[j], (i - codes[i]) & 0xFFFF});
        i = j + 1;
    }
    segments.push_back({0xFFFF, 0xFFFF, 1});
    const uint32_t s = static_cast<uint32_t>(segments.size());
    Bytes& cmap = tables[kCmap];
    cmap.u16(0);
    cmap.u16(2);
    cmap.u16(3);
    cmap.u16(symbol ? 0 : 1);
    cmap.u32(20);
    cmap.u16(1);
    cmap.u16(0);
    cmap.u32(36 + 8 * s);
    cmap.u16(4);
    cmap.u16(16 + 8 * s);
    cmap.u16(0);
    cmap.u16(2 * s);
    searchFields(&cmap, s, 2);
    for (const Segment& g : segments)
        cmap.u16(g.end);
    cmap.u16(0);
    for (const Segment& g : segments)
        cmap.u16(g.start);
    for (const Segment& g : segments)
        cmap.u16(g.delta);
    for (uint32_t i = 0; i < s; ++i)
        cmap.u16(0);
    cmap.u16(0);
    cmap.u16(262);
    cmap.u16(0);
    uint8_t byteMap[256] = {};
    for (uint32_t i = n; i-- > 0;)
        byteMap[codes[i] & 0xFF] = static_cast<uint8_t>(i);
    cmap.b.insert(cmap.b.end(), byteMap, byteMap + 256);

    // 'head'
    Bytes& head = tables[kHead];
    head.u32(0x00010000);
    head.u32(0x00010000);
    head.u32(0); // checksum adjustment
    head.u32(0x5F0F3CF5);
    head.u16(0x000B);
    head.u16(kUnitsPerEm);
    for (int i = 0; i < 4; ++i)
        head.u32(0); // created, modified
    for (int32_t v : fontBox)
        head.s16(v);
    head.u16(0);
    head.u16(12);
    head.s16(1);
    head.s16(1); // long offsets
    head.s16(0);

    // 'hhea' and 'hmtx'
    Bytes& hhea = tables[kHhea];
    hhea.u32(0x00010000);
    hhea.s16(fontBox[3]);
    hhea.s16(fontBox[1]);
    hhea.s16(0);
    hhea.u16(static_cast<uint16_t>(std::max(0, maxAdvance)));
    hhea.s16(0);
    hhea.s16(0);
    hhea.s16(fontBox[2] - fontBox[0]);
    hhea.s16(1);
    hhea.s16(0);
    for (int i = 0; i < 5; ++i)
        hhea.s16(0);
    hhea.s16(0);
    hhea.u16(n);
    for (const TtGlyph& g : glyphs) {
        tables[kHmtx].u16(static_cast<uint16_t>(g.advance));
        tables[kHmtx].s16(g.starts.empty() ? 0 : g.box[0]);
    }

    // 'maxp', version 1.0
    Bytes& maxp = tables[kMaxp];
    maxp.u32(0x00010000);
    maxp.u16(n);
    maxp.u16(maxPoints);
    maxp.u16(maxContours);
    maxp.u16(0);
    maxp.u16(0);
    maxp.u16(2);
    maxp.u16(16);
    maxp.u16(64);
    maxp.u16(3);
    maxp.u16(0);
    maxp.u16(static_cast<uint32_t>(maxPrefix));
    maxp.u16(static_cast<uint32_t>(maxInstructions));
    maxp.u16(0);
    maxp.u16(0);

    // 'name': seven records of UTF-16 strings.
    const std::string strings[7] = {"Copyright", aux.face, "Regular", aux.face, aux.face, "V1.0", aux.face};
    Bytes& name = tables[kName];
    name.u16(0);
    name.u16(7);
    name.u16(6 + 7 * 12);
    uint32_t offset = 0;
    for (uint32_t id = 0; id < 7; ++id) {
        name.u16(3);
        name.u16(symbol ? 0 : 1);
        name.u16(0x0409);
        name.u16(id);
        name.u16(static_cast<uint32_t>(2 * strings[id].size()));
        name.u16(offset);
        offset += static_cast<uint32_t>(2 * strings[id].size());
    }
    for (const std::string& text : strings)
        name.utf16(text);

    // 'post', version 2.0 without names of its own.
    Bytes& post = tables[kPost];
    post.u32(0x00020000);
    for (int i = 0; i < 7; ++i)
        post.u32(0);
    post.u16(n);
    for (uint32_t i = 0; i < n; ++i)
        post.u16(i < 258 ? i : 0);

    tables[kCvt].b = TtBuildCvt(hints);
    tables[kFpgm].b = std::move(fpgm);
    tables[kPrep].b = std::move(prep);

    built->physicalId = physicalId;
    built->codes = codes;
    built->tables.clear();
    for (Bytes& table : tables)
        built->tables.push_back(std::move(table.b));
    built->glyphs.clear();
    for (const TtGlyph& g : glyphs)
        built->glyphs.push_back(glyphBytes(g));
    return kTtOk;
}

std::vector<uint8_t> Directory(const Built& built, const std::vector<int>& which)
{
    // An empty 'gdir' has no offset.
    Bytes file;
    const uint32_t count = static_cast<uint32_t>(which.size());
    file.u32(0x00010000);
    file.u16(count);
    searchFields(&file, count, 16);
    uint32_t at = 12 + 16 * count;
    for (int t : which) {
        const uint32_t length = static_cast<uint32_t>(built.tables[t].size());
        file.text(kTags[t]);
        file.u32(0);
        file.u32(t == kGdir ? 0 : at);
        file.u32(length);
        at += (length + 3) & ~3u;
    }
    return file.b;
}

std::vector<uint8_t> Sfnt(const Built& built, const std::vector<int>& which)
{
    std::vector<uint8_t> file = Directory(built, which);
    for (int t : which) {
        file.insert(file.end(), built.tables[t].begin(), built.tables[t].end());
        file.resize((file.size() + 3) & ~static_cast<size_t>(3), 0);
    }
    return file;
}

} // namespace ttbuild

int TtBuildFont(FontPlayer* player, const TtOutput& output, void* user)
{
    if (!output.write || !output.seek || !output.tell)
        return kTtWriteFailed;
    Built built;
    const int result = Build(player, &built);
    if (result != kTtOk)
        return result;
    std::vector<int> all;
    for (int t = 0; t < kTableCount; ++t)
        all.push_back(t);
    auto put = [&](const std::vector<uint8_t>& bytes) {
        return output.write(bytes.data(), static_cast<uint32_t>(bytes.size()), user) == 0;
    };
    // The directory goes first and again at the end, once every table is written, so that an
    // output that cannot go back keeps a whole first one.
    const std::vector<uint8_t> directory = Directory(built, all);
    const uint32_t start = output.tell(user);
    if (!put(directory))
        return kTtWriteFailed;
    static const uint8_t kZeros[3] = {};
    for (int t : all) {
        const std::vector<uint8_t>& table = built.tables[static_cast<size_t>(t)];
        if (!put(table) || output.write(kZeros, static_cast<uint32_t>(-table.size() & 3), user) != 0)
            return kTtWriteFailed;
    }
    if (output.seek(start, user) != 0)
        return kTtSeekFailed;
    return put(directory) ? kTtOk : kTtWriteFailed;
}
