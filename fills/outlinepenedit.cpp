// The pen editor of an outline handle: the pen dialog on a copy of the handle's outline.
#include "fills/outlinehandle.h"
#include "fills/pendialog.h"

int WOutlineHandle::EditPen(HWND hParent)
{
    OutlineRecord record;
    if (m_pAttribute)
        record = m_pAttribute->m_record;
    else
        OutlineRecordInitDefault(&record, FALSE);
    if (!PenDialogRun(hParent, FillGetAttrContext(), &record))
        return 0;
    // Arrowheads picked in the dialog are the library's own blocks, which the library may free;
    // the bound outline holds interned copies instead.
    return BindChanged(new WRefCountOutline(&record, TRUE));
}
