// Table chunks of the definition tables, as the reader's table loaders read them.
#include "players/zmf/zmfdefinitionwriter.h"

#include "players/zmf/zmfformat.h"

#include <cstring>
#include <functional>

namespace {

constexpr LONG kScreenProcedureKind = 3;

// Tagged files wrap the values of an entry in field 1 of a list of its own.
void putEntry(ZmfRecordWriter& w, const std::function<void()>& values)
{
    w.BeginField(1);
    values();
    w.EndField();
    w.EndFields();
}

} // namespace

void ZmfPutScreen(ZmfRecordWriter& w, const PSOptions& screen, const char* procedureName)
{
    w.BeginField(1);
    w.PutU16(static_cast<uint16_t>(screen.screenType));
    w.PutU16(screen.screenFrequency);
    w.PutU32(static_cast<uint16_t>(screen.screenParam));
    w.PutAngle(screen.screenAngle);
    w.PutU8(static_cast<uint8_t>(screen.overprint));
    w.EndField();
    if (screen.screenType == kScreenProcedureKind && procedureName != nullptr) {
        w.BeginField(2);
        w.PutString(procedureName, static_cast<int>(std::strlen(procedureName)));
        w.EndField();
    }
    w.EndFields();
}

int ZmfPutDefinitionTable(ZmfRecordWriter& w, const ZmfObjectRegistry& registry, int kind, ZmfProcedureName names)
{
    const int count = registry.GetTableCount(kind);
    std::function<int(int)> entry;
    switch (kind) {
    case kZmfTableOutline:
        entry = [&](int n) -> int {
            const ZmfOutlineNumbers* e = registry.GetOutlineEntry(n);
            putEntry(w, [&] {
                for (uint16_t value : {e->style, e->screen, e->colour, e->arrows, e->pen, e->dash})
                    w.PutU16(value);
            });
            return kZmfOk;
        };
        break;
    case kZmfTableStyle:
        entry = [&](int n) -> int {
            const ZmfStyleEntry* e = registry.GetStyleEntry(n);
            putEntry(w, [&] {
                w.PutU8(e->kind);
                w.PutU8(e->joinCap);
            });
            return kZmfOk;
        };
        break;
    case kZmfTableArrowPair:
        entry = [&](int n) -> int {
            const ZmfArrowPairEntry* e = registry.GetArrowPairEntry(n);
            w.PutU16(e->start);
            w.PutU16(e->end);
            return kZmfOk;
        };
        break;
    case kZmfTableScreen:
        entry = [&](int n) -> int {
            PSOptions screen;
            std::memcpy(&screen, registry.GetScreenEntry(n), sizeof screen);
            const char* name = nullptr;
            if (screen.screenType == kScreenProcedureKind) {
                name = names != nullptr ? names(static_cast<uint16_t>(screen.screenParam)) : nullptr;
                if (name == nullptr)
                    return kZmfNotStorable;
            }
            ZmfPutScreen(w, screen, name);
            return kZmfOk;
        };
        break;
    case kZmfTablePen:
        entry = [&](int n) -> int {
            const ZmfPenValues* e = registry.GetPenEntry(n);
            putEntry(w, [&] {
                w.PutCoord(e->width);
                w.PutU16(static_cast<uint16_t>(e->stretch));
                w.PutAngle(e->angle);
                w.PutMatrix(e->matrix);
            });
            return kZmfOk;
        };
        break;
    case kZmfTableDash:
        entry = [&](int n) -> int {
            const ZmfDashValues* e = registry.GetDashEntry(n);
            putEntry(w, [&] {
                w.PutU16(e->count);
                for (int i = 0; i < e->count && i < 10; ++i)
                    w.PutU16(e->dashes[i]);
            });
            return kZmfOk;
        };
        break;
    case kZmfTableColour:
        entry = [&](int n) -> int {
            w.PutColour(*registry.GetColourEntry(n));
            return kZmfOk;
        };
        break;
    default:
        return kZmfBadArgument;
    }
    w.PutU16(static_cast<uint16_t>(count));
    for (int n = 1; n <= count; ++n) {
        const int result = entry(n);
        if (result != kZmfOk)
            return result;
    }
    return kZmfOk;
}
