// The fill and outline module: its use-counted start and stop, the attribute context handed to
// every fill and outline dialog, and the load brackets that defer interning while an archive
// is read or written.
#pragma once

#include "colour/colour.h"
#include "foundation/look3d.h"
#include "platform/system/types.h"

#include <string>

class CArchive;

// The fill dialogs' working record; it belongs to the fill dialogs.
struct FillDialogContext;

// The bundle every fill and outline dialog receives. Zero-filled at creation, then the defaults
// noted below.
struct FillAttrContext {
    ColorContext* colorContext;
    // The dialog contexts, freed with the attribute context: the pattern dialogs' (null until
    // one runs, then kept) and the fill page's (null until a page stores one; the page frees it
    // and clears the slot when it goes).
    FillDialogContext* patternDialogContext;
    FillDialogContext* fillPageContext;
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

// The dialog context in the attribute context's slot (which 0: the pattern dialogs', else the
// fill page's), or, when the slot is empty or there is no attribute context, a new one: the
// remembered records of every type at their defaults (a new fountain runs from CMYK black to
// CMYK white) and the fountain current. The caller stores a new one into the slot. Null when
// memory is short.
FillDialogContext* FillDialogContextGet(FillAttrContext* attrContext, int which);
// Frees the context with the pattern objects, drawings and image reference its records hold
// (null is harmless). The attribute context's slot is the caller's to clear.
void FillDialogContextFree(FillDialogContext* context);
// Makes type the current record's type with the remembered record of that type; a vector pattern
// left behind is freed first. Selecting the current type does nothing unless force is set.
void FillDialogContextSelectType(FillDialogContext* context, WORD type, BOOL force);
// The pattern dialogs' context of the attribute context, made and stored when the slot is empty;
// FALSE when memory is short. Without an attribute context there is nothing to keep: TRUE.
BOOL FillPatternDialogContextEnsure(FillAttrContext* attrContext);

// Load brackets: the archive code of the document and the clipboards opens both around reading
// and writing an archive that may hold fills and outlines, and closes both afterwards, also
// when the archive failed. Begin makes the current load list (FALSE when one is open: brackets
// do not nest); End interns every distinct attribute read meanwhile once and closes the
// bracket (1).
BOOL FillBeginLoadOutlines();
BOOL FillBeginLoadFills();
int FillEndLoadOutlines();
int FillEndLoadFills();

// Tile images in stored fills: the archive named here (a presentation's own file) stores each
// full-colour pattern fill with its tile image, so that it reads back whole; every other archive
// stores those records as before, without the image (a run-time show's player reads them so),
// and such a record reads back as no fill. Names the archive (null: none) and answers the one
// named before, for the caller to put back.
const CArchive* FillSetTileImageArchive(const CArchive* pArchive);
// TRUE when fills stored into the archive keep their tile images.
BOOL FillArchiveKeepsTileImages(const CArchive& ar);

// The path of the file named by resource string nameId in the configuration's custom folder;
// empty when the folder or the name is missing.
std::string FillCustomFilePath(UINT nameId);
