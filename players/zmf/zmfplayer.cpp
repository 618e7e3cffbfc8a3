#include "players/zmf/zmfplayer.h"

#include "colour/colourfx.h"
#include "fonts/fontmanager.h"
#include "foundation/tmp.h"
#include "gdiutils/gdiutils.h"
#include "players/rtfplyr/rtfparse.h"
#include "players/streamrec.h"
#include "players/zmf/zmfheader.h"
#include "players/zmf/zmfobjectregistry.h"
#include "players/zmf/zmfpixelmap.h"
#include "players/zmf/zmfrecorder.h"
#include "players/zmf/zmfrecordreader.h"
#include "imaging/imgimage.h"
#include "imaging/imgstream.h"
#include "platform/system/mmio.h"
#include "psengine/psengine.h"
#include "udx/udxcontainer.h"
#include "udx/udxhead.h"
#include "udx/udxlens.h"
#include "udx/udxstage.h"
#include "udx/udximage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPageNoBracket = 0x01;
constexpr uint32_t kPageMapped = 0x10;
constexpr uint32_t kPlayerTag = 0x5A4D4650; // "ZMFP"
constexpr uint16_t kFormRaster = 16;
constexpr uint16_t kFormPixelMap = 32;
constexpr uint8_t kImageField = 2;
// A tagged data field's tag and 32-bit length.
constexpr uint32_t kLongFieldHead = 5;

// The master index entry of the extent chunk; the other entries are numbered by table kind.
constexpr size_t kEntryExtent = 23;
// Procedures drawn inside procedures (patterns filled with patterns): deeper ones, which only
// a file whose patterns refer to each other in a ring would ask for, are not played.
constexpr int kMaxProcedureDepth = 4;
constexpr int kProcedureKeyShift = 16;
constexpr int32_t kProcedureSerials = 0x7FFF;

// Process-wide state of the players: the serial that gives every opened player keys of its own
// for the objects of its pattern fills, so that pipelines and their tile caches do not take one
// player's procedure for another's.
struct PlayersState {
    int32_t serial = 0;
};

PlayersState& playersState()
{
    static PlayersState state;
    return state;
}

// One open text group: its own attributes and those of the font chosen inside it.
struct TextEntry {
    ZmfAttributes group;
    ZmfAttributes font;
};

// The pipeline's attributes of a record. An object reference that names one of the file's
// procedures makes the drawing a container whose contents are that procedure, under the
// player's key for it; one that names none is not followed. A colour, magnifying, fish-eye or
// wireframe lens that names one of the file's objects (its region) is a lens under the player's
// key for that object, which the pipeline hands back when it asks for what lies beneath the
// lens.
class PlayedPair {
public:
    PlayedPair(const ZmfAttributes& attributes, int32_t keys, size_t procedures)
    {
        const ZmfObjectRef* object = attributes.object.get();
        const bool contents = object != nullptr && object->number >= 1 &&
                              static_cast<size_t>(object->number) <= procedures;
        if (contents)
            m_container = {keys + object->number, object->flag, 0};
        const ZmfThirdAttribute* third = attributes.third.get();
        const bool lens = third != nullptr &&
                          (third->kind == UdxLensColor || third->kind == UdxLensMagnify ||
                           third->kind == UdxLensFishEye || third->kind == UdxLensWireframe) &&
                          third->value >= 1 && static_cast<size_t>(third->value) <= procedures;
        if (lens) {
            m_lens.kind = static_cast<BYTE>(third->kind);
            m_lens.key = static_cast<DWORD>(keys + third->value);
            switch (third->kind) {
            case UdxLensColor:
                m_lens.colour.operation = static_cast<BYTE>(third->subKind);
                m_lens.colour.rate = static_cast<SHORT>(third->value2);
                m_lens.colour.color1 = third->colour;
                break;
            case UdxLensMagnify: m_lens.magnify.magnification = static_cast<WORD>(third->value2); break;
            case UdxLensFishEye: m_lens.fishEye.strength = static_cast<SHORT>(third->value2); break;
            default:
                m_lens.wireframe.outlineMode = third->subKind;
                m_lens.wireframe.outlineColor = third->colour;
                m_lens.wireframe.fillMode = third->mode2;
                m_lens.wireframe.fillColor = third->colour2;
                break;
            }
        }
        m_pair = {attributes.fill != nullptr ? &attributes.fill->header : nullptr, attributes.outline.get(),
                  lens ? &m_lens : nullptr, 0, contents ? &m_container : nullptr};
    }
    PlayedPair(const PlayedPair&) = delete;
    PlayedPair& operator=(const PlayedPair&) = delete;
    const UdxAttributePair* get() const { return &m_pair; }

private:
    // The pipeline clears the record's pass word after every pass.
    mutable UdxContainerRecord m_container = {};
    UdxLensRecord m_lens = {};
    UdxAttributePair m_pair = {};
};

WorldRect worldOf(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

struct ZmfPlayer {
    ZmfPlayer(const StreamRec& stream) : in(stream, 0) {}

    int open(const ZmfPlayOptions* options);
    int loadTables();
    int loadPages();
    int playPage(int page, WUdxStage* pipeline);
    // Plays the records of the entered list up to and including the first of type stop.
    int playRecords(int stop);
    int dispatch(int type, bool* seeked);
    int visible(const RECT& bounds);
    // Whether the play can go on at the offset: forward and inside the current list.
    bool canJumpTo(int32_t offset);
    // Goes on at offset, which must lie after the record being read and inside its list.
    int jumpTo(int32_t offset);
    int drawText(const ZmfWideTextBody& body);
    // A tint as the colour effect of its values until its PopTint; tints left open at the end of
    // the play are popped then.
    int pushTint(const ZmfTintBody& body);
    int popTint();
    int drawImage();
    int beginParagraph();
    // Plays procedure number into pipeline (a pattern's tile, or a writer recording the
    // pattern), keeping the stream position and the play state of the record being played.
    int playProcedure(int number, WUdxStage* pipeline);
    // Plays the drawing beneath the lens of region number (its page, layer or procedure from its
    // start up to the lens's record) into pipeline, in the same way.
    int playRegion(int number, WUdxStage* pipeline);
    // From inside the play of a record: enter sets the reader at the first record of another
    // part of the file, whose records are then played into pipeline up to stop (or the list's
    // end); leave (called whenever enter was) leaves the part. start, when given, runs once the
    // pipeline is the target, before the records. The play state of the record being played
    // comes back afterwards, and what the part left open in the pipeline is closed.
    int playNested(WUdxStage* pipeline, int stop, const std::function<int()>& enter,
                   const std::function<int()>& leave, const std::function<int()>& start = nullptr);
    // Notes the brackets a played record opens or closes in the pipeline; closes those opened
    // after the first count.
    void track(int type, int result, bool seeked);
    void unwind(size_t count);
    // The objects of the procedure index that are regions (their "plns" chunks' heads).
    int loadRegions();
    // The reference lists of procedures that name lenses.
    void loadProcedureLenses();
    // The file's count fonts into the font table, resolved together as the options ask.
    int loadFonts(int count);
    // Plays the lenses that entries (a page's list with its layers', or a procedure's) name into
    // a lens capture of head, with the mappings and transforms around them, so that the head
    // draws each lens when its record is played. Nothing happens when they name no lens.
    int captureLenses(WUdxHead* head, const std::vector<ZmfReferenceEntry>& entries);
    // The entries of the page's reference list with its layers' lists spliced in.
    int pageReferences(int page, std::vector<ZmfReferenceEntry>* entries);
    // Image n of the file as a new pipeline image (the caller releases it); null when it cannot
    // be read. The stream position is kept.
    UdxImage* loadImage(int n);

    uint32_t tag = kPlayerTag;
    ZmfInputStream in;
    ZmfHeader header;
    std::unique_ptr<ZmfRecordReader> reader;
    ZmfObjectRegistry registry{1, 0};
    ZmfMasterIndex master;
    std::vector<ZmfPageIndexEntry> pages;
    std::vector<ZmfEmbeddedIndexEntry> images;
    std::vector<ZmfProcIndexEntry> procedures;
    // Objects of the procedure index that are regions: their container (a page, a layer's
    // page or a procedure) and where the lens's record starts.
    struct Region {
        int kind;
        int extra;
        int number;
        int32_t lens;
    };
    std::map<int, Region> regions;
    // The reference lists of the procedures that hold lenses, by procedure number: read at
    // opening, since a procedure is played from inside a page, where its list cannot be
    // entered.
    std::map<int, std::vector<ZmfReferenceEntry>> procedureLenses;
    // Pattern objects of this player have the keys procedureKeys + their procedure's number.
    int32_t procedureKeys = 0;
    // The client hooks that the player's own replaced, newest last; keys that are not the
    // player's and the other hooks go to the newest that are not the player's.
    std::vector<UdxClientHooks> savedHooks;
    int depth = 0;
    ZmfProgress progress = {};
    // While every page is played in turn the progress runs over the header's record count; a
    // page played on its own restarts it with the page's count.
    bool playingAll = false;
    // Set by dispatch for a record of a type it does not know: failed, but no progress.
    bool unlisted = false;
    LONG reference = 0;
    LONG fontMatching = 0;
    HWND fontParent = nullptr;

    // Play state.
    WUdxStage* target = nullptr;
    std::vector<TextEntry> texts;
    int page = 0;
    // The entries of the page's reference list and its layers' lists (read before the page's
    // chunk is entered, since they lie after it), and the result of reading them.
    std::vector<ZmfReferenceEntry> pageEntries;
    int pageEntriesRead = kZmfOk;
    // Brackets played into the pipeline and not closed yet (their opening record types).
    std::vector<int> brackets;
    uint32_t pageFlags = 0;
    int mappingDepth = 0;
    std::vector<std::unique_ptr<ColorTransformStep, void (*)(ColorTransformStep*)>> tints;
    int nesting = 0;
    int failures = 0;
    bool pageSkipped = false;
    // A callback pipeline that takes structured text gets no drawn copy of it: after a text
    // stream was delivered, the next text object of a tagged file is passed over.
    bool takesStructuredText = false;
    bool textDelivered = false;
    bool skippingText = false;
};

namespace {

// The newest hooks the player replaced that are not its own; null when there are none.
const UdxClientHooks* foreignHooks(const ZmfPlayer& player);

UdxResult playPatternObject(WUdxHead* pipeline, LONG key, void* user)
{
    ZmfPlayer& player = *static_cast<ZmfPlayer*>(user);
    const int64_t number = static_cast<int64_t>(key) - player.procedureKeys;
    if (number >= 1 && number <= static_cast<int64_t>(player.procedures.size()))
        return player.playProcedure(static_cast<int>(number), pipeline) == kZmfOk ? UdxOk : UdxFailed;
    const UdxClientHooks* other = foreignHooks(player);
    return other != nullptr && other->subPipelineProc != nullptr ? other->subPipelineProc(pipeline, key, other->user)
                                                                 : UdxFailed;
}

// Hook A draws a container's contents and answers non-zero to go on.
UdxResult playContents(WUdxHead* pipeline, LONG key, void* user)
{
    ZmfPlayer& player = *static_cast<ZmfPlayer*>(user);
    const int64_t number = static_cast<int64_t>(key) - player.procedureKeys;
    if (number >= 1 && number <= static_cast<int64_t>(player.procedures.size()))
        return player.playProcedure(static_cast<int>(number), pipeline) == kZmfOk ? 1 : 0;
    const UdxClientHooks* other = foreignHooks(player);
    return other != nullptr && other->hookA != nullptr ? other->hookA(pipeline, key, other->user) : 1;
}

// Hook B draws what lies beneath a lens: the region of the player's lens key.
UdxResult playBeneathLens(WUdxHead* pipeline, LONG key, void* user)
{
    ZmfPlayer& player = *static_cast<ZmfPlayer*>(user);
    const int64_t number = static_cast<int64_t>(key) - player.procedureKeys;
    if (number >= 1 && number <= static_cast<int64_t>(player.procedures.size()) &&
        player.regions.count(static_cast<int>(number)) != 0)
        return player.playRegion(static_cast<int>(number), pipeline) == kZmfOk ? 1 : 0;
    const UdxClientHooks* other = foreignHooks(player);
    return other != nullptr && other->hookB != nullptr ? other->hookB(pipeline, key, other->user) : 1;
}

const UdxClientHooks* foreignHooks(const ZmfPlayer& player)
{
    for (auto it = player.savedHooks.rbegin(); it != player.savedHooks.rend(); ++it) {
        if (it->subPipelineProc != playPatternObject || it->user != &player)
            return &*it;
    }
    return nullptr;
}

// The player's hooks on a pipeline while it plays into it: the pipeline asks them for the
// content of the file's pattern fills.
class PlayerHooks {
public:
    PlayerHooks(ZmfPlayer& player, WUdxStage* pipeline) : m_player(player), m_pipeline(pipeline)
    {
        UdxClientHooks old = {};
        if (pipeline == nullptr || pipeline->ExchangeClientHooks(nullptr, &old) == 0)
            return;
        const UdxClientHooks mine = {playPatternObject, playContents, playBeneathLens, old.fourth, &player};
        player.savedHooks.push_back(old);
        m_installed = pipeline->ExchangeClientHooks(&mine, nullptr) != 0;
        if (!m_installed)
            player.savedHooks.pop_back();
    }
    ~PlayerHooks()
    {
        if (!m_installed)
            return;
        (void)m_pipeline->ExchangeClientHooks(&m_player.savedHooks.back(), nullptr);
        m_player.savedHooks.pop_back();
    }
    PlayerHooks(const PlayerHooks&) = delete;
    PlayerHooks& operator=(const PlayerHooks&) = delete;

private:
    ZmfPlayer& m_player;
    WUdxStage* m_pipeline;
    bool m_installed = false;
};

} // namespace

int ZmfPlayer::playNested(WUdxStage* pipeline, int stop, const std::function<int()>& enter,
                          const std::function<int()>& leave, const std::function<int()>& start)
{
    if (pipeline == nullptr || depth >= kMaxProcedureDepth)
        return kZmfUnreadable;
    const LONG back = in.Tell();
    const int32_t listEnd = reader->GetListEnd();
    WUdxStage* const outerTarget = target;
    std::vector<TextEntry> outerTexts = std::move(texts);
    texts.clear();
    const uint32_t outerFlags = pageFlags;
    const int outerMappings = mappingDepth;
    const size_t outerTints = tints.size();
    const size_t outerOpen = brackets.size();
    const int outerFailures = failures;
    const bool outerSkipped = pageSkipped;
    const ZmfProgress outerProgress = progress;
    int result = back < 0 ? kZmfUnreadable : enter();
    if (result == kZmfOk) {
        ++depth;
        target = pipeline;
        mappingDepth = 0;
        failures = 0;
        pageSkipped = false;
        progress.depth = depth;
        {
            PlayerHooks hooks(*this, pipeline);
            if (start)
                result = start();
            if (result == kZmfOk)
                result = playRecords(stop);
            // Brackets, mappings and tints the part left open end with it.
            unwind(outerOpen);
            while (mappingDepth > 0) {
                --mappingDepth;
                (void)target->PopMapping();
            }
            while (tints.size() > outerTints)
                (void)popTint();
        }
        --depth;
    }
    if (back >= 0 && leave() != kZmfOk && result == kZmfOk)
        result = kZmfUnreadable;
    texts = std::move(outerTexts);
    target = outerTarget;
    pageFlags = outerFlags;
    mappingDepth = outerMappings;
    failures = outerFailures;
    pageSkipped = outerSkipped;
    progress = outerProgress;
    reader->SetListEnd(listEnd);
    if (back >= 0 && in.Seek(back) != back)
        result = kZmfUnreadable;
    return result;
}

int ZmfPlayer::playProcedure(int number, WUdxStage* pipeline)
{
    if (number < 1 || static_cast<size_t>(number) > procedures.size() || regions.count(number) != 0)
        return kZmfUnreadable;
    bool entered = false;
    // The procedure's own lenses are captured as a page's are, when the pipeline asks for it.
    auto* head = dynamic_cast<WUdxHead*>(pipeline);
    auto lenses = procedureLenses.end();
    if (head != nullptr && head->QueryClipCapture() != 0)
        lenses = procedureLenses.find(number);
    return playNested(
        pipeline, kZmfRecEndSection,
        [&] {
            ZmfProcedureHeader header;
            const int result = reader->ReadProcedureHeader(procedures[static_cast<size_t>(number) - 1].chunk, &header);
            entered = result == kZmfOk;
            if (entered && progress.procedure != nullptr) {
                progress.played = 0;
                progress.total = static_cast<int32_t>(header.value4);
            }
            return result;
        },
        [&] { return entered ? reader->LeaveProcedure() : kZmfOk; },
        [&] { return lenses != procedureLenses.end() ? captureLenses(head, lenses->second) : kZmfOk; });
}

int ZmfPlayer::playRegion(int number, WUdxStage* pipeline)
{
    const auto found = regions.find(number);
    if (found == regions.end())
        return kZmfUnreadable;
    const Region region = found->second;
    // The lens's record must lie after the first record of its container and inside it.
    auto narrow = [&] {
        if (region.lens <= in.Tell() || region.lens > reader->GetListEnd())
            return kZmfUnreadable;
        reader->SetListEnd(region.lens);
        return kZmfOk;
    };
    // Lenses inside procedures: our writer names the procedure's context (4); other writers
    // may name the procedure's object kind instead (11 contents, 12 object patterns, 13 a
    // region's own drawing), which plays the same.
    if (region.kind == kZmfTableObject || region.kind == kZmfTableProcedure || region.kind == kZmfTableProcedure2 ||
        region.kind == kZmfTableRegion) {
        const int procedure = region.number;
        if (procedure < 1 || static_cast<size_t>(procedure) > procedures.size() || regions.count(procedure) != 0)
            return kZmfUnreadable;
        bool entered = false;
        return playNested(
            pipeline, -1,
            [&] {
                ZmfProcedureHeader header;
                const int result =
                    reader->ReadProcedureHeader(procedures[static_cast<size_t>(procedure) - 1].chunk, &header);
                entered = result == kZmfOk;
                return entered ? narrow() : result;
            },
            [&] { return entered ? reader->LeaveProcedure() : kZmfOk; });
    }
    // A lens of a page or a layer: what the page drew before it, inside the page that is open
    // in the pipeline already.
    const int n = region.kind == kZmfTablePage ? region.number : region.kind == kZmfTableLayer ? region.extra : 0;
    if (n < 1 || static_cast<size_t>(n) > pages.size())
        return kZmfUnreadable;
    bool entered = false;
    return playNested(
        pipeline, -1,
        [&] {
            if (in.EnterChunk(kZmfChunkPage, pages[static_cast<size_t>(n) - 1].page) != kZmfOk)
                return kZmfUnreadable;
            entered = true;
            reader->SetListEnd(in.ChunkEnd());
            int type = 0, marker = 0, atEnd = 0;
            if (reader->ReadRecordHeader(&type, &marker, &atEnd) != kZmfOk || atEnd || type != kZmfRecBeginPage ||
                reader->SkipRecord() != kZmfOk)
                return kZmfUnreadable;
            return narrow();
        },
        [&] { return entered ? in.LeaveChunk(kZmfChunkPage) : kZmfOk; });
}

void ZmfPlayer::track(int type, int result, bool seeked)
{
    // Each closing record with the record that opened its bracket.
    static const std::pair<int, int> kBrackets[] = {
        {kZmfRecBeginGroup, kZmfRecEndGroup},
        {kZmfRecBeginLayer, kZmfRecEndLayer},
        {kZmfRecAddClippingRegion, kZmfRecRemoveLastClippingRegion},
        {kZmfRecAddGlobalTransfo, kZmfRecRestoreLastGlobalTransfo},
        {kZmfRecBeginTextGroup, kZmfRecEndTextGroup},
        {kZmfRecBeginTextObject, kZmfRecEndTextObject},
    };
    if (type == kZmfRecClearClipping) {
        brackets.erase(std::remove(brackets.begin(), brackets.end(), int(kZmfRecAddClippingRegion)), brackets.end());
        return;
    }
    for (const auto& bracket : kBrackets) {
        if (type == bracket.first && result == kZmfOk && !seeked)
            brackets.push_back(type);
        else if (type == bracket.second && !brackets.empty() && brackets.back() == bracket.first)
            brackets.pop_back();
    }
}

void ZmfPlayer::unwind(size_t count)
{
    while (brackets.size() > count) {
        const int type = brackets.back();
        brackets.pop_back();
        switch (type) {
        case kZmfRecBeginGroup: (void)target->EndGroup(); break;
        case kZmfRecBeginLayer: (void)target->EndLayer(); break;
        case kZmfRecAddClippingRegion: (void)target->PopClipShape(); break;
        case kZmfRecAddGlobalTransfo: (void)target->PopTransform(); break;
        case kZmfRecBeginTextGroup:
            (void)target->EndTextRun();
            if (!texts.empty())
                texts.pop_back();
            break;
        default: (void)target->EndTextBlock(); break;
        }
    }
}

int ZmfPlayer::loadRegions()
{
    // A region is an object whose chunk is a "plns" chunk; the others are procedures.
    for (size_t i = 0; i < procedures.size(); ++i) {
        if (procedures[i].chunk < 1)
            continue;
        const LONG back = in.Tell();
        if (back < 0 || in.EnterChunk(kZmfChunkRegion, procedures[i].chunk) != kZmfOk) {
            if (back < 0 || in.Seek(back) != back)
                return kZmfUnreadable;
            continue;
        }
        uint16_t kind = 0, extra = 0, number = 0;
        int32_t container = 0, lens = 0;
        int result = reader->ReadU16(&kind) == kZmfOk && reader->ReadU16(&extra) == kZmfOk &&
                             reader->ReadU16(&number) == kZmfOk && reader->ReadI32(&container) == kZmfOk &&
                             reader->ReadI32(&lens) == kZmfOk
                         ? kZmfOk
                         : kZmfUnreadable;
        if (in.LeaveChunk(kZmfChunkRegion) != kZmfOk || in.Seek(back) != back)
            result = kZmfUnreadable;
        if (result != kZmfOk)
            return result;
        regions[static_cast<int>(i) + 1] = {kind, extra, number, lens};
    }
    return kZmfOk;
}

int ZmfPlayer::loadFonts(int count)
{
    std::unique_ptr<FMFontRequestList, void (*)(FMFontRequestList*)> list(FMNewFontRequestList(),
                                                                         FMFreeFontRequestList);
    if (!list)
        return kZmfNoMemory;
    std::vector<int> requests;
    for (int n = 1; n <= count; ++n) {
        ZmfFontEntryText entry;
        if (reader->ReadFontEntry(n, &entry) != kZmfOk)
            return kZmfUnreadable;
        const int request = FMAddFontRequest(list.get(), entry.name, &entry.attributes, entry.classification);
        if (request < 0)
            return kZmfNoMemory;
        requests.push_back(request);
    }
    // A cancelled dialog leaves the fonts it asked about without a result; those are looked up
    // by name as without a mapper.
    (void)FMResolveFontRequests(list.get(), fontMatching == 0 ? 1 : 0, fontParent);
    for (int n = 1; n <= count; ++n) {
        FontNumber font = -1;
        uint32_t style = 0;
        FMGetResolvedFont(list.get(), requests[static_cast<size_t>(n) - 1], &font, &style);
        if (font < 0) {
            if (reader->ReadFont(n) != kZmfOk)
                return kZmfUnreadable;
        } else if (registry.SetFontEntry(n, font, static_cast<int32_t>(style), 0) != 0) {
            return kZmfNoMemory;
        }
    }
    return kZmfOk;
}

void ZmfPlayer::loadProcedureLenses()
{
    // A list that cannot be read leaves its procedure's lenses without what lies beneath them,
    // as a damaged lens record would; the rest of the file still plays.
    for (size_t i = 0; i < procedures.size(); ++i) {
        if (procedures[i].references < 1 || regions.count(static_cast<int>(i) + 1) != 0)
            continue;
        std::vector<ZmfReferenceEntry> entries;
        if (reader->ReadReferenceList(procedures[i].references, &entries) == kZmfOk &&
            std::any_of(entries.begin(), entries.end(),
                        [](const ZmfReferenceEntry& entry) { return entry.key == kZmfReferenceLens; }))
            procedureLenses[static_cast<int>(i) + 1] = std::move(entries);
    }
}

int ZmfPlayer::pageReferences(int n, std::vector<ZmfReferenceEntry>* entries)
{
    entries->clear();
    const int32_t list = pages[static_cast<size_t>(n) - 1].references;
    std::vector<ZmfReferenceEntry> own;
    if (list > 0 && reader->ReadReferenceList(list, &own) != kZmfOk)
        return kZmfUnreadable;
    for (const ZmfReferenceEntry& entry : own) {
        entries->push_back(entry);
        if (entry.key != kZmfReferenceObject || entry.kind != kZmfTableLayer)
            continue;
        const int32_t layerList = registry.GetListValue(kZmfTableLayer, n, entry.value);
        std::vector<ZmfReferenceEntry> layer;
        if (layerList > 0 && reader->ReadReferenceList(layerList, &layer) != kZmfOk)
            return kZmfUnreadable;
        entries->insert(entries->end(), layer.begin(), layer.end());
    }
    return kZmfOk;
}

int ZmfPlayer::captureLenses(WUdxHead* head, const std::vector<ZmfReferenceEntry>& entries)
{
    if (std::none_of(entries.begin(), entries.end(),
                     [](const ZmfReferenceEntry& entry) { return entry.key == kZmfReferenceLens; }))
        return kZmfOk;
    if (head->BeginLensCapture(nullptr) != UdxOk)
        return kZmfUnreadable;
    const LONG back = in.Tell();
    const int32_t listEnd = reader->GetListEnd();
    const size_t outerOpen = brackets.size();
    const int outerMappings = mappingDepth;
    int result = back < 0 ? kZmfUnreadable : kZmfOk;
    // The lenses' records and the mappings and transforms they are drawn in, in file order;
    // every one lies after the page's first record.
    for (const ZmfReferenceEntry& entry : entries) {
        if (result != kZmfOk || (entry.key != kZmfReferenceLens && entry.key != kZmfReferenceRecord))
            continue;
        if (entry.value < back || entry.value >= in.ChunkEnd() || in.Seek(entry.value) != entry.value) {
            result = kZmfUnreadable;
            continue;
        }
        int type = 0, marker = 0, atEnd = 0;
        if (reader->ReadRecordHeader(&type, &marker, &atEnd) != kZmfOk || atEnd) {
            result = kZmfUnreadable;
            continue;
        }
        bool seeked = false;
        switch (type) {
        case kZmfRecPolyCurve:
        case kZmfRecRectangle:
        case kZmfRecEllipse:
        case kZmfRecPushMappingMode:
        case kZmfRecPopMappingMode:
        case kZmfRecAddGlobalTransfo:
        case kZmfRecRestoreLastGlobalTransfo:
            track(type, dispatch(type, &seeked), seeked);
            break;
        default:
            break;
        }
        if (!seeked && reader->SkipRecord() != kZmfOk)
            result = kZmfUnreadable;
    }
    // Nothing the capture played stays in the pipeline.
    unwind(outerOpen);
    while (mappingDepth > outerMappings) {
        --mappingDepth;
        (void)target->PopMapping();
    }
    reader->SetListEnd(listEnd);
    if (back >= 0 && in.Seek(back) != back)
        result = kZmfUnreadable;
    if (head->EndLensCapture() != UdxOk)
        result = kZmfUnreadable;
    return result;
}

int ZmfPlayer::open(const ZmfPlayOptions* options)
{
    if (options != nullptr) {
        progress = options->progress;
        reference = options->reference;
        fontMatching = options->fontMatching;
        fontParent = options->fontParent;
    }
    if (ZmfReadHeader(&in, &header) != kZmfOk)
        return kZmfUnreadable;
    reader.reset(new (std::nothrow) ZmfRecordReader(&in, header.compact, header.scale));
    if (reader == nullptr)
        return kZmfNoMemory;
    reader->SetRegistry(&registry);
    PlayersState& state = playersState();
    state.serial = state.serial % kProcedureSerials + 1;
    procedureKeys = state.serial << kProcedureKeyShift;
    reader->SetProcedureKeys(procedureKeys);
    // PostScript fills and screens name their procedure; the library gives its id back.
    reader->SetProcedureLookup([](const char* name) { return int(PSFindLibraryEntry(name)); });
    if (header.words[3] < 1 || reader->ReadIndexIxmr(header.words[3], &master) != kZmfOk)
        return kZmfUnreadable;
    return loadTables();
}

int ZmfPlayer::loadTables()
{
    if (master[kZmfTablePage] > 0 && reader->ReadIndexIxpg(master[kZmfTablePage], &pages) != kZmfOk)
        return kZmfUnreadable;
    if (master[kZmfTableImage] > 0 && reader->ReadIndexIxef(master[kZmfTableImage], &images) != kZmfOk)
        return kZmfUnreadable;
    if (loadPages() != kZmfOk)
        return kZmfUnreadable;
    // Procedures are objects of the registry, which fills name by number.
    if (master[kZmfTableObject] > 0 && reader->ReadIndexIxpc(master[kZmfTableObject], &procedures) != kZmfOk)
        return kZmfUnreadable;
    for (size_t i = 0; i < procedures.size(); ++i) {
        const ZmfObjectEntry entry = {0, 0, 0, kZmfTableProcedure2, 1, procedures[i].chunk, procedures[i].references,
                                      nullptr};
        if (registry.SetObjectEntry(static_cast<int>(i) + 1, entry) != 0)
            return kZmfNoMemory;
    }
    if (loadRegions() != kZmfOk)
        return kZmfUnreadable;
    loadProcedureLenses();
    // Pattern bitmaps, arrowheads and fonts are found through their table indexes.
    const int tables[] = {kZmfTableBitmap, kZmfTableArrowhead, kZmfTableFont};
    for (int entry : tables) {
        if (master[entry] < 1)
            continue;
        ZmfTableIndex index;
        if (reader->ReadIndexIxtl(master[entry], &index) != kZmfOk || index.kind != entry)
            return kZmfUnreadable;
        if (entry == kZmfTableBitmap) {
            std::vector<ZmfEmbeddedIndexEntry> images;
            for (int32_t offset : index.offsets)
                images.push_back({offset, 0});
            reader->SetImageIndex(images);
        } else if (entry == kZmfTableArrowhead) {
            reader->SetArrowheadIndex(index.offsets);
        } else {
            reader->SetFontIndex(index.offsets);
            if (loadFonts(static_cast<int>(index.offsets.size())) != kZmfOk)
                return kZmfUnreadable;
        }
    }
    struct Table {
        size_t entry;
        int (ZmfRecordReader::*load)();
    };
    static const Table kTables[] = {
        {kZmfTableColour, &ZmfRecordReader::LoadColourTable},
        {kZmfTableScreen, &ZmfRecordReader::LoadScreenTable},
        {kZmfTableOutline, &ZmfRecordReader::LoadOutlineTable},
        {kZmfTableStyle, &ZmfRecordReader::LoadOutlineKindTable},
        {kZmfTableArrowPair, &ZmfRecordReader::LoadArrowPairTable},
        {kZmfTablePen, &ZmfRecordReader::LoadPenTable},
        {kZmfTableDash, &ZmfRecordReader::LoadDashTable},
    };
    for (const Table& table : kTables) {
        const int32_t offset = master[table.entry];
        if (offset < 1)
            continue;
        // Table kinds and chunk kinds differ by 600.
        const int chunk = 600 + static_cast<int>(table.entry);
        const LONG back = in.Tell();
        int result = in.EnterChunk(chunk, offset);
        if (result == kZmfOk) {
            result = ((*reader).*table.load)();
            if (in.LeaveChunk(chunk) != kZmfOk)
                result = kZmfUnreadable;
        }
        if (result != kZmfOk || in.Seek(back) != back)
            return kZmfUnreadable;
    }
    return kZmfOk;
}

int ZmfPlayer::loadPages()
{
    // Pages and their layers into the registry, the last page first, each with the offset of
    // its reference list.
    for (int n = static_cast<int>(pages.size()); n >= 1; --n) {
        const ZmfPageIndexEntry& page = pages[static_cast<size_t>(n) - 1];
        if (registry.SetEntryValue(kZmfTablePage, n, page.page) != 0 ||
            registry.SetEntryValue(kZmfTablePageValue, n, page.value) != 0 ||
            registry.SetListValue(kZmfTablePage, n, page.references) != 0)
            return kZmfUnreadable;
        if (page.layers < 1)
            continue;
        ZmfLayerIndex layers;
        if (reader->ReadIndexIxlr(page.layers, &layers) != kZmfOk)
            return kZmfUnreadable;
        for (const ZmfLayerIndexEntry& layer : layers.layers) {
            const int number = registry.AddLayer(n, layer.name.c_str(), layer.layer);
            if (number <= 0 || registry.SetListValue(kZmfTableLayer, n, layer.references, number) != 0)
                return kZmfUnreadable;
        }
    }
    return kZmfOk;
}

int ZmfPlayer::visible(const RECT& bounds)
{
    const POINT a = {bounds.left, bounds.top};
    const POINT b = {bounds.right, bounds.bottom};
    return target->IsRectVisible(&a, &b);
}

bool ZmfPlayer::canJumpTo(int32_t offset)
{
    // Forward only and inside the list: a damaged offset cannot make the play go round.
    const LONG here = in.Tell();
    return here >= 0 && offset >= here && offset <= reader->GetListEnd();
}

int ZmfPlayer::jumpTo(int32_t offset)
{
    if (!canJumpTo(offset) || reader->EndRecord() != kZmfOk)
        return kZmfUnreadable;
    return in.Seek(offset) == offset ? kZmfOk : kZmfUnreadable;
}

int ZmfPlayer::drawText(const ZmfWideTextBody& body)
{
    if (!visible(body.bounds))
        return kZmfOk;
    const PlayedPair pair(body.attributes, procedureKeys, procedures.size());
    const WorldRect bounds = worldOf(body.bounds);
    return target->DrawTextW(pair.get(), body.font.fonts[0], static_cast<LONG>(body.font.attributes[0]), body.font.size,
                             body.angle, &body.matrix, body.positions.data(), body.characters.data(),
                             static_cast<int>(body.characters.size()), &bounds);
}

UdxImage* ZmfPlayer::loadImage(int n)
{
    if (n < 1 || static_cast<size_t>(n) > images.size())
        return nullptr;
    const LONG back = in.Tell();
    if (back < 0 || in.EnterList(kZmfChunkImage, images[static_cast<size_t>(n) - 1].offset) != kZmfOk)
        return nullptr;
    ZmfImageInfo info;
    std::vector<uint8_t> stream;
    int result = reader->ReadImageInfo(&info);
    if (result == kZmfOk && info.form != kFormRaster && info.form != kFormPixelMap)
        result = kZmfUnreadable;
    if (result == kZmfOk)
        result = in.EnterChunk(kZmfChunkImageData, -1);
    if (result == kZmfOk) {
        int64_t length = static_cast<int64_t>(in.ChunkEnd()) - in.Tell();
        if (!reader->Compact()) {
            uint8_t tag = 0;
            uint32_t field = 0;
            result = reader->ReadTag(&tag) == kZmfOk && tag == kImageField && reader->ReadU32(&field) == kZmfOk &&
                             field >= kLongFieldHead
                         ? kZmfOk
                         : kZmfUnreadable;
            length = std::min<int64_t>(length - kLongFieldHead, static_cast<int64_t>(field) - kLongFieldHead);
        }
        // Nothing is allocated beyond what the chunk and the file hold.
        const LONG fileEnd = in.Length();
        if (result == kZmfOk && (length <= 0 || fileEnd < 0 || length > static_cast<int64_t>(fileEnd) - in.Tell()))
            result = kZmfUnreadable;
        if (result == kZmfOk) {
            stream.resize(static_cast<size_t>(length));
            result = in.ReadBytes(stream.data(), static_cast<LONG>(length));
        }
        if (in.LeaveChunk(kZmfChunkImageData) != kZmfOk)
            result = kZmfUnreadable;
    }
    if (in.LeaveChunk(kZmfChunkImage) != kZmfOk || in.Seek(back) != back)
        result = kZmfUnreadable;
    if (result != kZmfOk)
        return nullptr;
    if (info.form == kFormPixelMap) {
        // Another writer's image of the other byte order: converted, the image is copied off
        // the converted bits.
        std::vector<uint8_t> dib;
        if (!ZmfPixelMapToDib(stream.data(), stream.size(), &dib))
            return nullptr;
        ImgImage* wrapped = ImgWrapPackedDib(dib.data());
        UdxImage* copy = wrapped != nullptr ? UdxCreateImageCopy(wrapped) : nullptr;
        if (wrapped != nullptr)
            ImgDestroy(wrapped);
        return copy;
    }
    ImgImage* image = ZmfImageFromStream(stream.data(), stream.size(), nullptr);
    UdxImage* copy = image != nullptr ? UdxCreateImageCopy(image) : nullptr;
    if (image != nullptr)
        ImgDestroy(image);
    return copy;
}

int ZmfPlayer::drawImage()
{
    ZmfDrawImageBody body;
    if (reader->ReadDrawImage(&body) != kZmfOk)
        return kZmfUnreadable;
    UdxImage* image = loadImage(body.image);
    if (image == nullptr)
        return kZmfUnreadable;
    const PlayedPair pair(body.attributes, procedureKeys, procedures.size());
    const WorldRect part = worldOf(body.rects[0]);
    const WorldRect placed = worldOf(body.rects[1]);
    const int result = target->DrawBitmap(pair.get(), image, body.kind, &placed, &body.matrix, &part, 0, 0);
    UdxReleaseImage(image);
    return result;
}

int ZmfPlayer::beginParagraph()
{
    ZmfParagraphStyle body;
    if (reader->ReadParagraphStyle(&body) != kZmfOk)
        return kZmfUnreadable;
    // The pipeline's paragraph record as the rich text player makes it: the text's fill and
    // outline, then numbered words (a single font; drop capitals have no place in it), then the
    // bullet's own fill and outline.
    auto style = std::make_unique<RtfParagraphStyle>();
    std::memset(style.get(), 0, sizeof *style);
    int32_t* f = style->fields;
    style->fill = body.attributes.fill != nullptr ? &body.attributes.fill->header : nullptr;
    style->outline = body.attributes.outline.get();
    f[kRtfParaFont] = body.font.fonts[0];
    f[kRtfParaSize] = body.font.size;
    f[kRtfParaStyle] = static_cast<int32_t>(body.font.attributes[0]);
    f[10] = body.placement.position.x;
    f[11] = body.placement.position.y;
    f[12] = body.placement.angle;
    f[kRtfParaAlignment] = body.code;
    std::copy(body.spacing, body.spacing + 9, f + 14);
    f[kRtfParaSpacingMode] = body.spacingCode;
    for (int i = 0; i < ZmfParagraphStyle::kRules; ++i) {
        f[24 + 3 * i] = body.rules[i].flag;
        f[25 + 3 * i] = body.rules[i].values[0];
        f[26 + 3 * i] = body.rules[i].values[1];
    }
    const int stops = std::min(static_cast<int>(body.stops.size()), kRtfMaxTabStops);
    f[kRtfParaTabCount] = stops;
    for (int i = 0; i < stops; ++i) {
        f[kRtfParaTabCount + 1 + 3 * i] = body.stops[static_cast<size_t>(i)].kind;
        f[kRtfParaTabCount + 2 + 3 * i] = body.stops[static_cast<size_t>(i)].position;
        f[kRtfParaTabCount + 3 + 3 * i] = body.stops[static_cast<size_t>(i)].leader;
    }
    f[kRtfParaLeaderChar] = body.leaderChar;
    f[kRtfParaLeaderSpacing] = body.leaderSpacing;
    if (body.bullet.enabled != 0) {
        int32_t* b = f + kRtfParaBulletFont;
        f[kRtfParaBullet] = 1;
        f[kRtfParaBullet + 1] = body.bullet.second;
        std::copy(body.bullet.font.fonts, body.bullet.font.fonts + 3, b + 1);
        b[4] = body.bullet.font.size;
        for (int i = 0; i < 3; ++i)
            b[5 + i] = static_cast<int32_t>(body.bullet.font.attributes[i]);
        f[kRtfParaBulletChar] = body.bullet.character & 0xFFFF;
        f[kRtfParaBulletOffsets] = body.bullet.placement.position.x;
        f[kRtfParaBulletOffsets + 1] = body.bullet.placement.position.y;
        f[kRtfParaBulletOffsets + 2] = body.bullet.placement.angle;
        style->bulletFill = body.bullet.attributes.fill != nullptr ? &body.bullet.attributes.fill->header : nullptr;
        style->bulletOutline = body.bullet.attributes.outline.get();
    }
    f[kRtfParaOutdent] = body.rect.left;
    f[kRtfParaRightIndent] = body.rect.top;
    f[kRtfParaFirstLine] = body.rect.right;
    f[kRtfParaLeftIndent] = body.rect.bottom;
    f[274] = body.indent.flag;
    f[275] = body.indent.second;
    for (int i = 0; i < 3; ++i)
        f[276 + i] = static_cast<int32_t>(body.indent.values[i]);
    f[279] = body.indent.indent;
    return target->BeginParagraph(style.get());
}

int ZmfPlayer::dispatch(int type, bool* seeked)
{
    *seeked = false;
    unlisted = false;
    switch (type) {
    case kZmfRecComment: {
        std::vector<uint8_t> data;
        const int result = reader->ReadComment(&data);
        return result != kZmfOk ? kZmfUnreadable
                                : target->PassUserData(data.data(), static_cast<LONG>(data.size()));
    }
    case kZmfRecSetThumbnail:
        return kZmfOk;
    case kZmfRecBeginPage: {
        ZmfBeginPageBody body;
        if (reader->ReadBeginPage(&body) != kZmfOk)
            return kZmfUnreadable;
        pageFlags = body.flags;
        if (progress.procedure != nullptr && (!playingAll || depth > 0)) {
            progress.played = 0;
            progress.total = static_cast<int32_t>(body.progressTotal);
        }
        if (!visible(body.bounds)) {
            pageSkipped = true;
            return kZmfOk;
        }
        int result = (pageFlags & kPageNoBracket) != 0 ? kZmfOk : target->BeginPage();
        if (result == kZmfOk && (pageFlags & kPageMapped) != 0) {
            const WorldRect source = worldOf(body.mapping.source);
            const WorldRect mapped = worldOf(body.mapping.target);
            result = target->PushMapping(&source, &mapped);
        }
        // The page's lenses are captured first, so that the pipeline draws what lies beneath
        // each of them when it meets it; parts played from inside the page capture none.
        WUdxHead* head = depth == 0 ? dynamic_cast<WUdxHead*>(target) : nullptr;
        if (result == kZmfOk && head != nullptr && head->QueryClipCapture() != 0)
            result = pageEntriesRead != kZmfOk ? kZmfUnreadable : captureLenses(head, pageEntries);
        return result;
    }
    case kZmfRecEndPage: {
        int result = (pageFlags & kPageMapped) != 0 ? target->PopMapping() : kZmfOk;
        if ((pageFlags & kPageNoBracket) == 0) {
            const int ended = target->EndPage();
            result = result != kZmfOk ? result : ended;
        }
        return result;
    }
    case kZmfRecBeginLayer: {
        ZmfBeginLayerBody body;
        if (reader->ReadBeginLayer(&body) != kZmfOk)
            return kZmfUnreadable;
        return target->BeginLayer(std::strtol(body.name.c_str(), nullptr, 10));
    }
    case kZmfRecEndLayer:
        return target->EndLayer();
    case kZmfRecBeginGroup: {
        ZmfBeginGroupBody body;
        if (reader->ReadBeginGroup(&body) != kZmfOk)
            return kZmfUnreadable;
        // A group whose end cannot be reached (a damaged or unfinished end offset) is played
        // like a visible one rather than failing the rest of the page.
        if (visible(body.bounds) || !canJumpTo(static_cast<int32_t>(body.end)))
            return target->BeginGroup();
        // The whole group, its end record included, is passed over.
        *seeked = true;
        return jumpTo(static_cast<int32_t>(body.end));
    }
    case kZmfRecEndGroup:
        return target->EndGroup();
    case kZmfRecEndSection:
        return kZmfOk;
    case kZmfRecDrawChars: {
        ZmfDrawCharsBody body;
        if (reader->ReadDrawChars(&body) != kZmfOk)
            return kZmfUnreadable;
        return target->DrawGlyphs(static_cast<int>(body.glyphs.size()), body.glyphs.data(), body.positions.data());
    }
    case kZmfRecEllipse: {
        ZmfEllipseBody body;
        if (reader->ReadEllipse(&body) != kZmfOk)
            return kZmfUnreadable;
        // The radii are plain values in file units.
        const double rx = body.radii[0] * reader->Scale();
        const double ry = body.radii[1] * reader->Scale();
        if (rx < INT32_MIN || rx > INT32_MAX || ry < INT32_MIN || ry > INT32_MAX)
            return kZmfUnreadable;
        if (!visible(body.bounds))
            return kZmfOk;
        const PlayedPair pair(body.attributes, procedureKeys, procedures.size());
        const WorldRect bounds = worldOf(body.bounds);
        return target->DrawEllipse(pair.get(), body.centre.x, body.centre.y, static_cast<LONG>(rx), static_cast<LONG>(ry),
                                   body.angles[0], body.angles[1], body.flag, body.angles[2], &bounds, nullptr);
    }
    case kZmfRecPolyCurve: {
        ZmfPolyCurveBody body;
        if (reader->ReadPolyCurve(&body) != kZmfOk)
            return kZmfUnreadable;
        if (!visible(body.bounds))
            return kZmfOk;
        const PlayedPair pair(body.attributes, procedureKeys, procedures.size());
        const WorldRect bounds = worldOf(body.bounds);
        return target->DrawPath(pair.get(), static_cast<int>(body.points.size()), body.points.data(), body.types.data(),
                                &bounds, nullptr);
    }
    case kZmfRecRectangle: {
        ZmfRectangleBody body;
        if (reader->ReadRectangle(&body) != kZmfOk)
            return kZmfUnreadable;
        if (!visible(body.bounds))
            return kZmfOk;
        const int64_t width = static_cast<int64_t>(body.corners[1].x) - body.corners[0].x;
        const int64_t height = static_cast<int64_t>(body.corners[1].y) - body.corners[0].y;
        if (width < INT32_MIN || width > INT32_MAX || height < INT32_MIN || height > INT32_MAX)
            return kZmfUnreadable;
        const PlayedPair pair(body.attributes, procedureKeys, procedures.size());
        const WorldRect bounds = worldOf(body.bounds);
        return target->DrawRectangle(pair.get(), static_cast<LONG>(body.corners[0].x + width / 2),
                                     static_cast<LONG>(body.corners[0].y + height / 2), static_cast<LONG>(width),
                                     static_cast<LONG>(height), body.rounding, body.angle, &bounds, nullptr);
    }
    case kZmfRecDrawImage:
        return drawImage();
    case kZmfRecBeginTextObject: {
        uint32_t value = 0;
        if (reader->ReadBeginTextObject(&value) != kZmfOk)
            return kZmfUnreadable;
        LONG word = static_cast<LONG>(value);
        return target->BeginTextBlock(&word);
    }
    case kZmfRecEndTextObject:
        return target->EndTextBlock();
    case kZmfRecBeginTextGroup: {
        TextEntry entry;
        ZmfTextGroupBody body;
        if (reader->ReadBeginTextGroup(&body) != kZmfOk)
            return kZmfUnreadable;
        entry.group = std::move(body.attributes);
        texts.push_back(std::move(entry));
        const PlayedPair pair(texts.back().group, procedureKeys, procedures.size());
        const WorldRect bounds = worldOf(body.bounds);
        return target->BeginTextRun(pair.get(), &body.matrix, &bounds);
    }
    case kZmfRecEndTextGroup: {
        const int result = target->EndTextRun();
        if (!texts.empty())
            texts.pop_back();
        return result;
    }
    case kZmfRecSetTextStyle:
    case kZmfRecSetCharStyle: {
        ZmfTextStyleBody body;
        if (reader->ReadSetTextStyle(&body) != kZmfOk || texts.empty())
            return kZmfUnreadable;
        texts.back().font = std::move(body.attributes);
        const PlayedPair pair(texts.back().font, procedureKeys, procedures.size());
        return target->SelectFont(pair.get(), body.font.fonts[0], static_cast<LONG>(body.font.attributes[0]),
                                  body.font.size, body.angle);
    }
    case kZmfRecSimpleWideText: {
        ZmfWideTextBody body;
        return reader->ReadSimpleWideText(&body) != kZmfOk ? kZmfUnreadable : drawText(body);
    }
    case kZmfRecAddClippingRegion: {
        ZmfClipRegionBody body;
        if (reader->ReadAddClippingRegion(&body) != kZmfOk)
            return kZmfUnreadable;
        UdxClipShape shape = {};
        // The file keeps the two band kinds swapped.
        const int32_t kind = body.shape.kind == 1 || body.shape.kind == 2 ? 3 - body.shape.kind : body.shape.kind;
        shape.kind = kind;
        switch (kind) {
        case UdxClipXBand:
            shape.xBand = {body.shape.values[0], body.shape.values[1]};
            break;
        case UdxClipYBand:
            shape.yBand = {body.shape.values[0], body.shape.values[1]};
            break;
        case UdxClipRect:
            shape.rect = {body.shape.values[0], body.shape.values[1], body.shape.values[2], body.shape.values[3]};
            break;
        case UdxClipPath:
            shape.path.count = static_cast<LONG>(body.shape.points.size());
            shape.path.points = body.shape.points.data();
            shape.path.types = body.shape.types.data();
            break;
        default:
            break;
        }
        return target->PushClipShape(&shape, body.first, 1);
    }
    case kZmfRecRemoveLastClippingRegion:
        return target->PopClipShape();
    case kZmfRecClearClipping:
        return target->ClearClip();
    case kZmfRecPushMappingMode: {
        RECT source, mapped;
        if (reader->ReadPushMappingMode(&source, &mapped) != kZmfOk)
            return kZmfUnreadable;
        const WorldRect from = worldOf(source);
        const WorldRect to = worldOf(mapped);
        const int result = target->PushMapping(&from, &to);
        mappingDepth += result == kZmfOk;
        return result;
    }
    case kZmfRecPopMappingMode:
        if (mappingDepth < 1)
            return kZmfOk;
        --mappingDepth;
        return target->PopMapping();
    case kZmfRecSetGlobalTransfo:
    case kZmfRecAddGlobalTransfo: {
        AffineMatrix matrix;
        MatSetIdentity(&matrix);
        const int mode = type == kZmfRecAddGlobalTransfo ? 0 : 1;
        if (reader->ReadGlobalTransfo(mode, &matrix) != kZmfOk)
            return kZmfUnreadable;
        return type == kZmfRecAddGlobalTransfo ? target->PushTransform(&matrix) : kZmfOk;
    }
    case kZmfRecRestoreLastGlobalTransfo:
        return target->PopTransform();
    case kZmfRecPushTint: {
        ZmfTintBody body;
        if (reader->ReadPushTint(&body) != kZmfOk)
            return kZmfUnreadable;
        return pushTint(body);
    }
    case kZmfRecPopTint:
        return popTint();
    case kZmfRecJumpAbsolute: {
        int32_t offset = -1;
        *seeked = true;
        return reader->ReadJumpAbsolute(&offset) != kZmfOk ? kZmfUnreadable : jumpTo(offset);
    }
    case kZmfRecBeginTextStream: {
        ZmfTextStreamBody body;
        if (reader->ReadBeginTextStream(&body) != kZmfOk)
            return kZmfUnreadable;
        return target->BeginTextDefinition(body.flag != 0 ? &body : nullptr);
    }
    case kZmfRecEndTextStream: {
        const int result = target->EndTextDefinition();
        textDelivered = result == kZmfOk;
        return result;
    }
    case kZmfRecTextFrame: {
        ZmfTextFrameBody body;
        if (reader->ReadTextFrame(&body) != kZmfOk || body.points.empty())
            return kZmfUnreadable;
        WorldRect frame;
        GduPointsBounds(body.points.data(), static_cast<int>(body.points.size()), &frame);
        return target->AddTextFrame(&frame, body.origin.x, body.origin.y, &body.matrix);
    }
    case kZmfRecBeginParagraph:
        return beginParagraph();
    case kZmfRecEndParagraph:
        return target->EndParagraph();
    case kZmfRecCharInfo: {
        ZmfCharInfoBody body;
        if (reader->ReadCharInfo(&body) != kZmfOk)
            return kZmfUnreadable;
        RtfCharacterStyle style = {};
        style.flags = body.flags;
        style.font = body.font;
        style.style = body.fontAttributes;
        style.size = body.size;
        style.reserved0 = body.angle;
        style.fill = body.attributes.fill != nullptr ? &body.attributes.fill->header : nullptr;
        style.outline = body.attributes.outline.get();
        style.reserved[1] = body.values[0];
        style.reserved[2] = body.values[1];
        return target->SetCharacterStyle(&style);
    }
    case kZmfRecCharacters: {
        ZmfCharactersBody body;
        if (reader->ReadCharacters(&body) != kZmfOk)
            return kZmfUnreadable;
        return target->AddCharacters(static_cast<int>(body.characters.size()), body.characters.data(),
                                     body.values.data());
    }
    default:
        unlisted = true;
        return kZmfBadArgument;
    }
}

int ZmfPlayer::pushTint(const ZmfTintBody& body)
{
    std::unique_ptr<ColorTransformStep, void (*)(ColorTransformStep*)> step(new (std::nothrow) ColorTransformStep(),
                                                                         ClrFreeTransformStep);
    if (step == nullptr)
        return kZmfNoMemory;
    step->key = body.value;
    step->kind = body.kind;
    int* fields[9] = {&step->red1,   &step->green1, &step->blue1,  &step->red2,         &step->green2,
                      &step->blue2,  &step->amount, &step->weight, &step->inverseWeight};
    for (int i = 0; i < 9; ++i)
        *fields[i] = body.values[i];
    ClrSetupTransformStep(step.get());
    const int result = target->PushColorEffect(step.get());
    if (result == kZmfOk)
        tints.push_back(std::move(step));
    return result;
}

int ZmfPlayer::popTint()
{
    if (tints.empty())
        return kZmfOk;
    const int result = target->PopColorEffect();
    tints.pop_back();
    return result;
}

int ZmfPlayer::playRecords(int stop)
{
    for (;;) {
        int type = 0, marker = 0, atEnd = 0;
        if (reader->ReadRecordHeader(&type, &marker, &atEnd) != kZmfOk || atEnd)
            return kZmfOk;
        // Records of compact files carry the marker and are never passed over.
        if (takesStructuredText && marker == 0 && type != kZmfRecJumpAbsolute) {
            skippingText = skippingText || (textDelivered && type == kZmfRecBeginTextObject);
            if (skippingText) {
                if (type == kZmfRecEndTextObject)
                    skippingText = textDelivered = false;
                // Neither played nor counted.
                if (reader->SkipRecord() != kZmfOk)
                    return kZmfUnreadable;
                continue;
            }
        }
        bool seeked = false;
        const int result = dispatch(type, &seeked);
        track(type, result, seeked);
        const bool uncounted = type == kZmfRecBeginEmbedded || type == kZmfRecEndEmbedded ||
                               type == kZmfRecJumpAbsolute;
        if (!seeked && reader->SkipRecord() != kZmfOk)
            return kZmfUnreadable;
        // A damaged jump or group end leaves no place to go on from.
        if (seeked && result == kZmfUnreadable)
            return kZmfUnreadable;
        if (result != kZmfOk && result != UdxNoNextStage && !uncounted && ++failures >= kZmfFailureLimit)
            return kZmfTooManyFailures;
        if (type == kZmfRecBeginPage && pageSkipped)
            return kZmfOk;
        if (!uncounted && !unlisted && progress.procedure != nullptr) {
            ++progress.played;
            if (progress.procedure(&progress) != 0)
                return kZmfStopped;
        }
        if (type == stop)
            return kZmfOk;
    }
}

int ZmfPlayer::playPage(int page, WUdxStage* pipeline)
{
    if (page < 1 || static_cast<size_t>(page) > pages.size())
        return kZmfUnreadable;
    const int32_t offset = pages[static_cast<size_t>(page) - 1].page;
    // The page plays as a reference of its own, so that a writer records it as one.
    LONG token = 0;
    if (pipeline->OpenReference(reference, &token) != kZmfOk)
        return kZmfUnreadable;
    pageEntriesRead = pageReferences(page, &pageEntries);
    if (offset < 1 || in.EnterChunk(kZmfChunkPage, offset) != kZmfOk) {
        if (token != 0)
            (void)pipeline->CloseReference(token);
        return kZmfUnreadable;
    }
    reader->SetListEnd(in.ChunkEnd());
    target = pipeline;
    takesStructuredText =
        pipeline->GetDeviceType() == UdxDeviceCallbacks && pipeline->QueryCapability(UdxCapPlayerQuery, nullptr) != 0;
    textDelivered = skippingText = false;
    texts.clear();
    this->page = page;
    brackets.clear();
    pageFlags = 0;
    mappingDepth = 0;
    failures = 0;
    pageSkipped = false;
    int result = kZmfOk;
    {
        PlayerHooks hooks(*this, pipeline);
        result = playRecords(kZmfRecEndPage);
    }
    // Text groups and tints left open by a damaged page are not carried into the next, nor
    // tints left in the pipeline.
    texts.clear();
    while (!tints.empty())
        (void)popTint();
    target = nullptr;
    const int left = in.LeaveChunk(kZmfChunkPage);
    if (token != 0)
        (void)pipeline->CloseReference(token);
    return result != kZmfOk ? result : left;
}

namespace {

ZmfPlayer* checked(ZmfPlayer* player)
{
    return player != nullptr && player->tag == kPlayerTag ? player : nullptr;
}

} // namespace

ZmfPlayer* ZmfPlayerOpenWithOptions(const StreamRec* stream, const ZmfPlayOptions* options)
{
    if (stream == nullptr)
        return nullptr;
    auto* player = new (std::nothrow) ZmfPlayer(*stream);
    if (player != nullptr && player->open(options) != kZmfOk) {
        delete player;
        player = nullptr;
    }
    return player;
}

ZmfPlayer* ZmfPlayerOpen(const StreamRec* stream)
{
    return ZmfPlayerOpenWithOptions(stream, nullptr);
}

void ZmfPlayerClose(ZmfPlayer* player)
{
    if (checked(player) == nullptr)
        return;
    player->tag = 0;
    delete player;
}

int ZmfPlayerGetPageCount(ZmfPlayer* player, int* count)
{
    if (checked(player) == nullptr || count == nullptr)
        return kZmfBadArgument;
    *count = static_cast<int>(player->pages.size());
    return kZmfOk;
}

int ZmfPlayerPlay(ZmfPlayer* player, WUdxStage* pipeline)
{
    if (checked(player) == nullptr || pipeline == nullptr)
        return kZmfBadArgument;
    if (player->progress.procedure != nullptr) {
        player->progress.played = 0;
        player->progress.total = player->header.recordCount;
    }
    int result = kZmfOk;
    player->playingAll = true;
    for (int page = 1; page <= static_cast<int>(player->pages.size()) && result == kZmfOk; ++page)
        result = player->playPage(page, pipeline);
    player->playingAll = false;
    // A play the progress procedure stopped is no damaged file.
    return result == kZmfOk || result == kZmfStopped ? result : kZmfUnreadable;
}

int ZmfPlayerPlayPage(ZmfPlayer* player, int page, WUdxStage* pipeline)
{
    if (checked(player) == nullptr || pipeline == nullptr)
        return kZmfBadArgument;
    return player->playPage(page, pipeline);
}

int ZmfPlayerGetPageBounds(ZmfPlayer* player, int page, RECT* bounds)
{
    if (checked(player) == nullptr || bounds == nullptr)
        return kZmfBadArgument;
    if (page == 0) {
        *bounds = player->header.bounds;
        return kZmfOk;
    }
    if (page < 1 || static_cast<size_t>(page) > player->pages.size())
        return kZmfUnreadable;
    ZmfInputStream& in = player->in;
    const LONG back = in.Tell();
    if (in.EnterChunk(kZmfChunkPage, player->pages[static_cast<size_t>(page) - 1].page) != kZmfOk)
        return kZmfUnreadable;
    ZmfRecordReader& reader = *player->reader;
    const int32_t listEnd = reader.GetListEnd();
    reader.SetListEnd(in.ChunkEnd());
    int type = 0, marker = 0, atEnd = 0;
    ZmfBeginPageBody body;
    int result = reader.ReadRecordHeader(&type, &marker, &atEnd);
    if (result == kZmfOk && !atEnd) {
        result = type == kZmfRecBeginPage ? reader.ReadBeginPage(&body) : kZmfUnreadable;
        (void)reader.EndRecord();
    } else {
        result = kZmfUnreadable;
    }
    reader.SetListEnd(listEnd);
    if (in.LeaveChunk(kZmfChunkPage) != kZmfOk || in.Seek(back) != back)
        result = kZmfUnreadable;
    if (result != kZmfOk)
        return kZmfUnreadable;
    *bounds = body.bounds;
    return kZmfOk;
}

int ZmfPlayerGetExtent(ZmfPlayer* player, RECT* extent)
{
    if (checked(player) == nullptr || extent == nullptr)
        return kZmfBadArgument;
    const int32_t offset = player->master[kEntryExtent];
    if (offset < 1) {
        *extent = player->header.bounds;
        return kZmfOk;
    }
    ZmfInputStream& in = player->in;
    const LONG back = in.Tell();
    int32_t values[4] = {};
    int result = in.EnterChunk(kZmfChunkExtent, offset);
    if (result == kZmfOk) {
        for (int32_t& value : values) {
            if (result == kZmfOk)
                result = in.ReadI32(&value);
        }
        if (in.LeaveChunk(kZmfChunkExtent) != kZmfOk)
            result = kZmfUnreadable;
    }
    if (in.Seek(back) != back || result != kZmfOk)
        return kZmfUnreadable;
    *extent = {values[0], values[1], values[2], values[3]};
    return kZmfOk;
}

int ZmfPlayPageInRect(int block, int page, const WorldRect* target, WUdxStage* pipeline)
{
    if (block == 0 || target == nullptr || pipeline == nullptr)
        return kZmfBadArgument;
    HMMIO mmio = TmpOpen(block, 0);
    if (mmio == nullptr)
        return kZmfBadArgument;
    StreamRec stream;
    if (StrmOpen(mmio, kStrmBorrowedHandle | kStrmKindMmio, 1, &stream) != 1) {
        TmpClose(mmio);
        return kZmfBadArgument;
    }
    ZmfPlayOptions options = {};
    options.reference = block;
    ZmfPlayer* player = ZmfPlayerOpenWithOptions(&stream, &options);
    int result = player != nullptr ? kZmfOk : kZmfUnreadable;
    RECT extent = {};
    if (result == kZmfOk)
        result = ZmfPlayerGetExtent(player, &extent);
    if (result == kZmfOk) {
        const WorldRect source = worldOf(extent);
        const bool mapped = pipeline->PushMapping(&source, target) == kZmfOk;
        result = ZmfPlayerPlayPage(player, page, pipeline);
        if (mapped)
            (void)pipeline->PopMapping();
    }
    ZmfPlayerClose(player);
    StrmClose(&stream);
    TmpClose(mmio);
    return result;
}
