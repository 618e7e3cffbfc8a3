// Owners for the engine's records in tests.
#pragma once

#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"
#include "imaging/imgpaintcontext.h"

#include <memory>

struct ImgImageDeleter {
    void operator()(ImgImage* image) const { ImgDestroy(image); }
};
using ImgImagePtr = std::unique_ptr<ImgImage, ImgImageDeleter>;

struct ImgTableDeleter {
    void operator()(ImgColorTable* table) const { ImgDestroyColorTable(table); }
};
using ImgTablePtr = std::unique_ptr<ImgColorTable, ImgTableDeleter>;

struct ImgContextDeleter {
    void operator()(ImgPaintContext* context) const { ImgDestroyPaintContext(context); }
};
using ContextPtr = std::unique_ptr<ImgPaintContext, ImgContextDeleter>;
