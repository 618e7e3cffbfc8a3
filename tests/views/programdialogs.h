// The program's dialogs registered with the views for as long as a test fixture lives, as the
// program's start-up registers them; the views' commands open none without.
#pragma once

#include "dialogs/viewdialogs.h"
#include "views/viewdialogs.h"

struct ProgramDialogs {
    ProgramDialogs() { RegisterViewDialogs(); }
    ~ProgramDialogs() { SetViewDialogs(ViewDialogs{}); }
    ProgramDialogs(const ProgramDialogs&) = delete;
    ProgramDialogs& operator=(const ProgramDialogs&) = delete;
};
