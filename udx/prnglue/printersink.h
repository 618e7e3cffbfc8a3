// The printer sink (device type 16): the display sink working on a printer's device context, for
// jobs that print through the printer driver. Beside the display it maps every colour to the
// plate being printed when the job prints separations, counts every rectangle as visible, snaps
// world vectors to whole device pixels and keeps the band rectangle fixed on the device when the
// mapping changes.
#pragma once

#include "udx/dispglue/displaysink.h"

struct ImgImage;
struct MappedImage;

// The client data of device type 16, filled by the print run. The flag words and the current
// plate are read on every operation, so a plate changed between pages needs no new pipeline.
struct PrinterSinkClient {
    const DWORD* flags = nullptr;  // bit 0x200 separations, bit 0x400 plates in their own colour
    const DWORD* flags2 = nullptr; // bit 0x800 spot colours print as process colours
    const DWORD* flags3 = nullptr; // bit 22 answers capability 9, bit 23 text drawn as outlines
    ColorContext* colorContext = nullptr;
    const ColorValue* currentPlate = nullptr; // model 1 a spot plate, model 2 a process plate
    GduDrawContext* drawContext = nullptr;    // the printer's draw context
};

// The plate a colour value stands for: 0 cyan, 1 magenta, 2 yellow, 3 black, 4 a spot plate, 5
// the job prints no separations.
int PrnCurrentPlate(const PrinterSinkClient* client);
// Reduces `colour` to the current plate: its component of that plate (in the plate's colour, or
// as black without plates in colour), RGB white where the plate has nothing.
void PrnPlateColor(const PrinterSinkClient* client, ColorValue* colour);
// Reduces every colour of a copy of `fill` to the current plate: a uniform fill's colour, each
// colour stop of a fountain and both colours of a two-colour pattern; other fills are copied
// unchanged. In a fountain that mixes spot and process colours, or that has more than two
// stops, the spot colours print as their process colours. `work` has room for any fill record.
void PrnPlateFill(const PrinterSinkClient* client, const FillRecord* fill, FillFountain* work);

class WUdxPrinterSink : public WUdxDisplaySink {
public:
    WUdxPrinterSink(WUdxStage* head, PrinterSinkClient* client);

    int IsRectVisible(const POINT* a, const POINT* b) override;
    int QueryCapability(int number, const void* detail) override;
    int WorldVectorToDevice(POINT* a, POINT* b) override;
    int SetMapping(const UdxMapping* mapping) override;
    UdxResult BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds) override;
    // The display's, then the font's characters are drawn as outlines when the job asks for
    // text as outlines (flags3 bit 23) or the run has a fountain or pattern fill.
    UdxResult SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation) override;
    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                         const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2) override;
    UdxResult FillPolygon(const POINT* points, int count, const ColorValue* colour) override;
    UdxResult StrokePolyline(const POINT* points, int count, const ColorValue* colour) override;
    UdxResult FillPathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour) override;
    UdxResult StrokePathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour) override;
    // The client's content (a pattern's picture) is drawn through a nested pipeline of the same
    // kind on copies of the job and the draw context, so that it is reduced to the plate too.
    UdxResult CallWithSubPipeline(ScaledDC* device, LONG value) override;
    // Pattern and texture fills while separating: the tile's picture, rendered in its own
    // colours, is laid at every tile position through the plate image path, inside the path
    // (count 0: inside the device's clip).
    UdxResult FillPathWithImageBanded(UdxImage* image, const FillRecord* fill, const LONG* placement,
                                      const POINT* points, const BYTE* types, int count,
                                      const WorldRect* bounds) override;
    UdxResult FillBandWithImage(UdxImage* image, int count, const POINT* points, const BYTE* types,
                                const ColorValue* foreground, const ColorValue* background,
                                const WorldRect* band) override;

protected:
    bool separations() const;
    // Draws a colour image (kinds 3 to 6) reduced to the current plate: the plate's channel of
    // the image, in the plate's colour or as grey. On a spot plate the printer leaves colour
    // images out; grey and one-bit images print unchanged on the black plate only.
    virtual UdxResult drawPlateImage(const UdxAttributePair* pair, UdxImage* image, int kind,
                                     const WorldRect* imageRect, const AffineMatrix* matrix, const WorldRect* part);
    // The plate image of the mapped image for process plate `plate` (0 to 3): its channel as
    // grey, or put back alone into a four-channel image and shown in RGB when in colour. Null
    // when an image cannot be made.
    static ImgImage* makePlateImage(MappedImage* mapped, int plate, bool inColour);
    // Paints an image through the display, inside the clip path of the band being laid.
    UdxResult paintClipped(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                           const AffineMatrix* matrix, const WorldRect* part);
    // Draws an image made here through the display and destroys it; with the source's mask
    // (null: none) its transparent pixels leave the plate as it is.
    UdxResult drawMadeImage(const UdxAttributePair* pair, ImgImage* made, MappedImage* mask,
                            const WorldRect* imageRect, const AffineMatrix* matrix, const WorldRect* part);
    // Runs the client's nested-pipeline procedure on a new pipeline of this sink's kind drawing
    // with `context`.
    virtual UdxResult callNested(GduDrawContext* context, LONG value);
    // Opens a pipeline of the device type on the client, links it below this one, hands it to
    // the client's nested-pipeline procedure and closes it; the procedure's result.
    UdxResult runNested(int deviceType, void* client, LONG value);
    // Two-colour patterns are laid tile by tile as one-bit pictures in their two colours when
    // true; the display's pattern brush paints them when false.
    virtual bool layTwoColourPatterns() const { return true; }
    // Tiled pattern and texture fills (types 9 to 11) are left out of the plate when true.
    virtual bool skipTiledFills() const { return false; }

    PrinterSinkClient* m_pJob;

private:
    // A tiled fill of the pair painted through the plate image path, clipped to the path.
    UdxResult drawTiledFill(const FillRecord* fill, int count, const POINT* points, const BYTE* types,
                            const WorldRect* bounds);
    // A two-colour pattern laid as its bitmap over every tile, clipped to the path.
    UdxResult drawTwoColourPattern(const FillTwoColorPattern* fill, int count, const POINT* points,
                                   const BYTE* types, const WorldRect* bounds);
    // Makes the path the device's clip for `paint`, which gets 0 as its node count when that
    // worked and the path's count when it must clip by itself.
    template <typename Paint>
    UdxResult insidePath(int count, const POINT* points, const BYTE* types, Paint paint);

    // The path that the images of a band being laid are clipped to (count 0: none).
    struct BandClip {
        int count = 0;
        const POINT* points = nullptr;
        const BYTE* types = nullptr;
    };
    BandClip m_bandClip;
    // Plate-mapped copies of the pair's fill and outline in the work records given.
    UdxAttributePair mapPair(const UdxAttributePair* pair, FillFountain* fill, OutlineRecord* outline);
    // The same in the work records of single drawings.
    UdxAttributePair mapPair(const UdxAttributePair* pair) { return mapPair(pair, &m_plateFill, &m_plateOutline); }
    // A plate-mapped copy of a colour of the raw operations (null stays null).
    const ColorValue* plateCopy(const ColorValue* colour);

    FillFountain m_plateFill = {};
    OutlineRecord m_plateOutline = {};
    // The current text run's mapped attributes, which its glyphs' drawings must not overwrite.
    FillFountain m_runFill = {};
    OutlineRecord m_runOutline = {};
    ColorValue m_rawColour = {};
};
