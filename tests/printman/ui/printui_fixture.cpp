#include "tests/printman/ui/printui_fixture.h"

#include "controls/nbx.h"
#include "printman/printrun.h"
#include "printman/psoutput.h"
#include "foundation/res.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "platform/gdi/print.h"
#include "platform/system/resource.h"
#include "platform/window/commctrl.h"
#include "platform/window/commdlg.h"
#include "platform/window/display.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace printui {

namespace {

std::deque<std::function<void(HWND)>> g_steps;

LRESULT CALLBACK ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
        HWND dialog = reinterpret_cast<HWND>(lParam);
        if (g_steps.empty()) {
            ADD_FAILURE() << "a dialog waits with no step for it";
            PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            return 0;
        }
        auto step = std::move(g_steps.front());
        g_steps.pop_front();
        step(dialog);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// One control of a dialog template.
struct TemplateItem {
    int id;
    RECT rect; // dialog units
    std::string className;
};

const BYTE* skipText(const BYTE* at, std::string* text = nullptr)
{
    const auto* word = reinterpret_cast<const WORD*>(at);
    if (*word == 0xFFFF) {
        if (text)
            *text = "#" + std::to_string(word[1]);
        return at + 4;
    }
    std::string value;
    while (*word) {
        value.push_back(static_cast<char>(*word));
        ++word;
    }
    if (text)
        *text = value;
    return reinterpret_cast<const BYTE*>(word + 1);
}

const BYTE* alignTo(const BYTE* start, const BYTE* at, size_t to)
{
    size_t offset = static_cast<size_t>(at - start);
    return start + (offset + to - 1) / to * to;
}

std::vector<TemplateItem> templateItems(UINT templateId)
{
    std::vector<TemplateItem> items;
    HINSTANCE module = ResGetResourceInstance();
    HRSRC found = FindResource(module, MAKEINTRESOURCE(templateId), RT_DIALOG);
    if (!found)
        return items;
    const auto* start = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    const auto* head = reinterpret_cast<const DLGTEMPLATE*>(start);
    const BYTE* at = start + sizeof(DLGTEMPLATE);
    at = skipText(at);
    at = skipText(at);
    at = skipText(at);
    if (head->style & DS_SETFONT) {
        at += 2;
        at = skipText(at);
    }
    for (int i = 0; i < head->cdit; ++i) {
        at = alignTo(start, at, 4);
        const auto* item = reinterpret_cast<const DLGITEMTEMPLATE*>(at);
        TemplateItem entry{static_cast<short>(item->id), {item->x, item->y, item->x + item->cx, item->y + item->cy}, {}};
        at += sizeof(DLGITEMTEMPLATE);
        at = skipText(at, &entry.className);
        at = skipText(at);
        WORD extra = *reinterpret_cast<const WORD*>(at);
        at += 2 + extra;
        items.push_back(entry);
    }
    return items;
}

RECT childRect(HWND dialog, HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ScreenToClient(dialog, &corners[0]);
    ScreenToClient(dialog, &corners[1]);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

bool isCombo(const std::string& className)
{
    return className == "#133" || className == "ComboBox";
}

} // namespace

void PrintUiTest::SetUp()
{
    DriveTest::SetUp();
    platform::PrinterSetCupsEnabled(false);
    ASSERT_TRUE(m_configuration.IsReady());
    ASSERT_TRUE(NbxRegisterClass());
    platform::WinTestClearAnswers();
    // A question nobody expected (the paper's orientation) is answered No.
    platform::WinTestAnswerMessageBox(nullptr, IDNO);
    g_steps.clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = ownerProc;
    wc.lpszClassName = "PrintUiTestOwner";
    RegisterClass(&wc);
    m_owner = CreateWindowEx(0, "PrintUiTestOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(m_owner);
    m_request = PrnRequestCreate();
    ASSERT_NE(m_request, nullptr);
    m_request->Owner = m_owner;
    m_request->UseDialog = 1;
    m_request->Title = m_title;
    m_request->DocName = m_docName;
    m_request->OutputDir = m_outputDir;
    m_request->OutputFile = m_outputFile;
    m_request->ClientKind = 255;
    // Separations offered, styles row and Options shown.
    m_request->DialogOptions = 0x2B;
    m_request->PageCount = 10;
    m_request->FirstPage = 1;
    m_request->LastPage = 10;
    m_request->CurrentPage = 3;
    m_request->PageRect = WorldRect{-1270000, 952500, 1270000, -952500};
}

void PrintUiTest::TearDown()
{
    EXPECT_TRUE(g_steps.empty()) << "steps left for dialogs that never came";
    g_steps.clear();
    if (m_request) {
        m_request->Title = m_request->DocName = m_request->OutputDir = m_request->OutputFile = nullptr;
        PrnRequestFree(m_request);
    }
    DestroyWindow(m_owner);
    NbxUnregisterClass();
    platform::WinTestClearAnswers();
    platform::PrinterSetCupsEnabled(true);
    DriveTest::TearDown();
}

PSPlateList* PrintUiTest::StartWithPlates(DWORD printed, int spots)
{
    PrintJobBlock* job = m_request->Job;
    PrnRequestToJob(job, m_request);
    if (!PrnEngineStart(job) || !PrnPsOf(job))
        return nullptr;
    PSPlateList& plates = PrnPsOf(job)->Colors;
    plates.count = static_cast<DWORD>(4 + spots);
    for (DWORD i = 0; i < plates.count; ++i) {
        PSPlateEntry& plate = plates.entries[i];
        plate.flags = (printed >> i) & 1 ? PSPlatePrinted : 0;
        plate.color.model = i < 4 ? ClrModelCMYK : ClrModelSpot;
        if (i < 4)
            plate.color.comp[i] = 100;
    }
    return &plates;
}

void PrintUiTest::Then(std::function<void(HWND)> step)
{
    g_steps.push_back(std::move(step));
}

void PrintUiTest::ThenFirst(std::function<void(HWND)> step)
{
    g_steps.push_front(std::move(step));
}

int PrintUiTest::ShowPrintDialog()
{
    return PrnShowPrintDialog(m_request);
}

void PrintUiTest::PressOk(HWND dialog)
{
    PostMessage(dialog, WM_COMMAND, IDOK, 0);
}

void PrintUiTest::PressCancel(HWND dialog)
{
    PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
}

void PrintUiTest::TypeFileName(HWND dialog, const char* name)
{
    SendDlgItemMessage(dialog, IDC_FILE_NAME, EM_SETSEL, 0, -1);
    for (const char* c = name; *c; ++c)
        platform::WinInjectChar(static_cast<unsigned char>(*c));
    platform::WinInjectKey(VK_RETURN, true);
    platform::WinInjectKey(VK_RETURN, false);
}

void PrintUiTest::Click(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    ASSERT_TRUE(button) << id;
    SendMessage(button, BM_CLICK, 0, 0);
}

void PrintUiTest::Choose(HWND dialog, int id, int index)
{
    HWND combo = GetDlgItem(dialog, id);
    ASSERT_TRUE(combo) << id;
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
}

void PrintUiTest::Type(HWND dialog, int id, const char* text)
{
    HWND edit = GetDlgItem(dialog, id);
    ASSERT_TRUE(edit) << id;
    SetWindowText(edit, text);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(edit));
}

void PrintUiTest::SelectTab(HWND options, int position)
{
    HWND tabs = GetDlgItem(options, 5069);
    ASSERT_TRUE(tabs);
    SendMessage(tabs, TCM_SETCURSEL, static_cast<WPARAM>(position), 0);
    NMHDR header{tabs, 5069, TCN_SELCHANGE};
    SendMessage(options, WM_NOTIFY, 5069, reinterpret_cast<LPARAM>(&header));
}

bool PrintUiTest::Enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

bool PrintUiTest::Visible(HWND dialog, int id)
{
    return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE;
}

bool PrintUiTest::Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

RECT PrintUiTest::ChildRect(HWND dialog, HWND child)
{
    return childRect(dialog, child);
}

void PrintUiTest::ExpectTemplateLayout(HWND dialog, UINT templateId, const char* name, std::vector<int> moved, int dy)
{
    std::vector<TemplateItem> items = templateItems(templateId);
    ASSERT_FALSE(items.empty()) << templateId;
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HDC screen = GetDC(nullptr);
    const char* root = std::getenv("VISTELLE_TEST_TMP");
    std::string folder = std::string(root && *root ? root : "/tmp") + "/printui";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(GdiSavePng(screen, (folder + "/" + name + ".png").c_str()));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (const TemplateItem& item : items) {
        if (item.id == -1)
            continue;
        HWND child = GetDlgItem(dialog, item.id);
        ASSERT_TRUE(child) << "control " << item.id << " of template " << templateId;
        // The dialog manager maps the position and the size each on its own.
        RECT units{item.rect.left, item.rect.top, item.rect.right - item.rect.left, item.rect.bottom - item.rect.top};
        MapDialogRect(dialog, &units);
        RECT expected{units.left, units.top, units.left + units.right, units.top + units.bottom};
        for (int id : moved) {
            if (id == item.id)
                OffsetRect(&expected, 0, -dy);
        }
        RECT actual = childRect(dialog, child);
        EXPECT_EQ(actual.left, expected.left) << item.id;
        EXPECT_EQ(actual.top, expected.top) << item.id;
        EXPECT_EQ(actual.right, expected.right) << item.id;
        if (!isCombo(item.className)) {
            EXPECT_EQ(actual.bottom, expected.bottom) << item.id;
        }
        if (!IsWindowVisible(child) || GetWindowTextLength(child) == 0)
            continue;
        // A visible control with a caption shows it: some pixel differs from the face.
        RECT onScreen{};
        GetWindowRect(child, &onScreen);
        bool drawn = false;
        for (int y = onScreen.top; y < onScreen.bottom && !drawn; ++y)
            for (int x = onScreen.left; x < onScreen.right && !drawn; ++x)
                drawn = GetPixel(screen, x, y) != face;
        EXPECT_TRUE(drawn) << "control " << item.id << " draws nothing";
    }
    ReleaseDC(nullptr, screen);
}

} // namespace printui
