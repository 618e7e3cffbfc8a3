// The units combo joined to a number box.
#include "controls/numboxcombo.h"

#include "controls/numbox.h"

IMPLEMENT_DYNAMIC(WNumboxCombo, CComboBox)

BOOL WNumboxCombo::SetOwner(WNumbox* box)
{
    m_pOwner = box;
    return TRUE;
}

BOOL WNumboxCombo::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Code 1 from the drop-down list: the user chose an entry, which is already the combo's
    // selection.
    if (HIWORD(wParam) == 1 && m_pOwner != nullptr)
        m_pOwner->SetUnitFromCombo(0);
    return CComboBox::OnCommand(wParam, lParam);
}
