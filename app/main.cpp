// Entry point of the application: the display, the configuration folder, then the framework's
// start of the one application object.
#include "app/showapp.h"
#include "app/userconfig.h"
#include "foundation/cfg.h"
#include "platform/display/display.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/window/clipboard.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The command line as the framework reads it: each argument quoted, file names as the
// program's own paths.
std::string commandLine(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool bFlag = !arg.empty() && (arg[0] == '-' || arg[0] == '/') && !std::filesystem::exists(arg);
        // "C:\deck.vst" is already the program's own form of a path.
        bool bDrivePath = arg.size() >= 3 && std::isalpha(static_cast<unsigned char>(arg[0])) && arg[1] == ':' &&
                          platform::PathIsSeparator(arg[2]);
        if (!bFlag && !bDrivePath) {
            std::error_code error;
            std::filesystem::path absolute = std::filesystem::absolute(arg, error);
            if (!error)
                arg = platform::PathFromHost(absolute.lexically_normal().string());
        }
        if (!line.empty())
            line += ' ';
        line += '"' + arg + '"';
    }
    return line;
}

// Without a screen nothing but the program itself can act: once it waits for input that
// cannot come, message boxes and dialogs are cancelled (their texts go to the error output)
// and then the program is asked to end, as a user closing its window would.
void installHeadlessUser()
{
    platform::HeadlessSetIdleHandler([] {
        static int nAttempts = 0;
        if (++nAttempts > 100) {
            std::fprintf(stderr, "vistelle: no way to end without a user\n");
            std::_Exit(3);
        }
        HWND hActive = ::GetActiveWindow();
        CWnd* pMain = AfxGetMainWnd();
        if (hActive != nullptr && (pMain == nullptr || hActive != pMain->m_hWnd)) {
            platform::WinInjectKey(VK_ESCAPE, true);
            platform::WinInjectKey(VK_ESCAPE, false);
        } else {
            platform::WinInjectCloseRequest();
        }
        return true;
    });
}

// The configuration folder the program uses: the user's copy of the installed "config" folder
// beside the program, so that nothing the program writes lands in the installed files; the
// installed folder itself (null) when no copy can be made.
std::string userConfigFolder()
{
    char program[MAX_PATH] = {};
    DWORD nLength = ::GetModuleFileName(nullptr, program, MAX_PATH);
    if (nLength == 0 || nLength >= MAX_PATH)
        return std::string();
    const std::filesystem::path installed =
        std::filesystem::path(platform::PathToHost(program)).parent_path() / "config";
    return AppPrepareUserConfig(installed.string());
}

void reportMessageBoxes()
{
    for (const platform::WinTestMessageBoxRecord& box : platform::WinTestMessageBoxes())
        std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    // The application object lives for the whole run, and goes before the window system's
    // own tables are torn down at exit.
    CShowApp theApp;
    const std::string configFolder = userConfigFolder();
    CfgSeedConfigDir(configFolder.empty() ? nullptr : configFolder.c_str());
    if (!platform::DisplayInitialize()) {
        std::fprintf(stderr, "vistelle: no display can be opened (set VISTELLE_DISPLAY=headless to run without one)\n");
        return 1;
    }
    // Copy in one instance, paste in another: the clipboard is shared by this user's instances.
    platform::ClipboardShare(std::string());
    const bool bHeadless = std::strcmp(platform::DisplayBackendName(), "headless") == 0;
    if (bHeadless)
        installHeadlessUser();
    std::string line = commandLine(argc, argv);
    int nCode = AfxWinMain(::GetModuleHandle(nullptr), line.c_str(), SW_SHOWNORMAL);
    if (theApp.StartFailed() && nCode == 0)
        nCode = 1;
    if (bHeadless)
        reportMessageBoxes();
    platform::DisplayShutdown();
    return nCode;
}
