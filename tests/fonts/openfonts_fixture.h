// Open-font tests: the font manager started on three installed faces listed by the fake
// sources, and a memory context of the screen to open fonts on.
#pragma once

#include "tests/fonts/fonts_fixture.h"

#include "foundation/scaleddc.h"

#include <vector>

namespace fonttest {

constexpr FontNumber kSans = 0;  // "Liberation Sans", the default font
constexpr FontNumber kDejaVu = 1; // "DejaVu Sans"
constexpr FontNumber kSerif = 2; // "Liberation Serif"

class OpenFontTest : public FontTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The slot of a handle (whether in use or not).
    static FMFontInstance& slot(FontHandle handle);
    static int slotsInUse();
    // Opens on the test context with the identity matrix, no angle, no separation.
    FontHandle open(FontNumber font, uint32_t style, int32_t size, const AffineMatrix* matrix = nullptr);
    // Widths of codes first..last of the face at a pixel height, measured directly.
    static std::vector<INT> referenceWidths(const char* face, int height, UINT first, UINT last);
    // The metrics and kerning pairs of the face at a pixel height, measured directly.
    static TEXTMETRIC referenceMetrics(const char* face, int height);
    static std::vector<KERNINGPAIR> referencePairs(const char* face, int height);

    ScaledDC* m_sdc = nullptr;
};

} // namespace fonttest
