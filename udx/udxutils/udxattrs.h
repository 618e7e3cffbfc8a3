// Attribute conversion for stages that change what they pass on: fill and outline records made
// to follow a transform (fountain angle, tile sizes, the pen matrix) or recoloured through a
// colour transform chain. Copies are held in caller-owned storage of the largest record size.
#pragma once

#include "fills/fillrecords.h"
#include "udx/udxstage.h"

// Storage for one fill record of any type.
struct UdxFillCopy {
    FillFountain record; // the largest fill record
    const FillRecord* get() const { return &record.header; }
};

// Copies the fill (as many bytes as its type needs) and makes it follow the matrix; null for
// no fill.
const FillRecord* UdxTransformFill(const FillRecord* fill, const AffineMatrix* matrix, UdxFillCopy* copy);
// Copies the outline with the matrix's linear part folded into its pen matrix (which then
// applies); null for no outline.
const OutlineRecord* UdxTransformOutline(const OutlineRecord* outline, const AffineMatrix* matrix,
                                         OutlineRecord* copy);
// Copies the fill with every colour run through the chain; null for no fill.
const FillRecord* UdxRecolorFill(const FillRecord* fill, const ColorTransformChain* chain, UdxFillCopy* copy);
// Copies the outline with its colour run through the chain; null for no outline.
const OutlineRecord* UdxRecolorOutline(const OutlineRecord* outline, const ColorTransformChain* chain,
                                       OutlineRecord* copy);
