// Test hooks of the window system: registered answers for message boxes and modal dialogs, a
// record of the boxes shown and the beeps sounded, and a record of the rectangles painted.
#pragma once

#include "platform/system/types.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

// A message box whose caption equals `caption` (null: any message box) returns `answer` at
// once, without a window. Later registrations for the same caption replace earlier ones; an
// exact caption wins over the catch-all.
void WinTestAnswerMessageBox(LPCSTR caption, int answer);
// The next message box with that caption returns `answer` at once; answers queued for a caption
// are used in order, each once, before any standing answer.
void WinTestAnswerMessageBoxOnce(LPCSTR caption, int answer);
// A modal dialog made from template `templateId` ends at once with `answer`.
void WinTestAnswerDialog(UINT templateId, INT_PTR answer);
// For the dialog manager: TRUE with the answer when one is registered for the template.
bool WinTestDialogAnswer(UINT templateId, INT_PTR* answer);
// For test programs: a thread that waits for a message while nothing arrives that a user or the
// test would send (input, a posted message, a sent message from another thread) for `realMs` of
// real time spent waiting, or `virtualMs` of the virtual clock advanced by waiting, is stuck: a
// message box, dialog, menu or tracking loop that nobody answers. `report` is called with what is
// open (a message box's caption and text, the active window, the capture) and is expected not to
// return (a test program fails at once). A null `report` turns the watch off.
void WinTestFailStuckWaits(std::function<void(const std::string&)> report, DWORD realMs, DWORD virtualMs);

// Forgets every answer and clears the records below.
void WinTestClearAnswers();

struct WinTestMessageBoxRecord {
    std::string caption;
    std::string text;
    UINT type = 0;
    int answer = 0;
};
// Every message box asked for since the last clear, answered or shown.
const std::vector<WinTestMessageBoxRecord>& WinTestMessageBoxes();
// The MessageBeep types sounded since the last clear.
const std::vector<UINT>& WinTestBeeps();

// One BeginPaint: the window and the bounding box of its update region (client coordinates).
struct WinTestPaintRecord {
    HWND hwnd = nullptr;
    RECT rcPaint = {0, 0, 0, 0};
};
// Every BeginPaint since the last clear, in order.
const std::vector<WinTestPaintRecord>& WinTestPaints();
void WinTestClearPaints();

} // namespace platform
