// The page view's fill and outline editors on the headless display: the fountain dialog run on
// the selected shape gives it the edited fountain as one undo step, a cancelled dialog changes
// nothing, and without a selection the editors change the document's defaults for new shapes.
#include "tests/views/viewtest.h"
#include "tests/views/viewcmdtest.h"
#include "tests/views/programdialogs.h"

#include "app/colorpref.h"
#include "app/defaultattributecommands.h"
#include "colour/colourfx.h"
#include "controls/nbx.h"
#include "controls/numbox.h"
#include "controls/popupgridpicker.h"
#include "dialogs/newbackgrounddlg.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/grouppageframe.h"
#include "document/pageframe.h"
#include "document/preferences.h"
#include "fills/arrowedit.h"
#include "fills/arrowlib.h"
#include "fills/fillhandle.h"
#include "fills/fillmodule.h"
#include "fills/fountaindialog.h"
#include "fills/outlinehandle.h"
#include "fills/patterndialog.h"
#include "fills/patternfile.h"
#include "fills/pendialog.h"
#include "fills/texturedialog.h"
#include "fills/tileimage.h"
#include "fills/vecpat.h"
#include "foundation/res.h"
#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "platform/framework/app.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/support/tempdir.h"
#include "tests/textui/proofsetup.h"
#include "tests/views/texturesetup.h"
#include "udx/udximage.h"
#include "views/slideview.h"
#include "views/viewids.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace viewtest {
namespace {

// Runs the test's steps, one each time a modal dialog waits for input, on the windows that may
// own the dialogs (the view and its frame) without changing how they handle anything else.
class IdleSteps {
public:
    explicit IdleSteps(std::initializer_list<HWND> owners)
    {
        s_pCurrent = this;
        for (HWND owner : owners)
            if (owner && m_previous.find(owner) == m_previous.end())
                m_previous[owner] = reinterpret_cast<WNDPROC>(
                    ::SetWindowLongPtr(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&IdleSteps::proc)));
    }
    ~IdleSteps()
    {
        for (const auto& [owner, previous] : m_previous)
            ::SetWindowLongPtr(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        s_pCurrent = nullptr;
    }
    std::vector<std::function<void(HWND)>> m_steps;

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        IdleSteps* self = s_pCurrent;
        if (message == WM_ENTERIDLE && !self->m_steps.empty()) {
            auto step = self->m_steps.front();
            self->m_steps.erase(self->m_steps.begin());
            step(reinterpret_cast<HWND>(lParam));
            return 0;
        }
        return ::CallWindowProc(self->m_previous[hwnd], hwnd, message, wParam, lParam);
    }

    static IdleSteps* s_pCurrent;
    std::map<HWND, WNDPROC> m_previous;
};
IdleSteps* IdleSteps::s_pCurrent = nullptr;

void Command(HWND dialog, int id, WORD code = BN_CLICKED)
{
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

class PageViewAttributeTest : public ViewTest {
protected:
    // The commands tested open the program's dialogs.
    ProgramDialogs m_programDialogs;
    void SetUp() override
    {
        ViewTest::SetUp();
        ASSERT_EQ(FillStartup(), 1);
        ASSERT_NE(FillGetAttrContext(), nullptr);
        m_pView = dynamic_cast<CPageView*>(Show(RUNTIME_CLASS(CSlideView)));
        ASSERT_NE(m_pView, nullptr);
        // The program's start-up registers the dialogs of the default-attribute commands.
        SetDefaultAttributeEditor(&m_attributeEditor);
    }
    void TearDown() override
    {
        SetDefaultAttributeEditor(nullptr);
        ViewTest::TearDown();
        FillShutdown();
        m_pTextures.reset();
    }
    CAttributeDialogEditor m_attributeEditor;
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
    }
    void command(UINT nId)
    {
        m_pView->SendMessage(WM_COMMAND, nId, 0);
        Pump();
    }

    // In the fountain dialog: custom blend, a stop added at 40 on the marker bar, OK.
    static void AddStopAt40(HWND dialog)
    {
        ::SendMessage(::GetDlgItem(dialog, IDC_FOUNTAIN_CUSTOM_MODE), BM_CLICK, 0, 0);
        NbxSetValue(dialog, IDC_FOUNTAIN_POSITION, 40, 21);
        Command(dialog, IDC_FOUNTAIN_POSITION, NBXN_COMMIT);
        Command(dialog, IDOK);
    }

    CPageView* m_pView = nullptr;
    std::unique_ptr<TextureSetup> m_pTextures;
};

// The fountain the dialog makes of a uniform fill: the editor's default (linear, RGB black to
// white, 50 steps) as a custom blend with a third stop at 40 in the colour the fountain shows
// there.
FillFountain ExpectedFountain()
{
    FillFountain fountain = {};
    fountain.header.type = FillTypeFountain;
    fountain.kind = FountainLinear;
    fountain.steps = 50;
    fountain.blend = FountainBlendCustom;
    fountain.midPointSwitch = 1;
    fountain.midPoint = 50;
    fountain.stopCount = 3;
    fountain.stops[0] = {ColorValue{ClrModelRGB, ClrPaletteUser, 0, {0, 0, 0, 0}}, 0, 0};
    fountain.stops[2] = {ColorValue{ClrModelRGB, ClrPaletteUser, 0, {255, 255, 255, 0}}, 100, 0};
    // The stop's colour is step 19 of 50 (trunc(40 x 50 / 100 - 0.5)) of the fountain before it.
    FillFountain before = fountain;
    before.stopCount = 2;
    before.stops[1] = fountain.stops[2];
    MemHandle colours = 0;
    EXPECT_TRUE(ClrGetFountainStepColors(FALSE, reinterpret_cast<const BYTE*>(&before) + sizeof(FillRecord), 50,
                                         &colours));
    fountain.stops[1] = {static_cast<const ColorValue*>(MemLock(colours, 0))[19], 40, 0};
    MemFree(colours);
    return fountain;
}

TEST_F(PageViewAttributeTest, TheFountainDialogFillsTheSelectedShapeAsOneStep)
{
    select({m_pShape});
    const WFillHandle* pBefore = m_pShape->GetFill();
    ASSERT_NE(pBefore, nullptr);
    const ColorValue before = *pBefore->GetUniformColor();
    {
        IdleSteps steps({m_pView->m_hWnd, ::GetAncestor(m_pView->m_hWnd, GA_ROOT)});
        steps.m_steps.push_back(AddStopAt40);
        command(ID_FILL_FOUNTAIN);
        EXPECT_TRUE(steps.m_steps.empty()) << "the dialog ran";
    }
    const FillRecord* pRecord = m_pShape->GetFill()->GetRecord();
    ASSERT_NE(pRecord, nullptr);
    ASSERT_EQ(pRecord->type, FillTypeFountain);
    const FillFountain expected = ExpectedFountain();
    ASSERT_EQ(FillRecordStoredSize(pRecord), FillRecordStoredSize(&expected.header));
    EXPECT_EQ(std::memcmp(pRecord, &expected, FillRecordStoredSize(pRecord)), 0);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_FOUNTAIN);

    command(ID_EDIT_UNDO);
    ASSERT_EQ(m_pShape->GetFill()->GetType(), FillTypeUniform);
    EXPECT_TRUE(ClrEqual(m_pShape->GetFill()->GetUniformColor(), &before));
}

TEST_F(PageViewAttributeTest, ACancelledFountainDialogChangesNothing)
{
    select({m_pShape});
    const UINT undoBefore = CurrentUndoName(m_pDoc);
    const WFillHandle* pFill = m_pShape->GetFill();
    const FillRecord* pRecord = pFill->GetRecord();
    {
        IdleSteps steps({m_pView->m_hWnd, ::GetAncestor(m_pView->m_hWnd, GA_ROOT)});
        steps.m_steps.push_back([](HWND dialog) {
            ::SendMessage(::GetDlgItem(dialog, IDC_FOUNTAIN_CUSTOM_MODE), BM_CLICK, 0, 0);
            Command(dialog, IDCANCEL);
        });
        command(ID_FILL_FOUNTAIN);
    }
    EXPECT_EQ(m_pShape->GetFill()->GetRecord(), pRecord) << "the shape keeps its own fill";
    EXPECT_EQ(CurrentUndoName(m_pDoc), undoBefore) << "no step for a cancelled dialog";
}

TEST_F(PageViewAttributeTest, WithoutASelectionTheFountainBecomesTheShapesDefault)
{
    select({});
    CPreferences* pSettings = m_pDoc->GetPreferences();
    ASSERT_NE(pSettings, nullptr);
    ASSERT_NE(pSettings->GetShapeFill(), nullptr);
    CColorPref::Remembered() = ColorPrefChoice{};
    CColorPref::Remembered().m_bShapes = 1;
    // The framework's dialogs take their templates from its resource module.
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(ResGetResourceInstance());
    {
        IdleSteps steps({m_pView->m_hWnd, ::GetAncestor(m_pView->m_hWnd, GA_ROOT)});
        // The kinds of new object first, then the fountain dialog.
        steps.m_steps.push_back([](HWND dialog) { Command(dialog, IDOK); });
        steps.m_steps.push_back(AddStopAt40);
        command(ID_FILL_FOUNTAIN);
        EXPECT_TRUE(steps.m_steps.empty());
    }
    AfxSetResourceHandle(previous);
    const FillRecord* pRecord = pSettings->GetShapeFill()->GetRecord();
    ASSERT_NE(pRecord, nullptr);
    const FillFountain expected = ExpectedFountain();
    ASSERT_EQ(pRecord->type, FillTypeFountain);
    EXPECT_EQ(std::memcmp(pRecord, &expected, FillRecordStoredSize(&expected.header)), 0);
}

// Without a selection the pattern and texture commands run their dialogs on the shapes'
// default: after the question of the kinds and the dialog's OK the default fill is of the
// command's type.
TEST_F(PageViewAttributeTest, WithoutASelectionThePatternAndTextureEditorsMakeTheShapesDefault)
{
    TextureSetup& storage = useTextures();
    tilefiles::ProgramFilters filters;
    storage.WriteTiles({{"green.bmp", tilefiles::Bmp(8, 8, 0x00C000)}});
    storage.WriteVectorPatternFile();
    const auto pickFirst = [](HWND dialog) {
        platform::WinTestAnswerDialog(IDD_POPUPGRID, 0);
        Command(dialog, IDC_PAT_PREVIEW);
        Command(dialog, IDOK);
    };
    const struct {
        UINT nCommand;
        std::function<void(HWND)> dialogStep;
        WORD nType;
    } cases[] = {
        {ID_FILL_TWO_COLOR_PATTERN, [](HWND dialog) { Command(dialog, IDOK); }, FillTypeTwoColorPattern},
        {ID_FILL_FULL_COLOR_PATTERN, pickFirst, FillTypeFullColorPattern},
        {ID_FILL_VECTOR_PATTERN, pickFirst, FillTypeVectorPattern},
        {ID_FILL_TEXTURE,
         [](HWND dialog) {
             ::SendDlgItemMessage(dialog, IDC_TXR_TEXTURES, LB_SETCURSEL, 1, 0);
             Command(dialog, IDC_TXR_TEXTURES, LBN_SELCHANGE);
             Command(dialog, IDOK);
         },
         FillTypeTexture},
    };
    select({});
    CPreferences* pSettings = m_pDoc->GetPreferences();
    ASSERT_NE(pSettings, nullptr);
    CColorPref::Remembered() = ColorPrefChoice{};
    CColorPref::Remembered().m_bShapes = 1;
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(ResGetResourceInstance());
    for (const auto& c : cases) {
        ASSERT_NE(pSettings->GetShapeFill(), nullptr);
        ASSERT_NE(pSettings->GetShapeFill()->GetType(), c.nType);
        {
            IdleSteps steps({m_pView->m_hWnd, ::GetAncestor(m_pView->m_hWnd, GA_ROOT)});
            steps.m_steps.push_back([](HWND dialog) { Command(dialog, IDOK); });
            steps.m_steps.push_back(c.dialogStep);
            command(c.nCommand);
            EXPECT_TRUE(steps.m_steps.empty()) << "both dialogs ran for command " << c.nCommand;
        }
        EXPECT_EQ(pSettings->GetShapeFill()->GetType(), c.nType) << "command " << c.nCommand;
    }
    AfxSetResourceHandle(previous);
}

// The texture dialog on the selected shape: the shipped styles file in a custom folder of the
// test's own configuration, Bricks chosen with its width typed, OK. The stored fill is that
// texture on a 500000-unit tile; undo gives the shape its uniform fill back.
TEST_F(PageViewAttributeTest, TheTextureDialogFillsTheSelectedShapeAsOneStep)
{
    useTextures();
    select({m_pShape});
    const ColorValue before = *m_pShape->GetFill()->GetUniformColor();
    {
        IdleSteps steps({m_pView->m_hWnd, ::GetAncestor(m_pView->m_hWnd, GA_ROOT)});
        steps.m_steps.push_back([](HWND dialog) {
            ::SendDlgItemMessage(dialog, IDC_TXR_TEXTURES, LB_SETCURSEL, 1, 0);
            Command(dialog, IDC_TXR_TEXTURES, LBN_SELCHANGE);
            NbxSetValue(dialog, IDC_TXR_NUMBER, 40, 21);
            Command(dialog, IDC_TXR_NUMBER, NBXN_COMMIT);
            Command(dialog, IDOK);
        });
        command(ID_FILL_TEXTURE);
        EXPECT_TRUE(steps.m_steps.empty()) << "the dialog ran";
    }
    const FillRecord* pRecord = m_pShape->GetFill()->GetRecord();
    ASSERT_NE(pRecord, nullptr);
    ASSERT_EQ(pRecord->type, FillTypeTexture);
    const auto* pTexture = reinterpret_cast<const FillTexture*>(pRecord);
    EXPECT_EQ(pTexture->head.tile.tileWidth, 500000);
    EXPECT_EQ(pTexture->head.tile.tileHeight, 500000);
    const LONG tileRect[4] = {0, 500000, 500000, 0};
    EXPECT_EQ(std::memcmp(pTexture->head.tileRect, tileRect, sizeof tileRect), 0);
    // Bricks with the style's defaults but the typed width.
    TextureRecord expected = {};
    expected.resolution = 120;
    expected.maxTileWidth = 257;
    std::strcpy(expected.texture, "Bricks");
    std::strcpy(expected.style, "Bricks");
    expected.paramCount = 7;
    const SHORT params[7][4] = {{40}, {12}, {15}, {30}, {311}, {70, 30, 20}, {80, 78, 72}};
    std::memcpy(expected.params, params, sizeof params);
    EXPECT_EQ(std::memcmp(pTexture->texture, &expected, sizeof expected), 0);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_TEXTURE);
    // The shape shows the rendered bricks over its whole area: brick red and mortar grey, and
    // nowhere the page behind it or its old colour.
    m_pView->Invalidate();
    m_pView->UpdateWindow();
    Pump();
    int nBrick = 0, nMortar = 0, nEmpty = 0;
    for (int i = 1; i < 16; ++i) {
        for (int j = 1; j < 16; ++j) {
            const POINT world{kShapeRect.left + (kShapeRect.right - kShapeRect.left) * i / 16,
                              kShapeRect.bottom + (kShapeRect.top - kShapeRect.bottom) * j / 16};
            const COLORREF c = PixelAt(m_pView, world);
            const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            if (c == kBackground || c == kShape || c == kWhite)
                ++nEmpty;
            else if (r > g + 50 && r > b + 50)
                ++nBrick;
            else if (r > 150 && std::abs(r - g) < 30 && std::abs(g - b) < 40)
                ++nMortar;
        }
    }
    EXPECT_GT(nBrick, 100);
    EXPECT_GT(nMortar, 10);
    EXPECT_EQ(nEmpty, 0);
    // The slide shows the rendered tile's own colours: shrinking it onto the device keeps one
    // of the pixels that fall together and makes no colour of its own where they merge.
    std::set<COLORREF> tileColours;
    {
        UdxImage* tile = FillTileImageGet(pTexture->head.imageId);
        ASSERT_NE(tile, nullptr);
        MappedImage* mapped = UdxGetLargestImageVariant(tile, nullptr);
        ASSERT_NE(mapped, nullptr);
        ImgRect rect{};
        ImgGetMappedRect(mapped, &rect);
        const LONG width = rect.right - rect.left + 1, height = rect.top - rect.bottom + 1;
        ImgImage* pixels = ImgCreateCompatibleRgbImage(mapped, width, height);
        ASSERT_NE(pixels, nullptr);
        ASSERT_TRUE(ImgPasteMappedImage(pixels, 0, 0, width, height, mapped, 0, 0));
        for (LONG y = 0; y < height; ++y)
            for (LONG x = 0; x < width; ++x) {
                const BYTE* bgr = ImgPixelAddress(pixels, x, y);
                tileColours.insert(RGB(bgr[2], bgr[1], bgr[0]));
            }
        ImgDestroy(pixels);
    }
    POINT topLeft{kShapeRect.left, kShapeRect.top}, bottomRight{kShapeRect.right, kShapeRect.bottom};
    m_pView->LPtoDP(&topLeft);
    m_pView->LPtoDP(&bottomRight);
    int nForeign = 0;
    for (LONG y = topLeft.y + 2; y < bottomRight.y - 2; ++y)
        for (LONG x = topLeft.x + 2; x < bottomRight.x - 2; ++x)
            nForeign += tileColours.count(PixelAtDevice(m_pView, POINT{x, y})) == 0;
    EXPECT_EQ(nForeign, 0);

    command(ID_EDIT_UNDO);
    ASSERT_EQ(m_pShape->GetFill()->GetType(), FillTypeUniform);
    EXPECT_TRUE(ClrEqual(m_pShape->GetFill()->GetUniformColor(), &before));
}

// The full-colour pattern dialog on the selected shape: a tile list of the test's own in the
// custom folder, its second tile picked on the preview button, the small tiles, OK. The stored
// fill is that tile's image on small tiles, the shape shows the tile's colour over its area, and
// undo gives the shape its uniform fill back.
TEST_F(PageViewAttributeTest, TheFullColorPatternDialogFillsTheSelectedShapeAsOneStep)
{
    TextureSetup& storage = useTextures();
    tilefiles::ProgramFilters filters;
    storage.WriteTiles({{"green.bmp", tilefiles::Bmp(8, 8, 0x00C000)}, {"orange.bmp", tilefiles::Bmp(16, 8, 0xFF8000)}});
    select({m_pShape});
    const ColorValue before = *m_pShape->GetFill()->GetUniformColor();
    {
        IdleSteps steps({m_pView->m_hWnd, ::GetAncestor(m_pView->m_hWnd, GA_ROOT)});
        steps.m_steps.push_back([](HWND dialog) {
            platform::WinTestAnswerDialog(IDD_POPUPGRID, 1);
            Command(dialog, IDC_PAT_PREVIEW);
            Command(dialog, IDC_PAT_SMALL);
            Command(dialog, IDOK);
        });
        command(ID_FILL_FULL_COLOR_PATTERN);
        EXPECT_TRUE(steps.m_steps.empty()) << "the dialog ran";
    }
    const FillRecord* pRecord = m_pShape->GetFill()->GetRecord();
    ASSERT_NE(pRecord, nullptr);
    ASSERT_EQ(pRecord->type, FillTypeFullColorPattern);
    const auto* pTile = reinterpret_cast<const FillPatternTile*>(pRecord);
    FillPatternTile expected = {};
    expected.header.type = FillTypeFullColorPattern;
    expected.tile.tileWidth = expected.tile.tileHeight = 63500;
    const LONG tileRect[4] = {0, 500000, 500000, 0};
    std::memcpy(expected.tileRect, tileRect, sizeof tileRect);
    EXPECT_EQ(std::memcmp(&pTile->tile, &expected.tile, sizeof expected.tile), 0);
    EXPECT_EQ(std::memcmp(pTile->tileRect, expected.tileRect, sizeof expected.tileRect), 0);
    UdxImage* pImage = FillTileImageGet(pTile->imageId);
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(UdxGetImage(pImage)->image->width, 16) << "the second tile";
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_FULL_COLOR_PATTERN);
    // The shape shows the tile's orange over its area.
    m_pView->Invalidate();
    m_pView->UpdateWindow();
    Pump();
    int nOrange = 0;
    for (int i = 1; i < 8; ++i)
        for (int j = 1; j < 8; ++j) {
            const POINT world{kShapeRect.left + (kShapeRect.right - kShapeRect.left) * i / 8,
                              kShapeRect.bottom + (kShapeRect.top - kShapeRect.bottom) * j / 8};
            const COLORREF c = PixelAt(m_pView, world);
            nOrange += GetRValue(c) > 200 && GetGValue(c) > 100 && GetGValue(c) < 160 && GetBValue(c) < 60;
        }
    EXPECT_EQ(nOrange, 49);

    command(ID_EDIT_UNDO);
    ASSERT_EQ(m_pShape->GetFill()->GetType(), FillTypeUniform);
    EXPECT_TRUE(ClrEqual(m_pShape->GetFill()->GetUniformColor(), &before));
}

// The fill tool's vector pattern command opens the vector pattern dialog on the selected shape:
// Cancel changes nothing; a drawing of the pattern folder picked on the preview button and OK
// is the shape's fill as one step, which undo takes back.
TEST_F(PageViewAttributeTest, TheVectorPatternCommandFillsTheSelectedShapeAsOneStep)
{
    TextureSetup& setup = useTextures();
    const std::string file = setup.WriteVectorPatternFile();
    select({m_pShape});
    const ColorValue before = *m_pShape->GetFill()->GetUniformColor();
    for (const bool bOk : {false, true}) {
        IdleSteps steps({m_pView->m_hWnd, ::GetAncestor(m_pView->m_hWnd, GA_ROOT)});
        steps.m_steps.push_back([bOk](HWND dialog) {
            if (bOk) {
                platform::WinTestAnswerDialog(IDD_POPUPGRID, 0);
                Command(dialog, IDC_PAT_PREVIEW);
            }
            Command(dialog, bOk ? IDOK : IDCANCEL);
        });
        command(ID_FILL_VECTOR_PATTERN);
        EXPECT_TRUE(steps.m_steps.empty()) << "the dialog ran";
        if (!bOk) {
            EXPECT_EQ(m_pShape->GetFill()->GetType(), FillTypeUniform) << "Cancel changes nothing";
        }
    }
    const auto* pFill = reinterpret_cast<const FillPatternTile*>(m_pShape->GetFill()->GetRecord());
    ASSERT_NE(pFill, nullptr);
    ASSERT_EQ(pFill->header.type, FillTypeVectorPattern);
    EXPECT_NE(pFill->imageId, 0u) << "the drawing picked";
    EXPECT_EQ(VecPatObjectName(pFill->patternObject), file);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_VECTOR_PATTERN);
    command(ID_EDIT_UNDO);
    ASSERT_EQ(m_pShape->GetFill()->GetType(), FillTypeUniform);
    EXPECT_TRUE(ClrEqual(m_pShape->GetFill()->GetUniformColor(), &before));
}

// The two-colour pattern dialog on the selected shape: the second pattern of the pattern file
// picked on the preview button, the medium tile, OK; undo gives the uniform fill back.
TEST_F(PageViewAttributeTest, ThePatternDialogFillsTheSelectedShapeAsOneStep)
{
    ProofSetup configuration(false);
    for (WORD row : {WORD{0x3333}, WORD{0x00FF}}) {
        BYTE bits[32];
        for (int y = 0; y < 16; ++y) {
            bits[2 * y] = static_cast<BYTE>(row >> 8);
            bits[2 * y + 1] = static_cast<BYTE>(row & 0xFF);
        }
        MemHandle block = PatternCreate(16, 16, bits);
        ASSERT_GE(PatFileAdd(block), 0);
        MemFree(block);
    }
    select({m_pShape});
    const ColorValue before = *m_pShape->GetFill()->GetUniformColor();
    {
        IdleSteps steps({m_pView->m_hWnd, ::GetAncestor(m_pView->m_hWnd, GA_ROOT)});
        steps.m_steps.push_back([](HWND dialog) {
            platform::WinTestAnswerDialog(IDD_POPUPGRID, 1);
            Command(dialog, IDC_PAT_PREVIEW);
            Command(dialog, IDC_PAT_SMALL + 1);
            Command(dialog, IDOK);
        });
        command(ID_FILL_TWO_COLOR_PATTERN);
        EXPECT_TRUE(steps.m_steps.empty()) << "the dialog ran";
    }
    const FillRecord* pRecord = m_pShape->GetFill()->GetRecord();
    ASSERT_NE(pRecord, nullptr);
    ASSERT_EQ(pRecord->type, FillTypeTwoColorPattern);
    FillTwoColorPattern expected;
    PatternDefaultRecord(&expected);
    MemHandle second = PatFileLoad(1);
    expected.pattern = PatFileIntern(second);
    expected.tile.tileWidth = expected.tile.tileHeight = 127000;
    EXPECT_EQ(std::memcmp(pRecord, &expected, sizeof expected), 0) << "interned patterns compare by handle";
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_TWO_COLOR_PATTERN);

    command(ID_EDIT_UNDO);
    ASSERT_EQ(m_pShape->GetFill()->GetType(), FillTypeUniform);
    EXPECT_TRUE(ClrEqual(m_pShape->GetFill()->GetUniformColor(), &before));
}

// Insert > New Background: the dialog's first choice fills a new background of the slide
// background group with a fountain from the fountain dialog and puts it on the slide, as one
// undo step; the dialog cancelled changes nothing, and the third choice makes a background
// without a fill of its own after saying that its fill is not available.
TEST_F(PageViewAttributeTest, ANewBackgroundIsMadeFilledAndPutOnTheSlideAsOneStep)
{
    CGroupPageFrame* pGroup = m_pDoc->GetSlideBackgroundGroup();
    ASSERT_NE(pGroup, nullptr);
    CPageFrame* pSlide = m_pDoc->GetSlide(0);
    CPageFrame* pOldBackground = pSlide->GetBackground();
    const int nBackgrounds = pGroup->GetChildCount();
    const int nSteps = m_pDoc->GetTransactionManager()->GetUndoStack().GetCount();
    platform::WinTestAnswerMessageBox(nullptr, IDNO);
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(ResGetResourceInstance());
    {
        IdleSteps steps({m_pView->m_hWnd, ::GetAncestor(m_pView->m_hWnd, GA_ROOT)});
        steps.m_steps.push_back([](HWND dialog) { Command(dialog, IDCANCEL); });
        command(ID_NEW_BACKGROUND);
        EXPECT_EQ(pGroup->GetChildCount(), nBackgrounds);
        EXPECT_EQ(m_pDoc->GetTransactionManager()->GetUndoStack().GetCount(), nSteps);
        EXPECT_TRUE(platform::WinTestMessageBoxes().empty());

        // The first choice, then the fountain dialog's OK.
        steps.m_steps.push_back([](HWND dialog) { Command(dialog, IDOK); });
        steps.m_steps.push_back([](HWND dialog) { Command(dialog, IDOK); });
        command(ID_NEW_BACKGROUND);
        EXPECT_TRUE(steps.m_steps.empty()) << "both dialogs ran";
    }
    ASSERT_EQ(pGroup->GetChildCount(), nBackgrounds + 1);
    CPageFrame* pNew = pSlide->GetBackground();
    EXPECT_NE(pNew, pOldBackground);
    EXPECT_EQ(static_cast<CFrame*>(pNew), pGroup->GetLastChild());
    ASSERT_NE(pNew->GetFillFrame(), nullptr);
    EXPECT_EQ(pNew->GetFillFrame()->GetFill()->GetType(), FillTypeFountain);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_NEW_BACKGROUND);
    EXPECT_EQ(m_pDoc->GetTransactionManager()->GetUndoStack().GetCount(), nSteps + 1);
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u) << "the question whether to switch";
    EXPECT_EQ(platform::WinTestMessageBoxes()[0].type & MB_TYPEMASK, UINT{MB_YESNO});

    command(ID_EDIT_UNDO);
    EXPECT_EQ(pGroup->GetChildCount(), nBackgrounds);
    EXPECT_EQ(pSlide->GetBackground(), pOldBackground);

    {
        IdleSteps steps({m_pView->m_hWnd, ::GetAncestor(m_pView->m_hWnd, GA_ROOT)});
        steps.m_steps.push_back([](HWND dialog) {
            ::SendMessage(::GetDlgItem(dialog, CNewBackgroundDlg::IDC_FIRST_CHOICE + 2), BM_CLICK, 0, 0);
            Command(dialog, IDOK);
        });
        command(ID_NEW_BACKGROUND);
    }
    AfxSetResourceHandle(previous);
    ASSERT_EQ(pGroup->GetChildCount(), nBackgrounds + 1);
    EXPECT_EQ(pSlide->GetBackground()->GetFillFrame(), nullptr);
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 3u) << "not available, then the question";
    EXPECT_EQ(platform::WinTestMessageBoxes()[1].type & MB_TYPEMASK, UINT{MB_OK});
}

// While the pen dialog runs the arrowhead editor, its steps act on the editor: the arrowhead is
// mirrored in x and the editor confirmed.
WNDPROC g_penDialogProc = nullptr;
LRESULT CALLBACK MirrorInTheEditor(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERIDLE) {
        HWND editor = reinterpret_cast<HWND>(lParam);
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_penDialogProc));
        Command(editor, IDC_ARROWEDIT_MIRROR_X);
        Command(editor, IDOK);
        return 0;
    }
    return ::CallWindowProc(g_penDialogProc, hwnd, message, wParam, lParam);
}

// The outline pen on the selected shape: the end arrowhead chosen from the library, edited in
// the arrowhead editor, OK. The shape's outline ends in the edited arrowhead; undo takes it off.
TEST_F(PageViewAttributeTest, ThePenWithAnEditedArrowheadOutlinesTheSelectedShapeAsOneStep)
{
    ProofSetup configuration(false);
    // A library of one arrowhead: a triangle pointing right.
    const BYTE types[3] = {0x08, 0x40, 0x48};
    const POINT points[3] = {{0, 100000}, {300000, 0}, {0, -100000}};
    MemHandle triangle = ArrowShapeCreate(100000, 3, types, points);
    std::string file(6, '\0');
    file[0] = 1;
    file[2] = 6;
    file.append(static_cast<const char*>(MemLock(triangle, 0)), MemSize(triangle));
    testing_support::WriteHostFile(configuration.host("app/custom/ORVEXTSL.ARR"), file);
    // An earlier test may have left the library loaded from elsewhere: then the triangle is
    // appended to it (which writes this test's file).
    ArrowLibStart();
    int index = -1;
    for (int i = 0; i < ArrowLibCount() && index < 0; ++i)
        if (MemSize(ArrowLibGet(i)) == MemSize(triangle) &&
            std::memcmp(MemLock(ArrowLibGet(i), 0), MemLock(triangle, 0), MemSize(triangle)) == 0)
            index = i;
    if (index < 0) {
        ASSERT_EQ(ArrowLibAppend(triangle), 1);
        index = ArrowLibCount() - 1;
    }
    MemFree(triangle);

    select({m_pShape});
    const WOutlineHandle* pBefore = m_pShape->GetOutline();
    const MemHandle endBefore = pBefore && pBefore->GetRecord() ? pBefore->GetRecord()->endArrow : 0;
    {
        IdleSteps steps({m_pView->m_hWnd, ::GetAncestor(m_pView->m_hWnd, GA_ROOT)});
        steps.m_steps.push_back([index](HWND dialog) {
            platform::WinTestAnswerDialog(IDD_POPUPGRID, index + 1);
            Command(dialog, IDC_PEN_END_ARROW);
            g_penDialogProc = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtr(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MirrorInTheEditor)));
            Command(dialog, ID_PEN_ARROW_EDIT + 1);
            Command(dialog, IDOK);
        });
        command(ID_OUTLINE_PEN);
        EXPECT_TRUE(steps.m_steps.empty()) << "the dialog ran";
    }
    const OutlineRecord* pRecord = m_pShape->GetOutline()->GetRecord();
    ASSERT_NE(pRecord, nullptr);
    ASSERT_NE(pRecord->endArrow, 0u);
    const BYTE mirroredTypes[3] = {0x08, 0x40, 0x48};
    const POINT mirrored[3] = {{0, 100000}, {-300000, 0}, {0, -100000}};
    MemHandle expected = ArrowShapeCreate(100000, 3, mirroredTypes, mirrored);
    ASSERT_EQ(MemSize(pRecord->endArrow), MemSize(expected));
    EXPECT_EQ(std::memcmp(MemLock(pRecord->endArrow, 0), MemLock(expected, 0), MemSize(expected)), 0);
    MemFree(expected);
    EXPECT_EQ(pRecord->startArrow, 0u);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_OUTLINE);

    command(ID_EDIT_UNDO);
    ASSERT_NE(m_pShape->GetOutline(), nullptr);
    const OutlineRecord* pUndone = m_pShape->GetOutline()->GetRecord();
    EXPECT_EQ(pUndone ? pUndone->endArrow : 0u, endBefore);
    ArrowLibStop();
}

} // namespace
} // namespace viewtest
