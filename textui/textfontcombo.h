// WTextFontCombo: the owner-drawn combo box of font names of the text attributes page, which can
// also stand on a tool bar. The font manager fills, draws and compares its items (item data =
// font number); the combo adds selecting by font number, type-ahead by a font's initial, a
// refill when the system's fonts change, and, while its list is open, WPrevFnt: a small pop-up
// hanging from the combo's corner that shows a sample in the font under the selection.
#pragma once

#include "bars/toolbar/toolbarcontrol.h"
#include "text/textattrset.h"

#include <memory>

// The preview pop-up of the font combo.
class WPrevFnt : public CWnd {
    DECLARE_DYNAMIC(WPrevFnt)
public:
    // The sample's text in the resource library.
    enum : UINT { IDS_SAMPLE = 23645 };

    // Makes the pop-up (owned by the combo, not activated) against the combo's screen
    // rectangle: hanging from its bottom-right corner, moved left or up where the screen ends.
    BOOL Create(CWnd* pCombo, const RECT& comboRect);
    // The rectangle of the pop-up for a combo's screen rectangle, the screen's size and the
    // border metrics, as Create places it.
    static RECT Placement(const RECT& comboRect, int nScreenWidth, int nScreenHeight, int nBorderX, int nBorderY,
                          int nDialogUnitHeight);
    // The character description whose style word draws the sample.
    void SetStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
    // Draws the sample in the font (-1: the last one).
    void DrawSample(LONG nFont);
    BOOL IsOpen() const { return m_bOpen; }

protected:
    void OnPaint();
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    void drawOn(HDC hDC, LONG nFont);

    BOOL m_bOpen = FALSE;
    DWORD m_dwStyle = 0;
    LONG m_nFont = -1;
};

class WTextFontCombo : public WOrvexToolBarCombo {
public:
    explicit WTextFontCombo(int nControlId = 0) : m_nControlId(nControlId) {}
    ~WTextFontCombo() override;

    // Creates the combo as a child of the dialog over the rectangle (dialog pixels), filled
    // with the text fonts and the current font selected.
    BOOL Create(CWnd* pDialog, const RECT& rect);
    // On a tool bar: the same combo, 170 by 200 pixels at (x, y) of the bar, filled and
    // selected the same way (and left for the bar to show), then attached as the bar's item.
    void Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow, int imageColumn,
                int x, int y) override;
    // Selects the font's entry; TRUE when the font is current already or was found.
    BOOL SelectFont(LONG nFont);
    // The selected entry's font (remembered), else the font last remembered.
    LONG GetFont();
    // The entry a typed character selects: the next font after nCurrent whose name begins
    // with it (case ignored), from the first on after the last; -1 when none does.
    virtual int FindByInitial(char chTyped, int nCurrent) const;
    // The attributes whose font the combo shows after a refresh, copied into the buffer;
    // null, as here, when it has none and keeps its selection.
    virtual const TextAttrSet* GetCurrentAttrs(TextAttrSet& buffer) const;
    // Whether the control is a font combo, for code that holds it as a bar item; yes.
    virtual BOOL IsFontCombo() const { return TRUE; }
    void SetPreviewFlag(BOOL bPreview) { m_bPreview = bPreview; }
    WPrevFnt* GetPreview() const { return m_pPreview.get(); }

    BOOL OnDropDown() override;
    BOOL OnCloseUp() override;
    // The bar's refresh after each update: the list is filled again when the number of text
    // fonts changed since the last fill, keeping the font selected, and the current
    // attributes' font (when there are any) is selected; nothing while the preview is open.
    void AfterUpdate() override;
    // Choosing or cancelling applies or restores nothing: the page reads the selection.
    BOOL OnSelEndOk() override { return TRUE; }
    BOOL OnSelEndCancel() override { return TRUE; }

protected:
    // Owner drawing, measuring and comparing of the items, and the refill on WM_FONTCHANGE.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void fill();

    int m_nControlId;
    std::unique_ptr<WPrevFnt> m_pPreview;
    BOOL m_bPreview = TRUE;
    int m_nFontCount = 0;
    LONG m_nCurrentFont = 0;
};
