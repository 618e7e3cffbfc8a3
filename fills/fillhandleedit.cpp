// The editors of a fill handle: each works on a copy of the handle's fill record and binds the
// copy only when its dialog ends with OK.
#include "colourui/colourui.h"
#include "fills/fillhandle.h"
#include "fills/fillui.h"
#include "fills/fountaindialog.h"
#include "fills/fullcolordialog.h"
#include "fills/patterndialog.h"
#include "fills/texturedialog.h"
#include "fills/vecpat.h"
#include "fills/vectorpatterndialog.h"
#include "fills/tileimage.h"
#include "foundation/res.h"

#include <cstring>
#include <string>

namespace {

// Title of the uniform fill's colour dialog.
constexpr UINT kUniformTitle = 22572;
// The steps of the fountain editor's default.
constexpr WORD kDefaultFountainSteps = 50;

// The uniform editor's default: a middle grey.
FillUniform uniformDefault()
{
    FillUniform record = {};
    record.header.type = FillTypeUniform;
    record.color = ColorValue{ClrModelRGB, ClrPaletteUser, 0, {128, 128, 128, 0}};
    return record;
}

// The fountain editor's default: linear from RGB black to RGB white in 50 steps.
FillFountain fountainDefault()
{
    FillFountain record = {};
    record.header.type = FillTypeFountain;
    record.kind = FountainLinear;
    record.steps = kDefaultFountainSteps;
    record.midPointSwitch = 1;
    record.midPoint = 50;
    record.stopCount = 2;
    record.stops[0] = {ColorValue{ClrModelRGB, ClrPaletteUser, 0, {0, 0, 0, 0}}, 0, 0};
    record.stops[1] = {ColorValue{ClrModelRGB, ClrPaletteUser, 0, {255, 255, 255, 0}}, 100, 0};
    return record;
}

// The texture editor's tile, and the picture of a texture's or a full-colour pattern's tile:
// 500000 world units square.
constexpr LONG kEditorTile = 500000;
// A new texture's tiles, 1 inch square.
constexpr LONG kDefaultTextureTile = 254000;

// The texture editor's default: the styles library's last used texture with its defaults.
FillTexture textureDefault()
{
    FillTexture record = {};
    record.head.header.type = FillTypeTexture;
    record.head.tile.tileWidth = kDefaultTextureTile;
    record.head.tile.tileHeight = kDefaultTextureTile;
    auto* texture = reinterpret_cast<TextureRecord*>(record.texture);
    texture->resolution = kTxrDefaultResolution;
    texture->maxTileWidth = kTxrDefaultTileWidth;
    if (TxrStartup())
        (void)TxrChooseLibrary(texture, "");
    return record;
}

} // namespace

int WFillHandle::EditCurrent(HWND hParent)
{
    switch (GetType()) {
    case FillTypeNone:
    case FillTypeUniform:
        // A fill without a record is edited as a uniform one.
        return EditUniform(hParent);
    case FillTypeFountain:
        return EditFountain(hParent, 0);
    case FillTypeTexture:
        return EditTexture(hParent, 256, 256);
    case FillTypeTwoColorPattern:
    case FillTypeTwoColorPatternAlt:
        return EditTwoColorPattern(hParent);
    case FillTypeFullColorPattern:
        return EditFullColorPattern(hParent);
    case FillTypeVectorPattern:
        return EditVectorPattern(hParent);
    default:
        // The PostScript texture has no editor.
        return 0;
    }
}

int WFillHandle::EditUniform(HWND hParent)
{
    ClrColorDialogProc dialog = ClrGetColorDialogProc();
    if (!dialog)
        return 0;
    FillUniform record = GetType() == FillTypeUniform ? *reinterpret_cast<const FillUniform*>(GetRecord())
                                                       : uniformDefault();
    std::string title = ResLoadString(kUniformTitle);
    if (!dialog(FillGetColorContext(), hParent, title.c_str(), &record.color,
                reinterpret_cast<BYTE*>(&record.psOptions), 0))
        return 0;
    return BindChanged(new WRefCountFill(&record.header, FALSE));
}

int WFillHandle::EditFountain(HWND hParent, int nPresetSteps)
{
    FillFountain record = fountainDefault();
    if (GetType() == FillTypeFountain)
        std::memcpy(&record, GetRecord(), FillRecordStoredSize(GetRecord()));
    if (nPresetSteps != 0)
        record.steps = static_cast<WORD>(nPresetSteps);
    if (!FountainDialogLaunch(hParent, FillGetAttrContext(), &record))
        return 0;
    return BindChanged(new WRefCountFill(&record.header, FALSE));
}

int WFillHandle::EditTexture(HWND hParent, LONG nRenderWidth, LONG nRenderHeight)
{
    if (!FillDlgSupportStart())
        return 0;
    FillTexture record = {};
    if (GetType() == FillTypeTexture)
        std::memcpy(&record, GetRecord(), sizeof record);
    else
        record = textureDefault();
    auto* texture = reinterpret_cast<TextureRecord*>(record.texture);
    if (!TxrTextureDialog(hParent, FillGetAttrContext(), texture))
        return 0;
    // The edited texture starts without the old tile image; the copy made on binding shares the
    // pattern object's contents and takes its own references.
    record.head.imageId = 0;
    record.head.tile.tileWidth = kEditorTile;
    record.head.tile.tileHeight = kEditorTile;
    const LONG tileRect[4] = {0, kEditorTile, kEditorTile, 0};
    std::memcpy(record.head.tileRect, tileRect, sizeof tileRect);
    if (nRenderWidth && nRenderHeight) {
        record.head.imageId = FillTileImageRenderTexture(texture, nRenderWidth, nRenderHeight);
        if (!record.head.imageId)
            return 0;
    }
    // The attribute takes its own reference of the tile image; this one goes back.
    const int nBound = BindChanged(new WRefCountFill(&record.head.header, FALSE));
    FillTileImageRelease(record.head.imageId);
    return nBound;
}

int WFillHandle::EditTwoColorPattern(HWND hParent)
{
    if (!FillDlgSupportStart())
        return 0;
    FillTwoColorPattern record = {};
    if (GetType() == FillTypeTwoColorPattern)
        std::memcpy(&record, GetRecord(), sizeof record);
    else
        PatternDefaultRecord(&record);
    // The tile settings show when the attribute context's auxiliary colour slot is set.
    const FillAttrContext* pContext = FillGetAttrContext();
    if (!PatternDialog(hParent, FillGetAttrContext(), &record, pContext && pContext->auxColorContext))
        return 0;
    return BindChanged(new WRefCountFill(&record.header, FALSE));
}

int WFillHandle::EditVectorPattern(HWND hParent)
{
    FillPatternTile record = {};
    if (GetType() == FillTypeVectorPattern)
        VecPatCopyRecord(&record, reinterpret_cast<const FillPatternTile*>(GetRecord()));
    else
        VecPatDefaultRecord(&record);
    // The tile settings show when the attribute context's auxiliary colour slot is set; a
    // pattern without a drawing would not load back, so it is not applied.
    const FillAttrContext* pContext = FillGetAttrContext();
    int nBound = 0;
    if (VectorPatternDialog(hParent, FillGetAttrContext(), &record, pContext && pContext->auxColorContext) &&
        record.imageId != 0)
        nBound = BindChanged(new WRefCountFill(&record.header, FALSE));
    VecPatFreeRecord(&record);
    return nBound;
}

int WFillHandle::EditFullColorPattern(HWND hParent)
{
    FillPatternTile record = {};
    if (GetType() == FillTypeFullColorPattern)
        std::memcpy(&record, GetRecord(), sizeof record);
    else
        FullColorDefaultRecord(&record);
    // The copy holds a reference of its image while the dialog runs, since a new image
    // replaces it (the bound fill keeps its own).
    record.imageId = FillTileImageAddRef(record.imageId);
    if (!FullColorPatternDialog(hParent, FillGetAttrContext(), &record)) {
        FillTileImageRelease(record.imageId);
        return 0;
    }
    const LONG tileRect[4] = {0, kEditorTile, kEditorTile, 0};
    std::memcpy(record.tileRect, tileRect, sizeof tileRect);
    // The attribute takes its own reference of the image; this one goes back.
    const int nBound = BindChanged(new WRefCountFill(&record.header, FALSE));
    FillTileImageRelease(record.imageId);
    return nBound;
}
