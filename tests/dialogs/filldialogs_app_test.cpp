// The fill and outline commands of the page view in the running program, used as a person would
// on a selected shape (a vector pattern on a drawing of the pattern folder): each opens its dialog, where one value is changed; Cancel leaves the
// shape's fill and outline as they were and OK gives the shape the changed value. The object
// properties window's fill and outline pages are used the same way, and so are the dialogs that a
// command's dialog opens from its buttons, among them the editors and Save As that write the
// user's pattern, arrowhead and texture files. Each dialog and page is checked as drawn against
// its template.
#include "tests/app/apptestsupport.h"
#include "tests/dialogs/dialogshot.h"

#include "colour/colour.h"
#include "colour/palette.h"
#include "colourui/colordialog.h"
#include "controls/popupgridpicker.h"
#include "colourui/halftonedialog.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "fills/fillhandle.h"
#include "fills/fillmodule.h"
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
#include "foundation/mem.h"
#include "foundation/res.h"
#include "foundation/worldrect.h"
#include "graphics/objectproperties.h"
#include "objects/drawobject.h"
#include "platform/window/dialog.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "tests/fills/filldialogtemplates.h"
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
    // A new red rectangle on the view's page, selected alone.
    static CDrawObjectFrame* SelectNewRectangle(CShowView* pView);
    // The object properties window opened on the selection, showing its page of the class; null,
    // after a failure, when no window opens or the selection offers no such page.
    CPropertyPage* ShowPropertiesPage(CRuntimeClass* pClass);
    // The sheet of the open object properties window, null when none is open.
    static WObjectPropertySheet* PropertiesSheet()
    {
        WObjectPropertiesFrame* pFrame = WObjectPropertiesFrame::GetCurrent();
        return pFrame ? pFrame->GetSheet() : nullptr;
    }
};

CDrawObjectFrame* FillDialogsTest::SelectNewRectangle(CShowView* pView)
{
    CDrawObjectFrame* pShape = AddRedRectangle(pView, WorldRect{-1000000, 700000, 1000000, -700000});
    if (pShape == nullptr) {
        ADD_FAILURE() << "no rectangle";
        return nullptr;
    }
    pView->GetSelection()->DeselectAll(0);
    pView->GetSelection()->Select(pShape, 1, 1, 0);
    return pShape;
}

CPropertyPage* FillDialogsTest::ShowPropertiesPage(CRuntimeClass* pClass)
{
    Command(ID_GRAPHIC_PROPERTIES);
    WObjectPropertySheet* pSheet = PropertiesSheet();
    if (pSheet == nullptr) {
        ADD_FAILURE() << "the command opens no window";
        return nullptr;
    }
    for (int i = 0; i < pSheet->GetPageCount(); ++i) {
        if (pSheet->GetPage(i)->IsKindOf(pClass)) {
            pSheet->SetActivePage(pSheet->GetPage(i));
            platform::WinPumpMessages();
            return pSheet->GetPage(i);
        }
    }
    ADD_FAILURE() << "the selection offers no " << pClass->m_lpszClassName;
    return nullptr;
}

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

// The texture of the shape's texture fill; false, after a failure, when it has none.
bool textureOf(CDrawObjectFrame& shape, TextureRecord* pTexture)
{
    const FillRecord* pRecord = fillOf(shape);
    if (pRecord == nullptr || pRecord->type != FillTypeTexture) {
        ADD_FAILURE() << "no texture fill";
        return false;
    }
    std::memcpy(pTexture, reinterpret_cast<const FillTexture*>(pRecord)->texture, sizeof *pTexture);
    return true;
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
             TextureRecord texture{};
             ASSERT_TRUE(textureOf(shape, &texture));
             EXPECT_STREQ(texture.texture, "Bricks");
             EXPECT_EQ(texture.params[0][0], 40);
         }},
        {"pen", ID_OUTLINE_PEN, [](HWND hDlg) { click(hDlg, IDC_PEN_JOIN_MITER + 1); },
         {{IDC_PEN_WIDTH, {40, 7, 60, 14}},
          {IDC_PEN_COLOR, {40, 27, 40, 14}},
          {IDC_PEN_DASH, {40, 47, 100, 14}},
          {IDC_PEN_JOIN_MITER + 1, {13, 95, 10, 10}},
          {IDC_PEN_CAP_BUTT, {99, 82, 10, 10}},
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
        CDrawObjectFrame* pShape = SelectNewRectangle(pView);
        ASSERT_NE(pShape, nullptr);
        pShape->GetContent()->SetOutline(WOutlineHandle::WOutlineHandleFromPen(7112, &black, 0, 0, 0));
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
        CDrawObjectFrame* pShape = SelectNewRectangle(pView);
        ASSERT_NE(pShape, nullptr);
        pShape->GetContent()->SetOutline(WOutlineHandle::WOutlineHandleFromPen(7112, &black, 0, 0, 0));
        const WFillHandle* pFillBefore = pShape->GetFill();
        const WOutlineHandle* pOutlineBefore = pShape->GetOutline();
        for (const int nEnd : {IDCANCEL, IDOK}) {
            CPropertyPage* pPage = ShowPropertiesPage(page.pClass);
            ASSERT_NE(pPage, nullptr);
            page.change(pPage->m_hWnd);
            ExpectDrawnAsTemplate(pPage->m_hWnd, page.name, page.items);
            PropertiesSheet()->SendMessage(WM_COMMAND, static_cast<WPARAM>(nEnd), 0);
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
// Some inner dialogs write the user's files of the custom folder at once: those files, whose
// bytes before the dialog ran the expectation gets, and which Cancel leaves as they were.
struct InnerDialog {
    const char* name;
    UINT nCommand;
    std::function<void(HWND)> prepare;
    int nOpen;
    std::function<void(HWND)> change;
    std::vector<TemplateItem> items;
    std::function<void(CDrawObjectFrame&, bool bOk, const std::vector<std::string>& filesBefore)> expect;
    std::vector<const char*> files = {};
    // The fill the shape has before the command, when not its red one.
    std::function<void(CDrawObjectFrame&)> fill = nullptr;
};

// In the halftone screen dialog: the third entry of the list, the line screen.
void chooseLineScreen(HWND hScreen)
{
    HWND hList = ::GetDlgItem(hScreen, IDC_HALFTONE_LIST);
    ::SendMessage(hList, LB_SETCURSEL, 2, 0);
    ::SendMessage(hScreen, WM_COMMAND, MAKEWPARAM(IDC_HALFTONE_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
}

const std::vector<TemplateItem> kHalftoneTemplate = {{IDC_HALFTONE_LIST, {7, 18, 100, 85}, true},
                                                     {IDC_HALFTONE_GROUP, {114, 7, 115, 60}},
                                                     {IDC_HALFTONE_FREQUENCY, {158, 20, 36, 14}},
                                                     {IDC_HALFTONE_ANGLE, {158, 42, 36, 14}},
                                                     {IDOK, {120, 89, 50, 14}},
                                                     {IDCANCEL, {179, 89, 50, 14}}};

// The PostScript options of a fill record of the type.
const PSOptions* psOptionsOf(const FillRecord* pRecord)
{
    switch (pRecord->type) {
    case FillTypeUniform:
        return &reinterpret_cast<const FillUniform*>(pRecord)->psOptions;
    case FillTypeFountain:
        return &reinterpret_cast<const FillFountain*>(pRecord)->psOptions;
    default:
        return &reinterpret_cast<const FillTwoColorPattern*>(pRecord)->psOptions;
    }
}

// The shape's fill of the type holds the line screen, kind 2, after OK, and the default screen
// it had before after Cancel.
std::function<void(CDrawObjectFrame&, bool, const std::vector<std::string>&)> lineScreenOnlyOnOk(WORD type)
{
    return [type](CDrawObjectFrame& shape, bool bOk, const std::vector<std::string>&) {
        const FillRecord* pRecord = fillOf(shape);
        ASSERT_NE(pRecord, nullptr);
        ASSERT_EQ(pRecord->type, type);
        EXPECT_EQ(psOptionsOf(pRecord)->screenType & 0x7F, bOk ? 2 : 0);
    };
}

ColorValue spotInk(WORD ink)
{
    ColorValue colour{};
    colour.model = ClrModelSpot;
    colour.paletteType = ClrPaletteSpot;
    const WORD values[2] = {ink, 100};
    std::memcpy(colour.comp, values, sizeof values);
    return colour;
}

void setFill(CDrawObjectFrame& shape, const FillRecord* pRecord)
{
    shape.GetContent()->SetFill(WFillHandle::WFillHandleFromRecord(pRecord, TRUE));
}

// A linear fountain from one spot ink to another.
void spotFountain(CDrawObjectFrame& shape)
{
    FillFountain fountain{};
    fountain.header.type = FillTypeFountain;
    fountain.kind = 1;
    fountain.stopCount = 2;
    fountain.stops[0].color = spotInk(1);
    fountain.stops[1] = {spotInk(2), 100, 0};
    setFill(shape, &fountain.header);
}

// A two-colour pattern in two spot inks, with no pattern chosen yet.
void spotPattern(CDrawObjectFrame& shape)
{
    FillTwoColorPattern pattern{};
    pattern.header.type = FillTypeTwoColorPattern;
    pattern.tile.tileWidth = pattern.tile.tileHeight = 254000;
    pattern.foreground = spotInk(1);
    pattern.background = spotInk(2);
    setFill(shape, &pattern.header);
}

// A file of the custom folder, as a host path.
std::string customFile(const char* name)
{
    char folder[MAX_PATH] = {};
    CfgGetCustomDir(folder, sizeof folder);
    return platform::PathToHost((std::string(folder) + name).c_str());
}

// Little-endian fields of the stored files.
unsigned fileWord(const std::string& bytes, size_t at)
{
    return at + 2 <= bytes.size() ? static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8
                                  : 0u;
}

unsigned fileLong(const std::string& bytes, size_t at)
{
    return fileWord(bytes, at) | fileWord(bytes, at + 2) << 16;
}

std::string blockBytes(MemHandle block)
{
    return block ? std::string(static_cast<const char*>(MemLock(block, 0)), MemSize(block)) : std::string();
}

// Record n of a pattern file: a count, 200 offsets, and each record a 48-byte head and rows of
// bits padded to 16 bits.
std::string patternRecord(const std::string& file, unsigned n)
{
    const unsigned at = fileLong(file, 2 + 4 * n);
    const unsigned rowBytes = (fileLong(file, at + 4) + 15) / 16 * 2;
    return at ? file.substr(at, 48 + rowBytes * fileLong(file, at + 8)) : std::string();
}

// The first arrowhead of an arrowhead file: a count, the offsets, and each record the line end
// offset, n nodes, the points' place, n types, a pad byte and n points.
std::string firstArrowhead(const std::string& file)
{
    const unsigned at = fileLong(file, 2);
    return file.substr(at, 9 * fileWord(file, at + 4) + 11);
}

// The arrowhead reflected in x: every point's x negated.
std::string reflectedInX(std::string record)
{
    const size_t points = 4 + fileWord(record, 6);
    for (unsigned i = 0; i < fileWord(record, 4); ++i) {
        const size_t at = points + 8 * i;
        const int32_t x = -static_cast<int32_t>(fileLong(record, at));
        for (int b = 0; b < 4; ++b)
            record[at + b] = static_cast<char>(static_cast<uint32_t>(x) >> (8 * b));
    }
    return record;
}

// In a dialog: a left click at the point, in dialog units from the control's top-left corner.
void clickInControl(HWND hDlg, int nId, int x, int y)
{
    RECT area = {};
    ::GetWindowRect(::GetDlgItem(hDlg, nId), &area);
    POINT at = {area.left + x, area.top + y};
    ::ScreenToClient(hDlg, &at);
    ::SendMessage(hDlg, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    ::SendMessage(hDlg, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

// A fill type of the properties window's fill page: its button, the change made on its pane,
// the pane's controls where its template puts them, and what the shape holds once OK applied
// the page.
struct FillPane {
    const char* name;
    int nButton;
    std::function<void(HWND)> change;
    std::vector<TemplateItem> items;
    std::function<void(CDrawObjectFrame&)> expectChanged;
};

// The fill record of the shape, of the type; null, after a failure, when it has another.
const FillRecord* fillOfType(CDrawObjectFrame& shape, WORD type)
{
    const FillRecord* pRecord = fillOf(shape);
    if (pRecord == nullptr || pRecord->type != type) {
        ADD_FAILURE() << "no fill of type " << type;
        return nullptr;
    }
    return pRecord;
}

TEST_F(FillDialogsTest, EachFillTypesPaneOfThePropertiesWindowAppliesOnOkAndNothingOnCancel)
{
    ASSERT_TRUE(Start());
    // A full-colour pattern's default tile is read through the program's filters.
    UseProgramFilters();
    CShowView* pView = nullptr;
    ASSERT_NE(NewSlideWithSelectedRedRectangle(&pView), nullptr);
    const FillPane panes[] = {
        {"uniform-pane", WFillPage::IDC_UNIFORM,
         // The palette grid tells the pane of a click on entry 2.
         [](HWND hPane) { ::SendMessage(hPane, WUniformFillPane::WM_PALETTE_PICK, 2, 0); },
         {{WUniformFillPane::IDC_PALETTE, {7, 7, 110, 84}}, {WUniformFillPane::IDC_SWATCH, {124, 7, 36, 36}}},
         [](CDrawObjectFrame& shape) {
             const FillRecord* pRecord = fillOfType(shape, FillTypeUniform);
             ASSERT_NE(pRecord, nullptr);
             ColorContext* pContext = FillGetColorContext();
             ColorValue entry{};
             ASSERT_TRUE(PalGetEntry(pContext, PalGetType(pContext), 2, &entry, nullptr, 0));
             ASSERT_FALSE(entry.model == ClrModelRGB && entry.comp[0] == 255 && entry.comp[1] == 0 && entry.comp[2] == 0)
                 << "the entry is not the red the shape had";
             EXPECT_EQ(std::memcmp(&reinterpret_cast<const FillUniform*>(pRecord)->color, &entry, sizeof entry), 0)
                 << "the palette's entry 2";
         }},
        {"fountain-pane", WFillPage::IDC_FOUNTAIN, [](HWND hPane) { click(hPane, WFountainFillPane::IDC_KIND_LINEAR + 1); },
         {{WFillPreviewWnd::IDC_PREVIEW, {7, 7, 70, 70}},
          {WFountainFillPane::IDC_KIND_LINEAR, {84, 7, 19, 15}},
          {WFountainFillPane::IDC_KIND_LINEAR + 1, {104, 7, 19, 15}},
          {WFountainFillPane::IDC_KIND_LINEAR + 2, {124, 7, 19, 15}},
          {WFountainFillPane::IDC_KIND_SQUARE, {144, 7, 19, 15}},
          {WFountainFillPane::IDC_FIRST_COLOR, {110, 30, 40, 14}},
          {WFountainFillPane::IDC_LAST_COLOR, {110, 50, 40, 14}}},
         [](CDrawObjectFrame& shape) {
             const FillRecord* pRecord = fillOfType(shape, FillTypeFountain);
             ASSERT_NE(pRecord, nullptr);
             EXPECT_EQ(reinterpret_cast<const FillFountain*>(pRecord)->kind, 2) << "radial";
         }},
        {"two-colour-pane", WFillPage::IDC_TWO_COLOR, nullptr,
         {{WFillPreviewWnd::IDC_PREVIEW, {7, 7, 70, 70}},
          {WTwoColorPatternPane::IDC_COLOR1, {110, 10, 40, 14}},
          {WTwoColorPatternPane::IDC_COLOR2, {110, 30, 40, 14}}},
         [](CDrawObjectFrame& shape) {
             const FillRecord* pRecord = fillOfType(shape, FillTypeTwoColorPattern);
             ASSERT_NE(pRecord, nullptr);
             EXPECT_NE(reinterpret_cast<const FillTwoColorPattern*>(pRecord)->pattern, 0u) << "the file's first pattern";
         }},
        {"full-colour-pane", WFillPage::IDC_FULL_COLOR,
         [](HWND hPane) {
             // Without a tile nothing is applied: a click on the preview picks the first tile.
             platform::WinTestAnswerDialog(IDD_POPUPGRID, 0);
             HWND hPreview = ::GetDlgItem(hPane, WFillPreviewWnd::IDC_PREVIEW);
             ::SendMessage(hPreview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
             ::SendMessage(hPreview, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
         },
         {{WFillPreviewWnd::IDC_PREVIEW, {7, 7, 70, 70}}},
         [](CDrawObjectFrame& shape) {
             const FillRecord* pRecord = fillOfType(shape, FillTypeFullColorPattern);
             ASSERT_NE(pRecord, nullptr);
             EXPECT_NE(reinterpret_cast<const FillPatternTile*>(pRecord)->imageId, 0u) << "the tile picked";
         }},
        {"texture-pane", WFillPage::IDC_TEXTURE,
         [](HWND hPane) {
             // The texture combo is filled when it opens.
             HWND hCombo = ::GetDlgItem(hPane, WTextureFillPane::IDC_TEXTURES);
             ::SendMessage(hPane, WM_COMMAND, MAKEWPARAM(WTextureFillPane::IDC_TEXTURES, CBN_DROPDOWN),
                           reinterpret_cast<LPARAM>(hCombo));
             const LRESULT nRow = ::SendMessage(hCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>("Wood"));
             ASSERT_GE(nRow, 0);
             ::SendMessage(hCombo, CB_SETCURSEL, static_cast<WPARAM>(nRow), 0);
             ::SendMessage(hPane, WM_COMMAND, MAKEWPARAM(WTextureFillPane::IDC_TEXTURES, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(hCombo));
         },
         {{WFillPreviewWnd::IDC_PREVIEW, {7, 7, 70, 70}},
          {WTextureFillPane::IDC_LIBRARY, {84, 17, 76, 80}, true},
          {WTextureFillPane::IDC_TEXTURES, {84, 47, 76, 80}, true}},
         [](CDrawObjectFrame& shape) {
             TextureRecord texture{};
             ASSERT_TRUE(textureOf(shape, &texture));
             EXPECT_STREQ(texture.texture, "Wood");
         }},
    };
    for (const FillPane& pane : panes) {
        SCOPED_TRACE(pane.name);
        CDrawObjectFrame* pShape = SelectNewRectangle(pView);
        ASSERT_NE(pShape, nullptr);
        const WFillHandle* pFillBefore = pShape->GetFill();
        for (const int nEnd : {IDCANCEL, IDOK}) {
            auto* pPage = static_cast<WFillPage*>(ShowPropertiesPage(RUNTIME_CLASS(WFillPage)));
            ASSERT_NE(pPage, nullptr);
            click(pPage->m_hWnd, pane.nButton);
            HWND hPane = pPage->Context()->paneWindow;
            ASSERT_NE(hPane, nullptr) << "the type shows its pane";
            if (pane.change)
                pane.change(hPane);
            ExpectDrawnAsTemplate(hPane, pane.name, pane.items);
            PropertiesSheet()->SendMessage(WM_COMMAND, static_cast<WPARAM>(nEnd), 0);
            platform::WinPumpMessages();
            if (nEnd == IDCANCEL) {
                ASSERT_EQ(pShape->GetFill(), pFillBefore) << "Cancel keeps the fill";
            }
        }
        pane.expectChanged(*pShape);
    }
}

// The library choice of the properties window's fill page: the texture pane's picker menu
// command opens it over a user library of the custom folder; Cancel leaves the pane's texture
// in the styles library, OK takes the chosen library's last used texture, and OK of the window
// gives the shape that texture.
TEST_F(FillDialogsTest, TheTexturePanesLibraryChoiceTakesTheLibraryOnlyOnOk)
{
    ASSERT_TRUE(Start());
    CShowView* pView = nullptr;
    ASSERT_NE(NewSlideWithSelectedRedRectangle(&pView), nullptr);
    // A user library "Shelf" listed after the others, holding one texture of the Wood style.
    const std::string styles = platform::PathFromHost(customFile("orvextsl.txr"));
    int nLibrary = 0;
    for (char value[64] = "-"; value[0] != '\0'; ++nLibrary)
        ::GetPrivateProfileString("Header", ("L" + std::to_string(nLibrary)).c_str(), "", value, sizeof value,
                                  styles.c_str());
    ::WritePrivateProfileString("Header", ("L" + std::to_string(nLibrary - 1)).c_str(), " \"Shelf\"", styles.c_str());
    const std::string user = platform::PathFromHost(customFile("library.txr"));
    ::WritePrivateProfileString("Shelf", "T0", " \"Oak\"", user.c_str());
    ::WritePrivateProfileString("Shelf", "LastUsedName", " \"Oak\"", user.c_str());
    ::WritePrivateProfileString("Shelf.Oak", "S", "'Wood'", user.c_str());

    for (const int nEnd : {IDCANCEL, IDOK}) {
        CDrawObjectFrame* pShape = SelectNewRectangle(pView);
        ASSERT_NE(pShape, nullptr);
        auto* pPage = static_cast<WFillPage*>(ShowPropertiesPage(RUNTIME_CLASS(WFillPage)));
        ASSERT_NE(pPage, nullptr);
        click(pPage->m_hWnd, WFillPage::IDC_TEXTURE);
        HWND hPane = pPage->Context()->paneWindow;
        ASSERT_NE(hPane, nullptr);
        bool bRan = false;
        RunInDialogOf(WObjectPropertiesFrame::GetCurrent()->m_hWnd, [&](HWND hDlg) {
            bRan = true;
            HWND hList = ::GetDlgItem(hDlg, IDC_TXR_LIBRARY_LIST);
            const LRESULT nRow = ::SendMessage(hList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>("Shelf"));
            ASSERT_GE(nRow, 0);
            ::SendMessage(hList, LB_SETCURSEL, static_cast<WPARAM>(nRow), 0);
            ExpectDrawnAsTemplate(hDlg, "texture-library",
                                  {{IDC_TXR_LIBRARY_LIST, {7, 7, 100, 86}, true},
                                   {IDOK, {113, 7, 50, 14}},
                                   {IDCANCEL, {113, 24, 50, 14}},
                                   {IDHELP, {113, 79, 50, 14}}});
            ::PostMessage(hDlg, WM_COMMAND, static_cast<WPARAM>(nEnd), 0);
        });
        ::SendMessage(hPane, WM_COMMAND, WTextureFillPane::IDC_CHOOSE_LIBRARY, 0);
        ASSERT_TRUE(bRan) << "the command opens the library choice";
        PropertiesSheet()->SendMessage(WM_COMMAND, IDOK, 0);
        platform::WinPumpMessages();
        TextureRecord texture{};
        ASSERT_TRUE(textureOf(*pShape, &texture));
        EXPECT_STREQ(texture.library, nEnd == IDOK ? "Shelf" : "");
        if (nEnd == IDOK) {
            EXPECT_STREQ(texture.texture, "Oak") << "the library's last used texture";
            EXPECT_STREQ(texture.style, "Wood");
        }
    }
}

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
         ClrCmdHalftone, chooseLineScreen, kHalftoneTemplate, lineScreenOnlyOnOk(FillTypeUniform)},
        // The PostScript options of the fountain and two-colour pattern dialogs are the halftone
        // screen, offered when every colour of the fill is a spot ink.
        {"fountain-halftone", ID_FILL_FOUNTAIN, nullptr, IDC_FOUNTAIN_PS_OPTIONS, chooseLineScreen, kHalftoneTemplate,
         lineScreenOnlyOnOk(FillTypeFountain), {}, spotFountain},
        {"pattern-halftone", ID_FILL_TWO_COLOR_PATTERN,
         [](HWND hDlg) {
             // The first pattern of the file, from the picker.
             platform::WinTestAnswerDialog(IDD_POPUPGRID, 0);
             click(hDlg, IDC_PAT_PREVIEW);
         },
         IDC_PAT_PS_OPTIONS, chooseLineScreen, kHalftoneTemplate, lineScreenOnlyOnOk(FillTypeTwoColorPattern), {},
         spotPattern},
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
         [](CDrawObjectFrame& shape, bool bOk, const std::vector<std::string>&) {
             TextureRecord texture{};
             ASSERT_TRUE(textureOf(shape, &texture));
             // Textures render at 120 dots per inch unless the options say otherwise.
             EXPECT_EQ(texture.resolution, bOk ? 300 : 120);
         }},
        {"pattern-editor", ID_FILL_TWO_COLOR_PATTERN, nullptr, IDC_PAT_CREATE,
         [](HWND hEditor) {
             // A grid of 32, whatever the current pattern's side, starts white (a change of the
             // grid size clears it); the top-left cell is painted black.
             ::SendDlgItemMessage(hEditor, IDC_PATEDIT_GRID16 + 2, BM_CLICK, 0, 0);
             ::SendDlgItemMessage(hEditor, IDC_PATEDIT_GRID16 + 1, BM_CLICK, 0, 0);
             clickInControl(hEditor, IDC_PATEDIT_AREA, 2, 2);
         },
         kPatternEditorTemplate,
         [](CDrawObjectFrame& shape, bool bOk, const std::vector<std::string>& before) {
             // 32 x 32 one-bit rows of 4 bytes, black and white, all set but the first bit.
             std::string painted = {40, 0, 0, 0, 32, 0, 0, 0, 32, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, '\x80', 0, 0, 0};
             painted.append(16, '\0');
             painted += {0, 0, 0, 0, '\xFF', '\xFF', '\xFF', 0, '\x7F'};
             painted.append(127, '\xFF');
             const std::string file = testing_support::ReadHostFile(customFile("ORVEXTSL.BPT"));
             const unsigned nBefore = fileWord(before[0], 0);
             const FillRecord* pRecord = fillOf(shape);
             ASSERT_NE(pRecord, nullptr);
             ASSERT_EQ(pRecord->type, FillTypeTwoColorPattern);
             const std::string chosen = blockBytes(reinterpret_cast<const FillTwoColorPattern*>(pRecord)->pattern);
             if (!bOk) {
                 EXPECT_NE(chosen, painted);
                 return;
             }
             ASSERT_EQ(fileWord(file, 0), nBefore + 1) << "OK adds the pattern to the file";
             EXPECT_EQ(patternRecord(file, nBefore), painted);
             for (unsigned n = 0; n < nBefore; ++n)
                 EXPECT_EQ(patternRecord(file, n), patternRecord(before[0], n)) << n;
             EXPECT_EQ(chosen, painted) << "the dialog takes the new pattern";
         },
         {"ORVEXTSL.BPT"}},
        {"arrowhead-editor", ID_OUTLINE_PEN,
         [](HWND hPen) {
             // The library's first arrowhead at the start of the line.
             platform::WinTestAnswerDialog(IDD_POPUPGRID, 1);
             click(hPen, IDC_PEN_START_ARROW);
         },
         ID_PEN_ARROW_EDIT, [](HWND hEditor) { click(hEditor, IDC_ARROWEDIT_MIRROR_X); },
         kArrowEditorTemplate,
         [](CDrawObjectFrame& shape, bool bOk, const std::vector<std::string>& before) {
             const std::string first = firstArrowhead(before[0]);
             ASSERT_GT(first.size(), 11u);
             ASSERT_NE(reflectedInX(first), first) << "the first arrowhead is not symmetric in x";
             const std::string expected = bOk ? reflectedInX(first) : first;
             ASSERT_NE(shape.GetOutline(), nullptr);
             EXPECT_EQ(blockBytes(shape.GetOutline()->GetRecord()->startArrow), expected);
             if (bOk) {
                 const std::string file = testing_support::ReadHostFile(customFile("ORVEXTSL.ARR"));
                 EXPECT_EQ(fileWord(file, 0), fileWord(before[0], 0));
                 EXPECT_EQ(firstArrowhead(file), expected) << "OK replaces the library's entry";
             }
         },
         {"ORVEXTSL.ARR"}},
        {"texture-save-as", ID_FILL_TEXTURE, nullptr, IDC_TXR_SAVE_AS,
         [](HWND hSaveAs) {
             ::SetDlgItemText(hSaveAs, IDC_TXR_SAVE_LIBRARY, "Mine");
             ::SetDlgItemText(hSaveAs, IDC_TXR_SAVE_NAME, "Red bricks");
         },
         kTextureSaveAsTemplate,
         [](CDrawObjectFrame& shape, bool bOk, const std::vector<std::string>&) {
             TextureRecord texture{};
             ASSERT_TRUE(textureOf(shape, &texture));
             if (!bOk) {
                 EXPECT_STREQ(texture.library, "") << "the styles library's texture";
                 return;
             }
             EXPECT_STREQ(texture.library, "Mine");
             EXPECT_STREQ(texture.texture, "Red bricks");
             // The new library is listed with the others, and the texture has its section.
             EXPECT_NE(testing_support::ReadHostFile(customFile("orvextsl.txr")).find("\"Mine\""), std::string::npos);
             const std::string saved = testing_support::ReadHostFile(customFile("library.txr"));
             EXPECT_NE(saved.find("[Mine.Red bricks]"), std::string::npos) << saved;
         },
         {"orvextsl.txr", "library.txr"}},
    };
    // The user's files are written in this program's copy of the custom folder, never in the
    // program directory's.
    std::error_code error;
    ASSERT_FALSE(std::filesystem::equivalent(customFile(""), std::string(VISTELLE_BIN_DIR) + "/custom", error));
    for (const InnerDialog& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        for (const bool bOk : {false, true}) {
            CDrawObjectFrame* pShape = SelectNewRectangle(pView);
            ASSERT_NE(pShape, nullptr);
            if (dialog.fill)
                dialog.fill(*pShape);
            std::vector<std::string> filesBefore;
            for (const char* file : dialog.files)
                filesBefore.push_back(testing_support::ReadHostFile(customFile(file)));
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
                // A button can be clicked only while it is enabled; menu commands have none.
                if (HWND hButton = ::GetDlgItem(hDlg, dialog.nOpen)) {
                    EXPECT_TRUE(::IsWindowEnabled(hButton)) << "the button is offered";
                }
                ::SendMessage(hDlg, WM_COMMAND, static_cast<WPARAM>(dialog.nOpen), 0);
                ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
            });
            Command(dialog.nCommand);
            ASSERT_TRUE(bInnerRan) << "the button opens its dialog";
            for (size_t i = 0; i < dialog.files.size() && !bOk; ++i) {
                EXPECT_EQ(testing_support::ReadHostFile(customFile(dialog.files[i])), filesBefore[i])
                    << "Cancel leaves " << dialog.files[i];
            }
            dialog.expect(*pShape, bOk, filesBefore);
        }
    }
}

} // namespace
