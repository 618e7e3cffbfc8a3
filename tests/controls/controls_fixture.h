// The fixture of the control tests: the tests' resource library as the resource module, the
// control classes registered, and dialog 400 (two number boxes, a caption, a units label and
// combo, a plain edit and a unit number box) made as a child of the owner window, whose
// WM_COMMAND messages are recorded.
#pragma once

#include "controls/nbx.h"
#include "controls/unitnumbox.h"
#include "platform/system/modules.h"
#include "platform/window/dialog.h"
#include "platform/framework/app.h"
#include "tests/platform/framework/dialogfixture.h"

#include <string>
#include <utility>
#include <vector>

enum : int {
    IDD_TEST = 400,
    IDC_BOX = 300,
    IDC_PLAIN_BOX = 301,
    IDC_UNIT_BOX = 302,
    IDC_CAPTION = 200,
    IDC_UNITS_LABEL = 201,
    IDC_UNITS_COMBO = 202,
    IDC_OTHER_EDIT = 203,
    // The box MakeBox makes.
    IDC_MADE_BOX = 310,
};

// A WM_COMMAND the test dialog received: (control id, code).
using Command = std::pair<int, int>;

std::vector<Command>& ControlsFixtureCommands();

class ControlsFixture : public DialogFixture {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The commands the dialog received since the last call, which forgets them.
    static std::vector<Command> TakeCommands();
    // The commands received from one control.
    static std::vector<int> TakeCodes(int id);
    static std::vector<Command>& Commands();

    // A new number box of 80 x 22 pixels set up with the style (the one made before goes).
    WNumbox& MakeBox(DWORD style, NbxValidateProc callback = nullptr);
    WNumbox& Box(int id = IDC_BOX) const { return *NbxFromItem(m_hDialog, id); }
    std::string BoxText(int id = IDC_BOX) const;
    HWND InlineEdit(int id = IDC_BOX) const { return ::GetDlgItem(::GetDlgItem(m_hDialog, id), WNumbox::IDC_INLINE_EDIT); }
    // Mouse actions at client coordinates of a window, without pumping.
    static void Press(HWND hWnd, POINT pt);
    static void Move(HWND hWnd, POINT pt);
    static void Release(HWND hWnd, POINT pt);
    // Advances the virtual clock in steps of 10 ms, handling messages after each.
    static void Wait(int ms);

    CWinApp m_app;
    HMODULE m_hLibrary = nullptr;
    HINSTANCE m_hPrevResource = nullptr;
    HWND m_hDialog = nullptr;
};
