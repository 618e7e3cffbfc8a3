// The main frame's on-screen colour palette in the running application: made at start-up at
// the bottom with a cell for every entry of the current palette, each drawn in its entry's
// colour; a click without a presentation beeps; its placement is saved at exit and restored at
// the next start.
#include "apptestsupport.h"

#include "app/pospalette.h"
#include "app/vistellestatusbar.h"
#include "colour/colour.h"
#include "colour/palette.h"
#include "colourui/colourui.h"
#include "controls/allcolorgrid.h"
#include "controls/celbar.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "fills/fillhandle.h"
#include "fills/fillrecords.h"
#include "fills/outlinehandle.h"
#include "fills/fillmodule.h"
#include "foundation/cfg.h"
#include "objects/minidrawobject.h"
#include "views/showview.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/dockbar.h"
#include "platform/framework/frameworkids.h"
#include "platform/window/display.h"
#include "platform/system/paths.h"
#include "platform/system/codepage.h"
#include "platform/window/testhooks.h"
#include "tests/support/input.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The centre of the grid's cell at a position, in the grid's client area.
CPoint CellCentre(WCelBar* grid, int position)
{
    RECT cell;
    grid->GetCellRect(position, &cell);
    return CPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
}

// The palettes of a test are made in the custom folder; the setting that
// remembers the user palette goes to a configuration file of the test's own, since other
// programs started from the program directory meanwhile read (and write back) the shared one.
// Both are put back, and the files removed, however the test ends.
class PaletteFilesRestore {
public:
    PaletteFilesRestore(ColorContext* context, std::vector<std::string> names)
        : m_context(context), m_path(context->userPalette.path), m_config(context->configFile), m_names(std::move(names))
    {
        const std::string privateConfig = testing_support::FreshTempDir("palette-commands") + "/orvexapp.ini";
        lstrcpyn(context->configFile, platform::PathFromHost(privateConfig).c_str(), sizeof context->configFile);
    }
    ~PaletteFilesRestore()
    {
        PalLoadUserPalette(m_context, m_path.c_str(), 0);
        lstrcpyn(m_context->configFile, m_config.c_str(), sizeof m_context->configFile);
        for (const std::string& name : m_names)
            std::remove(CustomFile(name).c_str());
    }
    static std::string CustomFile(const std::string& name)
    {
        char folder[MAX_PATH] = {};
        CfgGetCustomDir(folder, sizeof folder);
        return platform::PathToHost((std::string(folder) + name).c_str());
    }

private:
    ColorContext* m_context;
    std::string m_path;
    std::string m_config;
    std::vector<std::string> m_names;
};

TEST_F(ShowAppTest, TheOnScreenPaletteShowsTheCurrentPaletteAtTheBottom)
{
    ASSERT_TRUE(Start());
    CPOSPalette* palette = MainFrame()->GetCelPalette();
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(palette->IsWindowVisible());
    ASSERT_NE(palette->m_pDockBar, nullptr);
    EXPECT_EQ(palette->m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_BOTTOM);
    ColorContext* context = m_app->m_pColorContext;
    const int count = PalGetCount(context, PalGetType(context));
    ASSERT_GT(count, 2);
    EXPECT_EQ(palette->GetLayout().cellCount, count);
    // The fill dialogs' palette grids show the same palette: the fill module works on this context.
    EXPECT_EQ(FillGetColorContext(), context);
    CString title;
    palette->GetWindowText(title);
    EXPECT_EQ(title, CString("Color Palette"));
    // The palette's context menu holds the fill and outline commands.
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(CPOSPalette::IDM_CONTEXT));
    HMENU popup = ::GetSubMenu(menu.GetSafeHmenu(), 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(::GetMenuItemID(popup, 0), static_cast<UINT>(CPOSPalette::ID_APPLY_FILL));
    EXPECT_EQ(::GetMenuItemID(popup, 1), static_cast<UINT>(CPOSPalette::ID_APPLY_OUTLINE));
    Shoot("palette");

    // Cells 0 and 1 (positions 1 and 2 after the no-fill cell) in their entries' colours.
    WCelBar* grid = palette->GetGrid();
    for (int cell : {0, 1}) {
        ColorValue colour{};
        ASSERT_TRUE(PalGetEntry(context, PalGetType(context), cell, &colour, nullptr, 0));
        CPoint centre = CellCentre(grid, cell + 1);
        grid->ClientToScreen(&centre);
        EXPECT_EQ(ScreenPixel(centre.x, centre.y), ClrToColorRef(context, &colour, FALSE)) << cell;
    }

    // Without a presentation a click on a cell only beeps.
    const size_t beeps = platform::WinTestBeeps().size();
    const CPoint at = CellCentre(grid, 2);
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(palette->GetLeftChoice(), 1);
    // The frame's command 33027 hides and shows the palette.
    Command(33027);
    EXPECT_FALSE(palette->IsWindowVisible());
    EXPECT_EQ(palette->GetSettings().show, 0);
    Command(33027);
    EXPECT_TRUE(palette->IsWindowVisible());
    EXPECT_NE(palette->GetSettings().show, 0);
    ASSERT_EQ(platform::WinTestBeeps().size(), beeps + 1);
    EXPECT_EQ(platform::WinTestBeeps().back(), static_cast<UINT>(MB_OK));
    EXPECT_EQ(Exit(), 0);
}

TEST_F(ShowAppTest, TheOnScreenPalettePlacementIsKeptAcrossRuns)
{
    ASSERT_TRUE(Start());
    CPOSPalette* palette = MainFrame()->GetCelPalette();
    ASSERT_NE(palette, nullptr);
    palette->DockAt(AFX_IDW_DOCKBAR_LEFT, nullptr);
    ASSERT_FALSE(palette->IsHorizontalSide());
    EXPECT_EQ(Exit(), 0);
    std::ifstream in(ProfileHostPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[Palette Properties]"), std::string::npos);
    EXPECT_NE(text.str().find("DockPosition=59420"), std::string::npos) << text.str();

    ASSERT_TRUE(Start());
    palette = MainFrame()->GetCelPalette();
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(palette->m_pDockBar, nullptr);
    EXPECT_EQ(palette->m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ(Exit(), 0);
}

// A left click on a palette cell gives the selected shape a uniform fill of the cell's colour,
// a right click its outline colour, both as undoable steps, and the status bar's swatch pane
// comes on; the no-fill cell empties the fill.
TEST_F(ShowAppTest, PaletteClicksColourTheSelectedShape)
{
    ASSERT_TRUE(Start());
    CShowView* view = nullptr;
    CDrawObjectFrame* shape = NewSlideWithSelectedRedRectangle(&view);
    ASSERT_NE(shape, nullptr);
    CFrameSelection* selection = view->GetSelection();
    ASSERT_EQ(selection->GetChildCount(), 1);

    CPOSPalette* palette = MainFrame()->GetCelPalette();
    ASSERT_NE(palette, nullptr);
    ColorContext* context = m_app->m_pColorContext;
    const int cell = 1;
    ColorValue entry{};
    ASSERT_TRUE(PalGetEntry(context, PalGetType(context), cell, &entry, nullptr, 0));
    WCelBar* grid = palette->GetGrid();
    const CPoint centre = CellCentre(grid, cell + 1);
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    platform::WinPumpMessages();
    ASSERT_NE(shape->GetFill(), nullptr);
    ASSERT_EQ(shape->GetFill()->GetType(), FillTypeUniform);
    EXPECT_EQ(std::memcmp(shape->GetFill()->GetUniformColor()->comp, entry.comp, 3), 0);
    EXPECT_TRUE(MainFrame()->GetStatusBar()->CategoryShown(SB_CAT_SWATCHES));
    // The shape is drawn in the new colour.
    view->UpdateWindow();
    POINT middle{0, 0};
    view->LPtoDP(&middle);
    view->ClientToScreen(&middle);
    Shoot("filled");
    EXPECT_EQ(ScreenPixel(middle.x, middle.y), ClrToColorRef(context, &entry, FALSE));

    // A right click gives the outline the colour; Undo takes it back, a second Undo the fill.
    grid->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(centre.x, centre.y));
    grid->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    platform::WinPumpMessages();
    ASSERT_NE(shape->GetOutline(), nullptr);
    ASSERT_NE(shape->GetOutline()->GetColor(), nullptr);
    EXPECT_EQ(std::memcmp(shape->GetOutline()->GetColor()->comp, entry.comp, 3), 0);
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(shape->GetOutline() == nullptr || shape->GetOutline()->GetColor() == nullptr ||
                std::memcmp(shape->GetOutline()->GetColor()->comp, entry.comp, 3) != 0);
    Command(ID_EDIT_UNDO);
    ASSERT_NE(shape->GetFill(), nullptr);
    EXPECT_EQ(shape->GetFill()->GetUniformColor()->comp[2], 255);

    // The no-fill cell (position 0) empties the fill.
    const CPoint none = CellCentre(grid, 0);
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(none.x, none.y));
    grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(none.x, none.y));
    platform::WinPumpMessages();
    ASSERT_NE(shape->GetFill(), nullptr);
    EXPECT_EQ(shape->GetFill()->GetType(), FillTypeNone);
    EXPECT_EQ(Exit(), 0);
}

// A right click on a cell gives the selected shape's outline the cell's colour and keeps its pen
// (a dashed outline stays dashed and as wide); a right click on the no-fill cell takes the
// outline away. The Delete command while no cell is selected leaves the palette's entries.
TEST_F(ShowAppTest, PaletteOutlinesKeepTheirPenAndTheNoFillCellRemovesThem)
{
    ASSERT_TRUE(Start());
    CShowView* view = nullptr;
    CDrawObjectFrame* shape = NewSlideWithSelectedRedRectangle(&view);
    ASSERT_NE(shape, nullptr);
    const ColorValue black = {ClrModelRGB, 0, 0, {0, 0, 0, 0}};
    constexpr LONG kWidth = 12700;
    ASSERT_TRUE(view->ApplyOutlineToSelection(WOutlineHandle::WOutlineHandleFromPen(kWidth, &black, 3, 0, 0)));
    ASSERT_NE(shape->GetOutline(), nullptr);
    const OutlineRecord pen = *shape->GetOutline()->GetRecord();
    ASSERT_EQ(pen.flags & OutlineKindMask, OutlineKindDashed);
    ASSERT_GT(pen.dashCount, 0);

    CPOSPalette* palette = MainFrame()->GetCelPalette();
    ASSERT_NE(palette, nullptr);
    ColorContext* context = m_app->m_pColorContext;
    WCelBar* grid = palette->GetGrid();
    // Before any click no cell is selected.
    ASSERT_LT(grid->GetSelectedItem(), 0);
    const int entries = PalGetCount(context, PalGetType(context));
    palette->SendMessage(WM_COMMAND, CPOSPalette::ID_DELETE_COLOR, 0);
    EXPECT_EQ(PalGetCount(context, PalGetType(context)), entries);

    const int cell = 2;
    ColorValue entry{};
    ASSERT_TRUE(PalGetEntry(context, PalGetType(context), cell, &entry, nullptr, 0));
    struct Case {
        const char* name;
        int position; // in the grid, the no-fill cell first
        bool removed;
    };
    const Case cases[] = {{"a colour cell", cell + 1, false}, {"the no-fill cell", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CPoint centre = CellCentre(grid, c.position);
        grid->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(centre.x, centre.y));
        grid->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
        platform::WinPumpMessages();
        view->UpdateWindow();
        Shoot(c.removed ? "no-outline" : "outlined");
        const WOutlineHandle* outline = shape->GetOutline();
        if (c.removed) {
            EXPECT_TRUE(outline == nullptr || (outline->GetFlags() & OutlineKindMask) == OutlineKindNone);
            continue;
        }
        ASSERT_NE(outline, nullptr);
        const OutlineRecord& now = *outline->GetRecord();
        EXPECT_EQ(std::memcmp(now.color.comp, entry.comp, 3), 0);
        EXPECT_EQ(now.flags, pen.flags);
        EXPECT_EQ(now.width, kWidth);
        EXPECT_EQ(now.dashCount, pen.dashCount);
        EXPECT_EQ(std::memcmp(now.dashes, pen.dashes, sizeof now.dashes), 0);
    }

    EXPECT_EQ(Exit(), 0);
}

// The palette's more button opens the grid of many cells above the bar; a colour chosen there
// fills the selected shape as one undoable step and becomes the bar's first cell.
TEST_F(ShowAppTest, AColourChosenInThePalettesPopOutFillsTheSelectedShape)
{
    ASSERT_TRUE(Start());
    CShowView* view = nullptr;
    CDrawObjectFrame* shape = NewSlideWithSelectedRedRectangle(&view);
    ASSERT_NE(shape, nullptr);

    CPOSPalette* palette = MainFrame()->GetCelPalette();
    ASSERT_NE(palette, nullptr);
    WCelBar* grid = palette->GetGrid();
    ColorContext* context = m_app->m_pColorContext;
    const int count = PalGetCount(context, PalGetType(context));
    // A window narrow enough that the bar's line shows about half the colours.
    CRect frame;
    MainFrame()->GetWindowRect(&frame);
    MainFrame()->SetWindowPos(nullptr, 0, 0, std::min(frame.Width(), 16 * count / 2 + 100), frame.Height(),
                              SWP_NOMOVE | SWP_NOZORDER);
    MainFrame()->RecalcLayout();
    platform::WinPumpMessages();
    ASSERT_TRUE(grid->IsOneLine());
    ASSERT_LT(grid->GetColumns(), count);
    // A colour the bar's line does not show.
    const int cell = std::min(grid->GetColumns() + 3, count - 1);
    ColorValue entry{};
    ASSERT_TRUE(PalGetEntry(context, PalGetType(context), cell, &entry, nullptr, 0));
    CWnd* more = grid->GetButton(WCelBar::IDC_MORE);
    ASSERT_TRUE(more->IsWindowVisible());
    ASSERT_TRUE(more->IsWindowEnabled());

    CRect popOutRect;
    testing_support::MousePress(more->m_hWnd, 4, 4);
    testing_support::RunFromTimer(10, [&] {
        WCAllColorGrid* popOut = grid->GetPopOut();
        ASSERT_NE(popOut, nullptr);
        popOut->GetWindowRect(&popOutRect);
        Shoot("popout");
        RECT rect;
        popOut->GetCellRect(cell - popOut->GetFirst(), &rect);
        const CPoint at((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        testing_support::MousePress(popOut->m_hWnd, at.x, at.y);
        testing_support::MouseRelease(popOut->m_hWnd, at.x, at.y);
    });
    testing_support::MouseRelease(more->m_hWnd, 4, 4);
    platform::WinPumpMessages();
    EXPECT_EQ(grid->GetPopOut(), nullptr);
    // It opened above the bar at the bottom.
    CRect bar;
    grid->GetWindowRect(&bar);
    EXPECT_EQ(popOutRect.bottom, bar.top - 2);
    ASSERT_NE(shape->GetFill(), nullptr);
    ASSERT_EQ(shape->GetFill()->GetType(), FillTypeUniform);
    EXPECT_EQ(std::memcmp(shape->GetFill()->GetUniformColor()->comp, entry.comp, 3), 0);
    EXPECT_EQ(grid->GetSelectedItem(), cell);
    EXPECT_EQ(grid->GetFirst(), std::min(cell, grid->GetCount() - grid->GetColumns()));
    // One Undo gives the shape its red back.
    Command(ID_EDIT_UNDO);
    ASSERT_NE(shape->GetFill(), nullptr);
    EXPECT_EQ(shape->GetFill()->GetUniformColor()->comp[2], 255);
    EXPECT_EQ(Exit(), 0);
}

// The colour dialog stand-in: the colour becomes pure green, as if the user chose it.
BOOL ChooseGreen(ColorContext*, HWND, LPCSTR, ColorValue* colour, BYTE*, DWORD)
{
    colour->model = 5;
    colour->comp[0] = 0;
    colour->comp[1] = 255;
    colour->comp[2] = 0;
    return TRUE;
}

// The palette's file commands from the frame: a new palette under a typed name becomes the
// palette shown (type 5, no cells) and is written at once; saved after edits it opens again
// with its entries; a name without the palette extension is refused with a warning and writes
// nothing; opening over unsaved changes asks first, and No keeps the palette; a cell's colour
// is edited with the colour dialog.
TEST_F(ShowAppTest, ThePalettesFileCommandsMakeOpenAndSavePalettes)
{
    ASSERT_TRUE(Start());
    CPOSPalette* palette = MainFrame()->GetCelPalette();
    ASSERT_NE(palette, nullptr);
    ColorContext* context = m_app->m_pColorContext;
    auto cells = [&] { return palette->GetLayout().cellCount; };
    PaletteFilesRestore restore(context, {"mine.cpl", "other.cpl"});

    TypeNameInNextFileDialog("mine.cpl");
    Command(CPOSPalette::ID_NEW_PALETTE);
    EXPECT_EQ(PalGetType(context), 5);
    EXPECT_EQ(PalGetCount(context, 5), 0);
    EXPECT_EQ(cells(), 0);
    const std::string mine = context->userPalette.path;
    EXPECT_NE(mine.find("mine.cpl"), std::string::npos) << mine;
    EXPECT_TRUE(PalCheckBinaryHeader(mine.c_str()));

    ColorValue red{};
    red.model = 5;
    red.comp[0] = 255;
    for (const char* name : {"one", "two", "three"})
        ASSERT_GE(PalAppendEntry(context, &red, name), 0);
    palette->Refresh();
    EXPECT_EQ(cells(), 3);
    // A cell edited with the colour dialog takes the colour chosen.
    ClrColorDialogProc before = ClrGetColorDialogProc();
    ClrSetColorDialogProc(&ChooseGreen);
    palette->GetGrid()->SelectCell(1);
    Command(CPOSPalette::ID_EDIT_COLOR);
    ClrSetColorDialogProc(before);
    ColorValue edited{};
    ASSERT_TRUE(PalGetEntry(context, 5, 1, &edited, nullptr, 0));
    EXPECT_EQ(edited.comp[1], 255);
    EXPECT_EQ(edited.comp[0], 0);
    Command(CPOSPalette::ID_SAVE_PALETTE);
    EXPECT_FALSE(context->userPalette.modified);

    // Save As to a name that is not a palette file's: a warning, and the palette keeps its file.
    TypeNameInNextFileDialog("notes.txt");
    Command(CPOSPalette::ID_SAVE_PALETTE_AS);
    EXPECT_TRUE(SawMessageBox("notes.txt"));
    EXPECT_EQ(std::string(context->userPalette.path), mine);

    TypeNameInNextFileDialog("other.cpl");
    Command(CPOSPalette::ID_NEW_PALETTE);
    EXPECT_EQ(cells(), 0);
    ASSERT_GE(PalAppendEntry(context, &red, "unsaved"), 0);
    // Unsaved changes: No keeps the palette and asks for no file.
    platform::WinTestAnswerMessageBoxOnce("Color Palette", IDNO);
    Command(CPOSPalette::ID_OPEN_PALETTE);
    EXPECT_TRUE(SawMessageBox("are not saved"));
    EXPECT_EQ(PalGetCount(context, 5), 1);
    // Yes lets them go: the saved palette opens with its three entries.
    platform::WinTestAnswerMessageBoxOnce("Color Palette", IDYES);
    TypeNameInNextFileDialog("mine.cpl");
    Command(CPOSPalette::ID_OPEN_PALETTE);
    EXPECT_EQ(PalGetCount(context, 5), 3);
    EXPECT_EQ(cells(), 3);
    ASSERT_TRUE(PalGetEntry(context, 5, 1, &edited, nullptr, 0));
    EXPECT_EQ(edited.comp[1], 255);
}

// The frame shows the user palette again when the colour dialogs tell it that the palette was
// started anew or emptied (message 18436), as it does for a changed palette (18435).
TEST_F(ShowAppTest, TheFrameShowsTheUserPaletteAgainWhenItIsStartedAnew)
{
    ASSERT_TRUE(Start());
    CPOSPalette* palette = MainFrame()->GetCelPalette();
    ASSERT_NE(palette, nullptr);
    ColorContext* context = m_app->m_pColorContext;
    PaletteFilesRestore restore(context, {"fresh.cpl"});
    TypeNameInNextFileDialog("fresh.cpl");
    Command(CPOSPalette::ID_NEW_PALETTE);
    ASSERT_EQ(palette->GetLayout().cellCount, 0);
    // Entries the frame is not told of.
    HWND owner = context->ownerWindow;
    context->ownerWindow = nullptr;
    ColorValue red{};
    red.model = 5;
    red.comp[0] = 255;
    for (const char* name : {"one", "two"})
        ASSERT_GE(PalAppendEntry(context, &red, name), 0);
    context->ownerWindow = owner;
    EXPECT_EQ(palette->GetLayout().cellCount, 0);
    MainFrame()->SendMessage(18436, 0, 0);
    EXPECT_EQ(palette->GetLayout().cellCount, 2);
}

// A palette file made outside the program (its bytes laid out here by hand) opens in the
// on-screen palette from the frame's command, a click on a cell colours the selected shape with
// that entry, and saving the unchanged palette writes the file back byte for byte.
TEST_F(ShowAppTest, AnOpenedPaletteColoursAShapeAndSavesBackUnchanged)
{
    ASSERT_TRUE(Start());
    CShowView* view = nullptr;
    CDrawObjectFrame* shape = NewSlideWithSelectedRedRectangle(&view);
    ASSERT_NE(shape, nullptr);
    CPOSPalette* palette = MainFrame()->GetCelPalette();
    ASSERT_NE(palette, nullptr);
    ColorContext* context = m_app->m_pColorContext;
    PaletteFilesRestore restore(context, {"handmade.cpl"});

    // Header 0xDCCC, three entries: RGB teal, CMYK and RGB olive, each colour, name length, name.
    std::string bytes = {'\xCC', '\xDC', 3, 0};
    auto entry = [&](WORD model, const BYTE (&comp)[4], const std::string& name) {
        const char colour[12] = {static_cast<char>(model), 0, 5, 0, 0, 0, 0, 0, static_cast<char>(comp[0]),
                                 static_cast<char>(comp[1]), static_cast<char>(comp[2]), static_cast<char>(comp[3])};
        bytes.append(colour, sizeof colour);
        bytes += static_cast<char>(name.size());
        bytes += name;
    };
    entry(ClrModelRGB, {128, 128, 0, 0}, "Teal");
    entry(ClrModelCMYK, {0, 40, 100, 10}, "Amber ink");
    entry(ClrModelRGB, {0, 128, 128, 0}, "Olive, a name of thirty-one ch");
    const std::string file = PaletteFilesRestore::CustomFile("handmade.cpl");
    {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }

    TypeNameInNextFileDialog("handmade.cpl");
    Command(CPOSPalette::ID_OPEN_PALETTE);
    ASSERT_EQ(PalGetCount(context, 5), 3);
    EXPECT_EQ(palette->GetLayout().cellCount, 3);

    // The first entry's cell (after the no-fill cell) fills the shape with teal.
    WCelBar* grid = palette->GetGrid();
    const CPoint centre = CellCentre(grid, 1);
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    platform::WinPumpMessages();
    ASSERT_NE(shape->GetFill(), nullptr);
    ASSERT_EQ(shape->GetFill()->GetType(), FillTypeUniform);
    const BYTE teal[3] = {128, 128, 0};
    EXPECT_EQ(std::memcmp(shape->GetFill()->GetUniformColor()->comp, teal, 3), 0);

    std::remove(file.c_str());
    Command(CPOSPalette::ID_SAVE_PALETTE);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ(saved.str(), bytes);
}

}  // namespace
