// Driving the file dialog's view buttons and its details view as a user does, with clicks.
#include "filedialogdriver.h"

#include "platform/window/commctrl.h"
#include "platform/window/commdlg.h"

#include <gtest/gtest.h>

namespace {

// A click of the left button in the middle of a rectangle of the window's client area; a
// double click when asked.
void ClickIn(HWND window, const RECT& rect, bool bDouble)
{
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ::SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessage(window, WM_LBUTTONUP, 0, at);
    if (bDouble) {
        ::SendMessage(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        ::SendMessage(window, WM_LBUTTONUP, 0, at);
    }
}

} // namespace

std::vector<std::vector<std::string>> DetailRows(HWND dlg)
{
    HWND view = ::GetDlgItem(dlg, IDC_FILE_DETAILS);
    std::vector<std::vector<std::string>> rows;
    const int count = static_cast<int>(::SendMessage(view, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::vector<std::string> row;
        for (int column = 0; column < 4; ++column) {
            char text[MAX_PATH] = {};
            LVITEM item{};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = sizeof(text);
            ::SendMessage(view, LVM_GETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            row.push_back(text);
        }
        rows.push_back(row);
    }
    return rows;
}

void ClickViewButton(HWND dlg, UINT command)
{
    HWND bar = ::GetDlgItem(dlg, IDC_FILE_TOOLBAR);
    RECT rect{};
    const LRESULT index = ::SendMessage(bar, TB_COMMANDTOINDEX, command, 0);
    ::SendMessage(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    ClickIn(bar, rect, false);
}

void ClickDetailRow(HWND dlg, const std::string& name, bool bDouble)
{
    HWND view = ::GetDlgItem(dlg, IDC_FILE_DETAILS);
    const auto rows = DetailRows(dlg);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i][0] != name)
            continue;
        RECT rect{};
        rect.left = LVIR_LABEL;
        ::SendMessage(view, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rect));
        ClickIn(view, rect, bDouble);
        return;
    }
    ADD_FAILURE() << "no row " << name;
}

bool DetailsShown(HWND dlg)
{
    return ::IsWindowVisible(::GetDlgItem(dlg, IDC_FILE_DETAILS)) && !::IsWindowVisible(::GetDlgItem(dlg, IDC_FILE_LIST)) &&
           !::IsWindowVisible(::GetDlgItem(dlg, IDC_FILE_DIRS));
}
