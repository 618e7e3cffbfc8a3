// WDropDnGrid: the recent-value picker. It shows the values the user picked last as a row of
// swatches beside a drop-down arrow; the arrow opens a pop-up grid of all values. Values 0 to
// count - 1 are the grid's cells, values above count are custom values the owner attaches data
// to, -2 is "none" (the grid's leading cell), -3 "other" (the button under the grid) and -1 no
// value. Subclasses draw the values (DrawValue). Notifications go to the notify window as
// WM_COMMAND: 1 chosen, 2 hover, 3 double click, 4 drop-down closed, 5 drop-down opening, 8 right
// click, 9 none right-clicked, 10 none chosen, 11 other chosen, 12 value data released.
#pragma once

#include "platform/framework/wnd.h"

#include <map>
#include <vector>

class CMenu;
class WMruDropDn;

// Draws a value: kept in the set-up for subclasses.
typedef void (*MruDrawProc)(HDC hdc, const RECT* rect, int value, DWORD userData);

struct MruSetup {
    MruDrawProc drawProc;
    DWORD userData;
    int cellSize;  // swatches and grid cells are square
    DWORD style;
    int count;     // grid values
    int rows;      // the drop-down grid's rows at most
    int columns;   // the drop-down grid's columns
    DWORD reserved;
    CMenu* contextMenu;
};

// Set-up style bits besides those passed on to the grid.
enum : DWORD {
    MRUS_OTHERBUTTON = 0x400, // the pop-up shows the "other" button under the grid
    MRUS_RIGHTCLICK = 0x800,  // a right click on a swatch reports the value
};

// Special values.
enum : int {
    MRU_NOVALUE = -1,
    MRU_NONE = -2,
    MRU_OTHER = -3,
};

// Notification codes.
enum : UINT {
    MRUN_CHOSEN = 1,
    MRUN_HOVER = 2,
    MRUN_DOUBLECLICK = 3,
    MRUN_CLOSED = 4,
    MRUN_OPENING = 5,
    MRUN_CODE6 = 6,  // sent only by a subclass, through SendCode6
    MRUN_CODE7 = 7,  // sent only by a subclass, through SendCode7
    MRUN_RIGHTCLICK = 8,
    MRUN_NONERIGHTCLICK = 9,
    MRUN_NONECHOSEN = 10,
    MRUN_OTHER = 11,
    MRUN_DATARELEASED = 12,
};

// Commands the pop-up posts to the control.
enum : UINT {
    IDC_MRU_OTHERCHOSEN = 11,
    IDC_MRU_DROPDOWNGONE = 12,
};

// String of the resource library: the caption of the "other" button.
enum : UINT { IDS_MRU_OTHER = 21807 };

class WDropDnGrid : public CWnd {
    DECLARE_DYNCREATE(WDropDnGrid)
public:
    WDropDnGrid();
    ~WDropDnGrid() override;

    // The parent becomes the notify window; the window is made in the framework's child class
    // that delivers double clicks, and its text becomes the "other" button's caption.
    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CCreateContext* context = nullptr) override;

    int Init(const MruSetup& setup);
    void SetValues(const int* values, int n);
    // Makes v current and, when it is not among the recent values, the newest of them (the oldest
    // drops out, its data released). With notify, -2 reports "none chosen", others "chosen".
    void SetValue(int v, BOOL notify);
    // Issues the next custom id (count + 1 first), makes it current and stores data under it.
    int AddValueData(DWORD data);
    // The data word of an id: 0 when it has none, 0xFFFFFFFF for ids outside 0 ... last id.
    DWORD GetValueData(int id) const;
    int GetValueCount() const { return m_setup.count; }
    void SetValueCount(int n);
    void SetAutoDelete(BOOL autoDelete = TRUE) { m_autoDelete = autoDelete; }
    BOOL OpenDropDown();
    int CloseDropDown();

    int GetValue() const { return m_currentValue; }
    int GetHoverValue() const { return m_hoverValue; }
    int GetRightClickedValue() const { return m_rightClickedValue; }
    int GetReleasedId() const { return m_releasedId; }
    const std::vector<int>& GetRecentValues() const { return m_recent; }
    const MruSetup& GetSetup() const { return m_setup; }
    DWORD GetDropDownStyle() const { return m_dropDownStyle; }
    BOOL IsZoomEnabled() const { return m_zoomEnabled; }
    // The process's open drop-down, or none.
    static WMruDropDn* GetOpenDropDown();

    // Used by the drop-down grid.
    void SetHoverValue(int v) { m_hoverValue = v; }
    void SetRightClickedValue(int v) { m_rightClickedValue = v; }

    virtual void GetArrowRect(RECT* rect);
    virtual void GetButtonRect(RECT* rect);
    virtual void OnValueChosen();
    virtual void OnValueRightClick();
    virtual void OnValueHover();
    virtual void OnValueDoubleClick();
    virtual void OnDropDownClosed();
    virtual void OnDropDownOpening();
    // The control itself never sends these two; they are here for subclasses.
    virtual void SendCode6();
    virtual void SendCode7();
    virtual void OnNoneRightClick();
    virtual void OnNoneChosen();
    virtual void OnValueDataReleased(const DWORD* data);
    virtual void DrawValue(HDC hdc, int value, int left, int top, int right, int bottom);
    virtual void DrawSwatch(HDC hdc, int value, int left, int top, int right, int bottom);
    virtual BOOL CreateChild(const RECT& rect, CWnd* parent, UINT id);
    virtual void OnOtherChosen();

    // The value under a client point: a recent value, or -1.
    int ValueFromPoint(POINT pt);
    // The swatch area: the client rectangle less the arrow at the right, inset by 3 pixels at
    // the left, top and bottom.
    void GetSwatchArea(RECT* rect);

    // Drawing shared with the drop-down: the none swatch and the drop button (state 1 normal,
    // 2 pressed, 3 disabled).
    static void DrawNoneSwatch(HDC hdc, int left, int top, int right, int bottom);
    static void DrawDropButton(HDC hdc, const RECT& rect, int state);

protected:
    void PostNcDestroy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnPaint();
    void OnNcDestroy();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    UINT OnGetDlgCode();
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnEnable(BOOL bEnable);
    void OnSettingChange(UINT uFlags, LPCSTR lpszSection);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);

    void Notify(UINT code);
    // Tracks the context menu's popup at the screen point for the notify window.
    void TrackContextMenu(CPoint pos);
    void ToggleFocusRect();
    void DrawButtonState(int state);

    DECLARE_MESSAGE_MAP()

    HWND m_hNotifyWnd = nullptr;
    int m_currentValue = MRU_NOVALUE;
    int m_rightClickedValue = MRU_NOVALUE;
    int m_hoverValue = MRU_NOVALUE;
    DWORD m_dropDownStyle = 0;
    RECT m_paintRect{0, 0, 0, 0};
    RECT m_buttonRect{0, 0, 0, 0};
    BOOL m_autoDelete = FALSE;
    BOOL m_zoomEnabled = FALSE;
    int m_zoomPercent = 0;
    int m_lastId = 0;
    int m_releasedId = -1;
    BOOL m_notifying = FALSE;
    int m_maximumRows = 0;
    std::vector<int> m_recent{0};
    MruSetup m_setup{};
    std::map<int, DWORD> m_valueData;

private:
    void releaseValueData(int id);
};
