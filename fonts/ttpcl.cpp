// PCL 5 download of the fonts of a player: escape sequences, the format 15 font header and the
// class 15 character downloads, with their checksums.

#include "fonts/ttbuilder.h"
#include "fonts/ttbuilder_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace ttbuild;

namespace {

constexpr uint16_t kPclIdBase = 1000;
constexpr uint32_t kDescriptorSize = 72;
constexpr uint32_t kHeaderOverhead = 96; // descriptor, "PA" segment, "GT" header, null segment, reserved, checksum
constexpr uint16_t kScale = 2048;
constexpr char kFontName[16] = "Sorvin Test    ";

struct PclState {
    FontPlayer* player = nullptr;
    int32_t matrix[4] = {};
    TtWriteProc write = nullptr;
    void* user = nullptr;
    std::vector<int> downloaded; // physical font id of each logical font sent, -1 before
};

PclState& pclState()
{
    static PclState state;
    return state;
}

// The bytes of one download, with the running sum of the counted ones.
struct Out {
    std::vector<uint8_t> b;
    uint8_t sum = 0;
    void raw(const void* data, size_t n)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        b.insert(b.end(), p, p + n);
    }
    void counted(const uint8_t* p, size_t n)
    {
        for (size_t i = 0; i < n; ++i) {
            b.push_back(p[i]);
            sum = static_cast<uint8_t>(sum + p[i]);
        }
    }
    void counted(const std::vector<uint8_t>& v) { counted(v.data(), v.size()); }
    void text(const std::string& t) { raw(t.data(), t.size()); }
    // The byte that makes the counted bytes add up to 0.
    void checksum() { b.push_back(static_cast<uint8_t>(0 - sum)); }
};

std::string command(const char* format, unsigned value)
{
    char text[32] = {};
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void put16(std::vector<uint8_t>* out, uint32_t v)
{
    out->push_back(static_cast<uint8_t>(v >> 8));
    out->push_back(static_cast<uint8_t>(v));
}

std::vector<uint8_t> descriptor(const FontSpecs& specs, uint16_t physicalId)
{
    const int32_t r = specs.outlineResolution ? specs.outlineResolution : kScale;
    auto scaled = [r](int32_t v) { return static_cast<uint32_t>((kScale * v + r / 2) / r); };
    const uint32_t cellWidth = scaled(specs.box[2] - specs.box[0]);
    const uint32_t cellHeight = scaled(specs.box[3] - specs.box[1]);
    std::vector<uint8_t> d;
    put16(&d, kDescriptorSize);
    d.insert(d.end(), {15, 2, 0, 0});          // format, font type, style high, reserved
    put16(&d, 0);                              // baseline position
    put16(&d, cellWidth);
    put16(&d, cellHeight);
    d.insert(d.end(), {0, 1});                 // orientation, proportional spacing
    put16(&d, 0x0018);                         // symbol set
    put16(&d, 500);                            // pitch
    put16(&d, cellHeight);                     // height
    put16(&d, static_cast<uint32_t>(specs.box[3] / 2)); // x-height
    d.insert(d.end(), {0, 0, 0});              // width type, style low, stroke weight
    d.push_back(static_cast<uint8_t>(physicalId % 256));
    d.push_back(static_cast<uint8_t>((physicalId >> 8) + 32));
    d.insert(d.end(), {0, 2, 0, 0, 0});        // serif style, quality, placement, underline
    put16(&d, cellHeight);                     // text height
    put16(&d, 500);                            // text width
    put16(&d, 32);                             // first code
    put16(&d, 255);                            // last code
    d.insert(d.end(), {0, 0, 0, 0});           // pitch extended, height extended, cap height
    d.insert(d.end(), {0x42, 0x00});
    put16(&d, physicalId + kPclIdBase);        // font number
    d.insert(d.end(), kFontName, kFontName + 16);
    put16(&d, kScale);
    put16(&d, 0);                              // master underline position
    put16(&d, 0);                              // master underline thickness
    d.insert(d.end(), {1, 0});                 // TrueType, variety
    return d;
}

// The font header and the character downloads of the current font.
int download(const FontSpecs& specs, uint16_t physicalId)
{
    PclState& state = pclState();
    Built built;
    const int result = Build(state.player, &built);
    if (result != kTtOk)
        return result;
    // The glyphs' instructions need the control values, the font program and the pre-program.
    const std::vector<uint8_t> global = Sfnt(built, {kCvt, kFpgm, kGdir, kHead, kHhea, kHmtx, kMaxp, kPrep});
    if (global.size() > 0xFFFF)
        return kTtWriteFailed;
    const std::vector<uint8_t> d = descriptor(specs, physicalId);
    Out out;
    out.text(command("\033)s%uW", static_cast<unsigned>(global.size() + kHeaderOverhead)));
    out.raw(d.data(), 64);
    out.counted(d.data() + 64, d.size() - 64);
    out.counted(std::vector<uint8_t>{'P', 'A', 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    std::vector<uint8_t> gt = {'G', 'T'};
    put16(&gt, static_cast<uint32_t>(global.size()));
    out.counted(gt);
    out.counted(global);
    out.counted(std::vector<uint8_t>{0xFF, 0xFF, 0, 0, 0});
    out.checksum();

    for (size_t i = 0; i < built.glyphs.size(); ++i) {
        const std::vector<uint8_t>& glyph = built.glyphs[i];
        if (glyph.empty())
            continue;
        const uint32_t size = static_cast<uint32_t>(glyph.size()) + 4;
        out.text(command("\033*c%uE", built.codes[i]));
        out.text(command("\033(s%uW", size + 6));
        out.raw("\x0F\x00\x02\x0F", 4);
        out.sum = 0;
        std::vector<uint8_t> head;
        put16(&head, size);
        put16(&head, static_cast<uint32_t>(i));
        out.counted(head);
        out.counted(glyph);
        out.raw("", 1);
        out.checksum();
    }
    return state.write(out.b.data(), static_cast<uint32_t>(out.b.size()), state.user) == 0 ? kTtOk : kTtWriteFailed;
}

} // namespace

int TtPclBegin(FontPlayer* player, const int32_t heightMatrix[4], TtWriteProc write, void* user)
{
    PclState& state = pclState();
    state = PclState();
    state.player = player;
    state.write = write;
    state.user = user;
    if (heightMatrix)
        std::copy(heightMatrix, heightMatrix + 4, state.matrix);
    state.downloaded.assign(static_cast<size_t>(std::max(0, FontPlayerGetFontCount(player))), -1);
    return write ? kTtOk : kTtWriteFailed;
}

int TtPclSelectFont(int logicalFont)
{
    PclState& state = pclState();
    if (!state.write)
        return kTtWriteFailed;
    uint16_t physicalId = 0;
    FontSpecs specs = {};
    FontStyleRecord style = {};
    int result = FontPlayerSetFont(state.player, logicalFont);
    if (result == kFpOk)
        result = FontPlayerGetFontSpecs(state.player, &physicalId, &specs, &style);
    if (result != kFpOk)
        return result;
    if (specs.charCount == 0)
        return kTtOk;
    const std::string id = command("\033*c%uD", physicalId + kPclIdBase);
    if (state.write(reinterpret_cast<const uint8_t*>(id.data()), static_cast<uint32_t>(id.size()), state.user) != 0)
        return kTtWriteFailed;
    // Each physical font is sent once a session, whichever logical font needs it first.
    const auto index = static_cast<size_t>(logicalFont);
    if (index < state.downloaded.size() && state.downloaded[index] == -1) {
        const bool sent = std::find(state.downloaded.begin(), state.downloaded.end(), physicalId) != state.downloaded.end();
        state.downloaded[index] = physicalId;
        if (!sent && (result = download(specs, physicalId)) != kTtOk)
            return result;
    }
    // The height in points from the font matrix's y column and the session's height matrix.
    auto f = [](int32_t v) { return v / 65536.0; };
    const double yx = f(style.matrix[2]), yy = f(style.matrix[3]);
    const double height = 72.0 * (yx * f(state.matrix[1]) + yy * f(state.matrix[2]) + yy * f(state.matrix[3]) +
                                  yx * f(state.matrix[0]));
    char select[64] = {};
    std::snprintf(select, sizeof select, "\033(%uX\033(s%fV", physicalId + kPclIdBase, height);
    return state.write(reinterpret_cast<const uint8_t*>(select), static_cast<uint32_t>(std::strlen(select)), state.user) == 0
               ? kTtOk
               : kTtWriteFailed;
}

void TtPclEnd()
{
    pclState() = PclState();
}
