// Listens for the notices of the help an open dialog stands for.
#pragma once

#include "platform/window/window.h"

#include <utility>
#include <vector>

// The help notifications (message 0x5090: the dialog, its help id) an owner window hears while
// the listener lives.
class HelpNoteListener {
public:
    using Note = std::pair<WPARAM, LPARAM>;
    explicit HelpNoteListener(HWND owner) : m_owner(owner)
    {
        s_notes.clear();
        s_previous = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HelpNoteListener::proc)));
    }
    ~HelpNoteListener() { ::SetWindowLongPtr(m_owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_previous)); }
    HelpNoteListener(const HelpNoteListener&) = delete;
    HelpNoteListener& operator=(const HelpNoteListener&) = delete;
    const std::vector<Note>& notes() const { return s_notes; }

private:
    static LRESULT CALLBACK proc(HWND owner, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == 0x5090)
            s_notes.emplace_back(wParam, lParam);
        return ::CallWindowProc(s_previous, owner, message, wParam, lParam);
    }
    HWND m_owner;
    inline static std::vector<Note> s_notes;
    inline static WNDPROC s_previous = nullptr;
};
