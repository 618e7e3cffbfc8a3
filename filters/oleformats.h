// The program's exchange helpers that need no embedding server: the clipboard formats it
// registers at start-up, data offered on the clipboard for delayed rendering, and the "COLE"
// multimedia I/O procedure, which reads and writes a stream of a compound storage as a file.
//
// Conventions: user-interface thread only; failures answer 0 or null and show nothing.
#pragma once

#include "platform/ole/embedding.h"
#include "platform/ole/storage.h"
#include "platform/system/mmio.h"
#include "platform/window/clipboard.h"

// The formats OleRegisterFormats registers, in its order.
enum OleFormat : int {
    OLE_FORMAT_METAFILE = 0,  // "OrvexMetafile": a metafile of the program's own clipboard format
    OLE_FORMAT_EXCHANGE32,    // "Orvex 32-bit Presentation Exchange Data"
    OLE_FORMAT_EXCHANGE,      // "Orvex Presentation Exchange Data" (older, accepted)
    OLE_FORMAT_EMBED_SOURCE,  // "Embed Source"
    OLE_FORMAT_EMBEDDED,      // "Embedded Object"
    OLE_FORMAT_FILE_NAME,     // "FileName": a dropped or pasted file's name
    OLE_FORMAT_LINK_SOURCE,   // "Link Source"
    OLE_FORMAT_DESCRIPTOR,    // "Object Descriptor"
    OLE_FORMAT_OWNER_LINK,    // "OwnerLink"
    OLE_FORMAT_COUNT
};

// Registers the nine formats the first time; later calls do nothing.
void OleRegisterFormats();
// The clipboard format number of one of them (registering them first when needed); 0 for a
// value outside the list.
UINT OleGetFormat(OleFormat format);

// Makes the data of a format for the clipboard: flag 0 and a format asked for answers a block
// of global memory (null when it cannot), and sets *keep to 0 when the data stays the renderer's
// (the clipboard then gets a copy) or to 1 when the clipboard takes the block over. Flag 1 with
// format 0 tells the renderer that its data is no longer offered: it frees its user data.
typedef HGLOBAL (*OleRenderProc)(int flag, UINT format, void* userData, int* keep);

// Offers the formats on the clipboard, emptied first, without their data, through a data
// object of OleCreateDataObject: the render procedure makes each when a reader first asks for
// it (or every one still missing when the program ends). When another owner replaces the
// clipboard, the procedure is told with flag 1. FALSE when the clipboard cannot be opened or a
// format is 0; the procedure is then told at once.
BOOL OleSetClipboardData(const UINT* formats, int count, void* userData, OleRenderProc render);

// ---- The generic data object (oledataobject.cpp) ----

// A data object (one reference, the caller's) offering the formats in global memory, each made
// by the render procedure when GetData asks for it: data the procedure keeps (*keep 0) is lent,
// the medium naming the object for release; data it hands over is the reader's. QueryGetData
// compares the format only; EnumFormatEtc enumerates the formats for DATADIR_GET (E_FAIL for
// another direction); SetData is not offered. Without user data or formats GetData answers
// DV_E_FORMATETC. The last release tells the procedure (flag 1, format 0) when user data is
// set. Null without a procedure or with a negative count.
IDataObject* OleCreateDataObject(const UINT* formats, int count, void* userData, OleRenderProc render);
// The format enumerators alive (made by data objects of OleCreateDataObject and not released).
int OleLiveFormatEnumerators();

// The "COLE" I/O procedure: use-counted, installed by the first call and removed when the
// count returns to 0.
void OleInstallStreamIO();
void OleRemoveStreamIO();
// Opens the stream of the storage as a multimedia file through "COLE" (the procedure must be
// installed): with MMIO_CREATE a new stream, else an existing one; MMIO_READ, MMIO_WRITE or
// MMIO_READWRITE choose the access. The storage must stay open until the file is closed. Null
// on failure.
HMMIO OleOpenStreamFile(IStorage* storage, LPCSTR streamName, DWORD flags);

// ---- Data of objects of other programs (oleobjectdata.cpp) ----

class COleClientItem;

// Resource strings: the exchange format's name, this program's own embeddable class id (text),
// and the registry key of a class's data formats with a class id's text from its seventh
// character on.
enum : UINT { IDS_OLE_EXCHANGE_FORMAT = 26112, IDS_OLE_OWN_CLASS = 26219, IDS_OLE_FORMATS_KEY = 26221 };

// What OleGetExchangeFormat and OleChooseFormat find.
enum OleExchange : int {
    OLE_EXCHANGE_NONE = 0, // the class's program gives no exchange format
    OLE_EXCHANGE_FORMAT,   // it gives one (the format answered)
    OLE_EXCHANGE_OWN,      // the class is this program's own
};

// The best data the running item's object gives, tried in order: with the content aspect the
// exchange formats (32-bit, then older) and "OrvexMetafile" in global memory; then, with the
// aspect given, a metafile picture, an enhanced metafile and a DIB in global memory. 1 with
// the medium (the caller releases it, ReleaseStgMedium) and its format; 0 (medium empty,
// format 0) when the item does not run, has no data object or gives none of them.
int OleGetObjectData(COleClientItem* item, STGMEDIUM* medium, UINT* format, DWORD aspect);
// TRUE when the class written in the storage is this program's own.
BOOL OleIsOwnClass(IStorage* storage);
// Whether the program of a class (the given one, else the one registered for the file's
// extension) gives an exchange format, by the values under its data formats key: one that
// begins with the 32-bit exchange format's name gives that, one that begins with the older
// name gives the older; the format in *format (0 otherwise).
OleExchange OleGetExchangeFormat(const CLSID* clsid, LPCSTR fileName, UINT* format);
// The format to ask for: with a data object the 32-bit then the older exchange format it
// offers (QueryGetData); without one as OleGetExchangeFormat says. OLE_EXCHANGE_FORMAT with
// the description filled (content aspect, index -1, global memory); OLE_EXCHANGE_OWN (only
// without a data object) or OLE_EXCHANGE_NONE leave it untouched.
OleExchange OleChooseFormat(const CLSID* clsid, LPCSTR fileName, IDataObject* data, FORMATETC* description);
// The data object's data in the format (a bitmap asked for as a GDI object, a metafile picture
// as one, anything else in global memory) for the target device and aspect. The answer is the
// caller's, and *medium describes it (release it with ReleaseStgMedium, or free the answer):
// data the object keeps (a release interface set) is copied into a zero-initialised block and
// the object's medium released. Null (medium empty) when the object gives none, its block
// cannot be read, or data the object keeps is no block of global memory.
HGLOBAL OleGetData(IDataObject* data, UINT format, DVTARGETDEVICE* device, DWORD aspect, STGMEDIUM* medium);
// Reads a file through the program registered for its extension (the text after the last '.',
// or the whole name without one): an object of that class loads the file and gives its data
// in the class's exchange format, a block the caller frees; the object is closed without
// saving. Null when no class is registered, it gives no exchange format, or anything fails.
HGLOBAL OleImportViaServer(LPCSTR fileName);
