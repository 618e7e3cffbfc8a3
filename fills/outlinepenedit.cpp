// The editors of an outline handle: the pen dialog and the colour dialog on a copy of the
// handle's outline.
#include "colourui/colourui.h"
#include "fills/outlinehandle.h"
#include "fills/pendialog.h"
#include "foundation/res.h"

#include <string>

namespace {

// The outline's current record, or a none outline without attribute.
OutlineRecord workingCopy(const OutlineRecord* current)
{
    OutlineRecord record;
    if (current)
        record = *current;
    else
        OutlineRecordInitDefault(&record, FALSE);
    return record;
}

} // namespace

int WOutlineHandle::EditPen(HWND hParent)
{
    OutlineRecord record = workingCopy(GetRecord());
    if (!PenDialogRun(hParent, FillGetAttrContext(), &record))
        return 0;
    // Arrowheads picked in the dialog are the library's own blocks, which the library may free;
    // the bound outline holds interned copies instead.
    return BindChanged(new WRefCountOutline(&record, TRUE));
}

int WOutlineHandle::EditColor(HWND hParent)
{
    ClrColorDialogProc dialog = ClrGetColorDialogProc();
    if (!dialog)
        return 0;
    OutlineRecord record = workingCopy(GetRecord());
    std::string title = ResLoadString(IDS_PEN_CAPTION);
    if (!dialog(FillGetColorContext(), hParent, title.c_str(), &record.color,
                reinterpret_cast<BYTE*>(&record.psOptions), 0))
        return 0;
    // A coloured outline is drawn: only the plain none word becomes solid, so that options kept
    // beside a none kind stay as they were.
    if (record.flags == OutlineKindNone)
        record.flags = OutlineKindSolid;
    return BindChanged(new WRefCountOutline(&record, FALSE));
}
