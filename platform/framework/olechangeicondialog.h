// COleChangeIconDialog: the embedding layer's change-icon dialog for an item shown as an icon.
// "Current" keeps the item's icon, "Default" takes its class's (the first standard icon), and
// "From the list" one of the standard icons (OleStandardIcons) by name; the label is edited
// beside them and starts as the item's. A preview shows the chosen icon. OK with the list
// choice needs an entry chosen in the list.
#pragma once

#include "platform/framework/cdialog.h"

#include <string>
#include <vector>

class COleClientItem;

class COleChangeIconDialog : public CDialog {
public:
    enum : int {
        IDC_CURRENT = 2120,
        IDC_DEFAULT = 2121,
        IDC_FROM_LIST = 2122,
        IDC_ICON_LIST = 2123,
        IDC_LABEL = 2124,
        IDC_PREVIEW = 2125,
    };

    // The item's icon and label start the dialog; the item stays the caller's.
    explicit COleChangeIconDialog(COleClientItem* pItem, CWnd* pParentWnd = nullptr);
    INT_PTR DoModal() override;

    // The icon and label chosen (after OK).
    WORD GetIconId() const { return m_nIcon; }
    const std::string& GetLabel() const { return m_strLabel; }
    // Gives the item the chosen icon and label; FALSE when it cannot take them.
    BOOL DoChangeIcon(COleClientItem* pItem) const;

    // The names of the standard icons as the list shows them, in OleStandardIcons' order.
    static const std::vector<std::string>& IconNames();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // The icon of the choice the buttons and the list show (0 when the list has none chosen).
    WORD chosenIcon() const;
    // Enables the list with its choice and shows the chosen icon in the preview.
    void showChoice();

    WORD m_nCurrent;
    WORD m_nIcon;
    std::string m_strLabel;
};
