// The flat call interface of the output pipeline: free functions through which procedural
// callers and import filters reach a pipeline. Each takes the pipeline (its head) first, calls
// one operation of it with the remaining arguments unchanged and returns its result (udxstage.h
// for the operations and result codes). Pointer arguments belong to the caller and are only read
// during the call. Also the start and stop of the pipeline library.
#pragma once

#include "udx/udxhead.h"
#include "udx/udxstage.h"

// Counts the library's users; the first starts the output helper library. Returns 1 (0 when the
// helper library cannot start; nothing is counted then).
int UdxStartup();
// The last user stops the helper library. A call without a matching start changes nothing.
// Returns 1.
int UdxShutdown();
// The number of users.
int UdxUseCount();

int UdxGetDeviceType(WUdxHead* pipeline);
int UdxIsRectVisible(WUdxHead* pipeline, const POINT* a, const POINT* b);
LONG UdxGetDrawCount(WUdxHead* pipeline);
void UdxSetDrawCount(WUdxHead* pipeline, LONG count);
UdxResult UdxBeginTextBlock(WUdxHead* pipeline, LONG* word);
UdxResult UdxEndTextBlock(WUdxHead* pipeline);
UdxResult UdxBeginTextRun(WUdxHead* pipeline, const UdxAttributePair* pair, const AffineMatrix* matrix,
                          const WorldRect* bounds);
UdxResult UdxEndTextRun(WUdxHead* pipeline);
UdxResult UdxSelectFont(WUdxHead* pipeline, const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                        Angle rotation);
// Reaches the pipeline as DrawGlyphs of one code.
UdxResult UdxDrawGlyph(WUdxHead* pipeline, DWORD code, const POINT* position);
UdxResult UdxDrawGlyphs(WUdxHead* pipeline, int count, const WORD* codes, const POINT* positions);
// Draws nothing and answers 0: 8-bit text is not taken through the flat interface.
UdxResult UdxDrawTextA(WUdxHead* pipeline, const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                       Angle rotation, const AffineMatrix* matrix, const POINT* positions, const char* text,
                       int length, const WorldRect* bounds);
UdxResult UdxDrawTextW(WUdxHead* pipeline, const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                       Angle rotation, const AffineMatrix* matrix, const POINT* positions, const WORD* text,
                       int length, const WorldRect* bounds);
UdxResult UdxDrawPath(WUdxHead* pipeline, const UdxAttributePair* pair, int count, const POINT* points,
                      const BYTE* types, const WorldRect* bounds, WorldRect* extent);
UdxResult UdxDrawBitmap(WUdxHead* pipeline, const UdxAttributePair* pair, UdxImage* image, int kind,
                        const WorldRect* imageRect, const AffineMatrix* matrix, const WorldRect* part, LONG value1,
                        LONG value2);
UdxResult UdxDrawRectangle(WUdxHead* pipeline, const UdxAttributePair* pair, LONG cx, LONG cy, LONG width,
                           LONG height, LONG radius, Angle rotation, const WorldRect* bounds, WorldRect* extent);
// The closed rectangle (left, top, right, bottom) as a path; bounds default to the rectangle.
UdxResult UdxDrawRectFromBounds(WUdxHead* pipeline, const UdxAttributePair* pair, const WorldRect* rect,
                                const WorldRect* bounds, WorldRect* extent);
UdxResult UdxDrawEllipse(WUdxHead* pipeline, const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry,
                         Angle start, Angle end, int closing, LONG further, const WorldRect* bounds,
                         WorldRect* extent);
UdxResult UdxPushClipShape(WUdxHead* pipeline, const UdxClipShape* shape, int mode);
UdxResult UdxPopClipShape(WUdxHead* pipeline);
// Brackets the drawing of a picture inside its clip shape (a rectangle for a printed cell or a
// thumbnail); End answers 200 without an open picture.
UdxResult UdxBeginPicture(WUdxHead* pipeline, const UdxClipShape* header, int mode);
UdxResult UdxEndPicture(WUdxHead* pipeline);
// The number of pictures open (0 for null).
int UdxGetPictureDepth(WUdxHead* pipeline);
UdxResult UdxClearClip(WUdxHead* pipeline);
UdxResult UdxBeginPage(WUdxHead* pipeline);
UdxResult UdxEndPage(WUdxHead* pipeline);
UdxResult UdxBeginLayer(WUdxHead* pipeline, LONG layer);
UdxResult UdxEndLayer(WUdxHead* pipeline);
UdxResult UdxBeginGroup(WUdxHead* pipeline);
UdxResult UdxEndGroup(WUdxHead* pipeline);
UdxResult UdxPassUserData(WUdxHead* pipeline, const void* data, LONG length);
UdxResult UdxStoreDataBlock(WUdxHead* pipeline, const void* data, LONG length);
UdxResult UdxPlayMetafile(WUdxHead* pipeline, StreamRec* stream);
UdxResult UdxOpenReference(WUdxHead* pipeline, LONG key, LONG* token);
UdxResult UdxCloseReference(WUdxHead* pipeline, LONG token);
int UdxExchangeClientHooks(WUdxHead* pipeline, const UdxClientHooks* hooks, UdxClientHooks* old);
UdxResult UdxPassDeviceValue(WUdxHead* pipeline, LONG value);
UdxResult UdxPushTransform(WUdxHead* pipeline, const AffineMatrix* matrix);
UdxResult UdxPopTransform(WUdxHead* pipeline);
UdxResult UdxBeginTextDefinition(WUdxHead* pipeline, const void* record);
UdxResult UdxEndTextDefinition(WUdxHead* pipeline);
UdxResult UdxAddTextFrame(WUdxHead* pipeline, const WorldRect* frame, LONG value1, LONG value2, const void* data);
UdxResult UdxBeginParagraph(WUdxHead* pipeline, const void* style);
UdxResult UdxEndParagraph(WUdxHead* pipeline);
UdxResult UdxSetCharacterStyle(WUdxHead* pipeline, const void* style);
UdxResult UdxAddCharacters(WUdxHead* pipeline, int count, const WORD* characters, const void* data);
int UdxQueryClipCapture(WUdxHead* pipeline);
UdxResult UdxBeginLensCapture(WUdxHead* pipeline, UdxLensList* list);
UdxResult UdxEndLensCapture(WUdxHead* pipeline);
UdxResult UdxPushColorEffect(WUdxHead* pipeline, const ColorTransformStep* effect);
UdxResult UdxPopColorEffect(WUdxHead* pipeline);
UdxResult UdxPushMapping(WUdxHead* pipeline, const WorldRect* source, const WorldRect* target);
UdxResult UdxPopMapping(WUdxHead* pipeline);
int UdxWorldToDevice(WUdxHead* pipeline, int count, const POINT* in, POINT* out);
int UdxDeviceToWorld(WUdxHead* pipeline, int count, const POINT* in, POINT* out);
int UdxWorldVectorToDevice(WUdxHead* pipeline, POINT* a, POINT* b);
