// The PostScript engine: turns one print job into one PostScript document. The print run owns
// the job block (PrnJob) and the engine's state record (PSJobState), opens the output and calls
// the job, sheet, plate-page, tile and mark entry points below; between them the output
// pipeline's PostScript sink calls the drawing entry points (paths, text, images, EPS).
//
// Conventions: every text goes through PSWrite, a printf-style format ("%%" writes one "%",
// lines end with CR LF). Once the job's ErrorFlag is set nothing more is written. Coordinates
// are world units (1/254000 inch, y up); a point is written in PostScript points with the page's
// lower-left corner at 0 0. Entry points answer 1 for success and 0 for failure unless their
// block says otherwise. Records passed in belong to the caller and are only read during the
// call. User-interface thread only: one job prints at a time.
//
// Untrusted text (titles, file names, ink and font names, EPS files) never reaches the output
// as PostScript code: string literals are escaped, comment values lose their line breaks and
// name tokens keep only regular characters.
#pragma once

#include "colour/colour.h"
#include "fills/fillrecords.h"
#include "foundation/affine.h"
#include "foundation/worldrect.h"
#include "platform/system/types.h"

#include <cstdint>
#include <string>
#include <vector>

struct PrnJob;
struct PSJobState;
struct MappedImage;

// ---------------------------------------------------------------------------------------------
// Job block
// ---------------------------------------------------------------------------------------------

// The output route in Flags & PrnRouteMask.
constexpr DWORD PrnRouteMask = 0x180;
constexpr DWORD PrnRoutePrinter = 0x080; // pass-through to a PostScript printer
constexpr DWORD PrnRouteFile = 0x100;    // a complete PostScript file

// Flags bits.
constexpr DWORD PSFlagToFile = 0x10;          // printer output goes to a file
constexpr DWORD PrnFlagDriverCopies = 0x40;    // copies are left to the printer driver
constexpr DWORD PSFlagSeparations = 0x200;
constexpr DWORD PrnFlagColorSeparations = 0x400;
constexpr DWORD PrnFlagPortrait = 0x1000;      // the current sheet is portrait

// Options bits.
constexpr DWORD PrnOptNoBitmapFonts = 0x2 | 0x8; // either bit forbids bitmap fonts
constexpr DWORD PrnOptTiling = 0x20;
constexpr DWORD PrnOptNegative = 0x40;
constexpr DWORD PrnOptAutoFlatness = 0x100;
constexpr DWORD PrnOptGreyImagesInFiles = 0x200;
constexpr DWORD PrnOptEmulsionDown = 0x400;
constexpr DWORD PrnOptSpotAsProcess = 0x800;
constexpr DWORD PrnOptOverprintBlack = 0x1000;
constexpr DWORD PrnOptAutoSpread = 0x2000;
constexpr DWORD PrnOptCropMarks = 0x8000;
constexpr DWORD PrnOptFileInfo = 0x10000;
constexpr DWORD PrnOptPageNumbers = 0x20000;
constexpr DWORD PrnOptMarksInside = 0x40000;
constexpr DWORD PrnOptRegistration = 0x80000;
constexpr DWORD PrnOptDensitometer = 0x100000;
constexpr DWORD PrnOptCalibrationBar = 0x200000;
constexpr DWORD PrnOptConvertTrueType = 0x4000000;  // TrueType fonts may be converted to Type 1
constexpr DWORD PrnOptDownloadToPrinter = 0x8000000; // fonts are downloaded to printers
constexpr DWORD PrnOptResourcesToFile = 0x10000000; // font resources written on the file route
constexpr DWORD PrnOptDownloadToFile = 0x20000000;  // fonts are downloaded into files

// PSOptions bits.
constexpr DWORD PSOptRegistrationStyle = 0x1F;
constexpr DWORD PSOptGreyOnMonoPrinter = 0x20;
constexpr DWORD PSOptSpotBlendAll = 0x40;
constexpr DWORD PSOptRgbImages = 0x80;
constexpr DWORD PSOptOpiComments = 0x100;
constexpr DWORD PSOptLevel2 = 0x800;
constexpr DWORD PSOptAutoSteps1 = 0x1000;
constexpr DWORD PSOptAutoSteps2 = 0x2000;

// PrinterFlags bits.
constexpr DWORD PrnPrinterColor = 0x10;

// TextFlags bits of PSJobState.
constexpr DWORD PSTextRecheckFont = 0x1;
constexpr DWORD PSTextScaledRun = 0x2;
constexpr DWORD PSTextInClip = 0x4;

// Writes count bytes of the document; answers the bytes written (a short count is a failure).
typedef DWORD (*PSOutputProc)(void* data, const void* bytes, DWORD count);
// Draws an item (the content of a clip fill or a pattern picture) into the same job.
typedef void (*PSDrawItemProc)(PrnJob* job, DWORD item, void* data);

// The cell of a sheet being printed (world units, y up) and its page index.
struct PrnCellFrame {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
    LONG pageIndex;
};

struct PrnJob {
    char Title[260] = {};
    Angle MiterAngle = 0;          // 0 means 45 degrees and is stored back
    LONG PageLeft = 0;             // page rectangle centred on the origin
    LONG PageTop = 0;
    LONG PageRight = 0;
    LONG PageBottom = 0;
    DWORD Flags = 0;
    DWORD Options = 0;
    DWORD PSOptions = 0;
    LONG Copies = 1;
    LONG FountainSteps = 64;
    LONG Flatness = 100;           // hundredths
    LONG PathPointLimit = 1500;
    WORD ScreenFrequency = 0;      // 0: the device's default screen
    LONG PagesStarted = 0;
    LONG SheetsStarted = 0;
    LONG TileLeft = 0;
    LONG TileTop = 0;
    LONG TileRight = 0;
    LONG TileBottom = 0;
    LONG TileWidth = 0;
    LONG TileHeight = 0;
    LONG TileColumns = 1;
    char OutputPath[260] = {};     // output file name (Windows style)
    char OutputDir[260] = {};
    BOOL ManualFeed = FALSE;       // the printer's default paper source is manual feed
    LONG PaperWidth = 0;           // world units
    LONG PaperHeight = 0;
    LONG PrintableX = 0;
    LONG PrintableY = 0;
    LONG PrintableWidth = 0;
    LONG PrintableHeight = 0;
    PSOutputProc Output = nullptr; // the file or the printer's pass-through
    HDC PrinterDC = nullptr;       // the printer's DC on the printer route, asked for its fonts
    void* OutputData = nullptr;
    BYTE ErrorFlag = 0;
    PSJobState* State = nullptr;
    PSDrawItemProc DrawCallback = nullptr;
    void* CallbackData = nullptr;
    const WorldRect* PageBounds = nullptr; // recorded bounds per page index
    LONG PageCount = 0;
    ColorContext* Color = nullptr;
    LONG ResolutionX = 300;        // device pixels per inch
    LONG ResolutionY = 300;
    DWORD PrinterFlags = 0;
    LONG LayoutStyle = 1;          // 1: one page per sheet
    LONG LayoutAcross = 1;
    LONG LayoutDown = 1;
    BOOL CropOuterSidesOnly = FALSE;
    DWORD OuterSides = 0x780;      // sides of the current block on the outside of the grid
    PrnCellFrame Cell = {};
    LONG PlateCount = 1;
    const LONG* PageNumbers = nullptr; // printed number per page index
    // The name the file information gives the cell's page when the client names its pages (empty
    // on a sheet of several pages); null: the title.
    const char* CellName = nullptr;
    LONG SpreadWidth = 0;
    LONG SpreadMinTextSize = 0;
    // Filled by the resource scan: the union of what was drawn and the images counted.
    WorldRect DrawnBounds = {2147483647, -2147483647 - 1, -2147483647 - 1, 2147483647};
    LONG ImageCount = 0;
    // Nested pattern fills being drawn (raised by the sink around pattern fills).
    LONG PatternNesting = 0;
    // The screen frequency of the device when the job sets none (lines per inch).
    LONG DefaultScreenFrequency = 60;
    // The print run's cancel byte, which a warning's "cancel the job" sets; null when none.
    BYTE* CancelFlag = nullptr;
    // One step of the print run's progress with ProgressData; non-zero when the user cancelled.
    // Null: the run counts no steps.
    int(CALLBACK* StepProgress)(void* data) = nullptr;
    void* ProgressData = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Plates and font resources
// ---------------------------------------------------------------------------------------------

constexpr DWORD PSPlatePrinted = 0x1;
constexpr DWORD PSPlateTextOverprints = 0x4;
constexpr DWORD PSPlateGraphicsOverprints = 0x8;
constexpr int PSMaxPlates = 68; // the four process plates and 64 spot plates

// A halftone screen: kind (0 default, 1 dot, 2 line, 3 library) with the overprint flag in
// bit 7, angle and frequency, library atom.
struct ScreenSpec {
    BYTE kind;
    double angle;     // degrees
    double frequency; // lines per inch
    WORD atom;
};

struct PSPlateEntry {
    DWORD flags;
    DWORD unused;
    LONG screenKind;
    Angle screenAngle;
    LONG screenFrequency;
    LONG screenAtom;
    ColorValue color; // model 2 for the four process plates, an ink (model 1) for spot plates
};

struct PSPlateList {
    DWORD count = 0;
    PSPlateEntry entries[PSMaxPlates] = {};
};

// Font kinds in the low byte of an entry's flags.
constexpr DWORD PSFontKindNone = 0;
constexpr DWORD PSFontKindOutlines = 1;
constexpr DWORD PSFontKindBitmap = 2;
constexpr DWORD PSFontKindByName = 3;
constexpr DWORD PSFontUsed = 0x100;
constexpr DWORD PSFontPrintable = 0x400;

// Resource kinds of an entry's names.
constexpr LONG PSResourceNeeded = 1;
constexpr LONG PSResourceSupplied = 2;
constexpr LONG PSResourceNeither = 3;

constexpr int PSFontNameLength = 90;
constexpr int PSFontMaxChars = 256;
constexpr int PSMaxFontResources = 512;

struct PSFontResource {
    LONG fontNumber;
    LONG size;
    DWORD style; // low 18 bits
    LONG charCount;
    DWORD flags;
    LONG bitmapCandidate;
    LONG describedFont;
    LONG resourceKind;
    char firstName[PSFontNameLength];
    char psName[PSFontNameLength];
    WORD chars[PSFontMaxChars];
};

struct PSFontResources {
    LONG count = 0;
    PSFontResource entries[PSMaxFontResources] = {};
};

// The engine's state for one job, allocated zeroed by the print run.
struct PSJobState {
    LONG BoundsPageIndex = 0;
    PSPlateList* PlateList = nullptr;
    PSFontResources* FontResources = nullptr;
    ColorValue CurPlate = {};
    LONG BlackOverprintLimit = 95;
    DWORD TextFlags = 0;
    LONG MaxBitmapFonts = 8;
    LONG MaxBitmapFontPixels = 75;
    LONG ArrayMode = 0;
    // Text output.
    LONG CurFontNumber = 0;
    LONG CurFontSize = -1;
    DWORD CurFontStyle = 0;
    DWORD CurFontKind = PSFontKindOutlines;
    BYTE StringOpen = 0;
    LONG StringX = 0;
    LONG StringY = 0;
    Angle CurCharAngle = 0;
    LONG SpaceAdvance = 0;
    DWORD ElementCount = 0;
    // Overprint flags of the page: per process plate text and graphics, spot, any.
    BOOL OverprintText[4] = {};
    BOOL OverprintGraphics[4] = {};
    BOOL OverprintSpot = FALSE;
    BOOL OverprintAny = FALSE;
    // Bytes of image data carried between ASCII85 rows.
    BYTE Ascii85Carry[3] = {};
    int Ascii85CarryCount = 0;
    int Ascii85Column = 0;
};

// ---------------------------------------------------------------------------------------------
// Writing (pswrite.cpp)
// ---------------------------------------------------------------------------------------------

// Formats and writes; "%Fs" is a plain string. 1, or 0 once ErrorFlag is set (nothing written)
// or when the output takes fewer bytes than given (ErrorFlag is then set).
int PSWrite(PrnJob* job, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
// Writes bytes unchanged; the same results as PSWrite.
int PSWriteBytes(PrnJob* job, const void* bytes, DWORD count);
// (x × scale + PageRight) × 72/254000 and (y × scale + PageTop) × 72/254000.
double PSPointX(LONG x, double scale, const PrnJob* job);
double PSPointY(LONG y, double scale, const PrnJob* job);
// "%.5lf %.5lf " of a point.
void PSWritePoint(PrnJob* job, const POINT* point, double scale);
// World units to points for lengths: × 1/254 × 0.072.
double PSWorldToPoints(double length);
// Replaces (x, y) by (trunc(y × 256 / length), trunc(−x × 256 / length)); a vector whose length
// truncates to 0 stays.
void PSUnitVector256(POINT* vector);
// The body of a PostScript string literal for text: "(", ")" and "\" escaped, bytes outside
// 32..126 as three octal digits.
std::string PSEscapeString(const char* text);
// A comment value: CR, LF and other control bytes become blanks, so the value stays on its line.
std::string PSCommentValue(const char* text);
// A name token: only bytes 33..126 that are no PostScript delimiter; others are dropped.
std::string PSNameToken(const char* text);
// Lower-case hexadecimal pairs, 120 digits a line; a last, shorter line gets no line end.
void PSWriteHex(PrnJob* job, const BYTE* bytes, int count);

// ---------------------------------------------------------------------------------------------
// The job (psjob.cpp)
// ---------------------------------------------------------------------------------------------

// Header, prolog, setup, graphics defaults and font section. 1 when every stage ran.
int PSStartJob(PrnJob* job);
// The trailer. 1 unless ErrorFlag is set afterwards.
int PSEndJob(PrnJob* job);
// Writes nothing; 1.
int PSBeginSheet(PrnJob* job);
int PSEndSheet(PrnJob* job);
// The plate colour's name: process colours "Cyan", "Magenta", "Yellow", "Black" for the first
// component at 100, an ink its ink name; other colours leave the buffer as it is (0).
int SepGetColorName(const ColorValue* colour, char* buffer, int size);
// As SepGetColorName, but the process plates are named by the resource library's labels.
int SepGetPlateLabel(const ColorValue* colour, char* buffer, int size);
// The plate's CMYK for output (components 0-100) and its name. 0 for a colour of another model.
// SepGetColorName, SepGetPlateLabel and SepGetColorCmyk report a colour of any model but an
// ink, a process colour or none as a bad argument (error box).
int SepGetColorCmyk(ColorContext* context, const ColorValue* plate, char* name, int size, ColorValue* out);
// The colour of the (n+1)-th printed plate; 0 when there is none (out is CMYK 0 0 0 0).
int SepSelectPlate(int n, const PSPlateList* list, ColorValue* out);
// The job's default screen, replaced by the plate's screen when the plate list has the plate.
void SepGetPlateScreen(const PrnJob* job, const ColorValue* plate, ScreenSpec* out);
// Separating: the current plate; otherwise CMYK black.
void SepGetRegistrationColor(const PrnJob* job, ColorValue* out);
// The local date and time in the C library's asctime form, without the line feed (the file
// information of the marks).
std::string PSAscTime();
// 5 without separations; 4 on a spot plate; 0-3 the process plates.
int PrnCurrentPlateKind(const PrnJob* job);
// A new plate list with the four process plates printed and the job's default screen.
void PSInitPlateList(PSPlateList* list);
// Adds a plate for the colour (a spot ink once per ink, printed) or marks the process plates of
// the colour's components as printed. Registration colours add nothing. 1, or 0 when the list
// is full.
int PSAddPlateColor(PSPlateList* list, const ColorValue* colour, ColorContext* context);
// Font resource list order: size, font number, style. TRUE and the index when found, else FALSE
// and the insertion index.
BOOL PSFindFontResource(const PSFontResources* list, LONG size, LONG font, DWORD style, int* index);

// ---------------------------------------------------------------------------------------------
// Colours, screens, attributes (psattrib.cpp)
// ---------------------------------------------------------------------------------------------

enum PSColorOperator { PSOperatorOutline = 0, PSOperatorFill = 1 };

void PSWriteColor(PrnJob* job, const ColorValue* colour, BOOL withOperator, int operatorKind);
void PSMakeScreen(const PSOptions* halftone, ScreenSpec* out);
void PSWriteScreen(PrnJob* job, const ScreenSpec* screen, char letter);
void PSWriteMatrix(PrnJob* job, const AffineMatrix* matrix, BOOL scaleToPoints);
void PSSetOutline(PrnJob* job, const OutlineRecord* outline);
void PSSetFill(PrnJob* job, const FillRecord* fill);
int PSWriteFountain(PrnJob* job, int steps, const FillFountain* fountain);
// A texture fill of the procedure library: its text and the call of its procedure. 0 when the
// entry's text cannot be loaded (nothing written).
int PSWriteTextureFill(PrnJob* job, const FillPostScript* fill);

// ---------------------------------------------------------------------------------------------
// Procedure library (pslibrary.cpp): screens and texture fills of the custom folder's library
// file, by global atoms of the kind letter ("S" screen, "F" fill) and the procedure name
// ---------------------------------------------------------------------------------------------

constexpr int PSLibraryMaxParams = 5;
constexpr int PSLibraryFills = 0x1;
constexpr int PSLibraryScreens = 0x2;

// Called per entry with its atom and display name; answers 0 to stop.
typedef int (*PSLibraryEnumProc)(ATOM atom, const char* displayName, void* data);

// Counts a use; the last close drops the index (the atoms stay). Both answer 1.
int PSLibraryOpen();
int PSLibraryClose();
// The entries of the kinds (PSLibraryFills, PSLibraryScreens) in display-name order. 1.
int PSEnumLibrary(int kinds, PSLibraryEnumProc callback, void* data);
// The atom of the n-th entry of the kinds, from 0; 0 when there is none.
ATOM PSGetLibraryEntryByIndex(int kinds, int n);
// The atom of an entry's name (kind letter and procedure name); 0 when unknown.
ATOM PSFindLibraryEntry(const char* name);
// The entry's name (kind letter and procedure name) into buffer; its length, 0 for atom 0.
int PSGetLibraryEntryName(ATOM atom, char* buffer, int size);
// The entry's parameter values and names (the slots after them cleared); the parameter count.
// 0 with the outputs untouched for an atom not in the index.
int PSGetLibraryEntryParams(ATOM atom, SHORT values[PSLibraryMaxParams], char names[PSLibraryMaxParams][21]);
// The entry's PostScript text with CR LF line ends, from its procedure name to the next entry;
// empty when the file or the entry cannot be had, or the text is longer than 65535 bytes.
std::string PSLoadLibraryEntry(ATOM atom);
// True when the text sets colours itself (setrgbcolor, setcmykcolor or sethsbcolor).
BOOL PSTextHasColorOperator(const std::string& text);

// ---------------------------------------------------------------------------------------------
// Paths (pspath.cpp)
// ---------------------------------------------------------------------------------------------

// What the engine asks of the path geometry library, which lies above it: the output side hands
// the library's functions over (PSSetPathGeometry) before it draws through the engine. Without
// them long paths are written whole and clip paths keep their orientation.
typedef int(CALLBACK* PSPieceProc)(const POINT* points, const BYTE* types, int count, void* data);
struct PSPathGeometry {
    // Reverses one subpath in place; each segment keeps its kind with the node that ends it.
    void (*reverseSubpath)(POINT* points, BYTE* types, int count);
    // Hands the closed area of the path to proc in pieces of at most limit nodes; 0 on failure.
    int (*splitArea)(const POINT* points, const BYTE* types, int count, int limit, PSPieceProc proc, void* data);
    // Hands the subpaths to proc in runs of at most limit nodes, overlapping as the outline
    // asks; 0 on failure.
    int (*splitSubpaths)(const POINT* points, const BYTE* types, int count, int limit, const OutlineRecord* outline,
                         PSPieceProc proc, void* data);
};
// Sets the path geometry the engine uses (null: none); the record is kept by pointer.
void PSSetPathGeometry(const PSPathGeometry* geometry);

// The painting operator: "@B", "B", "F", "S", "N" or the text variants "@a", "a", "e", "r", "o".
const char* PSPaintOperator(const FillRecord* fill, const OutlineRecord* outline, BOOL closed, BOOL text);
// A path object (mode 1: the path and its painting only). 1, or 0 when no memory for the copies.
int PSDrawPath(PrnJob* job, int count, const POINT* points, const BYTE* types, const FillRecord* fill,
               const OutlineRecord* outline, const WorldRect* bounds, int mode);
// Writes the nodes; answers the closed flag.
int PSWritePathNodes(PrnJob* job, int count, const POINT* points, const BYTE* types, BOOL integers,
                     BOOL paintGroups, const FillRecord* fill, const OutlineRecord* outline);
// The nodes with closed subpaths turned to a consistent orientation; answers the closed flag.
int PSWriteClipPath(PrnJob* job, int count, const POINT* points, const BYTE* types, BOOL integers);
// Five points (left, bottom), (left, top), (right, top), (right, bottom), (left, bottom).
void PSRectToPath(POINT* points, BYTE* types, const WorldRect* rect);

// ---------------------------------------------------------------------------------------------
// Separations (pssep.cpp)
// ---------------------------------------------------------------------------------------------

int PSBeginPlatePage(PrnJob* job);
int PSEndPlatePage(PrnJob* job);
void PSSetupOverprint(PrnJob* job);
// Sets the overprint flags of a uniform fill and of a drawn outline whose colour overprints.
void PSApplyOverprint(PrnJob* job, FillRecord* fill, OutlineRecord* outline, BOOL text);
// Replaces a missing outline by an overprinting spread in the fill's colour when spreading.
void PSAutoSpread(PrnJob* job, const FillRecord* fill, OutlineRecord* outline, BOOL text, LONG textSize);

// ---------------------------------------------------------------------------------------------
// Sheets and tiles (pssheet.cpp)
// ---------------------------------------------------------------------------------------------

void PSChangeOrientation(PrnJob* job);
int PSStartTile(PrnJob* job, int tile, WorldRect* out);
int PSEndTile(PrnJob* job, int tile);

// ---------------------------------------------------------------------------------------------
// Printer's marks (psmarks.cpp), printer route only
// ---------------------------------------------------------------------------------------------

void PSWriteMarks(PrnJob* job, int platePosition);
void PSWriteCropMarks(PrnJob* job);
void PSWritePageNumber(PrnJob* job);

// ---------------------------------------------------------------------------------------------
// Text (pstext.cpp) and font resources (psfonts.cpp)
// ---------------------------------------------------------------------------------------------

// The font a glyph is drawn with, as the sink opened it.
struct PSFontRecord {
    LONG fontNumber;
    LONG size;
    DWORD style;
};

int PSBeginTextRun(PrnJob* job, const AffineMatrix* matrix, const FillRecord* fill, const OutlineRecord* outline,
                   const WorldRect* bounds);
void PSRecheckFont(PrnJob* job);
// One character at a world position. 1, or 0 when an outline character has no glyph path.
int PSDrawChar(PrnJob* job, int32_t font, const PSFontRecord* record, const FillRecord* fill,
               const OutlineRecord* outline, WORD code, const POINT* position, Angle angle);
void PSEndTextRun(PrnJob* job);
// World units to device pixels at the job's vertical resolution, rounded.
LONG PSWorldToDevicePixels(const PrnJob* job, LONG n);
// The key of a font opened from a description: minus |sum of char × (index + 1)|.
LONG PSDescribedFontKey(const char* faceName);
// The font section of the prolog.
void PSWriteFontResources(PrnJob* job, BOOL inProlog);
// Copies both names into the entry and stores its resource kind (PSResourceNeither for 0).
void PSSetEntryNames(PSFontResource* entry, const char* firstName, const char* psName, LONG resourceKind);
// Asks the printer driver of `dc` for its resident font of the face: the device font's
// PostScript name into `name` (PSFontNameLength characters) and in `resourceKind` whether the
// driver downloads it (PSResourceSupplied) or the printer has it (PSResourceNeeded). FALSE when
// the driver lacks the font escapes or a device font of that face, weight and slant.
BOOL PSQueryDeviceFont(HDC dc, const char* faceName, BOOL bold, BOOL italic, char* name, LONG* resourceKind);
// A described font printed with the printer's own font of its face (`faceName`), re-encoded in
// the prolog unless it is a pictures' font; an earlier entry of the same font and style prepared
// this way lends its name. FALSE, the entry unchanged, when the printer has no such font.
BOOL PSPrepareDeviceFont(PrnJob* job, PSFontResources* list, int index, const char* faceName);
// Enters a character of a font in the job's list (the resource scan); 0 when the list is full.
int PSAddFontResource(PSFontResources* list, const PSFontRecord* font, WORD code, BOOL plain, BOOL described,
                      const char* faceName);

// ---------------------------------------------------------------------------------------------
// Images (psimage.cpp)
// ---------------------------------------------------------------------------------------------

// Images of 8 bits and more; 1 when all rows were written.
int PSDrawImage(PrnJob* job, MappedImage* mapped, LONG a, LONG b, const LONG* rect, const AffineMatrix* matrix,
                const FillRecord* fill, const OutlineRecord* outline);
// One-bit images painted in the outline's colour; 1 also when the image is not one-bit.
int PSDrawMaskImage(PrnJob* job, MappedImage* mapped, LONG a, LONG b, const LONG* rect, const AffineMatrix* matrix,
                    const FillRecord* fill, const OutlineRecord* outline);
// An image linked to a file as image replacement comments naming the file, its size, crop and
// place on the page, instead of its pixels; 1 when written, 0 without a name or when the current
// plate leaves the image out (its rectangle is then knocked out in white).
int PSWriteOpiComments(PrnJob* job, MappedImage* mapped, const char* path, LONG a, LONG b, const LONG* rect,
                       const AffineMatrix* matrix);
// ASCII85 (Level 2) or hexadecimal rows of image data.
void PSWriteImageData(PrnJob* job, const BYTE* bytes, int count, BOOL level2, BOOL firstRow, BOOL lastRow);

// ---------------------------------------------------------------------------------------------
// Placed EPS files (pseps.cpp); paths are Windows style
// ---------------------------------------------------------------------------------------------

// Limits on placed EPS files, which are untrusted.
constexpr DWORD PSMaxEpsBytes = 256u * 1024u * 1024u;

// Places an EPS file mapped from its bounding box onto width × height (world units) by the
// matrix. 1 when placed; 0 when it cannot be opened, is larger than PSMaxEpsBytes or has no
// usable bounding box (nothing written then).
int PSPlaceEPS(PrnJob* job, const char* path, LONG width, LONG height, const AffineMatrix* matrix,
               const FillRecord* fill, const OutlineRecord* outline);
// The bounding box of an EPS text (left, top, right, bottom with y up); FALSE when none.
BOOL PSReadBoundingBox(const std::string& data, WorldRect* out);
// The spot ink names of an EPS text's "%%DocumentCustomColors:" comment (taken from the end of the
// text when it says "(atend)"): the first name, then one per "%%+" continuation line.
std::vector<std::string> PSReadCustomColors(const std::string& data);
// The process plates named by an EPS text's "%%DocumentProcessColors:" comment (taken from the
// end of the text when it says "(atend)"): 100 for each of cyan, magenta, yellow and black named,
// else 0. FALSE when the comment names none of them.
BOOL PSReadProcessColors(const std::string& data, BYTE cmyk[4]);
// Reads a placed file (Windows-style path) of at most PSMaxEpsBytes; false when it cannot.
bool PSReadFileHead(const char* path, std::string* data);
// DCS kind of an EPS text's first 4096 bytes: 0 plain EPS, 1, 2 or 3.
int PSDetectDCS(const std::string& data);
// The current plate of a DCS file: placed as PSPlaceEPS; 1 with nothing written when there is
// no plate for it.
int PSPlaceDCSPlate(PrnJob* job, const char* path, LONG width, LONG height, const AffineMatrix* matrix,
                    const FillRecord* fill, const OutlineRecord* outline, int kind);
// A graphic linked to an EPS file (path) with its preview image (mapped): the EPS file placed
// over the rectangle by the matrix; a DCS file gives its current plate while separating and its
// preview otherwise. 0 when nothing could be placed.
int PSDrawLinkedGraphic(PrnJob* job, MappedImage* mapped, const char* path, LONG a, LONG b, const LONG* rect,
                        const AffineMatrix* matrix, const FillRecord* fill, const OutlineRecord* outline);

// ---------------------------------------------------------------------------------------------
// Document structure conformance (psdsc.cpp)
// ---------------------------------------------------------------------------------------------

// Rewrites the printer route's output file (OutputDir and the name of OutputPath), which the
// driver wrapped around the engine's document, into one conforming document. The file is
// replaced (written beside it, then renamed over it) only when every pass succeeded; otherwise
// it stays as the driver wrote it. TRUE when replaced.
BOOL PSMakeFileConforming(PrnJob* job);
