// Shared pieces of the metafile generator tests: the text form written into a memory file and
// read back, and generator options for a client that takes everything or nothing.
#pragma once

#include "fills/fillrecords.h"
#include "platform/system/mmio.h"
#include "players/zmfglue/zmfgen.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udxstage.h"

#include <string>

namespace zmfglue_test {

// A closed subpath carries the close flag on its first and its last node.
constexpr BYTE kClosedStart = UdxNodeMove | UdxNodeClose;
constexpr BYTE kClosedEnd = UdxNodeLine | UdxNodeClose;

// A growing memory file for the text form.
class MemoryText {
public:
    MemoryText()
    {
        MMIOINFO info{};
        info.fccIOProc = FOURCC_MEM;
        info.adwInfo[0] = 8192;
        m_mmio = mmioOpen(nullptr, &info, MMIO_READWRITE | MMIO_ALLOCBUF);
    }
    ~MemoryText()
    {
        if (m_mmio)
            mmioClose(m_mmio, 0);
    }
    MemoryText(const MemoryText&) = delete;
    MemoryText& operator=(const MemoryText&) = delete;

    HMMIO handle() const { return m_mmio; }

    // Everything written so far; the position is put back at the start.
    std::string text()
    {
        const LONG end = mmioSeek(m_mmio, 0, SEEK_CUR);
        std::string out(size_t(end > 0 ? end : 0), '\0');
        mmioSeek(m_mmio, 0, SEEK_SET);
        if (!out.empty())
            mmioRead(m_mmio, out.data(), LONG(out.size()));
        mmioSeek(m_mmio, 0, SEEK_SET);
        return out;
    }

private:
    HMMIO m_mmio = nullptr;
};

// A client of one-subpath paths without curves, fountains, patterns or bitmaps.
inline ZmfGenOptions plainOptions()
{
    return ZmfGenOptions{};
}

// A client that takes curves, several subpaths, shaped pens, fountains, two-colour patterns and
// every bitmap depth.
inline ZmfGenOptions richOptions()
{
    ZmfGenOptions o{};
    o.curves = o.pens = o.subpaths = o.fountains = o.twoColourPatterns = 1;
    o.bitmaps1 = o.bitmaps8 = o.bitmaps24 = 1;
    return o;
}

// A fountain of the kind and steps from red to blue.
inline FillFountain redToBlue(WORD kind, WORD steps)
{
    FillFountain f{};
    f.header.type = FillTypeFountain;
    f.kind = kind;
    f.steps = steps;
    f.stopCount = 2;
    f.stops[0].color = UdxTestRgb(255, 0, 0);
    f.stops[1].color = UdxTestRgb(0, 0, 255);
    f.stops[1].position = 100;
    return f;
}

// How often a line of the text form begins with the keyword (followed by a space or line end).
inline int countRecords(const std::string& text, const std::string& keyword)
{
    int n = 0;
    size_t at = 0;
    while ((at = text.find(keyword, at)) != std::string::npos) {
        const bool starts = at == 0 || text[at - 1] == '\n';
        const size_t after = at + keyword.size();
        const bool ends = after >= text.size() || text[after] == ' ' || text[after] == '\r';
        n += starts && ends;
        at = after;
    }
    return n;
}

} // namespace zmfglue_test
