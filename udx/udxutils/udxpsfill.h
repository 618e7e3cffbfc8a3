// PostScript texture fills on devices that cannot run PostScript: the fill's procedure is
// written into a small encapsulated PostScript document over the object's bounds, which the
// PostScript import library interprets and draws into the pipeline. The caller clips to the
// object's path around the call.
#pragma once

#include "fills/fillrecords.h"
#include "udx/udxstage.h"

#include <string>

// The library and its one entry.
#define UDX_PS_IMPORT_LIBRARY "vavize60.dll"
#define UDX_PS_IMPORT_ENTRY "ZODImportPostScript"

// What the entry is handed: fifteen 32-bit words on the original, pointers at their own size
// here. The document is an 8.5 x 11 inch page whose points have their origin at the page's
// middle for the world's origin.
struct UdxPostScriptImportRequest {
    WUdxStage* pipeline;    // the head to draw into
    const char* fileName;   // the document (a Windows-style path of at most 260 characters)
    LONG zero1;
    const char* dataDir;    // the program's data folder (260 characters)
    LONG zero2;
    LONG one;
    LONG zero3[4];
    LONG pageWidth;         // 2159000 world units
    LONG pageHeight;        // 2794000 world units
    LONG zero4[3];
};

// 0 when the document was drawn into the pipeline, anything else on failure.
typedef int (*UdxPostScriptImportProc)(UdxPostScriptImportRequest* request);

// The document's box in points on the page: left, bottom, right, top of bounds, each widened by
// a point.
struct UdxPostScriptBox {
    LONG left, bottom, right, top;
};
UdxPostScriptBox UdxPostScriptFillBox(const WorldRect& bounds);

// The document that paints the fill's procedure over bounds (CR and CR LF line ends as its
// readers know them).
std::string UdxPostScriptFillDocument(const FillPostScript* fill, const WorldRect& bounds);

// Writes the document into a temporary file and has the import library draw it into head.
// 1 when the library reported success; 0 when the document cannot be written, the library or
// its entry is missing (a missing library is also reported to the user) or the library fails.
int UdxDrawPostScriptFill(WUdxStage* head, const FillPostScript* fill, const WorldRect* bounds);

// Registers the import library shipped with the program under UDX_PS_IMPORT_LIBRARY, so that
// LoadLibrary finds it by that name. Harmless when already registered (also when another
// module took the name first).
void UdxPostScriptImportRegister();
