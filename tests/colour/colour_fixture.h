// The surroundings the colour module expects, set up for tests: a configuration folder found
// through the registry store (with the data folder and the application's configuration file),
// the module's resource strings through the foundation's string hook, and message boxes
// answered at once and recorded by the window system's test hooks.
#pragma once

#include "colour/cms.h"
#include "colour/colour.h"
#include "tests/colour/profilelibrarybytes.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace colourtest {

struct HostRecord {
    std::map<UINT, std::string> strings;  // the resource strings
    std::vector<std::string> errors;      // texts of the foundation's boxes (ErrReport)
};

// The record the installed string and box hooks read and write.
HostRecord& host();

// Installs the hooks over a fresh record with the module's strings; returns the record.
HostRecord& installHost();

// Texts of the message boxes the colour module showed since the test began.
std::vector<std::string> boxes();

// The data folder (host path); its Windows form as CfgGetDataDir gives it.
std::string dataFolder();
std::string dataDirSetting();
// The Windows form of a host path.
std::string winPath(const std::string& hostPath);

// Settings of the test's configuration file; a null value deletes the key.
void setSetting(const char* section, const char* key, const char* value);
std::string getSetting(const char* section, const char* key);
// Adds lines to the end of the test's configuration file with plain file writes, as another
// program editing it would.
void appendToSettingsFile(const std::string& lines);

// Lets go of every use of the ink library so the next query loads it again.
void unloadInks();

// Colour builders (components in the order the model names them).
ColorValue rgb(int red, int green, int blue);
ColorValue cmyk(int c, int m, int y, int k);
ColorValue cmyk255(int c, int m, int y, int k);
ColorValue hsb(int hue, int saturation, int brightness);
ColorValue hls(int hue, int lightness, int saturation);
ColorValue spot(int ink, int tint);
ColorValue grey(int level);
ColorValue bw(DWORD value);
ColorValue model3(WORD model, int a, int b, int c); // bytes 8-10 as given


// An engine for tests: it loads a transform from any file whose contents name a known profile
// ("INVERT" or "LAB") and counts the calls it gets. INVERT transforms give 255 - c on each
// channel; LAB transforms write the fixed bytes labOutput.
struct FakeEngine {
    static FakeEngine& get();
    static const CmsEngineEntries* entries();
    void reset();
    int busy = 0;
    int closeResult = 0;
    int loads = 0;
    int applies = 0;
    std::vector<DWORD> freed;
    BYTE labOutput[3] = {0, 0, 0};
};

// Colour test fixture: host services installed, the ink library unloaded, the colour folder
// holding the engine marker so that transform records can be created.
class ColourTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the ink library file into the data folder.
    void writeInks(const std::string& text);

    std::string m_folder;
};

// Colour test fixture with the test engine, channel names "ch00".."ch25" (strings
// 14810-14835), profile file names "p<string>.prf" and a profile library "lib.plb" named by
// the profile setting.
class CmsEngineTest : public ColourTest {
protected:
    void SetUp() override;
    // Writes the profile library with a header and the given chunks.
    void writeLibrary(const std::string& header, const std::string& chunks)
    {
        testing_support::WriteHostFile(m_folder + "/lib.plb", riffFile("PLIB", riffChunk("head", header) + chunks));
    }
    std::string plainHeader() { return profileHeader("Monitor A", "Printer B", 0, 0, 1); }
};

} // namespace colourtest

std::ostream& operator<<(std::ostream& out, const ColorValue& colour);
bool operator==(const ColorValue& a, const ColorValue& b);
