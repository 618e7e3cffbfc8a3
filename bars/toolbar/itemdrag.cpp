// Item drag and drop of WOrvexToolBar: while customising (or with Alt held) an item is dragged
// within its bar to reorder it or to add or remove a separator beside it, onto another bar to
// move it there (Ctrl copies), or off every bar to remove it. A source-only bar is only copied
// from.
#include "bars/toolbar/barframe.h"
#include "bars/toolbar/orvextoolbar.h"
#include "bars/toolbar/toolbaritem.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/memfile.h"
#include "platform/window/window.h"

#include <cstdlib>

namespace {

// Travel beyond which a drop on the item's own place adds or removes a separator.
constexpr int kNudgeTravel = 8;
// The margins of a bar's inset client area, for the separator marker.
constexpr int kMarkerInsetX = 8;
constexpr int kMarkerInsetY = 6;

// A marker is a dotted frame and another one pixel inside it, drawn by exclusive-or.
void drawMarker(HDC hdc, const CRect& rect)
{
    if (hdc == nullptr || rect.IsRectEmpty())
        return;
    ::DrawFocusRect(hdc, &rect);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    if (!inner.IsRectEmpty())
        ::DrawFocusRect(hdc, &inner);
}

} // namespace

void WOrvexToolBar::StartItemDrag(int x, int y)
{
    BarDispatchPendingPaints();
    CPoint client(x, y);
    ScreenToClient(&client);
    WToolBarItem* item = ItemAt(client);
    if (item == nullptr || item->IsSeparator())
        return;
    m_itemDragging = 1;
    m_copyMode = m_sourceOnly || (::GetAsyncKeyState(VK_CONTROL) & 0x8000) ? 1 : 0;
    m_dragPrevCursor = SetItemDragCursor(x, y);
    m_dragStart = CPoint(x, y);
    m_dragItem = item;
    m_markerAfter.SetRectEmpty();
    m_markerBefore.SetRectEmpty();
    m_dragSide = BAR_STATE_FLOATING;
    item->GetRect(m_floatDragRect);
    ClientToScreen(&m_floatDragRect);
    m_dragPoint = CPoint(x, y);
    m_dragDC.Begin();
    ItemDragMove(x, y);
    ItemDragLoop();
}

HCURSOR WOrvexToolBar::SetItemDragCursor(int x, int y)
{
    if (!m_itemDragging)
        return nullptr;
    const BarModuleState& m = BarModule();
    WOrvexToolBar* over = BarAt(x, y);
    HCURSOR cursor;
    if (over != nullptr && over != this && over->m_sourceOnly)
        cursor = m.noDropCursor;
    else
        cursor = m_sourceOnly || m_copyMode ? m.copyCursor : m.moveCursor;
    return ::SetCursor(cursor);
}

BOOL WOrvexToolBar::ItemDragLoop()
{
    BarDragLoopHandlers handlers;
    handlers.move = [this](CPoint point) { ItemDragMove(point.x, point.y); };
    handlers.finish = [this](CPoint point) { DropItem(point.x, point.y); };
    handlers.cancel = [this] { EndItemDrag(); };
    // Ctrl copies while it is held; other keys are swallowed.
    handlers.key = [this](UINT message, WPARAM vk) {
        if (vk != VK_CONTROL || (message != WM_KEYDOWN && message != WM_KEYUP))
            return;
        m_copyMode = message == WM_KEYDOWN || m_sourceOnly ? 1 : 0;
        CPoint cursor;
        ::GetCursorPos(&cursor);
        SetItemDragCursor(cursor.x, cursor.y);
    };
    return BarRunDragLoop(m_hWnd, handlers);
}

void WOrvexToolBar::FindInsertionNeighbours(CPoint point, WToolBarItem*& before, WToolBarItem*& after) const
{
    BOOL aboveRow = FALSE;
    after = FindInsertionItem(point, aboveRow);
    if (after == nullptr) {
        before = m_items.empty() ? nullptr : m_items.back();
        return;
    }
    const int index = ItemIndex(after);
    before = index > 0 ? m_items[static_cast<size_t>(index - 1)] : nullptr;
}

void WOrvexToolBar::SeparatorMarker(WToolBarItem* separator, CRect& rect) const
{
    CRect inset;
    GetClientRect(&inset);
    inset.DeflateRect(kMarkerInsetX, kMarkerInsetY);
    separator->GetRect(rect);
    if (GetCellSize().cx >= inset.Width()) {
        rect.SetRect(inset.left, rect.bottom, inset.right, rect.bottom + 4);
        return;
    }
    const int index = ItemIndex(separator);
    WToolBarItem* prev = GetItem(index - 1);
    WToolBarItem* next = GetItem(index + 1);
    if (prev != nullptr && next != nullptr) {
        CRect rcPrev, rcNext;
        prev->GetRect(rcPrev);
        next->GetRect(rcNext);
        if (rcPrev.bottom < rcNext.top)
            rect.right = inset.right + 3;
    }
}

void WOrvexToolBar::ItemDragMove(int x, int y)
{
    SetItemDragCursor(x, y);
    m_floatDragRect.OffsetRect(x - m_dragPoint.x, y - m_dragPoint.y);
    m_dragPoint = CPoint(x, y);
    CRect outline = m_floatDragRect;
    outline.DeflateRect(1, 1);
    m_dragDC.DrawOutline(outline, BarFrameOutlineSize(), TRUE);

    WOrvexToolBar* target = BarNear(x, y, m_floatDragRect);
    HDC hdc = m_dragDC.Get();
    if (target == nullptr) {
        drawMarker(hdc, m_markerAfter);
        drawMarker(hdc, m_markerBefore);
        m_markerAfter.SetRectEmpty();
        m_markerBefore.SetRectEmpty();
        return;
    }
    if (target->m_sourceOnly)
        return;
    CPoint client(x, y);
    target->ScreenToClient(&client);
    WToolBarItem* before = nullptr;
    WToolBarItem* after = nullptr;
    target->FindInsertionNeighbours(client, before, after);
    auto markerOf = [target](WToolBarItem* item) {
        CRect rect(0, 0, 0, 0);
        if (item == nullptr)
            return rect;
        if (item->IsSeparator())
            target->SeparatorMarker(item, rect);
        else
            item->GetRect(rect);
        target->ClientToScreen(&rect);
        return rect;
    };
    const CRect newAfter = markerOf(after);
    const CRect newBefore = markerOf(before);
    if (newAfter != m_markerAfter) {
        drawMarker(hdc, m_markerAfter);
        drawMarker(hdc, newAfter);
        m_markerAfter = newAfter;
    }
    if (newBefore != m_markerBefore) {
        drawMarker(hdc, m_markerBefore);
        drawMarker(hdc, newBefore);
        m_markerBefore = newBefore;
    }
}

void WOrvexToolBar::EndItemDrag()
{
    m_itemDragging = 0;
    if (m_dragDC.Get() == nullptr)
        return;
    m_dragDC.DrawOutline(m_dragDC.LastRect(), CSize(0, 0), TRUE);
    drawMarker(m_dragDC.Get(), m_markerAfter);
    drawMarker(m_dragDC.Get(), m_markerBefore);
    m_markerAfter.SetRectEmpty();
    m_markerBefore.SetRectEmpty();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    ::SetCursor(m_dragPrevCursor);
    m_dragDC.End();
}

void WOrvexToolBar::DropItem(int x, int y)
{
    EndItemDrag();
    WToolBarItem* item = m_dragItem;
    m_dragItem = nullptr;
    if (item == nullptr || ItemIndex(item) < 0)
        return;
    WOrvexToolBar* target = BarNear(x, y, m_floatDragRect);
    CPoint client(x, y);
    if (target == this && !m_sourceOnly) {
        ScreenToClient(&client);
        WToolBarItem* before = nullptr;
        WToolBarItem* after = nullptr;
        FindInsertionNeighbours(client, before, after);
        const int position = after != nullptr ? ItemIndex(after) : GetItemCount();
        const int index = ItemIndex(item);
        if (index == position || index == position - 1) {
            const BOOL oneCellWide = GetCellSize().cx >= [this] {
                CRect inset;
                GetClientRect(&inset);
                inset.DeflateRect(kMarkerInsetX, kMarkerInsetY);
                return static_cast<LONG>(inset.Width());
            }();
            const int travel = oneCellWide ? y - m_dragStart.y : x - m_dragStart.x;
            if (std::abs(travel) > kNudgeTravel) {
                NudgeSeparator(travel > 0, item);
                RelayoutBar();
            }
            return;
        }
    }
    BOOL changed = FALSE;
    if (target != nullptr && !target->m_sourceOnly) {
        CPoint inTarget(x, y);
        target->ScreenToClient(&inTarget);
        WToolBarItem* before = nullptr;
        WToolBarItem* after = nullptr;
        target->FindInsertionNeighbours(inTarget, before, after);
        const int index = after != nullptr ? target->ItemIndex(after) : target->GetItemCount();
        if (WToolBarItem* copy = target->CopyItemInto(index, item)) {
            changed = TRUE;
            const int at = target->ItemIndex(copy);
            BOOL differentRows = FALSE;
            if (before != nullptr && after != nullptr) {
                CRect rcBefore, rcAfter;
                before->GetRect(rcBefore);
                after->GetRect(rcAfter);
                differentRows = rcBefore.bottom < rcAfter.top;
            }
            if ((differentRows && before != nullptr && before->IsSeparator()) ||
                (copy->WantsSeparators() && after != nullptr && !after->IsSeparator()))
                target->InsertItemById(at + 1, 0, nullptr);
            if (copy->WantsSeparators() && before != nullptr && !before->IsSeparator())
                target->InsertItemById(at, 0, nullptr);
        }
    }
    BOOL removed = FALSE;
    if (!m_sourceOnly && !m_copyMode) {
        RemoveDraggedItem(item);
        removed = TRUE;
    }
    if (changed)
        target->RelayoutBar();
    if (removed && target != this)
        RelayoutBar();
}

WToolBarItem* WOrvexToolBar::CopyItemInto(int index, WToolBarItem* item)
{
    const BarCatalogueEntry* entry = BarFindCatalogueEntry(item->CurrentId());
    if (entry == nullptr || entry->factory == nullptr)
        return nullptr;
    // The item's state travels through a memory archive, as it does through the file.
    CMemFile file;
    try {
        {
            CArchive store(&file, CArchive::store);
            if (!item->Serialize(store))
                return nullptr;
            store.Close();
        }
        file.SeekToBegin();
        CArchive load(&file, CArchive::load);
        WToolBarItem* copy = InsertItemById(index, item->CurrentId(), &load);
        load.Close();
        return copy;
    } catch (CException&) {
        return nullptr;
    }
}

void WOrvexToolBar::RemoveDraggedItem(WToolBarItem* item)
{
    const int index = ItemIndex(item);
    if (index < 0)
        return;
    WToolBarItem* prev = GetItem(index - 1);
    WToolBarItem* next = GetItem(index + 1);
    if (prev != nullptr && next != nullptr && prev->IsSeparator() && next->IsSeparator()) {
        DetachItem(next);
        delete next;
    }
    DetachItem(item);
    delete item;
    while (!m_items.empty() && m_items.front()->IsSeparator()) {
        WToolBarItem* separator = m_items.front();
        DetachItem(separator);
        delete separator;
    }
    while (!m_items.empty() && m_items.back()->IsSeparator()) {
        WToolBarItem* separator = m_items.back();
        DetachItem(separator);
        delete separator;
    }
}

void WOrvexToolBar::NudgeSeparator(BOOL forward, WToolBarItem* item)
{
    const int index = ItemIndex(item);
    if (index < 0)
        return;
    WToolBarItem* prev = GetItem(index - 1);
    WToolBarItem* next = GetItem(index + 1);
    if (forward) {
        if (next != nullptr && next->IsSeparator()) {
            DetachItem(next);
            delete next;
        } else if (prev != nullptr && !prev->IsSeparator()) {
            InsertItemById(index, 0, nullptr);
        }
    } else {
        if (prev != nullptr && prev->IsSeparator()) {
            DetachItem(prev);
            delete prev;
        } else if (next != nullptr && !next->IsSeparator()) {
            InsertItemById(index + 1, 0, nullptr);
        }
    }
}

void WOrvexToolBar::RelayoutBar()
{
    RecalcSizes();
    if (CFrameWnd* frame = HoldingFrame())
        frame->RecalcLayout();
    if (BarModule().customising)
        BarIdleOnce();
}
