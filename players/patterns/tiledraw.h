// The drawing of a pattern fill's tile: the sub-pipeline procedure that the views' drawing
// contexts and the exchange metafile's writer give the output pipeline. The pipeline maps the
// record's tile rectangle onto each tile before it calls the procedure.
#pragma once

#include "fills/fillrecords.h"
#include "udx/udxstage.h"

// Draws the tile of the fill whose pattern object block is object: a vector pattern's recorded
// metafile is played, a full-colour pattern's or a texture's tile image is drawn over the tile
// rectangle. UdxOk when drawn; UdxFailed for a block that names no fill of ours, or a fill
// without a picture or image.
UdxResult FillDrawPatternObject(WUdxHead* pipeline, LONG object, void* user);
// Draws the tile of the record itself, as above. With image, a tile image block, that image is
// drawn over the tile rectangle whatever the record's type (a vector pattern's cached preview).
UdxResult FillDrawPatternTile(WUdxHead* pipeline, const FillPatternTile* tile, DWORD image);
