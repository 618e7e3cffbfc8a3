// The font name and font size boxes of the text tool bar. Every box of a kind is entered in a
// list shared by all boxes of that kind, and one current font and one current size hold for all
// of them: choosing in one box shows the choice in every box. A confirmed choice sends command
// 10000 (font) or 10001 (size) to the main frame window.
//
// WTextToolCombo is the tool-bar combo box both derive from: its own control font, Enter and
// Escape on key release (on the combo or its edit field) and the tool-bar control operations
// (attach, apply, cancel, periodic update, focus) that the bar calls. The bar passes the combo's
// notifications and owner-draw requests on to the box (framework child notification).
#pragma once

#include "fonts/fontmanager.h"
#include "platform/framework/ctrls.h"
#include "platform/framework/gdiobjects.h"

// Commands sent to the main frame window when a choice is confirmed.
constexpr UINT kFontNameCommand = 10000;
constexpr UINT kFontSizeCommand = 10001;

// Tool-bar control ids, command ids and window ids of the boxes.
constexpr UINT kFontNameControl = 114;
constexpr UINT kFontNameControlCommand = 33001;
constexpr UINT kFontSizeControl = 115;
constexpr UINT kFontSizeControlCommand = 33002;
constexpr UINT kFontNameComboId = 111;
constexpr UINT kFontSizeComboId = 112;

class WTextToolCombo;

// The edit field of a text tool combo: its Enter and Escape go to the combo.
class WTextToolComboEdit : public CEdit {
public:
    explicit WTextToolComboEdit(WTextToolCombo* combo) : m_combo(combo) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    WTextToolCombo* m_combo;
};

class WTextToolCombo : public CComboBox {
public:
    WTextToolCombo();
    ~WTextToolCombo() override;

    // Creates the box as a child of the bar at (x, y) with its font, fills and selects it and
    // enters it in the shared list of its kind. FALSE when the window cannot be made.
    virtual BOOL Attach(CWnd* bar, int x, int y) = 0;
    // Called when a selection is confirmed, before the box's own commit.
    virtual void Apply() {}
    // Called when a selection is cancelled, before the box's own cancel.
    virtual void Cancel() {}
    // The bar's periodic update.
    virtual void Update() {}
    // Gives the keyboard focus to the combo.
    void Focus();

    // Enter: a selection other than the remembered one is remembered and marks the box changed.
    // Escape: the remembered selection comes back. Both then end the focus of the combo.
    void OnEnterKey();
    void OnEscapeKey();
    BOOL IsChanged() const { return m_changed; }

protected:
    // CBN_SELENDOK, CBN_SELENDCANCEL and CBN_KILLFOCUS.
    virtual void Commit() { Apply(); }
    virtual void CancelSelection() { Cancel(); }
    virtual void OnLostFocus() {}
    virtual void DrawItem(const DRAWITEMSTRUCT* draw) = 0;
    virtual int CompareItem(const COMPAREITEMSTRUCT* compare) = 0;
    // WM_CHARTOITEM: the index to select for the typed character, or -1.
    virtual int CharToItem(char typed, int caret) = 0;

    // Creates the window (drop-down height 200) with the control font.
    BOOL CreateCombo(CWnd* bar, int x, int y, int width, DWORD style, UINT id);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Sends the command to the main frame window and puts the focus on the active view.
    static void TellMainFrame(UINT command);
    static void FocusActiveView();

private:
    CFont m_font;
    BOOL m_editAttached = FALSE;
    BOOL m_changed = FALSE;
    WTextToolComboEdit* m_edit = nullptr;
    int m_remembered = 0;
    BOOL m_firstDrawDone = FALSE;
};

class WFontNameCombo : public WTextToolCombo {
public:
    ~WFontNameCombo() override;
    BOOL Attach(CWnd* bar, int x, int y) override;

protected:
    void Commit() override;
    void CancelSelection() override;
    void DrawItem(const DRAWITEMSTRUCT* draw) override;
    int CompareItem(const COMPAREITEMSTRUCT* compare) override;
    int CharToItem(char typed, int caret) override;
};

class WFontSizeCombo : public WTextToolCombo {
public:
    ~WFontSizeCombo() override;
    BOOL Attach(CWnd* bar, int x, int y) override;
    void Apply() override;
    // Shows the current size in the text when marked for it (FontSizeComboSelect marks it).
    void Update() override;
    void MarkTextRefresh() { m_textRefresh = TRUE; }

protected:
    void Commit() override;
    void CancelSelection() override;
    void OnLostFocus() override;
    void DrawItem(const DRAWITEMSTRUCT* draw) override;
    int CompareItem(const COMPAREITEMSTRUCT*) override { return 0; }
    int CharToItem(char typed, int caret) override;

private:
    void ShowCurrentSize();
    // The size of the selected entry, -1 when none is selected.
    int SelectedSize() const;
    BOOL m_textRefresh = TRUE;
};

// Factories of the tool bar's table of controls: a new box, null when memory runs out.
WTextToolCombo* CreateFontNameCombo();
WTextToolCombo* CreateFontSizeCombo();

// Adds the text fonts (symbol non-zero: the symbol fonts) to the combo, leaving out the listed
// names and, with a non-zero filter, the faces not of the graphics device interface. Each
// entry's item data is its font number. Adding stops when the combo reports an error. Returns
// the number of entries added.
int FillFontCombo(HWND combo, UINT id, int symbol, int filter);
// The number of the first text font whose face name equals the name ignoring case, or -1.
FontNumber FindFontIndexByName(LPCSTR name);
// The face name (32 characters) of the selection of the first name box; FALSE when there is no
// name box or no selection.
BOOL FontComboGetSelectedName(LPSTR text);
// The font of the selection of the first name box; FALSE when there is no box or selection.
BOOL FontComboGetSelectedFont(FontNumber* font);
// Selects the font in every name box and makes it current; FALSE (the current font kept) when
// some box does not list it. TRUE at once when it is current already.
BOOL FontComboSelectFont(FontNumber font);
// Selects the size's preset entry in every size box (none for a size that is no preset), marks
// each for a text refresh and makes the size current; FALSE (the size kept) when a box fails to
// select an existing preset. TRUE at once when it is current already.
BOOL FontSizeComboSelect(int size);
// The current size; FALSE when no size box exists.
BOOL FontSizeComboGetCurrent(int* size);

// The preset sizes' index of a size, -1 when it is no preset.
int FontSizePresetIndex(int size);
// A typed size: the decimal integer the text begins with (after blanks); 0 when there is none,
// it is not above 0 or it does not fit an int.
int FontSizeParse(LPCSTR text);
