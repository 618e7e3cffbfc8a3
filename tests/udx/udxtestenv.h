// What the output pipeline library needs to start in a test or a benchmark: the configuration
// (the data folder of the ink library) and the product's resource library (the texts start-up
// may show). UdxTestConfiguration makes a private configuration folder found through a private
// registry store, and loads the resource library unless one is loaded. Everything it changes in
// the process (environment variables, the registry store, the located configuration, the
// resource instance) is put back when it ends, so the tests after it find the process as it was;
// a configuration located before is located afresh by its next user.
#pragma once

#include "platform/system/types.h"
#include "udx/udxstage.h"

#include <string>

class UdxTestConfiguration {
public:
    // With bCustomFolder the configuration also names a custom folder of its own (where the
    // font mapper keeps its table).
    explicit UdxTestConfiguration(bool bCustomFolder = false);
    ~UdxTestConfiguration();
    UdxTestConfiguration(const UdxTestConfiguration&) = delete;
    UdxTestConfiguration& operator=(const UdxTestConfiguration&) = delete;

    // True when the configuration and the resource library are there.
    bool IsReady() const { return m_bReady; }

private:
    // An environment variable as it was before the scope.
    struct SavedVariable {
        const char* name = nullptr;
        bool bSet = false;
        std::string value;
    };

    bool makeConfiguration(bool bCustomFolder);
    void restoreConfiguration();

    bool m_bReady = false;
    // The private configuration was made (and the variables below were changed).
    bool m_bOwnConfiguration = false;
    SavedVariable m_saved[3];
    std::string m_root;
    // The resource library loaded by the scope, or null when one was loaded before.
    HINSTANCE m_library = nullptr;
};

// The library started (UdxStartup) in such a configuration while the scope lives.
class UdxTestLibrary {
public:
    UdxTestLibrary();
    ~UdxTestLibrary();
    UdxTestLibrary(const UdxTestLibrary&) = delete;
    UdxTestLibrary& operator=(const UdxTestLibrary&) = delete;

    // True when the library started (UdxStartup answered 1).
    bool IsStarted() const { return m_bStarted; }

private:
    UdxTestConfiguration m_configuration;
    bool m_bStarted = false;
};

struct ImgImage;

// The rows of a 1-bit image of the engine, top row first: '#' for a set bit, '.' for a clear one.
std::string UdxTestBitRows(const ImgImage* image);

struct ColorValue;

// An RGB colour value with the components in the order the colour module keeps them.
ColorValue UdxTestRgb(unsigned char red, unsigned char green, unsigned char blue);
struct FillUniform;
struct OutlineRecord;

// A uniform fill of the colour with the default screen.
FillUniform UdxTestUniform(const ColorValue& colour);
// The default solid outline in the colour, width world units wide.
OutlineRecord UdxTestOutline(LONG width, const ColorValue& colour);
// "rrggbb" of the pixel of a 24-bit image (row 0 at the bottom).
std::string UdxTestPixel(const ImgImage* image, long x, long y);

struct FillPostScript;

// Writes a PostScript procedure library into the custom folder of the test configuration that
// holds one fill, "Stripes": vertical stripes of the width (thousandths of an inch) and gaps as
// wide, the first at the left of the fill's box. Open it with PSLibraryOpen.
void UdxTestWriteStripesLibrary();
// The fill of that procedure with its width; its texture is 0 while the library is not open.
FillPostScript UdxTestStripesFill(SHORT width);

struct UdxImage;

// A new RGB image of width x height pixels all of one colour (the caller releases it); null when
// it cannot be made.
UdxImage* UdxTestSolidImage(LONG width, LONG height, unsigned char red, unsigned char green, unsigned char blue);

// A print hook for drawing contexts that counts its calls and answers `answer`.
struct UdxTestProgress {
    int calls = 0;
    int answer = 0;
};
int CALLBACK UdxTestCountProgress(void* progress);

struct MemorySinkBlock;

// Sets up a block for a fresh 40 x 40 pixel RGB memory pipeline over the world (0, 0)-(4000, 4000)
// (100 units a pixel), ten fountain steps by default; the rest of the block is cleared.
void UdxTestMemoryBlock(MemorySinkBlock* block);

// A stage over a device of 100 world units a device unit (world and device coordinates are
// scaled, never moved), for the device utilities that measure in device units.
class UdxTestScaledStage : public WUdxStage {
public:
    int WorldToDevice(int count, const POINT* in, POINT* out) override;
    int DeviceToWorld(int count, const POINT* in, POINT* out) override;
};
