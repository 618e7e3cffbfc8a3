// The resource scan (device types 14 and 18): every page of a PostScript job is played into it
// once before printing, and nothing is drawn. It collects what the document's structure needs
// in advance: the spot inks used (added to the job's plate list), the fonts, sizes, styles and
// characters of its text (the job's font resource list), the images counted, and the bounds of
// everything drawn, which reach the job when the scan is destroyed.
#pragma once

#include "psengine/psengine.h"
#include "udx/udxbounds.h"
#include "udx/udxhookedsink.h"

class WUdxHead;

// Takes a file name an image of the scanned pages is linked to; 0 when it could not be kept.
typedef int (*UdxResScanNameProc)(void* data, const char* name);

class WUdxResourceScan : public WUdxHookedSink {
public:
    WUdxResourceScan(WUdxStage* head, PrnJob* job, int deviceType);
    // Gives the job the bounds of what was drawn and the images counted.
    ~WUdxResourceScan() override;

    int GetDeviceType() override;
    int QueryCapability(int number, const void* detail) override;
    UdxResult BeginTextBlock(LONG* word) override;
    UdxResult EndTextBlock() override;
    UdxResult BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds) override;
    UdxResult EndTextRun() override;
    UdxResult SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation) override;
    UdxResult DrawGlyph(DWORD code, const POINT* position) override;
    UdxResult DrawGlyphs(int count, const WORD* codes, const POINT* positions) override;
    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                         const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2) override;
    UdxResult PopClipShape() override;
    UdxResult SetClipPath(const UdxClipShape* shape) override;
    UdxResult ClearClip() override;
    UdxResult PushMapping(const WorldRect* source, const WorldRect* target) override;
    UdxResult PopMapping() override;
    // The client's sub-pipeline procedure draws a pattern's content into this same scan, so it is
    // scanned without a second pipeline.
    UdxResult CallWithSubPipeline(ScaledDC* device, LONG value) override;
    // Where the names of linked image files go (none: they are not collected).
    void SetNameProc(UdxResScanNameProc proc, void* data);

private:
    void grow(const WorldRect& r);
    void addColour(const ColorValue* colour);
    // A process colour of black 100 and cyan, magenta and yellow at colourInk.
    void addProcessColour(BYTE colourInk);
    void addFillColours(const FillRecord* fill);
    void addFountainColours(const FillFountain* fountain);
    void addOutlineColour(const OutlineRecord* outline);

    PrnJob* m_pJob;
    int m_deviceType;
    bool m_textRunActive = false;
    bool m_clipSuppress = false;
    // Measures what outlines add to the area drawn.
    WUdxBoundsStage m_bounds;
    WorldRect m_drawn = {2147483647, -2147483647 - 1, -2147483647 - 1, 2147483647};
    LONG m_imageCount = 0;
    UdxAttributePair m_runPair = {};
    AffineMatrix m_textMatrix = {};
    WorldRect m_textBounds = {};
    PSFontRecord m_font = {};
    Angle m_rotation = 0;
    UdxResScanNameProc m_nameProc = nullptr;
    void* m_nameData = nullptr;
};

// Gives the resource scan ending the pipeline its receiver of file names; 1, or 0 when the
// pipeline does not end in a resource scan.
int UdxResScanSetNameProc(WUdxHead* pipeline, UdxResScanNameProc proc, void* data);
