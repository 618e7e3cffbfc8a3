// Definition tables of a metafile: interning on the writing side, filling by number on the
// reading side, and the page, layer, object and reference-list structure.
#include "players/zmf/zmfobjectregistry.h"

#include "foundation/tmp.h"
#include "players/zmf/zmfformat.h"

#include <cstring>
#include <new>

namespace {

constexpr int kPagedTableCapacity = 32;
constexpr int32_t kUnwritten = -1;
constexpr int32_t kPipelineImageKind = 17;

int compareColour(const void* a, const void* b)
{
    return std::memcmp(a, b, sizeof(ColorValue));
}

int compareOutline(const void* a, const void* b)
{
    return std::memcmp(a, b, sizeof(ZmfOutlineNumbers));
}

int comparePen(const void* a, const void* b)
{
    return std::memcmp(a, b, sizeof(ZmfPenValues));
}

// The count first, then two bytes per dash value of that count.
int compareDash(const void* a, const void* b)
{
    const auto* x = static_cast<const ZmfDashValues*>(a);
    const auto* y = static_cast<const ZmfDashValues*>(b);
    if (x->count != y->count)
        return x->count < y->count ? -1 : 1;
    const int n = x->count < 10 ? x->count : 10;
    return std::memcmp(x->dashes, y->dashes, static_cast<size_t>(n) * sizeof(uint16_t));
}

template <class T> T* entryAt(const ZmfArray* table, int n)
{
    return table != nullptr && n >= 1 ? static_cast<T*>(table->ElementAt(n - 1)) : nullptr;
}

// The entry at number n, created with zero fields when it does not exist; null when no memory.
template <class T> T* reserveAt(ZmfArray* table, int n)
{
    if (n < 1)
        return nullptr;
    const int before = table->GetCount();
    auto* entry = static_cast<T*>(table->Reserve(n - 1, nullptr));
    if (entry != nullptr && n > before)
        std::memset(entry, 0, sizeof(T));
    return entry;
}

// Appends a copy of value; its number or -1.
int append(ZmfArray* table, const void* value)
{
    int index = -1;
    void* entry = table->Reserve(-1, &index);
    if (entry == nullptr)
        return -1;
    table->CopyElement(entry, value);
    return index + 1;
}

// Newest first over a plain table whose entries are compared as bytes.
int internBytes(ZmfArray* table, const void* value)
{
    for (int i = table->GetCount() - 1; i >= 0; --i) {
        if (table->Compare(table->ElementAt(i), value) == 0)
            return i + 1;
    }
    return append(table, value);
}

int internPaged(ZmfPagedArray* table, const void* value, ZmfArray::CompareProc compare)
{
    const void* hit = table->SearchSorted(value, compare, nullptr);
    return hit != nullptr ? table->NumberOf(hit) : append(table, value);
}

// A copy of the block's bytes; 0 for an empty block or when memory runs out.
MemHandle copyBlock(MemHandle handle)
{
    const DWORD size = MemSize(handle);
    if (size == 0)
        return 0;
    const MemHandle copy = MemAlloc(0, 0, size);
    if (copy == 0)
        return 0;
    const void* from = MemLock(handle, 0);
    void* to = MemLock(copy, 0);
    if (from == nullptr || to == nullptr) {
        MemFree(copy);
        return 0;
    }
    std::memcpy(to, from, size);
    MemUnlock(handle);
    MemUnlock(copy);
    return copy;
}

bool sameBytes(MemHandle a, MemHandle b)
{
    const DWORD size = MemSize(a);
    if (size == 0 || size != MemSize(b))
        return false;
    const void* x = MemLock(a, 0);
    const void* y = MemLock(b, 0);
    const bool same = x != nullptr && y != nullptr && std::memcmp(x, y, size) == 0;
    MemUnlock(a);
    MemUnlock(b);
    return same;
}

void freeList(ZmfArray*& list)
{
    delete list;
    list = nullptr;
}

void freeLayers(ZmfArray*& layers)
{
    if (layers == nullptr)
        return;
    for (int i = 0; i < layers->GetCount(); ++i) {
        auto* layer = static_cast<ZmfLayerEntry*>(layers->ElementAt(i));
        delete[] layer->name;
        freeList(layer->references);
    }
    freeList(layers);
}

bool isObjectKind(int kind)
{
    return kind == kZmfTableObject || kind == kZmfTableProcedure || kind == kZmfTableProcedure2 ||
           kind == kZmfTableRegion;
}

} // namespace

ColorValue ZmfNormaliseColour(const ColorValue& colour)
{
    ColorValue out = {};
    out.model = colour.model;
    out.paletteType = colour.paletteType;
    switch (colour.model) {
    case 1: case 2: case 3: case 6: case 7: case 8:
        std::memcpy(out.comp, colour.comp, 4);
        break;
    case 4: case 5:
        std::memcpy(out.comp, colour.comp, 3);
        break;
    case 9:
        out.comp[0] = colour.comp[0];
        break;
    default:
        break;
    }
    return out;
}

ZmfObjectRegistry::ZmfObjectRegistry(int32_t a, int32_t b)
    : m_first(a), m_addRef(b), m_bitmaps(new ZmfArray(sizeof(ZmfBlockEntry))),
      m_arrowheads(new ZmfArray(sizeof(ZmfBlockEntry))), m_objects(new ZmfArray(sizeof(ZmfObjectEntry))),
      m_images(new ZmfArray(sizeof(ZmfImageEntry))), m_fonts(new ZmfArray(sizeof(ZmfFontEntry))),
      m_pages(new ZmfArray(sizeof(ZmfPageEntry))), m_screens(new ZmfArray(16)),
      m_colours(new ZmfPagedArray(sizeof(ColorValue), kPagedTableCapacity)),
      m_outlines(new ZmfPagedArray(sizeof(ZmfOutlineNumbers), kPagedTableCapacity)),
      m_styles(new ZmfArray(sizeof(ZmfStyleEntry))), m_arrowPairs(new ZmfArray(sizeof(ZmfArrowPairEntry))),
      m_pens(new ZmfPagedArray(sizeof(ZmfPenValues), kPagedTableCapacity)),
      m_dashes(new ZmfPagedArray(sizeof(ZmfDashValues), kPagedTableCapacity))
{
}

ZmfObjectRegistry::~ZmfObjectRegistry()
{
    for (ZmfArray* table : {m_bitmaps.get(), m_arrowheads.get()}) {
        for (int i = 0; i < table->GetCount(); ++i)
            MemFree(static_cast<ZmfBlockEntry*>(table->ElementAt(i))->handle);
    }
    for (int i = 0; i < m_images->GetCount(); ++i) {
        const auto* image = static_cast<ZmfImageEntry*>(m_images->ElementAt(i));
        if (image->referenced != 0)
            TmpRelease(image->referenced);
    }
    freeLists();
}

void ZmfObjectRegistry::freeLists()
{
    for (int i = 0; i < m_objects->GetCount(); ++i)
        freeList(static_cast<ZmfObjectEntry*>(m_objects->ElementAt(i))->references);
    for (int i = 0; i < m_pages->GetCount(); ++i) {
        auto* entry = static_cast<ZmfPageEntry*>(m_pages->ElementAt(i));
        freeLayers(entry->layers);
        freeList(entry->references);
    }
}

ZmfArray* ZmfObjectRegistry::blockTable(int kind) const
{
    if (kind == kZmfTableBitmap)
        return m_bitmaps.get();
    return kind == kZmfTableArrowhead ? m_arrowheads.get() : nullptr;
}

// Equal blocks are those of the same owner with the same bytes: the table keeps its own copy,
// so the caller's handle alone could never match an entry.
int ZmfObjectRegistry::InternBlock(int kind, MemHandle handle, int32_t owner)
{
    ZmfArray* table = blockTable(kind);
    if (table == nullptr || handle == 0)
        return -1;
    for (int i = table->GetCount() - 1; i >= 0; --i) {
        auto* entry = static_cast<ZmfBlockEntry*>(table->ElementAt(i));
        if (entry->owner == owner && sameBytes(entry->handle, handle)) {
            ++entry->uses;
            return i + 1;
        }
    }
    const MemHandle copy = copyBlock(handle);
    if (copy == 0)
        return -1;
    const ZmfBlockEntry entry = {owner, copy, 1, kUnwritten};
    const int number = append(table, &entry);
    if (number < 0)
        MemFree(copy);
    return number;
}

int ZmfObjectRegistry::InternObject(int kind, int32_t data, int32_t key, int32_t secondKey)
{
    for (int i = m_objects->GetCount() - 1; i >= 0; --i) {
        auto* entry = static_cast<ZmfObjectEntry*>(m_objects->ElementAt(i));
        if (entry->key == key && entry->secondKey == secondKey && entry->kind == kind) {
            ++entry->uses;
            return i + 1;
        }
    }
    const ZmfObjectEntry entry = {secondKey, data, key, kind, 1, kUnwritten, kUnwritten, nullptr};
    return append(m_objects.get(), &entry);
}

int ZmfObjectRegistry::InternTempImage(int blockId, int32_t kind, int32_t owner)
{
    for (int i = m_images->GetCount() - 1; i >= 0; --i) {
        auto* entry = static_cast<ZmfImageEntry*>(m_images->ElementAt(i));
        if (entry->kind != kPipelineImageKind && entry->blockId == blockId && entry->owner == owner) {
            ++entry->uses;
            return i + 1;
        }
    }
    int index = -1;
    auto* entry = static_cast<ZmfImageEntry*>(m_images->Reserve(-1, &index));
    if (entry == nullptr)
        return -1;
    std::memset(entry, 0, sizeof(*entry));
    int value = 0;
    // A block without a user value leaves its reserved entry with zero fields.
    if (TmpGetUserValue(blockId, &value) == 0 || value == 0)
        return -1;
    entry->owner = owner;
    entry->kind = kind;
    entry->uses = 1;
    entry->stored = kUnwritten;
    entry->userValue = value;
    entry->blockId = blockId;
    entry->referenced = TmpAddRef(blockId);
    return index + 1;
}

int ZmfObjectRegistry::InternFont(int32_t styleKey, int32_t fontKey)
{
    for (int i = m_fonts->GetCount() - 1; i >= 0; --i) {
        auto* entry = static_cast<ZmfFontEntry*>(m_fonts->ElementAt(i));
        if (entry->styleKey == styleKey && entry->fontKey == fontKey) {
            ++entry->uses;
            return i + 1;
        }
    }
    const ZmfFontEntry entry = {fontKey, styleKey, 1, kUnwritten, 0};
    return append(m_fonts.get(), &entry);
}

int ZmfObjectRegistry::InternScreen(const void* screen)
{
    return internBytes(m_screens.get(), screen);
}

int ZmfObjectRegistry::InternColour(const ColorValue& colour)
{
    const ColorValue normal = ZmfNormaliseColour(colour);
    return internPaged(m_colours.get(), &normal, compareColour);
}

int ZmfObjectRegistry::InternStyle(uint8_t kind, uint8_t joinCap)
{
    const ZmfStyleEntry style = {kind, joinCap};
    return internBytes(m_styles.get(), &style);
}

int ZmfObjectRegistry::InternArrowPair(MemHandle start, MemHandle end, int32_t owner)
{
    ZmfArrowPairEntry pair = {0, 0};
    if (start != 0) {
        const int n = InternBlock(kZmfTableArrowhead, start, owner);
        if (n < 0)
            return -1;
        pair.start = static_cast<uint16_t>(n);
    }
    if (end != 0) {
        const int n = InternBlock(kZmfTableArrowhead, end, owner);
        if (n < 0)
            return -1;
        pair.end = static_cast<uint16_t>(n);
    }
    return internBytes(m_arrowPairs.get(), &pair);
}

int ZmfObjectRegistry::InternPen(const ZmfPenValues& pen)
{
    return internPaged(m_pens.get(), &pen, comparePen);
}

int ZmfObjectRegistry::InternDash(const ZmfDashValues& dash)
{
    return internPaged(m_dashes.get(), &dash, compareDash);
}

int ZmfObjectRegistry::InternOutline(const OutlineRecord& outline, int32_t owner)
{
    ZmfOutlineNumbers numbers = {};
    if (outline.flags != 0 && (outline.flags & OutlineKindNone) == 0) {
        ZmfPenValues pen = {};
        pen.width = outline.width;
        pen.stretch = outline.stretch;
        pen.angle = outline.nibAngle;
        pen.matrix = outline.penMatrix;
        const AffineMatrix& m = outline.penMatrix;
        const bool identity = m.a == 1 && m.b == 0 && m.tx == 0 && m.c == 0 && m.d == 1 && m.ty == 0;
        pen.matrixKind = identity ? 1 : 2;
        ZmfDashValues dash = {};
        if ((outline.flags & OutlineKindDashed) != 0) {
            dash.count = outline.dashCount < OUTLINE_MAX_DASHES ? outline.dashCount : OUTLINE_MAX_DASHES;
            for (int i = 0; i < dash.count; ++i)
                dash.dashes[i] = static_cast<uint16_t>(outline.dashes[i]);
        }
        const int parts[6] = {
            InternStyle(static_cast<uint8_t>(outline.flags & 0xFF),
                        static_cast<uint8_t>(outline.lineJoin * 16 + outline.lineCap)),
            InternScreen(&outline.psOptions),
            InternColour(outline.color),
            InternArrowPair(outline.startArrow, outline.endArrow, owner),
            InternPen(pen),
            InternDash(dash),
        };
        for (int part : parts) {
            if (part < 0)
                return -1;
        }
        numbers = {static_cast<uint16_t>(parts[0]), static_cast<uint16_t>(parts[1]),
                   static_cast<uint16_t>(parts[2]), static_cast<uint16_t>(parts[3]),
                   static_cast<uint16_t>(parts[4]), static_cast<uint16_t>(parts[5])};
    }
    return internPaged(m_outlines.get(), &numbers, compareOutline);
}

int ZmfObjectRegistry::SetBlockEntry(int kind, int n, MemHandle handle, int32_t owner)
{
    ZmfArray* table = blockTable(kind);
    auto* entry = table != nullptr ? reserveAt<ZmfBlockEntry>(table, n) : nullptr;
    if (entry == nullptr)
        return kZmfNoEntry;
    const MemHandle copy = handle != 0 ? copyBlock(handle) : 0;
    if (handle != 0 && copy == 0)
        return kZmfNoEntry;
    MemFree(entry->handle);
    entry->handle = copy;
    entry->owner = owner;
    return 0;
}

const ZmfBlockEntry* ZmfObjectRegistry::GetBlockEntry(int kind, int n) const
{
    return entryAt<ZmfBlockEntry>(blockTable(kind), n);
}

int ZmfObjectRegistry::SetObjectEntry(int n, const ZmfObjectEntry& fields)
{
    auto* entry = reserveAt<ZmfObjectEntry>(m_objects.get(), n);
    if (entry == nullptr)
        return kZmfNoEntry;
    ZmfArray* list = entry->references;
    *entry = fields;
    entry->references = list; // the list stays with the entry
    return 0;
}

const ZmfObjectEntry* ZmfObjectRegistry::GetObjectEntry(int n) const
{
    return entryAt<ZmfObjectEntry>(m_objects.get(), n);
}

int ZmfObjectRegistry::SetImageEntry(int n, int32_t kind, int32_t owner, int blockId)
{
    auto* entry = reserveAt<ZmfImageEntry>(m_images.get(), n);
    if (entry == nullptr)
        return kZmfNoEntry;
    if (entry->referenced != 0)
        TmpRelease(entry->referenced);
    entry->kind = kind;
    entry->owner = owner;
    entry->blockId = blockId;
    entry->referenced = m_addRef != 0 && blockId != 0 ? TmpAddRef(blockId) : 0;
    return 0;
}

int ZmfObjectRegistry::GetImageBlock(int n)
{
    const ZmfImageEntry* entry = GetImageEntry(n);
    if (entry == nullptr || entry->kind == kPipelineImageKind || entry->blockId == 0)
        return 0;
    if (m_addRef != 0)
        return TmpAddRef(entry->blockId);
    return entry->blockId;
}

const ZmfImageEntry* ZmfObjectRegistry::GetImageEntry(int n) const
{
    return entryAt<ZmfImageEntry>(m_images.get(), n);
}

int ZmfObjectRegistry::SetFontEntry(int n, int32_t fontKey, int32_t styleKey, int32_t further)
{
    auto* entry = reserveAt<ZmfFontEntry>(m_fonts.get(), n);
    if (entry == nullptr)
        return kZmfNoEntry;
    entry->fontKey = fontKey;
    entry->styleKey = styleKey;
    entry->further = further;
    return 0;
}

const ZmfFontEntry* ZmfObjectRegistry::GetFontEntry(int n) const
{
    return entryAt<ZmfFontEntry>(m_fonts.get(), n);
}

namespace {

template <class T> int setValue(ZmfArray* table, int n, const T& value)
{
    T* entry = reserveAt<T>(table, n);
    if (entry == nullptr)
        return kZmfNoEntry;
    *entry = value;
    return 0;
}

} // namespace

int ZmfObjectRegistry::SetScreenEntry(int n, const void* screen)
{
    void* entry = reserveAt<uint8_t[16]>(m_screens.get(), n);
    if (entry == nullptr)
        return kZmfNoEntry;
    std::memcpy(entry, screen, 16);
    return 0;
}

const uint8_t* ZmfObjectRegistry::GetScreenEntry(int n) const
{
    return entryAt<uint8_t>(m_screens.get(), n);
}

int ZmfObjectRegistry::SetColourEntry(int n, const ColorValue& colour)
{
    return setValue(m_colours.get(), n, colour);
}

const ColorValue* ZmfObjectRegistry::GetColourEntry(int n) const
{
    return entryAt<ColorValue>(m_colours.get(), n);
}

int ZmfObjectRegistry::SetOutlineEntry(int n, const ZmfOutlineNumbers& numbers)
{
    return setValue(m_outlines.get(), n, numbers);
}

const ZmfOutlineNumbers* ZmfObjectRegistry::GetOutlineEntry(int n) const
{
    return entryAt<ZmfOutlineNumbers>(m_outlines.get(), n);
}

int ZmfObjectRegistry::SetStyleEntry(int n, const ZmfStyleEntry& style)
{
    return setValue(m_styles.get(), n, style);
}

const ZmfStyleEntry* ZmfObjectRegistry::GetStyleEntry(int n) const
{
    return entryAt<ZmfStyleEntry>(m_styles.get(), n);
}

int ZmfObjectRegistry::SetArrowPairEntry(int n, const ZmfArrowPairEntry& pair)
{
    return setValue(m_arrowPairs.get(), n, pair);
}

const ZmfArrowPairEntry* ZmfObjectRegistry::GetArrowPairEntry(int n) const
{
    return entryAt<ZmfArrowPairEntry>(m_arrowPairs.get(), n);
}

int ZmfObjectRegistry::SetPenEntry(int n, const ZmfPenValues& pen)
{
    return setValue(m_pens.get(), n, pen);
}

const ZmfPenValues* ZmfObjectRegistry::GetPenEntry(int n) const
{
    return entryAt<ZmfPenValues>(m_pens.get(), n);
}

int ZmfObjectRegistry::SetDashEntry(int n, const ZmfDashValues& dash)
{
    return setValue(m_dashes.get(), n, dash);
}

const ZmfDashValues* ZmfObjectRegistry::GetDashEntry(int n) const
{
    return entryAt<ZmfDashValues>(m_dashes.get(), n);
}

int ZmfObjectRegistry::NextUnwritten(int kind) const
{
    if (isObjectKind(kind)) {
        for (int i = 0; i < m_objects->GetCount(); ++i) {
            const auto* entry = static_cast<ZmfObjectEntry*>(m_objects->ElementAt(i));
            if (entry->kind == kind && entry->stored == kUnwritten)
                return i + 1;
        }
        return 0;
    }
    for (int n = 1; n <= GetTableCount(kind); ++n) {
        if (GetEntryValue(kind, n) == kUnwritten)
            return n;
    }
    return 0;
}

ZmfPageEntry* ZmfObjectRegistry::page(int n) const
{
    return entryAt<ZmfPageEntry>(m_pages.get(), n);
}

int ZmfObjectRegistry::AddPage(int n, int32_t offset)
{
    int index = -1;
    const int before = m_pages->GetCount();
    auto* entry = static_cast<ZmfPageEntry*>(m_pages->Reserve(n >= 1 ? n - 1 : -1, &index));
    if (entry == nullptr)
        return -1;
    if (index >= before) {
        // Pages skipped over by a number beyond the end are new too.
        for (int i = before; i <= index; ++i) {
            const ZmfPageEntry fresh = {0, -1, nullptr, nullptr, -1, -1};
            *static_cast<ZmfPageEntry*>(m_pages->ElementAt(i)) = fresh;
        }
    }
    entry->offset = offset;
    return index + 1;
}

int32_t ZmfObjectRegistry::GetPageOffset(int n) const
{
    const ZmfPageEntry* entry = page(n);
    return entry != nullptr ? entry->offset : -1;
}

int ZmfObjectRegistry::SetPageValueOnce(int n, int32_t value)
{
    ZmfPageEntry* entry = page(n);
    if (entry == nullptr || entry->value != -1)
        return 0;
    entry->value = value;
    return 1;
}

int32_t ZmfObjectRegistry::GetPageValue(int n) const
{
    const ZmfPageEntry* entry = page(n);
    return entry != nullptr ? entry->value : -1;
}

int ZmfObjectRegistry::GetLayerCount(int n) const
{
    const ZmfPageEntry* entry = page(n);
    return entry != nullptr && entry->layers != nullptr ? entry->layers->GetCount() : 0;
}

int ZmfObjectRegistry::LayersPending(int n) const
{
    const ZmfPageEntry* entry = page(n);
    return entry != nullptr && (entry->value == -1 || entry->layers != nullptr) ? 1 : 0;
}

int ZmfObjectRegistry::AddLayer(int pageNumber, const char* name, int32_t offset)
{
    ZmfPageEntry* entry = page(pageNumber);
    if (entry == nullptr)
        return -1;
    const char* text = name != nullptr ? name : "";
    if (entry->layers == nullptr) {
        entry->layers = new (std::nothrow) ZmfArray(sizeof(ZmfLayerEntry));
        if (entry->layers == nullptr)
            return -1;
    }
    for (int i = 0; i < entry->layers->GetCount(); ++i) {
        const auto* layer = static_cast<ZmfLayerEntry*>(entry->layers->ElementAt(i));
        if (std::strcmp(layer->name != nullptr ? layer->name : "", text) == 0)
            return -1;
    }
    char* copy = new (std::nothrow) char[std::strlen(text) + 1];
    if (copy == nullptr)
        return -1;
    std::strcpy(copy, text);
    const ZmfLayerEntry layer = {pageNumber, offset, copy, nullptr, -1};
    const int number = append(entry->layers, &layer);
    if (number < 0)
        delete[] copy;
    return number;
}

ZmfLayerEntry* ZmfObjectRegistry::layer(int pageNumber, int n) const
{
    const ZmfPageEntry* entry = page(pageNumber);
    return entry != nullptr ? entryAt<ZmfLayerEntry>(entry->layers, n) : nullptr;
}

int32_t ZmfObjectRegistry::GetLayer(int pageNumber, int n, const char** name) const
{
    const ZmfLayerEntry* entry = layer(pageNumber, n);
    if (name != nullptr)
        *name = entry != nullptr ? entry->name : nullptr;
    return entry != nullptr ? entry->offset : -1;
}

int ZmfObjectRegistry::GetTableCount(int kind) const
{
    switch (kind) {
    case kZmfTablePage: return m_pages->GetCount();
    case kZmfTableObject: case kZmfTableProcedure: case kZmfTableProcedure2: return m_objects->GetCount();
    case kZmfTableBitmap: return m_bitmaps->GetCount();
    case kZmfTableArrowhead: return m_arrowheads->GetCount();
    case kZmfTableFont: return m_fonts->GetCount();
    case kZmfTableImage: return m_images->GetCount();
    case kZmfTableOutline: return m_outlines->GetCount();
    case kZmfTableStyle: return m_styles->GetCount();
    case kZmfTableArrowPair: return m_arrowPairs->GetCount();
    case kZmfTableScreen: return m_screens->GetCount();
    case kZmfTablePen: return m_pens->GetCount();
    case kZmfTableDash: return m_dashes->GetCount();
    case kZmfTableColour: return m_colours->GetCount();
    default: return 0;
    }
}

int32_t ZmfObjectRegistry::GetEntryValue(int kind, int n) const
{
    switch (kind) {
    case kZmfTablePage: return GetPageOffset(n);
    case kZmfTablePageValue: {
        const ZmfPageEntry* entry = page(n);
        return entry != nullptr ? entry->kind10Value : -1;
    }
    case kZmfTableObject: case kZmfTableProcedure: case kZmfTableProcedure2: {
        const ZmfObjectEntry* entry = GetObjectEntry(n);
        return entry != nullptr ? entry->stored : -1;
    }
    case kZmfTableBitmap: case kZmfTableArrowhead: {
        const ZmfBlockEntry* entry = GetBlockEntry(kind, n);
        return entry != nullptr ? entry->stored : -1;
    }
    case kZmfTableFont: {
        const ZmfFontEntry* entry = GetFontEntry(n);
        return entry != nullptr ? entry->stored : -1;
    }
    case kZmfTableImage: {
        const ZmfImageEntry* entry = GetImageEntry(n);
        return entry != nullptr ? entry->stored : -1;
    }
    default: return -1;
    }
}

int32_t* ZmfObjectRegistry::tableValue(int kind)
{
    switch (kind) {
    case kZmfTableOutline: return &m_outlineValue;
    case kZmfTableScreen: return &m_screenValue;
    case kZmfTablePen: return &m_penValue;
    case kZmfTableDash: return &m_dashValue;
    case kZmfTableColour: return &m_colourValue;
    default: return nullptr;
    }
}

int32_t ZmfObjectRegistry::GetTableValue(int kind) const
{
    const int32_t* value = const_cast<ZmfObjectRegistry*>(this)->tableValue(kind);
    return value != nullptr ? *value : 0;
}

int ZmfObjectRegistry::SetEntryValue(int kind, int n, int32_t value)
{
    int32_t* slot = nullptr;
    switch (kind) {
    case kZmfTablePage:
        return n >= 1 && AddPage(n, value) == n ? 0 : kZmfNoEntry;
    case kZmfTablePageValue: {
        ZmfPageEntry* entry = page(n);
        slot = entry != nullptr ? &entry->kind10Value : nullptr;
        break;
    }
    case kZmfTableObject: case kZmfTableProcedure: case kZmfTableProcedure2: {
        auto* entry = reserveAt<ZmfObjectEntry>(m_objects.get(), n);
        slot = entry != nullptr ? &entry->stored : nullptr;
        break;
    }
    case kZmfTableBitmap: case kZmfTableArrowhead: {
        auto* entry = reserveAt<ZmfBlockEntry>(blockTable(kind), n);
        slot = entry != nullptr ? &entry->stored : nullptr;
        break;
    }
    case kZmfTableFont: {
        auto* entry = reserveAt<ZmfFontEntry>(m_fonts.get(), n);
        slot = entry != nullptr ? &entry->stored : nullptr;
        break;
    }
    case kZmfTableImage: {
        auto* entry = reserveAt<ZmfImageEntry>(m_images.get(), n);
        slot = entry != nullptr ? &entry->stored : nullptr;
        break;
    }
    default:
        slot = tableValue(kind);
        break;
    }
    if (slot == nullptr)
        return kZmfNoEntry;
    *slot = value;
    return 0;
}

ZmfArray** ZmfObjectRegistry::listOf(int kind, int n, int layerNumber, int32_t** value) const
{
    if (kind == kZmfTablePage) {
        ZmfPageEntry* entry = page(n);
        if (entry == nullptr)
            return nullptr;
        *value = &entry->listValue;
        return &entry->references;
    }
    if (kind == kZmfTableLayer) {
        ZmfLayerEntry* entry = layer(n, layerNumber);
        if (entry == nullptr)
            return nullptr;
        *value = &entry->value;
        return &entry->references;
    }
    if (isObjectKind(kind)) {
        auto* entry = entryAt<ZmfObjectEntry>(m_objects.get(), n);
        if (entry == nullptr)
            return nullptr;
        *value = &entry->listValue;
        return &entry->references;
    }
    return nullptr;
}

const ZmfArray* ZmfObjectRegistry::GetReferenceList(int kind, int n, int layerNumber) const
{
    int32_t* value = nullptr;
    ZmfArray** list = listOf(kind, n, layerNumber, &value);
    return list != nullptr ? *list : nullptr;
}

int32_t ZmfObjectRegistry::GetListValue(int kind, int n, int layerNumber) const
{
    int32_t* value = nullptr;
    return listOf(kind, n, layerNumber, &value) != nullptr ? *value : -1;
}

int ZmfObjectRegistry::SetListValue(int kind, int n, int32_t value, int layerNumber)
{
    if (kind != kZmfTablePage && kind != kZmfTableLayer && !isObjectKind(kind))
        return kZmfNoTranslation;
    int32_t* slot = nullptr;
    if (listOf(kind, n, layerNumber, &slot) == nullptr)
        return kZmfNoEntry;
    *slot = value;
    return 0;
}

int ZmfObjectRegistry::AddListEntry(int kind, int n, const ZmfReferenceItem& item, int layerNumber)
{
    int32_t* value = nullptr;
    ZmfArray** list = listOf(kind, n, layerNumber, &value);
    if (list == nullptr)
        return kZmfNoTranslation;
    if (*list == nullptr) {
        *list = new (std::nothrow) ZmfArray(sizeof(ZmfReferenceItem));
        if (*list == nullptr)
            return kZmfNoTranslation;
    }
    if ((*list)->Find(&item, nullptr) != nullptr)
        return 0;
    return (*list)->Add(&item) != nullptr ? 0 : kZmfNoTranslation;
}

int ZmfObjectRegistry::ClearReferences(int kind, int n, int layerNumber)
{
    int32_t* value = nullptr;
    ZmfArray** list = listOf(kind, n, layerNumber, &value);
    if (list == nullptr)
        return kZmfNoTranslation;
    freeList(*list);
    return 0;
}
