// The pipeline head: the stage every caller holds. UdxOpen creates it for a device type; the
// head builds the sink for that type, asks it what it can do and puts the emulation and
// clip-path filters in front of it where capabilities are missing. While the pipeline is in use
// the head keeps the abort flag, the count of drawn items and the state of a lens capture, and
// it inserts filters on demand: the container filter for one DrawPath, and the colour and
// transform filters for effects, transforms and mappings the sink does not handle.
#pragma once

#include "udx/udxstage.h"

struct UdxLensList;

// Device type codes of UdxOpen.
enum UdxDeviceType : int {
    UdxDeviceDisplay = 1,
    UdxDeviceMetafileDC = 2,
    UdxDeviceZmfWriter = 9,
    UdxDeviceZmfGlue = 10,
    UdxDeviceMemory = 11,
    UdxDeviceCallbacks = 12,
    UdxDeviceWireframe = 13,
    UdxDeviceResourceScan = 14,
    UdxDevicePostScript = 15,
    UdxDevicePrinter = 16,
    UdxDeviceResourceScanDialog = 18,
    UdxDeviceWireframeGreek = 19,
    UdxDevicePreviewPlate = 20,
    UdxDeviceMetafileRender = 21,
};

class WUdxHead : public WUdxStage {
public:
    // Builds the chain for the device type with the client data (see UdxOpen).
    WUdxHead(int deviceType, void* client);
    ~WUdxHead() override;

    void Abort() override;
    WUdxStage* CloneChain(WUdxStage* end) override;
    // Passed on to the stages behind the head (also after an abort), so that players skip what
    // the device does not show; 1 without a stage behind.
    int IsRectVisible(const POINT* a, const POINT* b) override;
    LONG GetDrawCount() override;
    void SetDrawCount(LONG count) override;
    int GetDeviceType() override;
    UdxResult BeginTextBlock(LONG* word) override;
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
    UdxResult DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                         const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2) override;
    UdxResult DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start, Angle end,
                          int closing, LONG further, const WorldRect* bounds, WorldRect* extent) override;
    UdxResult PopClipShape() override;
    UdxResult ClearClip() override;
    UdxResult PushColorEffect(const ColorTransformStep* effect) override;
    UdxResult PopColorEffect() override;
    UdxResult PushMapping(const WorldRect* source, const WorldRect* target) override;
    UdxResult PopMapping() override;
    UdxResult BeginPage() override;
    UdxResult EndPage() override;
    UdxResult EndLayer() override;
    UdxResult BeginGroup() override;
    UdxResult EndGroup() override;
    UdxResult PassUserData(const void* data, LONG length) override;
    UdxResult StoreDataBlock(const void* data, LONG length) override;
    UdxResult PlayMetafile(StreamRec* stream) override;
    UdxResult OpenReference(LONG key, LONG* token) override;
    UdxResult CloseReference(LONG token) override;
    UdxResult PushTransform(const AffineMatrix* matrix) override;
    UdxResult PopTransform() override;
    UdxResult BeginTextDefinition(const void* record) override;
    UdxResult EndTextDefinition() override;
    UdxResult AddTextFrame(const WorldRect* frame, LONG value1, LONG value2, const void* data) override;
    UdxResult BeginParagraph(const void* style) override;
    UdxResult EndParagraph() override;
    UdxResult AddCharacters(int count, const WORD* characters, const void* data) override;

    // ---- Non-virtual entries of the flat interface ----
    UdxResult DrawRectangleEntry(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height, LONG radius,
                                 Angle rotation, const WorldRect* bounds, WorldRect* extent);
    // The closed five-point path of the rectangle (left, top, right, bottom), drawn with DrawPath.
    UdxResult DrawRectFromBounds(const UdxAttributePair* pair, const WorldRect* rect, const WorldRect* bounds,
                                 WorldRect* extent);
    UdxResult PushClipShapeEntry(const UdxClipShape* shape, int mode);
    // A picture is drawn inside its clip shape: the clip shape push, counted, so that an end
    // without a begin pops nothing of the caller's. EndPicture answers 200 without a picture.
    UdxResult BeginPicture(const UdxClipShape* shape, int mode);
    UdxResult EndPicture();
    int GetPictureDepth() const { return m_pictureDepth; }
    // Begins a lens capture into the list (null: the capture makes its own).
    UdxResult BeginLensCapture(UdxLensList* list);
    // Ends the capture and leaves the lens stage it produced behind the head.
    UdxResult EndLensCapture();

    Angle GetMiterLimit() const { return m_miterLimit; }
    bool IsAborted() const { return m_bAborted; }

private:
    void buildChain(void* client);
    bool mappingPassesThrough();
    // Unlinks and destroys a filter the head inserted for a push; 200 when it is not in the chain.
    UdxResult removeFilter(WUdxStage* filter);

    int m_deviceType;
    bool m_bAborted = false;
    LONG m_drawCount = 0;
    bool m_bCapturing = false;
    bool m_bCopyCapture = false;
    WUdxStage* m_pCaptureFilter = nullptr;
    Angle m_miterLimit = 45000000;
    int m_pictureDepth = 0;
};

// Opens a pipeline for the device type with its client block; null when the sink reports
// itself unusable or memory runs out. Every other device type gives a pipeline without sink.
WUdxHead* UdxOpen(int deviceType, void* client);
// Destroys the pipeline and every stage (null allowed); returns 0 (no heap memory is handed
// back to the system here).
int UdxClose(WUdxHead* pipeline);
