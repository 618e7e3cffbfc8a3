// The page view's object properties window on the headless display: the pages every selected
// graphic object offers, and a page or the whole sheet applied as one undo step.
#include "tests/views/viewtest.h"
#include "tests/views/viewcmdtest.h"

#include "controls/nbx.h"
#include "controls/sharedclasses.h"
#include "controls/slider.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "document/transactionmanager.h"
#include "fills/fillhandle.h"
#include "colour/palette.h"
#include "colourui/colourui.h"
#include "fills/fillmodule.h"
#include "fills/fillui.h"
#include "fills/patterndialog.h"
#include "fills/patternfile.h"
#include "controls/popupgridpicker.h"
#include "colourui/palettewnd.h"
#include "fills/fillpage.h"
#include "fills/tileimage.h"
#include "fills/texturedialog.h"
#include "fills/vecpat.h"
#include "filters/fltmanager.h"
#include "foundation/cfg.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "tests/filters/testmetafiles.h"
#include "tests/support/input.h"
#include "graphics/geometrypages.h"
#include "graphics/georect.h"
#include "graphics/graphicshape.h"
#include "graphics/objectproperties.h"
#include "graphics/shapepages.h"
#include "objects/minidrawobject.h"
#include "platform/framework/app.h"
#include "platform/window/testhooks.h"
#include "views/slideview.h"
#include "views/viewids.h"
#include "tests/views/texturesetup.h"
#include "udx/udximage.h"
#include "foundation/foundation_internal.h"
#include "fills/tiles.h"
#include "tests/fills/tilefiles.h"

#include <cstring>
#include <string>
#include <vector>

namespace viewtest {
namespace {

class PropertiesApp : public CWinApp {
};

class PageViewPropertiesTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The application registers the pages' control classes at start-up.
        ASSERT_NE(SharedRegisterControlClasses(), 0);
        ASSERT_NE(NbxRegisterClass(), 0);
        m_pView = dynamic_cast<CPageView*>(Show(RUNTIME_CLASS(CSlideView)));
        ASSERT_NE(m_pView, nullptr);
        m_pSlide = m_pDoc->GetSlide(0);
    }
    void TearDown() override
    {
        if (WObjectPropertiesFrame* pFrame = WObjectPropertiesFrame::GetCurrent())
            pFrame->DestroyWindow();
        EXPECT_EQ(WObjectPropertiesFrame::GetCurrent(), nullptr);
        NbxUnregisterClass();
        SharedUnregisterControlClasses();
        ViewTest::TearDown();
        m_pTextures.reset();
    }
    // Temporary storage and the texture files, kept until the document is deleted.
    TextureSetup& useTextures()
    {
        m_pTextures = std::make_unique<TextureSetup>();
        return *m_pTextures;
    }
    void select(std::initializer_list<CFrame*> frames)
    {
        CFrameSelection* pSelection = m_pView->GetSelection();
        pSelection->DeselectAll(0);
        for (CFrame* pFrame : frames)
            pSelection->Select(pFrame, 1, 0, 0);
        m_pDoc->UpdateAllViews(nullptr, CShowView::HintSelectionChanged, nullptr);
    }
    void command(UINT nId)
    {
        m_pView->SendMessage(WM_COMMAND, nId, 0);
        Pump();
    }
    CDrawObjectFrame* addShape(int nKind, const WorldRect& rect)
    {
        auto* pFrame = new CDrawObjectFrame(new CMiniDrawObject(nKind, rect));
        WorldRect at = rect;
        pFrame->SetRectAtTime(&at, nullptr);
        m_pSlide->InsertChild(pFrame, nullptr, 1);
        pFrame->Release();
        return pFrame;
    }
    static WGraphicShape* shapeOf(CDrawObjectFrame* pFrame)
    {
        return dynamic_cast<WGraphicShape*>(pFrame->GetContent()->GetGraphicObject());
    }
    WObjectPropertySheet* sheet() const
    {
        WObjectPropertiesFrame* pFrame = WObjectPropertiesFrame::GetCurrent();
        return pFrame ? pFrame->GetSheet() : nullptr;
    }
    std::vector<std::string> pageClasses() const
    {
        std::vector<std::string> names;
        for (int i = 0; sheet() && i < sheet()->GetPageCount(); ++i)
            names.push_back(sheet()->GetPage(i)->GetRuntimeClass()->m_lpszClassName);
        return names;
    }
    template <class Page>
    Page* page(CRuntimeClass* pClass) const
    {
        return static_cast<Page*>(GeoFindPage(sheet(), pClass));
    }
    WGSFillPage* fillPage() const { return page<WGSFillPage>(RUNTIME_CLASS(WGSFillPage)); }
    WRectPage* rectPage() const { return page<WRectPage>(RUNTIME_CLASS(WRectPage)); }
    std::vector<BYTE> stored() { return StoredFrames(m_pDoc, m_pSlide, m_through); }
    static POINT centreOf(HWND window, HWND parent)
    {
        RECT rect = {};
        ::GetWindowRect(window, &rect);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    static COLORREF pixelAtCentre(HWND window)
    {
        RECT rect = {};
        ::GetClientRect(window, &rect);
        HDC dc = ::GetDC(window);
        COLORREF pixel = ::GetPixel(dc, rect.right / 2, rect.bottom / 2);
        ::ReleaseDC(window, dc);
        return pixel;
    }

    CPageView* m_pView = nullptr;
    std::unique_ptr<TextureSetup> m_pTextures;
    CPageFrame* m_pSlide = nullptr;
    // Frames are stored through one selection, whose own number goes with them.
    CFrameSelection m_through;
};

TEST_F(PageViewPropertiesTest, TheWindowShowsThePagesEverySelectedObjectOffers)
{
    CDrawObjectFrame* pEllipse = addShape(CMiniDrawObject::ShapeEllipse, {0, 500000, 400000, 100000});
    CDrawObjectFrame* pRect = addShape(CMiniDrawObject::ShapeRect, {0, 900000, 400000, 600000});
    // Nothing selected: nothing to show.
    select({});
    EXPECT_FALSE(CommandState(m_pView, ID_GRAPHIC_PROPERTIES).m_bEnabled);
    select({m_pShape});
    ASSERT_TRUE(CommandState(m_pView, ID_GRAPHIC_PROPERTIES).m_bEnabled);
    command(ID_GRAPHIC_PROPERTIES);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_TRUE(WObjectPropertiesFrame::GetCurrent()->IsWindowVisible());
    const std::vector<std::string> rectPages = {"WGSFillPage", "WGSOutlinePage", "WRectPage"};
    EXPECT_EQ(pageClasses(), rectPages);
    CPropertyPage* pFillPage = fillPage();

    struct Case {
        const char* name;
        std::vector<CFrame*> frames;
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {"a rectangle and an ellipse share fill and outline", {m_pShape, pEllipse}, {"WGSFillPage", "WGSOutlinePage"}},
        {"an ellipse alone", {pEllipse}, {"WGSFillPage", "WGSOutlinePage", "WEllipsePage"}},
        {"two rectangles", {m_pShape, pRect}, rectPages},
    };
    for (const Case& c : cases) {
        CFrameSelection* pSelection = m_pView->GetSelection();
        pSelection->DeselectAll(0);
        for (CFrame* pFrame : c.frames)
            pSelection->Select(pFrame, 1, 0, 0);
        m_pDoc->UpdateAllViews(nullptr, CShowView::HintSelectionChanged, nullptr);
        Pump();
        EXPECT_EQ(pageClasses(), c.pages) << c.name;
        // Pages that stay are the same pages; each shows the first object's values.
        EXPECT_EQ(fillPage(), pFillPage) << c.name;
        for (int i = 0; i < sheet()->GetPageCount(); ++i)
            EXPECT_FALSE(sheet()->GetPage(i)->IsModified()) << c.name;
    }
    // The second rectangle's roundness comes from the first selected one.
    EXPECT_EQ(rectPage()->m_nRoundness, 0);
}

TEST_F(PageViewPropertiesTest, AppliedPagesAreOneUndoStepThatUndoesToTheStoredBytes)
{
    select({m_pShape});
    command(ID_GRAPHIC_PROPERTIES);
    ASSERT_NE(rectPage(), nullptr);
    const std::vector<BYTE> before = stored();

    // The rectangle page applies itself: the corners round fully.
    WRectPage* pRectPage = rectPage();
    pRectPage->m_nRoundness = 50;
    pRectPage->SetModified(TRUE);
    sheet()->SetActivePage(pRectPage);
    command(ID_GRAPHIC_APPLY_PAGE);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_PROPERTIES);
    auto* pGeometry = dynamic_cast<WGeoRect*>(shapeOf(m_pShape)->GetGeometry());
    ASSERT_NE(pGeometry, nullptr);
    EXPECT_EQ(pGeometry->GetRadius(), 250000u);
    EXPECT_FALSE(pRectPage->IsModified());
    const std::vector<BYTE> rounded = stored();
    EXPECT_NE(rounded, before);

    command(ID_EDIT_UNDO);
    EXPECT_EQ(stored(), before);
    command(ID_EDIT_REDO);
    EXPECT_EQ(stored(), rounded);

    // The sheet's Apply gives every changed page: here a new fill colour.
    WGSFillPage* pFillPage = fillPage();
    ColorValue red = {};
    red.model = ClrModelRGB;
    red.comp[0] = 255;
    std::unique_ptr<WFillHandle> pRed(WFillHandle::WFillHandleFromColor(&red));
    std::memcpy(&pFillPage->Context()->record, pRed->GetRecord(), sizeof(FillUniform));
    pFillPage->SetModified(TRUE);
    command(ID_GRAPHIC_APPLY_ALL);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_PROPERTIES);
    const FillRecord* pFill = shapeOf(m_pShape)->GetFillHandle()->GetRecord();
    ASSERT_EQ(pFill->type, FillTypeUniform);
    EXPECT_EQ(std::memcmp(&reinterpret_cast<const FillUniform*>(pFill)->color, &red, sizeof red), 0);
    // The rectangle page was not changed again: the radius stays.
    EXPECT_EQ(dynamic_cast<WGeoRect*>(shapeOf(m_pShape)->GetGeometry())->GetRadius(), 250000u);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(stored(), rounded);
}

// A red rectangle's fill page opens on the uniform pane: the palette grid stands over its place
// with the palette's entries, and the swatch shows the red.
TEST_F(PageViewPropertiesTest, TheUniformPaneShowsThePaletteGridAndTheSwatchOfTheShapesColour)
{
    ColorValue red = {};
    red.model = ClrModelRGB;
    red.comp[2] = 255;
    shapeOf(m_pShape)->SetFillHandle(WFillHandle::WFillHandleFromColor(&red));
    // The application registers the palette grid's class with the colour interface.
    PalWndInstall();
    ASSERT_TRUE(ClrUiStartup());
    // The user palette holds white, then the red.
    ColorContext* pColours = FillGetColorContext();
    ASSERT_NE(pColours, nullptr);
    const int nBefore = PalGetCount(pColours, FillPaletteType(pColours));
    ColorValue white = {};
    white.model = ClrModelRGB;
    white.comp[0] = white.comp[1] = white.comp[2] = 255;
    ASSERT_GE(PalAppendEntry(pColours, &white, "White"), 0);
    ASSERT_GE(PalAppendEntry(pColours, &red, "Red"), 0);
    select({m_pShape});
    command(ID_GRAPHIC_PROPERTIES);
    WGSFillPage* pFillPage = fillPage();
    ASSERT_NE(pFillPage, nullptr);
    sheet()->SetActivePage(pFillPage);
    Pump();
    FillDialogContext* pContext = pFillPage->Context();
    HWND pane = pContext->paneWindow;
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pContext->record.header.type, FillTypeUniform);
    HWND grid = pContext->paletteWindow;
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(::GetParent(grid), pane);
    EXPECT_TRUE(::IsWindowVisible(grid));
    const PalWndState* pGrid = PalWndGetState(grid);
    ASSERT_NE(pGrid, nullptr);
    EXPECT_EQ(pGrid->count, nBefore + 2);
    EXPECT_EQ(pGrid->selection, nBefore + 1);
    // The grid lies over its host, which does not cover it.
    EXPECT_EQ(::ChildWindowFromPointEx(pane, centreOf(grid, pane), CWP_SKIPINVISIBLE), grid);

    // The swatch keeps the pane's painting of the colour after every window has painted.
    HWND swatch = ::GetDlgItem(pane, WUniformFillPane::IDC_SWATCH);
    ASSERT_NE(swatch, nullptr);
    ::InvalidateRect(pane, nullptr, TRUE);
    ::UpdateWindow(pane);
    Pump();
    EXPECT_EQ(pixelAtCentre(swatch), RGB(255, 0, 0));

    // Switching away and back makes one new grid, never two.
    pFillPage->SendMessage(WM_COMMAND, WFillPage::IDC_NONE, 0);
    pFillPage->SendMessage(WM_COMMAND, WFillPage::IDC_UNIFORM, 0);
    ASSERT_NE(pContext->paletteWindow, nullptr);
    int grids = 0;
    for (HWND child = ::GetWindow(pane, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        grids += PalWndGetState(child) != nullptr;
    EXPECT_EQ(grids, 1);
    EXPECT_EQ(PalWndGetState(pContext->paletteWindow)->selection, nBefore + 1);
    PalDeleteEntry(pColours, nBefore + 1);
    PalDeleteEntry(pColours, nBefore);
    ClrUiShutdown();
}

// A two-colour pattern picked in the fill page's pattern pane (a click on its preview opens the
// picker) reaches the shape as one undo step: the stored fill is the pattern record the page
// made, and undo gives the old fill back.
TEST_F(PageViewPropertiesTest, APatternPickedInThePaneIsTheShapesFillUntilUndone)
{
    // A configuration whose custom folder holds the shipped pattern file.
    ProofSetup configuration(false);
    testing_support::WriteHostFile(configuration.host("app/custom/ORVEXTSL.BPT"),
                                   testing_support::ReadHostFile(std::string(VISTELLE_BIN_DIR) + "/custom/ORVEXTSL.BPT"));
    select({m_pShape});
    command(ID_GRAPHIC_PROPERTIES);
    WGSFillPage* pFillPage = fillPage();
    ASSERT_NE(pFillPage, nullptr);
    sheet()->SetActivePage(pFillPage);
    const std::vector<BYTE> before = stored();
    pFillPage->SendMessage(WM_COMMAND, WFillPage::IDC_TWO_COLOR, 0);
    FillDialogContext* pContext = pFillPage->Context();
    ASSERT_GE(PatFileGetCount(), 2) << "the shipped pattern file";
    platform::WinTestAnswerDialog(IDD_POPUPGRID, 1);
    HWND preview = ::GetDlgItem(pContext->paneWindow, WFillPreviewWnd::IDC_PREVIEW);
    ASSERT_NE(preview, nullptr);
    ::SendMessage(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessage(preview, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    const FillTwoColorPattern expected = pContext->record.twoColor;
    MemHandle second = PatFileLoad(1);
    ASSERT_NE(second, MemHandle{0});
    EXPECT_EQ(PatFileIntern(second), expected.pattern) << "the picked pattern, shared";
    EXPECT_TRUE(pFillPage->IsModified());

    command(ID_GRAPHIC_APPLY_ALL);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_PROPERTIES);
    const FillRecord* pFill = shapeOf(m_pShape)->GetFillHandle()->GetRecord();
    ASSERT_EQ(pFill->type, FillTypeTwoColorPattern);
    EXPECT_EQ(std::memcmp(pFill, &expected, sizeof expected), 0);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(stored(), before);
}

// The texture chosen in the texture pane of the sheet's fill page reaches the shape with its
// rendered tile, which the views draw, when the page's attribute context pre-renders textures
// as the application's does (without the application the page works in the fill module's).
TEST_F(PageViewPropertiesTest, AnAppliedTextureComesWithItsRenderedTile)
{
    useTextures();
    FillAttrContext* pAttr = FillGetAttrContext();
    ASSERT_NE(pAttr, nullptr);
    struct PreRender {
        FillAttrContext* pAttr;
        ~PreRender() { pAttr->preRender = 0; }
    } preRender{pAttr};
    pAttr->preRender = 1;
    select({m_pShape});
    command(ID_GRAPHIC_PROPERTIES);
    WGSFillPage* pFillPage = fillPage();
    ASSERT_NE(pFillPage, nullptr);
    ASSERT_NE(pFillPage->GetSafeHwnd(), nullptr);
    pFillPage->SendMessage(WM_COMMAND, WFillPage::IDC_TEXTURE, 0);
    // The pane's texture combo shows the current texture only until it opens; the second
    // texture of the styles library is chosen there.
    HWND pane = pFillPage->Context()->paneWindow;
    ASSERT_NE(pane, nullptr);
    HWND textures = ::GetDlgItem(pane, WTextureFillPane::IDC_TEXTURES);
    EXPECT_EQ(::SendMessage(textures, CB_GETCOUNT, 0, 0), 1);
    ::SendMessage(pane, WM_COMMAND, MAKEWPARAM(WTextureFillPane::IDC_TEXTURES, CBN_DROPDOWN), LPARAM(textures));
    EXPECT_EQ(::SendMessage(textures, CB_GETCOUNT, 0, 0), 4);
    ::SendMessage(textures, CB_SETCURSEL, 1, 0);
    ::SendMessage(pane, WM_COMMAND, MAKEWPARAM(WTextureFillPane::IDC_TEXTURES, CBN_SELCHANGE), LPARAM(textures));
    ::SendMessage(pane, WM_COMMAND, MAKEWPARAM(WTextureFillPane::IDC_TEXTURES, CBN_KILLFOCUS), LPARAM(textures));
    EXPECT_EQ(::SendMessage(textures, CB_GETCOUNT, 0, 0), 1);
    command(ID_GRAPHIC_APPLY_ALL);
    const FillRecord* pFill = shapeOf(m_pShape)->GetFillHandle()->GetRecord();
    ASSERT_NE(pFill, nullptr);
    ASSERT_EQ(pFill->type, FillTypeTexture);
    EXPECT_STREQ(reinterpret_cast<const TextureRecord*>(reinterpret_cast<const FillTexture*>(pFill)->texture)->texture,
                 "Bricks");
    EXPECT_NE(FillTileImageGet(reinterpret_cast<const FillTexture*>(pFill)->head.imageId), nullptr);
}

// A vector pattern picked in the fill page's vector pane (a click on its preview opens the
// picker of the pattern folder's files) is imported through the program's filters and reaches
// the shape as one undo step: the stored fill is the page's record, holding the same drawing
// and a pattern object of its own; undo gives the old fill back.
TEST_F(PageViewPropertiesTest, AVectorPatternPickedInThePaneIsTheShapesFillUntilUndone)
{
    TextureSetup& setup = useTextures();
    // The program's filter configuration and modules on a drive of their own.
    const std::string file = setup.WriteVectorPatternFile();

    select({m_pShape});
    command(ID_GRAPHIC_PROPERTIES);
    WGSFillPage* pFillPage = fillPage();
    ASSERT_NE(pFillPage, nullptr);
    sheet()->SetActivePage(pFillPage);
    const std::vector<BYTE> before = stored();
    pFillPage->SendMessage(WM_COMMAND, WFillPage::IDC_VECTOR, 0);
    FillDialogContext* pContext = pFillPage->Context();
    ASSERT_EQ(pContext->record.header.type, FillTypeVectorPattern);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(pFillPage->m_hWnd, WFillPage::IDC_APPLY)))
        << "a vector pattern without a drawing is not applied";
    platform::WinTestAnswerDialog(IDD_POPUPGRID, 0);
    HWND preview = ::GetDlgItem(pContext->paneWindow, WFillPreviewWnd::IDC_PREVIEW);
    ASSERT_NE(preview, nullptr);
    // A click of the mouse there, as the user makes it.
    testing_support::MousePress(preview, 5, 5);
    testing_support::MouseRelease(preview, 5, 5);
    Pump();
    const FillPatternTile expected = pContext->record.vector;
    ASSERT_NE(expected.imageId, 0u);
    EXPECT_EQ(VecPatObjectName(expected.patternObject), file);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(pFillPage->m_hWnd, WFillPage::IDC_APPLY)));

    command(ID_GRAPHIC_APPLY_ALL);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_PROPERTIES);
    const auto* pFill = reinterpret_cast<const FillPatternTile*>(shapeOf(m_pShape)->GetFillHandle()->GetRecord());
    ASSERT_EQ(pFill->header.type, FillTypeVectorPattern);
    EXPECT_EQ(std::memcmp(&pFill->tile, &expected.tile, sizeof expected.tile), 0);
    EXPECT_EQ(std::memcmp(pFill->tileRect, expected.tileRect, sizeof expected.tileRect), 0);
    EXPECT_EQ(pFill->imageId, expected.imageId) << "the shape holds a reference of the same drawing";
    EXPECT_NE(pFill->patternObject, expected.patternObject) << "and a pattern object of its own";
    // The page lets go of its record; the shape's drawing stays.
    WObjectPropertiesFrame::GetCurrent()->DestroyWindow();
    EXPECT_GT(TmpGetSize(static_cast<int>(pFill->imageId)), 0);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(stored(), before);
    FltMgrSetFolders("", "");
    platform::PathSetDriveRoot('B', "");
}

// While the texture pane's picker or the library choice it leads to waits, the window that owns
// them acts on it: the picker takes its menu's library command, the choice takes "Mine".
WNDPROC g_ownerProc = nullptr;
LRESULT CALLBACK idleTextureOwner(HWND owner, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERIDLE) {
        HWND waiting = reinterpret_cast<HWND>(lParam);
        if (::GetDlgItem(waiting, IDC_POPUPGRID_CELLS)) {
            ::SendMessage(waiting, WM_COMMAND, WTextureFillPane::IDC_CHOOSE_LIBRARY, 0);
        } else if (HWND list = ::GetDlgItem(waiting, IDC_TXR_LIBRARY_LIST)) {
            ::SendMessage(list, LB_SETCURSEL, WPARAM(::SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Mine"))), 0);
            ::SendMessage(waiting, WM_COMMAND, IDOK, 0);
        }
    }
    return ::CallWindowProc(g_ownerProc, owner, message, wParam, lParam);
}

// The texture pane's picker, opened by a click on its preview: a cell makes that texture of the
// library the fill's; the picker's menu command for the library reaches the pane, whose library
// choice makes the chosen library's last used texture the fill's. Both mark the page for Apply.
TEST_F(PageViewPropertiesTest, TheTexturePickerPicksATextureAndItsMenuChoosesTheLibrary)
{
    useTextures();
    char custom[MAX_PATH] = {};
    ASSERT_GT(CfgGetCustomDir(custom, MAX_PATH), 0);
    ::WritePrivateProfileString("Header", "L1", " \"Mine\"", (std::string(custom) + "orvextsl.txr").c_str());
    testing_support::WriteHostFile(platform::PathToHost((std::string(custom) + "library.txr").c_str()),
                                   "[Mine]\r\nT0= \"Kept\"\r\nLastUsedName= \"Kept\"\r\n"
                                   "[Mine.Kept]\r\nS='Clouds'\r\nP0= 7, 1\r\n");
    select({m_pShape});
    command(ID_GRAPHIC_PROPERTIES);
    WGSFillPage* pFillPage = fillPage();
    ASSERT_NE(pFillPage, nullptr);
    sheet()->SetActivePage(pFillPage);
    pFillPage->SendMessage(WM_COMMAND, WFillPage::IDC_TEXTURE, 0);
    FillDialogContext* pContext = pFillPage->Context();
    const auto* pTexture = reinterpret_cast<const TextureRecord*>(pContext->record.texture.texture);
    HWND pane = pContext->paneWindow;
    HWND preview = ::GetDlgItem(pane, WFillPreviewWnd::IDC_PREVIEW);
    ASSERT_NE(preview, nullptr);
    auto click = [&] {
        testing_support::PassDoubleClickTime();
        testing_support::MousePress(preview, 5, 5);
        testing_support::MouseRelease(preview, 5, 5);
        Pump();
    };

    platform::WinTestAnswerDialog(IDD_POPUPGRID, 1);
    click();
    EXPECT_STREQ(pTexture->library, "");
    EXPECT_STREQ(pTexture->texture, "Bricks");
    EXPECT_TRUE(pFillPage->IsModified());

    platform::WinTestClearAnswers();
    // The pane's dialogs are owned by its top-level window.
    HWND owner = ::GetAncestor(pane, GA_ROOT);
    g_ownerProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(owner, GWLP_WNDPROC, LONG_PTR(&idleTextureOwner)));
    click();
    ::SetWindowLongPtr(owner, GWLP_WNDPROC, LONG_PTR(g_ownerProc));
    EXPECT_STREQ(pTexture->library, "Mine");
    EXPECT_STREQ(pTexture->texture, "Kept");
    EXPECT_EQ(pTexture->params[0][0], 7) << "the saved values of the library's texture";
}

// A tile of the tile list picked in the fill page's full-colour pattern pane (a click on its
// preview opens the picker of the tiles) reaches the shape as one undo step: the stored fill is
// the record the page made, with the picked tile's image, and undo gives the old fill back. The
// pattern is not applied before it has a tile.
TEST_F(PageViewPropertiesTest, AFullColorTilePickedInThePaneIsTheShapesFillUntilUndone)
{
    TextureSetup& setup = useTextures();
    tilefiles::ProgramFilters filters;
    setup.WriteTiles({{"narrow.bmp", tilefiles::Bmp(12, 6, 0x00FF00)}, {"wide.bmp", tilefiles::Bmp(24, 6, 0x0000FF)}});
    select({m_pShape});
    command(ID_GRAPHIC_PROPERTIES);
    WGSFillPage* pFillPage = fillPage();
    ASSERT_NE(pFillPage, nullptr);
    sheet()->SetActivePage(pFillPage);
    const std::vector<BYTE> before = stored();
    pFillPage->SendMessage(WM_COMMAND, WFillPage::IDC_FULL_COLOR, 0);
    FillDialogContext* pContext = pFillPage->Context();
    ASSERT_EQ(pContext->record.header.type, FillTypeFullColorPattern);
    // Without a tile the pattern is not applied.
    command(ID_GRAPHIC_APPLY_ALL);
    EXPECT_EQ(stored(), before);
    HWND preview = ::GetDlgItem(pContext->paneWindow, WFillPreviewWnd::IDC_PREVIEW);
    ASSERT_NE(preview, nullptr);
    platform::WinTestAnswerDialog(IDD_POPUPGRID, 1);
    ::SendMessage(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessage(preview, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    const FillPatternTile expected = pContext->record.fullColor;
    UdxImage* pImage = FillTileImageGet(expected.imageId);
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(UdxGetImage(pImage)->image->width, 24) << "the second tile";
    EXPECT_TRUE(pFillPage->IsModified());

    command(ID_GRAPHIC_APPLY_ALL);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_PROPERTIES);
    const FillRecord* pFill = shapeOf(m_pShape)->GetFillHandle()->GetRecord();
    ASSERT_EQ(pFill->type, FillTypeFullColorPattern);
    const auto* pTile = reinterpret_cast<const FillPatternTile*>(pFill);
    // The shape's fill has a pattern object of its own; everything else is the page's record.
    EXPECT_EQ(std::memcmp(&pTile->tile, &expected.tile, sizeof expected.tile), 0);
    EXPECT_EQ(std::memcmp(pTile->tileRect, expected.tileRect, sizeof expected.tileRect), 0);
    EXPECT_EQ(pTile->imageId, expected.imageId) << "the image, shared";
    command(ID_EDIT_UNDO);
    EXPECT_EQ(stored(), before);
    EXPECT_NE(shapeOf(m_pShape)->GetFillHandle()->GetType(), FillTypeFullColorPattern);
}

// While a pattern pane's picker waits, the window that owns it chooses the picker menu's Delete.
WNDPROC g_pickerOwnerProc = nullptr;
LRESULT CALLBACK idlePickerOwner(HWND owner, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND waiting = reinterpret_cast<HWND>(lParam);
    if (message == WM_ENTERIDLE && ::GetDlgItem(waiting, IDC_POPUPGRID_CELLS))
        ::SendMessage(waiting, WM_COMMAND, IDC_PICKER_DELETE, 0);
    return ::CallWindowProc(g_pickerOwnerProc, owner, message, wParam, lParam);
}

// The pattern panes' pickers have the menu whose Delete, after the question, removes the pattern
// of the picker's current cell: the two-colour pane's from the pattern file, the vector pane's
// file from the pattern folder. The fill then shows what is left first, and the page is marked.
TEST_F(PageViewPropertiesTest, APatternPickersMenuDeletesItsCurrentPattern)
{
    useTextures();
    ASSERT_TRUE(platform::PathSetDriveRoot('B', VISTELLE_BIN_DIR));
    FltMgrSetFolders("B:\\config\\", "B:\\modules\\");
    char custom[MAX_PATH] = {};
    ASSERT_GT(CfgGetCustomDir(custom, MAX_PATH), 0);
    const std::string host = platform::PathToHost(custom);
    testing_support::WriteHostFile(host + "/ORVEXTSL.BPT",
                                   testing_support::ReadHostFile(std::string(VISTELLE_BIN_DIR) + "/custom/ORVEXTSL.BPT"));
    std::filesystem::create_directories(host + "/PATTERNS");
    const testmeta::Bytes wmf = testmeta::RedBlueWmf(true);
    for (const char* name : {"a.wmf", "b.wmf"})
        testing_support::WriteHostFile(host + "/PATTERNS/" + name, std::string(wmf.begin(), wmf.end()));
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    select({m_pShape});
    command(ID_GRAPHIC_PROPERTIES);
    WGSFillPage* pFillPage = fillPage();
    ASSERT_NE(pFillPage, nullptr);
    sheet()->SetActivePage(pFillPage);
    FillDialogContext* pContext = pFillPage->Context();
    HWND owner = ::GetAncestor(pFillPage->m_hWnd, GA_ROOT);
    g_pickerOwnerProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(owner, GWLP_WNDPROC, LONG_PTR(&idlePickerOwner)));
    auto deleteThroughPicker = [&](int typeButton) {
        pFillPage->SendMessage(WM_COMMAND, typeButton, 0);
        HWND preview = ::GetDlgItem(pContext->paneWindow, WFillPreviewWnd::IDC_PREVIEW);
        testing_support::PassDoubleClickTime();
        testing_support::MousePress(preview, 5, 5);
        testing_support::MouseRelease(preview, 5, 5);
        Pump();
    };
    const int patterns = PatFileGetCount();
    deleteThroughPicker(WFillPage::IDC_TWO_COLOR);
    EXPECT_EQ(PatFileGetCount(), patterns - 1);
    EXPECT_EQ(pContext->record.twoColor.pattern, PatFileIntern(PatFileLoad(0))) << "the file's first pattern";

    deleteThroughPicker(WFillPage::IDC_VECTOR);
    EXPECT_FALSE(std::filesystem::exists(host + "/PATTERNS/a.wmf"));
    EXPECT_TRUE(std::filesystem::exists(host + "/PATTERNS/b.wmf"));
    EXPECT_EQ(VecPatObjectName(pContext->record.vector.patternObject), std::string(custom) + "PATTERNS\\b.wmf");
    EXPECT_NE(pContext->record.vector.imageId, 0u);
    EXPECT_TRUE(pFillPage->IsModified());
    ::SetWindowLongPtr(owner, GWLP_WNDPROC, LONG_PTR(g_pickerOwnerProc));
    FltMgrSetFolders("", "");
    platform::PathSetDriveRoot('B', "");
}

TEST_F(PageViewPropertiesTest, APagesApplyButtonReachesTheViewAndALockedPageServesTheNextSelection)
{
    // The pages send their apply command to the main window, which hands it to its view.
    PropertiesApp app;
    app.m_pMainWnd = m_pFrame;
    CDrawObjectFrame* pOther = addShape(CMiniDrawObject::ShapeRect, {0, 900000, 400000, 600000});
    select({m_pShape});
    command(ID_GRAPHIC_PROPERTIES);
    WRectPage* pPage = rectPage();
    ASSERT_NE(pPage, nullptr);
    sheet()->SetActivePage(pPage);
    Pump();
    const HWND hPage = pPage->GetSafeHwnd();
    ASSERT_NE(hPage, nullptr);
    auto click = [&](int nId, WORD nCode) {
        ::SendMessage(hPage, WM_COMMAND, MAKEWPARAM(nId, nCode), reinterpret_cast<LPARAM>(::GetDlgItem(hPage, nId)));
        Pump();
    };

    // The slider marks the page; its Apply rounds the selected rectangle in one step.
    SliderSetPos(hPage, WGeometryPage::IDC_VALUE, 50);
    click(WGeometryPage::IDC_VALUE, 0);
    EXPECT_EQ(pPage->m_nRoundness, 50);
    EXPECT_TRUE(pPage->IsModified());
    click(WGeometryPage::IDC_APPLY, BN_CLICKED);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_PROPERTIES);
    EXPECT_EQ(dynamic_cast<WGeoRect*>(shapeOf(m_pShape)->GetGeometry())->GetRadius(), 250000u);

    // Locked, the page keeps 50 for the next rectangle and its Apply gives it unchanged.
    click(WGeometryPage::IDC_LOCK, BN_CLICKED);
    EXPECT_TRUE(pPage->IsLocked());
    select({pOther});
    Pump();
    ASSERT_EQ(rectPage(), pPage);
    EXPECT_EQ(pPage->m_nRoundness, 50);
    EXPECT_FALSE(pPage->IsModified());
    click(WGeometryPage::IDC_APPLY, BN_CLICKED);
    EXPECT_EQ(dynamic_cast<WGeoRect*>(shapeOf(pOther)->GetGeometry())->GetRadius(), 150000u);
    click(WGeometryPage::IDC_LOCK, BN_CLICKED);
    EXPECT_FALSE(pPage->IsLocked());
    WObjectPropertiesFrame::GetCurrent()->DestroyWindow();
    app.m_pMainWnd = nullptr;
}

TEST_F(PageViewPropertiesTest, WithoutTheWindowOrASelectionApplyingDoesNothing)
{
    select({m_pShape});
    const LONG nStep = CurrentUndoName(m_pDoc);
    command(ID_GRAPHIC_APPLY_ALL);
    EXPECT_EQ(CurrentUndoName(m_pDoc), nStep);
    command(ID_GRAPHIC_PROPERTIES);
    ASSERT_NE(sheet(), nullptr);
    select({});
    command(ID_GRAPHIC_APPLY_PAGE);
    EXPECT_EQ(CurrentUndoName(m_pDoc), nStep);
}

} // namespace
} // namespace viewtest
