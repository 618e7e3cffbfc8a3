// The pen dialog run modally on the resource library's template: what it shows of a record, what
// OK and Cancel give back, the dash and arrowhead choices, and the outline handle's pen editor.
#include "fills/pendialog.h"

#include "pentest.h"

#include "colourui/colourui.h"
#include "controls/popupgridpicker.h"
#include "fills/arrowlib.h"
#include "fills/outlinehandle.h"
#include "platform/window/resload.h"
#include "tests/dialogs/dialogshot.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {


class PenDialogTest : public PenUiTest {
protected:
    // Runs the dialog over the owner with the steps queued; the last step should end it.
    int run()
    {
        return PenDialogRun(m_owner.m_hWnd, &m_context, &m_record);
    }
};

TEST_F(PenDialogTest, TheDialogShowsTheRecord)
{
    m_context.widthUnit = 2;
    int shownJoin = -1;
    int shownCap = -1;
    bool behindFill = false;
    bool matrixShown = true;
    bool hiddenShown = true;
    double width = 0;
    double stretch = 0;
    double angle = 0;
    UnitType unit = 0;
    std::string stretchUnits;
    m_owner.m_steps.push_back([&](HWND dialog) {
        for (int i = 0; i < 3; ++i) {
            if (::IsDlgButtonChecked(dialog, IDC_PEN_JOIN_MITER + i) == BST_CHECKED)
                shownJoin = i;
            if (::IsDlgButtonChecked(dialog, IDC_PEN_CAP_BUTT + i) == BST_CHECKED)
                shownCap = i;
        }
        behindFill = ::IsDlgButtonChecked(dialog, IDC_PEN_BEHIND_FILL) == BST_CHECKED;
        matrixShown = visible(dialog, IDC_PEN_FOLLOWS_MATRIX);
        hiddenShown = visible(dialog, IDC_PEN_HIDDEN);
        width = NbxGetValue(dialog, IDC_PEN_WIDTH, kWorld);
        unit = NbxGetUnit(dialog, IDC_PEN_WIDTH);
        stretch = NbxGetValue(dialog, IDC_PEN_STRETCH, kWorld);
        angle = NbxGetValue(dialog, IDC_PEN_ANGLE, kWorld);
        char text[32] = "";
        ::GetDlgItemText(dialog, IDC_PEN_STRETCH_UNITS, text, sizeof text);
        stretchUnits = text;
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(shownJoin, 1);
    EXPECT_EQ(shownCap, 2);
    EXPECT_TRUE(behindFill);
    EXPECT_FALSE(matrixShown) << "the pen-matrix box shows only when the context asks";
    EXPECT_FALSE(hiddenShown);
    EXPECT_DOUBLE_EQ(width, 25400);
    EXPECT_EQ(unit, 2);
    EXPECT_DOUBLE_EQ(stretch, 50);
    EXPECT_DOUBLE_EQ(angle, 30);
    EXPECT_EQ(stretchUnits, "%");
}

TEST_F(PenDialogTest, OKHandsBackTheEditsAndTheWidthUnit)
{
    ColorContext colours; // for the colour button, which shows the pen's colour
    m_context.colorContext = &colours;
    m_context.showPenMatrix = 1;
    bool matrixShown = false;
    double boxWidth = 0;
    m_owner.m_steps.push_back([&](HWND dialog) {
        matrixShown = visible(dialog, IDC_PEN_FOLLOWS_MATRIX);
        click(dialog, IDC_PEN_JOIN_MITER + 2);
        click(dialog, IDC_PEN_CAP_BUTT);
        click(dialog, IDC_PEN_BEHIND_FILL);
        click(dialog, IDC_PEN_FOLLOWS_MATRIX);
        NbxSetScaleUnit(dialog, IDC_PEN_WIDTH, 3, 0);
        NbxSetValue(dialog, IDC_PEN_WIDTH, 2, 3);
        boxWidth = NbxGetValue(dialog, IDC_PEN_WIDTH, kWorld);
        NbxSetValue(dialog, IDC_PEN_STRETCH, 20, kWorld);
        NbxSetValue(dialog, IDC_PEN_ANGLE, -45.2, kWorld);
        ExpectDrawnAsTemplate(dialog, "edited", {{IDC_PEN_WIDTH, {40, 7, 60, 14}},
                                                 {IDC_PEN_WIDTH_COMBO, {138, 7, 70, 80}, true},
                                                 {IDC_PEN_COLOR, {40, 27, 40, 14}},
                                                 {IDC_PEN_DASH, {40, 47, 100, 14}},
                                                 {IDC_PEN_START_ARROW, {156, 39, 40, 20}},
                                                 {IDC_PEN_START_MENU, {197, 39, 10, 20}},
                                                 {IDC_PEN_END_ARROW, {222, 39, 40, 20}},
                                                 {IDC_PEN_END_MENU, {263, 39, 10, 20}},
                                                 {IDC_PEN_JOIN_MITER + 2, {13, 108, 10, 10}},
                                                 {IDC_PEN_CAP_BUTT, {99, 82, 10, 10}},
                                                 {IDC_PEN_STRETCH, {50, 140, 50, 14}},
                                                 {IDC_PEN_ANGLE, {50, 160, 50, 14}},
                                                 {IDC_PEN_NIB, {140, 137, 44, 44}},
                                                 {IDC_PEN_DEFAULT_NIB, {104, 174, 32, 12}},
                                                 {IDC_PEN_BEHIND_FILL, {180, 76, 90, 10}},
                                                 {IDC_PEN_FOLLOWS_MATRIX, {180, 92, 90, 10}},
                                                 {IDOK, {217, 140, 60, 14}},
                                                 {IDCANCEL, {217, 158, 60, 14}}});
        command(dialog, IDOK);
    });
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(matrixShown);
    EXPECT_EQ(m_record.lineJoin, 2);
    EXPECT_EQ(m_record.lineCap, 0);
    // Two of unit 3 are a fraction of world units, which OK rounds.
    EXPECT_NE(boxWidth, std::floor(boxWidth));
    EXPECT_EQ(m_record.width, std::lround(boxWidth));
    EXPECT_EQ(m_record.stretch, 20);
    EXPECT_EQ(m_record.nibAngle, -45200000);
    EXPECT_EQ(m_record.flags, OutlineKindSolid | OutlineFollowsPenMatrix);
    EXPECT_EQ(m_context.widthUnit, 3);
    ClrUiFreeContext(&colours);
    m_context.colorContext = nullptr;
}

TEST_F(PenDialogTest, CancelAndAnsweredRunsLeaveTheRecord)
{
    const OutlineRecord before = m_record;
    m_owner.m_steps.push_back([&](HWND dialog) {
        click(dialog, IDC_PEN_JOIN_MITER);
        command(dialog, IDC_PEN_DEFAULT_NIB);
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(std::memcmp(&before, &m_record, sizeof m_record), 0);

    platform::WinTestAnswerDialog(IDD_PEN_DIALOG, IDCANCEL);
    EXPECT_EQ(run(), 0);
    platform::WinTestAnswerDialog(IDD_PEN_DIALOG, IDOK);
    m_context.widthUnit = 4;
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(std::memcmp(&before, &m_record, sizeof m_record), 0);
    EXPECT_EQ(m_context.widthUnit, 4);

    EXPECT_EQ(PenDialogRun(m_owner.m_hWnd, nullptr, &m_record), 0);
    EXPECT_EQ(PenDialogRun(m_owner.m_hWnd, &m_context, nullptr), 0);
}

TEST_F(PenDialogTest, HiddenWidthControlsKeepTheWidth)
{
    m_context.widthUnit = 255;
    bool widthShown = true;
    m_owner.m_steps.push_back([&](HWND dialog) {
        widthShown = visible(dialog, IDC_PEN_WIDTH) || visible(dialog, IDC_PEN_WIDTH_COMBO) ||
                     visible(dialog, IDC_PEN_WIDTH_LABEL);
        command(dialog, IDC_PEN_DEFAULT_NIB);
        command(dialog, IDOK);
    });
    EXPECT_EQ(run(), 1);
    EXPECT_FALSE(widthShown);
    EXPECT_EQ(m_record.width, 25400);
    EXPECT_EQ(m_context.widthUnit, 255);
    EXPECT_EQ(m_record.stretch, 100) << "the default nib";
    EXPECT_EQ(m_record.nibAngle, 0);
}

TEST_F(PenDialogTest, TheDashPickerSetsTheStyleOrASolidLine)
{
    struct Case {
        const char* what;
        int answer;
        WORD kind;
        WORD dashCount;
        SHORT second;
    };
    const Case cases[] = {
        {"the last style of the file can be chosen", 2, OutlineKindDashed, 4, 2},
        {"the first style", 1, OutlineKindDashed, 2, 2},
        {"the solid cell clears the dash count", 0, OutlineKindSolid, 0, 0},
    };
    for (const Case& c : cases) {
        platform::WinTestAnswerDialog(IDD_POPUPGRID, c.answer);
        m_owner.m_steps.push_back([&](HWND dialog) {
            command(dialog, IDC_PEN_DASH);
            command(dialog, IDOK);
        });
        ASSERT_EQ(run(), 1) << c.what;
        EXPECT_EQ(m_record.flags & OutlineKindMask, c.kind) << c.what;
        EXPECT_EQ(m_record.dashCount, c.dashCount) << c.what;
        if (c.kind == OutlineKindDashed) {
            EXPECT_EQ(m_record.dashes[1], c.second) << c.what;
        }
        EXPECT_EQ(m_record.flags & OutlineBehindFill, OutlineBehindFill) << c.what;
    }
    // A cancelled picker changes nothing.
    OutlineRecord before = m_record;
    platform::WinTestAnswerDialog(IDD_POPUPGRID, POPUPGRID_CANCEL);
    m_owner.m_steps.push_back([&](HWND dialog) {
        command(dialog, IDC_PEN_DASH);
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(std::memcmp(&before, &m_record, sizeof m_record), 0);
}

TEST_F(PenDialogTest, DraggingTheNibSetsAngleAndStretch)
{
    HCURSOR dragCursor = nullptr;
    m_owner.m_steps.push_back([&](HWND dialog) {
        HWND nib = ::GetDlgItem(dialog, IDC_PEN_NIB);
        RECT client = {};
        ::GetClientRect(nib, &client);
        int cx = client.right / 2;
        int cy = client.bottom / 2;
        int b = std::min(cx, cy) / 2;
        // Straight up at distance b: 90 degrees at full stretch.
        ::SendMessage(nib, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cx, cy - b));
        dragCursor = ::GetCursor();
        // Then below the centre, half as far again beyond b with Ctrl: the nib turns by 90
        // degrees from -90 and narrows, the stretch in tens.
        ::SendMessage(nib, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(cx, cy + b + b / 2));
        ::SendMessage(nib, WM_LBUTTONUP, 0, MAKELPARAM(cx, cy + b + b / 2));
        // Moves without the button change nothing.
        ::SendMessage(nib, WM_MOUSEMOVE, 0, MAKELPARAM(cx, cy - b));
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(m_record.nibAngle, 0);
    // The drag shows the resource library's cursor 22528.
    HCURSOR libraryCursor = ::LoadCursor(m_hLibrary, MAKEINTRESOURCE(22528));
    EXPECT_NE(libraryCursor, nullptr);
    EXPECT_EQ(dragCursor, libraryCursor);
    EXPECT_EQ(m_record.stretch % 10, 0);
    EXPECT_GE(m_record.stretch, 40);
    EXPECT_LE(m_record.stretch, 60);
}

// Each radio button of the corners and caps shows its picture of the resource library at half
// size, centred half the widest picture's width right of the button's centre and ANDed onto the
// dialog: the picture's black pixels are black there.
TEST_F(PenDialogTest, RadioButtonsShowTheirPicturesAtHalfSize)
{
    int widest = 0;
    BITMAP sizes[6] = {};
    for (int i = 0; i < 6; ++i) {
        HBITMAP bitmap = ::LoadBitmap(m_hLibrary, MAKEINTRESOURCE(22535 + i));
        ASSERT_NE(bitmap, nullptr) << 22535 + i;
        ASSERT_NE(::GetObject(bitmap, sizeof sizes[i], &sizes[i]), 0);
        widest = std::max<int>(widest, sizes[i].bmWidth);
        ::DeleteObject(bitmap);
    }
    std::vector<int> blackShown(6, 0);
    std::vector<int> blackMissing(6, 0);
    m_owner.m_steps.push_back([&](HWND dialog) {
        ::InvalidateRect(dialog, nullptr, TRUE);
        ::UpdateWindow(dialog);
        HDC dc = ::GetDC(dialog);
        HDC memory = ::CreateCompatibleDC(dc);
        for (int i = 0; i < 6; ++i) {
            RECT button = {};
            ::GetWindowRect(::GetDlgItem(dialog, IDC_PEN_JOIN_MITER + i), &button);
            ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&button), 2);
            int width = sizes[i].bmWidth / 2;
            int height = sizes[i].bmHeight / 2;
            int left = (button.left + button.right) / 2 + widest / 2 - width / 2;
            int top = (button.top + button.bottom) / 2 - height / 2;
            HBITMAP bitmap = ::LoadBitmap(m_hLibrary, MAKEINTRESOURCE(22535 + i));
            HGDIOBJ old = ::SelectObject(memory, bitmap);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    if (::GetPixel(memory, 2 * x, 2 * y) != RGB(0, 0, 0))
                        continue;
                    if (::GetPixel(dc, left + x, top + y) == RGB(0, 0, 0))
                        ++blackShown[i];
                    else
                        ++blackMissing[i];
                }
            ::SelectObject(memory, old);
            ::DeleteObject(bitmap);
        }
        ::DeleteDC(memory);
        ::ReleaseDC(dialog, dc);
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(), 0);
    for (int i = 0; i < 6; ++i) {
        EXPECT_GT(blackShown[i], 0) << "picture " << i;
        EXPECT_EQ(blackMissing[i], 0) << "picture " << i;
    }
}

TEST_F(PenDialogTest, ANoneOutlineOpensSolid)
{
    m_record.flags = OutlineKindNone | OutlineBehindFill;
    m_owner.m_steps.push_back([&](HWND dialog) { command(dialog, IDOK); });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(m_record.flags, OutlineKindSolid | OutlineBehindFill);
}

TEST_F(PenDialogTest, ArrowheadCommandsSwapAndClearTheEnds)
{
    POINT points[3] = {{0, 0}, {-100, 50}, {-100, -50}};
    BYTE types[3] = {0x08, 0x40, 0x48};
    MemHandle shape = ArrowShapeCreate(0, 3, types, points);
    ASSERT_NE(shape, 0u);
    m_record.startArrow = shape;
    MemHandle afterSwap[2] = {};
    m_owner.m_steps.push_back([&](HWND dialog) {
        command(dialog, ID_PEN_ARROW_SWAP);
        afterSwap[0] = m_record.startArrow; // the caller's record is untouched during the run
        command(dialog, ID_PEN_ARROW_SWAP + 1);
        command(dialog, ID_PEN_ARROW_SWAP);
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(afterSwap[0], shape);
    EXPECT_EQ(m_record.startArrow, 0u) << "three swaps leave the arrowhead at the end";
    EXPECT_EQ(m_record.endArrow, shape);
    m_owner.m_steps.push_back([&](HWND dialog) {
        command(dialog, ID_PEN_ARROW_NONE + 1);
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(m_record.endArrow, 0u);
    MemFree(shape);
}

TEST_F(PenDialogTest, EditPenBindsAnEditedCopyAndLeavesOtherHandles)
{
    WOutlineHandle first(TRUE);
    ASSERT_EQ(first.SetWidth(5000), 1);
    WOutlineHandle second(first);
    const WRefCountOutline* shared = first.GetAttribute();
    ASSERT_EQ(second.GetAttribute(), shared);

    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    ASSERT_EQ(FillStartup(), 1);
    ASSERT_NE(FillGetAttrContext(), nullptr);
    FillGetAttrContext()->widthUnit = 1;
    m_owner.m_steps.push_back([&](HWND dialog) { command(dialog, IDCANCEL); });
    EXPECT_EQ(first.EditPen(m_owner.m_hWnd), 0);
    EXPECT_EQ(first.GetAttribute(), shared);

    m_owner.m_steps.push_back([&](HWND dialog) {
        click(dialog, IDC_PEN_JOIN_MITER + 1);
        NbxSetValue(dialog, IDC_PEN_WIDTH, 7000, kWorld);
        command(dialog, IDOK);
    });
    EXPECT_EQ(first.EditPen(m_owner.m_hWnd), 1);
    FillShutdown();
    ASSERT_NE(first.GetRecord(), nullptr);
    EXPECT_NE(first.GetAttribute(), shared);
    EXPECT_EQ(first.GetWidth(), 7000);
    EXPECT_EQ(first.GetRecord()->lineJoin, 1);
    EXPECT_EQ(second.GetAttribute(), shared) << "copy on write";
    EXPECT_EQ(second.GetWidth(), 5000);
}

} // namespace

TEST_F(PenUiTest, TheLastAttributeContextStopsThePenResources)
{
    ASSERT_TRUE(PenDlgResourcesStarted());
    ASSERT_EQ(FillAttrContextCount(), 0);
    FillAttrContext* pFirst = FillAttrContextCreate(nullptr);
    FillAttrContext* pSecond = FillAttrContextCreate(nullptr);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    FillAttrContextFree(pFirst);
    EXPECT_TRUE(PenDlgResourcesStarted());
    FillAttrContextFree(pSecond);
    EXPECT_FALSE(PenDlgResourcesStarted());
}
