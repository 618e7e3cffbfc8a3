// Printing the outline: the outline is cut into pages of whole slides, each page laid out at the
// outline's print scale with the slide numbers in a left column and a rule beside them.
#include "views/outlinetext.h"

#include "colour/colour.h"
#include "controls/fontbox.h"
#include "document/drawobjectframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "document/showdoc.h"
#include "fills/fillrecords.h"
#include "fonts/fontmanager.h"
#include "foundation/res.h"
#include "objects/textobject.h"
#include "objects/textservices.h"
#include "text/texteditops.h"
#include "text/textenvironment.h"
#include "text/textstory.h"
#include "udx/udx.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace {

constexpr LONG kInch = 254000;
constexpr LONG kHorizontalMargins = 508000; // one inch each side
constexpr LONG kVerticalReserve = 381000;   // 1.5 inches of the page hold no text
constexpr LONG kNumberLeft = 190500;        // 0.75 inch from the left edge
constexpr LONG kRuleLeft = 238125;          // 0.9375 inch from the left edge
constexpr LONG kRuleWidth = 3968;
constexpr LONG kScratchWidth = 508000;      // 2 inches
constexpr LONG kScratchDepth = 76200000;    // 300 inches
constexpr DWORD kLeftAligned = 1;
constexpr LONG kNumberSize = 31750; // 9 points
constexpr double kTitleScale = 0.3 * 46;
// The title size the print scale stands on when the default master has no title.
constexpr double kFallbackTitlePoints = 36;
constexpr UINT kNumberFontName = 21583;
constexpr UINT kFallbackFontName = 192;
constexpr UINT kNumberFormat = 193;

FontNumber numberFont()
{
    FontNumber font = FindFontIndexByName(ResLoadString(kNumberFontName));
    if (font < 0)
        font = FindFontIndexByName(ResLoadString(kFallbackFontName));
    return font < 0 ? 0 : font;
}

// Black as a uniform fill and a one-unit solid outline, as the numbers and the rule print.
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
    CTextAttributes master;
    const double titlePoints = GetTitleAttributesOfMaster(nullptr, &master)
                                   ? master.m_nSize
                                   : kFallbackTitlePoints;
    return titlePoints > 0 ? kTitleScale / titlePoints : 1.0;
}

void OutlineStoryDeleter::operator()(CTextStory* pStory) const
{
    delete pStory;
    TextServicesReleaseStory();
}

OutlineStoryPtr COutlineText::CreateScratchStory()
{
    CTextEnv* env = TextServicesAcquireStory();
    if (!env)
        return nullptr;
    OutlineStoryPtr story(new CTextStory);
    TextFrameShape shape{};
    shape.frameFlags = kTxtFramePlain;
    MatSetIdentity(&shape.transform);
    shape.columnCount = 1;
    shape.columns[0][0] = kScratchWidth;
    shape.extent1 = -kScratchDepth;
    story->ConstructEmpty(env, shape, TxtDefaultParaStyle(env, FALSE), FALSE);
    if (!story->valid())
        return nullptr;
    StoryProps props;
    TxtGetStoryProps(story.get(), &props);
    props.propsFlags &= ~kTxtStoryUpdatesSuspended;
    TxtSetStoryProps(story.get(), props);
    return story;
}

BOOL COutlineText::AppendSlideText(CTextStory* pStory, const CDrawObjectFrame* pFrame)
{
    CTextObject* pText = ShowsPrompt(pFrame) ? nullptr : TextOf(pFrame);
    if (!pText || !pText->GetStory()) {
        CTextEnv* env = pStory->environment();
        std::unique_ptr<CTextPara> para(
            new (std::nothrow) CTextPara(env->paraContext, pStory->settings(), nullptr, TxtDefaultParaStyle(env, FALSE)));
        return para && para->valid() && pStory->InsertParagraph(pStory->ParagraphCount(), std::move(para));
    }
    if (!dynamic_cast<CBodyTextObject*>(pText))
        return AppendStory(pStory, pText->GetStory());
    OutlineStoryPtr body = CreateScratchStory();
    if (!body || !AppendStory(body.get(), pText->GetStory()))
        return FALSE;
    HangBullets(body.get(), 1, 0, body->ParagraphCount() - 1);
    body->InvalidateLayout();
    return AppendStory(pStory, body.get());
}

BOOL COutlineText::AppendStory(CTextStory* story, const CTextStory* other)
{
    TextFrameShape shape;
    TxtGetFrameShape(story, 0, &shape);
    if (!TxtAppendStory(story, other))
        return FALSE;
    // The frames that came with the text go, and the story's own shape is put back.
    while (story->FrameCount() > 1)
        TxtRemoveFrame(story, story->Frame(0)->shape.frameId);
    return TxtSetFrameShape(story, 0, shape, TRUE);
}

void COutlineText::HangBullets(CTextStory* pStory, LONG byFrames, LONG first, LONG last)
{
    (void)TxtSetBulletIndents(pStory, byFrames, byFrames ? 0 : -1, -1, TRUE, CBodyTextObject::BulletGap);
    for (LONG p = first; p <= last; ++p) {
        CTextPara* para = pStory->Paragraph(p);
        TextAttrSet style{};
        if (!para || TxtHasBullet(pStory, p) || !para->ResolveStyle(style))
            continue;
        TextAttrSet indent{};
        indent.marks = kTxtMarkFirstIndent | kTxtMarkLeftIndent;
        indent.firstIndent = indent.leftIndent = style.bulletIndent;
        (void)para->ApplyParaAttrs(indent);
    }
}

OutlineStoryPtr COutlineText::SlideStory(CPageFrame* pSlide) const
{
    OutlineStoryPtr story = CreateScratchStory();
    if (!story)
        return nullptr;
    CDrawObjectFrame* pTitle = pSlide->GetTitleFrame();
    CDrawObjectFrame* pBody = pSlide->GetBodyFrame();
    for (CDrawObjectFrame* pFrame : {pTitle, pBody})
        if (pFrame)
            pFrame->UpdateFromOwner();
    // An empty title is a paragraph of its own after the story's first, empty one, which then
    // goes: a text appended next would take its place otherwise.
    const BOOL bEmptyTitle = ShowsPrompt(pTitle);
    if (!AppendSlideText(story.get(), pTitle))
        return nullptr;
    CTextAttributes master;
    if (bEmptyTitle && GetTitleAttributesOfMaster(pSlide, &master)) {
        // The empty title stands as tall as a title of the master's, for its number's line.
        master.SetAllMarks(1);
        (void)TxtBeginEdit(story.get(), 1, 0, nullptr, FALSE, FALSE, 0);
        (void)TxtSetCaret(story.get(), nullptr, story->ParagraphCount() - 1, 0);
        ApplyCharAttributesTo(story.get(), master);
        (void)TxtEndEdit(story.get(), nullptr, nullptr);
    }
    if (pBody && !ShowsPrompt(pBody) && !AppendSlideText(story.get(), pBody))
        return nullptr;
    if (bEmptyTitle)
        (void)story->RemoveParagraph(0);
    return story;
}

namespace {

// Gives the story's frame the width and depth (story units) at the scale and origin, and lays
// it out; the text is left-aligned. The depth of the text laid out, 0 without text.
LONG placeFrame(CTextStory* story, LONG width, LONG depth, double scale, POINT origin)
{
    TextFrameShape shape;
    TxtGetFrameShape(story, 0, &shape);
    MatSetIdentity(&shape.transform);
    MatSetLinear(&shape.transform, scale, 0, 0, scale);
    MatSetTranslation(&shape.transform, origin.x, origin.y);
    shape.columnCount = 1;
    shape.columns[0][0] = width;
    shape.extent1 = -depth;
    (void)TxtSetFrameShape(story, 0, shape, TRUE);
    TextAttrSet left{};
    left.marks = kTxtMarkAlignment;
    left.alignment = kLeftAligned;
    if (story->LayoutThroughFrame(0))
        (void)TxtSetRangeAttrs(story, left, 1, 0, -1);
    RECT extent;
    return TxtGetFrameTextExtent(story, 0, &extent) ? extent.top - extent.bottom : 0;
}

} // namespace

LONG COutlineText::Paginate(SIZE pageSize)
{
    if (m_bPrintPagesValid)
        return GetPrintPageCount();
    FreePrintPages();
    const double scale = GetPrintScale();
    const LONG width = std::max<LONG>(static_cast<LONG>((pageSize.cx - kHorizontalMargins) / scale), 1);
    const LONG available = std::max<LONG>(static_cast<LONG>((pageSize.cy - kVerticalReserve) / scale), 1);
    const POINT origin{kInch - pageSize.cx / 2, pageSize.cy / 2 - kInch};
    const int nSlides = m_pDocument ? m_pDocument->GetSlideCount() : 0;
    int slide = 0;
    while (slide < nSlides) {
        OutlinePrintPage page;
        page.story = CreateScratchStory();
        if (!page.story)
            break;
        page.firstSlide = slide;
        std::vector<LONG> firstParagraphs;
        LONG height = 0;
        // Slides are added while the page's text stays above the available height; a slide
        // that alone is taller goes on a page of its own and is cut at the bottom.
        while (slide < nSlides) {
            OutlineStoryPtr text = SlideStory(m_pDocument->GetSlide(slide));
            if (!text)
                break;
            const LONG depth = placeFrame(text.get(), width, kScratchDepth, 1.0, POINT{0, 0});
            if (!firstParagraphs.empty() && height + depth >= available)
                break;
            const LONG first = firstParagraphs.empty() ? 0 : page.story->ParagraphCount();
            if (!AppendStory(page.story.get(), text.get()))
                break;
            firstParagraphs.push_back(first);
            height += depth;
            ++slide;
        }
        if (firstParagraphs.empty())
            break; // nothing more can be laid out
        (void)placeFrame(page.story.get(), width, available, scale, origin);
        page.textOrigin = origin;
        page.numberX = kNumberLeft - pageSize.cx / 2;
        page.ruleX = kRuleLeft - pageSize.cx / 2;
        page.textTop = origin.y;
        page.textBottom = page.textTop - static_cast<LONG>(std::min(height, available) * scale);
        for (LONG first : firstParagraphs) {
            const TextLine* line = page.story->Line(page.story->FindLine(first, 0));
            page.numberPositions.push_back(line ? std::lround(line->y * scale) + origin.y : page.textTop);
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
    // The outline prints in black.
    (void)TxtRenderFrame(page->story.get(), pPipeline, 0, nullptr, FALSE, FALSE, TRUE, FALSE);

    // The slide numbers continue across pages.
    const BlackInk ink;
    const UdxAttributePair pair = ink.pair();
    const FontNumber font = numberFont();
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
