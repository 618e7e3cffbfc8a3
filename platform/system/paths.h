// Translation between the program's Windows-style paths and host paths.
//
// The program names files as "C:\DIR\FILE.EXT", "..\data\x.dat" or "\dir\file" in code page
// 1252. The host file system has no drive letters, uses '/' and is case-sensitive. A drive
// letter maps to a host folder (its root); C: is "/" unless configured. Each drive's root can be
// set through the environment variable VISTELLE_DRIVE_<letter> (e.g. VISTELLE_DRIVE_C=/srv/app)
// or PathSetDriveRoot. Relative paths are taken against the process's current directory.
#pragma once

#include <string>

namespace platform {

// Whether a character separates the components of a Windows-style path ('\' or '/').
inline bool PathIsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Translates a Windows-style path (code page 1252) to a host path (UTF-8):
// - '\' and '/' both separate components; "." and ".." are resolved by text, as the platform
//   does, and ".." stops at the drive's root;
// - "X:\..." starts at drive X's root, "\..." at the root of the current directory's drive,
//   "X:rest" and "rest" at the current directory (or drive X's root when the current directory
//   is not on drive X);
// - every component that exists is matched case-insensitively against the real names of its
//   folder (an exact match wins; among case variants the first in byte order), so
//   "C:\APP\ORVEXAPP.INI" finds "/app/orvexApp.ini"; the first component that does not exist
//   and everything after it is kept as written.
// Returns an empty string for a null or empty path, a UNC path or a drive with no root.
std::string PathToHost(const char* windowsPath);

// The reverse: an absolute "X:\..." path (code page 1252) for a host path (UTF-8, relative ones
// against the current directory). The drive is the one whose root holds the path (the longest
// root wins). Characters that code page 1252 lacks become '?'. Returns an empty string when no
// drive's root holds the path.
std::string PathFromHost(const std::string& hostPath);

// The path as the user knows it from the host system, for texts the user reads (dialogs, lists,
// messages): an absolute "X:\..." path becomes its host path ("C:\tmp\x.vst" shows as
// "/tmp/x.vst"), in code page 1252. Any other text, or a drive without a root, comes back as
// it is. The program keeps working with its own form; this is for showing only.
std::string PathForUser(const std::string& programPath);

// Sets the host folder of a drive letter ('A'..'Z', either case); an empty root removes the
// drive. Overrides the environment. Returns false for a bad letter.
bool PathSetDriveRoot(char drive, const std::string& hostRoot);

// The host folder of a drive letter, or an empty string when the drive has none.
std::string PathDriveRoot(char drive);

// The drive letter ('A'..'Z') of the current directory, or 0 when no drive holds it.
char PathCurrentDrive();

} // namespace platform
