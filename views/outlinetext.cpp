#include "views/outlinetext.h"

#include "document/drawobjectframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "objects/textobject.h"

#include <algorithm>

namespace {

constexpr char kParagraphEnd = 13;
constexpr char kLevelTab = 9;

} // namespace

CTextObject* COutlineText::TextOf(const CDrawObjectFrame* pFrame)
{
    return pFrame ? dynamic_cast<CTextObject*>(pFrame->GetContent()) : nullptr;
}

BOOL COutlineText::ShowsPrompt(const CDrawObjectFrame* pFrame)
{
    CTextObject* pText = TextOf(pFrame);
    return !pText || pText->GetText().IsEmpty();
}

std::vector<OutlineParagraph> COutlineText::SplitBody(const CString& text)
{
    std::vector<OutlineParagraph> paragraphs;
    if (text.IsEmpty())
        return paragraphs;
    const int length = text.GetLength();
    int start = 0;
    for (;;) {
        int end = start;
        while (end < length && text[end] != kParagraphEnd)
            ++end;
        LONG level = 0;
        int first = start;
        while (first < end && text[first] == kLevelTab && level < kOutlineMaxLevel) {
            ++level;
            ++first;
        }
        paragraphs.push_back(OutlineParagraph{text.Mid(first, end - first), level, first});
        if (end >= length)
            break;
        start = end + 1;
    }
    return paragraphs;
}

CString COutlineText::JoinParagraphs(LONG first, LONG last, BOOL bBody) const
{
    CString text;
    if (first < 0 || last < first || last >= m_story.ParagraphCount())
        return text;
    for (LONG p = first; p <= last; ++p) {
        if (p > first)
            text += CString(kParagraphEnd, 1);
        if (bBody)
            text += CString(kLevelTab, static_cast<int>(std::max<LONG>(m_story.Level(p), 0)));
        text += m_story.Text(p);
    }
    return text;
}

void COutlineText::AppendSlideTo(COutlineStory* pStory, CPageFrame* pSlide)
{
    CDrawObjectFrame* pTitle = pSlide ? pSlide->GetTitleFrame() : nullptr;
    if (pTitle)
        pTitle->UpdateFromOwner();
    CTextObject* pTitleText = TextOf(pTitle);
    pStory->AppendParagraph(pTitleText ? pTitleText->GetText() : CString(), kOutlineTitleLevel,
                            pSlide, pTitleText ? pTitleText->GetPlainFaces() : std::string());
    CDrawObjectFrame* pBody = pSlide ? pSlide->GetBodyFrame() : nullptr;
    if (!pBody)
        return;
    pBody->UpdateFromOwner();
    if (ShowsPrompt(pBody))
        return;
    CTextObject* pBodyText = TextOf(pBody);
    const std::string faces = pBodyText->GetPlainFaces();
    for (const OutlineParagraph& para : SplitBody(pBodyText->GetText()))
        pStory->AppendParagraph(para.text, para.level, nullptr,
                                faces.substr(std::min(static_cast<size_t>(para.start), faces.size())));
}

void COutlineText::Rebuild()
{
    const OutlinePos caret = m_story.Caret();
    m_story.Reset();
    const int nSlides = m_pDocument ? m_pDocument->GetSlideCount() : 0;
    for (int i = 0; i < nSlides; ++i)
        appendSlide(m_pDocument->GetSlide(i));
    m_story.SetCaret(caret.para, caret.offset);
}

std::vector<OutlineParagraph> COutlineText::ParsePlainText(const BYTE* pBytes, size_t nBytes)
{
    std::vector<OutlineParagraph> lines;
    if (!pBytes)
        return lines;
    OutlineParagraph line{CString(), kOutlineTitleLevel};
    LONG nTabs = 0;
    BOOL bText = FALSE;
    size_t i = 0;
    for (; i < nBytes && pBytes[i] != 0; ++i) {
        const BYTE ch = pBytes[i];
        if (ch == kParagraphEnd) {
            lines.push_back(line);
            line = OutlineParagraph{CString(), kOutlineTitleLevel};
            nTabs = 0;
            bText = FALSE;
            if (i + 1 < nBytes && pBytes[i + 1] == 10)
                ++i;
            continue;
        }
        if (ch == 10)
            continue;
        if (ch == kLevelTab && !bText) {
            ++nTabs;
            line.level = std::min<LONG>(nTabs - 1, kOutlineMaxLevel);
            continue;
        }
        bText = TRUE;
        line.text += CString(static_cast<char>(ch), 1);
    }
    lines.push_back(line);
    return lines;
}

CString COutlineText::GetSelectedPlainText() const
{
    CString text;
    if (!m_story.HasSelection())
        return text;
    OutlinePos start, end;
    m_story.GetSelection(&start, &end);
    for (LONG p = start.para; p <= end.para; ++p) {
        const CString para = m_story.Text(p);
        const LONG from = p == start.para ? start.offset : 0;
        const LONG to = p == end.para ? end.offset : para.GetLength();
        text += para.Mid(from, to - from);
        if (p < end.para)
            text += "\r\n";
    }
    return text;
}
