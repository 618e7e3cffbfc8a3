// Scoped guards for device-context state: each pairs a change of a DC with the call that
// restores it when the scope ends, on every path out of the scope. Use these instead of writing
// a guard of one's own or pairing the calls by hand.
//
//   DcSelect  SelectObject, and the select of what was there before
//   DcRop2    SetROP2, and the drawing mode before
//   DcSave    SaveDC, and RestoreDC to that level (objects, colours, mapping and clip)
//   DcWindow  GetDC, and ReleaseDC (drawing outside WM_PAINT, or measuring on a window's DC)
//
// A guard over a null DC or a null object does nothing, so a caller need not test first.
#pragma once

#include "platform/gdi/gdi.h"

// The window layer's pair; declared here so that this header does not pull in the window system
// for the callers that only select and save.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

// Pairs a SelectObject with the restoring one.
class DcSelect {
public:
    DcSelect(HDC dc, HGDIOBJ object)
        : m_dc(dc), m_old(dc && object ? SelectObject(dc, object) : nullptr)
    {
    }
    ~DcSelect()
    {
        if (m_old)
            SelectObject(m_dc, m_old);
    }
    DcSelect(const DcSelect&) = delete;
    DcSelect& operator=(const DcSelect&) = delete;

    // What was selected before (null when nothing was selected).
    HGDIOBJ previous() const { return m_old; }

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

// Pairs a SaveDC with the RestoreDC of the level it made; a failed save restores nothing.
class DcSave {
public:
    explicit DcSave(HDC dc) : m_dc(dc), m_level(dc ? SaveDC(dc) : 0) {}
    ~DcSave()
    {
        if (m_level > 0)
            RestoreDC(m_dc, m_level);
    }
    DcSave(const DcSave&) = delete;
    DcSave& operator=(const DcSave&) = delete;

    // The saved level, 0 when the save failed.
    int level() const { return m_level; }

private:
    HDC m_dc;
    int m_level;
};

// A window's device context for the life of the guard; null when the window has none.
class DcWindow {
public:
    explicit DcWindow(HWND hwnd) : m_hwnd(hwnd), m_dc(GetDC(hwnd)) {}
    ~DcWindow()
    {
        if (m_dc)
            ReleaseDC(m_hwnd, m_dc);
    }
    DcWindow(const DcWindow&) = delete;
    DcWindow& operator=(const DcWindow&) = delete;

    HDC dc() const { return m_dc; }
    operator HDC() const { return m_dc; }

private:
    HWND m_hwnd;
    HDC m_dc;
};
