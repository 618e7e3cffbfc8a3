// What the system information dialog and its page fillers share.
#pragma once

#include "platform/system/types.h"

#include <string>

// Where a page's lines go: index -1 appends in order, -2 lets a sorted list sort the line, 0
// puts a heading at the top.
class SysInfoSink {
public:
    virtual ~SysInfoSink() = default;
    virtual void add(const std::string& line, int index) = 0;
};

// A resource format string filled with the arguments (printf rules).
std::string sysFormat(UINT id, ...);

// The page fillers.
void sysFillSystemPage(SysInfoSink& sink);
void sysFillDisplayPage(SysInfoSink& sink);
void sysFillPrintersPage(SysInfoSink& sink);
void sysFillProgramsPage(SysInfoSink& sink);
void sysFillLibrariesPage(SysInfoSink& sink);
