#include "platform/system/atom.h"

#include "platform/system/codepage.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr ATOM kFirstAtom = 0xC000;
constexpr size_t kMaxName = 255;

struct AtomTable {
    std::vector<std::string> names; // atom kFirstAtom + i
};

AtomTable& atomTable()
{
    static AtomTable table;
    return table;
}

ATOM findAtom(LPCSTR name)
{
    const AtomTable& table = atomTable();
    for (size_t i = 0; i < table.names.size(); ++i)
        if (lstrcmpi(table.names[i].c_str(), name) == 0)
            return static_cast<ATOM>(kFirstAtom + i);
    return 0;
}

bool validName(LPCSTR name)
{
    return name && name[0] && std::strlen(name) <= kMaxName;
}

} // namespace

ATOM GlobalAddAtom(LPCSTR name)
{
    if (!validName(name))
        return 0;
    if (const ATOM found = findAtom(name))
        return found;
    AtomTable& table = atomTable();
    if (table.names.size() >= 0x10000u - kFirstAtom)
        return 0;
    table.names.emplace_back(name);
    return static_cast<ATOM>(kFirstAtom + table.names.size() - 1);
}

ATOM GlobalFindAtom(LPCSTR name)
{
    return validName(name) ? findAtom(name) : 0;
}

UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size)
{
    const AtomTable& table = atomTable();
    if (!buffer || size <= 0 || atom < kFirstAtom || static_cast<size_t>(atom - kFirstAtom) >= table.names.size())
        return 0;
    const std::string& name = table.names[atom - kFirstAtom];
    const size_t count = name.size() < static_cast<size_t>(size - 1) ? name.size() : static_cast<size_t>(size - 1);
    std::memcpy(buffer, name.data(), count);
    buffer[count] = '\0';
    return static_cast<UINT>(count);
}
