// Measurement units: the parser of typed numbers.
#include "foundation/units.h"

#include "foundation/foundation_internal.h"

#include <cctype>
#include <cstring>

namespace {

constexpr int kUnitParseMaxSteps = 100;

// The parser's cursor over the text and what it has read so far.
struct UnitParser {
    const char* at;
    const UnitLocale& locale;
    bool twelfthsUnit;
    bool decimalUnit;
    bool leadingSign = false;
    bool negative = false;
    bool digitsRead = false;
    bool twelfthsNegative = false;
    bool trailingNegative = false;
    double whole = 0;
    double twelfths = 0;
    double fraction = 0;

    bool ended() const { return *at == '\0'; }
    bool take(const char* text)
    {
        size_t length = std::strlen(text);
        if (length == 0 || std::strncmp(at, text, length) != 0)
            return false;
        at += length;
        return true;
    }
    bool takeBlank()
    {
        if (!std::isspace(static_cast<unsigned char>(*at)))
            return false;
        ++at;
        return true;
    }
    // A negative sign or "+"; sets *isNegative for the former.
    bool takeSign(bool* isNegative)
    {
        if (take(locale.negativeSign)) {
            *isNegative = true;
            return true;
        }
        return take("+");
    }
    bool isDigit() const { return std::isdigit(static_cast<unsigned char>(*at)) != 0; }
    double takeDigits(bool* any)
    {
        double value = 0;
        for (; isDigit(); ++at) {
            value = value * 10 + (*at - '0');
            *any = true;
        }
        return value;
    }
    // The state after the integer part.
    int afterInteger() const
    {
        if (twelfthsUnit)
            return 5;
        if (decimalUnit)
            return 4;
        return leadingSign ? 10 : 9;
    }

    double value() const
    {
        double sign = negative ? -1 : 1;
        double result = whole * sign;
        if (twelfthsUnit)
            result += (twelfthsNegative ? -twelfths : twelfths) / 12 * sign;
        else
            result += fraction * sign;
        // A trailing negative sign negates a value not already negative.
        if (trailingNegative && !negative)
            result = -result;
        return result == 0 ? 0 : result;
    }

    // Runs one state; returns the next, or -1 (result 0) / -2 (result 1) to stop.
    int step(int state)
    {
        if (ended())
            return -2;
        bool any = false;
        switch (state) {
        case 0:
            if (takeSign(&negative)) {
                leadingSign = true;
                takeBlank();
            }
            return 2;
        case 2:
            if (*at == '0') {
                ++at;
                digitsRead = true;
                return twelfthsUnit ? 5 : decimalUnit ? 4 : 10;
            }
            return 3;
        case 3:
            whole = takeDigits(&digitsRead);
            return afterInteger();
        case 4:
            if (take(locale.decimalSeparator))
                return 8;
            return digitsRead && !leadingSign ? 9 : 10;
        case 5:
            return take(locale.listSeparator) ? 6 : 10;
        case 6:
            takeSign(&twelfthsNegative);
            return 7;
        case 7:
            twelfths = takeDigits(&any);
            return 10;
        case 8: {
            double weight = 0.1;
            for (; isDigit(); ++at, weight /= 10)
                fraction += (*at - '0') * weight;
            if (ended())
                return -2;
            return leadingSign ? -1 : 9;
        }
        case 9:
            // A blank after the number must lead to a trailing sign: "1.25 " is not a number.
            if (takeBlank() && !(std::strncmp(at, locale.negativeSign, std::strlen(locale.negativeSign)) == 0 ||
                                 *at == '+'))
                return -1;
            takeSign(&trailingNegative);
            return 10;
        case 10:
            while (takeBlank()) {
            }
            return ended() ? -2 : -1;
        default:
            fndDebugTrace("UNIT: Invalid parse state\n");
            return -1;
        }
    }
};

} // namespace

int UnitParseText(LPCSTR text, UnitType unit, double* value)
{
    const UnitLocale* locale = unitLocale();
    if (!locale)
        return 0;
    const UnitSpec* spec = unitSpec(unit);
    UnitParser parser{text ? text : "", *locale, spec && spec->kind == UnitKind::Twelfths,
                      spec && spec->decimalSeparator};
    int state = 0;
    int result = 1;
    for (int steps = 0; steps < kUnitParseMaxSteps; ++steps) {
        state = parser.step(state);
        if (state < 0) {
            result = state == -2 ? 1 : 0;
            break;
        }
    }
    if (value)
        *value = parser.value();
    return result;
}
