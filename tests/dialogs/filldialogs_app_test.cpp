// The fill and outline commands of the page view in the running program, used as a person would
// on a selected shape (a vector pattern on a drawing of the pattern folder): each opens its dialog, where one value is changed; Cancel leaves the
// shape's fill and outline as they were and OK gives the shape the changed value. The object
// properties window's fill and outline pages are used the same way, and so are the dialogs that a
// command's dialog opens from its buttons. Each dialog and page is checked as drawn against its
// template.
#include "tests/app/apptestsupport.h"
#include "tests/dialogs/dialogshot.h"

#include "colour/colour.h"
#include "colourui/colordialog.h"
#include "controls/popupgridpicker.h"
#include "colourui/halftonedialog.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "fills/fillhandle.h"
#include "fills/fillrecords.h"
#include "fills/fillpage.h"
#include "fills/fountaindialog.h"
#include "fills/outlinehandle.h"
#include "fills/outlinepage.h"
#include "fills/patterndialog.h"
#include "fills/pendialog.h"
#include "fills/texture.h"
#include "fills/texturedialog.h"
#include "fills/tilesettings.h"
#include "foundation/cfg.h"
#include "foundation/res.h"
#include "foundation/worldrect.h"
#include "graphics/objectproperties.h"
#include "objects/drawobject.h"
#include "platform/window/dialog.h"
#include "platform/system/paths.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "tests/filters/testmetafiles.h"
#include "tests/support/tempdir.h"
#include "views/showview.h"
#include "views/viewids.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

void click(HWND hDlg, int nId)
{
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nId)));
}

class FillDialogsTest : public ShowAppTest {
protected:
    // In the colour dialog: the RGB model chosen from the view list and the green typed.
    static void typeGreen128(HWND hDlg);
};

// In the colour dialog: the row of the view list that shows the text, chosen.
void chooseView(HWND hDlg, LPCSTR text)
{
    HWND hViews = ::GetDlgItem(hDlg, IDC_CLRDLG_VIEWS);
    const LRESULT nRow = ::SendMessage(hViews, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ASSERT_GE(nRow, 0) << text;
    ::SendMessage(hViews, CB_SETCURSEL, static_cast<WPARAM>(nRow), 0);
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_CLRDLG_VIEWS, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hViews));
}

void FillDialogsTest::typeGreen128(HWND hDlg)
{
    chooseView(hDlg, "RGB");
    TypeInNumbox(hDlg, IDC_CLRDLG_BOX_B, "128");
}

// The RGB colour with green 128 the colour dialog gave back.
void expectGreen128(const ColorValue* pColour)
{
    ASSERT_NE(pColour, nullptr);
    EXPECT_EQ(pColour->model, ClrModelRGB);
    EXPECT_EQ(pColour->comp[1], 128);
}

const std::vector<TemplateItem> kColourDialog = {{ClrGroupModels, {7, 7, 44, 10}},
                                                  {IDC_CLRDLG_VIEWS, {50, 22, 146, 120}, true},
                                                  {IDC_CLRDLG_BOX_A, {260, 22, 40, 13}},
                                                  {IDC_CLRDLG_BOX_B, {260, 38, 40, 13}},
                                                  {IDC_CLRDLG_BOX_C, {260, 54, 40, 13}},
                                                  {IDC_CLRDLG_NAME, {238, 158, 95, 12}},
                                                  {IDOK, {224, 259, 50, 14}},
                                                  {IDCANCEL, {283, 259, 50, 14}}};

// The pattern dialogs' shared template, as Tile >> shows it whole: the page view's commands open
// them collapsed. The vector pattern dialog centres its preview.
const std::vector<TemplateItem> kPatternTiles = {{IDC_PAT_SMALL, {13, 90, 34, 10}},
                                                   {IDC_PAT_SMALL + 1, {48, 90, 38, 10}},
                                                   {IDC_PAT_WIDTH, {46, 106, 70, 14}},
                                                   {IDC_PAT_HEIGHT, {46, 124, 70, 14}},
                                                   {IDOK, {56, 181, 48, 14}},
                                                   {IDCANCEL, {109, 181, 48, 14}}};

std::vector<TemplateItem> withPreview(std::vector<TemplateItem> items)
{
    items.push_back({IDC_PAT_PREVIEW, {7, 7, 64, 64}});
    return items;
}

// A dialog of a fill or outline command: the change a person makes in it, the controls it
// shows where its template puts them, and what the shape holds once OK took the change.
struct CommandDialog {
    const char* name;
    UINT nCommand;
    std::function<void(HWND)> change;
    std::vector<TemplateItem> items;
    std::function<void(CDrawObjectFrame&)> expectChanged;
};

const FillRecord* fillOf(CDrawObjectFrame& shape)
{
    const WFillHandle* pFill = shape.GetFill();
    return pFill ? pFill->GetRecord() : nullptr;
}

TEST_F(FillDialogsTest, EachCommandsDialogChangesTheSelectedShapeOnOkAndNothingOnCancel)
{
    ASSERT_TRUE(Start());
    // The full-colour tiles and the vector patterns are files read through the program's
    // filters; the pattern folder holds one drawing while the test runs.
    UseProgramFilters();
    char custom[MAX_PATH] = {};
    ASSERT_GT(CfgGetCustomDir(custom, sizeof custom), 0);
    const std::string patterns = platform::PathToHost((std::string(custom) + "PATTERNS").c_str());
    // The program's own folder is left as it was, however the test ends.
    struct PatternFile {
        std::string folder;
        bool bHadFolder;
        ~PatternFile()
        {
            std::error_code error;
            std::filesystem::remove(folder + "/redblue.wmf", error);
            if (!bHadFolder)
                std::filesystem::remove(folder, error);
        }
    } const patternFile{patterns, std::filesystem::exists(patterns)};
    const testmeta::Bytes wmf = testmeta::RedBlueWmf(true);
    std::filesystem::create_directories(patterns);
    testing_support::WriteHostFile(patterns + "/redblue.wmf", std::string(wmf.begin(), wmf.end()));
    CShowView* pView = nullptr;
    ASSERT_NE(NewSlideWithSelectedRedRectangle(&pView), nullptr);
    const CommandDialog dialogs[] = {
        {"uniform", ID_FILL_UNIFORM, typeGreen128, kColourDialog,
         [](CDrawObjectFrame& shape) {
             ASSERT_EQ(shape.GetFill()->GetType(), FillTypeUniform);
             expectGreen128(shape.GetFill()->GetUniformColor());
         }},
        {"outline-colour", ID_OUTLINE_COLOR, typeGreen128, kColourDialog,
         [](CDrawObjectFrame& shape) { expectGreen128(shape.GetOutline()->GetColor()); }},
        {"fountain", ID_FILL_FOUNTAIN, [](HWND hDlg) { TypeInNumbox(hDlg, IDC_FOUNTAIN_ANGLE, "15.5"); },
         {{IDC_FOUNTAIN_KIND, {44, 7, 70, 80}, true},
          {IDC_FOUNTAIN_ANGLE, {44, 26, 50, 14}},
          {IDC_FOUNTAIN_STEPS, {44, 44, 50, 14}},
          {IDC_FOUNTAIN_PREVIEW_FRAME, {136, 7, 90, 90}},
          {IDC_FOUNTAIN_TWO_COLOR_MODE, {13, 146, 50, 10}},
          {IDC_FOUNTAIN_FROM, {92, 144, 40, 14}},
          {IDC_FOUNTAIN_TO, {92, 162, 40, 14}},
          {IDC_FOUNTAIN_PS_OPTIONS, {7, 242, 90, 14}},
          {IDOK, {186, 242, 60, 14}},
          {IDCANCEL, {251, 242, 60, 14}}},
         [](CDrawObjectFrame& shape) {
             const FillRecord* pRecord = fillOf(shape);
             ASSERT_NE(pRecord, nullptr);
             ASSERT_EQ(pRecord->type, FillTypeFountain);
             // Angles are kept in millionths of a degree.
             EXPECT_EQ(reinterpret_cast<const FillFountain*>(pRecord)->angle, 15500000);
         }},
        {"two-colour-pattern", ID_FILL_TWO_COLOR_PATTERN,
         [](HWND hDlg) {
             click(hDlg, IDC_PAT_EXPAND);
             click(hDlg, IDC_PAT_SMALL + 1);
         },
         withPreview(kPatternTiles),
         [](CDrawObjectFrame& shape) {
             const FillRecord* pRecord = fillOf(shape);
             ASSERT_NE(pRecord, nullptr);
             ASSERT_EQ(pRecord->type, FillTypeTwoColorPattern);
             const auto* pPattern = reinterpret_cast<const FillTwoColorPattern*>(pRecord);
             EXPECT_NE(pPattern->pattern, 0u) << "the pattern file's first pattern";
             // The medium preset: half-inch tiles.
             EXPECT_EQ(pPattern->tile.tileWidth, 127000);
             EXPECT_EQ(pPattern->tile.tileHeight, 127000);
         }},
        {"full-colour-pattern", ID_FILL_FULL_COLOR_PATTERN,
         [](HWND hDlg) {
             click(hDlg, IDC_PAT_EXPAND);
             click(hDlg, IDC_PAT_SMALL);
         },
         withPreview(kPatternTiles),
         [](CDrawObjectFrame& shape) {
             const FillRecord* pRecord = fillOf(shape);
             ASSERT_NE(pRecord, nullptr);
             ASSERT_EQ(pRecord->type, FillTypeFullColorPattern);
             // The small preset: quarter-inch tiles.
             const auto* pTile = reinterpret_cast<const FillPatternTile*>(pRecord);
             EXPECT_EQ(pTile->tile.tileWidth, 63500);
             EXPECT_EQ(pTile->tile.tileHeight, 63500);
         }},
        {"vector-pattern", ID_FILL_VECTOR_PATTERN,
         [](HWND hDlg) {
             // The picker of the pattern folder's files answers its first cell.
             platform::WinTestAnswerDialog(IDD_POPUPGRID, 0);
             click(hDlg, IDC_PAT_PREVIEW);
             click(hDlg, IDC_PAT_EXPAND);
             click(hDlg, IDC_PAT_SMALL + 1);
         },
         kPatternTiles,
         [](CDrawObjectFrame& shape) {
             const FillRecord* pRecord = fillOf(shape);
             ASSERT_NE(pRecord, nullptr);
             ASSERT_EQ(pRecord->type, FillTypeVectorPattern);
             const auto* pTile = reinterpret_cast<const FillPatternTile*>(pRecord);
             EXPECT_NE(pTile->imageId, 0u) << "the folder's drawing";
             EXPECT_EQ(pTile->tile.tileWidth, 127000);
             EXPECT_EQ(pTile->tile.tileHeight, 127000);
         }},
        {"texture", ID_FILL_TEXTURE,
         [](HWND hDlg) {
             HWND hList = ::GetDlgItem(hDlg, IDC_TXR_TEXTURES);
             const LRESULT nRow = ::SendMessage(hList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>("Bricks"));
             ASSERT_GE(nRow, 0);
             ::SendMessage(hList, LB_SETCURSEL, static_cast<WPARAM>(nRow), 0);
             ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_TXR_TEXTURES, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
             TypeInNumbox(hDlg, IDC_TXR_NUMBER, "40");
         },
         {{IDC_TXR_LIBRARY, {7, 17, 110, 80}, true},
          {IDC_TXR_TEXTURES, {7, 45, 110, 60}, true},
          {IDC_TXR_STYLE, {222, 7, 101, 18}},
          {IDC_TXR_PREVIEW, {222, 30, 60, 14}},
          {IDC_TXR_NUMBER, {7, 122, 34, 13}},
          {IDOK, {222, 66, 60, 14}},
          {IDCANCEL, {222, 84, 60, 14}}},
         [](CDrawObjectFrame& shape) {
             const FillRecord* pRecord = fillOf(shape);
             ASSERT_NE(pRecord, nullptr);
             ASSERT_EQ(pRecord->type, FillTypeTexture);
             TextureRecord texture{};
             std::memcpy(&texture, reinterpret_cast<const FillTexture*>(pRecord)->texture, sizeof texture);
             EXPECT_STREQ(texture.texture, "Bricks");
             EXPECT_EQ(texture.params[0][0], 40);
         }},
        {"pen", ID_OUTLINE_PEN, [](HWND hDlg) { click(hDlg, IDC_PEN_JOIN_MITER + 1); },
         {{IDC_PEN_WIDTH, {40, 7, 60, 14}},
          {IDC_PEN_COLOR, {40, 27, 40, 14}},
          {IDC_PEN_DASH, {40, 47, 100, 14}},
          {IDC_PEN_JOIN_MITER + 1, {13, 95, 60, 10}},
          {IDC_PEN_CAP_BUTT, {99, 82, 60, 10}},
          {IDOK, {217, 140, 60, 14}},
          {IDCANCEL, {217, 158, 60, 14}}},
         [](CDrawObjectFrame& shape) {
             const OutlineRecord* pRecord = shape.GetOutline()->GetRecord();
             ASSERT_NE(pRecord, nullptr);
             EXPECT_EQ(pRecord->lineJoin, 1) << "round joins";
         }},
    };
    ColorValue black{};
    black.model = ClrModelRGB;
    for (const CommandDialog& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        CDrawObjectFrame* pShape = AddRedRectangle(pView, WorldRect{-1000000, 700000, 1000000, -700000});
        ASSERT_NE(pShape, nullptr);
        pShape->GetContent()->SetOutline(WOutlineHandle::WOutlineHandleFromPen(7112, &black, 0, 0, 0));
        pView->GetSelection()->DeselectAll(0);
        pView->GetSelection()->Select(pShape, 1, 1, 0);
        const WFillHandle* pFillBefore = pShape->GetFill();
        const WOutlineHandle* pOutlineBefore = pShape->GetOutline();
        ASSERT_NE(pFillBefore, nullptr);
        ASSERT_NE(pOutlineBefore, nullptr);
        const std::string fillBefore(reinterpret_cast<const char*>(pFillBefore->GetRecord()),
                                     FillRecordStoredSize(pFillBefore->GetRecord()));
        const OutlineRecord outlineBefore = *pOutlineBefore->GetRecord();
        for (const int nEnd : {IDCANCEL, IDOK}) {
            bool bRan = false;
            RunInNextDialog([&](HWND hDlg) {
                bRan = true;
                dialog.change(hDlg);
                ExpectDrawnAsTemplate(hDlg, dialog.name, dialog.items);
                ::PostMessage(hDlg, WM_COMMAND, static_cast<WPARAM>(nEnd), 0);
            });
            Command(dialog.nCommand);
            ASSERT_TRUE(bRan) << "the command opens its dialog";
            if (nEnd == IDCANCEL) {
                ASSERT_EQ(pShape->GetFill(), pFillBefore) << "Cancel keeps the fill";
                ASSERT_EQ(pShape->GetOutline(), pOutlineBefore) << "Cancel keeps the outline";
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(pShape->GetFill()->GetRecord()), fillBefore.size()),
                          fillBefore);
                EXPECT_EQ(std::memcmp(pShape->GetOutline()->GetRecord(), &outlineBefore, sizeof outlineBefore), 0);
            }
        }
        dialog.expectChanged(*pShape);
    }
}

// A page of the object properties window: the change made on it, its controls where its
// template puts them, and what the shape holds once OK applied the change.
struct PropertiesPage {
    const char* name;
    CRuntimeClass* pClass;
    std::function<void(HWND)> change;
    std::vector<TemplateItem> items;
    std::function<void(CDrawObjectFrame&)> expectChanged;
};

TEST_F(FillDialogsTest, ThePropertiesWindowsFillAndOutlinePagesApplyOnOkAndNothingOnCancel)
{
    ASSERT_TRUE(Start());
    CShowView* pView = nullptr;
    ASSERT_NE(NewSlideWithSelectedRedRectangle(&pView), nullptr);
    const PropertiesPage pages[] = {
        {"fill-page", RUNTIME_CLASS(WFillPage), [](HWND hPage) { click(hPage, WFillPage::IDC_NONE); },
         {{WFillPage::IDC_NONE, {7, 7, 14, 14}},
          {WFillPage::IDC_UNIFORM, {7, 22, 14, 14}},
          {WFillPage::IDC_FOUNTAIN, {7, 37, 14, 14}},
          {WFillPage::IDC_TWO_COLOR, {7, 52, 14, 14}},
          {WFillPage::IDC_FULL_COLOR, {7, 67, 14, 14}},
          {WFillPage::IDC_VECTOR, {7, 82, 14, 14}},
          {WFillPage::IDC_TEXTURE, {7, 97, 14, 14}},
          {WFillPage::IDC_EDIT, {26, 110, 50, 14}},
          {WFillPage::IDC_APPLY, {143, 110, 50, 14}}},
         [](CDrawObjectFrame& shape) {
             const WFillHandle* pFill = shape.GetFill();
             EXPECT_TRUE(pFill == nullptr || pFill->GetType() == FillTypeNone) << "no fill";
         }},
        {"outline-page", RUNTIME_CLASS(WOutlinePage),
         [](HWND hPage) { ::SendDlgItemMessage(hPage, WOutlinePage::IDC_BEHIND_FILL, BM_CLICK, 0, 0); },
         {{WOutlinePage::IDC_WIDTH, {40, 7, 60, 14}},
          {WOutlinePage::IDC_WIDTH_UNITS, {104, 7, 69, 80}, true},
          {WOutlinePage::IDC_COLOR, {40, 25, 40, 14}},
          {WOutlinePage::IDC_DASH, {40, 43, 60, 14}},
          {WOutlinePage::IDC_START_ARROW, {40, 61, 40, 16}},
          {WOutlinePage::IDC_END_ARROW, {84, 61, 40, 16}},
          {WOutlinePage::IDC_BEHIND_FILL, {7, 84, 80, 10}},
          {WOutlinePage::IDC_EDIT, {104, 82, 69, 14}}},
         [](CDrawObjectFrame& shape) {
             ASSERT_NE(shape.GetOutline(), nullptr);
             const OutlineRecord* pRecord = shape.GetOutline()->GetRecord();
             ASSERT_NE(pRecord, nullptr);
             EXPECT_NE(pRecord->flags & OutlineBehindFill, 0) << "behind the fill";
         }},
    };
    ColorValue black{};
    black.model = ClrModelRGB;
    for (const PropertiesPage& page : pages) {
        SCOPED_TRACE(page.name);
        CDrawObjectFrame* pShape = AddRedRectangle(pView, WorldRect{-1000000, 700000, 1000000, -700000});
        ASSERT_NE(pShape, nullptr);
        pShape->GetContent()->SetOutline(WOutlineHandle::WOutlineHandleFromPen(7112, &black, 0, 0, 0));
        pView->GetSelection()->DeselectAll(0);
        pView->GetSelection()->Select(pShape, 1, 1, 0);
        const WFillHandle* pFillBefore = pShape->GetFill();
        const WOutlineHandle* pOutlineBefore = pShape->GetOutline();
        for (const int nEnd : {IDCANCEL, IDOK}) {
            Command(ID_GRAPHIC_PROPERTIES);
            WObjectPropertiesFrame* pFrame = WObjectPropertiesFrame::GetCurrent();
            ASSERT_NE(pFrame, nullptr) << "the command opens the window";
            WObjectPropertySheet* pSheet = pFrame->GetSheet();
            CPropertyPage* pPage = nullptr;
            for (int i = 0; i < pSheet->GetPageCount() && !pPage; ++i)
                if (pSheet->GetPage(i)->IsKindOf(page.pClass))
                    pPage = pSheet->GetPage(i);
            ASSERT_NE(pPage, nullptr) << "a rectangle offers the page";
            pSheet->SetActivePage(pPage);
            platform::WinPumpMessages();
            page.change(pPage->m_hWnd);
            ExpectDrawnAsTemplate(pPage->m_hWnd, page.name, page.items);
            pSheet->SendMessage(WM_COMMAND, static_cast<WPARAM>(nEnd), 0);
            platform::WinPumpMessages();
            EXPECT_EQ(WObjectPropertiesFrame::GetCurrent(), nullptr) << "OK and Cancel close the window";
            if (nEnd == IDCANCEL) {
                ASSERT_EQ(pShape->GetFill(), pFillBefore) << "Cancel keeps the fill";
                ASSERT_EQ(pShape->GetOutline(), pOutlineBefore) << "Cancel keeps the outline";
            }
        }
        page.expectChanged(*pShape);
    }
}

// A dialog that a command's dialog opens from one of its buttons: what is done in the command's
// dialog first, the command that opens the inner dialog, the change made there, its controls
// where its template puts them, and what the shape holds after the inner dialog's OK or Cancel
// and the outer dialog's OK.
struct InnerDialog {
    const char* name;
    UINT nCommand;
    std::function<void(HWND)> prepare;
    int nOpen;
    std::function<void(HWND)> change;
    std::vector<TemplateItem> items;
    std::function<void(CDrawObjectFrame&, bool bOk)> expect;
};

TEST_F(FillDialogsTest, TheDialogsOfTheFillDialogsButtonsGiveTheirChangeOnlyOnOk)
{
    ASSERT_TRUE(Start());
    CShowView* pView = nullptr;
    ASSERT_NE(NewSlideWithSelectedRedRectangle(&pView), nullptr);
    const InnerDialog dialogs[] = {
        {"halftone", ID_FILL_UNIFORM,
         [](HWND hDlg) {
             // The halftone screen is offered in the options of the spot-ink palette's view.
             ::SendDlgItemMessage(hDlg, ClrGroupPalettes, BM_CLICK, 0, 0);
             chooseView(hDlg, ResLoadString(ClrFindViewInfo(ClrViewSpotInks)->textId));
         },
         ClrCmdHalftone,
         [](HWND hScreen) {
             HWND hList = ::GetDlgItem(hScreen, IDC_HALFTONE_LIST);
             ::SendMessage(hList, LB_SETCURSEL, 2, 0);
             ::SendMessage(hScreen, WM_COMMAND, MAKEWPARAM(IDC_HALFTONE_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
         },
         {{IDC_HALFTONE_LIST, {7, 18, 100, 85}, true},
          {IDC_HALFTONE_GROUP, {114, 7, 115, 60}},
          {IDC_HALFTONE_FREQUENCY, {158, 20, 36, 14}},
          {IDC_HALFTONE_ANGLE, {158, 42, 36, 14}},
          {IDOK, {120, 89, 50, 14}},
          {IDCANCEL, {179, 89, 50, 14}}},
         [](CDrawObjectFrame& shape, bool bOk) {
             const FillRecord* pRecord = fillOf(shape);
             ASSERT_NE(pRecord, nullptr);
             ASSERT_EQ(pRecord->type, FillTypeUniform);
             // The third entry is the line screen, kind 2; a new ink keeps the default screen.
             EXPECT_EQ(reinterpret_cast<const FillUniform*>(pRecord)->psOptions.screenType & 0x7F, bOk ? 2 : 0);
         }},
        {"texture-options", ID_FILL_TEXTURE, nullptr, IDC_TXR_OPTIONS,
         [](HWND hOptions) {
             ::SetDlgItemText(hOptions, IDC_TXR_OPT_RESOLUTION, "300");
             ::SendMessage(hOptions, WM_COMMAND, MAKEWPARAM(IDC_TXR_OPT_RESOLUTION, CBN_EDITCHANGE),
                           reinterpret_cast<LPARAM>(::GetDlgItem(hOptions, IDC_TXR_OPT_RESOLUTION)));
         },
         {{IDC_TXR_OPT_RESOLUTION, {110, 7, 48, 80}, true},
          {IDC_TXR_OPT_WIDTH, {110, 27, 48, 80}, true},
          {IDC_TXR_OPT_MEMORY, {7, 49, 151, 18}},
          {IDC_TXR_OPT_RESET, {7, 67, 50, 14}},
          {IDOK, {173, 7, 50, 14}},
          {IDCANCEL, {173, 24, 50, 14}}},
         [](CDrawObjectFrame& shape, bool bOk) {
             const FillRecord* pRecord = fillOf(shape);
             ASSERT_NE(pRecord, nullptr);
             ASSERT_EQ(pRecord->type, FillTypeTexture);
             TextureRecord texture{};
             std::memcpy(&texture, reinterpret_cast<const FillTexture*>(pRecord)->texture, sizeof texture);
             // Textures render at 120 dots per inch unless the options say otherwise.
             EXPECT_EQ(texture.resolution, bOk ? 300 : 120);
         }},
    };
    for (const InnerDialog& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        for (const bool bOk : {false, true}) {
            CDrawObjectFrame* pShape = AddRedRectangle(pView, WorldRect{-1000000, 700000, 1000000, -700000});
            ASSERT_NE(pShape, nullptr);
            pView->GetSelection()->DeselectAll(0);
            pView->GetSelection()->Select(pShape, 1, 1, 0);
            bool bInnerRan = false;
            RunInNextDialog([&](HWND hDlg) {
                if (dialog.prepare)
                    dialog.prepare(hDlg);
                RunInDialogOf(hDlg, [&](HWND hInner) {
                    bInnerRan = true;
                    dialog.change(hInner);
                    ExpectDrawnAsTemplate(hInner, dialog.name, dialog.items);
                    ::PostMessage(hInner, WM_COMMAND, static_cast<WPARAM>(bOk ? IDOK : IDCANCEL), 0);
                });
                ::SendMessage(hDlg, WM_COMMAND, static_cast<WPARAM>(dialog.nOpen), 0);
                ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
            });
            Command(dialog.nCommand);
            ASSERT_TRUE(bInnerRan) << "the button opens its dialog";
            dialog.expect(*pShape, bOk);
        }
    }
}

} // namespace
