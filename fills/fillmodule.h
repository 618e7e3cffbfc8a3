// The fill and outline module: its use-counted start and stop, the attribute context handed to
// every fill and outline dialog, and the load brackets that defer interning while an archive
// is read or written.
#pragma once

#include "colour/colour.h"
#include "foundation/look3d.h"
#include "platform/system/types.h"

#include <string>

// The fill dialogs' working record; it belongs to the fill dialogs.
struct FillDialogContext;

// The bundle every fill and outline dialog receives. Zero-filled at creation, then the defaults
// noted below.
struct FillAttrContext {
    ColorContext* colorContext;
    FillDialogContext* patternDialogContext; // the pattern dialogs' context, null until one runs
    FillDialogContext* fillPageContext;      // the fill page's context, null until it stores one
    void* buffer;                             // owned (std::malloc), freed with the context
    LONG angleStep;                           // 15000000: angles snap to it while Ctrl is held
    LONG fountainPreviewSteps;                // 50
    LONG fountainStepsLimit;                  // 256
    BYTE widthUnit;                           // 1; 255 hides the pen dialog's width controls
    LONG showPenMatrix;                       // 0
    ColorContext* auxColorContext;            // null
    LONG optionsLock;                         // 0
    LONG preRender;                           // 0; the application's own context sets 1
    char appName[32];                         // "Tessaline"
    BtnCache buttonCache;                     // shared by all live contexts
    HCURSOR cursor;                           // resource 22529 of the resource library
};

// FillStartupWithContexts with no contexts.
int FillStartup();
// Counts one start. The first also makes a colour context when none is given and an attribute
// context on it when none is given; the module keeps them (the given ones stay the caller's).
// Returns 1.
int FillStartupWithContexts(ColorContext* pColorContext, FillAttrContext* pAttrContext);
// Counts one stop. The stop that brings the count to 0 frees every shared arrowhead and pattern
// block and the contexts the module made.
void FillShutdown();
// The module's use count.
int FillGetStartCount();
// The module's attribute and colour contexts, null while it is stopped.
FillAttrContext* FillGetAttrContext();
ColorContext* FillGetColorContext();

// A new attribute context on the colour context, or null when memory is short. The first live
// context makes the shared button-bitmap cache.
FillAttrContext* FillAttrContextCreate(ColorContext* pColorContext);
// Frees the context (null is harmless); the last live one destroys the shared cache.
void FillAttrContextFree(FillAttrContext* pContext);
// The number of live attribute contexts.
int FillAttrContextCount();

// Load brackets: the archive code of the document and the clipboards opens both around reading
// and writing an archive that may hold fills and outlines, and closes both afterwards, also
// when the archive failed. Begin makes the current load list (FALSE when one is open: brackets
// do not nest); End interns every distinct attribute read meanwhile once and closes the
// bracket (1).
BOOL FillBeginLoadOutlines();
BOOL FillBeginLoadFills();
int FillEndLoadOutlines();
int FillEndLoadFills();

// The path of the file named by resource string nameId in the configuration's custom folder;
// empty when the folder or the name is missing.
std::string FillCustomFilePath(UINT nameId);
