// The path class: building, capacity, geometry, subpaths and the stored form.
#include "graphics/path.h"

#include "foundation/crv.h"
#include "graphics/affinematrix.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/system/littleendian.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr BYTE kPathMoveType = NodeMoveTo | NodeVisible;
constexpr BYTE kPathLineType = NodeLineTo | NodeVisible;
constexpr BYTE kPathControlType = NodeControl | NodeSmooth;
constexpr BYTE kPathCurveType = NodeCurveTo | NodeSmooth | NodeVisible;
constexpr int kPathGrowBy = 32;
constexpr int kPathHeadSize = 28;

// Angle of a vector measured from the positive y axis toward positive x, in whole tenths of a
// degree.
int pathChordAngle(double dx, double dy)
{
    if (dx == 0.0 && dy == 0.0)
        return 0;
    return static_cast<int>(std::atan2(dx, dy) * 572.9577951308232);
}

} // namespace

WPath::WPath(int nCapacity)
{
    Grow(std::max(nCapacity, 0));
}

WPath::WPath(const POINT* pPoints, const BYTE* pTypes, int nCount)
{
    Set(pPoints, pTypes, nCount);
}

WPath::WPath(const WPath& other)
{
    Set(other.m_pPoints.get(), other.m_pTypes.get(), other.m_nCount);
}

WPath& WPath::operator=(const WPath& other)
{
    Assign(other);
    return *this;
}

WPath::~WPath() = default;

void WPath::Assign(const WPath& other)
{
    if (&other != this)
        Set(other.m_pPoints.get(), other.m_pTypes.get(), other.m_nCount);
}

void WPath::Reset()
{
    m_pPoints.reset();
    m_pTypes.reset();
    m_nCount = 0;
    m_nCapacity = 0;
    m_bounds = kUnsetBounds;
    m_nSubpathStart = 0;
}

void WPath::Set(const POINT* pPoints, const BYTE* pTypes, int nCount)
{
    // The source may be this path's own arrays: copy before releasing them.
    std::unique_ptr<POINT[]> points;
    std::unique_ptr<BYTE[]> types;
    if (nCount > 0) {
        points.reset(new POINT[nCount]);
        types.reset(new BYTE[nCount]);
        std::copy(pPoints, pPoints + nCount, points.get());
        std::copy(pTypes, pTypes + nCount, types.get());
    }
    Reset();
    if (nCount > 0) {
        m_pPoints = std::move(points);
        m_pTypes = std::move(types);
        m_nCount = nCount;
        m_nCapacity = nCount;
    }
    RecalcBounds();
}

void WPath::Clear()
{
    Reset();
    Grow(10);
}

int WPath::Grow(int n)
{
    int64_t capacity = std::max<int64_t>(int64_t(m_nCapacity) + n, m_nCount);
    if (capacity > std::numeric_limits<int>::max() / int(sizeof(POINT)))
        AfxThrowMemoryException();
    std::unique_ptr<POINT[]> points(new POINT[size_t(capacity)]);
    std::unique_ptr<BYTE[]> types(new BYTE[size_t(capacity)]);
    std::copy(m_pPoints.get(), m_pPoints.get() + m_nCount, points.get());
    std::copy(m_pTypes.get(), m_pTypes.get() + m_nCount, types.get());
    m_pPoints = std::move(points);
    m_pTypes = std::move(types);
    m_nCapacity = int(capacity);
    return 1;
}

int WPath::EnsureCapacity(int n)
{
    if (n > m_nCapacity)
        return Grow(n - m_nCapacity);
    return 1;
}

void WPath::Compact()
{
    Grow(m_nCount - m_nCapacity);
}

void WPath::Reserve(int n)
{
    if (m_nCapacity - m_nCount < n)
        Grow(kPathGrowBy);
}

void WPath::Append(LONG x, LONG y, BYTE type)
{
    // The unset bounds are no rectangle: widening them would keep 32000 or -32000 as an edge
    // of any path lying beyond those values.
    if (m_nCount == 0)
        m_bounds = WorldRect{x, y, x, y};
    else
        ExtendBounds(x, y);
    m_pPoints[m_nCount] = POINT{x, y};
    m_pTypes[m_nCount] = type;
    ++m_nCount;
}

int WPath::MoveTo(LONG x, LONG y)
{
    Reserve(1);
    m_nSubpathStart = m_nCount;
    Append(x, y, kPathMoveType);
    return 1;
}

int WPath::LineTo(LONG x, LONG y)
{
    Reserve(1);
    Append(x, y, kPathLineType);
    return 1;
}

int WPath::CurveTo(LONG x1, LONG y1, LONG x2, LONG y2, LONG x3, LONG y3)
{
    Reserve(3);
    Append(x1, y1, kPathControlType);
    Append(x2, y2, kPathControlType);
    Append(x3, y3, kPathCurveType);
    return 1;
}

int WPath::InsertLineTo(int nIndex, POINT point)
{
    const BYTE type = kPathLineType;
    return Insert(nIndex, &point, &type, 1);
}

int WPath::InsertCurveTo(int nIndex, const POINT* pPoints)
{
    const BYTE types[3] = {kPathControlType, kPathControlType, kPathCurveType};
    return Insert(nIndex, pPoints, types, 3);
}

int WPath::Insert(int nIndex, const POINT* pPoints, const BYTE* pTypes, int n)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return 0;
    Reserve(n);
    int nCount = CrvInsertPoints(m_pPoints.get(), m_pTypes.get(), m_nCount, m_nCapacity, nIndex, pPoints, pTypes, n);
    if (nCount < 0)
        return 0;
    m_nCount = nCount;
    if (nIndex < m_nSubpathStart)
        m_nSubpathStart += n;
    for (int i = 0; i < n; ++i)
        ExtendBounds(pPoints[i].x, pPoints[i].y);
    return 1;
}

int WPath::FitFreehand(const CrvPointList* pList, LONG nStraightness, double dTolerance,
                       LONG nCornerThreshold)
{
    const int nCapacity = CrvFitCapacity(pList);
    if (nCapacity < 1)
        return 0;
    WPath fitted(nCapacity);
    const int nCount = CrvFitPointList(pList, fitted.m_pPoints.get(), fitted.m_pTypes.get(), 0, nCapacity,
                                       nStraightness, dTolerance, nCornerThreshold);
    if (nCount < 1)
        return 0;
    Set(fitted.m_pPoints.get(), fitted.m_pTypes.get(), nCount);
    return 1;
}

int WPath::Edit(int nRoom, int (*pfnEdit)(POINT*, BYTE*, int))
{
    EnsureCapacity(m_nCount + nRoom);
    // A failed edit may have changed the arrays part-way.
    const WPath saved(*this);
    const int nCount = pfnEdit(m_pPoints.get(), m_pTypes.get(), m_nCount);
    if (nCount < 0) {
        std::copy(saved.m_pPoints.get(), saved.m_pPoints.get() + saved.m_nCount, m_pPoints.get());
        std::copy(saved.m_pTypes.get(), saved.m_pTypes.get() + saved.m_nCount, m_pTypes.get());
        return -1;
    }
    m_nCount = nCount;
    RecalcBounds();
    return m_nCount;
}

int WPath::CountSelected(BYTE kind) const
{
    int n = 0;
    for (int i = 0; i < m_nCount; ++i) {
        const BYTE type = m_pTypes[i];
        if (!(type & NodeSelected) || CrvNodeKind(type) == NodeControl)
            continue;
        n += kind ? CrvNodeKind(type) == kind : !(type & NodeClosed);
    }
    return n;
}

int WPath::SplitSegment(int nIndex, double t)
{
    if (nIndex < 1 || nIndex >= m_nCount)
        return -1;
    const BYTE kind = CrvNodeKind(m_pTypes[nIndex]);
    const int nRoom = kind == NodeLineTo ? 1 : kind == NodeCurveTo ? 3 : 0;
    if (!nRoom)
        return -1;
    EnsureCapacity(m_nCount + nRoom);
    const int nAdded = CrvInsertNode(m_pPoints.get(), m_pTypes.get(), m_nCount, nIndex, t);
    if (nAdded <= 0)
        return -1;
    m_nCount += nAdded;
    RecalcBounds();
    return m_nCount;
}

int WPath::SplitSelectedSegments()
{
    return Edit(CountSelected(NodeLineTo) + 3 * CountSelected(NodeCurveTo), CrvAddNodes);
}

int WPath::DeleteSelectedNodes()
{
    return Edit(0, CrvDeleteNodes);
}

int WPath::BreakAtSelectedNodes()
{
    return Edit(CountSelected(0), CrvBreakNodes);
}

int WPath::JoinSelectedEnds()
{
    return Edit(0, CrvJoinSelected);
}

int WPath::SelectedToLines()
{
    return Edit(0, CrvToLines);
}

int WPath::SelectedToCurves()
{
    return Edit(2 * CountSelected(NodeLineTo), CrvToCurves);
}

int WPath::SetSelectedContinuity(int nMode)
{
    if (nMode < 0 || nMode > 2)
        return -1;
    static int (*const kEdits[3])(POINT*, BYTE*, int) = {
        [](POINT* p, BYTE* t, int n) { return CrvSetNodeContinuity(p, t, n, 0); },
        [](POINT* p, BYTE* t, int n) { return CrvSetNodeContinuity(p, t, n, 1); },
        [](POINT* p, BYTE* t, int n) { return CrvSetNodeContinuity(p, t, n, 2); },
    };
    return Edit(0, kEdits[nMode]);
}

int WPath::ReduceNodes(double dTolerance)
{
    m_nCount = CrvReduceNodes(m_pPoints.get(), m_pTypes.get(), m_nCount, dTolerance);
    RecalcBounds();
    return m_nCount;
}

int WPath::ClosePath()
{
    if (m_nCount == 0)
        return 1;
    BYTE& last = m_pTypes[m_nCount - 1];
    last = static_cast<BYTE>((last | NodeClosed) & ~NodeVisible);
    if (m_nSubpathStart < m_nCount)
        m_pTypes[m_nSubpathStart] |= NodeClosed;
    return 1;
}

void WPath::AddRectangle(const WorldRect& rect)
{
    MoveTo(rect.left, rect.top);
    LineTo(rect.right, rect.top);
    LineTo(rect.right, rect.bottom);
    LineTo(rect.left, rect.bottom);
    LineTo(rect.left, rect.top);
    ClosePath();
}

void WPath::AddRoundedRectangle(const WorldRect& rect, LONG nRadius)
{
    LONG r = nRadius;
    LONG k = (9 * r) / 20;
    LONG d = r - k;
    LONG left = rect.left;
    LONG top = rect.top;
    LONG right = rect.right;
    LONG bottom = rect.bottom;
    MoveTo(left + r, top);
    LineTo(right - r, top);
    CurveTo(right - d, top, right, top - d, right, top - r);
    LineTo(right, bottom + r);
    CurveTo(right, bottom + d, right - d, bottom, right - r, bottom);
    LineTo(left + r, bottom);
    CurveTo(left + d, bottom, left, bottom + d, left, bottom + r);
    LineTo(left, top - r);
    CurveTo(left, top - d, left + d, top, left + r, top);
    ClosePath();
}

void WPath::AppendFrom(const WPath& other, int nStart)
{
    if (other.m_nCount == 0 || nStart < 0 || nStart > other.m_nCount)
        return;
    int n = other.m_nCount - nStart;
    Grow(n);
    // other may be this path: its arrays are read only after the growth above.
    std::copy(other.m_pPoints.get() + nStart, other.m_pPoints.get() + nStart + n, m_pPoints.get() + m_nCount);
    std::copy(other.m_pTypes.get() + nStart, other.m_pTypes.get() + nStart + n, m_pTypes.get() + m_nCount);
    m_nCount += n;
    RecalcBounds();
}

namespace {

// One subpath's nodes.
struct NodeRun {
    std::vector<POINT> points;
    std::vector<BYTE> types;
};

NodeRun runOf(const POINT* pPoints, const BYTE* pTypes, int nBegin, int nEnd)
{
    return NodeRun{std::vector<POINT>(pPoints + nBegin, pPoints + nEnd),
                   std::vector<BYTE>(pTypes + nBegin, pTypes + nEnd)};
}

BYTE withKind(BYTE type, BYTE kind)
{
    return static_cast<BYTE>((type & ~NodeKindMask) | kind);
}

// The same subpath drawn from its last node to its first: a node that started a curve ends it
// now, one that started a line ends that line, control points stay control points.
void reverseRun(NodeRun& run)
{
    const int n = static_cast<int>(run.points.size());
    std::vector<BYTE> types(run.types.size());
    for (int i = 0; i < n; ++i) {
        const int old = n - 1 - i;
        const BYTE type = run.types[old];
        if (i == 0)
            types[i] = withKind(type, NodeMoveTo);
        else if (CrvNodeKind(type) == NodeControl)
            types[i] = type;
        else
            types[i] = withKind(type, CrvNodeKind(run.types[old + 1]) == NodeControl ? NodeCurveTo : NodeLineTo);
    }
    std::reverse(run.points.begin(), run.points.end());
    run.types = std::move(types);
}

// The second run follows the first from its second node on: its move-to lies on the first
// run's last node.
void appendRun(NodeRun& run, const NodeRun& next)
{
    run.points.insert(run.points.end(), next.points.begin() + 1, next.points.end());
    run.types.insert(run.types.end(), next.types.begin() + 1, next.types.end());
}

} // namespace

int WPath::JoinEnds(int nStartEnd, int nFinishEnd, int nFirst, int nLast)
{
    if (nFirst < 1 || nLast != m_nCount - 1 || nLast - nFirst < 1 || (nStartEnd < 0 && nFinishEnd < 0))
        return -1;
    const POINT* pPoints = m_pPoints.get();
    const BYTE* pTypes = m_pTypes.get();
    if (CrvNodeKind(pTypes[nFirst]) != NodeMoveTo)
        return -1;
    for (int i = nFirst + 1; i <= nLast; ++i)
        if (CrvNodeKind(pTypes[i]) == NodeMoveTo)
            return -1;
    // The subpaths before the run, as [begin, end) pairs.
    std::vector<std::pair<int, int>> subpaths;
    for (int begin = 0; begin < nFirst;) {
        int end = begin + 1;
        while (end < nFirst && CrvNodeKind(pTypes[end]) != NodeMoveTo)
            ++end;
        subpaths.emplace_back(begin, end);
        begin = end;
    }
    // The subpath of which the node is an open end, or -1.
    const auto subpathOfEnd = [&](int nNode) {
        if (nNode < 0 || nNode >= nFirst)
            return -1;
        for (int k = 0; k < static_cast<int>(subpaths.size()); ++k) {
            const auto [begin, end] = subpaths[k];
            if (end - begin >= 2 && !(pTypes[begin] & NodeClosed) && (nNode == begin || nNode == end - 1))
                return k;
        }
        return -1;
    };
    const int nStartPath = subpathOfEnd(nStartEnd);
    const int nFinishPath = subpathOfEnd(nFinishEnd);
    if ((nStartEnd >= 0 && nStartPath < 0) || (nFinishEnd >= 0 && nFinishPath < 0)
        || (nStartEnd >= 0 && nStartEnd == nFinishEnd))
        return -1;

    NodeRun joined = runOf(pPoints, pTypes, nFirst, nLast + 1);
    if (nStartPath >= 0) {
        NodeRun before = runOf(pPoints, pTypes, subpaths[nStartPath].first, subpaths[nStartPath].second);
        if (nStartEnd == subpaths[nStartPath].first)
            reverseRun(before);
        appendRun(before, joined);
        joined = std::move(before);
    }
    if (nFinishPath >= 0 && nFinishPath == nStartPath) {
        // From one end of the subpath to the other: it closes.
        joined.points.back() = joined.points.front();
        joined.types.front() |= NodeClosed;
        joined.types.back() = static_cast<BYTE>((joined.types.back() | NodeClosed) & ~NodeVisible);
    } else if (nFinishPath >= 0) {
        NodeRun after = runOf(pPoints, pTypes, subpaths[nFinishPath].first, subpaths[nFinishPath].second);
        if (nFinishEnd != subpaths[nFinishPath].first)
            reverseRun(after);
        appendRun(joined, after);
    }
    // The joined subpath stands where the first of the subpaths it took in stood.
    NodeRun result;
    bool bPlaced = false;
    for (int k = 0; k < static_cast<int>(subpaths.size()); ++k) {
        if (k == nStartPath || k == nFinishPath) {
            if (!bPlaced) {
                result.points.insert(result.points.end(), joined.points.begin(), joined.points.end());
                result.types.insert(result.types.end(), joined.types.begin(), joined.types.end());
                bPlaced = true;
            }
            continue;
        }
        const NodeRun other = runOf(pPoints, pTypes, subpaths[k].first, subpaths[k].second);
        result.points.insert(result.points.end(), other.points.begin(), other.points.end());
        result.types.insert(result.types.end(), other.types.begin(), other.types.end());
    }
    Set(result.points.data(), result.types.data(), static_cast<int>(result.points.size()));
    return m_nCount;
}

void WPath::RecalcBounds()
{
    WorldRect bounds{std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::min(),
                     std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()};
    for (int i = 0; i < m_nCount; ++i) {
        bounds.left = std::min(bounds.left, m_pPoints[i].x);
        bounds.right = std::max(bounds.right, m_pPoints[i].x);
        bounds.top = std::max(bounds.top, m_pPoints[i].y);
        bounds.bottom = std::min(bounds.bottom, m_pPoints[i].y);
    }
    m_bounds = bounds;
}

void WPath::ExtendBounds(LONG x, LONG y)
{
    m_bounds.left = std::min(m_bounds.left, x);
    m_bounds.right = std::max(m_bounds.right, x);
    m_bounds.top = std::max(m_bounds.top, y);
    m_bounds.bottom = std::min(m_bounds.bottom, y);
}

void WPath::Offset(LONG dx, LONG dy)
{
    for (int i = 0; i < m_nCount; ++i) {
        m_pPoints[i].x = static_cast<LONG>(uint32_t(m_pPoints[i].x) + uint32_t(dx));
        m_pPoints[i].y = static_cast<LONG>(uint32_t(m_pPoints[i].y) + uint32_t(dy));
    }
    RecalcBounds();
}

void WPath::Transform(const WAffineMatrix& matrix)
{
    matrix.TransformPoints(m_pPoints.get(), m_nCount);
    RecalcBounds();
}

int WPath::MapChord(POINT a, POINT b)
{
    if (m_nCount == 0)
        return 0;
    POINT p = m_pPoints[0];
    POINT q = m_pPoints[m_nCount - 1];
    // A chord of length zero has no direction to map; the stretch would divide by zero.
    if (p.x == q.x && p.y == q.y)
        return 0;
    // The chord's start is moved to the origin first; a start at the lowest coordinate (only
    // a damaged file holds one) has no negation.
    if (p.x == std::numeric_limits<LONG>::min() || p.y == std::numeric_limits<LONG>::min())
        return 0;
    double abx = double(b.x) - a.x;
    double aby = double(b.y) - a.y;
    double pqx = double(q.x) - p.x;
    double pqy = double(q.y) - p.y;
    int alpha = pathChordAngle(abx, aby);
    float l1 = static_cast<float>(std::hypot(abx, aby));
    int beta = pathChordAngle(pqx, pqy);
    float l2 = static_cast<float>(std::hypot(pqx, pqy));

    WAffineMatrix m;
    m.Translate(-p.x, -p.y);
    m.Rotate(beta);
    m.ScaleAbout(1.0f, l1 / l2, 0, 0);
    m.Rotate(-alpha);
    m.Translate(a.x, a.y);
    Transform(m);
    return 1;
}

int WPath::ContainsPoint(POINT point) const
{
    if (!WorldRectContainsPoint(&m_bounds, point.x, point.y))
        return 0;
    int inside = 0;
    if (!CrvPathContainsPoint(m_pPoints.get(), m_pTypes.get(), m_nCount, point, &inside))
        return 0;
    return inside;
}

int WPath::IntersectsRect(const WorldRect& rect, const WAffineMatrix* pMatrix) const
{
    if (rect.left > m_bounds.right || rect.right < m_bounds.left || rect.bottom > m_bounds.top ||
        rect.top < m_bounds.bottom)
        return 0;
    return CrvPathIntersectsRect(m_pPoints.get(), m_pTypes.get(), m_nCount, &rect,
                                 pMatrix ? &pMatrix->GetElements() : nullptr, pMatrix != nullptr);
}

int WPath::CountSubpaths() const
{
    int subpaths = 0;
    for (int i = 0; i < m_nCount; ++i) {
        if (CrvNodeKind(m_pTypes[i]) == NodeMoveTo)
            ++subpaths;
    }
    return subpaths;
}

std::unique_ptr<WPath> WPath::ExtractSubpath(int& nPosition) const
{
    if (nPosition < 0 || nPosition >= m_nCount)
        return nullptr;
    int end = nPosition + 1;
    while (end < m_nCount && CrvNodeKind(m_pTypes[end]) != NodeMoveTo)
        ++end;
    auto subpath = std::make_unique<WPath>(10);
    int n = end - nPosition;
    subpath->EnsureCapacity(n);
    std::copy(m_pPoints.get() + nPosition, m_pPoints.get() + end, subpath->m_pPoints.get());
    std::copy(m_pTypes.get() + nPosition, m_pTypes.get() + end, subpath->m_pTypes.get());
    subpath->m_nCount = n;
    subpath->RecalcBounds();
    nPosition = end;
    return subpath;
}

void WPath::RefreshVisibleFlags()
{
    for (int i = 0; i < m_nCount; ++i) {
        BYTE kind = CrvNodeKind(m_pTypes[i]);
        bool hidden = kind == NodeControl ||
                      ((kind == NodeLineTo || kind == NodeCurveTo) && (m_pTypes[i] & NodeClosed));
        if (hidden)
            m_pTypes[i] &= static_cast<BYTE>(~NodeVisible);
        else
            m_pTypes[i] |= NodeVisible;
    }
}

void WPath::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        std::vector<BYTE> bytes(kPathHeadSize + size_t(m_nCount) * 9);
        platform::LePutI32(&bytes[0], m_nCount);
        // The two reserved words are written as zero.
        platform::LePutI32(&bytes[12], m_bounds.left);
        platform::LePutI32(&bytes[16], m_bounds.top);
        platform::LePutI32(&bytes[20], m_bounds.right);
        platform::LePutI32(&bytes[24], m_bounds.bottom);
        BYTE* at = &bytes[kPathHeadSize];
        for (int i = 0; i < m_nCount; ++i, at += 8) {
            platform::LePutI32(at, m_pPoints[i].x);
            platform::LePutI32(at + 4, m_pPoints[i].y);
        }
        if (m_nCount > 0)
            std::memcpy(at, m_pTypes.get(), size_t(m_nCount));
        ar.Write(bytes.data(), UINT(bytes.size()));
        return;
    }

    Clear();
    BYTE head[kPathHeadSize];
    ar.EnsureAvailable(kPathHeadSize);
    ar.Read(head, kPathHeadSize);
    LONG n = platform::LeGetI32(head);
    if (n < 0)
        AfxThrowArchiveException(CArchiveException::generic);
    ar.EnsureAvailable(ULONGLONG(n) * 9);
    std::vector<BYTE> bytes(size_t(n) * 9);
    if (n > 0 && ar.Read(bytes.data(), UINT(bytes.size())) != bytes.size())
        AfxThrowArchiveException(CArchiveException::endOfFile);
    const BYTE* types = bytes.data() + size_t(n) * 8;
    if (!CrvNodeTypesAreValid(types, n))
        AfxThrowArchiveException(CArchiveException::generic);

    std::unique_ptr<POINT[]> points(new POINT[size_t(n)]);
    for (LONG i = 0; i < n; ++i)
        points[i] = POINT{platform::LeGetI32(&bytes[size_t(i) * 8]), platform::LeGetI32(&bytes[size_t(i) * 8 + 4])};
    Set(points.get(), types, n);
}
