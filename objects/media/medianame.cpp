#include "objects/media/medianame.h"

#include "foundation/res.h"
#include "platform/media/mci.h"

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

BOOL MciIsMediaFileName(LPCSTR lpszName)
{
    if (!lpszName)
        return FALSE;
    CString name = lpszName;
    name.MakeLower();
    // The filter's patterns follow its description: "*.wav;*.avi;...;*.mid|".
    CString filter = ResLoadString(kIdsMediaFilter);
    filter.MakeLower();
    const int nPatterns = filter.Find('|');
    const CString patterns = nPatterns >= 0 ? filter.Mid(nPatterns + 1) : CString();
    int nStart = 0;
    while (nStart < patterns.GetLength()) {
        int nEnd = nStart;
        while (nEnd < patterns.GetLength() && patterns[nEnd] != ';' && patterns[nEnd] != '|')
            ++nEnd;
        CString pattern = patterns.Mid(nStart, nEnd - nStart);
        if (pattern.Left(1) == "*")
            pattern = pattern.Mid(1);
        if (pattern.GetLength() > 1 && name.GetLength() > pattern.GetLength() &&
            name.Right(pattern.GetLength()) == pattern)
            return TRUE;
        nStart = nEnd + 1;
    }
    return FALSE;
}

CString MciWhyNotPlayable(const CString& path)
{
    MCI_OPEN_PARMS open{};
    open.lpstrElementName = path;
    const MCIERROR error = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open));
    if (error == 0) {
        mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, 0);
        return CString();
    }
    char text[256] = {};
    mciGetErrorString(error, text, sizeof text);
    return text;
}

void MciResetFileNames()
{
    mediaNames().clear();
}
