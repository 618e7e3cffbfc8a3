// The clipboard: ownership of the handles placed on it, delayed rendering by the owner, the
// text formats made from one another on request, and the exchange with the host's clipboard.
#include "platform/window/clipboard.h"

#include "platform/window/cliphost_internal.h"
#include "platform/window/clipshare_internal.h"

#include "platform/gdi/gdi.h"
#include "platform/system/codepage.h"
#include "platform/system/globalmem.h"
#include "platform/window/wnd_internal.h"
#include "platform/window/wndclass.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

struct ClipEntry {
    UINT format = 0;
    HANDLE data = nullptr; // null: promised by the owner
    bool made = false;     // a text format the clipboard made from another one
};

struct ClipboardState {
    bool open = false;
    HWND openWindow = nullptr;
    HWND owner = nullptr;
    std::vector<ClipEntry> entries; // in the order set; made text formats follow
    std::vector<UINT> rendering;    // formats whose WM_RENDERFORMAT is being answered
    BOOL (*deleteMetaFile)(HMETAFILE) = nullptr;
    BOOL (*deleteEnhMetaFile)(HENHMETAFILE) = nullptr;

    const ClipboardHost* host = nullptr;
    bool changed = false;      // emptied or given data since it was opened
    bool hostChanged = false;  // the host's contents may differ from hostSeen
    uint64_t hostSeen = ClipShareDigest(std::string()); // digest of the host contents last put or taken
    bool shareChanged = false; // changed since the shared store was last written
};

ClipboardState& clip()
{
    static ClipboardState s;
    return s;
}

constexpr UINT kTextFormats[] = {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT};

bool isTextFormat(UINT format)
{
    return std::find(std::begin(kTextFormats), std::end(kTextFormats), format) != std::end(kTextFormats);
}

ClipEntry* findEntryIn(std::vector<ClipEntry>& entries, UINT format)
{
    for (ClipEntry& e : entries)
        if (e.format == format)
            return &e;
    return nullptr;
}

ClipEntry* findEntry(UINT format)
{
    return findEntryIn(clip().entries, format);
}

void freeData(UINT format, HANDLE data)
{
    if (!data)
        return;
    ClipboardState& s = clip();
    switch (format) {
    case CF_BITMAP: DeleteObject(data); return;
    case CF_ENHMETAFILE:
        if (s.deleteEnhMetaFile)
            s.deleteEnhMetaFile(static_cast<HENHMETAFILE>(data));
        return;
    case CF_METAFILEPICT:
        if (GlobalSize(data) >= sizeof(METAFILEPICT) && s.deleteMetaFile) {
            if (auto* picture = static_cast<METAFILEPICT*>(GlobalLock(data))) {
                if (picture->hMF)
                    s.deleteMetaFile(picture->hMF);
                GlobalUnlock(data);
            }
        }
        GlobalFree(data);
        return;
    default:
        if (format >= CF_PRIVATEFIRST && format <= CF_PRIVATELAST)
            return;
        GlobalFree(data);
        return;
    }
}

void freeAll()
{
    std::vector<ClipEntry> entries;
    entries.swap(clip().entries);
    for (const ClipEntry& e : entries)
        freeData(e.format, e.data);
}

// Drops the text formats made from an earlier text: they no longer match.
void dropMadeText()
{
    auto& entries = clip().entries;
    for (const ClipEntry& e : entries)
        if (e.made)
            freeData(e.format, e.data);
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const ClipEntry& e) { return e.made; }),
                  entries.end());
}

// The first text format set by a program, from which the others are made.
const ClipEntry* textSource()
{
    for (const ClipEntry& e : clip().entries)
        if (!e.made && isTextFormat(e.format))
            return &e;
    return nullptr;
}

// The formats offered, in the order EnumClipboardFormats gives them.
std::vector<UINT> offered()
{
    std::vector<UINT> formats;
    for (const ClipEntry& e : clip().entries)
        if (!e.made)
            formats.push_back(e.format);
    if (textSource())
        for (UINT f : kTextFormats)
            if (std::find(formats.begin(), formats.end(), f) == formats.end())
                formats.push_back(f);
    return formats;
}

bool ownerIsWindow()
{
    return clip().owner && IsWindow(clip().owner);
}

// Asks the owner for promised data; the entry may be replaced meanwhile. An owner that asks
// for the format it is rendering gets nothing rather than a second request.
void render(UINT format)
{
    ClipboardState& s = clip();
    if (!ownerIsWindow() || std::find(s.rendering.begin(), s.rendering.end(), format) != s.rendering.end())
        return;
    s.rendering.push_back(format);
    SendMessage(s.owner, WM_RENDERFORMAT, format, 0);
    s.rendering.pop_back();
}

// The text of a block as UTF-16, read no further than the block's size (the text comes from
// any program and may lack its terminator).
std::u16string textOf(UINT format, HANDLE data)
{
    std::u16string text;
    size_t size = GlobalSize(data);
    const auto* bytes = static_cast<const char*>(GlobalLock(data));
    if (!bytes)
        return text;
    if (format == CF_UNICODETEXT) {
        size_t units = size / sizeof(WCHAR);
        text.resize(units);
        std::memcpy(text.data(), bytes, units * sizeof(WCHAR));
        text.resize(std::min(text.find(u'\0'), units));
    } else {
        int length = static_cast<int>(strnlen(bytes, size));
        UINT codePage = format == CF_OEMTEXT ? CP_OEMCP : CP_ACP;
        text.resize(static_cast<size_t>(length));
        if (length > 0)
            MultiByteToWideChar(codePage, 0, bytes, length, reinterpret_cast<LPWSTR>(text.data()), length);
    }
    GlobalUnlock(data);
    return text;
}

// A new block holding `text` in `format`, terminated; null when memory runs out.
HGLOBAL makeText(UINT format, const std::u16string& text)
{
    size_t bytes = format == CF_UNICODETEXT ? (text.size() + 1) * sizeof(WCHAR) : text.size() + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* out = static_cast<char*>(GlobalLock(block));
    if (!out)
        return block;
    if (format == CF_UNICODETEXT) {
        std::memcpy(out, text.data(), text.size() * sizeof(WCHAR));
    } else if (!text.empty()) {
        UINT codePage = format == CF_OEMTEXT ? CP_OEMCP : CP_ACP;
        WideCharToMultiByte(codePage, 0, reinterpret_cast<LPCWSTR>(text.data()), static_cast<int>(text.size()), out,
                            static_cast<int>(text.size()), nullptr, nullptr);
    }
    GlobalUnlock(block);
    return block;
}

// Makes a missing text format from the first text format set; null when there is none.
HANDLE madeText(UINT format)
{
    const ClipEntry* source = textSource();
    if (!source)
        return nullptr;
    UINT sourceFormat = source->format;
    if (!source->data) {
        render(sourceFormat);
        // The owner may have rendered the asked format as well.
        if (const ClipEntry* target = findEntry(format))
            return target->data;
        source = findEntry(sourceFormat);
        if (!source || !source->data)
            return nullptr;
    }
    HGLOBAL block = makeText(format, textOf(sourceFormat, source->data));
    if (block)
        clip().entries.push_back(ClipEntry{format, block, true});
    return block;
}

// A digest of the host's contents, to know the host's copy of what was put there.
uint64_t hostDigest(const std::vector<HostClip>& clips)
{
    std::string all;
    for (const HostClip& c : clips) {
        all += c.type;
        all += '\0';
        all += std::to_string(c.bytes.size());
        all += '\0';
        all += c.bytes;
    }
    return ClipShareDigest(all);
}

// The host's text as code page 1252 text with "\r\n" line ends, terminated; null when memory
// runs out.
HGLOBAL ansiTextBlock(const std::string& utf8)
{
    std::string text;
    for (char c : Utf8ToAnsi(utf8)) {
        if (c == '\n' && (text.empty() || text.back() != '\r'))
            text += '\r';
        text += c;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    if (!bytes) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
}

// Takes the host's contents when another program changed them since the clipboard last looked.
// Forms that do not read are left out; when none reads, the clipboard keeps what it had.
void importFromHost()
{
    ClipboardState& s = clip();
    if (!s.host || !s.hostChanged || s.open)
        return;
    s.hostChanged = false;
    std::vector<HostClip> clips;
    if (!s.host->take(&clips) || hostDigest(clips) == s.hostSeen)
        return;
    s.hostSeen = hostDigest(clips);
    std::vector<ClipEntry> entries;
    for (const HostClip& c : clips) {
        UINT format = CF_TEXT;
        HANDLE data = nullptr;
        if (c.type == kHostTypeText)
            data = ansiTextBlock(c.bytes);
        else
            ClipHostFormat(c, &format, &data);
        if (!data)
            continue;
        // The host's first form of a format wins: it is the one it prefers.
        if (findEntryIn(entries, format))
            freeData(format, data);
        else
            entries.push_back(ClipEntry{format, data, false});
    }
    if (entries.empty())
        return;
    if (ownerIsWindow())
        SendMessage(s.owner, WM_DESTROYCLIPBOARD, 0, 0);
    freeAll();
    s.owner = nullptr;
    s.entries = std::move(entries);
}

// Renders what the owner promised, as other programs cannot ask this one for it later.
void renderPromised()
{
    std::vector<UINT> promised;
    for (const ClipEntry& e : clip().entries)
        if (!e.data && !e.made)
            promised.push_back(e.format);
    for (UINT format : promised)
        render(format);
}

// The first text set, as UTF-8 with "\n" line ends (the program's text ends a line with "\r\n",
// or with "\r" alone between paragraphs).
std::string hostText(const ClipEntry& source)
{
    std::u16string text = textOf(source.format, source.data);
    auto* wide = reinterpret_cast<LPCWSTR>(text.data());
    int length = static_cast<int>(text.size());
    std::string utf8(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr)), '\0');
    if (!utf8.empty())
        WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
    std::string lines;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '\r')
            lines += utf8[i];
        else if (i + 1 == utf8.size() || utf8[i + 1] != '\n')
            lines += '\n';
    }
    return lines;
}

// Gives the host what was placed since the clipboard was opened, in the forms it knows. The
// host keeps its earlier contents when none of them was placed.
void exportToHost()
{
    ClipboardState& s = clip();
    if (!s.host || !s.changed)
        return;
    s.changed = false;
    s.hostChanged = false;
    renderPromised();
    std::vector<HostClip> clips;
    const ClipEntry* source = textSource();
    if (source && source->data)
        clips.push_back(HostClip{kHostTypeText, hostText(*source)});
    std::vector<std::pair<UINT, HANDLE>> entries;
    for (const ClipEntry& e : s.entries)
        if (!e.made)
            entries.emplace_back(e.format, e.data);
    ClipHostAddForms(entries, &clips);
    if (clips.empty())
        return;
    s.host->put(clips);
    s.hostSeen = hostDigest(clips);
}

// Takes what another instance placed on the shared clipboard since this one last looked.
void importFromStore()
{
    ClipboardState& s = clip();
    ClipShareSnapshot snapshot;
    if (s.open || !ClipShareActive() || !ClipShareReadNewer(&snapshot))
        return;
    std::vector<ClipEntry> entries;
    for (const ClipShareEntry& shared : snapshot.entries) {
        UINT format = 0;
        HANDLE data = nullptr;
        if (!ClipShareToHandle(shared, &format, &data))
            continue;
        const bool twice = std::any_of(entries.begin(), entries.end(), [format](const ClipEntry& e) { return e.format == format; });
        if (twice)
            freeData(format, data);
        else
            entries.push_back(ClipEntry{format, data, false});
    }
    if (ownerIsWindow())
        SendMessage(s.owner, WM_DESTROYCLIPBOARD, 0, 0);
    freeAll();
    s.owner = nullptr;
    s.entries = std::move(entries);
    // The host's text as the writer saw it: text put on the host later replaces this.
    s.hostSeen = snapshot.hostText;
}

// Gives the other instances what was placed since the clipboard was opened. Promised data is
// rendered first, as they cannot ask this one for it later.
void exportToStore()
{
    ClipboardState& s = clip();
    if (!s.shareChanged || !ClipShareActive())
        return;
    renderPromised();
    s.shareChanged = false;
    std::vector<ClipShareEntry> shared;
    for (const ClipEntry& e : s.entries) {
        ClipShareEntry entry;
        if (!e.made && ClipShareFromHandle(e.format, e.data, &entry))
            shared.push_back(std::move(entry));
    }
    ClipShareWrite(std::move(shared), s.hostSeen);
}

} // namespace

void ClipboardSetHost(const ClipboardHost* host)
{
    clip().host = host;
    clip().hostChanged = host != nullptr;
    clip().hostSeen = ClipShareDigest(std::string());
}

void ClipboardHostChanged()
{
    clip().hostChanged = true;
}

void ClipboardSetMetaFileDeleters(BOOL (*deleteMetaFile)(HMETAFILE), BOOL (*deleteEnhMetaFile)(HENHMETAFILE))
{
    clip().deleteMetaFile = deleteMetaFile;
    clip().deleteEnhMetaFile = deleteEnhMetaFile;
}

// The owner renders what it promised before it goes (promises it does not keep are dropped);
// a clipboard it holds open is closed.
void WndClipboardForget(Wnd* w)
{
    ClipboardState& s = clip();
    HWND hwnd = w->handle;
    if (s.owner == hwnd) {
        auto promised = [](const ClipEntry& e) { return !e.data && !e.made; };
        if (std::any_of(s.entries.begin(), s.entries.end(), promised))
            WndSend(w, WM_RENDERALLFORMATS, 0, 0);
        s.entries.erase(std::remove_if(s.entries.begin(), s.entries.end(), promised), s.entries.end());
        s.owner = nullptr;
    }
    if (s.open && s.openWindow == hwnd) {
        s.open = false;
        s.openWindow = nullptr;
        exportToHost();
        exportToStore();
    }
}

} // namespace platform

using platform::clip;

BOOL OpenClipboard(HWND owner)
{
    if (owner && !platform::WndCheck(owner))
        return FALSE;
    platform::importFromStore();
    platform::importFromHost();
    platform::ClipboardState& s = clip();
    if (s.open && s.openWindow != owner) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    s.open = true;
    s.openWindow = owner;
    return TRUE;
}

BOOL CloseClipboard()
{
    platform::ClipboardState& s = clip();
    if (!s.open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    s.open = false;
    s.openWindow = nullptr;
    platform::exportToHost();
    platform::exportToStore();
    return TRUE;
}

BOOL EmptyClipboard()
{
    platform::ClipboardState& s = clip();
    if (!s.open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    if (platform::ownerIsWindow())
        SendMessage(s.owner, WM_DESTROYCLIPBOARD, 0, 0);
    platform::freeAll();
    s.owner = s.openWindow;
    s.changed = true;
    s.shareChanged = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    platform::ClipboardState& s = clip();
    if (!s.open && s.rendering.empty()) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    if (format == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Only a window can be asked to render later.
    if (!data && !platform::ownerIsWindow()) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    if (platform::isTextFormat(format))
        platform::dropMadeText();
    if (platform::ClipEntry* e = platform::findEntry(format)) {
        if (e->data != data)
            platform::freeData(format, e->data);
        e->data = data;
    } else {
        s.entries.push_back(platform::ClipEntry{format, data, false});
    }
    s.changed = true;
    s.shareChanged = true;
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    if (!clip().open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    platform::ClipEntry* e = platform::findEntry(format);
    if (e && !e->data) {
        platform::render(format);
        e = platform::findEntry(format);
    }
    if (e)
        return e->data;
    return platform::isTextFormat(format) ? platform::madeText(format) : nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    platform::importFromStore();
    platform::importFromHost();
    std::vector<UINT> formats = platform::offered();
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

int CountClipboardFormats()
{
    platform::importFromStore();
    platform::importFromHost();
    return static_cast<int>(platform::offered().size());
}

UINT EnumClipboardFormats(UINT format)
{
    if (!clip().open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return 0;
    }
    SetLastError(NO_ERROR);
    std::vector<UINT> formats = platform::offered();
    if (format == 0)
        return formats.empty() ? 0 : formats.front();
    auto it = std::find(formats.begin(), formats.end(), format);
    if (it == formats.end() || ++it == formats.end())
        return 0;
    return *it;
}

UINT RegisterClipboardFormat(LPCSTR name)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return platform::WndAddAtom(name);
}

int GetClipboardFormatName(UINT format, LPSTR buffer, int size)
{
    std::string name;
    if (!buffer || size <= 0 || format < 0xC000 || format > 0xFFFF ||
        !platform::WndAtomName(static_cast<ATOM>(format), &name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    lstrcpyn(buffer, name.c_str(), size);
    return lstrlen(buffer);
}

HWND GetClipboardOwner()
{
    return platform::ownerIsWindow() ? clip().owner : nullptr;
}

HWND GetOpenClipboardWindow()
{
    return clip().open ? clip().openWindow : nullptr;
}
