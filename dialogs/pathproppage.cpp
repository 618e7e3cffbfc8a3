#include "dialogs/pathproppage.h"

#include "dialogs/objectsheet.h"
#include "document/anim/animactor.h"
#include "document/frameselection.h"
#include "document/pageformat.h"
#include "document/showdoc.h"
#include "foundation/wtime.h"
#include "platform/framework/app.h"
#include "platform/framework/ddx.h"
#include "platform/framework/msgmap.h"
#include "platform/system/resource.h"
#include "views/showview.h"

#include <cmath>
#include <cstring>

IMPLEMENT_DYNCREATE(CPathPropPage, CFrameObjectPropPage)

BEGIN_MESSAGE_MAP(CPathPropPage, CFrameObjectPropPage)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The 16-bit values of an RCDATA resource of the resource library; empty when it is missing.
std::vector<short> readShorts(LONG nId)
{
    std::vector<short> values;
    HMODULE hModule = AfxGetResourceHandle();
    HRSRC hResource = ::FindResource(hModule, MAKEINTRESOURCE(nId), RT_RCDATA);
    if (!hResource)
        return values;
    HGLOBAL hData = ::LoadResource(hModule, hResource);
    const auto* pBytes = static_cast<const unsigned char*>(hData ? ::LockResource(hData) : nullptr);
    if (!pBytes)
        return values;
    const DWORD nSize = ::SizeofResource(hModule, hResource);
    for (DWORD i = 0; i + 1 < nSize; i += 2)
        values.push_back(static_cast<short>(pBytes[i] | (pBytes[i + 1] << 8)));
    return values;
}

// Whole seconds of a time (its fraction ignored); 0 for none.
LONG wholeSeconds(const WTime* pTime)
{
    return pTime ? pTime->GetTotalSeconds() : 0;
}

LONG itemData(HWND hList, int nIndex)
{
    return static_cast<LONG>(::SendMessage(hList, LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
}

// The animation a frame's path is written into: a copy of its own, so that the change can be
// undone to the animation as it was, or a new actor.
WAnimObject* writableAnimation(CFrame* pFrame)
{
    WAnimObject* pOwn = pFrame->GetAnimObject();
    WAnimObject* pAnimation = pOwn ? pOwn->Clone() : new WAnimActor(pFrame);
    pAnimation->SetFrame(pFrame);
    return pAnimation;
}

} // namespace

std::vector<LONG> CPathPropPage::ReadPathList()
{
    std::vector<LONG> ids;
    for (short nValue : readShorts(IDR_PATH_LIST)) {
        if (nValue == kListEnd)
            break;
        ids.push_back(static_cast<unsigned short>(nValue));
    }
    return ids;
}

BOOL CPathPropPage::ReadPathShape(LONG nPathId, std::vector<ShapePoint>* pPoints)
{
    pPoints->clear();
    if (nPathId <= 0 || nPathId == IDS_CUSTOM_PATH || nPathId == IDS_NO_PATH)
        return FALSE;
    const std::vector<short> values = readShorts(nPathId);
    if (values.empty())
        return FALSE;
    // Whole records only; a shape without its end record ends with its data.
    for (size_t i = 0; i + 5 <= values.size() && values[i] != kListEnd; i += 5)
        pPoints->push_back(ShapePoint{values[i], values[i + 1], values[i + 2], values[i + 3], values[i + 4]});
    return TRUE;
}

CPathPropPage::CPathPropPage(CShowView* pView) : CFrameObjectPropPage(pView, IDD, 0) {}

CPathPropPage::~CPathPropPage()
{
    if (m_pSavedAnimation)
        m_pSavedAnimation->Release();
}

void CPathPropPage::OnDestroy()
{
    // Nothing of the presentation is held once the page's window, and with it perhaps the
    // presentation's last view, is gone.
    if (m_pSavedAnimation)
        m_pSavedAnimation->Release();
    m_pSavedAnimation = nullptr;
    CFrameObjectPropPage::OnDestroy();
}

void CPathPropPage::DoDataExchange(CDataExchange* pDX)
{
    CFrameObjectPropPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PREVIEW, m_bPlayPreview);
}

BOOL CPathPropPage::OnInitDialog()
{
    CFrameObjectPropPage::OnInitDialog();
    ReplacePreviewCopies(nullptr);
    HWND hList = ::GetDlgItem(m_hWnd, IDC_PATHS);
    const std::vector<LONG> ids = ReadPathList();
    if (!ids.empty()) {
        auto add = [&](LONG nId, LONG nData) {
            CString strName;
            AfxLoadString(static_cast<UINT>(nId), strName);
            const LRESULT nIndex = ::SendMessage(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strName)));
            if (nIndex >= 0)
                ::SendMessage(hList, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), nData);
        };
        add(IDS_NO_PATH, 0);
        for (LONG nId : ids)
            add(nId, nId);
    }
    saveAnimation();
    showPath();
    SetModified(FALSE);
    return TRUE;
}

void CPathPropPage::saveAnimation()
{
    if (m_pSavedAnimation)
        m_pSavedAnimation->Release();
    m_pSavedAnimation = nullptr;
    if (CFrame* pFirst = m_pSelection->GetChildCount() > 0 ? m_pSelection->GetChildAt(0) : nullptr)
        m_pSavedAnimation = writableAnimation(pFirst);
}

void CPathPropPage::removeCustomEntry()
{
    HWND hList = ::GetDlgItem(m_hWnd, IDC_PATHS);
    const int nCount = static_cast<int>(::SendMessage(hList, LB_GETCOUNT, 0, 0));
    for (int i = nCount - 1; i >= 0; --i)
        if (itemData(hList, i) == IDS_CUSTOM_PATH)
            ::SendMessage(hList, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
}

void CPathPropPage::showPath()
{
    removeCustomEntry();
    HWND hList = ::GetDlgItem(m_hWnd, IDC_PATHS);
    const int nFrames = m_pSelection->GetChildCount();
    if (nFrames == 0)
        return;
    LONG nCommon = -1;
    for (int i = 0; i < nFrames; ++i) {
        const WAnimObject* pAnimation = m_pSelection->GetChildAt(i)->GetAnimObject();
        const LONG nId = pAnimation ? pAnimation->GetPathShapeId() : IDS_NO_PATH;
        if (i > 0 && nId != nCommon) {
            ::SendMessage(hList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            return;
        }
        nCommon = nId;
    }
    int nSelect = -1;
    if (nCommon != 0 && nCommon != IDS_CUSTOM_PATH) {
        const LONG nData = nCommon == IDS_NO_PATH ? 0 : nCommon;
        const int nCount = static_cast<int>(::SendMessage(hList, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < nCount && nSelect < 0; ++i)
            if (itemData(hList, i) == nData)
                nSelect = i;
    } else if (nFrames == 1) {
        // A path made by other means: the custom entry, for this one frame.
        CString strName;
        AfxLoadString(IDS_CUSTOM_PATH, strName);
        nSelect = static_cast<int>(::SendMessage(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strName))));
        if (nSelect >= 0)
            ::SendMessage(hList, LB_SETITEMDATA, static_cast<WPARAM>(nSelect), IDS_CUSTOM_PATH);
    }
    ::SendMessage(hList, LB_SETCURSEL, static_cast<WPARAM>(nSelect), 0);
}

void CPathPropPage::writeFrame(CFrame* pFrame, LONG nPathId, BOOL bCustom, BOOL bNoUndo)
{
    if (bCustom) {
        WAnimObject* pOwn = pFrame->GetAnimObject();
        if (!m_pSavedAnimation || (pOwn && pOwn->IsEqual(*m_pSavedAnimation)))
            return;
        WAnimObject* pSaved = m_pSavedAnimation->Clone();
        pSaved->SetFrame(pFrame);
        pFrame->SetAnimObject(pSaved, bNoUndo);
        pSaved->Release();
        return;
    }
    std::vector<ShapePoint> points;
    if (!ReadPathShape(nPathId, &points)) {
        // No path: an animated frame loses its keys.
        if (!pFrame->GetAnimObject())
            return;
        WAnimObject* pAnimation = writableAnimation(pFrame);
        pAnimation->ClearKeys();
        pAnimation->SetPathShapeId(IDS_NO_PATH);
        pFrame->SetAnimObject(pAnimation, bNoUndo);
        pAnimation->Release();
        return;
    }
    SIZE page{0, 0};
    if (CPageFormat* pFormat = m_pDoc ? m_pDoc->GetSlideFormat() : nullptr)
        pFormat->GetPageSize(&page);
    WAnimObject* pAnimation = writableAnimation(pFrame);
    pAnimation->ClearKeys();
    pAnimation->SetPathShapeId(nPathId);
    pFrame->SetAnimObject(pAnimation, bNoUndo);
    pAnimation->Release();
    WorldRect rc{};
    pFrame->GetBaseRect(&rc, nullptr);
    const LONG nWidth = rc.right - rc.left;
    const LONG nHeight = std::labs(rc.bottom - rc.top);
    const LONG nStart = wholeSeconds(pFrame->GetStartTime());
    const LONG nSpan = wholeSeconds(pFrame->GetEndTime()) - nStart;
    for (const ShapePoint& point : points) {
        WTime time;
        time.SetSeconds(nStart + nSpan * point.time / 100);
        const LONG nX = static_cast<LONG>(std::floor(page.cx * point.x * 0.01)) - page.cx / 2 - rc.left;
        const LONG nY = page.cy / 2 - static_cast<LONG>(std::floor(page.cy * point.y * 0.01)) - rc.top;
        pAnimation->SetOffsetKey(AnimPair{nX, nY}, time);
        const LONG nScaledWidth = static_cast<LONG>(std::floor(nWidth * point.width * 0.01));
        const LONG nScaledHeight = static_cast<LONG>(std::floor(nHeight * point.height * 0.01));
        if ((nScaledWidth != nWidth || nScaledHeight != nHeight) && nWidth > 0 && nHeight > 0)
            pAnimation->SetScaleKey(
                AnimPair{static_cast<LONG>(std::floor(static_cast<double>(nScaledWidth) / nWidth * WAnimObject::kFullScale)),
                         static_cast<LONG>(std::floor(static_cast<double>(nScaledHeight) / nHeight * WAnimObject::kFullScale))},
                time);
    }
}

void CPathPropPage::writePath(BOOL bPreview)
{
    HWND hList = ::GetDlgItem(m_hWnd, IDC_PATHS);
    const LRESULT nSel = ::SendMessage(hList, LB_GETCURSEL, 0, 0);
    if (nSel == LB_ERR)
        return;
    const LONG nPathId = itemData(hList, static_cast<int>(nSel));
    ReplacePreviewCopies(nullptr);
    CFrameSelection* pTarget = m_pSelection;
    if (bPreview) {
        ReplacePreviewCopies(MakePreviewCopies(m_pSelection, m_pCurrentPage));
        pTarget = GetPreviewCopies();
    }
    if (!pTarget || pTarget->GetChildCount() == 0)
        return;
    if (!bPreview) {
        StopPreview();
        m_bPlayPreview = FALSE;
        UpdateData(FALSE);
    }
    for (int i = 0; i < pTarget->GetChildCount(); ++i)
        writeFrame(pTarget->GetChildAt(i), nPathId, nPathId == IDS_CUSTOM_PATH, bPreview);
    SetPreviewFrame(pTarget);
    if (CShowView* pView = CObjectSheet::GetActiveView())
        pView->Invalidate(FALSE);
    if (!bPreview)
        removeCustomEntry();
}

void CPathPropPage::onPreview()
{
    UpdateData(TRUE);
    StopPreview();
    if (!m_bPlayPreview)
        return;
    writePath(TRUE);
    PlayPreview(PlayMotion);
}

BOOL CPathPropPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int nId = LOWORD(wParam);
    const WORD nCode = HIWORD(wParam);
    if (nId == IDC_PATHS && nCode == LBN_SELCHANGE) {
        SetModified(TRUE);
        if (::IsDlgButtonChecked(m_hWnd, IDC_PREVIEW) == BST_CHECKED)
            onPreview();
        return TRUE;
    }
    if (nId == IDC_PREVIEW && nCode == BN_CLICKED) {
        onPreview();
        return TRUE;
    }
    return CFrameObjectPropPage::OnCommand(wParam, lParam);
}

void CPathPropPage::Apply()
{
    if (!IsModified() || !m_hWnd)
        return;
    writePath(FALSE);
    SetModified(FALSE);
}

void CPathPropPage::RefreshFromSelection(BOOL bForced)
{
    CFrameObjectPropPage::RefreshFromSelection(bForced);
    if (!TakeViewSelection(bForced))
        return;
    // The custom entry stands for the frame now edited, not the one edited before.
    saveAnimation();
    showPath();
    SetPreviewFrame(m_pSelection);
    onPreview();
    SetModified(FALSE);
}
