// CContextMenuTool: the temporary tool of a right click. The view pushes it over its current
// tool when it receives WM_CONTEXTMENU, hands it the click and pops it again. The tool picks the
// frame under the pointer (a selected member inside a group rather than the group), makes it the
// selection unless it is selected already (nothing picked clears the selection), chooses a popup
// of the resource library by the view's class and the frame's kind, greys what cannot apply and
// tracks the popup owned by the main frame, so that the chosen command is routed as usual.
//
//   contextmenutool.cpp
#pragma once

#include "tools/showtool.h"

class CFrame;
class CGroupFrame;

class CContextMenuTool : public CShowTool {
public:
    // The context menus of the resource library.
    enum : UINT { IDM_CONTEXT = 270, IDM_SOUND_CONTEXT = 3010 };
    // Items greyed by the rules: deleting a slide, the object sheet, the object properties.
    enum : UINT { IdDeleteSlide = 32845, IdObjectSheet = 33068, IdObjectProperties = 33069 };
    // The popup shown when no rule gives one.
    enum : int { kFallbackPosition = 11 };

    // 1; 0 without a view or document.
    int OnContextMenu(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnSetCursor(CShowView* /*pView*/) override { return 1; }

    // The frame the click at the world point refers to, or null.
    static CFrame* PickContextFrame(CShowView* pView, UINT nFlags, POINT* pWorld);
    // The selected frame under the point inside the group, looked for down the groups, or null.
    static CFrame* PickSelectedInGroup(CShowView* pView, POINT* pWorld, CGroupFrame* pGroup);
    // Whether the selection holds frames of more than one kind.
    static BOOL IsMixedSelection(CShowView* pView);
    // The popup for the view and the picked frame (null: nothing picked): its position in the
    // menu that *pMenuId receives, or -1 for none.
    static int ChooseMenu(CShowView* pView, CFrame* pPicked, UINT* pMenuId);
    // Greys the popup's items that cannot apply now.
    static void GreyItems(CShowView* pView, CFrame* pPicked, HMENU hPopup);
};
