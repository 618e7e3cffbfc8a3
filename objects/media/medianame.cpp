#include "objects/media/medianame.h"

#include <vector>

namespace {

std::vector<CString>& mediaNames()
{
    static std::vector<CString> s_names;
    return s_names;
}

// The first entry naming the lower-cased name, whole or by its bare file name.
std::vector<CString>::iterator findName(const CString& name)
{
    std::vector<CString>& names = mediaNames();
    const CString bare = MciBareFileName(name);
    for (auto it = names.begin(); it != names.end(); ++it)
        if (*it == name || *it == bare)
            return it;
    return names.end();
}

} // namespace

CString MciBareFileName(const CString& path)
{
    int cut = -1;
    for (int i = 0; i < path.GetLength(); ++i)
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':')
            cut = i;
    return path.Mid(cut + 1);
}

BOOL MciIsNewFileName(CString& name)
{
    name.MakeLower();
    return findName(name) == mediaNames().end();
}

BOOL MciAddFileName(const CString& name)
{
    CString lower = name;
    if (!MciIsNewFileName(lower))
        return FALSE;
    mediaNames().push_back(lower);
    return TRUE;
}

BOOL MciRemoveFileName(CString& name)
{
    name.MakeLower();
    auto it = findName(name);
    if (it == mediaNames().end())
        return FALSE;
    mediaNames().erase(it);
    return TRUE;
}

void MciResetFileNames()
{
    mediaNames().clear();
}
