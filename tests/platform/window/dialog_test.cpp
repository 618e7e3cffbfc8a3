// The dialog manager on the headless backend: templates, focus rules, keyboard navigation in
// modeless and modal dialogs, default buttons, EndDialog, the control helpers and dialog units.
// The controls are small stand-ins that answer WM_GETDLGCODE like the standard ones, so that
// the dialog manager is tested on its own.
#include "wintest.h"

#include "platform/system/modules.h"
#include "platform/window/dialog.h"
#include "tests/resources/vsttest.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A button stand-in: style 0 push, 1 default push, 9 automatic radio button.
LRESULT CALLBACK fakeButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DWORD kind = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 0xF;
    switch (msg) {
    case WM_GETDLGCODE:
        if (kind == 9)
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return DLGC_BUTTON | (kind == 1 ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_SETSTYLE:
        SetWindowLong(hwnd, GWL_STYLE, (GetWindowLong(hwnd, GWL_STYLE) & ~0xF) | static_cast<LONG>(wParam & 0xF));
        return 0;
    case BM_GETCHECK: return GetWindowLongPtr(hwnd, GWLP_USERDATA);
    case BM_SETCHECK: SetWindowLongPtr(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wParam)); return 0;
    case BM_CLICK:
        if (kind == 9) {
            for (HWND c = GetWindow(GetParent(hwnd), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if ((GetWindowLong(c, GWL_STYLE) & 0xF) == 9)
                    SetWindowLongPtr(c, GWLP_USERDATA, c == hwnd);
        }
        SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), 0), reinterpret_cast<LPARAM>(hwnd));
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

std::vector<HWND>& selections()
{
    static std::vector<HWND> s;
    return s;
}

LRESULT CALLBACK fakeEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_GETDLGCODE)
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (msg == EM_SETSEL)
        selections().push_back(hwnd);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK fakeLabelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return msg == WM_GETDLGCODE ? DLGC_STATIC : DefWindowProc(hwnd, msg, wParam, lParam);
}

// Fonts the controls were given.
std::vector<std::pair<HWND, WPARAM>>& fontsSet()
{
    static std::vector<std::pair<HWND, WPARAM>> f;
    return f;
}

LRESULT CALLBACK fontRecorderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SETFONT)
        fontsSet().push_back({hwnd, wParam});
    return fakeEditProc(hwnd, msg, wParam, lParam);
}

void registerFakes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const std::pair<const char*, WNDPROC> classes[] = {{"FakeButton", fakeButtonProc},
                                                        {"FakeEdit", fontRecorderProc},
                                                        {"FakeLabel", fakeLabelProc}};
    for (const auto& c : classes) {
        WNDCLASS wc{};
        wc.lpfnWndProc = c.second;
        wc.lpszClassName = c.first;
        RegisterClass(&wc);
    }
}

// Writes classic and extended dialog templates in memory.
class TemplateWriter {
public:
    TemplateWriter(DWORD style, short x, short y, short cx, short cy, const char* caption, bool extended = false,
                   const char* face = nullptr, WORD points = 8)
        : m_extended(extended)
    {
        if (face)
            style |= DS_SETFONT;
        if (extended) {
            word(1);
            word(0xFFFF);
            dword(0);     // help id
            dword(0);     // extended style
            dword(style);
        } else {
            dword(style);
            dword(0);
        }
        m_countAt = m_words.size();
        word(0);
        for (short v : {x, y, cx, cy})
            word(static_cast<WORD>(v));
        word(0); // no menu
        word(0); // the dialog class
        text(caption);
        if (face) {
            word(points);
            if (extended) {
                word(400);
                word(0); // italic and character set bytes
            }
            text(face);
        }
    }

    TemplateWriter& item(const char* className, const char* title, WORD id, DWORD style, short x, short y, short cx,
                         short cy)
    {
        while (m_words.size() % 2)
            word(0);
        if (m_extended) {
            dword(0);
            dword(0);
            dword(style | WS_CHILD | WS_VISIBLE);
        } else {
            dword(style | WS_CHILD | WS_VISIBLE);
            dword(0);
        }
        for (short v : {x, y, cx, cy})
            word(static_cast<WORD>(v));
        if (m_extended)
            dword(id);
        else
            word(id);
        text(className);
        text(title);
        word(0);
        ++m_words[m_countAt];
        return *this;
    }

    LPCDLGTEMPLATE get() const { return reinterpret_cast<LPCDLGTEMPLATE>(m_words.data()); }

private:
    void word(WORD w) { m_words.push_back(w); }
    void dword(DWORD d)
    {
        word(LOWORD(d));
        word(HIWORD(d));
    }
    void text(const char* s)
    {
        for (; *s; ++s)
            word(static_cast<unsigned char>(*s));
        word(0);
    }

    bool m_extended;
    size_t m_countAt = 0;
    std::vector<WORD> m_words;
};

enum : WORD { kName = 100, kDisabled = 101, kNoStop = 102, kRadio1 = 110, kRadio2 = 111, kRadio3 = 112, kAfter = 120 };

// A form: label, edit, disabled edit, edit without tab stop, a radio group of three, an edit
// after the group, then OK (default) and Cancel.
TemplateWriter formTemplate(DWORD style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU)
{
    TemplateWriter t(style, 10, 10, 200, 120, "Form");
    t.item("FakeLabel", "&Name:", 0xFFFF, 0, 5, 5, 40, 8)
        .item("FakeEdit", "", kName, WS_TABSTOP, 50, 5, 100, 12)
        .item("FakeEdit", "", kDisabled, WS_TABSTOP | WS_DISABLED, 50, 20, 100, 12)
        .item("FakeEdit", "", kNoStop, 0, 50, 35, 100, 12)
        .item("FakeButton", "&One", kRadio1, 9 | WS_GROUP | WS_TABSTOP, 5, 50, 50, 10)
        .item("FakeButton", "&Two", kRadio2, 9, 5, 62, 50, 10)
        .item("FakeButton", "T&hree", kRadio3, 9, 5, 74, 50, 10)
        .item("FakeEdit", "", kAfter, WS_TABSTOP | WS_GROUP, 60, 74, 50, 12)
        .item("FakeButton", "OK", IDOK, 1 | WS_TABSTOP | WS_GROUP, 100, 100, 40, 14)
        .item("FakeButton", "Cancel", IDCANCEL, WS_TABSTOP, 150, 100, 40, 14);
    return t;
}

struct DialogLog {
    std::vector<UINT> messages;
    std::vector<WORD> commands;
    WPARAM initFocus = 0;
    LPARAM initParam = 0;
    INT_PTR initAnswer = TRUE;
    int initFocusTo = 0; // a control the procedure gives the focus to itself
    HWND focusAtOk = nullptr;
};

DialogLog& dlog()
{
    static DialogLog l;
    return l;
}

INT_PTR CALLBACK formProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    dlog().messages.push_back(msg);
    switch (msg) {
    case WM_INITDIALOG:
        dlog().initFocus = wParam;
        dlog().initParam = lParam;
        if (dlog().initFocusTo)
            SetFocus(GetDlgItem(dlg, dlog().initFocusTo));
        return dlog().initAnswer;
    case WM_COMMAND:
        dlog().commands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == IDOK) {
            dlog().focusAtOk = GetFocus();
            EndDialog(dlg, 1000 + GetDlgCtrlID(GetFocus()));
        } else if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
        }
        return TRUE;
    default: return FALSE;
    }
}

class DialogTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        registerFakes();
        dlog() = DialogLog();
        selections().clear();
        fontsSet().clear();
    }

    // Presses a key (with Shift or Alt held when asked) and pumps through IsDialogMessage.
    void press(HWND dlg, int vk, int modifier = 0)
    {
        if (modifier)
            platform::WinInjectKey(modifier, true);
        platform::WinInjectKey(vk, true);
        platform::WinInjectKey(vk, false);
        if (modifier)
            platform::WinInjectKey(modifier, false);
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessage(dlg, &m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
    }

    static int focusId() { return GetDlgCtrlID(GetFocus()); }
};

TEST_F(DialogTest, AModelessDialogGetsItsControlsInTemplateOrderAndFocusOnTheFirstTabStop)
{
    TemplateWriter t = formTemplate(WS_POPUP | WS_CAPTION | WS_VISIBLE);
    HWND dlg = CreateDialogIndirectParam(nullptr, t.get(), nullptr, formProc, 77);
    ASSERT_NE(dlg, nullptr);
    char cls[16];
    GetClassName(dlg, cls, sizeof(cls));
    EXPECT_STREQ(cls, "#32770");
    EXPECT_TRUE(IsWindowVisible(dlg));
    std::vector<int> order;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        order.push_back(GetDlgCtrlID(c));
    EXPECT_EQ(order, (std::vector<int>{0xFFFF, kName, kDisabled, kNoStop, kRadio1, kRadio2, kRadio3, kAfter, IDOK,
                                       IDCANCEL}));
    EXPECT_EQ(dlog().initFocus, reinterpret_cast<WPARAM>(GetDlgItem(dlg, kName)));
    EXPECT_EQ(dlog().initParam, 77);
    EXPECT_EQ(focusId(), kName);
    // The edit's text was selected as it took the focus.
    ASSERT_FALSE(selections().empty());
    EXPECT_EQ(selections().back(), GetDlgItem(dlg, kName));
    EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    DestroyWindow(dlg);
}

TEST_F(DialogTest, WmInitDialogAnsweringFalseKeepsTheFocusTheProcedureChose)
{
    dlog().initAnswer = FALSE;
    dlog().initFocusTo = kAfter;
    TemplateWriter t = formTemplate(WS_POPUP | WS_VISIBLE);
    HWND dlg = CreateDialogIndirectParam(nullptr, t.get(), nullptr, formProc, 0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(focusId(), kAfter);
    DestroyWindow(dlg);
}

TEST_F(DialogTest, TabAndArrowsMoveByTabStopsAndGroups)
{
    TemplateWriter t = formTemplate(WS_POPUP | WS_VISIBLE);
    HWND dlg = CreateDialogIndirectParam(nullptr, t.get(), nullptr, formProc, 0);
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(focusId(), kName);
    // Tab skips the disabled edit and the one without WS_TABSTOP, then walks on and wraps.
    struct Step {
        int vk;
        int modifier;
        int focus;
    };
    const Step steps[] = {
        {VK_TAB, 0, kRadio1},       {VK_DOWN, 0, kRadio2},    {VK_DOWN, 0, kRadio3},
        {VK_DOWN, 0, kRadio1},      // arrows wrap within the group
        {VK_UP, 0, kRadio3},        {VK_TAB, 0, kAfter},      {VK_TAB, 0, IDOK},
        {VK_TAB, 0, IDCANCEL},      {VK_TAB, 0, kName},       {VK_TAB, VK_SHIFT, IDCANCEL},
        {VK_TAB, VK_SHIFT, IDOK},
    };
    for (const Step& s : steps) {
        press(dlg, s.vk, s.modifier);
        EXPECT_EQ(focusId(), s.focus) << "key " << s.vk << " towards " << s.focus;
    }
    // Arrows onto a radio button select it.
    EXPECT_EQ(IsDlgButtonChecked(dlg, kRadio3), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kRadio1), 0u);
    DestroyWindow(dlg);
}

enum : WORD { kChoice1 = 130, kChoice2 = 131, kChoice3 = 132, kChoiceAfter = 133 };

INT_PTR CALLBACK choiceProc(HWND dlg, UINT msg, WPARAM, LPARAM)
{
    if (msg != WM_INITDIALOG)
        return FALSE;
    CheckRadioButton(dlg, kChoice1, kChoice3, kChoice2);
    return TRUE;
}

TEST_F(DialogTest, TheFocusEntersARadioGroupAtItsCheckedButtonWithoutMovingTheCheck)
{
    // Standard automatic radio buttons, which check themselves when they take the focus; the
    // procedure checks the second one.
    TemplateWriter t(WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, "Choice");
    t.item("Button", "&One", kChoice1, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5, 5, 50, 10)
        .item("Button", "&Two", kChoice2, BS_AUTORADIOBUTTON, 5, 17, 50, 10)
        .item("Button", "T&hree", kChoice3, BS_AUTORADIOBUTTON, 5, 29, 50, 10)
        .item("FakeEdit", "", kChoiceAfter, WS_TABSTOP | WS_GROUP, 60, 5, 50, 12);
    HWND dlg = CreateDialogIndirectParam(nullptr, t.get(), nullptr, choiceProc, 0);
    ASSERT_NE(dlg, nullptr);
    struct Step {
        int vk; // 0: as the dialog opened
        int modifier;
        int focus;
        int checked;
    };
    const Step steps[] = {
        {0, 0, kChoice2, kChoice2},
        {VK_TAB, 0, kChoiceAfter, kChoice2},
        {VK_TAB, 0, kChoice2, kChoice2}, // Tab wraps into the group at the checked button
        {VK_TAB, VK_SHIFT, kChoiceAfter, kChoice2},
        {VK_TAB, VK_SHIFT, kChoice2, kChoice2},
        {VK_UP, 0, kChoice1, kChoice1}, // the arrows still move the check
        {VK_TAB, 0, kChoiceAfter, kChoice1},
        {VK_TAB, 0, kChoice1, kChoice1},
    };
    for (const Step& s : steps) {
        if (s.vk)
            press(dlg, s.vk, s.modifier);
        EXPECT_EQ(focusId(), s.focus) << "key " << s.vk << " towards " << s.focus;
        for (int id : {kChoice1, kChoice2, kChoice3})
            EXPECT_EQ(IsDlgButtonChecked(dlg, id), id == s.checked ? 1u : 0u) << "key " << s.vk << ", button " << id;
    }
    DestroyWindow(dlg);
}

TEST_F(DialogTest, TabEntersAChildDialogWithDsControl)
{
    TemplateWriter outer(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, "Outer");
    outer.item("FakeEdit", "", 1, WS_TABSTOP, 5, 5, 50, 12).item("FakeEdit", "", 2, WS_TABSTOP, 5, 80, 50, 12);
    TemplateWriter inner(WS_CHILD | WS_VISIBLE | DS_CONTROL, 0, 20, 200, 50, "");
    inner.item("FakeEdit", "", 11, WS_TABSTOP, 5, 5, 50, 12).item("FakeEdit", "", 12, WS_TABSTOP, 5, 20, 50, 12);
    HWND dlg = CreateDialogIndirectParam(nullptr, outer.get(), nullptr, formProc, 0);
    ASSERT_NE(dlg, nullptr);
    HWND page = CreateDialogIndirectParam(nullptr, inner.get(), dlg, formProc, 0);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(GetWindowLong(page, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    // The page came last, so it is last in the tab order: 1, 2, then the page's 11 and 12.
    SendMessage(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, 1)), TRUE);
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        press(dlg, VK_TAB);
        order.push_back(focusId());
    }
    EXPECT_EQ(order, (std::vector<int>{2, 11, 12, 1}));
    DestroyWindow(dlg);
}

TEST_F(DialogTest, TheFocusedPushButtonWearsTheDefaultLook)
{
    TemplateWriter t = formTemplate(WS_POPUP | WS_VISIBLE);
    HWND dlg = CreateDialogIndirectParam(nullptr, t.get(), nullptr, formProc, 0);
    HWND ok = GetDlgItem(dlg, IDOK), cancel = GetDlgItem(dlg, IDCANCEL);
    SendMessage(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(cancel), TRUE);
    EXPECT_EQ(GetWindowLong(cancel, GWL_STYLE) & 0xF, 1);
    EXPECT_EQ(GetWindowLong(ok, GWL_STYLE) & 0xF, 0);
    SendMessage(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, kName)), TRUE);
    EXPECT_EQ(GetWindowLong(cancel, GWL_STYLE) & 0xF, 0);
    EXPECT_EQ(GetWindowLong(ok, GWL_STYLE) & 0xF, 1);
    // DM_SETDEFID moves the default.
    SendMessage(dlg, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
    EXPECT_EQ(GetWindowLong(cancel, GWL_STYLE) & 0xF, 1);
    EXPECT_EQ(GetWindowLong(ok, GWL_STYLE) & 0xF, 0);
    DestroyWindow(dlg);
}

TEST_F(DialogTest, MnemonicsFocusTheControlAfterALabelAndClickButtons)
{
    TemplateWriter t = formTemplate(WS_POPUP | WS_VISIBLE);
    HWND dlg = CreateDialogIndirectParam(nullptr, t.get(), nullptr, formProc, 0);
    SendMessage(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, IDOK)), TRUE);
    press(dlg, 'N', VK_MENU); // the label "&Name:" hands the focus to the edit after it
    EXPECT_EQ(focusId(), kName);
    press(dlg, 'H', VK_MENU);
    EXPECT_EQ(focusId(), kRadio3);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kRadio3), 1u);
    // In an edit (DLGC_WANTCHARS) a plain letter is typed, not a mnemonic.
    SendMessage(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, kName)), TRUE);
    press(dlg, 'T');
    EXPECT_EQ(focusId(), kName);
    // A control that wants every key (a number box's edit) still leaves Alt+letter to the dialog.
    static WNDPROC s_editProc;
    HWND name = GetDlgItem(dlg, kName);
    s_editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
        name, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_GETDLGCODE)
                return DLGC_WANTMESSAGE | DLGC_WANTCHARS;
            return CallWindowProc(s_editProc, h, m, w, l);
        })));
    SendDlgItemMessage(dlg, kRadio3, BM_SETCHECK, BST_UNCHECKED, 0);
    press(dlg, 'H', VK_MENU);
    EXPECT_EQ(focusId(), kRadio3);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kRadio3), 1u);
    SetWindowLongPtr(name, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_editProc));
    DestroyWindow(dlg);
}

TEST_F(DialogTest, AModalDialogRunsOnInjectedKeysAndReturnsTheEndDialogValue)
{
    HWND owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    static HWND s_owner;
    static bool s_ownerDisabled;
    s_owner = owner;
    s_ownerDisabled = false;
    HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, [](int code, WPARAM, LPARAM) -> LRESULT {
        if (code == MSGF_DIALOGBOX)
            s_ownerDisabled = !IsWindowEnabled(s_owner);
        return 0;
    }, nullptr, GetCurrentThreadId());
    TemplateWriter t = formTemplate();
    struct Case {
        std::vector<int> keys;
        INT_PTR result;
        WORD command;
        const char* what;
    };
    const Case cases[] = {
        {{VK_TAB, VK_RETURN}, 1000 + kRadio1, IDOK, "Enter presses the default button"},
        {{VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_RETURN}, IDCANCEL, IDCANCEL, "Enter presses a focused push button"},
        {{VK_ESCAPE}, IDCANCEL, IDCANCEL, "Escape cancels"},
    };
    for (const Case& c : cases) {
        s_ownerDisabled = false;
        for (int vk : c.keys) {
            platform::WinInjectKey(vk, true);
            platform::WinInjectKey(vk, false);
        }
        EXPECT_EQ(DialogBoxIndirectParam(nullptr, t.get(), owner, formProc, 0), c.result) << c.what;
        ASSERT_FALSE(dlog().commands.empty());
        EXPECT_EQ(dlog().commands.back(), c.command) << c.what;
        EXPECT_TRUE(s_ownerDisabled) << c.what;
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(FindWindow("#32770", nullptr), nullptr);
    }
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(DialogTest, EndDialogInWmInitDialogEndsBeforeTheLoopAndTestAnswersSkipTheDialog)
{
    HWND owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    TemplateWriter t = formTemplate();
    auto endAtOnce = [](HWND dlg, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        if (msg == WM_INITDIALOG)
            EndDialog(dlg, 4242);
        return FALSE;
    };
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, t.get(), owner, endAtOnce, 0), 4242);
    EXPECT_TRUE(IsWindowEnabled(owner));

    // A registered answer for a template id returns at once.
    platform::WinTestAnswerDialog(IDD_TEST_DIALOG, 31);
    EXPECT_EQ(DialogBoxParam(LoadLibrary("VstTest"), MAKEINTRESOURCE(IDD_TEST_DIALOG), owner, formProc, 0), 31);
    EXPECT_TRUE(dlog().messages.empty());
}

TEST_F(DialogTest, CreationFailsCleanlyForUnknownClassesAndMissingTemplates)
{
    HWND owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    TemplateWriter t(WS_POPUP, 0, 0, 100, 50, "Broken");
    t.item("FakeEdit", "", 1, WS_TABSTOP, 0, 0, 10, 10).item("NoSuchClass", "", 2, 0, 0, 0, 10, 10);
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, t.get(), owner, formProc, 0), -1);
    EXPECT_EQ(FindWindow("#32770", nullptr), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // DS_NOFAILCREATE goes on without the control.
    TemplateWriter tolerant(WS_POPUP | DS_NOFAILCREATE, 0, 0, 100, 50, "Tolerant");
    tolerant.item("FakeEdit", "", 1, WS_TABSTOP, 0, 0, 10, 10).item("NoSuchClass", "", 2, 0, 0, 0, 10, 10);
    HWND dlg = CreateDialogIndirectParam(nullptr, tolerant.get(), owner, formProc, 0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_NE(GetDlgItem(dlg, 1), nullptr);
    EXPECT_EQ(GetDlgItem(dlg, 2), nullptr);
    DestroyWindow(dlg);
    HMODULE lib = LoadLibrary("VstTest");
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(DialogBoxParam(lib, MAKEINTRESOURCE(9999), owner, formProc, 0), -1);
    EXPECT_EQ(CreateDialogParam(lib, MAKEINTRESOURCE(9999), owner, formProc, 0), nullptr);
    EXPECT_FALSE(EndDialog(owner, 1)); // not a dialog
    HWND gone = create(WS_POPUP, 0, 0, 10, 10);
    DestroyWindow(gone);
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, tolerant.get(), gone, formProc, 0), 0);
}

// The dialog class is there from the start, as the standard controls are: a window of it can be
// made by name before any dialog was built. Checked in a fresh process, where none has been.
TEST_F(DialogTest, TheDialogClassExistsBeforeTheFirstDialog)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HWND dialog = CreateWindowEx(0, "#32770", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
            std::exit(dialog != nullptr && GetWindowLongPtr(dialog, DWLP_DLGPROC) == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DialogTest, TheTemplateFontSetsTheUnitsAndGoesToEveryControl)
{
    TemplateWriter plain(WS_POPUP, 0, 0, 100, 50, "Plain");
    plain.item("FakeEdit", "", 1, 0, 4, 8, 40, 16);
    TemplateWriter big(WS_POPUP, 0, 0, 100, 50, "Big", true, "Liberation Sans", 20);
    big.item("FakeEdit", "", 1, 0, 4, 8, 40, 16);
    HWND a = CreateDialogIndirectParam(nullptr, plain.get(), nullptr, formProc, 0);
    HWND b = CreateDialogIndirectParam(nullptr, big.get(), nullptr, formProc, 0);
    ASSERT_TRUE(a && b);
    // Without DS_SETFONT the system font's units apply and no WM_SETFONT is sent.
    RECT ra{4, 8, 44, 24};
    ASSERT_TRUE(MapDialogRect(a, &ra));
    LONG units = GetDialogBaseUnits();
    EXPECT_EQ(ra.left, MulDiv(4, LOWORD(units), 4));
    EXPECT_EQ(ra.bottom, MulDiv(24, HIWORD(units), 8));
    HWND editB = GetDlgItem(b, 1);
    ASSERT_EQ(fontsSet().size(), 1u);
    EXPECT_EQ(fontsSet()[0].first, editB);
    EXPECT_EQ(fontsSet()[0].second, static_cast<WPARAM>(SendMessage(b, WM_GETFONT, 0, 0)));
    // A bigger font makes bigger units, and the control sits where MapDialogRect says.
    RECT rb{4, 8, 44, 24};
    MapDialogRect(b, &rb);
    EXPECT_GT(rb.right - rb.left, ra.right - ra.left);
    EXPECT_GT(rb.bottom - rb.top, ra.bottom - ra.top);
    RECT placed;
    GetWindowRect(editB, &placed);
    MapWindowPoints(nullptr, b, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, rb.left);
    EXPECT_EQ(placed.top, rb.top);
    EXPECT_FALSE(MapDialogRect(GetDlgItem(b, 1), &rb));
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST_F(DialogTest, TheBackgroundIsTheBrushOfWmCtlColorDlg)
{
    static HBRUSH s_brush;
    s_brush = CreateSolidBrush(RGB(200, 0, 0));
    auto proc = [](HWND, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        return msg == WM_CTLCOLORDLG ? reinterpret_cast<INT_PTR>(s_brush) : FALSE;
    };
    TemplateWriter t(WS_POPUP | WS_VISIBLE, 0, 0, 80, 40, "");
    HWND coloured = CreateDialogIndirectParam(nullptr, t.get(), nullptr, proc, 0);
    HWND plain = CreateDialogIndirectParam(nullptr, t.get(), nullptr, formProc, 0);
    ASSERT_TRUE(coloured && plain);
    SetWindowPos(plain, nullptr, 200, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    platform::WinPumpMessages();
    POINT a{5, 5}, b{5, 5};
    ClientToScreen(coloured, &a);
    ClientToScreen(plain, &b);
    EXPECT_EQ(screenPixel(a.x, a.y), RGB(200, 0, 0));
    EXPECT_EQ(screenPixel(b.x, b.y), GetSysColor(COLOR_BTNFACE));
    DestroyWindow(coloured);
    DestroyWindow(plain);
    DeleteObject(s_brush);
}

TEST_F(DialogTest, DsCenterCentresOnTheOwnerAndDmRepositionKeepsTheDialogOnTheScreen)
{
    HWND owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500, 400);
    TemplateWriter t(WS_POPUP | WS_CAPTION | DS_CENTER, 0, 0, 80, 40, "Centred");
    HWND dlg = CreateDialogIndirectParam(nullptr, t.get(), owner, formProc, 0);
    RECT o, d;
    GetWindowRect(owner, &o);
    GetWindowRect(dlg, &d);
    EXPECT_LE(std::abs((o.left + o.right) / 2 - (d.left + d.right) / 2), 1);
    EXPECT_LE(std::abs((o.top + o.bottom) / 2 - (d.top + d.bottom) / 2), 1);
    EXPECT_EQ(GetWindow(dlg, GW_OWNER), owner);
    // DM_REPOSITION brings a dialog moved partly off the screen back onto it.
    SetWindowPos(dlg, nullptr, GetSystemMetrics(SM_CXSCREEN) - 10, -20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessage(dlg, DM_REPOSITION, 0, 0);
    RECT moved;
    GetWindowRect(dlg, &moved);
    EXPECT_EQ(moved.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(moved.top, 0);
    DestroyWindow(dlg);
}

TEST_F(DialogTest, ItemHelpersReadAndWriteByIdAndDwlMsgResultCarriesAnswers)
{
    TemplateWriter t = formTemplate(WS_POPUP);
    auto proc = [](HWND dlg, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        if (msg == WM_USER + 50) {
            SetWindowLongPtr(dlg, DWLP_MSGRESULT, 1234);
            return TRUE;
        }
        return msg == WM_INITDIALOG;
    };
    HWND dlg = CreateDialogIndirectParam(nullptr, t.get(), nullptr, proc, 0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(SendMessage(dlg, WM_USER + 50, 0, 0), 1234);

    struct IntCase {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL ok;
    };
    const IntCase ints[] = {
        {"42", FALSE, 42, TRUE},          {"  -17 ", TRUE, static_cast<UINT>(-17), TRUE},
        {"-17", FALSE, 0, FALSE},         {"4294967295", FALSE, 4294967295u, TRUE},
        {"4294967296", FALSE, 0, FALSE},  {"2147483648", TRUE, 0, FALSE},
        {"-2147483648", TRUE, 0x80000000u, TRUE}, {"12a", FALSE, 0, FALSE},
        {"", FALSE, 0, FALSE},
    };
    for (const IntCase& c : ints) {
        SetDlgItemText(dlg, kName, c.text);
        BOOL ok = -1;
        EXPECT_EQ(GetDlgItemInt(dlg, kName, &ok, c.isSigned), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    SetDlgItemInt(dlg, kName, static_cast<UINT>(-5), TRUE);
    char buffer[8];
    EXPECT_EQ(GetDlgItemText(dlg, kName, buffer, sizeof(buffer)), 2u);
    EXPECT_STREQ(buffer, "-5");
    EXPECT_EQ(GetDlgItemText(dlg, 999, buffer, sizeof(buffer)), 0u);
    EXPECT_STREQ(buffer, "");

    CheckRadioButton(dlg, kRadio1, kRadio3, kRadio2);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kRadio1), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kRadio2), 1u);
    CheckDlgButton(dlg, kRadio3, 2);
    EXPECT_EQ(SendDlgItemMessage(dlg, kRadio3, BM_GETCHECK, 0, 0), 2);
    EXPECT_FALSE(CheckDlgButton(dlg, 999, 1));
    DestroyWindow(dlg);
}

} // namespace
