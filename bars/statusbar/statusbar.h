// WStatusBar: the status bar of the user-interface layer. Its panes are slots that each show one
// category of information chosen by the user: texts the application sets by category id, the
// clock, the keyboard indicators and the fill and outline swatches of the selection. The user
// chooses from the bar's context menu how many panes there are (up to six), one or two rows, the
// top or the bottom of the frame and each slot's category; drags the dividers between panes;
// and drags the bar to the other edge or to another height. The arrangement is kept in section
// "ORVEX STATUS BAR" of the layer's profile file. A menu prompt covers all panes.
//
// How the main frame uses it (after the framework's creation, in OnCreate):
//   m_wndStatusBar.Create(this);                       // FALSE: the frame's creation fails
//   m_wndStatusBar.Setup(kPairs, 6, 3, 0x50);          // (116,0) (11532,1) (117,2) (118,3) (120,4) (53302,5)
//   for (UINT c : {11532, 116, 117, 118, 120}) m_wndStatusBar.AddCategory(c);
//   m_wndStatusBar.ShowCategory(53302, FALSE);
// then SetCategoryText(category, text) and the swatch setters at any time. The owner window
// receives WM_USER + 15 (double click) and WM_USER + 16 (mouse move) with the slot's category in
// wParam and the sub-item code (HitTestSlot) in lParam.
#pragma once

#include "bars/statusbar/outlinetracker.h"
#include "platform/framework/statusbar.h"

#include <map>
#include <memory>
#include <vector>

// Categories with a meaning of their own; every other registered id shows a text.
enum : UINT {
    SB_CAT_CLOCK = 53296,
    SB_CAT_NONE = 53297,
    SB_CAT_NONE_OLD = 53298,
    SB_CAT_ICONS = 53299,
    SB_CAT_KEYS = 53300,
    SB_CAT_SWATCHES_TWO_ROWS = 53301,
    SB_CAT_SWATCHES = 53302,
    SB_CAT_PICTURES = 53305,
};

// Style word bits (profile key STYLE).
enum : int {
    SB_STYLE_TOP = 0x08,
    SB_STYLE_BOTTOM = 0x10,
    SB_STYLE_ONE_ROW = 0x20,
    SB_STYLE_TWO_ROWS = 0x40,
};

// Notifications to the owner.
constexpr UINT WM_SB_DBLCLK = WM_USER + 15;
constexpr UINT WM_SB_MOUSEMOVE = WM_USER + 16;

// A (category, slot) pair of Setup's table.
struct SbSlotPair {
    UINT category;
    int slot;
};

class WStatusBar : public CStatusBar {
    DECLARE_DYNAMIC(WStatusBar)
public:
    static constexpr int kMaxPanes = 6;
    static constexpr int kSlots = 2 * kMaxPanes;

    WStatusBar();
    ~WStatusBar() override;

    // A visible child at the bottom of the frame (id 59393), with double clicks; registers
    // 53297, 53296 and 53300. FALSE when the window cannot be made.
    virtual BOOL Create(CFrameWnd* parent);
    // Registers the table's categories, restores the saved arrangement or applies the defaults,
    // and makes the panes. FALSE when the pane count is not 1 to 6.
    BOOL Setup(const SbSlotPair* pairs, int pairCount, int defaultPaneCount, int defaultStyle);
    void AddCategory(UINT category);
    // The previous flag; 0 and nothing changed for a category that is not registered.
    BOOL ShowCategory(UINT category, BOOL show);
    BOOL SetCategoryText(UINT category, LPCSTR text);
    void SetOutlineSwatch(LPCSTR text, COLORREF colour, double width);
    void SetFillSwatchColor(LPCSTR text, COLORREF colour);
    // The bar keeps its own copy of the bitmap.
    void SetFillSwatchBitmap(LPCSTR text, HBITMAP bitmap, BOOL stretch);
    BOOL SetPaneCount(int count);
    void SetTwoRows(BOOL twoRows);
    void SetAtTop(BOOL atTop);
    // The sub-item under a client point of a slot: a key (20, 144, 45, 145, or the string ids
    // 21542-21545), a swatch (23 outline, 25 fill), an icon id or a picture index; 0 otherwise.
    int HitTestSlot(CPoint point, int slot, BOOL wantStringIds) const;
    void InvalidateCategory(UINT category);
    BOOL LoadSettings();
    void SaveSettings();

    // The slot rectangle (client coordinates; empty for a slot that is not shown).
    CRect SlotRect(int slot) const;
    // The slot under a client point, or -1.
    int SlotAt(CPoint point) const;
    UINT SlotCategory(int slot) const { return slot >= 0 && slot < kSlots ? m_slots[slot] : 0; }
    // Puts a category into a slot as the context menu does.
    void ChooseCategory(int slot, UINT category);
    int PaneCount() const { return m_paneCount; }
    BOOL TwoRows() const { return m_twoRows; }
    int Style() const { return m_style; }
    double Share(int pane) const { return pane >= 0 && pane < kMaxPanes ? m_shares[pane] : 0.0; }
    int DividerX(int index) const;
    // Moves a divider as a drag does, keeping 30 pixels between neighbours.
    void MoveDivider(int index, int x);
    // The shares from the divider positions, then the panes laid out again.
    void SharesFromDividers();
    BOOL PromptShown() const { return m_promptShown; }
    const CString& PromptText() const { return m_promptText; }
    const CString& ClockText() const { return m_clockText; }
    BOOL CategoryShown(UINT category) const;
    CString CategoryText(UINT category) const;
    // What the fill swatch shows: its label, and whether it is a picture (else a colour).
    const CString& FillSwatchText() const { return m_fillText; }
    BOOL FillSwatchIsBitmap() const { return m_fillIsBitmap != 0; }
    COLORREF FillSwatchColor() const { return m_fillColor; }
    // The outline swatch's label: its width or "None".
    const CString& OutlineSwatchText() const { return m_outlineText; }
    const std::vector<UINT>& Categories() const { return m_categories; }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;
    int OnToolHitTest(CPoint point, CRect* pRectHint) const override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Timers of the clock.
    static constexpr UINT_PTR kClockAlignTimer = 7587;
    static constexpr UINT_PTR kClockTimer = 4979;

protected:
    struct Divider {
        int x = 0;
        int y = 0;
    };

    void StartClock();
    void UpdateClock();
    void PlaceDividers();
    void RegisterCategory(UINT category);
    void RemovePrompt();
    // The pane's slots (one or both rows) showing a category, repainted.
    void DrawSlot(CDC* pDC, int slot);
    void DrawKeys(CDC* pDC, const CRect& rect, int align);
    void DrawSwatches(CDC* pDC, const CRect& rect);
    void DrawSwatchesTwoRows(CDC* pDC, const CRect& rect, int pane);
    void DrawFill(CDC* pDC, const CRect& swatch);
    void ReadKeyStates();
    int AvailableWidth() const;
    int DividerAt(CPoint point) const;
    BOOL InGrip(CPoint screen) const;
    CRect TwoRowOutline() const;
    HFONT TextFont(int height) const;

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    void OnNcPaint();
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnTimeChange(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);

    int m_twoRows = 0;
    int m_clockStarted = 0;
    int m_buttonDown = 0;
    int m_tracking = 0;
    int m_gripDrag = 0;
    int m_dividerDrag = 0;
    int m_fillIsBitmap = 0;
    int m_fillStretch = 0;
    int m_promptShown = 0;
    int m_paneCount = 0;
    int m_menuSlot = -1;
    int m_style = 0;
    UINT m_slots[kSlots];
    std::vector<UINT> m_categories;
    std::map<UINT, CString> m_textMap;
    std::map<UINT, int> m_shownMap;
    std::vector<UINT> m_indicators;
    int m_keyStates[4] = {0, 0, 0, 0};
    CString m_clockText;
    CString m_outlineText, m_fillText;
    CString m_promptText;
    double m_outlineWidth = 0.0;
    COLORREF m_outlineColor = 0xFF0000;
    COLORREF m_fillColor = 255;
    HBITMAP m_fillBitmap = nullptr;
    int m_fillTextWidth = 0, m_fillTextHeight = 0, m_outlineTextWidth = 0, m_outlineTextHeight = 0;
    std::unique_ptr<WOutlineTracker> m_tracker;
    int m_candidateStyle = 0;
    std::vector<Divider> m_dividers;
    int m_draggedDivider = -1;
    double m_shares[kMaxPanes] = {0, 0, 0, 0, 0, 0};
    BOOL m_redrawOff = FALSE;
    HCURSOR m_dividerCursor = nullptr;

    DECLARE_MESSAGE_MAP()
};
