// The surroundings the font manager expects, set up for tests: a configuration folder with a
// fonts folder, the product's resource library for the texts, message boxes answered at once
// and recorded, and font list sources that list the faces a test names.
#pragma once

#include "fonts/fonts_internal.h"
#include "tests/support/dialogowner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace fonttest {

// A face the fake sources report: added once, or twice (symbol, then text) when both is set.
struct FakeFace {
    std::string name;
    uint32_t mask = kFMStyleNormal;
    bool symbol = false;
    bool both = false; // a symbol face that is offered for text too
    bool dbcs = false;
    int32_t source = kFMSourceGdi;
};

// What the fake sources list and answer; the counters say how often they ran.
struct FakeSources {
    std::vector<FakeFace> faces;
    int gdiResult = 1;
    int gdiRuns = 0;
    int atmRuns = 0;
};
FakeSources& fakes();

// The fonts folder of the test configuration (host path).
std::string fontsFolder();

// The text of a resource string of the product's library.
std::string resourceText(UINT id);

// (caption, text, style) of every message box since the test began.
struct Box {
    std::string caption;
    std::string text;
    UINT type;
};
std::vector<Box> boxes();

// Font manager test: the configuration and resource library in place, the font manager
// stopped, the fake sources installed over an empty face list.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the font manager on the fake sources listing these faces.
    int start(const std::vector<FakeFace>& faces);
    // The record of a font (its face name empty when there is none).
    FMFontInfo info(FontNumber font);
};

// Font manager test over the real faces of the graphics device interface.
class InstalledFontTest : public FontTest {
protected:
    void SetUp() override;
};

// Tests of the list's entries without a start-up: one level of the memory manager, an empty list.
class ListTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    FMListEntry entry(FontNumber font);
};

using testing_support::DialogOwner;

} // namespace fonttest
