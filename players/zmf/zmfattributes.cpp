// The attribute block of drawing records (fill, outline, third attribute, object reference) and
// the bodies of the records that begin with it.
#include "players/zmf/zmfrecordreader.h"

#include "players/zmf/zmfobjectregistry.h"
#include "udx/udxlens.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

enum : uint8_t {
    kHasFill = 0x01,
    kHasOutline = 0x02,
    kHasThird = 0x04,
    kHasFourth = 0x08,
    kHasObject = 0x10,
};

constexpr int kPostScriptNameCapacity = 150;
constexpr int kMaxPostScriptParams = 5;
// Fountain values the compact form does not store.
constexpr WORD kCompactMidPointSwitch = 1;
constexpr WORD kCompactMidPoint = 50;
constexpr WORD kTileFlagsKept = 0x0F;
constexpr WORD kTileRelative = 0x04;
constexpr double kPercent = 100.0;

} // namespace

int ZmfRecordReader::readUniformFill(FillUniform* fill)
{
    return ReadFields({[&]() -> int {
        return ReadColourRef(&fill->color) == kZmfOk && ReadScreenRef(&fill->psOptions) == kZmfOk ? kZmfOk
                                                                                                  : kZmfUnreadable;
    }});
}

int ZmfRecordReader::readTile(FillTileParams* tile)
{
    return ReadFields({[&]() -> int {
        if (ReadCoord(&tile->tileWidth) != kZmfOk || ReadCoord(&tile->tileHeight) != kZmfOk ||
            ReadU16(&tile->firstOffsetX) != kZmfOk || ReadU16(&tile->firstOffsetY) != kZmfOk ||
            ReadU16(&tile->rowColumnOffset) != kZmfOk || ReadU16(&tile->tileFlags) != kZmfOk)
            return kZmfUnreadable;
        tile->tileFlags &= kTileFlagsKept;
        return kZmfOk;
    }});
}

int ZmfRecordReader::readBitmapPattern(FillTwoColorPattern* fill)
{
    return ReadFields({[&]() -> int {
        uint16_t image = 0;
        return ReadU16(&image) == kZmfOk && GetPatternImage(image, &fill->pattern) == kZmfOk &&
                       readTile(&fill->tile) == kZmfOk && ReadColourRef(&fill->foreground) == kZmfOk &&
                       ReadColourRef(&fill->background) == kZmfOk && ReadScreenRef(&fill->psOptions) == kZmfOk
                   ? kZmfOk
                   : kZmfUnreadable;
    }});
}

int ZmfRecordReader::readTexture(FillTexture* fill)
{
    BYTE* t = fill->texture;
    int32_t flag = 0;
    uint32_t number = 0;
    int16_t value = 0;
    uint16_t groups = 0;
    if (ReadFlag8(&flag) != kZmfOk || ReadU32(&number) != kZmfOk || ReadI16(&value) != kZmfOk)
        return kZmfUnreadable;
    for (int i = 0; i < 3; ++i) {
        if (ReadString(reinterpret_cast<char*>(t + kZmfTextureNames + i * kZmfTextureNameSize), kZmfTextureNameSize,
                       nullptr) != kZmfOk)
            return kZmfUnreadable;
    }
    // No more groups than the description has room for.
    if (ReadU16(&groups) != kZmfOk ||
        groups > (FILL_TEXTURE_RECORD_SIZE - kZmfTextureGroups) / kZmfTextureGroupSize || !fits(groups, 8))
        return kZmfUnreadable;
    const uint16_t kept = static_cast<uint16_t>(number);
    std::memcpy(t + kZmfTextureFlag, &flag, sizeof flag);
    std::memcpy(t + kZmfTextureNumber, &kept, sizeof kept);
    std::memcpy(t + kZmfTextureValue, &value, sizeof value);
    std::memcpy(t + kZmfTextureGroupCount, &groups, sizeof groups);
    for (int i = 0; i < groups * 4; ++i) {
        int16_t parameter = 0;
        if (ReadI16(&parameter) != kZmfOk)
            return kZmfUnreadable;
        std::memcpy(t + kZmfTextureGroups + i * 2, &parameter, sizeof parameter);
    }
    return kZmfOk;
}

int ZmfRecordReader::readProcedurePattern(FillPatternTile* fill)
{
    return ReadFields({[&]() -> int {
        uint16_t number = 0;
        RECT tile = {};
        // The object is a procedure of the file, which the player draws for the tiles.
        if (ReadU16(&number) != kZmfOk || m_registry == nullptr || m_registry->GetObjectEntry(number) == nullptr ||
            readTile(&fill->tile) != kZmfOk || ReadRect(&tile) != kZmfOk)
            return kZmfUnreadable;
        // The picture's width and height are taken as 32-bit numbers where the tiles are laid.
        const int64_t across = static_cast<int64_t>(tile.right) - tile.left;
        const int64_t down = static_cast<int64_t>(tile.top) - tile.bottom;
        if (across < INT32_MIN || across > INT32_MAX || down < INT32_MIN || down > INT32_MAX)
            return kZmfUnreadable;
        fill->patternObject = static_cast<MemHandle>(m_procedureKeys + number);
        fill->tileRect[0] = tile.left;
        fill->tileRect[1] = tile.top;
        fill->tileRect[2] = tile.right;
        fill->tileRect[3] = tile.bottom;
        return fill->header.type == FillTypeTexture ? readTexture(reinterpret_cast<FillTexture*>(fill)) : kZmfOk;
    }});
}

int ZmfRecordReader::settleShapeAttributes(int result, ZmfAttributes* attributes, const RECT* bounds)
{
    if (result != kZmfOk)
        *attributes = ZmfAttributes();
    else
        correctCompactTile(attributes, bounds);
    return result;
}

void ZmfRecordReader::correctCompactTile(ZmfAttributes* attributes, const RECT* bounds)
{
    if (!m_compact || attributes->fill == nullptr)
        return;
    // Compact files store full-colour patterns as vector patterns.
    const WORD type = attributes->fill->header.type;
    if (type != FillTypeTwoColorPattern && type != FillTypeTwoColorPatternAlt && type != FillTypeVectorPattern)
        return;
    FillTileParams& tile = reinterpret_cast<FillTwoColorPattern*>(attributes->fill.get())->tile;
    static_assert(offsetof(FillTwoColorPattern, tile) == offsetof(FillPatternTile, tile), "one tile place");
    if ((tile.tileFlags & kTileRelative) == 0)
        return;
    if (bounds == nullptr || bounds->right == bounds->left || bounds->top == bounds->bottom) {
        tile.tileFlags &= static_cast<WORD>(~kTileRelative);
        return;
    }
    const double width = static_cast<double>(tile.tileWidth) / (static_cast<double>(bounds->right) - bounds->left);
    const double height = static_cast<double>(tile.tileHeight) / (static_cast<double>(bounds->top) - bounds->bottom);
    tile.tileWidth = static_cast<LONG>(std::fabs(width * kPercent));
    tile.tileHeight = static_cast<LONG>(std::fabs(height * kPercent));
}

int ZmfRecordReader::readFountainFill(FillFountain* fill)
{
    auto values = [&]() -> int {
        uint16_t kind = 0;
        uint16_t mode = 0;
        int32_t delivered[2] = {};
        if (ReadU16(&kind) != kZmfOk || ZmfTranslateValue(kZmfTrFountainKind, static_cast<int16_t>(kind),
                                                          &delivered[0]) != kZmfOk ||
            ReadScreenRef(&fill->psOptions) != kZmfOk || ReadU16(&fill->edgePad) != kZmfOk ||
            ReadAngles(&fill->angle, 1) != kZmfOk || ReadValues(&fill->centerX, 1) != kZmfOk ||
            ReadValues(&fill->centerY, 1) != kZmfOk || ReadU16(&fill->steps) != kZmfOk || ReadU16(&mode) != kZmfOk ||
            ZmfTranslateValue(kZmfTrFountainMode, static_cast<int16_t>(mode), &delivered[1]) != kZmfOk)
            return kZmfWriteFailed;
        fill->kind = static_cast<WORD>(delivered[0]);
        fill->blend = static_cast<WORD>(delivered[1]);
        if (m_compact) {
            fill->midPointSwitch = kCompactMidPointSwitch;
            fill->midPoint = kCompactMidPoint;
            return kZmfOk;
        }
        uint16_t option = 0;
        int32_t switched = 0;
        if (ReadU16(&option) != kZmfOk || ReadU16(&fill->midPoint) != kZmfOk ||
            ZmfTranslateValue(kZmfTrFountainOption, static_cast<int16_t>(option), &switched) != kZmfOk)
            return kZmfWriteFailed;
        fill->midPointSwitch = static_cast<WORD>(switched);
        return kZmfOk;
    };
    auto stops = [&]() -> int {
        uint16_t count = 0;
        // Each stop is at least a colour number and a position.
        if (ReadU16(&count) != kZmfOk || count > FILL_FOUNTAIN_MAX_STOPS || !fits(count, 4))
            return kZmfWriteFailed;
        fill->stopCount = count;
        for (int i = 0; i < count; ++i) {
            if (ReadColourRef(&fill->stops[i].color) != kZmfOk || ReadU16(&fill->stops[i].position) != kZmfOk)
                return kZmfWriteFailed;
        }
        return kZmfOk;
    };
    return ReadFields({values, stops});
}

int ZmfRecordReader::readPostScriptFill(FillPostScript* fill)
{
    auto params = [&]() -> int {
        int32_t dropped = 0;
        uint16_t count = 0;
        if (ReadI32(&dropped) != kZmfOk || ReadU16(&count) != kZmfOk || count > kMaxPostScriptParams)
            return kZmfUnreadable;
        fill->paramCount = count;
        for (int i = 0; i < count; ++i) {
            if (ReadI16(&fill->params[i]) != kZmfOk)
                return kZmfUnreadable;
        }
        return kZmfOk;
    };
    auto name = [&]() -> int {
        char text[kPostScriptNameCapacity] = {};
        if (ReadString(text, kPostScriptNameCapacity, nullptr) != kZmfOk)
            return kZmfUnreadable;
        const int id = m_procedureLookup != nullptr ? m_procedureLookup(text) : 0;
        if (id == 0)
            return kZmfUnreadable;
        fill->texture = static_cast<WORD>(id);
        return kZmfOk;
    };
    return ReadFields({params, name});
}

int ZmfRecordReader::ReadFill(std::unique_ptr<FillFountain>* fill)
{
    fill->reset(new (std::nothrow) FillFountain());
    if (*fill == nullptr)
        return kZmfNoMemory;
    FillFountain* record = fill->get();
    const int result = ReadFields({[&]() -> int {
        if (ReadU16(&record->header.type) != kZmfOk)
            return kZmfUnreadable;
        switch (record->header.type) {
        case FillTypeUniform:
            return readUniformFill(reinterpret_cast<FillUniform*>(record));
        case FillTypeFountain:
            return readFountainFill(record);
        case FillTypePostScript:
            return readPostScriptFill(reinterpret_cast<FillPostScript*>(record));
        case FillTypeTwoColorPattern:
        case FillTypeTwoColorPatternAlt:
            return readBitmapPattern(reinterpret_cast<FillTwoColorPattern*>(record));
        case FillTypeFullColorPattern:
        case FillTypeVectorPattern:
        case FillTypeTexture:
            return readProcedurePattern(reinterpret_cast<FillPatternTile*>(record));
        default:
            return kZmfOk;
        }
    }});
    if (result != kZmfOk)
        fill->reset();
    return result;
}

int ZmfRecordReader::ReadThirdAttribute(std::unique_ptr<ZmfThirdAttribute>* third)
{
    third->reset(new (std::nothrow) ZmfThirdAttribute());
    if (*third == nullptr)
        return kZmfNoMemory;
    ZmfThirdAttribute* block = third->get();
    const int result = ReadFields({[&]() -> int {
        uint8_t kind = 0;
        if (ReadU8(&kind) != kZmfOk || ZmfTranslateValue(kZmfTrThirdKind, kind, &block->kind) != kZmfOk)
            return kZmfUnreadable;
        uint16_t value = 0;
        int16_t signedValue = 0;
        switch (block->kind) {
        case 1: {
            uint8_t subKind = 0;
            if (ReadU8(&subKind) != kZmfOk || ZmfTranslateValue(kZmfTrTintKind, subKind, &block->subKind) != kZmfOk ||
                ReadU16(&value) != kZmfOk || ReadColourRef(&block->colour) != kZmfOk ||
                ReadI16(&signedValue) != kZmfOk)
                return kZmfUnreadable;
            break;
        }
        case 2:
            if (ReadU16(&value) != kZmfOk || ReadI16(&signedValue) != kZmfOk)
                return kZmfUnreadable;
            break;
        default:
            // The compact form stores no third attribute without values.
            return m_compact ? kZmfUnreadable : kZmfOk;
        }
        block->value = signedValue;
        block->value2 = value;
        return kZmfOk;
    },
                                   [&]() -> int {
        // The settings of a lens of code 0: a fish-eye's strength or a wireframe's modes and
        // colours, then its placement entry. Other kinds are passed over; the compact form has
        // no second sub-field.
        if (m_compact)
            return kZmfOk;
        uint8_t kind = 0;
        if (ReadU8(&kind) != kZmfOk)
            return kZmfUnreadable;
        if (block->kind != 0 || (kind != UdxLensFishEye && kind != UdxLensWireframe))
            return SkipField() == kZmfOk ? kZmfOk : kZmfUnreadable;
        int16_t strength = 0, region = 0;
        if (kind == UdxLensFishEye) {
            if (ReadI16(&strength) != kZmfOk)
                return kZmfUnreadable;
        } else if (ReadI32(&block->subKind) != kZmfOk || ReadColourRef(&block->colour) != kZmfOk ||
                   ReadI32(&block->mode2) != kZmfOk || ReadColourRef(&block->colour2) != kZmfOk) {
            return kZmfUnreadable;
        }
        if (ReadI16(&region) != kZmfOk)
            return kZmfUnreadable;
        block->kind = kind;
        block->value = region;
        block->value2 = strength;
        return kZmfOk;
    }});
    if (result != kZmfOk)
        third->reset();
    return result;
}

int ZmfRecordReader::ReadObjectRef(std::unique_ptr<ZmfObjectRef>* object)
{
    object->reset(new (std::nothrow) ZmfObjectRef());
    if (*object == nullptr)
        return kZmfNoMemory;
    const int result = ReadFields({[&]() -> int {
        uint16_t number = 0;
        if (ReadU16(&number) != kZmfOk || ReadFlag8(&(*object)->flag) != kZmfOk)
            return kZmfUnreadable;
        (*object)->number = number;
        return kZmfOk;
    }});
    if (result != kZmfOk)
        object->reset();
    return result;
}

int ZmfRecordReader::ReadAttributes(ZmfAttributes* attributes)
{
    *attributes = ZmfAttributes();
    uint8_t flags = 0;
    int result = ReadU8(&flags) == kZmfOk && (flags & kHasFourth) == 0 ? kZmfOk : kZmfUnreadable;
    if (result == kZmfOk && (flags & kHasFill) != 0)
        result = ReadFill(&attributes->fill);
    if (result == kZmfOk && (flags & kHasOutline) != 0) {
        attributes->outline.reset(new (std::nothrow) OutlineRecord());
        result = attributes->outline == nullptr ? kZmfNoMemory : ReadOutline(attributes->outline.get());
    }
    if (result == kZmfOk && (flags & kHasThird) != 0)
        result = ReadThirdAttribute(&attributes->third);
    if (result == kZmfOk && (flags & kHasObject) != 0)
        result = ReadObjectRef(&attributes->object);
    if (result != kZmfOk)
        *attributes = ZmfAttributes();
    return result;
}

int ZmfRecordReader::ReadEllipse(ZmfEllipseBody* body)
{
    const int result = ReadFields({
        [&]() { return ReadAttributes(&body->attributes); },
        [&]() -> int {
            return ReadPoint(&body->centre) == kZmfOk && ReadValues(body->radii, 2) == kZmfOk &&
                           ReadAngles(body->angles, 3) == kZmfOk && ReadFlag8(&body->flag) == kZmfOk &&
                           ReadRect(&body->bounds) == kZmfOk
                       ? kZmfOk
                       : kZmfUnreadable;
        },
    });
    return settleShapeAttributes(result, &body->attributes, &body->bounds);
}

int ZmfRecordReader::ReadPolyCurve(ZmfPolyCurveBody* body)
{
    const int result = ReadFields({
        [&]() { return ReadAttributes(&body->attributes); },
        [&]() { return ReadPath(&body->points, &body->types); },
        [&]() { return ReadRect(&body->bounds); },
    });
    if (result != kZmfOk) {
        body->points.clear();
        body->types.clear();
    }
    return settleShapeAttributes(result, &body->attributes, &body->bounds);
}

int ZmfRecordReader::ReadRectangle(ZmfRectangleBody* body)
{
    const int result = ReadFields({
        [&]() { return ReadAttributes(&body->attributes); },
        [&]() -> int {
            if (ReadPoint(&body->corners[0]) != kZmfOk || ReadPoint(&body->corners[1]) != kZmfOk)
                return kZmfUnreadable;
            // The corner value is stored unscaled in tagged files and scaled in compact ones.
            const int rounding = m_compact ? ReadLength(&body->rounding) : ReadI32(&body->rounding);
            return rounding == kZmfOk && ReadAngles(&body->angle, 1) == kZmfOk && ReadRect(&body->bounds) == kZmfOk
                       ? kZmfOk
                       : kZmfUnreadable;
        },
    });
    return settleShapeAttributes(result, &body->attributes, &body->bounds);
}

int ZmfRecordReader::ReadBeginTextGroup(ZmfTextGroupBody* body)
{
    const int result = ReadFields({
        [&]() { return ReadAttributes(&body->attributes); },
        [&]() { return ReadMatrix(&body->matrix, nullptr); },
        [&]() { return ReadRect(&body->bounds); },
    });
    return settleShapeAttributes(result, &body->attributes, &body->bounds);
}

int ZmfRecordReader::ReadDrawImage(ZmfDrawImageBody* body)
{
    const int result = ReadFields({
        [&]() { return ReadAttributes(&body->attributes); },
        [&]() -> int {
            return ReadRect(&body->rects[0]) == kZmfOk && ReadRect(&body->rects[1]) == kZmfOk &&
                           ReadMatrix(&body->matrix, nullptr) == kZmfOk && ReadU16(&body->kind) == kZmfOk &&
                           ReadU16(&body->image) == kZmfOk && ReadU16(&body->mask) == kZmfOk
                       ? kZmfOk
                       : kZmfUnreadable;
        },
    });
    if (result != kZmfOk) {
        body->attributes = ZmfAttributes();
        return result;
    }
    correctCompactTile(&body->attributes, nullptr);
    if (m_compact) {
        const LONG x0 = body->rects[1].left;
        const LONG y0 = body->rects[1].bottom;
        for (RECT& rect : body->rects) {
            rect.left -= x0;
            rect.right -= x0;
            rect.top -= y0;
            rect.bottom -= y0;
        }
        AffineMatrix moved;
        MatSetIdentity(&moved);
        MatSetTranslation(&moved, x0, y0);
        MatMultiply(&moved, &body->matrix);
        body->matrix = moved;
    }
    return kZmfOk;
}
