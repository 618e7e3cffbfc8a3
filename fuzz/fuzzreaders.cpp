#include "fuzz/fuzzreaders.h"

#include "document/grouppageframe.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "fills/arrowlib.h"
#include "fills/fillmodule.h"
#include "fills/patternfile.h"
#include "fonts/fontplayer.h"
#include "foundation/dib.h"
#include "foundation/listio.h"
#include "foundation/mem.h"
#include "foundation/res.h"
#include "graphics/wobject.h"
#include "objects/dibpalette.h"
#include "objects/dibrle.h"
#include "objects/sound/wavefile.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/memfile.h"
#include "platform/framework/olestreamfile.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/taskmem.h"
#include "platform/system/mmio.h"
#include "platform/ole/storage.h"
#include "platform/system/globalmem.h"
#include "platform/system/littleendian.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/system/registry.h"
#include "platform/system/resource.h"
#include "platform/system/resource_format.h"
#include "platform/window/accel.h"
#include "platform/window/dialog.h"
#include "platform/window/menu.h"
#include "platform/window/resload.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "players/streamrec.h"
#include "players/zmf/zmfformat.h"
#include "players/zmf/zmfheader.h"
#include "players/zmf/zmfinputstream.h"
#include "players/zmf/zmfrecordreader.h"
#include "text/stylesheet.h"
#include "text/textpara.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr UINT kArrowFileNameId = 22553;

// The process's fuzzing environment: made once by FuzzPrepare and kept for the process's life,
// since drive C and the program's settings point into its folder.
struct FuzzState {
    std::string folder;
    bool prepared = false;
};

FuzzState& fuzzState()
{
    static FuzzState state;
    return state;
}

std::string hostPath(const std::string& name)
{
    return fuzzState().folder + "/" + name;
}

std::string programPath(const std::string& name)
{
    return platform::PathFromHost(hostPath(name));
}

void writeHostFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A movable global block holding the bytes, or null.
HGLOBAL globalBlockOf(const uint8_t* data, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    if (!block)
        return nullptr;
    if (size)
        std::memcpy(GlobalLock(block), data, size);
    else
        GlobalLock(block);
    GlobalUnlock(block);
    return block;
}

// Gives back an object an archive handed out: counted objects are released, others deleted.
void releaseObject(CObject* pObject)
{
    if (!pObject)
        return;
    if (pObject->IsKindOf(RUNTIME_CLASS(WObject)))
        static_cast<WObject*>(pObject)->Release();
    else
        delete pObject;
}

// Opens a presentation file the way a scratch open does and closes it again.
bool openPresentationFile(const std::string& name)
{
    platform::WinTestClearAnswers();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    std::unique_ptr<CShowDoc> pDocument(CShowDoc::OpenWithoutViews(programPath(name).c_str(), 1, 0));
    if (!pDocument)
        return false;
    pDocument->OnCloseDocument();
    return true;
}

// A presentation the program saved, whose streams surround the fuzzed "Contents".
const std::string kBasePresentation = "base.vst";

void saveBasePresentation()
{
    CShowDoc document;
    if (!document.OnNewDocument())
        return;
    document.AddFrameToGroup(new CSlideFrame, document.GetSlideGroup(), nullptr);
    document.OnSaveDocument(programPath(kBasePresentation).c_str());
}

// Reads every stream below a storage to its end; nesting deeper than the program ever makes
// is not walked.
void readStorage(IStorage* pStorage, int nDepth)
{
    IEnumSTATSTG* pEnum = nullptr;
    if (nDepth > 8 || pStorage->EnumElements(0, nullptr, 0, &pEnum) != S_OK || !pEnum)
        return;
    STATSTG stat;
    ULONG nFetched = 0;
    while (pEnum->Next(1, &stat, &nFetched) == S_OK && nFetched == 1) {
        if (stat.type == STGTY_STREAM) {
            IStream* pStream = nullptr;
            if (pStorage->OpenStream(stat.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pStream) == S_OK) {
                BYTE buffer[4096];
                ULONG nRead = 0;
                while (pStream->Read(buffer, sizeof buffer, &nRead) == S_OK && nRead > 0) {
                }
                pStream->Release();
            }
        } else if (stat.type == STGTY_STORAGE) {
            IStorage* pChild = nullptr;
            if (pStorage->OpenStorage(stat.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &pChild) == S_OK) {
                readStorage(pChild, nDepth + 1);
                pChild->Release();
            }
        }
        CoTaskMemFree(stat.pwcsName);
    }
    pEnum->Release();
}

// ---- DIB readers

bool readDibExpanders(HGLOBAL hDib)
{
    HGLOBAL hExpanded = nullptr;
    bool bAccepted = ExpandDib(hDib, &hExpanded) != 0;
    if (hExpanded)
        GlobalFree(hExpanded);
    HGLOBAL hPacked = ExpandPackedDibRle8(hDib, BI_RGB);
    if (hPacked && hPacked != hDib)
        GlobalFree(hPacked);
    return bAccepted || hPacked;
}

bool readDibConversions(HGLOBAL hDib)
{
    {
        DibLockScope lock(hDib);
        if (!lock.IsValid())
            return false;
    }
    if (HPALETTE hPalette = PaletteFromDibHandle(hDib)) {
        if (HBITMAP hBitmap = BitmapFromDibWithPalette(hDib, hPalette))
            DeleteObject(hBitmap);
        DeleteObject(hPalette);
    }
    HGLOBAL hCompressed = nullptr;
    if (CompressDibRle8(hDib, &hCompressed) && hCompressed)
        GlobalFree(hCompressed);
    const struct {
        WORD nBits;
        DWORD nCompression;
    } targets[] = {{1, BI_RGB}, {8, BI_RGB}, {24, BI_RGB}};
    for (const auto& target : targets) {
        // A conversion frees its input when it succeeds and hands back the new DIB.
        HGLOBAL hCopy = globalBlockOf(static_cast<const uint8_t*>(GlobalLock(hDib)), GlobalSize(hDib));
        GlobalUnlock(hDib);
        if (!hCopy)
            continue;
        HGLOBAL hConverted = ConvertDibDepth(hCopy, target.nBits, target.nCompression);
        GlobalFree(hConverted ? hConverted : hCopy);
    }
    return true;
}

bool readDibHelpers(HGLOBAL hDib)
{
    if (!DibIsValid(hDib))
        return false;
    BITMAPINFOHEADER header;
    bool bHasTable = false;
    if (DibCopyHeader(hDib, &header)) {
        (void)DibTotalSize(&header);
        bHasTable = DibColorCount(&header) != 0;
    }
    HPALETTE hPalette = DibPaletteFromBlock(hDib);
    if (!hPalette)
        return !bHasTable; // a table that cannot be read refuses the DIB
    DeleteObject(hPalette);
    return true;
}

bool readDibDrawing(HGLOBAL hDib)
{
    // The drawing layer takes a header and rows by pointer: callers hand it only DIBs that
    // passed the checks, as the program does.
    DibLockScope lock(hDib);
    if (!lock.IsValid() || lock.Header()->biCompression == BI_RLE8 || lock.Header()->biCompression == BI_RLE4)
        return false;
    const auto* pInfo = reinterpret_cast<const BITMAPINFO*>(lock.Header());
    const void* pBits = lock.Parts().pBits;
    HDC hScreen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (!hScreen)
        return false;
    HDC hMemory = CreateCompatibleDC(hScreen);
    HBITMAP hTarget = CreateCompatibleBitmap(hScreen, 64, 64);
    HGDIOBJ hPrevious = SelectObject(hMemory, hTarget);
    if (HBITMAP hBitmap = CreateDIBitmap(hScreen, lock.Header(), CBM_INIT, pBits, pInfo, DIB_RGB_COLORS)) {
        SetDIBits(hScreen, hBitmap, 0, static_cast<UINT>(lock.Header()->biHeight), pBits, pInfo, DIB_RGB_COLORS);
        DeleteObject(hBitmap);
    }
    SetDIBitsToDevice(hMemory, 0, 0, 64, 64, 0, 0, 0, static_cast<UINT>(lock.Header()->biHeight), pBits, pInfo,
                      DIB_RGB_COLORS);
    StretchDIBits(hMemory, 0, 0, 64, 64, 0, 0, lock.Header()->biWidth, lock.Header()->biHeight, pBits, pInfo,
                  DIB_RGB_COLORS, SRCCOPY);
    void* pSectionBits = nullptr;
    if (HBITMAP hSection = CreateDIBSection(hScreen, pInfo, DIB_RGB_COLORS, &pSectionBits, nullptr, 0))
        DeleteObject(hSection);
    if (HBRUSH hBrush = CreateDIBPatternBrushPt(lock.Header(), DIB_RGB_COLORS))
        DeleteObject(hBrush);
    SelectObject(hMemory, hPrevious);
    DeleteObject(hTarget);
    DeleteDC(hMemory);
    DeleteDC(hScreen);
    return true;
}

// ---- Resource library

// Uses one entry as the program uses its kind.
void useResource(HINSTANCE hLibrary, uint32_t nType, LPCSTR pName, uint32_t nNumber)
{
    switch (nType) {
    case 6: // string blocks of 16
        if (nNumber) {
            char text[512];
            for (UINT i = 0; i < 16; ++i)
                LoadString(hLibrary, (nNumber - 1) * 16 + i, text, sizeof text);
        }
        break;
    case 4:
        if (HMENU hMenu = LoadMenu(hLibrary, pName))
            DestroyMenu(hMenu);
        break;
    case 5:
        if (HWND hDialog = CreateDialog(hLibrary, pName, nullptr, nullptr))
            DestroyWindow(hDialog);
        break;
    case 9:
        if (HACCEL hAccel = LoadAccelerators(hLibrary, pName))
            DestroyAcceleratorTable(hAccel);
        break;
    case 2:
        if (HBITMAP hBitmap = LoadBitmap(hLibrary, pName))
            DeleteObject(hBitmap);
        if (HANDLE hImage = LoadImage(hLibrary, pName, IMAGE_BITMAP, 0, 0, 0))
            DeleteObject(hImage);
        break;
    case 14:
        if (HICON hIcon = LoadIcon(hLibrary, pName))
            DestroyIcon(hIcon);
        if (HANDLE hImage = LoadImage(hLibrary, pName, IMAGE_ICON, 16, 16, 0))
            DestroyIcon(static_cast<HICON>(hImage));
        break;
    case 12:
        LoadCursor(hLibrary, pName);
        break;
    default:
        break;
    }
}

// ---- Text

struct TextInput {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

// Plain bytes from the input; a stored fill or outline reads as none.
BOOL readTextStream(void* context, void* data, LONG size, LONG kind)
{
    TextInput& in = *static_cast<TextInput*>(context);
    if (kind != kTxtStreamBytes) {
        *static_cast<void**>(data) = nullptr;
        return TRUE;
    }
    if (size < 0 || static_cast<size_t>(size) > in.size - in.pos)
        return FALSE;
    std::memcpy(data, in.data + in.pos, static_cast<size_t>(size));
    in.pos += static_cast<size_t>(size);
    return TRUE;
}

} // namespace

void FuzzPrepare()
{
    if (fuzzState().prepared)
        return;
    fuzzState().prepared = true;
    setenv("VISTELLE_DISPLAY", "headless", 0);
    const char* root = std::getenv("VISTELLE_TEST_TMP");
    std::string base = root && *root ? root : "/tmp";
    std::filesystem::create_directories(base);
    std::string pattern = base + "/fuzzreadersXXXXXX";
    if (!mkdtemp(pattern.data()))
        std::abort();
    fuzzState().folder = pattern;
    for (const char* folder : {"app/config", "app/custom", "home", "private-tmp", "objects"})
        std::filesystem::create_directories(hostPath(folder));
#ifdef VISTELLE_BIN_DIR
    // Found before drive C is moved to the private folder.
    std::string library = platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl");
    if (HINSTANCE hLibrary = LoadLibrary(library.c_str()))
        ResSetResourceInstance(hLibrary);
#endif
    setenv("VISTELLE_REGISTRY", hostPath("registry.txt").c_str(), 1);
    setenv("VISTELLE_TEMP", hostPath("private-tmp").c_str(), 1);
    setenv("VISTELLE_CONFIG_HOME", hostPath("home").c_str(), 1);
    setenv("VISTELLE_NAMED_OBJECTS", hostPath("objects").c_str(), 1);
    platform::RegistryReload();
    platform::PathSetDriveRoot('C', fuzzState().folder);
    const std::string ini = "[Config]\r\nCustomDir=..\\custom\r\n";
    writeHostFile(hostPath("app/config/orvexapp.ini"), reinterpret_cast<const uint8_t*>(ini.data()), ini.size());
    HKEY key = nullptr;
    if (RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvex\\Tessaline\\6.0", &key) == ERROR_SUCCESS) {
        const char folder[] = "C:\\APP\\CONFIG";
        RegSetValueEx(key, "ConfigDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder), sizeof folder);
        RegCloseKey(key);
    }
    // The memory level stays open for the process's life; closing it at exit frees its tables
    // before the leak check runs.
    MemInit();
    std::atexit([] { MemTerm(); });
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    saveBasePresentation();
}

const std::string& FuzzFolder()
{
    return fuzzState().folder;
}

bool FuzzReadArchive(const uint8_t* data, size_t size)
{
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load, 512);
    try {
        releaseObject(ar.ReadObject(nullptr));
        // A bare collection read at the top owns none of its elements.
        ar.FreeUnheldObjects();
        return true;
    } catch (const CException&) {
        return false;
    }
}

bool FuzzOpenPresentation(const uint8_t* data, size_t size)
{
    writeHostFile(hostPath("input.vst"), data, size);
    return openPresentationFile("input.vst");
}

bool FuzzOpenContents(const uint8_t* data, size_t size)
{
    std::error_code error;
    std::filesystem::copy_file(hostPath(kBasePresentation), hostPath("contents.vst"),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        return false;
    IStorage* pStorage = nullptr;
    if (StgOpenStorage(programPath("contents.vst").c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                       nullptr, 0, &pStorage) != S_OK)
        return false;
    IStream* pStream = nullptr;
    if (pStorage->CreateStream("Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &pStream) ==
        S_OK) {
        ULONG nWritten = 0;
        pStream->Write(data, static_cast<ULONG>(size), &nWritten);
        pStream->Release();
    }
    pStorage->Commit(STGC_OVERWRITE);
    pStorage->Release();
    return openPresentationFile("contents.vst");
}

bool FuzzReadDib(const uint8_t* data, size_t size)
{
    if (size < 1)
        return false;
    HGLOBAL hDib = globalBlockOf(data + 1, size - 1);
    if (!hDib)
        return false;
    bool bAccepted = false;
    const int nReader = data[0] % 5;
    if (nReader == 0 || nReader == 4)
        bAccepted |= readDibExpanders(hDib);
    if (nReader == 1 || nReader == 4)
        bAccepted |= readDibConversions(hDib);
    if (nReader == 2 || nReader == 4)
        bAccepted |= readDibHelpers(hDib);
    if (nReader == 3 || nReader == 4)
        bAccepted |= readDibDrawing(hDib);
    GlobalFree(hDib);
    return bAccepted;
}

bool FuzzLoadResourceLibrary(const uint8_t* data, size_t size)
{
    writeHostFile(hostPath("input.res"), data, size);
    HINSTANCE hLibrary = LoadLibrary(programPath("input").c_str());
    if (!hLibrary)
        return false;
    // The container was checked as a whole when it loaded: its entries are where it says.
    const uint32_t nCount = platform::LeGet32(data + 8);
    for (uint32_t i = 0; i < nCount; ++i) {
        const uint8_t* pEntry = data + platform::kResourceHeaderSize + i * platform::kResourceEntrySize;
        const uint32_t nType = platform::LeGet32(pEntry);
        const uint32_t nName = platform::LeGet32(pEntry + 4);
        std::string name;
        if (nName & platform::kResourceNameFlag) {
            const size_t nOffset = nName & ~platform::kResourceNameFlag;
            for (size_t k = nOffset; k < size && data[k]; ++k)
                name.push_back(static_cast<char>(data[k]));
        }
        LPCSTR pName = (nName & platform::kResourceNameFlag) ? name.c_str() : MAKEINTRESOURCE(nName);
        useResource(hLibrary, nType, pName, (nName & platform::kResourceNameFlag) ? 0 : nName);
    }
    FreeLibrary(hLibrary);
    return true;
}

bool FuzzOpenWave(const uint8_t* data, size_t size)
{
    writeHostFile(hostPath("input.wav"), data, size);
    WWaveFileObject sound(programPath("input.wav"), 0, 0);
    if (sound.GetError())
        return false;
    sound.SetSelectionTime(0, sound.GetDataTime() / 2);
    if (auto pCopy = sound.Duplicate())
        pCopy->Close(1);
    if (auto pConverted = sound.ConvertToSupported())
        pConverted->Close(1);
    const BYTE silence[64] = {};
    if (auto pEdited = sound.ReplaceSelection(silence, sizeof silence))
        pEdited->Close(1);
    sound.Close(1);
    return true;
}

bool FuzzReadCompoundFile(const uint8_t* data, size_t size)
{
    writeHostFile(hostPath("input.stg"), data, size);
    IStorage* pStorage = nullptr;
    if (StgOpenStorage(programPath("input.stg").c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                       &pStorage) != S_OK)
        return false;
    readStorage(pStorage, 0);
    pStorage->Release();
    return true;
}

bool FuzzReadListFile(const uint8_t* data, size_t size)
{
    writeHostFile(hostPath("input.lst"), data, size);
    int nCallerValue = 0;
    LMList list = LIOLoadList((programPath("") + "\\").c_str(), "input.lst", 0, &nCallerValue);
    if (!list)
        return false;
    LMDestroyList(list);
    return true;
}

bool FuzzReadFillFile(const uint8_t* data, size_t size)
{
    if (size < 1)
        return false;
    bool bAccepted = false;
    if ((data[0] & 1) == 0) {
        writeHostFile(hostPath("app/custom/ORVEXTSL.BPT"), data + 1, size - 1);
        if (PatFileStartup()) {
            bAccepted = true;
            for (int i = 0; i < PatFileGetCount(); ++i) {
                if (MemHandle block = PatFileLoad(i))
                    MemFree(block);
            }
        }
        PatFileShutdown();
    } else {
        std::string name = ResLoadString(kArrowFileNameId);
        writeHostFile(hostPath("app/custom/" + name), data + 1, size - 1);
        if (ArrowLibStart()) {
            bAccepted = true;
            for (int i = 0; i < ArrowLibCount(); ++i)
                (void)ArrowLibGet(i);
        }
        ArrowLibStop();
    }
    return bAccepted;
}

bool FuzzReadProfile(const uint8_t* data, size_t size)
{
    writeHostFile(hostPath("input.ini"), data, size);
    const std::string file = programPath("input.ini");
    std::vector<char> sections(32768);
    DWORD nSections = GetPrivateProfileSectionNames(sections.data(), static_cast<DWORD>(sections.size()), file.c_str());
    std::vector<char> section(32768);
    std::vector<char> value(1024);
    for (const char* pSection = sections.data(); nSections && *pSection; pSection += std::strlen(pSection) + 1) {
        DWORD nKeys = GetPrivateProfileSection(pSection, section.data(), static_cast<DWORD>(section.size()), file.c_str());
        for (const char* pLine = section.data(); nKeys && *pLine; pLine += std::strlen(pLine) + 1) {
            std::string key(pLine, std::strcspn(pLine, "="));
            GetPrivateProfileString(pSection, key.c_str(), "", value.data(), static_cast<DWORD>(value.size()), file.c_str());
            (void)GetPrivateProfileInt(pSection, key.c_str(), 0, file.c_str());
        }
    }
    return nSections != 0;
}

bool FuzzReadText(const uint8_t* data, size_t size)
{
    if (size < 1)
        return false;
    TextInput in{data + 1, size - 1};
    DWORD nCounter = 0;
    switch (data[0] % 3) {
    case 0: {
        CTextStyleSheet sheet;
        return TxtStyleRead(&sheet, &in, readTextStream, &nCounter, FALSE);
    }
    case 1: {
        CTextPara para(nullptr, nullptr, "", -1);
        return para.ReadStreamContent(&in, readTextStream, &nCounter);
    }
    default: {
        CTextPara para(nullptr, nullptr, &in, readTextStream, &nCounter);
        return para.valid();
    }
    }
}

HMMIO FuzzOpenMemoryFile(std::vector<uint8_t>* bytes)
{
    if (bytes->size() > 0x7FFFFFFF)
        return nullptr;
    MMIOINFO info;
    std::memset(&info, 0, sizeof info);
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = reinterpret_cast<HPSTR>(bytes->data());
    info.cchBuffer = static_cast<LONG>(bytes->size());
    return mmioOpen(nullptr, &info, MMIO_READ);
}

bool FuzzReadMetafile(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    HMMIO hFile = FuzzOpenMemoryFile(&bytes);
    if (!hFile)
        return false;
    bool bAccepted = false;
    StreamRec stream;
    if (StrmOpen(hFile, kStrmBorrowedHandle | kStrmKindMmio, 1, &stream) == 1) {
        ZmfInputStream in(stream, 0);
        ZmfHeader header;
        if (ZmfReadHeader(&in, &header) == kZmfOk) {
            bAccepted = true;
            // The indexes as a player finds its pages, then each page's records.
            ZmfRecordReader reader(&in, header.compact, header.scale);
            ZmfMasterIndex master;
            std::vector<ZmfPageIndexEntry> pages;
            if (reader.ReadIndexIxmr(header.words[3], &master) == kZmfOk && master.size() > 3) {
                ZmfTableIndex table;
                (void)reader.ReadIndexIxtl(master[3], &table);
                (void)reader.ReadIndexIxpg(master[2], &pages);
            }
            for (const ZmfPageIndexEntry& page : pages) {
                ZmfLayerIndex layers;
                (void)reader.ReadIndexIxlr(page.layers, &layers);
                if (in.EnterChunk(kZmfChunkPage, page.page) != kZmfOk)
                    continue;
                reader.SetListEnd(in.ChunkEnd());
                for (;;) {
                    int nType = 0, nMarker = 0, bAtEnd = 0;
                    if (reader.ReadRecordHeader(&nType, &nMarker, &bAtEnd) != kZmfOk || bAtEnd)
                        break;
                    if (nType == kZmfRecBeginPage) {
                        ZmfBeginPageBody body;
                        (void)reader.ReadBeginPage(&body);
                    } else if (nType == kZmfRecBeginGroup) {
                        ZmfBeginGroupBody body;
                        (void)reader.ReadBeginGroup(&body);
                    }
                    if (reader.SkipRecord() != kZmfOk)
                        break;
                }
                (void)in.LeaveChunk(kZmfChunkPage);
            }
        }
        StrmClose(&stream);
    }
    mmioClose(hFile, 0);
    return bAccepted;
}

namespace {

// A font resource behind a reader, its player given the least memory (glyph programs are
// then read as they are drawn), and the codes of the font being played.
struct FuzzFont {
    const uint8_t* data;
    size_t size;
    std::vector<uint8_t> block;
    std::vector<uint16_t> codes;
};

} // namespace

bool FuzzPlayFontResource(const uint8_t* data, size_t size)
{
    FuzzFont font = {data, size, {}, {}};
    FontResourceSource source = {kFpSourceReader, nullptr, nullptr, 0};
    source.reader = [](uint8_t* to, uint32_t count, uint32_t offset, void* user) {
        const auto* f = static_cast<FuzzFont*>(user);
        if (offset > f->size || count > f->size - offset)
            return 1;
        std::memcpy(to, f->data + offset, count);
        return 0;
    };
    const FontPlayerMemory leastMemory = [](uint32_t minimum, uint32_t, uint32_t, uint32_t* granted, void* user) -> void* {
        auto* f = static_cast<FuzzFont*>(user);
        if (minimum > (1u << 25))
            return nullptr;
        f->block.assign(minimum, 0);
        *granted = minimum;
        return f->block.data();
    };
    // Bitmaps go through a character cache small enough to evict.
    std::vector<uint8_t> cacheBlock(16 * 1024);
    CharBitmapCache* cache = nullptr;
    FontPlayerInitCache(&cache, static_cast<uint32_t>(cacheBlock.size()), cacheBlock.data());
    // Two copies at the least size: their records are read as fonts are set, and a small
    // crossing hint has the scan converter work in bands.
    const FontResourceSource sources[2] = {source, source};
    FontPlayer* player = nullptr;
    if (FontPlayerOpen(&player, cache, 16, 2, sources, leastMemory, &font) != kFpOk)
        return false;
    FontPlayerOutputSpec bitmap = {};
    bitmap.kind = kFpOutputBitmap;
    bitmap.matrix[0] = bitmap.matrix[3] = 24 << 16;
    bitmap.setRun = [](int32_t, int32_t, int32_t, void*) {};
    bitmap.putCachedBitmap = [](uint32_t, uint32_t, const uint8_t*, void*) {};
    // Grey levels at 4 bits.
    FontPlayerOutputSpec grey = bitmap;
    grey.kind = kFpOutputGrey;
    grey.bitsPerPixel = 4;
    grey.setGreyPixels = [](int32_t, int32_t, int32_t, const uint8_t*, void*) {};
    FontPlayerOutputSpec outline = bitmap;
    outline.kind = kFpOutputOutline;
    outline.lineTo = [](int32_t, int32_t, void*) {};
    // Outer contours turned round, through the reversing table.
    static const uint16_t kReverseOuter = kFpReverseOuterContours;
    outline.options = &kReverseOuter;
    // The logical fonts, and the first one's outlines stroked.
    std::vector<int> fonts;
    for (int number = 0; number < FontPlayerGetFontCount(player); ++number)
        fonts.push_back(number);
    FontSpecs specs = {};
    const FontStyleRecord stroked = {{0x10000, 0, 0, 0x10000}, 1, 2, 0, 4 << 16};
    int derived = -1;
    if (!fonts.empty() && FontPlayerSetFont(player, 0) == kFpOk &&
        FontPlayerGetFontSpecs(player, nullptr, &specs, nullptr) == kFpOk && specs.fontId &&
        FontPlayerCreateDerivedFont(player, specs.fontId, 24, &stroked, &derived) == kFpOk)
        fonts.push_back(derived);
    for (int number : fonts) {
        font.codes.clear();
        if (FontPlayerSetFont(player, number) != kFpOk ||
            FontPlayerListChars(player, [](FontPlayer*, uint16_t code, void* user) {
                static_cast<FuzzFont*>(user)->codes.push_back(code);
                return 0;
            }) != kFpOk)
            continue;
        for (uint16_t code : font.codes) {
            CharMetrics metrics;
            (void)FontPlayerGetCharMetrics(player, code, &metrics);
            for (const FontPlayerOutputSpec* spec : {&bitmap, &grey, &outline}) {
                int32_t x = 0, y = 24 << 16;
                if (FontPlayerSetOutputSpec(player, spec) == kFpOk)
                    (void)FontPlayerRenderChar(player, code, &x, &y);
            }
        }
    }
    FontPlayerClose(player);
    return true;
}
