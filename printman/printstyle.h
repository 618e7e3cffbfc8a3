// Print styles: named sets of print options kept in the print profile, one section per style
// (string 12688 followed by the style's name). A style records only the option items ticked when
// it was saved, out of PrnStyleItemCount items; loading applies the recorded items to the job
// block and leaves the others as they are. Values read from the profile are checked before any
// of them is applied: a style with a value out of range is refused whole.
#pragma once

#include "printman/printjob.h"

#include <string>
#include <vector>

constexpr int PrnStyleItemCount = 50;
constexpr int PrnStyleNameLength = 60;
// The most styles the profile takes; an existing style can still be overwritten.
constexpr int PrnStyleMaxCount = 800;

// The item set of the job block (item i is bit i % 8 of byte i / 8).
bool PrnStyleHasItem(const PrintJobBlock* job, int item);
void PrnStyleSetItem(PrintJobBlock* job, int item, bool on);
// Every item but the layout name, spots as process, the fountain steps and the colour-profile
// state: the items of a style made for a job that has none.
void PrnStyleSetDefaultItems(PrintJobBlock* job);

// The category (0 to 5) and the text id under which the style dialog lists an item; the text
// ids of the six category nodes are PrnStyleCategoryText(0 to 5).
int PrnStyleItemCategory(int item);
UINT PrnStyleItemText(int item);
UINT PrnStyleCategoryText(int category);

// The values of every item as the job block holds them (the texts a save would write), to tell
// which items changed since.
std::vector<std::string> PrnStyleItemValues(PrintJobBlock* job);

// 1 when the name can name a style: 1 to 60 characters, no "[", "]" or control character (the
// profile's own syntax).
int PrnStyleNameValid(const char* name);
// The styles' names in file order; false when the profile cannot be read.
bool PrnStyleList(std::vector<std::string>* names);
// The listed name equal to `name` without regard to case; empty when none.
std::string PrnStyleFind(const char* name);

// Applies the style's recorded items; StyleItems becomes exactly those items, StyleName the name,
// StyleModified 0. 0 when there is no such style or a value of it is out of range (the job block
// is then unchanged).
int PrnStyleLoad(PrintJobBlock* job, const char* name);
// Writes the items of StyleItems under the name (the section replaced); 1, or 0 when the name is
// not valid or a write of the placement-independent items fails.
int PrnStyleSave(PrintJobBlock* job, const char* name);
// Removes the style's section; 1 when it was listed and is gone.
int PrnStyleDelete(PrintJobBlock* job, const char* name);
// Calls `callback` with each style's name in file order; 1 when the profile could be read.
int PrnStyleEnum(PrintJobBlock* job, void (*callback)(void* data, const char* name), void* data);
// Loads the current style (string 12681 with the job's title when it has none), or, when there is
// no such style, saves the job's options under that name with the default items. A style changed
// since it was loaded stays as it is. Always 1.
int PrnStyleEnsureCurrent(PrintJobBlock* job);
