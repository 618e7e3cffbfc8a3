#include "fills/fountainpresets.h"

#include "foundation/cfg.h"
#include "foundation/listio.h"
#include "foundation/res.h"
#include "platform/system/codepage.h"
#include "platform/system/littleendian.h"

#include <cstring>

namespace {

constexpr int kPresetHeadSize = FOUNTAIN_PRESET_NAME_SIZE + FountainBodyHeadSize;
// The largest preset of an older version: the name, the older head and 101 older stops.
constexpr int kOldPresetMaxSize =
    FOUNTAIN_PRESET_NAME_SIZE + FountainOldHeadSize + FILL_FOUNTAIN_MAX_STOPS * FountainOldStopSize;
constexpr int kReadBufferSize =
    kOldPresetMaxSize > FOUNTAIN_PRESET_MAX_SIZE ? kOldPresetMaxSize : FOUNTAIN_PRESET_MAX_SIZE;
constexpr DWORD kStopCountOffset = offsetof(FillFountain, stopCount) - sizeof(FillRecord);

// One preset as it is held in the list and the file.
struct PresetBytes {
    BYTE bytes[FOUNTAIN_PRESET_MAX_SIZE];
    int size = 0;
};

// Makes a preset of the name (cut to 31 characters, the rest of the field zero) and the body.
void makePreset(PresetBytes* preset, LPCSTR name, const FillFountain* fountain)
{
    std::memset(preset->bytes, 0, FOUNTAIN_PRESET_NAME_SIZE);
    std::memcpy(preset->bytes, name, strnlen(name, FOUNTAIN_PRESET_NAME_SIZE - 1));
    DWORD bodySize = FountainBodySize(fountain);
    BYTE* body = preset->bytes + FOUNTAIN_PRESET_NAME_SIZE;
    std::memcpy(body, FountainBody(fountain), bodySize);
    // A stop count beyond the record's room is stored as the stops the preset holds.
    platform::LePut16(body + kStopCountOffset, static_cast<WORD>((bodySize - FountainBodyHeadSize) / sizeof(FillColorStop)));
    preset->size = static_cast<int>(FOUNTAIN_PRESET_NAME_SIZE + bodySize);
}

bool nameTerminated(const BYTE* record)
{
    return std::memchr(record, 0, FOUNTAIN_PRESET_NAME_SIZE) != nullptr;
}

// A preset of the current version must hold a terminated name and the whole body its stop
// count says, with at most 101 stops.
bool presetValid(const BYTE* record, int size)
{
    if (size < kPresetHeadSize || size > FOUNTAIN_PRESET_MAX_SIZE || !nameTerminated(record))
        return false;
    DWORD stops = platform::LeGet16(record + FOUNTAIN_PRESET_NAME_SIZE + kStopCountOffset);
    return stops <= FILL_FOUNTAIN_MAX_STOPS &&
           static_cast<DWORD>(size) >= kPresetHeadSize + stops * sizeof(FillColorStop);
}

// Copies record `index` into buffer; its size, or -1 when it is empty or larger than the buffer.
int readRecord(LMList list, int index, BYTE* buffer, int bufferSize)
{
    int size = LMGetSizeAt(list, index);
    if (size <= 0 || size > bufferSize)
        return -1;
    return LMGetAt(list, index, buffer, size) == size ? size : -1;
}

bool allPresetsValid(LMList list)
{
    BYTE buffer[kReadBufferSize];
    int count = LMGetCount(list);
    for (int i = 0; i < count; ++i) {
        int size = readRecord(list, i, buffer, kReadBufferSize);
        if (size < 0 || !presetValid(buffer, size))
            return false;
    }
    return count >= 0;
}

// A new list with every preset of an older version converted, or 0 when one cannot be.
LMList convertOldList(LMList old, int version)
{
    LMList converted = LMCreateList();
    if (!converted)
        return 0;
    BYTE buffer[kReadBufferSize];
    int count = LMGetCount(old);
    for (int i = 0; i < count; ++i) {
        int size = readRecord(old, i, buffer, kReadBufferSize);
        FillFountain fountain;
        bool ok = size >= FOUNTAIN_PRESET_NAME_SIZE && nameTerminated(buffer);
        if (ok) {
            const BYTE* oldFountain = buffer + FOUNTAIN_PRESET_NAME_SIZE;
            size_t oldSize = static_cast<size_t>(size - FOUNTAIN_PRESET_NAME_SIZE);
            ok = version == 1 ? FountainFromOld(oldFountain, oldSize, &fountain)
                              : FountainConvertV2(oldFountain, oldSize, &fountain);
        }
        PresetBytes preset;
        if (ok) {
            makePreset(&preset, reinterpret_cast<const char*>(buffer), &fountain);
            ok = LMAppend(converted, preset.bytes, preset.size) >= 0;
        }
        if (!ok) {
            LMDestroyList(converted);
            return 0;
        }
    }
    if (count < 0) {
        LMDestroyList(converted);
        return 0;
    }
    return converted;
}

// The list of one preset that stands in for a missing or refused file: a linear fountain from
// CMYK black to CMYK white with the printing options' defaults and everything else zero.
LMList makeDefaultList()
{
    FillFountain fountain;
    std::memset(&fountain, 0, sizeof(fountain));
    fountain.kind = 1;
    PSOptionsInit(&fountain.psOptions);
    fountain.stopCount = 2;
    ClrInitCmykBlack(&fountain.stops[0].color);
    fountain.stops[0].position = 0;
    ClrInitCmykWhite(&fountain.stops[1].color);
    fountain.stops[1].position = 100;
    PresetBytes preset;
    makePreset(&preset, ResLoadString(IDS_FOUNTAIN_DEFAULT_PRESET), &fountain);
    LMList list = LMCreateList();
    if (list && LMAppend(list, preset.bytes, preset.size) < 0) {
        LMDestroyList(list);
        list = 0;
    }
    return list;
}

bool indexValid(const FountainPresets* presets, int index)
{
    return index >= 0 && index < FountainPresetsCount(presets);
}

// Copies the custom folder into the buffer; false when none is configured.
bool customDir(char* buffer, int size)
{
    return CfgGetCustomDir(buffer, size) > 0;
}

} // namespace

FountainPresetsLoadResult FountainPresetsLoadFrom(FountainPresets* presets, LPCSTR directory)
{
    FountainPresetsFree(presets);
    presets->modified = FALSE;
    int version = 0;
    LMList list = directory ? LIOLoadList(directory, FOUNTAIN_PRESETS_FILE, 0, &version) : 0;
    if (list) {
        LMList used = 0;
        if (version == FOUNTAIN_PRESETS_VERSION && allPresetsValid(list))
            used = list;
        else if (version == 1 || version == 2)
            used = convertOldList(list, version);
        if (used != list)
            LMDestroyList(list);
        if (used) {
            presets->list = used;
            return FountainPresetsFromFile;
        }
    }
    presets->list = makeDefaultList();
    return presets->list ? FountainPresetsDefault : FountainPresetsNoList;
}

FountainPresetsLoadResult FountainPresetsLoad(FountainPresets* presets)
{
    char directory[MAX_PATH];
    return FountainPresetsLoadFrom(presets, customDir(directory, sizeof(directory)) ? directory : nullptr);
}

BOOL FountainPresetsSaveTo(FountainPresets* presets, LPCSTR directory)
{
    if (!presets->modified)
        return TRUE;
    if (!presets->list || !directory)
        return FALSE;
    if (!LIOSaveList(directory, FOUNTAIN_PRESETS_FILE, nullptr, 0, FOUNTAIN_PRESETS_VERSION, presets->list))
        return FALSE;
    presets->modified = FALSE;
    return TRUE;
}

BOOL FountainPresetsSave(FountainPresets* presets)
{
    // Nothing to write needs no configuration (whose lookup may warn).
    if (!presets->modified)
        return TRUE;
    char directory[MAX_PATH];
    return FountainPresetsSaveTo(presets, customDir(directory, sizeof(directory)) ? directory : nullptr);
}

void FountainPresetsFree(FountainPresets* presets)
{
    if (presets->list)
        LMDestroyList(presets->list);
    presets->list = 0;
}

int FountainPresetsCount(const FountainPresets* presets)
{
    int count = presets->list ? LMGetCount(presets->list) : 0;
    return count > 0 ? count : 0;
}

BOOL FountainPresetGetName(const FountainPresets* presets, int index, char name[FOUNTAIN_PRESET_NAME_SIZE])
{
    std::memset(name, 0, FOUNTAIN_PRESET_NAME_SIZE);
    if (!indexValid(presets, index))
        return FALSE;
    // Every listed preset holds a terminated name (checked on loading, made so on adding).
    return LMGetAt(presets->list, index, name, FOUNTAIN_PRESET_NAME_SIZE) == FOUNTAIN_PRESET_NAME_SIZE;
}

BOOL FountainPresetGetBody(const FountainPresets* presets, int index, FillFountain* fountain)
{
    PresetBytes preset;
    if (!indexValid(presets, index))
        return FALSE;
    preset.size = readRecord(presets->list, index, preset.bytes, FOUNTAIN_PRESET_MAX_SIZE);
    // Every listed preset holds the whole body its stop count says (checked on loading, made so
    // on adding); the check here keeps the copy inside both records all the same.
    if (preset.size < 0 || !presetValid(preset.bytes, preset.size))
        return FALSE;
    const BYTE* body = preset.bytes + FOUNTAIN_PRESET_NAME_SIZE;
    DWORD stops = platform::LeGet16(body + kStopCountOffset);
    std::memcpy(FountainBody(fountain), body, FountainBodyHeadSize + stops * sizeof(FillColorStop));
    return TRUE;
}

int FountainPresetFind(const FountainPresets* presets, LPCSTR name)
{
    char candidate[FOUNTAIN_PRESET_NAME_SIZE];
    int count = FountainPresetsCount(presets);
    for (int i = 0; i < count; ++i)
        if (FountainPresetGetName(presets, i, candidate) && lstrcmpi(candidate, name) == 0)
            return i;
    return -1;
}

BOOL FountainPresetInsertAt(FountainPresets* presets, int index, LPCSTR name, const FillFountain* fountain)
{
    if (!presets->list || !name || !*name || index < 0)
        return FALSE;
    PresetBytes preset;
    makePreset(&preset, name, fountain);
    if (LMInsertAt(presets->list, index, preset.bytes, preset.size) < 0)
        return FALSE;
    presets->modified = TRUE;
    return TRUE;
}

BOOL FountainPresetReplaceAt(FountainPresets* presets, int index, LPCSTR name, const FillFountain* fountain)
{
    if (!indexValid(presets, index) || !name || !*name)
        return FALSE;
    PresetBytes preset;
    makePreset(&preset, name, fountain);
    // The new preset goes in before the old one is removed, so a preset that cannot be
    // allocated leaves the list as it was.
    if (LMInsertAt(presets->list, index, preset.bytes, preset.size) < 0)
        return FALSE;
    (void)LMRemoveAt(presets->list, index + 1, nullptr, 0);
    presets->modified = TRUE;
    return TRUE;
}

BOOL FountainPresetRemoveAt(FountainPresets* presets, int index)
{
    if (!indexValid(presets, index) || LMRemoveAt(presets->list, index, nullptr, 0) < 0)
        return FALSE;
    presets->modified = TRUE;
    return TRUE;
}
