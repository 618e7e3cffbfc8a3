// Shared fixture of the bar tests: a fresh drive D: holding the program folder and profile,
// with the layer's application record set for it.
#pragma once

#include "tests/platform/system/tempdir.h"

namespace bars_test {

extern const char* const kTitle;
extern const char* const kVersion;

class UiLayerTest : public testing_support::DriveTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace bars_test
