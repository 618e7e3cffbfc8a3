// The colour-management engine: starting it, loading channel transforms from the profile, the
// profile settings and header flags, the gamut-alarm setting, and the null engine itself.
#include "colour/colour_internal.h"

#include "platform/system/clock.h"
#include "platform/system/littleendian.h"
#include "platform/system/profile.h"
#include "platform/window/winuser.h"
#include "platform/system/paths.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

// --- the null engine --------------------------------------------------------------------------

int stubNoArguments() { return 0; }
int stubOpen(const char*) { return 0; }
int stubSetDisplay(const float*, int, int, const float*) { return 0; }
DWORD stubLoadTransform(const char*) { return 0; }
void stubFreeTransform(DWORD) {}
int stubApply(DWORD, int, const BYTE* const*, int, BYTE* const*, int) { return 0; }

const CmsEngineEntries kStub = {stubNoArguments, stubNoArguments, stubOpen, stubSetDisplay,
                                stubLoadTransform, stubFreeTransform, stubApply};

// Profile header flags: 1 not yet read, 2 header unreadable (enabled), else the byte. The kind:
// -1 not yet read, 1 header unreadable, else the word.
struct ProfileFlags {
    int other = 1;
    int display = 1;
    int conversion = 1;
    int32_t kind = -1;
};

// The last look that found no profile to open. Looking again means reading the configuration
// file and translating the paths in it, far too slow to do for every colour drawn, so the lazy
// questions look again only when something may have changed: a profile file written by this
// program, or, for changes made by anyone else, kLookAgainMs since that look.
constexpr DWORD kLookAgainMs = 1000;
struct MissingProfile {
    bool seen = false;
    DWORD tick = 0;   // GetTickCount at the look
    DWORD writes = 0; // platform::ProfileWriteCount at the look
};

// The module's state: the engine's entry points, its channel handles, the profile flags read
// and the last look that found no profile.
struct EngineState {
    const CmsEngineEntries* entries = &kStub;
    // The engine handle of each channel; empty while the engine is not started.
    std::vector<DWORD> slots;
    ProfileFlags flags;
    MissingProfile missing;
};

EngineState& engineState()
{
    static EngineState state;
    return state;
}

bool lookAgain()
{
    const MissingProfile& missing = engineState().missing;
    return !missing.seen || platform::ProfileWriteCount() != missing.writes ||
           GetTickCount() - missing.tick >= kLookAgainMs;
}

// Where a channel's transform comes from: its table string, the file string, and whether the
// file is first extracted from the profile library.
struct ChannelSource {
    UINT channelString;
    UINT fileString;
    bool fromProfile;
};
const ChannelSource kSources[] = {
    {14810, 14848, true}, {14811, 14849, true}, {14812, 14852, true}, {14813, 14853, true},
    {14814, 14850, true}, {14815, 14851, true}, {14816, 14854, true}, {14817, 14855, true},
    {14818, 14856, true}, {14819, 14857, true}, {14820, 14860, true}, {14821, 14861, true},
    {14823, 14864, true}, {14824, 14866, true}, {14825, 14863, true}, {14826, 14865, true},
    {14827, 14867, true}, {14828, 14868, true}, {14829, 14869, true}, {14830, 14870, true},
    {14831, 14873, true}, {14832, 14880, true}, {14833, 14881, true}, {14834, 14858, false},
    {14835, 14859, false},
};

// Opens the configured profile library and reads its header. Returns -1 when the profile cannot
// be found or opened, 0 when its header cannot be read, 1 with the header filled.
int readConfiguredHeader(BYTE header[CLR_PROFILE_HEADER_SIZE])
{
    char path[MAX_PATH];
    if (!CmsGetProfilePath(path))
        return -1;
    ClrProfileLibrary* library = nullptr;
    BOOL readOnly = FALSE;
    (void)ClrOpenProfileLibrary(path, &library, &readOnly);
    if (library == nullptr)
        return -1;
    int result = ClrReadProfileHeader(library, header) == ClrProfOk ? 1 : 0;
    ClrCloseProfileLibrary(library);
    return result;
}

// readConfiguredHeader for the flags and the kind, noting a look that found no profile.
int lookForHeader(BYTE header[CLR_PROFILE_HEADER_SIZE])
{
    MissingProfile look = {true, GetTickCount(), platform::ProfileWriteCount()};
    int read = readConfiguredHeader(header);
    engineState().missing = read < 0 ? look : MissingProfile();
    return read;
}

std::string profileFolder()
{
    char folder[MAX_PATH] = {};
    if (!ClrReadProfileDirSetting(folder, sizeof folder))
        folder[0] = '\0';
    return clrJoinPath(folder, nullptr);
}

} // namespace

const CmsEngineEntries* CmsStub()
{
    return &kStub;
}

void CmsSetEngine(const CmsEngineEntries* engine)
{
    engineState().entries = engine ? engine : &kStub;
}

const CmsEngineEntries& clrEngine()
{
    return *engineState().entries;
}

// --- the profile slot table -------------------------------------------------------------------

int CmsAllocHandleTable()
{
    try {
        engineState().slots.assign(CMS_CHANNEL_COUNT, 0);
    } catch (const std::bad_alloc&) {
        return -3;
    }
    return 0;
}

BOOL clrSlotTableAllocated()
{
    return engineState().slots.empty() ? FALSE : TRUE;
}

void clrSetSlotHandle(int slot, DWORD handle)
{
    if (slot >= 0 && static_cast<size_t>(slot) < engineState().slots.size())
        engineState().slots[slot] = handle;
}

void clrFreeSlotTable()
{
    std::vector<DWORD>().swap(engineState().slots);
}

DWORD CmsGetSlotHandle(int slot)
{
    if (slot < 0 || static_cast<size_t>(slot) >= engineState().slots.size())
        return 0;
    return engineState().slots[slot];
}

// --- starting the engine ----------------------------------------------------------------------

BOOL CmsStartEngine()
{
    if (engineState().entries->isBusy() != 0) {
        clrMessageBox(clrString(IDS_CLR_ENGINE_BUSY), "", MB_OK | MB_TASKMODAL);
        return FALSE;
    }
    if (CmsAllocHandleTable() != 0) {
        engineState().entries->close();
        return FALSE;
    }
    std::string folder = profileFolder();
    if (clrIsFile(clrJoinPath(folder, CMS_ENGINE_MARKER).c_str()) && engineState().entries->open(folder.c_str()) == 0) {
        CmsSetupEngine();
        return TRUE;
    }
    clrFreeSlotTable();
    clrMessageBox(clrFormatText(clrString(IDS_CLR_ENGINE_MISSING), {CMS_ENGINE_MARKER, platform::PathForUser(folder)}), "",
                  MB_OK | MB_TASKMODAL);
    return FALSE;
}

void CmsSetupEngine()
{
    static const float primaries[12] = {0.64f, 0.33f, 0, 0, 0.30f, 0.60f, 0, 0, 0.15f, 0.06f, 0, 0};
    static const float gamma[3] = {2.2f, 2.2f, 2.2f};
    engineState().entries->setDisplay(primaries, CmsWhitePoint(), 1, gamma);
}

int CmsWhitePoint()
{
    return 6500;
}

BOOL CmsLoadChannelTransform(UINT channelString, int channel)
{
    const ChannelSource* source = nullptr;
    for (const ChannelSource& entry : kSources)
        if (entry.channelString == channelString)
            source = &entry;
    if (source == nullptr || !clrSlotTableAllocated())
        return FALSE;
    std::string fileName = clrString(source->fileString);
    if (fileName.empty())
        return FALSE;
    std::string target = ClrGetProfileDir(fileName.c_str());
    if (!source->fromProfile)
        return ClrOpenProfileSlot(target.c_str(), channel) == ClrProfOk ? TRUE : FALSE;

    char profile[MAX_PATH];
    if (!CmsGetProfilePath(profile))
        return FALSE;
    ClrProfileLibrary* library = nullptr;
    BOOL readOnly = FALSE;
    int opened = ClrOpenProfileLibrary(profile, &library, &readOnly);
    if (library == nullptr || opened != ClrProfOk) {
        ClrCloseProfileLibrary(library);
        return FALSE;
    }
    int result = ClrExtractProfile(library, channelString, target.c_str(), channel);
    ClrCloseProfileLibrary(library);
    return result == ClrProfOk ? TRUE : FALSE;
}

// --- profile settings and header flags --------------------------------------------------------

void clrResetProfileFlags()
{
    engineState().flags = ProfileFlags();
    engineState().missing = MissingProfile();
}

BOOL CmsGetProfileName(char buffer[MAX_PATH])
{
    std::string name = clrReadSetting(IDS_CLR_CMS_SECTION, IDS_CLR_PROFILE_KEY, "");
    std::snprintf(buffer, MAX_PATH, "%s", name.c_str());
    return buffer[0] != '\0';
}

BOOL CmsGetProfilePath(char buffer[MAX_PATH])
{
    buffer[0] = '\0';
    char folder[MAX_PATH] = {};
    if (!ClrReadProfileDirSetting(folder, sizeof folder))
        return FALSE;
    char name[MAX_PATH];
    CmsGetProfileName(name);
    std::string path = clrJoinPath(folder, name);
    if (path.size() >= MAX_PATH)
        return FALSE;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return TRUE;
}

BOOL CmsGetProfileTitle(char* buffer, size_t size)
{
    if (size == 0)
        return FALSE;
    buffer[0] = '\0';
    BYTE header[CLR_PROFILE_HEADER_SIZE];
    if (readConfiguredHeader(header) != 1)
        return FALSE;
    // The two descriptions are bounded by their fields, whatever the file holds.
    std::string first(reinterpret_cast<const char*>(header + 4), strnlen(reinterpret_cast<const char*>(header + 4), 40));
    std::string second(reinterpret_cast<const char*>(header + 44), strnlen(reinterpret_cast<const char*>(header + 44), 44));
    std::snprintf(buffer, size, "%s %s", first.c_str(), second.c_str());
    return TRUE;
}

void CmsReadProfileFlags()
{
    BYTE header[CLR_PROFILE_HEADER_SIZE];
    int read = lookForHeader(header);
    if (read < 0)
        return;
    ProfileFlags& flags = engineState().flags;
    if (read == 0) {
        flags.other = flags.display = flags.conversion = 2;
        return;
    }
    flags.other = header[88];
    flags.display = header[89];
    flags.conversion = header[90];
}

BOOL CmsDisplayEnabled()
{
    if (engineState().flags.display == 1 && lookAgain())
        CmsReadProfileFlags();
    return engineState().flags.display != 3;
}

BOOL CmsConversionEnabled()
{
    if (engineState().flags.conversion == 1 && lookAgain())
        CmsReadProfileFlags();
    return engineState().flags.conversion != 3;
}

BOOL CmsProfileIsDirect()
{
    if (engineState().flags.kind == -1 && lookAgain()) {
        BYTE header[CLR_PROFILE_HEADER_SIZE];
        int read = lookForHeader(header);
        if (read < 0)
            return FALSE;
        engineState().flags.kind = read == 0 ? 1 : platform::LeGetI32(header + 92);
    }
    return engineState().flags.kind == 0;
}

void CmsReadGamutColor(ColorValue* colour)
{
    clrSetHeader(colour, ClrModelRGB);
    colour->comp[0] = 0;
    colour->comp[1] = 255;
    colour->comp[2] = 0;
    colour->comp[3] = 0;
    std::string text = clrReadSetting(IDS_CLR_CMS_SECTION, IDS_CLR_GAMUT_KEY, "");
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    ClrColorFromText(colour, buffer.data());
}

void CmsWriteGamutColor(const ColorValue* colour)
{
    ColorValue copy = *colour;
    char text[CLR_TEXT_FORM_SIZE];
    if (ClrColorToText(&copy, text, sizeof text))
        clrWriteSetting(IDS_CLR_CMS_SECTION, IDS_CLR_GAMUT_KEY, text);
}

BOOL ClrGetDefaultColorSpace(BYTE record[CLR_COLOR_SPACE_SIZE])
{
    static const DWORD head[] = {
        0x00005050, 0x400, 328, 0, 4,
        0x34BC6A80, 0x1B439580, 0x026E978C, // red end point X, Y, Z (2.30 fixed point)
        0x2DD2F1C0, 0x5B851E80, 0x0F3B6460, // green
        0x170A3D80, 0x09374BC0, 0x798FC500, // blue
        0x23333, 0x23333, 0x23333,          // gammas (16.16)
    };
    for (size_t i = 0; i < sizeof head / sizeof head[0]; ++i)
        platform::LePut32(record + 4 * i, head[i]);
    platform::LePut32(record + 328, 1);
    return TRUE;
}
