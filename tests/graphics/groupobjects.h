// A plain graphic object for the group and selection tests: a box whose shape is its bounds,
// which logs its draws and transforms and can be told what to answer for curve conversion.
#pragma once

#include "graphics/graphicgroup.h"

#include <string>
#include <vector>

struct BoxEvent {
    const WGraphicObject* pObject;
    std::string what;
    bool operator==(const BoxEvent& other) const { return pObject == other.pObject && what == other.what; }
};

// Draws and transforms in the order they happened.
extern std::vector<BoxEvent> g_boxEvents;

class BoxObject : public WGraphicObject {
public:
    // Registered in g_liveTestObjects while it lives.
    explicit BoxObject(const WorldRect& bounds);
    ~BoxObject() override;

    WGraphicObject* Clone() const override;
    // Logs "draw" and sets the drawn bounds to the bounds widened by m_nPen.
    void Draw(WUdxHead* pContext, const WAffineMatrix* pMatrix, const FillRecord* pFill,
              const OutlineRecord* pOutline) override;
    // Logs "transform" and maps the bounds' corners.
    int Transform(const WAffineMatrix& matrix) override;
    void GetCenter(POINT* pCenter) const override;
    int CanConvertToCurve() const override { return m_bConvertible; }
    // A new box of the same bounds when convertible, else the box itself.
    WGraphicObject* ConvertToCurve() override;
    int HasPath() const override { return m_bHasPath; }
    // The bounds as a closed rectangle.
    WPath* CopyPath() const override;
    int IsTransformed() const override { return m_bTransformed; }

    LONG m_nPen = 0;
    int m_bConvertible = 0;
    int m_bHasPath = 1;
    int m_bTransformed = 0;
};

typedef std::vector<const WGraphicObject*> Objects;

// The group's members, front to back.
Objects Order(const WGraphicGroup& group);
// Whether a BoxObject (or another test object) is still alive.
bool Alive(const WObject* pObject);
WorldRect BoundsOf(const WGraphicObject& object);
void ExpectRect(const WorldRect& actual, const WorldRect& expected);
