#include "dialogs/directionmenu.h"

#include "dialogs/directionpictures.h"
#include "document/anim/transition.h"
#include "platform/framework/app.h"
#include "platform/framework/devicecontext.h"
#include "platform/gdi/dcscope.h"
#include "platform/window/resload.h"

#include <array>

namespace {

// The direction sets as one run: the set number, its directions (separators -2), then -1.
constexpr int kSets[] = {
    257, 0, 1, 2, 3, -2, 4, 5, 6, 7, -2, 16, -1,
    258, 0, 2, -2, 16, -1,
    259, 0, 2, -2, 1, 3, -2, 16, -1,
    260, 8, 9, -2, 16, -1,
};
// The look-up scans this many entries for the set number.
constexpr int kScanned = 34;

std::array<CString, TransDirCount>& names()
{
    static std::array<CString, TransDirCount> table;
    return table;
}

void reloadNames()
{
    for (int d = 0; d < TransDirCount; ++d)
        AfxLoadString(d < TransDirCount - 1 ? CDirectionMenu::IDS_FIRST_NAME + d : CDirectionMenu::IDS_NONE, names()[d]);
}

} // namespace

std::vector<int> CDirectionMenu::DirectionSet(int nSet)
{
    std::vector<int> entries;
    constexpr int nSize = static_cast<int>(sizeof kSets / sizeof kSets[0]);
    for (int i = 0; i < kScanned && i < nSize; ++i) {
        if (kSets[i] != nSet)
            continue;
        for (int j = i + 1; j < nSize && kSets[j] != SetEnd; ++j)
            entries.push_back(kSets[j]);
        break;
    }
    return entries;
}

CString CDirectionMenu::DirectionName(int nDirection)
{
    return nDirection >= 0 && nDirection < TransDirCount ? names()[nDirection] : CString();
}

BOOL CDirectionMenu::Build(int nTransitionType, int nKind)
{
    reloadNames();
    for (int d = 0; d < TransDirCount; ++d) {
        m_pictures[d].DeleteObject();
        HBITMAP hPicture = DirLoadPicture(DirTransitionPicture(d, nKind));
        if (!hPicture)
            return FALSE;
        m_pictures[d].Attach(hPicture);
    }
    if (!CreatePopupMenu())
        return FALSE;
    for (int nEntry : DirectionSet(WTransition::GetEffectFlags(nTransitionType))) {
        if (nEntry == SetSeparator)
            AppendMenu(MF_SEPARATOR);
        else
            AppendMenu(MF_OWNERDRAW, ID_FIRST_DIRECTION + nEntry, reinterpret_cast<LPCSTR>(static_cast<INT_PTR>(nEntry)));
    }
    return TRUE;
}

void CDirectionMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    BITMAP bm{};
    if (m_pictures[0].GetSafeHandle())
        m_pictures[0].GetBitmap(&bm);
    lpMIS->itemWidth = static_cast<UINT>(bm.bmWidth + 100);
    lpMIS->itemHeight = static_cast<UINT>(bm.bmHeight);
}

void CDirectionMenu::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    const int nDirection = static_cast<int>(lpDIS->itemData);
    HDC hdc = lpDIS->hDC;
    const RECT rc = lpDIS->rcItem;
    if (lpDIS->itemAction & ODA_DRAWENTIRE) {
        HBRUSH hBackground = ::CreateSolidBrush(::GetSysColor(COLOR_MENU));
        ::FillRect(hdc, &rc, hBackground);
        ::DeleteObject(hBackground);
        const int nCheckWidth = LOWORD(::GetMenuCheckMarkDimensions());
        if (nDirection >= 0 && nDirection < TransDirCount && m_pictures[nDirection].GetSafeHandle()) {
            BITMAP bm{};
            m_pictures[nDirection].GetBitmap(&bm);
            CDC memDC;
            if (memDC.CreateCompatibleDC(nullptr)) {
                DcSelect selected(memDC.GetSafeHdc(), m_pictures[nDirection].GetSafeHandle());
                ::BitBlt(hdc, rc.left + nCheckWidth, rc.top, bm.bmWidth, bm.bmHeight, memDC.GetSafeHdc(), 0, 0, SRCCOPY);
            }
            RECT text{rc.left + nCheckWidth + bm.bmWidth + bm.bmWidth / 4, rc.top, rc.right, rc.bottom};
            const CString strName = DirectionName(nDirection);
            ::SetBkMode(hdc, TRANSPARENT);
            ::SetTextColor(hdc, ::GetSysColor(COLOR_MENUTEXT));
            ::DrawText(hdc, strName, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
        if (lpDIS->itemState & ODS_CHECKED) {
            if (HBITMAP hCheck = ::LoadBitmap(nullptr, MAKEINTRESOURCE(OBM_CHECK))) {
                BITMAP bm{};
                ::GetObject(hCheck, sizeof bm, &bm);
                CDC memDC;
                if (memDC.CreateCompatibleDC(nullptr)) {
                    DcSelect selected(memDC.GetSafeHdc(), hCheck);
                    ::BitBlt(hdc, rc.left, rc.top + (rc.bottom - rc.top - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight,
                             memDC.GetSafeHdc(), 0, 0, SRCCOPY);
                }
                ::DeleteObject(hCheck);
            }
        }
        if (lpDIS->itemState & ODS_SELECTED)
            ::InvertRect(hdc, &rc);
        if (lpDIS->itemState & ODS_FOCUS)
            ::DrawFocusRect(hdc, &rc);
        return;
    }
    if (lpDIS->itemAction & ODA_SELECT)
        ::InvertRect(hdc, &rc);
    if (lpDIS->itemAction & ODA_FOCUS)
        ::DrawFocusRect(hdc, &rc);
}
