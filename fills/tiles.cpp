// The tile list: paths, entries and keeping the list in step with the tile files.
#include "fills/tiles.h"

#include "foundation/cfg.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/system/profile.h"

#include <string>
#include <vector>

namespace {

constexpr LPCSTR kTileSection = "Tiles";
constexpr LPCSTR kTileCountKey = "nTiles";
constexpr LPCSTR kTileDefaultKey = "defaultTile";

struct TilePaths {
    std::string folder;
    std::string ini;
    std::string filterIni;
};

TilePaths& tilePaths()
{
    static TilePaths s_paths;
    return s_paths;
}

// The paths, built on first use.
const TilePaths& tileReadyPaths()
{
    if (tilePaths().ini.empty())
        TileInitPaths();
    return tilePaths();
}

int tileReadInt(LPCSTR key)
{
    const std::string& ini = tileReadyPaths().ini;
    return ini.empty() ? 0 : static_cast<int>(GetPrivateProfileInt(kTileSection, key, 0, ini.c_str()));
}

// The entry of key index as written; empty when missing.
std::string tileReadEntry(int index)
{
    char value[4096] = {};
    DWORD length = GetPrivateProfileString(kTileSection, std::to_string(index).c_str(), "", value, sizeof value,
                                           tileReadyPaths().ini.c_str());
    return std::string(value, length);
}

// The full path of an entry: absolute names as they are, others in the tiles folder. Empty
// for an empty entry or a path that does not fit MAX_PATH, so a shortened name never stands
// for another file.
std::string tileFullPath(const std::string& entry)
{
    if (entry.empty())
        return std::string();
    std::string path = entry.size() > 1 && entry[1] == ':' ? entry : tileReadyPaths().folder + entry;
    return path.size() < MAX_PATH ? path : std::string();
}

// The list in memory, so that a change rewrites the file once.
struct TileList {
    std::vector<std::string> entries;
    int defaultTile;
};

TileList tileReadList()
{
    TileList list;
    int count = TileGetCount();
    for (int index = 0; index < count; ++index)
        list.entries.push_back(tileReadEntry(index));
    list.defaultTile = tileReadInt(kTileDefaultKey);
    return list;
}

// The default tile follows its entry and goes back to 0 when its own entry goes.
void tileRemoveFromList(TileList& list, int index)
{
    if (list.defaultTile != 0 && list.defaultTile >= index)
        list.defaultTile = list.defaultTile == index ? 0 : list.defaultTile - 1;
    list.entries.erase(list.entries.begin() + index);
}

// Replaces the section with the list in one write.
BOOL tileWriteList(const TileList& list)
{
    if (tileReadyPaths().ini.empty())
        return FALSE;
    std::string section = std::string(kTileCountKey) + "=" + std::to_string(list.entries.size()) + '\0';
    for (size_t index = 0; index < list.entries.size(); ++index)
        section += std::to_string(index) + "=" + list.entries[index] + '\0';
    section += std::string(kTileDefaultKey) + "=" + std::to_string(list.defaultTile) + '\0';
    section += '\0';
    return WritePrivateProfileSection(kTileSection, section.data(), tileReadyPaths().ini.c_str());
}

bool tileFileExists(const std::string& path)
{
    DWORD attributes = GetFileAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

int TileInitPaths()
{
    char custom[MAX_PATH] = {};
    char drawing[MAX_PATH] = {};
    if (CfgGetCustomDir(custom, sizeof custom) <= 0 || CfgGetTessalineDir(drawing, sizeof drawing) <= 0)
        return 0;
    TilePaths& paths = tilePaths();
    paths.folder = std::string(custom) + "tiles\\";
    paths.ini = paths.folder + "tiles.ini";
    paths.filterIni = std::string(drawing) + "OrvexTsl.ini";
    return 1;
}

const std::string& TileFolder()
{
    return tilePaths().folder;
}

const std::string& TileIniPath()
{
    return tilePaths().ini;
}

const std::string& TileFilterIniPath()
{
    return tilePaths().filterIni;
}

int TileGetCount()
{
    int count = tileReadInt(kTileCountKey);
    return count < 0 ? 0 : count > kTileMaxCount ? kTileMaxCount : count;
}

int TileGetFileName(LPSTR name, int index)
{
    if (!name)
        return 0;
    name[0] = '\0';
    if (index < 0 || index >= TileGetCount())
        return 0;
    std::string path = tileFullPath(tileReadEntry(index));
    path.copy(name, path.size());
    name[path.size()] = '\0';
    return static_cast<int>(path.size());
}

int TileGetDefault()
{
    int index = tileReadInt(kTileDefaultKey);
    return index >= 0 && index < TileGetCount() ? index : -1;
}

BOOL TileRemoveEntry(int index)
{
    TileList list = tileReadList();
    if (index < 0 || index >= static_cast<int>(list.entries.size()))
        return FALSE;
    tileRemoveFromList(list, index);
    return tileWriteList(list);
}

int TileValidateList()
{
    TileList list = tileReadList();
    size_t before = list.entries.size();
    for (int index = static_cast<int>(before) - 1; index >= 0; --index) {
        std::string path = tileFullPath(list.entries[static_cast<size_t>(index)]);
        if (path.empty() || !tileFileExists(path))
            tileRemoveFromList(list, index);
    }
    if (list.entries.size() != before)
        tileWriteList(list);
    return TileGetCount();
}

int TileAddEntry(LPCSTR fileName)
{
    if (!fileName || !*fileName)
        return -1;
    TileList list = tileReadList();
    if (static_cast<int>(list.entries.size()) >= kTileMaxCount)
        return -1;
    // A file of the tiles folder itself is listed by its name, so the folder may move.
    std::string entry = fileName;
    const std::string& folder = tileReadyPaths().folder;
    const size_t nameStart = entry.find_last_of('\\') + 1;
    if (!folder.empty() && nameStart == folder.size() && lstrcmpi(entry.substr(0, nameStart).c_str(), folder.c_str()) == 0)
        entry = entry.substr(nameStart);
    list.entries.push_back(entry);
    return tileWriteList(list) ? static_cast<int>(list.entries.size()) - 1 : -1;
}

BOOL TileSetDefault(int index)
{
    TileList list = tileReadList();
    if (index < 0 || index >= static_cast<int>(list.entries.size()))
        return FALSE;
    list.defaultTile = index;
    return tileWriteList(list);
}
