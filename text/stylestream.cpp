// The style sheet in the story stream: writing the marked styles, reading a sheet into this one
// (renumbering and re-parenting, keeping each style's records as stored), and the fonts of the
// styles (listing them for the font table, remapping them after a load).
#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "platform/system/littleendian.h"
#include "text/stylesheet.h"
#include "text/text_internal.h"
#include "text/textstreamio.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Bounds of stored data. A style holds at most the twelve records below; its name is short.
constexpr LONG kMaxNameSize = 256;
constexpr DWORD kMaxBlockSize = 16 + 4 * 14 + 4 * 13 + kMaxNameSize + 4 * 2 + 1184 + 4 * 10;
constexpr LONG kMaxStoredStyles = CTextStyleSheet::kLastNumber - CTextStyleSheet::kFirstNumber + 1;

// Offsets inside the bullet record of its pointer slots and of the bullet font's words.
constexpr size_t kBulletRecFill = 4 + kTxtStoredBulletFill - kTxtStoredBullet;
constexpr size_t kBulletRecOutline = 4 + kTxtStoredBulletOutline - kTxtStoredBullet;
constexpr size_t kBulletRecFont = 4 + 12;      // bulletFont.font (set offset 1040)
constexpr size_t kBulletRecStyleWord = 4 + 28; // bulletFont.styleWord (set offset 1056)
// Offsets inside the font record.
constexpr size_t kFontRecFont = 4 + 4;
constexpr size_t kFontRecStyleWord = 4 + 20;

bool writeStyle(TextStreamIo& io, CTextStyleSheet* sheet, const CTextStyle& s, bool shortForm)
{
    const BYTE* block = s.Block();
    const DWORD size = block ? LMBlockSize(block) : 0;
    const LONG words[] = {static_cast<SHORT>(TxtStyleStreamNumber(sheet, s.number)),
                          TxtStyleStreamNumber(sheet, s.parent),
                          s.kind, s.spareWord, s.protect, s.isDefault, static_cast<LONG>(size)};
    for (LONG w : words)
        io.WriteWord(w, shortForm);
    // The block is copied: a handle written below could move the list's memory.
    std::vector<BYTE> copy(block, block + size);
    io.Bytes(copy.data(), static_cast<LONG>(size));
    if (shortForm)
        return io.Ok();
    WFillHandle* fill = s.Fill();
    WOutlineHandle* outline = s.Outline();
    if (s.Has(kStyleTagFill))
        io.Handle(&fill, kTxtStreamFill);
    if (s.Has(kStyleTagOutline))
        io.Handle(&outline, kTxtStreamOutline);
    if (const BYTE* bullet = s.Get(kStyleTagBullet)) {
        const bool on = platform::LeGet32(bullet) & 1;
        const bool hasFill = platform::LeGet32(bullet + kBulletRecFill) != 0;
        const bool hasOutline = platform::LeGet32(bullet + kBulletRecOutline) != 0;
        WFillHandle* bulletFill = s.BulletFill();
        WOutlineHandle* bulletOutline = s.BulletOutline();
        if (on && hasFill)
            io.Handle(&bulletFill, kTxtStreamFill);
        if (on && hasOutline)
            io.Handle(&bulletOutline, kTxtStreamOutline);
    }
    return io.Ok();
}

// The size a record of the tag must have; 0 for a tag no style holds, -1 for the name (any size
// up to kMaxNameSize with its terminating 0 inside).
LONG expectedRecordSize(DWORD tag)
{
    if (tag == kStyleTagName)
        return -1;
    if (tag == kStyleTagFill || tag == kStyleTagOutline)
        return 4;
    const StyleGroup* g = TxtStyleGroupOfTag(tag);
    return g ? TxtStyleRecordSize(*g) : 0;
}

// One record of a checked block.
struct BlockRecord {
    DWORD key;
    const BYTE* data;
    LONG size;
};

// Checks a keyed-list block read from a stream and lists its records: the header words, the
// offset table (ascending, inside the block), the keys (distinct tags a style holds) and each
// record's size. false for anything malformed.
bool parseBlock(const std::vector<BYTE>& block, std::vector<BlockRecord>& records)
{
    const size_t size = block.size();
    if (size < 20)
        return false;
    const BYTE* b = block.data();
    const DWORD total = platform::LeGet32(b);
    const DWORD n = platform::LeGet32(b + 4);
    const DWORD tableAt = platform::LeGet32(b + 8);
    const DWORD keysAt = platform::LeGet32(b + 12);
    if (total != size || n > 13 || tableAt != 16 || keysAt != tableAt + 4 * (n + 1) ||
        keysAt + 4 * n > size)
        return false;
    DWORD previous = keysAt + 4 * n;
    if (platform::LeGet32(b + tableAt) != previous || platform::LeGet32(b + tableAt + 4 * n) != total)
        return false;
    for (DWORD i = 0; i < n; ++i) {
        const DWORD from = platform::LeGet32(b + tableAt + 4 * i);
        const DWORD to = platform::LeGet32(b + tableAt + 4 * (i + 1));
        if (from != previous || to < from || to > total)
            return false;
        previous = to;
        // Record i holds the key at key-table position n - 1 - i.
        const DWORD key = platform::LeGet32(b + keysAt + 4 * (n - 1 - i));
        const LONG recSize = static_cast<LONG>(to - from);
        const LONG expected = expectedRecordSize(key);
        if (expected == 0 || recSize == 0)
            return false;
        if (expected > 0 && recSize != expected)
            return false;
        if (expected < 0 && (recSize > kMaxNameSize || b[to - 1] != 0))
            return false;
        for (const BlockRecord& r : records)
            if (r.key == key)
                return false;
        records.push_back({key, b + from, recSize});
    }
    return true;
}

// A style read from the stream, not yet in the sheet.
struct LoadedStyle {
    std::unique_ptr<CTextStyle> style;
    LONG oldNumber;
    bool wasDefault = false; // a default in the stream whose kind has one here
};

// Reads one style record. Handles follow the block in the current layout.
bool readStyle(TextStreamIo& io, bool shortForm, LoadedStyle& out)
{
    LONG w[7];
    for (LONG& word : w)
        if (!io.ReadWord(&word, shortForm))
            return false;
    const LONG blockSize = shortForm ? static_cast<LONG>(static_cast<WORD>(w[6])) : w[6];
    if (w[2] < 1 || w[2] > 3 || blockSize < 20 || static_cast<DWORD>(blockSize) > kMaxBlockSize)
        return false;
    std::vector<BYTE> block(static_cast<size_t>(blockSize));
    std::vector<BlockRecord> records;
    if (!io.Bytes(block.data(), blockSize) || !parseBlock(block, records))
        return false;
    std::unique_ptr<CTextStyle> s(new (std::nothrow) CTextStyle);
    if (!s || !s->Create())
        return false;
    s->number = w[0];
    s->parent = w[1];
    s->kind = w[2];
    s->spareWord = w[3];
    s->protect = w[4];
    s->isDefault = w[5];
    // The handles follow the block in the writer's order (fill, outline, bullet), whatever
    // order the block keeps its records in.
    const auto handleRank = [](DWORD key) {
        return key == kStyleTagFill ? 1 : key == kStyleTagOutline ? 2 : key == kStyleTagBullet ? 3 : 0;
    };
    std::stable_sort(records.begin(), records.end(),
                     [&](const BlockRecord& a, const BlockRecord& b) {
                         return handleRank(a.key) < handleRank(b.key);
                     });
    for (const BlockRecord& r : records) {
        bool stored;
        if (r.key == kStyleTagFill) {
            WFillHandle* fill = nullptr;
            if (!shortForm && !io.Handle(&fill, kTxtStreamFill))
                return false;
            stored = s->SetFill(fill);
        } else if (r.key == kStyleTagOutline) {
            WOutlineHandle* outline = nullptr;
            if (!shortForm && !io.Handle(&outline, kTxtStreamOutline))
                return false;
            stored = s->SetOutline(outline);
        } else if (r.key == kStyleTagBullet) {
            WFillHandle* fill = nullptr;
            WOutlineHandle* outline = nullptr;
            const bool on = platform::LeGet32(r.data) & 1;
            if (!shortForm && on && platform::LeGet32(r.data + kBulletRecFill) != 0 &&
                !io.Handle(&fill, kTxtStreamFill))
                return false;
            if (!shortForm && on && platform::LeGet32(r.data + kBulletRecOutline) != 0 &&
                !io.Handle(&outline, kTxtStreamOutline)) {
                TxtFreeFill(fill);
                return false;
            }
            stored = s->SetBullet(r.data, fill, outline);
        } else {
            stored = s->Set(r.key, r.data, r.size);
        }
        if (!stored)
            return false;
    }
    out.style = std::move(s);
    out.oldNumber = w[0];
    return true;
}

bool validNumber(LONG n)
{
    return n >= 0 && n <= CTextStyleSheet::kLastNumber;
}

// Puts a loaded style into the sheet under its own number when that is free, else a new one.
bool adopt(CTextStyleSheet* sheet, LoadedStyle& loaded, bool shortForm)
{
    CTextStyle* s = loaded.style.get();
    LONG number = loaded.oldNumber;
    if (!validNumber(number) || sheet->Find(number)) {
        number = TxtStyleTakeNumber(sheet);
        if (number < 0)
            return false;
    } else if (static_cast<DWORD>(number) >= sheet->nextNumber) {
        sheet->nextNumber = static_cast<DWORD>(number) + 1;
    }
    s->number = number;
    LONG& kindDefault = sheet->defaultStyle[s->kind - 1];
    if (s->isDefault && kindDefault != -1) {
        s->isDefault = 0;
        loaded.wasDefault = true;
        if (shortForm)
            s->parent = kindDefault;
    }
    s->mark = 1;
    sheet->loadMap[loaded.oldNumber] = number;
    sheet->styles[number] = std::move(loaded.style);
    return true;
}

// The parent of a loaded style through the load map; a style whose parent was not loaded joins
// its kind's default, or becomes that default when the kind has none.
void reparent(CTextStyleSheet* sheet, CTextStyle& s)
{
    auto it = s.parent == -1 ? sheet->loadMap.end() : sheet->loadMap.find(s.parent);
    if (it != sheet->loadMap.end()) {
        s.parent = it->second;
        return;
    }
    LONG& kindDefault = sheet->defaultStyle[s.kind - 1];
    if (kindDefault == -1) {
        kindDefault = s.number;
        s.parent = -1;
    } else {
        s.parent = kindDefault;
    }
}

// Whether the chain from s ends at a root within the sheet's size.
bool chainEnds(const CTextStyleSheet* sheet, const CTextStyle& s)
{
    const CTextStyle* cur = &s;
    for (size_t depth = 0; depth <= TxtStyleChainLimit(sheet); ++depth) {
        if (cur->parent == -1)
            return true;
        cur = sheet->Find(cur->parent);
        if (!cur)
            return true; // a missing parent ends resolution too (with failure, not a loop)
    }
    return false;
}

// A loop of parents from the stream is cut at s: it joins its kind's default, or becomes it.
void breakCycle(CTextStyleSheet* sheet, CTextStyle& s)
{
    LONG& kindDefault = sheet->defaultStyle[s.kind - 1];
    if (kindDefault == -1 || kindDefault == s.number) {
        kindDefault = s.number;
        s.parent = -1;
    } else {
        s.parent = kindDefault;
        if (!chainEnds(sheet, s)) {
            // The default itself was in the loop.
            s.parent = -1;
            kindDefault = s.number;
        }
    }
}

void invalidateAll(CTextStyleSheet* sheet)
{
    if (sheet->cache)
        for (int i = 0; i < CTextStyleSheet::kCacheSize; ++i)
            sheet->cache[i].key = -1;
}

// The font record of style s as resolved (own flags kept): false when the chain is broken.
bool resolvedFontRecord(CTextStyleSheet* sheet, const CTextStyle& s, BYTE* record)
{
    const BYTE* own = s.Get(kStyleTagFont);
    if (!own)
        return false;
    const TextAttrSet set = *TxtStyleResolve(sheet, s.number);
    BYTE image[kTextAttrSetStoredSize];
    TxtAttrSetToBytes(set, image);
    std::memcpy(record, own, 4);
    std::memcpy(record + 4, image + kTxtStoredFontBlock, kTxtStoredOffsets - kTxtStoredFontBlock);
    return true;
}

// Remaps the font and style word stored at the two offsets of a record.
bool remapAt(TextFontRemapProc proc, void* context, BYTE* record, size_t fontAt, size_t styleAt)
{
    LONG font = platform::LeGetI32(record + fontAt);
    DWORD style = platform::LeGet32(record + styleAt);
    if (!proc(context, &font, &style))
        return false;
    platform::LePutI32(record + fontAt, font);
    platform::LePut32(record + styleAt, style);
    return true;
}

} // namespace

LONG TxtStyleStreamNumber(CTextStyleSheet* sheet, LONG number)
{
    if (!sheet || !sheet->writeMapping || number < 0)
        return number;
    LONG after = CTextStyleSheet::kFirstNumber - 1;
    for (LONG d : sheet->defaultStyle) {
        if (d == number)
            return number;
        after = std::max(after, d);
    }
    const auto found = sheet->writeMap.find(number);
    if (found != sheet->writeMap.end())
        return found->second;
    const LONG given = after + 1 + static_cast<LONG>(sheet->writeMap.size());
    sheet->writeMap.emplace(number, given);
    return given;
}

BOOL TxtStyleWrite(CTextStyleSheet* sheet, void* stream, TextStreamProc write, DWORD* counter,
                   BOOL shortForm)
{
    TextStreamIo io(stream, write, counter);
    const bool shortLayout = shortForm != FALSE;
    for (LONG d : sheet->defaultStyle)
        io.WriteWord(d, shortLayout);
    io.WriteWord(TxtStyleCountMarked(sheet), shortLayout);
    if (!io.Ok())
        return FALSE;
    // In the order of the numbers the stream gives them, which is the order a sheet loaded from
    // it keeps: so a save after a load writes the styles as the first save did.
    std::vector<std::pair<LONG, CTextStyle*>> order;
    for (auto& entry : sheet->styles)
        if (entry.second->mark)
            order.emplace_back(TxtStyleStreamNumber(sheet, entry.first), entry.second.get());
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    bool all = true;
    for (auto& entry : order) {
        CTextStyle& s = *entry.second;
        // A failure ends this style's record; the others are still written.
        if (!writeStyle(io, sheet, s, shortLayout))
            all = false;
        io.Restart();
        s.mark = 0;
    }
    return all;
}

namespace {

// Two handles of equal content (loaded attributes are not interned yet, so sharing one cannot
// be asked of them).
template <class Handle>
bool sameContent(const Handle* a, const Handle* b)
{
    if (!a || !b)
        return a == b;
    if (a->SameAs(*b))
        return true;
    return a->GetAttribute() && b->GetAttribute() && a->GetAttribute()->IsEqual(b->GetAttribute());
}

// Whether the two styles resolve to the same attributes: the same stored bytes of their sets
// after the two mark words (which say what each style defines itself; handle slots are stored
// as zero) and handles of the same content.
bool resolvesAlike(CTextStyleSheet* sheet, LONG a, LONG b)
{
    const TextAttrSet x = *TxtStyleResolve(sheet, a);
    const TextAttrSet y = *TxtStyleResolve(sheet, b);
    BYTE xb[kTextAttrSetStoredSize];
    BYTE yb[kTextAttrSetStoredSize];
    TxtAttrSetToBytes(x, xb);
    TxtAttrSetToBytes(y, yb);
    constexpr size_t kValuesAt = 8;
    return std::memcmp(xb + kValuesAt, yb + kValuesAt, sizeof xb - kValuesAt) == 0 &&
           sameContent(x.fill, y.fill) &&
           sameContent(x.outline, y.outline) && sameContent(x.bulletFill, y.bulletFill) &&
           sameContent(x.bulletOutline, y.bulletOutline);
}

// A loaded default that resolves to what this sheet's default of its kind (its parent now)
// resolves to adds nothing: its paragraphs and children take the sheet's default and it goes,
// so that saving and loading again breeds no copies of the defaults.
void mergeRedundant(CTextStyleSheet* sheet, const std::vector<LONG>& numbers)
{
    for (bool merged = true; merged;) {
        merged = false;
        for (LONG n : numbers) {
            const CTextStyle* s = sheet->Find(n);
            if (!s || s->parent == -1 || s->protect || s->isDefault)
                continue;
            const LONG parent = s->parent;
            if (!resolvesAlike(sheet, n, parent))
                continue;
            for (auto& entry : sheet->loadMap)
                if (entry.second == n)
                    entry.second = parent;
            for (auto& entry : sheet->styles)
                if (entry.second->parent == n)
                    entry.second->parent = parent;
            TxtStyleDelete(sheet, n);
            invalidateAll(sheet);
            merged = true;
        }
    }
}

} // namespace

BOOL TxtStyleRead(CTextStyleSheet* sheet, void* stream, TextStreamProc read, DWORD* counter,
                  BOOL shortForm)
{
    const bool shortLayout = shortForm != FALSE;
    sheet->loadMap.clear();
    if (!shortLayout)
        TxtStyleMarkAll(sheet, 0);
    TextStreamIo io(stream, read, counter);
    LONG header[4];
    for (LONG& word : header)
        if (!io.ReadWord(&word, shortLayout))
            return FALSE;
    const LONG count = header[3];
    if (count < 0 || count > kMaxStoredStyles)
        return FALSE;

    // Everything is read and checked before the sheet changes.
    std::vector<LoadedStyle> loaded;
    for (LONG i = 0; i < count; ++i) {
        LoadedStyle style;
        if (!readStyle(io, shortLayout, style))
            return FALSE;
        loaded.push_back(std::move(style));
    }

    std::vector<LONG> numbers;
    std::vector<LONG> formerDefaults;
    for (LoadedStyle& style : loaded) {
        if (!adopt(sheet, style, shortLayout)) {
            for (LONG n : numbers)
                TxtStyleDelete(sheet, n);
            sheet->loadMap.clear();
            return FALSE;
        }
        numbers.push_back(sheet->loadMap[style.oldNumber]);
        if (style.wasDefault)
            formerDefaults.push_back(numbers.back());
    }
    invalidateAll(sheet);
    if (shortLayout) {
        // The short layout keeps the parents it names; only loops are cut.
        for (LONG n : numbers) {
            CTextStyle* s = sheet->Find(n);
            if (s->parent != -1 && !sheet->Find(s->parent))
                reparent(sheet, *s);
            s->mark = 0;
        }
    } else {
        for (LONG n : numbers)
            reparent(sheet, *sheet->Find(n));
    }
    for (LONG n : numbers) {
        CTextStyle* s = sheet->Find(n);
        if (!chainEnds(sheet, *s))
            breakCycle(sheet, *s);
    }
    // The records of the loaded styles stay as stored, also those that repeat what the parent
    // gives: dropping them would change what the styles mark as their own and the bytes of the
    // next save.
    if (!shortLayout)
        mergeRedundant(sheet, formerDefaults);
    invalidateAll(sheet);
    return TRUE;
}

BOOL TxtStyleListFonts(CTextStyleSheet* sheet, BOOL markedFlag, TextStyleFontProc proc, void* c1,
                       void* c2)
{
    std::vector<LONG> chosen;
    for (const auto& entry : sheet->styles)
        if ((entry.second->mark != 0) == (markedFlag != FALSE))
            chosen.push_back(entry.first);
    for (LONG number : chosen) {
        const CTextStyle* cur = sheet->Find(number);
        for (size_t depth = 0;; ++depth) {
            if (!cur || depth > TxtStyleChainLimit(sheet) || cur->parent == cur->number)
                return FALSE;
            if (cur->Has(kStyleTagFont)) {
                const TextAttrSet set = *TxtStyleResolve(sheet, cur->number);
                if (!proc(set.font, set.styleWord, c1, c2))
                    return FALSE;
            }
            if (const BYTE* bullet = cur->Get(kStyleTagBullet)) {
                if ((platform::LeGet32(bullet) & 1) &&
                    !proc(platform::LeGetI32(bullet + kBulletRecFont),
                          platform::LeGet32(bullet + kBulletRecStyleWord), c1, c2))
                    return FALSE;
            }
            if (cur->parent == -1)
                break;
            cur = sheet->Find(cur->parent);
        }
    }
    return TRUE;
}

BOOL TxtStyleRemapFonts(CTextStyleSheet* sheet, void* context, TextFontRemapProc proc)
{
    BYTE record[kTextAttrSetStoredSize];
    // Roots and bullets first, so that children compare with remapped parents.
    for (auto& entry : sheet->styles) {
        CTextStyle& s = *entry.second;
        if (!s.mark)
            continue;
        if (s.parent == -1 && resolvedFontRecord(sheet, s, record)) {
            if (!remapAt(proc, context, record, kFontRecFont, kFontRecStyleWord))
                return FALSE;
            (void)s.Set(kStyleTagFont, record, TxtStyleRecordSize(*TxtStyleGroupOfTag(kStyleTagFont)));
        }
        if (const BYTE* bullet = s.Get(kStyleTagBullet)) {
            if (platform::LeGet32(bullet) & 1) {
                std::memcpy(record, bullet, kStyleBulletRecordSize);
                if (!remapAt(proc, context, record, kBulletRecFont, kBulletRecStyleWord))
                    return FALSE;
                (void)s.Set(kStyleTagBullet, record, kStyleBulletRecordSize);
            }
        }
        TxtStyleInvalidate(sheet, s.number);
    }
    const StyleGroup& fontGroup = *TxtStyleGroupOfTag(kStyleTagFont);
    for (auto& entry : sheet->styles) {
        CTextStyle& s = *entry.second;
        const BYTE* own = s.Get(kStyleTagFont);
        if (!s.mark || s.parent == -1 || !own || !(platform::LeGet32(own) & 1))
            continue;
        if (!resolvedFontRecord(sheet, s, record))
            continue;
        const LONG fontBefore = platform::LeGetI32(record + kFontRecFont);
        const DWORD styleBefore = platform::LeGet32(record + kFontRecStyleWord);
        if (!remapAt(proc, context, record, kFontRecFont, kFontRecStyleWord))
            return FALSE;
        // A font this system has as stored leaves the record as it was loaded.
        if (platform::LeGetI32(record + kFontRecFont) == fontBefore &&
            platform::LeGet32(record + kFontRecStyleWord) == styleBefore)
            continue;
        const TextAttrSet parent = *TxtStyleResolve(sheet, s.parent);
        BYTE parentImage[kTextAttrSetStoredSize];
        TxtAttrSetToBytes(parent, parentImage);
        BYTE mine[kTextAttrSetStoredSize];
        std::memcpy(mine + kTxtStoredFontBlock, record + 4, kTxtStoredOffsets - kTxtStoredFontBlock);
        DWORD flags = 0;
        for (int i = 0; i < fontGroup.fieldCount; ++i) {
            const StyleFlagField& f = fontGroup.fields[i];
            if ((platform::LeGet32(mine + f.offset) ^ platform::LeGet32(parentImage + f.offset)) & f.mask)
                flags |= f.flag;
        }
        if (!flags) {
            s.Remove(kStyleTagFont);
        } else {
            platform::LePut32(record, flags);
            (void)s.Set(kStyleTagFont, record, TxtStyleRecordSize(fontGroup));
        }
        TxtStyleInvalidate(sheet, s.number);
    }
    return TRUE;
}
