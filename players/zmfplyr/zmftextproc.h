// The record-procedure table of the metafile's text form: one procedure per record, called by
// the text-form reader for every record it reads and filled by the text-form writer, so that a
// table can be handed from one side to the other. A null procedure means the record is not
// wanted. Every procedure gets the record's operands in file order and the caller's user data
// last, and answers 0 to go on or a result that stops the reading.
//
// Units of the operands are the file's: thousandths of an inch (or 1/n inch after "@mp" n), y up,
// tenths of a degree, colour components 0 to 255.
#pragma once

#include "platform/system/types.h"

#include <cstdint>

// Results of the text form's procedures and reader.
enum ZmfTextResult : int {
    kZmfTextOk = 0,
    kZmfTextStopped = 1,       // cancelled, or nothing drawn
    kZmfTextMalformed = 101,   // the header or a required token missing or malformed
    kZmfTextSeekFailed = 105,  // the handle could not be flushed or sought
    kZmfTextNoMemory = 107,
    kZmfTextWriteFailed = 0x6114,
    kZmfTextBadDepth = 0x6117, // a bitmap depth other than 1, 8 or 24
};

// One stop of a fountain fill.
struct ZmfTextStop {
    int32_t c, m, y, k;
    int32_t position;
    char ink[32]; // zero-terminated, empty without an ink
    int32_t tint;
};

struct ZmfTextProcTable {
    int32_t count; // 44 when every slot is laid out
    int (*header)(int version, const RECT* bounds, void* user); // bounds y down: left, top, right, bottom
    int (*outlineOrder)(int n, void* user);                     // "@FO"
    int (*units)(int perInch, void* user);                      // "@mp"
    int (*noFill)(void* user);
    int (*uniformFill)(int c, int m, int y, int k, const char* ink, int tint, void* user);
    // "@mbF": o1 o2 o3 o4 flag o5; foreground and background c m y k; the 1-bit rows, each
    // ((width + 31) / 32) x 4 bytes, first row first.
    int (*bitmapFill)(const int32_t params[6], const int32_t fore[4], const int32_t back[4], int width, int height,
                      const BYTE* rows, void* user);
    int (*noOutline)(void* user);
    int (*uniformOutline)(int c, int m, int y, int k, const char* ink, int tint, void* user);
    int (*dashes)(int count, const int32_t* values, void* user); // at most 10 values
    int (*miterLimit)(int n, void* user);
    int (*lineJoin)(int n, void* user);
    int (*lineCap)(int n, void* user);
    int (*width)(int width, void* user); // at least 3
    int (*clip)(int left, int top, int right, int bottom, void* user);
    int (*rectangle)(int cx, int cy, int w, int h, int radius, int angle, void* user);
    int (*ellipse)(int cx, int cy, int w, int h, int start, int end, int kind, int angle, void* user);
    int (*curveTo)(int x1, int y1, int x2, int y2, int x3, int y3, int unmarked, void* user); // "@C" unmarked
    int (*lineTo)(int x, int y, int unmarked, void* user);                                     // "@L" unmarked
    int (*moveTo)(int x, int y, void* user);
    int (*closePath)(void* user);
    int (*paint)(void* user);
    // "@b1", "@b8", "@b24": the rectangle (left, top, right, bottom), the size in pixels, the
    // packing number and, for 8 bits, 768 palette bytes (red, green, blue).
    int (*bitmap)(int bits, const RECT* rect, int width, int height, int packing, const BYTE* palette, void* user);
    int (*font)(const char* face, int reserved, int weight, int italic, void* user);
    int (*text)(int x, int y, int size, int angle, int align, const int32_t extra[3], const char* text, void* user);
    int (*textBox)(const POINT corners[4], const char* text, void* user);
    int (*character)(int x, int y, int size, int angle, int code, void* user);
    int (*beginGroup)(void* user);
    int (*endGroup)(void* user);
    int (*openBrace)(void* user);  // writer only
    int (*closeBrace)(void* user); // writer only
    int (*clipRegion)(int n, void* user);
    int (*endContour)(void* user);
    int (*fountainFill)(int angle, int cx, int cy, int edge, int type, int p6, int p7, int count,
                        const ZmfTextStop* stops, void* user);
    int (*layer)(const char* name, void* user);
    int (*penShape)(int stretch, int angle, void* user);
    // "@tx": one angle and one position for every character of the text.
    int (*perCharacterText)(int size, const char* text, int count, const int32_t* angles, const POINT* positions,
                            void* user);
    int (*vectorFill)(const int32_t params[10], void* user);
    int (*vectorFillEnd)(void* user);
    // The whole path of "@m", "@l", "@c", "@cl" records up to "@p": points and node-type bytes.
    int (*wholePath)(const POINT* points, const BYTE* types, int count, void* user);
    int (*beginTextBlock)(const int32_t values[4], void* user);
    int (*endTextBlock)(void* user);
    // Pixel rows of the last bitmap: mode 1 rows as they are, 2 run-length coded.
    int (*rowsBegin)(int mode, void* user);
    int (*row)(int mode, const BYTE* bytes, int count, void* user);
    int (*rowsEnd)(int mode, void* user);
};

// Node-type bytes of the whole path.
constexpr BYTE kZmfTextNodeMove = 0x00, kZmfTextNodeLine = 0x40, kZmfTextNodeCurveEnd = 0x80,
               kZmfTextNodeControl = 0xC0, kZmfTextNodeClose = 0x08, kZmfTextNodeAdded = 0x04,
               kZmfTextNodeMarked = 0x10;
