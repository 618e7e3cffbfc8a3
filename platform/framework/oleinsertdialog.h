// COleInsertDialog: the embedding layer's insert-object dialog. "Create New" lists the
// registered classes that may be inserted (OleRegEnumInsertable), less those excluded, by their
// user types; on a machine where none is registered the list is empty and the dialog says so.
// "Create from File" takes a file name, embedded or, with "Link", linked. OK with the create-new
// choice needs a class, with the file choice a file name.
#pragma once

#include "platform/framework/cdialog.h"
#include "platform/ole/embedding.h"

#include <vector>

class COleClientItem;

class COleInsertDialog : public CDialog {
public:
    enum Flags : DWORD { IOF_SELECTCREATENEW = 0x1, IOF_SELECTCREATEFROMFILE = 0x2, IOF_CHECKLINK = 0x4 };
    enum Selection : UINT { createNewItem = 0, insertFromFile = 1, linkToFile = 2 };
    enum : int {
        IDC_CREATE_NEW = 2100,
        IDC_CREATE_FROM_FILE = 2101,
        IDC_TYPE_LABEL = 2102,
        IDC_CLASS_LIST = 2103,
        IDC_NONE_REGISTERED = 2104,
        IDC_FILE_LABEL = 2105,
        IDC_FILE = 2106,
        IDC_LINK = 2107,
    };

    explicit COleInsertDialog(DWORD dwFlags = IOF_SELECTCREATENEW, CWnd* pParentWnd = nullptr);

    // Leaves the class out of the list.
    void ExcludeClass(REFCLSID clsid) { m_excluded.push_back(clsid); }
    INT_PTR DoModal() override;

    UINT GetSelectionType() const { return m_nSelection; }
    // The chosen class (create-new) and file (the others).
    const CLSID& GetClassID() const { return m_clsid; }
    LPCSTR GetPathName() const { return m_strPath.c_str(); }
    // The classes the list shows, in its order.
    const std::vector<CLSID>& GetListedClasses() const { return m_listed; }
    // Makes the item of the choice; FALSE when it cannot be made.
    BOOL CreateItem(COleClientItem* pItem) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // Enables the controls of the choice.
    void showChoice();

    DWORD m_dwFlags;
    std::vector<CLSID> m_excluded;
    std::vector<CLSID> m_listed;
    std::vector<WORD> m_template;
    UINT m_nSelection = createNewItem;
    CLSID m_clsid = CLSID_NULL;
    std::string m_strPath;
};
