// The table of paper sizes behind the printers' device paper codes.
#pragma once

#include "platform/system/types.h"

// Paper information; lengths in base units of 0.1 micrometre.
struct PaperInfo {
    int index;       // entry of the paper table, 0 for a size given directly
    char name[65];   // the entry's name (resource string 20800 + index); kept for a direct size
    LONG width;
    LONG height;
    int flag;        // 1: the paper has an orientation to name; 0 for a direct size
    int system;      // 1 inch-based, 2 metric
};

// Fills info for a device paper code (a printer device mode's paper number). Codes missing
// from the table give 0 x 0 in the inch-based system. Returns the measurement system.
int PaperGetInfo(int deviceCode, PaperInfo* info);
