// The print content filter: a filter stage in front of the sink of a printed or previewed
// sheet that leaves out whole classes of content (text, images, vector shapes) or prints every
// text in solid black, as the job's options ask. The print manager and the print preview insert
// it whenever one of those options is set.
#pragma once

#include "fills/fillrecords.h"
#include "udx/udxfilter.h"

class WUdxHead;

// Bits of the job's option word (Flags3 of the job block) that the filter reads.
enum : DWORD {
    UdxContentBlackText = 1u << 17, // all text in solid black
    UdxContentNoText = 1u << 18,
    UdxContentNoImages = 1u << 19,
    UdxContentNoShapes = 1u << 21,
    UdxContentOptions = UdxContentBlackText | UdxContentNoText | UdxContentNoImages | UdxContentNoShapes,
};

class WUdxPrintContentFilter : public WUdxFilter {
public:
    // options: the job's option word, read once here.
    WUdxPrintContentFilter(WUdxStage* head, WUdxStage* next, DWORD options);

    UdxResult BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds) override;
    UdxResult EndTextRun() override;
    UdxResult SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation) override;
    UdxResult DrawGlyph(DWORD code, const POINT* position) override;
    UdxResult DrawGlyphs(int count, const WORD* codes, const POINT* positions) override;
    UdxResult DrawTextA(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                        const AffineMatrix* matrix, const POINT* positions, const char* text, int length,
                        const WorldRect* bounds) override;
    UdxResult DrawTextW(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                        const AffineMatrix* matrix, const POINT* positions, const WORD* text, int length,
                        const WorldRect* bounds) override;
    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height, LONG radius,
                            Angle rotation, const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start, Angle end,
                          int closing, LONG further, const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                         const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2) override;
    UdxResult FillPolygon(const POINT* points, int count, const ColorValue* colour) override;
    UdxResult StrokePolyline(const POINT* points, int count, const ColorValue* colour) override;
    UdxResult FillPathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour) override;
    UdxResult StrokePathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour) override;

private:
    // The pair a text goes on with: black for black text; null when the text is left out.
    const UdxAttributePair* textPair(const UdxAttributePair* pair);

    bool m_drawImages;
    bool m_drawShapes;
    bool m_drawText;
    bool m_blackText;
    bool m_runActive = false;
    FillUniform m_blackFill{};
    UdxAttributePair m_blackAttributes{};
};

// Links a content filter in front of the pipeline's sink when `options` holds any of the
// content options; 1 when linked, 0 when no filter is needed, UdxOutOfMemory (201) when it cannot
// be made.
int UdxInsertPrintContentFilter(WUdxHead* pipeline, DWORD options);
