// Scoped guards for device-context state: each pairs a change of a DC with the call that
// restores it when the scope ends. Use these instead of writing a guard of one's own.
#pragma once

#include "platform/gdi/gdi.h"

// Pairs a SelectObject with the restoring one.
class DcSelect {
public:
    DcSelect(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(SelectObject(dc, object)) {}
    ~DcSelect() { SelectObject(m_dc, m_old); }
    DcSelect(const DcSelect&) = delete;
    DcSelect& operator=(const DcSelect&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// Pairs a SetROP2 with the restoring one.
class DcRop2 {
public:
    DcRop2(HDC dc, int rop2) : m_dc(dc), m_old(SetROP2(dc, rop2)) {}
    ~DcRop2() { SetROP2(m_dc, m_old); }
    DcRop2(const DcRop2&) = delete;
    DcRop2& operator=(const DcRop2&) = delete;

private:
    HDC m_dc;
    int m_old;
};
