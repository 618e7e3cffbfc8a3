// WGraphicImage: the graphic object that shows a bitmap, a shared output image stretched into
// the object's bounds. The paste importer makes one for every bitmap a pasted drawing draws.
// It moves and scales with its bounds but cannot be rotated or skewed.
//
// Stored, the object keeps its bounds and its picture: the master pixels and their mask, each as
// the image engine's image stream. Objects stored before pictures were kept (schema 1) load
// with their bounds and no image, and draw nothing.
#pragma once

#include "graphics/graphicobject.h"

struct UdxImage;

class WGraphicImage : public WGraphicObject {
    DECLARE_SERIAL(WGraphicImage)
public:
    // An object without an image, for loading.
    WGraphicImage() = default;
    // Takes a use of the image (null allowed) and sets the bounds to the rectangle.
    WGraphicImage(UdxImage* pImage, const WorldRect& rect);
    // Gives up its use of the image.
    ~WGraphicImage() override;

    // Another object with a use of the same image and the same bounds.
    WGraphicObject* Clone() const override;
    // Only a matrix that keeps the axes (IsAxisAligned) is taken: the bounds' two corners are
    // mapped through it. 0 and nothing changes for any other.
    int Transform(const WAffineMatrix& matrix) override;
    int AllowsRotation() const override { return 0; }
    int AllowsSkew() const override { return 0; }
    // The image stretched between the bounds' corners (left, top) and (right, bottom), each
    // mapped through the matrix when one is given; nothing without an image.
    void Draw(WUdxHead* pContext, const WAffineMatrix* pMatrix, const FillRecord* pFill,
              const OutlineRecord* pOutline) override;

    // The bounds, then the picture. Loading checks every length against what the archive
    // holds and each stream's own headers before anything is made; a damaged picture throws
    // CArchiveException and the object keeps the image it had.
    void Serialize(CArchive& ar) override;

    UdxImage* GetImage() const { return m_pImage; }

    // The largest picture stream loading accepts.
    static constexpr LONG kMaxStreamBytes = 256L << 20;

private:
    UdxImage* m_pImage = nullptr;
};
