// WOrientation: how an animated frame moves and grows over its life: a track of position
// offsets (track 0) and a track of scale factors (track 1, 10000000 = 100 percent). Keys are
// set at chosen times; between keys the values are interpolated linearly into a per-frame
// table, rebuilt lazily after a change and read by frame number when drawing.
#pragma once

#include "document/anim/animelement.h"
#include "foundation/worldrect.h"

#include <memory>
#include <vector>

struct AnimPair {
    LONG x;
    LONG y;
};

inline bool operator==(const AnimPair& a, const AnimPair& b)
{
    return a.x == b.x && a.y == b.y;
}
inline bool operator!=(const AnimPair& a, const AnimPair& b)
{
    return !(a == b);
}

class WOrientation : public WAnimProperty {
    DECLARE_SERIAL(WOrientation)
public:
    enum : int { TrackOffset = 0, TrackScale = 1 };
    static constexpr LONG kFullScale = 10000000;

    WOrientation();
    WOrientation(const WOrientation& other);
    WOrientation& operator=(const WOrientation&) = delete;
    ~WOrientation() override;

    // Sets a key at the time, replacing the value of a key already there. A first key at a
    // time other than zero brings a neutral key at zero. Returns the key's index.
    LONG SetOffsetKey(const WTime& time, AnimPair value);
    LONG SetScaleKey(const WTime& time, AnimPair value);
    void SetOffsetKeyValue(LONG nIndex, AnimPair value);
    void SetScaleKeyValue(LONG nIndex, AnimPair value);
    // Keys the offset track at the time with the value it has there, and the scale track too
    // when bScale is set.
    void KeyCurrentValuesAt(const WTime& time, BOOL bScale);
    // Index of the key at exactly that time, -1 when none.
    LONG FindKey(const WTime& time, int nTrack) const;
    BOOL DeleteKey(LONG nIndex, int nTrack);
    void ClearTrack(int nTrack);
    void ClearKeys();
    LONG GetKeyCount(int nTrack) const;
    WTime* GetKeyTime(LONG nIndex, int nTrack) const;
    AnimPair GetKeyValue(LONG nIndex, int nTrack) const;
    BOOL GetNextKeyTime(const WTime& time, WTime* pOut, int nTrack) const;
    BOOL GetPrevKeyTime(const WTime& time, WTime* pOut, int nTrack) const;
    // The values of the keys in force at the time, and the time of the key chosen (scale key
    // when the scale track has keys); outputs are left alone for tracks without keys.
    void GetKeysAt(const WTime& time, WTime* pKeyTime, AnimPair* pOffset, AnimPair* pScale) const;
    LONG GetTableSize(int nTrack) const;
    AnimPair GetOffsetAtFrame(LONG nFrame);
    AnimPair GetOffsetAtTime(const WTime* pTime);
    AnimPair GetScaleAtFrame(LONG nFrame);
    AnimPair GetScaleAtTime(const WTime* pTime);
    // Scales the rectangle about its first corner by the scale track, then moves it by the
    // offset track, at the time (frame 0 for null).
    void ApplyAt(const WTime* pTime, WorldRect* pRect);
    void RebuildTable(int nTrack);
    void SetTrackKeyed(int bOn, int nTrack);
    int IsTrackKeyed(int nTrack) const;
    int IsTableDirty(int nTrack) const;
    LONG GetLastSetIndex(int nTrack) const;
    LONG GetLastReadIndex(int nTrack) const;
    LONG GetSetting(int n) const { return m_settings[n]; }
    // Kind 0 sets the first option word (setting 0), clearing its companion (setting 1) when
    // the value is 0; kind 1 sets the second option word (setting 2). Other kinds do nothing.
    void SetOption(LONG nValue, int nKind);
    // Deep copy of keys, tables, flags and settings; not the start and end times.
    WOrientation& Assign(const WOrientation& other);
    BOOL IsEqual(const WOrientation& other) const;

    // The element part, eleven flags and indexes, then scale key times and values and offset
    // key times and values. Tables are not stored.
    void Serialize(CArchive& ar) override;

private:
    // The per-frame table, held by its knots rather than frame by frame: a lead of entries
    // holding the first value, then the values at their frames counted from the first knot,
    // linearly between. An entry is computed when read, so a key hours after the first costs
    // no more than one near it.
    struct Table {
        LONG nLead = 0;
        std::vector<LONG> frames; // ascending, the first 0
        std::vector<AnimPair> values;

        LONG Size() const;
        AnimPair At(LONG nEntry) const; // 0 <= nEntry < Size()
        bool SameEntries(const Table& other) const;
    };

    struct Track {
        int bKeyed = 1;
        int bDirty = 0;
        Table table;
        LONG nLastRead = 0;
        std::vector<std::unique_ptr<WTime>> times;
        std::vector<AnimPair> values;
        LONG nLastSet = -1;
    };

    Track* TrackOf(int nTrack);
    const Track* TrackOf(int nTrack) const;
    LONG SetKey(Track& track, const WTime& time, AnimPair value, AnimPair neutral);
    AnimPair ReadAtFrame(Track& track, int nTrack, LONG nFrame, AnimPair neutral);
    static void CopyTrack(Track& to, const Track& from);
    static BOOL TracksEqual(const Track& a, const Track& b);
    static void StoreKeys(CArchive& ar, const Track& track);
    static void LoadKeys(CArchive& ar, Track& track);

    Track m_offset;
    Track m_scale;
    // Copied, compared and stored with the object; used by nothing else.
    LONG m_settings[3] = {1, 0, 0};
};
