// The picture combo of the fit-text dialog.
#include "graphics/bitmapcombo.h"

#include "platform/framework/app.h"
#include "platform/framework/gdiobjects.h"
#include "platform/gdi/gdi.h"
#include "platform/window/resload.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(WBitmapCombo, CComboBox)

namespace {

void frameRect(HDC hDC, const RECT& rect, COLORREF colour)
{
    HBRUSH hBrush = ::CreateSolidBrush(colour);
    ::FrameRect(hDC, &rect, hBrush);
    ::DeleteObject(hBrush);
}

int bitmapHeight(const CBitmap* pBitmap)
{
    BITMAP info{};
    return pBitmap && pBitmap->GetBitmap(&info) ? info.bmHeight : 0;
}

} // namespace

WBitmapCombo::~WBitmapCombo()
{
    // Items still in a list that outlives this object lose their pictures with it.
    if (m_hWnd && ::IsWindow(m_hWnd))
        for (int i = 0; i < GetCount(); ++i) {
            delete bitmapAt(i);
            SetItemData(i, 0);
        }
}

CBitmap* WBitmapCombo::bitmapAt(int nIndex) const
{
    const DWORD_PTR data = GetItemData(nIndex);
    return data == static_cast<DWORD_PTR>(CB_ERR) ? nullptr : reinterpret_cast<CBitmap*>(data);
}

void WBitmapCombo::fitHeights(int nBitmapHeight)
{
    if (static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1))) != nBitmapHeight)
        SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), nBitmapHeight + 8);
    SendMessage(CB_SETITEMHEIGHT, 0, nBitmapHeight + 4);
}

int WBitmapCombo::AddBitmapItem(LONG nValue, CBitmap* pBitmap)
{
    if (!pBitmap)
        return -1;
    const int nIndex = static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pBitmap)));
    if (nIndex < 0) {
        delete pBitmap;
        return -1;
    }
    const size_t at = std::min(static_cast<size_t>(nIndex), m_values.size());
    m_values.insert(m_values.begin() + static_cast<std::ptrdiff_t>(at), nValue);
    SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pBitmap));
    fitHeights(bitmapHeight(pBitmap));
    return nIndex;
}

int WBitmapCombo::AddBitmapResource(LONG nValue, UINT nBitmapId, HINSTANCE hModule)
{
    HBITMAP hBitmap = ::LoadBitmap(hModule ? hModule : AfxGetResourceHandle(), MAKEINTRESOURCE(nBitmapId));
    if (!hBitmap)
        return -1;
    auto* pBitmap = new CBitmap;
    pBitmap->Attach(hBitmap);
    return AddBitmapItem(nValue, pBitmap);
}

LONG WBitmapCombo::GetSelectedValue() const
{
    int nIndex = GetCurSel();
    if (nIndex < 0)
        nIndex = m_nCommitted;
    return nIndex >= 0 && static_cast<size_t>(nIndex) < m_values.size() ? m_values[static_cast<size_t>(nIndex)] : 0;
}

void WBitmapCombo::SelectValue(LONG nValue)
{
    const auto found = std::find(m_values.begin(), m_values.end(), nValue);
    if (found == m_values.end())
        return;
    m_nCommitted = static_cast<int>(found - m_values.begin());
    SetCurSel(m_nCommitted);
}

LRESULT WBitmapCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYUP && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        if (wParam == VK_RETURN && GetCurSel() >= 0)
            m_nCommitted = GetCurSel();
        else
            SetCurSel(m_nCommitted);
        SendMessage(WM_KILLFOCUS, 0, 0);
        return 0;
    }
    return CComboBox::WindowProc(message, wParam, lParam);
}

BOOL WBitmapCombo::OnChildNotify(UINT message, WPARAM /*wParam*/, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_DRAWITEM:
        drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        break;
    case WM_MEASUREITEM: {
        auto* pMeasure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (pMeasure->itemID != static_cast<UINT>(-1))
            pMeasure->itemHeight = static_cast<UINT>(bitmapHeight(reinterpret_cast<CBitmap*>(pMeasure->itemData)) + 4);
        break;
    }
    case WM_DELETEITEM: {
        const auto* pDelete = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
        delete reinterpret_cast<CBitmap*>(pDelete->itemData);
        if (pDelete->itemID < m_values.size())
            m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(pDelete->itemID));
        break;
    }
    default:
        return FALSE;
    }
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}

void WBitmapCombo::drawItem(const DRAWITEMSTRUCT& item)
{
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    RECT focus = item.rcItem;
    ::InflateRect(&focus, -1, -1);
    const auto drawFocus = [&]() { frameRect(item.hDC, focus, item.itemState & ODS_FOCUS ? RGB(128, 128, 128) : window); };
    if (item.itemAction & ODA_DRAWENTIRE) {
        auto* pBitmap = reinterpret_cast<CBitmap*>(item.itemData);
        BITMAP info{};
        if (item.itemID != static_cast<UINT>(-1) && pBitmap && pBitmap->GetBitmap(&info)) {
            RECT area = item.rcItem;
            ::InflateRect(&area, -2, -2);
            const int x = area.left + (area.right - area.left - info.bmWidth) / 2;
            const int y = area.top + (area.bottom - area.top - info.bmHeight) / 2;
            HDC hMem = ::CreateCompatibleDC(item.hDC);
            HGDIOBJ hOld = ::SelectObject(hMem, *pBitmap);
            const int nSaved = ::SaveDC(item.hDC);
            ::IntersectClipRect(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom);
            ::BitBlt(item.hDC, x, y, info.bmWidth, info.bmHeight, hMem, 0, 0, SRCCOPY);
            ::RestoreDC(item.hDC, nSaved);
            ::SelectObject(hMem, hOld);
            ::DeleteDC(hMem);
        }
        drawFocus();
    } else if (item.itemAction & ODA_FOCUS || item.itemState & ODS_COMBOBOXEDIT) {
        drawFocus();
    }
    if (item.itemAction & ODA_SELECT)
        frameRect(item.hDC, item.rcItem, item.itemState & ODS_SELECTED ? RGB(0, 0, 0) : window);
}
