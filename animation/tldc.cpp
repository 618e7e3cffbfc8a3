#include "animation/tldc.h"

#include "platform/gdi/dcscope.h"
#include "platform/window/winuser.h"

IMPLEMENT_DYNAMIC(CTLDC, CDC)

CTLDC::CTLDC(HDC hDC)
    : m_crHighlight(::GetSysColor(COLOR_BTNHIGHLIGHT)), m_crShadow(::GetSysColor(COLOR_BTNSHADOW)),
      m_crFace(::GetSysColor(COLOR_WINDOW)), m_crSelection(::GetSysColor(COLOR_HIGHLIGHT))
{
    Attach(hDC);
    m_penHighlight.CreatePen(PS_SOLID, 0, m_crHighlight);
    m_penShadow.CreatePen(PS_SOLID, 0, m_crShadow);
    m_penBlack.CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
}

CTLDC::~CTLDC()
{
    Detach();
}

void CTLDC::line(CPen& pen, std::initializer_list<POINT> points)
{
    DcSelect select(m_hDC, pen.m_hObject);
    const POINT* p = points.begin();
    MoveTo(p->x, p->y);
    for (++p; p != points.end(); ++p)
        LineTo(p->x, p->y);
}

void CTLDC::FillSolid(const RECT& rect, COLORREF colour)
{
    SetBkColor(colour);
    ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, &rect, "", 0, nullptr);
}

void CTLDC::DrawBar(int nLeft, int nTop, int nRight, int nBottom)
{
    line(m_penShadow, {{nLeft, nTop + 2}, {nRight, nTop + 2}, {nRight, nBottom - 3}, {nLeft, nBottom - 3}});
    line(m_penHighlight, {{nLeft, nBottom - 2}, {nRight + 1, nBottom - 2}});
    line(m_penBlack, {{nRight - 1, nTop + 3}, {nLeft, nTop + 3}, {nLeft, nBottom - 2}});
    FillSolid(RECT{nLeft + 1, nTop + 4, nRight, nBottom - 3}, m_crFace);
}

void CTLDC::DrawGroove(int nLeft, int nTop, int nRight, int nBottom)
{
    DrawEtchedLines(nLeft, nTop + 2, nRight, nBottom - 3);
}

void CTLDC::DrawEtchedLines(int nLeft, int nY1, int nRight, int nY2)
{
    line(m_penShadow, {{nLeft, nY1}, {nRight, nY1}});
    line(m_penShadow, {{nLeft, nY2}, {nRight, nY2}});
    line(m_penHighlight, {{nLeft, nY1 + 1}, {nRight, nY1 + 1}});
    line(m_penHighlight, {{nLeft, nY2 + 1}, {nRight, nY2 + 1}});
}
