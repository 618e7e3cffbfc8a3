// Texture libraries written: the user's saved textures, their lists and the list of libraries.
// Every profile write replaces its file through a temporary file, so a failed write leaves the
// file as it was.
#include "fills/texture.h"

#include "fills/texture_internal.h"
#include "platform/system/profile.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

constexpr const char* kHeader = "Header";
constexpr const char* kLastUsedKey = "LastUsedName";

std::string listKey(char letter, size_t n)
{
    return std::string(1, letter) + std::to_string(n);
}

// A list value: a blank and the name in double quotes.
std::string quoted(const std::string& name)
{
    return " \"" + name + "\"";
}

bool write(const std::string& section, const char* keyName, const std::string& value, const std::string& file)
{
    return WritePrivateProfileString(section.c_str(), keyName, value.c_str(), file.c_str()) != FALSE;
}

bool lessIgnoringCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) < std::tolower(y);
    });
}

std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::stable_sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

// The name after the one at index in the list, or the one before it when it is the last; empty
// when the list has no other.
std::string neighbour(const std::vector<std::string>& names, size_t index)
{
    if (index + 1 < names.size())
        return names[index + 1];
    return index > 0 ? names[index - 1] : std::string();
}

// Whether the section's last used name is the name.
bool lastUsedIs(const std::string& section, const std::string& file, const std::string& name)
{
    std::string value;
    if (!TxrReadValue(section, kLastUsedKey, file, &value))
        return false;
    size_t position = 0;
    std::string item;
    TxrNextToken(value.c_str(), &position, &item);
    return item == name;
}

} // namespace

BOOL TxrWriteNameList(const char* section, const char* file, char letter, const std::vector<std::string>& names)
{
    if (!section || !file)
        return FALSE;
    for (size_t n = 0; n < names.size(); ++n)
        if (!write(section, listKey(letter, n).c_str(), quoted(names[n]), file))
            return FALSE;
    // The keys beyond the list go.
    for (size_t n = names.size(); n < static_cast<size_t>(kTxrMaxListed); ++n) {
        std::string value;
        if (!TxrReadValue(section, listKey(letter, n), file, &value))
            break;
        if (!WritePrivateProfileString(section, listKey(letter, n).c_str(), nullptr, file))
            return FALSE;
    }
    return TRUE;
}

BOOL TxrAddLibrary(const char* library, const char* texture)
{
    const TxrState& s = TxrModuleState();
    std::vector<std::string> libraries = TxrLibraryNames();
    if (!library || !*library || std::find(libraries.begin(), libraries.end(), library) != libraries.end())
        return FALSE;
    return write(kHeader, listKey('L', libraries.size()).c_str(), quoted(library), s.stylesFile) &&
           write(library, kLastUsedKey, quoted(texture ? texture : ""), s.userFile);
}

BOOL TxrWriteTexture(const TextureRecord* record, const std::vector<std::string>& textures)
{
    const TxrState& s = TxrModuleState();
    if (!record || !record->library[0])
        return FALSE;
    const std::string section = std::string(record->library) + "." + record->texture;
    // A texture saved again is written anew.
    if (!WritePrivateProfileString(section.c_str(), nullptr, nullptr, s.userFile.c_str()) ||
        !write(section, "S", "'" + std::string(record->style) + "'", s.userFile))
        return FALSE;
    const int count = std::min<int>(record->paramCount, kTxrMaxParams);
    for (int n = 0; n < count; ++n)
        if (s.defs[n].defined && !write(section, listKey('P', static_cast<size_t>(n)).c_str(),
                                        TxrWriteValues(s.defs[n], record->params[n]), s.userFile))
            return FALSE;
    return TxrWriteNameList(record->library, s.userFile.c_str(), 'T', textures);
}

BOOL TxrDeleteTexture(const char* library, const char* texture)
{
    const TxrState& s = TxrModuleState();
    if (!library || !*library || !texture)
        return FALSE;
    std::vector<std::string> textures = sorted(TxrTextureNames(library));
    auto found = std::find(textures.begin(), textures.end(), texture);
    if (!WritePrivateProfileString((std::string(library) + "." + texture).c_str(), nullptr, nullptr,
                                   s.userFile.c_str()))
        return FALSE;
    if (found == textures.end())
        return TRUE;
    if (textures.size() > 1) {
        // A missing last used name, or this texture's, moves on to its neighbour.
        const size_t index = static_cast<size_t>(found - textures.begin());
        std::string value;
        if ((!TxrReadValue(library, kLastUsedKey, s.userFile, &value) || lastUsedIs(library, s.userFile, texture)) &&
            !write(library, kLastUsedKey, quoted(neighbour(textures, index)), s.userFile))
            return FALSE;
        textures.erase(found);
        return TxrWriteNameList(library, s.userFile.c_str(), 'T', textures);
    }
    // The library's only texture: the library goes with it.
    if (!WritePrivateProfileString(library, nullptr, nullptr, s.userFile.c_str()))
        return FALSE;
    std::vector<std::string> libraries = sorted(TxrLibraryNames());
    auto listed = std::find(libraries.begin(), libraries.end(), library);
    if (listed == libraries.end())
        return TRUE;
    const size_t index = static_cast<size_t>(listed - libraries.begin());
    std::string value;
    if ((!TxrReadValue(kHeader, kLastUsedKey, s.stylesFile, &value) || lastUsedIs(kHeader, s.stylesFile, library)) &&
        !write(kHeader, kLastUsedKey, quoted(neighbour(libraries, index)), s.stylesFile))
        return FALSE;
    libraries.erase(listed);
    return TxrWriteNameList(kHeader, s.stylesFile.c_str(), 'L', libraries);
}
