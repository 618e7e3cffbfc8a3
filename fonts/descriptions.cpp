// Font descriptions (logical font records from metafiles and imported documents) mapped onto
// fonts of the list: the system's font substitutes, the face name, and otherwise one of seven
// built-in fonts chosen by family, weight and italic; and the open of a described font.

#include "fonts/fonts_internal.h"

#include "platform/system/profile.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr Angle kFullTurn = 360000000;
constexpr int32_t kMillionthsPerTenth = 100000;

// The file names of the built-in fonts, by role. They are fonts of the program's own format,
// not faces the system lists, so each role falls back to the default font.
const char* const kBuiltinFileNames[kFMBuiltinCount] = {
    "VSTSWLT.PFR", "VSTSWRG.PFR", "VSTSWBK.PFR", "VSTROMN.PFR",
    "VSTMODN.PFR", "VSTSCRP.PFR", "VSTDECO.PFR",
};

// The role and the weight that pick a built-in font for a face that is not listed.
FMBuiltinRole builtinRoleOf(const FMFontDescription& description, LONG* weight)
{
    *weight = description.weight;
    switch (description.pitchAndFamily & 0xF0) {
    case FF_SWISS:
        if (description.weight >= 1 && description.weight <= 300) {
            *weight = FW_NORMAL;
            return kFMBuiltinLightSans;
        }
        if (description.weight >= 800) {
            *weight = FW_NORMAL;
            return kFMBuiltinBlackSans;
        }
        if (description.weight <= 0)
            *weight = FW_NORMAL;
        return kFMBuiltinSans;
    case FF_ROMAN:
        return kFMBuiltinSerif;
    case FF_MODERN:
        return kFMBuiltinModern;
    case FF_SCRIPT:
        return kFMBuiltinScript;
    case FF_DECORATIVE:
        return kFMBuiltinDecorative;
    default: // don't care, and families this system does not know
        *weight = FW_NORMAL;
        return kFMBuiltinSans;
    }
}

} // namespace

int FMResolveBuiltinFonts()
{
    FMState& state = fmState();
    for (int role = 0; role < kFMBuiltinCount; ++role)
        FMFindFontNumber(kBuiltinFileNames[role], &state.builtins[role].font, &state.builtins[role].styleMask);
    return 1;
}

int FMMapDescription(ScaledDC*, FMFontDescription* description, FontNumber* font, uint32_t* style,
                     int* found)
{
    if (!description || !font || !style)
        return 0;
    // The record's name need not be terminated.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, description->faceName, LF_FACESIZE);
    char substitute[LF_FACESIZE] = {};
    GetProfileString("FontSubstitutes", face, "", substitute, sizeof substitute);
    if (substitute[0]) {
        std::memset(description->faceName, 0, sizeof description->faceName);
        std::memcpy(description->faceName, substitute, std::strlen(substitute));
        std::strcpy(face, substitute);
    }

    uint32_t mask = 0;
    int listed = FMFindFontNumber(face, font, &mask);
    if (found)
        *found = listed;
    if (listed) {
        *style = FMWeightToStyleBit(mask, description->weight, description->italic);
    } else {
        LONG weight = 0;
        FMBuiltinRole role = builtinRoleOf(*description, &weight);
        *font = fmState().builtins[role].font;
        *style = FMWeightToStyleBit(fmState().builtins[role].styleMask, weight, description->italic);
    }
    if (description->underline)
        *style = (*style & ~kFMUnderlineKinds) | kFMUnderlineSingle;
    if (description->strikeOut)
        *style = (*style & ~kFMStrikeOutKinds) | kFMStrikeOutSingle;
    return 1;
}

FontHandle FMOpenFontFromDescription(ScaledDC* sdc, FMFontDescription* description, int separation)
{
    if (!description)
        return 0;
    FontNumber font = -1;
    uint32_t style = 0;
    int found = 0;
    FMMapDescription(sdc, description, &font, &style, &found);
    int64_t height = std::llabs(static_cast<int64_t>(description->height));
    int32_t size = static_cast<int32_t>(height > INT32_MAX ? INT32_MAX : height);
    // The escapement counts tenths of a degree; the base angle millionths.
    int64_t escapement = static_cast<int64_t>(description->escapement) * kMillionthsPerTenth % kFullTurn;
    Angle angle = static_cast<Angle>(kFullTurn - escapement);
    const AffineMatrix* identity = &fmState().identity;
    if (found)
        return FMOpenFont(sdc, font, style, size, identity, angle, separation);
    return FMOpenFontEx(sdc, font, style, size, identity, angle, separation, description, 0);
}
