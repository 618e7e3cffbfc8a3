// The user's configuration folder. The shared configuration files ship in the program
// directory's "config" folder, but the program writes into them as it runs (the temporary
// folders and their clean-up mark, printer settings, the user's palette and paint area). Each
// user therefore works on a copy in the per-user folder: the installed files are only read, as
// the seed of a user's first run and of files a later version adds.
#pragma once

#include <string>

// Copies each file of the installed configuration folder (a host path) that the user's folder
// "<per-user folder>/config" lacks; the folder entries of [Config] in "orvexapp.ini", written
// relative to the installed folder, are written into the copy as full paths so that they still
// name the program directory. Returns the user's folder as a program path (the form
// CfgSeedConfigDir takes), or an empty string when there is no per-user folder or a file could
// not be copied (the caller then uses the installed folder).
std::string AppPrepareUserConfig(const std::string& installedHostFolder);
