// The fixture of the dialog tests: the tests' resource library as the resource module, help
// requests recorded instead of shown, and helpers to point at controls and to answer the
// what's-this menu while it is open.
#pragma once

#include "foundation/help.h"
#include "platform/framework/app.h"
#include "platform/framework/frameworkids.h"
#include "tests/platform/framework/dialogfixture.h"

#include <functional>
#include <utility>
#include <vector>

// A help request as the application receives it: (command, data).
using HelpCall = std::pair<UINT, DWORD_PTR>;
std::vector<HelpCall>& HelpCalls();
inline HelpCall Popup(WORD base, WORD id) { return {HELP_CONTEXTPOPUP, MAKELONG(id, base)}; }
inline HelpCall TopicOf(UINT nTemplate) { return {HELP_CONTEXT, HID_BASE_RESOURCE + nTemplate}; }

// Menus tracked by the test windows: how many opened, and the steps run while one is open
// (one step per menu; without a step the menu is left with Escape).
struct MenuProbe {
    static int& Shown();
    static std::vector<std::function<void()>>& Steps();
    // WM_ENTERIDLE and WM_INITMENUPOPUP of a test window.
    static void OnEnterIdle(WPARAM wParam);
    static void OnInitMenuPopup() { ++Shown(); }
};

// The handlers and message-map entries that let a test window take part in MenuProbe.
#define MENU_PROBE_HANDLERS() \
    LRESULT OnEnterIdle(WPARAM wParam, LPARAM) \
    { \
        MenuProbe::OnEnterIdle(wParam); \
        return 0; \
    } \
    LRESULT OnInitMenuPopup(WPARAM, LPARAM) \
    { \
        MenuProbe::OnInitMenuPopup(); \
        return 0; \
    }
#define ON_MENU_PROBE() \
    ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle) \
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)

class DialogsFixture : public DialogFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The screen point a little inside a window.
    static POINT Inside(HWND hWnd);
    // WM_HELP about a window, with the mouse at its inside point.
    static LRESULT SendHelpFor(HWND hWndTo, HWND hWndItem, int nContextType = HELPINFO_WINDOW);
    static void SendContextMenu(HWND hWndTo, POINT pt);

    CWinApp m_app;
    HMODULE m_hLibrary = nullptr;
    HINSTANCE m_hPrevResource = nullptr;
};
