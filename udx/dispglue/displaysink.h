// The display sinks. WUdxDisplaySink (device type 1) is the sink through which every view draws
// on the screen or into a memory device context: it hands paths, text and images to the path
// geometry, which draws them on the device context of the client's GduDrawContext.
// WUdxMetafileDCSink (type 2) draws into a Windows metafile context instead.
#pragma once

#include "fills/fillrecords.h"
#include "fonts/fontmanager.h"
#include "gdiutils/gdiutils.h"
#include "udx/udxsink.h"
#include "udx/udxutils/udxtext.h"

#include <vector>

class WUdxDisplaySink : public WUdxSink {
public:
    WUdxDisplaySink(WUdxStage* head, GduDrawContext* client);
    ~WUdxDisplaySink() override;

    WUdxStage* CloneChain(WUdxStage* end) override;
    int IsRectVisible(const POINT* a, const POINT* b) override;
    UdxResult BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds) override;
    UdxResult EndTextRun() override;
    UdxResult SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation) override;
    UdxResult DrawGlyph(DWORD code, const POINT* position) override;
    UdxResult DrawGlyphs(int count, const WORD* codes, const POINT* positions) override;
    UdxResult SetTextAttributes(const UdxAttributePair* pair) override;
    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                         const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2) override;
    UdxResult DrawImageInRect(const UdxAttributePair* pair, UdxImage* image, int kind, int count,
                              const POINT* points, const BYTE* types, const WorldRect* imageRect,
                              const WorldRect* part, const AffineMatrix* matrix, LONG last) override;
    UdxResult SetClipPath(const UdxClipShape* shape) override;
    UdxResult ClearClip() override;
    int QueryCapability(int number, const void* detail) override;
    int WorldToDevice(int count, const POINT* in, POINT* out) override;
    int DeviceToWorld(int count, const POINT* in, POINT* out) override;
    int WorldVectorToDevice(POINT* a, POINT* b) override;
    int GetFountainSteps() override;
    int ExchangeClientHooks(const UdxClientHooks* hooks, UdxClientHooks* old) override;
    UdxResult FillPolygon(const POINT* points, int count, const ColorValue* colour) override;
    UdxResult StrokePolyline(const POINT* points, int count, const ColorValue* colour) override;
    UdxResult FillPathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour) override;
    UdxResult StrokePathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour) override;
    int SetFillMode(int mode) override;
    int RestoreFillMode() override;
    UdxResult CallClientHookA(LONG value) override;
    UdxResult CallClientHookB(LONG value) override;
    UdxResult CallWithSubPipeline(ScaledDC* device, LONG value) override;
    int SetMapping(const UdxMapping* mapping) override;
    int GetMapping(UdxMapping* mapping) override;
    UdxResult ApplyColorTransform(const ColorTransformChain* chain) override;

    // Makes the polygon work buffers when they are missing; true when both exist.
    virtual bool EnsureWorkBuffers();

    GduDrawContext* GetClient() const { return m_pClient; }

    enum : int { ClipStackDepth = 10 };

protected:
    // Paints the image (kinds 0 to 2 as a two-colour mask, 3 to 5 in its own colours),
    // optionally clipped to a polygon path.
    UdxResult paintImage(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                         const AffineMatrix* matrix, const WorldRect* part, int clipCount, const POINT* clipPoints,
                         const BYTE* clipTypes);
    // Copies the visible pixels (px0..px1, py0..py1, rows from the bottom) of the bottom-up DIB
    // work of an upright image: at once, or on a print in bands of rows with progress.
    void paintBands(const ImgImage* work, const BITMAPINFO* info, const WorldRect& imageRect,
                    const AffineMatrix& placing, LONG px0, LONG py0, LONG px1, LONG py1);
    // Copies the visible pixels (px0..px1, py0..py1, rows from the bottom) of the bottom-up DIB
    // work only where the mask's bits are set, one row run at a time.
    void paintMaskRuns(const ImgImage* mask, const ImgImage* work, const BITMAPINFO* info, const WorldRect& imageRect,
                       const AffineMatrix& placing, LONG px0, LONG py0, LONG px1, LONG py1);

    // Paints the visible pixels of an image under a turning or skewing placing: device tiles of
    // TurnedTileSize pixels are resampled from work, and only the pixels inside the image's
    // parallelogram (and, with a mask, where its bits are set) are copied, row run by row run.
    void paintTurned(const ImgImage* mask, const ImgImage* work, const BITMAPINFO* info, const WorldRect& imageRect,
                     const AffineMatrix& placing, LONG px0, LONG py0, LONG px1, LONG py1);

    enum : LONG { TurnedTileSize = 192 };

    GduDrawContext* m_pClient;
    UdxClientHooks m_savedHooks = {};
    FillUniform m_workFill = {};
    bool m_bComplexTextFill = false;
    std::vector<POINT> m_points;
    std::vector<INT> m_counts;
    int m_clipStack[ClipStackDepth] = {};
    int m_clipDepth = 0;
    // The current text run.
    UdxRunState m_run;
    const FillRecord* m_pRunFill = nullptr;
    const OutlineRecord* m_pRunOutline = nullptr;
    const FillRecord* m_pRealFill = nullptr;
    LONG m_font = 0, m_style = 0, m_size = 0;
    Angle m_rotation = 0;
    FontHandle m_runFont = 0;
    int m_savedClipGrid = 0;
    GduClipState m_clipState = {};
    bool m_bClipStateSet = false;
};

class WUdxMetafileDCSink : public WUdxDisplaySink {
public:
    WUdxMetafileDCSink(WUdxStage* head, GduDrawContext* client) : WUdxDisplaySink(head, client) {}

    int IsRectVisible(const POINT* a, const POINT* b) override;
    int QueryCapability(int number, const void* detail) override;
    UdxResult SetClipPath(const UdxClipShape* shape) override;
    UdxResult ClearClip() override;
    int GetThinLineLimit() override;
    UdxResult DrawGlyph(DWORD code, const POINT* position) override;
    UdxResult DrawGlyphs(int count, const WORD* codes, const POINT* positions) override;
};
