// CMatrix: the serialisable 2-D transformation that frames, transform transactions and tools
// pass around (a move, scale, rotation or fit as one matrix), wrapping the graphics layer's
// WAffineMatrix. Users work on the inner matrix directly.
#pragma once

#include "graphics/affinematrix.h"
#include "platform/framework/object.h"

class CMatrix : public CObject {
    DECLARE_SERIAL(CMatrix)
public:
    // The identity.
    CMatrix() = default;
    CMatrix(const CMatrix& other) : CObject() { m_matrix.Assign(other.m_matrix); }
    CMatrix& operator=(const CMatrix& other)
    {
        m_matrix.Assign(other.m_matrix);
        return *this;
    }

    WAffineMatrix& GetMatrix() { return m_matrix; }
    const WAffineMatrix& GetMatrix() const { return m_matrix; }

    // Maps nCount points in place, each result rounded half away from zero. Returns 1.
    int TransformPoints(POINT* pPoints, int nCount) const;

    // The six doubles a, b, tx, c, d, ty (48 bytes), nothing else.
    void Serialize(CArchive& ar) override;

private:
    WAffineMatrix m_matrix;
};
