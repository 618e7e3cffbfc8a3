// CFontBoxItem: the tool-bar item of the text bar's font name box (item 114) and font size box
// (item 115). The bar places, shows and enables the box's window through the item; the box
// keeps the control font it was made with, shares its current font or size with every other
// box of its kind and tells the main frame of a confirmed choice (commands 10000 and 10001).
#pragma once

#include "bars/toolbar/toolbaritem.h"

#include <memory>

class WTextToolCombo;

class CFontBoxItem : public WToolBarControl {
public:
    static WToolBarItem* MakeNameBox();
    static WToolBarItem* MakeSizeBox();

    explicit CFontBoxItem(WTextToolCombo* pBox);
    // Destroys the box's window before the box leaves its kind's list.
    ~CFontBoxItem() override;

    // The bar's attachment, then the box's window as a child of the bar at (x, y).
    void Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow, int imageColumn,
                int x, int y) override;
    BOOL WantsSeparators() const override { return TRUE; }
    BOOL CanTakeFocus() const override { return TRUE; }
    // The box draws with its own control font, not the bar's.
    void SetFont(HFONT) override {}
    // The size box shows a size chosen elsewhere at the bar's next update.
    void AfterUpdate() override;
    void TakeFocus() override;
    void ApplyValue() override;
    void RestoreValue() override;

private:
    std::unique_ptr<WTextToolCombo> m_pBox;
};
