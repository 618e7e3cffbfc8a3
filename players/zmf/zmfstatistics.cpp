#include "players/zmf/zmfstatistics.h"

#include "fills/fillrecords.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "players/zmf/zmfobjectregistry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

struct RecordName {
    int type;
    const char* name;
};

const RecordName kRecordNames[] = {
    {0, "Null"},
    {1, "Meta"},
    {2, "Comment"},
    {3, "SetThumbnail"},
    {9, "BeginPage"},
    {10, "EndPage"},
    {11, "BeginLayer"},
    {12, "EndLayer"},
    {13, "BeginGroup"},
    {14, "EndGroup"},
    {15, "BeginList"},
    {16, "EndList"},
    {17, "BeginProcedure"},
    {18, "EndSection"},
    {20, "BeginTextStream"},
    {21, "EndTextStream"},
    {22, "BeginEmbedded"},
    {23, "EndEmbedded"},
    {65, "DrawChars"},
    {66, "Ellipse"},
    {67, "PolyCurve"},
    {68, "Rectangle"},
    {69, "DrawImage"},
    {70, "BeginTextObject"},
    {71, "EndTextObject"},
    {72, "BeginTextGroup"},
    {73, "EndTextGroup"},
    {74, "SetTextStyle"},
    {85, "SetCharStyle"},
    {86, "SimpleWideText"},
    {88, "AddClippingRegion"},
    {89, "RemoveLastClippingRegion"},
    {90, "ClearClipping"},
    {91, "PushMappingMode"},
    {92, "PopMappingMode"},
    {93, "SetGlobalTransfo"},
    {94, "AddGlobalTransfo"},
    {95, "RestoreLastGlobalTransfo"},
    {98, "TextFrame"},
    {99, "BeginParagraph"},
    {100, "EndParagraph"},
    {101, "CharInfo"},
    {102, "Characters"},
    {103, "PushTint"},
    {104, "PopTint"},
    {110, "JumpRelative"},
    {111, "JumpAbsolute"},
};

const char* const kFillNames[] = {
    "NOFILL\t\t\t", "UNIFORM\t\t",  "FOUNTAIN\t\t", "3 ???   \t\t", "4 ????     ", "5 ?????    ",
    "POSTSCRIPT\t", "MONOBITMAP1", "MONOBITMAP2",  "COLORBITMAP",  "VECTOR\t\t\t", "TEXTURE\t\t",
};

// How a record moves the nesting levels: the level it changes and by how much (0 sets it to 0).
struct LevelStep {
    int type;
    int level;
    int step;
};

const LevelStep kLevelSteps[] = {
    {9, 0, 1},   {11, 0, 1},  {13, 0, 1},  {15, 0, 1}, {17, 0, 1},  {20, 0, 1},  {22, 0, 1},  {70, 0, 1},
    {72, 0, 1},  {99, 0, 1},  {10, 0, -1}, {12, 0, -1}, {14, 0, -1}, {16, 0, -1}, {18, 0, -1}, {21, 0, -1},
    {23, 0, -1}, {71, 0, -1}, {73, 0, -1}, {100, 0, -1}, {88, 1, 1}, {89, 1, -1}, {90, 1, 0},  {91, 2, 1},
    {92, 2, -1}, {93, 3, 1},  {94, 3, 1},  {95, 3, -1}, {103, 4, 1}, {104, 4, -1},
};

// The report files have fixed names: a link put in their place is not followed, and a file
// made for them is readable by its owner only.
FILE* openFile(const char* windowsPath)
{
    const std::string host = platform::PathToHost(windowsPath);
    if (host.empty())
        return nullptr;
    const int descriptor = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return nullptr;
    FILE* file = ::fdopen(descriptor, "w");
    if (file == nullptr)
        ::close(descriptor);
    return file;
}

double seconds()
{
    return GetTickCount() / 1000.0;
}

} // namespace

ZmfStatistics::ZmfStatistics(const ZmfObjectRegistry* registry, const char* reportPath, const char* tracePath)
    : m_registry(registry)
{
    static_assert(sizeof kRecordNames / sizeof kRecordNames[0] == kRecordTypes, "one counter per record name");
    m_report = openFile(reportPath);
    if (m_report == nullptr)
        return;
    m_start = seconds();
    m_trace = openFile(tracePath);
}

ZmfStatistics::~ZmfStatistics()
{
    if (m_report != nullptr) {
        writeReport();
        std::fclose(m_report);
    }
    if (m_trace != nullptr)
        std::fclose(m_trace);
}

void ZmfStatistics::CountRecord(int type)
{
    if (m_report == nullptr)
        return;
    int row = 0;
    while (row < kRecordTypes && kRecordNames[row].type != type)
        ++row;
    if (row == kRecordTypes)
        return;
    ++m_records[row];
    if (m_trace == nullptr)
        return;
    auto total = [&] {
        int32_t sum = 0;
        for (int32_t level : m_levels)
            sum += level;
        return sum;
    };
    int32_t indent = total();
    for (const LevelStep& step : kLevelSteps) {
        if (step.type != type)
            continue;
        if (step.step == 0)
            m_levels[step.level] = 0;
        else
            m_levels[step.level] += step.step;
        // A closing record lines up with its opening one (the transform's restore excepted).
        if ((step.step < 0 && type != 95) || step.step == 0)
            indent = total();
    }
    for (int32_t i = 0; i < indent; ++i)
        std::fputs("  ", m_trace);
    if (type == 0)
        std::fprintf(m_trace, "<%d>\n", type);
    else
        std::fprintf(m_trace, "%s\n", kRecordNames[row].name);
}

void ZmfStatistics::CountAttributes(const ZmfCountedAttributes& attributes)
{
    if (m_report == nullptr)
        return;
    if (attributes.fill != nullptr) {
        ++m_fillCount;
        // Types without a counter of their own count only in the number of fills.
        if (attributes.fill->type < kFillTypes)
            ++m_fills[attributes.fill->type];
    }
    if (attributes.outline != nullptr) {
        ++m_outlineCount;
        const WORD flags = attributes.outline->flags;
        m_noOutline += (flags & OutlineKindNone) != 0;
        m_solid += (flags & OutlineKindSolid) != 0;
        m_dotDash += (flags & OutlineKindDashed) != 0;
        m_behindFill += (flags & OutlineBehindFill) != 0;
        m_scaledPens += (flags & OutlineFollowsPenMatrix) != 0;
    }
    m_lenses += attributes.lens;
    m_containers += attributes.container;
}

void ZmfStatistics::writeReport()
{
    FILE* f = m_report;
    const ZmfObjectRegistry& r = *m_registry;
    std::fprintf(f, "\n\tRecording Time .............. %.3lf\n", seconds() - m_start);
    std::fprintf(f, "\nPages .......... %d\n", r.GetTableCount(kZmfTablePage));
    for (int row = 0; row < kRecordTypes; ++row) {
        if (m_records[row] <= 0)
            continue;
        std::fprintf(f, "\t%d ", m_records[row]);
        std::fprintf(f, " %s Instructions\n", kRecordNames[row].name);
    }
    std::fprintf(f, "\n\n\tFills ................. %ld\n", m_fillCount);
    for (int type = 0; type < kFillTypes; ++type) {
        if (m_fills[type] > 0)
            std::fprintf(f, "\t\t %s .. %ld\n", kFillNames[type], m_fills[type]);
    }
    std::fprintf(f, "\n\tOutlines .................. %ld\n", m_outlineCount);
    const std::pair<const char*, long> outlines[] = {
        {"\t\tNo Outline .............. %ld\n", m_noOutline}, {"\t\tSolid  .................. %ld\n", m_solid},
        {"\t\tDot Dash ................ %ld\n", m_dotDash},   {"\t\tBehind Fill ............. %ld\n", m_behindFill},
        {"\t\tScaled Pens ............. %ld\n", m_scaledPens},
    };
    for (const auto& row : outlines) {
        if (row.second != 0)
            std::fprintf(f, row.first, row.second);
    }
    std::fprintf(f, "\t  Unique Outlines ......... %d\n", r.GetTableCount(kZmfTableOutline));
    std::fprintf(f, "\t  Style Permutations ...... %d\n", r.GetTableCount(kZmfTableStyle));
    std::fprintf(f, "\t  DotDash References ...... %d\n", r.GetTableCount(kZmfTableDash));
    std::fprintf(f, "\t  Arrow Combinations ..... %d\n", r.GetTableCount(kZmfTableArrowPair));
    std::fprintf(f, "\t  Pens Permutations ....... %d\n", r.GetTableCount(kZmfTablePen));
    if (m_lenses != 0)
        std::fprintf(f, "\n\t Lens Objects .. %ld\n", m_lenses);
    if (m_containers != 0)
        std::fprintf(f, "\t Container Fills . %ld\n", m_containers);
    const std::pair<const char*, int> tables[] = {
        {"\t Font Definitions .......... %d\n", kZmfTableFont},
        {"\t Arrow Definitions ......... %d\n", kZmfTableArrowhead},
        {"\t Bitmap Definitions ........ %d\n", kZmfTableBitmap},
        {"\t Embedded Files ............ %d\n", kZmfTableImage},
        {"\t Color Definitions ......... %d\n", kZmfTableColour},
        {"\t Screen References ......... %d\n", kZmfTableScreen},
        {"\t Procedures (Container/Fill) %d\n", kZmfTableObject},
    };
    for (const auto& row : tables) {
        const int count = r.GetTableCount(row.second);
        if (count > 0)
            std::fprintf(f, row.first, count);
    }
}
