// The metafile player fronts.
#include "players/plyfront.h"

#include "fonts/fontmanager.h"
#include "foundation/mem.h"
#include "foundation/prog.h"
#include "platform/system/paths.h"
#include "udx/udx.h"

#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t kPlaceableBytes = 22;
constexpr size_t kHeaderBytes = 18;
// The largest file read; the platform takes no larger metafile either.
constexpr size_t kMaxFileBytes = 256u * 1024 * 1024;

struct PlyState {
    int useCount = 0;
    PlyProgress wmf;
    PlyProgress emf;
};

PlyState& plyState()
{
    static PlyState state;
    return state;
}

// After a record: a refused record stops the play; else the progress, while a total is set.
int afterRecord(PlyProgress& progress, int64_t amount, int result)
{
    progress.done += amount;
    if (result != kWmfGoOn)
        return 0;
    if (progress.total > 0)
        return ProgSetPosition(static_cast<int>(progress.done * 100 / progress.total)) != 0;
    return 1;
}

int CALLBACK wmfRecord(HDC, HANDLETABLE*, METARECORD* record, int, LPARAM data)
{
    int result = WmfParserDispatch(reinterpret_cast<const BYTE*>(record), size_t(record->rdSize) * 2,
                                   reinterpret_cast<WmfParserState*>(data));
    return afterRecord(plyState().wmf, record->rdSize, result);
}

int CALLBACK emfRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data)
{
    int result = EmfParserDispatch(reinterpret_cast<const BYTE*>(record), record->nSize,
                                   reinterpret_cast<EmfParserState*>(data));
    return afterRecord(plyState().emf, record->nSize, result);
}

// The whole file, or false when it does not open or is larger than any metafile taken.
bool readFile(LPCSTR file, std::vector<uint8_t>& out)
{
    std::FILE* f = file ? std::fopen(platform::PathToHost(file).c_str(), "rb") : nullptr;
    if (!f)
        return false;
    uint8_t buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && out.size() <= kMaxFileBytes)
        out.insert(out.end(), buffer, buffer + n);
    std::fclose(f);
    return out.size() <= kMaxFileBytes;
}

uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

PlyProgress& PlyWmfProgress()
{
    return plyState().wmf;
}

PlyProgress& PlyEmfProgress()
{
    return plyState().emf;
}

int PlyStartup()
{
    if (plyState().useCount++ == 0)
        MemInit();
    return 1;
}

int PlyShutdown()
{
    if (plyState().useCount-- == 1)
        MemTerm();
    return 1;
}

int PlyOutPath(WUdxHead* pipeline, int count, const POINT* points, const BYTE* types, const FillRecord* fill,
               const OutlineRecord* outline, void*, const WorldRect* bounds)
{
    if (count == 0)
        return 0;
    const UdxAttributePair pair = {fill, outline, nullptr, 0, nullptr};
    WorldRect extent;
    (void)UdxDrawPath(pipeline, &pair, count, points, types, bounds, &extent);
    return 0;
}

int PlyOutText(WUdxHead* pipeline, int32_t font, const void*, LONG size, const FillRecord* fill,
               const OutlineRecord* outline, const WorldRect* bounds, const AffineMatrix* matrix, int count,
               const WORD* characters, const POINT* positions, int32_t angle)
{
    if (count == 0)
        return 0;
    FontNumber number = 0;
    uint32_t style = 0;
    FMGetFontNumberOfHandle(font, &number, &style);
    const UdxAttributePair pair = {fill, outline, nullptr, 0, nullptr};
    return UdxDrawTextW(pipeline, &pair, number, LONG(style), size, angle, matrix, positions, characters, count,
                        bounds) == UdxOk
               ? 0
               : 1;
}

int PlyOutBitmap(WUdxHead* pipeline, UdxImage* image, LONG, LONG, const WorldRect* imageRect, const WorldRect* part,
                 const AffineMatrix* matrix, const FillRecord* fill, const OutlineRecord* outline, int oneBit)
{
    const UdxAttributePair pair = {fill, outline, nullptr, 0, nullptr};
    return UdxDrawBitmap(pipeline, &pair, image, oneBit ? 2 : 5, imageRect, matrix, part, 0, 0) == UdxOk ? 0 : 4;
}

namespace {

// The output procedures of both players.
void plugOutput(WmfParserState& parser, WUdxHead* pipeline)
{
    parser.pipeline = pipeline;
    parser.output.drawPath = PlyOutPath;
    parser.output.drawText = PlyOutText;
    parser.output.drawBitmap = PlyOutBitmap;
}

} // namespace

int WmfPlay(WUdxHead* pipeline, HMETAFILE metafile, const WorldRect* destination, int32_t flags)
{
    WmfParserState parser;
    WmfParserInit(&parser, destination, flags);
    plugOutput(parser, pipeline);
    BOOL complete = EnumMetaFile(nullptr, metafile, wmfRecord, reinterpret_cast<LPARAM>(&parser));
    WmfParserFree(&parser);
    return complete ? kPlyComplete : kPlyStopped;
}

int EmfPlay(WUdxHead* pipeline, HENHMETAFILE metafile, const WorldRect* destination, int32_t flags)
{
    EmfParserState parser;
    EmfParserInit(&parser, destination, flags);
    plugOutput(parser, pipeline);
    BOOL complete = EnumEnhMetaFile(nullptr, metafile, emfRecord, &parser, nullptr);
    EmfParserFree(&parser);
    return complete ? kPlyComplete : kPlyStopped;
}

int PlyPlayFile(WUdxHead* pipeline, LPCSTR file, const WorldRect* destination, int32_t flags)
{
    if (HENHMETAFILE enhanced = GetEnhMetaFile(file)) {
        ENHMETAHEADER header{};
        GetEnhMetaFileHeader(enhanced, sizeof header, &header);
        PlyProgress& progress = plyState().emf;
        progress.total = header.nBytes;
        progress.done = 0;
        int result = EmfPlay(pipeline, enhanced, destination, flags);
        DeleteEnhMetaFile(enhanced);
        progress.total = 0;
        return result;
    }
    std::vector<uint8_t> bytes;
    if (!readFile(file, bytes) || bytes.size() < 4)
        return kPlyUnreadable;
    // A placeable prefix is dropped: the metafile starts behind it.
    size_t start = le32(bytes.data()) == PLACEABLE_METAFILE_KEY ? kPlaceableBytes : 0;
    if (bytes.size() < start + kHeaderBytes)
        return kPlyUnreadable;
    PlyProgress& progress = plyState().wmf;
    HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(bytes.size() - start), bytes.data() + start);
    progress.total = le32(bytes.data() + start + 6);
    progress.done = 0;
    int result = kPlyComplete;
    if (metafile) {
        result = WmfPlay(pipeline, metafile, destination, flags);
        DeleteMetaFile(metafile);
    }
    progress.total = 0;
    return result;
}
