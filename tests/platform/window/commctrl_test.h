// The fixture of the common control tests: the control fixture with the common classes
// registered, and a record of the WM_NOTIFY notifications the parent receives (the records
// live only during the message, so what matters is copied), answered by a function the test
// may set.
#pragma once

#include "control_test.h"

#include "platform/window/commctrl.h"

#include <functional>
#include <string>
#include <vector>

struct Notice {
    UINT code = 0;
    int item = -1;        // list view and header items; tree items as their handle's value
    UINT newState = 0;
    UINT oldState = 0;
    UINT changed = 0;
    std::string text;     // label edits: the text, "<null>" when there is none
    POINT point{0, 0};
};

// A list of images `cx` by `cy` without masks, image i all of colour colours[i].
inline HIMAGELIST solidImages(int cx, int cy, const std::vector<COLORREF>& colours)
{
    HIMAGELIST list = ImageList_Create(cx, cy, ILC_COLOR32, static_cast<int>(colours.size()), 0);
    HBITMAP bitmap = CreateBitmap(cx * static_cast<int>(colours.size()), cy, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (size_t i = 0; i < colours.size(); ++i) {
        HBRUSH brush = CreateSolidBrush(colours[i]);
        RECT r{static_cast<int>(i) * cx, 0, static_cast<int>(i + 1) * cx, cy};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    ImageList_Add(list, bitmap, nullptr);
    DeleteObject(bitmap);
    return list;
}

class CommonControlTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        InitCommonControls();
        handler() = [this](HWND hwnd, UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
            if (hwnd != parent || msg != WM_NOTIFY)
                return false;
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            Notice notice = read(header);
            notices.push_back(notice);
            *result = answer ? answer(notice, header) : 0;
            return true;
        };
    }

    // The notification codes received, in order.
    std::vector<UINT> codes() const
    {
        std::vector<UINT> out;
        for (const Notice& n : notices)
            out.push_back(n.code);
        return out;
    }
    // The notices of one code.
    std::vector<Notice> of(UINT code) const
    {
        std::vector<Notice> out;
        for (const Notice& n : notices)
            if (n.code == code)
                out.push_back(n);
        return out;
    }

    std::vector<Notice> notices;
    std::function<LRESULT(const Notice&, NMHDR*)> answer;

private:
    static Notice read(NMHDR* header)
    {
        Notice n;
        n.code = header->code;
        auto textOf = [](LPCSTR text) { return text ? std::string(text) : std::string("<null>"); };
        switch (header->code) {
        case LVN_ITEMCHANGING:
        case LVN_ITEMCHANGED:
        case LVN_INSERTITEM:
        case LVN_DELETEITEM:
        case LVN_DELETEALLITEMS:
        case LVN_BEGINDRAG:
        case LVN_COLUMNCLICK: {
            auto* nm = reinterpret_cast<NMLISTVIEW*>(header);
            n.item = header->code == LVN_COLUMNCLICK ? nm->iSubItem : nm->iItem;
            n.newState = nm->uNewState;
            n.oldState = nm->uOldState;
            n.changed = nm->uChanged;
            n.point = nm->ptAction;
            break;
        }
        case LVN_BEGINLABELEDIT:
        case LVN_ENDLABELEDIT: {
            auto* nm = reinterpret_cast<NMLVDISPINFO*>(header);
            n.item = nm->item.iItem;
            n.text = textOf(nm->item.pszText);
            break;
        }
        case LVN_KEYDOWN: n.item = reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey; break;
        case TVN_SELCHANGING:
        case TVN_SELCHANGED:
        case TVN_ITEMEXPANDING:
        case TVN_ITEMEXPANDED:
        case TVN_BEGINDRAG:
        case TVN_DELETEITEM: {
            auto* nm = reinterpret_cast<NMTREEVIEW*>(header);
            HTREEITEM item = header->code == TVN_DELETEITEM ? nm->itemOld.hItem : nm->itemNew.hItem;
            n.item = static_cast<int>(reinterpret_cast<UINT_PTR>(item));
            n.oldState = static_cast<UINT>(reinterpret_cast<UINT_PTR>(nm->itemOld.hItem));
            n.changed = nm->action;
            n.point = nm->ptDrag;
            break;
        }
        case TVN_BEGINLABELEDIT:
        case TVN_ENDLABELEDIT: {
            auto* nm = reinterpret_cast<NMTVDISPINFO*>(header);
            n.item = static_cast<int>(reinterpret_cast<UINT_PTR>(nm->item.hItem));
            n.text = textOf(nm->item.pszText);
            break;
        }
        case TVN_KEYDOWN: n.item = reinterpret_cast<NMTVKEYDOWN*>(header)->wVKey; break;
        case HDN_ITEMCHANGING:
        case HDN_ITEMCHANGED:
        case HDN_ITEMCLICK:
        case HDN_DIVIDERDBLCLICK:
        case HDN_BEGINTRACK:
        case HDN_TRACK:
        case HDN_ENDTRACK: {
            auto* nm = reinterpret_cast<NMHEADER*>(header);
            n.item = nm->iItem;
            if (nm->pitem && (nm->pitem->mask & HDI_WIDTH))
                n.newState = static_cast<UINT>(nm->pitem->cxy);
            break;
        }
        case UDN_DELTAPOS: {
            auto* nm = reinterpret_cast<NMUPDOWN*>(header);
            n.item = nm->iPos;
            n.newState = static_cast<UINT>(nm->iDelta);
            break;
        }
        case NM_CLICK:
        case NM_DBLCLK:
        case NM_RCLICK: {
            // Only the list view sends the item with these.
            if (classIs(header->hwndFrom, WC_LISTVIEW)) {
                auto* nm = reinterpret_cast<NMITEMACTIVATE*>(header);
                n.item = nm->iItem;
                n.point = nm->ptAction;
            }
            break;
        }
        default: break;
        }
        return n;
    }
    static bool classIs(HWND hwnd, const char* name)
    {
        char buffer[64] = {};
        GetClassName(hwnd, buffer, sizeof(buffer));
        return std::string(buffer) == name;
    }
};
