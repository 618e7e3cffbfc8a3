// The graphic list box: row geometry, glyph clicks and their notifications, exclusive columns,
// the private messages, drag-and-drop with a parent that may refuse, the drawn row, and the
// context menu over a glyph or a label.
#include "controls/graphiclistbox.h"
#include "controls_fixture.h"

#include "platform/framework/msgmap.h"
#include "tests/support/input.h"

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int IDC_GLB = 580;
constexpr UINT kGlyphBitmap = 21548; // 105 x 13: seven glyphs of 15 pixels

// The control's parent: records the notifications and refuses the codes it is told to.
class CGlbParent : public CWnd {
public:
    std::vector<GLBNOTIFY> m_notes;
    std::vector<int> m_selChanges;
    std::set<UINT> m_refuse;
    std::vector<std::string> m_renames;
    int m_nCancels = 0;
    int m_nContextMenus = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CONTEXTMENU) {
            ++m_nContextMenus;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        auto* block = reinterpret_cast<GLBNOTIFY*>(lParam);
        m_notes.push_back(*block);
        if (block->hdr.code == GLBN_RENAME)
            m_renames.emplace_back(block->pszText);
        if (m_refuse.count(block->hdr.code))
            block->bAllow = 0;
        *pResult = 0;
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        if (LOWORD(wParam) == IDCANCEL)
            ++m_nCancels;
        if (LOWORD(wParam) == IDC_GLB && HIWORD(wParam) == LBN_SELCHANGE)
            m_selChanges.push_back(1);
        return TRUE;
    }
};

class GraphicListBoxTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        ::ShowWindow(m_hDialog, SW_HIDE); // the pointer reaches the list, not the test dialog
        ASSERT_NE(GraphicListboxRegister(), 0);
        ASSERT_TRUE(m_parent.CreateEx(0, CWnd::AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300,
                                      m_owner.m_hWnd, nullptr));
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        Pump();
        GraphicListboxUnregister();
        ControlsFixture::TearDown();
    }
    // A control of the class, width x 200 pixels, with three 15-pixel columns keyed 7, 8, 9.
    HWND make(DWORD style, int width = 200)
    {
        m_hList = ::CreateWindowEx(0, kGraphicListboxClassName, "", WS_CHILD | WS_VISIBLE | style, 10, 10, width, 200,
                                   m_parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_GLB)),
                                   AfxGetResourceHandle(), nullptr);
        EXPECT_NE(m_hList, nullptr);
        const int keys[] = {7, 8, 9};
        EXPECT_TRUE(GraphicListboxSetColumns(m_hList, keys, 3, kGlyphBitmap));
        Pump();
        return m_hList;
    }
    WGraphicListBox& box() const
    {
        return *static_cast<WGraphicListBox*>(CWnd::FromHandlePermanent(m_hList));
    }
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessage(m_hList, message, wParam, lParam);
    }
    void addRows(std::initializer_list<const char*> labels) const
    {
        for (const char* label : labels)
            send(GLBM_ADDITEM, 0, reinterpret_cast<LPARAM>(label));
    }
    std::string label(int row) const
    {
        char buffer[40] = {};
        send(GLBM_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
    int glyph(int key, int row) const { return static_cast<int>(send(GLBM_GETGLYPH, static_cast<WPARAM>(key), row)); }
    // A single click: apart enough from the one before not to make a double click.
    void click(int x, int y)
    {
        Wait(600);
        Press(m_hList, {x, y});
        Release(m_hList, {x, y});
        Pump();
    }
    COLORREF pixel(int x, int y)
    {
        ::UpdateWindow(m_hList);
        HDC hdc = ::GetDC(m_hList);
        COLORREF c = ::GetPixel(hdc, x, y);
        ::ReleaseDC(m_hList, hdc);
        return c;
    }
    std::vector<UINT> codes() const
    {
        std::vector<UINT> result;
        for (const GLBNOTIFY& note : m_parent.m_notes)
            result.push_back(note.hdr.code);
        return result;
    }

    CGlbParent m_parent;
    HWND m_hList = nullptr;
};

TEST_F(GraphicListBoxTest, RegisteringAgainCountsUsesAndKeepsTheClass)
{
    EXPECT_EQ(GraphicListboxRegister(), TRUE);
    GraphicListboxUnregister();
    make(0);
    EXPECT_TRUE(CWnd::FromHandlePermanent(m_hList)->IsKindOf(RUNTIME_CLASS(WGraphicListBox)));
    DWORD style = static_cast<DWORD>(::GetWindowLong(m_hList, GWL_STYLE));
    EXPECT_TRUE(style & LBS_OWNERDRAWFIXED);
    EXPECT_TRUE(style & LBS_NOTIFY);
    EXPECT_EQ(send(GLBM_GETITEMHEIGHT), 14);
}

TEST_F(GraphicListBoxTest, FlatEntryRefusesOtherWindows)
{
    const int keys[] = {1};
    EXPECT_FALSE(GraphicListboxSetColumns(m_parent.m_hWnd, keys, 1, kGlyphBitmap));
    EXPECT_FALSE(GraphicListboxSetColumns(nullptr, keys, 1, kGlyphBitmap));
    make(0);
    EXPECT_FALSE(box().SetColumns(keys, 1, 9999, nullptr)) << "a missing bitmap";
}

TEST_F(GraphicListBoxTest, GeometryOfTheRow)
{
    struct Case {
        DWORD style;
        int width;
        int glyphArea, cellWidth, labelEnd;
    };
    // 200 pixels wide with a client edge and a vertical bar: the client is narrower.
    make(0, 200);
    RECT client{};
    ::GetClientRect(m_hList, &client);
    const int R = client.right;
    const Case cases[] = {
        {0, 200, 45, 15, R},
        {GLBS_SEPARATORS, 200, 48, 15, R},
        {GLBS_GRAPHICCELL, 200, 45, 15, R - 19},
        // R - L is not above cell width + 4: the cell narrows, down to none.
        {GLBS_GRAPHICCELL, 45 + 19 + (200 - R), 45, 15, R - 19},
    };
    for (const Case& c : cases) {
        ::DestroyWindow(m_hList);
        make(c.style, c.width);
        RECT rc{};
        ::GetClientRect(m_hList, &rc);
        SCOPED_TRACE(c.style);
        EXPECT_EQ(box().GlyphAreaWidth(), c.glyphArea);
        int room = rc.right - c.glyphArea;
        int expected = room > 19 ? 15 : std::max(0, room - 4);
        EXPECT_EQ(send(GLBM_GETCELLWIDTH), expected);
        EXPECT_EQ(box().LabelAreaEnd(), (c.style & GLBS_GRAPHICCELL) ? rc.right - expected - 4 : rc.right);
    }
    ::DestroyWindow(m_hList);
    make(GLBS_GRAPHICCELL, 50);
    EXPECT_EQ(send(GLBM_GETCELLWIDTH), 0) << "no room right of the glyphs";
}

TEST_F(GraphicListBoxTest, ColumnAtXWithSeparators)
{
    make(GLBS_SEPARATORS);
    const int keys[] = {1, 2, 3};
    const int widths[] = {15, 15, 20};
    const UINT bitmaps[] = {kGlyphBitmap, kGlyphBitmap, kGlyphBitmap};
    ASSERT_TRUE(box().SetColumnsEx(keys, 3, bitmaps, widths));
    EXPECT_EQ(box().GlyphAreaWidth(), 53);
    const struct {
        int x, column;
    } cases[] = {{0, 1}, {15, 1}, {16, 2}, {31, 2}, {32, 3}, {52, 3}, {53, 0}, {58, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(box().ColumnAt(c.x), c.column) << c.x;
}

TEST_F(GraphicListBoxTest, NewRowsAndExclusiveColumns)
{
    make(0);
    ASSERT_EQ(send(GLBM_SETEXCLUSIVE, 8), 1);
    EXPECT_EQ(send(GLBM_SETEXCLUSIVE, 42), 0);
    addRows({"a", "b", "c", "d", "e", "f"});
    EXPECT_EQ(send(GLBM_GETCOUNT), 6);
    EXPECT_EQ(glyph(8, 0), 1) << "the first row holds the exclusive column";
    for (int row = 1; row < 6; ++row) {
        EXPECT_EQ(glyph(8, row), 0);
        EXPECT_EQ(glyph(7, row), 1);
    }
    // Hand the column to row 3, then to row 5 by message 1058.
    EXPECT_EQ(send(GLBM_SETGLYPH, MAKEWPARAM(8, 3), 1), 1);
    EXPECT_EQ(glyph(8, 0), 0);
    EXPECT_EQ(send(GLBM_SETGLYPH, MAKEWPARAM(8, 5), 1), 1);
    EXPECT_EQ(glyph(8, 3), 0);
    EXPECT_EQ(glyph(8, 5), 1);
    // Value 0 for the holder leaves the column without one.
    EXPECT_EQ(send(GLBM_SETGLYPH, MAKEWPARAM(8, 5), 0), 1);
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(glyph(8, row), 0);
    // Toggling an exclusive cell makes the row the holder; a plain cell flips.
    EXPECT_EQ(send(GLBM_TOGGLEGLYPH, MAKEWPARAM(8, 2)), 1);
    EXPECT_EQ(send(GLBM_TOGGLEGLYPH, MAKEWPARAM(8, 2)), 1);
    EXPECT_EQ(glyph(8, 2), 1);
    EXPECT_EQ(send(GLBM_TOGGLEGLYPH, MAKEWPARAM(7, 2)), 1);
    EXPECT_EQ(glyph(7, 2), 0);
    EXPECT_TRUE(m_parent.m_notes.empty()) << "messages do not notify";
}

TEST_F(GraphicListBoxTest, MissingItemsAndKeys)
{
    make(0);
    addRows({"a"});
    char buffer[8] = {};
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
    } cases[] = {
        {GLBM_TOGGLEGLYPH, MAKEWPARAM(7, 1), 0, -1},
        {GLBM_TOGGLEGLYPH, MAKEWPARAM(42, 0), 0, -1},
        {GLBM_SETGLYPH, MAKEWPARAM(7, 3), 1, -1},
        {GLBM_ENABLECELL, MAKEWPARAM(42, 0), 0, -1},
        {GLBM_GETGLYPH, 7, 1, -1},
        {GLBM_GETGLYPH, 42, 0, -1},
        {GLBM_ISCELLENABLED, 7, 5, -1},
        {GLBM_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer), -1},
        {GLBM_GETTEXTLEN, 1, 0, -1},
        {GLBM_SETTEXT, 1, reinterpret_cast<LPARAM>("x"), FALSE},
        {GLBM_SETDATA, MAKEWPARAM(1, 1), reinterpret_cast<LPARAM>(buffer), FALSE},
        {GLBM_GETDATA, 1, reinterpret_cast<LPARAM>(buffer), -1},
        {GLBM_GETDATALEN, 1, 0, -1},
        {GLBM_SETUSERVALUE, 1, 5, -1},
        {GLBM_GETUSERVALUE, 1, 0, -1},
        {GLBM_ISEDITABLE, 1, 0, -1},
        {GLBM_GETCOLUMNWIDTH, 42, 0, -1},
        {GLBM_SETSEPARATOR, 42, 0, 0},
        {GLBM_DELETEITEM, 1, 0, LB_ERR},
        {GLBM_SETCOLUMNTEXT, 0, reinterpret_cast<LPARAM>("x"), FALSE},
        {GLBM_GETCOLUMNTEXT, 0, reinterpret_cast<LPARAM>(buffer), -1},
        {GLBM_SETCELLHEIGHT, 15, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(send(c.message, c.wParam, c.lParam), c.result) << c.message;
    EXPECT_EQ(send(GLBM_GETCELLHEIGHT), 12) << "a refused height changes nothing";
    EXPECT_EQ(send(GLBM_GETCOUNT), 1);
}

TEST_F(GraphicListBoxTest, RowDataLabelAndStyle)
{
    make(GLBS_MULTIPLESEL);
    addRows({"0123456789012345678901234567890123456789"});
    EXPECT_EQ(label(0), "01234567890123456789012345678901") << "labels keep 32 characters";
    const BYTE data[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(send(GLBM_SETDATA, MAKEWPARAM(0, 5), reinterpret_cast<LPARAM>(data)), TRUE);
    EXPECT_EQ(send(GLBM_GETDATALEN, 0), 5);
    BYTE copy[5] = {};
    EXPECT_EQ(send(GLBM_GETDATA, 0, reinterpret_cast<LPARAM>(copy)), 1);
    EXPECT_EQ(std::vector<BYTE>(copy, copy + 5), std::vector<BYTE>(data, data + 5));
    EXPECT_EQ(send(GLBM_SETTEXT, 0, reinterpret_cast<LPARAM>("new")), TRUE);
    EXPECT_EQ(label(0), "new");
    EXPECT_EQ(send(GLBM_SETUSERVALUE, 0, 77), 1);
    EXPECT_EQ(send(GLBM_GETUSERVALUE, 0), 77);
    EXPECT_EQ(send(GLBM_ISEDITABLE, 0), 1);
    // The selection bits of the style stay as created.
    send(GLBM_SETSTYLE, GLBS_GRAPHICCELL | GLBS_EXTENDEDSEL);
    EXPECT_EQ(send(GLBM_GETSTYLE), static_cast<LRESULT>(GLBS_GRAPHICCELL | GLBS_MULTIPLESEL));
    // 1053 drops the columns too: cells can no longer be named.
    send(GLBM_RESETALL);
    EXPECT_EQ(send(GLBM_GETCOUNT), 0);
    addRows({"x"});
    EXPECT_EQ(glyph(7, 0), -1);
}

TEST_F(GraphicListBoxTest, AddItemsSelectsTheFirstRow)
{
    make(0);
    const char* texts[] = {"one", "two"};
    EXPECT_EQ(send(GLBM_ADDITEMS, reinterpret_cast<WPARAM>(texts), 2), 1);
    EXPECT_EQ(send(GLBM_GETCURSEL), 0);
    EXPECT_EQ(m_parent.m_selChanges.size(), 1u);
}

TEST_F(GraphicListBoxTest, GlyphClicks)
{
    make(GLBS_GRAPHICCELL);
    addRows({"a", "b"});
    ASSERT_EQ(send(GLBM_ENABLECELL, MAKEWPARAM(9, 1), 0), 1);
    // Row 1 lies 14..27; column 2 (key 8) at x 15..29.
    click(20, 20);
    EXPECT_EQ(glyph(8, 1), 0);
    ASSERT_EQ(codes(), (std::vector<UINT>{GLBN_GLYPHCHANGE, GLBN_GLYPHCHANGED}));
    EXPECT_EQ(m_parent.m_notes[0].nItem, 1);
    EXPECT_EQ(m_parent.m_notes[0].nKey, 8);
    EXPECT_EQ(m_parent.m_notes[0].nValue, 0);
    EXPECT_EQ(send(GLBM_GETCURSEL), LB_ERR) << "a glyph click leaves the selection";
    // A refusal of the click's notification changes nothing: the toggle stands.
    m_parent.m_notes.clear();
    m_parent.m_refuse.insert(GLBN_GLYPHCHANGE);
    click(20, 20);
    EXPECT_EQ(glyph(8, 1), 1);
    // A disabled cell does not toggle and says nothing.
    m_parent.m_notes.clear();
    click(35, 20);
    EXPECT_EQ(glyph(9, 1), 1);
    EXPECT_TRUE(m_parent.m_notes.empty());
    // Below the last row nothing happens.
    click(20, 100);
    EXPECT_TRUE(m_parent.m_notes.empty());
    // The label selects; the graphic cell then reports the caret row.
    click(80, 5);
    EXPECT_EQ(send(GLBM_GETCURSEL), 0);
    EXPECT_TRUE(m_parent.m_notes.empty());
    RECT rc{};
    ::GetClientRect(m_hList, &rc);
    click(rc.right - 10, 20);
    ASSERT_EQ(codes(), (std::vector<UINT>{GLBN_CELLCLICK}));
    EXPECT_EQ(m_parent.m_notes[0].nItem, 1);
}

// The menu over a glyph as it opens: each command present and enabled, or missing (-1).
struct GlyphMenuState {
    int toggle, setAll, setSelected;
    bool operator==(const GlyphMenuState& o) const
    {
        return toggle == o.toggle && setAll == o.setAll && setSelected == o.setSelected;
    }
};
std::ostream& operator<<(std::ostream& os, const GlyphMenuState& m)
{
    return os << m.toggle << "/" << m.setAll << "/" << m.setSelected;
}

WNDPROC g_listProc = nullptr;
GlyphMenuState g_menuShown{-2, -2, -2};

// Notes the state of the menu the list opens.
LRESULT CALLBACK menuWatchProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITMENUPOPUP) {
        auto* menu = reinterpret_cast<HMENU>(wParam);
        auto state = [menu](UINT id) {
            const UINT flags = ::GetMenuState(menu, id, MF_BYCOMMAND);
            return flags == static_cast<UINT>(-1) ? -1 : (flags & MF_GRAYED) ? 0 : 1;
        };
        g_menuShown = {state(WGraphicListBox::ID_GLYPH_TOGGLE), state(WGraphicListBox::ID_GLYPH_SETALL),
                       state(WGraphicListBox::ID_GLYPH_SETSELECTED)};
    }
    return ::CallWindowProc(g_listProc, hWnd, message, wParam, lParam);
}

class GraphicListBoxMenuTest : public GraphicListBoxTest {
protected:
    void TearDown() override
    {
        if (g_listProc && ::IsWindow(m_hList))
            ::SetWindowLongPtr(m_hList, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_listProc));
        g_listProc = nullptr;
        GraphicListBoxTest::TearDown();
    }
    void watchMenus()
    {
        g_listProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(m_hList, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&menuWatchProc)));
    }
    // A right click at a client point of the list; a menu that opens is left with the keys.
    void rightClick(int x, int y, std::vector<int> keys = {VK_ESCAPE})
    {
        g_menuShown = {-2, -2, -2};
        Wait(600);
        testing_support::MousePress(m_hList, x, y, VK_RBUTTON);
        testing_support::MouseRelease(m_hList, x, y, VK_RBUTTON);
        testing_support::RunFromTimer(10, [keys] {
            for (int key : keys)
                testing_support::KeyStroke(key);
        });
        Pump();
        Wait(50);
    }
    void command(UINT id) { send(WM_COMMAND, id, 0); }
    int selected(int row) const { return static_cast<int>(send(LB_GETSEL, static_cast<WPARAM>(row))); }
};

// Rows lie 14 pixels apart from the top; the columns keyed 7, 8, 9 at x 0..14, 15..29, 30..44.
TEST_F(GraphicListBoxMenuTest, TheMenuOverAGlyphOffersWhatTheCellAllows)
{
    const struct {
        const char* name;
        DWORD style;
        int row, x;
        GlyphMenuState expected;
    } cases[] = {
        {"a selected row of a list with several", GLBS_MULTIPLESEL, 0, 7, {1, 1, 1}},
        {"a row not selected", GLBS_MULTIPLESEL, 1, 7, {1, 1, 0}},
        {"a list with one selected row", 0, 0, 7, {1, 1, -1}},
        {"the holder of an exclusive column", GLBS_MULTIPLESEL, 0, 22, {0, 0, 0}},
        {"another row of an exclusive column", GLBS_MULTIPLESEL, 1, 22, {1, 0, 0}},
        {"a disabled cell", GLBS_MULTIPLESEL, 0, 37, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.style);
        addRows({"a", "b", "c"});
        send(GLBM_SETEXCLUSIVE, 8);
        send(GLBM_ENABLECELL, MAKEWPARAM(9, 0), 0);
        if (c.style & GLBS_MULTIPLESEL)
            send(LB_SETSEL, TRUE, 0);
        else
            send(LB_SETCURSEL, 0);
        watchMenus();
        m_parent.m_notes.clear();
        rightClick(c.x, c.row * 14 + 5);
        EXPECT_EQ(g_menuShown, c.expected);
        EXPECT_EQ(m_parent.m_nContextMenus, 0) << "the parent is not asked";
        EXPECT_TRUE(m_parent.m_notes.empty());
        ::SetWindowLongPtr(m_hList, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_listProc));
        g_listProc = nullptr;
        ::DestroyWindow(m_hList);
    }
}

TEST_F(GraphicListBoxMenuTest, TheMenuTogglesAGlyphOrSetsTheColumnForAllOrTheSelectedRows)
{
    make(GLBS_MULTIPLESEL);
    addRows({"a", "b", "c"});
    send(GLBM_ENABLECELL, MAKEWPARAM(9, 2), 0);
    send(LB_SETSEL, TRUE, 0);
    send(LB_SETSEL, TRUE, 2);

    // Chosen from the menu: the glyph under the click toggles as a click would.
    rightClick(7, 14 + 5, {VK_DOWN, VK_RETURN});
    EXPECT_EQ(glyph(7, 1), 0);
    ASSERT_EQ(codes(), (std::vector<UINT>{GLBN_GLYPHCHANGE, GLBN_GLYPHCHANGED}));
    EXPECT_EQ(m_parent.m_notes[0].nItem, 1);
    EXPECT_EQ(m_parent.m_notes[0].nKey, 7);
    EXPECT_EQ(m_parent.m_notes[0].nValue, 0);
    EXPECT_EQ(selected(1), 0) << "the selection stays";

    // The selected rows take the opposite of the clicked cell's value.
    m_parent.m_notes.clear();
    rightClick(22, 5);
    command(WGraphicListBox::ID_GLYPH_SETSELECTED);
    EXPECT_EQ(glyph(8, 0), 0);
    EXPECT_EQ(glyph(8, 1), 1);
    EXPECT_EQ(glyph(8, 2), 0);
    ASSERT_EQ(codes(), (std::vector<UINT>{GLBN_SETSELECTED, GLBN_SELECTEDCHANGED}));
    for (const GLBNOTIFY& note : m_parent.m_notes) {
        EXPECT_EQ(note.nItem, 0);
        EXPECT_EQ(note.nKey, 8);
        EXPECT_EQ(note.nValue, 0);
    }

    // For all rows: refused, nothing changes; allowed, every enabled cell.
    m_parent.m_notes.clear();
    m_parent.m_refuse.insert(GLBN_GLYPHCHANGE);
    rightClick(37, 14 + 5);
    command(WGraphicListBox::ID_GLYPH_SETALL);
    EXPECT_EQ(codes(), (std::vector<UINT>{GLBN_GLYPHCHANGE}));
    EXPECT_EQ(glyph(9, 0), 1);
    m_parent.m_refuse.clear();
    m_parent.m_notes.clear();
    command(WGraphicListBox::ID_GLYPH_SETALL);
    EXPECT_EQ(glyph(9, 0), 0);
    EXPECT_EQ(glyph(9, 1), 0);
    EXPECT_EQ(glyph(9, 2), 1) << "a disabled cell keeps its value";
    ASSERT_EQ(codes(), (std::vector<UINT>{GLBN_GLYPHCHANGE, GLBN_GLYPHCHANGED}));
    EXPECT_EQ(m_parent.m_notes[0].nItem, -1);
    EXPECT_EQ(m_parent.m_notes[0].nKey, 9);
    EXPECT_EQ(m_parent.m_notes[0].nValue, 0);
    EXPECT_EQ(m_parent.m_nContextMenus, 0);
}

TEST_F(GraphicListBoxMenuTest, ARightClickOnALabelSelectsItsRowAndGoesOnToTheParent)
{
    make(GLBS_MULTIPLESEL);
    addRows({"a", "b", "c"});
    send(LB_SETSEL, TRUE, 0);
    send(LB_SETSEL, TRUE, 1);
    // A row already selected keeps the others.
    rightClick(80, 14 + 5, {});
    EXPECT_EQ(m_parent.m_nContextMenus, 1);
    EXPECT_EQ(selected(0), 1);
    EXPECT_EQ(selected(1), 1);
    // Another row becomes the only selected one.
    m_parent.m_selChanges.clear();
    rightClick(80, 2 * 14 + 5, {});
    EXPECT_EQ(m_parent.m_nContextMenus, 2);
    EXPECT_EQ(selected(0), 0);
    EXPECT_EQ(selected(1), 0);
    EXPECT_EQ(selected(2), 1);
    EXPECT_EQ(send(LB_GETCARETINDEX), 2);
    EXPECT_EQ(m_parent.m_selChanges.size(), 1u);
    // Below the rows the request goes on as it is.
    rightClick(80, 150, {});
    EXPECT_EQ(m_parent.m_nContextMenus, 3);
    EXPECT_EQ(selected(2), 1);
}

TEST_F(GraphicListBoxTest, DragMovesARowUnlessRefused)
{
    struct Case {
        bool refuse;
        std::vector<std::string> order;
        int selected;
    };
    const Case cases[] = {
        {false, {"b", "c", "a", "d"}, 2},
        {true, {"a", "b", "c", "d"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refuse);
        if (m_hList)
            ::DestroyWindow(m_hList);
        m_parent.m_notes.clear();
        m_parent.m_refuse.clear();
        if (c.refuse)
            m_parent.m_refuse.insert(GLBN_DROP);
        make(GLBS_DRAGDROP);
        addRows({"a", "b", "c", "d"});
        Press(m_hList, {80, 5});
        Move(m_hList, {80, 20});
        Move(m_hList, {80, 34});
        Release(m_hList, {80, 34});
        Pump();
        ASSERT_EQ(codes(), (std::vector<UINT>{GLBN_DROP}));
        EXPECT_EQ(m_parent.m_notes[0].nItem, 0);
        EXPECT_EQ(m_parent.m_notes[0].nItem2, 2);
        std::vector<std::string> order;
        for (int row = 0; row < 4; ++row)
            order.push_back(label(row));
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(send(GLBM_GETCURSEL), c.selected);
        EXPECT_NE(::GetCapture(), m_hList);
    }
}

TEST_F(GraphicListBoxTest, SecondClickOnTheCaretRowRenames)
{
    make(GLBS_EDITLABELS);
    addRows({"alpha", "beta"});
    auto edit = [this] { return ::GetDlgItem(m_hList, WInPlaceEdit::IDC_RENAME); };
    click(80, 5);
    EXPECT_EQ(edit(), nullptr) << "a first click only selects";
    click(80, 20);
    EXPECT_EQ(edit(), nullptr) << "nor does a first click on another row";
    click(80, 20);
    ASSERT_NE(edit(), nullptr);
    EXPECT_EQ(::GetFocus(), edit());
    // Refused: the edit stays with its text selected; allowed: the label changes.
    m_parent.m_refuse.insert(GLBN_RENAME);
    Type("gamma");
    Key(VK_RETURN);
    Pump();
    ASSERT_NE(edit(), nullptr);
    EXPECT_EQ(label(1), "beta");
    m_parent.m_refuse.clear();
    Key(VK_RETURN);
    Pump();
    EXPECT_EQ(edit(), nullptr);
    EXPECT_EQ(label(1), "gamma");
    EXPECT_EQ(m_parent.m_renames, (std::vector<std::string>{"gamma", "gamma"}));
    // A row that is not editable does not open; message 1081 opens any row.
    ASSERT_EQ(send(GLBM_SETEDITABLE, 1, 0), 1);
    click(80, 20);
    EXPECT_EQ(edit(), nullptr);
    EXPECT_EQ(send(GLBM_RENAME, 5), 0);
    EXPECT_EQ(send(GLBM_RENAME, 0), 1);
    ASSERT_NE(edit(), nullptr);
    EXPECT_EQ(send(GLBM_GETCURSEL), 0);
    // Escape cancels the dialog that holds the list; an unchanged text commits nothing.
    Key(VK_ESCAPE);
    Pump();
    EXPECT_EQ(m_parent.m_nCancels, 1);
    ::SetFocus(m_parent.m_hWnd);
    Pump();
    EXPECT_EQ(edit(), nullptr);
    EXPECT_EQ(label(0), "alpha");
    EXPECT_EQ(m_parent.m_renames.size(), 2u);
}

TEST_F(GraphicListBoxTest, DrawsSeparatorsAndTheCrossedCell)
{
    make(GLBS_SEPARATORS | GLBS_GRAPHICCELL);
    addRows({"a"});
    send(GLBM_SETCELLWIDTH, 12); // a square cell: the diagonals run at 45 degrees
    ::InvalidateRect(m_hList, nullptr, TRUE);
    EXPECT_EQ(pixel(15, 5), RGB(0, 0, 0)) << "separator after the first column";
    EXPECT_EQ(pixel(15, 100), RGB(0, 0, 0)) << "down the whole client area";
    RECT rc{};
    ::GetClientRect(m_hList, &rc);
    // The cell: 12 x 12 from 2 pixels after the label area, vertically centred in 14 rows.
    int left = box().LabelAreaEnd() + 2;
    EXPECT_EQ(pixel(left, 1), ::GetSysColor(COLOR_WINDOWTEXT)) << "frame";
    EXPECT_EQ(pixel(left + 3, 4), RGB(0, 0, 0)) << "diagonal";
    EXPECT_EQ(pixel(left + 8, 4), RGB(0, 0, 0)) << "other diagonal";
    EXPECT_EQ(pixel(left + 6, 3), ::GetSysColor(COLOR_WINDOW));
}

TEST_F(GraphicListBoxTest, ConstructedControlTakesTheParentsFontAndHeight)
{
    m_parent.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(ANSI_VAR_FONT)));
    WGraphicListBox list(&m_parent, RECT{0, 0, 150, 100}, 590, GLBS_EXTENDEDSEL, 10);
    ASSERT_NE(list.m_hWnd, nullptr);
    EXPECT_EQ(list.SendMessage(GLBM_GETITEMHEIGHT), 10);
    EXPECT_EQ(list.SendMessage(GLBM_GETCELLHEIGHT), 8);
    EXPECT_TRUE(list.GetStyle() & LBS_EXTENDEDSEL);
}

} // namespace
