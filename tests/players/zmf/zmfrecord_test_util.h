// Writing records into a memory file and reading them back.
#pragma once

#include "players/zmf/zmfrecordreader.h"
#include "players/zmf/zmfrecordwriter.h"
#include "zmf_test_util.h"

#include <functional>
#include <memory>

// The bytes that write puts through a record writer of the given platform and form.
inline std::vector<uint8_t> ZmfWriteWith(int platform, bool compact,
                                         const std::function<void(ZmfRecordWriter&)>& write)
{
    ZmfMemFile file;
    LONG end = 0;
    {
        ZmfOutStream out(file.Stream(), platform);
        ZmfRecordWriter writer(&out, compact);
        write(writer);
        end = out.Tell();
    }
    return end > 0 ? file.Bytes(end) : std::vector<uint8_t>();
}

// A chunk of kind holding what write gathers, written without record headers.
inline std::vector<uint8_t> ZmfChunkOf(int platform, bool compact, int kind,
                                       const std::function<void(ZmfRecordWriter&)>& write)
{
    ZmfMemFile file;
    LONG end = 0;
    {
        ZmfOutStream out(file.Stream(), platform);
        ZmfRecordWriter w(&out, compact);
        EXPECT_EQ(out.CreateChunk(kind, nullptr), kZmfOk);
        w.BeginRecord(0);
        write(w);
        EXPECT_EQ(w.WriteBody(), kZmfOk);
        EXPECT_EQ(out.CloseChunk(kind), kZmfOk);
        end = out.Tell();
    }
    return file.Bytes(end);
}

// A record reader over exactly these bytes; the list ends at their end.
struct ZmfReaderOver {
    ZmfReaderOver(std::vector<uint8_t> bytes, bool compact, bool swapped = false)
        : file(std::move(bytes)), in(file.Stream(), swapped ? 1 : 0), reader(&in, compact, compact ? 254.0 : 1.0)
    {
        reader.SetListEnd(file.FixedSize());
    }
    ZmfMemFile file;
    ZmfInputStream in;
    ZmfRecordReader reader;
};
