// Time of day, tick counts and sleeping, all read from one injectable clock.
//
// By default the clock is the host's: ticks and the performance counter follow the monotonic
// clock, the system time follows the real-time clock and local time the host's time zone.
// Tests switch to a virtual clock that stands still until the test advances it; Sleep then
// advances it instead of waiting, and listeners (the window system's timers) hear every step.
#pragma once

#include "platform/system/types.h"

namespace platform {

// When VISTELLE_MILESTONES names a file, appends a line with the milestone's name and the host's
// monotonic clock in nanoseconds (the clock other processes read too), so that a benchmark can
// time how long the program takes to reach it; without that variable it does nothing.
void ClockNoteMilestone(const char* name);

// Switches to the virtual clock. Its wall time starts at startUtc (validated as by
// SystemTimeToFileTime; FALSE and no change when it is not a valid date), its tick count at
// startTick, its performance counter at 0. While virtual, local time equals UTC, so results do
// not depend on the machine's time zone.
BOOL ClockUseVirtual(const SYSTEMTIME& startUtc, DWORD startTick);

// Returns to the host's clock.
void ClockUseReal();

bool ClockIsVirtual();

// Moves the virtual clock forward by ms milliseconds and then calls every listener with the new
// tick count. Does nothing while the clock is real.
void ClockAdvance(DWORD ms);

// Called after each step of the virtual clock, with the tick count reached. Listeners run on the
// thread that advanced the clock, outside the clock's lock, so they may read the clock.
typedef void (*ClockListener)(void* context, DWORD tick);

// Adds a listener; returns an id for ClockRemoveListener (never 0).
int ClockAddListener(ClockListener listener, void* context);
void ClockRemoveListener(int id);

} // namespace platform

// Milliseconds since an arbitrary start; wraps after 49.7 days as on the original platform.
DWORD GetTickCount();
// The multimedia timer's milliseconds: the same count as GetTickCount.
DWORD timeGetTime();

void GetSystemTime(LPSYSTEMTIME time);
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTimeAsFileTime(LPFILETIME time);

// FILETIME counts 100-nanosecond intervals since 1 January 1601 (UTC). Conversions fail with
// ERROR_INVALID_PARAMETER for times past year 30827 or fields out of range; wDayOfWeek is
// ignored on input and filled on output.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);

// Waits ms milliseconds on the real clock; on the virtual clock advances it by ms at once.
void Sleep(DWORD ms);

// The performance counter runs at 10 MHz on both clocks.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

#define INFINITE 0xFFFFFFFF
