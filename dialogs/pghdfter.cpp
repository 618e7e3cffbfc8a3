#include "dialogs/pghdfter.h"

#include "dialogs/custhdrftr.h"
#include "dialogs/objectsheet.h"
#include "document/drawobjectframe.h"
#include "document/grouppageframe.h"
#include "document/notesgrouppageframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "document/showdoc.h"
#include "platform/framework/app.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/gdiobjects.h"
#include "platform/framework/msgmap.h"
#include "platform/system/codepage.h"
#include "platform/system/resource.h"
#include "views/handoutview.h"
#include "views/pageview.h"
#include "views/slideview.h"
#include "views/speakerview.h"

#include <algorithm>
#include <cstdio>

IMPLEMENT_DYNAMIC(CPgHdFter, CShowPropertyPage)

BEGIN_MESSAGE_MAP(CPgHdFter, CShowPropertyPage)
    ON_BN_CLICKED(IDC_CUSTOM_HEADER, OnCustomHeader)
    ON_BN_CLICKED(IDC_CUSTOM_FOOTER, OnCustomFooter)
    ON_CBN_SELCHANGE(IDC_HEADER_LIST, OnHeaderChange)
    ON_CBN_SELCHANGE(IDC_FOOTER_LIST, OnFooterChange)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SLIDES, IDC_NOTES, OnKind)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

CString loadString(UINT nId)
{
    CString str;
    AfxLoadString(nId, str);
    return str;
}

// The NUL-terminated strings of an RCDATA resource up to the first empty one, leading blanks
// removed; a last string without its terminator is taken as it stands.
std::vector<CString> readChoices(UINT nId)
{
    std::vector<CString> choices;
    HMODULE hModule = AfxGetResourceHandle();
    HRSRC hResource = ::FindResource(hModule, MAKEINTRESOURCE(nId), RT_RCDATA);
    HGLOBAL hData = hResource ? ::LoadResource(hModule, hResource) : nullptr;
    const char* pBytes = static_cast<const char*>(hData ? ::LockResource(hData) : nullptr);
    if (!pBytes)
        return choices;
    const DWORD nSize = ::SizeofResource(hModule, hResource);
    DWORD nStart = 0;
    while (nStart < nSize) {
        DWORD nEnd = nStart;
        while (nEnd < nSize && pBytes[nEnd] != '\0')
            ++nEnd;
        if (nEnd == nStart)
            break;
        CString strChoice(pBytes + nStart, static_cast<int>(nEnd - nStart));
        strChoice.TrimLeft();
        choices.push_back(strChoice);
        nStart = nEnd + 1;
    }
    return choices;
}

LOGFONT defaultFont()
{
    LOGFONT font{};
    font.lfHeight = CPgHdFter::kDefaultPointSize;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpyn(font.lfFaceName, loadString(CPgHdFter::IDS_DEFAULT_FACE), LF_FACESIZE);
    return font;
}

BOOL isNone(const CString& strText)
{
    // Only the entry itself stands for none: a header holding the word is drawn.
    CString strTrimmed = strText;
    strTrimmed.TrimLeft();
    strTrimmed.TrimRight();
    return strTrimmed == loadString(CPgHdFter::IDS_NONE);
}

} // namespace

CPgHdFter::CPgHdFter(BOOL bSheetMode)
    : CShowPropertyPage(bSheetMode ? IDD_SHEET : IDD_OBJECT_SHEET, 0), m_bSheetMode(bSheetMode)
{
    const UINT lists[2] = {IDC_HEADER_LIST, IDC_FOOTER_LIST};
    const UINT samples[2] = {IDC_HEADER_SAMPLE, IDC_FOOTER_SAMPLE};
    const UINT resources[2] = {IDR_HEADERS, IDR_FOOTERS};
    for (int i = 0; i < 2; ++i) {
        m_sides[i].font = defaultFont();
        m_sides[i].nList = lists[i];
        m_sides[i].nSample = samples[i];
        m_sides[i].choices = readChoices(resources[i]);
    }
    m_pActiveView = CObjectSheet::GetActiveView();
}

CString CPgHdFter::JoinSections(const CString sections[3])
{
    const CString strStripped = loadString(IDS_STRIPPED);
    CString cleaned[3];
    for (int i = 0; i < 3; ++i) {
        cleaned[i] = sections[i];
        cleaned[i].TrimLeft();
        cleaned[i].TrimRight();
        CString strKept;
        for (int k = 0; k < cleaned[i].GetLength(); ++k)
            if (strStripped.Find(cleaned[i][k]) < 0)
                strKept += cleaned[i][k];
        cleaned[i] = strKept;
    }
    // The join format is the resource library's; anything but three %s joins with semicolons.
    CString strFormat = loadString(IDS_JOIN);
    int nConversions = 0;
    for (int k = 0; k + 1 < strFormat.GetLength(); ++k)
        if (strFormat[k] == '%')
            nConversions += strFormat[k + 1] == 's' ? 1 : 100;
    if (nConversions != 3)
        strFormat = "%s;%s;%s";
    CString strJoined;
    strJoined.Format(strFormat, static_cast<LPCSTR>(cleaned[0]), static_cast<LPCSTR>(cleaned[1]),
                     static_cast<LPCSTR>(cleaned[2]));
    return strJoined;
}

CGroupFrame* CPgHdFter::Group() const
{
    auto* pView = dynamic_cast<CPageView*>(m_pActiveView);
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    if (!pDoc)
        return nullptr;
    int nKind = m_nPageKind;
    if (!m_bSheetMode) {
        if (dynamic_cast<CHandoutView*>(pView))
            nKind = KindHandouts;
        else if (dynamic_cast<CSpeakerView*>(pView))
            nKind = KindNotes;
        else if (dynamic_cast<CSlideView*>(pView))
            nKind = KindSlides;
        else
            return nullptr;
    }
    switch (nKind) {
    case KindNotes: return pDoc->GetSpeakerNoteGroup();
    case KindHandouts: return pDoc->GetHandoutGroup();
    default: return pDoc->GetSlideGroup();
    }
}

BOOL CPgHdFter::OnInitDialog()
{
    CShowPropertyPage::OnInitDialog();
    m_pActiveView = CObjectSheet::GetActiveView();
    if (!dynamic_cast<CPageView*>(m_pActiveView))
        return TRUE;
    for (SideState& side : m_sides) {
        for (const CString& strChoice : side.choices)
            SendDlgItemMessage(side.nList, CB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(static_cast<LPCSTR>(CHFTextObject::ExpandFields(strChoice))));
        Choose(side, loadString(IDS_NONE));
        if (CWnd* pList = GetDlgItem(side.nList))
            pList->SetFont(GetPageFont(), TRUE);
    }
    if (m_bSheetMode) {
        int nButton = 0;
        if (dynamic_cast<CHandoutView*>(m_pActiveView)) {
            m_nPageKind = KindHandouts;
            nButton = IDC_HANDOUTS;
        } else if (dynamic_cast<CSpeakerView*>(m_pActiveView)) {
            m_nPageKind = KindNotes;
            nButton = IDC_NOTES;
        } else if (dynamic_cast<CSlideView*>(m_pActiveView)) {
            m_nPageKind = KindSlides;
            nButton = IDC_SLIDES;
        }
        if (nButton)
            ::CheckRadioButton(m_hWnd, IDC_SLIDES, IDC_NOTES, nButton);
    }
    Load();
    SetModified(FALSE);
    return TRUE;
}

void CPgHdFter::LoadSide(SideState& side, int bHeader, CPageFrame* pPage)
{
    CDrawObjectFrame* pFrame = bHeader ? pPage->GetPrimaryHFFrame() : pPage->GetSecondaryHFFrame();
    if (auto* pText = pFrame ? dynamic_cast<CHFTextObject*>(pFrame->GetContent()) : nullptr) {
        side.strText = pText->GetTemplate();
        pText->GetFontDescription(&side.font, &side.nFontNumber);
    }
    if (side.strText.IsEmpty())
        side.strText = loadString(IDS_NONE);
    Choose(side, side.strText);
    if (side.strText.IsEmpty())
        SelectNone(side);
    InvalidateSample(side, FALSE);
}

void CPgHdFter::Load()
{
    CGroupFrame* pGroup = Group();
    auto* pPage = pGroup ? dynamic_cast<CPageFrame*>(pGroup->GetChildAt(0)) : nullptr;
    if (!pPage)
        return;
    LoadSide(m_sides[Header], 1, pPage);
    LoadSide(m_sides[Footer], 0, pPage);
}

void CPgHdFter::Choose(SideState& side, const CString& strText)
{
    CString strTrimmed = strText;
    strTrimmed.TrimLeft();
    strTrimmed.TrimRight();
    if (strTrimmed.IsEmpty())
        return;
    const CString strShown = CHFTextObject::ExpandFields(strTrimmed);
    if (std::find(side.choices.begin(), side.choices.end(), strTrimmed) == side.choices.end()) {
        side.choices.push_back(strTrimmed);
        SendDlgItemMessage(side.nList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strShown)));
    }
    // The entry of this very choice: list entries stand in the order of the choices.
    const auto it = std::find(side.choices.begin(), side.choices.end(), strTrimmed);
    SendDlgItemMessage(side.nList, CB_SETCURSEL, static_cast<WPARAM>(it - side.choices.begin()), 0);
    side.strText = strTrimmed;
    side.strShown = strShown;
    SetModified(TRUE);
}

void CPgHdFter::SelectNone(SideState& side)
{
    const CString strNone = loadString(IDS_NONE);
    const auto it = std::find(side.choices.begin(), side.choices.end(), strNone);
    if (it != side.choices.end())
        SendDlgItemMessage(side.nList, CB_SETCURSEL, static_cast<WPARAM>(it - side.choices.begin()), 0);
}

CString CPgHdFter::SelectedChoice(const SideState& side) const
{
    const LRESULT nSel = const_cast<CPgHdFter*>(this)->SendDlgItemMessage(side.nList, CB_GETCURSEL);
    if (nSel >= 0 && static_cast<size_t>(nSel) < side.choices.size())
        return side.choices[static_cast<size_t>(nSel)];
    return side.strText;
}

void CPgHdFter::ListChanged(SideState& side)
{
    SetModified(TRUE);
    InvalidateSample(side, TRUE);
}

void CPgHdFter::InvalidateSample(const SideState& side, BOOL bNow)
{
    CWnd* pSample = GetDlgItem(side.nSample);
    if (!pSample)
        return;
    CRect rect;
    pSample->GetWindowRect(&rect);
    ScreenToClient(&rect);
    rect.DeflateRect(1, 1);
    InvalidateRect(&rect, FALSE);
    if (bNow)
        UpdateWindow();
}

void CPgHdFter::OnPaint()
{
    Default();
    CClientDC dc(this);
    const int nSaved = dc.SaveDC();
    for (SideState& side : m_sides) {
        side.strText = SelectedChoice(side);
        DrawSample(dc, side);
    }
    dc.RestoreDC(nSaved);
}

void CPgHdFter::DrawSample(CDC& dc, SideState& side)
{
    CWnd* pSample = GetDlgItem(side.nSample);
    if (!pSample)
        return;
    CRect rect;
    pSample->GetWindowRect(&rect);
    ScreenToClient(&rect);
    ::FillRect(dc.GetSafeHdc(), &rect, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    dc.SetBkColor(RGB(255, 255, 255));
    rect.DeflateRect(1, 1);
    if (isNone(side.strText))
        return;
    CFont font;
    if (!font.CreateFontIndirect(&side.font))
        return;
    CFont* pOld = dc.SelectObject(&font);
    CString sections[3];
    CHFTextObject::SplitTemplate(CHFTextObject::ExpandFields(side.strText), sections);
    const UINT formats[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    for (int i = 0; i < 3; ++i)
        dc.DrawText(sections[i], sections[i].GetLength(), &rect, formats[i]);
    dc.SelectObject(pOld);
}

void CPgHdFter::Custom(SideState& side)
{
    CString sections[3];
    CHFTextObject::SplitTemplate(SelectedChoice(side), sections);
    if (isNone(sections[0]))
        sections[0].Empty();
    CCustHdrFtr editor(nullptr);
    editor.m_strFirst = sections[0];
    editor.m_strSecond = sections[1];
    editor.m_strThird = sections[2];
    editor.m_strFaceName = side.font.lfFaceName;
    editor.m_nFontNumber = side.nFontNumber;
    editor.m_nPointSize = side.font.lfHeight;
    editor.m_bBold = side.font.lfWeight == 800;
    editor.m_bItalic = side.font.lfItalic;
    editor.m_bUnderline = side.font.lfUnderline;
    if (editor.DoModal() != IDOK)
        return;
    const CString edited[3] = {editor.m_strFirst, editor.m_strSecond, editor.m_strThird};
    const CString strJoined = JoinSections(edited);
    if (strJoined == loadString(IDS_EMPTY_JOINED)) {
        SelectNone(side);
        side.strText = loadString(IDS_NONE);
    } else if (strJoined != SelectedChoice(side)) {
        Choose(side, strJoined);
    }
    lstrcpyn(side.font.lfFaceName, editor.m_strFaceName, LF_FACESIZE);
    side.nFontNumber = editor.m_nFontNumber;
    side.font.lfHeight = editor.m_nPointSize;
    side.font.lfWeight = editor.m_bBold ? 800 : 400;
    side.font.lfItalic = editor.m_bItalic ? 1 : 0;
    side.font.lfUnderline = editor.m_bUnderline ? 1 : 0;
    InvalidateSample(side, FALSE);
    SetModified(TRUE);
}

void CPgHdFter::OnKind(UINT nId)
{
    m_nPageKind = nId == IDC_HANDOUTS ? KindHandouts : nId == IDC_NOTES ? KindNotes : KindSlides;
    Load();
    SetModified(FALSE);
}

void CPgHdFter::RefreshFromSelection(BOOL bForced)
{
    CView* pView = CObjectSheet::GetActiveView();
    if (!m_hWnd || !dynamic_cast<CPageView*>(pView) || (pView == m_pActiveView && !bForced))
        return;
    m_pActiveView = pView;
    Load();
    SetModified(FALSE);
}

void CPgHdFter::Apply()
{
    if (!m_hWnd || !IsModified() || !dynamic_cast<CPageView*>(m_pActiveView))
        return;
    CGroupFrame* pGroup = Group();
    if (!pGroup)
        return;
    for (SideState& side : m_sides)
        side.strText = SelectedChoice(side);
    // In the page setup sheet no sheet opens a step for the page.
    if (m_bSheetMode)
        static_cast<CPageView*>(m_pActiveView)->GetDocument()->BeginUndoStep(IDS_UNDO);
    CHFTextObject header(1), footer(0);
    header.SetTemplate(m_sides[Header].strText);
    header.ApplyFontDescription(m_sides[Header].font, m_sides[Header].nFontNumber);
    footer.SetTemplate(m_sides[Footer].strText);
    footer.ApplyFontDescription(m_sides[Footer].font, m_sides[Footer].nFontNumber);
    ApplyPrimaryHFTextToPages(pGroup, &header);
    ApplySecondaryHFTextToPages(pGroup, &footer);
    m_pActiveView->Invalidate(TRUE);
    SetModified(FALSE);
}

void CPgHdFter::OnOK()
{
    Apply();
    CShowPropertyPage::OnOK();
}
