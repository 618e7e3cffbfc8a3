// The shared configuration: installation-wide settings shared with the maker's other programs.
//
// The registry value HKEY_LOCAL_MACHINE\SOFTWARE\Orvex\Tessaline\6.0 "ConfigDir" names the
// configuration folder, which holds "orvexapp.ini" ([Config], [Debug], [TempPaths]),
// "zurireri.ini" (the print engine's, read through its path) and "orvexfnt.ini"
// ([PSResidentFonts]). Paths in the files are Windows style and written relative to the file's
// folder (".\" or "..\"); the getters resolve them. Path getters upper-case what they return.
//
// Every configuration call (except CfgGet3DLook, which is silent) first locates the files,
// showing a warning box while they cannot be found; once found they stay found. Values and the
// six named directories are read on first use and cached for the process. Not locked:
// user-interface thread only.
#pragma once

#include "platform/system/types.h"

// ---------------------------------------------------------------------------------------------
// First run

// Seeds the registry store on the first run: when "ConfigDir" is missing or empty, sets it to
// configFolder (a Windows-style folder), or, when that is null, to the "config" folder beside
// the program (GetModuleFileName), named as a Windows-style path (platform::PathFromHost). An
// existing value is left alone, except that a value naming that installed "config" folder gives
// way to a configFolder given. Returns 1 when the value exists afterwards, else 0. The
// application calls this before the first configuration call.
int CfgSeedConfigDir(LPCSTR configFolder);

// ---------------------------------------------------------------------------------------------
// Locating the files

// Reads "ConfigDir" and checks that "orvexapp.ini" is there. warn: 1 shows a task-modal warning
// (strings 20648 and 20776 for a missing value, 20775 for a missing file). Returns 1 when
// located (for the rest of the process), else 0.
int CfgLocateConfigFiles(int warn);
// output = directory (a backslash added when missing) + name, cut to length - 1 characters and
// upper-cased.
void CfgBuildFilePath(LPCSTR directory, LPCSTR name, LPSTR output, int length);

// Copies the path (cut to length - 1 characters), upper-cases it and returns its length.
int CfgGetAppIniPath(LPSTR buffer, int length);
int CfgGetPrnIniPath(LPSTR buffer, int length);
int CfgGetFntIniPath(LPSTR buffer, int length);
// The configuration folder, ending in a backslash; "" while not located.
int CfgGetConfigDir(LPSTR buffer, int length);

// ---------------------------------------------------------------------------------------------
// Values of [Config] and [Debug] in orvexapp.ini

// Read on first call and cached; the argument is ignored. UseClippingForFills is a set of bits
// (1 screens and other devices, 2 printers, 4 enhanced metafiles; default 3); the others are
// booleans (any non-zero value gives 1): BigPalette (0), FontRasterizer (1), TTFOptimization (1).
int CfgGetUseClippingForFills(int ignored);
int CfgGetBigPalette(int ignored);
int CfgGetFontRasterizer(int ignored);
int CfgGetTTFOptimization(int ignored);
// [Debug] 3DLook (default 1, also when not located), 0 on a screen of fewer than 16 colours.
int CfgGet3DLook(int ignored);
// Read on every call, default 1.
int CfgGetCPUForBitmapDisplayStretch();
int CfgGetCPUForBitmapDisplayShrink();
// Writes the value as decimal text; the cached value is not changed (the next process sees it).
// Returns the write's success.
BOOL CfgSetUseClippingForFills(int value);

// ---------------------------------------------------------------------------------------------
// Directories of [Config]: resolved, ending in a backslash, upper case; default the
// configuration folder. Each copies at most length - 1 characters and returns the count.

int CfgGetCustomDir(LPSTR buffer, int length);
int CfgGetDataDir(LPSTR buffer, int length);
int CfgGetTessalineDir(LPSTR buffer, int length);
int CfgGetProgramsDir(LPSTR buffer, int length);
int CfgGetFontsDir(LPSTR buffer, int length);
int CfgGetFiltersDir(LPSTR buffer, int length);
// [Config] name + "Dir" (e.g. "Vistelle" reads VistelleDir), resolved, not cached and not
// upper-cased; a backslash is appended to a non-empty result. Returns its length.
int CfgGetNamedDir(LPSTR buffer, int length, LPCSTR name);

// ---------------------------------------------------------------------------------------------
// The companion program

// The programs directory + "Marquell.exe", cut to the buffer. Returns the length.
int CfgGetMarquellPath(LPSTR buffer, int length);
// Starts Marquell.exe with the argument "/NoWelcomeScreen" (an argument vector, no shell).
// Returns 1 when it started, else 0.
int CfgLaunchMarquell();

// ---------------------------------------------------------------------------------------------
// Settings kept in a caller's profile file ([Config])

// UserPalette, resolved against the profile's folder (default: the custom directory +
// "orvextsl.cpl"), upper case. Returns its length, 0 when it does not fit.
int CfgGetUserPalette(LPSTR buffer, int length, LPCSTR profileFile);
// Writes UserPalette relative to the profile's folder where possible. Returns the success.
BOOL CfgSetUserPalette(LPCSTR path, LPCSTR profileFile);
// PaintArea ("pntarea.bmp") / RollupPaintArea ("pnt_roll.bmp"), upper case; returns the length.
int CfgGetPaintArea(LPSTR buffer, int size, LPCSTR profileFile);
int CfgGetRollupPaintArea(LPSTR buffer, int size, LPCSTR profileFile);
BOOL CfgSetPaintArea(LPCSTR fileName, LPCSTR profileFile);

// ---------------------------------------------------------------------------------------------
// orvexfnt.ini and [TempPaths]

// The [PSResidentFonts] value of a font ("" when absent). Returns its length.
int CfgGetPSResidentFont(LPCSTR fontName, LPSTR buffer, int size);
// [TempPaths] key of the index in decimal ("" when absent). Returns its length.
int CfgGetTempPath(int index, LPSTR buffer, int size);
// Writes the key; a null text deletes it. Returns the success.
BOOL CfgSetTempPath(int index, LPCSTR text);
// [TempPaths] Cleanup: 1 after a clean end of the last instance, 0 while one runs (default 0).
int CfgGetTempCleanup();
BOOL CfgSetTempCleanup(int value);
