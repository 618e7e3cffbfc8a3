#include "tools/editor/beziertool.h"

#include "foundation/crv.h"
#include "graphics/geocurve.h"
#include "graphics/path.h"
#include "graphics/trackmarks.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

BYTE kindAt(const WPath& path, int i)
{
    return i >= 0 && i < path.GetCount() ? CrvNodeKind(path.GetTypes()[i]) : static_cast<BYTE>(NodeMoveTo);
}

bool isControl(const WPath& path, int i)
{
    return i >= 0 && i < path.GetCount() && kindAt(path, i) == NodeControl;
}

int subpathStart(const WPath& path, int i)
{
    while (i > 0 && kindAt(path, i) != NodeMoveTo)
        --i;
    return i;
}

int subpathLast(const WPath& path, int i)
{
    while (i + 1 < path.GetCount() && kindAt(path, i + 1) != NodeMoveTo)
        ++i;
    return i;
}

bool isOpenEnd(const WPath& path, int i)
{
    if (i < 0 || i >= path.GetCount() || isControl(path, i))
        return false;
    const int nStart = subpathStart(path, i);
    if (path.GetTypes()[nStart] & NodeClosed)
        return false;
    return i == nStart || i == subpathLast(path, i);
}

bool hasOpenSubpath(const WPath& path)
{
    for (int i = 0; i < path.GetCount(); ++i)
        if (kindAt(path, i) == NodeMoveTo && !(path.GetTypes()[i] & NodeClosed))
            return true;
    return false;
}

// The path's nodes as two arrays that the structural edits below rebuild.
struct Nodes {
    explicit Nodes(const WPath& path)
        : points(path.GetPoints(), path.GetPoints() + path.GetCount()),
          types(path.GetTypes(), path.GetTypes() + path.GetCount())
    {
    }
    void store(WPath& path) const
    {
        path.Set(points.data(), types.data(), static_cast<int>(points.size()));
    }
    void erase(int nFirst, int nCount)
    {
        points.erase(points.begin() + nFirst, points.begin() + nFirst + nCount);
        types.erase(types.begin() + nFirst, types.begin() + nFirst + nCount);
    }

    std::vector<POINT> points;
    std::vector<BYTE> types;
};

BYTE withKind(BYTE type, BYTE kind)
{
    return static_cast<BYTE>((type & ~NodeKindMask) | kind);
}

// Reverses the open subpath from nStart to nLast: the last node becomes its move-to and each
// curve keeps its control points, swapped.
void reverseSubpath(WPath& path, int nStart, int nLast)
{
    Nodes nodes(path);
    std::vector<POINT> points;
    std::vector<BYTE> types;
    const POINT* p = path.GetPoints();
    const BYTE* t = path.GetTypes();
    points.push_back(p[nLast]);
    types.push_back(static_cast<BYTE>(withKind(t[nLast], NodeMoveTo) | NodeVisible));
    int k = nLast;
    while (k > nStart) {
        if (CrvNodeKind(t[k]) == NodeCurveTo && k - 3 >= nStart) {
            points.insert(points.end(), {p[k - 1], p[k - 2], p[k - 3]});
            types.insert(types.end(), {t[k - 1], t[k - 2],
                                       static_cast<BYTE>(withKind(t[k - 3], NodeCurveTo) |
                                                         NodeVisible)});
            k -= 3;
        } else {
            points.push_back(p[k - 1]);
            types.push_back(static_cast<BYTE>(withKind(t[k - 1], NodeLineTo) | NodeVisible));
            k -= 1;
        }
    }
    std::copy(points.begin(), points.end(), nodes.points.begin() + nStart);
    std::copy(types.begin(), types.end(), nodes.types.begin() + nStart);
    nodes.store(path);
}

// Merges the new end node (the last of its subpath, lying on the picked node) with the picked
// node, the first of an open subpath: the subpath is closed when it is the same one, otherwise
// the other subpath's segments continue the new node's. Answers the merged node's index.
int joinNodes(WPath& path, int nNew, int nPicked)
{
    const int nStart = subpathStart(path, nNew);
    if (nPicked == nStart) {
        BYTE* t = path.GetTypes();
        t[nStart] |= NodeClosed;
        t[nNew] = static_cast<BYTE>((t[nNew] | NodeClosed) & ~NodeVisible);
        return nNew;
    }
    const int nOtherLast = subpathLast(path, nPicked);
    const int nLength = nOtherLast - nPicked + 1;
    Nodes nodes(path);
    std::vector<POINT> points(nodes.points.begin() + nPicked + 1,
                              nodes.points.begin() + nOtherLast + 1);
    std::vector<BYTE> types(nodes.types.begin() + nPicked + 1,
                            nodes.types.begin() + nOtherLast + 1);
    nodes.erase(nPicked, nLength);
    const int nMerged = nPicked < nNew ? nNew - nLength : nNew;
    nodes.points.insert(nodes.points.begin() + nMerged + 1, points.begin(), points.end());
    nodes.types.insert(nodes.types.begin() + nMerged + 1, types.begin(), types.end());
    nodes.store(path);
    return nMerged;
}

// Turns the straight segment ending at nNode into a curve with its controls at the thirds; the
// node moves two places on.
void lineToCurve(WPath& path, int nNode)
{
    Nodes nodes(path);
    const POINT a = nodes.points[nNode - 1];
    const POINT b = nodes.points[nNode];
    const POINT c1{a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3};
    const POINT c2{a.x + 2 * (b.x - a.x) / 3, a.y + 2 * (b.y - a.y) / 3};
    const BYTE control = NodeControl | NodeSmooth;
    nodes.points.insert(nodes.points.begin() + nNode, {c1, c2});
    nodes.types.insert(nodes.types.begin() + nNode, {control, control});
    nodes.types[nNode + 2] = withKind(nodes.types[nNode + 2], NodeCurveTo);
    nodes.store(path);
}

// An empty path with room for 10 nodes.
std::unique_ptr<WPath> emptyPath()
{
    return std::make_unique<WPath>(10);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// WBezierTool

WBezierTool::WBezierTool()
{
    SetCursorId(IDC_BEZIER_TOOL, nullptr);
}

WBezierTool::~WBezierTool() = default;

int WBezierTool::Activate(WEditHost* pHost)
{
    m_pPath.reset();
    m_drag = HandleDrag();
    m_bDragging = 0;
    m_nCurrent = -1;
    m_nPending = -1;
    m_bNewCurve = 0;
    m_bArmed = 0;
    m_bWaiting = 1;
    WEditSelectionSite* pSite = pHost->GetSelectionSite();
    if (pSite) {
        std::unique_ptr<WGeoShape> pSelected(pSite->CloneSelectedGeometry());
        if (pSelected && pSelected->IsKindOf(RUNTIME_CLASS(WGeoCurve)))
            m_pPath.reset(pSelected->CreatePath());
        else
            pSite->DeselectAll();
    }
    if (m_pPath && !hasOpenSubpath(*m_pPath)) {
        // A closed curve cannot be continued: the tool starts empty.
        m_pPath.reset();
        if (pSite)
            pSite->DeselectAll();
    }
    if (m_pPath)
        CrvDeselectAll(m_pPath->GetTypes(), m_pPath->GetCount());
    else
        m_pPath = emptyPath();
    ShowFeedback(pHost, 1);
    SetAngleStep(kAngleStep);
    return 1;
}

int WBezierTool::Deactivate(WEditHost* pHost)
{
    ShowFeedback(pHost, 0);
    m_pPath = emptyPath();
    m_drag = HandleDrag();
    m_pBeforePress.reset();
    return 1;
}

void WBezierTool::DrawFeedback(WEditHost* /*pHost*/, ScaledDC* pDC)
{
    if (!pDC || !m_pPath)
        return;
    const WPath& path = *m_pPath;
    DrawPathFeedback(pDC, path);
    for (int i = 0; i < path.GetCount(); ++i)
        if (path.GetTypes()[i] & NodeVisible)
            DrawNodeMark(pDC, path.GetPoints(), path.GetTypes(), path.GetCount(), i, kPickSize);
}

void WBezierTool::show(WEditHost* pHost, int bOn)
{
    ShowFeedback(pHost, bOn);
}

int WBezierTool::OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    m_bArmed = 1;
    m_bWaiting = 1;
    m_bEnding = 0;
    m_nCouplingChoice = (nFlags & MK_SHIFT) ? 0 : -1;
    WDragTool::OnButtonDown(pHost, nFlags, pPoint);
    press(pHost, *pPoint);
    return 1;
}

int WBezierTool::OnDoubleClick(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    m_bArmed = 1;
    m_bWaiting = 1;
    m_bEnding = 0;
    m_nCouplingChoice = 0;
    m_nDownFlags = nFlags;
    m_downPoint = *pPoint;
    m_lastPoint = *pPoint;
    press(pHost, *pPoint);
    return 1;
}

void WBezierTool::press(WEditHost* pHost, POINT device)
{
    if (!m_pPath)
        m_pPath = emptyPath();
    m_pBeforePress = std::make_unique<State>();
    m_pBeforePress->path = *m_pPath;
    m_pBeforePress->nCurrent = m_nCurrent;
    m_pBeforePress->nPending = m_nPending;
    m_pBeforePress->bNewCurve = m_bNewCurve;
    m_bDragging = 0;
    m_drag = HandleDrag();

    POINT world = device;
    pHost->DeviceToWorldPoint(&world);
    m_lastWorld = world;
    show(pHost, 0);
    pick(pHost, device, world);
    if (m_nCurrent < 0 && m_nPicked < 0 && m_pPath->GetCount() > 0) {
        // A new, separate curve.
        if (WEditSelectionSite* pSite = pHost->GetSelectionSite())
            pSite->DeselectAll();
        m_pPath = emptyPath();
    }
    if (m_bOnCurrent) {
        dropPending();
        m_nCurrent = -1;
    }
    if (m_nCurrent < 0)
        begin(world);
    else
        add(world);
    show(pHost, 1);
}

void WBezierTool::pick(WEditHost* pHost, POINT device, POINT world)
{
    RECT area{device.x - kPickSize, device.y - kPickSize, device.x + kPickSize,
              device.y + kPickSize};
    pHost->DeviceToWorldRect(&area);
    LONG left = std::min(area.left, area.right);
    LONG right = std::max(area.left, area.right);
    LONG bottom = std::min(area.top, area.bottom);
    LONG top = std::max(area.top, area.bottom);
    if (right - left < 1)
        right = left + 1;
    if (top - bottom < 1)
        top = bottom + 1;
    left = std::min(left, world.x);
    right = std::max(right, world.x);
    bottom = std::min(bottom, world.y);
    top = std::max(top, world.y);
    auto inside = [&](int i) {
        const POINT p = m_pPath->GetPoints()[i];
        return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
    };
    m_nPicked = -1;
    m_bOnCurrent = 0;
    if (m_nCurrent >= 0 && m_nCurrent < m_pPath->GetCount() && inside(m_nCurrent)) {
        m_nPicked = m_nCurrent;
        m_bOnCurrent = 1;
        return;
    }
    for (int i = 0; i < m_pPath->GetCount(); ++i) {
        // The pending segment's end lies on the current node and is no end of its own.
        if (i == m_nPending)
            continue;
        if (isOpenEnd(*m_pPath, i) && inside(i)) {
            m_nPicked = i;
            return;
        }
    }
}

int WBezierTool::coupling() const
{
    return m_nCouplingChoice < 0 ? 0 : m_nCouplingChoice;
}

void WBezierTool::setCoupling(int nNode, int nCode)
{
    CrvSetContinuity(m_pPath->GetTypes(), m_pPath->GetCount(), nNode, nCode);
}

void WBezierTool::begin(POINT world)
{
    WPath& path = *m_pPath;
    if (m_nPicked < 0) {
        path.Clear();
        m_bNewCurve = 1;
        path.MoveTo(world.x, world.y);
        m_nCurrent = 0;
        m_nCouplingChoice = 0;
        setCoupling(0, 0);
        m_nPending = -1;
    } else {
        int nNode = m_nPicked;
        const int nStart = subpathStart(path, nNode);
        if (nNode == nStart) {
            const int nLast = subpathLast(path, nNode);
            reverseSubpath(path, nStart, nLast);
            nNode = nLast;
        }
        m_nCurrent = nNode;
        if (m_nCouplingChoice < 0)
            m_nCouplingChoice = kindAt(path, nNode) == NodeLineTo ? 0 : 1;
        const POINT* p = path.GetPoints();
        if (kindAt(path, nNode) == NodeCurveTo && isControl(path, nNode - 1) &&
            (p[nNode].x != p[nNode - 1].x || p[nNode].y != p[nNode - 1].y) &&
            m_nCouplingChoice != 0) {
            // The next segment starts as the mirror of the incoming one.
            const POINT node = p[nNode];
            const POINT before = p[nNode - 1];
            const POINT segment[3] = {{2 * node.x - before.x, 2 * node.y - before.y}, node, node};
            path.InsertCurveTo(nNode, segment);
            m_nPending = nNode + 3;
            showHandles(m_nPending, false);
            setCoupling(nNode, 2);
        } else {
            m_nPending = -1;
            setCoupling(nNode, 0);
        }
    }
    m_bExtendForward = 1;
    markNodes(2);
}

void WBezierTool::add(POINT world)
{
    WPath& path = *m_pPath;
    if (m_nPicked < 0) {
        if (m_nCouplingChoice < 0)
            m_nCouplingChoice = 2;
        if (m_nPending < 0) {
            path.InsertLineTo(m_nCurrent, world);
            ++m_nCurrent;
            setCoupling(m_nCurrent, 0);
        } else {
            path.GetPoints()[m_nPending] = world;
            path.GetPoints()[m_nPending - 1] = world;
            path.RecalcBounds();
            showHandles(m_nPending, true);
            m_nCurrent = m_nPending;
            m_nPending = -1;
            setCoupling(m_nCurrent, 2);
        }
        m_bExtendForward = 1;
    } else {
        int nPicked = m_nPicked;
        const int nStart = subpathStart(path, nPicked);
        const int nLast = subpathLast(path, nPicked);
        if (nPicked == nLast && nStart != subpathStart(path, m_nCurrent)) {
            // The other curve's last node becomes its first, to be continued from.
            reverseSubpath(path, nStart, nLast);
            nPicked = nStart;
        }
        const POINT at = path.GetPoints()[nPicked];
        int nNew = -1;
        if (m_nPending < 0) {
            path.InsertLineTo(m_nCurrent, at);
            nNew = m_nCurrent + 1;
            if (nPicked > m_nCurrent)
                ++nPicked;
        } else {
            path.GetPoints()[m_nPending] = at;
            path.GetPoints()[m_nPending - 1] = at;
            showHandles(m_nPending, true);
            nNew = m_nPending;
            m_nPending = -1;
        }
        m_nCurrent = joinNodes(path, nNew, nPicked);
        if (m_nCouplingChoice < 0)
            m_nCouplingChoice = kindAt(path, m_nCurrent + 1) == NodeLineTo ? 0 : 1;
        m_bExtendForward = 0;
    }
    markNodes(2);
}

void WBezierTool::markNodes(int nMode)
{
    WPath& path = *m_pPath;
    BYTE* t = path.GetTypes();
    const int n = path.GetCount();
    CrvDeselectAll(t, n);
    if (m_nCurrent < 0 || m_nCurrent >= n)
        return;
    t[m_nCurrent] |= NodeSelected;
    if (nMode < 1)
        return;
    for (int nControl : {m_nCurrent - 1, m_nCurrent + 1})
        if (isControl(path, nControl))
            t[nControl] |= NodeSelected | NodeVisible;
    if (nMode < 2)
        return;
    if (isControl(path, m_nCurrent - 1) && m_nCurrent - 3 >= 0)
        t[m_nCurrent - 3] |= NodeSelected;
    if (m_nPending < 0 && isControl(path, m_nCurrent + 1) && m_nCurrent + 3 < n)
        t[m_nCurrent + 3] |= NodeSelected;
}

void WBezierTool::showHandles(int nNode, bool bShow)
{
    BYTE& type = m_pPath->GetTypes()[nNode];
    type = static_cast<BYTE>(bShow ? type | NodeVisible : type & ~NodeVisible);
}

void WBezierTool::dropPending()
{
    if (m_nPending < 2 || m_nPending >= m_pPath->GetCount())
        return;
    Nodes nodes(*m_pPath);
    nodes.erase(m_nPending - 2, 3);
    nodes.store(*m_pPath);
    m_nPending = -1;
}

int WBezierTool::OnMouseMove(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    if (m_bArmed)
        return WDragTool::OnMouseMove(pHost, nFlags, pPoint);
    return WEditTool::OnMouseMove(pHost, nFlags, pPoint);
}

int WBezierTool::OnDragStart(WEditHost* pHost, UINT /*nFlags*/, POINT* pPoint)
{
    if (!m_bArmed || m_nCurrent < 0)
        return 0;
    m_dragStart = *pPoint;
    pHost->DeviceToWorldPoint(&m_dragStart);
    show(pHost, 0);
    WPath& path = *m_pPath;
    int nNode = m_nCurrent;
    int nHandle = -1;
    if (m_bExtendForward) {
        if (isControl(path, nNode + 1)) {
            nHandle = nNode + 1;
        } else {
            const int nChoice = coupling();
            if ((nChoice == 1 || nChoice == 2) && kindAt(path, nNode) == NodeLineTo &&
                nNode > subpathStart(path, nNode)) {
                lineToCurve(path, nNode);
                nNode += 2;
            }
            const POINT node = path.GetPoints()[nNode];
            const POINT segment[3] = {node, node, node};
            path.InsertCurveTo(nNode, segment);
            m_nPending = nNode + 3;
            showHandles(m_nPending, false);
            nHandle = nNode + 1;
        }
    } else if (isControl(path, nNode - 1)) {
        nHandle = nNode - 1;
    } else if (kindAt(path, nNode) == NodeLineTo) {
        lineToCurve(path, nNode);
        nNode += 2;
        if (m_nPending >= 0)
            m_nPending += 2;
        nHandle = nNode - 1;
    }
    m_nCurrent = nNode;
    if (nHandle < 0) {
        show(pHost, 1);
        return 0;
    }
    path.GetPoints()[nHandle] = path.GetPoints()[nNode];
    const int nOpposite = 2 * nNode - nHandle;
    m_drag.nHandle = nHandle;
    m_drag.nNode = nNode;
    m_drag.nOpposite = isControl(path, nOpposite) ? nOpposite : -1;
    m_bOneHandle = m_drag.nOpposite < 0;
    setCoupling(nNode, m_bOneHandle ? 0 : coupling());
    m_bDragging = 1;
    markNodes(1);
    show(pHost, 1);
    return 1;
}

void WBezierTool::moveHandles(POINT offset)
{
    WPath& path = *m_pPath;
    POINT* p = path.GetPoints();
    const POINT node = p[m_drag.nNode];
    POINT& handle = p[m_drag.nHandle];
    handle = POINT{node.x + offset.x, node.y + offset.y};
    if (m_drag.nOpposite >= 0) {
        POINT& opposite = p[m_drag.nOpposite];
        const int nCode = (path.GetTypes()[m_drag.nNode] & NodeContinuityMask) >> 4;
        if (nCode == 2) {
            opposite = POINT{2 * node.x - handle.x, 2 * node.y - handle.y};
        } else if (nCode == 1 && (offset.x != 0 || offset.y != 0)) {
            // On the line through the node, at the opposite handle's own distance.
            const double dLength = std::hypot(static_cast<double>(opposite.x - node.x),
                                              static_cast<double>(opposite.y - node.y));
            const double dOffset = std::hypot(static_cast<double>(offset.x),
                                              static_cast<double>(offset.y));
            opposite = POINT{node.x - static_cast<LONG>(std::lround(offset.x * dLength / dOffset)),
                             node.y - static_cast<LONG>(std::lround(offset.y * dLength / dOffset))};
        }
    }
    path.RecalcBounds();
}

int WBezierTool::OnDrag(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    if (!m_bDragging)
        return 0;
    POINT world = *pPoint;
    pHost->DeviceToWorldPoint(&world);
    ConstrainAngle(nFlags, &world, m_dragStart.x, m_dragStart.y);
    m_lastWorld = world;
    show(pHost, 0);
    moveHandles(POINT{world.x - m_dragStart.x, world.y - m_dragStart.y});
    show(pHost, 1);
    return 1;
}

int WBezierTool::OnDragEnd(WEditHost* /*pHost*/, UINT /*nFlags*/, POINT* /*pPoint*/)
{
    m_pPath->RecalcBounds();
    m_drag = HandleDrag();
    return 1;
}

void WBezierTool::EraseDrag(WEditHost* pHost)
{
    show(pHost, 0);
}

int WBezierTool::OnKeyDown(WEditHost* pHost, UINT nKey, UINT /*nRepeat*/, UINT /*nFlags*/)
{
    return nKey == VK_ESCAPE ? Cancel(pHost) : 0;
}

int WBezierTool::OnKeyUp(WEditHost* pHost, UINT nKey, UINT /*nRepeat*/, UINT /*nFlags*/)
{
    if (nKey != VK_TAB || !m_bArmed || !m_bDragging || m_drag.nHandle < 0)
        return 0;
    BYTE* t = m_pPath->GetTypes();
    const int nCode = (t[m_drag.nNode] & NodeContinuityMask) >> 4;
    int nNext = nCode;
    if (m_bOneHandle)
        nNext = nCode == 0 ? 1 : nCode == 1 ? 0 : nCode;
    else
        nNext = nCode == 0 ? 2 : nCode == 2 ? 1 : nCode == 1 ? 0 : nCode;
    if (nNext == nCode)
        return 0;
    show(pHost, 0);
    setCoupling(m_drag.nNode, nNext);
    moveHandles(POINT{m_lastWorld.x - m_dragStart.x, m_lastWorld.y - m_dragStart.y});
    show(pHost, 1);
    return 1;
}

int WBezierTool::Cancel(WEditHost* pHost)
{
    if (!m_bArmed || m_bEnding)
        return 0;
    m_bEnding = 1;
    m_bArmed = 0;
    m_bDragging = 0;
    m_drag = HandleDrag();
    show(pHost, 0);
    if (m_pBeforePress) {
        *m_pPath = m_pBeforePress->path;
        m_nCurrent = m_pBeforePress->nCurrent;
        m_nPending = m_pBeforePress->nPending;
        m_bNewCurve = m_pBeforePress->bNewCurve;
        m_pBeforePress.reset();
    }
    show(pHost, 1);
    if (pHost->HasCapture())
        ::ReleaseCapture();
    return 1;
}

int WBezierTool::OnButtonUp(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    if (!m_bArmed)
        return 0;
    // Releasing the capture tells the window it lost it; that must not cancel this release.
    m_bEnding = 1;
    ::ReleaseCapture();
    int nResult = 0;
    if (m_bDragging)
        nResult = OnDragEnd(pHost, nFlags, pPoint);
    commit(pHost);
    m_bArmed = 0;
    m_bWaiting = 1;
    m_bDragging = 0;
    m_pBeforePress.reset();
    return nResult;
}

void WBezierTool::commit(WEditHost* pHost)
{
    WPath& path = *m_pPath;
    path.RecalcBounds();
    show(pHost, 0);
    bool bFinished = false;
    if (m_nCurrent >= 0 && (isOpenEnd(path, m_nCurrent) || m_nPending == m_nCurrent + 3)) {
        markNodes(1);
    } else {
        markNodes(0);
        dropPending();
        m_nCurrent = -1;
        bFinished = true;
    }
    const bool bClickOnCurrent = m_bOnCurrent && !m_bDragging;
    const bool bOnlyPending = path.GetCount() == 4 && m_nPending == 3;
    if (!bClickOnCurrent && path.GetCount() > 1 && !bOnlyPending) {
        Nodes nodes(path);
        if (m_nPending >= 2)
            nodes.erase(m_nPending - 2, 3);
        auto pCopy = std::make_unique<WPath>();
        nodes.store(*pCopy);
        CrvDeselectAll(pCopy->GetTypes(), pCopy->GetCount());
        pCopy->RefreshVisibleFlags();
        const bool bReplace = m_bNewCurve == 0;
        m_bNewCurve = 0;
        StoreDrawnCurve(pHost, new WGeoCurve(pCopy.release()), bReplace);
    }
    if (bFinished && !hasOpenSubpath(path)) {
        if (WEditSelectionSite* pSite = pHost->GetSelectionSite())
            pSite->DeselectAll();
        m_pPath = emptyPath();
    }
    show(pHost, 1);
}
