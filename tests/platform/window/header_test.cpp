// The header control: items side by side, hit testing of titles and dividers, the layout it
// asks for, dividers dragged with the parent's say at each step, titles clicked as buttons, and
// the titles drawn as raised faces.
#include "commctrl_test.h"

#include <string>
#include <vector>

namespace {

class HeaderTest : public CommonControlTest {
protected:
    void make(DWORD style)
    {
        if (hd)
            DestroyWindow(hd);
        hd = control(WC_HEADER, "", style, 10, 10, 300, 20, 85);
        ASSERT_NE(hd, nullptr);
        const char* titles[] = {"Name", "Size", "Kind"};
        for (int i = 0; i < 3; ++i) {
            HDITEM item{};
            item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
            item.pszText = const_cast<char*>(titles[i]);
            item.cxy = 60 + 20 * i;
            item.fmt = HDF_LEFT | HDF_STRING;
            SendMessage(hd, HDM_INSERTITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        }
        notices.clear();
    }
    int width(int i) const
    {
        HDITEM item{};
        item.mask = HDI_WIDTH;
        SendMessage(hd, HDM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        return item.cxy;
    }
    int hit(int x, UINT* flags) const
    {
        HDHITTESTINFO info{};
        info.pt = POINT{x, 5};
        int i = static_cast<int>(SendMessage(hd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
        *flags = info.flags;
        return i;
    }

    HWND hd = nullptr;
};

TEST_F(HeaderTest, ItemsSitSideBySideAndHitTestingFindsTitlesAndDividers)
{
    make(HDS_BUTTONS);
    EXPECT_EQ(SendMessage(hd, HDM_GETITEMCOUNT, 0, 0), 3);
    RECT r{};
    EXPECT_TRUE(SendMessage(hd, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
    EXPECT_EQ(r.left, 60);
    EXPECT_EQ(r.right, 140);
    struct Case {
        int x;
        int item;
        UINT flags;
    };
    const Case cases[] = {
        {30, 0, HHT_ONHEADER}, {61, 0, HHT_ONDIVIDER}, {58, 0, HHT_ONDIVIDER}, {100, 1, HHT_ONHEADER},
        {141, 1, HHT_ONDIVIDER}, {250, -1, HHT_NOWHERE}, {-3, -1, HHT_TOLEFT}, {301, -1, HHT_TORIGHT},
    };
    for (const Case& c : cases) {
        UINT flags = 0;
        EXPECT_EQ(hit(c.x, &flags), c.item) << c.x;
        EXPECT_EQ(flags, c.flags) << c.x;
    }
    char buffer[3];
    HDITEM item{};
    item.mask = HDI_TEXT;
    item.pszText = buffer;
    item.cchTextMax = sizeof(buffer);
    EXPECT_TRUE(SendMessage(hd, HDM_GETITEM, 2, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(buffer, "Ki");
    EXPECT_TRUE(SendMessage(hd, HDM_DELETEITEM, 0, 0));
    EXPECT_FALSE(SendMessage(hd, HDM_DELETEITEM, 5, 0));
    EXPECT_EQ(width(0), 80);
}

TEST_F(HeaderTest, TheLayoutTakesTheTopOfTheRectangleUnlessHidden)
{
    for (DWORD style : {0u, static_cast<DWORD>(HDS_HIDDEN)}) {
        make(style);
        RECT area{5, 7, 205, 107};
        WINDOWPOS pos{};
        HDLAYOUT layout{&area, &pos};
        EXPECT_TRUE(SendMessage(hd, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
        EXPECT_EQ(pos.x, 5);
        EXPECT_EQ(pos.y, 7);
        EXPECT_EQ(pos.cx, 200);
        if (style & HDS_HIDDEN) {
            EXPECT_EQ(pos.cy, 0);
            EXPECT_EQ(area.top, 7);
        } else {
            EXPECT_GT(pos.cy, 10);
            EXPECT_EQ(area.top, 7 + pos.cy);
        }
    }
}

TEST_F(HeaderTest, DraggingADividerAsksAtEachStepAndEndsWithTheWidth)
{
    make(0);
    press(hd, 60, 5);
    moveTo(hd, 70, 5);
    moveTo(hd, 90, 5);
    release(hd, 90, 5);
    EXPECT_EQ(width(0), 90);
    EXPECT_EQ(codes(), (std::vector<UINT>{HDN_BEGINTRACK, HDN_TRACK, HDN_ITEMCHANGING, HDN_ITEMCHANGED, HDN_TRACK,
                                          HDN_ITEMCHANGING, HDN_ITEMCHANGED, HDN_ENDTRACK}));
    EXPECT_EQ(of(HDN_TRACK)[0].newState, 70u);
    EXPECT_EQ(of(HDN_ENDTRACK)[0].newState, 90u);
    EXPECT_EQ(of(HDN_ENDTRACK)[0].item, 0);

    // A refused start leaves the divider where it is; so does a width the parent refuses.
    answer = [](const Notice& n, NMHDR*) { return n.code == HDN_BEGINTRACK ? 1 : 0; };
    press(hd, 90, 5);
    moveTo(hd, 120, 5);
    release(hd, 120, 5);
    EXPECT_EQ(width(0), 90);
    answer = [](const Notice& n, NMHDR*) { return n.code == HDN_ITEMCHANGING ? 1 : 0; };
    press(hd, 90, 5);
    moveTo(hd, 40, 5);
    release(hd, 40, 5);
    EXPECT_EQ(width(0), 90);
    answer = nullptr;

    // Dragging left of the title's start gives it no width, never a negative one.
    press(hd, 90, 5);
    moveTo(hd, -20, 5);
    release(hd, -20, 5);
    EXPECT_EQ(width(0), 0);
}

TEST_F(HeaderTest, ATitleIsAButtonOnlyWithTheButtonStyle)
{
    for (bool buttons : {false, true}) {
        make(buttons ? HDS_BUTTONS : 0);
        click(hd, 100, 5);
        EXPECT_EQ(of(HDN_ITEMCLICK).size(), buttons ? 1u : 0u) << buttons;
        if (buttons) {
            EXPECT_EQ(of(HDN_ITEMCLICK)[0].item, 1);
            notices.clear();
            press(hd, 100, 5);
            moveTo(hd, 250, 5);
            release(hd, 250, 5);
            EXPECT_TRUE(of(HDN_ITEMCLICK).empty()) << "released off the title";
        }
    }
    doubleClick(hd, 140, 5);
    ASSERT_EQ(of(HDN_DIVIDERDBLCLICK).size(), 1u);
    EXPECT_EQ(of(HDN_DIVIDERDBLCLICK)[0].item, 1);
}

TEST_F(HeaderTest, TitlesAreRaisedFacesAndAPressedOneSinks)
{
    make(HDS_BUTTONS);
    UpdateWindow(hd);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    COLORREF raised = pixel(hd, 61, 0);
    EXPECT_NE(raised, face) << "the second title's raised top-left edge";
    EXPECT_EQ(pixel(hd, 200, 10), face);
    RECT text{6, 2, 40, 18};
    EXPECT_GT(countColour(hd, text, GetSysColor(COLOR_BTNTEXT)), 5) << "the title's text";
    press(hd, 100, 5);
    UpdateWindow(hd);
    EXPECT_NE(pixel(hd, 61, 0), raised);
    release(hd, 100, 5);
}

} // namespace
