// A small program on the display backend the environment chooses: a captioned window that
// draws into its client area, animated by a timer. With "--close-after N" it asks to be closed
// after N timer ticks, as the native window's close button would; it exits with 0 after a
// clean shutdown (the window painted, WM_DESTROY seen, WM_QUIT taken). With "--lose-server-after
// N" it is asked to terminate (SIGTERM) after N ticks and ends its display server at once, as
// when the server goes away while the program is ending. The window system's library then ends
// the process, and nothing may close the native window on the lost connection on the way out
// (that can wait for ever): the demo reports at its very end whether the backend was left up.
// On the SDL backend it reports where its native window opened.
#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/display.h"
#include "platform/window/window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <signal.h>
#include <unistd.h>

namespace {

int g_ticks = 0;
int g_closeAfter = -1;
int g_loseServerAfter = -1;
int g_maximiseAfter = -1;
int g_paints = 0;
bool g_destroyed = false;

// Ends the display server the program runs on (the virtual server its test started, named by
// DISPLAY and its lock file) and waits until the server has gone. FALSE when it cannot.
bool endServer()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || display[0] != ':')
        return false;
    const std::string lock = "/tmp/.X" + std::to_string(std::atoi(display + 1)) + "-lock";
    FILE* file = std::fopen(lock.c_str(), "r");
    if (!file)
        return false;
    long pid = 0;
    const bool bRead = std::fscanf(file, "%ld", &pid) == 1 && pid > 1;
    std::fclose(file);
    if (!bRead || kill(static_cast<pid_t>(pid), SIGTERM) != 0)
        return false;
    // The server removes its lock file as it ends.
    for (int i = 0; i < 500 && access(lock.c_str(), F_OK) == 0; ++i)
        usleep(10000);
    return access(lock.c_str(), F_OK) != 0;
}

// Runs after everything made once the display was chosen has been destroyed.
void reportBackendAtExit()
{
    bool bLeft = false;
    for (Uint32 id = 1; id < 64 && !bLeft && SDL_WasInit(SDL_INIT_VIDEO) != 0; ++id)
        bLeft = SDL_GetWindowFromID(id) != nullptr;
    std::printf("demo: %s\n", bLeft ? "native window left to the system at exit" : "native window closed at exit");
    std::fflush(stdout);
}

// The native window's place and size, the state the backend reports for it, and the size of the
// screen it shows.
void reportNative(const char* what)
{
    for (Uint32 id = 1; id < 64; ++id) {
        if (SDL_Window* pNative = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetWindowFromID(id) : nullptr) {
            int x = 0, y = 0, width = 0, height = 0;
            SDL_GetWindowPosition(pNative, &x, &y);
            SDL_GetWindowSize(pNative, &width, &height);
            std::printf("demo: %s native window at %d,%d size %dx%d state %d screen %dx%d\n", what, x, y, width,
                        height, platform::WinScreenNativeState(), GetSystemMetrics(SM_CXSCREEN),
                        GetSystemMetrics(SM_CYSCREEN));
            std::fflush(stdout);
            return;
        }
    }
}

LRESULT CALLBACK demoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(RGB(0, 96, 160));
        HGDIOBJ old = SelectObject(dc, brush);
        int r = 20 + (g_ticks % 20) * 3;
        int cx = client.right / 2;
        int cy = client.bottom / 2;
        Ellipse(dc, cx - r, cy - r, cx + r, cy + r);
        SelectObject(dc, old);
        DeleteObject(brush);
        SetBkMode(dc, TRANSPARENT);
        RECT text{0, 8, client.right, 40};
        DrawText(dc, "Vistelle display", -1, &text, DT_CENTER | DT_SINGLELINE);
        EndPaint(hwnd, &ps);
        ++g_paints;
        return 0;
    }
    case WM_TIMER:
        ++g_ticks;
        InvalidateRect(hwnd, nullptr, TRUE);
        if (g_maximiseAfter >= 0 && g_ticks == g_maximiseAfter) {
            platform::WinScreenShowNative(SW_MAXIMIZE);
        } else if (g_maximiseAfter >= 0 && g_ticks == g_maximiseAfter + 5) {
            reportNative("maximised");
            platform::WinScreenShowNative(SW_RESTORE);
        } else if (g_maximiseAfter >= 0 && g_ticks == g_maximiseAfter + 10) {
            reportNative("restored");
        }
        if (g_closeAfter >= 0 && g_ticks == g_closeAfter)
            platform::WinInjectCloseRequest();
        if (g_loseServerAfter >= 0 && g_ticks == g_loseServerAfter) {
            raise(SIGTERM);
            if (endServer())
                std::printf("demo: terminated, display server lost\n");
            std::fflush(stdout);
        }
        return 0;
    case WM_DESTROY:
        g_destroyed = true;
        PostQuitMessage(0);
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--close-after") == 0)
            g_closeAfter = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--lose-server-after") == 0)
            g_loseServerAfter = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--maximise-after") == 0)
            g_maximiseAfter = std::atoi(argv[i + 1]);
    if (g_loseServerAfter >= 0)
        std::atexit(reportBackendAtExit);
    if (!platform::DisplayInitialize()) {
        std::fprintf(stderr, "demo: no display backend\n");
        return 2;
    }
    std::printf("demo: backend %s\n", platform::DisplayBackendName());
    // Where the native window opened on the host's screen (a size and place kept from an
    // earlier run come back).
    for (Uint32 id = 1; id < 64; ++id) {
        if (SDL_Window* pNative = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetWindowFromID(id) : nullptr) {
            int x = 0, y = 0, width = 0, height = 0;
            SDL_GetWindowPosition(pNative, &x, &y);
            SDL_GetWindowSize(pNative, &width, &height);
            std::printf("demo: native window at %d,%d size %dx%d\n", x, y, width, height);
            break;
        }
    }

    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = demoProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "DisplayDemo";
    if (!RegisterClass(&wc))
        return 3;
    HWND hwnd = CreateWindow("DisplayDemo", "Display demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300,
                             nullptr, nullptr, nullptr, nullptr);
    if (!hwnd)
        return 4;
    SetTimer(hwnd, 1, 50, nullptr);
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    platform::DisplayShutdown();
    bool clean = g_destroyed && g_paints > 0 && !IsWindow(hwnd) && msg.wParam == 0;
    std::printf("demo: %d ticks, %d paints, %s\n", g_ticks, g_paints, clean ? "clean exit" : "unclean exit");
    return clean ? 0 : 1;
}
