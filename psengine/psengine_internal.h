// What the PostScript engine's sources share: the resource texts, the print profile's engine
// keys, and the array-mode brackets every writer puts around its pieces.
#pragma once

#include "fonts/atmrecords.h"
#include "fonts/fontmanager.h"
#include "psengine/psengine.h"

#include <cstdio>

#include <string>
#include <vector>

// ---- Resource texts (pswrite.cpp) ----
// The text of a string id, copied at once (the shared ring reuses its space).
std::string psText(UINT id);
// A resource text used as a format with one string: "%%" and the first "%s" only.
std::string psFormatName(UINT id, const std::string& name);
// Writes a resource text and "\r\n".
void psWriteLine(PrnJob* job, UINT id);

// ---- Print profile (psjob.cpp) ----
// An integer of the engine's section of the print profile (key by string id).
int psProfileInt(UINT keyId, int defaultValue);
// The configured colour profile as documents name it: its file name in capitals and, when the
// profile can be read, " - " and its description; empty when none is configured.
std::string psColourProfileName();

// ---- Routes and colours ----
inline bool psIsFileRoute(const PrnJob* job) { return (job->Flags & PrnRouteMask) == PrnRouteFile; }
inline bool psIsPrinterRoute(const PrnJob* job) { return (job->Flags & PrnRouteMask) == PrnRoutePrinter; }
inline bool psIsSeparating(const PrnJob* job) { return (job->Flags & PSFlagSeparations) != 0; }
// The ink number and tint of a spot colour (16 bits each in its component bytes).
inline WORD psInkOf(const ColorValue* colour) { return static_cast<WORD>(colour->comp[0] | (colour->comp[1] << 8)); }
inline WORD psTintOf(const ColorValue* colour) { return static_cast<WORD>(colour->comp[2] | (colour->comp[3] << 8)); }

// ---- Array mode: in vector pattern procedures every piece is a "{ ... }" procedure ----
inline bool psInArray(const PrnJob* job) { return job->State && job->State->ArrayMode != 0; }
inline void psOpenBrace(PrnJob* job) { if (psInArray(job)) PSWrite(job, "{"); }
inline void psCloseBrace(PrnJob* job) { if (psInArray(job)) PSWrite(job, "}"); }

// ---- Colours (psattrib.cpp) ----
// The colour in CMYK for output (components 0-100) through the job's colour context.
void psToCmyk(const PrnJob* job, const ColorValue* colour, ColorValue* out);
// "%d R " with the overprint flag, the screen with the letter and the colour (with the operator
// kind, or without operator when operatorKind is negative): what an outline's ink needs.
void psWriteInk(PrnJob* job, const PSOptions* halftone, const ColorValue* colour, char letter, int operatorKind);
// "%.8f" of a matrix diagonal element, never "0.00000000" (a singular matrix fails).
std::string psDiagonal(double value);

// ---- Paths (pspath.cpp) ----
// True when the fill paints (not none, not a clip fill) and when the outline is drawn.
bool psHasFill(const FillRecord* fill);
bool psHasOutline(const OutlineRecord* outline);

// ---- Job (psjob.cpp) ----
// The file-name part of a Windows-style path (after the last backslash).
std::string psFileNamePart(const char* path);
// The font resource comments of the trailer (supplied continuation lines, then needed fonts),
// by the fonts' own names (the first names of the entries).
void psWriteFontComments(PrnJob* job, const PSFontResources* list, bool dscFormat);

// ---- Bitmap fonts (psbitmapfont.cpp) ----
// Writes the entry's characters as a bitmap font at the device resolution; its name into *name
// ("B" font number "-" size and the styled face name). 1 when every character was written; 0
// when refused (nothing written) or stopped.
int psMakeBitmapFont(PrnJob* job, const PSFontResource& entry, const std::string& face, std::string* name);

// ---- Type 1 fonts (pstype1.cpp) ----
// A PFB font of the glyph outlines of the codes (the font open at size 1000), in memory.
bool psType1Font(const std::string& name, int32_t font, const std::vector<WORD>& codes, bool symbol,
                 std::string* pfb);
// Copies a PFB font into the output as a font resource: text segments as they are, binary
// segments as hexadecimal. 0 when a segment runs past the data.
int psDownloadFontData(PrnJob* job, const std::string& pfb, const std::string& name);

// ---- Font resources (psfonts.cpp) ----
// True when the entry is used, printable and prepared as a font shown by name.
bool psPreparedByName(const PSFontResource& entry);
// The PostScript name that [PSResidentFonts] gives the font in that style (keyed by its styled
// name, FMGetStyledFontName), empty when none: true when the device has it.
bool psResidentFontName(FontNumber font, DWORD style, std::string* psName);
// Prepares the entry as the font psName re-encoded (or shares an earlier entry's re-encoding).
void psReencodeFont(PrnJob* job, FontHandle font, PSFontResources* list, int index, const FMFontInfo& info,
                    const std::string& psName);

// ---- Type 1 fonts of the type manager (psatmfont.cpp) ----
// Prepares a used entry of a type manager font: shown by name when the device has it (or file
// output does not download fonts), else its font file is downloaded; 1 when prepared, 0 when it
// stays drawn as outlines.
int PSLoadType1Font(PrnJob* job, FontHandle font, PSFontResources* list, int index, const FMFontInfo& info);
// Where the font comes from: 0 unknown to the type manager, 1 download its file, 2 available by
// name; the PostScript name and the names' resource kind (for 2) come back.
int PSChooseType1Source(PrnJob* job, const AtmFontSpec* spec, const PSFontResources* list, int index,
                        std::string* psName, LONG* resourceKind);
// Copies a font file (PFB or PFA, told by the text at offset 6) into the output as a font
// resource: text as it is, binary segments as hexadecimal, 128 digits a line. 0 on a read error
// or a damaged segment header (the partial copy stays, without its closing line).
int PSDownloadFontFile(PrnJob* job, FILE* file, const char* fontName);

// ---- Pattern fills (pspattern.cpp) ----
// The definition of a vector pattern: its pinfo procedure and its picture, which the job's
// DrawCallback draws while the engine collects every element into the pattern's array.
void psWriteVectorPattern(PrnJob* job, const FillPatternTile* pattern);
// The definition of a two-colour bitmap pattern (its pinfo procedure and its rows).
void psWriteBitmapPattern(PrnJob* job, const FillTwoColorPattern* pattern);

// ---- Arrowheads (psarrow.cpp) ----
// True when the outline is drawn and has a start or an end arrowhead.
bool psHasArrowheads(const OutlineRecord* outline);
// For every open subpath: pulls the ends of straight end segments back under the arrowheads
// (in points) and, with draw, writes the arrowheads.
void psArrowheads(PrnJob* job, const OutlineRecord* outline, int count, POINT* points, const BYTE* types, bool draw);
