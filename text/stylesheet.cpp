#include "text/stylesheet.h"

#include "foundation/res.h"
#include "platform/system/littleendian.h"
#include "text/text_internal.h"

#include <cstring>
#include <new>

namespace {

enum : UINT {
    IDS_TXT_DEFAULT_STYLE_1 = 23702, // names of the kind 1, 2 and 3 defaults follow in order
};

// A new empty style under a fresh number; null when no number or memory is left.
CTextStyle* newStyle(CTextStyleSheet* sheet, LONG parent, LONG kind)
{
    const LONG number = TxtStyleTakeNumber(sheet);
    if (number < 0)
        return nullptr;
    std::unique_ptr<CTextStyle> style(new (std::nothrow) CTextStyle);
    if (!style || !style->Create())
        return nullptr;
    style->number = number;
    style->parent = parent;
    style->kind = kind;
    CTextStyle* result = style.get();
    sheet->styles[number] = std::move(style);
    return result;
}

bool isParentOfAny(const CTextStyleSheet* sheet, LONG number)
{
    for (const auto& entry : sheet->styles)
        if (entry.second->parent == number && entry.first != number)
            return true;
    return false;
}

bool deletable(const CTextStyleSheet* sheet, const CTextStyle& s)
{
    return s.useCount == 0 && !s.protect && !s.isDefault && !isParentOfAny(sheet, s.number);
}

// Stores the marked groups of the request in the style. false at the first failing store.
bool modifyStyle(CTextStyleSheet* sheet, CTextStyle& s, const TextAttrSet& r)
{
    bool ok = true;
    if (r.marks & kTxtMarkFill)
        ok = s.SetFill(TxtCopyFill(r.fill));
    if (ok && (r.marks & kTxtMarkOutline))
        ok = s.SetOutline(TxtCopyOutline(r.outline));
    int count;
    const StyleGroup* groups = TxtStyleGroups(&count);
    BYTE image[kTextAttrSetStoredSize];
    BYTE record[kTextAttrSetStoredSize];
    for (int i = 0; ok && i < count; ++i) {
        const StyleGroup& g = groups[i];
        const DWORD flags = TxtStyleFlagsOfMarks(g, r.marks, r.marks2);
        if (!flags)
            continue;
        TxtAttrSetSliceToBytes(r, g.from, g.to, image);
        platform::LePut32(record, flags);
        std::memcpy(record + 4, image + g.from, g.to - g.from);
        if (g.tag == kStyleTagBullet)
            ok = s.SetBullet(record, TxtCopyFill(r.bulletFill), TxtCopyOutline(r.bulletOutline));
        else
            ok = s.Set(g.tag, record, TxtStyleRecordSize(g));
    }
    TxtStyleInvalidate(sheet, s.number);
    return ok;
}

// The tags among 200 to 265 that a style holds, one bit per tag step of 5.
DWORD tagsOf(const CTextStyle& s)
{
    DWORD bits = 0;
    for (DWORD tag = kStyleTagName; tag <= 265; tag += 5)
        if (s.Has(tag))
            bits |= 1u << ((tag - kStyleTagName) / 5);
    return bits;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Sheet and helpers shared by the sheet's files

CTextStyleSheet::CTextStyleSheet()
    : cache(new (std::nothrow) CacheEntry[kCacheSize])
{
    if (cache)
        for (int i = 0; i < kCacheSize; ++i)
            cache[i].key = -1;
}

CTextStyleSheet::~CTextStyleSheet() = default;

CTextStyle* CTextStyleSheet::Find(LONG number) const
{
    auto it = styles.find(number);
    return it == styles.end() ? nullptr : it->second.get();
}

void TxtStyleInvalidate(CTextStyleSheet* sheet, LONG number)
{
    if (!sheet->cache)
        return;
    for (int i = 0; i < CTextStyleSheet::kCacheSize; ++i)
        if (sheet->cache[i].key == number)
            sheet->cache[i].key = -1;
}

void TxtStyleDelete(CTextStyleSheet* sheet, LONG number)
{
    TxtStyleInvalidate(sheet, number);
    sheet->styles.erase(number);
}

LONG TxtStyleTakeNumber(CTextStyleSheet* sheet)
{
    while (sheet->nextNumber <= static_cast<DWORD>(CTextStyleSheet::kLastNumber)) {
        const LONG n = static_cast<LONG>(sheet->nextNumber++);
        if (!sheet->Find(n))
            return n;
    }
    // Every 16-bit number has been spent once: numbers of deleted styles are taken again.
    for (LONG n = CTextStyleSheet::kFirstNumber; n <= CTextStyleSheet::kLastNumber; ++n)
        if (!sheet->Find(n))
            return n;
    return -1;
}

size_t TxtStyleChainLimit(const CTextStyleSheet* sheet)
{
    return sheet->styles.size();
}

// ---------------------------------------------------------------------------------------------
// Operations

BOOL TxtStyleReset(CTextStyleSheet* sheet)
{
    for (const auto& entry : sheet->styles)
        TxtStyleInvalidate(sheet, entry.first);
    sheet->styles.clear();
    sheet->nextNumber = CTextStyleSheet::kFirstNumber;
    for (LONG& d : sheet->defaultStyle)
        d = -1;
    BOOL named = TRUE;
    for (LONG kind = 1; kind <= 3; ++kind) {
        CTextStyle* s = newStyle(sheet, -1, kind);
        if (!s)
            return FALSE;
        s->isDefault = 1;
        sheet->defaultStyle[kind - 1] = s->number;
        const char* name = ResLoadString(IDS_TXT_DEFAULT_STYLE_1 + static_cast<UINT>(kind) - 1);
        if (!name)
            name = "";
        if (!s->Set(kStyleTagName, name, static_cast<LONG>(std::strlen(name) + 1)))
            named = FALSE;
    }
    return named;
}

BOOL TxtStyleExists(const CTextStyleSheet* sheet, LONG number)
{
    return number != -1 && number != -2 && sheet->Find(number) != nullptr;
}

LONG TxtStyleAddUse(CTextStyleSheet* sheet, LONG number)
{
    CTextStyle* cur = sheet->Find(number);
    if (!cur)
        return -1;
    for (size_t depth = 0; cur && depth < TxtStyleChainLimit(sheet); ++depth) {
        ++cur->useCount;
        cur = cur->parent == -1 ? nullptr : sheet->Find(cur->parent);
    }
    return number;
}

void TxtStyleRelease(CTextStyleSheet* sheet, LONG* number)
{
    CTextStyle* s = sheet->Find(*number);
    *number = -1;
    if (!s)
        return;
    const size_t limit = TxtStyleChainLimit(sheet);
    CTextStyle* cur = s;
    for (size_t depth = 0; cur && depth < limit; ++depth) {
        if (cur->useCount > 0)
            --cur->useCount;
        cur = cur->parent == -1 ? nullptr : sheet->Find(cur->parent);
    }
    cur = s;
    for (size_t depth = 0; cur && depth < limit && deletable(sheet, *cur); ++depth) {
        const LONG parent = cur->parent;
        TxtStyleDelete(sheet, cur->number);
        cur = parent == -1 ? nullptr : sheet->Find(parent);
    }
}

LONG TxtStyleModify(CTextStyleSheet* sheet, LONG number, const TextAttrSet& request)
{
    CTextStyle* s = sheet->Find(number);
    if (!s)
        return -1;
    return modifyStyle(sheet, *s, request) ? number : -1;
}

LONG TxtStyleDerive(CTextStyleSheet* sheet, LONG number, const TextAttrSet& request)
{
    CTextStyle* p = sheet->Find(number);
    if (!p)
        return -1;
    const LONG kind = p->kind;
    CTextStyle* c = newStyle(sheet, number, kind);
    if (!c)
        return -1;
    const LONG child = c->number;
    if (modifyStyle(sheet, *c, request)) {
        const TextAttrSet wanted = *TxtStyleResolve(sheet, child);
        for (const auto& entry : sheet->styles) {
            const CTextStyle& other = *entry.second;
            if (other.number == child || other.kind != kind)
                continue;
            if (TxtStyleSetsEqual(wanted, *TxtStyleResolve(sheet, other.number))) {
                const LONG found = other.number;
                TxtStyleDelete(sheet, child);
                return TxtStyleAddUse(sheet, found);
            }
        }
    }
    // No equal style: a plain base is replaced by a sibling, any other gets a child.
    LONG parent = number;
    if (!p->protect && !p->isDefault && tagsOf(*p) == tagsOf(*c)) {
        const TextAttrSet base = *TxtStyleResolve(sheet, number);
        if (TxtStyleMarksEqual(base, *TxtStyleResolve(sheet, child)))
            parent = p->parent;
    }
    TxtStyleDelete(sheet, child);
    if (parent == -1)
        return -1;
    CTextStyle* d = newStyle(sheet, parent, kind);
    if (!d)
        return -1;
    LONG result = d->number;
    if (!modifyStyle(sheet, *d, request)) {
        TxtStyleRelease(sheet, &result);
        return -1;
    }
    return TxtStyleAddUse(sheet, result);
}

LONG TxtStyleSetFill(CTextStyleSheet* sheet, LONG number, const WFillHandle* fill)
{
    if (CTextStyle* s = sheet->Find(number)) {
        (void)s->SetFill(TxtCopyFill(fill));
        TxtStyleInvalidate(sheet, number);
    }
    return number;
}

LONG TxtStyleSetOutline(CTextStyleSheet* sheet, LONG number, const WOutlineHandle* outline)
{
    if (CTextStyle* s = sheet->Find(number)) {
        (void)s->SetOutline(TxtCopyOutline(outline));
        TxtStyleInvalidate(sheet, number);
    }
    return number;
}

WFillHandle* TxtStyleGetFill(const CTextStyleSheet* sheet, LONG number)
{
    const CTextStyle* s = sheet->Find(number);
    const CTextStyle* owner = s ? TxtStyleNearestWithTag(*sheet, *s, kStyleTagFill) : nullptr;
    return owner ? owner->Fill() : nullptr;
}

WOutlineHandle* TxtStyleGetOutline(const CTextStyleSheet* sheet, LONG number)
{
    const CTextStyle* s = sheet->Find(number);
    const CTextStyle* owner = s ? TxtStyleNearestWithTag(*sheet, *s, kStyleTagOutline) : nullptr;
    return owner ? owner->Outline() : nullptr;
}

LONG TxtStyleGetDefault(const CTextStyleSheet* sheet, LONG kind)
{
    return kind >= 1 && kind <= 3 ? sheet->defaultStyle[kind - 1] : -1;
}

void TxtStyleSetDefault(CTextStyleSheet* sheet, LONG kind, LONG number)
{
    if (kind >= 1 && kind <= 3)
        sheet->defaultStyle[kind - 1] = number;
}

BOOL TxtStyleOfferDefault(CTextStyleSheet* sheet, LONG number)
{
    const CTextStyle* s = sheet->Find(number);
    if (!s || !s->isDefault || s->kind < 1 || s->kind > 3)
        return FALSE;
    sheet->defaultStyle[s->kind - 1] = number;
    return TRUE;
}

LONG TxtStyleFirst(CTextStyleSheet* sheet)
{
    sheet->enumPos = sheet->styles.empty() ? -1 : sheet->styles.begin()->first;
    return sheet->enumPos;
}

LONG TxtStyleNext(CTextStyleSheet* sheet)
{
    if (sheet->enumPos == -1)
        return -1;
    auto it = sheet->styles.upper_bound(sheet->enumPos);
    sheet->enumPos = it == sheet->styles.end() ? -1 : it->first;
    return sheet->enumPos;
}

void TxtStyleMarkAll(CTextStyleSheet* sheet, LONG value)
{
    for (auto& entry : sheet->styles)
        entry.second->mark = value;
}

void TxtStyleMarkChain(CTextStyleSheet* sheet, LONG number)
{
    CTextStyle* cur = sheet->Find(number);
    for (size_t depth = 0; cur && !cur->mark && depth < TxtStyleChainLimit(sheet); ++depth) {
        cur->mark = 1;
        cur = cur->parent == -1 ? nullptr : sheet->Find(cur->parent);
    }
}

LONG TxtStyleCountMarked(const CTextStyleSheet* sheet)
{
    LONG count = 0;
    for (const auto& entry : sheet->styles)
        if (entry.second->mark)
            ++count;
    return count;
}

LONG TxtStyleMapLoaded(CTextStyleSheet* sheet, LONG oldNumber)
{
    auto it = sheet->loadMap.find(oldNumber);
    if (it == sheet->loadMap.end())
        return oldNumber;
    return TxtStyleAddUse(sheet, it->second);
}
