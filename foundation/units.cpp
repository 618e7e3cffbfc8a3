// Measurement units: conversion, formatting, nudging, names and lists.
#include "foundation/units.h"

#include "foundation/err.h"
#include "foundation/foundation_internal.h"
#include "platform/system/locale.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr double kUnitInch = 3.937007874015748e-6;
// The medium nudge step of the inch is the single-precision 0.05.
constexpr double kUnitInchMedium = 0.05000000074505806;
constexpr double kUnitDefaultResolution = 11811024; // 300 pixels to the inch

constexpr UnitSpec kUnitSpecs[UNIT_LAST + 1] = {
    {UnitKind::Pass, 0, 0, 3, {1, 1, 1}, true, false},
    {UnitKind::Linear, 254000, kUnitInch, 5, {0.01, kUnitInchMedium, 0.1}, true, false},
    {UnitKind::Linear, 10000, 0.0001, 3, {0.1, 0.5, 1}, true, false},
    {UnitKind::Twelfths, 42333.33333333333576, 0.000023622047244094486, 0, {0.1, 0.5, 1}, false, false},
    {UnitKind::Linear, 3527.777777777778, 0.00028346456692913383, 3, {0.1, 0.5, 1}, true, false},
    {UnitKind::Linear, 100000, 0.00001, 4, {0.1, 0.5, 1}, true, false},
    {UnitKind::Pixel, 0, 0, 0, {1, 2, 5}, false, true},
    {UnitKind::Linear, 3048000, 3.2808398950131235e-7, 6, {0.1, 0.5, 1}, true, false},
    {UnitKind::Linear, 1.609344e10, 6.21371192237334e-11, 9, {0.1, 0.5, 1}, true, false},
    {UnitKind::Linear, 1e7, 1.0000000000000001e-7, 6, {0.1, 0.5, 1}, true, false},
    {UnitKind::Linear, 1e10, 1e-10, 9, {1, 2, 5}, true, false},
    {UnitKind::Pass, 0, 0, 0, {1, 2, 5}, true, false},
    {UnitKind::Twelfths, 45118.7, 0.00002216375915086206, 0, {0.08333, 0.5, 1}, false, false},
    {UnitKind::Linear, 3759.2, 0.00026601404554160463, 3, {0.1, 0.5, 1}, true, false},
    {UnitKind::Linear, 254000 * (1.0 / 14), kUnitInch * 14, 3, {1, 2, 5}, true, false},
    {UnitKind::Linear, 254000 * 0.1, kUnitInch * 10, 1, {1, 2, 5}, true, false},
    {UnitKind::Pass, 0, 0, 0, {1, 2, 5}, false, true},
    {UnitKind::Linear, 254000 * 0.1, kUnitInch * 10, 0, {0.1, 0.5, 1}, false, false},
    {UnitKind::Linear, 254000 * 0.01, kUnitInch * 100, 0, {0.01, 0.1, 1}, false, false},
    {UnitKind::Linear, 254000 * 0.001, kUnitInch * 1000, 0, {0.001, 0.1, 1}, false, false},
    {UnitKind::Zero, 0, 0, 0, {0.001, 0.1, 1}, false, false},
    {UnitKind::Pass, 0, 0, 0, {1, 2, 5}, true, false},
    {UnitKind::Pass, 0, 0, 0, {1, 2, 5}, false, true},
};

const UnitType kUnitList1[] = {1, 2, 3, 4, 12, 13, -1};
const UnitType kUnitList2[] = {1, 2, 3, 4, 5, 6, 12, 13, -1};
const UnitType kUnitList4[] = {21, -1};
const UnitType kUnitList8[] = {1, 2, 3, 4, 12, 13, 7, 8, 5, 9, 10, -1};

double unitPixelsPerBase(double resolution)
{
    return (resolution <= 1e-6 ? kUnitDefaultResolution : resolution) * 1e-10;
}

std::string unitPrintf(const char* format, int width, double value)
{
    char text[400];
    std::snprintf(text, sizeof(text), format, width, value);
    return text;
}

// The number with d decimals; d = 0 shows the integer part without rounding.
std::string unitNumberText(double v, int d, const UnitLocale& locale)
{
    std::string text;
    if (d == 0) {
        double whole = std::trunc(std::fabs(v));
        if (v < 0 && whole != 0)
            text = locale.negativeSign;
        return text + unitPrintf("%.*f", 0, whole);
    }
    double scale = std::pow(10.0, d);
    double g = std::fabs(v) + 0.5 / scale;
    double whole = std::floor(g);
    double digits = std::floor((g - whole) * scale);
    if (v < 0 && !(whole == 0 && digits == 0))
        text = locale.negativeSign;
    if (whole != 0 || locale.leadingZero)
        text += unitPrintf("%.*f", 0, whole);
    text += locale.decimalSeparator;
    return text + unitPrintf("%0*.0f", d, digits);
}

std::string unitTwelfthsText(double v, const UnitLocale& locale)
{
    double magnitude = std::fabs(v);
    double whole = std::trunc(magnitude);
    double twelfths = std::trunc((magnitude - whole) * 12 + 0.5);
    if (twelfths >= 12) {
        whole += 1;
        twelfths = 0;
    }
    std::string text;
    if (v < 0 && (whole != 0 || twelfths != 0))
        text = locale.negativeSign;
    return text + unitPrintf("%.*f", 0, whole) + locale.listSeparator + unitPrintf("%.*f", 0, twelfths);
}

bool unitReadLocaleText(LCTYPE type, char (&text)[4])
{
    return GetLocaleInfo(LOCALE_USER_DEFAULT, type, text, sizeof(text)) > 0;
}

char* unitFormatBuffer()
{
    static char buffer[64];
    return buffer;
}

} // namespace

const UnitSpec* unitSpec(int unit)
{
    return unit >= 0 && unit <= UNIT_LAST ? &kUnitSpecs[unit] : nullptr;
}

const UnitLocale* unitLocale()
{
    static UnitLocale locale;
    static bool read = false;
    if (!read) {
        char leadingZero[4];
        read = unitReadLocaleText(LOCALE_SLIST, locale.listSeparator) &&
               unitReadLocaleText(LOCALE_SDECIMAL, locale.decimalSeparator) &&
               unitReadLocaleText(LOCALE_SNEGATIVESIGN, locale.negativeSign) &&
               unitReadLocaleText(LOCALE_ILZERO, leadingZero);
        if (!read) {
            fndDebugTrace("UNIT initialization failed!");
            return nullptr;
        }
        locale.leadingZero = std::string(leadingZero) == "1";
    }
    return &locale;
}

namespace {

// Converts one way: to base units (toBase) or from them.
double unitScale(UnitType unit, double resolution, double value, bool toBase)
{
    const UnitSpec* spec = unitSpec(unit);
    if (!spec || spec->kind == UnitKind::Zero)
        return 0;
    switch (spec->kind) {
    case UnitKind::Pass:
        return value;
    case UnitKind::Pixel:
        return toBase ? value / unitPixelsPerBase(resolution) : value * unitPixelsPerBase(resolution);
    default:
        return value * (toBase ? spec->toInternal : spec->fromInternal);
    }
}

} // namespace

double UnitToInternal(UnitType unit, double resolution, double value)
{
    return unitScale(unit, resolution, value, true);
}

double UnitFromInternal(UnitType unit, double resolution, double internal)
{
    return unitScale(unit, resolution, internal, false);
}

double UnitConvert(UnitType target, UnitType source, double resolution, double value)
{
    const UnitSpec* to = unitSpec(target);
    const UnitSpec* from = unitSpec(source);
    if ((to && to->kind == UnitKind::Pass) || (from && from->kind == UnitKind::Pass))
        return value;
    return UnitFromInternal(target, resolution, UnitToInternal(source, resolution, value));
}

double UnitConvertPerUnit(UnitType target, UnitType source, double valuePerUnit)
{
    if (std::trunc(valuePerUnit) == 0)
        return 0;
    double length = UnitConvert(target, source, 0, 1 / valuePerUnit);
    // A unit that converts everything to 0 has no per-unit value either.
    return length == 0 ? 0 : 1 / length;
}

LPCSTR UnitFormat(double internal, UnitType unit, double resolution)
{
    return UnitFormatValue(internal, unit, resolution, 0);
}

LPCSTR UnitFormatValue(double internal, UnitType unit, double resolution, int decimals)
{
    const UnitLocale* locale = unitLocale();
    if (!locale)
        return nullptr;
    char* buffer = unitFormatBuffer();
    const UnitSpec* spec = unitSpec(unit);
    if (!spec) {
        ErrReport(ERR_BADARG, "units", __LINE__, nullptr, 0);
        return buffer;
    }
    int d = decimals == 0 ? spec->decimals : decimals == 10000 ? 0 : decimals;
    double v = UnitFromInternal(unit, resolution, internal);
    std::string text;
    if (spec->kind == UnitKind::Twelfths) {
        text = unitTwelfthsText(v, *locale);
    } else if (spec->integerOnly) {
        if (v > -1 && v < 0)
            v = 0;
        text = unitNumberText(std::floor(v + 0.5), 0, *locale);
    } else {
        if (v < 0 && v > -std::pow(0.1, d))
            v = 0;
        text = unitNumberText(v, d, *locale);
    }
    fndCopyText(buffer, 64, text.c_str());
    return buffer;
}

void UnitNudge(UnitType unit, double* internal, int stepIndex, int count, BOOL up, double resolution, double factor)
{
    const UnitSpec* spec = unitSpec(unit);
    if (!spec || stepIndex < 0 || stepIndex > 2)
        return;
    double step = up ? spec->steps[stepIndex] : -spec->steps[stepIndex];
    *internal = UnitToInternal(unit, resolution, UnitFromInternal(unit, resolution, *internal) + step * count * factor);
}

LPCSTR UnitGetName(UnitType unit, int style)
{
    static char name[16];
    name[0] = '\0';
    int styleIndex = style == 1 ? 0 : style == 2 ? 1 : style == 4 ? 2 : -1;
    if (unit >= 0 && unit <= 15 && styleIndex >= 0)
        fndLoadString(IDS_UNIT_NAME_FIRST + 3 * unit + styleIndex, name, sizeof(name));
    return name;
}

void UnitCopyName(UnitType unit, LPSTR buffer)
{
    fndCopyText(buffer, 16, UnitGetName(unit, 1));
}

const UnitType* UnitGetUnitList(int flag)
{
    switch (flag) {
    case 1:
        return kUnitList1;
    case 2:
        return kUnitList2;
    case 4:
        return kUnitList4;
    case 8:
        return kUnitList8;
    default:
        return nullptr;
    }
}

int UnitGetSeparator(UnitType unit, LPSTR buffer)
{
    buffer[0] = '\0';
    const UnitLocale* locale = unitLocale();
    if (!locale)
        return -1;
    const UnitSpec* spec = unitSpec(unit);
    if (spec && spec->kind == UnitKind::Twelfths)
        fndCopyText(buffer, 4, locale->listSeparator);
    else if (spec && spec->decimalSeparator)
        fndCopyText(buffer, 4, locale->decimalSeparator);
    return static_cast<int>(std::string(buffer).size());
}
