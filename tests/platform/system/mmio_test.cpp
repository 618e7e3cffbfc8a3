#include "platform/system/mmio.h"

#include "platform/system/paths.h"

#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

const FOURCC kOtmp = mmioFOURCC('O', 'T', 'M', 'P');

std::string windowsPathIn(const std::string& folder, const char* name)
{
    return platform::PathFromHost(folder) + "\\" + name;
}

HMMIO openFile(const std::string& path, DWORD flags, LONG bufferSize)
{
    MMIOINFO info {};
    info.cchBuffer = bufferSize;
    std::string name = path;
    return mmioOpen(&name[0], &info, flags | (bufferSize ? MMIO_ALLOCBUF : 0));
}

// A chunk record to create or look for: by id, or (id 0) by form type.
MMCKINFO chunkWithId(FOURCC id, FOURCC type = 0)
{
    MMCKINFO chunk {};
    chunk.ckid = id;
    chunk.fccType = type;
    return chunk;
}

void writeSample(HMMIO file)
{
    MMCKINFO riff = chunkWithId(0, mmioFOURCC('V', 'S', 'T', 'L'));
    ASSERT_EQ(mmioCreateChunk(file, &riff, MMIO_CREATERIFF), 0u);
    MMCKINFO format = chunkWithId(mmioFOURCC('f', 'm', 't', ' '));
    ASSERT_EQ(mmioCreateChunk(file, &format, 0), 0u);
    ASSERT_EQ(mmioWrite(file, "abc", 3), 3);
    ASSERT_EQ(mmioAscend(file, &format, 0), 0u);
    EXPECT_EQ(format.cksize, 3u);

    MMCKINFO list = chunkWithId(0, mmioFOURCC('I', 'N', 'F', 'O'));
    ASSERT_EQ(mmioCreateChunk(file, &list, MMIO_CREATELIST), 0u);
    MMCKINFO name = chunkWithId(mmioFOURCC('I', 'N', 'A', 'M'));
    ASSERT_EQ(mmioCreateChunk(file, &name, 0), 0u);
    ASSERT_EQ(mmioWrite(file, "Slide", 5), 5);
    ASSERT_EQ(mmioAscend(file, &name, 0), 0u);
    ASSERT_EQ(mmioAscend(file, &list, 0), 0u);

    MMCKINFO data = chunkWithId(mmioFOURCC('d', 'a', 't', 'a'));
    ASSERT_EQ(mmioCreateChunk(file, &data, 0), 0u);
    std::vector<char> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    ASSERT_EQ(mmioWrite(file, bytes.data(), 100), 100);
    ASSERT_EQ(mmioAscend(file, &data, 0), 0u);
    ASSERT_EQ(mmioAscend(file, &riff, 0), 0u);
    EXPECT_EQ(riff.cksize, 4u + (8 + 3 + 1) + (8 + 4 + 8 + 5 + 1) + (8 + 100));
}

std::string le32(DWORD value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

TEST(Mmio, RiffFileWithNestedChunksRoundTripsAtEveryBufferSize)
{
    const std::string folder = testing_support::FreshTempDir("mmio-riff");
    const LONG bufferSizes[] = {0, 5, 16, MMIO_DEFAULTBUFFER};
    for (LONG bufferSize : bufferSizes) {
        SCOPED_TRACE(bufferSize);
        const std::string path = windowsPathIn(folder, "SAMPLE.RIF");
        HMMIO file = openFile(path, MMIO_CREATE | MMIO_WRITE, bufferSize);
        ASSERT_NE(file, nullptr);
        writeSample(file);
        ASSERT_EQ(mmioClose(file, 0), 0u);

        const std::string raw = testing_support::ReadHostFile(folder + "/SAMPLE.RIF");
        const std::string expected = "RIFF" + le32(150) + "VSTL" + "fmt " + le32(3) + std::string("abc\0", 4) +
                                     "LIST" + le32(18) + "INFO" + "INAM" + le32(5) + std::string("Slide\0", 6) +
                                     "data" + le32(100);
        ASSERT_EQ(raw.size(), 158u);
        EXPECT_EQ(raw.substr(0, expected.size()), expected);

        file = openFile(path, MMIO_READ, bufferSize);
        ASSERT_NE(file, nullptr);
        MMCKINFO riff = chunkWithId(0, mmioFOURCC('V', 'S', 'T', 'L'));
        ASSERT_EQ(mmioDescend(file, &riff, nullptr, MMIO_FINDRIFF), 0u);
        EXPECT_EQ(riff.cksize, 150u);
        EXPECT_EQ(riff.dwDataOffset, 8u);
        MMCKINFO data = chunkWithId(mmioFOURCC('d', 'a', 't', 'a'));
        ASSERT_EQ(mmioDescend(file, &data, &riff, MMIO_FINDCHUNK), 0u);
        EXPECT_EQ(data.cksize, 100u);
        char bytes[100];
        ASSERT_EQ(mmioRead(file, bytes, 100), 100);
        EXPECT_EQ(bytes[99], static_cast<char>(99 * 7));
        EXPECT_EQ(mmioRead(file, bytes, 10), 0) << "end of file";
        ASSERT_EQ(mmioAscend(file, &data, 0), 0u);

        ASSERT_EQ(mmioSeek(file, static_cast<LONG>(riff.dwDataOffset + 4), SEEK_SET), 12);
        MMCKINFO list = chunkWithId(0, mmioFOURCC('I', 'N', 'F', 'O'));
        ASSERT_EQ(mmioDescend(file, &list, &riff, MMIO_FINDLIST), 0u);
        MMCKINFO name = chunkWithId(mmioFOURCC('I', 'N', 'A', 'M'));
        ASSERT_EQ(mmioDescend(file, &name, &list, MMIO_FINDCHUNK), 0u);
        char text[6] = {};
        ASSERT_EQ(mmioRead(file, text, static_cast<LONG>(name.cksize)), 5);
        EXPECT_STREQ(text, "Slide");
        ASSERT_EQ(mmioAscend(file, &name, 0), 0u);
        MMCKINFO missing = chunkWithId(mmioFOURCC('z', 'z', 'z', 'z'));
        EXPECT_EQ(mmioDescend(file, &missing, &list, MMIO_FINDCHUNK), static_cast<MMRESULT>(MMIOERR_CHUNKNOTFOUND));
        EXPECT_EQ(mmioClose(file, 0), 0u);
    }
}

TEST(Mmio, DescendRefusesChunksThatOverrunTheirParent)
{
    const std::string folder = testing_support::FreshTempDir("mmio-broken");
    // A RIFF chunk claiming 8 bytes whose inner chunk claims 0x7FFFFFF0.
    testing_support::WriteHostFile(folder + "/BAD.RIF", "RIFF" + le32(8) + "VSTL" + "junk" + le32(0x7FFFFFF0) + "xx");
    HMMIO file = openFile(windowsPathIn(folder, "bad.rif"), MMIO_READ, 16);
    ASSERT_NE(file, nullptr);
    MMCKINFO riff {};
    ASSERT_EQ(mmioDescend(file, &riff, nullptr, 0), 0u);
    EXPECT_EQ(riff.ckid, FOURCC_RIFF);
    MMCKINFO data = chunkWithId(mmioFOURCC('d', 'a', 't', 'a'));
    EXPECT_EQ(mmioDescend(file, &data, &riff, MMIO_FINDCHUNK), static_cast<MMRESULT>(MMIOERR_CHUNKNOTFOUND));
    mmioClose(file, 0);
}

// An in-memory I/O procedure like the temporary storage's: files by name in a table, the
// extra words seen at opening recorded.
struct MemoryStore {
    std::map<std::string, std::string> files;
    std::vector<UINT> messages;
    DWORD openedWith[4] = {};
};
MemoryStore g_store;

struct OtmpState {
    std::string name;
    LONG position;
};

LRESULT otmpProcedure(LPSTR infoBytes, UINT message, LPARAM param1, LPARAM param2)
{
    LPMMIOINFO info = reinterpret_cast<LPMMIOINFO>(infoBytes);
    g_store.messages.push_back(message);
    static std::map<DWORD, OtmpState> open;
    switch (message) {
    case MMIOM_OPEN: {
        std::string name = reinterpret_cast<const char*>(param1);
        name = name.substr(0, name.find('+'));
        for (int i = 0; i < 3; ++i)
            g_store.openedWith[i] = info->adwInfo[i];
        g_store.openedWith[3] = info->dwReserved1;
        if (!(info->dwFlags & MMIO_CREATE) && !g_store.files.count(name))
            return MMIOERR_FILENOTFOUND;
        if (info->dwFlags & MMIO_CREATE)
            g_store.files[name].clear();
        info->adwInfo[2] = static_cast<DWORD>(open.size() + 1);
        open[info->adwInfo[2]] = {name, 0};
        return 0;
    }
    case MMIOM_CLOSE:
        open.erase(info->adwInfo[2]);
        return 0;
    case MMIOM_READ: {
        OtmpState& state = open[info->adwInfo[2]];
        const std::string& data = g_store.files[state.name];
        const LONG count = std::min<LONG>(static_cast<LONG>(param2), static_cast<LONG>(data.size()) - state.position);
        memcpy(reinterpret_cast<char*>(param1), data.data() + state.position, static_cast<size_t>(count));
        state.position += count;
        return count;
    }
    case MMIOM_WRITE:
    case MMIOM_WRITEFLUSH: {
        OtmpState& state = open[info->adwInfo[2]];
        std::string& data = g_store.files[state.name];
        data.resize(std::max(data.size(), static_cast<size_t>(state.position + param2)));
        data.replace(static_cast<size_t>(state.position), static_cast<size_t>(param2), reinterpret_cast<const char*>(param1),
                     static_cast<size_t>(param2));
        state.position += static_cast<LONG>(param2);
        return param2;
    }
    case MMIOM_SEEK: {
        OtmpState& state = open[info->adwInfo[2]];
        const LONG size = static_cast<LONG>(g_store.files[state.name].size());
        const LONG base = param2 == SEEK_SET ? 0 : param2 == SEEK_CUR ? state.position : size;
        state.position = base + static_cast<LONG>(param1);
        return state.position;
    }
    case MMIOM_RENAME: {
        auto node = g_store.files.extract(reinterpret_cast<const char*>(param1));
        if (node.empty())
            return MMIOERR_FILENOTFOUND;
        node.key() = reinterpret_cast<const char*>(param2);
        g_store.files.insert(std::move(node));
        return 0;
    }
    default:
        return 0;
    }
}

TEST(Mmio, CustomProcedureGetsTheExtraWordsAndEveryMessage)
{
    g_store = MemoryStore();
    ASSERT_EQ(mmioInstallIOProc(kOtmp, otmpProcedure, MMIO_INSTALLPROC | MMIO_GLOBALPROC), &otmpProcedure);
    EXPECT_EQ(mmioInstallIOProc(kOtmp, nullptr, MMIO_FINDPROC), &otmpProcedure);

    MMIOINFO info {};
    info.fccIOProc = kOtmp;
    info.adwInfo[0] = 0x01020007; // id 7, kind 2, view flag 1
    info.adwInfo[1] = 0x1234;
    info.dwReserved1 = 100;
    info.cchBuffer = 8;
    char name[] = "~TS60007.TMP";
    HMMIO file = mmioOpen(name, &info, MMIO_CREATE | MMIO_READWRITE | MMIO_ALLOCBUF);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(g_store.openedWith[0], 0x01020007u);
    EXPECT_EQ(g_store.openedWith[1], 0x1234u);
    EXPECT_EQ(g_store.openedWith[3], 100u);

    MMIOINFO state {};
    ASSERT_EQ(mmioGetInfo(file, &state, 0), 0u);
    EXPECT_EQ(state.fccIOProc, kOtmp);
    EXPECT_EQ(state.pIOProc, &otmpProcedure);
    EXPECT_EQ(state.adwInfo[1], 0x1234u);
    EXPECT_EQ(state.hmmio, file);
    EXPECT_LT(reinterpret_cast<uintptr_t>(file), 0x100000000ull) << "a handle fits an extra word";

    EXPECT_EQ(mmioWrite(file, "temporary storage", 17), 17);
    EXPECT_EQ(g_store.files["~TS60007.TMP"], "temporary storag") << "two full buffers of 8 bytes went out";
    EXPECT_EQ(mmioFlush(file, 0), 0u);
    EXPECT_EQ(g_store.messages.back(), static_cast<UINT>(MMIOM_WRITEFLUSH));
    EXPECT_EQ(g_store.files["~TS60007.TMP"], "temporary storage");
    EXPECT_EQ(mmioSeek(file, 10, SEEK_SET), 10);
    char text[8] = {};
    EXPECT_EQ(mmioRead(file, text, 7), 7);
    EXPECT_STREQ(text, "storage");
    EXPECT_EQ(mmioSeek(file, 0, SEEK_END), 17);
    EXPECT_EQ(mmioClose(file, 0), 0u);
    EXPECT_EQ(g_store.messages.back(), static_cast<UINT>(MMIOM_CLOSE));

    // The "name.EXT+element" convention picks the procedure by the extension.
    char compound[] = "STORE.OTMP+~TS60007.TMP";
    g_store.files["STORE.OTMP"] = "by extension";
    file = mmioOpen(compound, nullptr, MMIO_READ);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(mmioRead(file, text, 2), 2);
    EXPECT_EQ(std::string(text, 2), "by");
    mmioClose(file, 0);

    ASSERT_EQ(mmioRename("~TS60007.TMP", "~TS60008.TMP", &info, 0), 0u);
    EXPECT_EQ(g_store.files.count("~TS60008.TMP"), 1u);
    EXPECT_EQ(g_store.messages.back(), static_cast<UINT>(MMIOM_RENAME));

    EXPECT_EQ(mmioInstallIOProc(kOtmp, nullptr, MMIO_REMOVEPROC), &otmpProcedure);
    EXPECT_EQ(mmioInstallIOProc(kOtmp, nullptr, MMIO_FINDPROC), nullptr);
    info.wErrorRet = 0;
    EXPECT_EQ(mmioOpen(name, &info, MMIO_READ), nullptr);
    EXPECT_EQ(info.wErrorRet, static_cast<UINT>(MMIOERR_INVALIDFILE));
    EXPECT_EQ(mmioInstallIOProc(FOURCC_DOS, nullptr, MMIO_REMOVEPROC), nullptr);
    EXPECT_NE(mmioInstallIOProc(FOURCC_DOS, nullptr, MMIO_FINDPROC), nullptr);
}

TEST(Mmio, DosFilesOpenTestDeleteAndRename)
{
    const std::string folder = testing_support::FreshTempDir("mmio-dos");
    std::string missing = windowsPathIn(folder, "MISSING.DAT");
    MMIOINFO info {};
    EXPECT_EQ(mmioOpen(&missing[0], &info, MMIO_READ), nullptr);
    EXPECT_EQ(info.wErrorRet, static_cast<UINT>(MMIOERR_FILENOTFOUND));
    EXPECT_EQ(mmioOpen(&missing[0], &info, MMIO_EXIST), nullptr);

    testing_support::WriteHostFile(folder + "/Present.dat", "0123456789");
    std::string present = windowsPathIn(folder, "PRESENT.DAT");
    EXPECT_NE(mmioOpen(&present[0], nullptr, MMIO_EXIST), nullptr);

    HMMIO file = mmioOpen(&present[0], nullptr, MMIO_READ);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(mmioWrite(file, "x", 1), -1) << "opened for reading";
    EXPECT_EQ(mmioSeek(file, -1, SEEK_SET), -1);
    EXPECT_EQ(mmioSeek(file, -3, SEEK_END), 7);
    char tail[4] = {};
    EXPECT_EQ(mmioRead(file, tail, 3), 3);
    EXPECT_STREQ(tail, "789");
    MMIOINFO state {};
    EXPECT_EQ(mmioAdvance(file, &state, MMIO_READ), static_cast<MMRESULT>(MMIOERR_UNBUFFERED));
    mmioClose(file, 0);

    std::string renamed = windowsPathIn(folder, "Renamed.dat");
    EXPECT_EQ(mmioRename(present.c_str(), renamed.c_str(), nullptr, 0), 0u);
    EXPECT_EQ(testing_support::ReadHostFile(folder + "/Renamed.dat"), "0123456789");
    EXPECT_NE(mmioOpen(&renamed[0], nullptr, MMIO_DELETE), nullptr);
    EXPECT_EQ(mmioOpen(&renamed[0], nullptr, MMIO_EXIST), nullptr);

    HMMIO stale = reinterpret_cast<HMMIO>(static_cast<uintptr_t>(0x7777));
    char byte = 0;
    EXPECT_EQ(mmioRead(stale, &byte, 1), -1);
    EXPECT_EQ(mmioClose(file, 0), static_cast<MMRESULT>(MMSYSERR_INVALHANDLE));
    EXPECT_EQ(mmioFlush(stale, 0), static_cast<MMRESULT>(MMSYSERR_INVALHANDLE));
}

TEST(Mmio, DirectBufferAccessWithAdvance)
{
    const std::string folder = testing_support::FreshTempDir("mmio-direct");
    const std::string path = windowsPathIn(folder, "DIRECT.DAT");
    HMMIO file = openFile(path, MMIO_CREATE | MMIO_READWRITE, 4);
    ASSERT_NE(file, nullptr);
    MMIOINFO info {};
    ASSERT_EQ(mmioGetInfo(file, &info, 0), 0u);
    for (char c = 'a'; c <= 'j'; ++c) {
        if (info.pchNext == info.pchEndWrite) {
            info.dwFlags |= MMIO_DIRTY;
            ASSERT_EQ(mmioAdvance(file, &info, MMIO_WRITE), 0u);
        }
        *info.pchNext++ = c;
    }
    info.dwFlags |= MMIO_DIRTY;
    ASSERT_EQ(mmioSetInfo(file, &info, 0), 0u);
    ASSERT_EQ(mmioSeek(file, 0, SEEK_SET), 0);

    ASSERT_EQ(mmioGetInfo(file, &info, 0), 0u);
    std::string read;
    for (;;) {
        if (info.pchNext == info.pchEndRead) {
            ASSERT_EQ(mmioAdvance(file, &info, MMIO_READ), 0u);
            if (info.pchNext == info.pchEndRead)
                break;
        }
        read += *info.pchNext++;
    }
    ASSERT_EQ(mmioSetInfo(file, &info, 0), 0u);
    EXPECT_EQ(read, "abcdefghij");
    info.pchNext = info.pchBuffer + 100;
    EXPECT_EQ(mmioSetInfo(file, &info, 0), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
    EXPECT_EQ(mmioClose(file, 0), 0u);
    EXPECT_EQ(testing_support::ReadHostFile(folder + "/DIRECT.DAT"), "abcdefghij");
}

TEST(Mmio, MemoryFiles)
{
    char memory[10] = {};
    MMIOINFO info {};
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = memory;
    info.cchBuffer = sizeof memory;
    HMMIO file = mmioOpen(nullptr, &info, MMIO_READWRITE);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(mmioWrite(file, "0123456789AB", 12), 10) << "a caller's memory does not grow";
    EXPECT_EQ(memcmp(memory, "0123456789", 10), 0);
    EXPECT_EQ(mmioSeek(file, 11, SEEK_SET), -1);
    EXPECT_EQ(mmioSeek(file, -4, SEEK_END), 6);
    char text[5] = {};
    EXPECT_EQ(mmioRead(file, text, 8), 4);
    EXPECT_STREQ(text, "6789");
    mmioClose(file, 0);

    MMIOINFO growing {};
    growing.fccIOProc = FOURCC_MEM;
    growing.adwInfo[0] = 64;
    file = mmioOpen(nullptr, &growing, MMIO_READWRITE | MMIO_ALLOCBUF);
    ASSERT_NE(file, nullptr);
    const std::string data(100, 'x');
    EXPECT_EQ(mmioWrite(file, data.data(), 100), 100);
    EXPECT_EQ(mmioSeek(file, 0, SEEK_END), 128) << "grown in steps of 64 bytes";
    mmioClose(file, 0);

    // Over no bytes at all (an empty file read into memory): reads and writes move nothing.
    MMIOINFO empty {};
    empty.fccIOProc = FOURCC_MEM;
    file = mmioOpen(nullptr, &empty, MMIO_READWRITE);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(mmioRead(file, text, 4), 0);
    EXPECT_EQ(mmioWrite(file, "ab", 2), 0);
    EXPECT_EQ(mmioSeek(file, 0, SEEK_END), 0);
    mmioClose(file, 0);
}

struct FourccCase {
    const char* text;
    UINT flags;
    FOURCC expected;
};

TEST(Mmio, StringToFourcc)
{
    const FourccCase cases[] = {
        {"RIFF", 0, FOURCC_RIFF},
        {"wav", MMIO_TOUPPER, mmioFOURCC('W', 'A', 'V', ' ')},
        {"wav", 0, mmioFOURCC('w', 'a', 'v', ' ')},
        {"OTMPX", 0, kOtmp},
        {"", 0, mmioFOURCC(' ', ' ', ' ', ' ')},
    };
    for (const FourccCase& c : cases)
        EXPECT_EQ(mmioStringToFOURCC(c.text, c.flags), c.expected) << c.text;
    EXPECT_EQ(FOURCC_RIFF, 0x46464952u);
}

} // namespace
