// The collection browser: five prepared presentations, one tab each, whose slides a sorter
// shows; OK records the background and layout of the current slide of the shown presentation
// as the look of the next new presentation (the application's command then makes one).
#pragma once

#include "platform/framework/cdialog.h"

#include <vector>

class CShowDoc;
class CSorterView;

class CCollectionBrowserDlg : public CDialog {
public:
    enum : UINT { IDD = 3016 };
    enum : int { IDC_TABS = 1232, IDC_PLACEHOLDER = 1099 };
    enum : UINT { IDS_CAPTION = 2, IDS_OPEN_FAILED = 279, IDS_EXTENSION = 330, IDS_FOLDER = 4008 };
    static constexpr int kCollectionCount = 5;

    explicit CCollectionBrowserDlg(CWnd* pParentWnd);
    ~CCollectionBrowserDlg() override;

    // The path of collection 0..4 (the table order).
    static CString CollectionPath(int nCollection);

    CSorterView* GetSorter() const;
    // The collection the tab shows, -1 for none.
    int CollectionOfTab(int nTab) const;
    CShowDoc* GetCollection(int nCollection) const;

protected:
    // Loads the collections (a file that does not open is reported and left out) and shows the
    // first that loaded; with none, there is nothing to choose and OK stays disabled.
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Shows the presentation of the selected tab.
    void OnTabChange(NMHDR* pNotify, LRESULT* pResult);
    // No help of its own.
    LRESULT OnNoHelp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void showCollection(int nCollection);
    void closeCollections();

    CShowDoc* m_pCollections[kCollectionCount] = {};
    // The collection of each tab, in tab order.
    std::vector<int> m_tabCollections;
    HWND m_hSorterFrame = nullptr;
};
