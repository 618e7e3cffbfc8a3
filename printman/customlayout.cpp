// Custom layouts: the built-in grids and the stored layouts of the print configuration file.
#include "printman/customlayout.h"

#include "foundation/res.h"
#include "printman/printprofile.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Section prefix and key names (strings of the resource library).
constexpr UINT kSectionPrefix = 12848;
constexpr UINT kKeyAcross = 12849;
constexpr UINT kKeyDown = 12850;
constexpr UINT kKeyFrontPages = 12851;
constexpr UINT kKeyFrontTurns = 12852;
constexpr UINT kKeyBackPages = 12853;
constexpr UINT kKeyBackTurns = 12854;
constexpr UINT kKeyGapAcross = 12855;
constexpr UINT kKeyGapDown = 12856;
constexpr UINT kKeyTwoSided = 12857;
constexpr LONG kLargestGrid = 32;
constexpr int kListLength = 500; // a stored list is read as at most 499 characters

struct BuiltIn {
    LONG across, down;
    std::vector<PrnCellEntry> front, back;
};

const BuiltIn* builtIn(LONG code)
{
    static const PrnCellEntry empty{PrnCellEmpty, 0};
    static const BuiltIn grids[] = {
        {1, 1, {{1, 0}}, {}},
        {2, 1, {empty, empty}, {empty, empty}},
        {2, 1, {empty, empty}, {empty, empty}},
        {1, 2, {{2, 180}, {1, 0}}, {}},
        {2, 2, {{3, 180}, {2, 180}, {4, 0}, {1, 0}}, {}},
        {2, 2, {{3, 180}, {4, 0}, {2, 180}, {1, 0}}, {}},
        {3, 1, {{1, 0}, {2, 0}, {3, 0}}, {}},
    };
    return code >= 1 && code <= 7 ? &grids[code - 1] : nullptr;
}

std::string profilePath()
{
    char file[260] = {};
    return PrnProfilePath(file, sizeof file) ? std::string(file) : std::string();
}

std::string sectionOf(const char* name)
{
    return std::string(ResLoadString(kSectionPrefix)) + name;
}

// Reads one stored list into the page numbers or the turns of the cells.
void readList(const std::string& file, const std::string& section, UINT key, std::vector<PrnCellEntry>& cells,
              LONG PrnCellEntry::*field)
{
    char text[kListLength] = {};
    if (!PrnProfileReadText(file.c_str(), section.c_str(), key, text, sizeof text))
        return;
    size_t i = 0;
    for (char* value = std::strtok(text, ","); value && i < cells.size(); value = std::strtok(nullptr, ","), ++i)
        cells[i].*field = static_cast<LONG>(std::strtol(value, nullptr, 10));
}

void writeList(const std::string& file, const std::string& section, UINT key, const std::vector<PrnCellEntry>& cells,
               LONG PrnCellEntry::*field)
{
    std::string text;
    for (const PrnCellEntry& cell : cells)
        text += std::to_string(cell.*field) + ",";
    PrnProfileWriteText(file.c_str(), section.c_str(), key, text.c_str());
}

void collectName(void* context, LPCSTR rest)
{
    static_cast<std::vector<std::string>*>(context)->push_back(rest);
}

} // namespace

void PrnCustomFromBuiltIn(CustomLayout* record, LONG layoutCode)
{
    const BuiltIn* grid = builtIn(layoutCode);
    if (!record || !grid)
        return;
    record->Across = grid->across;
    record->Down = grid->down;
    record->FrontCells = grid->front;
    record->BackCells = grid->back;
    record->TwoSided = grid->back.empty() ? 0 : 1;
    record->GapAcross = record->GapDown = 0;
}

std::vector<std::string> PrnCustomNames()
{
    std::vector<std::string> names;
    const std::string file = profilePath();
    if (!file.empty())
        PrnProfileEnumSections(file.c_str(), ResLoadString(kSectionPrefix), &names, collectName);
    return names;
}

std::string PrnCustomFind(const char* name)
{
    if (!name || !*name)
        return std::string();
    for (const std::string& stored : PrnCustomNames())
        if (strcasecmp(stored.c_str(), name) == 0)
            return stored;
    return std::string();
}

int PrnCustomLoad(CustomLayout* record, const char* name)
{
    const std::string stored = PrnCustomFind(name);
    const std::string file = profilePath();
    if (!record || stored.empty() || file.empty())
        return 0;
    const std::string section = sectionOf(stored.c_str());
    CustomLayout loaded = *record;
    // A missing number keeps the field's value.
    PrnProfileReadIntM1(file.c_str(), section.c_str(), kKeyAcross, &loaded.Across);
    PrnProfileReadIntM1(file.c_str(), section.c_str(), kKeyDown, &loaded.Down);
    PrnProfileReadIntM1(file.c_str(), section.c_str(), kKeyGapAcross, &loaded.GapAcross);
    PrnProfileReadIntM1(file.c_str(), section.c_str(), kKeyGapDown, &loaded.GapDown);
    PrnProfileReadIntM1(file.c_str(), section.c_str(), kKeyTwoSided, &loaded.TwoSided);
    // The grid's size decides the arrays that are made; a file may say anything.
    if (loaded.Across < 1 || loaded.Across > kLargestGrid || loaded.Down < 1 || loaded.Down > kLargestGrid)
        return 0;
    const size_t cells = static_cast<size_t>(loaded.Across * loaded.Down);
    loaded.FrontCells.assign(cells, PrnCellEntry{0, 0});
    loaded.BackCells.clear();
    readList(file, section, kKeyFrontPages, loaded.FrontCells, &PrnCellEntry::PageIndex);
    readList(file, section, kKeyFrontTurns, loaded.FrontCells, &PrnCellEntry::Rotation);
    if (loaded.TwoSided) {
        loaded.BackCells.assign(cells, PrnCellEntry{0, 0});
        readList(file, section, kKeyBackPages, loaded.BackCells, &PrnCellEntry::PageIndex);
        readList(file, section, kKeyBackTurns, loaded.BackCells, &PrnCellEntry::Rotation);
    }
    *record = std::move(loaded);
    return 1;
}

int PrnCustomSave(const CustomLayout* record, const char* name)
{
    const std::string file = profilePath();
    if (!record || !name || !*name || file.empty())
        return 0;
    const std::string section = sectionOf(name);
    PrnProfileWriteUInt(file.c_str(), section.c_str(), kKeyAcross, static_cast<DWORD>(record->Across));
    PrnProfileWriteUInt(file.c_str(), section.c_str(), kKeyDown, static_cast<DWORD>(record->Down));
    PrnProfileWriteUInt(file.c_str(), section.c_str(), kKeyGapAcross, static_cast<DWORD>(record->GapAcross));
    PrnProfileWriteUInt(file.c_str(), section.c_str(), kKeyGapDown, static_cast<DWORD>(record->GapDown));
    PrnProfileWriteUInt(file.c_str(), section.c_str(), kKeyTwoSided, static_cast<DWORD>(record->TwoSided));
    writeList(file, section, kKeyFrontPages, record->FrontCells, &PrnCellEntry::PageIndex);
    writeList(file, section, kKeyFrontTurns, record->FrontCells, &PrnCellEntry::Rotation);
    if (record->TwoSided) {
        writeList(file, section, kKeyBackPages, record->BackCells, &PrnCellEntry::PageIndex);
        writeList(file, section, kKeyBackTurns, record->BackCells, &PrnCellEntry::Rotation);
    }
    return 1;
}

int PrnCustomDelete(const char* name)
{
    const std::string stored = PrnCustomFind(name);
    const std::string file = profilePath();
    if (stored.empty() || file.empty())
        return 0;
    PrnProfileDeleteSection(file.c_str(), sectionOf(stored.c_str()).c_str());
    return 1;
}
