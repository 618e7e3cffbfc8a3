// The print preview: the sheet as it will print (paper with its folded corner, printable area,
// tiles, every cell with its page), drawn in a control of the class "TSL60_PreviewCtrl", where
// the user picks cells, and moves and resizes the image of the current page with thirteen
// handles.
//
// All state lives in a PreviewState beside the job block; the page images the client's page
// drawing renders are cached in it per page until the state is freed. Lengths are world units
// (1/254000 inch). The paper frame has its origin at the paper's top-left corner with y down
// (ImageRect, NaturalRect, a page entry's Placement); the page frame is centred on the paper with
// y up (Bounds, cells). User-interface thread only.
#pragma once

#include "printman/printjob.h"

#include <vector>

struct RulerSet;

// ---------------------------------------------------------------------------------------------
// Records

// Handle codes: bits 1 lower, 2 right, 4 upper, 8 left edge; 15 moves; 19 to 28 are markers.
enum : LONG {
    PrnHandleBottom = 1,
    PrnHandleRight = 2,
    PrnHandleBottomRight = 3,
    PrnHandleTop = 4,
    PrnHandleTopRight = 6,
    PrnHandleLeft = 8,
    PrnHandleBottomLeft = 9,
    PrnHandleTopLeft = 12,
    PrnHandleMove = 15,
    PrnHandleMarkBottomRight = 19,
    PrnHandleMarkTopRight = 22,
    PrnHandleMarkBottomLeft = 25,
    PrnHandleMarkTopLeft = 28,
};
constexpr int PrnPreviewHandleCount = 13;
constexpr int PrnPreviewHandleSize = 7;

struct PreviewHandle {
    LONG Code = 0;
    RECT Rect{}; // client pixels
    LONG Active = 0;
};

// One page cell of the sheet as drawn.
struct PreviewItem {
    RECT DeviceRect{};  // client pixels, normalised
    WorldRect CellRect{}; // page frame
    RECT SavedRect{};   // the outline last drawn during a drag; empty when none
    LONG IsSelected = 0;
    LONG Cell = 0;
    LONG Page = 0; // index into the job's page list
    PreviewHandle Handles[PrnPreviewHandleCount];
};

// The cached images of one page; a plate slot matches only the plate it shows.
enum PreviewSlot : int {
    PrnSlotComposite,
    PrnSlotCompositeSelection,
    PrnSlotPlate,
    PrnSlotPlateSelection,
    PrnSlotGrey,
    PrnSlotGreySelection,
    PrnSlotCount
};
// The image is a device bitmap, or in DIB mode (a display without DIB stretching, or BadPreview
// set in the print profile's [Config]) a packed DIB.
struct PreviewImage {
    HBITMAP Bitmap = nullptr;
    HGLOBAL Dib = nullptr;
    RECT Source{}; // x, y, width, height in pixels
    LONG Plate = -1;
};
struct PreviewPageImages {
    PreviewImage Slots[PrnSlotCount];
};

// The mapping of the preview: world units of the sheet onto client pixels.
struct PreviewMapping {
    LONG Extent = 1;      // world units across the reference size
    LONG Pixels = 1;      // client pixels across the reference size
    POINT Origin{0, 0};   // the pixel of the sheet's centre
    bool Mirrored = false;
};

struct PreviewState {
    DWORD Busy = 0;
    BYTE Unit = 0;
    RECT ImageRect{};   // paper frame
    RECT NaturalRect{}; // paper frame: the page's own bounds, the 100 % size
    LONG ItemCount = 0;
    LONG Selected = -1;
    LONG NeedsRelayout = 0;
    std::vector<PreviewItem> Items; // ItemCapacity entries
    POINT DragStart{};
    RECT DragRect{}; // left, top, width, height of ImageRect when the drag began
    LONG Dragging = 0;
    LONG PrepressOption14 = 0;
    LONG DragMoved = 0;
    LONG FullScreen = 0;
    LONG MarkToggles[8] = {};
    // Which sheet is shown, and the page entry (index into Pages) of its current page.
    LONG CurrentSheet = 0;
    LONG CurrentSide = 0; // of a two-sided layout: 0 front, 1 back
    LONG CurrentEntry = 0;
    PreviewMapping Mapping;
    // The scale and origin that fit the printed area into the printable area (Flags2 bit 22),
    // from the last paint that was not a drag; a drag keeps them.
    double FitScale = 1.0;
    POINT FitOrigin{0, 0};
    std::vector<PreviewPageImages> Images; // per page entry
    // The rulers along the control's top and left edges (the control owns them); RulersStale
    // asks the next paint to give them the sheet's segments again. SheetCorner is where the
    // paper's top-left corner was drawn, in client pixels.
    RulerSet* Rulers = nullptr;
    LONG RulersStale = 0;
    POINT SheetCorner{0, 0};

    PreviewState() = default;
    PreviewState(const PreviewState&) = delete;
    PreviewState& operator=(const PreviewState&) = delete;
    ~PreviewState();
};

// ---------------------------------------------------------------------------------------------
// previewplace.cpp: placement geometry

// MulDiv(size, 100, natural), at least 1; 1 without division for a natural size of 0.
LONG PrnPlacePercent(LONG size, LONG natural);
// MulDiv(natural, percent, 100).
LONG PrnPlaceSizeFromPercent(LONG natural, LONG percent);
// The largest percent a box takes for the natural size (0 counts as 1).
LONG PrnPlacePercentMax(LONG natural);
// The current page's entry, or null.
PrintPageEntry* PrnPlaceCurrentEntry(PrintJobBlock* job, PreviewState* state);
// 1 when the job's sheets hold one page.
int PrnPlaceOnePageSheet(const PrintJobBlock* job);
// Centres ImageRect on the paper, keeping its size.
void PrnPlaceCentre(PrintJobBlock* job, PreviewState* state);
// Sets the width (height) of ImageRect: around the paper's centre for a centred entry, else
// from its left (top) edge; *percent (optional) gets the new percent of the natural size.
void PrnPlaceSetWidth(PrintJobBlock* job, PreviewState* state, LONG width, LONG* percent);
void PrnPlaceSetHeight(PrintJobBlock* job, PreviewState* state, LONG height, LONG* percent);
// With tiling: the print area becomes ImageRect and the tiles are recomputed; when their number
// changed, ImageRect moves to the printable origin keeping its size.
void PrnPlaceRetile(PrintJobBlock* job, PreviewState* state);
// A top (left) edge beyond +-1800 inches sets top and bottom (left and right) to 0.
void PrnPlaceApplyLimits(PreviewState* state);
// ImageRect into the current page's Placement.
void PrnPlaceStoreCurrent(PrintJobBlock* job, PreviewState* state);
// Writes the current page's placement into the job: its centre, fit and keep bits into Flags2
// bits 2 to 4, its width and height percents into ScaleX and ScaleY, ImageRect into its
// Placement, and Flags2 bit 1 when either percent is not 100 (before a style is saved or the
// preview prints).
void PrnPlaceReadBack(PrintJobBlock* job, PreviewState* state);
// Free cells of a client that places its own pages: every page fits its cell without keeping
// its proportions, the sheet lays out all the pages, the preview repaints at once (laying out
// its items), and then every item's cell shrinks about its top-left corner to its page's
// proportions.
void PrnPlaceFitCells(PrintJobBlock* job, PreviewState* state, HWND preview);
// Sheets of several pages: ImageRect becomes the selected item's cell and NaturalRect the page
// rectangle, both in the paper frame (nothing on a one-page sheet; 0 without a selection);
// PrnPlaceToSelection moves and scales the cells of every selected item of the sheet layout as
// ImageRect moved and scaled the selected item's cell.
int PrnPlaceFromSelection(PrintJobBlock* job, PreviewState* state);
void PrnPlaceToSelection(PrintJobBlock* job, PreviewState* state);
// The Placement of the entry of that page number (the first entry when none matches); 0 without
// pages.
int PrnPageGetPlacement(const PrintJobBlock* job, LONG pageNumber, RECT* out);
int PrnPageSetPlacement(PrintJobBlock* job, LONG pageNumber, const RECT* rect);
// Mask bits of PrnPlaceApplyToPages.
enum : DWORD {
    PrnApplySkipCurrent = 1,
    PrnApplyOrigin = 2,
    PrnApplyScaleX = 4,
    PrnApplyScaleY = 8,
    PrnApplyCentre = 16,
    PrnApplyFit = 32,
    PrnApplyKeep = 64,
    PrnApplyAll = 127,
};
// Gives every page entry the origin, scales (percent), and centre, fit and keep bits the mask
// names.
void PrnPlaceApplyToPages(PrintJobBlock* job, PreviewState* state, POINT origin, LONG scaleX, LONG scaleY,
                          int centre, int fit, int keep, DWORD mask);
// The current page's placement to every page.
void PrnPlaceApplyToAll(PrintJobBlock* job, PreviewState* state);
// 0 none, 1 all, 2 mixed: entry bit `bit` (0 centre, 1 fit, 2 keep) over the selected items'
// pages; PrnPlaceSetSelected sets it on each of them.
int PrnPlaceSelectionState(PrintJobBlock* job, PreviewState* state, int bit);
void PrnPlaceSetSelected(PrintJobBlock* job, PreviewState* state, int bit, int value);
// 1 when several pages share the sheet and no item is selected (Selected becomes -1).
int PrnPlaceNoneSelected(PrintJobBlock* job, PreviewState* state);
// NaturalRect and ImageRect for the current page: with reset 0 from its stored placement, with
// reset 1 from the natural size (natural 1) or keeping the size at the natural corner (natural 0),
// then fitted, centred or moved to the printable origin as the entry says, and stored.
void PrnPlaceInit(PrintJobBlock* job, PreviewState* state, int reset, int natural);

// ---------------------------------------------------------------------------------------------
// previewdraw.cpp: drawing and the page image cache

// The sheet's width and height (the paper, or all tiles with their overlaps).
SIZE PrnPreviewSheetSize(const PrintJobBlock* job);
// The mapping for a client area of width x height whose top and left edges carry rulers of that
// thickness (0 without rulers): the sheet is centred on what the rulers leave free. The sheet's
// longer side fills it; in the full-screen preview a sheet at least as wide as high is sized by
// the mean of its sides, so that a wide sheet on a wide screen uses more of the screen.
PreviewMapping PrnPreviewMapping(const PrintJobBlock* job, int width, int height, int rulers, bool fullScreen);
// The thickness of the state's rulers; 0 without them.
int PrnPreviewRulerThickness(const PreviewState* state);
POINT PrnPreviewToDevice(const PreviewMapping& mapping, POINT world);
RECT PrnPreviewRectToDevice(const PreviewMapping& mapping, const WorldRect& world); // normalised
// Paints the preview of the job's current sheet into `hdc` (a client area of width x height).
void PrnPreviewPaint(HDC hdc, int width, int height, PrintJobBlock* job, PreviewState* state);
// The image of the page entry, rendered through the client's page drawing when not cached; null
// when it cannot be made. The state keeps it. `size` is the pixel distance between the page's
// left and right and its top and bottom edges where it is drawn: the image has one pixel more
// each way, so that it goes onto the preview pixel for pixel and keeps what lies on every edge.
const PreviewImage* PrnPreviewPageImage(HDC hdc, PrintJobBlock* job, PreviewState* state, LONG entry, SIZE size);
// Releases every cached image.
void PrnPreviewFreeImages(PreviewState* state);
// Appends an item for the world rectangle; 0 when the array cannot grow.
int PrnPreviewAddItem(PreviewState* state, const WorldRect& world, LONG cell, LONG page);
// Decides the item's active handles from its page entry.
void PrnPreviewActivateHandles(PrintJobBlock* job, PreviewState* state, PreviewItem* item);

// ---------------------------------------------------------------------------------------------
// previewctrl.cpp: the control and the preview window

// The control's window class; answers 1 when registered (also when it was already).
int PrnPreviewRegisterClass();
void PrnPreviewUnregisterClass();
// The message that attaches a job (lParam: the PrintJobBlock, whose PreviewState the control
// then owns until it is destroyed). The control makes its rulers then.
constexpr UINT PrnMsgPreviewAttach = 0x0400;
// The control id with which the rulers notify the control.
constexpr int PrnPreviewRulerId = 1074;
// Gives the rulers the sheet as drawn: plain rulers on a sheet of one page (or free placement),
// else one segment for each column and row of page groups with the gutters between them,
// starting at the margins. Clears RulersStale.
void PrnPreviewUpdateRulers(HWND control, PrintJobBlock* job, PreviewState* state);
// The preview state of a control's job; null when none is attached.
PreviewState* PrnPreviewStateOf(HWND control);
// Writes the caption of the sheet and page shown ("Sheet 2 of 3 (Slide 4)", or the document's
// name on a single sheet) into the caption control, when it differs from the text there.
void PrnPreviewCaption(HWND caption, PrintJobBlock* job, PreviewState* state);
// The sheets the preview steps through: every sheet, and of a two-sided layout every front and
// then every back.
LONG PrnPreviewSheetSteps(const PrintJobBlock* job);
// Moves the control's preview by `step` sheets, after keeping the current page's placement;
// 0 when there is no such sheet.
int PrnPreviewMoveSheet(HWND control, int step);
// The handle code of the drag under way in a preview control, 0 when none.
LONG PrnPreviewDragCode();
// The handle code under a client point, 0 when none.
LONG PrnPreviewHandleAt(PreviewState* state, POINT point);
// Selects the item under the point (toggle: Shift); 1 when the selection changed.
int PrnPreviewSelectAt(PreviewState* state, POINT point, int toggle);
// The ImageRect a drag of handle `code` by (dx, dy) world units (y up) gives; 0 when the step is
// refused (proportions kept and the image would leave the printable area).
int PrnPreviewDragRect(PrintJobBlock* job, PreviewState* state, LONG code, LONG dx, LONG dy, RECT* out);
// Shows the preview of the request's pages in a modal window over the owner. Answers 1 when the
// user chose to print (the request's job block then holds the settings to print with), 0 when it
// was closed. Callers such as the print dialog run it on their own working copy with
// PrnPreviewRun.
int PrnShowPreview(PrintRequest* request);
// The modal preview window on a started job (engine started, pages scanned); 1 for Print.
int PrnPreviewRun(HWND owner, PrintJobBlock* job);
