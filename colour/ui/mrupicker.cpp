#include "colour/ui/mrupicker.h"

#include "controls/mructrl.h"
#include "platform/window/window.h"

namespace {

// A picker on a dialog item that draws its values through the set-up's call-back and deletes
// itself with its window.
class WMruItemPicker : public WMruCtrl {
public:
    MruCtrlDrawProc m_drawProc = nullptr;
    void* m_drawData = nullptr;

    void DrawValue(HDC hdc, int value, int left, int top, int right, int bottom) override
    {
        if (m_drawProc == nullptr)
            return;
        const RECT rect{left, top, right, bottom};
        m_drawProc(m_hWnd, hdc, value, &rect, m_drawData);
    }
};

WMruItemPicker* pickerOf(HWND window)
{
    if (window == nullptr)
        return nullptr;
    return dynamic_cast<WMruItemPicker*>(CWnd::FromHandlePermanent(window));
}

} // namespace

int MruCtrlSetup(const MruCtrlSetupRecord* setup, HWND dialog, int itemId)
{
    if (setup == nullptr || dialog == nullptr)
        return 0;
    HWND item = ::GetDlgItem(dialog, itemId);
    if (item == nullptr)
        return 0;
    WMruItemPicker* picker = pickerOf(item);
    if (picker == nullptr) {
        if (CWnd::FromHandlePermanent(item) != nullptr)
            return 0; // another object owns the window
        picker = new WMruItemPicker;
        if (!picker->SubclassWindow(item)) {
            delete picker;
            return 0;
        }
        picker->SetAutoDelete(TRUE);
    }
    if (setup->text != nullptr)
        picker->SetWindowText(setup->text);
    picker->m_drawProc = setup->drawProc;
    picker->m_drawData = setup->data;
    const MruSetup plain{nullptr, 0, setup->cellSize, setup->style, setup->count, setup->rows, setup->columns,
                         setup->reserved, nullptr};
    return picker->InitAndFit(plain);
}

BOOL MruCtrlSelect(HWND window, int value)
{
    WMruItemPicker* picker = pickerOf(window);
    if (picker == nullptr)
        return FALSE;
    picker->SetValue(value, FALSE);
    return TRUE;
}

int MruCtrlGetSel(HWND window)
{
    WMruItemPicker* picker = pickerOf(window);
    return picker != nullptr ? picker->GetValue() : -1;
}

BOOL MruCtrlSetSel(HWND window, int count)
{
    WMruItemPicker* picker = pickerOf(window);
    if (picker == nullptr)
        return FALSE;
    picker->SetValueCount(count);
    return TRUE;
}
