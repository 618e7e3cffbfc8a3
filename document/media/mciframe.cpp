#include "document/media/mciframe.h"

#include "document/preferences.h"
#include "document/showdoc.h"
#include "foundation/res.h"
#include "foundation/scaleddc.h"
#include "foundation/wtime.h"
#include "graphics/affinematrix.h"
#include "objects/drawenv.h"
#include "objects/media/medianame.h"
#include "objects/media/mediaplayer.h"
#include "objects/rendercontext.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/gdi/text.h"
#include "platform/system/files.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_SERIAL(WMCIFrame, CFrame, VERSIONABLE_SCHEMA | 1)

namespace {

// World units per inch at the mapping of the clip's placement.
constexpr int kWorldPerInch = 254000;

// While alive, the render context maps world units around the device's centre: the window
// extent (254000, -254000), the viewport origin at half the device's size, the window origin
// at 0; the viewport extent stays. The former mapping comes back at the end.
class PlacementMapping {
public:
    explicit PlacementMapping(CRenderContext* pContext) : m_pContext(pContext)
    {
        m_oldExt = pContext->GetWindowExt();
        m_oldViewportOrg = pContext->GetViewportOrg();
        m_oldWindowOrg = pContext->GetWindowOrg();
        const HDC hdc = pContext->GetDC();
        pContext->SetWindowExt(kWorldPerInch, -kWorldPerInch);
        pContext->SetViewportOrg(GetDeviceCaps(hdc, HORZRES) / 2, GetDeviceCaps(hdc, VERTRES) / 2);
        pContext->SetWindowOrg(0, 0);
    }
    ~PlacementMapping()
    {
        m_pContext->SetWindowOrg(m_oldWindowOrg.x, m_oldWindowOrg.y);
        m_pContext->SetViewportOrg(m_oldViewportOrg.x, m_oldViewportOrg.y);
        m_pContext->SetWindowExt(m_oldExt.cx, m_oldExt.cy);
    }
    PlacementMapping(const PlacementMapping&) = delete;
    PlacementMapping& operator=(const PlacementMapping&) = delete;

private:
    CRenderContext* m_pContext;
    SIZE m_oldExt;
    POINT m_oldViewportOrg;
    POINT m_oldWindowOrg;
};

RECT toRect(const WorldRect& r)
{
    return RECT{r.left, r.top, r.right, r.bottom};
}

bool sameTime(const WTime& a, const WTime& b)
{
    return a.GetHours() == b.GetHours() && a.GetMinutes() == b.GetMinutes() && a.GetSeconds() == b.GetSeconds() &&
           a.GetFraction() == b.GetFraction();
}

} // namespace

WMCIFrame::WMCIFrame(const CString& fileName)
{
    if (!MciAddFileName(fileName))
        return;
    m_bListed = 1;
    m_strFileName = fileName;
    m_strFileName.MakeLower();
    if (m_strFileName.Find(ResLoadString(IdsPlayableClip)) < 0)
        return;
    m_pPlayer = new WMCIWindowPlayer;
    m_pPlayer->SetFileName(m_strFileName);
    SetName(MciBareFileName(m_strFileName));
    RECT natural{};
    m_pPlayer->Probe(&natural);
    // The clip's natural size in pixels of the screen, from the page's origin, so that the
    // frame has its size before it is first drawn; its window follows at the next drawing.
    HDC hScreen = GetDC(nullptr);
    const int nPixelsX = std::max(1, GetDeviceCaps(hScreen, LOGPIXELSX));
    const int nPixelsY = std::max(1, GetDeviceCaps(hScreen, LOGPIXELSY));
    ReleaseDC(nullptr, hScreen);
    const WorldRect rect{0, 0, MulDiv(natural.right - natural.left, kWorldPerInch, nPixelsX),
                         -MulDiv(natural.bottom - natural.top, kWorldPerInch, nPixelsY)};
    CFrame::SetRectAtTime(&rect, nullptr);
    m_bPlacementPending = 1;
    // The clip counts its own frames, a video its pictures; the end time counts the program's.
    const DWORD nSpeed = m_pPlayer->GetProbedSpeed();
    const unsigned long long nLength = m_pPlayer->GetLength();
    const unsigned long long nFrames =
        nSpeed ? (nLength * static_cast<unsigned long long>(WTime::GetFrameRate()) * 1000 + nSpeed / 2) / nSpeed : nLength;
    const WTime end(0, 0, 0, static_cast<LONG>(std::min<unsigned long long>(nFrames, 0x7FFFFFFF)));
    SetEndTime(&end);
}

WMCIFrame::WMCIFrame(const WMCIFrame& other)
    : CFrame(other), m_pPlayer(other.m_pPlayer), m_strFileName(other.m_strFileName),
      m_bPlacementPending(other.m_bPlacementPending)
{
    if (m_pPlayer)
        AddReference(m_pPlayer);
}

WMCIFrame::~WMCIFrame()
{
    OnRemoving();
    if (m_pPlayer) {
        // A copy going away leaves the clip of the frames still sharing the player alone.
        if (m_pPlayer->m_nRefCount == 1) {
            m_pPlayer->Stop();
            m_pPlayer->Close();
        }
        m_pPlayer->Release();
    }
}

// ---------------------------------------------------------------------------------------------
// Stored form

CString WMCIFrame::clipForRunTimeShow(CArchive& ar) const
{
    const CString bare = MciBareFileName(m_strFileName);
    char target[MAX_PATH] = {};
    if (!GetFullPathName(bare, sizeof target, target, nullptr))
        AfxThrowArchiveException(CArchiveException::generic);
    if (m_strFileName.CompareNoCase(target) == 0)
        return target;
    if (CopyFile(m_strFileName, target, FALSE))
        return target;
    // The clip may lie beside the presentation instead of at its recorded path.
    CDocument* pDocument = ar.m_pDocument;
    const CString docPath = pDocument ? pDocument->GetPathName() : CString();
    const CString source = docPath.Left(docPath.GetLength() - MciBareFileName(docPath).GetLength()) + bare;
    if (source.CompareNoCase(target) != 0 && !CopyFile(source, target, FALSE))
        AfxThrowArchiveException(CArchiveException::generic);
    return target;
}

void WMCIFrame::Serialize(CArchive& ar)
{
    {
        SerializingScope serializing(this);
        if (ar.IsStoring()) {
            const auto* pDoc = dynamic_cast<CShowDoc*>(ar.m_pDocument);
            const CPreferences* pSettings = pDoc ? pDoc->GetPreferences() : nullptr;
            if (CShowDoc::IsRunTimeArchive(ar) && pSettings && pSettings->m_bEmbedMedia)
                ar << clipForRunTimeShow(ar);
            else
                ar << m_strFileName;
        } else {
            ar >> m_strFileName;
            if (m_pPlayer)
                m_pPlayer->Release();
            m_pPlayer = new WMCIWindowPlayer;
            m_pPlayer->SetFileName(m_strFileName);
            m_pPlayer->Probe(nullptr);
            m_bPlacementPending = 1;
        }
    }
    CFrame::Serialize(ar);
}

// ---------------------------------------------------------------------------------------------
// Frame operations

void WMCIFrame::OnNotifyWithData(WObject*, int nPhase, int, void* pData)
{
    if (pData && nPhase == PhaseAfter && m_nNotify)
        NotifyObservers(PhaseAfter, ChangeFrameAttribute, this);
}

int WMCIFrame::OnRemoving()
{
    CString name = m_strFileName;
    if (m_bListed)
        MciRemoveFileName(name);
    m_bListed = 0;
    return 1;
}

int WMCIFrame::OnInserted()
{
    if (!m_bListed && !m_strFileName.IsEmpty())
        m_bListed = MciAddFileName(m_strFileName);
    return 1;
}

int WMCIFrame::SetRectAtTime(const WorldRect* pRect, const WTime*)
{
    if (!pRect)
        return 0;
    const WorldRect current = RectAt(nullptr);
    if (pRect->right - pRect->left != current.right - current.left ||
        pRect->bottom - pRect->top != current.bottom - current.top)
        return 0;
    CFrame::SetRectAtTime(pRect, nullptr);
    m_bPlacementPending = 1;
    return 1;
}

int WMCIFrame::Transform(const WAffineMatrix* pMatrix, const WTime*)
{
    if (!pMatrix)
        return 0;
    const WorldRect current = RectAt(nullptr);
    POINT corner{current.left, current.top};
    pMatrix->TransformPoints(&corner, 1);
    const WorldRect moved{corner.x, corner.y, corner.x + current.right - current.left,
        corner.y + current.bottom - current.top};
    CFrame::SetRectAtTime(&moved, nullptr);
    m_bPlacementPending = 1;
    return 1;
}

void WMCIFrame::placeOnDevice(CDrawEnv* pEnv)
{
    CRenderContext* pContext = pEnv->m_pRenderContext;
    PlacementMapping mapping(pContext);
    m_bPlacementPending = 0;
    RECT device = toRect(RectAt(nullptr));
    pContext->LPtoDPRect(&device);
    m_pPlayer->SetWindowRect(device);
}

int WMCIFrame::Draw(CDrawEnv* pEnv)
{
    if (!pEnv)
        return 1;
    if (pEnv->m_pTime && !IsTimeWithin(pEnv->m_pTime))
        return 1;
    if (m_pPlayer && m_bPlacementPending && pEnv->m_pRenderContext &&
        pEnv->m_pRenderContext->GetDC())
        placeOnDevice(pEnv);
    if (m_pPlayer && (m_pPlayer->IsPlaying() || pEnv->m_hOtherWnd)) {
        m_pPlayer->Realize();
        return 1;
    }
    ScaledDC* pSdc = pEnv->m_pRenderContext ? pEnv->m_pRenderContext->GetScaledDC() : nullptr;
    if (!pSdc)
        return 1;
    const WorldRect rect = RectAt(nullptr);
    if (m_pPlayer && drawStill(pSdc, rect))
        return 1;
    // A clip without a picture (a sound, a sequence, a file that cannot be read) shows a box
    // labelled with the clip's file name, kept inside the box.
    SdcRectangle(pSdc, rect.left, rect.top, rect.right, rect.bottom);
    const CString label = MciBareFileName(m_strFileName);
    const RECT box{rect.left, rect.top, rect.right, rect.bottom};
    SdcExtTextOut(pSdc, rect.left + 5, rect.top - 5, ETO_CLIPPED, &box, label, static_cast<UINT>(label.GetLength()),
                  nullptr);
    return 1;
}

// The clip's first picture over the frame rectangle; FALSE when the clip has none.
BOOL WMCIFrame::drawStill(ScaledDC* pSdc, const WorldRect& rect)
{
    SIZE size{};
    const std::vector<BYTE>* pStill = m_pPlayer->GetStill(&size);
    if (!pStill)
        return FALSE;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SdcStretchDIBits(pSdc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0, size.cx, size.cy,
                     pStill->data(), &info, DIB_RGB_COLORS, SRCCOPY);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Playback

int WMCIFrame::UpdateForTime(CDrawEnv* pEnv)
{
    if (!m_pPlayer || !pEnv || !pEnv->m_pFirstTime)
        return 1;
    const WTime& before = *pEnv->m_pFirstTime;
    if (sameTime(before, *GetStartTime())) {
        if (m_bFullScreen && !MciFullScreenFlag()) {
            MciFullScreenFlag() = 1;
            m_pPlayer->SetFullScreen(1);
        }
        m_pPlayer->Play();
    } else if (sameTime(before, *GetEndTime())) {
        if (m_bFullScreen && MciFullScreenFlag()) {
            MciFullScreenFlag() = 0;
            m_pPlayer->SetFullScreen(0);
        }
        m_pPlayer->Stop();
        m_pPlayer->Close();
        const HWND hWnd = pEnv->GetWindow();
        if (hWnd && pEnv->m_pRenderContext) {
            RECT device = pEnv->ToDevice(RectAt(nullptr));
            InvalidateRect(hWnd, &device, FALSE);
        }
    }
    return 1;
}

int WMCIFrame::OnAnimEvent(int nEvent, CDrawEnv* pEnv)
{
    switch (nEvent) {
    case AnimEventStart:
        if (m_pPlayer)
            m_pPlayer->Open(m_strFileName, pEnv);
        m_nNotify = 0;
        break;
    case AnimEventStop:
        if (m_pPlayer) {
            m_pPlayer->Stop();
            m_pPlayer->Close();
        }
        m_nNotify = 1;
        break;
    case AnimEventPause:
        if (m_pPlayer)
            m_pPlayer->Pause();
        m_nNotify = 1;
        break;
    case AnimEventResume:
        if (m_pPlayer) {
            if (!m_bPlacementPending)
                m_pPlayer->Play();
            else
                Draw(pEnv);
        }
        m_nNotify = 1;
        break;
    default:
        break;
    }
    return 1;
}
