#include "fills/fillrecords.h"

#include <cstring>

void PSOptionsInit(PSOptions* options)
{
    std::memset(options, 0, sizeof(*options));
    options->screenAngle = 45000000;
    options->screenFrequency = 60;
}

void OutlineRecordInitDefault(OutlineRecord* record, BOOL bSolid)
{
    std::memset(record, 0, sizeof(*record));
    record->flags = bSolid ? OutlineKindSolid : OutlineKindNone;
    record->width = 50;
    record->stretch = 100;
    MatSetIdentity(&record->penMatrix);
    record->color.model = ClrModelRGB;
    record->color.paletteType = ClrPaletteUser;
    record->color.comp[1] = 128;
}

DWORD FillTypeMaxSize(WORD type)
{
    switch (type) {
    case FillTypeUniform:
        return sizeof(FillUniform);
    case FillTypeFountain:
        return sizeof(FillFountain);
    case FillTypePostScript:
        return sizeof(FillPostScript);
    case FillTypeTwoColorPattern:
    case FillTypeTwoColorPatternAlt:
        return sizeof(FillTwoColorPattern);
    case FillTypeFullColorPattern:
    case FillTypeVectorPattern:
        return sizeof(FillPatternTile);
    case FillTypeTexture:
        return sizeof(FillTexture);
    default:
        return sizeof(FillRecord);
    }
}

DWORD FillRecordStoredSize(const FillRecord* record)
{
    if (!record)
        return 0;
    if (record->type != FillTypeFountain)
        return FillTypeMaxSize(record->type);
    // A stop count beyond the record's room never reaches past it.
    DWORD stops = reinterpret_cast<const FillFountain*>(record)->stopCount;
    if (stops > FILL_FOUNTAIN_MAX_STOPS)
        stops = FILL_FOUNTAIN_MAX_STOPS;
    return offsetof(FillFountain, stops) + stops * sizeof(FillColorStop);
}
