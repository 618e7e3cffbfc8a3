// The tile list: paths, entries and keeping the list in step with the tile files.
#include "fills/tiles.h"

#include "foundation/cfg.h"
#include "platform/system/files.h"
#include "platform/system/profile.h"

#include <string>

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

BOOL tileWriteInt(LPCSTR key, int value)
{
    return WritePrivateProfileString(kTileSection, key, std::to_string(value).c_str(), tileReadyPaths().ini.c_str());
}

// The raw entry of key index; empty when missing. A value that fills the buffer is taken as
// cut and refused, so a shortened name never stands for another file.
std::string tileReadEntry(int index)
{
    char value[MAX_PATH + 1] = {};
    DWORD length = GetPrivateProfileString(kTileSection, std::to_string(index).c_str(), "", value, sizeof value,
                                           tileReadyPaths().ini.c_str());
    return length >= MAX_PATH ? std::string() : std::string(value, length);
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
    std::string entry = tileReadEntry(index);
    if (entry.empty())
        return 0;
    std::string path = entry.size() > 1 && entry[1] == ':' ? entry : tileReadyPaths().folder + entry;
    if (path.size() >= MAX_PATH)
        return 0;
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
    int count = TileGetCount();
    if (index < 0 || index >= count)
        return FALSE;
    int defaultTile = tileReadInt(kTileDefaultKey);
    if (defaultTile != 0 && defaultTile >= index &&
        !tileWriteInt(kTileDefaultKey, defaultTile == index ? 0 : defaultTile - 1))
        return FALSE;
    LPCSTR ini = tileReadyPaths().ini.c_str();
    for (int key = index + 1; key < count; ++key) {
        if (!WritePrivateProfileString(kTileSection, std::to_string(key - 1).c_str(), tileReadEntry(key).c_str(), ini))
            return FALSE;
    }
    return WritePrivateProfileString(kTileSection, std::to_string(count - 1).c_str(), nullptr, ini) &&
           tileWriteInt(kTileCountKey, count - 1);
}

int TileValidateList()
{
    char name[MAX_PATH];
    for (int index = TileGetCount() - 1; index >= 0; --index) {
        if (TileGetFileName(name, index) == 0 || !tileFileExists(name))
            TileRemoveEntry(index);
    }
    return TileGetCount();
}
