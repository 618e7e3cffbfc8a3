// Encodes records of the binary metafile into "page" and "proc" chunks of an output stream, in
// the tagged (32-bit) or the compact (16-bit) form. A record's body is gathered in memory and
// written whole when the record ends, so its size is known before its header goes out: records
// longer than 32767 bytes get the escape header (a negative 16-bit size, then the 32-bit size).
// Values are world units; the compact form stores coordinates in thousandths of an inch and
// angles in tenths of a degree, and refuses (301) a coordinate it cannot hold in 16 bits.
#pragma once

#include "colour/colour.h"
#include "foundation/affine.h"
#include "players/zmf/zmfformat.h"
#include "players/zmf/zmfoutstream.h"

#include <cstdint>
#include <vector>

// A clip shape: kind 0 none, 1 and 2 two coordinates, 3 a rectangle, 4 a path.
struct ZmfClipShape {
    int32_t kind = 0;
    int32_t values[4] = {};
    int32_t count = 0;
    const POINT* points = nullptr;
    const BYTE* types = nullptr;
};

class ZmfRecordWriter {
public:
    ZmfRecordWriter(ZmfOutStream* out, bool compact);

    bool Compact() const { return m_compact; }

    // Starts a record of type; EndRecord writes it and gives its start relative to the stream.
    void BeginRecord(int type);
    [[nodiscard]] int EndRecord(int32_t* start);
    // A whole record without body (tagged records without body carry no field list).
    [[nodiscard]] int WriteEmptyRecord(int type, int32_t* start);

    // Writes what was gathered since BeginRecord as it is, without a record header: the
    // entries of reference-table chunks.
    [[nodiscard]] int WriteBody();

    // Tagged form: opens field tag, closes the innermost field, ends a field list with 255.
    // The compact form writes none of these.
    void BeginField(uint8_t tag);
    void EndField();
    void EndFields();

    void PutU8(uint8_t value);
    void PutU16(uint16_t value);
    void PutI16(int16_t value);
    void PutU32(uint32_t value);
    void PutI32(int32_t value);
    void PutF64(double value);
    void PutBytes(const void* bytes, size_t count);
    void PutCoord(int32_t value);
    void PutCoords(const int32_t* values, int count);
    void PutPoint(const POINT& point);
    void PutRect(const RECT& rect);
    void PutAngle(int32_t angle);
    void PutValue(int32_t value);
    // M: kind 1 for the identity, else kind 2 and a, b, tx, c, d, ty (compact: tx and ty in
    // file units).
    void PutMatrix(const AffineMatrix& matrix);
    // S: a 16-bit length and the bytes.
    void PutString(const char* text, int length);
    void PutPath(int count, const POINT* points, const BYTE* types);
    // A colour definition (field list of its own in the tagged form).
    void PutColour(const ColorValue& colour);
    void PutClipShape(const ZmfClipShape& shape);

    // A JumpAbsolute record whose target PatchJump sets once the skipped bytes are written.
    [[nodiscard]] int WriteJumpAbsolute(int32_t* targetField);
    [[nodiscard]] int PatchJump(int32_t targetField, int32_t target);

    // Any failure since the record began: 301 for a value the form cannot hold, 202 for a
    // colour model without a stored form.
    int Status() const { return m_status; }

private:
    void putValues(const void* values, int width, int count);

    ZmfOutStream* m_out;
    bool m_compact;
    int m_type = 0;
    int m_status = kZmfOk;
    std::vector<uint8_t> m_body;
    std::vector<size_t> m_fields;
};
