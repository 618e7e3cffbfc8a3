// SetPageBackgroundFill: the background and presentation views' command that gives a page a
// background fill of its own, or takes it away, in an undo step named 306. The user edits
// the fill in the fill editor; the command opens its step only once the editor was accepted,
// so a cancelled editor leaves the history (and its redo steps) as it was.
#pragma once

#include "platform/system/types.h"

class CDrawObject;
class CPageFrame;
class CShowDoc;
class CView;
class WFillHandle;
class WOutlineHandle;
struct WorldRect;

// What the command needs from the fill editing layer.
class CPageFillEditor {
public:
    virtual ~CPageFillEditor() = default;
    // Lets the user edit the fill in place as fill type nFillType (tile: the tile size of
    // type 11) with hParent as owner. TRUE when accepted.
    virtual BOOL Edit(WFillHandle* pFill, int nFillType, SIZE tile, HWND hParent) = 0;
    // A new rectangle content on the rectangle with the outline (taken over); the edited fill
    // is given to it.
    virtual CDrawObject* NewRectangle(const WorldRect& rect, WOutlineHandle* pOutline) = 0;
};

// Kinds 1 to 6: lets the user edit a copy of the page's fill (an empty one without) as fill
// type 1, 2, 7, 9, 11 (256 x 256 tile) or 10 and makes a fill frame of it on the page. When
// pStepDocument is given, its undo step 306 is opened once the editor was accepted (else the
// caller's open step takes the change). 0 when the editor is cancelled or the rectangle cannot
// be made, 1 otherwise (also for other kinds, which do nothing).
int EditPageFillFrame(CPageFrame* pPage, int nKind, CPageFillEditor& editor, HWND hParent,
                      CShowDoc* pStepDocument);

// Kind 0 removes the page's fill frame; kinds 1 to 6 edit a copy of the current fill (an
// empty one without) as fill type 1, 2, 7, 9, 11 (256 x 256 tile) or 10 and make a fill frame
// of it; other kinds do nothing (1). 0 without view, page or the view's presentation
// document, or when the editor is cancelled.
int SetPageBackgroundFill(CView* pView, CPageFrame* pPage, int nKind, CPageFillEditor& editor);
