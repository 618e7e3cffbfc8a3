// Lines and pens of the shared look.
#include "foundation/look3d.h"

#include "platform/gdi/gdi.h"

void UiLine(HDC hdc, int x0, int y0, int x1, int y1)
{
    MoveToEx(hdc, x0, y0, nullptr);
    LineTo(hdc, x1, y1);
}

void UiPolyline(HDC hdc, std::initializer_list<POINT> points)
{
    if (points.size() < 2)
        return;
    const POINT* p = points.begin();
    MoveToEx(hdc, p->x, p->y, nullptr);
    for (++p; p != points.end(); ++p)
        LineTo(hdc, p->x, p->y);
}

void UiPolyline(HDC hdc, HGDIOBJ pen, std::initializer_list<POINT> points)
{
    DcSelect selected(hdc, pen);
    UiPolyline(hdc, points);
}

UiPen::UiPen(HDC hdc, COLORREF colour)
    : m_owned{CreatePen(PS_SOLID, 1, colour)}, m_select(hdc, m_owned.pen)
{
}

UiPen::UiPen(HDC hdc, const LOGPEN& pen) : m_owned{CreatePenIndirect(&pen)}, m_select(hdc, m_owned.pen) {}

UiPen::Owned::~Owned()
{
    if (pen)
        DeleteObject(pen);
}

UiSysPens::UiSysPens()
    : face(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE))),
      highlight(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT))),
      shadow(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW))),
      text(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT)))
{
}

UiSysPens::~UiSysPens()
{
    for (HPEN pen : {face, highlight, shadow, text})
        if (pen)
            DeleteObject(pen);
}
