// Brushes: solid, hatched, pattern (from a bitmap) and DIB pattern.
#pragma once

#include "platform/gdi/dc.h"

#include <vector>

namespace platform {

class BrushObject : public GdiObject {
public:
    explicit BrushObject(const LOGBRUSH& log) : m_log(log) {}
    // A pattern brush: a copy of the bitmap's pixels. Monochrome patterns take the DC's text and
    // background colours when drawn; DIB patterns keep their colour table, or with
    // DIB_PAL_COLORS index the DC's palette through `paletteIndices`.
    BrushObject(const LOGBRUSH& log, std::shared_ptr<Surface> pattern, bool monoDevicePattern,
                std::vector<WORD> paletteIndices);

    DWORD objectType() const override { return OBJ_BRUSH; }
    HGDIOBJ selectInto(DeviceContext& dc, HGDIOBJ self, const std::shared_ptr<GdiObject>& me) override;
    int getObjectData(int size, void* buffer) const override;

    const LOGBRUSH& log() const { return m_log; }
    // A pattern brush's pixels (null for the other kinds); whether it is a monochrome device
    // pattern (drawn in the DC's text and background colours) or indexes the DC's palette.
    const std::shared_ptr<Surface>& pattern() const { return m_pattern; }
    bool monoDevicePattern() const { return m_monoDevicePattern; }
    bool paletteIndexed() const { return !m_paletteIndices.empty(); }
    // The stock DC_BRUSH takes its colour from the DC.
    void setUsesDcColour() { m_dcColour = true; }

    // The brush as raw pixels of `dc`'s surface, aligned to the DC's brush origin.
    RealizedBrush realize(DeviceContext& dc) const;
    // A solid brush's one raw pixel on `dc`'s surface; false for every other kind, and without
    // a surface.
    bool solidPixel(DeviceContext& dc, uint32_t& pixel) const;

private:
    COLORREF solidColour(const DeviceContext& dc) const;

    LOGBRUSH m_log;
    std::shared_ptr<Surface> m_pattern;
    bool m_monoDevicePattern = false;
    std::vector<WORD> m_paletteIndices;
    bool m_dcColour = false;
};

} // namespace platform
