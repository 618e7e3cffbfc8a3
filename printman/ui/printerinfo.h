// The chosen printer as the print dialog shows it: its status line, driver, port and comment
// (refreshed while the dialog is open), and the printer information dialog that lists the job's
// device mode record and the device's capabilities.
#pragma once

#include "printman/printjob.h"

// The printer information dialog's template and controls.
constexpr UINT PrnPrinterInfoTemplate = 0x300C;
enum PrnPrinterInfoItem : int {
    PrnIdInfoDevMode = 5100,  // the device mode record, its fields present selected
    PrnIdInfoNames = 5101,    // "device,driver.drv,port"
    PrnIdInfoDevice = 5102,   // resolution, sizes, colours and capabilities
};

// Writes the printer's status (default printer, status bits, waiting jobs), driver, port and
// comment into the dialog's controls 5034 to 5037, each only when its text changes. When the
// printer cannot be opened or read, the four are cleared.
void PrnShowPrinterStatus(const PrintJobBlock* job, HWND dialog);
// The modal printer information dialog of the job's printer.
void PrnShowPrinterInfo(HWND owner, PrintJobBlock* job);
