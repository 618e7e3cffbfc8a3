#include "document/placeholdertext.h"

#include "document/preferences.h"
#include "document/showdoc.h"
#include "fonts/fontmanager.h"
#include "foundation/datetimeformat.h"
#include "foundation/res.h"
#include "objects/textattributes.h"
#include "platform/framework/app.h"
#include "platform/framework/archive.h"
#include "platform/framework/frame.h"
#include "platform/framework/view.h"
#include "platform/system/profile.h"
#include "text/texteditops.h"
#include "text/textstory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

IMPLEMENT_SERIAL(CTitleTextObject, CTextObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBodyTextObject, CTextObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CHFTextObject, CTextObject, VERSIONABLE_SCHEMA | 1)

namespace {

CString loadString(UINT nId)
{
    CString str;
    AfxLoadString(nId, str);
    return str;
}

// The document of the active child view of the main window, or null.
CShowDoc* activeDocument()
{
    auto* pMain = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CFrameWnd* pFrame = pMain ? pMain->GetActiveFrame() : nullptr;
    CView* pView = pFrame ? pFrame->GetActiveView() : nullptr;
    return pView ? dynamic_cast<CShowDoc*>(pView->GetDocument()) : nullptr;
}

CString dateField(const CString& strPicture)
{
    CString strUse = strPicture;
    strUse.TrimLeft();
    if (strUse.IsEmpty())
        strUse = loadString(CHFTextObject::IDS_DEFAULT_PICTURE);
    char szLanguage[16] = {};
    GetProfileString("intl", "sLanguage", "", szLanguage, sizeof szLanguage);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char szOut[CHFTextObject::kFieldLength] = {};
    FormatDateTime(&local, DateTimeLanguageIndex(szLanguage), strUse, szOut, sizeof szOut);
    return szOut;
}

// A placeholder's label, from the resource library.
CString labelOf(UINT nId)
{
    return CString(ResLoadString(nId));
}

CString number(int n)
{
    CString str;
    str.Format("%d", n);
    return str;
}

} // namespace

CTitleTextObject::CTitleTextObject()
{
    SetPlaceholderText(labelOf(IDS_TITLE_PLACEHOLDER));
}

CTitleTextObject::CTitleTextObject(const WorldRect& rect) : CTextObject(rect)
{
    SetPlaceholderText(labelOf(IDS_TITLE_PLACEHOLDER));
}

CTitleTextObject::CTitleTextObject(const CTitleTextObject& other) : CTextObject(other)
{
    SetPlaceholderText(labelOf(IDS_TITLE_PLACEHOLDER));
}

void CTitleTextObject::PasteIntoStory(CTextStory* story)
{
    // The data goes through the engine's own paste into an emptied copy of the title, so that
    // it is read as any paste; only its characters come across, typed at the caret with the
    // attributes there, the paragraph separators left out.
    auto scratch = std::make_unique<CTextStory>();
    scratch->ConstructCopy(*story, FALSE);
    if (!scratch->valid() || !TxtBeginEdit(scratch.get(), 1, -1, nullptr, FALSE, FALSE, 0))
        return;
    (void)TxtEnableUpdate(scratch.get(), FALSE);
    (void)TxtMoveCaret(scratch.get(), nullptr, kTxtMoveStoryStart);
    (void)TxtExtendSelection(scratch.get(), nullptr, kTxtMoveStoryEnd);
    (void)TxtDeleteChars(scratch.get(), nullptr, kTxtDeleteSelection);
    (void)TxtPasteFromClipboard(scratch.get());
    WORD* pText = nullptr;
    const LONG nCount = TxtGetPlainText(scratch.get(), &pText);
    scratch.reset();
    const BOOL bWasEnabled = TxtEnableUpdate(story, FALSE);
    constexpr WORD kParagraphSeparator = 20;
    for (LONG i = 0; i < nCount && pText; ++i) {
        if (pText[i] != kParagraphSeparator)
            (void)TxtInsertChar(story, pText[i], nullptr, nullptr);
    }
    (void)TxtEnableUpdate(story, bWasEnabled);
    std::free(pText);
}

CBodyTextObject::CBodyTextObject()
{
    SetPlaceholderText(labelOf(IDS_BODY_PLACEHOLDER));
}

CBodyTextObject::CBodyTextObject(const WorldRect& rect) : CTextObject(rect)
{
    SetPlaceholderText(labelOf(IDS_BODY_PLACEHOLDER));
}

CBodyTextObject::CBodyTextObject(const CBodyTextObject& other) : CTextObject(other), m_bReindent(other.m_bReindent)
{
    SetPlaceholderText(labelOf(IDS_BODY_PLACEHOLDER));
}

CHFTextObject::CHFTextObject(int bHeader) : m_bPrimary(bHeader ? 1 : 0)
{
    UseThreeColumns();
    SetLocked(1);
    SetPlaceholderText(loadString(m_bPrimary ? IDS_HEADER_PLACEHOLDER : IDS_FOOTER_PLACEHOLDER));
    GetBulletAttributes()->SetAllMarks(0);
}

CHFTextObject::CHFTextObject(const WorldRect& rect, int bHeader) : CTextObject(rect), m_bPrimary(bHeader ? 1 : 0)
{
    UseThreeColumns();
    SetLocked(1);
    SetPlaceholderText(loadString(m_bPrimary ? IDS_HEADER_PLACEHOLDER : IDS_FOOTER_PLACEHOLDER));
    GetBulletAttributes()->SetAllMarks(0);
}

CHFTextObject::CHFTextObject(const CHFTextObject& other)
    : CTextObject(other), m_strTemplate(other.m_strTemplate), m_strSecondText(other.m_strSecondText),
      m_bPrimary(other.m_bPrimary), m_nLineCount(other.m_nLineCount)
{
    for (int i = 0; i < kParts; ++i)
        m_strParts[i] = other.m_strParts[i];
    SetLocked(1);
}

void CHFTextObject::Serialize(CArchive& ar)
{
    CTextObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strTemplate << m_strSecondText << static_cast<LONG>(m_bPrimary);
        return;
    }
    LONG nPrimary;
    ar >> m_strTemplate >> m_strSecondText >> nPrimary;
    m_bPrimary = nPrimary != 0;
    SplitTemplate(m_strTemplate, m_strParts);
}

WAttrValue CHFTextObject::GetAttribute(int nId)
{
    if (nId == AttrTemplate)
        return reinterpret_cast<WAttrValue>(new CString(m_strTemplate));
    return CTextObject::GetAttribute(nId);
}

void CHFTextObject::SetAttribute(int nId, WAttrValue* pValue)
{
    if (nId != AttrTemplate) {
        CTextObject::SetAttribute(nId, pValue);
        return;
    }
    auto* pRecorded = reinterpret_cast<CString*>(*pValue);
    if (!pRecorded)
        return;
    OnNotify(this, PhaseBefore, 0);
    std::swap(m_strTemplate, *pRecorded);
    OnNotify(this, PhaseAfter, 0);
    SplitTemplate(m_strTemplate, m_strParts);
    m_bTemplateChanged = 1;
}

void CHFTextObject::FreeAttribute(int nId, WAttrValue value)
{
    if (nId == AttrTemplate)
        delete reinterpret_cast<CString*>(value);
    else
        CTextObject::FreeAttribute(nId, value);
}

int CHFTextObject::SetOutlineMode(int bOn)
{
    const int nResult = CTextObject::SetOutlineMode(bOn);
    SetLocked(1);
    return nResult;
}

void CHFTextObject::UseThreeColumns()
{
    CTextStory* pStory = GetStory();
    if (!pStory)
        return;
    TextFrameShape shape;
    TxtGetFrameShape(pStory, 0, &shape);
    if (shape.columnCount == kParts && shape.equalColumns && shape.columns[0][1] == 0)
        return;
    // The rectangle's width, whatever share of it column 0 had.
    const LONG width = shape.columns[0][0] * (shape.equalColumns ? shape.columnCount : 1);
    shape.columnCount = kParts;
    shape.equalColumns = 1;
    shape.columns[0][0] = width / kParts;
    shape.columns[0][1] = 0;
    (void)TxtSetFrameShape(pStory, 0, shape, TRUE);
}

void CHFTextObject::SetTextRect(const WorldRect& rect)
{
    // A text stored before its frame had columns takes them here.
    UseThreeColumns();
    CTextObject::SetTextRect(rect);
}

int CHFTextObject::Draw(CDrawEnv* pEnv)
{
    Rebuild();
    return CTextObject::Draw(pEnv);
}

BOOL CHFTextObject::SetTemplate(const CString& strTemplate)
{
    RecordAttribute(AttrTemplate);
    m_bTemplateChanged = 1;
    if (strTemplate == loadString(IDS_NO_HEADER_FOOTER)) {
        m_strTemplate.Empty();
        for (CString& part : m_strParts)
            part.Empty();
    } else {
        m_strTemplate = strTemplate;
        SplitTemplate(m_strTemplate, m_strParts);
    }
    Rebuild();
    return TRUE;
}

void CHFTextObject::Rebuild()
{
    m_bTemplateChanged = 0;
    CString parts[kParts];
    SplitTemplate(m_strTemplate, parts);
    CString padded[kParts];
    m_nLineCount = PadParts(parts, padded);
    CString texts[kParts];
    bool bAnyText = false;
    for (int i = 0; i < kParts; ++i) {
        // A line feed is typed as a line break inside the paragraph; carriage returns go.
        const CString strExpanded = ExpandFields(padded[i]);
        for (int k = 0; k < strExpanded.GetLength(); ++k) {
            const char ch = strExpanded[k];
            if (ch == '\r')
                continue;
            texts[i] += ch;
            if (ch == '\n')
                texts[i] += '\r';
        }
        bAnyText = bAnyText || !padded[i].IsEmpty();
    }
    // A text that is already the one the template makes stays: drawing changes nothing then.
    if (!bAnyText) {
        if (!IsEmpty())
            SetText("");
        return;
    }
    const CTextStory* pStory = GetStory();
    if (pStory && pStory->ParagraphCount() == kParts && GetText() == texts[0] + "\r" + texts[1] + "\r" + texts[2])
        return;
    const DWORD alignments[kParts] = {1, 2, 3};
    SetAlignedParagraphs(texts, alignments, kParts);
}

void CHFTextObject::GetFontDescription(LOGFONT* pFont, int32_t* pFontNumber) const
{
    std::memset(pFont, 0, sizeof *pFont);
    const CTextAttributes& attrs = *const_cast<CHFTextObject*>(this)->GetTextAttributes();
    FMFontInfo info{};
    if (FMGetFontInfo(attrs.m_nFont, &info))
        lstrcpyn(pFont->lfFaceName, info.faceName, LF_FACESIZE);
    pFont->lfHeight = attrs.m_nSize;
    pFont->lfWeight = attrs.m_bBold ? 800 : 400;
    pFont->lfItalic = attrs.m_bItalic ? 1 : 0;
    pFont->lfUnderline = attrs.m_bUnderline ? 1 : 0;
    pFont->lfCharSet = DEFAULT_CHARSET;
    *pFontNumber = attrs.m_nFont;
}

void CHFTextObject::ApplyFontDescription(const LOGFONT& font, int32_t nFontNumber)
{
    CTextAttributes attrs;
    attrs.m_dwMarks = CTextAttributes::MarksAll;
    attrs.m_nFont = nFontNumber;
    attrs.m_strFontName = font.lfFaceName;
    attrs.m_nSize = font.lfHeight;
    attrs.m_bBold = font.lfWeight == 800;
    attrs.m_bItalic = font.lfItalic != 0;
    attrs.m_bUnderline = font.lfUnderline != 0;
    attrs.m_nAlignment = CTextAttributes::AlignLeft;
    // The parts keep their own alignments.
    attrs.m_dwMarks &= ~CTextAttributes::MarkAlignment;
    ApplyCharAttributes(attrs, 1);
}

void CHFTextObject::SplitTemplate(const CString& strText, CString parts[kParts])
{
    for (int i = 0; i < kParts; ++i)
        parts[i].Empty();
    // Only a template that is the marker itself means none: a header that merely holds the
    // word is shown.
    CString strTrimmed = strText;
    strTrimmed.TrimLeft();
    strTrimmed.TrimRight();
    if (strTrimmed == loadString(IDS_NONE_MARKER))
        return;
    int nPart = 0;
    int nStart = 0;
    const int nLength = strText.GetLength();
    while (nPart < kParts && nStart <= nLength) {
        int nEnd = strText.Find(';', nStart);
        // The right part takes the rest, semicolons and all.
        if (nEnd < 0 || nPart == kParts - 1)
            nEnd = nLength;
        parts[nPart++] = strText.Mid(nStart, nEnd - nStart);
        nStart = nEnd + 1;
    }
}

int CHFTextObject::PadParts(const CString in[kParts], CString out[kParts])
{
    int counts[kParts];
    int nTallest = 0;
    bool bAllEmptyAfterLast = true;
    for (int i = 0; i < kParts; ++i) {
        counts[i] = 1;
        for (int k = 0; k < in[i].GetLength(); ++k)
            if (in[i][k] == '\n')
                ++counts[i];
        nTallest = counts[i] > nTallest ? counts[i] : nTallest;
        const int nLast = in[i].ReverseFind('\n');
        if (in[i].GetLength() > nLast + 1)
            bAllEmptyAfterLast = false;
    }
    for (int i = 0; i < kParts; ++i) {
        out[i] = in[i];
        for (int k = counts[i]; k < nTallest; ++k)
            out[i] += "\n\r";
    }
    return bAllEmptyAfterLast ? 0 : nTallest;
}

CString CHFTextObject::ExpandFields(const CString& strText)
{
    CString strOut;
    int nPos = 0;
    const int nLength = strText.GetLength();
    while (nPos < nLength) {
        const int nOpen = strText.Find('{', nPos);
        const int nClose = nOpen >= 0 ? strText.Find('}', nOpen + 1) : -1;
        if (nOpen < 0 || nClose < 0) {
            strOut += strText.Mid(nPos);
            break;
        }
        strOut += strText.Mid(nPos, nOpen - nPos);
        strOut += EvaluateField(strText.Mid(nOpen + 1, nClose - nOpen - 1));
        nPos = nClose + 1;
    }
    return strOut;
}

CString CHFTextObject::EvaluateField(const CString& strName)
{
    CString strLower = strName;
    strLower.MakeLower();
    const CString strDate = loadString(IDS_DATE_FIELD).Left(4);
    if (!strDate.IsEmpty() && strLower.Left(4) == strDate)
        return dateField(strName.Mid(4));
    CShowDoc* pDoc = activeDocument();
    CPreferences* pSettings = pDoc ? pDoc->GetPreferences() : nullptr;
    if (strLower == loadString(IDS_SLIDE_NUMBER))
        return pDoc ? number(pDoc->GetCurrentSlideIndex() + 1) : CString();
    if (strLower == loadString(IDS_SLIDE_COUNT))
        return pDoc ? number(pDoc->GetSlideCount()) : CString();
    if (strLower == loadString(IDS_SETTINGS_TEXT1))
        return pSettings ? pSettings->GetUserInfo1() : CString();
    if (strLower == loadString(IDS_SETTINGS_TEXT2))
        return pSettings ? pSettings->GetUserInfo2() : CString();
    if (strLower == loadString(IDS_SETTINGS_TEXT3))
        return pSettings ? pSettings->GetUserInfo3() : CString();
    return "{" + strLower + "}";
}
