// WGeoCurve: the free-form geometry. It owns a path, which node editing changes in place; its
// bounds are the path's bounds, control points included.
#pragma once

#include "graphics/geoshape.h"

#include <memory>

class WGeoCurve : public WGeoShape {
    DECLARE_SERIAL(WGeoCurve)
public:
    // An empty path with room for 10 nodes, for loading.
    WGeoCurve();
    // Takes ownership of the path, refreshes its visible flags and takes its bounds.
    explicit WGeoCurve(WPath* pPath);
    // A copy of the other curve's path: the two share nothing.
    WGeoCurve(const WGeoCurve& other);
    ~WGeoCurve() override;

    WGeoShape* Clone() const override;
    WPath* CreatePath() override;
    void Offset(LONG dx, LONG dy) override;
    void Transform(const WAffineMatrix& matrix) override;
    int IsCurve() const override;
    int AllowsRightAngleConstraint() const override;
    // Installs a curve tracker for node editing of the path.
    void CreateTracker() override;

    WPath* GetPath() const { return m_pPath.get(); }

    // The geometry part, then the path. The loaded bounds are the stored ones.
    void Serialize(CArchive& ar) override;

private:
    std::unique_ptr<WPath> m_pPath;
};
