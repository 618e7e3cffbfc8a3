// The flat call interface and the library's start and stop.
#include "gdiutils/gdiutils.h"
#include "udx/udx.h"

namespace {

struct UdxLibraryState {
    int users = 0;
};

UdxLibraryState& libraryState()
{
    static UdxLibraryState state;
    return state;
}

} // namespace

int UdxStartup()
{
    UdxLibraryState& state = libraryState();
    if (state.users == 0 && !GduStartup())
        return 0;
    // The format players stand above this library; the application starts them after it.
    ++state.users;
    return 1;
}

int UdxShutdown()
{
    UdxLibraryState& state = libraryState();
    // A stop without a start would leave the library unstartable; it is ignored.
    if (state.users <= 0)
        return 1;
    if (--state.users == 0)
        GduShutdown();
    return 1;
}

int UdxUseCount()
{
    return libraryState().users;
}

#define UDX_CALL(fallback, call) return pipeline ? pipeline->call : (fallback)

int UdxGetDeviceType(WUdxHead* pipeline)
{
    UDX_CALL(0, GetDeviceType());
}

int UdxIsRectVisible(WUdxHead* pipeline, const POINT* a, const POINT* b)
{
    UDX_CALL(0, IsRectVisible(a, b));
}

LONG UdxGetDrawCount(WUdxHead* pipeline)
{
    UDX_CALL(0, GetDrawCount());
}

void UdxSetDrawCount(WUdxHead* pipeline, LONG count)
{
    if (pipeline)
        pipeline->SetDrawCount(count);
}

UdxResult UdxBeginTextBlock(WUdxHead* pipeline, LONG* word)
{
    UDX_CALL(UdxFailed, BeginTextBlock(word));
}

UdxResult UdxEndTextBlock(WUdxHead* pipeline)
{
    UDX_CALL(UdxFailed, EndTextBlock());
}

UdxResult UdxBeginTextRun(WUdxHead* pipeline, const UdxAttributePair* pair, const AffineMatrix* matrix,
                          const WorldRect* bounds)
{
    UDX_CALL(UdxFailed, BeginTextRun(pair, matrix, bounds));
}

UdxResult UdxEndTextRun(WUdxHead* pipeline)
{
    UDX_CALL(UdxFailed, EndTextRun());
}

UdxResult UdxSelectFont(WUdxHead* pipeline, const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                        Angle rotation)
{
    UDX_CALL(UdxFailed, SelectFont(pair, font, style, size, rotation));
}

UdxResult UdxDrawGlyph(WUdxHead* pipeline, DWORD code, const POINT* position)
{
    const WORD one = static_cast<WORD>(code);
    UDX_CALL(UdxFailed, DrawGlyphs(1, &one, position));
}

UdxResult UdxDrawGlyphs(WUdxHead* pipeline, int count, const WORD* codes, const POINT* positions)
{
    UDX_CALL(UdxFailed, DrawGlyphs(count, codes, positions));
}

UdxResult UdxDrawTextA(WUdxHead*, const UdxAttributePair*, LONG, LONG, LONG, Angle, const AffineMatrix*,
                       const POINT*, const char*, int, const WorldRect*)
{
    return UdxOk;
}

UdxResult UdxDrawTextW(WUdxHead* pipeline, const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                       Angle rotation, const AffineMatrix* matrix, const POINT* positions, const WORD* text,
                       int length, const WorldRect* bounds)
{
    UDX_CALL(UdxFailed, DrawTextW(pair, font, style, size, rotation, matrix, positions, text, length, bounds));
}

UdxResult UdxDrawPath(WUdxHead* pipeline, const UdxAttributePair* pair, int count, const POINT* points,
                      const BYTE* types, const WorldRect* bounds, WorldRect* extent)
{
    UDX_CALL(UdxFailed, DrawPath(pair, count, points, types, bounds, extent));
}

UdxResult UdxDrawBitmap(WUdxHead* pipeline, const UdxAttributePair* pair, UdxImage* image, int kind,
                        const WorldRect* imageRect, const AffineMatrix* matrix, const WorldRect* part, LONG value1,
                        LONG value2)
{
    UDX_CALL(UdxFailed, DrawBitmap(pair, image, kind, imageRect, matrix, part, value1, value2));
}

UdxResult UdxDrawRectangle(WUdxHead* pipeline, const UdxAttributePair* pair, LONG cx, LONG cy, LONG width,
                           LONG height, LONG radius, Angle rotation, const WorldRect* bounds, WorldRect* extent)
{
    UDX_CALL(UdxFailed, DrawRectangleEntry(pair, cx, cy, width, height, radius, rotation, bounds, extent));
}

UdxResult UdxDrawRectFromBounds(WUdxHead* pipeline, const UdxAttributePair* pair, const WorldRect* rect,
                                const WorldRect* bounds, WorldRect* extent)
{
    if (!rect)
        return UdxFailed;
    UDX_CALL(UdxFailed, DrawRectFromBounds(pair, rect, bounds, extent));
}

UdxResult UdxDrawEllipse(WUdxHead* pipeline, const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry,
                         Angle start, Angle end, int closing, LONG further, const WorldRect* bounds,
                         WorldRect* extent)
{
    UDX_CALL(UdxFailed, DrawEllipse(pair, cx, cy, rx, ry, start, end, closing, further, bounds, extent));
}

UdxResult UdxPushClipShape(WUdxHead* pipeline, const UdxClipShape* shape, int mode)
{
    if (!shape)
        return UdxClipFailed;
    UDX_CALL(UdxFailed, PushClipShapeEntry(shape, mode));
}

UdxResult UdxPopClipShape(WUdxHead* pipeline)
{
    UDX_CALL(UdxFailed, PopClipShape());
}

UdxResult UdxBeginPicture(WUdxHead* pipeline, const UdxClipShape* header, int mode)
{
    if (!header)
        return UdxClipFailed;
    UDX_CALL(UdxFailed, BeginPicture(header, mode));
}

UdxResult UdxEndPicture(WUdxHead* pipeline)
{
    UDX_CALL(UdxFailed, EndPicture());
}

int UdxGetPictureDepth(WUdxHead* pipeline)
{
    UDX_CALL(0, GetPictureDepth());
}

UdxResult UdxClearClip(WUdxHead* pipeline)
{
    UDX_CALL(UdxFailed, ClearClip());
}

UdxResult UdxBeginPage(WUdxHead* pipeline)
{
    UDX_CALL(UdxFailed, BeginPage());
}

UdxResult UdxEndPage(WUdxHead* pipeline)
{
    UDX_CALL(UdxFailed, EndPage());
}

UdxResult UdxBeginLayer(WUdxHead* pipeline, LONG layer)
{
    UDX_CALL(UdxFailed, BeginLayer(layer));
}

UdxResult UdxEndLayer(WUdxHead* pipeline)
{
    UDX_CALL(UdxFailed, EndLayer());
}

UdxResult UdxBeginGroup(WUdxHead* pipeline)
{
    UDX_CALL(UdxFailed, BeginGroup());
}

UdxResult UdxEndGroup(WUdxHead* pipeline)
{
    UDX_CALL(UdxFailed, EndGroup());
}

UdxResult UdxPassUserData(WUdxHead* pipeline, const void* data, LONG length)
{
    UDX_CALL(UdxFailed, PassUserData(data, length));
}

UdxResult UdxStoreDataBlock(WUdxHead* pipeline, const void* data, LONG length)
{
    UDX_CALL(UdxFailed, StoreDataBlock(data, length));
}

UdxResult UdxPlayMetafile(WUdxHead* pipeline, StreamRec* stream)
{
    UDX_CALL(UdxFailed, PlayMetafile(stream));
}

UdxResult UdxOpenReference(WUdxHead* pipeline, LONG key, LONG* token)
{
    UDX_CALL(UdxFailed, OpenReference(key, token));
}

UdxResult UdxCloseReference(WUdxHead* pipeline, LONG token)
{
    UDX_CALL(UdxFailed, CloseReference(token));
}

int UdxExchangeClientHooks(WUdxHead* pipeline, const UdxClientHooks* hooks, UdxClientHooks* old)
{
    UDX_CALL(0, ExchangeClientHooks(hooks, old));
}

UdxResult UdxPassDeviceValue(WUdxHead* pipeline, LONG value)
{
    UDX_CALL(UdxFailed, PassDeviceValue(value));
}

UdxResult UdxPushTransform(WUdxHead* pipeline, const AffineMatrix* matrix)
{
    if (!matrix)
        return UdxFailed;
    UDX_CALL(UdxFailed, PushTransform(matrix));
}

UdxResult UdxPopTransform(WUdxHead* pipeline)
{
    UDX_CALL(UdxFailed, PopTransform());
}

UdxResult UdxBeginTextDefinition(WUdxHead* pipeline, const void* record)
{
    UDX_CALL(UdxFailed, BeginTextDefinition(record));
}

UdxResult UdxEndTextDefinition(WUdxHead* pipeline)
{
    UDX_CALL(UdxFailed, EndTextDefinition());
}

UdxResult UdxAddTextFrame(WUdxHead* pipeline, const WorldRect* frame, LONG value1, LONG value2, const void* data)
{
    UDX_CALL(UdxFailed, AddTextFrame(frame, value1, value2, data));
}

UdxResult UdxBeginParagraph(WUdxHead* pipeline, const void* style)
{
    UDX_CALL(UdxFailed, BeginParagraph(style));
}

UdxResult UdxEndParagraph(WUdxHead* pipeline)
{
    UDX_CALL(UdxFailed, EndParagraph());
}

UdxResult UdxSetCharacterStyle(WUdxHead* pipeline, const void* style)
{
    UDX_CALL(UdxFailed, SetCharacterStyle(style));
}

UdxResult UdxAddCharacters(WUdxHead* pipeline, int count, const WORD* characters, const void* data)
{
    UDX_CALL(UdxFailed, AddCharacters(count, characters, data));
}

int UdxQueryClipCapture(WUdxHead* pipeline)
{
    UDX_CALL(0, QueryClipCapture());
}

UdxResult UdxBeginLensCapture(WUdxHead* pipeline, UdxLensList* list)
{
    UDX_CALL(UdxFailed, BeginLensCapture(list));
}

UdxResult UdxEndLensCapture(WUdxHead* pipeline)
{
    UDX_CALL(UdxFailed, EndLensCapture());
}

UdxResult UdxPushColorEffect(WUdxHead* pipeline, const ColorTransformStep* effect)
{
    UDX_CALL(UdxFailed, PushColorEffect(effect));
}

UdxResult UdxPopColorEffect(WUdxHead* pipeline)
{
    UDX_CALL(UdxFailed, PopColorEffect());
}

UdxResult UdxPushMapping(WUdxHead* pipeline, const WorldRect* source, const WorldRect* target)
{
    if (!source || !target)
        return UdxFailed;
    UDX_CALL(UdxFailed, PushMapping(source, target));
}

UdxResult UdxPopMapping(WUdxHead* pipeline)
{
    UDX_CALL(UdxFailed, PopMapping());
}

int UdxWorldToDevice(WUdxHead* pipeline, int count, const POINT* in, POINT* out)
{
    UDX_CALL(0, WorldToDevice(count, in, out));
}

int UdxDeviceToWorld(WUdxHead* pipeline, int count, const POINT* in, POINT* out)
{
    UDX_CALL(0, DeviceToWorld(count, in, out));
}

int UdxWorldVectorToDevice(WUdxHead* pipeline, POINT* a, POINT* b)
{
    UDX_CALL(0, WorldVectorToDevice(a, b));
}
