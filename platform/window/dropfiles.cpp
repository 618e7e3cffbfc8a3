// Lists of dropped files: reading a list from any program and making one for a drop.
#include "platform/window/dropfiles.h"

#include "platform/system/codepage.h"
#include "platform/system/globalmem.h"
#include "platform/window/display.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// The names of a list, read inside the block only.
std::vector<std::string> readNames(HDROP hDrop)
{
    std::vector<std::string> names;
    const size_t size = hDrop ? GlobalSize(hDrop) : 0;
    if (size < sizeof(DROPFILES))
        return names;
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(hDrop));
    if (!bytes)
        return names;
    DROPFILES header;
    std::memcpy(&header, bytes, sizeof(header));
    size_t at = header.pFiles;
    if (at < sizeof(DROPFILES))
        at = size; // the names cannot overlap the header
    while (at < size) {
        if (header.fWide) {
            std::u16string name;
            bool ended = false;
            for (; at + 1 < size; at += 2) {
                const char16_t unit = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
                if (unit == 0) {
                    ended = true;
                    at += 2;
                    break;
                }
                name += unit;
            }
            if (!ended || name.empty())
                break;
            const int length = static_cast<int>(name.size());
            std::string ansi(static_cast<size_t>(length) * 2, '\0');
            const int written = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(name.data()), length,
                                                    ansi.data(), static_cast<int>(ansi.size()), nullptr, nullptr);
            ansi.resize(static_cast<size_t>(written > 0 ? written : 0));
            names.push_back(ansi);
        } else {
            const auto* start = reinterpret_cast<const char*>(bytes + at);
            const size_t length = strnlen(start, size - at);
            if (length == 0 || length == size - at)
                break;
            names.emplace_back(start, length);
            at += length + 1;
        }
    }
    GlobalUnlock(hDrop);
    return names;
}

} // namespace

HGLOBAL DropFilesCreate(const std::vector<std::string>& names, POINT pt)
{
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& name : names)
        size += name.size() + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* bytes = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    if (!bytes) {
        if (block)
            GlobalFree(block);
        return nullptr;
    }
    DROPFILES header = {};
    header.pFiles = sizeof(DROPFILES);
    header.pt = pt;
    std::memcpy(bytes, &header, sizeof(header));
    size_t at = sizeof(DROPFILES);
    for (const std::string& name : names) {
        std::memcpy(bytes + at, name.c_str(), name.size() + 1);
        at += name.size() + 1;
    }
    GlobalUnlock(block);
    return block;
}

std::vector<std::string> DropFilesNames(HDROP hDrop)
{
    return readNames(hDrop);
}

} // namespace platform

UINT DragQueryFile(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch)
{
    const std::vector<std::string> names = platform::readNames(hDrop);
    if (iFile == 0xFFFFFFFFu)
        return static_cast<UINT>(names.size());
    if (iFile >= names.size())
        return 0;
    const std::string& name = names[iFile];
    if (lpszFile && cch > 0) {
        const size_t copied = std::min<size_t>(name.size(), cch - 1);
        std::memcpy(lpszFile, name.data(), copied);
        lpszFile[copied] = '\0';
    }
    return static_cast<UINT>(name.size());
}

BOOL DragQueryPoint(HDROP hDrop, LPPOINT lppt)
{
    if (lppt)
        *lppt = POINT{0, 0};
    if (!hDrop || GlobalSize(hDrop) < sizeof(DROPFILES))
        return FALSE;
    const void* bytes = GlobalLock(hDrop);
    if (!bytes)
        return FALSE;
    DROPFILES header;
    std::memcpy(&header, bytes, sizeof(header));
    GlobalUnlock(hDrop);
    if (lppt)
        *lppt = header.pt;
    return header.fNC ? FALSE : TRUE;
}

void DragFinish(HDROP hDrop)
{
    if (hDrop)
        GlobalFree(hDrop);
}

namespace platform {

void WinInjectFileDrop(const std::vector<std::string>& names, int x, int y)
{
    HWND target = WindowFromPoint(POINT{x, y});
    if (!target || names.empty())
        return;
    POINT client{x, y};
    ScreenToClient(target, &client);
    HGLOBAL drop = DropFilesCreate(names, client);
    if (drop && !PostMessage(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0))
        DragFinish(drop);
}

} // namespace platform
