// The colour dialog: the modal dialog in which the user chooses or edits one colour, in a colour
// model (a picker and a number box per component), from a palette (the user palette, the spot
// inks, the colour libraries) or in the blend grid. The dialog edits the colour context in place
// (palettes and the current view), so it snapshots the context first and puts the snapshot
// back when the user cancels.
//
// Every colour change, typed or picked, passes through the number boxes: the component values
// are filled from the colour and the colour is rebuilt from them, so it always carries exactly
// the precision the boxes show. User-interface thread only.
#pragma once

#include "colour/colour.h"
#include "colour/palette.h"
#include "colourui/colorctrl.h"
#include "foundation/look3d.h"
#include "imaging/imgtypes.h"
#include "platform/window/window.h"

#define CLR_COLOR_DIALOG_ID 14337
#define CLR_COLOR_DIALOG_NOTIFY 270480 // notification value when the caller gives 0

// The views (the context's dialogByte).
enum : int {
    ClrViewCmyk = 0,
    ClrViewRgb = 1,
    ClrViewHsb = 2,
    ClrViewLab = 3,
    ClrViewGrey = 4,
    ClrViewCmyk255 = 5,
    ClrViewYiq = 6,
    ClrViewHls = 7,
    ClrViewCmy = 8,
    ClrViewRgbPalette = 10,
    ClrViewSpotInks = 11,
    ClrViewLibrary2 = 12,
    ClrViewLibrary1 = 13,
    ClrViewLibrary9 = 14,
    ClrViewLibrary10 = 15,
    ClrViewLibrary11 = 16,
    ClrViewLibrary8 = 17,
    ClrViewPaintArea = 19,
    ClrViewBlendGrid = 20,
    ClrViewRegistration = 21,
};

// The groups, by their radio buttons.
enum : int {
    ClrGroupModels = 53,
    ClrGroupPalettes = 54,
    ClrGroupMixers = 55,
};

// Item ids of the dialog.
enum : int {
    IDC_CLRDLG_VIEWS = 11,
    IDC_CLRDLG_VIEWS_LABEL = 13,
    IDC_CLRDLG_BOX_A = 20,
    IDC_CLRDLG_BOX_B = 22,
    IDC_CLRDLG_BOX_C = 24,
    IDC_CLRDLG_BOX_D = 26,
    IDC_CLRDLG_TINT = 28,
    IDC_CLRDLG_TINT_LABEL = 29,
    IDC_CLRDLG_TINT_NOTE = 30,
    IDC_CLRDLG_MIX = 31,        // the paint area's mix with the picture
    IDC_CLRDLG_MIX_LABEL = 32,
    IDC_CLRDLG_NEW_SWATCH = 35,
    IDC_CLRDLG_NAME = 36,
    IDC_CLRDLG_REF_SWATCH = 37,
    IDC_CLRDLG_GAMUT_SWATCH = 39,
    IDC_CLRDLG_GAMUT_NOTE = 40,
    IDC_CLRDLG_STRIP = 42,
    IDC_CLRDLG_CORNER1 = 45,
    IDC_CLRDLG_CORNER4 = 48,
    IDC_CLRDLG_AUTO_REBUILD = 65,
    IDC_CLRDLG_MAKE_REFERENCE = 66,
    IDC_CLRDLG_TO_GAMUT = 67,
    IDC_CLRDLG_REG_NOTE1 = 68,
    IDC_CLRDLG_REG_NOTE2 = 69,
    IDC_CLRDLG_SEARCH_LABEL = 71,
    IDC_CLRDLG_SEARCH = 72,
    IDC_CLRDLG_PAINT_AREA = 73,
    IDC_CLRDLG_PAINT_TOOL = 74, // the paint area paints
    IDC_CLRDLG_PICK_TOOL = 75,  // the paint area picks
    IDC_CLRDLG_MAIN = 76,
    IDC_CLRDLG_FRAME = 77,
    IDC_CLRDLG_OPTIONS_BUTTON = 78,
    IDC_CLRDLG_PALETTE_BUTTON = 79,
    IDC_CLRDLG_SWATCH_GROUP = 82,
};

// One row of the view lists.
struct ClrViewInfo {
    int view;
    int group;        // ClrGroupModels, ClrGroupPalettes or ClrGroupMixers
    UINT textId;      // the combo box's text
    int mode;         // the main control's mode
    int palType;      // the palette type a palette view shows, else 0
    DWORD helpId;
    BOOL needsCms;    // offered only with colour management
};

// The row of a view, or null for a view of no list.
const ClrViewInfo* ClrFindViewInfo(int view);
// The views of a group in list order (the shorter list without colour management); the count.
int ClrGroupViews(int group, BOOL cmsAbsent, int views[], int size);
// The group a view belongs to (models for views 0-8 and 21, palettes 9-17, mixers 19 and 20).
int ClrGroupOfView(int view);
// The view a colour opens in. Without colour management a Lab colour of a palette type other
// than 9 and 10 becomes model 5, palette type 5 (its bytes unchanged) and opens as RGB.
int ClrInitialView(ColorValue* colour, BOOL cmsAbsent);

// The five component values of the boxes: A-D (boxes 20-26) and the tint (box 28).
struct ClrComponents {
    LONG value[4];
    LONG tint;
};

// Fills the values from the colour for the view (the mixers by blend model); the colour is first
// converted into the view's model with the context. FALSE, values untouched, for a blend model
// the mixers do not show.
BOOL ClrColorToComponents(ColorContext* context, int view, int blendModel, const ColorValue* colour,
                          ClrComponents* values);
// Rebuilds the colour from the values (model word, palette type 5, entry 0). Views whose colour
// is not rebuilt (palettes, registration) leave it alone; an unknown blend model gives RGB black.
// In the spot-ink view only the tint word of a spot colour changes.
void ClrComponentsToColor(int view, int blendModel, const ClrComponents* values, ColorValue* colour);

// The dialog record (held in the dialog window's private data).
struct ClrColorDialogRecord {
    HWND dialog = nullptr;
    HMENU optionsMenu = nullptr;       // built afresh each time it opens
    BtnCache buttonCache = 0;          // the owner-drawn buttons' pictures
    HWND helpWindow = nullptr;         // the control and screen point of the last context menu
    POINT helpPoint = {0, 0};
    ColorValue* colour = nullptr;      // the working copy
    ColorValue reference = {};         // the colour at opening
    BYTE* screen = nullptr;            // working copy of the halftone screen record, or null
    BOOL hasScreen = FALSE;
    char name[32] = {};
    char userPalettePath[264] = {};
    ClrComponents values = {};
    LONG mixPercent = 50;
    BOOL typing = FALSE;
    BOOL cmsAbsent = TRUE;
    LPCSTR title = nullptr;
    LPARAM notifyValue = CLR_COLOR_DIALOG_NOTIFY;
    int userIndex = -1;
    HWND strip = nullptr;
    HWND mainView = nullptr;
    ColorContext* context = nullptr;
    int mode = 0;
    int group = ClrGroupModels;
    int lastView[3] = {ClrViewCmyk, ClrViewRgbPalette, ClrViewBlendGrid}; // by group
    BOOL searching = FALSE;            // a name search picked the entry: the name is kept
    PalListSetup stripSetup;
};

// The dialog: 1 on OK (colour and screen record written back), 0 on cancel (the context returns
// to its state at opening, but for its options toggle). notifyValue 0 means 270480.
BOOL ClrColorDialog(ColorContext* context, HWND owner, LPCSTR title, ColorValue* colour, BYTE* screenRecord,
                    DWORD notifyValue);
// Runs the dialog on the colour (and the screen record, or null); on OK *index (when given)
// receives the colour's index in the palette of its palette type, -1 when absent. The pointer
// after it and the argument after the title are not read. The dialog's result.
INT_PTR ClrRunColorDialog(ColorContext* context, HWND owner, ColorValue* colour, BYTE* screenRecord, int* index,
                          void* unusedOut, LPCSTR title, LPARAM unused, DWORD notifyValue);
// The dialog procedure (the name ClrColorDialogProc is the type of the installed dialog).
INT_PTR CALLBACK ClrColorDialogDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The palette menu's commands.
enum : int {
    ClrCmdNameColour = 146,   // the colour and the typed name into the user palette
    ClrCmdDeleteColour = 147, // after a question
    ClrCmdNewPalette = 148,
    ClrCmdOpenPalette = 149,
    ClrCmdSavePaletteAs = 150,
    ClrCmdSavePalette = 151,
};
// The options menu's commands.
enum : int {
    ClrCmdExchange = 111,     // the colour and the reference colour change places
    ClrCmdKeepOption = 112,   // toggles the context's savedOption
    ClrCmdHelp = 113,         // help on the control of the context menu
    ClrCmdLoadPicture = 120,  // 121 save, 122 clear the paint area's picture
    ClrCmdSavePicture = 121,
    ClrCmdClearPicture = 122,
    ClrCmdBlendCmyk = 123,    // 124 RGB, 125 HSB: the mixers' blend model
    ClrCmdHalftone = 126,
    ClrCmdShowNames = 127,    // names in the palette lists
    ClrCmdBrushSmall = 128,   // 129, 130: the paint area's brush 10, 25, 40 pixels
    ClrCmdAddGrid = 131,      // every grid colour into the user palette
    ClrCmdAddColour = 132,
    ClrCmdGridSize = 135,     // to 145: grid size index 0-10
    ClrCmdEdgeHard = 153,     // 154, 155: the paint area's brush edge 100, 50, 0 (hard to soft)
};
// The menu for the view (with the help item for a context menu), kept in the record in place
// of the previous one; its check marks and enabling; its commands (FALSE for another command).
HMENU ClrBuildOptionsMenu(ClrColorDialogRecord* record, BOOL withHelp);
void ClrCheckOptionsMenu(ClrColorDialogRecord* record);
// Options menu: item 132 off while the named colour is in the user palette, 126 on only in the
// spot-ink view with a screen record; palette menu: item 147 on only while it is.
void ClrEnableColorMenus(ClrColorDialogRecord* record, HMENU menu, BOOL options);
BOOL ClrOptionsCommand(ClrColorDialogRecord* record, HWND dialog, int command, LPARAM unused);
// Opens the options menu below its button and carries out the command chosen.
void ClrShowOptionsMenu(HWND dialog, ClrColorDialogRecord* record);
// WM_CONTEXTMENU: the options menu with help over the main view and the paint area, the
// palette commands over the strip, help elsewhere (point -1: from the keyboard).
void ClrColorContextMenu(HWND dialog, ClrColorDialogRecord* record, HWND window, LPARAM point);
// Help on a control of the dialog; the main view's topic follows the view shown and the swatch
// group's the swatch under the point.
BOOL ClrColorDialogHelp(HWND dialog, ClrColorDialogRecord* record, HWND window, POINT screenPoint, BOOL contextMenu);
// Shared by all colour dialogs while the program runs: names in the palette lists, and the
// mixers' blend model (RGB at first).
BOOL ClrShowNamesSetting();
int ClrMixerBlendModel();

// Carries out a palette menu command and tells the parent; FALSE for another command.
BOOL ClrPaletteMenuCommand(HWND dialog, ClrColorDialogRecord* record, int command);
// The entry of the palette type whose display name holds the text (at most 31 characters, as
// spot ink names match): the first one; for a text starting with a digit the first whose match
// does not follow a digit, else the last that matched. `current` when none matches.
int ClrFindEntryByName(ColorContext* context, int type, LPCSTR text, int current);
// Selects in the main view the entry the search edit names, keeping the typed colour name.
void ClrSearchEntry(HWND dialog, ClrColorDialogRecord* record);
// Opens the palette menu below its button and carries out the command chosen.
void ClrShowPaletteMenu(HWND dialog, ClrColorDialogRecord* record);

// The blend grid (colordialogmixers.cpp). The grid's rectangle in a frame: a square of whole
// cells centred across the frame, below which the rebuilding button and around which the corner
// buttons fit.
RECT ClrBlendGridRect(const RECT& frame, int buttonHeight, int cornerHeight, int columns);
void ClrLayoutBlendGrid(HWND dialog, ClrColorDialogRecord* record, int sizeIndex);
// A colour dragged out of a control and released at the screen point: on a corner button it
// becomes that corner's colour. FALSE when the point is on none.
BOOL ClrDropOnCorner(HWND dialog, ClrColorDialogRecord* record, int x, int y);
void ClrToggleAutoRebuild(HWND dialog, ClrColorDialogRecord* record);
// The paint area's picture (colordialogpictures.cpp). The source rectangle of a picture pasted
// on a canvas: one side is stretched so that the picture keeps its shape on the canvas.
void ClrFitPictureSource(LONG canvasWidth, LONG canvasHeight, LONG* width, LONG* height);
// Stretches the picture's bottom-left width x height pixels over the whole canvas: each canvas
// pixel takes the source pixel it falls on, and those beyond the picture are left as they are.
// Nothing for an empty source or pictures of different pixel sizes.
void ClrStretchPicture(ImgImage* canvas, const ImgImage* picture, LONG width, LONG height);
// Fills the canvas white and pastes the fitted picture over it.
void ClrPastePicture(ImgImage* canvas, const ImgImage* picture);
// The context's paint area canvas from its picture file (with ask, one the user chooses; a file
// that cannot be read is then named in a warning), and to it (with ask, under a name the user
// chooses, which the context remembers). FALSE without a canvas, when cancelled or on failure.
BOOL ClrLoadPaintAreaPicture(ColorContext* context, HWND owner, BOOL ask);
// The roll-up's canvas from its own picture file (the roll-up paint area setting), likewise.
BOOL ClrLoadRollupPicture(ColorContext* context, HWND owner, BOOL ask);
BOOL ClrSavePaintAreaPicture(ColorContext* context, HWND owner, BOOL ask);
// Commands 120-122: load, save and clear the picture.
void ClrPaintAreaCommand(ClrColorDialogRecord* record, HWND dialog, int command);
// Grid size commands 135-145: the grid of that size laid out and shown.
void ClrMixerCommand(ClrColorDialogRecord* record, HWND dialog, int command, LPARAM unused);

// Views, number boxes and the name (colordialogview.cpp).
void ClrLayoutColorView(HWND dialog, ClrColorDialogRecord* record);
void ClrPlaceMainView(HWND dialog, ClrColorDialogRecord* record);
void ClrSetupNumboxes(HWND dialog, ClrColorDialogRecord* record);
void CDGSetNumboxes(HWND dialog, ClrColorDialogRecord* record);
void ClrReadNumboxes(HWND dialog, ClrColorDialogRecord* record, int source);
void ClrShowColorName(HWND dialog, ClrColorDialogRecord* record, int view);
// The palette type whose names a view shows (5, the user palette, for views without one).
int ClrNamePaletteType(int view);
