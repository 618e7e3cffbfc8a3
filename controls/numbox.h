// WNumbox: the numeric field of the dialogs and property pages. An inline edit with a pair of
// spin arrows at its right edge holds one value (a double) with a minimum, a maximum, an
// increment, a display precision and a measurement unit; a caption label, a units label and a
// units combo of the parent dialog may join it. Lengths are kept in internal units (1/254000
// inch) and shown in the current unit. The box tells its parent about commits, steps, releases,
// unit changes and typing with WM_COMMAND (codes NBXN_...).
//
// Dialog templates place it by its window class "TSL60_Numbox" (nbx.h registers the class and
// offers flat entry points); the class's window procedure makes the object on the window's
// first message and the object deletes itself after the window's last one.
#pragma once

#include "controls/numboxcombo.h"
#include "controls/numboxedit.h"
#include "foundation/units.h"
#include "platform/framework/ctrls.h"

#include <memory>
#include <vector>

class WFullEdit;

// Notification codes (high word of wParam of WM_COMMAND to the parent).
enum : WORD {
    NBXN_COMMIT = 15,      // a value was committed
    NBXN_STEP = 16,        // one step of an arrow or an up/down key
    NBXN_RELEASE = 17,     // the arrows or keys were released
    NBXN_UNITCHANGED = 18, // the unit was chosen from the context menu
    NBXN_TYPED = 19,       // the text was changed by typing
};

// Style flags of Setup (other bits, window styles among them, have no effect).
enum : DWORD {
    NBXS_NOPOPUPEDIT = 0x1,    // no popup-edit command in the context menu
    NBXS_SHORTUNITNAME = 0x2,  // the units label shows name form 4 (else form 1)
    NBXS_NOKEYSTEP = 0x4,      // Up and Down do not step
    NBXS_NOAUTOHSCROLL = 0x8,  // the inline edit does not scroll horizontally
    NBXS_NOUNITMENU = 0x10,    // no units submenu
    NBXS_SCALEISRES = 0x20,    // SetRange's scale sets the resolution
    NBXS_FACTOR = 0x40,        // the display factor is in force
    NBXS_MEDIUMSTEP = 0x100,   // the default step is the unit's second one
    NBXS_LARGESTEP = 0x200,    // the default step is the unit's third one
    NBXS_WARN = 0x800,         // a value out of range shows the range warning
    NBXS_NORANGE = 0x1000,     // no range check
    NBXS_DEFAULTUNIT = 0x2000, // the units submenu offers the default unit first
};

// Validation callback: may change *value (internal units); returns 0 when the value is out of
// range. scale is the display factor (NBXS_FACTOR), else the resolution (NBXS_SCALEISRES), else 0.
typedef BOOL (*NbxValidateProc)(double* value, UnitType unit, int scale);

class WNumbox : public CWnd {
    DECLARE_DYNAMIC(WNumbox)
public:
    // Resources of the resource library.
    static constexpr UINT IDR_CONTEXT_MENU = 21525;
    static constexpr UINT IDC_DRAG_CURSOR = 21590;
    static constexpr UINT IDS_RANGE_WARNING = 21769;
    static constexpr UINT IDS_RANGE_CAPTION = 21770;
    static constexpr UINT IDS_DEFAULT_UNIT = 21771;
    // Context menu commands.
    static constexpr UINT ID_POPUP_EDIT = 53248;
    static constexpr UINT ID_HELP_BOX = 53251;
    static constexpr UINT ID_SETTINGS = 53252;
    static constexpr UINT ID_DEFAULT_UNIT = 50;
    // The inline edit's control id, the timers and their periods.
    static constexpr UINT IDC_INLINE_EDIT = 1138;
    static constexpr UINT_PTR TIMER_FIRST = 1013;
    static constexpr UINT_PTR TIMER_REPEAT = 1014;
    static constexpr UINT FIRST_DELAY = 500;
    static constexpr UINT REPEAT_PERIOD = 100;

    WNumbox();
    ~WNumbox() override;

    // Set-up by the parent. owner is not used; item ids above 0 name items of the parent.
    BOOL Setup(void* owner, DWORD style, int captionId, int unitsLabelId, int comboId, NbxValidateProc callback);
    BOOL SetRange(double minimum, double maximum, double value, const UnitType* units, UnitType unit, double scale,
                  double increment, UnitType convertUnit);

    // Values; a unit of -1 means internal units.
    BOOL SetValue(double value, UnitType unit);
    double GetValue(UnitType unit);
    void SetMinimum(double value, UnitType unit);
    void SetMaximum(double value, UnitType unit);
    double GetMinimum(UnitType unit) const;
    double GetMaximum(UnitType unit) const;
    void SetIncrement(double value, UnitType unit);
    double GetIncrement(UnitType unit) const;
    void SetPrecision(int decimals);
    int GetPrecision() const { return m_nPrecision; }
    // Code 30: the display factor; 31: the resolution.
    BOOL SetScale(int code, double value);
    double GetScale(int code) const;
    static constexpr int SCALE_FACTOR = 30;
    static constexpr int SCALE_RESOLUTION = 31;

    // Units.
    BOOL SetUnit(UnitType unit);
    BOOL SetUnitFromCombo(int comboId);
    BOOL ApplyUnit(UnitType unit);
    UnitType GetUnit() const { return m_nUnit; }
    BOOL FollowsDefaultUnit() const { return m_bFollowDefault; }

    // The box and its companions together.
    void Enable(BOOL enable);
    BOOL Show(int cmdShow);
    void SetValueShown(BOOL shown);
    BOOL IsValueShown() const { return m_bValueShown; }
    void LimitText(int count);
    int GetTextLimit() const { return m_nTextLimit; }
    void GetText(CString& text) const;
    void SetSel(int start, int end, BOOL noScroll);
    BOOL GetCaptionText(CString& text) const;
    DWORD GetBoxStyle() const { return m_dwStyle; }
    BOOL IsOutOfRange() const { return m_bOutOfRange; }

    // The value model used by the edits, the spin area and the settings dialog.
    BOOL ShowValue(double value);
    // The number a text stands for: in the current unit, or in internal units with toInternal.
    double ParseText(LPCSTR text, BOOL toInternal) const;
    double ReadText(BOOL toInternal) const;
    // The text the box shows for an internal value.
    CString FormatValue(double value) const;
    void Step(int count);
    void Notify(WORD code);
    // Runs the range check on value (warning included) and returns TRUE when it was in range.
    BOOL Validate(double value);

    // The context menu as the box shows it (the loaded menu; its first popup is shown). The
    // caller destroys it. Null when the menu resource is missing.
    HMENU MakeContextMenu();

    // The rectangles of the spin area in client coordinates.
    const RECT& GetEditRect() const { return m_rcEdit; }
    const RECT& GetUpRect() const { return m_rcUp; }
    const RECT& GetDownRect() const { return m_rcDown; }
    const RECT& GetStripRect() const { return m_rcStrip; }
    // The popup edit currently open, or null.
    WFullEdit* GetPopupEdit() const { return m_pFullEdit.get(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    void OnSetFocus(CWnd* pOldWnd);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnEnable(BOOL bEnable);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);
    void OnPopupEdit();
    void OnHelpBox();
    void OnSettings();
    // The spin area (numboxspin.cpp).
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    // The windows that go with the box: the inline edit, the labels and the units combo.
    std::vector<CWnd*> companions();
    void computeLayout();
    void drawArrow(BOOL up, BOOL pressed);
    void endRepeat();
    void showRangeWarning();
    double defaultStep() const;
    double fromUnit(double value, UnitType unit) const;
    double toUnit(double value, UnitType unit) const;

    std::unique_ptr<CStatic> m_pCaption;
    std::unique_ptr<CStatic> m_pUnitsLabel;
    std::unique_ptr<WNumboxCombo> m_pCombo;
    WNumboxEdit m_edit;
    std::unique_ptr<WFullEdit> m_pFullEdit;
    BOOL m_bTracking = FALSE;
    BOOL m_bKeyRepeat = FALSE;
    BOOL m_bDragging = FALSE;
    BOOL m_bPointerOutside = FALSE;
    BOOL m_bFollowDefault = TRUE;
    BOOL m_bWarningOpen = FALSE;
    int m_nDirection = 0;
    DWORD m_dwStyle = 0;
    int m_nTextLimit = 0;
    BOOL m_bValueShown = TRUE;
    BOOL m_bOutOfRange = FALSE;
    double m_dValue = 0;
    double m_dMinimum = 0;
    double m_dMaximum = 0;
    double m_dResolution = 0;
    double m_dFactor = 1.0;
    double m_dIncrement = 0;
    UnitType m_nUnit = 1;
    const UnitType* m_pUnits = nullptr;
    int m_nPrecision = 0;
    UnitType m_nDefaultUnit = 1;
    POINT m_ptLast{0, 0};
    int m_nElapsed = 0;
    RECT m_rcEdit{0, 0, 0, 0};
    RECT m_rcSpin{0, 0, 0, 0};
    RECT m_rcUp{0, 0, 0, 0};
    RECT m_rcDown{0, 0, 0, 0};
    RECT m_rcStrip{0, 0, 0, 0};
    NbxValidateProc m_pfnValidate = nullptr;
};
