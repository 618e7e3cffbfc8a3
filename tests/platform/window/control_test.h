// The fixture of the standard control tests: a visible top-level parent of the logging class,
// controls created on it in z-order as created, and helpers that inject mouse and keyboard
// input, read the notifications the parent received and read pixels in client coordinates.
#pragma once

#include "wintest.h"

#include "platform/window/controls.h"

#include <filesystem>
#include <string>
#include <vector>

class ControlTest : public WindowTest {
protected:
    void SetUp() override;

    // A visible child control of the parent; later controls follow earlier ones in z-order.
    HWND control(const char* className, const char* text, DWORD style, int x, int y, int cx, int cy,
                 int id, DWORD exStyle = 0);

    // Mouse actions at client coordinates of `hwnd`.
    void press(HWND hwnd, int x, int y);
    void release(HWND hwnd, int x, int y);
    void moveTo(HWND hwnd, int x, int y);
    void click(HWND hwnd, int x, int y);
    void doubleClick(HWND hwnd, int x, int y);
    // A key pressed and released (with Shift or Ctrl held when asked).
    void key(int vk, bool shift = false, bool ctrl = false);
    // Types lower-case letters, digits and spaces.
    void type(const char* text);

    // The notification codes the parent received from `ctl` through WM_COMMAND, in order.
    std::vector<int> notifications(HWND ctl) const;
    void clearNotifications() { clearLog(); }
    // A pixel of `hwnd` in client coordinates, read from the screen.
    static COLORREF pixel(HWND hwnd, int x, int y);
    // How many pixels of a client rectangle of `hwnd` have this colour.
    static int countColour(HWND hwnd, RECT r, COLORREF colour);
    static std::string text(HWND hwnd);
    // A fresh folder under the tests' temporary folder holding the files "a.txt", "b.txt",
    // "c.dat" and the folder "sub".
    static std::filesystem::path listingFolder(const char* name);
    // Makes the parent record the WM_DRAWITEM records it receives (answering TRUE).
    std::vector<DRAWITEMSTRUCT>& recordDrawItems();


    HWND parent = nullptr;
    std::vector<DRAWITEMSTRUCT> drawItems;
};
