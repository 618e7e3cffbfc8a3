// CContextMenuTool: the temporary tool of a right click. The view pushes it over its current
// tool when it receives WM_CONTEXTMENU, hands it the click and pops it again. The tool picks the
// frame under the pointer (a selected member inside a group rather than the group), makes it the
// selection unless it is selected already (nothing picked clears the selection), chooses a popup
// of the resource library by the view's class and the frame's kind, greys what cannot apply and
// tracks the popup owned by the main frame, so that the chosen command is routed as usual.
//
//   contextmenutool.cpp
#pragma once

#include "views/showtool.h"

class CFrame;
class CGroupFrame;

class CContextMenuTool : public CShowTool {
public:
    // The context menus of the resource library.
    enum : UINT { IDM_CONTEXT = 270, IDM_SOUND_CONTEXT = 3010 };
    // Items greyed by the rules: deleting a slide, the object sheet, the object properties, and
    // the clipboard commands and delete of the outline text.
    enum : UINT { IdDeleteSlide = 32845, IdObjectSheet = 33068, IdObjectProperties = 33069 };
    enum : UINT { IdCut = 57635, IdCopy = 57634, IdPaste = 57637, IdDelete = 32783 };
    // The popup of the outline view's text.
    enum : int { kOutlineTextPosition = 4 };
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
    // Whether a click at the client point falls on an outline view's text (which is no frame of
    // the document) rather than its margin.
    static BOOL PicksOutlineText(CShowView* pView, POINT client);
    // The popup for the view and the picked frame (null: nothing picked) or the outline text:
    // its position in the menu that *pMenuId receives, or -1 for none.
    static int ChooseMenu(CShowView* pView, CFrame* pPicked, UINT* pMenuId, BOOL bOutlineText = FALSE);
    // Greys the popup's items that cannot apply now.
    static void GreyItems(CShowView* pView, CFrame* pPicked, HMENU hPopup, BOOL bOutlineText = FALSE);
};
