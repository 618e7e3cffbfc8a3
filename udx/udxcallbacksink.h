// The callback sink (device type 12): hands every operation it receives to a procedure of a
// client's UdxCallbackTable, with the table's user data first, so that a module can take the
// drawing of a page, a metafile or a text as a stream of calls without writing a stage class.
//
// The table is not copied: it and whatever its user data refers to must live until the pipeline
// is closed. A procedure left null lets the operation run as in the sink base (udxsink.h) or as
// the stage default: without a QueryCapability procedure every capability is claimed, so the head
// inserts no filters; without text procedures text arrives decomposed into runs, fonts and
// glyphs; without rectangle and ellipse procedures those shapes arrive as paths.
#pragma once

#include "udx/udxsink.h"

// Procedures of the client; each answers the operation's result. The arguments follow the user
// data in the order of the stage interface (udxstage.h).
struct UdxCallbackTable {
    LONG (*attach)(void* user);
    LONG (*detach)(void* user);
    // The allow-emulation flag of the operation is not passed.
    LONG (*pushClipShape)(void* user, const UdxClipShape* shape, int mode);
    LONG (*beginLayer)(void* user, LONG layer);
    LONG (*beginGroup)(void* user);
    LONG (*beginPage)(void* user);
    LONG (*beginTextRun)(void* user, const UdxAttributePair* pair, const AffineMatrix* matrix,
                         const WorldRect* bounds);
    LONG (*beginTextBlock)(void* user, LONG* word);
    LONG (*queryCapability)(void* user, int number, const void* detail);
    LONG (*clearClip)(void* user);
    LONG (*passUserData)(void* user, const void* data, LONG length);
    LONG (*drawGlyph)(void* user, DWORD code, const POINT* position);
    void* unused; // no operation reaches this word
    LONG (*drawBitmap)(void* user, const UdxAttributePair* pair, UdxImage* image, int kind,
                       const WorldRect* imageRect, const AffineMatrix* matrix, const WorldRect* part, LONG value1,
                       LONG value2);
    LONG (*drawEllipse)(void* user, const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start,
                        Angle end, int closing, LONG further, const WorldRect* bounds, WorldRect* extent);
    LONG (*endLayer)(void* user);
    LONG (*endGroup)(void* user);
    LONG (*endPage)(void* user);
    LONG (*endTextRun)(void* user);
    LONG (*endTextBlock)(void* user);
    LONG (*drawPath)(void* user, const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                     const WorldRect* bounds, WorldRect* extent);
    // The two corner points of the rectangle, one after the other.
    LONG (*isRectVisible)(void* user, const POINT* corners);
    LONG (*drawRectangle)(void* user, const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height,
                          LONG radius, Angle rotation, const WorldRect* bounds, WorldRect* extent);
    LONG (*popClipShape)(void* user);
    LONG (*selectFont)(void* user, const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation);
    LONG (*drawTextA)(void* user, const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                      const AffineMatrix* matrix, const POINT* positions, const char* text, int length,
                      const WorldRect* bounds);
    LONG (*drawTextW)(void* user, const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                      const AffineMatrix* matrix, const POINT* positions, const WORD* text, int length,
                      const WorldRect* bounds);
    LONG (*storeDataBlock)(void* user, const void* data, LONG length);
    LONG (*exchangeClientHooks)(void* user, const UdxClientHooks* hooks, UdxClientHooks* old);
    LONG (*queryClipCapture)(void* user);
    LONG (*passDeviceValue)(void* user, LONG value);
    LONG (*pushTransform)(void* user, const AffineMatrix* matrix);
    LONG (*popTransform)(void* user);
    LONG (*beginTextDefinition)(void* user, const void* record);
    LONG (*endTextDefinition)(void* user);
    LONG (*addTextFrame)(void* user, const WorldRect* frame, LONG value1, LONG value2, const void* data);
    LONG (*beginParagraph)(void* user, const void* style);
    LONG (*endParagraph)(void* user);
    LONG (*setCharacterStyle)(void* user, const void* style);
    LONG (*addCharacters)(void* user, int count, const WORD* characters, const void* data);
    LONG (*fillPolygon)(void* user, const POINT* points, int count, const ColorValue* colour);
    LONG (*strokePolyline)(void* user, const POINT* points, int count, const ColorValue* colour);
    LONG (*fillPathRaw)(void* user, const POINT* points, const BYTE* types, int count, const ColorValue* colour);
    LONG (*callClientHookB)(void* user, LONG value);
    LONG (*callClientHookA)(void* user, LONG value);
    LONG (*strokePathRaw)(void* user, const POINT* points, const BYTE* types, int count, const ColorValue* colour);
    LONG (*drawImageInRect)(void* user, const UdxAttributePair* pair, UdxImage* image, int kind, int count,
                            const POINT* points, const BYTE* types, const WorldRect* imageRect,
                            const WorldRect* part, const AffineMatrix* matrix, LONG last);
    void* user; // handed to every procedure first
};

class WUdxCallbackSink : public WUdxSink {
public:
    // table: the client data of UdxOpen, or null (the sink then behaves as the sink base). Calls
    // the table's attach procedure once.
    WUdxCallbackSink(WUdxStage* head, const UdxCallbackTable* table);
    // Calls the table's detach procedure once.
    ~WUdxCallbackSink() override;

    WUdxStage* CloneChain(WUdxStage* end) override;
    int IsRectVisible(const POINT* a, const POINT* b) override;
    UdxResult BeginTextBlock(LONG* word) override;
    UdxResult EndTextBlock() override;
    UdxResult BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds) override;
    UdxResult EndTextRun() override;
    UdxResult SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation) override;
    UdxResult DrawGlyph(DWORD code, const POINT* position) override;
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
    UdxResult DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height, LONG radius,
                            Angle rotation, const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start, Angle end,
                          int closing, LONG further, const WorldRect* bounds, WorldRect* extent) override;
    UdxResult PushClipShape(const UdxClipShape* shape, int mode, int allowEmulation) override;
    UdxResult PopClipShape() override;
    UdxResult ClearClip() override;
    int QueryCapability(int number, const void* detail) override;
    UdxResult BeginPage() override;
    UdxResult EndPage() override;
    UdxResult BeginLayer(LONG layer) override;
    UdxResult EndLayer() override;
    UdxResult BeginGroup() override;
    UdxResult EndGroup() override;
    UdxResult PassUserData(const void* data, LONG length) override;
    UdxResult StoreDataBlock(const void* data, LONG length) override;
    int ExchangeClientHooks(const UdxClientHooks* hooks, UdxClientHooks* old) override;
    UdxResult PassDeviceValue(LONG value) override;
    UdxResult PushTransform(const AffineMatrix* matrix) override;
    UdxResult PopTransform() override;
    UdxResult BeginTextDefinition(const void* record) override;
    UdxResult EndTextDefinition() override;
    UdxResult AddTextFrame(const WorldRect* frame, LONG value1, LONG value2, const void* data) override;
    UdxResult BeginParagraph(const void* style) override;
    UdxResult EndParagraph() override;
    UdxResult SetCharacterStyle(const void* style) override;
    UdxResult AddCharacters(int count, const WORD* characters, const void* data) override;
    int QueryClipCapture() override;
    UdxResult FillPolygon(const POINT* points, int count, const ColorValue* colour) override;
    UdxResult StrokePolyline(const POINT* points, int count, const ColorValue* colour) override;
    UdxResult FillPathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour) override;
    UdxResult StrokePathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour) override;
    UdxResult DrawImageInRect(const UdxAttributePair* pair, UdxImage* image, int kind, int count,
                              const POINT* points, const BYTE* types, const WorldRect* imageRect,
                              const WorldRect* part, const AffineMatrix* matrix, LONG last) override;
    UdxResult CallClientHookA(LONG value) override;
    UdxResult CallClientHookB(LONG value) override;

private:
    const UdxCallbackTable* m_pTable;
};
