#include "views/outlinetext.h"

#include "colour/colour.h"
#include "document/drawobjectframe.h"
#include "document/masterpageframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "fills/fillhandle.h"
#include "fonts/fontmanager.h"
#include "objects/placeholdertext.h"
#include "objects/textobject.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kParagraphEnd = 13;
constexpr char kLevelTab = 9;

// How characters of these attributes look in the outline.
OutlineCharFormat formatOf(const TextAttrSet& set)
{
    OutlineCharFormat format;
    FMFontInfo info{};
    if (FMGetFontInfo(set.font, &info))
        format.face = std::string(info.faceName, strnlen(info.faceName, sizeof info.faceName));
    format.height = set.size;
    const ColorValue* pColour = set.fill ? set.fill->GetUniformColor() : nullptr;
    format.colour = pColour ? ClrToColorRefDefault(pColour, FALSE) : RGB(0, 0, 0);
    const DWORD nFace = set.styleWord & kTxtStyleFace;
    format.faces = static_cast<BYTE>(
        (nFace == kTxtFaceBold || nFace == kTxtFaceBoldItalic ? OutlineFaceBold : 0) |
        (nFace == kTxtFaceItalic || nFace == kTxtFaceBoldItalic ? OutlineFaceItalic : 0) |
        ((set.styleWord & kTxtStyleUnderline) ? OutlineFaceUnderline : 0));
    return format;
}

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
        OutlineParagraph para{look.text, pBody ? pBody->ParagraphLevel(nPara, CBodyTextObject::LevelCount) : 0};
        for (const CTextObject::CharRun& run : look.runs)
            para.look.runs.push_back(OutlineRun{run.nStart, run.nEnd, formatOf(run.attrs)});
        if (look.nBullet > 0 && look.nBullet < 256)
            para.look.bullet = OutlineBullet{static_cast<BYTE>(look.nBullet), formatOf(look.bullet)};
        para.look.empty = formatOf(look.style);
        paragraphs.push_back(std::move(para));
        ++nPara;
    }
    return paragraphs;
}

CString COutlineText::JoinParagraphs(LONG first, LONG last) const
{
    CString text;
    if (first < 0 || last < first || last >= m_story.ParagraphCount())
        return text;
    for (LONG p = first; p <= last; ++p) {
        if (p > first)
            text += CString(kParagraphEnd, 1);
        text += m_story.Text(p);
    }
    return text;
}

BOOL COutlineText::WriteParagraphs(CDrawObjectFrame* pFrame, LONG first, LONG last, BOOL bReplace) const
{
    CTextObject* pText = TextOf(pFrame);
    if (!pText || first < 0 || last < first || last >= m_story.ParagraphCount())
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
            levels.push_back(std::max<LONG>(m_story.Level(p), 0));
        pBody->SetParagraphLevels(levels, pBody->FormatSource(m_pDocument), bWasEmpty);
    }
    return TRUE;
}

void COutlineText::TakeLooks(const CDrawObjectFrame* pFrame, LONG first)
{
    LONG p = first;
    for (const OutlineParagraph& para : ParagraphsOf(pFrame)) {
        if (p >= m_story.ParagraphCount())
            break;
        m_story.SetLook(p++, para.look);
    }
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

void COutlineText::AppendSlideTo(COutlineStory* pStory, CPageFrame* pSlide)
{
    CDrawObjectFrame* pTitle = pSlide ? pSlide->GetTitleFrame() : nullptr;
    if (pTitle)
        pTitle->UpdateFromOwner();
    // A title is one paragraph of the outline, whatever its text holds.
    OutlineParagraph title{CString(), kOutlineTitleLevel};
    const std::vector<OutlineParagraph> paragraphs = ParagraphsOf(pTitle);
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            title.text += CString(kParagraphEnd, 1);
        const LONG base = title.text.GetLength();
        for (const OutlineRun& run : paragraphs[i].look.runs)
            title.look.runs.push_back(OutlineRun{run.start + base, run.end + base, run.format});
        title.text += paragraphs[i].text;
    }
    // A slide without a title text shows its master's title look.
    CMasterPageFrame* pMaster = pSlide && paragraphs.empty() ? pSlide->GetMaster() : nullptr;
    const std::vector<OutlineParagraph> master = pMaster ? ParagraphsOf(pMaster->GetTitleFrame()) : paragraphs;
    if (!master.empty())
        title.look.empty = master.front().look.empty;
    pStory->AppendParagraph(title.text, kOutlineTitleLevel, pSlide, title.look);
    CDrawObjectFrame* pBody = pSlide ? pSlide->GetBodyFrame() : nullptr;
    if (!pBody)
        return;
    pBody->UpdateFromOwner();
    if (ShowsPrompt(pBody))
        return;
    for (const OutlineParagraph& para : ParagraphsOf(pBody))
        pStory->AppendParagraph(para.text, para.level, nullptr, para.look);
}

void COutlineText::Rebuild()
{
    const OutlinePos caret = m_story.Caret();
    m_story.Reset();
    const int nSlides = m_pDocument ? m_pDocument->GetSlideCount() : 0;
    for (int i = 0; i < nSlides; ++i)
        appendSlide(m_pDocument->GetSlide(i));
    m_story.SetCaret(caret.para, caret.offset);
    rebuildTextStory();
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
