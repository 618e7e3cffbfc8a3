// The application started in the test process with only the built-in PostScript-file printer:
// the print servers of the machine are left out, so printing tests do not depend on them.
#pragma once

#include "platform/gdi/print.h"
#include "tests/app/apptestsupport.h"

class FilePrinterAppTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        platform::PrinterSetCupsEnabled(false);
    }
    void TearDown() override
    {
        platform::PrinterSetCupsEnabled(true);
        ShowAppTest::TearDown();
    }
};
