// Printing the outline: the outline is cut into pages of whole slides, each page laid out at the
// outline's print scale with the slide numbers in a left column and a rule beside them.
#include "views/outlinetext.h"

#include "colour/colour.h"
#include "controls/fontbox.h"
#include "document/showdoc.h"
#include "fills/fillrecords.h"
#include "fonts/fontmanager.h"
#include "foundation/res.h"
#include "udx/udx.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr LONG kInch = 254000;
constexpr LONG kHorizontalMargins = 508000; // one inch each side
constexpr LONG kVerticalReserve = 381000;   // 1.5 inches of the page hold no text
constexpr LONG kNumberLeft = 190500;        // 0.75 inch from the left edge
constexpr LONG kRuleLeft = 238125;          // 0.9375 inch from the left edge
constexpr LONG kRuleWidth = 3968;
constexpr LONG kNumberSize = 31750; // 9 points
constexpr double kTitleScale = 0.3 * 46;
constexpr UINT kNumberFontName = 21583;
constexpr UINT kFallbackFontName = 192;
constexpr UINT kNumberFormat = 193;

// The font manager's style bit of an upright weight (bit 2k for weight (k + 1) x 100).
LONG styleOfWeight(int weight)
{
    const int k = std::clamp(weight / 100, 1, 9) - 1;
    return static_cast<LONG>(1u << (2 * k));
}

// The style word of a weight with the italic and underline of the faces.
LONG styleOf(int weight, BYTE faces)
{
    DWORD style = static_cast<DWORD>(styleOfWeight(weight));
    if (faces & OutlineFaceItalic)
        style <<= 1;
    if (faces & OutlineFaceUnderline)
        style |= kFMUnderlineSingle;
    return static_cast<LONG>(style);
}

FontNumber numberFont()
{
    FontNumber font = FindFontIndexByName(ResLoadString(kNumberFontName));
    if (font < 0)
        font = FindFontIndexByName(ResLoadString(kFallbackFontName));
    return font < 0 ? 0 : font;
}

// Black as a uniform fill and a one-unit solid outline, as numbers, rule and text print.
struct BlackInk {
    FillUniform fill{};
    OutlineRecord outline{};
    BlackInk()
    {
        const ColorValue black{ClrModelRGB, 0, 0, {0, 0, 0, 0}};
        fill.header.type = FillTypeUniform;
        fill.color = black;
        outline.flags = OutlineKindSolid;
        outline.width = 1;
        outline.stretch = 100;
        outline.color = black;
    }
    UdxAttributePair textPair() const { return {&fill.header, nullptr, nullptr, 0, nullptr}; }
    UdxAttributePair pair() const { return {&fill.header, &outline, nullptr, 0, nullptr}; }
};

// Draws 8-bit text with its characters at the given x positions on one baseline.
void drawText(WUdxHead* pipeline, const UdxAttributePair& pair, FontNumber font, LONG style, LONG size,
              const CString& text, const std::vector<LONG>& xs, LONG baseline)
{
    const int length = text.GetLength();
    if (length <= 0 || static_cast<size_t>(length) > xs.size())
        return;
    std::vector<uint16_t> codes(static_cast<size_t>(length) + 1);
    if (!FMMultiByteToChars(static_cast<LPCSTR>(text), codes.data()))
        return;
    std::vector<POINT> positions(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        positions[static_cast<size_t>(i)] = POINT{xs[static_cast<size_t>(i)], baseline};
    const WorldRect bounds{xs.front(), baseline + size, xs.back() + size, baseline - size / 4};
    (void)UdxDrawTextW(pipeline, &pair, font, style, size, 0, nullptr, positions.data(),
                       reinterpret_cast<const WORD*>(codes.data()), length, &bounds);
}

} // namespace

double COutlineText::GetPrintScale() const
{
    // The outline's titles stand for the master's title size.
    const double titlePoints = OutlineFontOf(0).worldHeight * 72.0 / kInch;
    return titlePoints > 0 ? kTitleScale / titlePoints : 1.0;
}

LONG COutlineText::Paginate(SIZE pageSize)
{
    if (m_bPrintPagesValid)
        return GetPrintPageCount();
    FreePrintPages();
    const double scale = GetPrintScale();
    const LONG width = std::max<LONG>(static_cast<LONG>((pageSize.cx - kHorizontalMargins) / scale), 1);
    const LONG available = std::max<LONG>(static_cast<LONG>((pageSize.cy - kVerticalReserve) / scale), 1);
    const int nSlides = m_pDocument ? m_pDocument->GetSlideCount() : 0;
    int slide = 0;
    while (slide < nSlides) {
        OutlinePrintPage page;
        page.story.SetFrameWidth(width);
        page.firstSlide = slide;
        std::vector<LONG> firstParagraphs;
        // Slides are added while the page's text stays above the available height; a slide
        // that alone is taller goes on a page of its own and is cut at the bottom.
        while (slide < nSlides) {
            COutlineStory trial = page.story;
            const LONG first = firstParagraphs.empty() ? 0 : trial.ParagraphCount();
            AppendSlideTo(&trial, m_pDocument->GetSlide(slide));
            if (!firstParagraphs.empty() && trial.TextDepth() >= available)
                break;
            page.story = trial;
            firstParagraphs.push_back(first);
            ++slide;
        }
        page.scale = scale;
        page.textOrigin = POINT{kInch - pageSize.cx / 2, pageSize.cy / 2 - kInch};
        page.clipDepth = available;
        page.numberX = kNumberLeft - pageSize.cx / 2;
        page.ruleX = kRuleLeft - pageSize.cx / 2;
        page.textTop = page.textOrigin.y;
        page.textBottom = page.textTop - static_cast<LONG>(std::min(page.story.TextDepth(), available) * scale);
        for (LONG first : firstParagraphs) {
            const POINT at = page.story.PointOf(OutlinePos{first, 0});
            page.numberPositions.push_back(static_cast<LONG>(at.y * scale) + page.textOrigin.y);
        }
        m_printPages.push_back(std::move(page));
    }
    m_bPrintPagesValid = TRUE;
    return GetPrintPageCount();
}

const OutlinePrintPage* COutlineText::GetPrintPage(LONG index) const
{
    if (index < 0 || index >= GetPrintPageCount())
        return nullptr;
    return &m_printPages[static_cast<size_t>(index)];
}

void COutlineText::DrawPrintPage(WUdxHead* pPipeline, LONG index) const
{
    const OutlinePrintPage* page = GetPrintPage(index);
    if (!page || !pPipeline)
        return;
    const BlackInk ink;
    const UdxAttributePair textPair = ink.textPair();
    const FontNumber fallback = numberFont();
    const double scale = page->scale;
    COutlineStory::LaidLine line;
    for (LONG i = 0; page->story.GetLine(i, &line); ++i) {
        if (line.bottom < -page->clipDepth)
            break;
        const LONG baseline = static_cast<LONG>(line.baseline * scale) + page->textOrigin.y;
        for (const COutlineStory::LaidRun& run : line.runs) {
            FontNumber font = FindFontIndexByName(run.face.c_str());
            if (font < 0)
                font = fallback;
            std::vector<LONG> xs(run.x.size());
            for (size_t k = 0; k < xs.size(); ++k)
                xs[k] = static_cast<LONG>(run.x[k] * scale) + page->textOrigin.x;
            drawText(pPipeline, textPair, font, styleOf(run.weight, run.faces),
                     static_cast<LONG>(run.height * scale), run.text, xs, baseline);
        }
    }

    // The slide numbers continue across pages.
    const UdxAttributePair pair = ink.pair();
    const FontNumber font = fallback;
    const FontHandle handle = FMOpenFont(nullptr, font, kFMStyleNormal, kNumberSize, nullptr, 0, 0);
    const std::string format = ResLoadString(kNumberFormat);
    for (size_t i = 0; i < page->numberPositions.size(); ++i) {
        char number[32] = {};
        std::snprintf(number, sizeof number, format.c_str(), page->firstSlide + static_cast<int>(i) + 1);
        const CString text(number);
        std::vector<uint16_t> codes(static_cast<size_t>(text.GetLength()) + 1);
        std::vector<int32_t> widths(codes.size());
        std::vector<LONG> xs(static_cast<size_t>(text.GetLength()));
        LONG x = page->numberX;
        const bool measured = FMMultiByteToChars(number, codes.data()) && handle &&
                              FMGetCharWidths(handle, codes.data(), text.GetLength(), widths.data());
        for (size_t k = 0; k < xs.size(); ++k) {
            xs[k] = x;
            x += measured ? widths[k] : kNumberSize / 2;
        }
        drawText(pPipeline, pair, font, kFMStyleNormal, kNumberSize, text, xs, page->numberPositions[i]);
    }
    if (handle)
        FMCloseFont(handle);

    const WorldRect rule{page->ruleX, page->textTop, page->ruleX + kRuleWidth, page->textBottom};
    (void)UdxDrawRectFromBounds(pPipeline, &pair, &rule, nullptr, nullptr);
}

void COutlineText::FreePrintPages()
{
    m_printPages.clear();
    m_bPrintPagesValid = FALSE;
}
