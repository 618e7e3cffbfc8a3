// CForwardCommandControl: the toolbox's pick and shape tool buttons. Pressed, each is the tool
// button it stands for; double-clicked, it forwards a command of its own to the main window:
// the pick tool (32834) selects everything (57642) and the shape tool (32892) opens the
// application's roll-up (53430). Other commands are forwarded unchanged.
#pragma once

#include "bars/toolbar/toolbaritem.h"

class CForwardCommandControl : public WToolBarToolButton {
public:
    static WToolBarItem* Make() { return new CForwardCommandControl; }

    // The command a double click posts for the item's command.
    static int ForwardedCommand(int id);

    void OnLButtonDblClk(UINT flags, CPoint point) override;
};
