// The metafile glue, the sink of device type 10: hands the pipeline's drawing to the metafile
// generator (zmfgen.h), whose client writes it, by default as the metafile's text form on a
// multimedia file. The glue answers capability queries from the generator's option words, so
// that the head puts emulation filters in front of it for what the generator cannot take, and
// turns text, rectangles and ellipses into what the generator accepts.
//
// Every operation answers 0, 701 when the generator did not accept its start, or 700 when a
// generator call failed (the generator's last client code is then stored in the block's
// errorCode). Pattern fills (types 9 to 11) are sent as pattern definitions: the client hooks'
// sub-pipeline procedure draws the pattern's object into a nested glue opened without a block,
// which feeds the same generator. Runs on the user-interface thread.
#pragma once

#include "players/zmfglue/zmfgen.h"
#include "udx/udxsink.h"
#include "udx/udxutils/udxtext.h"

// Results of the glue besides 0.
enum : UdxResult {
    UdxGlueGeneratorFailed = 700,
    UdxGlueNotStarted = 701,
};

// The opening block of device type 10 (the client data of UdxOpen).
struct ZmfGlueBlock {
    const ZmfGenOptions* options;  // the generator's capabilities and settings
    const WorldRect* pictureRect;  // handed to the generator's begin picture (null: none)
    const ZmfTextProcTable* hostTable; // the client's record procedures, or null for the text-form writer
    void* context;                 // with hostTable its user data, else the HMMIO the text form is written to
    int16_t errorCode;             // the generator's last client code after a failure; 0 when built
    UdxClientHooks hooks;          // its sub-pipeline procedure draws the objects of pattern fills
    int32_t fountainSteps;         // answered by GetFountainSteps; 0 means 30
};

class WUdxZmfGlue : public WUdxSink {
public:
    // Without a block the glue feeds the generator of the glue drawing a pattern's object, and
    // answers IsValid with 0 when there is none.
    WUdxZmfGlue(WUdxStage* head, ZmfGlueBlock* block);
    ~WUdxZmfGlue() override;

    int IsValid() override;
    int GetDeviceType() override;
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
    UdxResult DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height, LONG radius,
                            Angle rotation, const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start, Angle end,
                          int closing, LONG further, const WorldRect* bounds, WorldRect* extent) override;
    int QueryCapability(int number, const void* detail) override;
    UdxResult BeginPage() override;
    UdxResult EndPage() override;
    UdxResult BeginLayer(LONG layer) override;
    UdxResult EndLayer() override;
    UdxResult BeginGroup() override;
    UdxResult EndGroup() override;
    UdxResult PassUserData(const void* data, LONG length) override;
    UdxResult StoreDataBlock(const void* data, LONG length) override;
    int WorldToDevice(int count, const POINT* in, POINT* out) override;
    int DeviceToWorld(int count, const POINT* in, POINT* out) override;
    int GetFountainSteps() override;
    int ExchangeClientHooks(const UdxClientHooks* hooks, UdxClientHooks* old) override;
    UdxResult FillPolygon(const POINT* points, int count, const ColorValue* colour) override;
    UdxResult StrokePolyline(const POINT* points, int count, const ColorValue* colour) override;
    UdxResult FillPathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour) override;
    UdxResult StrokePathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour) override;
    UdxResult CallClientHookA(LONG value) override;
    UdxResult CallClientHookB(LONG value) override;

private:
    // 701 before the start, 700 (with the code stored) for a failed generator call, else 0.
    UdxResult check(int generatorResult);
    UdxResult drawTextForm(int count, const WORD* codes, const POINT* positions);
    UdxResult drawOutlines(int count, const WORD* codes, const POINT* positions);
    UdxResult callHook(UdxHookProc hook, LONG value);
    // A pattern fill (types 9 to 11, unless fills go unchanged) sent as a pattern definition
    // before the drawing that uses it.
    UdxResult prepareFill(const FillRecord* fill);
    const ZmfGenOptions& options() const { return m_pGenerator->options; }

    ZmfGlueBlock* m_pBlock;
    ZmfGenerator* m_pGenerator = nullptr;
    bool m_bBorrowed = false; // the generator belongs to the glue that drew the pattern
    int m_previousClipGrid = 0;
    bool m_bStarted = false;
    bool m_bInsideHook = false;
    UdxRunState m_run;
    LONG m_font = 0, m_style = 0, m_size = 0;
    Angle m_rotation = 0;
    UdxClientHooks m_hooks{};
    int m_fountainSteps = 0;
};
