// Writes the seed corpus of the fuzz targets with the program's own writers:
//   vistelle_fuzzseeds <folder>
// makes <folder>/<target>/ for each target (the names of fuzz/CMakeLists.txt) holding files the
// program wrote, with the reader-choosing first byte where a target has one.
#include "document/anim/orientation.h"
#include "document/pageformat.h"
#include "fills/arrowlib.h"
#include "fills/patternfile.h"
#include "fills/refcountfill.h"
#include "fonts/fontcapture.h"
#include "foundation/dib.h"
#include "foundation/listio.h"
#include "foundation/listman.h"
#include "foundation/mem.h"
#include "foundation/res.h"
#include "foundation/wtime.h"
#include "fuzz/fuzzreaders.h"
#include "objects/dibrle.h"
#include "platform/framework/archive.h"
#include "platform/framework/memfile.h"
#include "platform/gdi/font.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/text.h"
#include "platform/ole/storage.h"
#include "platform/system/globalmem.h"
#include "platform/system/littleendian.h"
#include "platform/system/mmio.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "players/streamrec.h"
#include "players/zmf/zmfformat.h"
#include "players/zmf/zmfheader.h"
#include "players/zmf/zmfoutstream.h"
#include "players/zmf/zmfrecordreader.h"
#include "players/zmf/zmfrecordwriter.h"
#include "players/zmfplyr/zmfoutcb.h"
#include "tests/players/zmf/zmfpixelmap_test_util.h"
#include "text/stylesheet.h"
#include "text/textpara.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

// The corpus folder named on the command line.
std::string& corpusFolder()
{
    static std::string folder;
    return folder;
}

void writeSeed(const std::string& target, const std::string& name, const Bytes& bytes)
{
    std::filesystem::create_directories(corpusFolder() + "/" + target);
    std::ofstream out(corpusFolder() + "/" + target + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes readHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes withSelector(uint8_t selector, const Bytes& bytes)
{
    Bytes out{selector};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

Bytes storeObject(const CObject* pObject)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, 512);
    ar << pObject;
    ar.Close();
    DWORD nLength = static_cast<DWORD>(file.GetLength());
    BYTE* pBuffer = file.Detach();
    Bytes bytes(pBuffer, pBuffer + nLength);
    std::free(pBuffer);
    return bytes;
}

Bytes blockBytes(HGLOBAL hBlock)
{
    const auto* p = static_cast<const uint8_t*>(GlobalLock(hBlock));
    Bytes bytes(p, p + GlobalSize(hBlock));
    GlobalUnlock(hBlock);
    return bytes;
}

// The "Contents" stream of a presentation the program saved.
Bytes contentsOf(const std::string& hostPath)
{
    IStorage* pStorage = nullptr;
    if (StgOpenStorage(platform::PathFromHost(hostPath).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE,
                       nullptr, 0, &pStorage) != S_OK)
        return {};
    Bytes bytes;
    IStream* pStream = nullptr;
    if (pStorage->OpenStream("Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pStream) == S_OK) {
        uint8_t buffer[4096];
        ULONG nRead = 0;
        while (pStream->Read(buffer, sizeof buffer, &nRead) == S_OK && nRead > 0)
            bytes.insert(bytes.end(), buffer, buffer + nRead);
        pStream->Release();
    }
    pStorage->Release();
    return bytes;
}

void presentationSeeds()
{
    const std::string base = FuzzFolder() + "/base.vst";
    const Bytes file = readHostFile(base);
    writeSeed("doc", "presentation.vst", file);
    writeSeed("compound", "presentation.vst", file);
    const Bytes contents = contentsOf(base);
    writeSeed("doccontents", "contents.bin", contents);
    writeSeed("archive", "contents.bin", contents);
}

void archiveSeeds()
{
    CPageFormat* pFormat = new CPageFormat(0, 0, 0, 2159000, 2794000);
    writeSeed("archive", "pageformat.bin", storeObject(pFormat));
    pFormat->Release();
    WRefCountFill fill(TRUE);
    writeSeed("archive", "fill.bin", storeObject(&fill));
    WOrientation orientation;
    orientation.SetOffsetKey(WTime(0, 0, 1), AnimPair{100, 200});
    orientation.SetScaleKey(WTime(0, 0, 3), AnimPair{WOrientation::kFullScale / 2, WOrientation::kFullScale});
    writeSeed("archive", "orientation.bin", storeObject(&orientation));
}

// A packed DIB as a bitmap file: the 14-byte file header before it.
Bytes bmpFile(const Bytes& dib)
{
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
    Bytes file(14);
    file[0] = 'B';
    file[1] = 'M';
    platform::LePut32(file.data() + 2, static_cast<uint32_t>(14 + dib.size()));
    platform::LePut32(file.data() + 10, static_cast<uint32_t>(14 + header->biSize + DibColorTableSize(header)));
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

// The same 4-bit picture with its rows run-length coded: runs, a literal run, a delta.
Bytes rle4Bmp(const Bytes& dib4)
{
    Bytes dib = dib4;
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    const size_t nHeader = header->biSize + DibColorTableSize(header);
    const Bytes codes = {13, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 2, 3, 1, 4, 0xAB, 0, 0, 7, 0xCD, 0, 1};
    dib.resize(nHeader);
    header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    header->biCompression = BI_RLE4;
    header->biSizeImage = static_cast<DWORD>(codes.size());
    dib.insert(dib.end(), codes.begin(), codes.end());
    return bmpFile(dib);
}

// A 5 by 3 picture of 16 bits a pixel whose red, green and blue masks (5, 6 and 5 bits) follow
// its header.
Bytes bitFieldsBmp()
{
    constexpr size_t kMasks = 12, kRowBytes = 12, kHeight = 3;
    Bytes dib(sizeof(BITMAPINFOHEADER) + kMasks + kRowBytes * kHeight);
    const BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 5, kHeight, 1, 16, BI_BITFIELDS, kRowBytes * kHeight, 0, 0, 0, 0};
    std::memcpy(dib.data(), &header, sizeof header);
    platform::LePut32(dib.data() + sizeof header, 0xF800);
    platform::LePut32(dib.data() + sizeof header + 4, 0x07E0);
    platform::LePut32(dib.data() + sizeof header + 8, 0x001F);
    for (size_t i = sizeof header + kMasks; i < dib.size(); ++i) dib[i] = static_cast<uint8_t>(i * 29);
    Bytes file = bmpFile(dib);
    platform::LePut32(file.data() + 10, static_cast<uint32_t>(14 + sizeof header + kMasks));
    return file;
}

void dibSeeds()
{
    writeSeed("fltbmp", "bitfields16.bmp", bitFieldsBmp());
    for (WORD nBits : {1, 4, 8, 24}) {
        HGLOBAL hDib = DibCreate(13, 7, nBits);
        if (!hDib)
            continue;
        Bytes bytes = blockBytes(hDib);
        // The rows as a gradient, so that conversions and compression have something to do.
        const size_t nHeader = sizeof(BITMAPINFOHEADER) + DibColorTableSize(reinterpret_cast<BITMAPINFOHEADER*>(bytes.data()));
        for (size_t i = nHeader; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>((i - nHeader) / 9 * 37);
        for (uint8_t selector = 0; selector < 4; ++selector)
            writeSeed("dib", "dib" + std::to_string(nBits) + "-" + std::to_string(selector) + ".bin",
                      withSelector(selector, bytes));
        writeSeed("fltbmp", "bits" + std::to_string(nBits) + ".bmp", bmpFile(bytes));
        if (nBits == 4) writeSeed("fltbmp", "rle4.bmp", rle4Bmp(bytes));
        if (nBits == 8) {
            HGLOBAL hRows = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
            std::memcpy(GlobalLock(hRows), bytes.data(), bytes.size());
            GlobalUnlock(hRows);
            HGLOBAL hCompressed = nullptr;
            if (CompressDibRle8(hRows, &hCompressed) && hCompressed) {
                for (uint8_t selector = 0; selector < 2; ++selector)
                    writeSeed("dib", "rle8-" + std::to_string(selector) + ".bin",
                              withSelector(selector, blockBytes(hCompressed)));
                writeSeed("fltbmp", "rle8.bmp", bmpFile(blockBytes(hCompressed)));
                GlobalFree(hCompressed);
            }
            GlobalFree(hRows);
        }
        GlobalFree(hDib);
    }
}

void resourceSeeds()
{
#ifdef VISTELLE_BIN_DIR
    writeSeed("res", "VistIntl.res", readHostFile(std::string(VISTELLE_BIN_DIR) + "/VistIntl.res"));
#endif
}

// A PCM WAVE file of 8-bit mono samples at 11025 Hz, the form the sound editor writes.
void waveSeeds()
{
    Bytes samples(200);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<uint8_t>(128 + (i % 20) * 4);
    Bytes file(44);
    auto put32 = [&](size_t at, uint32_t v) { platform::LePut32(file.data() + at, v); };
    auto put16 = [&](size_t at, uint16_t v) { platform::LePut16(file.data() + at, v); };
    std::memcpy(file.data(), "RIFF", 4);
    put32(4, static_cast<uint32_t>(36 + samples.size()));
    std::memcpy(file.data() + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, 11025);
    put32(28, 11025);
    put16(32, 1);
    put16(34, 8);
    std::memcpy(file.data() + 36, "data", 4);
    put32(40, static_cast<uint32_t>(samples.size()));
    file.insert(file.end(), samples.begin(), samples.end());
    writeSeed("wave", "mono8.wav", file);
    writeSeed("fltwave", "mono8.wav", file);
}

void listSeeds()
{
    LMList list = LMCreateList();
    for (int i = 0; i < 5; ++i) {
        const char item[] = "entry of a list";
        LMAppend(list, item, static_cast<int>(sizeof item) - i);
    }
    const std::string folder = platform::PathFromHost(FuzzFolder()) + "\\";
    if (LIOSaveList(folder.c_str(), "seed.lst", nullptr, 0, 7, list))
        writeSeed("list", "seed.lst", readHostFile(FuzzFolder() + "/seed.lst"));
    LMDestroyList(list);
}

void fillFileSeeds()
{
    std::vector<BYTE> rows(PatternBitsSize(32, 16));
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<BYTE>(0xF0 >> (i % 5));
    PatFileStartup();
    for (LONG side : {8, 16, 32}) {
        if (MemHandle pattern = PatternCreate(side, side / 2, rows.data())) {
            PatFileAdd(pattern);
            MemFree(pattern);
        }
    }
    PatFileShutdown();
    writeSeed("fillfiles", "patterns.bpt", withSelector(0, readHostFile(FuzzFolder() + "/app/custom/ORVEXTSL.BPT")));

    const BYTE types[4] = {6, 2, 2, 3};
    const POINT points[4] = {{0, 0}, {100, 50}, {0, 100}, {0, 0}};
    ArrowLibStart();
    if (MemHandle shape = ArrowShapeCreate(40, 4, types, points)) {
        ArrowLibAppend(shape);
        MemFree(shape);
    }
    ArrowLibStop();
    writeSeed("fillfiles", "arrows.bin",
              withSelector(1, readHostFile(FuzzFolder() + "/app/custom/" + ResLoadString(22553))));
}

// Font resources the capture records from Liberation Sans: a few letters, and every code.
void fontResourceSeeds()
{
    HDC hdc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            PROOF_QUALITY, VARIABLE_PITCH, "Liberation Sans");
    HGDIOBJ previous = SelectObject(hdc, font);
    const FontCapture capture = FontCaptureStart();
    const uint16_t letters[] = {'A', 'g', 'O', '&', 0xE9};
    const struct {
        const char* name;
        const uint16_t* list;
        int count;
    } seeds[] = {{"letters.pfr", letters, 5}, {"all.pfr", nullptr, 0}};
    for (const auto& seed : seeds) {
        Bytes bytes;
        FontCaptureSink sink = {};
        sink.mode = kFcSinkProcedure;
        sink.procedure = [](void* context, const uint8_t* data, int32_t length) {
            static_cast<Bytes*>(context)->insert(static_cast<Bytes*>(context)->end(), data, data + length);
        };
        sink.context = &bytes;
        if (FontCaptureFont(capture, hdc, seed.list != nullptr, &sink, seed.list, seed.count, kFcListBytes) == kFcOk)
            writeSeed("pfr", seed.name, bytes);
    }
    FontCaptureEnd(capture);
    SelectObject(hdc, previous);
    DeleteObject(font);
    DeleteDC(hdc);
}

void profileSeeds()
{
    const std::string file = platform::PathFromHost(FuzzFolder() + "/seed.ini");
    WritePrivateProfileString("Config", "CustomDir", "..\\custom", file.c_str());
    WritePrivateProfileString("Config", "Units", "3", file.c_str());
    WritePrivateProfileString("Recent File List", "File1", "C:\\SHOWS\\FIRST.VST", file.c_str());
    writeSeed("profile", "seed.ini", readHostFile(FuzzFolder() + "/seed.ini"));
}

// Plain bytes are collected; fills and outlines are left out, as the reader reads them as none.
BOOL collectText(void* context, void* data, LONG size, LONG kind)
{
    if (kind == kTxtStreamBytes) {
        auto* pBytes = static_cast<Bytes*>(context);
        const auto* p = static_cast<const uint8_t*>(data);
        pBytes->insert(pBytes->end(), p, p + size);
    }
    return TRUE;
}

void textSeeds()
{
    CTextStyleSheet sheet;
    Bytes styles;
    DWORD nCounter = 0;
    if (TxtStyleWrite(&sheet, &styles, collectText, &nCounter, FALSE))
        writeSeed("text", "stylesheet.bin", withSelector(0, styles));
    CTextPara para(nullptr, nullptr, "A paragraph of text", -1);
    Bytes content;
    if (para.WriteStreamContent(&content, collectText, &nCounter))
        writeSeed("text", "content.bin", withSelector(1, content));
    Bytes whole;
    if (para.Write(&whole, collectText, &nCounter))
        writeSeed("text", "paragraph.bin", withSelector(2, whole));
    // The plain text filter reads lines ended every way, tabs and 8-bit characters.
    const char lines[] = "First line\r\nSecond\tline\rThird line\n\xe9t\xe9\r\n";
    writeSeed("flttext", "lines.txt", Bytes(lines, lines + sizeof lines - 1));
}

// A tagged metafile of one page holding an empty group, with its indexes and keywords, in
// the platform's byte order and in the compact form.
Bytes writeMetafile(int nPlatform, bool bCompact)
{
    MMIOINFO info;
    std::memset(&info, 0, sizeof info);
    info.fccIOProc = FOURCC_MEM;
    info.cchBuffer = 256;
    info.adwInfo[0] = 256;
    HMMIO hFile = mmioOpen(nullptr, &info, MMIO_READWRITE | MMIO_CREATE | MMIO_ALLOCBUF);
    StreamRec stream;
    if (!hFile || StrmOpen(hFile, kStrmBorrowedHandle | kStrmKindMmio, 0, &stream) != 1)
        return {};
    LONG nEnd = 0;
    {
        ZmfOutStream out(stream, nPlatform);
        ZmfRecordWriter w(&out, bCompact);
        int32_t patch = 0, zcmm = 0, page = 0, ixlr = 0, ixtl = 0, ixpg = 0, ixmr = 0, infoList = 0;
        const int32_t profile[18] = {0x5050, 1024, 328, 0, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 144179, 144179, 144179, 1};
        int nResult = out.CreateForm(kZmfChunkForm, nullptr);
        nResult |= out.CreateChunk(kZmfChunkHeader, nullptr);
        nResult |= ZmfWriteHeaderBlock(&out, nPlatform, bCompact, 0, &patch);
        nResult |= out.CloseChunk(kZmfChunkHeader);
        nResult |= ZmfWriteColourProfile(&out, profile, &zcmm);
        nResult |= out.CreateChunk(kZmfChunkPage, &page);
        // A record of fields, each written by its own step.
        auto record = [&](int nType, std::initializer_list<std::function<void()>> fields) {
            w.BeginRecord(nType);
            int nField = 0;
            for (const auto& putField : fields) {
                w.BeginField(++nField);
                putField();
                w.EndField();
            }
            w.EndFields();
            nResult |= w.EndRecord(nullptr);
        };
        record(kZmfRecBeginPage, {[&] {
                                      w.PutU16(1), w.PutU32(0), w.PutRect({0, 0, 254000, 254000});
                                      w.PutU32(0), w.PutU16(0), w.PutU32(3);
                                  },
                                  [&] { w.PutMatrix({1, 0, 0, 0, 1, 0}); }, [&] { w.PutU8(0); }});
        record(kZmfRecBeginGroup, {[&] { w.PutRect({2540, 5080, 7620, 10160}), w.PutU16(5), w.PutU32(6), w.PutU32(0); }});
        nResult |= w.WriteEmptyRecord(kZmfRecEndGroup, nullptr);
        nResult |= w.WriteEmptyRecord(kZmfRecEndPage, nullptr);
        nResult |= out.CloseChunk(kZmfChunkPage);
        nResult |= out.CreateList(kZmfChunkIndex, nullptr);
        ZmfLayerIndex layers;
        layers.page = 1;
        ZmfTableIndex layerTable;
        ZmfMasterIndex master(kZmfMasterIndexCapacity, 0);
        nResult |= ZmfWriteIndexIxlr(&out, bCompact, layers, &ixlr);
        layerTable.kind = 3, layerTable.offsets = {ixlr};
        nResult |= ZmfWriteIndexIxtl(&out, bCompact, layerTable, &ixtl);
        nResult |= ZmfWriteIndexIxpg(&out, bCompact, {{page, ixlr, -1, -1}}, &ixpg);
        master[2] = ixpg, master[3] = ixtl, master[22] = zcmm;
        master[1] = out.Tell(); // the master index names itself
        nResult |= ZmfWriteIndexIxmr(&out, master, &ixmr);
        nResult |= out.CloseChunk(kZmfChunkIndex);
        nResult |= out.CreateList(kZmfChunkInfo, &infoList);
        char keywords[] = "seed,metafile";
        nResult |= ZmfWriteInfoText(&out, kZmfChunkKeywords, keywords, nullptr);
        nResult |= out.CloseChunk(kZmfChunkInfo);
        RECT extent = {0, 0, 254000, 254000};
        nResult |= ZmfPatchHeaderBlock(&out, patch, bCompact, ixmr, &extent, -1, infoList, 4);
        nResult |= out.CloseChunk(kZmfChunkForm);
        nEnd = nResult == kZmfOk ? out.Tell() : 0;
    }
    Bytes bytes(static_cast<size_t>(nEnd));
    mmioSeek(hFile, 0, SEEK_SET);
    if (nEnd > 0 && mmioRead(hFile, reinterpret_cast<HPSTR>(bytes.data()), nEnd) != nEnd)
        bytes.clear();
    StrmClose(&stream);
    mmioClose(hFile, 0);
    return bytes;
}

void metafileSeeds()
{
    // The player's target starts from the same files as the reader's.
    for (const char* target : {"metafile", "zmfplay"}) {
        writeSeed(target, "tagged.bin", writeMetafile(2, false));
        writeSeed(target, "swapped.bin", writeMetafile(4, false));
        writeSeed(target, "compact.bin", writeMetafile(2, true));
    }
}

// Pixel maps of each kind the converter takes: indexed 1 and 8 bits with their colour tables,
// direct 32 bits.
void pixelMapSeeds()
{
    zmftest::PixelMap mono{9, 3, 0, 1, 2, {{0, 0, 0}, {255, 255, 255}}, {0xA5, 0x80, 0x5A, 0x00, 0xFF, 0x80}};
    writeSeed("zmfpixelmap", "indexed1.pm", mono.bytes());
    zmftest::PixelMap indexed{3, 2, 0, 8, 4, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {0, 1, 2, 0, 2, 1, 0, 0}};
    writeSeed("zmfpixelmap", "indexed8.pm", indexed.bytes());
    zmftest::PixelMap direct{2, 2, 16, 32, 8, {}, {0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 9, 9, 9}};
    writeSeed("zmfpixelmap", "direct32.pm", direct.bytes());
}

// A rich text with the tables, formatting and special characters the player takes, and a text
// metafile written by the text-form writer with a record of every kind.
void playerSeeds()
{
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times Roman;}{\\f1\\fswiss Arial;}}"
                            "{\\colortbl;\\red255\\green0\\blue0;}{\\stylesheet{\\s1\\b\\qc Title;}}"
                            "{\\info{\\title T}}\\s1 Title\\par\\pard\\tqc\\tx1440\\li720\\fi-360 {\\b\\i\\cf1 bold} "
                            "caf\\'e9\\~\\tab x\\line\\par\\trowd\\cellx1440 a\\cell b\\cell\\row}";
    writeSeed("rtf", "sample.rtf", Bytes(rtf.begin(), rtf.end()));
    // The rich text filter hands the same text on to the reader.
    writeSeed("fltrtf", "sample.rtf", Bytes(rtf.begin(), rtf.end()));

    MMIOINFO info = {};
    info.fccIOProc = FOURCC_MEM;
    info.adwInfo[0] = 4096;
    HMMIO mmio = mmioOpen(nullptr, &info, MMIO_READWRITE | MMIO_ALLOCBUF);
    if (mmio == nullptr)
        return;
    const ZmfTextProcTable* w = ZmfTextWriterOpen(mmio);
    const RECT bounds = {0, 0, 1000, 1000};
    const int32_t params[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, colour[4] = {0, 255, 0, 0};
    const BYTE bits[8] = {0x80, 0, 0, 0, 0x40, 0, 0, 0};
    const ZmfTextStop stops[2] = {{0, 0, 0, 0, 0, "", 0}, {0, 0, 0, 255, 100, "Ink", 50}};
    const POINT corners[4] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    const int32_t angles[2] = {0, 900};
    const POINT positions[2] = {{0, 0}, {100, 0}};
    const BYTE palette[768] = {};
    const BYTE row[4] = {0xFF, 0x00, 0x00, 0xFF};
    w->header(401, &bounds, nullptr);
    w->openBrace(nullptr);
    w->units(2000, nullptr);
    w->uniformFill(0, 255, 255, 0, nullptr, 0, nullptr);
    w->uniformOutline(0, 0, 0, 255, "Ink", 40, nullptr);
    w->dashes(2, params, nullptr);
    w->width(20, nullptr);
    w->clip(0, 0, 900, 900, nullptr);
    w->rectangle(500, 500, 200, 100, 10, 450, nullptr);
    w->ellipse(300, 300, 200, 100, 0, 1800, 0, 0, nullptr);
    w->moveTo(0, 0, nullptr);
    w->lineTo(100, 0, 0, nullptr);
    w->curveTo(100, 50, 50, 100, 0, 100, 1, nullptr);
    w->closePath(nullptr);
    w->paint(nullptr);
    w->bitmapFill(params, colour, colour, 8, 2, bits, nullptr);
    w->fountainFill(900, 0, 0, 10, 1, 0, 0, 2, stops, nullptr);
    w->font("Arial", 0, 700, 1, nullptr);
    w->text(100, 100, 120, 0, 2, params, "Text", nullptr);
    w->textBox(corners, "Box", nullptr);
    w->character(10, 10, 100, 0, 0xE9, nullptr);
    w->perCharacterText(100, "ab", 2, angles, positions, nullptr);
    w->beginGroup(nullptr);
    w->vectorFill(params, nullptr);
    w->rectangle(1, 1, 1, 1, 0, 0, nullptr);
    w->vectorFillEnd(nullptr);
    w->endGroup(nullptr);
    w->bitmap(8, &bounds, 1, 1, 1, palette, nullptr);
    w->rowsBegin(1, nullptr);
    w->row(1, row, 4, nullptr);
    w->rowsEnd(1, nullptr);
    w->closeBrace(nullptr);
    LONG size = mmioSeek(mmio, 0, SEEK_CUR);
    Bytes text(size > 0 ? size_t(size) : 0);
    mmioSeek(mmio, 0, SEEK_SET);
    mmioRead(mmio, reinterpret_cast<HPSTR>(text.data()), LONG(text.size()));
    mmioClose(mmio, 0);
    writeSeed("zmftext", "picture.txt", text);
}

// The same drawing recorded by the platform's Windows and enhanced metafile DCs: objects made,
// selected and deleted, shapes, text, a DIB and the mapping and state calls.
void drawSeedPicture(HDC hdc)
{
    SaveDC(hdc);
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExtEx(hdc, 200, 150, nullptr);
    SetViewportExtEx(hdc, 64, -48, nullptr);
    SetViewportOrgEx(hdc, 0, 47, nullptr);
    HPEN hPen = CreatePen(PS_DASH, 1, RGB(200, 0, 0));
    HBRUSH hBrush = CreateHatchBrush(HS_CROSS, RGB(0, 90, 0));
    LOGFONT lf = {};
    lf.lfHeight = -20;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT hFont = CreateFontIndirect(&lf);
    SelectObject(hdc, hPen);
    SelectObject(hdc, hBrush);
    SelectObject(hdc, hFont);
    Rectangle(hdc, 10, 10, 90, 60);
    Ellipse(hdc, 80, 40, 190, 140);
    POINT pts[] = {{5, 140}, {60, 100}, {120, 145}, {190, 5}};
    Polygon(hdc, pts, 4);
    INT counts[] = {2, 2};
    PolyPolygon(hdc, pts, counts, 2);
    Pie(hdc, 100, 10, 180, 70, 180, 40, 100, 10);
    IntersectClipRect(hdc, 0, 0, 150, 150);
    TextOut(hdc, 20, 120, "Seed", 4);
    BITMAPINFO info = {};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    uint8_t pixels[16] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 0};
    StretchDIBits(hdc, 150, 100, 40, 40, 0, 0, 2, 2, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
    // A palette, a filled path, a clip region and a clip path.
    struct {
        WORD version, count;
        PALETTEENTRY entries[2];
    } log = {0x300, 2, {{200, 0, 0, 0}, {0, 0, 200, 0}}};
    HPALETTE hPalette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&log));
    HPALETTE hOldPalette = SelectPalette(hdc, hPalette, FALSE);
    RealizePalette(hdc);
    BeginPath(hdc);
    MoveToEx(hdc, 20, 20, nullptr);
    POINT curve[] = {{60, 5}, {90, 70}, {120, 20}};
    PolyBezierTo(hdc, curve, 3);
    CloseFigure(hdc);
    EndPath(hdc);
    StrokeAndFillPath(hdc);
    HRGN hRegion = CreateEllipticRgn(30, 30, 120, 100);
    SelectClipRgn(hdc, hRegion);
    DeleteObject(hRegion);
    Rectangle(hdc, 0, 0, 200, 150);
    SelectClipRgn(hdc, nullptr);
    BeginPath(hdc);
    Ellipse(hdc, 40, 40, 100, 90);
    EndPath(hdc);
    SelectClipPath(hdc, RGN_AND);
    Rectangle(hdc, 0, 0, 200, 150);
    SelectPalette(hdc, hOldPalette, FALSE);
    DeleteObject(hPalette);
    RestoreDC(hdc, -1);
    DeleteObject(hPen);
    DeleteObject(hBrush);
    DeleteObject(hFont);
}

// Block transfers that carry their bitmap, as other writers store them: EMR_BITBLT and
// EMR_SETDIBITSTODEVICE of a 2 x 2 24-bit bitmap, put before the end record of `emf`.
Bytes withBitmapTransfers(Bytes emf)
{
    const std::initializer_list<uint32_t> dib = {40, 2, 2, 1 | 24 << 16, 0, 0, 0, 0, 0, 0,
                                                 0x000000FF, 0x000000FF, 0xFFFF0000, 0x0000FFFF};
    std::vector<uint32_t> records = {76, 156, 0, 0, 1, 1, 10, 10, 2, 2, 0xCC0020, 0, 0, 0x3F800000, 0, 0, 0x3F800000,
                                     0, 0, 0, 0, 100, 40, 140, 16};
    records.insert(records.end(), dib);
    records.insert(records.end(), {80, 132, 0, 0, 1, 1, 20, 20, 0, 0, 2, 2, 76, 40, 116, 16, 0, 0, 2});
    records.insert(records.end(), dib);
    Bytes bytes;
    for (uint32_t v : records)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    if (emf.size() >= 20)
        emf.insert(emf.end() - 20, bytes.begin(), bytes.end());
    return emf;
}

void gdiMetafileSeeds()
{
    HDC hdc = CreateMetaFile(nullptr);
    drawSeedPicture(hdc);
    HMETAFILE hMf = CloseMetaFile(hdc);
    Bytes wmf(GetMetaFileBitsEx(hMf, 0, nullptr));
    GetMetaFileBitsEx(hMf, static_cast<UINT>(wmf.size()), wmf.data());
    DeleteMetaFile(hMf);
    writeSeed("gdimeta", "picture.wmf", withSelector(0, wmf));
    // The metafile filter reads files: plain, and behind a placeable prefix of 2 by 1.5 inches.
    writeSeed("fltwmf", "picture.wmf", wmf);
    Bytes placeable = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 200, 0, 150, 0, 100, 0, 0, 0, 0, 0, 0, 0};
    placeable.insert(placeable.end(), wmf.begin(), wmf.end());
    writeSeed("fltwmf", "placeable.wmf", placeable);

    RECT frame = {0, 0, 1700, 1270};
    hdc = CreateEnhMetaFile(nullptr, nullptr, &frame, "seed\0picture\0");
    drawSeedPicture(hdc);
    HENHMETAFILE hEmf = CloseEnhMetaFile(hdc);
    Bytes emf(GetEnhMetaFileBits(hEmf, 0, nullptr));
    GetEnhMetaFileBits(hEmf, static_cast<UINT>(emf.size()), emf.data());
    DeleteEnhMetaFile(hEmf);
    writeSeed("gdimeta", "picture.emf", withSelector(1, emf));
    writeSeed("gdimeta", "transfers.emf", withSelector(1, withBitmapTransfers(emf)));
    writeSeed("fltemf", "picture.emf", emf);
}

// The pictures and metafiles of other programs that the filter tests compare with independent
// decoders, each in the corpus of the filter that reads its kind.
void foreignPictureSeeds()
{
    static const struct {
        const char* extension;
        const char* target;
    } kTargets[] = {{".bmp", "fltbmp"}, {".gif", "fltgif"}, {".jpg", "fltjpeg"}, {".png", "fltpng"},
                    {".tif", "flttiff"}, {".emf", "fltemf"}, {".wmf", "fltwmf"}};
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(VISTELLE_FOREIGN_FIXTURES, error))
        for (const auto& kind : kTargets)
            if (entry.path().extension() == kind.extension)
                writeSeed(kind.target, entry.path().filename().string(), readHostFile(entry.path().string()));
}

// The varied sets of the filter tests (every encoding Pillow, ImageMagick, libjpeg's and libtiff's
// tools and sox write, and byte-built files for the rest), when Debian's python3 with Pillow and
// those tools are installed.
void variedFileSeeds()
{
    static const struct {
        const char* format;
        const char* target;
    } kSets[] = {{"bmp", "fltbmp"}, {"gif", "fltgif"}, {"jpeg", "fltjpeg"}, {"tiff", "flttiff"}, {"png", "fltpng"},
                  {"wav", "fltwave"}, {"emf", "fltemf"}};
    const std::string folder = FuzzFolder() + "/varied";
    for (const auto& set : kSets) {
        const std::string command = "/usr/bin/python3 '" VISTELLE_VARIED_FILES "' " + std::string(set.format) + " '" +
                                    folder + "/" + set.format + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "the %s set was not written (needs python3-pil and the writers)\n", set.format);
            continue;
        }
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder + "/" + set.format, error))
            if (entry.path().filename().string().find(".expected.") == std::string::npos)
                writeSeed(set.target, "varied-" + entry.path().filename().string(), readHostFile(entry.path().string()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    corpusFolder() = argv[1];
    FuzzPrepare();
    presentationSeeds();
    archiveSeeds();
    dibSeeds();
    resourceSeeds();
    waveSeeds();
    listSeeds();
    fillFileSeeds();
    profileSeeds();
    fontResourceSeeds();
    textSeeds();
    metafileSeeds();
    pixelMapSeeds();
    gdiMetafileSeeds();
    playerSeeds();
    foreignPictureSeeds();
    variedFileSeeds();
    std::error_code error;
    std::filesystem::remove_all(FuzzFolder(), error);
    MemTerm();
    return 0;
}
