#include "players/zmf/zmfrecorder.h"

#include "fonts/fontmanager.h"
#include "fills/arrowlib.h"
#include "imaging/imgstream.h"
#include "players/zmf/zmfdefinitionwriter.h"
#include "platform/system/littleendian.h"
#include "platform/system/mmio.h"
#include "players/streamrec.h"
#include "udx/udxlens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Bits of the attribute block's presence byte.
enum : uint8_t {
    kHasFill = 0x01,
    kHasOutline = 0x02,
    kHasLens = 0x04,
    kHasObject = 0x10,
};

constexpr uint16_t kFormBitmap = 8;
constexpr uint16_t kFormRaster = 16;
constexpr int kFileHeaderBytes = 14;
constexpr uint8_t kImageField = 2;
constexpr int kClassificationBytes = 10;
constexpr int kPostScriptParams = 5;
// The colour-effect kinds each form stores; others are stored as 0.
constexpr int kCompactTintKinds = 7;
constexpr int kTaggedTintKinds = 10;
// The first of the two lens kinds whose records the file refuses.
constexpr BYTE kZmfLensRefusedFirst = 6;
// Patch places, counted from a record's first byte: tagged records have a tag and a 16-bit
// length in front of their first field.
int32_t fieldStart(bool compact)
{
    return 4 + (compact ? 0 : 3);
}

// The colour characterisation of the output: sRGB primaries (D65) to CIE XYZ with 31 fraction
// bits and gamma 2.2 with 16.
void defaultProfile(int32_t words[18])
{
    static const double kPrimaries[9] = {0.4124, 0.2126, 0.0193, 0.3576, 0.7152, 0.1192, 0.1805, 0.0722, 0.9505};
    const int32_t head[5] = {0x5050, 1024, 328, 0, 4};
    std::memcpy(words, head, sizeof head);
    for (int i = 0; i < 9; ++i)
        words[5 + i] = static_cast<int32_t>(std::lround(kPrimaries[i] * 2147483648.0));
    for (int i = 14; i < 17; ++i)
        words[i] = 144179;
    words[17] = 1;
}

// A region's container when it is neither a layer's page nor anything else.
constexpr int16_t kNoExtra = -1;

constexpr int kMaxTextFramePoints = 8;

// The tile of a relative pattern in a compact file whose record has no area to size it by:
// one inch.
constexpr LONG kCompactDefaultTile = 254000;
constexpr int kTextureMaxGroups = (FILL_TEXTURE_RECORD_SIZE - kZmfTextureGroups) / kZmfTextureGroupSize;

// Compact files keep fountain kinds 1 to 4 as 0 to 3.
uint16_t storedFountainKind(WORD kind)
{
    return kind >= 2 && kind <= 4 ? static_cast<uint16_t>(kind - 1) : 0;
}

} // namespace

bool ZmfImageStream(const ImgImage* image, std::vector<uint8_t>* bytes)
{
    HMMIO mmio = StrmCreateMemoryFile(65536);
    if (mmio == nullptr)
        return false;
    bool done = ImgWriteImage(mmio, image) != FALSE;
    const LONG size = done ? mmioSeek(mmio, 0, SEEK_CUR) : -1;
    done = size > 0 && mmioSeek(mmio, 0, SEEK_SET) == 0;
    if (done) {
        bytes->resize(static_cast<size_t>(size));
        done = mmioRead(mmio, reinterpret_cast<HPSTR>(bytes->data()), size) == size;
    }
    mmioClose(mmio, 0);
    return done;
}

ImgImage* ZmfImageFromStream(const void* bytes, size_t size, size_t* used)
{
    if (used != nullptr)
        *used = 0;
    if (size == 0 || size > 0x7FFFFFFF)
        return nullptr;
    MMIOINFO file;
    std::memset(&file, 0, sizeof file);
    file.fccIOProc = FOURCC_MEM;
    // The memory file only reads: the buffer is not written through.
    file.pchBuffer = static_cast<HPSTR>(const_cast<void*>(bytes));
    file.cchBuffer = static_cast<LONG>(size);
    HMMIO mmio = mmioOpen(nullptr, &file, MMIO_READ);
    if (mmio == nullptr)
        return nullptr;
    ImgImage* image = ImgReadImage(mmio);
    if (image != nullptr && used != nullptr)
        *used = static_cast<size_t>(mmioSeek(mmio, 0, SEEK_CUR));
    mmioClose(mmio, 0);
    return image;
}

ZmfRecorder::ZmfRecorder(const StreamRec& stream, ZmfObjectRegistry* registry, const ZmfWriterOptions& options)
    : m_out(stream, options.platform), m_writer(&m_out, options.wide == 0), m_registry(registry), m_options(options)
{
    // Own copies: the texts' separators are replaced when they are written.
    if (options.keywords != nullptr)
        m_keywords = options.keywords;
    if (options.comment != nullptr)
        m_comment = options.comment;
    // The variable's presence alone switches the statistics on.
    if (options.statistics != 0 || std::getenv("VUZOZADIVADIV") != nullptr)
        m_statistics.reset(new (std::nothrow) ZmfStatistics(registry));
}

ZmfRecorder::~ZmfRecorder() = default;

void ZmfRecorder::beginRecord(int type)
{
    m_writer.BeginRecord(type);
    if (m_statistics != nullptr)
        m_statistics->CountRecord(type);
}

int ZmfRecorder::endRecord(int32_t* start)
{
    int result = m_writer.EndRecord(start);
    if (m_status != kZmfOk)
        result = m_status;
    m_status = kZmfOk;
    if (result == kZmfOk) {
        ++m_records;
        // The writer puts a pad byte before a record that would start at an odd offset.
        if (start != nullptr)
            *start += *start % 2;
    }
    return result;
}

int ZmfRecorder::patch(int32_t position, const std::function<void()>& put)
{
    const LONG end = m_out.Tell();
    if (end < 0 || m_out.Seek(position) != position)
        return kZmfWriteFailed;
    m_writer.BeginRecord(0);
    put();
    int result = m_writer.WriteBody();
    if (m_out.Seek(end) != end)
        result = kZmfWriteFailed;
    return result;
}

int ZmfRecorder::Begin()
{
    const int form = m_options.platform == kZmfPlatformMacintosh ? kZmfChunkForm2 : kZmfChunkForm;
    int32_t profile[18];
    defaultProfile(profile);
    int result = m_out.CreateForm(form, nullptr);
    if (result == kZmfOk)
        result = m_out.CreateChunk(kZmfChunkHeader, nullptr);
    if (result == kZmfOk)
        result = ZmfWriteHeaderBlock(&m_out, m_options.platform, Compact(), m_options.clientValue, &m_headerPatch);
    if (result == kZmfOk)
        result = m_out.CloseChunk(kZmfChunkHeader);
    if (result == kZmfOk)
        result = ZmfWriteColourProfile(&m_out, profile, &m_profile);
    const RECT& e = m_options.extent;
    if (result == kZmfOk && (e.left != 0 || e.top != 0 || e.right != 0 || e.bottom != 0)) {
        const int32_t values[4] = {e.left, e.top, e.right, e.bottom};
        result = m_out.CreateChunk(kZmfChunkExtent, &m_extentChunk);
        if (result == kZmfOk)
            result = m_out.Write32(reinterpret_cast<const uint32_t*>(values), 4);
        if (result == kZmfOk)
            result = m_out.CloseChunk(kZmfChunkExtent);
    }
    return result;
}

int ZmfRecorder::WritePreview(const void* data, LONG length)
{
    if (length <= 0 || m_preview >= 0)
        return kZmfMisused;
    int result = m_out.CreateChunk(kZmfChunkPreview, &m_preview);
    if (result == kZmfOk)
        result = m_out.WriteI32(8);
    if (result == kZmfOk)
        result = m_out.WriteBytes(data, length);
    if (result == kZmfOk)
        result = m_out.CloseChunk(kZmfChunkPreview);
    return result;
}

// ---- Containers ----------------------------------------------------------------------------

int ZmfRecorder::BeginPage(uint32_t flags, const AffineMatrix& matrix, const RECT* mapping, int* page)
{
    int32_t chunk = -1;
    int result = m_out.CreateChunk(kZmfChunkPage, &chunk);
    const int number = result == kZmfOk ? m_registry->AddPage(-1, chunk) : -1;
    if (number <= 0)
        return kZmfWriteFailed;
    beginRecord(kZmfRecBeginPage);
    m_writer.BeginField(1);
    m_writer.PutU16(static_cast<uint16_t>(number));
    m_writer.PutU32(flags);
    m_writer.PutRect({0, 0, 0, 0});
    m_writer.PutU32(0);
    m_writer.PutU16(0);
    m_writer.PutU32(0);
    m_writer.EndField();
    m_writer.BeginField(2);
    m_writer.PutMatrix(matrix);
    m_writer.EndField();
    m_writer.BeginField(3);
    m_writer.PutU8(mapping != nullptr ? 1 : 0);
    if (mapping != nullptr) {
        m_writer.PutRect(mapping[0]);
        m_writer.PutRect(mapping[1]);
    }
    m_writer.EndField();
    m_writer.EndFields();
    int32_t record = -1;
    result = endRecord(&record);
    if (result != kZmfOk)
        return result;
    m_page = {number, chunk, record};
    m_contexts.push_back({kZmfTablePage, number, 0});
    *page = number;
    return kZmfOk;
}

bool ZmfRecorder::listHoldsLens(int kind, int n, int layer) const
{
    const ZmfArray* list = m_registry->GetReferenceList(kind, n, layer);
    for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
        if (static_cast<const ZmfReferenceItem*>(list->ElementAt(i))->key == kZmfReferenceLens)
            return true;
    }
    return false;
}

int ZmfRecorder::EndPage(uint32_t flags, const RECT& bounds, int32_t count)
{
    if (m_page.number <= 0)
        return kZmfMisused;
    // A page that holds a lens, itself or in a layer, says so in its flags.
    bool lens = listHoldsLens(kZmfTablePage, m_page.number, 0);
    for (int layer = 1; !lens && layer <= m_registry->GetLayerCount(m_page.number); ++layer)
        lens = listHoldsLens(kZmfTableLayer, m_page.number, layer);
    if (lens)
        flags |= kZmfPageLens;
    int32_t end = -1;
    beginRecord(kZmfRecEndPage);
    int result = endRecord(&end);
    if (result == kZmfOk)
        result = m_out.CloseChunk(kZmfChunkPage);
    // After the page number: flags, bounds, the offset of the end record, a 16-bit value and the
    // record count that progress reports take as their total.
    if (result == kZmfOk)
        result = patch(m_page.record + fieldStart(Compact()) + 2, [&] {
            m_writer.PutU32(flags);
            m_writer.PutRect(bounds);
            m_writer.PutU32(static_cast<uint32_t>(end));
            m_writer.PutU16(0);
            m_writer.PutU32(static_cast<uint32_t>(count));
        });
    // The page's reference list and those of its layers follow the page chunk.
    if (result == kZmfOk)
        result = writeReferenceList(kZmfTablePage, m_page.number, 0);
    for (int layer = 1; result == kZmfOk && layer <= m_registry->GetLayerCount(m_page.number); ++layer)
        result = writeReferenceList(kZmfTableLayer, m_page.number, layer);
    m_contexts.clear();
    m_page = {0, -1, -1};
    return result;
}

int ZmfRecorder::BeginLayer(const char* name, uint32_t flags, const AffineMatrix& matrix, int* layer)
{
    if (m_page.number <= 0)
        return kZmfMisused;
    const int32_t offset = m_out.Tell();
    const int number = offset >= 0 ? m_registry->AddLayer(m_page.number, name, offset + offset % 2) : -1;
    beginRecord(kZmfRecBeginLayer);
    if (number <= 0) {
        // The refused layer still closes its record: its length and type only.
        (void)endRecord(nullptr);
        return kZmfWriteFailed;
    }
    m_writer.BeginField(1);
    m_writer.PutU16(static_cast<uint16_t>(m_page.number));
    m_writer.PutU16(static_cast<uint16_t>(number));
    m_writer.PutU32(flags);
    m_writer.PutU32(0);
    m_writer.PutString(name, static_cast<int>(std::strlen(name)));
    m_writer.EndField();
    m_writer.BeginField(2);
    m_writer.PutMatrix(matrix);
    m_writer.EndField();
    m_writer.BeginField(3);
    m_writer.PutU8(0);
    m_writer.EndField();
    m_writer.EndFields();
    int result = endRecord(&m_layerRecord);
    if (result == kZmfOk) {
        *layer = number;
        m_layer = number;
        // The page's list names its layers.
        const ZmfReferenceItem item = {kZmfReferenceObject, kZmfTableLayer, number};
        if (m_registry->AddListEntry(kZmfTablePage, m_page.number, item) != 0)
            result = kZmfWriteFailed;
        m_contexts.push_back({kZmfTableLayer, m_page.number, number});
    }
    return result;
}

int ZmfRecorder::EndLayer(uint32_t flags, int32_t count)
{
    if (m_layerRecord < 0)
        return kZmfMisused;
    if (m_layer != 0 && listHoldsLens(kZmfTableLayer, m_page.number, m_layer))
        flags |= kZmfLayerLens;
    beginRecord(kZmfRecEndLayer);
    int result = endRecord(nullptr);
    // After the page and layer numbers: the flags and the record count.
    if (result == kZmfOk)
        result = patch(m_layerRecord + fieldStart(Compact()) + 4, [&] {
            m_writer.PutU32(flags);
            m_writer.PutU32(static_cast<uint32_t>(count));
        });
    m_layerRecord = -1;
    if (!m_contexts.empty() && m_contexts.back().kind == kZmfTableLayer)
        m_contexts.pop_back();
    m_layer = 0;
    return result;
}

int ZmfRecorder::BeginGroup()
{
    int32_t start = -1;
    const int result = record(kZmfRecBeginGroup, {[&] {
                                  m_writer.PutRect({0, 0, 0, 0});
                                  m_writer.PutU16(0);
                                  m_writer.PutU32(0);
                                  m_writer.PutU32(0);
                                  return kZmfOk;
                              }},
                              &start);
    if (result == kZmfOk)
        m_groups.push_back(start);
    return result;
}

int ZmfRecorder::EndGroup(const RECT& bounds, int32_t count)
{
    if (m_groups.empty())
        return kZmfMisused;
    const int32_t start = m_groups.back();
    m_groups.pop_back();
    beginRecord(kZmfRecEndGroup);
    int result = endRecord(nullptr);
    const LONG after = m_out.Tell();
    // A reader skips an invisible group by going on at the offset just after its end record.
    if (result == kZmfOk)
        result = patch(start + fieldStart(Compact()), [&] {
            m_writer.PutRect(bounds);
            m_writer.PutU16(0);
            m_writer.PutU32(static_cast<uint32_t>(count));
            m_writer.PutU32(static_cast<uint32_t>(after));
        });
    return result;
}

// ---- Procedures and references -----------------------------------------------------------------

int ZmfRecorder::registerObject(int kind, int32_t key, int32_t secondKey)
{
    if (key == 0)
        return -1;
    const int number = m_registry->InternObject(kind, 0, key, secondKey);
    if (number <= 0 || number > 0x7FFF)
        return -1;
    if (!m_contexts.empty()) {
        const Context& context = m_contexts.back();
        const ZmfReferenceItem item = {kZmfReferenceObject, static_cast<uint16_t>(kind), number};
        if (m_registry->AddListEntry(context.kind, context.number, item, context.layer) != 0)
            return -1;
    }
    return number;
}

int ZmfRecorder::addReference(int kind, int32_t offset)
{
    if (m_contexts.empty())
        return kZmfOk;
    const Context& context = m_contexts.back();
    const ZmfReferenceItem item = {static_cast<uint16_t>(kind), 0, offset};
    return m_registry->AddListEntry(context.kind, context.number, item, context.layer) == 0 ? kZmfOk
                                                                                            : kZmfWriteFailed;
}

int32_t ZmfRecorder::nextRecordStart()
{
    const int32_t here = m_out.Tell();
    return here + here % 2;
}

int ZmfRecorder::writeReferenceList(int kind, int n, int layer)
{
    const ZmfArray* list = m_registry->GetReferenceList(kind, n, layer);
    const int count = list != nullptr ? list->GetCount() : 0;
    if (count <= 0)
        return kZmfOk;
    int32_t offset = -1;
    int result = m_out.CreateChunk(kZmfChunkRefList, &offset);
    if (result == kZmfOk) {
        m_writer.BeginRecord(0);
        m_writer.PutU16(static_cast<uint16_t>(count));
        for (int i = 0; i < count; ++i) {
            const auto* item = static_cast<const ZmfReferenceItem*>(list->ElementAt(i));
            m_writer.PutU16(item->key);
            m_writer.PutU16(item->kind);
            // Objects go by their 16-bit number, records by their 32-bit offset.
            if (item->key == kZmfReferenceObject)
                m_writer.PutU16(static_cast<uint16_t>(item->value));
            else
                m_writer.PutI32(item->value);
        }
        result = m_writer.WriteBody();
    }
    if (result == kZmfOk)
        result = m_out.CloseChunk(kZmfChunkRefList);
    if (result == kZmfOk && m_registry->SetListValue(kind, n, offset, layer) != 0)
        result = kZmfWriteFailed;
    if (result == kZmfOk)
        (void)m_registry->ClearReferences(kind, n, layer);
    return result;
}

bool ZmfRecorder::NextPendingProcedure(ZmfPendingProcedure* pending) const
{
    // The first by number of either kind.
    const int contents = m_registry->NextUnwritten(kZmfTableProcedure);
    const int object = m_registry->NextUnwritten(kZmfTableProcedure2);
    const int number = contents > 0 && (object <= 0 || contents < object) ? contents : object;
    const ZmfObjectEntry* entry = number > 0 ? m_registry->GetObjectEntry(number) : nullptr;
    if (entry == nullptr)
        return false;
    *pending = {number, entry->kind, entry->key};
    return true;
}

int ZmfRecorder::BeginDefinitions(int32_t* jump)
{
    return m_writer.WriteJumpAbsolute(jump);
}

int ZmfRecorder::EndDefinitions(int32_t jump)
{
    return m_writer.PatchJump(jump, m_out.Tell());
}

int ZmfRecorder::BeginProcedure(int number)
{
    int32_t chunk = -1;
    int result = m_out.CreateChunk(kZmfChunkProcedure, &chunk);
    // Written or not, the procedure is not asked for again.
    if (m_registry->SetEntryValue(kZmfTableObject, number, result == kZmfOk ? chunk : 0) != 0)
        result = kZmfWriteFailed;
    if (result != kZmfOk)
        return kZmfWriteFailed;
    int32_t start = -1;
    result = record(kZmfRecBeginProcedure, {[&] {
                        m_writer.PutU32(0);
                        m_writer.PutRect({0, 0, 0, 0});
                        m_writer.PutU32(0);
                        m_writer.PutU16(0);
                        m_writer.PutU32(0);
                        return kZmfOk;
                    }},
                    &start);
    if (result != kZmfOk)
        return result;
    m_procedures.push_back({number, chunk, start});
    m_contexts.push_back({kZmfTableObject, number, 0});
    return kZmfOk;
}

int ZmfRecorder::EndProcedure(const RECT& bounds, int32_t count)
{
    if (m_procedures.empty())
        return kZmfMisused;
    const OpenProcedure procedure = m_procedures.back();
    m_procedures.pop_back();
    if (!m_contexts.empty() && m_contexts.back().kind == kZmfTableObject)
        m_contexts.pop_back();
    int32_t end = -1;
    beginRecord(kZmfRecEndSection);
    int result = endRecord(&end);
    if (result == kZmfOk)
        result = m_out.CloseChunk(kZmfChunkProcedure);
    // Flags, the bounds of the content, the offset of its end record, a 16-bit value and the
    // records of the content, which progress reports take as their total.
    if (result == kZmfOk)
        result = patch(procedure.record + fieldStart(Compact()), [&] {
            m_writer.PutU32(0);
            m_writer.PutRect(bounds);
            m_writer.PutU32(static_cast<uint32_t>(end));
            m_writer.PutU16(0);
            m_writer.PutU32(static_cast<uint32_t>(count));
        });
    if (result == kZmfOk)
        result = writeReferenceList(kZmfTableObject, procedure.number, 0);
    return result;
}

// ---- Attributes ------------------------------------------------------------------------------

int ZmfRecorder::putNumber(int number)
{
    if (number <= 0 || number > 0xFFFF) {
        m_status = kZmfWriteFailed;
        return kZmfWriteFailed;
    }
    m_writer.PutU16(static_cast<uint16_t>(number));
    return kZmfOk;
}

void ZmfRecorder::putColourRef(const ColorValue& colour)
{
    (void)putNumber(m_registry->InternColour(colour));
}

void ZmfRecorder::putScreenRef(const PSOptions& screen)
{
    (void)putNumber(m_registry->InternScreen(&screen));
}

void ZmfRecorder::putTile(const FillTileParams& tile, const RECT* bounds, WORD type, bool paragraph)
{
    LONG width = tile.tileWidth;
    LONG height = tile.tileHeight;
    // Compact files hold a pattern's tile sized in percent of the object in world units of the
    // bounds the record carries; a reader turns them back into percent of the same bounds.
    // Textures keep their percentages, which readers leave alone, but a paragraph style's
    // texture tile is read as absolute, so it gets the size of a tile without bounds.
    const bool absolute = type != FillTypeTexture || paragraph;
    if (Compact() && absolute && (tile.tileFlags & FillTileRelativeSize) != 0) {
        const double across = bounds != nullptr ? static_cast<double>(bounds->right) - bounds->left : 0;
        const double down = bounds != nullptr ? static_cast<double>(bounds->top) - bounds->bottom : 0;
        if (across == 0 || down == 0 || width == 0 || height == 0) {
            width = kCompactDefaultTile;
            height = kCompactDefaultTile;
        } else {
            width = static_cast<LONG>(std::min(std::fabs(across * width * 0.01), 2147483647.0));
            height = static_cast<LONG>(std::min(std::fabs(down * height * 0.01), 2147483647.0));
        }
    }
    m_writer.BeginField(1);
    m_writer.PutCoord(width);
    m_writer.PutCoord(height);
    m_writer.PutU16(tile.firstOffsetX);
    m_writer.PutU16(tile.firstOffsetY);
    m_writer.PutU16(tile.rowColumnOffset);
    m_writer.PutU16(static_cast<uint16_t>(tile.tileFlags & 0x0F));
    m_writer.EndField();
    m_writer.EndFields();
}

void ZmfRecorder::putTexture(const FillTexture& texture)
{
    const BYTE* t = texture.texture;
    int32_t flag = 0;
    uint16_t number = 0;
    int16_t value = 0;
    uint16_t groups = 0;
    std::memcpy(&flag, t + kZmfTextureFlag, sizeof flag);
    std::memcpy(&number, t + kZmfTextureNumber, sizeof number);
    std::memcpy(&value, t + kZmfTextureValue, sizeof value);
    std::memcpy(&groups, t + kZmfTextureGroupCount, sizeof groups);
    if (groups > kTextureMaxGroups) {
        m_status = kZmfWriteFailed;
        return;
    }
    m_writer.PutU8(flag != 0 ? 1 : 0);
    m_writer.PutU32(number);
    m_writer.PutI16(value);
    for (int i = 0; i < 3; ++i) {
        const char* name = reinterpret_cast<const char*>(t + kZmfTextureNames + i * kZmfTextureNameSize);
        // At most 31 characters and the terminating zero, which the name's room always has.
        const size_t length = strnlen(name, kZmfTextureNameSize - 1);
        char stored[kZmfTextureNameSize] = {};
        std::memcpy(stored, name, length);
        m_writer.PutString(stored, static_cast<int>(length) + 1);
    }
    m_writer.PutU16(groups);
    for (int i = 0; i < groups * 4; ++i) {
        int16_t parameter = 0;
        std::memcpy(&parameter, t + kZmfTextureGroups + i * 2, sizeof parameter);
        m_writer.PutI16(parameter);
    }
}

int ZmfRecorder::putFill(const FillRecord& fill, const RECT* bounds, bool paragraph)
{
    // The type and its data in field 1 of a list of their own; the data is a list again.
    m_writer.BeginField(1);
    m_writer.PutU16(Compact() && fill.type == FillTypeFullColorPattern ? FillTypeVectorPattern : fill.type);
    switch (fill.type) {
    case FillTypeUniform: {
        const auto& uniform = reinterpret_cast<const FillUniform&>(fill);
        m_writer.BeginField(1);
        putColourRef(uniform.color);
        putScreenRef(uniform.psOptions);
        m_writer.EndField();
        m_writer.EndFields();
        break;
    }
    case FillTypeFountain: {
        const auto& fountain = reinterpret_cast<const FillFountain&>(fill);
        if (fountain.stopCount > FILL_FOUNTAIN_MAX_STOPS)
            return kZmfWriteFailed;
        m_writer.BeginField(1);
        m_writer.PutU16(storedFountainKind(fountain.kind));
        putScreenRef(fountain.psOptions);
        m_writer.PutU16(fountain.edgePad);
        m_writer.PutAngle(fountain.angle);
        m_writer.PutValue(fountain.centerX);
        m_writer.PutValue(fountain.centerY);
        m_writer.PutU16(fountain.steps);
        m_writer.PutU16(fountain.blend <= 2 ? fountain.blend : 3);
        if (!Compact()) {
            m_writer.PutU16(fountain.midPointSwitch != 0 ? 1 : 0);
            m_writer.PutU16(fountain.midPoint);
        }
        m_writer.EndField();
        m_writer.BeginField(2);
        m_writer.PutU16(fountain.stopCount);
        for (int i = 0; i < fountain.stopCount; ++i) {
            putColourRef(fountain.stops[i].color);
            m_writer.PutU16(fountain.stops[i].position);
        }
        m_writer.EndField();
        m_writer.EndFields();
        break;
    }
    case FillTypeTwoColorPattern:
    case FillTypeTwoColorPatternAlt: {
        const auto& pattern = reinterpret_cast<const FillTwoColorPattern&>(fill);
        m_writer.BeginField(1);
        (void)putNumber(pattern.pattern != 0 ? m_registry->InternBlock(kZmfTableBitmap, pattern.pattern, 0) : -1);
        putTile(pattern.tile, bounds, fill.type, paragraph);
        putColourRef(pattern.foreground);
        putColourRef(pattern.background);
        putScreenRef(pattern.psOptions);
        m_writer.EndField();
        m_writer.EndFields();
        break;
    }
    case FillTypePostScript: {
        // The procedure goes by its name (field 2), which a reader turns back into its own id.
        const auto& postScript = reinterpret_cast<const FillPostScript&>(fill);
        const char* name = m_procedureNames != nullptr ? m_procedureNames(postScript.texture) : nullptr;
        if (name == nullptr || postScript.paramCount > kPostScriptParams)
            return kZmfNotStorable;
        m_writer.BeginField(1);
        m_writer.PutI32(postScript.texture);
        m_writer.PutU16(postScript.paramCount);
        for (int i = 0; i < postScript.paramCount; ++i)
            m_writer.PutU16(static_cast<uint16_t>(postScript.params[i]));
        m_writer.EndField();
        m_writer.BeginField(2);
        m_writer.PutString(name, static_cast<int>(std::strlen(name)) + 1); // with its terminating zero
        m_writer.EndField();
        m_writer.EndFields();
        break;
    }
    case FillTypeFullColorPattern:
    case FillTypeVectorPattern:
    case FillTypeTexture: {
        // The object is drawn once into a procedure of its own, which the record names.
        const auto& pattern = reinterpret_cast<const FillPatternTile&>(fill);
        const int number = registerObject(kZmfTableProcedure2, static_cast<int32_t>(pattern.patternObject),
                                          static_cast<int32_t>(pattern.imageId));
        m_writer.BeginField(1);
        (void)putNumber(number);
        putTile(pattern.tile, bounds, fill.type, paragraph);
        m_writer.PutRect({pattern.tileRect[0], pattern.tileRect[1], pattern.tileRect[2], pattern.tileRect[3]});
        if (fill.type == FillTypeTexture)
            putTexture(reinterpret_cast<const FillTexture&>(fill));
        m_writer.EndField();
        m_writer.EndFields();
        break;
    }
    default:
        break;
    }
    m_writer.EndField();
    m_writer.EndFields();
    return kZmfOk;
}

int ZmfRecorder::putAttributes(const ZmfDrawAttributes& attributes, const RECT* bounds, bool paragraph)
{
    if (m_statistics != nullptr)
        m_statistics->CountAttributes(
            {attributes.fill, attributes.outline, attributes.lens != nullptr, attributes.container});
    const bool fill = attributes.fill != nullptr && attributes.fill->type != FillTypeNone;
    const bool outline = attributes.outline != nullptr && (attributes.outline->flags & OutlineKindNone) == 0;
    // The compact form has no code for a lens without settings of its own: such lenses are left
    // out of its records.
    const bool lens = attributes.lens != nullptr && attributes.lens->kind != 0 &&
                      (!Compact() || attributes.lens->kind == UdxLensColor || attributes.lens->kind == UdxLensMagnify);
    const bool contents = attributes.containerKey != 0;
    m_writer.PutU8(static_cast<uint8_t>((fill ? kHasFill : 0) | (outline ? kHasOutline : 0) | (lens ? kHasLens : 0) |
                                        (contents ? kHasObject : 0)));
    if (fill) {
        const int result = putFill(*attributes.fill, bounds, paragraph);
        if (result != kZmfOk)
            return result;
    }
    if (outline) {
        m_writer.BeginField(1);
        (void)putNumber(m_registry->InternOutline(*attributes.outline, 0));
        m_writer.EndField();
        m_writer.EndFields();
    }
    if (lens) {
        const int result = putLens(*attributes.lens, bounds);
        if (result != kZmfOk)
            return result;
    }
    if (contents) {
        m_writer.BeginField(1);
        (void)putNumber(registerObject(kZmfTableProcedure, attributes.containerKey, 0));
        m_writer.PutU8(attributes.containerFlag != 0 ? 1 : 0);
        m_writer.EndField();
        m_writer.EndFields();
    }
    return m_status;
}

int ZmfRecorder::putLens(const UdxLensRecord& lens, const RECT* bounds)
{
    const int32_t record = nextRecordStart();
    const int region = registerRegion(record, bounds);
    if (region <= 0 || addReference(kZmfReferenceLens, record) != kZmfOk) {
        m_status = kZmfWriteFailed;
        return kZmfWriteFailed;
    }
    m_writer.BeginField(1);
    // The file stores the settings of colour and magnifying lenses. Kinds 6 and 7 have codes of
    // their own (3 and 4) but no settings the file can hold: their record fails once the code is
    // written. Every other kind is stored as a lens of code 0, whose settings have no place in it.
    if (lens.kind != UdxLensColor && lens.kind != UdxLensMagnify) {
        const bool refused = lens.kind == kZmfLensRefusedFirst || lens.kind == kZmfLensRefusedFirst + 1;
        m_writer.PutU8(refused ? static_cast<uint8_t>(lens.kind - kZmfLensRefusedFirst + 3) : 0);
        m_writer.EndField();
        if (!refused && (lens.kind == UdxLensFishEye || lens.kind == UdxLensWireframe))
            putShapeLens(lens, region);
        m_writer.EndFields();
        return refused ? kZmfWriteFailed : m_status;
    }
    m_writer.PutU8(lens.kind);
    if (lens.kind == UdxLensColor) {
        const int highestKind = Compact() ? kCompactTintKinds : kTaggedTintKinds;
        const BYTE operation = lens.colour.operation;
        m_writer.PutU8(operation >= 1 && operation <= highestKind ? operation : 0);
        m_writer.PutI16(lens.colour.rate);
        // Compact files hold colours of a model only; a lens without a first colour (one whose
        // operation takes none) stores black there.
        ColorValue colour = lens.colour.color1;
        if (Compact() && colour.model == ClrModelNone)
            colour = {ClrModelRGB, 5, 0, {0, 0, 0, 0}};
        putColourRef(colour);
    } else {
        m_writer.PutU16(lens.magnify.magnification);
    }
    m_writer.PutI16(static_cast<int16_t>(region));
    m_writer.EndField();
    m_writer.EndFields();
    return m_status;
}

// The settings of a fish-eye or wireframe lens go into a second sub-field of the lens, after
// its code 0, so that readers that know only the first sub-field pass over them and read a lens
// without settings: the kind, then the fish-eye's strength, or the wireframe's outline mode and
// colour and fill mode and colour; then the lens's placement entry. The compact form, which has
// no sub-fields, leaves such lenses out.
void ZmfRecorder::putShapeLens(const UdxLensRecord& lens, int region)
{
    m_writer.BeginField(2);
    m_writer.PutU8(lens.kind);
    if (lens.kind == UdxLensFishEye) {
        m_writer.PutI16(lens.fishEye.strength);
    } else {
        m_writer.PutI32(lens.wireframe.outlineMode);
        putColourRef(lens.wireframe.outlineColor);
        m_writer.PutI32(lens.wireframe.fillMode);
        putColourRef(lens.wireframe.fillColor);
    }
    m_writer.PutI16(static_cast<int16_t>(region));
    m_writer.EndField();
}

int ZmfRecorder::registerRegion(int32_t record, const RECT* bounds)
{
    if (m_contexts.empty())
        return -1;
    const Context& context = m_contexts.back();
    Region region = {0, context.kind, kNoExtra, context.number, 0, record, {}};
    if (context.kind == kZmfTableLayer) {
        region.extra = static_cast<int16_t>(context.number);
        region.number = context.layer;
        region.container = m_registry->GetLayer(context.number, context.layer, nullptr);
    } else {
        region.container = m_registry->GetEntryValue(context.kind, context.number);
    }
    // Without bounds the region covers every coordinate.
    region.bounds = bounds != nullptr ? *bounds : RECT{INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN};
    // Every region is an object of its own.
    region.object = m_registry->InternObject(kZmfTableRegion, 0, static_cast<int32_t>(m_regions.size()) + 1, 0);
    if (region.object <= 0 || region.object > 0x7FFF)
        return -1;
    m_regions.push_back(region);
    return region.object;
}

int ZmfRecorder::writeRegions()
{
    for (const Region& region : m_regions) {
        int32_t chunk = -1;
        int result = m_out.CreateChunk(kZmfChunkRegion, &chunk);
        if (result == kZmfOk && m_registry->SetEntryValue(kZmfTableObject, region.object, chunk) != 0)
            result = kZmfWriteFailed;
        if (result == kZmfOk) {
            m_writer.BeginRecord(0);
            m_writer.PutI16(static_cast<int16_t>(region.kind));
            m_writer.PutI16(static_cast<int16_t>(region.extra));
            m_writer.PutI16(static_cast<int16_t>(region.number));
            m_writer.PutI32(region.container);
            m_writer.PutI32(region.record);
            m_writer.PutRect(region.bounds);
            result = m_writer.WriteBody();
        }
        if (result == kZmfOk)
            result = m_writer.WriteEmptyRecord(kZmfRecEndSection, nullptr);
        if (result == kZmfOk)
            result = m_out.CloseChunk(kZmfChunkRegion);
        if (result != kZmfOk)
            return result;
    }
    return kZmfOk;
}

int ZmfRecorder::putFontRef(const ZmfFontChoice& font, const int32_t* angle)
{
    (void)putNumber(m_registry->InternFont(static_cast<int32_t>(font.style), font.font));
    m_writer.PutCoord(font.size);
    if (angle != nullptr)
        m_writer.PutAngle(*angle);
    return m_status;
}

// ---- Drawing records -----------------------------------------------------------------------

int ZmfRecorder::record(int type, std::initializer_list<Field> fields, int32_t* start)
{
    return record(type, std::vector<Field>(fields), start);
}

int ZmfRecorder::record(int type, const std::vector<Field>& fields, int32_t* start)
{
    beginRecord(type);
    uint8_t tag = 1;
    for (const Field& field : fields) {
        m_writer.BeginField(tag++);
        const int result = field();
        m_writer.EndField();
        if (result != kZmfOk) {
            // The record is not written.
            m_status = kZmfOk;
            return result;
        }
    }
    m_writer.EndFields();
    return endRecord(start);
}

int ZmfRecorder::PushTint(const ColorTransformStep& step)
{
    const int32_t values[9] = {step.red1, step.green1, step.blue1, step.red2,          step.green2,
                               step.blue2, step.amount, step.weight, step.inverseWeight};
    // Compact files keep colour 1, the amount and the two weights.
    static const int kCompactValues[6] = {0, 1, 2, 6, 7, 8};
    const int count = Compact() ? 6 : 9;
    const int highestKind = Compact() ? kCompactTintKinds : kTaggedTintKinds;
    return record(kZmfRecPushTint, {[&] {
                      m_writer.PutU8(step.kind >= 1 && step.kind <= highestKind ? static_cast<uint8_t>(step.kind) : 0);
                      m_writer.PutU8(0);
                      for (int i = 0; i < count; ++i)
                          m_writer.PutI16(static_cast<int16_t>(values[Compact() ? kCompactValues[i] : i]));
                      m_writer.PutU32(step.key);
                      return kZmfOk;
                  }});
}

int ZmfRecorder::PolyCurve(const ZmfDrawAttributes& attributes, int count, const POINT* points, const BYTE* types,
                           const RECT& bounds)
{
    if (count > 0 && (points == nullptr || types == nullptr))
        return kZmfWriteFailed;
    return record(kZmfRecPolyCurve, {[&] { return putAttributes(attributes, &bounds); },
                                     [&] {
                                         m_writer.PutPath(count, points, types);
                                         return kZmfOk;
                                     },
                                     [&] {
                                         m_writer.PutRect(bounds);
                                         return kZmfOk;
                                     }});
}

int ZmfRecorder::Rectangle(const ZmfDrawAttributes& attributes, const POINT corners[2], int32_t rounding,
                           int32_t angle, const RECT& bounds)
{
    return record(kZmfRecRectangle, {[&] { return putAttributes(attributes, &bounds); },
                                     [&] {
                                         m_writer.PutPoint(corners[0]);
                                         m_writer.PutPoint(corners[1]);
                                         // A 32-bit length in both forms, in file units.
                                         m_writer.PutI32(Compact() ? rounding / 254 : rounding);
                                         m_writer.PutAngle(angle);
                                         m_writer.PutRect(bounds);
                                         return kZmfOk;
                                     }});
}

int ZmfRecorder::Ellipse(const ZmfDrawAttributes& attributes, const POINT& centre, const int32_t radii[2],
                         const int32_t angles[3], int closing, const RECT& bounds)
{
    return record(kZmfRecEllipse, {[&] { return putAttributes(attributes, &bounds); },
                                   [&] {
                                       m_writer.PutPoint(centre);
                                       // Plain values in file units.
                                       m_writer.PutValue(radii[0] / (Compact() ? 254 : 1));
                                       m_writer.PutValue(radii[1] / (Compact() ? 254 : 1));
                                       for (int i = 0; i < 3; ++i)
                                           m_writer.PutAngle(angles[i]);
                                       m_writer.PutU8(static_cast<uint8_t>(closing));
                                       m_writer.PutRect(bounds);
                                       return kZmfOk;
                                   }});
}

int ZmfRecorder::BeginTextGroup(const ZmfDrawAttributes& attributes, const AffineMatrix& matrix, const RECT& bounds)
{
    return record(kZmfRecBeginTextGroup, {[&] { return putAttributes(attributes, &bounds); },
                                          [&] {
                                              m_writer.PutMatrix(matrix);
                                              return kZmfOk;
                                          },
                                          [&] {
                                              m_writer.PutRect(bounds);
                                              return kZmfOk;
                                          }});
}

int ZmfRecorder::SetCharStyle(const ZmfDrawAttributes& attributes, const ZmfFontChoice& font, int32_t angle)
{
    return record(kZmfRecSetCharStyle,
                  {[&] { return putAttributes(attributes, nullptr); }, [&] { return putFontRef(font, &angle); }});
}

void ZmfRecorder::putRun(int count, const WORD* codes, const POINT* positions)
{
    m_writer.PutU16(static_cast<uint16_t>(count));
    for (int i = 0; i < count; ++i)
        m_writer.PutU16(codes[i]);
    for (int i = 0; i < count; ++i)
        m_writer.PutPoint(positions[i]);
}

int ZmfRecorder::DrawChars(int count, const WORD* glyphs, const POINT* positions)
{
    if (count < 0 || count > 0xFFFF || (count > 0 && (glyphs == nullptr || positions == nullptr)))
        return kZmfWriteFailed;
    return record(kZmfRecDrawChars, {[&] {
                      putRun(count, glyphs, positions);
                      return kZmfOk;
                  }});
}

int ZmfRecorder::SimpleWideText(const ZmfDrawAttributes& attributes, const ZmfFontChoice& font, int32_t angle,
                                const AffineMatrix& matrix, int count, const WORD* text, const POINT* positions,
                                const RECT& bounds)
{
    if (count < 0 || count > 0xFFFF || (count > 0 && (text == nullptr || positions == nullptr)))
        return kZmfWriteFailed;
    return record(kZmfRecSimpleWideText, {[&] { return putAttributes(attributes, nullptr); },
                                          [&] {
                                              const int result = putFontRef(font, &angle);
                                              m_writer.PutMatrix(matrix);
                                              return result;
                                          },
                                          [&] {
                                              putRun(count, text, positions);
                                              return kZmfOk;
                                          },
                                          [&] {
                                              m_writer.PutRect(bounds);
                                              return kZmfOk;
                                          }});
}

// ---- Structured text ----------------------------------------------------------------------------

int ZmfRecorder::BeginTextStream(bool flag)
{
    return record(kZmfRecBeginTextStream, {[&] {
                      m_writer.PutU8(flag ? 1 : 0);
                      m_writer.PutU8(0);
                      m_writer.PutRect({0, 0, 0, 0});
                      m_writer.PutU16(0);
                      m_writer.PutU16(0);
                      m_writer.PutU32(0);
                      return kZmfOk;
                  }},
                  &m_textStream);
}

int ZmfRecorder::EndTextStream(const RECT& bounds, int frames, int paragraphs, uint32_t value)
{
    if (m_textStream < 0)
        return kZmfMisused;
    const int32_t start = m_textStream;
    m_textStream = -1;
    beginRecord(kZmfRecEndTextStream);
    int result = endRecord(nullptr);
    // After the flag and the dropped byte.
    if (result == kZmfOk)
        result = patch(start + fieldStart(Compact()) + 2, [&] {
            m_writer.PutRect(bounds);
            m_writer.PutU16(static_cast<uint16_t>(std::min(frames, 0xFFFF)));
            m_writer.PutU16(static_cast<uint16_t>(std::min(paragraphs, 0xFFFF)));
            m_writer.PutU32(value);
        });
    return result;
}

int ZmfRecorder::TextFrame(int count, const POINT* points, const POINT& values, const AffineMatrix& matrix)
{
    if (count < 0 || count > kMaxTextFramePoints || (count > 0 && points == nullptr))
        return kZmfWriteFailed;
    return record(kZmfRecTextFrame, {[&] {
                                         m_writer.PutU16(static_cast<uint16_t>(count));
                                         for (int i = 0; i < count; ++i)
                                             m_writer.PutPoint(points[i]);
                                         return kZmfOk;
                                     },
                                     [&] {
                                         m_writer.PutPoint(values);
                                         m_writer.PutMatrix(matrix);
                                         return kZmfOk;
                                     }});
}

int ZmfRecorder::BeginParagraph(const ZmfParagraphRecord& style)
{
    if (style.stopCount < 0 || style.stopCount > ZmfParagraphRecord::kMaxStops)
        return kZmfWriteFailed;
    const ZmfDrawAttributes text = {style.attributes.fill, style.attributes.outline};
    std::vector<Field> fields = {
         [&] { return putAttributes(text, nullptr, true); },
         [&] { return putFontRef(style.font, nullptr); },
         [&] {
             m_writer.PutPoint(style.offset);
             m_writer.PutAngle(style.angle);
             return kZmfOk;
         },
         [&] {
             m_writer.PutU8(style.code >= 0 && style.code <= 4 ? static_cast<uint8_t>(style.code) : 255);
             return kZmfOk;
         },
         [&] {
             if (Compact()) {
                 // Values 1, 3, 4, 5 and 6: thousandths of an inch or percent.
                 static const int kKept[5] = {0, 2, 3, 4, 5};
                 for (int i : kKept) {
                     const double value = style.spacingCode == 1 ? style.spacing[i] / 254.0 : style.spacing[i] * 0.0001;
                     m_writer.PutU16(static_cast<uint16_t>(std::lround(value)));
                 }
             } else {
                 for (int32_t value : style.spacing)
                     m_writer.PutCoord(value);
             }
             m_writer.PutU8(style.spacingCode >= 0 && style.spacingCode <= 2 ? static_cast<uint8_t>(style.spacingCode)
                                                                              : 255);
             if (!Compact()) {
                 for (const ZmfParagraphRecord::Rule& rule : style.rules) {
                     m_writer.PutU8(rule.flag != 0 ? 1 : 0);
                     m_writer.PutCoord(rule.values[0]);
                     m_writer.PutCoord(rule.values[1]);
                 }
             }
             return kZmfOk;
         },
         [&] {
             m_writer.PutU16(static_cast<uint16_t>(style.stopCount));
             for (int i = 0; i < style.stopCount; ++i) {
                 const ZmfParagraphRecord::Stop& stop = style.stops[i];
                 if (stop.kind < 0 || stop.kind > 3)
                     return kZmfWriteFailed;
                 m_writer.PutCoord(stop.position);
                 m_writer.PutU8(static_cast<uint8_t>(stop.kind));
             }
             return kZmfOk;
         },
         [&]() -> int {
             const ZmfParagraphRecord::Bullet& bullet = style.bullet;
             m_writer.PutU8(bullet.enabled != 0 ? 1 : 0);
             if (bullet.enabled == 0)
                 return kZmfOk;
             if (!Compact())
                 m_writer.PutU8(bullet.second != 0 ? 1 : 0);
             if (putFontRef(bullet.font, nullptr) != kZmfOk)
                 return m_status;
             m_writer.PutI16(static_cast<int16_t>(bullet.character));
             m_writer.PutPoint(bullet.offset);
             m_writer.PutAngle(bullet.angle);
             return putAttributes(ZmfDrawAttributes{bullet.attributes.fill, bullet.attributes.outline}, nullptr,
                                  true);
         },
         [&] {
             m_writer.PutRect(style.rect);
             return kZmfOk;
         },
         [&] {
             m_writer.PutU8(style.indentFlags[0] != 0 ? 1 : 0);
             if (!Compact()) {
                 m_writer.PutU8(style.indentFlags[1] != 0 ? 1 : 0);
                 for (uint32_t value : style.indentValues)
                     m_writer.PutU32(value);
             }
             m_writer.PutCoord(style.indent);
             return kZmfOk;
         },
         [&] {
             // No drop capital; compact files have no room for one.
             if (!Compact())
                 m_writer.PutU8(0);
             return kZmfOk;
         }};
    // The stops' leaders go in a field of their own, which readers that do not know it skip;
    // compact files have no room for it, and a paragraph without leaders (and with the usual
    // decimal character) leaves it out.
    const bool leaders = std::any_of(style.stops, style.stops + style.stopCount,
                                     [](const ZmfParagraphRecord::Stop& stop) { return stop.leader != 0; });
    if (!Compact() && (leaders || style.leaderChar != kZmfDefaultLeaderChar || style.leaderSpacing != 0))
        fields.push_back([&] {
            m_writer.PutU16(static_cast<uint16_t>(style.leaderChar));
            m_writer.PutI16(static_cast<int16_t>(style.leaderSpacing));
            m_writer.PutU16(static_cast<uint16_t>(style.stopCount));
            for (int i = 0; i < style.stopCount; ++i)
                m_writer.PutU8(style.stops[i].leader != 0 ? 1 : 0);
            return kZmfOk;
        });
    return record(kZmfRecBeginParagraph, fields);
}

int ZmfRecorder::CharInfo(const ZmfCharacterRecord& style, const ZmfFontChoice& paragraphFont)
{
    const uint32_t flags = style.flags & 0xFF;
    const ZmfDrawAttributes text = {(flags & kZmfCharFill) != 0 ? style.fill : nullptr,
                                    (flags & kZmfCharOutline) != 0 ? style.outline : nullptr};
    return record(kZmfRecCharInfo, {[&] {
                      m_writer.PutU16(static_cast<uint16_t>(flags));
                      if ((flags & (kZmfCharFont | kZmfCharStyle)) != 0) {
                          const int32_t font = (flags & kZmfCharFont) != 0 ? style.font : paragraphFont.font;
                          const uint32_t styleKey = (flags & kZmfCharStyle) != 0 ? style.style : paragraphFont.style;
                          if (putNumber(m_registry->InternFont(static_cast<int32_t>(styleKey), font)) != kZmfOk)
                              return kZmfWriteFailed;
                      }
                      if ((flags & kZmfCharSize) != 0)
                          m_writer.PutCoord(style.size);
                      if ((flags & kZmfCharAngle) != 0)
                          m_writer.PutAngle(style.angle);
                      if ((flags & (kZmfCharFill | kZmfCharOutline)) != 0 && putAttributes(text, nullptr) != kZmfOk)
                          return kZmfWriteFailed;
                      if ((flags & kZmfCharFirstValue) != 0)
                          m_writer.PutCoord(style.values[0]);
                      if ((flags & kZmfCharSecondValue) != 0)
                          m_writer.PutCoord(style.values[1]);
                      return kZmfOk;
                  }});
}

int ZmfRecorder::Characters(int count, const WORD* characters, const int32_t* values)
{
    if (count < 0 || (count > 0 && characters == nullptr))
        return kZmfWriteFailed;
    return record(kZmfRecCharacters, {[&] {
                      m_writer.PutU32(static_cast<uint32_t>(count));
                      for (int i = 0; i < count; ++i)
                          m_writer.PutU16(characters[i]);
                      // The values are kept as 16 bits.
                      for (int i = 0; i < count; ++i)
                          m_writer.PutI16(static_cast<int16_t>(values != nullptr ? values[i] : 0));
                      return kZmfOk;
                  }});
}

int ZmfRecorder::BeginTextObject(int16_t value)
{
    return record(kZmfRecBeginTextObject, {[&] {
                      m_writer.PutI16(value);
                      return kZmfOk;
                  }});
}

int ZmfRecorder::AddClippingRegion(const ZmfClipShape& shape, int mode)
{
    if (shape.kind < 0 || shape.kind > 4)
        return kZmfWriteFailed;
    // The file keeps the two band kinds swapped.
    ZmfClipShape stored = shape;
    if (shape.kind == 1 || shape.kind == 2)
        stored.kind = 3 - shape.kind;
    return record(kZmfRecAddClippingRegion, {[&] {
                                                 m_writer.PutClipShape(stored);
                                                 return kZmfOk;
                                             },
                                             [&] {
                                                 m_writer.PutU16(mode == 0 ? 1 : mode == 1 ? 2 : 0);
                                                 m_writer.PutU16(1);
                                                 return kZmfOk;
                                             }});
}

// Mapping and transform records are referenced from their container's list: the push after
// its record, the others before theirs.
int ZmfRecorder::PushMappingMode(const RECT& source, const RECT& target)
{
    int32_t start = -1;
    const int result = record(kZmfRecPushMappingMode,
                              {[&] {
                                  m_writer.PutRect(source);
                                  m_writer.PutRect(target);
                                  return kZmfOk;
                              }},
                              &start);
    return result == kZmfOk ? addReference(kZmfReferenceRecord, start) : result;
}

int ZmfRecorder::AddGlobalTransfo(const AffineMatrix& matrix)
{
    if (addReference(kZmfReferenceRecord, nextRecordStart()) != kZmfOk)
        return kZmfWriteFailed;
    return record(kZmfRecAddGlobalTransfo, {[&] {
                      m_writer.PutMatrix(matrix);
                      return kZmfOk;
                  }});
}

int ZmfRecorder::Comment(const void* data, int length)
{
    if (length < 0 || length > 0x7FFF || (length > 0 && data == nullptr))
        return kZmfWriteFailed;
    return record(kZmfRecComment, {[&] {
                      m_writer.PutI16(static_cast<int16_t>(length));
                      m_writer.PutBytes(data, static_cast<size_t>(length));
                      return kZmfOk;
                  }});
}

int ZmfRecorder::BeginEmbedded(int32_t reference)
{
    return record(kZmfRecBeginEmbedded, {[&] {
                      m_writer.PutI32(reference);
                      m_writer.PutI32(0);
                      return kZmfOk;
                  }});
}

int ZmfRecorder::EmptyRecord(int type)
{
    if ((type == kZmfRecPopMappingMode || type == kZmfRecRestoreLastGlobalTransfo) &&
        addReference(kZmfReferenceRecord, nextRecordStart()) != kZmfOk)
        return kZmfWriteFailed;
    beginRecord(type);
    return endRecord(nullptr);
}

// ---- Definitions and indexes at the end --------------------------------------------------------

int ZmfRecorder::writeImageList(uint16_t form, uint16_t type, const void* head, uint32_t headSize, const void* data,
                                uint32_t dataSize, int32_t* list)
{
    const uint32_t total = headSize + dataSize;
    int result = m_out.CreateList(kZmfChunkImage, list);
    if (result == kZmfOk)
        result = m_out.CreateChunk(kZmfChunkImageInfo, nullptr);
    if (result == kZmfOk) {
        m_writer.BeginRecord(0);
        m_writer.BeginField(1);
        m_writer.PutU16(form);
        m_writer.PutU16(type);
        m_writer.PutU32(total);
        m_writer.PutU32(total);
        m_writer.EndField();
        m_writer.EndFields();
        result = m_writer.WriteBody();
    }
    if (result == kZmfOk)
        result = m_out.CloseChunk(kZmfChunkImageInfo);
    if (result == kZmfOk)
        result = m_out.CreateChunk(kZmfChunkImageData, nullptr);
    // Tagged files hold the data in field 2, with a 32-bit length (tag, length, data).
    if (result == kZmfOk && !Compact()) {
        result = m_out.WriteU8(kImageField);
        if (result == kZmfOk)
            result = m_out.WriteU32(total + 5);
    }
    if (result == kZmfOk && headSize > 0)
        result = m_out.WriteBytes(head, static_cast<LONG>(headSize));
    if (result == kZmfOk)
        result = m_out.WriteBytes(data, static_cast<LONG>(dataSize));
    if (result == kZmfOk && !Compact())
        result = m_out.WriteU8(kZmfFieldListEnd);
    if (result == kZmfOk)
        result = m_out.CloseChunk(kZmfChunkImageData);
    if (result == kZmfOk)
        result = m_out.CloseChunk(kZmfChunkImage);
    return result;
}

int ZmfRecorder::writePatternBitmaps(std::vector<int32_t>* offsets)
{
    const int count = m_registry->GetTableCount(kZmfTableBitmap);
    for (int n = 1; n <= count; ++n) {
        const ZmfBlockEntry* entry = m_registry->GetBlockEntry(kZmfTableBitmap, n);
        const DWORD size = entry != nullptr ? MemSize(entry->handle) : 0;
        const void* dib = size > 0 ? MemLock(entry->handle, 0) : nullptr;
        if (dib == nullptr)
            return kZmfWriteFailed;
        // A "BM" file of the packed bitmap: its 14-byte header, then the block.
        const uint32_t total = size + kFileHeaderBytes;
        uint8_t head[kFileHeaderBytes] = {'B', 'M'};
        std::memcpy(head + 2, &total, 4);
        int32_t list = -1;
        const int result = writeImageList(kFormBitmap, 0, head, kFileHeaderBytes, dib, size, &list);
        MemUnlock(entry->handle);
        if (result != kZmfOk)
            return result;
        offsets->push_back(list);
    }
    return kZmfOk;
}

int ZmfRecorder::DrawImage(const ZmfDrawAttributes& attributes, const RECT& part, const RECT& imageRect,
                           const AffineMatrix& matrix, int kind, const void* key, const ImgImage* image)
{
    if (image == nullptr || kind < 0 || kind > 0xFFFF)
        return kZmfWriteFailed;
    // An image drawn before keeps its number; a new one is written right after the record,
    // behind a jump that readers of the page take over it.
    size_t index = 0;
    while (index < m_imageKeys.size() && m_imageKeys[index] != key)
        ++index;
    const bool fresh = index == m_imageKeys.size();
    if (fresh && index >= 0xFFFF)
        return kZmfWriteFailed;
    int result = record(kZmfRecDrawImage, {[&] { return putAttributes(attributes, nullptr); },
                                           [&] {
                                               m_writer.PutRect(part);
                                               m_writer.PutRect(imageRect);
                                               m_writer.PutMatrix(matrix);
                                               m_writer.PutU16(static_cast<uint16_t>(kind));
                                               m_writer.PutU16(static_cast<uint16_t>(index + 1));
                                               m_writer.PutU16(0);
                                               return kZmfOk;
                                           }});
    if (result != kZmfOk || !fresh)
        return result;
    std::vector<uint8_t> stream;
    if (!ZmfImageStream(image, &stream))
        return kZmfWriteFailed;
    int32_t jump = -1;
    int32_t list = -1;
    result = m_writer.WriteJumpAbsolute(&jump);
    if (result == kZmfOk)
        result = writeImageList(kFormRaster, static_cast<uint16_t>(image->type), nullptr, 0, stream.data(),
                                static_cast<uint32_t>(stream.size()), &list);
    if (result == kZmfOk)
        result = m_writer.PatchJump(jump, m_out.Tell());
    if (result != kZmfOk)
        return result;
    m_imageKeys.push_back(key);
    m_images.push_back(list);
    return kZmfOk;
}

int ZmfRecorder::writeArrowheads(std::vector<int32_t>* offsets)
{
    const int count = m_registry->GetTableCount(kZmfTableArrowhead);
    if (count <= 0)
        return kZmfOk;
    int result = m_out.CreateChunk(kZmfChunkArrowheads, nullptr);
    for (int n = 1; n <= count && result == kZmfOk; ++n) {
        const ZmfBlockEntry* entry = m_registry->GetBlockEntry(kZmfTableArrowhead, n);
        BYTE* points = nullptr;
        BYTE* types = nullptr;
        if (entry == nullptr || !ArrowShapeArrays(entry->handle, &points, &types))
            return kZmfWriteFailed;
        const BYTE* shape = static_cast<const BYTE*>(MemLock(entry->handle, 0));
        const int nodes = platform::LeGet16(shape + kArrowShapeNodeCount);
        std::vector<POINT> path(static_cast<size_t>(nodes));
        for (int i = 0; i < nodes; ++i)
            path[static_cast<size_t>(i)] = {static_cast<LONG>(platform::LeGet32(points + 8 * i)),
                                            static_cast<LONG>(platform::LeGet32(points + 8 * i + 4))};
        offsets->push_back(m_out.Tell());
        m_writer.BeginRecord(0);
        m_writer.BeginField(1);
        m_writer.PutPath(nodes, path.data(), types);
        m_writer.PutCoord(static_cast<int32_t>(platform::LeGet32(shape + kArrowShapeLineEnd)));
        m_writer.EndField();
        m_writer.EndFields();
        MemUnlock(entry->handle);
        MemUnlock(entry->handle);
        result = m_writer.WriteBody();
    }
    if (result == kZmfOk)
        result = m_out.CloseChunk(kZmfChunkArrowheads);
    return result;
}

int ZmfRecorder::writeFonts(std::vector<int32_t>* offsets)
{
    const int count = m_registry->GetTableCount(kZmfTableFont);
    if (count <= 0)
        return kZmfOk;
    int result = m_out.CreateChunk(kZmfChunkFonts, nullptr);
    for (int n = 1; n <= count && result == kZmfOk; ++n) {
        const ZmfFontEntry* entry = m_registry->GetFontEntry(n);
        FMFontInfo info = {};
        if (entry == nullptr || FMGetFontInfo(entry->fontKey, &info) != 1)
            return kZmfWriteFailed;
        info.faceName[sizeof info.faceName - 1] = 0;
        // The face's PANOSE number (ten 1s when the font manager knows none): a reader that
        // lacks the face maps it to the installed face most like it.
        uint8_t classification[kClassificationBytes] = {};
        FMLookupFontMapping(entry->fontKey, static_cast<uint32_t>(entry->styleKey), classification);
        offsets->push_back(m_out.Tell());
        m_writer.BeginRecord(0);
        m_writer.BeginField(1);
        m_writer.PutString(info.faceName, static_cast<int>(std::strlen(info.faceName)) + 1);
        m_writer.PutU32(ZmfStoredFontAttributes(static_cast<uint32_t>(entry->styleKey)));
        m_writer.EndField();
        m_writer.BeginField(2);
        m_writer.PutBytes(classification, kClassificationBytes);
        m_writer.EndField();
        m_writer.EndFields();
        result = m_writer.WriteBody();
    }
    if (result == kZmfOk)
        result = m_out.CloseChunk(kZmfChunkFonts);
    return result;
}

int ZmfRecorder::writeTables(ZmfMasterIndex* master)
{
    static const int kTables[] = {kZmfTableOutline, kZmfTableStyle, kZmfTablePen,     kZmfTableDash,
                                  kZmfTableArrowPair, kZmfTableColour, kZmfTableScreen};
    for (int kind : kTables) {
        if (m_registry->GetTableCount(kind) <= 0)
            continue;
        // Table kinds and chunk kinds differ by 600 (outlines 15 and "rotl" 615 ...).
        const int chunk = 600 + kind;
        int32_t offset = -1;
        int result = m_out.CreateChunk(chunk, &offset);
        if (result == kZmfOk) {
            m_writer.BeginRecord(0);
            result = ZmfPutDefinitionTable(m_writer, *m_registry, kind, m_procedureNames);
            if (result == kZmfOk)
                result = m_writer.WriteBody();
        }
        if (result == kZmfOk)
            result = m_out.CloseChunk(chunk);
        if (result != kZmfOk)
            return result;
        (*master)[static_cast<size_t>(kind)] = offset;
    }
    return kZmfOk;
}

int ZmfRecorder::writeIndexes(const std::vector<int32_t>& bitmaps, const std::vector<int32_t>& arrowheads,
                              const std::vector<int32_t>& fonts, ZmfMasterIndex* master)
{
    int result = m_out.CreateList(kZmfChunkIndex, nullptr);
    const int pages = m_registry->GetTableCount(kZmfTablePage);
    std::vector<ZmfPageIndexEntry> pageIndex(static_cast<size_t>(pages));
    // One layer index per page, the last page first.
    for (int n = pages; n >= 1 && result == kZmfOk; --n) {
        ZmfLayerIndex layers;
        layers.page = n;
        const int count = m_registry->GetLayerCount(n);
        for (int l = 1; l <= count; ++l) {
            const char* name = nullptr;
            ZmfLayerIndexEntry entry;
            entry.layer = m_registry->GetLayer(n, l, &name);
            entry.name = name != nullptr ? name : "";
            entry.references = m_registry->GetListValue(kZmfTableLayer, n, l);
            layers.layers.push_back(entry);
        }
        ZmfPageIndexEntry& page = pageIndex[static_cast<size_t>(n) - 1];
        page.page = m_registry->GetPageOffset(n);
        page.references = m_registry->GetListValue(kZmfTablePage, n);
        result = ZmfWriteIndexIxlr(&m_out, Compact(), layers, &page.layers);
    }
    (*master)[2] = -1;
    (*master)[3] = -1;
    if (result == kZmfOk && pages > 0) {
        ZmfTableIndex layerTables;
        layerTables.kind = 3;
        for (const ZmfPageIndexEntry& page : pageIndex)
            layerTables.offsets.push_back(page.layers);
        result = ZmfWriteIndexIxtl(&m_out, Compact(), layerTables, &(*master)[3]);
        if (result == kZmfOk)
            result = ZmfWriteIndexIxpg(&m_out, Compact(), pageIndex, &(*master)[2]);
    }
    // Procedures: every object's list and chunk, object 1 first.
    const int objects = m_registry->GetTableCount(kZmfTableObject);
    if (result == kZmfOk && objects > 0) {
        std::vector<ZmfProcIndexEntry> procedures(static_cast<size_t>(objects));
        for (int n = 1; n <= objects; ++n) {
            procedures[static_cast<size_t>(n) - 1].references = m_registry->GetListValue(kZmfTableObject, n);
            procedures[static_cast<size_t>(n) - 1].chunk = m_registry->GetEntryValue(kZmfTableObject, n);
        }
        result = ZmfWriteIndexIxpc(&m_out, Compact(), procedures, &(*master)[kZmfTableObject]);
    }
    const std::pair<int, const std::vector<int32_t>*> tables[] = {{5, &bitmaps}, {6, &arrowheads}, {7, &fonts}};
    for (const auto& table : tables) {
        if (result != kZmfOk || table.second->empty())
            continue;
        ZmfTableIndex index;
        index.kind = table.first;
        index.offsets = *table.second;
        result = ZmfWriteIndexIxtl(&m_out, Compact(), index, &(*master)[static_cast<size_t>(table.first)]);
    }
    if (result == kZmfOk && !m_images.empty()) {
        std::vector<ZmfEmbeddedIndexEntry> images;
        for (size_t i = 0; i < m_images.size(); ++i)
            images.push_back({m_images[i], static_cast<uint16_t>(i + 1)});
        result = ZmfWriteIndexIxef(&m_out, Compact(), images, &(*master)[kZmfTableImage]);
    }
    if (result == kZmfOk) {
        // The master index names itself.
        (*master)[1] = m_out.Tell();
        result = ZmfWriteIndexIxmr(&m_out, *master, nullptr);
    }
    if (result == kZmfOk)
        result = m_out.CloseChunk(kZmfChunkIndex);
    return result;
}

int ZmfRecorder::writeInfo(int32_t* offset)
{
    std::vector<char> keywords(m_keywords.begin(), m_keywords.end());
    std::vector<char> comment(m_comment.begin(), m_comment.end());
    keywords.push_back(0);
    comment.push_back(0);
    int result = m_out.CreateList(kZmfChunkInfo, offset);
    if (result == kZmfOk)
        result = ZmfWriteInfoText(&m_out, kZmfChunkKeywords, m_options.keywords ? keywords.data() : nullptr, nullptr);
    if (result == kZmfOk)
        result = ZmfWriteInfoText(&m_out, kZmfChunkComment, m_options.comment ? comment.data() : nullptr, nullptr);
    if (result == kZmfOk)
        result = m_out.CloseChunk(kZmfChunkInfo);
    return result;
}

int ZmfRecorder::Finish(const RECT& bounds)
{
    ZmfMasterIndex master(kZmfMasterIndexCapacity, 0);
    std::vector<int32_t> bitmaps, arrowheads, fonts;
    int32_t info = -1;
    int result = writeRegions();
    if (result == kZmfOk)
        result = writePatternBitmaps(&bitmaps);
    if (result == kZmfOk)
        result = writeArrowheads(&arrowheads);
    if (result == kZmfOk)
        result = writeFonts(&fonts);
    if (result == kZmfOk)
        result = writeTables(&master);
    master[22] = m_profile;
    master[23] = m_extentChunk;
    if (result == kZmfOk)
        result = writeIndexes(bitmaps, arrowheads, fonts, &master);
    if (result == kZmfOk)
        result = writeInfo(&info);
    RECT extent = bounds;
    if (result == kZmfOk)
        result = ZmfPatchHeaderBlock(&m_out, m_headerPatch, Compact(), master[1], &extent, m_preview, info, m_records);
    if (result == kZmfOk)
        result = m_out.CloseChunk(m_options.platform == kZmfPlatformMacintosh ? kZmfChunkForm2 : kZmfChunkForm);
    return result;
}
