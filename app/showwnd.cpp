#include "app/showwnd.h"

#include "document/anim/animtextactor.h"
#include "document/anim/transition.h"
#include "document/groupframe.h"
#include "document/pageformat.h"
#include "document/pageframe.h"
#include "document/preferences.h"
#include "document/showdoc.h"
#include "foundation/res.h"
#include "foundation/worldrect.h"
#include "objects/bitmapobject.h"
#include "objects/drawenv.h"
#include "objects/media/mediaplayer.h"
#include "objects/rendercontext.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/gdiobjects.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"
#include "platform/media/mmsystem.h"
#include "platform/window/controls.h"
#include "platform/window/display.h"
#include "platform/window/menu.h"
#include "platform/window/resload.h"
#include "platform/window/window.h"

#include <algorithm>

namespace {

// The side of the corner rectangle that holds the pen button.
constexpr int kCornerSize = 24;
// Pen menu cells are 20 pixels square.
constexpr int kMenuCell = 20;
// The pen widths of the width menu, in command order.
constexpr int kPenWidths[] = {2, 6, 10};
// The drawing environment's bits that the show sets or clears.
constexpr DWORD kSoundDevice = 0x1000;
constexpr DWORD kClearedForShow = 0x4 | 0x40;
// Pixels per inch to pixels per metre.
constexpr double kPerMetre = 39.37007874015747;

// A world rectangle of the context's device rectangle.
WorldRect worldOf(CRenderContext* pContext, const RECT& device)
{
    RECT r = device;
    pContext->DPtoLPRect(&r);
    return WorldRect{r.left, r.top, r.right, r.bottom};
}

HBITMAP bitmapOf(WBitmapObject* pObject)
{
    CBitmap* pBitmap = pObject ? pObject->GetBitmap() : nullptr;
    return pBitmap ? static_cast<HBITMAP>(pBitmap->GetSafeHandle()) : nullptr;
}

// A screen-sized bitmap object with the display's format, or null.
WBitmapObject* newScreenBitmap(int nWidth, int nHeight)
{
    HDC hScreen = ::GetDC(nullptr);
    const int nPlanes = GetDeviceCaps(hScreen, PLANES), nBits = GetDeviceCaps(hScreen, BITSPIXEL);
    const int nPerMetre = static_cast<int>(GetDeviceCaps(hScreen, LOGPIXELSX) * kPerMetre);
    ::ReleaseDC(nullptr, hScreen);
    auto* pBitmap = new WBitmapObject;
    if (!pBitmap->CreateBitmap(nWidth, nHeight, static_cast<UINT>(nPlanes), static_cast<UINT>(nBits),
                               static_cast<DWORD>(nPerMetre), static_cast<DWORD>(nPerMetre)) ||
        !bitmapOf(pBitmap)) {
        pBitmap->Release();
        return nullptr;
    }
    return pBitmap;
}

void releaseBitmap(WBitmapObject*& pBitmap)
{
    if (pBitmap)
        pBitmap->Release();
    pBitmap = nullptr;
}

WTime frameLater(const WTime& time)
{
    WTime one;
    one.SetFrames(1);
    return WTimeAdd(time, one);
}

// Whether the frame or one inside it is a text built piece by piece: a drawing at a frame its
// build has not reached takes the build a frame on (a build behind the show time catches up
// one frame a drawing), so drawing its slide again is not the same as showing it again.
bool buildsText(CFrame* pFrame)
{
    const auto* pActor = dynamic_cast<const WAnimTextActor*>(pFrame->GetAnimObject());
    if (pActor && pActor->GetBuildMode() == 1)
        return true;
    if (auto* pGroup = dynamic_cast<CGroupFrame*>(pFrame))
        for (int i = 0; i < pGroup->GetChildCount(); ++i)
            if (CFrame* pChild = pGroup->GetChildAt(i); pChild && buildsText(pChild))
                return true;
    return false;
}

// The colour a pen menu cell stands for: the nearest displayable colour of the palette index.
COLORREF menuColour(int nIndex)
{
    HDC hScreen = ::GetDC(nullptr);
    COLORREF cr = GetNearestColor(hScreen, PALETTEINDEX(nIndex));
    ::ReleaseDC(nullptr, hScreen);
    return cr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Pen strokes and menus

CPenStroke::CPenStroke(int nWidth, COLORREF crColor, POINT pt) : m_nWidth(nWidth), m_crColor(crColor)
{
    AddPoint(pt);
}

void CPenStroke::AddPoint(POINT pt)
{
    m_points.push_back(static_cast<DWORD>(static_cast<WORD>(pt.x)) |
                       (static_cast<DWORD>(static_cast<WORD>(pt.y)) << 16));
}

POINT CPenStroke::GetPoint(int i) const
{
    DWORD packed = m_points[static_cast<size_t>(i)];
    return POINT{static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
}

void CPenStroke::Draw(HDC hdc) const
{
    if (m_points.empty())
        return;
    HPEN hPen = CreatePen(PS_SOLID, m_nWidth, m_crColor);
    {
        DcSelect pen(hdc, hPen);
        POINT first = GetPoint(0);
        MoveToEx(hdc, first.x, first.y, nullptr);
        for (int i = 1; i < GetPointCount(); ++i) {
            POINT pt = GetPoint(i);
            LineTo(hdc, pt.x, pt.y);
        }
    }
    DeleteObject(hPen);
}

CPenColorMenu::CPenColorMenu()
{
    CreatePopupMenu();
    for (UINT i = 0; i < 16; ++i) {
        UINT nFlags = MF_OWNERDRAW | (i && i % 4 == 0 ? MF_MENUBREAK : 0);
        ::AppendMenu(m_hMenu, nFlags, CScreenShowWnd::ID_PEN_COLOR_FIRST + i,
                     reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(PALETTEINDEX(i))));
    }
}

CPenWidthMenu::CPenWidthMenu()
{
    CreatePopupMenu();
    for (UINT i = 0; i < 3; ++i)
        ::AppendMenu(m_hMenu, MF_OWNERDRAW, CScreenShowWnd::ID_PEN_WIDTH_FIRST + i,
                     reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(kPenWidths[i])));
}

// ---------------------------------------------------------------------------------------------
// Construction

BEGIN_MESSAGE_MAP(CScreenShowWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_CLOSE()
    ON_WM_KEYUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_COMMAND_RANGE(ID_PEN_COLOR_FIRST, ID_PEN_COLOR_LAST, OnPenColor)
    ON_COMMAND_RANGE(ID_PEN_WIDTH_FIRST, ID_PEN_WIDTH_LAST, OnPenWidth)
END_MESSAGE_MAP()

CScreenShowWnd::CScreenShowWnd()
{
    MeasureScreen();
    // The presentation's sounds get their events only on a system with a wave output device.
    WAVEOUTCAPS caps{};
    m_bSoundDevicePresent = waveOutGetDevCaps(WAVE_MAPPER, &caps, sizeof caps) == MMSYSERR_NOERROR ? 1 : 0;
    // A text actor in build mode pauses the show after each piece; it knows the show by the
    // window of the drawing environment.
    WAnimTextActor::SetShowPauseProc([](HWND hShowWnd) {
        if (auto* pShow = dynamic_cast<CScreenShowWnd*>(CWnd::FromHandlePermanent(hShowWnd)))
            pShow->Pause(1);
    });

    m_menuBar.CreatePopupMenu();
    CMenu pens;
    pens.CreatePopupMenu();
    pens.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_colorMenu.GetSafeHmenu()),
                    ResLoadString(IDS_PEN_COLORS));
    pens.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_widthMenu.GetSafeHmenu()),
                    ResLoadString(IDS_PEN_WIDTHS));
    m_menuBar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(pens.Detach()), " ");

    LPCSTR lpszClass = AfxRegisterWndClass(CS_NOCLOSE, nullptr, nullptr, nullptr);
    CreateEx(0, lpszClass, "", WS_POPUP, 0, 0, m_nScreenWidth, m_nScreenHeight, nullptr, nullptr);
}

CScreenShowWnd::~CScreenShowWnd()
{
    StopTimer();
    releaseBitmap(m_pTransitionPicture);
    FreeImages();
    if (m_hCurrentPen)
        DeleteObject(m_hCurrentPen);
    // The bar owns the two pen pop-ups: it destroys them with itself.
    m_colorMenu.Detach();
    m_widthMenu.Detach();
    m_menuBar.DestroyMenu();
    if (m_hWnd)
        DestroyWindow();
}

UINT CScreenShowWnd::GetTimerPeriod()
{
    return static_cast<UINT>(1000 / WTime::GetFrameRate());
}

// ---------------------------------------------------------------------------------------------
// Start and end

void CScreenShowWnd::MeasureScreen()
{
    const int nWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int nHeight = ::GetSystemMetrics(SM_CYSCREEN);
    // The transition picture is screen-sized; one of another size is made again on next use.
    if (nWidth != m_nScreenWidth || nHeight != m_nScreenHeight) {
        releaseBitmap(m_pTransitionPicture);
        m_bPictureDrawn = 0;
    }
    m_nScreenWidth = nWidth;
    m_nScreenHeight = nHeight;
    m_cornerRect = RECT{m_nScreenWidth - kCornerSize, m_nScreenHeight - kCornerSize, m_nScreenWidth,
                        m_nScreenHeight};
}

void CScreenShowWnd::SyncSettings()
{
    m_pSettings = std::make_unique<CPreferences>(*m_pDoc->GetPreferences());
    m_bWaitAtSlideEnd = m_pSettings->m_bAdvanceAutomatically == 0;
}

BOOL CScreenShowWnd::beginShow(CShowDoc* pDoc, int bSingleSlide)
{
    if (!pDoc || !pDoc->GetPreferences() || !m_hWnd)
        return FALSE;
    m_pDoc = pDoc;
    SyncSettings();
    m_bPlaying = 1;
    m_bSingleSlide = bSingleSlide;
    m_nPenWidth = m_pSettings->m_nPenWidth;
    m_crPenColor = m_pSettings->m_crPenColor;
    m_bEntryTransition = 1;
    m_bTransitionPending = 0;
    m_bWaiting = 0;
    if (bSingleSlide) {
        m_nSlideCount = 0;
        m_nCurrentIndex = pDoc->GetCurrentSlideIndex();
    } else {
        m_nSlideCount = pDoc->GetSlideCount();
        int i = 0;
        while (i < m_nSlideCount && !HasShowFlag(i))
            ++i;
        if (i >= m_nSlideCount) {
            m_bPlaying = 0;
            return FALSE;
        }
        m_nCurrentIndex = i;
    }
    // On a desktop the whole screen is the user's display: the native window covers it first,
    // so that this window and its images are made at that size.
    if (!m_bFullScreen)
        m_bFullScreen = platform::WinScreenSetFullScreen(true) ? 1 : 0;
    MeasureScreen();
    SetWindowPos(nullptr, 0, 0, m_nScreenWidth, m_nScreenHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (!m_pSettings->m_bShowCursor) {
        m_hSavedCursor = ::SetCursor(nullptr);
        m_bCursorHidden = 1;
    }
    SetUpSlide();
    PrepareImages();
    NotifyMedia(MediaStart);
    ShowWindow(SW_SHOW);
    {
        // The window's pixels are written once, unchanged: screen memory not written before
        // costs a page fault a page at its first write, which would else fall in the first
        // step of the entry transition.
        DcWindow window(m_hWnd);
        BitBlt(window.dc(), 0, 0, m_nScreenWidth, m_nScreenHeight, window.dc(), 0, 0, SRCCOPY);
    }
    SetFocus();
    BOOL bActive = FALSE;
    ::SystemParametersInfo(SPI_GETSCREENSAVEACTIVE, 0, &bActive, 0);
    m_bScreenSaverWasActive = bActive ? 1 : 0;
    if (bActive)
        ::SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, SPIF_SENDCHANGE);
    if (bSingleSlide)
        m_bWaitAtSlideEnd = 0;
    StartTimer();
    return TRUE;
}

int CScreenShowWnd::StartShow(CShowDoc* pDoc)
{
    beginShow(pDoc, 0);
    return 0;
}

int CScreenShowWnd::StartFromCurrent(CShowDoc* pDoc)
{
    beginShow(pDoc, 1);
    return 0;
}

void CScreenShowWnd::EndShow()
{
    StopTimer();
    ShowWindow(SW_HIDE);
    if (m_bCursorHidden) {
        ::SetCursor(m_hSavedCursor);
        m_bCursorHidden = 0;
    }
    NotifyMedia(MediaStop);
    ForgetPreparedSlide();
    ClearStrokes();
    FreeImages();
    m_bPlaying = 0;
    m_bWaiting = 0;
    if (m_bScreenSaverWasActive)
        ::SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, SPIF_SENDCHANGE);
    m_bScreenSaverWasActive = 0;
    // The native window goes back to its size and place, and the program's windows with it.
    if (m_bFullScreen) {
        platform::WinScreenSetFullScreen(false);
        m_bFullScreen = 0;
    }
}

void CScreenShowWnd::ForgetDocument(const CDocument* pDoc)
{
    if (pDoc == nullptr || pDoc != m_pDoc)
        return;
    m_pDoc = nullptr;
    m_pCurrentSlide = nullptr;
    if (GetSafeHwnd() != nullptr)
        EndShow();
}

void CScreenShowWnd::Pause(int bPenArmed)
{
    // A slide drawn ahead for its transition pauses the show when the transition starts, where
    // drawing it then would have paused it.
    if (m_bDrawingAhead) {
        m_nPauseAhead = bPenArmed;
        return;
    }
    m_bPlaying = 0;
    StopTimer();
    m_bPenArmed = bPenArmed;
    NotifyMedia(MediaPause);
}

void CScreenShowWnd::Resume()
{
    StartTimer();
    m_bPenArmed = 0;
    m_bPlaying = 1;
    m_bWaiting = 0;
    NotifyMedia(MediaResume);
    if (m_pSettings && !m_pSettings->m_bShowCursor)
        ::SetCursor(nullptr);
}

void CScreenShowWnd::StartTimer()
{
    m_nTimerId = PlaybackSetTimer(m_hWnd, GetTimerPeriod(), 0);
}

void CScreenShowWnd::StopTimer()
{
    if (m_nTimerId && m_hWnd)
        PlaybackKillTimer(m_hWnd, m_nTimerId);
    m_nTimerId = 0;
}

void CScreenShowWnd::InvalidateAll()
{
    InvalidateRect(nullptr, FALSE);
}

// ---------------------------------------------------------------------------------------------
// Slides

BOOL CScreenShowWnd::HasShowFlag(int nIndex) const
{
    CPageFrame* pSlide = m_pDoc ? m_pDoc->GetSlide(nIndex) : nullptr;
    return pSlide && pSlide->GetOptionFlag();
}

WTransition* CScreenShowWnd::EntryTransition() const
{
    return m_pCurrentSlide ? m_pCurrentSlide->GetEntryTransition() : nullptr;
}

WTransition* CScreenShowWnd::ExitTransition() const
{
    return m_pCurrentSlide ? m_pCurrentSlide->GetExitTransition() : nullptr;
}

void CScreenShowWnd::SetUpSlide()
{
    m_pCurrentSlide = m_pDoc->GetSlide(m_nCurrentIndex);
    m_prevSlideTime = WTime();
    m_slideTime = WTime();
    m_pSlideEnd = m_pCurrentSlide ? m_pCurrentSlide->GetEndTime() : nullptr;
    m_bExitShown = 0;
    m_bImageShown = 0;
    m_bSlideBuildsText = m_pCurrentSlide && buildsText(m_pCurrentSlide);
    // A picture drawn ahead for another slide's transition is not this slide's.
    m_bPictureDrawn = 0;
    m_nPauseAhead = -1;
    m_bPenArmed = 0;
    m_bPlaying = 1;
    m_showTime = WTime();
    for (int i = 0; i < m_nCurrentIndex; ++i) {
        CPageFrame* pSlide = m_pDoc->GetSlide(i);
        if (pSlide && pSlide->GetEndTime())
            m_showTime = WTimeAdd(m_showTime, *pSlide->GetEndTime());
    }
    m_prevShowTime = m_showTime;
}

void CScreenShowWnd::GoToSlide(int nIndex, bool bLeaveAndAdvance)
{
    ClearStrokes();
    if (bLeaveAndAdvance) {
        NotifyMedia(MediaLeave);
        NotifyMedia(MediaAdvance);
    } else {
        NotifyMedia(MediaStop);
    }
    if (nIndex != m_nPreparedIndex)
        ForgetPreparedSlide();
    m_nPreparedIndex = -1;
    m_nCurrentIndex = nIndex;
    SetUpSlide();
    NotifyMedia(MediaStart);
    Resume();
    if (!bLeaveAndAdvance || !EntryTransition())
        InvalidateAll();
}

int CScreenShowWnd::FollowingSlide() const
{
    int j = m_nCurrentIndex + 1;
    while (j < m_nSlideCount && !HasShowFlag(j))
        ++j;
    return j < m_nSlideCount ? j : -1;
}

BOOL CScreenShowWnd::NextSlide()
{
    const int j = FollowingSlide();
    if (j < 0)
        return FALSE;
    GoToSlide(j, true);
    return TRUE;
}

BOOL CScreenShowWnd::PrepareNextSlide()
{
    if (!m_pDoc || !m_pCurrentSlide || !m_pDrawEnv)
        return FALSE;
    if (m_bTransitionPending)
        return PrepareTransitionPicture();
    if (m_bSingleSlide)
        return FALSE;
    int nNext = FollowingSlide();
    if (nNext < 0 && m_pSettings && m_pSettings->m_bLoopShow)
        nNext = 0;
    CPageFrame* pNext = nNext >= 0 ? m_pDoc->GetSlide(nNext) : nullptr;
    if (!pNext || nNext == m_nCurrentIndex || nNext == m_nPreparedIndex)
        return FALSE;
    ForgetPreparedSlide();
    m_bImageShown = 0;
    pNext->OnAnimEvent(CFrame::AnimEventPrepare, m_pDrawEnv);
    m_nPreparedIndex = nNext;
    return TRUE;
}

void CScreenShowWnd::ForgetPreparedSlide()
{
    const int nPrepared = m_nPreparedIndex;
    m_nPreparedIndex = -1;
    CPageFrame* pSlide = nPrepared >= 0 && m_pDoc ? m_pDoc->GetSlide(nPrepared) : nullptr;
    if (pSlide && pSlide != m_pCurrentSlide)
        pSlide->OnAnimEvent(CFrame::AnimEventEnd, m_pDrawEnv);
}

BOOL CScreenShowWnd::PreviousSlide()
{
    int j = m_nCurrentIndex - 1;
    while (j >= 0 && !HasShowFlag(j))
        --j;
    if (j < 0)
        return FALSE;
    GoToSlide(j, false);
    return TRUE;
}

void CScreenShowWnd::FirstSlide()
{
    GoToSlide(0, false);
}

void CScreenShowWnd::LastSlide()
{
    GoToSlide(m_nSlideCount - 1, false);
}

void CScreenShowWnd::RestartSlide()
{
    GoToSlide(m_nCurrentIndex, false);
}

void CScreenShowWnd::Advance()
{
    if (NextSlide())
        return;
    if (m_pSettings && m_pSettings->m_bLoopShow)
        FirstSlide();
    else
        EndShow();
}

int CScreenShowWnd::NotifyMedia(MediaEvent event)
{
    if (!m_pCurrentSlide)
        return 0;
    m_bImageShown = 0;
    // The event codes of the sound group (0 for none) and of the slide, and what the event
    // makes of the document's playing flag (-1 leaves it).
    static const int kCodes[][3] = {
        {CFrame::AnimEventStart, CFrame::AnimEventStart, 1}, {0, CFrame::AnimEventStop, 0},
        {CFrame::AnimEventStop, CFrame::AnimEventStop, 0},   {0, 3, 0},
        {0, 4, 1},                                          {0, CFrame::AnimEventEnd, -1},
    };
    if (kCodes[event][2] >= 0)
        m_pDoc->SetPlaying(kCodes[event][2]);
    int nResult = 1;
    if (m_bSoundDevicePresent && kCodes[event][0]) {
        if (CGroupFrame* pSounds = m_pDoc->GetSoundGroup()) {
            // Sounds have no pictures to build.
            m_pDrawEnv->m_nFlags &= ~CDrawEnv::BuildSnapshots;
            nResult &= pSounds->OnAnimEvent(kCodes[event][0], m_pDrawEnv);
            m_pDrawEnv->m_nFlags |= CDrawEnv::BuildSnapshots;
        }
    }
    nResult &= m_pCurrentSlide->OnAnimEvent(kCodes[event][1], m_pDrawEnv);
    return nResult & 1;
}

// ---------------------------------------------------------------------------------------------
// Images

void CScreenShowWnd::SetPageMapping(CRenderContext* pContext) const
{
    CPageFormat* pFormat = m_pDoc ? m_pDoc->GetSlideFormat() : nullptr;
    HDC hdc = pContext->GetDC();
    if (!pFormat || !hdc)
        return;
    const long long W = pFormat->GetPageWidth(), H = pFormat->GetPageHeight();
    const long long lx = std::max(1, GetDeviceCaps(hdc, LOGPIXELSX));
    const long long ly = std::max(1, GetDeviceCaps(hdc, LOGPIXELSY));
    const long long hr = GetDeviceCaps(hdc, HORZRES), vr = GetDeviceCaps(hdc, VERTRES);
    const long long sw = std::max(1LL, hr * 254000 / lx), sh = std::max(1LL, vr * 254000 / ly);
    const double rx = static_cast<double>(W) / sw, ry = static_cast<double>(H) / sh;
    const long long g = std::max(1LL, static_cast<long long>(std::min(rx, ry) * 254000));
    pContext->SetMapMode(MM_ANISOTROPIC);
    pContext->SetViewportExt(static_cast<int>(lx), static_cast<int>(ly));
    pContext->SetWindowExt(static_cast<int>(g), static_cast<int>(-g));
    pContext->SetWindowOrg(static_cast<int>(-(hr * g / (2 * lx))), static_cast<int>(vr * g / (2 * ly)));
}

void CScreenShowWnd::PrepareImages()
{
    FreeImages();
    m_bImageShown = 0;
    m_pScreenImage = newScreenBitmap(m_nScreenWidth, m_nScreenHeight);
    if (!m_pScreenImage)
        return;
    m_pRenderContext = new CRenderContext;
    if (!m_pRenderContext->CreateCompatible(nullptr)) {
        FreeImages();
        return;
    }
    m_hPreviousBitmap = SelectObject(m_pRenderContext->GetDC(), bitmapOf(m_pScreenImage));
    PatBlt(m_pRenderContext->GetDC(), 0, 0, m_nScreenWidth, m_nScreenHeight, WHITENESS);
    // The transition picture is made and written once before the show runs: made at the first
    // transition, its fresh memory cost that step several frames' time.
    if (!m_pTransitionPicture)
        m_pTransitionPicture = newScreenBitmap(m_nScreenWidth, m_nScreenHeight);
    if (HBITMAP hPicture = bitmapOf(m_pTransitionPicture)) {
        HDC hPictureDC = CreateCompatibleDC(m_pRenderContext->GetDC());
        DcSelect select(hPictureDC, hPicture);
        PatBlt(hPictureDC, 0, 0, m_nScreenWidth, m_nScreenHeight, WHITENESS);
    }
    SetPageMapping(m_pRenderContext);
    m_pDrawEnv = new CDrawEnv(m_pRenderContext);
    m_pDrawEnv->m_hOtherWnd = m_hWnd;
    m_pDrawEnv->m_nFlags &= ~kClearedForShow;
    // Frames play from snapshots with masks of their own, which their transitions draw
    // through step by step.
    m_pDrawEnv->m_nFlags |= CDrawEnv::ShowMode | CDrawEnv::DrawPageBackgrounds |
                            CDrawEnv::ApplyAnimationRecord | CDrawEnv::DrawThroughTransitions |
                            CDrawEnv::BuildSnapshots | CDrawEnv::MaskPass;
    if (m_bSoundDevicePresent)
        m_pDrawEnv->m_nFlags |= kSoundDevice;
}

void CScreenShowWnd::FreeImages()
{
    delete m_pDrawEnv;
    m_pDrawEnv = nullptr;
    if (m_pRenderContext) {
        if (m_hPreviousBitmap && m_pRenderContext->GetDC())
            SelectObject(m_pRenderContext->GetDC(), m_hPreviousBitmap);
        delete m_pRenderContext;
        m_pRenderContext = nullptr;
    }
    m_hPreviousBitmap = nullptr;
    releaseBitmap(m_pScreenImage);
}

void CScreenShowWnd::DrawSlide(CRenderContext* pContext, CDrawEnv* pEnv, const WTime& time,
                               const RECT& deviceClip)
{
    if (!m_pCurrentSlide || !pEnv)
        return;
    CPageFormat* pFormat = m_pDoc->GetSlideFormat();
    const LONG w = pFormat ? pFormat->GetPageWidth() : 0, h = pFormat ? pFormat->GetPageHeight() : 0;
    const WorldRect pageRect{-w / 2, h / 2, w / 2, -h / 2};
    const WorldRect clip = worldOf(pContext, deviceClip);
    pEnv->m_pClipRect = &clip;
    pEnv->m_pPageRect = &pageRect;
    pEnv->m_pTime = &time;
    m_pCurrentSlide->Draw(pEnv);
    pEnv->m_pClipRect = nullptr;
    pEnv->m_pPageRect = nullptr;
    pEnv->m_pTime = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The clock

void CScreenShowWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != m_nTimerId || !m_nTimerId || !m_pCurrentSlide)
        return;
    SetFocus();
    Tick();
}

void CScreenShowWnd::Tick()
{
    m_bImageShown = 0;
    if (m_bTransitionPending) {
        m_prevSlideTime = m_slideTime;
        m_slideTime = frameLater(m_slideTime);
        RunTransition();
        return;
    }
    const bool bAtStart = m_slideTime.GetTotalFrames() == 0 && m_slideTime.GetFraction() == 0.0;
    const bool bAtEnd = m_pSlideEnd && !m_slideTime.IsLess(*m_pSlideEnd) && !m_slideTime.IsGreater(*m_pSlideEnd);
    WTransition* pEntry = EntryTransition();
    WTransition* pExit = ExitTransition();
    if ((bAtStart && pEntry) || (bAtEnd && pExit)) {
        m_bEntryTransition = bAtStart && pEntry ? 1 : 0;
        m_pTransition = m_bEntryTransition ? pEntry : pExit;
        m_bTransitionPending = 1;
        m_transitionTime = m_slideTime;
        m_prevSlideTime = m_slideTime;
        if (m_bEntryTransition)
            m_slideTime = WTime();
        return;
    }
    m_prevSlideTime = m_slideTime;
    m_slideTime = frameLater(m_slideTime);
    m_prevShowTime = m_showTime;
    m_showTime = frameLater(m_showTime);
    if (m_pSlideEnd && m_slideTime.IsGreater(*m_pSlideEnd)) {
        if (m_bWaitAtSlideEnd) {
            m_slideTime.StepBack();
            m_bWaiting = 1;
            Pause(1);
            AnimationStep();
            return;
        }
        m_bWaiting = 0;
        m_bWaitAtSlideEnd = m_pSettings && m_pSettings->m_bAdvanceAutomatically == 0;
        if (m_bSingleSlide) {
            if (m_pSettings && m_pSettings->m_bLoopShow)
                RestartSlide();
            else
                EndShow();
        } else if (!NextSlide()) {
            if (m_pSettings && m_pSettings->m_bLoopShow)
                FirstSlide();
            else
                EndShow();
        }
        return;
    }
    AnimationStep();
}

void CScreenShowWnd::AnimationStep()
{
    if (!m_pDrawEnv || m_slideTime.GetTotalFrames() == m_prevSlideTime.GetTotalFrames())
        return;
    m_pDrawEnv->m_pFirstTime = &m_prevShowTime;
    m_pDrawEnv->m_pTime = &m_showTime;
    if (CGroupFrame* pSounds = m_pDoc->GetSoundGroup())
        pSounds->UpdateForTime(m_pDrawEnv);
    m_pDrawEnv->m_pFirstTime = &m_prevSlideTime;
    m_pDrawEnv->m_pTime = &m_slideTime;
    if (!m_pCurrentSlide->UpdateForTime(m_pDrawEnv)) {
        // A slide that cannot tell what its time step changed is drawn again whole.
        InvalidateAll();
    }
    m_pDrawEnv->m_pFirstTime = nullptr;
    m_pDrawEnv->m_pTime = nullptr;
}

BOOL CScreenShowWnd::DrawTransitionPicture()
{
    if (!m_pTransitionPicture)
        m_pTransitionPicture = newScreenBitmap(m_nScreenWidth, m_nScreenHeight);
    HBITMAP hPicture = bitmapOf(m_pTransitionPicture);
    CRenderContext picture;
    if (!hPicture || !picture.CreateCompatible(m_pRenderContext))
        return FALSE;
    DcSelect select(picture.GetDC(), hPicture);
    PatBlt(picture.GetDC(), 0, 0, m_nScreenWidth, m_nScreenHeight, WHITENESS);
    SetPageMapping(&picture);
    CDrawEnv env(&picture);
    env.m_nFlags = m_pDrawEnv->m_nFlags;
    // The slide meets the show here first: a text built piece by piece pauses the show
    // through this window before its first piece.
    env.m_hOtherWnd = m_hWnd;
    DrawSlide(&picture, &env, m_transitionTime, RECT{0, 0, m_nScreenWidth, m_nScreenHeight});
    return TRUE;
}

BOOL CScreenShowWnd::PrepareTransitionPicture()
{
    if (m_bPictureDrawn || !m_pTransition || !m_pRenderContext || !m_pScreenImage)
        return FALSE;
    m_bDrawingAhead = 1;
    m_bPictureDrawn = DrawTransitionPicture();
    m_bDrawingAhead = 0;
    return m_bPictureDrawn;
}

void CScreenShowWnd::RunTransition()
{
    if (!m_bTransitionPending || !m_pTransition || !m_pRenderContext || !m_pScreenImage) {
        m_bTransitionPending = 0;
        return;
    }
    WTime t, previous;
    const WTime& duration = m_pTransition->GetDuration();
    // Each run starts from a fresh mask: its first incremental step holds everything up to it.
    m_pTransition->ReleaseCache();
    m_bImageShown = 0;
    const RECT whole{0, 0, m_nScreenWidth, m_nScreenHeight};

    // The slide at the transition time, drawn once into the transition picture, unless the
    // time between frames drew it already.
    if (!m_bPictureDrawn && !DrawTransitionPicture()) {
        m_bTransitionPending = 0;
        return;
    }
    m_bPictureDrawn = 0;
    if (m_nPauseAhead >= 0) {
        const int bPenArmed = m_nPauseAhead;
        m_nPauseAhead = -1;
        Pause(bPenArmed);
    }
    HBITMAP hPicture = bitmapOf(m_pTransitionPicture);
    HDC hImage = m_pRenderContext->GetDC();
    HDC hPictureDC = CreateCompatibleDC(hImage);
    HDC hMaskDC = CreateCompatibleDC(hImage);
    {
        DcSelect selectPicture(hPictureDC, hPicture);
        while (t.IsLess(duration)) {
            if (t.GetTotalFrames() == 0 || m_pTransition->StepChanged(&previous, &t)) {
                // An exit is drawn whole on a white image at every step: its mask must hold
                // everything still shown, not only what changed since the step before.
                if (!m_bEntryTransition)
                    m_pTransition->ReleaseCache();
                if (WBitmapObject* pMask = m_pTransition->RenderMaskAt(&t, &whole)) {
                    SetFocus();
                    if (!m_bEntryTransition)
                        PatBlt(hImage, 0, 0, m_nScreenWidth, m_nScreenHeight, WHITENESS);
                    // D := D xor S, D := D and M, D := D xor S: the picture where the mask
                    // is black, the screen image where it is white.
                    {
                        DcSelect selectMask(hMaskDC, bitmapOf(pMask));
                        const COLORREF crText = SetTextColor(hImage, RGB(0, 0, 0));
                        const COLORREF crBack = SetBkColor(hImage, RGB(255, 255, 255));
                        BitBlt(hImage, 0, 0, m_nScreenWidth, m_nScreenHeight, hPictureDC, 0, 0, SRCINVERT);
                        BitBlt(hImage, 0, 0, m_nScreenWidth, m_nScreenHeight, hMaskDC, 0, 0, SRCAND);
                        BitBlt(hImage, 0, 0, m_nScreenWidth, m_nScreenHeight, hPictureDC, 0, 0, SRCINVERT);
                        SetTextColor(hImage, crText);
                        SetBkColor(hImage, crBack);
                    }
                    pMask->Release();
                    {
                        DcWindow window(m_hWnd);
                        BitBlt(window.dc(), 0, 0, m_nScreenWidth, m_nScreenHeight, hImage, 0, 0, SRCCOPY);
                    }
                    if (!m_bEntryTransition)
                        m_bExitShown = 1;
                    if (m_stepObserver)
                        m_stepObserver(m_pTransition->GetCurrentStep());
                }
            }
            previous = t;
            t = frameLater(t);
        }
    }
    DeleteDC(hPictureDC);
    DeleteDC(hMaskDC);
    m_bTransitionPending = 0;
    m_slideTime = frameLater(m_transitionTime);
    InvalidateAll();
}

// ---------------------------------------------------------------------------------------------
// Painting

void CScreenShowWnd::OnPaint()
{
    CPaintDC dc(this);
    if (!m_pCurrentSlide)
        return;
    const bool bAtStart = m_slideTime.GetTotalFrames() == 0 && m_slideTime.GetFraction() == 0.0;
    if (bAtStart && EntryTransition())
        return;
    if (m_bTransitionPending) {
        RunTransition();
        return;
    }
    RECT box = dc.m_ps.rcPaint;
    if (::IsRectEmpty(&box) || !m_pRenderContext || !m_pScreenImage)
        return;
    HDC hImage = m_pRenderContext->GetDC();
    // A repaint with nothing changed since the whole screen was composed (the window uncovered,
    // or painted again in the frame the show painted whole) copies that screen again.
    if (!m_bImageShown) {
        SetBrushOrgEx(hImage, box.left % 8, box.top % 8, nullptr);
        PatBlt(hImage, box.left, box.top, box.right - box.left, box.bottom - box.top, WHITENESS);
        {
            DcSave save(hImage);
            IntersectClipRect(hImage, box.left, box.top, box.right, box.bottom);
            // Once its exit transition has taken the slide away, the slide (its background
            // too) does not come back: the screen stays white until the next slide.
            if (!m_bExitShown)
                DrawSlide(m_pRenderContext, m_pDrawEnv, m_slideTime, box);
            for (const auto& pStroke : m_strokes)
                pStroke->Draw(hImage);
        }
        const RECT whole{0, 0, m_nScreenWidth, m_nScreenHeight};
        m_bImageShown = ::EqualRect(&box, &whole) && !m_bSlideBuildsText;
    }
    BitBlt(dc.GetSafeHdc(), box.left, box.top, box.right - box.left, box.bottom - box.top, hImage,
           box.left, box.top, SRCCOPY);
    if (!m_bPlaying)
        DrawCornerButton();
}

void CScreenShowWnd::DrawCornerButton()
{
    HBITMAP hButton = LoadBitmap(ResGetResourceInstance(), MAKEINTRESOURCE(IDB_CORNER_BUTTON));
    if (!hButton)
        return;
    DcWindow window(m_hWnd);
    HDC hMemory = CreateCompatibleDC(window.dc());
    {
        DcSelect select(hMemory, hButton);
        BitBlt(window.dc(), m_cornerRect.left, m_cornerRect.top, kCornerSize, kCornerSize, hMemory, 0, 0,
               SRCCOPY);
    }
    DeleteDC(hMemory);
    DeleteObject(hButton);
}

void CScreenShowWnd::ClearStrokes()
{
    m_bImageShown = 0;
    m_strokes.clear();
    m_pCurrentStroke.reset();
    m_bStrokesExist = 0;
}

// ---------------------------------------------------------------------------------------------
// Keys and mouse

void CScreenShowWnd::OnKeyUp(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    switch (nChar) {
    case VK_TAB:
        RestartSlide();
        break;
    case VK_RETURN: case VK_NEXT: case VK_RIGHT: case VK_DOWN:
        Advance();
        break;
    case VK_SPACE:
        if (!m_bPlaying && !m_bWaiting) {
            Resume();
            InvalidateRect(&m_cornerRect, FALSE);
        } else {
            Advance();
        }
        break;
    case VK_PAUSE: case VK_F2:
        if (m_bPlaying) {
            Pause(1);
            DrawCornerButton();
        } else {
            Resume();
            InvalidateRect(&m_cornerRect, FALSE);
        }
        break;
    case VK_PRIOR: case VK_LEFT: case VK_UP:
        PreviousSlide();
        break;
    case VK_HOME: case VK_F7:
        FirstSlide();
        break;
    case VK_END: case VK_F8:
        LastSlide();
        break;
    case VK_ESCAPE:
        EndShow();
        break;
    case VK_DELETE:
        ClearStrokes();
        InvalidateAll();
        break;
    default:
        break;
    }
}

void CScreenShowWnd::ShowPenMenu(CPoint point)
{
    CPoint screen = point;
    ClientToScreen(&screen);
    ::TrackPopupMenu(::GetSubMenu(m_menuBar.GetSafeHmenu(), 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON,
                     screen.x, screen.y, 0, m_hWnd, nullptr);
}

void CScreenShowWnd::OnLButtonDown(UINT /*nFlags*/, CPoint point)
{
    if (m_bPlaying) {
        Pause(1);
        DrawCornerButton();
    } else if (::PtInRect(&m_cornerRect, point)) {
        ShowPenMenu(point);
        return;
    }
    if (!m_bPenArmed)
        return;
    DrawCornerButton();
    SetCapture();
    if (m_hCurrentPen)
        DeleteObject(m_hCurrentPen);
    m_hCurrentPen = CreatePen(PS_SOLID, m_nPenWidth, m_crPenColor);
    m_bStrokesExist = 1;
    m_pCurrentStroke = std::make_unique<CPenStroke>(m_nPenWidth, m_crPenColor, point);
    m_lastPenPoint = point;
}

void CScreenShowWnd::OnMouseMove(UINT /*nFlags*/, CPoint point)
{
    if (::GetCapture() != m_hWnd || !m_pCurrentStroke)
        return;
    {
        DcWindow window(m_hWnd);
        DcSelect pen(window.dc(), m_hCurrentPen);
        MoveToEx(window.dc(), m_lastPenPoint.x, m_lastPenPoint.y, nullptr);
        LineTo(window.dc(), point.x, point.y);
    }
    m_lastPenPoint = point;
    m_pCurrentStroke->AddPoint(point);
}

void CScreenShowWnd::OnLButtonUp(UINT /*nFlags*/, CPoint point)
{
    if (!m_bPenArmed)
        return;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (m_hCurrentPen)
        DeleteObject(m_hCurrentPen);
    m_hCurrentPen = nullptr;
    if (m_pCurrentStroke) {
        m_pCurrentStroke->AddPoint(point);
        m_strokes.push_back(std::move(m_pCurrentStroke));
        m_bImageShown = 0;
    }
}

void CScreenShowWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnRButtonDown(nFlags, point);
}

void CScreenShowWnd::OnRButtonUp(UINT /*nFlags*/, CPoint point)
{
    if (::PtInRect(&m_cornerRect, point) && ::GetCapture() != m_hWnd) {
        if (m_bPlaying) {
            Pause(1);
            DrawCornerButton();
        }
        ShowPenMenu(point);
    } else if (m_bPlaying || m_bWaiting) {
        Advance();
    } else {
        Resume();
        InvalidateRect(&m_cornerRect, FALSE);
    }
}

void CScreenShowWnd::OnPenColor(UINT nID)
{
    m_crPenColor = menuColour(static_cast<int>(nID - ID_PEN_COLOR_FIRST));
    if (m_pDoc && m_pDoc->GetPreferences())
        m_pDoc->GetPreferences()->m_crPenColor = m_crPenColor;
}

void CScreenShowWnd::OnPenWidth(UINT nID)
{
    m_nPenWidth = kPenWidths[nID - ID_PEN_WIDTH_FIRST];
    if (m_pDoc && m_pDoc->GetPreferences())
        m_pDoc->GetPreferences()->m_nPenWidth = m_nPenWidth;
}

void PenMenuMeasureItem(LPMEASUREITEMSTRUCT lpMeasure)
{
    if (lpMeasure->CtlType != ODT_MENU)
        return;
    lpMeasure->itemWidth = kMenuCell;
    lpMeasure->itemHeight = kMenuCell;
}

void PenMenuDrawItem(LPDRAWITEMSTRUCT lpDraw)
{
    if (lpDraw->CtlType != ODT_MENU)
        return;
    HDC hdc = lpDraw->hDC;
    const RECT& r = lpDraw->rcItem;
    const UINT nID = lpDraw->itemID;
    const bool bSelected = (lpDraw->itemState & ODS_SELECTED) != 0;
    if (nID >= CScreenShowWnd::ID_PEN_COLOR_FIRST && nID <= CScreenShowWnd::ID_PEN_COLOR_LAST) {
        const COLORREF cr = menuColour(static_cast<int>(nID - CScreenShowWnd::ID_PEN_COLOR_FIRST));
        HBRUSH hFill = CreateSolidBrush(cr);
        if (lpDraw->itemAction & ODA_DRAWENTIRE)
            FillRect(hdc, &r, hFill);
        if (lpDraw->itemAction & (ODA_SELECT | ODA_DRAWENTIRE)) {
            const COLORREF crFrame = !bSelected ? cr : cr == RGB(128, 128, 128) ? RGB(0, 0, 0) : cr ^ 0xFFFFFF;
            HBRUSH hFrame = CreateSolidBrush(crFrame);
            FrameRect(hdc, &r, hFrame);
            DeleteObject(hFrame);
        }
        DeleteObject(hFill);
        return;
    }
    if (nID < CScreenShowWnd::ID_PEN_WIDTH_FIRST || nID > CScreenShowWnd::ID_PEN_WIDTH_LAST)
        return;
    if (lpDraw->itemAction & ODA_DRAWENTIRE) {
        FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        const int d = kPenWidths[nID - CScreenShowWnd::ID_PEN_WIDTH_FIRST];
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        DcSelect brush(hdc, GetStockObject(BLACK_BRUSH));
        DcSelect pen(hdc, GetStockObject(BLACK_PEN));
        Ellipse(hdc, cx - d / 2, cy - d / 2, cx - d / 2 + d, cy - d / 2 + d);
        if (bSelected)
            InvertRect(hdc, &r);
    } else if (lpDraw->itemAction & ODA_SELECT) {
        InvertRect(hdc, &r);
    }
}

void CScreenShowWnd::OnMeasureItem(int /*nIDCtl*/, LPMEASUREITEMSTRUCT lpMeasure) { PenMenuMeasureItem(lpMeasure); }

void CScreenShowWnd::OnDrawItem(int /*nIDCtl*/, LPDRAWITEMSTRUCT lpDraw) { PenMenuDrawItem(lpDraw); }

// ---------------------------------------------------------------------------------------------
// Closing

void CScreenShowWnd::OnClose()
{
    StopTimer();
    NotifyMedia(MediaStop);
    CWnd::OnClose();
}

void CScreenShowWnd::OnDestroy()
{
    StopTimer();
    CWnd::OnDestroy();
}
