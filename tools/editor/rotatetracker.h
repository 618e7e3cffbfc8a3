// The rotate-and-skew tracker and the rotation-centre tracker of the graphic editor. A corner
// handle rotates about the selection's rotation centre, the top and bottom handles skew
// horizontally about the opposite edge, the side handles vertically; Ctrl turns in steps of 15
// degrees. The centre tracker moves the rotation centre's marker with the pointer.
//
//   rotatetracker.cpp
#pragma once

#include "tools/editor/dragtool.h"

class CMatrix;

class WRotateTracker : public WDragTool {
public:
    // The bounds (world), the matrix that receives the result and the centre belong to the
    // caller.
    WRotateTracker(CMatrix* pMatrix, RECT* pBounds, int nHandle, POINT centre);

    int OnDragStart(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDrag(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDragEnd(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    void EraseDrag(WEditHost* pHost) override;

    // Tenths of a degree from the pivot to the device point (y down); 0 on the pivot.
    int AngleTo(POINT point) const;
    // The angle turned, in steps of 15 degrees with Ctrl.
    static int ConstrainDifference(int nDifference, UINT nFlags);
    // The shown angle in degrees: differences beyond 180 degrees turn the other way.
    static double ShownAngle(int nDifference);

private:
    void drawOutline(WEditHost* pHost);

    RECT* m_pBounds;
    CMatrix* m_pMatrix;
    int m_nHandle;
    POINT m_pivot;
    POINT m_devicePivot = {0, 0};
    int m_bDragging = 0;
    RECT m_outline = {0, 0, 0, 0};
    int m_nStartAngle = 0;
    int m_nCurrentAngle = 0;
    int m_nDifference = 0;
};

class WCenterTracker : public WDragTool {
public:
    // The centre (device) belongs to the caller and receives the new place.
    WCenterTracker(HBITMAP hMarker, POINT* pCentre, POINT press);

    int OnDragStart(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDrag(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDragEnd(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    void EraseDrag(WEditHost* pHost) override;

private:
    HBITMAP m_hMarker; // not owned
    POINT* m_pCentre;
    POINT m_grab = {0, 0};
    int m_bDragging = 0;
};

// The colour handles are combined with (exclusive-or). Inverting would hide them on the
// mid-grey desktop, where the handles of objects at the page's edge fall: grey turns into the
// grey beside it. Flipping the two top bits of each component moves it by at least a quarter
// of its range on any colour, and drawing twice still erases.
constexpr COLORREF kHandleXorColour = RGB(192, 192, 192);

// Combines a handle marker centred on the device point with the handle colour (exclusive-or):
// the white of the 15 by 15 bitmap when there is one, else a filled 9 by 9 square.
void XorHandleMarker(HDC hdc, HBITMAP hMarker, int x, int y);
