// The insert-slide wizard of the views' command 32813: it inserts a number of new slides before
// or after the current slide of the active presentation, with the presentation's background and
// layout, in one undo step when the user finishes it; Cancel changes nothing. The insert-slides
// page remembers the last count and place in the presentation. The layout and background pages
// that follow it give the new slides the layout and background picked there, when the user
// reached them, inside the same undo step.
#pragma once

#include "dialogs/orvexwizard.h"
#include "dialogs/showwizardpage.h"

#include <memory>

class CBackgroundPropPage;
class CLayoutPropPage;
class CShowDoc;

class CInsertSlidesPage : public CShowWizardPage {
    DECLARE_DYNAMIC(CInsertSlidesPage)
public:
    enum : int { IDD = 340, IDC_AFTER = 1001, IDC_BEFORE = 1002, IDC_COUNT = 1134, IDC_COUNT_LABEL = 1104 };
    enum : UINT { IDB_PICTURE = 480 };
    static constexpr int kMaxCount = 1000;

    CInsertSlidesPage() : CShowWizardPage(IDD, 0) {}

    // The count box's value, truncated.
    int GetCount() const;
    // The place chosen in the controls: 1 before the current slide, 0 after it.
    int GetBefore();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Typing outside 1 to 1000 into the count is corrected at once, with a beep.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Stores the count and place in the presentation for the next time.
    void OnOK() override;
    void OnDestroy();
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    int m_bBefore = 0;
    int m_nCount = 1;
};

class CInsertSlideWizard : public COrvexWizard {
public:
    // The caption, the caption formats of the layout and background pages, and the name of the
    // undo step.
    static constexpr UINT IDS_CAPTION = 576;
    static constexpr UINT IDS_LAYOUT_CAPTION = 971;
    static constexpr UINT IDS_BACKGROUND_CAPTION = 972;
    static constexpr LONG IDS_UNDO_NEW_SLIDE = 207;

    CInsertSlideWizard(LPCSTR lpszCaption, CWnd* pParentWnd, UINT iSelectPage = 0);
    ~CInsertSlideWizard() override;

    CInsertSlidesPage* GetInsertPage() const { return m_pInsertPage.get(); }
    CLayoutPropPage* GetLayoutPage() const { return m_pLayoutPage.get(); }
    CBackgroundPropPage* GetBackgroundPage() const { return m_pBackgroundPage.get(); }

protected:
    // The caption names the page shown.
    void OnBack() override;
    void OnNext() override;
    // Confirms the pages up to the active one, inserts the slides and gives them the layout and
    // background picked on the pages reached, all in one undo step.
    void OnFinish() override;

private:
    void updateCaption();

    std::unique_ptr<CInsertSlidesPage> m_pInsertPage;
    std::unique_ptr<CLayoutPropPage> m_pLayoutPage;
    std::unique_ptr<CBackgroundPropPage> m_pBackgroundPage;
};

// The presentation of the main frame's active view, or null.
CShowDoc* InsertSlideDocument();
