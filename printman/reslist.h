// The colour lists of a print job: what the resource scan learns of the colours every page
// uses, which become the separation plates. The job and each page keep one list, the
// PostScript engine's plate list: the four process colours first, then the spot inks in the
// order they are met. An entry's flags say whether its plate is chosen (prints on the current
// sheet) and whether it was chosen for the job (remembered); the scan marks the colours a page
// uses as chosen, and the print run marks per sheet the plates its pages need.
#pragma once

#include "printman/printjob.h"
#include "psengine/psengine.h"

#include <string>
#include <vector>

// The names of the external files the pages use (images linked to a file), each once, in the
// order met.
struct ResNameList {
    std::vector<std::string> Names;
};
// The longest name kept; a longer one is refused.
constexpr size_t ResMaxNameLength = 259;

// 1 when the list holds the name (exact, case-sensitive comparison).
int ResListHasName(const ResNameList* list, const char* name);
// Adds the name: 1, or 0 when it is listed already, empty, too long or there is no list.
int ResListAddName(ResNameList* list, const char* name);

// Flag bits of a colour list entry beside the engine's overprint bits.
constexpr DWORD ResColorChosen = PSPlatePrinted;
constexpr DWORD ResColorRemembered = 0x2;

// A new list: the four process colours, none chosen, with the default screen angles.
void ResListNewColors(PSPlateList* list);
// Adds the chosen entries of a page's list to the job's list (chosen and remembered). 1, or 0
// when an ink found no room (the job list holds PSMaxPlates entries).
int ResListMergeColors(PSPlateList* jobList, const PSPlateList* pageList, ColorContext* context);
// Every entry remembers whether it is chosen now.
void ResListRememberChosen(PSPlateList* list);
// 1 when the list holds a spot ink.
int ResListHasInks(const PSPlateList* list);
// 1 when the page of that list needs the plate of job entry `index`: an ink the page uses (and
// inks do not print as process colours), a process plate the page uses, or, when the page's inks
// print as process colours, a process plate the job chose.
int ResListPageUsesColor(const PrintJobBlock* job, const PSPlateList* pageList, const PSPlateList* jobList,
                         DWORD index);
// Before a sheet: chooses the remembered plates that the pages of the current sheet need (all
// remembered plates when every plate prints on every sheet) and sets PlateCount to their number.
// 1, or 0 when a page cell has no colour list.
int ResListMarkSheetPlates(PrintJobBlock* job);
// Spot colours printed as process colours (Flags2 bit 11) or as their own plates: turning the
// conversion on saves each entry's chosen bit in its remembered bit and chooses every process
// plate that a spot ink's process colour has a part of; turning it off chooses the plates
// remembered. Nothing without an engine state.
void SepApplySpotConversion(PrintJobBlock* job);
// The plates to print: with inks printed as process colours the four process plates (chosen,
// inks not chosen), else the chosen entries.
LONG PrnCountPlates(PrintJobBlock* job);
