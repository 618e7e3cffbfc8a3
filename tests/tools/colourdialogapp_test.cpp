// The colour dialog of a shape's uniform fill in the running application, used as a person
// would: the CMYK model chosen, the four inks typed, a look at the palettes, OK. The shape takes
// the typed colour; a palette that does not hold it does not replace it.
#include "tests/app/apptestsupport.h"

#include "colour/colour.h"
#include "colour/ui/colordialog.h"
#include "controls/nbx.h"
#include "document/drawobjectframe.h"
#include "fills/fillhandle.h"
#include "fills/fillrecords.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "views/showview.h"
#include "views/viewids.h"

#include <vector>

namespace {

using ColourDialogAppTest = ShowAppTest;

TEST_F(ColourDialogAppTest, ATypedCmykColourSurvivesALookAtThePalettesAndFillsTheShape)
{
    ASSERT_TRUE(Start());
    CShowView* pView = nullptr;
    CDrawObjectFrame* pShape = NewSlideWithSelectedRedRectangle(&pView);
    ASSERT_NE(pShape, nullptr);
    std::vector<int> inks;
    bool bPalettesShown = false;
    RunInNextDialog([&](HWND hDlg) {
        // The model list offers CMYK: the user picks it.
        HWND hViews = ::GetDlgItem(hDlg, IDC_CLRDLG_VIEWS);
        const LRESULT nRow = ::SendMessage(hViews, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>("CMYK"));
        ASSERT_GE(nRow, 0);
        ::SendMessage(hViews, CB_SETCURSEL, static_cast<WPARAM>(nRow), 0);
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_CLRDLG_VIEWS, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hViews));
        TypeInNumbox(hDlg, IDC_CLRDLG_BOX_A, "20");
        TypeInNumbox(hDlg, IDC_CLRDLG_BOX_B, "40");
        TypeInNumbox(hDlg, IDC_CLRDLG_BOX_C, "60");
        TypeInNumbox(hDlg, IDC_CLRDLG_BOX_D, "10");
        ::SendDlgItemMessage(hDlg, ClrGroupPalettes, BM_CLICK, 0, 0);
        bPalettesShown = ::IsDlgButtonChecked(hDlg, ClrGroupPalettes) == BST_CHECKED;
        Shoot("palettes");
        ::SendDlgItemMessage(hDlg, ClrGroupModels, BM_CLICK, 0, 0);
        for (int nId : {IDC_CLRDLG_BOX_A, IDC_CLRDLG_BOX_B, IDC_CLRDLG_BOX_C, IDC_CLRDLG_BOX_D})
            inks.push_back(static_cast<int>(NbxGetValue(hDlg, nId, -1)));
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    Command(ID_FILL_UNIFORM);
    EXPECT_TRUE(bPalettesShown);
    EXPECT_EQ(inks, (std::vector<int>{20, 40, 60, 10})) << "the boxes after the palettes";
    const WFillHandle* pFill = pShape->GetFill();
    ASSERT_NE(pFill, nullptr);
    ASSERT_EQ(pFill->GetType(), FillTypeUniform);
    const ColorValue* pColour = pFill->GetUniformColor();
    ASSERT_NE(pColour, nullptr);
    EXPECT_EQ(pColour->model, ClrModelCMYK);
    EXPECT_EQ(std::vector<int>(pColour->comp, pColour->comp + 4), (std::vector<int>{20, 40, 60, 10}));
}

} // namespace
