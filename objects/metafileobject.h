// CMetafileObject: a content object holding a picture as an enhanced metafile. Any content
// records itself into one (CDrawObject::RenderToMetafile); stored presentations and the
// clipboard carry it like any content. It draws by playing the metafile into the rectangle the
// environment points to, and makes its mask by drawing itself on white and on black.
#pragma once

#include "objects/drawobject.h"

class CMetafileObject : public CDrawObject {
    DECLARE_SERIAL(CMetafileObject)
public:
    CMetafileObject() = default;
    // A copy of the other's metafile and bounds (not its recording).
    CMetafileObject(const CMetafileObject& other);
    CMetafileObject& operator=(const CMetafileObject&) = delete;
    // Ends a recording still open and deletes the metafile.
    ~CMetafileObject() override;

    // Starts recording a new enhanced metafile whose frame is the rectangle (hundredths of a
    // millimetre), measured against the screen; the rectangle, normalised, becomes the
    // bounds. The recording device context (the object's until EndRecording), or null when
    // no metafile can be made.
    HDC BeginRecording(LONG left, LONG top, LONG right, LONG bottom);
    // Ends the recording: its metafile replaces the object's. Nothing without a recording.
    void EndRecording();

    // The CDrawObject part, the bounds, the size of the metafile's bytes (0 without one) and
    // the bytes. Loading refuses a size beyond the stream and bytes that are not a metafile.
    void Serialize(CArchive& ar) override;
    // Plays the metafile into the rectangle the environment points to; 1.
    int Draw(CDrawEnv* pEnv) override;
    CDrawObject* Clone() const override { return new CMetafileObject(*this); }
    int Activate(int /*nVerb*/) override { return 1; }
    // 0 where the object paints, whatever colour: drawn once on white and once on black, the
    // two combined so that only untouched pixels stay 1.
    WBitmapObject* RenderToMask(CDrawEnv* pEnv, const RECT* pDeviceRect) override;

    // TRUE when the bounds' area in square hundredths of a millimetre per byte of metafile
    // data is below 2000; FALSE without a metafile.
    BOOL IsDense() const;

    HENHMETAFILE GetMetafile() const { return m_hMetafile; }
    const RECT& GetBounds() const { return m_bounds; }
    // The size of the metafile's bytes, 0 without one.
    UINT GetDataSize() const;

private:
    HENHMETAFILE m_hMetafile = nullptr;
    RECT m_bounds = {0, 0, 0, 0};
    HDC m_hRecorder = nullptr;
};
