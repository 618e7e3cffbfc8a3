// Batches of stories: the fonts and styles that the stories of one document share are stored
// once after them, and on reading every story is renumbered to this system's fonts and to the
// numbers the style sheet gave the styles it loaded.
#include "text/textstory.h"

#include "fonts/fontmanager.h"
#include "fonts/fontmapper.h"
#include "platform/system/littleendian.h"
#include "text/stylesheet.h"
#include "text/textenvironment.h"
#include "text/textstreamio.h"

#include <cstring>
#include <new>

namespace {

// A stored font list larger than this is refused as damaged.
constexpr LONG kMaxFontListBytes = 1 << 22;

BOOL OwnsSheet(const CTextEnv* env)
{
    return (env->flags & kTxtEnvOwnSheet) && env->styleSheet;
}

// Adds an entry for (font, style word) unless the list has one; c1 is the environment.
BOOL AddFont(LONG font, DWORD styleWord, void* c1, void*)
{
    const auto* env = static_cast<const CTextEnv*>(c1);
    const int count = LMGetCount(env->fontList);
    if (count < 0)
        return FALSE;
    TextFontListEntry entry{};
    for (int i = 0; i < count; ++i)
        if (LMGetAt(env->fontList, i, &entry, sizeof entry) == sizeof entry &&
            entry.font == font && entry.styleWord == styleWord)
            return TRUE;
    entry = TextFontListEntry{};
    entry.font = font;
    entry.styleWord = styleWord;
    FMFontInfo info{};
    if (FMFillFontInfo(font, &info))
        std::memcpy(entry.faceName, info.faceName, sizeof info.faceName);
    entry.faceName[sizeof entry.faceName - 1] = 0;
    // The PANOSE number lets a reader without this face map it to the nearest one it has.
    FMLookupFontMapping(font, styleWord, entry.mapping);
    return LMAppend(env->fontList, &entry, sizeof entry) > 0;
}

// The stored list's entries, checked against the list manager's block layout; FALSE when the
// block is damaged.
BOOL ParseFontList(const std::vector<uint8_t>& block, std::vector<TextFontListEntry>& entries)
{
    const size_t size = block.size();
    if (size < 12 || platform::LeGet32(block.data()) != size)
        return FALSE;
    const DWORD count = platform::LeGet32(block.data() + 4);
    const DWORD table = platform::LeGet32(block.data() + 8);
    if (table < 12 || count > size / sizeof(TextFontListEntry) ||
        table + 4ull * (count + 1ull) > size)
        return FALSE;
    for (DWORD i = 0; i < count; ++i) {
        const DWORD from = platform::LeGet32(block.data() + table + 4 * i);
        const DWORD to = platform::LeGet32(block.data() + table + 4 * (i + 1));
        if (from > size || to > size || to < from || to - from != sizeof(TextFontListEntry))
            return FALSE;
        TextFontListEntry entry;
        std::memcpy(&entry, block.data() + from, sizeof entry);
        entry.faceName[sizeof entry.faceName - 1] = 0;
        entries.push_back(entry);
    }
    return TRUE;
}

// One font of the stream and the font of this system that takes its place.
struct FontRemap {
    LONG oldFont;
    DWORD oldStyle;
    LONG newFont;
    DWORD newStyle;
};

// The mapping data of a stored entry, or null when it carries no PANOSE number: zeros (lists
// written before the data was filled, which the mapper would take as matching any face) or the
// unknown number; the mapper then looks the name up itself.
const uint8_t* MappingOf(const TextFontListEntry& entry)
{
    static const uint8_t zeros[sizeof entry.mapping] = {};
    if (std::memcmp(entry.mapping, zeros, sizeof zeros) == 0 ||
        std::memcmp(entry.mapping, kFMapUnknownPanose.digits, sizeof entry.mapping) == 0)
        return nullptr;
    return entry.mapping;
}

// The font of this system for each entry, through one request list of the font manager: the
// face of that name when it is installed, else the font mapper's substitute (by the user's
// rules and the stored PANOSE number), else the default font. The mapper shows its dialog over
// the window the host names when the mapping table says to ask; a host that names none has the
// fonts mapped silently. FALSE when the requests cannot be resolved or the user cancelled the
// dialog.
BOOL BuildRemap(const CTextEnv* env, const std::vector<TextFontListEntry>& entries, std::vector<FontRemap>& remap)
{
    FMFontRequestList* list = FMNewFontRequestList();
    if (!list)
        return FALSE;
    std::vector<int> requests;
    BOOL ok = TRUE;
    for (const TextFontListEntry& entry : entries) {
        const uint32_t style = entry.styleWord;
        const int index = FMAddFontRequest(list, entry.faceName, &style, MappingOf(entry));
        ok = ok && index >= 0;
        requests.push_back(index);
    }
    const HWND owner = TxtHostMappingOwner(env);
    ok = ok && FMResolveFontRequests(list, owner ? 0 : 1, owner) == 0;
    for (size_t i = 0; ok && i < entries.size(); ++i) {
        FontNumber font = -1;
        uint32_t style = 0;
        (void)FMGetResolvedFont(list, requests[i], &font, &style);
        ok = font >= 0;
        if (ok)
            remap.push_back({entries[i].font, entries[i].styleWord, font, style});
    }
    FMFreeFontRequestList(list);
    return ok;
}

// What the renumbering of a read batch hands its callbacks.
struct BatchMapping {
    CTextStyleSheet* sheet;
    std::vector<FontRemap> remap;
};

BOOL RemapFont(void* context, LONG* font, DWORD* styleWord)
{
    for (const FontRemap& r : static_cast<const BatchMapping*>(context)->remap)
        if (r.oldFont == *font && r.oldStyle == *styleWord) {
            *font = r.newFont;
            *styleWord = r.newStyle;
            break;
        }
    return TRUE;
}

BOOL MapStyle(void* context, LONG* style)
{
    *style = TxtStyleMapLoaded(static_cast<BatchMapping*>(context)->sheet, *style);
    return TRUE;
}

// Reads the stored font list into entries; FALSE when it is missing or damaged.
BOOL ReadFontList(TextStreamIo& io, std::vector<TextFontListEntry>& entries)
{
    LONG size = 0;
    if (!io.Get32(&size) || size <= 0 || size > kMaxFontListBytes)
        return FALSE;
    std::vector<uint8_t> block;
    try {
        block.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return io.Bytes(block.data(), size) && ParseFontList(block, entries);
}

} // namespace

BOOL CTextStory::AddToReadBatch()
{
    if (!m_env || !OwnsSheet(m_env) || !m_env->batchList)
        return TRUE;
    try {
        m_env->batchList->push_back(this);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    m_inReadBatch = true;
    return TRUE;
}

void CTextStory::LeaveReadBatch()
{
    if (!m_inReadBatch)
        return;
    m_inReadBatch = false;
    if (!m_env || !m_env->batchList)
        return;
    auto& list = *m_env->batchList;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == this)
            list.erase(list.begin() + static_cast<long>(i--));
}

BOOL CTextStory::ListFontsForBatch()
{
    if (!m_env || !OwnsSheet(m_env))
        return TRUE;
    for (auto& para : m_paragraphs)
        TxtStyleMarkChain(m_env->styleSheet, para->style());
    if (!m_env->fontList)
        return TRUE;
    for (auto& para : m_paragraphs)
        if (!para->ListFonts(AddFont, m_env, nullptr, m_env))
            return FALSE;
    return TRUE;
}

BOOL TxtBeginWriteBatch(CTextEnv* env, void*, TextStreamProc, DWORD* count)
{
    if (count)
        *count = 0;
    if (!env)
        return FALSE;
    env->batchValid = TRUE;
    if (!OwnsSheet(env))
        return TRUE;
    env->batchList.reset();
    TxtStyleMarkAll(env->styleSheet, 0);
    env->styleSheet->writeMap.clear();
    LMDestroyList(env->fontList);
    env->fontList = LMCreateList();
    env->batchValid = env->fontList != 0;
    env->styleSheet->writeMapping = env->batchValid != FALSE;
    return env->batchValid;
}

LONG TxtEndWriteBatch(CTextEnv* env, void* stream, TextStreamProc write, DWORD* count)
{
    if (!env || !env->batchValid || !OwnsSheet(env) || !env->fontList)
        return 0;
    DWORD bytes = 0;
    TextStreamIo io(stream, write, &bytes);
    const BOOL listed = TxtStyleListFonts(env->styleSheet, TRUE, AddFont, env, nullptr);
    bool written = false;
    if (void* block = MemLock(env->fontList, 0)) {
        const LONG size = static_cast<LONG>(LMBlockSize(block));
        written = io.Put32(size) && io.Bytes(block, size);
        MemUnlock(env->fontList);
    }
    if (listed || written) {
        DWORD sheetBytes = 0;
        TxtStyleWrite(env->styleSheet, stream, write, &sheetBytes, FALSE);
        bytes += sheetBytes;
    }
    TxtCancelWriteBatch(env);
    if (count)
        *count += bytes;
    return 0;
}

void TxtCancelWriteBatch(CTextEnv* env)
{
    if (!env)
        return;
    LMDestroyList(env->fontList);
    env->fontList = 0;
    env->batchValid = FALSE;
    if (env->styleSheet) {
        env->styleSheet->writeMapping = false;
        env->styleSheet->writeMap.clear();
    }
}

void TxtBeginReadBatch(CTextEnv* env, void*, TextStreamProc, DWORD* count)
{
    if (count)
        *count = 0;
    if (!env)
        return;
    env->batchValid = TRUE;
    if (!OwnsSheet(env))
        return;
    env->batchList.reset(new (std::nothrow) std::vector<CTextStory*>);
    env->batchValid = env->batchList != nullptr;
}

BOOL TxtEndReadBatch(CTextEnv* env, void* stream, TextStreamProc read, DWORD* count)
{
    if (count)
        *count = 0;
    if (!env || !env->batchValid)
        return 0;
    env->batchValid = FALSE;
    if (!OwnsSheet(env))
        return 1;
    DWORD bytes = 0;
    TextStreamIo io(stream, read, &bytes);
    std::vector<TextFontListEntry> entries;
    BatchMapping mapping{env->styleSheet, {}};
    DWORD sheetBytes = 0;
    BOOL ok = FALSE;
    try {
        ok = ReadFontList(io, entries) && BuildRemap(env, entries, mapping.remap) &&
             TxtStyleRead(env->styleSheet, stream, read, &sheetBytes, FALSE);
    } catch (const std::bad_alloc&) {
        ok = FALSE;
    }
    if (ok && env->batchList) {
        for (CTextStory* story : *env->batchList) {
            for (LONG i = 0; ok && i < story->ParagraphCount(); ++i)
                ok = story->Paragraph(i)->MapResources(&mapping, RemapFont, nullptr, nullptr,
                                                       MapStyle);
            // Lines broken while the story was read used the stream's numbers.
            story->InvalidateLayout();
        }
        ok = ok && TxtStyleRemapFonts(env->styleSheet, &mapping, RemapFont);
    }
    env->batchList.reset();
    if (count)
        *count = bytes + sheetBytes;
    return ok ? 1 : 0;
}

void TxtCancelReadBatch(CTextEnv* env)
{
    if (!env)
        return;
    env->batchValid = FALSE;
    env->batchList.reset();
}
