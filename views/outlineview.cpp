// The outline view: construction, the entry table, building the outline from the document,
// the mapping, painting with the margin, document changes and the view's lifecycle.
#include "views/outlineview.h"

#include "controls/fontbox.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/grouppageframe.h"
#include "document/pageframe.h"
#include "foundation/res.h"
#include "foundation/scaleddc.h"
#include "objects/rendercontext.h"
#include "objects/textobject.h"
#include "platform/framework/app.h"
#include "platform/framework/frame.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "platform/system/resource.h"
#include "platform/window/resload.h"
#include "views/outlinetext.h"
#include "views/showtool.h"
#include "views/toolhelpers.h"
#include "views/viewids.h"
#include "views/viewstatus.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNCREATE(COutlineView, CShowView)

namespace {
// The insert-slide wizard's command, which the presentation window runs.
constexpr UINT kOutlineInsertSlidesCommand = 32813;
} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(COutlineView, CShowView)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_CONTEXTMENU()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
    ON_MESSAGE(kMsgRebuild, OnRebuildMessage)
    ON_COMMAND(ID_ZOOM_TOOL, OnZoomIn)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_TOOL, OnUpdateEnabled)
    ON_COMMAND(ID_ZOOM_OUT, OnZoomOut)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_OUT, OnUpdateEnabled)
    ON_COMMAND(ID_ZOOM_ACTUAL_SIZE, OnZoomActual)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_ACTUAL_SIZE, OnUpdateEnabled)
    ON_COMMAND(ID_OUTLINE_PROMOTE, OnPromote)
    ON_UPDATE_COMMAND_UI(ID_OUTLINE_PROMOTE, OnUpdateEnabled)
    ON_COMMAND(ID_OUTLINE_DEMOTE, OnDemote)
    ON_UPDATE_COMMAND_UI(ID_OUTLINE_DEMOTE, OnUpdateEnabled)
    ON_COMMAND(ID_OUTLINE_MOVE_DOWN, OnMoveDown)
    ON_UPDATE_COMMAND_UI(ID_OUTLINE_MOVE_DOWN, OnUpdateEnabled)
    ON_COMMAND(ID_OUTLINE_MOVE_UP, OnMoveUp)
    ON_UPDATE_COMMAND_UI(ID_OUTLINE_MOVE_UP, OnUpdateEnabled)
    ON_COMMAND(ID_OUTLINE_PLAIN_FONT, OnPlainFont)
    ON_UPDATE_COMMAND_UI(ID_OUTLINE_PLAIN_FONT, OnUpdatePlainFont)
    ON_COMMAND(ID_PAGE_NEXT, OnPageDown)
    ON_COMMAND(ID_OUTLINE_PAGE_DOWN, OnPageDown)
    ON_UPDATE_COMMAND_UI(ID_PAGE_NEXT, OnUpdateEnabled)
    ON_UPDATE_COMMAND_UI(ID_OUTLINE_PAGE_DOWN, OnUpdateEnabled)
    ON_COMMAND(ID_PAGE_PREVIOUS, OnPageUp)
    ON_COMMAND(ID_OUTLINE_PAGE_UP, OnPageUp)
    ON_UPDATE_COMMAND_UI(ID_PAGE_PREVIOUS, OnUpdateEnabled)
    ON_UPDATE_COMMAND_UI(ID_OUTLINE_PAGE_UP, OnUpdateEnabled)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEnabled)
    ON_COMMAND(ID_EDIT_REPEAT, OnRepeat)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REPEAT, OnUpdateDisabled)
    ON_COMMAND(ID_TEXT_CHANGE_CASE, OnOutlineChangeCase)
    ON_UPDATE_COMMAND_UI(ID_TEXT_CHANGE_CASE, OnUpdateEnabled)
    ON_COMMAND_RANGE(ID_TEXT_BOLD, ID_TEXT_UNDERLINE, OnOutlineTextStyle)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TEXT_BOLD, ID_TEXT_UNDERLINE, OnUpdateOutlineTextStyle)
    ON_COMMAND(kFontNameCommand, OnOutlineFontName)
    ON_COMMAND(kFontSizeCommand, OnOutlineFontSize)
    ON_COMMAND_RANGE(ID_TEXT_CHARACTER_SHEET, ID_TEXT_CHARACTER_SHEET, OnOutlineCharacterSheet)
    ON_COMMAND_RANGE(ID_TEXT_FONT_NAME_CONTROL, ID_TEXT_FONT_SIZE_CONTROL, OnOutlineCharacterSheet)
    ON_UPDATE_COMMAND_UI(ID_TEXT_CHARACTER_SHEET, OnUpdateEnabled)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TEXT_FONT_NAME_CONTROL, ID_TEXT_FONT_SIZE_CONTROL, OnUpdateEnabled)
    ON_COMMAND(ID_TEXT_THESAURUS, OnOutlineThesaurus)
    ON_UPDATE_COMMAND_UI(ID_TEXT_THESAURUS, OnUpdateEnabled)
    // The alignment commands do nothing here.
    ON_COMMAND_RANGE(ID_TEXT_ALIGN_LEFT, ID_TEXT_ALIGN_RIGHT, OnOutlineIgnored)
    ON_COMMAND_RANGE(ID_TEXT_ALIGN_JUSTIFIED, ID_TEXT_ALIGN_JUSTIFIED, OnOutlineIgnored)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TEXT_ALIGN_LEFT, ID_TEXT_ALIGN_RIGHT, OnUpdateOutlineIgnored)
    ON_UPDATE_COMMAND_UI(ID_TEXT_ALIGN_JUSTIFIED, OnUpdateOutlineIgnored)
    ON_COMMAND(ID_TEXT_BULLET, OnOutlineBullet)
    ON_UPDATE_COMMAND_UI(ID_TEXT_BULLET, OnUpdateOutlineBullet)
    ON_COMMAND(ID_TEXT_BULLET_DIALOG, OnOutlineBulletDialog)
    ON_UPDATE_COMMAND_UI(ID_TEXT_BULLET_DIALOG, OnUpdateEnabled)
    ON_COMMAND(ID_FIND, OnOutlineFind)
    ON_UPDATE_COMMAND_UI(ID_FIND, OnUpdateOutlineFind)
    ON_COMMAND(ID_REPLACE, OnOutlineReplace)
    ON_UPDATE_COMMAND_UI(ID_REPLACE, OnUpdateOutlineFind)
    // The program's Edit menu and keys send the framework's ids.
    ON_COMMAND(ID_EDIT_FIND, OnOutlineFind)
    ON_UPDATE_COMMAND_UI(ID_EDIT_FIND, OnUpdateOutlineFind)
    ON_COMMAND(ID_EDIT_REPLACE, OnOutlineReplace)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REPLACE, OnUpdateOutlineFind)
    ON_COMMAND(ID_EDIT_UNDO, OnOutlineUndo)
    ON_COMMAND(ID_EDIT_REDO, OnOutlineRedo)
    ON_COMMAND(ID_EDIT_COPY, OnCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateHasSelection)
    ON_COMMAND(ID_EDIT_CUT, OnCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateHasSelection)
    ON_COMMAND(ID_EDIT_PASTE, OnPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdatePaste)
    ON_COMMAND(ID_VIEW_CLEAR, OnOutlineClear)
    ON_UPDATE_COMMAND_UI(ID_VIEW_CLEAR, OnUpdateHasSelection)
    ON_COMMAND(ID_SLIDE_DELETE, OnOutlineDeleteSlide)
END_MESSAGE_MAP()
// clang-format on

COutlineView::COutlineView() : CShowView(new COutlineToolHelper)
{
    m_nViewScale = 1016000;
    SetScrollSizes(MM_TEXT, CSize(100, 100));
    m_pOwnSelection = new CFrameSelection;
}

COutlineView::~COutlineView()
{
    for (COutlineEntry* pEntry : m_entries)
        delete pEntry;
    if (m_pOwnSelection)
        m_pOwnSelection->Release();
    if (m_hSlideIcon)
        ::DeleteObject(m_hSlideIcon);
    if (m_hSelectedIcon)
        ::DeleteObject(m_hSelectedIcon);
}

CString COutlineView::LoadText(UINT nId)
{
    // Resource strings are at most 4096 characters.
    char buffer[4097];
    const int nLength = ::LoadString(ResGetResourceInstance(), nId, buffer, sizeof(buffer));
    return CString(buffer, std::max(nLength, 0));
}

COutlineText* COutlineView::GetStory() const
{
    return m_pOutlineText;
}

COutlineEntry* COutlineView::GetEntry(int nEntry) const
{
    return nEntry >= 0 && nEntry < m_nEntryCount ? m_entries[static_cast<size_t>(nEntry)] : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The entry table

LONG COutlineView::FirstParagraphOfEntry(int nEntry) const
{
    LONG nPara = 0;
    for (int j = 0; j < nEntry && j < m_nEntryCount; ++j)
        nPara += m_entries[static_cast<size_t>(j)]->m_nBodyCount + 1;
    return nPara;
}

LONG COutlineView::FirstBodyParagraph(int nEntry) const
{
    const COutlineEntry* pEntry = GetEntry(nEntry);
    return pEntry && pEntry->m_nBodyCount > 0 ? FirstParagraphOfEntry(nEntry) + 1 : -1;
}

LONG COutlineView::LastBodyParagraph(int nEntry) const
{
    const COutlineEntry* pEntry = GetEntry(nEntry);
    return pEntry && pEntry->m_nBodyCount > 0
               ? FirstBodyParagraph(nEntry) + pEntry->m_nBodyCount - 1
               : -1;
}

int COutlineView::EntryOfParagraph(LONG nPara) const
{
    LONG nEnd = 0;
    for (int i = 0; i < m_nEntryCount; ++i) {
        nEnd += m_entries[static_cast<size_t>(i)]->m_nBodyCount + 1;
        if (nPara < nEnd)
            return i;
    }
    return 0;
}

BOOL COutlineView::IsBodyParagraph(LONG nPara) const
{
    LONG nFirst = 0;
    for (int i = 0; i < m_nEntryCount; ++i) {
        const LONG nCount = m_entries[static_cast<size_t>(i)]->m_nBodyCount;
        if (nPara > nFirst && nPara <= nFirst + nCount)
            return TRUE;
        nFirst += nCount + 1;
    }
    return FALSE;
}

int COutlineView::EntryAtPoint(POINT world) const
{
    COutlineText* pStory = GetStory();
    return pStory ? EntryOfParagraph(pStory->ParagraphAtPoint(POINT{0, world.y})) : 0;
}

void COutlineView::BuildEntries()
{
    CShowDoc* pDoc = GetDocument();
    const int nSlides = pDoc ? pDoc->GetSlideCount() : 0;
    for (size_t i = static_cast<size_t>(nSlides); i < m_entries.size(); ++i)
        delete m_entries[i];
    m_entries.resize(static_cast<size_t>(nSlides), nullptr);
    for (int i = 0; i < nSlides; ++i) {
        COutlineEntry*& pEntry = m_entries[static_cast<size_t>(i)];
        if (!pEntry)
            pEntry = new COutlineEntry;
        CPageFrame* pSlide = pDoc->GetSlide(i);
        pEntry->m_pSlide = pSlide;
        pEntry->m_pTitle = pSlide ? pSlide->GetTitleFrame() : nullptr;
        pEntry->m_pBody = pSlide ? pSlide->GetBodyFrame() : nullptr;
        pEntry->m_nBodyCount =
            pEntry->m_pBody && !COutlineText::ShowsPrompt(pEntry->m_pBody)
                ? static_cast<LONG>(COutlineText::ParagraphsOf(pEntry->m_pBody).size())
                : 0;
    }
    m_nEntryCount = nSlides;
}

void COutlineView::RebuildOutline()
{
    CShowDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    HCURSOR hOldCursor = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    const BOOL bRebuild = m_pOutlineText != nullptr;
    if (bRebuild) {
        for (COutlineEntry* pEntry : m_entries)
            delete pEntry;
        m_entries.clear();
        m_nEntryCount = 0;
    }
    pDoc->RefreshOutlineText();
    m_pOutlineText = pDoc->GetOutlineText();
    BuildEntries();
    COutlineText* pStory = GetStory();
    if (bRebuild) {
        m_nCurrentEntry = std::min(m_nCurrentEntry, m_nEntryCount - 1);
    } else {
        m_nCurrentEntry = std::max(pDoc->GetCurrentSlideIndex(), 0);
        if (m_nCurrentEntry >= m_nEntryCount)
            m_nCurrentEntry = 0;
        const LONG nTitle = FirstParagraphOfEntry(m_nCurrentEntry);
        pStory->SetCaret(nTitle, 0);
    }
    m_caret = pStory->Caret();
    m_bCaretInBody = IsBodyParagraph(m_caret.para);
    m_pOutlineText->SetPlainFontMode(m_bPlainFont);
    if (bRebuild)
        m_nSelFirst = m_nSelLast = -1;
    UpdateTextWidth();
    m_bPositionsDirty = TRUE;
    ::SetCursor(hOldCursor);
    ReportStatus();
}

// ---------------------------------------------------------------------------------------------
// Mapping

void COutlineView::PrepareRenderContext(CRenderContext* pContext, BOOL bPrinting)
{
    CShowView::PrepareRenderContext(pContext, bPrinting);
    HDC hdc = pContext->GetDC();
    if (!hdc)
        return;
    pContext->SetMapMode(MM_ANISOTROPIC);
    pContext->SetViewportExt(::GetDeviceCaps(hdc, LOGPIXELSX), ::GetDeviceCaps(hdc, LOGPIXELSY));
    if (bPrinting) {
        pContext->SetWindowExt(kActualSize, -kActualSize);
        pContext->OffsetWindowOrg(-1079500, 38100000);
    } else if (m_bPlainFont) {
        pContext->SetWindowExt(kActualSize, -kActualSize);
        pContext->OffsetWindowOrg(-kActualSize / 2, 0);
    } else {
        pContext->SetWindowExt(m_nViewScale, -m_nViewScale);
        pContext->OffsetWindowOrg(-m_nViewScale / 2, 0);
    }
}

POINT COutlineView::DeviceToWorld(POINT device)
{
    DPtoLP(&device);
    return device;
}

POINT COutlineView::WorldToDevice(POINT world)
{
    LPtoDP(&world);
    return world;
}

void COutlineView::UpdateTextWidth()
{
    if (!m_pOutlineText)
        return;
    RECT client;
    GetClientRect(&client);
    RECT margin{0, 0, m_nMarginWidth, 0};
    DPtoLPRect(&client);
    DPtoLPRect(&margin);
    const LONG nWidth = (client.right - client.left) - (margin.right - margin.left);
    m_pOutlineText->SetFrameSize(std::max<LONG>(nWidth, kActualSize / 4), -kFrameDepth);
}

void COutlineView::OnSize(UINT nType, int cx, int cy)
{
    CShowView::OnSize(nType, cx, cy);
    if (!m_pOutlineText)
        return;
    UpdateTextWidth();
    POINT depth{0, -kFrameDepth};
    POINT top{0, 0};
    LPtoDP(&depth);
    LPtoDP(&top);
    RECT client;
    GetClientRect(&client);
    SetScrollSizes(MM_TEXT, CSize(100, std::abs(depth.y - top.y)), CSize(0, client.bottom),
                   CSize(0, 100));
    ScrollCaretIntoView();
    m_bPositionsDirty = TRUE;
    Invalidate(FALSE);
}

void COutlineView::ScrollCaretIntoView()
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    const POINT caret = pStory->CaretPoint();
    if (caret.y == kOutlineNoCaret)
        return;
    POINT size{0, 0};
    POINT height{0, -pStory->FontHeight(pStory->Caret().para)};
    LPtoDP(&size);
    LPtoDP(&height);
    const int h = std::abs(height.y - size.y);
    const POINT device = WorldToDevice(caret);
    RECT client;
    GetClientRect(&client);
    const CPoint pos = GetScrollPosition();
    if (device.y >= client.bottom)
        ScrollToPosition(CPoint(pos.x, pos.y + device.y + h / 2 - client.bottom));
    else if (device.y <= 0)
        ScrollToPosition(CPoint(pos.x, std::max(0, pos.y + device.y - h)));
}

void COutlineView::ZoomIn()
{
    m_nViewScale -= m_nViewScale / 3;
    UpdateTextWidth();
    ScrollCaretIntoView();
    m_bPositionsDirty = TRUE;
    Repaint();
}

void COutlineView::ZoomOut()
{
    m_nViewScale += m_nViewScale / 2;
    UpdateTextWidth();
    ScrollCaretIntoView();
    m_bPositionsDirty = TRUE;
    Repaint();
}

void COutlineView::ZoomActualSize()
{
    m_nViewScale = kActualSize;
    UpdateTextWidth();
    ScrollCaretIntoView();
    m_bPositionsDirty = TRUE;
    Repaint();
}

void COutlineView::Repaint()
{
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// ---------------------------------------------------------------------------------------------
// Painting

BOOL COutlineView::OnEraseBkgnd(CDC* /*pDC*/)
{
    return TRUE;
}

void COutlineView::OnDraw(CDC* pDC)
{
    if (m_pOffscreenBitmap)
        return;
    RECT clip;
    if (pDC->GetClipBox(&clip) == NULLREGION || ::IsRectEmpty(&clip))
        return;
    const CPoint origin = pDC->GetViewportOrg();
    ::OffsetRect(&clip, origin.x, origin.y);
    CRenderContext screen;
    screen.InitForView(this, pDC);
    // The clip is the window's: the window's mapping gives its world rectangle (the off-screen
    // context's origin sits at the clip's corner).
    RECT world = clip;
    screen.DPtoLPRect(&world);
    CRenderContext* pDraw = BeginOffscreenDraw(&screen, &clip);
    SdcFillRect(pDraw->GetScaledDC(), &world, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    if (COutlineText* pStory = GetStory()) {
        if (m_nMarginWidth < clip.right)
            pStory->Paint(pDraw, ::GetFocus() == GetSafeHwnd());
        if (m_bPositionsDirty)
            RecalcEntryPositions(FALSE);
        DrawMargin(pDraw);
        PaintDropFeedback(pDraw);
    }
    if (pDraw != &screen)
        EndOffscreenDraw(&screen, &clip);
    ReleaseOffscreen();
}

void COutlineView::DrawMargin(CRenderContext* pContext)
{
    CRenderContext* pOwn = nullptr;
    if (!pContext) {
        pOwn = CreateRenderContext();
        pContext = pOwn;
    }
    ScaledDC* pSdc = pContext->GetScaledDC();
    if (pSdc) {
        RECT client;
        GetClientRect(&client);
        pContext->DPtoLPRect(&client);
        // The margin runs from the client's left edge to world x = 0.
        RECT margin{client.left, client.top, 0, client.bottom};
        SdcFillRect(pSdc, &margin, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        DrawSlideNumbers(pContext);
        const LONG w = std::max(1, SdcDeviceToWorldX(pSdc, 1));
        HPEN hPen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        {
            DcSelect pen(pContext->GetDC(), hPen);
            SdcMoveTo(pSdc, -w, 0, nullptr);
            SdcLineTo(pSdc, -w, -kFrameDepth);
        }
        ::DeleteObject(hPen);
    }
    if (pOwn)
        DeleteRenderContext(pOwn);
}

void COutlineView::DrawSlideNumbers(CRenderContext* pContext)
{
    ScaledDC* pSdc = pContext->GetScaledDC();
    HDC hdc = pContext->GetDC();
    if (!pSdc || !hdc)
        return;
    CString strFormat = LoadText(kStrNumberFormat);
    if (strFormat.IsEmpty())
        strFormat = "%d";
    const CString strFace = LoadText(kStrMarginFace);
    HFONT hFont = ::CreateFont(-10, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                               OUT_TT_PRECIS, CLIP_TT_ALWAYS, DEFAULT_QUALITY, DEFAULT_PITCH,
                               strFace);
    RECT clip;
    ::GetClipBox(hdc, &clip);
    POINT clipTop{0, clip.top};
    SdcDPtoLP(pSdc, &clipTop, &clipTop, 1);
    const LONG x = -SdcDeviceToWorldX(pSdc, m_nMarginWidth) * 7 / 8;
    {
        DcSelect font(hdc, hFont);
        const UINT nOldAlign = ::SetTextAlign(hdc, TA_BOTTOM | TA_LEFT);
        const COLORREF oldColour = ::SetTextColor(hdc, RGB(0, 0, 0));
        const int nOldMode = ::SetBkMode(hdc, TRANSPARENT);
        const int nCount = std::min<int>(m_nEntryCount, static_cast<int>(m_entries.size()));
        for (int i = 0; i < nCount; ++i) {
            const COutlineEntry* pEntry = m_entries[static_cast<size_t>(i)];
            if (pEntry->m_nTitlePosition > clipTop.y)
                continue;
            char buffer[32];
            std::snprintf(buffer, sizeof(buffer), static_cast<LPCSTR>(strFormat), i + 1);
            SdcTextOut(pSdc, x, pEntry->m_nTitlePosition, buffer,
                       static_cast<int>(std::strlen(buffer)));
            DrawSlideIcon(i, pContext);
        }
        ::SetBkMode(hdc, nOldMode);
        ::SetTextColor(hdc, oldColour);
        ::SetTextAlign(hdc, nOldAlign);
    }
    if (hFont)
        ::DeleteObject(hFont);
}

void COutlineView::DrawSlideIcon(int nEntry, CRenderContext* pContext)
{
    const COutlineEntry* pEntry = GetEntry(nEntry);
    HBITMAP hIcon = pEntry && (pEntry->m_dwFlags & COutlineEntry::FlagSelected) ? m_hSelectedIcon
                                                                                  : m_hSlideIcon;
    if (!pEntry || !hIcon)
        return;
    CRenderContext* pOwn = nullptr;
    if (!pContext) {
        pOwn = CreateRenderContext();
        pContext = pOwn;
    }
    POINT at{0, pEntry->m_nTitlePosition};
    pContext->LPtoDP(&at);
    HDC hdc = pContext->GetDC();
    HDC hMemory = ::CreateCompatibleDC(hdc);
    if (hMemory) {
        {
            DcSelect bitmap(hMemory, hIcon);
            // World x = 0 is the margin's right edge in the context's own device units, which
            // for an off-screen context start at the update rectangle's corner.
            const int nLeft = at.x - (m_nMarginWidth - m_nMarginWidth / 2);
            ::BitBlt(hdc, nLeft, at.y - m_nIconHeight, m_nIconWidth, m_nIconHeight, hMemory, 0,
                     0, SRCCOPY);
        }
        ::DeleteDC(hMemory);
    }
    if (pOwn)
        DeleteRenderContext(pOwn);
}

BOOL COutlineView::RecalcEntryPositions(BOOL bInterruptible)
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return FALSE;
    if (pStory->CaretPoint().y == kOutlineNoCaret) {
        m_bPositionsDirty = TRUE;
        return FALSE;
    }
    BOOL bChanged = FALSE;
    LONG nPara = 0;
    for (int i = 0; i < m_nEntryCount; ++i) {
        COutlineEntry* pEntry = m_entries[static_cast<size_t>(i)];
        const POINT at = pStory->PointOf(OutlinePos{nPara, 0});
        if (at.y == kOutlineNoCaret) {
            m_bPositionsDirty = TRUE;
            return FALSE;
        }
        if (at.y != pEntry->m_nTitlePosition) {
            pEntry->m_nTitlePosition = at.y;
            bChanged = TRUE;
        }
        nPara += pEntry->m_nBodyCount + 1;
        MSG msg;
        if (bInterruptible && i + 1 < m_nEntryCount &&
            ::PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE | PM_NOYIELD))
            return FALSE;
    }
    m_bPositionsDirty = FALSE;
    return bChanged;
}

void COutlineView::SelectEntries(int nFirst, int nLast)
{
    m_nSelFirst = nFirst;
    m_nSelLast = nLast;
    const int nLow = std::min(nFirst, nLast);
    const int nHigh = std::max(nFirst, nLast);
    BOOL bChanged = FALSE;
    for (int i = 0; i < m_nEntryCount; ++i) {
        COutlineEntry* pEntry = m_entries[static_cast<size_t>(i)];
        const DWORD dwWant = nLow >= 0 && i >= nLow && i <= nHigh
                                  ? static_cast<DWORD>(COutlineEntry::FlagSelected)
                                  : 0u;
        if ((pEntry->m_dwFlags & COutlineEntry::FlagSelected) != dwWant) {
            pEntry->m_dwFlags = (pEntry->m_dwFlags & ~COutlineEntry::FlagSelected) | dwWant;
            bChanged = TRUE;
        }
    }
    if (bChanged)
        Repaint();
}

// ---------------------------------------------------------------------------------------------
// Base overrides

CPageFrame* COutlineView::GetActivePage()
{
    // The outline covers the whole slide group, which is no page here: the page acted on is
    // the current slide, the one holding the caret.
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetCurrentSlide() : nullptr;
}

CFrame* COutlineView::FrameAtPoint(POINT pt, SIZE /*tolerance*/)
{
    // In the margin the slide beside the point; the outline text is no frame of the document.
    if (pt.x < 0) {
        const COutlineEntry* pEntry = GetEntry(EntryAtPoint(pt));
        return pEntry ? pEntry->m_pSlide : nullptr;
    }
    return nullptr;
}

CFrameSelection* COutlineView::GetSelection()
{
    return m_pOwnSelection;
}

BOOL COutlineView::GetObjectRect(CObject* /*pObject*/, LONG /*nHint*/, WorldRect* pRect)
{
    RECT client;
    GetClientRect(&client);
    DPtoLPRect(&client);
    *pRect = WorldRect{client.left, client.top, client.right, client.bottom};
    return TRUE;
}

BOOL COutlineView::GetItemRect(CObject* pItem, LONG nHint, WorldRect* pRect)
{
    return GetObjectRect(pItem, nHint, pRect);
}

CShowTool* COutlineView::CreateTool2(int bDropStack)
{
    return CreateTool(this, ToolOutlineDragSource, bDropStack);
}

CShowTool* COutlineView::CreateTool3(int bDropStack)
{
    return CreateTool(this, ToolOutlineDrop, bDropStack);
}

// ---------------------------------------------------------------------------------------------
// Document changes and lifecycle

void COutlineView::ReportStatus()
{
    WViewStatus* pStatus = ViewStatusBar();
    const int nCount = std::min<int>(m_nEntryCount, static_cast<int>(m_entries.size()));
    if (!pStatus || m_nCurrentEntry < 0 || m_nCurrentEntry >= nCount)
        return;
    CString strName;
    if (CPageFrame* pSlide = m_entries[static_cast<size_t>(m_nCurrentEntry)]->m_pSlide)
        pSlide->GetName(strName);
    pStatus->ShowSlidePosition(strName, m_nCurrentEntry + 1, m_nEntryCount);
}

BOOL COutlineView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The insert-slide wizard is the frame's command. The outline counts the slides around it
    // and builds itself again when the wizard added some, so that it (and the slide count it
    // reports) never lags behind the document.
    CFrameWnd* pFrame = GetParentFrame();
    CShowDoc* pDoc = GetDocument();
    if (nID != kOutlineInsertSlidesCommand || nCode != CN_COMMAND || pExtra != nullptr || pHandlerInfo != nullptr ||
        pFrame == nullptr || pDoc == nullptr)
        return CShowView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    const int nBefore = pDoc->GetSlideCount();
    const BOOL bDone = pFrame->CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (bDone && m_pOutlineText && pDoc->GetSlideCount() != nBefore) {
        m_bPositionsDirty = TRUE;
        RebuildOutline();
        Invalidate(FALSE);
    }
    return bDone;
}

void COutlineView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    if (m_bOwnEdit || !m_pOutlineText)
        return;
    ReportStatus();
    CommitPendingTyping();
    // Membership changes of a group (frames inserted or removed, which the document reports by
    // their change codes), and undo or redo made in another view, change what the outline
    // shows: it is built again from the slides, so that it never keeps a slide that went.
    // A removal is reported before the frame goes: the rebuild waits for a posted message.
    if (lHint == HintGroupMembers || lHint == HintStartTime || lHint == CShowDoc::HintUndoRedo) {
        m_bPositionsDirty = TRUE;
        RebuildOutline();
        Invalidate(FALSE);
    } else if (lHint == HintEndTime && !m_bRebuildPosted) {
        m_bRebuildPosted = PostMessage(kMsgRebuild, 0, 0);
    }
    CShowView::OnUpdate(pSender, lHint, pHint);
}

void COutlineView::OnInitialUpdate()
{
    CShowDoc* pDoc = GetDocument();
    if (pDoc && pDoc->m_nOutlineScale > 0)
        m_nViewScale = pDoc->m_nOutlineScale;
    CShowView::OnInitialUpdate();
    CreateTool(this, ToolPlain, 1);
    HINSTANCE hResources = ResGetResourceInstance();
    m_hSlideIcon = ::LoadBitmap(hResources, MAKEINTRESOURCE(kBitmapSlide));
    m_hSelectedIcon = ::LoadBitmap(hResources, MAKEINTRESOURCE(kBitmapSlideSelected));
    BITMAP info{};
    if (m_hSlideIcon && ::GetObject(m_hSlideIcon, sizeof(info), &info)) {
        m_nIconWidth = info.bmWidth;
        m_nIconHeight = info.bmHeight;
    }
    HDC hScreen = ::GetDC(GetSafeHwnd());
    m_nMarginWidth = ::GetDeviceCaps(hScreen, LOGPIXELSX) / 2;
    ::ReleaseDC(GetSafeHwnd(), hScreen);
    RebuildOutline();
    RecalcEntryPositions(FALSE);
    // The first title line stands at least as tall as the slide icon.
    if (m_nEntryCount > 0) {
        POINT top{0, 0};
        POINT baseline{0, m_entries[0]->m_nTitlePosition};
        LPtoDP(&top);
        LPtoDP(&baseline);
        const int y = std::abs(baseline.y - top.y);
        if (y > 0 && y < m_nIconHeight + 2) {
            m_nViewScale /= (m_nIconHeight + 2) / y;
            m_bPositionsDirty = TRUE;
        }
    }
    RECT client;
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.right, client.bottom);
    ScrollCaretIntoView();
    ReportStatus();
}

void COutlineView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CShowView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    if (bActivate)
        ShowOutlineSelection();
    else if (pDeactiveView == this)
        HideOutlineSelection();
}

void COutlineView::ShowOutlineSelection()
{
    if (m_bSelectionHidden)
        SelectEntries(m_nSelFirst, m_nSelLast);
    m_bSelectionHidden = FALSE;
    Repaint();
}

void COutlineView::HideOutlineSelection()
{
    COutlineText* pStory = GetStory();
    if (pStory && pStory->HasSelection() && m_nSelFirst >= 0) {
        const int nFirst = m_nSelFirst;
        const int nLast = m_nSelLast;
        SelectEntries(-1, -1);
        m_nSelFirst = nFirst;
        m_nSelLast = nLast;
        m_bSelectionHidden = TRUE;
    }
    Repaint();
}

void COutlineView::OnDestroy()
{
    if (m_pOutlineText) {
        CommitPendingTyping();
        ReportStatus();
        CShowDoc* pDoc = GetDocument();
        const int nCurrent = m_nCurrentEntry;
        for (COutlineEntry* pEntry : m_entries)
            delete pEntry;
        m_entries.clear();
        m_nEntryCount = 0;
        // The updates caused from here on are not the outline's any more.
        m_bOwnEdit = TRUE;
        if (pDoc) {
            if (nCurrent >= 0 && nCurrent < pDoc->GetSlideCount())
                pDoc->SelectSlide(nCurrent);
            pDoc->m_nOutlineScale = m_nViewScale;
        }
    }
    KillTimer(kTimerAutoScroll);
    CShowView::OnDestroy();
}

LRESULT COutlineView::OnRebuildMessage(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    m_bRebuildPosted = FALSE;
    if (m_pOutlineText && !m_bOwnEdit) {
        m_bPositionsDirty = TRUE;
        RebuildOutline();
        Invalidate(FALSE);
    }
    return 0;
}

LRESULT COutlineView::OnIdleUpdate(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (m_bPositionsDirty && RecalcEntryPositions(TRUE))
        DrawMargin(nullptr);
    if (m_bTypingPending)
        CommitCurrentEntry(nullptr, TRUE, 0);
    return 0;
}
