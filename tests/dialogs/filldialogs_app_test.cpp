// The fill and outline commands of the page view in the running program, used as a person would
// on a selected shape: each opens its dialog, where one value is changed; Cancel leaves the
// shape's fill and outline as they were and OK gives the shape the changed value. Each dialog is
// checked as drawn against its template.
#include "tests/app/apptestsupport.h"
#include "tests/dialogs/dialogshot.h"

#include "colour/colour.h"
#include "colourui/colordialog.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "fills/fillhandle.h"
#include "fills/fillrecords.h"
#include "fills/fountaindialog.h"
#include "fills/outlinehandle.h"
#include "fills/patterndialog.h"
#include "fills/pendialog.h"
#include "fills/texture.h"
#include "fills/texturedialog.h"
#include "fills/tilesettings.h"
#include "foundation/worldrect.h"
#include "objects/drawobject.h"
#include "platform/window/dialog.h"
#include "views/showview.h"
#include "views/viewids.h"

#include <cstring>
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

void FillDialogsTest::typeGreen128(HWND hDlg)
{
    HWND hViews = ::GetDlgItem(hDlg, IDC_CLRDLG_VIEWS);
    const LRESULT nRow = ::SendMessage(hViews, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("RGB"));
    ASSERT_GE(nRow, 0);
    ::SendMessage(hViews, CB_SETCURSEL, static_cast<WPARAM>(nRow), 0);
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_CLRDLG_VIEWS, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hViews));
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
// them collapsed.
const std::vector<TemplateItem> kPatternDialog = {{IDC_PAT_PREVIEW, {7, 7, 64, 64}},
                                                   {IDC_PAT_SMALL, {13, 90, 34, 10}},
                                                   {IDC_PAT_SMALL + 1, {48, 90, 38, 10}},
                                                   {IDC_PAT_WIDTH, {46, 106, 70, 14}},
                                                   {IDC_PAT_HEIGHT, {46, 124, 70, 14}},
                                                   {IDOK, {56, 181, 48, 14}},
                                                   {IDCANCEL, {109, 181, 48, 14}}};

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
    // The full-colour tiles are images read through the program's filters.
    UseProgramFilters();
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
         kPatternDialog,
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
         kPatternDialog,
         [](CDrawObjectFrame& shape) {
             const FillRecord* pRecord = fillOf(shape);
             ASSERT_NE(pRecord, nullptr);
             ASSERT_EQ(pRecord->type, FillTypeFullColorPattern);
             // The small preset: quarter-inch tiles.
             const auto* pTile = reinterpret_cast<const FillPatternTile*>(pRecord);
             EXPECT_EQ(pTile->tile.tileWidth, 63500);
             EXPECT_EQ(pTile->tile.tileHeight, 63500);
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

} // namespace
