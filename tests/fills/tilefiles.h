// Tile image files of the tests: a plain 24-bit bitmap file of one colour, the filter manager
// reading the program directory's filters, and a tile list of the test's own.
#pragma once

#include "filters/fltmanager.h"
#include "platform/system/paths.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace tilefiles {

inline void put32(std::vector<unsigned char>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// A bottom-up 24-bit BMP of width x height pixels of the colour (0xRRGGBB).
inline std::vector<unsigned char> Bmp(int width, int height, uint32_t rgb)
{
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    const uint32_t bits = rowBytes * static_cast<uint32_t>(height);
    std::vector<unsigned char> out = {'B', 'M'};
    put32(out, 54 + bits);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    out.insert(out.end(), {1, 0, 24, 0});
    put32(out, 0);
    put32(out, bits);
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            out.insert(out.end(), {static_cast<unsigned char>(rgb), static_cast<unsigned char>(rgb >> 8),
                                   static_cast<unsigned char>(rgb >> 16)});
        out.resize(out.size() + rowBytes - static_cast<uint32_t>(width) * 3, 0);
    }
    return out;
}

inline void Write(const std::string& hostPath, const std::vector<unsigned char>& bytes)
{
    std::ofstream(hostPath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The filter manager reads the program directory's configuration and filters while it lives.
// The program directory gets a drive of its own, since the tests' drive C: is a folder of theirs.
class ProgramFilters {
public:
    ProgramFilters() : m_savedRoot(platform::PathDriveRoot(kDrive))
    {
        // A manager another test left running reads other folders.
        FltMgrShutdown();
        platform::PathSetDriveRoot(kDrive, VISTELLE_BIN_DIR);
        FltMgrSetFolders("P:\\config\\", "P:\\modules\\");
    }
    ~ProgramFilters()
    {
        FltMgrShutdown();
        FltMgrSetFolders("", "");
        platform::PathSetDriveRoot(kDrive, m_savedRoot);
    }
    ProgramFilters(const ProgramFilters&) = delete;
    ProgramFilters& operator=(const ProgramFilters&) = delete;

private:
    static constexpr char kDrive = 'P';
    std::string m_savedRoot;
};

} // namespace tilefiles
