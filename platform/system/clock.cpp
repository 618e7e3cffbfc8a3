// The injectable clock behind every time function of the platform.
#include "platform/system/clock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <sched.h>
#include <vector>

namespace {

// 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
constexpr int64_t kUnixEpochAsFileTime = 116444736000000000LL;
constexpr int64_t kTicksPerSecond = 10000000LL;
constexpr int64_t kTicksPerMs = 10000LL;
constexpr int64_t kMaxFileTime = 0x7FFFFFFFFFFFFFFFLL;

struct ListenerEntry {
    int id;
    platform::ClockListener listener;
    void* context;
};

struct ClockState {
    std::mutex lock;
    bool isVirtual = false;
    int64_t virtualStart = 0;     // wall time at the start, FILETIME units
    uint64_t virtualElapsedMs = 0;
    DWORD virtualStartTick = 0;
    std::vector<ListenerEntry> listeners;
    int nextListenerId = 1;
};

ClockState& clockState()
{
    static ClockState state;
    return state;
}

int64_t monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

int64_t fileTimeValue(const FILETIME& ft)
{
    return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

FILETIME makeFileTime(int64_t value)
{
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(value) & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(value) >> 32);
    return ft;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (the era-based civil
// calendar algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int64_t* y, unsigned* m, unsigned* d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = static_cast<int64_t>(yoe) + era * 400 + (*m <= 2);
}

unsigned daysInMonth(unsigned year, unsigned month)
{
    static const unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool fileTimeFromSystemTime(const SYSTEMTIME& st, int64_t* value)
{
    if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
        st.wDay > daysInMonth(st.wYear, st.wMonth) || st.wHour > 23 || st.wMinute > 59 ||
        st.wSecond > 59 || st.wMilliseconds > 999)
        return false;
    const int64_t days = daysFromCivil(st.wYear, st.wMonth, st.wDay);
    const int64_t seconds = days * 86400 + st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
    *value = seconds * kTicksPerSecond + st.wMilliseconds * kTicksPerMs + kUnixEpochAsFileTime;
    return true;
}

SYSTEMTIME systemTimeFromFileTime(int64_t value)
{
    const int64_t sinceUnix = value - kUnixEpochAsFileTime;
    int64_t seconds = sinceUnix / kTicksPerSecond;
    int64_t rest = sinceUnix % kTicksPerSecond;
    if (rest < 0) {
        rest += kTicksPerSecond;
        --seconds;
    }
    int64_t days = seconds / 86400;
    int64_t secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civilFromDays(days, &year, &month, &day);
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    // 1970-01-01 was a Thursday (4, counting Sunday as 0).
    st.wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);
    st.wHour = static_cast<WORD>(secondOfDay / 3600);
    st.wMinute = static_cast<WORD>(secondOfDay / 60 % 60);
    st.wSecond = static_cast<WORD>(secondOfDay % 60);
    st.wMilliseconds = static_cast<WORD>(rest / kTicksPerMs);
    return st;
}

// Current UTC wall time as a FILETIME value, from whichever clock is in force.
int64_t nowFileTime()
{
    ClockState& state = clockState();
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (state.isVirtual)
            return state.virtualStart + static_cast<int64_t>(state.virtualElapsedMs) * kTicksPerMs;
    }
    timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * kTicksPerSecond + ts.tv_nsec / 100 + kUnixEpochAsFileTime;
}

// Offset of the host's local time from UTC at a moment, in FILETIME units; 0 while virtual.
int64_t localOffsetAt(int64_t value)
{
    if (platform::ClockIsVirtual())
        return 0;
    time_t seconds = static_cast<time_t>((value - kUnixEpochAsFileTime) / kTicksPerSecond);
    tm local {};
    if (!localtime_r(&seconds, &local))
        return 0;
    return static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

} // namespace

namespace platform {

void ClockNoteMilestone(const char* name)
{
    const char* file = std::getenv("VISTELLE_MILESTONES");
    if (!file || !*file)
        return;
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (FILE* out = std::fopen(file, "a")) {
        std::fprintf(out, "%s %lld\n", name, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fclose(out);
    }
}

BOOL ClockUseVirtual(const SYSTEMTIME& startUtc, DWORD startTick)
{
    int64_t start = 0;
    if (!fileTimeFromSystemTime(startUtc, &start))
        return FALSE;
    ClockState& state = clockState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.isVirtual = true;
    state.virtualStart = start;
    state.virtualElapsedMs = 0;
    state.virtualStartTick = startTick;
    return TRUE;
}

void ClockUseReal()
{
    ClockState& state = clockState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.isVirtual = false;
}

bool ClockIsVirtual()
{
    ClockState& state = clockState();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.isVirtual;
}

void ClockAdvance(DWORD ms)
{
    ClockState& state = clockState();
    std::vector<ListenerEntry> listeners;
    DWORD tick = 0;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (!state.isVirtual)
            return;
        state.virtualElapsedMs += ms;
        tick = static_cast<DWORD>(state.virtualStartTick + state.virtualElapsedMs);
        listeners = state.listeners;
    }
    for (const ListenerEntry& entry : listeners)
        entry.listener(entry.context, tick);
}

int ClockAddListener(ClockListener listener, void* context)
{
    ClockState& state = clockState();
    std::lock_guard<std::mutex> guard(state.lock);
    const int id = state.nextListenerId++;
    state.listeners.push_back({id, listener, context});
    return id;
}

void ClockRemoveListener(int id)
{
    ClockState& state = clockState();
    std::lock_guard<std::mutex> guard(state.lock);
    for (auto it = state.listeners.begin(); it != state.listeners.end(); ++it) {
        if (it->id == id) {
            state.listeners.erase(it);
            return;
        }
    }
}

} // namespace platform

DWORD GetTickCount()
{
    ClockState& state = clockState();
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (state.isVirtual)
            return static_cast<DWORD>(state.virtualStartTick + state.virtualElapsedMs);
    }
    return static_cast<DWORD>(static_cast<uint64_t>(monotonicNs() / 1000000));
}

DWORD timeGetTime()
{
    return GetTickCount();
}

void GetSystemTimeAsFileTime(LPFILETIME time)
{
    if (time)
        *time = makeFileTime(nowFileTime());
}

void GetSystemTime(LPSYSTEMTIME time)
{
    if (time)
        *time = systemTimeFromFileTime(nowFileTime());
}

void GetLocalTime(LPSYSTEMTIME time)
{
    if (!time)
        return;
    const int64_t now = nowFileTime();
    *time = systemTimeFromFileTime(now + localOffsetAt(now));
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime)
{
    if (!fileTime || !systemTime || (fileTime->dwHighDateTime & 0x80000000u)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SYSTEMTIME result = systemTimeFromFileTime(fileTimeValue(*fileTime));
    if (result.wYear > 30827) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *systemTime = result;
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime)
{
    int64_t value = 0;
    if (!systemTime || !fileTime || !fileTimeFromSystemTime(*systemTime, &value)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *fileTime = makeFileTime(value);
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime)
{
    if (!fileTime || !localFileTime || (fileTime->dwHighDateTime & 0x80000000u)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int64_t value = fileTimeValue(*fileTime);
    const int64_t local = value + localOffsetAt(value);
    if (local < 0 || local > kMaxFileTime) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *localFileTime = makeFileTime(local);
    return TRUE;
}

void Sleep(DWORD ms)
{
    if (platform::ClockIsVirtual()) {
        platform::ClockAdvance(ms);
        return;
    }
    if (ms == 0) {
        sched_yield();
        return;
    }
    timespec rest {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    if (!count)
        return FALSE;
    ClockState& state = clockState();
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (state.isVirtual) {
            count->QuadPart = static_cast<LONGLONG>(state.virtualElapsedMs) * kTicksPerMs;
            return TRUE;
        }
    }
    count->QuadPart = monotonicNs() / 100;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (!frequency)
        return FALSE;
    frequency->QuadPart = kTicksPerSecond;
    return TRUE;
}
