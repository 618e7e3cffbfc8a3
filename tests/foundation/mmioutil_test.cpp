#include "foundation/mmioutil.h"

#include "foundation_test_util.h"
#include "platform/system/paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A source file whose reads are recorded, over a string, through an unbuffered custom procedure.
struct CountingSource {
    static std::string data;
    static LONG position;
    static std::vector<LONG> reads;
    static LRESULT procedure(LPSTR, UINT message, LPARAM param1, LPARAM param2)
    {
        switch (message) {
        case MMIOM_OPEN:
            position = 0;
            return 0;
        case MMIOM_READ: {
            LONG count = std::min<LONG>(static_cast<LONG>(param2), static_cast<LONG>(data.size()) - position);
            std::memcpy(reinterpret_cast<char*>(param1), data.data() + position, static_cast<size_t>(count));
            position += count;
            reads.push_back(static_cast<LONG>(param2));
            return count;
        }
        case MMIOM_SEEK: {
            LONG base = param2 == SEEK_SET ? 0 : param2 == SEEK_CUR ? position : static_cast<LONG>(data.size());
            position = base + static_cast<LONG>(param1);
            return position;
        }
        default:
            return 0;
        }
    }
};
std::string CountingSource::data;
LONG CountingSource::position = 0;
std::vector<LONG> CountingSource::reads;

constexpr FOURCC kCountingProc = mmioFOURCC('C', 'N', 'T', ' ');

HMMIO OpenCounting()
{
    mmioInstallIOProc(kCountingProc, &CountingSource::procedure, MMIO_INSTALLPROC);
    MMIOINFO info{};
    info.fccIOProc = kCountingProc;
    char name[] = "source";
    return mmioOpen(name, &info, MMIO_READ);
}

HMMIO OpenMemory(std::vector<char>& bytes)
{
    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = bytes.data();
    info.cchBuffer = static_cast<LONG>(bytes.size());
    return mmioOpen(nullptr, &info, MMIO_READWRITE);
}

TEST(MmioUtil, CopiesInChunksOf8192)
{
    CountingSource::data.clear();
    for (int i = 0; i < 20000; ++i)
        CountingSource::data.push_back(static_cast<char>(i * 7));
    CountingSource::reads.clear();
    HMMIO source = OpenCounting();
    ASSERT_NE(source, nullptr);
    std::vector<char> target(20000);
    HMMIO destination = OpenMemory(target);
    ASSERT_NE(destination, nullptr);

    EXPECT_EQ(MmioGetSize(source), 20000);
    EXPECT_EQ(MmioCopyBytes(destination, source, 20000), 1);
    EXPECT_EQ(CountingSource::reads, (std::vector<LONG>{8192, 8192, 3616}));
    EXPECT_EQ(std::string(target.data(), target.size()), CountingSource::data);

    // A short source fails; a count of 0 copies nothing and gives 0.
    EXPECT_EQ(MmioCopyBytes(destination, source, 10), 0);
    EXPECT_EQ(MmioCopyBytes(destination, source, 0), 0);

    // Copying all rewinds both.
    std::fill(target.begin(), target.end(), 0);
    CountingSource::reads.clear();
    EXPECT_EQ(MmioCopyAll(destination, source), 1);
    EXPECT_EQ(std::string(target.data(), target.size()), CountingSource::data);
    EXPECT_EQ(MmioGetSize(source), 20000);
    mmioClose(destination, 0);
    mmioClose(source, 0);
    mmioInstallIOProc(kCountingProc, nullptr, MMIO_REMOVEPROC);
}

TEST(MmioUtil, FilesByName)
{
    std::string host = FndTestTempDir() + "/mmioutil.bin";
    {
        std::ofstream out(host, std::ios::binary);
        out << std::string(1234, 'x');
    }
    std::string name = platform::PathFromHost(host);
    ASSERT_FALSE(name.empty());
    EXPECT_NE(MmioFileExists(name.c_str()), 0);
    EXPECT_EQ(MmioFileSize(name.c_str()), 1234);
    EXPECT_EQ(MmioDeleteFile(name.c_str()), 1);
    EXPECT_EQ(MmioFileExists(name.c_str()), 0);
    EXPECT_EQ(MmioFileSize(name.c_str()), -1);
    EXPECT_EQ(MmioDeleteFile(name.c_str()), 0);
    EXPECT_EQ(MmioFileExists(""), 0);
    EXPECT_EQ(MmioFileExists(nullptr), 0);
}

} // namespace
