#include "views/outlinetext.h"

#include "colour/colour.h"
#include "document/drawobjectframe.h"
#include "document/masterpageframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "document/showdoc.h"
#include "fills/fillhandle.h"
#include "fonts/fontmanager.h"
#include "objects/textobject.h"

#include <algorithm>
#include <cstring>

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

std::vector<OutlineParagraph> COutlineText::ParagraphsOf(const CDrawObjectFrame* pFrame)
{
    return ParagraphsOf(TextOf(pFrame));
}

std::vector<OutlineParagraph> COutlineText::ParagraphsOf(const CTextObject* pText)
{
    std::vector<OutlineParagraph> paragraphs;
    if (!pText)
        return paragraphs;
    auto* pBody = dynamic_cast<const CBodyTextObject*>(pText);
    LONG nPara = 0;
    for (const CTextObject::ParagraphLook& look : pText->GetParagraphLooks()) {
        paragraphs.push_back(
            OutlineParagraph{look.text, pBody ? pBody->ParagraphLevel(nPara, CBodyTextObject::LevelCount) : 0});
        ++nPara;
    }
    return paragraphs;
}

CString COutlineText::JoinParagraphs(LONG first, LONG last) const
{
    CString text;
    if (first < 0 || last < first || last >= ParagraphCount())
        return text;
    for (LONG p = first; p <= last; ++p) {
        if (p > first)
            text += CString(kParagraphEnd, 1);
        text += Text(p);
    }
    return text;
}

BOOL COutlineText::WriteParagraphs(CDrawObjectFrame* pFrame, LONG first, LONG last, BOOL bReplace) const
{
    CTextObject* pText = TextOf(pFrame);
    if (!pText || first < 0 || last < first || last >= ParagraphCount())
        return FALSE;
    const CString text = JoinParagraphs(first, last);
    // Text written into an empty body stands in its levels' formats, level 0 too, as text
    // typed on the slide does.
    const BOOL bWasEmpty = pText->GetText().IsEmpty();
    if (bReplace)
        pText->SetText(text);
    else
        pText->ReplaceTextKeepingFormat(text);
    if (auto* pBody = dynamic_cast<CBodyTextObject*>(pText)) {
        std::vector<LONG> levels;
        for (LONG p = first; p <= last; ++p)
            levels.push_back(std::max<LONG>(Level(p), 0));
        pBody->SetParagraphLevels(levels, pBody->FormatSource(m_pDocument), bWasEmpty);
    }
    return TRUE;
}

BOOL COutlineText::HoldsParagraphs(const CDrawObjectFrame* pFrame, LONG first, LONG last) const
{
    CTextObject* pText = TextOf(pFrame);
    if (!pText || first < 0 || last < first || last >= ParagraphCount() || pText->GetText() != JoinParagraphs(first, last))
        return FALSE;
    const std::vector<OutlineParagraph> held = ParagraphsOf(pText);
    if (!dynamic_cast<CBodyTextObject*>(pText))
        return TRUE;
    if (static_cast<LONG>(held.size()) != last - first + 1)
        return FALSE;
    for (LONG p = first; p <= last; ++p)
        if (held[static_cast<size_t>(p - first)].level != std::max<LONG>(Level(p), 0))
            return FALSE;
    return TRUE;
}

BOOL COutlineText::GetTitleAttributesOfMaster(CPageFrame* pSlide, CTextAttributes* pAttributes) const
{
    CMasterPageFrame* pMaster = pSlide ? pSlide->GetMaster()
                                       : m_pDocument ? m_pDocument->FindMaster(CShowDoc::DefaultMasterId) : nullptr;
    CTextObject* pTitle = pMaster ? TextOf(pMaster->GetTitleFrame()) : nullptr;
    const CTextAttributes* pLevel = pTitle ? pTitle->GetLevelTextAttributes(0) : nullptr;
    if (!pLevel)
        return FALSE;
    pAttributes->Assign(*pLevel);
    return TRUE;
}

std::vector<OutlineParagraph> COutlineText::SlideParagraphs(CPageFrame* pSlide)
{
    CDrawObjectFrame* pTitle = pSlide ? pSlide->GetTitleFrame() : nullptr;
    if (pTitle)
        pTitle->UpdateFromOwner();
    // A title is one paragraph of the outline, whatever its text holds.
    OutlineParagraph title{CString(), kOutlineTitleLevel};
    const std::vector<OutlineParagraph> titleParagraphs = ParagraphsOf(pTitle);
    for (size_t i = 0; i < titleParagraphs.size(); ++i) {
        if (i > 0)
            title.text += CString(kParagraphEnd, 1);
        title.text += titleParagraphs[i].text;
    }
    std::vector<OutlineParagraph> paragraphs{title};
    CDrawObjectFrame* pBody = pSlide ? pSlide->GetBodyFrame() : nullptr;
    if (!pBody)
        return paragraphs;
    pBody->UpdateFromOwner();
    if (ShowsPrompt(pBody))
        return paragraphs;
    for (const OutlineParagraph& para : ParagraphsOf(pBody))
        paragraphs.push_back(para);
    return paragraphs;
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
