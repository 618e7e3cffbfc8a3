// Print styles: the item table, reading a style (checked first, then applied), writing one, and
// the list of styles in the print profile.
#include "printman/printstyle.h"

#include "foundation/res.h"
#include "printman/customlayout.h"
#include "printman/printprofile.h"
#include "printman/reslist.h"
#include "printman/sheetlayout.h"
#include "printman/ui/jobinfo.h"
#include "printman/ui/preview.h"
#include "printman/ui/printoptions.h"
#include "printman/ui/tiledlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <strings.h>

namespace {

constexpr UINT kSectionPrefix = 12688;
constexpr UINT kDefaultStyleName = 12681;
constexpr UINT kNoNupPreset = 12290;
constexpr UINT kFirstLayoutName = 13296;
constexpr LONG kLayoutCodes[] = {1, 2, 3, 4, 5, 6, 7, 9};
constexpr int kTextLength = 30; // texts of at most 29 characters
constexpr LONG kLongest = 457200000; // 1800 inches, the placement limit
constexpr LONG kStepsPostScript = 2000;
constexpr LONG kSteps = 250;

// Where the value of one key goes.
enum class Target : BYTE { Flags, Flags2, Flags3, Flags3Inverted, JobInfo, Field, LayoutName, NupPreset };

struct Key {
    UINT id;
    Target target;
    BYTE bit;                         // of a flag word
    LONG PrintJobBlock::*field;       // Target::Field
    LONG minimum, maximum;            // Target::Field
};

struct Item {
    BYTE category;
    UINT text;
    BYTE keyCount;
    Key keys[6];
};

constexpr Key bit(UINT id, Target target, BYTE bit)
{
    return Key{id, target, bit, nullptr, 0, 0};
}
constexpr Key field(UINT id, LONG PrintJobBlock::*member, LONG minimum, LONG maximum)
{
    return Key{id, Target::Field, 0, member, minimum, maximum};
}
constexpr Key text(UINT id, Target target)
{
    return Key{id, target, 0, nullptr, 0, 0};
}
constexpr Target F = Target::Flags, F2 = Target::Flags2, F3 = Target::Flags3, F3Inv = Target::Flags3Inverted,
                 JI = Target::JobInfo;

const Item kItems[PrnStyleItemCount] = {
    {0, 12805, 1, {bit(12698, F2, 14)}},
    {0, 12813, 6, {bit(12720, JI, 0), bit(12721, JI, 1), bit(12722, JI, 2), bit(12723, JI, 3), bit(12724, JI, 4),
                   bit(12725, JI, 5)}},
    {0, 12814, 2, {bit(12726, JI, 6), bit(12727, JI, 7)}},
    {0, 12796, 1, {bit(12699, F2, 16)}},
    {0, 12797, 1, {bit(12707, F2, 18)}},
    {0, 12834, 1, {bit(12754, F2, 17)}},
    {0, 12798, 1, {bit(12700, F2, 15)}},
    {0, 12799, 1, {field(12708, &PrintJobBlock::MarkOption5070, 0, 1)}},
    {0, 12800, 1, {bit(12701, F2, 19)}},
    {0, 12801, 1, {bit(12702, F2, 21)}},
    {0, 12802, 1, {bit(12703, F2, 20)}},
    {1, 12811, 1, {field(12709, &PrintJobBlock::ScaleX, 1, 100000)}},
    {1, 12812, 1, {field(12710, &PrintJobBlock::ScaleY, 1, 100000)}},
    {1, 12784, 1, {bit(12711, F2, 2)}},
    {1, 12785, 1, {bit(12712, F2, 3)}},
    {1, 12786, 1, {bit(12713, F2, 4)}},
    {1, 12787, 1, {bit(12714, F2, 5)}},
    {1, 12790, 1, {field(12693, &PrintJobBlock::TileOverlap, 0, kLongest)}},
    {1, 12815, 2, {field(12733, &PrintJobBlock::FramePages, 0, 1), field(12734, &PrintJobBlock::FrameInset, 0, kLongest)}},
    {1, 12788, 1, {text(12691, Target::LayoutName)}},
    {1, 12789, 1, {text(12692, Target::NupPreset)}},
    {2, 12792, 1, {bit(12695, F, 9)}},
    {2, 12793, 1, {bit(12696, F, 10)}},
    {2, 12794, 1, {bit(12706, F2, 11)}},
    {2, 12795, 1, {bit(12697, F, 11)}},
    {2, 12806, 1, {bit(12715, F2, 12)}},
    {2, 12807, 1, {bit(12716, F2, 13)}},
    {2, 12808, 1, {field(12717, &PrintJobBlock::MaxSpread, 0, 35278)}},  // up to 10 points
    {2, 12809, 1, {field(12718, &PrintJobBlock::TextAboveSize, 0, kLongest)}},
    {3, 12803, 1, {bit(12704, F2, 6)}},
    {3, 12804, 1, {bit(12705, F2, 10)}},
    {3, 12810, 1, {field(12719, &PrintJobBlock::FountainSteps, 1, 2147483646)}},
    {4, 12816, 1, {bit(12735, F3Inv, 21)}},
    {4, 12817, 1, {bit(12736, F3Inv, 19)}},
    {4, 12818, 1, {bit(12737, F3Inv, 18)}},
    {4, 12819, 1, {bit(12738, F3, 17)}},
    {4, 12820, 2, {bit(12739, F3, 15), bit(12740, F3, 16)}},
    {4, 12821, 1, {bit(12741, F2, 22)}},
    {5, 12822, 1, {field(12742, &PrintJobBlock::PathPointLimit, 20, 20000)}},
    {5, 12823, 1, {field(12743, &PrintJobBlock::Flatness, 20, 10000)}},
    {5, 12824, 1, {bit(12744, F2, 8)}},
    {5, 12825, 1, {bit(12745, F3, 9)}},
    {5, 12826, 1, {bit(12746, F2, 27)}},
    {5, 12827, 1, {bit(12747, F2, 26)}},
    {5, 12828, 1, {bit(12748, F3, 11)}},
    {5, 12829, 1, {bit(12749, F3, 12)}},
    {5, 12830, 1, {bit(12750, F3, 13)}},
    {5, 12831, 1, {bit(12751, F3, 10)}},
    {5, 12832, 1, {bit(12752, F3, 7)}},
    {5, 12833, 1, {bit(12753, F3, 8)}},
};
constexpr UINT kCategoryTexts[6] = {12770, 12768, 12769, 12771, 12772, 12773};

// The order of writing; the items before kFirstLenient stop the save when a write fails.
constexpr int kWriteOrder[PrnStyleItemCount] = {19, 20, 18, 21, 22, 24, 0,  1,  2,  3,  5,  6,  8,  9,  10, 29, 30,
                                                23, 4,  7,  11, 12, 15, 14, 13, 16, 17, 25, 26, 27, 28, 31, 32, 33,
                                                34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49};
constexpr int kFirstLenient = 20;

// Items read with -1 for a missing key and written unsigned.
bool unsignedItem(int item)
{
    return item == 27 || item == 28 || item >= 32;
}

DWORD* flagWord(PrintJobBlock* job, Target target)
{
    switch (target) {
    case Target::Flags: return &job->Flags;
    case Target::Flags2: return &job->Flags2;
    default: return &job->Flags3;
    }
}

bool isFlag(Target target)
{
    return target == Target::Flags || target == Target::Flags2 || target == Target::Flags3 ||
           target == Target::Flags3Inverted;
}

std::string sectionOf(const std::string& name)
{
    return std::string(ResLoadString(kSectionPrefix)) + name;
}

bool profilePath(char (&path)[260])
{
    return PrnProfilePath(path, sizeof path) > 0;
}

// The built-in layout of a code, or of a name; -1 when none.
int builtInIndexOfCode(LONG code)
{
    for (int i = 0; i < static_cast<int>(std::size(kLayoutCodes)); ++i)
        if (kLayoutCodes[i] == code)
            return i;
    return -1;
}
int builtInIndexOfName(const char* name)
{
    for (int i = 0; i < static_cast<int>(std::size(kLayoutCodes)); ++i)
        if (std::strcmp(ResLoadString(kFirstLayoutName + static_cast<UINT>(i)), name) == 0)
            return i;
    return -1;
}

// The value a key gives or takes.
LONG keyValue(PrintJobBlock* job, const Key& key)
{
    if (isFlag(key.target)) {
        const bool set = (*flagWord(job, key.target) >> key.bit) & 1;
        return (key.target == Target::Flags3Inverted ? !set : set) ? 1 : 0;
    }
    if (key.target == Target::JobInfo) {
        if (!job->JobInfo)
            PrnJobInfoOptionsInit(job);
        return job->JobInfo && ((job->JobInfo->InfoFlags >> key.bit) & 1) ? 1 : 0;
    }
    return job->*key.field;
}

void setKeyValue(PrintJobBlock* job, const Key& key, LONG value)
{
    if (isFlag(key.target)) {
        const bool set = key.target == Target::Flags3Inverted ? value == 0 : value != 0;
        DWORD* word = flagWord(job, key.target);
        *word = set ? (*word | (1u << key.bit)) : (*word & ~(1u << key.bit));
    } else if (key.target == Target::JobInfo) {
        if (!job->JobInfo)
            PrnJobInfoOptionsInit(job);
        if (job->JobInfo)
            job->JobInfo->InfoFlags = value ? (job->JobInfo->InfoFlags | (1u << key.bit))
                                            : (job->JobInfo->InfoFlags & ~(1u << key.bit));
    } else {
        job->*key.field = value;
    }
}

// One key found in a style.
struct Found {
    int item;
    const Key* key;
    LONG value;
    std::string text;
};

// Reads every key of the style; false when a value lies outside its range.
bool readStyle(const char* file, const std::string& section, std::vector<Found>* found)
{
    for (int item = 0; item < PrnStyleItemCount; ++item) {
        const Item& entry = kItems[item];
        for (int k = 0; k < entry.keyCount; ++k) {
            const Key& key = entry.keys[k];
            Found f{item, &key, 0, {}};
            if (key.target == Target::LayoutName || key.target == Target::NupPreset) {
                char buffer[kTextLength] = {};
                if (!PrnProfileReadText(file, section.c_str(), key.id, buffer, sizeof buffer))
                    continue;
                f.text = buffer;
            } else {
                const int present = unsignedItem(item)
                                        ? PrnProfileReadIntM1(file, section.c_str(), key.id, &f.value)
                                        : PrnProfileReadInt(file, section.c_str(), key.id, &f.value);
                if (!present)
                    continue;
                if (key.target == Target::Field && (f.value < key.minimum || f.value > key.maximum))
                    return false;
            }
            found->push_back(std::move(f));
        }
    }
    return true;
}

void applyText(PrintJobBlock* job, const Found& f)
{
    if (f.text.empty())
        return;
    if (f.key->target == Target::LayoutName) {
        const int index = builtInIndexOfName(f.text.c_str());
        if (index >= 0) {
            job->LayoutType = kLayoutCodes[index];
            PrnCustomFromBuiltIn(&job->CustomLayout, job->LayoutType);
        } else {
            // A stored custom layout of that name; a name of neither leaves the layout as it is.
            const std::string listed = PrnCustomFind(f.text.c_str());
            if (listed.empty() || !PrnCustomLoad(&job->CustomLayout, listed.c_str()))
                return;
            const std::vector<std::string> names = PrnCustomNames();
            job->LayoutType = PrnLayoutCustom;
            job->CustomLayoutCode =
                PrnLayoutCustom + static_cast<LONG>(std::find(names.begin(), names.end(), listed) - names.begin());
        }
        std::snprintf(job->LayoutName, sizeof job->LayoutName, "%s", f.text.c_str());
        return;
    }
    if (f.text == ResLoadString(kNoNupPreset)) {
        PrnNupReset(job);
        job->NupPresetName[0] = '\0';
    } else if (PrvLoadPreset(job, f.text.c_str())) {
        std::snprintf(job->NupPresetName, sizeof job->NupPresetName, "%s", f.text.c_str());
    }
}

void copyName(PrintJobBlock* job, const std::string& name)
{
    std::snprintf(job->StyleName, sizeof job->StyleName, "%s", name.c_str());
    job->StyleModified = 0;
}

} // namespace

bool PrnStyleHasItem(const PrintJobBlock* job, int item)
{
    return item >= 0 && item < PrnStyleItemCount && ((job->StyleItems[item / 8] >> (item % 8)) & 1);
}

void PrnStyleSetItem(PrintJobBlock* job, int item, bool on)
{
    if (item < 0 || item >= PrnStyleItemCount)
        return;
    BYTE& byte = job->StyleItems[item / 8];
    byte = static_cast<BYTE>(on ? (byte | (1u << (item % 8))) : (byte & ~(1u << (item % 8))));
}

void PrnStyleSetDefaultItems(PrintJobBlock* job)
{
    for (int item = 0; item < PrnStyleItemCount; ++item)
        PrnStyleSetItem(job, item, item != 19 && item != 23 && item != 31 && item != 48);
}

std::vector<std::string> PrnStyleItemValues(PrintJobBlock* job)
{
    std::vector<std::string> values(PrnStyleItemCount);
    for (int item = 0; item < PrnStyleItemCount; ++item) {
        const Item& entry = kItems[item];
        for (int k = 0; k < entry.keyCount; ++k) {
            const Key& key = entry.keys[k];
            if (key.target == Target::LayoutName)
                values[item] += std::to_string(job->LayoutType) + ":" + job->LayoutName;
            else if (key.target == Target::NupPreset)
                values[item] += job->NupPresetName;
            else
                values[item] += std::to_string(keyValue(job, key)) + ",";
        }
    }
    return values;
}

int PrnStyleItemCategory(int item)
{
    return item >= 0 && item < PrnStyleItemCount ? kItems[item].category : -1;
}

UINT PrnStyleItemText(int item)
{
    return item >= 0 && item < PrnStyleItemCount ? kItems[item].text : 0;
}

UINT PrnStyleCategoryText(int category)
{
    return category >= 0 && category < 6 ? kCategoryTexts[category] : 0;
}

int PrnStyleNameValid(const char* name)
{
    if (!name || !*name || std::strlen(name) > static_cast<size_t>(PrnStyleNameLength))
        return 0;
    for (const char* c = name; *c; ++c)
        if (*c == '[' || *c == ']' || static_cast<unsigned char>(*c) < 32)
            return 0;
    return 1;
}

bool PrnStyleList(std::vector<std::string>* names)
{
    char file[260];
    names->clear();
    if (!profilePath(file))
        return false;
    return PrnProfileEnumSections(file, ResLoadString(kSectionPrefix), names, [](void* context, LPCSTR rest) {
               static_cast<std::vector<std::string>*>(context)->push_back(rest);
           }) != 0;
}

std::string PrnStyleFind(const char* name)
{
    std::vector<std::string> names;
    if (!name || !PrnStyleList(&names))
        return {};
    for (const std::string& listed : names)
        if (strcasecmp(listed.c_str(), name) == 0)
            return listed;
    return {};
}

int PrnStyleLoad(PrintJobBlock* job, const char* name)
{
    char file[260];
    const std::string listed = PrnStyleFind(name);
    if (!job || listed.empty() || !profilePath(file))
        return 0;
    std::vector<Found> found;
    if (!readStyle(file, sectionOf(listed), &found))
        return 0;
    std::memset(job->StyleItems, 0, sizeof job->StyleItems);
    bool scaleX = false, scaleY = false, placement = false;
    DWORD given = 0; // PrnApply bits of the placement items found
    for (const Found& f : found) {
        PrnStyleSetItem(job, f.item, true);
        const DWORD inksAsProcess = job->Flags2 & PrnFlag2InksAsProcess;
        switch (f.key->target) {
        case Target::LayoutName:
        case Target::NupPreset: applyText(job, f); break;
        default: setKeyValue(job, *f.key, f.value); break;
        }
        // Spot colours turned to process colours, or back, choose the plates again once the
        // pages' colours are known.
        if (f.item == 23 && (job->Flags2 & PrnFlag2InksAsProcess) != inksAsProcess &&
            (job->Flags2 & PrnFlag2ScanCurrent))
            SepApplySpotConversion(job);
        switch (f.item) {
        case 11: scaleX = true; break;
        case 12: scaleY = true; break;
        case 13: given |= PrnApplyCentre; break;
        case 14: given |= PrnApplyFit; break;
        case 15: given |= PrnApplyKeep; break;
        case 31: job->FountainSteps = std::min(f.value, (job->DeviceCaps & PrnCapsPostScript) ? kStepsPostScript : kSteps); break;
        default: break;
        }
        placement = placement || (f.item >= 11 && f.item <= 15);
    }
    // One scale with kept proportions gives both.
    if (scaleX != scaleY && (job->Flags2 & PrnFlag2KeepProportions)) {
        if (scaleX)
            job->ScaleY = job->ScaleX;
        else
            job->ScaleX = job->ScaleY;
        scaleX = scaleY = true;
    }
    if (placement && job->Pages && job->PageList) {
        const DWORD mask = given | (scaleX ? DWORD(PrnApplyScaleX) : 0u) | (scaleY ? DWORD(PrnApplyScaleY) : 0u);
        PrnPlaceApplyToPages(job, nullptr, POINT{0, 0}, job->ScaleX, job->ScaleY, (job->Flags2 & PrnFlag2Centre) != 0,
                             (job->Flags2 & PrnFlag2Fit) != 0, (job->Flags2 & PrnFlag2KeepProportions) != 0, mask);
    }
    copyName(job, listed);
    return 1;
}

int PrnStyleSave(PrintJobBlock* job, const char* name)
{
    char file[260];
    if (!job || !PrnStyleNameValid(name) || !profilePath(file))
        return 0;
    const std::string section = sectionOf(name);
    if (!PrnProfileDeleteSection(file, section.c_str()))
        return 0;
    for (int order = 0; order < PrnStyleItemCount; ++order) {
        const int item = kWriteOrder[order];
        if (!PrnStyleHasItem(job, item))
            continue;
        const Item& entry = kItems[item];
        for (int k = 0; k < entry.keyCount; ++k) {
            const Key& key = entry.keys[k];
            int written;
            if (key.target == Target::LayoutName) {
                // A built-in layout is stored by its name; a custom one by the name it was chosen by.
                const int index = builtInIndexOfCode(job->LayoutType);
                written = PrnProfileWriteText(file, section.c_str(), key.id,
                                              index >= 0 ? ResLoadString(kFirstLayoutName + static_cast<UINT>(index))
                                                         : job->LayoutName);
            } else if (key.target == Target::NupPreset) {
                written = PrnProfileWriteText(file, section.c_str(), key.id, job->NupPresetName);
            } else if (unsignedItem(item)) {
                written = PrnProfileWriteUInt(file, section.c_str(), key.id, static_cast<DWORD>(keyValue(job, key)));
            } else {
                written = PrnProfileWriteInt(file, section.c_str(), key.id, keyValue(job, key));
            }
            if (!written && order < kFirstLenient)
                return 0;
        }
    }
    copyName(job, name);
    return 1;
}

int PrnStyleDelete(PrintJobBlock*, const char* name)
{
    char file[260];
    const std::string listed = PrnStyleFind(name);
    if (listed.empty() || !profilePath(file))
        return 0;
    return PrnProfileDeleteSection(file, sectionOf(listed).c_str());
}

int PrnStyleEnum(PrintJobBlock*, void (*callback)(void* data, const char* name), void* data)
{
    std::vector<std::string> names;
    if (!PrnStyleList(&names))
        return 0;
    for (const std::string& name : names)
        callback(data, name.c_str());
    return 1;
}

int PrnStyleEnsureCurrent(PrintJobBlock* job)
{
    if (!job)
        return 1;
    std::string name;
    if (!job->StyleName[0]) {
        char formatted[256];
        std::snprintf(formatted, sizeof formatted, ResLoadString(kDefaultStyleName), job->Title);
        name.assign(formatted, std::min(std::strlen(formatted), static_cast<size_t>(PrnStyleNameLength)));
    } else if (job->StyleModified) {
        return 1;
    } else {
        name = job->StyleName;
    }
    // A style that exists but cannot be loaded is kept as it is stored.
    if (!PrnStyleLoad(job, name.c_str()) && PrnStyleFind(name.c_str()).empty()) {
        PrnStyleSetDefaultItems(job);
        PrnStyleSave(job, name.c_str());
    }
    return 1;
}
