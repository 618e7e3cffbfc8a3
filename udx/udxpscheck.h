// The PostScript complexity check: a filter directly in front of the PostScript sink that asks
// the user, through the output problem dialog, before an item that a PostScript printer is
// likely to fail on (long paths, complex fills on long paths, patterns over several subpaths,
// images inside complex clips) or to print in visible bands (short linear fountains over a long
// distance). The answer decides whether the item is printed; the dialog's box stops every
// further warning of the job, upon which the sink unlinks the filter.
#pragma once

#include "fills/fillrecords.h"
#include "psengine/psengine.h"
#include "udx/udxfilter.h"

// Bits of the job's PostScript option word that govern the check.
enum : DWORD {
    UdxCheckComplexity = 0x200,      // warn about paths, fills and clips that may fail
    UdxCheckFountains = 0x400,       // warn about fountains that will band
    UdxCheckComplexityOff = 0x800,   // the device takes complex paths: no complexity warnings
    UdxCheckStepsDoNotCap = 0x1000,  // a fountain's step count does not limit its printable shades
    UdxCheckNoMoreWarnings = 0x4000, // the user asked for no more warnings in this job
};

// The problems the dialog explains, by number.
enum UdxCheckProblem : int {
    UdxProblemLongPath = 1,
    UdxProblemComplexFillOnLongPath = 2,
    UdxProblemLongClipPath = 3,
    UdxProblemPatternOnSubpaths = 4,
    UdxProblemImageInComplexClip = 5,
    UdxProblemPatternOnText = 6,
    UdxProblemFountainBands = 7,
};

// Paths longer than this are checked against the job's largest path size.
constexpr int UdxCheckLongPath = 900;

class WUdxPostScriptCheckFilter : public WUdxFilter {
public:
    struct Setup {
        LONG resolution;      // device dots per inch
        LONG screenFrequency; // lines per inch, 0 for none
        bool complexity;      // complexity checks on
        bool fountains;       // fountain check on
        PrnJob* job;
    };
    WUdxPostScriptCheckFilter(WUdxStage* head, WUdxStage* next, const Setup& setup);

    UdxResult BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds) override;
    UdxResult EndTextRun() override;
    UdxResult SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation) override;
    UdxResult DrawGlyph(DWORD code, const POINT* position) override;
    UdxResult DrawGlyphs(int count, const WORD* codes, const POINT* positions) override;
    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                         const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2) override;
    UdxResult SetClipPath(const UdxClipShape* shape) override;
    UdxResult ClearClip() override;

    // True when a linear two-colour fountain over these bounds will show bands: its length in
    // whole inches times 33.3 exceeds the shades the device can print.
    bool FountainWillBand(const FillFountain* fountain, const WorldRect* bounds) const;

private:
    // Whether the item is printed: true unless a warning was shown and the user left it out.
    bool fillCheck(const FillRecord* fill, int count, const BYTE* types, const WorldRect* bounds);
    bool textFillCheck(const FillRecord* fill, const WorldRect* bounds);
    // Shows the output problem dialog; whether the item is printed.
    bool warn(int problem);

    Setup m_setup;
    bool m_clipComplex = false;
    bool m_clipActive = false;
    bool m_textEnabled = true;
};

// The job's option word asks for a check and the user has not stopped the warnings of the job
// (the print run starts every job with them on).
bool UdxWantsPostScriptCheck(const PrnJob* job);
// The check's settings for the job: its resolution, the screen frequency its fountains print
// with (the highest of the plates' while separating, the device's default when none is set).
WUdxPostScriptCheckFilter::Setup UdxPostScriptCheckSetup(PrnJob* job);
