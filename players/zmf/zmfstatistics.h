// The statistics of one recorded metafile: a trace of every record, indented by the nesting of
// pages, groups, clips, mappings, transforms and tints, written into "c:\vezi.txt" while the
// file is recorded, and a summary (records per type, fills, outlines, special objects and the
// sizes of the definition tables) written into "c:\vezi.log" when the collector is destroyed.
// A report file that cannot be opened leaves the collector inert; a trace file that cannot be
// opened leaves the trace out.
#pragma once

#include <cstdint>
#include <cstdio>

class ZmfObjectRegistry;
struct FillRecord;
struct OutlineRecord;

// The parts of an attribute pair the statistics count.
struct ZmfCountedAttributes {
    const FillRecord* fill;
    const OutlineRecord* outline;
    bool lens;
    bool container;
};

class ZmfStatistics {
public:
    // The windows-style names of the two files; tests replace them.
    ZmfStatistics(const ZmfObjectRegistry* registry, const char* reportPath = "c:\\vezi.log",
                  const char* tracePath = "c:\\vezi.txt");
    // Writes the report.
    ~ZmfStatistics();
    ZmfStatistics(const ZmfStatistics&) = delete;
    ZmfStatistics& operator=(const ZmfStatistics&) = delete;

    void CountRecord(int type);
    void CountAttributes(const ZmfCountedAttributes& attributes);

private:
    static constexpr int kFillTypes = 12;
    static constexpr int kRecordTypes = 47;
    enum Level { kSections, kClipping, kMappings, kTransforms, kTints, kLevels };

    void writeReport();

    const ZmfObjectRegistry* m_registry;
    FILE* m_report = nullptr;
    FILE* m_trace = nullptr;
    int32_t m_records[kRecordTypes] = {};
    long m_fills[kFillTypes] = {};
    long m_fillCount = 0;
    long m_noOutline = 0, m_solid = 0, m_dotDash = 0, m_behindFill = 0, m_scaledPens = 0, m_outlineCount = 0;
    long m_lenses = 0, m_containers = 0;
    double m_start = 0;
    int32_t m_levels[kLevels] = {};
};
