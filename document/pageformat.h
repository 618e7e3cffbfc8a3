// Page formats: the size, orientation, paper size and margins of a kind of page. The values
// live in a WInnerPageFormat, a counted undoable object that several CPageFormat objects share:
// a page's private format wraps the very inner format of the document's current one, so a
// change of the document's slide size reaches every slide at once, undoable attribute by
// attribute. Lengths are world units (254000 = 1 inch).
#pragma once

#include "document/collection.h"
#include "graphics/undoableobject.h"

class WInnerPageFormat : public WUndoableObject {
    DECLARE_SERIAL(WInnerPageFormat)
public:
    // Undo attribute numbers.
    enum : int {
        AttrSize = 76,     // width and height
        AttrMargins = 84,  // left, top, right, bottom
        AttrPaperSize = 100,
        AttrOrientation = 104,
        AttrPageKind = 108,
        AttrSetupValue2 = 112,
    };
    enum : LONG { Portrait = 0, Landscape = 1 };
    enum : LONG { KindSlides = 0, KindSpeakerNotes = 1, KindHandouts = 2 };

    // Size 0 x 0, one-inch margins, paper size 4, landscape, slides.
    WInnerPageFormat() = default;
    // Copies every value.
    WInnerPageFormat(const WInnerPageFormat& other);

    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;

    // Each records its attribute, then stores between (1, 1001) and (2, 1001) notifications
    // carrying the format. SetPaperSize does so for the paper size, then for the size.
    void SetPageSize(LONG nWidth, LONG nHeight);
    void SetMargins(LONG nLeft, LONG nTop, LONG nRight, LONG nBottom);
    void SetPaperSize(LONG nPaperSize, LONG nWidth, LONG nHeight);
    void SetOrientation(LONG nOrientation);
    void SetPageKind(LONG nKind);
    void SetSetupValue2(LONG nValue);

    LONG GetPageWidth() const { return m_values[kWidth]; }
    LONG GetPageHeight() const { return m_values[kHeight]; }
    RECT GetMargins() const;
    LONG GetPaperSize() const { return m_values[kPaperSize]; }
    LONG GetOrientation() const { return m_values[kOrientation]; }
    LONG GetPageKind() const { return m_values[kPageKind]; }
    LONG GetSetupValue2() const { return m_values[kSetupValue2]; }

    // Ten int32 (40 bytes): width, height, left, top, right, bottom, page kind, orientation,
    // paper size, setup value 2.
    void Serialize(CArchive& ar) override;

private:
    // The values in their stored order.
    enum : int {
        kWidth,
        kHeight,
        kLeft,
        kTop,
        kRight,
        kBottom,
        kPageKind,
        kOrientation,
        kPaperSize,
        kSetupValue2,
        kValueCount
    };
    struct Span {
        int nFirst;
        int nCount;
    };
    // The values an attribute id stands for; nCount 0 for an id of another class.
    static Span SpanOf(int nId);
    // The setter protocol for the values of one attribute.
    void SetValues(int nId, const LONG* pValues);

    LONG m_values[kValueCount] = {0, 0, 254000, 254000, 254000, 254000, KindSlides, Landscape, 4,
                                  0};
};

class CPageFormat : public WUndoableObject {
    DECLARE_SERIAL(CPageFormat)
public:
    // No inner format: only for loading.
    CPageFormat() = default;
    // A new inner format with the other's values.
    CPageFormat(const CPageFormat& other);
    // Shares the inner format (adds a reference).
    explicit CPageFormat(WInnerPageFormat* pInner);
    // A new inner format with these values, one-inch margins and setup value 2 = 0.
    CPageFormat(LONG nPageKind, LONG nPaperSize, LONG nOrientation, LONG nWidth, LONG nHeight);
    // Releases the inner format.
    ~CPageFormat() override;

    // Observers of a page format observe its inner format.
    void AddObserver(WObject* pObserver) override;
    void RemoveObserver(WObject* pObserver) override;
    // The inner format is attached first.
    WTransactionList* SetTransactionList(WTransactionList* pHistory) override;
    // The inner format's attributes are the format's; other ids are this object's own.
    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;

    SIZE* GetPageSize(SIZE* pSize) const;
    LONG GetPageWidth() const { return m_pInner->GetPageWidth(); }
    LONG GetPageHeight() const { return m_pInner->GetPageHeight(); }
    LONG GetOrientation() const { return m_pInner->GetOrientation(); }
    LONG GetPaperSize() const { return m_pInner->GetPaperSize(); }
    RECT* GetMargins(RECT* pMargins) const;
    LONG GetPageKind() const { return m_pInner->GetPageKind(); }
    LONG GetSetupValue2() const { return m_pInner->GetSetupValue2(); }
    WInnerPageFormat* GetInnerFormat() const { return m_pInner; }

    // The inner format's setters between (1, 1001) and (2, 1001) of the page format itself;
    // SetPageKind adds none.
    void SetMargins(LONG nLeft, LONG nTop, LONG nRight, LONG nBottom);
    void SetPageKind(LONG nKind);
    void SetOrientation(LONG nOrientation);
    void SetPaperSize(LONG nPaperSize, LONG nWidth, LONG nHeight);
    void SetPageSize(LONG nWidth, LONG nHeight);
    void SetSetupValue2(LONG nValue);

    // The inner format as an object reference; loading requires one.
    void Serialize(CArchive& ar) override;

private:
    class ChangeScope;

    WInnerPageFormat* m_pInner = nullptr;
};

// The document's list of standard page formats.
class CPageFormatCollection : public CCollection {
    DECLARE_SERIAL(CPageFormatCollection)
public:
    CPageFormatCollection() = default;
    // Null for index -1; other indexes must be valid.
    CPageFormat* GetFormat(int nIndex) const;

protected:
    // Only page formats (or null).
    CObject* ReadElement(CArchive& ar) override;
};
