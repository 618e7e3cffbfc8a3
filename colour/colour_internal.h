// What only the files of the colour module share.
#pragma once

#include "colour/cms.h"
#include "colour/colour.h"
#include "platform/system/littleendian.h"

#include <cstdint>
#include <initializer_list>
#include <string>

// Resource strings the colour module reads.
enum : UINT {
    IDS_CLR_UNKNOWN_INK = 14339,  // format of the name of an ink that is not in the table (%d)
    IDS_CLR_NO_INK = 14341,       // the name of ink 0
    IDS_CLR_INK_FILE = 14343,     // file name of the ink library in the data folder
    IDS_CLR_FILE_OPEN = 14406,    // colour file message prefixes: cannot open,
    IDS_CLR_FILE_KIND2 = 14407,   // kind 2,
    IDS_CLR_FILE_OTHER = 14408,   // and any other kind
    IDS_CLR_ERROR = 14409,        // caption and error text of the colour modules
    IDS_CLR_FILE_FORMAT = 14410,  // colour file message: prefix and file name
    IDS_CLR_CMS_SECTION = 14435,  // configuration section of the colour management
    IDS_CLR_ENGINE_BUSY = 14437,
    IDS_CLR_ENGINE_MISSING = 14438, // takes the marker file name and the colour folder
    IDS_CLR_PALETTE_NAME1 = 14453,  // names of palette types 1-11
    IDS_CLR_MODEL_NAME1 = 14464,    // names of models 1-9, 11, 12
    IDS_CLR_FALLBACK_INK = 14490,   // the one ink line used when the ink file is missing
    IDS_CLR_PROFDIR_SECTION = 14622,
    IDS_CLR_PROFILE_KEY = 14625,
    IDS_CLR_PROFDIR_KEY = 14629,
    IDS_CLR_OVERRIDE_KEY = 14630,
    IDS_CLR_GAMUT_KEY = 14631,
    IDS_CLR_PROFLIB_HEADER = 14800, // chunk identifier of the profile library header
    IDS_CLR_PROFLIB_FORM = 14801,   // RIFF form type of a profile library
    IDS_CLR_CHANNEL_FIRST = 14810,  // channel table names 14810-14835
};

// 16-bit component words of a colour (little-endian in comp bytes 0-1 and 2-3).
inline WORD clrGetWord(const ColorValue* colour, int byte)
{
    return platform::LeGet16(colour->comp + byte);
}
inline void clrSetWord(ColorValue* colour, int byte, WORD value)
{
    platform::LePut16(colour->comp + byte, value);
}
inline DWORD clrGetDword(const ColorValue* colour)
{
    return platform::LeGet32(colour->comp);
}
inline void clrSetDword(ColorValue* colour, DWORD value)
{
    platform::LePut32(colour->comp, value);
}
// Sets model, palette type 5 and word 0 (what every converter writes besides its components).
inline void clrSetHeader(ColorValue* colour, WORD model)
{
    colour->model = model;
    colour->paletteType = ClrPaletteUser;
    colour->entry = 0;
}

// Tints an ink's colour (t percent) as spot colours are tinted.
void clrTintInkColor(ColorValue* colour, int tint);

// A resource string; empty when it is missing.
std::string clrString(UINT id);
// The application's configuration file; empty when unknown.
std::string clrAppIniPath();
// A setting of the application's configuration file (section and key given as string ids).
std::string clrReadSetting(UINT section, UINT key, const char* def);
BOOL clrWriteSetting(UINT section, UINT key, const char* value);
// Fills a resource text's %s and %d places, in order, with the arguments ("%%" gives "%");
// the text is never handed to printf, so a broken resource cannot misread arguments.
std::string clrFormatText(const std::string& format, std::initializer_list<std::string> args);
// An owner-less message box; flags are the MB_ values.
void clrMessageBox(const std::string& text, const std::string& caption, UINT flags);
void clrErrReport(int error, const char* module, int line);

// Joins a folder and a file name with one backslash between them (none for an empty folder).
std::string clrJoinPath(const std::string& folder, const char* name);
// The host path of a stored Windows-style path.
std::string clrNativePath(const char* path);
// Whether a stored Windows-style path names an existing regular file.
bool clrIsFile(const char* path);

// The engine in place and the profile slot table shared by the engine and profile files.
const CmsEngineEntries& clrEngine();
BOOL clrSlotTableAllocated();
void clrSetSlotHandle(int slot, DWORD handle);
void clrFreeSlotTable();
// Sets the profile flags and kind back to "not yet read" (at every engine start).
void clrResetProfileFlags();
