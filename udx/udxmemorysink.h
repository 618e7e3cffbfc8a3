// The memory-image sink (device type 11): draws into an image of the raster image engine instead
// of onto a device. Pattern and texture tiles, path masks and offscreen drawing are rendered
// through it. The image is one the sink creates, one the caller gives, or a packed
// device-independent bitmap in global memory that the sink reads and writes back when closed.
//
// The sink answers only the capabilities it implements, so the head puts the emulation and
// clip-path filters (and, on demand, the transform filter) in front of it: what reaches it is
// filled and stroked polygons and paths, images, clip paths, glyphs and the clear. Glyphs are
// drawn as their outlines filled in the run's colour.
#pragma once

#include "fonts/fontmanager.h"
#include "imaging/imgpaintcontext.h"
#include "udx/udxsink.h"
#include "udx/udxutils/udxtext.h"

// The client block of device type 11. The sink keeps a pointer to it and writes back the image
// in use and its size.
struct MemorySinkBlock {
    LONG dibMode;        // non-zero: draw into the packed bitmap of dib
    LONG createMode;     // non-zero: create a new image of kind, width x height
    HGLOBAL dib;         // a packed bitmap (header, colour table, bits)
    ImgImage* image;     // the image to draw into when neither mode is set; on return the image in use
    LONG kind;           // MemorySinkKind
    LONG width;          // size in pixels of a new image; on return the size of the image in use
    LONG height;
    LONG xResolution;    // pixels per inch of a new image
    WorldRect worldRect; // what the whole image shows (y up)
    LONG fountainSteps;  // answered by GetFountainSteps
    Angle miterLimit;    // handed to the filters
    UdxClientHooks hooks;
    LONG ditherMode;     // colour reduction when the output kind differs from the working image
    LONG yResolution;
    LONG smooth;         // non-zero: smoothed painting
};

// Output kinds of a memory-image pipeline.
enum MemorySinkKind : LONG {
    MemorySinkBit = 1,       // 1 bit a pixel
    MemorySinkGrey = 2,      // 8-bit grey
    MemorySinkColor8 = 3,    // 8-bit colour
    MemorySinkRgb = 4,       // 24-bit colour
    MemorySinkQuad = 6,      // 32-bit
    MemorySinkGrey4 = 9,     // 4-bit grey
    MemorySinkColor4 = 10,   // 4-bit colour
};

class WUdxMemorySink : public WUdxSink {
public:
    // Sets up the target image for the block; IsValid answers 0 when that fails.
    WUdxMemorySink(WUdxStage* head, MemorySinkBlock* block);
    // Converts the working image into the output kind when they differ and writes the result
    // back into the block.
    ~WUdxMemorySink() override;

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
    UdxResult ClearToColor(LONG zero, const ColorValue* colour) override;
    UdxResult SetClipPath(const UdxClipShape* shape) override;
    UdxResult ClearClip() override;
    int QueryCapability(int number, const void* detail) override;
    int IsValid() override;
    int WorldToDevice(int count, const POINT* in, POINT* out) override;
    int DeviceToWorld(int count, const POINT* in, POINT* out) override;
    int GetThinLineLimit() override;
    int GetFountainSteps() override;
    int ExchangeClientHooks(const UdxClientHooks* hooks, UdxClientHooks* old) override;
    UdxResult FillPolygon(const POINT* points, int count, const ColorValue* colour) override;
    UdxResult StrokePolyline(const POINT* points, int count, const ColorValue* colour) override;
    UdxResult FillPathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour) override;
    UdxResult StrokePathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour) override;
    // Banded image fills: the path becomes the clip (pushed at the head's clip stage) while copies
    // of a tile are laid over bounds by the tile parameters (placement, four words, or the fill's
    // own when placement is null). The pattern fill takes a packed 1-bit bitmap: the path is first
    // filled with pathFill's colour (a uniform fill, or none), then the fill's foreground colour
    // (a two-colour pattern's; black for other fills) is painted where the pattern's bits are 0.
    // The image fill pastes the image scaled onto each tile. 100 when the clip cannot be pushed,
    // 201 when the tile walk or the bitmap cannot be had.
    UdxResult FillPathWithDibBanded(HGLOBAL dib, const FillRecord* fill, const LONG* placement, const POINT* points,
                                    const BYTE* types, int count, const FillRecord* pathFill,
                                    const WorldRect* bounds) override;
    UdxResult FillPathWithImageBanded(UdxImage* image, const FillRecord* fill, const LONG* placement,
                                      const POINT* points, const BYTE* types, int count,
                                      const WorldRect* bounds) override;
    WUdxHead* BeginOffscreen(const void* description) override;
    UdxResult DiscardOffscreen(WUdxHead* pipeline) override;
    void* EndOffscreen(WUdxHead* pipeline) override;
    UdxResult FreeOffscreenImage(void* image) override;
    UdxResult CallClientHook(LONG value) override;
    UdxResult CallClientHookA(LONG value) override;
    UdxResult CallClientHookB(LONG value) override;
    UdxResult ApplyColorTransform(const ColorTransformChain* chain) override;

    // The image drawn into (the working image).
    ImgImage* GetTargetImage() const { return m_pTarget; }
    MemorySinkBlock* GetBlock() const { return m_pBlock; }

private:
    bool setUp();
    bool setUpTarget();
    bool setUpOnDib();
    void writeBack();
    void writeBackToDib();
    void discardTarget();
    UdxResult drawPathWith(const POINT* points, const BYTE* types, int count, const ColorValue* colour, bool fill);
    UdxResult paintImage(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                         const AffineMatrix* matrix, const WorldRect* part);
    UdxResult callHook(UdxHookProc proc, LONG value);
    UdxResult paintTiles(const UdxAttributePair* pair, UdxImage* image, int kind, const FillRecord* fill,
                         const LONG* placement, const POINT* points, const BYTE* types, int count,
                         const WorldRect* bounds);

    MemorySinkBlock* m_pBlock;
    bool m_bValid = false;
    bool m_bEngineStarted = false;
    ImgImage* m_pTarget = nullptr;
    // The packed bitmap of dibMode while it is locked, and whether the target is its own pixels.
    BITMAPINFOHEADER* m_pDib = nullptr;
    bool m_bTargetOnDib = false;
    ImgPaintContext* m_pPaint = nullptr;
    // Bits a pixel of the output.
    int m_outputBits = 0;
    UdxClientHooks m_hooks = {};
    int m_savedClipGrid = 0;
    UdxRunState m_run;
    Angle m_rotation = 0;
    FontHandle m_runFont = 0;
};
