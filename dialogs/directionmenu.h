// CDirectionMenu: the owner-drawn popup menu of a transition direction button. It lists the
// directions of one transition type's direction set, each with its picture and name, groups
// separated by lines. The button that tracks it passes WM_MEASUREITEM and WM_DRAWITEM of the
// menu on (ODT_MENU).
#pragma once

#include "platform/framework/cmenu.h"
#include "platform/framework/gdiobjects.h"
#include "platform/window/controls.h"

#include <vector>

class CDirectionMenu : public CMenu {
public:
    // Names of the directions: strings IDS_FIRST_NAME + d for d = 0 to 19, IDS_NONE for 20.
    enum : UINT { IDS_FIRST_NAME = 629, IDS_NONE = 439 };
    // Menu item ids are the direction plus this base, so that direction 0 has an id that a
    // tracked menu reports.
    enum : UINT { ID_FIRST_DIRECTION = 0x100 };
    // Entries of a direction set that mean a separator and the end of the set.
    enum : int { SetSeparator = -2, SetEnd = -1 };

    CDirectionMenu() = default;

    // The entries of a direction set (257 to 260), separators as SetSeparator; empty for a
    // set number with no set (256 among them).
    static std::vector<int> DirectionSet(int nSet);
    // The name of a direction (the static table of names, reloaded by every Build).
    static CString DirectionName(int nDirection);

    // Builds the popup for the transition type's set and the kind's pictures. FALSE when a
    // picture is missing: the menu is then left without items.
    BOOL Build(int nTransitionType, int nKind);
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS);
    void DrawItem(LPDRAWITEMSTRUCT lpDIS);

private:
    CBitmap m_pictures[21];
};
