// The user's configuration folder. The shared configuration files ship in the program
// directory's "config" folder, but the program writes into them as it runs (the temporary
// folders and their clean-up mark, printer settings, the user's palette and paint area). Each
// user therefore works on a copy in the per-user folder: the installed files are only read, as
// the seed of a user's first run and of files a later version adds. The same holds for the
// custom folder, where the user's own files live (arrowheads, patterns, textures, palettes,
// dictionaries): the program writes them as the user edits, so each user has a copy of the
// installed one.
#pragma once

#include <string>

// Copies each file of the installed configuration folder (a host path) that the user's folder
// "<per-user folder>/config" lacks; the folder entries of [Config] in "orvexapp.ini", written
// relative to the installed folder, are written into the copy as full paths so that they still
// name the program directory. The installed custom folder ([Config] CustomDir of the installed
// file) is copied likewise into "<per-user folder>/custom", and the copy's [Config] entries that
// lie in the installed custom folder are made to name the same places in the user's, whether the
// copy is new or an earlier one. Returns the user's folder as a program path (the form
// CfgSeedConfigDir takes), or an empty string when there is no per-user folder or a file could
// not be copied (the caller then uses the installed folder).
std::string AppPrepareUserConfig(const std::string& installedHostFolder);
