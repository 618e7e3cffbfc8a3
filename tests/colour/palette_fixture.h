// A colour test with a context's surroundings: palette strings, a configuration file of the
// test's own, an owner window that records the messages it gets, and palette file builders.
#pragma once

#include "colour/palette.h"
#include "tests/colour/colour_fixture.h"

#include <string>
#include <vector>

namespace colourtest {

struct OwnerMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// 0xDCCC and 0xCCCC entries and whole binary palette files.
std::string namedEntry(const ColorValue& colour, const std::string& name);
std::string fixedEntry(const ColorValue& colour, const std::string& name);
std::string paletteFile(WORD header, WORD count, const std::string& entries);

class PaletteTest : public ColourTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A context on the test's configuration file, owned by the recording window.
    ColorContext* create(int paletteType = PalTypeUser);
    // The Windows path of a file in the test's folder.
    std::string path(const std::string& name) const;
    void setConfig(const char* key, const char* value);
    std::string userPaletteSetting();
    // The name and colour of a user palette entry.
    std::string entryName(ColorContext* context, int type, int index);
    ColorValue entryColour(ColorContext* context, int type, int index);
    // Messages the owner got since the last call.
    std::vector<OwnerMessage> takeMessages();
    int changedMessages();

    std::string m_config; // Windows path of the test's configuration file
    HWND m_owner = nullptr;
    std::vector<ColorContext*> m_contexts;
};

} // namespace colourtest
