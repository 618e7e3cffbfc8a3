// The program's exchange helpers that need no embedding server: the clipboard formats it
// registers at start-up, data offered on the clipboard for delayed rendering, and the "COLE"
// multimedia I/O procedure, which reads and writes a stream of a compound storage as a file.
//
// Conventions: user-interface thread only; failures answer 0 or null and show nothing.
#pragma once

#include "foundation/worldrect.h"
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

// Offers the formats on the clipboard, emptied first, without their data: the render procedure
// makes each when a reader first asks for it (or every one still missing when the program
// ends). When another owner replaces the clipboard, the procedure is told with flag 1. FALSE
// when the clipboard cannot be opened or a format is 0; the procedure is then told at once.
BOOL OleSetClipboardData(const UINT* formats, int count, void* userData, OleRenderProc render);

// The "COLE" I/O procedure: use-counted, installed by the first call and removed when the
// count returns to 0.
void OleInstallStreamIO();
void OleRemoveStreamIO();
// Opens the stream of the storage as a multimedia file through "COLE" (the procedure must be
// installed): with MMIO_CREATE a new stream, else an existing one; MMIO_READ, MMIO_WRITE or
// MMIO_READWRITE choose the access. The storage must stay open until the file is closed. Null
// on failure.
HMMIO OleOpenStreamFile(IStorage* storage, LPCSTR streamName, DWORD flags);

// ---- Items into the output pipeline (oleitemdraw.cpp) ----

class COleClientItem;
class WUdxHead;

// Plays the item's cached presentation into the pipeline over the destination (world units,
// y up): an enhanced or Windows metafile through the metafile players, a DIB as an image. No
// object's program runs here, so the cache is drawn as stored, whatever the pipeline; the
// aspect is the one the item draws with. 0 when drawn; 1 without an item, pipeline,
// destination or picture, or when the picture cannot be read.
int OleItemToPipeline(COleClientItem* item, const WorldRect* destination, WUdxHead* pipeline, DWORD aspect);
