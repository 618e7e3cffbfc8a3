// Graphic text in a slide view: its text page in the object properties window applies a new
// size in one undo step, and the fit-text-to-path command lays a text along another object with
// the settings of its dialog in one undo step (Cancel changes nothing), aligning it plainly,
// refits a text already on its path, and on a closed shape takes the side chosen with a click.
// The menu's detach and straighten commands take texts off their paths and straighten their
// characters, one undo step each.
#include "tests/views/modalsteps.h"
#include "tests/views/viewcmdtest.h"
#include "tests/views/viewtest.h"

#include "controls/nbx.h"
#include "controls/sharedclasses.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "graphics/bitmapcombo.h"
#include "graphics/fittextdialog.h"
#include "graphics/geocurve.h"
#include "graphics/geoellipse.h"
#include "graphics/geometrypages.h"
#include "graphics/georect.h"
#include "graphics/graphicselection.h"
#include "graphics/objectproperties.h"
#include "graphics/path.h"
#include "objects/geotext.h"
#include "objects/geotextpage.h"
#include "objects/graphictext.h"
#include "objects/minidrawobject.h"
#include "objects/minitextobject.h"
#include "objects/textservices.h"
#include "platform/framework/app.h"
#include "tests/text/textfixture.h"
#include "text/texteditops.h"
#include "views/slideview.h"
#include "views/viewids.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace viewtest {
namespace {

constexpr LONG kInch = 254000;

class GraphicTextApp : public CWinApp {
};

class PageViewGraphicTextTest : public ViewTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fonts.Started());
        WGeoText::DoneTextEnv();
        ASSERT_TRUE(TextServicesShutdown());
        ViewTest::SetUp();
        ASSERT_NE(SharedRegisterControlClasses(), 0);
        ASSERT_NE(NbxRegisterClass(), 0);
        // The dialog font and its units, as the program starts them.
        ASSERT_EQ(UiHelpersInit(), 1);
        m_pView = dynamic_cast<CPageView*>(Show(RUNTIME_CLASS(CSlideView)));
        ASSERT_NE(m_pView, nullptr);
        m_pSlide = m_pDoc->GetSlide(0);
        // The pages and the dialog send their commands to the main window; the dialogs come
        // from the resource library, as in the program.
        m_app.m_pMainWnd = m_pFrame;
        m_hPreviousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ResGetResourceInstance());
        m_pText = addObject(new WGraphicText(new WGeoText(POINT{-kInch, 0}, "Along the way")));
        WPath line;
        line.MoveTo(-kInch, -kInch / 2);
        line.LineTo(kInch, -kInch / 2);
        m_pCurve = addObject(new WGraphicShape(new WGeoCurve(new WPath(line)), TRUE, nullptr, nullptr));
    }
    void TearDown() override
    {
        if (WObjectPropertiesFrame* pFrame = WObjectPropertiesFrame::GetCurrent())
            pFrame->DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        AfxSetResourceHandle(m_hPreviousResources);
        UiHelpersTerm();
        NbxUnregisterClass();
        SharedUnregisterControlClasses();
        ViewTest::TearDown();
        WGeoText::DoneTextEnv();
        TextServicesShutdown();
    }
    CDrawObjectFrame* addObject(WGraphicObject* pObject)
    {
        WorldRect bounds{0, 0, 0, 0};
        pObject->GetBounds(&bounds);
        auto* pFrame = new CDrawObjectFrame(NewMiniContent(pObject));
        pFrame->SetRectAtTime(&bounds, nullptr);
        m_pSlide->InsertChild(pFrame, nullptr, 1);
        pFrame->Release();
        return pFrame;
    }
    void select(std::initializer_list<CFrame*> frames)
    {
        CFrameSelection* pSelection = m_pView->GetSelection();
        pSelection->DeselectAll(0);
        for (CFrame* pFrame : frames)
            pSelection->Select(pFrame, 1, 0, 0);
        m_pDoc->UpdateAllViews(nullptr, CShowView::HintSelectionChanged, nullptr);
        Pump();
    }
    void command(UINT nId)
    {
        m_pView->SendMessage(WM_COMMAND, nId, 0);
        Pump();
    }
    static WGraphicText* textOf(CDrawObjectFrame* pFrame)
    {
        return dynamic_cast<WGraphicText*>(pFrame->GetContent()->GetGraphicObject());
    }
    CTextStory* story() const { return textOf(m_pText)->GetGeoText()->GetStory(); }
    std::vector<BYTE> stored() { return StoredFrames(m_pDoc, m_pSlide, m_through); }
    static WFitTextDialog* dialogOf(HWND hDialog)
    {
        return dynamic_cast<WFitTextDialog*>(CWnd::FromHandlePermanent(hDialog));
    }
    static WBitmapCombo* comboOf(HWND hDialog, int nId)
    {
        return dynamic_cast<WBitmapCombo*>(CWnd::FromHandlePermanent(::GetDlgItem(hDialog, nId)));
    }
    static void pickValue(HWND hDialog, int nId, LONG nValue)
    {
        WBitmapCombo* pCombo = comboOf(hDialog, nId);
        ASSERT_NE(pCombo, nullptr);
        pCombo->SelectValue(nValue);
    }

    texttest::FontListScope m_fonts{{{"Liberation Sans"}}};
    GraphicTextApp m_app;
    HINSTANCE m_hPreviousResources = nullptr;
    CPageView* m_pView = nullptr;
    CPageFrame* m_pSlide = nullptr;
    CDrawObjectFrame* m_pText = nullptr;
    CDrawObjectFrame* m_pCurve = nullptr;
    CFrameSelection m_through;
};

TEST_F(PageViewGraphicTextTest, TheTextPageAppliesANewSizeAsOneStep)
{
    select({m_pText});
    command(ID_GRAPHIC_PROPERTIES);
    WObjectPropertySheet* pSheet = WObjectPropertiesFrame::GetCurrent()->GetSheet();
    std::vector<std::string> classes;
    for (int i = 0; i < pSheet->GetPageCount(); ++i)
        classes.push_back(pSheet->GetPage(i)->GetRuntimeClass()->m_lpszClassName);
    EXPECT_EQ(classes, (std::vector<std::string>{"WGSFillPage", "WGSOutlinePage", "WGeoTextPage"}));
    auto* pPage = static_cast<WGeoTextPage*>(GeoFindPage(pSheet, RUNTIME_CLASS(WGeoTextPage)));
    ASSERT_NE(pPage, nullptr);
    pSheet->SetActivePage(pPage);
    Pump();
    const HWND hPage = pPage->GetSafeHwnd();
    ASSERT_NE(hPage, nullptr);
    const std::vector<BYTE> before = stored();

    // The font list shows the text's font: its selection field holds more than one colour.
    HWND hFont = ::GetDlgItem(hPage, WTextPage::IDC_FONT);
    ASSERT_NE(hFont, nullptr);
    EXPECT_EQ(::SendMessage(hFont, CB_GETITEMDATA, static_cast<WPARAM>(::SendMessage(hFont, CB_GETCURSEL, 0, 0)), 0),
              texttest::FontListScope::NumberOf("Liberation Sans"));
    ::UpdateWindow(hFont);
    RECT field{};
    ::GetWindowRect(hFont, &field);
    EXPECT_GT(field.bottom - field.top, 12);
    std::set<COLORREF> colours;
    HDC hScreen = ::GetDC(nullptr);
    for (LONG y = field.top + 3; y < field.bottom - 3; ++y)
        for (LONG x = field.left + 3; x < field.right - 24; ++x)
            colours.insert(::GetPixel(hScreen, x, y));
    ::ReleaseDC(nullptr, hScreen);
    EXPECT_GT(colours.size(), 1u);

    // The page's own Apply without a change gives nothing.
    auto click = [&](int nId, WORD nCode) {
        ::SendMessage(hPage, WM_COMMAND, MAKEWPARAM(nId, nCode), reinterpret_cast<LPARAM>(::GetDlgItem(hPage, nId)));
        Pump();
    };
    click(WTextPage::IDC_APPLY, BN_CLICKED);
    EXPECT_EQ(stored(), before);

    // 36 points typed into the size box, then the page's Apply.
    NbxSetValue(hPage, WTextPage::IDC_SIZE_BOX, 36, UNIT_POINT);
    click(WTextPage::IDC_SIZE_BOX, NBXN_COMMIT);
    EXPECT_TRUE(pPage->IsModified());
    click(WTextPage::IDC_APPLY, BN_CLICKED);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_PROPERTIES);
    TextAttrSet set{};
    ASSERT_TRUE(textOf(m_pText)->GetGeoText()->GetTextAttributes(&set));
    EXPECT_EQ(set.size, 36 * kInch / 72);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(stored(), before);
}

TEST_F(PageViewGraphicTextTest, FitTextToPathTakesTheDialogsSettingsInOneStepAndCancelChangesNothing)
{
    FrameIdleSteps idle(m_hFrame);
    select({m_pText});
    EXPECT_FALSE(CommandState(m_pView, ID_FIT_TEXT_TO_PATH).m_bEnabled);
    select({m_pText, m_pCurve});
    ASSERT_TRUE(CommandState(m_pView, ID_FIT_TEXT_TO_PATH).m_bEnabled);
    // A centred text: on its path it is aligned plainly, in the step of the fit.
    TextAttrSet centred{};
    centred.marks = kTxtMarkAlignment;
    centred.alignment = 2;
    textOf(m_pText)->ApplyCharAttributes(centred);
    const std::vector<BYTE> before = stored();
    const LONG nUndo = CurrentUndoName(m_pDoc);

    // Cancel: nothing changes.
    sheetSteps().push_back([](HWND hDialog) { ::PostMessage(hDialog, WM_COMMAND, IDCANCEL, 0); });
    command(ID_FIT_TEXT_TO_PATH);
    EXPECT_TRUE(sheetSteps().empty());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(CurrentUndoName(m_pDoc), nUndo);
    EXPECT_EQ(m_pView->GetSelection()->GetChildCount(), 2);

    // An open curve offers the start along it, not the side picker; the dialog shows the
    // defaults. Upright, centred, 2.5 units off the path (kept as 2, which places the text by
    // the distance alone) on the other side.
    sheetSteps().push_back([](HWND hDialog) {
        WFitTextDialog* pDialog = dialogOf(hDialog);
        ASSERT_NE(pDialog, nullptr);
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hDialog, WFitTextDialog::IDC_HORIZONTAL)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hDialog, WFitTextDialog::IDC_SIDE)));
        EXPECT_EQ(comboOf(hDialog, WFitTextDialog::IDC_VERTICAL)->GetSelectedValue(), 4);
        pickValue(hDialog, WFitTextDialog::IDC_ORIENTATION, 1);
        pickValue(hDialog, WFitTextDialog::IDC_HORIZONTAL, 3);
        // Another unit for the start distance is the distance's too.
        HWND hUnits = ::GetDlgItem(hDialog, WFitTextDialog::IDC_DISTANCE_UNITS);
        ::SendMessage(hUnits, CB_SETCURSEL, 1, 0);
        ::SendMessage(hDialog, WM_COMMAND, MAKEWPARAM(WFitTextDialog::IDC_DISTANCE_UNITS, CBN_SELENDOK),
                      reinterpret_cast<LPARAM>(hUnits));
        EXPECT_NE(NbxGetUnit(hDialog, WFitTextDialog::IDC_START_DISTANCE), UNIT_INCH);
        EXPECT_EQ(NbxGetUnit(hDialog, WFitTextDialog::IDC_DISTANCE), NbxGetUnit(hDialog, WFitTextDialog::IDC_START_DISTANCE));
        NbxSetValue(hDialog, WFitTextDialog::IDC_DISTANCE, kInch / 10 + 0.5, -1);
        ::CheckDlgButton(hDialog, WFitTextDialog::IDC_OTHER_SIDE, BST_CHECKED);
        ::PostMessage(hDialog, WM_COMMAND, IDOK, 0);
    });
    command(ID_FIT_TEXT_TO_PATH);
    EXPECT_TRUE(sheetSteps().empty());
    ASSERT_TRUE(TxtHasPath(story()));
    TextPathFit fit{};
    ASSERT_TRUE(TxtGetPathFit(story(), &fit));
    EXPECT_EQ(fit.words[kTxtFitSide], 1);
    EXPECT_EQ(fit.words[kTxtFitOrientation], 1);
    EXPECT_EQ(fit.words[kTxtFitDistance], kInch / 10);
    EXPECT_EQ(fit.words[kTxtFitVertical], 0);
    EXPECT_EQ(fit.words[kTxtFitHorizontal], 3);
    EXPECT_EQ(textOf(m_pText)->GetPathObject(), m_pCurve->GetContent()->GetGraphicObject());
    // The curve's frame left the selection; the text's stayed.
    ASSERT_EQ(m_pView->GetSelection()->GetChildCount(), 1);
    EXPECT_EQ(m_pView->GetSelection()->GetChildAt(0), m_pText);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_FIT_TEXT);
    TextAttrSet attributes{};
    ASSERT_TRUE(textOf(m_pText)->GetGeoText()->GetTextAttributes(&attributes));
    EXPECT_EQ(attributes.alignment, 0u);
    const std::vector<BYTE> fitted = stored();

    // The text alone, now on its path, opens the dialog with its own settings.
    ASSERT_TRUE(CommandState(m_pView, ID_FIT_TEXT_TO_PATH).m_bEnabled);
    sheetSteps().push_back([](HWND hDialog) {
        EXPECT_EQ(comboOf(hDialog, WFitTextDialog::IDC_ORIENTATION)->GetSelectedValue(), 1);
        EXPECT_EQ(comboOf(hDialog, WFitTextDialog::IDC_HORIZONTAL)->GetSelectedValue(), 3);
        EXPECT_EQ(::IsDlgButtonChecked(hDialog, WFitTextDialog::IDC_OTHER_SIDE), static_cast<UINT>(BST_CHECKED));
        ::PostMessage(hDialog, WM_COMMAND, IDCANCEL, 0);
    });
    command(ID_FIT_TEXT_TO_PATH);
    EXPECT_TRUE(sheetSteps().empty());
    EXPECT_EQ(stored(), fitted);

    command(ID_EDIT_UNDO);
    EXPECT_EQ(stored(), before);
    EXPECT_FALSE(TxtHasPath(story()));
    command(ID_EDIT_REDO);
    EXPECT_EQ(stored(), fitted);
}

TEST_F(PageViewGraphicTextTest, OnAClosedShapeTheSideIsChosenWithAClickAndEscapeKeepsTheCommittedPicture)
{
    FrameIdleSteps idle(m_hFrame);
    CDrawObjectFrame* pEllipse = addObject(
        new WGraphicShape(new WGeoEllipse(WorldRect{-kInch, kInch, kInch, -kInch}), TRUE, nullptr, nullptr));
    select({m_pText, pEllipse});
    sheetSteps().push_back([](HWND hDialog) {
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hDialog, WFitTextDialog::IDC_HORIZONTAL)));
        HWND hSide = ::GetDlgItem(hDialog, WFitTextDialog::IDC_SIDE);
        ASSERT_TRUE(::IsWindowVisible(hSide));
        // Escape returns to the picture committed last, Enter commits the one chosen.
        WBitmapCombo* pCombo = comboOf(hDialog, WFitTextDialog::IDC_ORIENTATION);
        pCombo->SelectValue(2);
        pCombo->SetCurSel(0);
        pCombo->SendMessage(WM_KEYUP, VK_ESCAPE, 0);
        EXPECT_EQ(pCombo->GetSelectedValue(), 2);
        pCombo->SetCurSel(2);
        pCombo->SendMessage(WM_KEYUP, VK_RETURN, 0);
        EXPECT_EQ(pCombo->GetCommittedIndex(), 2);
        // A click on the picker's centre, and one near its left edge.
        RECT rect;
        ::GetWindowRect(hSide, &rect);
        POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ::ScreenToClient(hDialog, &centre);
        ::SendMessage(hDialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
        auto* pPicker = dynamic_cast<WPathSidePicker*>(CWnd::FromHandlePermanent(hSide));
        ASSERT_NE(pPicker, nullptr);
        EXPECT_EQ(pPicker->GetSide(), WPathSidePicker::SideRight);
        ::SendMessage(hDialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x - 8, centre.y + 1));
        EXPECT_EQ(pPicker->GetSide(), WPathSidePicker::SideLeft);
        ::PostMessage(hDialog, WM_COMMAND, IDOK, 0);
    });
    command(ID_FIT_TEXT_TO_PATH);
    EXPECT_TRUE(sheetSteps().empty());
    TextPathFit fit{};
    ASSERT_TRUE(TxtGetPathFit(story(), &fit));
    EXPECT_EQ(fit.words[kTxtFitHorizontal], WPathSidePicker::SideLeft);
    // The third picture: skewed horizontally.
    EXPECT_EQ(fit.words[kTxtFitOrientation], 3);
}

// A text laid along a rectangle and given a larger size on its text page goes on following the
// rectangle's outline: it turns the corner instead of running straight past the edge.
TEST_F(PageViewGraphicTextTest, ATextOnAPathStaysOnItWhenItsPageChangesTheSize)
{
    FrameIdleSteps idle(m_hFrame);
    CDrawObjectFrame* pRect = addObject(
        new WGraphicShape(new WGeoRect(WorldRect{-kInch, kInch, kInch, -kInch}, FALSE), TRUE, nullptr, nullptr));
    select({m_pText, pRect});
    sheetSteps().push_back([](HWND hDialog) { ::PostMessage(hDialog, WM_COMMAND, IDOK, 0); });
    command(ID_FIT_TEXT_TO_PATH);
    ASSERT_TRUE(TxtHasPath(story()));
    select({m_pText});
    command(ID_GRAPHIC_PROPERTIES);
    WObjectPropertySheet* pSheet = WObjectPropertiesFrame::GetCurrent()->GetSheet();
    auto* pPage = static_cast<WGeoTextPage*>(GeoFindPage(pSheet, RUNTIME_CLASS(WGeoTextPage)));
    ASSERT_NE(pPage, nullptr);
    pSheet->SetActivePage(pPage);
    Pump();
    const HWND hPage = pPage->GetSafeHwnd();
    NbxSetValue(hPage, WTextPage::IDC_SIZE_BOX, 48, UNIT_POINT);
    for (int nId : {static_cast<int>(WTextPage::IDC_SIZE_BOX), static_cast<int>(WTextPage::IDC_APPLY)})
        ::SendMessage(hPage, WM_COMMAND,
                      MAKEWPARAM(nId, nId == WTextPage::IDC_APPLY ? BN_CLICKED : static_cast<WORD>(NBXN_COMMIT)),
                      reinterpret_cast<LPARAM>(::GetDlgItem(hPage, nId)));
    Pump();
    ASSERT_TRUE(TxtHasPath(story()));
    // The glyphs stay within a line's height of the rectangle.
    const WPath* pPath = textOf(m_pText)->GetPath();
    ASSERT_NE(pPath, nullptr);
    const LONG nReach = kInch + 48 * kInch / 72;
    for (int i = 0; i < pPath->GetCount(); ++i) {
        EXPECT_LE(std::abs(pPath->GetPoints()[i].x), nReach) << i;
        EXPECT_LE(std::abs(pPath->GetPoints()[i].y), nReach) << i;
    }
}

// The side of a click about the picker's centre (y downwards).
TEST(PathSidePickerTest, TheQuarterOfAClickIsTheSide)
{
    struct Case {
        int dx, dy;
        LONG side;
    };
    const Case cases[] = {{0, 0, WPathSidePicker::SideRight}, {0, -5, WPathSidePicker::SideTop},
                          {-5, 0, WPathSidePicker::SideLeft}, {0, 5, WPathSidePicker::SideBottom},
                          {5, 1, WPathSidePicker::SideRight}, {-5, -1, WPathSidePicker::SideLeft},
                          {1, -5, WPathSidePicker::SideTop},  {-1, 5, WPathSidePicker::SideBottom}};
    for (const Case& c : cases)
        EXPECT_EQ(WPathSidePicker::SideAt(c.dx, c.dy), c.side) << c.dx << "," << c.dy;
}

} // namespace
} // namespace viewtest

namespace viewtest {
namespace {

// Whether the menu, or a menu under it, holds the command.
bool MenuHolds(HMENU hMenu, UINT nId)
{
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
        if (::GetMenuItemID(hMenu, i) == nId)
            return true;
        if (HMENU hSub = ::GetSubMenu(hMenu, i); hSub && MenuHolds(hSub, nId))
            return true;
    }
    return false;
}

// The characters' rotations, as the story holds them.
std::vector<LONG> Rotations(CTextStory* pStory)
{
    std::vector<LONG> rotations;
    CTextPara& para = *pStory->Paragraph(0);
    for (LONG i = 0; i < para.length(); ++i) {
        TextAttrSet set{};
        para.GetAttrsAt(i, set);
        rotations.push_back(set.rotation);
    }
    return rotations;
}

TEST_F(PageViewGraphicTextTest, DetachAndStraightenFromTheMenuAreOneStepEach)
{
    // The presentation's menu offers both commands.
    HMENU hMenu = ::LoadMenu(ResGetResourceInstance(), MAKEINTRESOURCE(3));
    ASSERT_NE(hMenu, nullptr);
    EXPECT_TRUE(MenuHolds(hMenu, ID_DETACH_TEXT_FROM_PATH));
    EXPECT_TRUE(MenuHolds(hMenu, ID_STRAIGHTEN_TEXT));
    ::DestroyMenu(hMenu);

    // A text along a slope, so that its characters are turned.
    WPath slope;
    slope.MoveTo(-kInch, -kInch);
    slope.LineTo(0, 0);
    slope.LineTo(kInch, -kInch);
    CDrawObjectFrame* pSlope =
        addObject(new WGraphicShape(new WGeoCurve(new WPath(slope)), TRUE, nullptr, nullptr));
    ASSERT_TRUE(textOf(m_pText)->FitToPathObject(static_cast<WGraphicObject*>(pSlope->GetContent()->GetGraphicObject()),
                                                 WGraphicSelection::DefaultFitSettings()));
    const std::vector<BYTE> fitted = stored();
    auto frameCommand = [&](UINT nId) {
        m_pFrame->SendMessage(WM_COMMAND, nId, 0);
        Pump();
    };
    struct Case {
        const char* name;
        std::vector<CFrame*> selected;
        BOOL bDetach;
        BOOL bStraighten;
    };
    const Case cases[] = {
        {"text on its path", {m_pText}, TRUE, FALSE},
        {"text and curve", {m_pText, m_pCurve}, FALSE, FALSE},
        {"curve alone", {m_pCurve}, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        select(std::initializer_list<CFrame*>{});
        for (CFrame* pFrame : c.selected)
            m_pView->GetSelection()->Select(pFrame, 1, 0, 0);
        EXPECT_EQ(CommandState(m_pFrame, ID_DETACH_TEXT_FROM_PATH).m_bEnabled, c.bDetach) << c.name;
        EXPECT_EQ(CommandState(m_pFrame, ID_STRAIGHTEN_TEXT).m_bEnabled, c.bStraighten) << c.name;
    }

    // Detached, the text keeps the turns the slope gave its characters.
    select({m_pText});
    frameCommand(ID_DETACH_TEXT_FROM_PATH);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_DETACH_TEXT);
    EXPECT_FALSE(TxtHasPath(story()));
    EXPECT_EQ(textOf(m_pText)->GetPathObject(), nullptr);
    const std::vector<LONG> turned = Rotations(story());
    EXPECT_NE(turned.front(), 0);
    EXPECT_NE(turned.front(), turned.back());
    const std::vector<BYTE> detached = stored();
    EXPECT_FALSE(CommandState(m_pFrame, ID_DETACH_TEXT_FROM_PATH).m_bEnabled);
    ASSERT_TRUE(CommandState(m_pFrame, ID_STRAIGHTEN_TEXT).m_bEnabled);

    frameCommand(ID_STRAIGHTEN_TEXT);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_STRAIGHTEN_TEXT);
    EXPECT_EQ(Rotations(story()), std::vector<LONG>(turned.size(), 0));

    command(ID_EDIT_UNDO);
    EXPECT_EQ(stored(), detached);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(stored(), fitted);
    EXPECT_EQ(textOf(m_pText)->GetPathObject(), pSlope->GetContent()->GetGraphicObject());
}

} // namespace
} // namespace viewtest
