// The outline of graphic text: the glyph paths of the laid-out characters, each moved to its
// place on its line and turned by its rotation.
#include "graphics/geotext.h"

#include "fonts/fontmanager.h"

#include <cstdlib>
#include <map>
#include <tuple>

namespace {

// The fonts opened for one outline, by typeface, style word and size; closed at the end.
class OutlineFonts {
public:
    OutlineFonts() = default;
    OutlineFonts(const OutlineFonts&) = delete;
    OutlineFonts& operator=(const OutlineFonts&) = delete;
    ~OutlineFonts()
    {
        for (const auto& entry : m_open)
            FMCloseFont(entry.second);
    }
    FontHandle Open(LONG font, DWORD style, LONG size)
    {
        const auto key = std::make_tuple(font, style, size);
        const auto found = m_open.find(key);
        if (found != m_open.end())
            return found->second;
        const FontHandle handle = FMOpenFont(nullptr, font, style, size, nullptr, 0, 1);
        if (handle)
            m_open.emplace(key, handle);
        return handle;
    }

private:
    std::map<std::tuple<LONG, DWORD, LONG>, FontHandle> m_open;
};

// Appends the glyph of the code at the place, turned by the rotation about its origin. FALSE
// when the glyph cannot be had.
BOOL appendGlyph(FontHandle font, WORD code, POINT at, LONG rotation, std::vector<POINT>& points,
                 std::vector<BYTE>& types)
{
    POINT* glyph = nullptr;
    BYTE* glyphTypes = nullptr;
    int count = 0;
    if (!FMGetGlyphOutline(font, code, &glyph, &glyphTypes, &count))
        return FALSE;
    if (count > 0 && glyph && glyphTypes) {
        AffineMatrix place;
        MatSetIdentity(&place);
        if (rotation != 0)
            MatRotate(&place, rotation);
        MatTranslate(&place, at.x, at.y);
        MatTransformPoints(glyph, &place, count);
        const size_t start = types.size();
        points.insert(points.end(), glyph, glyph + count);
        types.insert(types.end(), glyphTypes, glyphTypes + count);
        // The font marks a glyph's first node; in a path that bit means nothing.
        types[start] &= static_cast<BYTE>(~0x02);
    }
    std::free(glyph);
    std::free(glyphTypes);
    return TRUE;
}

} // namespace

BOOL GeoTextBuildOutline(CTextStory* pStory, LONG nFrameIndex, std::vector<POINT>& points,
                         std::vector<BYTE>& types)
{
    points.clear();
    types.clear();
    LONG first = 0, last = -1;
    if (!pStory || !pStory->LayoutThroughFrame(nFrameIndex) ||
        !pStory->GetFrameLines(nFrameIndex, FALSE, &first, &last))
        return TRUE;
    OutlineFonts fonts;
    for (LONG i = first; i <= last; ++i) {
        const TextLine& line = *pStory->Line(i);
        const CTextPara* para = pStory->Paragraph(line.paragraph);
        LONG start = 0, end = -1;
        (void)pStory->GetLineRange(i, &start, &end);
        TextAttrSet set{};
        if (!para || end < start || !para->ResolveLayoutAttrs(set))
            continue;
        LONG lastVisible = -1;
        for (LONG c = end; c >= start && lastVisible < 0; --c)
            if (para->CellAt(c)->code > 32)
                lastVisible = c;
        for (LONG c = start; c <= end; ++c) {
            const TextCell& cell = *para->CellAt(c);
            if (cell.code <= 32)
                continue;
            TextAttrSet at{};
            para->GetAttrsAt(c, at);
            LONG rotation = at.rotation;
            if (const TextGapBuffer<TextPlacement>* table = para->placements())
                if (const TextPlacement* entry = table->At(c))
                    rotation += entry->rotation;
            const FontHandle font = fonts.Open(at.font, at.styleWord, at.size);
            const POINT place = para->CharPosition(c, start, end, line.x, line.y, line.justify, TRUE,
                                                   FALSE, set);
            if (!font || !appendGlyph(font, cell.code, place, rotation, points, types)) {
                points.clear();
                types.clear();
                return FALSE;
            }
            if ((line.lineFlags & kTxtLineHyphen) && c == lastVisible) {
                POINT after = para->CharPosition(c + 1, start, end, line.x, line.y, line.justify,
                                                 FALSE, FALSE, set);
                after.y = place.y;
                (void)appendGlyph(font, '-', after, rotation, points, types);
            }
        }
    }
    return TRUE;
}
