// Edits and the clipboard: cut, copy and paste by message and by Ctrl+X, Ctrl+C and Ctrl+V,
// with the single-line, limit, read-only and password rules and undo.
#include "control_test.h"

#include "platform/system/globalmem.h"
#include "platform/window/clipboard.h"

#include <cstring>

namespace {

using Codes = std::vector<int>;

class EditClipboardTest : public ControlTest {
protected:
    // The clipboard outlives the test: what a test left on it would still be held at exit.
    void TearDown() override
    {
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        ControlTest::TearDown();
    }
    HWND edit(DWORD style, const char* initial = "")
    {
        HWND e = control("EDIT", initial, style | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 300, 80, 100);
        SetFocus(e);
        platform::WinPumpMessages();
        clearNotifications();
        return e;
    }
    static void putText(const char* text, HWND owner = nullptr)
    {
        size_t n = std::strlen(text) + 1;
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
        std::memcpy(GlobalLock(h), text, n);
        GlobalUnlock(h);
        ASSERT_TRUE(OpenClipboard(owner));
        EmptyClipboard();
        SetClipboardData(CF_TEXT, h);
        CloseClipboard();
    }
    static std::string clipboardText()
    {
        if (!OpenClipboard(nullptr))
            return "<busy>";
        std::string s = "<none>";
        if (HANDLE h = GetClipboardData(CF_TEXT)) {
            s = static_cast<const char*>(GlobalLock(h));
            GlobalUnlock(h);
        }
        CloseClipboard();
        return s;
    }
    static void select(HWND e, int start, int end) { SendMessage(e, EM_SETSEL, start, end); }
};

TEST_F(EditClipboardTest, CopyPutsTheSelectionOnTheClipboardAndLeavesTheText)
{
    HWND e = edit(0, "hello world");
    putText("old");
    select(e, 6, 11);
    SendMessage(e, WM_COPY, 0, 0);
    EXPECT_EQ(clipboardText(), "world");
    EXPECT_EQ(GetClipboardOwner(), e);
    EXPECT_EQ(text(e), "hello world");
    EXPECT_TRUE(notifications(e).empty());

    // An empty selection copies nothing.
    select(e, 2, 2);
    SendMessage(e, WM_COPY, 0, 0);
    EXPECT_EQ(clipboardText(), "world");

    select(e, 0, 5);
    key('C', false, true);
    EXPECT_EQ(clipboardText(), "hello");
}

TEST_F(EditClipboardTest, CutRemovesTheSelectionAndUndoBringsItBack)
{
    HWND e = edit(0, "hello world");
    select(e, 5, 11);
    SendMessage(e, WM_CUT, 0, 0);
    EXPECT_EQ(clipboardText(), " world");
    EXPECT_EQ(text(e), "hello");
    EXPECT_EQ(notifications(e), (Codes{EN_UPDATE, EN_CHANGE}));
    EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
    SendMessage(e, WM_UNDO, 0, 0);
    EXPECT_EQ(text(e), "hello world");

    select(e, 0, 6);
    key('X', false, true);
    EXPECT_EQ(text(e), "world");
    EXPECT_EQ(clipboardText(), "hello ");
}

TEST_F(EditClipboardTest, PasteReplacesTheSelectionUndoably)
{
    HWND e = edit(0, "one two");
    putText("three");
    select(e, 4, 7);
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(text(e), "one three");
    EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELRESULT(9, 9));
    EXPECT_EQ(notifications(e), (Codes{EN_UPDATE, EN_CHANGE}));
    SendMessage(e, EM_UNDO, 0, 0);
    EXPECT_EQ(text(e), "one two");

    key(VK_END);
    key('V', false, true);
    EXPECT_EQ(text(e), "one twothree");
    // The clipboard keeps its text.
    EXPECT_EQ(clipboardText(), "three");
}

struct PasteCase {
    const char* name;
    DWORD style;
    int limit; // 0: the default
    const char* clip;
    const char* expected;
    bool maxText;
};

TEST_F(EditClipboardTest, PasteFollowsTheStyleAndTheLimit)
{
    const PasteCase cases[] = {
        {"single line stops at the line break", 0, 0, "first\r\nsecond", "abfirst", false},
        {"single line stops at a bare newline", 0, 0, "first\nsecond", "abfirst", false},
        {"multi-line keeps the lines", ES_MULTILINE, 0, "first\r\nsecond", "abfirst\r\nsecond", false},
        {"limit cuts the text", 0, 5, "first", "abfir", true},
        {"read-only ignores it", ES_READONLY, 0, "first", "ab", false},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND e = edit(c.style, "ab");
        if (c.limit)
            SendMessage(e, EM_LIMITTEXT, c.limit, 0);
        putText(c.clip);
        select(e, 2, 2);
        SendMessage(e, WM_PASTE, 0, 0);
        EXPECT_EQ(text(e), c.expected);
        Codes codes = notifications(e);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), c.maxText ? 1 : 0);
        DestroyWindow(e);
    }
}

TEST_F(EditClipboardTest, ReadOnlyAndPasswordEditsKeepTheirText)
{
    HWND readOnly = edit(ES_READONLY, "fixed");
    putText("old");
    select(readOnly, 0, 5);
    SendMessage(readOnly, WM_CUT, 0, 0);
    EXPECT_EQ(text(readOnly), "fixed");
    EXPECT_EQ(clipboardText(), "fixed"); // copied, not removed

    HWND password = edit(ES_PASSWORD, "secret");
    putText("old");
    select(password, 0, 6);
    SendMessage(password, WM_COPY, 0, 0);
    SendMessage(password, WM_CUT, 0, 0);
    EXPECT_EQ(clipboardText(), "old");
    EXPECT_EQ(text(password), "secret");
}

TEST_F(EditClipboardTest, PasteWithoutTextChangesNothing)
{
    HWND e = edit(0, "abc");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    select(e, 0, 3);
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(text(e), "abc");
    EXPECT_TRUE(notifications(e).empty());
    // Nor while another window holds the clipboard open.
    putText("xyz");
    ASSERT_TRUE(OpenClipboard(parent));
    SendMessage(e, WM_PASTE, 0, 0);
    CloseClipboard();
    EXPECT_EQ(text(e), "abc");
}

TEST_F(EditClipboardTest, PasteAsksTheOwnerForPromisedText)
{
    HWND e = edit(0);
    handler() = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
        if (hwnd != parent || msg != WM_RENDERFORMAT)
            return false;
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 6);
        std::memcpy(GlobalLock(h), "later", 6);
        GlobalUnlock(h);
        SetClipboardData(static_cast<UINT>(wParam), h);
        *result = 0;
        return true;
    };
    ASSERT_TRUE(OpenClipboard(parent));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, nullptr);
    CloseClipboard();
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(text(e), "later");
    handler() = nullptr;
}

} // namespace
