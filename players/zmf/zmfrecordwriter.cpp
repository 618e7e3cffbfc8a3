#include "players/zmf/zmfrecordwriter.h"

#include <cstring>

namespace {

constexpr int32_t kZmfCompactScale = 254;
constexpr int32_t kZmfCompactAngleScale = 100000;

bool zmfIsIdentity(const AffineMatrix& m)
{
    return m.a == 1.0 && m.b == 0.0 && m.tx == 0.0 && m.c == 0.0 && m.d == 1.0 && m.ty == 0.0;
}

} // namespace

ZmfRecordWriter::ZmfRecordWriter(ZmfOutStream* out, bool compact) : m_out(out), m_compact(compact)
{
}

void ZmfRecordWriter::BeginRecord(int type)
{
    m_type = type;
    m_status = kZmfOk;
    m_body.clear();
    m_fields.clear();
}

int ZmfRecordWriter::EndRecord(int32_t* start)
{
    if (m_status != kZmfOk || !m_fields.empty())
        return kZmfWriteFailed;
    int32_t position = m_out->Tell();
    if (position < 0)
        return kZmfWriteFailed;
    std::vector<uint8_t> record;
    // A record starts at an even offset; from an odd one a pad byte comes first and is counted.
    if (position % 2 != 0)
        record.push_back(0);
    const int64_t shortSize = static_cast<int64_t>(record.size()) + 4 + m_body.size();
    const bool escaped = shortSize + (shortSize % 2) > 0x7FFF;
    const int64_t headerAndBody = shortSize + (escaped ? 4 : 0);
    const int64_t size = headerAndBody + (headerAndBody % 2);
    if (size > 0x7FFFFFFF)
        return kZmfWriteFailed;
    const bool swapped = m_out->Swapped();
    uint8_t field[4];
    auto put = [&](uint32_t value, int width) {
        ZmfByteSwapper::Encode(field, &value, 4, 1, swapped);
        // The low bytes of a 32-bit encoding are the 16-bit encoding in either order.
        const uint8_t* bytes = swapped ? field + (4 - width) : field;
        record.insert(record.end(), bytes, bytes + width);
    };
    if (escaped) {
        put(0x8000, 2);
        put(static_cast<uint32_t>(size), 4);
    } else {
        put(static_cast<uint32_t>(size), 2);
    }
    put(static_cast<uint16_t>(m_compact ? -m_type : m_type), 2);
    record.insert(record.end(), m_body.begin(), m_body.end());
    if (record.size() % 2 != 0)
        record.push_back(0);
    const int result = m_out->WriteBytes(record.data(), static_cast<LONG>(record.size()));
    if (result == kZmfOk && start != nullptr)
        *start = position;
    m_body.clear();
    return result;
}

int ZmfRecordWriter::WriteBody()
{
    if (m_status != kZmfOk || !m_fields.empty())
        return m_status != kZmfOk ? m_status : kZmfWriteFailed;
    const int result = m_out->WriteBytes(m_body.data(), static_cast<LONG>(m_body.size()));
    m_body.clear();
    return result;
}

int ZmfRecordWriter::WriteEmptyRecord(int type, int32_t* start)
{
    BeginRecord(type);
    return EndRecord(start);
}

void ZmfRecordWriter::BeginField(uint8_t tag)
{
    if (m_compact)
        return;
    m_fields.push_back(m_body.size());
    m_body.push_back(tag);
    m_body.push_back(0);
    m_body.push_back(0);
}

void ZmfRecordWriter::EndField()
{
    if (m_compact)
        return;
    if (m_fields.empty()) {
        m_status = kZmfWriteFailed;
        return;
    }
    const size_t start = m_fields.back();
    m_fields.pop_back();
    const size_t length = m_body.size() - start;
    // A longer field cannot be stored in the 16-bit length.
    if (length > 0xFFFF) {
        m_status = kZmfWriteFailed;
        return;
    }
    const uint16_t value = static_cast<uint16_t>(length);
    ZmfByteSwapper::Encode(&m_body[start + 1], &value, 2, 1, m_out->Swapped());
}

void ZmfRecordWriter::EndFields()
{
    if (!m_compact)
        m_body.push_back(kZmfFieldListEnd);
}

void ZmfRecordWriter::putValues(const void* values, int width, int count)
{
    const size_t at = m_body.size();
    m_body.resize(at + static_cast<size_t>(width) * static_cast<size_t>(count));
    ZmfByteSwapper::Encode(&m_body[at], values, width, count, m_out->Swapped());
}

void ZmfRecordWriter::PutU8(uint8_t value)
{
    m_body.push_back(value);
}

void ZmfRecordWriter::PutU16(uint16_t value)
{
    putValues(&value, 2, 1);
}

void ZmfRecordWriter::PutI16(int16_t value)
{
    PutU16(static_cast<uint16_t>(value));
}

void ZmfRecordWriter::PutU32(uint32_t value)
{
    putValues(&value, 4, 1);
}

void ZmfRecordWriter::PutI32(int32_t value)
{
    PutU32(static_cast<uint32_t>(value));
}

void ZmfRecordWriter::PutF64(double value)
{
    uint64_t bits = 0;
    memcpy(&bits, &value, sizeof bits);
    putValues(&bits, 8, 1);
}

void ZmfRecordWriter::PutBytes(const void* bytes, size_t count)
{
    const uint8_t* first = static_cast<const uint8_t*>(bytes);
    m_body.insert(m_body.end(), first, first + count);
}

void ZmfRecordWriter::PutCoord(int32_t value)
{
    if (!m_compact) {
        PutI32(value);
        return;
    }
    const int32_t stored = value / kZmfCompactScale;
    if (stored < INT16_MIN || stored > INT16_MAX)
        m_status = kZmfWriteFailed;
    PutI16(static_cast<int16_t>(stored));
}

void ZmfRecordWriter::PutCoords(const int32_t* values, int count)
{
    for (int i = 0; i < count; ++i)
        PutCoord(values[i]);
}

void ZmfRecordWriter::PutPoint(const POINT& point)
{
    PutCoord(point.x);
    PutCoord(point.y);
}

void ZmfRecordWriter::PutRect(const RECT& rect)
{
    PutCoord(rect.left);
    PutCoord(rect.top);
    PutCoord(rect.right);
    PutCoord(rect.bottom);
}

void ZmfRecordWriter::PutAngle(int32_t angle)
{
    PutI32(m_compact ? angle / kZmfCompactAngleScale : angle);
}

void ZmfRecordWriter::PutValue(int32_t value)
{
    if (!m_compact) {
        PutI32(value);
        return;
    }
    if (value < INT16_MIN || value > INT16_MAX)
        m_status = kZmfWriteFailed;
    PutI16(static_cast<int16_t>(value));
}

void ZmfRecordWriter::PutMatrix(const AffineMatrix& matrix)
{
    if (zmfIsIdentity(matrix)) {
        PutU16(1);
        return;
    }
    PutU16(2);
    const double scale = m_compact ? kZmfCompactScale : 1.0;
    PutF64(matrix.a);
    PutF64(matrix.b);
    PutF64(matrix.tx / scale);
    PutF64(matrix.c);
    PutF64(matrix.d);
    PutF64(matrix.ty / scale);
}

void ZmfRecordWriter::PutString(const char* text, int length)
{
    if (length < 0 || length > 0xFFFF) {
        m_status = kZmfWriteFailed;
        return;
    }
    PutU16(static_cast<uint16_t>(length));
    PutBytes(text, static_cast<size_t>(length));
}

void ZmfRecordWriter::PutPath(int count, const POINT* points, const BYTE* types)
{
    if (count < 0 || count > 0xFFFF) {
        m_status = kZmfWriteFailed;
        return;
    }
    PutU16(static_cast<uint16_t>(count));
    for (int i = 0; i < count; ++i)
        PutPoint(points[i]);
    PutBytes(types, static_cast<size_t>(count));
}

void ZmfRecordWriter::PutColour(const ColorValue& colour)
{
    BeginField(1);
    PutU8(static_cast<uint8_t>(colour.model));
    PutU8(static_cast<uint8_t>(colour.paletteType));
    EndField();
    const uint8_t* comp = colour.comp;
    uint16_t word = 0;
    bool components = true;
    BeginField(2);
    switch (colour.model) {
    case 1:
        memcpy(&word, comp, 2);
        PutU16(word);
        memcpy(&word, comp + 2, 2);
        PutU16(word);
        break;
    case 2:
    case 3:
        PutBytes(comp, 4);
        break;
    case 4:
        PutBytes(comp, 3);
        PutU8(0);
        break;
    case 5:
        PutU8(comp[2]);
        PutU8(comp[1]);
        PutU8(comp[0]);
        break;
    case 6:
    case 7:
        memcpy(&word, comp, 2);
        PutU16(word);
        PutBytes(comp + 2, 2);
        break;
    case 8: {
        uint32_t widened = 0;
        memcpy(&widened, comp, 4);
        PutU8(static_cast<uint8_t>(widened));
        break;
    }
    case 9:
        PutU8(comp[0]);
        break;
    default:
        // Models 10 and 11 are read back as model 0; later models have no stored form.
        if (colour.model > 11)
            m_status = kZmfNotStorable;
        components = false;
        break;
    }
    if (components) {
        EndField();
    } else if (m_compact) {
        // The compact form has no colour without components.
        m_status = kZmfWriteFailed;
    } else {
        m_fields.pop_back();
        m_body.resize(m_body.size() - 3);
    }
    EndFields();
}

void ZmfRecordWriter::PutClipShape(const ZmfClipShape& shape)
{
    PutU16(static_cast<uint16_t>(shape.kind));
    switch (shape.kind) {
    case 0:
        break;
    case 1:
    case 2:
        PutCoord(shape.values[0]);
        PutCoord(shape.values[1]);
        break;
    case 3:
        // Held as top, left, bottom, right; stored as a rectangle.
        PutCoord(shape.values[1]);
        PutCoord(shape.values[0]);
        PutCoord(shape.values[3]);
        PutCoord(shape.values[2]);
        break;
    case 4:
        PutPath(shape.count, shape.points, shape.types);
        break;
    default:
        m_status = kZmfWriteFailed;
        break;
    }
}

int ZmfRecordWriter::WriteJumpAbsolute(int32_t* targetField)
{
    BeginRecord(kZmfRecJumpAbsolute);
    BeginField(1);
    PutU32(0);
    EndField();
    EndFields();
    int32_t start = 0;
    const int result = EndRecord(&start);
    if (result == kZmfOk)
        *targetField = start + (start % 2) + 4 + (m_compact ? 0 : 3);
    return result;
}

int ZmfRecordWriter::PatchJump(int32_t targetField, int32_t target)
{
    const LONG end = m_out->Tell();
    if (end < 0 || m_out->Seek(targetField) != targetField)
        return kZmfWriteFailed;
    const int result = m_out->WriteI32(target);
    if (m_out->Seek(end) != end)
        return kZmfWriteFailed;
    return result;
}
