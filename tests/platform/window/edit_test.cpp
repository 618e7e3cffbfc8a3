// Edits: typing and notifications, selection, the limit, password, read-only and digit styles,
// undo, multi-line lines and the EM_ replies.
#include "control_test.h"

#include <cstring>

namespace {

using Codes = std::vector<int>;

class EditTest : public ControlTest {
protected:
    HWND edit(DWORD style, const char* initial = "", int cx = 200, int cy = 24)
    {
        HWND e = control("EDIT", initial, style | WS_BORDER, 10, 10, cx, cy, 100);
        SetFocus(e);
        platform::WinPumpMessages();
        clearNotifications();
        return e;
    }
    static std::pair<DWORD, DWORD> sel(HWND e)
    {
        DWORD start = 99, end = 99;
        SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
};

TEST_F(EditTest, TypingInsertsAtTheCaretAndNotifiesEachChange)
{
    HWND e = edit(ES_AUTOHSCROLL);
    type("ab1");
    EXPECT_EQ(text(e), "ab1");
    EXPECT_EQ(sel(e), std::make_pair(3u, 3u));
    EXPECT_EQ(notifications(e), (Codes{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
    key(VK_LEFT);
    key(VK_LEFT);
    type("x");
    EXPECT_EQ(text(e), "axb1");
    key(VK_BACK);
    key(VK_DELETE);
    EXPECT_EQ(text(e), "a1");
    SendMessage(e, EM_SETMODIFY, FALSE, 0);
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, SelectionIsReplacedByTypingAndClearedByDelete)
{
    HWND e = edit(ES_AUTOHSCROLL, "hello world");
    SendMessage(e, EM_SETSEL, 0, -1);
    EXPECT_EQ(sel(e), std::make_pair(0u, 11u));
    EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELRESULT(0, 11));
    key(VK_HOME);
    key(VK_RIGHT, true);
    key(VK_RIGHT, true);
    EXPECT_EQ(sel(e), std::make_pair(0u, 2u));
    // The selection shows highlighted; the rest of the line does not.
    LRESULT end = SendMessage(e, EM_POSFROMCHAR, 2, 0);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    platform::WinPumpMessages();
    EXPECT_GT(countColour(e, RECT{1, 0, static_cast<SHORT>(LOWORD(end)), 12}, highlight), 0);
    EXPECT_EQ(countColour(e, RECT{static_cast<SHORT>(LOWORD(end)) + 1, 0, 150, 12}, highlight), 0);
    type("j");
    EXPECT_EQ(text(e), "jllo world");
    // End with Shift, from the anchor, then WM_CLEAR removes the selection.
    key(VK_END, true);
    SendMessage(e, WM_CLEAR, 0, 0);
    EXPECT_EQ(text(e), "j");
    // A caret with no selection stays put with EM_SETSEL(-1).
    SendMessage(e, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(sel(e), std::make_pair(1u, 1u));
    // Ctrl+Left goes to the start of a word.
    SetWindowText(e, "one two");
    SendMessage(e, EM_SETSEL, 7, 7);
    key(VK_LEFT, false, true);
    EXPECT_EQ(sel(e), std::make_pair(4u, 4u));
}

TEST_F(EditTest, TheLimitCutsInsertionsAndReportsMaxText)
{
    HWND e = edit(ES_AUTOHSCROLL);
    EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 30000);
    SendMessage(e, EM_LIMITTEXT, 5, 0);
    type("1234567");
    EXPECT_EQ(text(e), "12345");
    Codes codes = notifications(e);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 2);
    SendMessage(e, EM_SETSEL, 1, 3);
    SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("abcdef"));
    EXPECT_EQ(text(e), "1ab45") << "two removed, room for two";
    // WM_SETTEXT is not held to the limit.
    SetWindowText(e, "longer than five");
    EXPECT_EQ(text(e), "longer than five");
    SendMessage(e, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(EditTest, SingleLineEditsWithoutAutoScrollTakeOnlyWhatFits)
{
    HWND e = edit(0, "", 30);
    type("wwwwwwwwwwwwwwww");
    std::string t = text(e);
    EXPECT_LT(t.size(), 16u);
    EXPECT_FALSE(t.empty());
    Codes codes = notifications(e);
    EXPECT_NE(std::find(codes.begin(), codes.end(), EN_MAXTEXT), codes.end());
    // A single-line edit keeps only the first line of a replacement.
    HWND wide = edit(ES_AUTOHSCROLL);
    SendMessage(wide, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("first\r\nsecond"));
    EXPECT_EQ(text(wide), "first");
}

TEST_F(EditTest, PasswordEditsShowStarsButKeepTheText)
{
    HWND secret = edit(ES_PASSWORD | ES_AUTOHSCROLL, "abc");
    HWND plain = control("EDIT", "***", ES_AUTOHSCROLL | WS_BORDER, 10, 50, 200, 24, 101);
    platform::WinPumpMessages();
    EXPECT_EQ(SendMessage(secret, EM_GETPASSWORDCHAR, 0, 0), '*');
    EXPECT_EQ(text(secret), "abc");
    SetFocus(plain); // no caret in either edit while comparing
    platform::WinPumpMessages();
    SetFocus(parent);
    platform::WinPumpMessages();
    int differences = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            differences += pixel(secret, x, y) != pixel(plain, x, y);
    EXPECT_EQ(differences, 0);
    // Without a password character the text shows.
    SendMessage(secret, EM_SETPASSWORDCHAR, 0, 0);
    platform::WinPumpMessages();
    differences = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            differences += pixel(secret, x, y) != pixel(plain, x, y);
    EXPECT_GT(differences, 0);
}

TEST_F(EditTest, ReadOnlyEditsRefuseTypingAndAskForStaticColours)
{
    HWND e = edit(ES_READONLY | ES_AUTOHSCROLL, "fixed");
    type("x");
    key(VK_BACK);
    EXPECT_EQ(text(e), "fixed");
    InvalidateRect(e, nullptr, TRUE);
    UpdateWindow(e);
    EXPECT_EQ(count(parent, WM_CTLCOLOREDIT), 0);
    EXPECT_GT(count(parent, WM_CTLCOLORSTATIC), 0);
    SendMessage(e, EM_SETREADONLY, FALSE, 0);
    EXPECT_FALSE(GetWindowLong(e, GWL_STYLE) & ES_READONLY);
    SendMessage(e, EM_SETSEL, 5, 5);
    type("x");
    EXPECT_EQ(text(e), "fixedx");
    UpdateWindow(e);
    EXPECT_GT(count(parent, WM_CTLCOLOREDIT), 0);
}

TEST_F(EditTest, NumberEditsTakeDigitsOnly)
{
    HWND e = edit(ES_NUMBER | ES_AUTOHSCROLL);
    platform::WinTestClearAnswers();
    type("1a2 3");
    EXPECT_EQ(text(e), "123");
    EXPECT_EQ(platform::WinTestBeeps().size(), 2u);
}

TEST_F(EditTest, UndoSwapsWithTheStateBeforeTheLastChange)
{
    HWND e = edit(ES_AUTOHSCROLL, "base");
    EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0)) << "new text leaves nothing to undo";
    SendMessage(e, EM_SETSEL, 4, 4);
    type("x");
    EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
    EXPECT_TRUE(SendMessage(e, EM_UNDO, 0, 0));
    EXPECT_EQ(text(e), "base");
    SendMessage(e, WM_UNDO, 0, 0);
    EXPECT_EQ(text(e), "basex") << "undo of undo redoes";
    SendMessage(e, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessage(e, EM_UNDO, 0, 0));
    EXPECT_EQ(text(e), "basex");
    // A replacement that is not undoable keeps the older undo state out.
    SendMessage(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("y"));
    EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
}

TEST_F(EditTest, SetTextNotifiesAndResetsTheModifyFlag)
{
    HWND e = edit(ES_AUTOHSCROLL);
    type("a");
    clearNotifications();
    SetWindowText(e, "new");
    EXPECT_EQ(notifications(e), (Codes{EN_UPDATE, EN_CHANGE}));
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(GetWindowTextLength(e), 3);
}

TEST_F(EditTest, MultiLineEditsAnswerLineQueries)
{
    HWND e = edit(ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL, "", 200, 100);
    SetWindowText(e, "one\r\ntwo\r\nthree");
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 5);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 3, 0), -1);
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 10, 0), 5);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 6, 0), 1);
    SendMessage(e, EM_SETSEL, 1, 6); // "ne\r\nt" of "one", "two"
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, static_cast<WPARAM>(-1), 0), 1 + 2);
    char buffer[16];
    WORD size = 3;
    std::memcpy(buffer, &size, sizeof(size));
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 2, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_EQ(std::string(buffer, 3), "thr");
    // Enter is the edit's only with ES_WANTRETURN; without it the dialog's default button gets it.
    MSG enter{e, WM_KEYDOWN, VK_RETURN, 0, 0, POINT{0, 0}};
    EXPECT_EQ(SendMessage(e, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTMESSAGE, 0);
    SetWindowLong(e, GWL_STYLE, GetWindowLong(e, GWL_STYLE) | ES_WANTRETURN);
    EXPECT_EQ(SendMessage(e, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTMESSAGE,
              DLGC_WANTMESSAGE);

    // Enter breaks the line; Down keeps the column on the next line.
    SendMessage(e, EM_SETSEL, 1, 1);
    key(VK_RETURN);
    EXPECT_EQ(text(e), "o\r\nne\r\ntwo\r\nthree");
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 4);
    SendMessage(e, EM_SETSEL, 0, 0);
    key(VK_DOWN);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 1);
    // Backspace at a line's start joins the lines.
    key(VK_HOME);
    key(VK_BACK);
    EXPECT_EQ(text(e), "one\r\ntwo\r\nthree");
}

TEST_F(EditTest, MultiLineEditsWithoutAutoScrollWrapWords)
{
    HWND e = edit(ES_MULTILINE, "", 110, 200);
    SetWindowText(e, "alpha beta gamma delta");
    EXPECT_GT(SendMessage(e, EM_GETLINECOUNT, 0, 0), 1);
    // Each wrapped line starts at a word.
    for (int i = 1; i < SendMessage(e, EM_GETLINECOUNT, 0, 0); ++i) {
        LRESULT start = SendMessage(e, EM_LINEINDEX, static_cast<WPARAM>(i), 0);
        EXPECT_EQ(text(e)[static_cast<size_t>(start) - 1], ' ') << "line " << i;
    }
    EXPECT_EQ(text(e), "alpha beta gamma delta") << "wrapping does not change the text";
}

TEST_F(EditTest, ScrollingKeepsTheCaretLineVisible)
{
    HWND e = edit(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL, "", 150, 40);
    std::string many;
    for (int i = 0; i < 20; ++i)
        many += "line\r\n";
    SetWindowText(e, many.c_str());
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessage(e, EM_SETSEL, many.size(), many.size());
    SendMessage(e, EM_SCROLLCARET, 0, 0);
    LRESULT first = SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GT(first, 10);
    SendMessage(e, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessage(e, EM_LINESCROLL, 0, 3);
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
    EXPECT_EQ(GetScrollPos(e, SB_VERT), 3);
}

TEST_F(EditTest, AParentMayDestroyTheEditWhileHearingItsNotifications)
{
    for (int code : {EN_HSCROLL, EN_UPDATE, EN_CHANGE, EN_MAXTEXT}) {
        HWND e = edit(ES_AUTOHSCROLL, "", 40);
        SendMessage(e, EM_LIMITTEXT, 12, 0);
        handler() = [&](HWND h, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* r) {
            if (h != parent || msg != WM_COMMAND || HIWORD(wParam) != code)
                return false;
            DestroyWindow(reinterpret_cast<HWND>(lParam));
            *r = 0;
            return true;
        };
        type("abcdefghijklmnop");
        EXPECT_FALSE(IsWindow(e)) << "code " << code;
        handler() = nullptr;
    }
}

TEST_F(EditTest, ClicksPlaceTheCaretAndDragsSelect)
{
    HWND e = edit(ES_AUTOHSCROLL, "abcdef");
    SetFocus(parent);
    click(e, 150, 8);
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(sel(e), std::make_pair(6u, 6u));
    click(e, 0, 8);
    EXPECT_EQ(sel(e), std::make_pair(0u, 0u));
    press(e, 0, 8);
    moveTo(e, 150, 8);
    release(e, 150, 8);
    EXPECT_EQ(sel(e), std::make_pair(0u, 6u));
    LRESULT pos = SendMessage(e, EM_POSFROMCHAR, 3, 0);
    EXPECT_GT(static_cast<SHORT>(LOWORD(pos)), 1);
    EXPECT_EQ(LOWORD(SendMessage(e, EM_CHARFROMPOS, 0, MAKELPARAM(LOWORD(pos), 2))), 3);
}

} // namespace
