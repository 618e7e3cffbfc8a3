#include "filters/oleformats.h"

#include "platform/system/globalmem.h"
#include "platform/window/window.h"

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

const char* const kFormatNames[OLE_FORMAT_COUNT] = {
    "OrvexMetafile", "Orvex 32-bit Presentation Exchange Data", "Orvex Presentation Exchange Data",
    "Embed Source",  "Embedded Object",                          "FileName",
    "Link Source",   "Object Descriptor",                        "OwnerLink",
};

struct FormatTable {
    bool registered = false;
    UINT ids[OLE_FORMAT_COUNT] = {};
};

FormatTable& formats()
{
    static FormatTable table;
    return table;
}

// ---- data offered for delayed rendering -------------------------------------------------------

// The clipboard owner of one offer: a hidden window whose messages render the formats through
// the offer's data object.
struct ClipboardOffer {
    std::vector<UINT> formats;
    IDataObject* data = nullptr;
    HWND window = nullptr;
};

constexpr char kOwnerClass[] = "OrvexClipboardOffer";

// The data of one format put on the open clipboard: the renderer's block, or a copy of it when
// it stays the renderer's.
void renderFormat(ClipboardOffer& offer, UINT format)
{
    STGMEDIUM medium;
    HGLOBAL data = OleGetData(offer.data, format, nullptr, DVASPECT_CONTENT, &medium);
    if (data && !SetClipboardData(format, data)) GlobalFree(data);
}

// The offer ends: its renderer frees its data, and the window goes unless it is going already.
void endOffer(ClipboardOffer* offer, bool bDestroyWindow)
{
    if (!offer) return;
    // The data object's last reference goes: it tells the renderer.
    if (offer->data) offer->data->Release();
    HWND window = offer->window;
    delete offer;
    if (window) {
        SetWindowLongPtr(window, GWLP_USERDATA, 0);
        if (bDestroyWindow) DestroyWindow(window);
    }
}

LRESULT CALLBACK ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* offer = reinterpret_cast<ClipboardOffer*>(GetWindowLongPtr(window, GWLP_USERDATA));
    switch (message) {
    case WM_RENDERFORMAT:
        if (offer) renderFormat(*offer, static_cast<UINT>(wParam));
        return 0;
    case WM_RENDERALLFORMATS:
        if (offer && OpenClipboard(window)) {
            for (UINT format : offer->formats) renderFormat(*offer, format);
            CloseClipboard();
        }
        return 0;
    case WM_DESTROYCLIPBOARD:
        // Another owner's data replaces this offer.
        endOffer(offer, true);
        return 0;
    case WM_DESTROY:
        endOffer(offer, false);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

HWND makeOwner(ClipboardOffer* offer)
{
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = kOwnerClass;
        registered = RegisterClass(&wc) != 0;
    }
    HWND window = CreateWindowEx(0, kOwnerClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (window) SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(offer));
    return window;
}

// ---- the "COLE" I/O procedure ----------------------------------------------------------------

const FOURCC kStreamIO = mmioFOURCC('C', 'O', 'L', 'E');

// What a "COLE" file works on. Before opening, the storage the caller gave; after it, the
// stream, the position and the base offset of the positions.
struct StreamFile {
    IStorage* storage = nullptr;
    IStream* stream = nullptr;
    LONG position = 0;
    LONG base = 0;
};

// The files by the key their information block's first word holds: the block's words are too
// narrow for a pointer.
std::map<DWORD, std::unique_ptr<StreamFile>>& streamFiles()
{
    static std::map<DWORD, std::unique_ptr<StreamFile>> files;
    return files;
}

int& streamIOUses()
{
    static int uses = 0;
    return uses;
}

StreamFile* streamFileOf(const MMIOINFO* info)
{
    auto it = streamFiles().find(info->adwInfo[0]);
    return it == streamFiles().end() ? nullptr : it->second.get();
}

// The storage modes of the open flags: write access when asked, else read and write as asked;
// the first of the exclusive, deny-write and deny-none bits that is set.
DWORD storageMode(DWORD flags)
{
    const DWORD access = (flags & MMIO_WRITE) ? STGM_WRITE : (flags & MMIO_READWRITE);
    const DWORD share = (flags & MMIO_EXCLUSIVE)   ? STGM_SHARE_EXCLUSIVE
                        : (flags & MMIO_DENYWRITE) ? STGM_SHARE_DENY_WRITE
                        : (flags & MMIO_DENYNONE)  ? STGM_SHARE_DENY_NONE
                                                   : 0;
    return access | share;
}

LRESULT CALLBACK streamIOProc(LPSTR mmioInfo, UINT message, LPARAM param1, LPARAM param2)
{
    auto* info = reinterpret_cast<LPMMIOINFO>(mmioInfo);
    StreamFile* file = info ? streamFileOf(info) : nullptr;
    if (!file) return message == MMIOM_OPEN ? MMIOERR_CANNOTOPEN : 0;
    switch (message) {
    case MMIOM_OPEN: {
        const auto* name = reinterpret_cast<LPCOLESTR>(param1);
        const DWORD mode = storageMode(info->dwFlags);
        HRESULT hr = (info->dwFlags & MMIO_CREATE)
                         ? file->storage->CreateStream(name, mode | STGM_CREATE, 0, 0, &file->stream)
                         : file->storage->OpenStream(name, nullptr, mode, 0, &file->stream);
        if (FAILED(hr) || !file->stream) return MMIOERR_CANNOTOPEN;
        file->position = file->base = 0;
        return MMSYSERR_NOERROR;
    }
    case MMIOM_CLOSE:
        if (file->stream) file->stream->Release();
        streamFiles().erase(info->adwInfo[0]);
        return 0;
    case MMIOM_READ: {
        ULONG read = 0;
        if (!file->stream || param2 < 0 || FAILED(file->stream->Read(reinterpret_cast<void*>(param1), static_cast<ULONG>(param2), &read)))
            return 0;
        file->position += static_cast<LONG>(read);
        info->lDiskOffset = file->position;
        return static_cast<LRESULT>(read);
    }
    case MMIOM_WRITE:
    case MMIOM_WRITEFLUSH: {
        ULONG written = 0;
        if (!file->stream || param2 < 0 ||
            FAILED(file->stream->Write(reinterpret_cast<const void*>(param1), static_cast<ULONG>(param2), &written)))
            return -1;
        file->position += static_cast<LONG>(written);
        info->lDiskOffset = file->position;
        return static_cast<LRESULT>(written);
    }
    case MMIOM_SEEK: {
        LARGE_INTEGER move{};
        move.QuadPart = param2 == SEEK_SET ? static_cast<LONGLONG>(file->base) + param1 : param1;
        ULARGE_INTEGER now{};
        if (!file->stream || FAILED(file->stream->Seek(move, static_cast<DWORD>(param2), &now))) return -1;
        file->position = static_cast<LONG>(now.QuadPart) - (param2 == SEEK_SET ? file->base : 0);
        info->lDiskOffset = file->position;
        return file->position;
    }
    default:
        return 0;
    }
}

} // namespace

void OleRegisterFormats()
{
    FormatTable& table = formats();
    if (table.registered) return;
    for (int i = 0; i < OLE_FORMAT_COUNT; ++i) table.ids[i] = RegisterClipboardFormat(kFormatNames[i]);
    table.registered = true;
}

UINT OleGetFormat(OleFormat format)
{
    if (format < 0 || format >= OLE_FORMAT_COUNT) return 0;
    OleRegisterFormats();
    return formats().ids[format];
}

BOOL OleSetClipboardData(const UINT* formats, int count, void* userData, OleRenderProc render)
{
    if (!render) return FALSE;
    auto* offer = new ClipboardOffer{};
    bool valid = formats && count > 0;
    for (int i = 0; valid && i < count; ++i) {
        valid = formats[i] != 0;
        offer->formats.push_back(formats[i]);
    }
    offer->data = OleCreateDataObject(offer->formats.data(), static_cast<int>(offer->formats.size()), userData, render);
    if (!offer->data) {
        int keep = 0;
        if (userData) render(1, 0, userData, &keep);
    }
    offer->window = valid ? makeOwner(offer) : nullptr;
    if (!offer->window || !OpenClipboard(offer->window)) {
        endOffer(offer, true);
        return FALSE;
    }
    // Emptying tells the owner of the data before (an earlier offer, too) that it is gone.
    EmptyClipboard();
    for (UINT format : offer->formats) SetClipboardData(format, nullptr);
    CloseClipboard();
    return TRUE;
}

void OleInstallStreamIO()
{
    if (streamIOUses()++ == 0) mmioInstallIOProc(kStreamIO, streamIOProc, MMIO_INSTALLPROC | MMIO_GLOBALPROC);
}

void OleRemoveStreamIO()
{
    if (streamIOUses() == 0) return;
    if (--streamIOUses() == 0) mmioInstallIOProc(kStreamIO, nullptr, MMIO_REMOVEPROC);
}

HMMIO OleOpenStreamFile(IStorage* storage, LPCSTR streamName, DWORD flags)
{
    if (!storage || !streamName || streamIOUses() == 0) return nullptr;
    static DWORD nextKey = 0;
    const DWORD key = ++nextKey;
    auto file = std::make_unique<StreamFile>();
    file->storage = storage;
    streamFiles()[key] = std::move(file);
    MMIOINFO info{};
    info.fccIOProc = kStreamIO;
    info.adwInfo[0] = key;
    HMMIO handle = mmioOpen(const_cast<LPSTR>(streamName), &info, flags);
    if (!handle) streamFiles().erase(key);
    return handle;
}
