// The colour lists of a print job.
#include "printman/reslist.h"

#include "printman/psoutput.h"
#include "printman/sheetlayout.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD kProcessPlates = 4;

bool isInk(const PSPlateEntry& entry)
{
    return entry.color.model == ClrModelSpot;
}

// The ink number of a spot colour.
WORD inkOf(const ColorValue& colour)
{
    return static_cast<WORD>(colour.comp[0] | (colour.comp[1] << 8));
}

bool holdsInk(const PSPlateList* list, const ColorValue& colour)
{
    for (DWORD i = kProcessPlates; i < list->count; ++i)
        if (isInk(list->entries[i]) && inkOf(list->entries[i].color) == inkOf(colour) &&
            (list->entries[i].flags & ResColorChosen))
            return true;
    return false;
}

} // namespace

void ResListNewColors(PSPlateList* list)
{
    PSInitPlateList(list);
    for (DWORD i = 0; i < kProcessPlates; ++i)
        list->entries[i].flags = 0;
}

int ResListMergeColors(PSPlateList* jobList, const PSPlateList* pageList, ColorContext* context)
{
    int result = 1;
    for (DWORD i = 0; i < pageList->count && i < static_cast<DWORD>(PSMaxPlates); ++i) {
        const PSPlateEntry& entry = pageList->entries[i];
        if (!(entry.flags & ResColorChosen))
            continue;
        if (i < kProcessPlates) {
            jobList->entries[i].flags |= ResColorChosen | ResColorRemembered;
            continue;
        }
        const DWORD before = jobList->count;
        bool listed = false;
        for (DWORD j = kProcessPlates; j < before && !listed; ++j)
            listed = isInk(jobList->entries[j]) && inkOf(jobList->entries[j].color) == inkOf(entry.color);
        if (listed)
            continue;
        if (!PSAddPlateColor(jobList, &entry.color, context) || jobList->count == before) {
            result = 0;
            continue;
        }
        jobList->entries[before].flags |= ResColorChosen | ResColorRemembered;
    }
    return result;
}

void ResListRememberChosen(PSPlateList* list)
{
    for (DWORD i = 0; i < list->count; ++i)
        list->entries[i].flags = (list->entries[i].flags & ~ResColorRemembered) |
                                 ((list->entries[i].flags & ResColorChosen) ? ResColorRemembered : 0);
}

int ResListHasInks(const PSPlateList* list)
{
    return list->count > kProcessPlates ? 1 : 0;
}

int ResListPageUsesColor(const PrintJobBlock* job, const PSPlateList* pageList, const PSPlateList* jobList,
                         DWORD index)
{
    const PSPlateEntry& entry = jobList->entries[index];
    if (entry.color.model == ClrModelRegistration)
        return 1;
    const bool inksAsProcess = (job->Flags2 & PrnFlag2InksAsProcess) != 0;
    if (isInk(entry))
        return holdsInk(pageList, entry.color) && !inksAsProcess ? 1 : 0;
    if (index >= kProcessPlates)
        return 0;
    if (pageList->entries[index].flags & ResColorChosen)
        return 1;
    if (ResListHasInks(pageList) && inksAsProcess)
        return (entry.flags & ResColorRemembered) ? 1 : 0;
    return 0;
}

int ResListMarkSheetPlates(PrintJobBlock* job)
{
    PrnPsOutput* ps = PrnPsOf(job);
    if (!ps || !job->Layout)
        return 0;
    PSPlateList& colors = ps->Colors;
    for (DWORD i = 0; i < colors.count; ++i)
        colors.entries[i].flags &= ~ResColorChosen;
    LONG count = 0;
    int result = 1;
    // A walk over the sheet's cells ends back at its first cell.
    CellCursor cell;
    while (PrnLayoutNextCell(job->Layout.get(), &cell)) {
        if (cell.PageIndex < 0 || !result)
            continue;
        const size_t page = (job->Flags2 & PrnFlag2Tile) ? 0 : static_cast<size_t>(cell.PageIndex);
        if (page >= ps->PageColors.size()) {
            result = 0;
            continue;
        }
        const PSPlateList& pageList = ps->PageColors[page];
        for (DWORD i = 0; i < colors.count; ++i) {
            PSPlateEntry& entry = colors.entries[i];
            if (!(entry.flags & ResColorRemembered) || (entry.flags & ResColorChosen))
                continue;
            if ((job->Flags & PrnFlagEveryPlate) || ResListPageUsesColor(job, &pageList, &colors, i)) {
                entry.flags |= ResColorChosen;
                ++count;
            }
        }
    }
    job->PlateCount = count;
    return result;
}

void SepApplySpotConversion(PrintJobBlock* job)
{
    PrnPsOutput* ps = job ? PrnPsOf(job) : nullptr;
    if (!ps)
        return;
    PSPlateList& plates = ps->Colors;
    const DWORD count = std::min<DWORD>(plates.count, PSMaxPlates);
    const auto setChosen = [](PSPlateEntry& entry, bool on) {
        entry.flags = on ? (entry.flags | ResColorChosen) : (entry.flags & ~ResColorChosen);
    };
    if (!(job->Flags2 & PrnFlag2InksAsProcess)) {
        for (DWORD i = 0; i < count; ++i)
            setChosen(plates.entries[i], (plates.entries[i].flags & ResColorRemembered) != 0);
        return;
    }
    for (DWORD i = 0; i < count; ++i)
        plates.entries[i].flags = (plates.entries[i].flags & ~ResColorRemembered) |
                                  ((plates.entries[i].flags & ResColorChosen) ? ResColorRemembered : 0);
    for (DWORD i = kProcessPlates; i < count; ++i) {
        ColorValue cmyk{};
        if (!ClrConvertForOutput(job->ColorContext, &cmyk, ClrPurposeSeparation, &plates.entries[i].color))
            continue;
        for (DWORD ink = 0; ink < kProcessPlates; ++ink)
            if (cmyk.comp[ink] != 0)
                plates.entries[ink].flags |= ResColorChosen;
    }
}

LONG PrnCountPlates(PrintJobBlock* job)
{
    PrnPsOutput* ps = PrnPsOf(job);
    if (!ps)
        return 0;
    PSPlateList& colors = ps->Colors;
    if (job->Flags2 & PrnFlag2InksAsProcess) {
        for (DWORD i = 0; i < colors.count; ++i)
            colors.entries[i].flags = i < kProcessPlates ? (colors.entries[i].flags | ResColorChosen)
                                                         : (colors.entries[i].flags & ~ResColorChosen);
        return static_cast<LONG>(kProcessPlates);
    }
    LONG count = 0;
    for (DWORD i = 0; i < colors.count; ++i)
        if (colors.entries[i].flags & ResColorChosen)
            ++count;
    return count;
}

int ResListHasName(const ResNameList* list, const char* name)
{
    if (!list || !name)
        return 0;
    return std::find(list->Names.begin(), list->Names.end(), name) != list->Names.end() ? 1 : 0;
}

int ResListAddName(ResNameList* list, const char* name)
{
    if (!list || !name || !*name || std::strlen(name) > ResMaxNameLength || ResListHasName(list, name))
        return 0;
    list->Names.emplace_back(name);
    return 1;
}
