// Metafiles: device contexts that record drawing calls as Windows metafile (WMF) or enhanced
// metafile (EMF) records in their published byte layouts, the metafile handles that hold the
// finished bytes, and playback and enumeration of those records onto any DC.
//
// Conventions. A metafile DC (CreateMetaFile, CreateEnhMetaFile) accepts the drawing and
// attribute calls of gdi.h and text.h; it draws nothing, it records. Close*MetaFile turns it
// into a metafile handle (and writes the named file, if any) and deletes the DC. Handles are ids
// of the GDI object table: Delete*MetaFile frees one, a stale or null handle gets the documented
// failure value. Everything read from a file or a caller's bytes (Get*MetaFile,
// Set*MetaFileBits*) is checked whole before a handle is made: header sizes and record sizes
// that stay inside the data. While playing, each record's counts, offsets and handle indexes are
// checked against the record and the handle table; a record that fails is passed over and the
// play answers FALSE at its end.
#pragma once

#include "platform/gdi/gdi.h"

// Windows metafile record functions.
#define META_EOF 0x0000
#define META_SAVEDC 0x001E
#define META_REALIZEPALETTE 0x0035
#define META_SETPALENTRIES 0x0037
#define META_CREATEPALETTE 0x00F7
#define META_SETBKMODE 0x0102
#define META_SETMAPMODE 0x0103
#define META_SETROP2 0x0104
#define META_SETRELABS 0x0105
#define META_SETPOLYFILLMODE 0x0106
#define META_SETSTRETCHBLTMODE 0x0107
#define META_SETTEXTCHAREXTRA 0x0108
#define META_RESTOREDC 0x0127
#define META_SELECTCLIPREGION 0x012C
#define META_SELECTOBJECT 0x012D
#define META_SETTEXTALIGN 0x012E
#define META_DIBCREATEPATTERNBRUSH 0x0142
#define META_DELETEOBJECT 0x01F0
#define META_CREATEPATTERNBRUSH 0x01F9
#define META_SETBKCOLOR 0x0201
#define META_SETTEXTCOLOR 0x0209
#define META_SETTEXTJUSTIFICATION 0x020A
#define META_SETWINDOWORG 0x020B
#define META_SETWINDOWEXT 0x020C
#define META_SETVIEWPORTORG 0x020D
#define META_SETVIEWPORTEXT 0x020E
#define META_OFFSETWINDOWORG 0x020F
#define META_OFFSETVIEWPORTORG 0x0211
#define META_LINETO 0x0213
#define META_MOVETO 0x0214
#define META_SELECTPALETTE 0x0234
#define META_CREATEPENINDIRECT 0x02FA
#define META_CREATEFONTINDIRECT 0x02FB
#define META_CREATEBRUSHINDIRECT 0x02FC
#define META_POLYGON 0x0324
#define META_POLYLINE 0x0325
#define META_SCALEWINDOWEXT 0x0410
#define META_SCALEVIEWPORTEXT 0x0412
#define META_EXCLUDECLIPRECT 0x0415
#define META_INTERSECTCLIPRECT 0x0416
#define META_ELLIPSE 0x0418
#define META_RECTANGLE 0x041B
#define META_SETPIXEL 0x041F
#define META_TEXTOUT 0x0521
#define META_POLYPOLYGON 0x0538
#define META_ROUNDRECT 0x061C
#define META_PATBLT 0x061D
#define META_CREATEREGION 0x06FF
#define META_ARC 0x0817
#define META_PIE 0x081A
#define META_CHORD 0x0830
#define META_BITBLT 0x0922
#define META_DIBBITBLT 0x0940
#define META_EXTTEXTOUT 0x0A32
#define META_STRETCHBLT 0x0B23
#define META_DIBSTRETCHBLT 0x0B41
#define META_SETDIBTODEV 0x0D33
#define META_STRETCHDIB 0x0F43

// Enhanced metafile record types.
#define EMR_HEADER 1
#define EMR_POLYBEZIER 2
#define EMR_POLYGON 3
#define EMR_POLYLINE 4
#define EMR_POLYBEZIERTO 5
#define EMR_POLYLINETO 6
#define EMR_POLYPOLYLINE 7
#define EMR_POLYPOLYGON 8
#define EMR_SETWINDOWEXTEX 9
#define EMR_SETWINDOWORGEX 10
#define EMR_SETVIEWPORTEXTEX 11
#define EMR_SETVIEWPORTORGEX 12
#define EMR_SETBRUSHORGEX 13
#define EMR_EOF 14
#define EMR_SETPIXELV 15
#define EMR_SETMAPMODE 17
#define EMR_SETBKMODE 18
#define EMR_SETPOLYFILLMODE 19
#define EMR_SETROP2 20
#define EMR_SETSTRETCHBLTMODE 21
#define EMR_SETTEXTALIGN 22
#define EMR_SETTEXTCOLOR 24
#define EMR_SETBKCOLOR 25
#define EMR_MOVETOEX 27
#define EMR_EXCLUDECLIPRECT 29
#define EMR_INTERSECTCLIPRECT 30
#define EMR_SCALEVIEWPORTEXTEX 31
#define EMR_SCALEWINDOWEXTEX 32
#define EMR_SAVEDC 33
#define EMR_RESTOREDC 34
#define EMR_SELECTOBJECT 37
#define EMR_CREATEPEN 38
#define EMR_CREATEBRUSHINDIRECT 39
#define EMR_DELETEOBJECT 40
#define EMR_ELLIPSE 42
#define EMR_RECTANGLE 43
#define EMR_ROUNDRECT 44
#define EMR_ARC 45
#define EMR_CHORD 46
#define EMR_PIE 47
#define EMR_SELECTPALETTE 48
#define EMR_CREATEPALETTE 49
#define EMR_REALIZEPALETTE 52
#define EMR_LINETO 54
#define EMR_ARCTO 55
#define EMR_POLYDRAW 56
#define EMR_SETARCDIRECTION 57
#define EMR_BEGINPATH 59
#define EMR_ENDPATH 60
#define EMR_CLOSEFIGURE 61
#define EMR_FILLPATH 62
#define EMR_STROKEANDFILLPATH 63
#define EMR_STROKEPATH 64
#define EMR_FLATTENPATH 65
#define EMR_SELECTCLIPPATH 67
#define EMR_ABORTPATH 68
#define EMR_FILLRGN 71
#define EMR_PAINTRGN 74
#define EMR_EXTSELECTCLIPRGN 75
#define EMR_BITBLT 76
#define EMR_STRETCHBLT 77
#define EMR_SETDIBITSTODEVICE 80
#define EMR_STRETCHDIBITS 81
#define EMR_EXTCREATEFONTINDIRECTW 82
#define EMR_EXTTEXTOUTA 83
#define EMR_EXTTEXTOUTW 84
#define EMR_POLYGON16 86
#define EMR_POLYLINE16 87
#define EMR_POLYBEZIER16 85
#define EMR_POLYBEZIERTO16 88
#define EMR_POLYLINETO16 89
#define EMR_POLYPOLYLINE16 90
#define EMR_POLYPOLYGON16 91
#define EMR_POLYDRAW16 92
#define EMR_CREATEMONOBRUSH 93
#define EMR_CREATEDIBPATTERNBRUSHPT 94
#define EMR_EXTCREATEPEN 95
#define EMR_ALPHABLEND 114
#define EMR_TRANSPARENTBLT 116
#define EMR_SETWORLDTRANSFORM 35
#define EMR_MODIFYWORLDTRANSFORM 36

// EMR_MODIFYWORLDTRANSFORM's modes.
#define MWT_IDENTITY 1
#define MWT_LEFTMULTIPLY 2
#define MWT_RIGHTMULTIPLY 3
#define MWT_SET 4

#define ENHMETA_SIGNATURE 0x464D4520
// The key of a placeable Windows metafile's 22-byte prefix.
#define PLACEABLE_METAFILE_KEY 0x9AC6CDD7u

// Records, as laid out in memory; the stored bytes are little-endian and packed the same way.
#pragma pack(push, 2)
typedef struct tagMETAHEADER {
    WORD mtType;       // 1 in memory, 2 on disk
    WORD mtHeaderSize; // 9 (words)
    WORD mtVersion;    // 0x0300
    DWORD mtSize;      // whole metafile, in words
    WORD mtNoObjects;  // handle table size
    DWORD mtMaxRecord; // largest record, in words
    WORD mtNoParameters;
} METAHEADER, *LPMETAHEADER;
#pragma pack(pop)

typedef struct tagMETARECORD {
    DWORD rdSize; // words, this header included
    WORD rdFunction;
    WORD rdParm[1];
} METARECORD, *LPMETARECORD;

typedef struct tagENHMETARECORD {
    DWORD iType;
    DWORD nSize; // bytes, a multiple of 4
    DWORD dParm[1];
} ENHMETARECORD, *LPENHMETARECORD;

typedef struct tagSIZEL {
    LONG cx;
    LONG cy;
} SIZEL;

typedef struct tagENHMETAHEADER {
    DWORD iType;
    DWORD nSize;
    RECT rclBounds; // device units of the reference device, inclusive
    RECT rclFrame;  // 0.01 mm, inclusive
    DWORD dSignature;
    DWORD nVersion;
    DWORD nBytes;
    DWORD nRecords;
    WORD nHandles;
    WORD sReserved;
    DWORD nDescription; // characters
    DWORD offDescription;
    DWORD nPalEntries;
    SIZEL szlDevice;      // reference device, pixels
    SIZEL szlMillimeters; // reference device, millimetres
    DWORD cbPixelFormat;
    DWORD offPixelFormat;
    DWORD bOpenGL;
    SIZEL szlMicrometers;
} ENHMETAHEADER, *LPENHMETAHEADER;

typedef struct tagHANDLETABLE {
    HGDIOBJ objectHandle[1];
} HANDLETABLE, *LPHANDLETABLE;

typedef int(CALLBACK* MFENUMPROC)(HDC hdc, HANDLETABLE* table, METARECORD* record, int objects,
                                  LPARAM data);
typedef int(CALLBACK* ENHMFENUMPROC)(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record,
                                     int objects, LPARAM data);

// ---------------------------------------------------------------------------------------------
// Recording

// A Windows metafile DC; `file` names the file CloseMetaFile writes, or null for memory only.
HDC CreateMetaFile(LPCSTR file);
// Ends the recording: the metafile handle, or null (the DC is deleted either way). A file that
// cannot be written gives null.
HMETAFILE CloseMetaFile(HDC hdc);

// An enhanced metafile DC. `reference` (null = the screen) gives the device units and size the
// records are measured in; `frame` (0.01 mm, inclusive) is the picture's frame, null to take the
// bounds of what was drawn; `description` holds two strings each ending in a NUL, or is null.
HDC CreateEnhMetaFile(HDC reference, LPCSTR file, const RECT* frame, LPCSTR description);
HENHMETAFILE CloseEnhMetaFile(HDC hdc);

// ---------------------------------------------------------------------------------------------
// Handles

BOOL DeleteMetaFile(HMETAFILE metafile);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
// Loads a metafile file (a placeable prefix is not accepted here); null when it cannot be read
// or is not a well-formed metafile.
HMETAFILE GetMetaFile(LPCSTR file);
HENHMETAFILE GetEnhMetaFile(LPCSTR file);
// Copies the bytes out: with a null buffer the size needed; else the bytes copied (0 when the
// buffer is too small).
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, LPVOID buffer);
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE buffer);
// A new handle over a copy of the bytes, or null when they are not a well-formed metafile.
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data);
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
// The header record (or its size with a null buffer); 0 for a bad handle.
UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, LPENHMETAHEADER header);

// ---------------------------------------------------------------------------------------------
// Playing

// Plays every record onto `hdc` in the DC's own mapping (the records' mapping calls act on it);
// the DC's state is the same afterwards. FALSE when a record could not be played.
BOOL PlayMetaFile(HDC hdc, HMETAFILE metafile);
// Hands the records one by one to `proc` with a handle table of the metafile's size; a zero
// result stops the enumeration, which then answers 0. A null `hdc` is allowed.
BOOL EnumMetaFile(HDC hdc, HMETAFILE metafile, MFENUMPROC proc, LPARAM data);
// Plays one record of an enumeration onto `hdc`, keeping created objects in `table`.
BOOL PlayMetaFileRecord(HDC hdc, HANDLETABLE* table, METARECORD* record, UINT objects);

// Plays the records with the picture's frame mapped onto `rect` (logical units of `hdc`). The
// DC's attributes and mapping are the same afterwards.
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE metafile, const RECT* rect);
// As EnumMetaFile; with a DC and a rectangle PlayEnhMetaFileRecord plays onto that mapping.
BOOL EnumEnhMetaFile(HDC hdc, HENHMETAFILE metafile, ENHMFENUMPROC proc, LPVOID data,
                     const RECT* rect);
BOOL PlayEnhMetaFileRecord(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record,
                           UINT objects);
