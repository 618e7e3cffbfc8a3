#include "tests/fonts/capture_fixture.h"

#include FT_OUTLINE_H

#include <algorithm>

#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"

#include <fontconfig/fontconfig.h>

namespace fonttest {

std::string fontFile(const char* family)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

const TtOutput kMemoryFileOutput = {
    [](const uint8_t* bytes, uint32_t count, void* user) {
        auto& file = *static_cast<MemoryFile*>(user);
        if (file.bytes.size() < file.at + count)
            file.bytes.resize(file.at + count);
        std::copy(bytes, bytes + count, file.bytes.begin() + file.at);
        file.at += count;
        return 0;
    },
    [](uint32_t offset, void* user) {
        auto& file = *static_cast<MemoryFile*>(user);
        file.beforeSeek = file.bytes;
        if (file.seekFails || offset > file.bytes.size())
            return 1;
        file.at = offset;
        return 0;
    },
    [](void* user) { return static_cast<MemoryFile*>(user)->at; },
};

int buildInMemory(FontPlayer* player, std::vector<uint8_t>* file)
{
    MemoryFile memory;
    const int result = TtBuildFont(player, kMemoryFileOutput, &memory);
    *file = memory.bytes;
    return result;
}

void collectPiece(void* context, const uint8_t* data, int32_t length)
{
    auto& bytes = *static_cast<std::vector<uint8_t>*>(context);
    bytes.insert(bytes.end(), data, data + length);
}

FaceContext::FaceContext(const char* face, int height, int weight, BYTE italic)
    : m_dc(CreateCompatibleDC(nullptr)),
      m_font(CreateFont(-height, 0, 0, 0, weight, italic, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        PROOF_QUALITY, VARIABLE_PITCH, face)),
      m_old(SelectObject(m_dc, m_font))
{
}

FaceContext::~FaceContext()
{
    SelectObject(m_dc, m_old);
    DeleteObject(m_font);
    DeleteDC(m_dc);
}

void rename(std::vector<uint8_t>* resource, const std::string& from, const std::string& to)
{
    ASSERT_EQ(from.size(), to.size());
    auto at = resource->begin();
    int replaced = 0;
    while ((at = std::search(at, resource->end(), from.begin(), from.end())) != resource->end()) {
        std::copy(to.begin(), to.end(), at);
        ++replaced;
    }
    ASSERT_GT(replaced, 0);
}

std::vector<uint8_t> capture(const char* face, const std::vector<uint16_t>& codes, int* result)
{
    FaceContext context(face, 40);
    const FontCapture handle = FontCaptureStart();
    EXPECT_NE(handle, 0u);
    std::vector<uint8_t> bytes;
    FontCaptureSink sink = {};
    sink.mode = kFcSinkProcedure;
    sink.procedure = collectPiece;
    sink.context = &bytes;
    *result = FontCaptureFont(handle, context.dc(), 1, &sink, codes.data(), static_cast<int>(codes.size()), kFcListBytes);
    EXPECT_EQ(FontCaptureEnd(handle), 0);
    return bytes;
}

size_t edgePixels(const Pixels& ink)
{
    size_t edges = 0;
    for (const auto& p : ink) {
        const bool inside = ink.count({p.first - 1, p.second}) && ink.count({p.first + 1, p.second}) &&
                            ink.count({p.first, p.second - 1}) && ink.count({p.first, p.second + 1});
        edges += inside ? 0 : 1;
    }
    return edges;
}

Pixels freeTypeInk(FT_Face face, int pixels, char32_t code, int x, int y, FT_Pos embolden)
{
    Pixels ink;
    EXPECT_EQ(FT_Set_Pixel_Sizes(face, 0, pixels), 0);
    EXPECT_EQ(FT_Load_Char(face, code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO), 0);
    // FreeType grows the outline by half the strength on every side and moves it up and right
    // by as much, so that its left and bottom edges stay.
    if (embolden != 0) {
        EXPECT_EQ(FT_Outline_EmboldenXY(&face->glyph->outline, embolden, embolden), 0);
    }
    EXPECT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO), 0);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned column = 0; column < bitmap.width; ++column)
            if (bitmap.buffer[row * bitmap.pitch + column / 8] & (0x80 >> (column % 8)))
                ink.insert({x + face->glyph->bitmap_left + static_cast<int>(column),
                            y - face->glyph->bitmap_top + static_cast<int>(row)});
    return ink;
}

} // namespace fonttest
