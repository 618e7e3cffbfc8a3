// WBitmapCombo: an owner-drawn drop-down list whose items are pictures, each standing for a
// number. The combo owns the bitmaps. Enter commits the chosen item and Escape goes back to the
// item committed last (or set by SelectValue); both then leave the list.
#pragma once

#include "platform/framework/ctrls.h"

#include <vector>

class CBitmap;

class WBitmapCombo : public CComboBox {
    DECLARE_DYNAMIC(WBitmapCombo)
public:
    WBitmapCombo() = default;
    ~WBitmapCombo() override;

    // Adds an item showing the bitmap (the combo takes it) for the value; its index, or -1 for
    // no bitmap (or when the list refuses the item, the bitmap is then deleted).
    int AddBitmapItem(LONG nValue, CBitmap* pBitmap);
    // The same with a bitmap of the module's resources (the current resource module for null);
    // -1 when it cannot be loaded.
    int AddBitmapResource(LONG nValue, UINT nBitmapId, HINSTANCE hModule = nullptr);

    // The value of the selected item, else of the committed one; 0 for an empty combo.
    LONG GetSelectedValue() const;
    // Selects the first item with the value and commits it; nothing when none has it.
    void SelectValue(LONG nValue);
    int GetCommittedIndex() const { return m_nCommitted; }

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void drawItem(const DRAWITEMSTRUCT& item);
    // Fits the selection field and the list's items to a bitmap's height.
    void fitHeights(int nBitmapHeight);
    CBitmap* bitmapAt(int nIndex) const;

    int m_nCommitted = 0;
    std::vector<LONG> m_values;
};
