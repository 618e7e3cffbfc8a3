#include "tests/dialogs/dialogshot.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::string shotPath(const char* step)
{
    const char* root = std::getenv("VISTELLE_TEST_TMP");
    std::string folder = std::string(root && *root ? root : "/tmp") + "/shots";
    std::filesystem::create_directories(folder);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A parameterised test's name holds slashes: the shot stays one file in the folder.
    std::string name = info ? info->name() : "dialog";
    for (char& c : name)
        if (c == '/')
            c = '-';
    return folder + "/" + name + "-" + step + ".png";
}

} // namespace

void ExpectDrawnAsTemplate(HWND hDlg, const char* step, std::initializer_list<TemplateItem> items)
{
    ExpectDrawnAsTemplate(hDlg, step, std::vector<TemplateItem>(items));
}

void ExpectDrawnAsTemplate(HWND hDlg, const char* step, const std::vector<TemplateItem>& items)
{
    ASSERT_TRUE(::IsWindow(hDlg));
    // A page of a sheet that is not the one shown would be checked against what another page
    // drew in its place.
    ASSERT_TRUE(::IsWindowVisible(hDlg)) << step << ": the window is not shown";
    ::RedrawWindow(::GetDesktopWindow(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HDC hdc = ::GetDC(nullptr);
    EXPECT_TRUE(GdiSavePng(hdc, shotPath(step).c_str()));
    const COLORREF background = ::GetSysColor(COLOR_BTNFACE);
    for (const TemplateItem& item : items) {
        // The dialog manager maps a control's position and its size each on its own.
        RECT expected = item.rcUnits;
        ::MapDialogRect(hDlg, &expected);
        expected.right += expected.left;
        expected.bottom += expected.top;
        HWND hItem = ::GetDlgItem(hDlg, item.nId);
        ASSERT_NE(hItem, nullptr) << step << ": control " << item.nId;
        RECT actual{};
        ::GetWindowRect(hItem, &actual);
        POINT origin{0, 0};
        ::ClientToScreen(hDlg, &origin);
        ::OffsetRect(&actual, -origin.x, -origin.y);
        EXPECT_EQ(actual.left, expected.left) << step << ": control " << item.nId;
        EXPECT_EQ(actual.top, expected.top) << step << ": control " << item.nId;
        if (!item.bOwnWidth) {
            EXPECT_EQ(actual.right, expected.right) << step << ": control " << item.nId;
        }
        if (!item.bOwnHeight) {
            EXPECT_EQ(actual.bottom, expected.bottom) << step << ": control " << item.nId;
        }
        ::OffsetRect(&actual, origin.x, origin.y);
        bool bDrawn = false;
        for (int y = actual.top; y < actual.bottom && !bDrawn; ++y)
            for (int x = actual.left; x < actual.right && !bDrawn; ++x)
                bDrawn = ::GetPixel(hdc, x, y) != background;
        EXPECT_TRUE(bDrawn) << step << ": control " << item.nId << " shows only background";
    }
    ::ReleaseDC(nullptr, hdc);
}
