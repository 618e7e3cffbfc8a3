#include "tests/graphics/groupobjects.h"

#include "graphics/affinematrix.h"
#include "graphics/path.h"
#include "tests/graphics/testobjects.h"

#include <gtest/gtest.h>

#include <algorithm>

std::vector<BoxEvent> g_boxEvents;

BoxObject::BoxObject(const WorldRect& bounds)
{
    SetBounds(bounds);
    g_liveTestObjects.insert(this);
}

BoxObject::~BoxObject()
{
    g_liveTestObjects.erase(this);
}

WGraphicObject* BoxObject::Clone() const
{
    WorldRect bounds;
    GetBounds(&bounds);
    auto* pClone = new BoxObject(bounds);
    pClone->m_nPen = m_nPen;
    pClone->m_bConvertible = m_bConvertible;
    pClone->m_bHasPath = m_bHasPath;
    return pClone;
}

void BoxObject::Draw(WUdxHead*, const WAffineMatrix*, const FillRecord*, const OutlineRecord*)
{
    g_boxEvents.push_back({this, "draw"});
    WorldRect b;
    GetBounds(&b);
    SetDrawnBounds({b.left - m_nPen, b.top + m_nPen, b.right + m_nPen, b.bottom - m_nPen});
}

int BoxObject::Transform(const WAffineMatrix& matrix)
{
    g_boxEvents.push_back({this, "transform"});
    WorldRect b;
    GetBounds(&b);
    POINT corners[2] = {{b.left, b.top}, {b.right, b.bottom}};
    matrix.TransformPoints(corners, 2);
    SetBounds({std::min(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y),
               std::max(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y)});
    return 1;
}

void BoxObject::GetCenter(POINT* pCenter) const
{
    WorldRect b;
    GetBounds(&b);
    *pCenter = POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

WGraphicObject* BoxObject::ConvertToCurve()
{
    return m_bConvertible ? Clone() : this;
}

WPath* BoxObject::CopyPath() const
{
    WorldRect b;
    GetBounds(&b);
    auto* pPath = new WPath(10);
    pPath->AddRectangle(b);
    return pPath;
}

Objects Order(const WGraphicGroup& group)
{
    Objects order;
    for (int i = 0; i < group.GetMemberCount(); ++i)
        order.push_back(group.GetMemberAt(i));
    return order;
}

bool Alive(const WObject* pObject)
{
    return g_liveTestObjects.count(pObject) != 0;
}

WorldRect BoundsOf(const WGraphicObject& object)
{
    WorldRect r;
    object.GetBounds(&r);
    return r;
}

void ExpectRect(const WorldRect& actual, const WorldRect& expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}
