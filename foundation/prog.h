// Progress of long work: a modeless dialog with a number, a text and a bar, owned by the calling
// thread, with nested sub-ranges, a cancel button with optional confirmation and message
// pumping. Without a parent window the progress runs without a dialog (callback and
// cancellation only). Every operation acts on the calling thread's progress.
#pragma once

#include "platform/system/types.h"

// Receives 0 when the progress opens, the position in percent of the end value on every
// advance (the position itself when the end is 100) and -1 when it closes. Returning 0 from an
// advance cancels the progress.
typedef int (*ProgCallback)(int value, LPARAM user);

// The dialog template and the command that repaints the number and the bar.
constexpr UINT kProgDialogTemplate = 20544;
constexpr UINT kProgRepaintCommand = 1124;

// Opens the calling thread's progress with the end value end (negative: 100). The number shows
// percentages when text is null, else raw positions. When the thread already shows progress,
// that one is closed and 0 returned. Returns 1 when the progress is open, else 0.
int ProgOpen(HWND parent, LPCSTR caption, LPCSTR text, ProgCallback callback, LPARAM user, int end,
             BOOL show);
int ProgOpenEx(HWND parent, LPCSTR caption, LPCSTR text, ProgCallback callback, LPARAM user, int end,
               BOOL show, UINT templateId);

// Completes the bar (unless cancelled or inside a sub-range), calls the callback with -1,
// re-enables the parent and destroys the dialog.
void ProgClose();

// 1 when the calling thread's progress was cancelled, else 0 (also without progress).
int ProgIsCancelled();

// Advances the top range to position (positions only grow and stop at the range's end).
// Returns 1 to go on, 0 when cancelled; 1 when the thread shows no progress.
int ProgSetPosition(int position);

// Opens a nested range covering percent (outside 1..100: 100) of the top range from its
// current position; it counts from 0 to 100.
void ProgBeginSubRange(int percent);

// Closes the top sub-range and advances its parent by the sub-range's span.
void ProgEndSubRange();

// Sets the end of the top range. Returns end, or 0 when the thread shows no progress.
int ProgSetRangeEnd(int end);

// Handles every waiting message of the thread while the dialog exists and the progress is not
// cancelled. Returns 1 to go on, 0 when cancelled.
int ProgPumpMessages();

// Shows or hides the dialog. Returns the previous visibility; 0 without a dialog.
BOOL ProgShow(BOOL show);

// Sets the text (null: resource string 20910; at most 79 characters) and redoes the layout.
void ProgSetText(LPCSTR text);

// Asks before cancelling when flag is set, with text (null: resource string 20979).
// Returns 1, or 0 when the thread shows no progress.
int ProgSetCancelConfirm(BOOL flag, LPCSTR text);

// The window side. The window system plugs in the calls the progress makes on its dialog and
// parent; without them (or without a parent window) the progress has no dialog.
struct ProgDialogOps {
    BOOL (*isWindow)(HWND window);
    // Creates the modeless dialog from the resource template; null on failure.
    HWND (*createDialog)(HWND parent, UINT templateId);
    void (*destroyWindow)(HWND window);
    void (*enableWindow)(HWND window, BOOL enable);
    void (*setWindowText)(HWND window, LPCSTR text);
    // Returns the previous visibility.
    BOOL (*showWindow)(HWND window, BOOL show);
    void (*updateWindow)(HWND window);
    void (*sendCommand)(HWND window, UINT command);
    // The text changed: lay the number and the text out again.
    void (*layoutText)(HWND dialog);
    // Handles one waiting message of the thread (dialog messages through the dialog manager);
    // returns FALSE when none was waiting.
    BOOL (*pumpOneMessage)(HWND dialog);
};

// Installs the window side for every thread; null removes it. Change it only while no
// progress is open.
void ProgSetDialogOps(const ProgDialogOps* ops);

// What the dialog paints: the number shown, the bar's extent (position of end) and the text.
struct ProgDialogState {
    int shownValue;
    int position;
    int end;
    char text[80];
};

// Fills state from the calling thread's progress. Returns FALSE (state cleared) without one.
BOOL ProgGetDialogState(ProgDialogState* state);

// The dialog's cancel button: cancels an active progress once the confirmation (when asked for)
// is answered Yes.
void ProgOnCancelButton();
