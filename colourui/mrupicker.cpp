#include "colourui/mrupicker.h"

#include "controls/mructrl.h"
#include "platform/framework/cmenu.h"
#include "platform/window/window.h"

namespace {

// A picker on a dialog control that draws its values and its recent entries through the dialog's
// call-backs and deletes itself with its window. It has no run-time class of its own.
class WCallbackDropDnGrid : public WDropDnGrid {
public:
    ~WCallbackDropDnGrid() override { m_menu.Detach(); } // the menu stays its owner's

    // Wraps the record's context menu in a menu object that lives as long as the picker (a
    // temporary object from CMenu::FromHandle would be freed at the next idle time).
    CMenu* BorrowMenu(HMENU menu)
    {
        m_menu.Detach();
        if (menu == nullptr || !m_menu.Attach(menu))
            return nullptr;
        return &m_menu;
    }

    void DrawValue(HDC hdc, int value, int left, int top, int right, int bottom) override
    {
        if (m_cellDrawer != nullptr)
            callDrawer(m_cellDrawer, hdc, value, RECT{left, top, right, bottom}, m_cellDrawerData);
    }

    void DrawSwatch(HDC hdc, int value, int left, int top, int right, int bottom) override
    {
        if (m_recentDrawer != nullptr)
            callDrawer(m_recentDrawer, hdc, value, RECT{left, top, right, bottom}, m_recentDrawerData);
        else
            WDropDnGrid::DrawSwatch(hdc, value, left, top, right, bottom);
    }

    MruCtrlDrawProc m_cellDrawer = nullptr;
    void* m_cellDrawerData = nullptr;
    MruCtrlDrawProc m_recentDrawer = nullptr;
    void* m_recentDrawerData = nullptr;

private:
    void callDrawer(MruCtrlDrawProc drawer, HDC hdc, int value, const RECT& rect, void* data)
    {
        drawer(m_hWnd, hdc, value, &rect, data);
    }

    CMenu m_menu;
};

WDropDnGrid* pickerOf(HWND window)
{
    if (window == nullptr)
        return nullptr;
    return dynamic_cast<WDropDnGrid*>(CWnd::FromHandlePermanent(window));
}

} // namespace

BOOL MruCtrlRegisterClass()
{
    return RegisterMruControlClass();
}

BOOL MruCtrlCreate(const MruCtrlSetupRecord* setup, HWND dialog, int itemId)
{
    return MruCtrlCreateEx(setup, dialog, itemId, nullptr, nullptr);
}

BOOL MruCtrlCreateEx(const MruCtrlSetupRecord* setup, HWND dialog, int itemId, MruCtrlDrawProc recentDrawer,
                     void* recentDrawerData)
{
    if (setup == nullptr || dialog == nullptr)
        return FALSE;
    HWND item = ::GetDlgItem(dialog, itemId);
    if (item == nullptr)
        return FALSE;
    CWnd* owner = CWnd::FromHandlePermanent(item);
    auto* picker = dynamic_cast<WCallbackDropDnGrid*>(owner);
    if (picker == nullptr) {
        if (owner != nullptr)
            return FALSE; // another object owns the window
        picker = new WCallbackDropDnGrid;
        if (!picker->SubclassWindow(item)) {
            delete picker;
            return FALSE;
        }
        picker->SetAutoDelete(TRUE);
    }
    picker->m_cellDrawer = setup->drawProc;
    picker->m_cellDrawerData = setup->data;
    picker->m_recentDrawer = recentDrawer;
    picker->m_recentDrawerData = recentDrawerData;
    const MruSetup copy{nullptr,         0,           setup->cellSize, setup->style,
                        setup->count,    setup->rows, setup->columns,  setup->reserved,
                        picker->BorrowMenu(setup->menu)};
    return picker->Init(copy);
}

BOOL MruCtrlSetValue(HWND window, int value)
{
    WDropDnGrid* picker = pickerOf(window);
    if (picker == nullptr)
        return FALSE;
    picker->SetValue(value, FALSE);
    return TRUE;
}

int MruCtrlGetSel(HWND window)
{
    WDropDnGrid* picker = pickerOf(window);
    return picker != nullptr ? picker->GetValue() : -1;
}

void MruCtrlSetSel(HWND window, int count)
{
    if (WDropDnGrid* picker = pickerOf(window))
        picker->SetValueCount(count);
}
