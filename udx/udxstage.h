// The stage interface of the output pipeline. Every drawing of the program travels through a
// singly linked chain: one head (udxhead.h), zero or more filters and one sink that talks to a
// device, a file or a client. All of them derive from WUdxStage, whose ninety-one virtual
// operations are the whole drawing interface. A stage handles an operation, transforms it and
// passes it on, or forwards it unchanged to the next stage.
//
// Conventions: operations return a UdxResult (0 success); geometry arrives as path data (32-bit
// points in world units, 1/254000 inch, y up, plus one node-type byte per point); pointer
// arguments belong to the caller and are only read during the call. A stage owns the stage after
// it: destroying a stage destroys the rest of the chain. Pipelines are used on the user-interface
// thread only, by one caller at a time.
#pragma once

#include "foundation/affine.h"
#include "foundation/worldrect.h"
#include "platform/system/types.h"

#include <cstdint>

struct FillRecord;
struct OutlineRecord;
struct ColorValue;
struct ColorTransformStep;
struct ColorTransformChain;
struct ScaledDC;
struct StreamRec;
struct UdxImage;
struct UdxLensRecord;
struct UdxContainerRecord;
class WUdxHead;

// ---- Result codes -------------------------------------------------------------------------

typedef int32_t UdxResult;

constexpr UdxResult UdxOk = 0;
constexpr UdxResult UdxAborted = 50;
constexpr UdxResult UdxFailed = 100;
constexpr UdxResult UdxWrongNesting = 200;
constexpr UdxResult UdxOutOfMemory = 201;
constexpr UdxResult UdxNoNextStage = 202;
constexpr UdxResult UdxBadMetafile = 350;
constexpr UdxResult UdxClipFailed = 600;

// ---- Capability numbers (QueryCapability) -------------------------------------------------

enum UdxCapability : int {
    UdxCapBitmapFills = 3,       // texture, pattern and PostScript texture fills
    UdxCapContainers = 4,        // attribute pairs carrying a container
    UdxCapFill = 5,              // detail: FillRecord* or null (every fill kind)
    UdxCapClipShapes = 6,        // PushClipShape / PopClipShape
    UdxCapTextTransform = 7,     // detail: AffineMatrix* or null (any transform)
    UdxCapTextOutline = 8,       // text with an outline
    UdxCapTextComplexFill = 9,   // text with fill types 2 and 7 to 11
    UdxCapClientFeature = 10,    // answered by sinks for their clients
    UdxCapClippedImages = 11,    // DrawImageInRect
    UdxCapPlain = 12,            // asked for no particular drawing
    UdxCapColorEffects = 13,     // PushColorEffect / PopColorEffect
    UdxCapTransforms = 14,       // PushTransform / PopTransform
    UdxCapFillPathRaw = 15,      // FillPathRaw with a uniform fill
    UdxCapMappings = 16,         // PushMapping / PopMapping
    UdxCapNestedClipPaths = 17,  // SetClipPath narrows, ClearClip restores the previous clip
    UdxCapOutline = 18,          // detail: OutlineRecord*
    UdxCapMaskedImages = 19,     // images with masks
    UdxCapImageFormats = 20,     // detail: pointer to a flag (1 for the engine's type 3)
    UdxCapCapitalModes = 21,     // small and all capitals drawn by the device
    UdxCapRelativeTiles = 22,    // detail: FillRecord* or 0
    UdxCapPlayerQuery = 23,      // asked by the metafile player only
};

// ---- Records that travel with the operations ----------------------------------------------

// The attributes of every drawing; the caller owns it, a stage that needs a variant copies it.
struct UdxAttributePair {
    const FillRecord* fill;           // null or type 0: no fill
    const OutlineRecord* outline;     // null: none
    const UdxLensRecord* lens;        // the lens record of a lens object, or null
    int32_t reserved;                 // always 0
    UdxContainerRecord* container;    // container drawn by hook A, or null
};

typedef UdxResult (*UdxHookProc)(WUdxHead* pipeline, LONG value, void* user);
// The client's sub-pipeline procedure: draws the object of the value into a freshly opened
// pipeline; answers a result code (0 success).
typedef UdxResult (*UdxSubPipelineProc)(WUdxHead* pipeline, LONG value, void* user);

// The client's call-back record, kept in the client block of a sink. It has the layout of the
// geometry's hook words (GduHooks): in a client block that a sink has taken over, word 0 is
// UdxSubPipelineTrampoline, which the geometry calls as its tile procedure.
struct UdxClientHooks {
    UdxSubPipelineProc subPipelineProc;
    UdxHookProc hookA;           // draws a container's contents; answers non-zero to go on
    UdxHookProc hookB;           // redraws what lies beneath a lens; answers non-zero to go on
    void* fourth;                // carried along unchanged
    void* user;                  // handed to every procedure as its last argument
};

// Clip shape kinds.
enum UdxClipKind : int32_t {
    UdxClipNone = 0,      // everything is visible
    UdxClipXBand = 1,     // left <= x < right
    UdxClipYBand = 2,     // lower <= y < upper
    UdxClipRect = 3,      // stored top, left, bottom, right
    UdxClipPath = 4,      // polygon path
};

// The clip shape handed to PushClipShape and SetClipPath (world units).
struct UdxClipShape {
    int32_t kind;
    union {
        struct {
            LONG left;
            LONG right;
        } xBand;
        struct {
            LONG lower;
            LONG upper;
        } yBand;
        struct {
            LONG top;
            LONG left;
            LONG bottom;
            LONG right;
        } rect;
        struct {
            LONG count;
            POINT* points;
            BYTE* types;
            DWORD pointsHandle; // MemHandle owning points when the shape owns a copy
            DWORD typesHandle;  // MemHandle owning types
        } path;
    };
};

// Node-type bytes of path data.
constexpr BYTE UdxNodeKindMask = 0xC0;
constexpr BYTE UdxNodeMove = 0x00;
constexpr BYTE UdxNodeLine = 0x40;
constexpr BYTE UdxNodeCurve = 0x80;
constexpr BYTE UdxNodeControl = 0xC0;
constexpr BYTE UdxNodeClose = 0x08;
constexpr BYTE UdxNodeFill = 0x04;
constexpr BYTE UdxNodeGroup = 0x02;

// ---- The stage ----------------------------------------------------------------------------

class WUdxStage {
public:
    WUdxStage() = default;
    WUdxStage(WUdxStage* head, WUdxStage* next) : m_pHead(head), m_pNext(next) {}
    WUdxStage(const WUdxStage&) = delete;
    WUdxStage& operator=(const WUdxStage&) = delete;

    // The ninety-one operations, in their fixed order.
    virtual ~WUdxStage();
    virtual void Abort();
    virtual WUdxStage* CloneChain(WUdxStage* end);
    virtual int IsRectVisible(const POINT* a, const POINT* b);
    virtual LONG GetDrawCount();
    virtual void SetDrawCount(LONG count);
    virtual UdxResult BeginTextBlock(LONG* word);
    virtual UdxResult EndTextBlock();
    virtual UdxResult BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds);
    virtual UdxResult EndTextRun();
    virtual UdxResult SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation);
    virtual UdxResult DrawGlyph(DWORD code, const POINT* position);
    virtual UdxResult DrawGlyphs(int count, const WORD* codes, const POINT* positions);
    virtual UdxResult DrawTextA(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                                const AffineMatrix* matrix, const POINT* positions, const char* text, int length,
                                const WorldRect* bounds);
    virtual UdxResult DrawTextW(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                                const AffineMatrix* matrix, const POINT* positions, const WORD* text, int length,
                                const WorldRect* bounds);
    virtual UdxResult SetTextAttributes(const UdxAttributePair* pair);
    virtual UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                               const WorldRect* bounds, WorldRect* extent);
    // The matrix (null: the identity) places the image rectangle in world coordinates: a point p of
    // the rectangle lands at matrix(p), whichever part of it is drawn and wherever it lies, never
    // about a corner of the part. So a stage that narrows the part or cuts the image into pieces
    // passes the matrix unchanged, and a transform applies after it (DrawImageInRect the same).
    virtual UdxResult DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                                 const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2);
    virtual UdxResult ClearToColor(LONG zero, const ColorValue* colour);
    virtual UdxResult DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height,
                                    LONG radius, Angle rotation, const WorldRect* bounds, WorldRect* extent);
    virtual UdxResult DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start,
                                  Angle end, int closing, LONG further, const WorldRect* bounds, WorldRect* extent);
    virtual UdxResult PushClipShape(const UdxClipShape* shape, int mode, int allowEmulation);
    virtual UdxResult PopClipShape();
    virtual UdxResult SetClipPath(const UdxClipShape* shape);
    virtual UdxResult ClearClip();
    virtual int IsClipPathOnDevice();
    virtual int IsClipEmulated();
    virtual WUdxStage* GetClipStage();
    virtual UdxResult PushColorEffect(const ColorTransformStep* effect);
    virtual UdxResult PopColorEffect();
    virtual UdxResult PushColorTransform(ColorTransformStep* step);
    virtual UdxResult PushColorTransformChain(const ColorTransformChain* chain);
    virtual UdxResult PopColorTransform(int count);
    virtual WUdxStage* FindColorFilter();
    virtual UdxResult PushMapping(const WorldRect* source, const WorldRect* target);
    virtual UdxResult PopMapping();
    virtual int QueryCapability(int number, const void* detail);
    virtual UdxResult BeginPage();
    virtual UdxResult EndPage();
    virtual UdxResult BeginLayer(LONG layer);
    virtual UdxResult EndLayer();
    virtual UdxResult BeginGroup();
    virtual UdxResult EndGroup();
    virtual UdxResult PassUserData(const void* data, LONG length);
    virtual UdxResult StoreDataBlock(const void* data, LONG length);
    virtual UdxResult PlayMetafile(StreamRec* stream);
    virtual UdxResult OpenReference(LONG key, LONG* token);
    virtual UdxResult CloseReference(LONG token);
    virtual void EndLensEffect(DWORD key);
    virtual int IsValid();
    virtual int GetDeviceType();
    virtual int WorldToDevice(int count, const POINT* in, POINT* out);
    virtual int DeviceToWorld(int count, const POINT* in, POINT* out);
    virtual int WorldVectorToDevice(POINT* a, POINT* b);
    virtual int GetThinLineLimit();
    virtual int GetFountainSteps();
    virtual int ExchangeClientHooks(const UdxClientHooks* hooks, UdxClientHooks* old);
    virtual UdxResult PassDeviceValue(LONG value);
    virtual UdxResult PushTransform(const AffineMatrix* matrix);
    virtual UdxResult PopTransform();
    virtual WUdxStage* FindTransformFilter();
    virtual UdxResult BeginTextDefinition(const void* record);
    virtual UdxResult EndTextDefinition();
    virtual UdxResult AddTextFrame(const WorldRect* frame, LONG value1, LONG value2, const void* data);
    virtual UdxResult BeginParagraph(const void* style);
    virtual UdxResult EndParagraph();
    virtual UdxResult SetCharacterStyle(const void* style);
    virtual UdxResult AddCharacters(int count, const WORD* characters, const void* data);
    virtual int QueryClipCapture();
    virtual UdxResult FillPolygon(const POINT* points, int count, const ColorValue* colour);
    virtual UdxResult StrokePolyline(const POINT* points, int count, const ColorValue* colour);
    virtual UdxResult FillPathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour);
    virtual UdxResult StrokePathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour);
    virtual UdxResult FillPathWithDibBanded(HGLOBAL dib, const FillRecord* fill, const LONG* placement,
                                            const POINT* points, const BYTE* types, int count,
                                            const FillRecord* pathFill, const WorldRect* bounds);
    // One band of a tile image laid at band inside the path; the colours (null: none) paint a
    // 1-bit image's clear and set pixels.
    virtual UdxResult FillBandWithImage(UdxImage* image, int count, const POINT* points, const BYTE* types,
                                        const ColorValue* foreground, const ColorValue* background,
                                        const WorldRect* band);
    virtual UdxResult DrawImageInRect(const UdxAttributePair* pair, UdxImage* image, int kind, int count,
                                      const POINT* points, const BYTE* types, const WorldRect* imageRect,
                                      const WorldRect* part, const AffineMatrix* matrix, LONG last);
    virtual WUdxHead* BeginOffscreen(const void* description);
    virtual UdxResult LinkSubPipeline(WUdxStage* pipeline);
    virtual UdxResult DiscardOffscreen(WUdxHead* pipeline);
    virtual void* EndOffscreen(WUdxHead* pipeline);
    virtual UdxResult FillPathWithImageBanded(UdxImage* image, const FillRecord* fill, const LONG* placement,
                                              const POINT* points, const BYTE* types, int count,
                                              const WorldRect* bounds);
    virtual UdxResult FreeOffscreenImage(void* image);
    virtual UdxResult CallClientHook(LONG value);
    virtual UdxResult WriteRawLine(const char* text, int length);
    virtual int SetFillMode(int mode);
    virtual int RestoreFillMode();
    virtual UdxResult SetHalftoneScreen(const void* screen);
    virtual UdxResult ClearHalftoneScreen();
    virtual UdxResult CallClientHookA(LONG value);
    virtual UdxResult CallClientHookB(LONG value);
    virtual UdxResult CallWithSubPipeline(ScaledDC* device, LONG value);

    // ---- Non-virtual helpers ----
    // Gives stage this stage's head and next, then makes it this stage's next.
    void InsertAfter(WUdxStage* stage);
    // Unlinks and returns the next stage (its own next cleared); null when there is none.
    WUdxStage* RemoveNext();
    // The stage whose next is this one, walking from the head; null when not in the chain.
    WUdxStage* FindPrevious();
    // The stage without a next, walking from the head (or from here without a head).
    WUdxStage* FindLast();
    // Makes hooks call this stage's CallWithSubPipeline through UdxSubPipelineTrampoline; the
    // fourth word is left unchanged. Returns 1.
    int FillClientHooks(UdxClientHooks* hooks);

    WUdxStage* GetHead() const { return m_pHead; }
    WUdxStage* GetNext() const { return m_pNext; }

protected:
    // Draws 16-bit text on this stage through BeginTextBlock, BeginTextRun, SelectFont, DrawGlyphs and the
    // matching ends, with the run's pair given separately from the font's.
    UdxResult drawTextPass(const UdxAttributePair* runPair, const UdxAttributePair* fontPair, LONG font, LONG style,
                           LONG size, Angle rotation, const AffineMatrix* matrix, const POINT* positions,
                           const WORD* text, int length, const WorldRect* bounds);

    WUdxStage* m_pHead = nullptr;
    WUdxStage* m_pNext = nullptr;
};

// The tile procedure that FillClientHooks installs: calls CallWithSubPipeline (device, object)
// of the stage given as user data. Returns non-zero to go on (the call answered 0).
int CALLBACK UdxSubPipelineTrampoline(const FillRecord* fill, ScaledDC* device, DWORD object, void* stage);
