// The host forms of rich text, pictures and files. Everything that comes from the host was
// written by another program: it is read only within its bytes and refused when damaged.
#include "platform/window/cliphost_internal.h"

#include "platform/gdi/dib.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/png.h"
#include "platform/system/globalmem.h"
#include "platform/system/paths.h"
#include "platform/window/dropfiles.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

const char kHostTypeText[] = "text/plain;charset=utf-8";
const char kHostTypeRtf[] = "text/rtf";
const char kHostTypePng[] = "image/png";
const char kHostTypeBmp[] = "image/bmp";
const char kHostTypeUris[] = "text/uri-list";

namespace {

// A drawing bigger than this on a side is drawn at this size for the host.
constexpr int kMaxPictureSide = 4096;
// Pictures of drawings are made at the screen's 96 pixels an inch: 2540 hundredths of a
// millimetre.
constexpr int kPixelsPerInch = 96;
constexpr int kHundredthsMmPerInch = 2540;

UINT richTextFormat()
{
    return RegisterClipboardFormat("Rich Text Format");
}

HANDLE find(const std::vector<std::pair<UINT, HANDLE>>& entries, UINT format)
{
    for (const auto& [f, data] : entries)
        if (f == format && data)
            return data;
    return nullptr;
}

std::string blockBytes(HANDLE data)
{
    std::string bytes;
    if (const auto* p = static_cast<const char*>(GlobalLock(data))) {
        bytes.assign(p, GlobalSize(data));
        GlobalUnlock(data);
    }
    return bytes;
}

HGLOBAL newBlock(const void* bytes, size_t size, bool terminate)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + (terminate ? 1 : 0));
    auto* out = static_cast<char*>(GlobalLock(block));
    if (!out) {
        GlobalFree(block);
        return nullptr;
    }
    if (size)
        std::memcpy(out, bytes, size);
    GlobalUnlock(block);
    return block;
}

// A packed DIB's header and colour table size, or 0 when it does not read or its rows run
// past `size`.
size_t dibHeaderBytes(const std::string& dib)
{
    DibInfo info;
    if (dib.size() < sizeof(BITMAPINFOHEADER) ||
        !DibReadInfo(reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS, nullptr, info))
        return 0;
    if (info.headerBytes > dib.size() || info.imageBytes() > dib.size() - info.headerBytes)
        return 0;
    return info.headerBytes;
}

void addDib(const std::string& dib, std::vector<HostClip>* clips)
{
    std::string png;
    if (GdiPngFromDib(dib.data(), dib.size(), &png))
        clips->push_back(HostClip{kHostTypePng, std::move(png)});
    const size_t header = dibHeaderBytes(dib);
    if (!header)
        return;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42; // "BM"
    file.bfSize = static_cast<DWORD>(sizeof file + dib.size());
    file.bfOffBits = static_cast<DWORD>(sizeof file + header);
    std::string bmp(reinterpret_cast<const char*>(&file), sizeof file);
    clips->push_back(HostClip{kHostTypeBmp, bmp + dib});
}

// Draws a metafile (`play` draws it into a DC already mapped to the picture) on white into a
// 24-bit picture of the drawing's size in 0.01 mm.
template <typename Play>
void addDrawing(LONG widthHmm, LONG heightHmm, Play play, std::vector<HostClip>* clips)
{
    auto pixels = [](LONG hmm) {
        const long long px = (static_cast<long long>(std::abs(hmm)) * kPixelsPerInch + kHundredthsMmPerInch / 2) /
                             kHundredthsMmPerInch;
        return static_cast<int>(std::clamp<long long>(px, 1, kMaxPictureSide));
    };
    if (widthHmm == 0 || heightHmm == 0)
        return;
    const int width = pixels(widthHmm);
    const int height = pixels(heightHmm);
    BITMAPINFOHEADER header = DibRgbHeader(width, height, 24);
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dc && bitmap && bits) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, width, height, WHITENESS);
        const int saved = SaveDC(dc);
        play(dc, width, height);
        RestoreDC(dc, saved);
        SelectObject(dc, old);
        GdiFlush();
        std::string dib(reinterpret_cast<const char*>(&header), sizeof header);
        dib.append(static_cast<const char*>(bits), DibStride(width, 24) * static_cast<size_t>(height));
        std::string png;
        if (GdiPngFromDib(dib.data(), dib.size(), &png))
            clips->push_back(HostClip{kHostTypePng, std::move(png)});
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (dc)
        DeleteDC(dc);
}

void addEnhMetaFile(HENHMETAFILE metafile, std::vector<HostClip>* clips)
{
    ENHMETAHEADER header{};
    if (!GetEnhMetaFileHeader(metafile, sizeof header, &header))
        return;
    const RECT& frame = header.rclFrame;
    addDrawing(frame.right - frame.left, frame.bottom - frame.top,
               [metafile](HDC dc, int width, int height) {
                   RECT r{0, 0, width, height};
                   PlayEnhMetaFile(dc, metafile, &r);
               },
               clips);
}

void addMetaFilePicture(HANDLE data, std::vector<HostClip>* clips)
{
    if (GlobalSize(data) < sizeof(METAFILEPICT))
        return;
    METAFILEPICT picture{};
    if (const auto* p = static_cast<const METAFILEPICT*>(GlobalLock(data))) {
        picture = *p;
        GlobalUnlock(data);
    }
    // Only a picture of a given size in 0.01 mm can be drawn without guessing its size.
    if (!picture.hMF || (picture.mm != MM_ANISOTROPIC && picture.mm != MM_ISOTROPIC) || picture.xExt <= 0 ||
        picture.yExt <= 0)
        return;
    addDrawing(picture.xExt, picture.yExt,
               [&picture](HDC dc, int width, int height) {
                   SetMapMode(dc, picture.mm);
                   SetViewportExtEx(dc, width, height, nullptr);
                   PlayMetaFile(dc, picture.hMF);
               },
               clips);
}

bool unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || std::strchr("-._~/", c);
}

void addFiles(HANDLE drop, std::vector<HostClip>* clips)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string list;
    for (const std::string& name : DropFilesNames(drop)) {
        const std::string host = PathToHost(name.c_str());
        if (host.empty() || host[0] != '/')
            continue;
        list += "file://";
        for (unsigned char c : host) {
            if (unreserved(c)) {
                list += static_cast<char>(c);
            } else {
                list += '%';
                list += hex[c >> 4];
                list += hex[c & 15];
            }
        }
        list += "\r\n";
    }
    if (!list.empty())
        clips->push_back(HostClip{kHostTypeUris, std::move(list)});
}

// The local path of a "file:" address (with no host or "localhost"), percent escapes decoded;
// empty for any other address or a broken escape.
std::string localPath(const std::string& uri)
{
    constexpr char kScheme[] = "file://";
    if (uri.compare(0, sizeof kScheme - 1, kScheme) != 0)
        return std::string();
    const size_t slash = uri.find('/', sizeof kScheme - 1);
    if (slash == std::string::npos)
        return std::string();
    const std::string host = uri.substr(sizeof kScheme - 1, slash - (sizeof kScheme - 1));
    if (!host.empty() && host != "localhost")
        return std::string();
    std::string path;
    for (size_t i = slash; i < uri.size(); ++i) {
        if (uri[i] != '%') {
            path += uri[i];
            continue;
        }
        if (i + 2 >= uri.size() || !std::isxdigit(static_cast<unsigned char>(uri[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(uri[i + 2])))
            return std::string();
        const int c = std::stoi(uri.substr(i + 1, 2), nullptr, 16);
        // A name cannot hold a zero byte.
        if (c == 0)
            return std::string();
        path += static_cast<char>(c);
        i += 2;
    }
    return path;
}

HANDLE filesFromUris(const std::string& list)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos)
            end = list.size();
        std::string line = list.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::string path = localPath(line);
        const std::string name = path.empty() ? std::string() : PathFromHost(path);
        if (!name.empty())
            names.push_back(name);
    }
    return names.empty() ? nullptr : DropFilesCreate(names, POINT{0, 0});
}

// A bitmap file's packed DIB: its header and colour table, then the rows from where the file
// says they start.
HANDLE dibFromBmp(const std::string& bmp)
{
    BITMAPFILEHEADER file{};
    if (bmp.size() < sizeof file)
        return nullptr;
    std::memcpy(&file, bmp.data(), sizeof file);
    if (file.bfType != 0x4D42)
        return nullptr;
    std::string dib = bmp.substr(sizeof file);
    DibInfo info;
    if (dib.size() < sizeof(BITMAPINFOHEADER) ||
        !DibReadInfo(reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS, nullptr, info) ||
        info.headerBytes > dib.size() || file.bfOffBits < sizeof file || file.bfOffBits > bmp.size() ||
        info.imageBytes() > bmp.size() - file.bfOffBits)
        return nullptr;
    std::string packed = dib.substr(0, info.headerBytes);
    packed.append(bmp, file.bfOffBits, info.imageBytes());
    return newBlock(packed.data(), packed.size(), false);
}

} // namespace

void ClipHostAddForms(const std::vector<std::pair<UINT, HANDLE>>& entries, std::vector<HostClip>* clips)
{
    if (HANDLE rtf = find(entries, richTextFormat())) {
        std::string bytes = blockBytes(rtf);
        bytes.resize(strnlen(bytes.data(), bytes.size()));
        if (!bytes.empty())
            clips->push_back(HostClip{kHostTypeRtf, std::move(bytes)});
    }
    if (HANDLE dib = find(entries, CF_DIB))
        addDib(blockBytes(dib), clips);
    else if (HANDLE emf = find(entries, CF_ENHMETAFILE))
        addEnhMetaFile(static_cast<HENHMETAFILE>(emf), clips);
    else if (HANDLE picture = find(entries, CF_METAFILEPICT))
        addMetaFilePicture(picture, clips);
    if (HANDLE drop = find(entries, CF_HDROP))
        addFiles(drop, clips);
}

bool ClipHostFormat(const HostClip& clip, UINT* format, HANDLE* data)
{
    *data = nullptr;
    if (clip.type == kHostTypeRtf) {
        *format = richTextFormat();
        *data = newBlock(clip.bytes.data(), strnlen(clip.bytes.data(), clip.bytes.size()), true);
    } else if (clip.type == kHostTypePng) {
        std::vector<uint8_t> dib;
        *format = CF_DIB;
        if (GdiDibFromPng(clip.bytes.data(), clip.bytes.size(), &dib))
            *data = newBlock(dib.data(), dib.size(), false);
    } else if (clip.type == kHostTypeBmp) {
        *format = CF_DIB;
        *data = dibFromBmp(clip.bytes);
    } else if (clip.type == kHostTypeUris) {
        *format = CF_HDROP;
        *data = filesFromUris(clip.bytes);
    }
    return *data != nullptr;
}

} // namespace platform
