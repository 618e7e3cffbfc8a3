// WNodeEditRollup: the roll-up of the program's first roll-up group, ten picture buttons that
// issue the node-editing commands of the curve tracker (add, delete, join, break, auto-reduce,
// to line, to curve, cusp, smooth, symmetrical). It keeps no editing state: it sends its
// commands to the frame, which routes them through the active view to the tool, and asks the
// same route, at idle time, which buttons are enabled.
#pragma once

#include "app/appids.h"
#include "bars/rollups/wrollup.h"
#include "foundation/look3d.h"

class CCmdTarget;

class WNodeEditRollup : public WRollup {
    DECLARE_SERIAL(WNodeEditRollup)
public:
    // The roll-up's id, template and the command that opens it.
    enum : int { kRollupId = 1, kTemplateId = 25348, kOpenCommand = ID_NODE_EDIT_ROLLUP };

    // For loading a saved arrangement: the cache is given afterwards (SetButtonCache).
    WNodeEditRollup();
    explicit WNodeEditRollup(BtnCache cache);

    void SetButtonCache(BtnCache cache) { m_cache = cache; }
    BtnCache GetButtonCache() const { return m_cache; }
    // The frame the commands go to: the group's frame, else the frame holding the roll-up.
    CCmdTarget* GetCommandTarget() const;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    BtnCache m_cache = 0;
};
