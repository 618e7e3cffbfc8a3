// Lists of dropped files: the list a drop makes reads back, wide lists turn into code page
// 1252, and lists from elsewhere that are not what they claim give no name past their end.
// A drop lands on the window under the point, and windows that do not take it pass it on.
#include "wintest.h"

#include "platform/system/globalmem.h"
#include "platform/window/dropfiles.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

HGLOBAL blockOf(const std::string& bytes)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

// A DROPFILES header naming the offset and the width of the names.
std::string header(DWORD offset, BOOL wide)
{
    DROPFILES drop = {};
    drop.pFiles = offset;
    drop.pt = POINT{7, 9};
    drop.fWide = wide;
    return std::string(reinterpret_cast<const char*>(&drop), sizeof drop);
}

TEST(DropFilesTest, AListReadsBackNameByName)
{
    HGLOBAL drop = platform::DropFilesCreate({"C:\\pictures\\a.bmp", "C:\\b\xE9.png"}, POINT{3, 4});
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0), 2u);
    char name[8] = {};
    // The length answered is the whole name's; the copy is cut to the buffer.
    EXPECT_EQ(DragQueryFile(drop, 0, name, sizeof name), 17u);
    EXPECT_STREQ(name, "C:\\pict");
    EXPECT_EQ(DragQueryFile(drop, 2, name, sizeof name), 0u);
    EXPECT_EQ(platform::DropFilesNames(drop), (std::vector<std::string>{"C:\\pictures\\a.bmp", "C:\\b\xE9.png"}));
    POINT pt = {};
    EXPECT_TRUE(DragQueryPoint(drop, &pt));
    EXPECT_EQ(pt.x, 3);
    EXPECT_EQ(pt.y, 4);
    DragFinish(drop);
}

TEST(DropFilesTest, ListsThatAreNotWhatTheyClaimGiveOnlyWholeNames)
{
    const std::string wideName("C\0:\0\\\0\xE9\0\0\0\0\0", 12);
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"shorter than the header", std::string(10, 'a'), {}},
        {"names before the end of the header", header(4, FALSE) + std::string("x\0\0", 3), {}},
        {"names past the end", header(4000, FALSE) + std::string("x\0\0", 3), {}},
        {"a name without its terminator", header(20, FALSE) + "one" + std::string(1, '\0') + "two", {"one"}},
        {"no end of the list", header(20, FALSE) + std::string("one\0", 4), {"one"}},
        {"wide names", header(20, TRUE) + wideName, {"C:\\\xE9"}},
        {"half a wide character at the end", header(20, TRUE) + std::string("C\0:", 3), {}},
    };
    for (const Case& c : cases) {
        HGLOBAL drop = blockOf(c.bytes);
        EXPECT_EQ(platform::DropFilesNames(drop), c.names) << c.name;
        EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0), c.names.size()) << c.name;
        DragFinish(drop);
    }
}

class FileDropWindowTest : public WindowTest {};

// The drop goes to the child under the point; a child that does not take it hands it to its
// parent with the point in the parent's client area.
TEST_F(FileDropWindowTest, ADropReachesTheWindowUnderThePointAndGoesUpFromThere)
{
    HWND parent = create(WS_OVERLAPPED | WS_VISIBLE, 100, 100, 300, 200);
    HWND child = create(WS_CHILD | WS_VISIBLE, 50, 40, 100, 100, parent, 0, "PlainWindow");
    // The parent takes the drop: it keeps the names and the point.
    std::vector<std::string> names;
    POINT pt = {};
    handler() = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
        if (hwnd != parent || msg != WM_DROPFILES)
            return false;
        auto hDrop = reinterpret_cast<HDROP>(wParam);
        names = platform::DropFilesNames(hDrop);
        DragQueryPoint(hDrop, &pt);
        DragFinish(hDrop);
        *result = 0;
        return true;
    };
    POINT client{0, 0};
    ClientToScreen(child, &client);
    platform::WinInjectFileDrop({"C:\\x.bmp"}, client.x + 5, client.y + 6);
    platform::WinPumpMessages();
    handler() = nullptr;
    EXPECT_EQ(names, (std::vector<std::string>{"C:\\x.bmp"}));
    EXPECT_EQ(pt.x, 55);
    EXPECT_EQ(pt.y, 46);
}

} // namespace
