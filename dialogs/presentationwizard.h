// The presentation wizard: a welcome page, then a page that lists the six kinds of
// presentation the program has templates for. Finishing (or a double click on a kind) ends the
// wizard with the chosen kind's string id, from which the caller finds the template
// presentation to open; the wizard itself touches no document. Cancel ends it with IDCANCEL.
#pragma once

#include "dialogs/orvexwizard.h"
#include "dialogs/showwizardpage.h"
#include "dialogs/wizardpage.h"

#include <memory>

// The welcome page: a text and a picture.
class CWizardVstWelcome : public CWizardPage {
    DECLARE_DYNAMIC(CWizardVstWelcome)
public:
    enum : UINT { IDD = 332, IDB_PICTURE = 477 };
    CWizardVstWelcome() : CWizardPage(IDD, 0) {}

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// The page of the kinds of presentation: list item data are the kinds' string ids.
class CWizardVstType : public CShowWizardPage {
    DECLARE_DYNAMIC(CWizardVstType)
public:
    enum : UINT { IDD = 330, IDB_PICTURE = 478, IDC_TYPES = 1114 };
    // The kinds in list order: each is the string id of its name.
    static constexpr UINT kTypes[] = {3164, 3165, 3173, 3174, 3175, 3177};

    CWizardVstType() : CShowWizardPage(IDD, 0) {}

protected:
    BOOL OnInitDialog() override;
    void OnPaint();
    void OnTypeDblClk();
    DECLARE_MESSAGE_MAP()
};

class CPresentationWizard : public COrvexWizard {
public:
    static constexpr UINT IDS_CAPTION = 529;

    CPresentationWizard();
    ~CPresentationWizard() override;

    // The file-name string of a kind's template presentation (in the folder of string
    // IDS_TEMPLATE_FOLDER below the program directory); 0 for a result that names no kind.
    static constexpr UINT IDS_TEMPLATE_FOLDER = 4008;
    static UINT TemplateFileOf(INT_PTR nResult);

    CWizardVstType* GetTypePage() const { return m_pTypePage.get(); }
    // The type page's finish, also taken by a double click on a kind.
    void OnFinish() override;

private:
    std::unique_ptr<CWizardVstType> m_pTypePage;
    std::unique_ptr<CWizardVstWelcome> m_pWelcomePage;
};
