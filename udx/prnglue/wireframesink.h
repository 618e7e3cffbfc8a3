// The wireframe sink (device types 13 and 19): a plain sink on a scaled device context that draws
// every path as one-pixel lines, fills only the polygons it is asked to fill, draws text with
// the font manager (greeked when small) and images as light grey. The program itself never opens
// these types; import filters may, through the pipeline's open call of their service table.
#pragma once

#include "colour/colour.h"
#include "fonts/fontmanager.h"
#include "udx/udxsink.h"

struct ScaledDC;

// The client data: type 13 reads the first three words, type 19 all four.
struct WireframeSinkClient {
    ScaledDC* sdc;
    LONG drawImages;     // 0: images draw nothing
    LONG outlinePen;     // non-zero: the sink makes its pens from the outlines it is given
    LONG greekThreshold; // type 19 only: text smaller than this on the device is greeked
};

// The user data of PassUserData that switch the dot mode (line nodes set one pixel) on and off.
enum : BYTE { UdxWireframeDotsOn = 100, UdxWireframeDotsOff = 101 };

class WUdxWireframeSink : public WUdxSink {
public:
    WUdxWireframeSink(WUdxStage* head, const WireframeSinkClient* client, int deviceType);
    ~WUdxWireframeSink() override;
    WUdxWireframeSink(const WUdxWireframeSink&) = delete;
    WUdxWireframeSink& operator=(const WUdxWireframeSink&) = delete;

    WUdxStage* CloneChain(WUdxStage* end) override;
    int IsRectVisible(const POINT* a, const POINT* b) override;
    UdxResult BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds) override;
    UdxResult EndTextRun() override;
    UdxResult SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation) override;
    UdxResult DrawGlyph(DWORD code, const POINT* position) override;
    UdxResult DrawGlyphs(int count, const WORD* codes, const POINT* positions) override;
    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                         const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2) override;
    UdxResult PassUserData(const void* data, LONG length) override;
    int IsValid() override;
    int WorldToDevice(int count, const POINT* in, POINT* out) override;
    int DeviceToWorld(int count, const POINT* in, POINT* out) override;
    int QueryClipCapture() override;
    // Fills in the colour of the last outline; the colour argument is not used.
    UdxResult FillPolygon(const POINT* points, int count, const ColorValue* colour) override;
    int SetMapping(const UdxMapping* mapping) override;
    int GetMapping(UdxMapping* mapping) override;

private:
    // Makes the pen of the outline current (when the sink makes its pens).
    void choosePen(const OutlineRecord* outline);
    UdxResult drawImageGrey(UdxImage* image, const WorldRect* imageRect, const AffineMatrix* matrix,
                            const WorldRect* part);

    enum : int { FlattenPoints = 33 };

    bool m_valid = false;
    LONG m_drawImages = 0;
    ScaledDC* m_sdc = nullptr;
    HGDIOBJ m_oldBrush = nullptr;
    HGDIOBJ m_oldPen = nullptr;
    HPEN m_pen = nullptr;
    POINT* m_flatten = nullptr;
    AffineMatrix m_textMatrix{};
    WorldRect m_textBounds{};
    LONG m_font = 0, m_style = 0, m_size = 0;
    Angle m_rotation = 0;
    FontHandle m_openFont = 0;
    LONG m_penMode = 0;
    bool m_penDotted = false;
    ColorValue m_penColor{};
    COLORREF m_penColorRef = 0;
    bool m_dotMode = false;
    LONG m_greekThreshold = 0;
};
