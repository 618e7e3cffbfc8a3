// The colour dialog of a shape's uniform fill in the running application, used as a person
// would: the CMYK model chosen, the four inks typed, a look at the palettes, OK. The shape takes
// the typed colour; a palette that does not hold it does not replace it. The halftone screen of
// the fill's colour, chosen from the spot-ink view's options, offers the screens of the
// PostScript procedure library.
#include "tests/app/apptestsupport.h"

#include "colour/colour.h"
#include "colourui/colordialog.h"
#include "colourui/halftonedialog.h"
#include "colourui/paintarea.h"
#include "controls/nbx.h"
#include "controls/slider.h"
#include "document/drawobjectframe.h"
#include "fills/fillhandle.h"
#include "fills/fillrecords.h"
#include "foundation/cfg.h"
#include "foundation/res.h"
#include "platform/window/controls.h"
#include "platform/system/atom.h"
#include "platform/system/paths.h"
#include "platform/window/dialog.h"
#include "psengine/psengine.h"
#include "tests/support/tempdir.h"
#include "views/showview.h"
#include "views/viewids.h"

#include <filesystem>
#include <functional>
#include <string>
#include <iterator>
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

// Chooses the row of the view list that shows the text.
void chooseView(HWND hDlg, LPCSTR text)
{
    HWND hViews = ::GetDlgItem(hDlg, IDC_CLRDLG_VIEWS);
    const LRESULT nRow = ::SendMessage(hViews, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ASSERT_GE(nRow, 0) << text;
    ::SendMessage(hViews, CB_SETCURSEL, static_cast<WPARAM>(nRow), 0);
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_CLRDLG_VIEWS, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hViews));
}

TEST_F(ColourDialogAppTest, TheHalftoneScreenOffersTheProcedureLibrarysScreens)
{
    ASSERT_TRUE(Start());
    char folder[MAX_PATH] = {};
    ASSERT_GT(CfgGetCustomDir(folder, sizeof folder), 0);
    const std::string library = platform::PathToHost((std::string(folder) + "PSPROCS.LIB").c_str());
    testing_support::WriteHostFile(library, "%@S\n/Waves {dup mul exch dup mul add 1 exch sub} bd %Waves,0\n");
    CShowView* pView = nullptr;
    CDrawObjectFrame* pShape = NewSlideWithSelectedRedRectangle(&pView);
    ASSERT_NE(pShape, nullptr);
    std::vector<std::string> screens;
    RunInNextDialog([&](HWND hDlg) {
        ::SendDlgItemMessage(hDlg, ClrGroupPalettes, BM_CLICK, 0, 0);
        chooseView(hDlg, ResLoadString(ClrFindViewInfo(ClrViewSpotInks)->textId));
        // The halftone screen dialog is owned by the colour dialog.
        RunInDialogOf(hDlg, [&](HWND hScreen) {
            HWND hList = ::GetDlgItem(hScreen, IDC_HALFTONE_LIST);
            const LRESULT nCount = ::SendMessage(hList, LB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < nCount; ++i) {
                char text[64] = {};
                ::SendMessage(hList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
                screens.push_back(text);
            }
            ::SendMessage(hList, LB_SETCURSEL, static_cast<WPARAM>(nCount - 1), 0);
            ::SendMessage(hScreen, WM_COMMAND, MAKEWPARAM(IDC_HALFTONE_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
            ::PostMessage(hScreen, WM_COMMAND, IDOK, 0);
        });
        ::SendMessage(hDlg, WM_COMMAND, ClrCmdHalftone, 0);
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    Command(ID_FILL_UNIFORM);
    std::filesystem::remove(library);
    // The three fixed kinds, then the library's screen.
    ASSERT_EQ(screens.size(), 4u);
    EXPECT_EQ(screens[3], "Waves");
    const WFillHandle* pFill = pShape->GetFill();
    ASSERT_NE(pFill, nullptr);
    ASSERT_EQ(pFill->GetType(), FillTypeUniform);
    const auto* pRecord = reinterpret_cast<const FillUniform*>(pFill->GetRecord());
    EXPECT_EQ(pRecord->psOptions.screenType & 0x7F, 3);
    EXPECT_EQ(static_cast<ATOM>(pRecord->psOptions.screenParam), GlobalFindAtom("S/Waves"));
}

// The mixers' paint area, reached from the shape's uniform fill: with the paint tool a click
// stamps the image engine's brush in the dialog's colour, centred on the click. The nib is hard
// (hardness 100) and as dense as 100 less the dialog's mix, so its tip is flat at the density's
// share of 255 (truncated): the centre is the colour stepped from white by that coverage, and a
// pixel beyond the nib's 25-pixel width stays white.
TEST_F(ColourDialogAppTest, TheMixersPaintAreaStampsTheBrushWhereClicked)
{
    ASSERT_TRUE(Start());
    CShowView* pView = nullptr;
    ASSERT_NE(NewSlideWithSelectedRedRectangle(&pView), nullptr);
    struct Case {
        int mix; // 0: as the dialog opens (50)
        POINT click;
        int coverage;
    } const cases[] = {
        {0, {30, 20}, 127}, // density 50
        {80, {80, 20}, 51}, // density 20
    };
    ColorValue nibColour{};
    std::vector<COLORREF> centres, beyond;
    std::vector<LRESULT> densities;
    RunInNextDialog([&](HWND hDlg) {
        ::SendDlgItemMessage(hDlg, ClrGroupMixers, BM_CLICK, 0, 0);
        chooseView(hDlg, ResLoadString(ClrFindViewInfo(ClrViewPaintArea)->textId));
        ::SendMessage(hDlg, WM_COMMAND, ClrCmdClearPicture, 0);
        ::SendDlgItemMessage(hDlg, IDC_CLRDLG_PAINT_TOOL, BM_CLICK, 0, 0);
        HWND hArea = ::GetDlgItem(hDlg, IDC_CLRDLG_PAINT_AREA);
        ::SendMessage(hArea, PAM_GETCOLOR, 0, reinterpret_cast<LPARAM>(&nibColour));
        for (const Case& c : cases) {
            if (c.mix != 0) {
                SliderSetPos(hDlg, IDC_CLRDLG_MIX, c.mix);
                ::SendMessage(hDlg, WM_COMMAND, IDC_CLRDLG_MIX, 0);
            }
            densities.push_back(::SendMessage(hArea, PAM_GETNIBPERCENTB, 0, 0));
            ::SendMessage(hArea, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.click.x, c.click.y));
            ::SendMessage(hArea, WM_LBUTTONUP, 0, MAKELPARAM(c.click.x, c.click.y));
            ::UpdateWindow(hArea);
            POINT at = c.click, away{c.click.x + 14, c.click.y};
            ::ClientToScreen(hArea, &at);
            ::ClientToScreen(hArea, &away);
            centres.push_back(ScreenPixel(at.x, at.y));
            beyond.push_back(ScreenPixel(away.x, away.y));
        }
        Shoot("stamped");
        ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    Command(ID_FILL_UNIFORM);
    EXPECT_EQ(densities, (std::vector<LRESULT>{50, 20}));
    ASSERT_EQ(nibColour.model, ClrModelRGB);
    ASSERT_EQ(centres.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // One channel stepped from white toward the colour's: 255 + (c - 255) x coverage / 255.
        const int coverage = cases[i].coverage;
        auto stepped = [coverage](int c) { return 255 + (c - 255) * coverage / 255; };
        EXPECT_EQ(centres[i], RGB(stepped(nibColour.comp[2]), stepped(nibColour.comp[1]), stepped(nibColour.comp[0])))
            << "mix " << cases[i].mix;
        EXPECT_NE(centres[i], RGB(255, 255, 255)) << "the shape's red paints";
        EXPECT_EQ(beyond[i], RGB(255, 255, 255)) << "mix " << cases[i].mix;
    }
}

} // namespace
