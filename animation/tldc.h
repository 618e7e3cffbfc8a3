// CTLDC: the drawing context of the timeline's rows and bars. It wraps a device context handle
// for one drawing pass and carries the three-dimensional colours and pens of the system's
// button look, so that bars look raised and the space beside them looks grooved.
#pragma once

#include "platform/framework/devicecontext.h"
#include "platform/framework/gdiobjects.h"

class CTLDC : public CDC {
    DECLARE_DYNAMIC(CTLDC)
public:
    // The context is the caller's; it is detached, not deleted, at the end.
    explicit CTLDC(HDC hDC);
    ~CTLDC() override;
    CTLDC(const CTLDC&) = delete;
    CTLDC& operator=(const CTLDC&) = delete;

    COLORREF GetFaceColour() const { return m_crFace; }
    COLORREF GetSelectionColour() const { return m_crSelection; }

    // A solid fill of the rectangle (an empty opaque text over it).
    void FillSolid(const RECT& rect, COLORREF colour);
    // A raised bar: shadow above and right, highlight below, black inner edge, face inside.
    void DrawBar(int nLeft, int nTop, int nRight, int nBottom);
    // The etched lines of the empty space beside a bar.
    void DrawGroove(int nLeft, int nTop, int nRight, int nBottom);
    void DrawEtchedLines(int nLeft, int nY1, int nRight, int nY2);

private:
    void line(CPen& pen, std::initializer_list<POINT> points);

    COLORREF m_crHighlight;
    COLORREF m_crShadow;
    COLORREF m_crFace;
    COLORREF m_crSelection;
    CPen m_penHighlight;
    CPen m_penShadow;
    CPen m_penBlack;
};
