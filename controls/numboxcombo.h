// WNumboxCombo: a units combo of the parent dialog joined to a number box; choosing a unit in
// its list makes that unit the box's current one (without a notification).
#pragma once

#include "platform/framework/ctrls.h"

class WNumbox;

class WNumboxCombo : public CComboBox {
    DECLARE_DYNAMIC(WNumboxCombo)
public:
    BOOL SetOwner(WNumbox* box);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    WNumbox* m_pOwner = nullptr;
};
