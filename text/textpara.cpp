#include "text/textpara.h"

#include "text/stylesheet.h"
#include "text/text_internal.h"
#include "text/textparacontext.h"

#include <new>
#include <vector>

CTextPara::CTextPara(CTextParaContext* context, TextStorySettings* settings)
    : m_settings(settings)
    , m_context(context)
{
}

CTextPara::CTextPara(CTextParaContext* context, TextStorySettings* settings, const char* text,
                     LONG style)
    : CTextPara(context, settings)
{
    m_style = style;
    addStyleUse();
    if (!m_cells.Allocate(0))
        return;
    BOOL complete = TRUE;
    for (const char* p = text; complete && p && *p; ++p)
        complete = InsertCell(length(), static_cast<BYTE>(*p), kCellKindChar);
    if (!complete)
        return;
    m_paraFlags |= kParaValid;
    // A style with a bullet starts the paragraph with its bullet cell.
    (void)UpdateBullet();
}

CTextPara::CTextPara(const CTextPara& source, BOOL keepPathMode)
    : CTextPara(source.m_context, source.m_settings)
{
    m_style = source.m_style;
    addStyleUse();
    if (!copyFrom(source, keepPathMode))
        return;
    m_paraFlags = (source.m_paraFlags & kParaMeasured) | kParaValid;
    if (keepPathMode)
        m_pathOrientation = source.m_pathOrientation;
}

CTextPara::~CTextPara()
{
    releaseStyle();
}

// Copies the cells, the records and, when asked and present, the placements. Nothing changes
// when any of them cannot be allocated.
BOOL CTextPara::copyFrom(const CTextPara& source, BOOL withPlacements)
{
    TextGapBuffer<TextCell> cells;
    if (!cells.CopyFrom(source.m_cells))
        return FALSE;
    std::unique_ptr<TextGapBuffer<TextPlacement>> placements;
    if (withPlacements && source.m_placements) {
        placements.reset(new (std::nothrow) TextGapBuffer<TextPlacement>);
        if (!placements || !placements->CopyFrom(*source.m_placements))
            return FALSE;
    }
    try {
        m_records = source.m_records;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    m_cells.Swap(cells);
    m_placements = std::move(placements);
    return TRUE;
}

CTextPara& CTextPara::operator=(const CTextPara& source)
{
    if (this == &source)
        return *this;
    if (!copyFrom(source, TRUE)) {
        m_paraFlags &= ~kParaValid;
        return *this;
    }
    // The new style's use is taken before the old one goes, in case they are the same.
    const LONG oldStyle = m_style;
    const bool ownedOld = m_ownsStyleUse;
    m_style = source.m_style;
    addStyleUse();
    const LONG newStyle = m_style;
    const bool ownsNew = m_ownsStyleUse;
    m_style = oldStyle;
    m_ownsStyleUse = ownedOld;
    releaseStyle();
    m_style = newStyle;
    m_ownsStyleUse = ownsNew;
    m_paraFlags = (m_paraFlags & ~0x0Fu) | (source.m_paraFlags & 0x0Fu) | kParaValid;
    m_pathOrientation = source.m_pathOrientation;
    m_pickShiftX = source.m_pickShiftX;
    m_pickShiftY = source.m_pickShiftY;
    m_settings = source.m_settings;
    return *this;
}

void CTextPara::MoveGap(LONG offset)
{
    m_cells.MoveGap(offset);
    if (m_placements)
        m_placements->MoveGap(offset);
}

BOOL CTextPara::InsertCell(LONG offset, WORD code, LONG kind)
{
    if (offset < 0 || offset > length() || length() >= kMaxLength)
        return FALSE;
    TextCell* cell = m_cells.Insert(offset);
    if (!cell)
        return FALSE;
    if (m_placements) {
        TextPlacement* entry = m_placements->Insert(offset);
        if (!entry) {
            m_cells.Remove(offset);
            return FALSE;
        }
        if (const TextPlacement* before = m_placements->At(offset - 1))
            *entry = *before;
    }
    cell->code = code == 0 ? WORD{32} : code;
    TxtSetCellKind(*cell, kind);

    LONG record = 0;
    const TextCell* before = CellAt(offset - 1);
    const TextCell* after = CellAt(offset + 1);
    if (before && TxtCellKind(*before) != kCellKindBullet) {
        record = TxtCellRecord(*before);
        TxtSetCellKerning(*cell, TxtCellKerning(*before));
    } else if (after) {
        record = TxtCellRecord(*after);
    }
    cell->cellFlags |= static_cast<DWORD>(record) << kCellRecordShift;
    m_records.RetainCharRecord(record);
    return TRUE;
}

BOOL CTextPara::CreatePlacements()
{
    if (m_placements)
        return TRUE;
    std::unique_ptr<TextGapBuffer<TextPlacement>> table(new (std::nothrow)
                                                            TextGapBuffer<TextPlacement>);
    if (!table || !table->Allocate(length()))
        return FALSE;
    m_placements = std::move(table);
    for (LONG i = 0; i < m_records.attrRecordCount(); ++i)
        m_records.Record(i).flags &= ~(kCharRotation | kCharHorzOffset | kCharVertOffset);
    return TRUE;
}

void CTextPara::RemoveCell(LONG offset)
{
    const TextCell* cell = CellAt(offset);
    if (!cell)
        return;
    m_records.ReleaseCharRecord(TxtCellRecord(*cell));
    m_cells.Remove(offset);
    if (m_placements)
        m_placements->Remove(offset);
}

BOOL CTextPara::AppendChar(WORD code, BOOL useRecord0, const TextAttrSet* attrs, BOOL bulletKind)
{
    if (code < 32 && code != 9 && code != 13)
        return TRUE;
    if (code == 13 && length() == 0)
        return TRUE;
    const LONG offset = length();
    if (!InsertCell(offset, code, bulletKind ? kCellKindBullet : kCellKindChar))
        return FALSE;
    if (!useRecord0 && !attrs)
        return TRUE;
    if (!SetCellAttrsFromSet(offset, useRecord0, attrs, TRUE)) {
        RemoveCell(offset);
        return FALSE;
    }
    return TRUE;
}

LONG CTextPara::InsertChar(LONG offset, WORD code, LONG kind, const TextAttrSet* attrs,
                           BOOL measure)
{
    if (kind == kCellKindBullet && (offset != 0 || length() != 0))
        return -1;
    if (offset == 0 && length() > 0 && TxtCellKind(*CellAt(0)) == kCellKindBullet)
        offset = 1;
    if (!InsertCell(offset, code, kind))
        return -1;

    BOOL applied = FALSE;
    TextAttrSet request{};
    const CTextEnv* environment = env();
    if (attrs) {
        request = *attrs;
        applied = TRUE;
    } else if (environment && (environment->flags & kTxtEnvJapanese) && m_settings &&
               (m_settings->layout.blockFlags & kTxtLayoutFonts)) {
        // A Japanese system types each class of character in its own typeface.
        const LONG* fonts = m_settings->layout.fonts;
        request.marks = kTxtMarkFont;
        request.font = code >= 128 ? fonts[1] : (code >= '0' && code <= '9') ? fonts[2] : fonts[0];
        applied = TRUE;
    }
    if (applied) {
        TextAttrSet paraSet{};
        if (!ResolveStyle(paraSet) || !ApplyCharAttrsToCell(offset, request, paraSet, FALSE)) {
            RemoveCell(offset);
            return -1;
        }
    }

    if (!(m_paraFlags & kParaMeasured) || !measure || applied) {
        m_paraFlags &= ~kParaMeasured;
    } else if (!remeasure(offset - 1, offset)) {
        RemoveCell(offset);
        return -1;
    }
    return offset + 1;
}

void CTextPara::DeleteRange(LONG from, LONG to)
{
    const LONG first = from > 0 ? from : 0;
    const LONG last = to - 1 < length() - 1 ? to - 1 : length() - 1;
    for (LONG i = 0; i < length(); ++i) {
        TextCell* cell = CellAt(i);
        if (i >= first && i <= last)
            cell->cellFlags |= kCellRangeMark;
        else
            cell->cellFlags &= ~kCellRangeMark;
    }
    DeleteMarked(FALSE);
    if (m_paraFlags & kParaMeasured)
        (void)remeasure(from < 2 ? 0 : from - 1, from);
    else
        (void)remeasure(0, length() - 1);
}

void CTextPara::DeleteMarked(BOOL remeasureAll)
{
    // From the end, so that the offsets still to be visited do not move.
    for (LONG i = length() - 1; i >= 0; --i) {
        if (CellAt(i)->cellFlags & kCellRangeMark)
            RemoveCell(i);
    }
    if (remeasureAll)
        (void)remeasure(0, length() - 1);
}

LONG CTextPara::GetPlainText(WORD* buffer) const
{
    LONG count = 0;
    for (LONG i = 0; i < length(); ++i) {
        const TextCell* cell = CellAt(i);
        if (TxtCellKind(*cell) == kCellKindChar)
            buffer[count++] = cell->code;
    }
    return count;
}

std::unique_ptr<CTextPara> CTextPara::Split(LONG offset)
{
    if (offset >= 0 && offset < length()) {
        std::unique_ptr<CTextPara> tail(new (std::nothrow) CTextPara(*this, FALSE));
        if (!tail || !tail->valid())
            return nullptr;
        DeleteRange(offset, length());
        tidy(FALSE);
        tail->DeleteRange(0, offset);
        tail->tidy(FALSE);
        // Each half starts with the bullet its style gives it (the tail lost the leading one).
        (void)UpdateBullet();
        (void)tail->UpdateBullet();
        return tail;
    }

    std::unique_ptr<CTextPara> next(new (std::nothrow) CTextPara(m_context, m_settings, nullptr,
                                                                 m_style));
    if (!next || !next->valid())
        return nullptr;
    if (length() == 0 || (length() == 1 && TxtCellKind(*CellAt(0)) == kCellKindBullet))
        return next;
    // The new paragraph continues in the look of the last character.
    TextAttrSet look{};
    FullAttrsAt(length() - 1, look);
    next->deriveStyle(look);
    return next;
}

BOOL CTextPara::Join(const CTextPara& following)
{
    if (&following == this)
        return FALSE;
    if (length() == 0) {
        *this = following;
        return valid();
    }
    const LONG skip =
        following.length() > 0 && TxtCellKind(*following.CellAt(0)) == kCellKindBullet ? 1 : 0;
    if (length() + following.length() - skip > kMaxLength)
        return FALSE;

    // The record each of following's records became here. Under the same style plain cells
    // stay plain; under another style every record becomes that of the characters' whole look
    // against this paragraph's style, so that the joined characters keep their look.
    const CharRecordTable& theirs = following.m_records;
    std::vector<LONG> mapped(static_cast<size_t>(theirs.attrRecordCount()), -1);
    TextAttrSet ours{};
    const bool restyle = following.m_style != m_style && ResolveStyle(ours);
    if (!restyle)
        mapped[0] = 0;
    BOOL complete = TRUE;
    for (LONG i = skip; i < following.length(); ++i) {
        const TextCell& source = *following.CellAt(i);
        const LONG offset = length();
        if (!InsertCell(offset, source.code, TxtCellKind(source))) {
            complete = FALSE;
            break;
        }
        TextCell& cell = *CellAt(offset);
        cell.width = source.width;
        TxtSetCellKerning(cell, TxtCellKerning(source));
        LONG theirIndex = TxtCellRecord(source);
        if (theirIndex >= theirs.attrRecordCount())
            theirIndex = 0;
        LONG& index = mapped[static_cast<size_t>(theirIndex)];
        if (index < 0 && restyle) {
            TextAttrSet look{};
            following.FullAttrsAt(i, look);
            look.marks &= kTxtMarksCharacter;
            look.marks2 = 0;
            CharAttrRecord record{};
            CharRecordTable::CharRecordFromSet(record, look, TRUE);
            index = m_records.FindOrAddCharRecord(record, ours, *this);
        } else if (index < 0) {
            CharAttrRecord copy = theirs.Record(theirIndex);
            copy.fill = (copy.flags & kCharFill) ? TxtCopyFill(copy.fill) : nullptr;
            copy.outline = (copy.flags & kCharOutline) ? TxtCopyOutline(copy.outline) : nullptr;
            copy.useCount = 0;
            index = m_records.StoreCharRecord(copy);
            if (index < 0) {
                TxtFreeFill(copy.fill);
                TxtFreeOutline(copy.outline);
            }
        }
        if (index < 0) {
            SetCellCharRecord(offset, 0);
            complete = FALSE;
            break;
        }
        SetCellCharRecord(offset, index);
    }
    tidy(FALSE);
    const BOOL measured = remeasure(0, length() - 1);
    return complete && measured;
}
