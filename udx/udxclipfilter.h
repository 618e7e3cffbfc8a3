// The clip-path filter: inserted by the head when the sink cannot take clip shapes. It keeps the
// stack of pushed clip shapes, hands the combined shape to the device as a clip path where the
// device accepts one, and otherwise clips every drawing geometrically before it reaches the sink.
#pragma once

#include "fonts/fontmanager.h"
#include "udx/udxclipshape.h"
#include "udx/udxfilter.h"

#include <vector>

class WUdxClipPathFilter : public WUdxFilter {
public:
    WUdxClipPathFilter(WUdxStage* head, WUdxStage* next, int flattenLevel, Angle miterLimit);
    ~WUdxClipPathFilter() override;

    int IsRectVisible(const POINT* a, const POINT* b) override;
    UdxResult BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds) override;
    UdxResult EndTextRun() override;
    UdxResult SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation) override;
    UdxResult DrawGlyph(DWORD code, const POINT* position) override;
    UdxResult DrawGlyphs(int count, const WORD* codes, const POINT* positions) override;
    UdxResult DrawTextA(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                        const AffineMatrix* matrix, const POINT* positions, const char* text, int length,
                        const WorldRect* bounds) override;
    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                         const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2) override;
    UdxResult DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height, LONG radius,
                            Angle rotation, const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start, Angle end,
                          int closing, LONG further, const WorldRect* bounds, WorldRect* extent) override;
    UdxResult PushClipShape(const UdxClipShape* shape, int mode, int allowEmulation) override;
    UdxResult PopClipShape() override;
    int IsClipPathOnDevice() override;
    int IsClipEmulated() override;
    WUdxStage* GetClipStage() override;
    UdxResult FillPolygon(const POINT* points, int count, const ColorValue* colour) override;
    UdxResult StrokePolyline(const POINT* points, int count, const ColorValue* colour) override;
    UdxResult FillPathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour) override;
    UdxResult StrokePathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour) override;

    // A run of a path's lines inside the clip: its nodes, the first a move. fromStart and toEnd
    // tell that it starts at the start, or ends at the end, of an open subpath of the path.
    struct LineRun {
        std::vector<POINT> points;
        std::vector<BYTE> types;
        bool fromStart = false;
        bool toEnd = false;
    };

private:
    bool applyCombined(int allowEmulation);
    UdxResult drawImageAsTiledFill(const UdxAttributePair* pair, UdxImage* image, int kind,
                                   const WorldRect* imageRect, const AffineMatrix* matrix, const WorldRect* part,
                                   LONG value1, LONG value2);
    void removeDeviceClip();
    void combine();
    bool clipping() const { return !m_bPassThrough; }
    // Clips the path against the combined shape; proc gets each piece.
    int clipPath(const POINT* points, const BYTE* types, int count, int (*proc)(const POINT*, const BYTE*, int, void*),
                 void* data);
    UdxResult drawGlyphOutlines(int count, const WORD* codes, const POINT* positions);
    // Cuts the lines of the path at the combined shape, each subpath taken as a line: a closed
    // subpath wholly inside stays closed, and the two runs through the start of a closed subpath
    // become one. False when the cut fails.
    bool cutLines(const POINT* points, const BYTE* types, int count, std::vector<LineRun>* runs);
    // The outline of a clipped path: built from polygons and strokes clipped in turn, or, when
    // the device strokes it itself, as the runs of its lines with the outline record.
    UdxResult drawOutline(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                          const WorldRect* bounds, WorldRect* extent);
    // The runs of a clipped stroke, each as a raw path stroke or a polyline of the next stage;
    // the first failure of the next stage is the answer.
    UdxResult strokeRuns(const POINT* points, const BYTE* types, int count, const ColorValue* colour, bool polyline);

    bool m_bPassThrough = true;
    bool m_bOnDevice = false;
    UdxClipShape m_combined = {};
    WorldRect m_clipBounds = {0, 0, 0, 0};
    WUdxClipNode* m_pEntries = nullptr; // first entry; the chain owns the rest
    int m_flattenLevel;
    Angle m_miterLimit;

    // Text state of the current run.
    UdxAttributePair m_runPair = {};
    AffineMatrix m_runMatrix = {};
    WorldRect m_runBounds = {};
    const WorldRect* m_pRunBounds = nullptr;
    LONG m_font = 0, m_style = 0, m_size = 0;
    Angle m_rotation = 0;
    FontHandle m_runFont = 0;
    std::vector<BYTE> m_types;
};
