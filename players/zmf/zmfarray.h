// Containers of the metafile's definition tables: ZmfArray, a growable array of fixed-size
// elements in one heap block, and ZmfPagedArray, an append-only array of ZmfArray pages of at
// most 64 KB each with a sorted index per full page. Elements are addressed by a 0-based index
// inside and a 1-based number outside (0 and -1 mean none). Counts are 16-bit: no table holds
// more than 32767 elements, and a request for more is refused (null).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class ZmfArray {
public:
    // compare(key, element): 0 when they match; for sorting, below 0 when key orders first.
    typedef int (*CompareProc)(const void* key, const void* element);
    // match(user, element) selects elements; action(user, element) answers 0 to stop.
    typedef int (*ElementProc)(void* user, void* element);

    static constexpr int kMaxElements = 32767;

    explicit ZmfArray(int elementSize);
    virtual ~ZmfArray();
    ZmfArray(const ZmfArray&) = delete;
    ZmfArray& operator=(const ZmfArray&) = delete;

    // Moves every later element down by one; 1 when element was one in use, else 0.
    virtual int Remove(void* element);
    // Unchecked address of an element.
    virtual void* ElementPtr(int index) const;
    // Makes room for the element at index (-1 appends) and gives its index; null when no
    // memory (nothing changed) or the index is beyond the 16-bit limit.
    virtual void* Reserve(int index, int* outIndex);
    // Null without a block or when index is not below the count.
    virtual void* ElementAt(int index) const;
    virtual bool IsSorted() const;
    virtual int GetCount() const;
    virtual void* SetAt(int index, const void* source);
    virtual void* Add(const void* source);
    virtual int IndexToNumber(int index) const;
    // The element's number, or -1 when the pointer is not an element in use.
    virtual int NumberOf(const void* element) const;
    // The first element, from index 0 up, that compare (or the byte comparison) matches.
    virtual void* Find(const void* key, CompareProc compare) const;
    // Binary search; valid after Sort with the same order.
    virtual void* FindSorted(const void* key, CompareProc compare) const;
    // Sorts the elements (compare gets two element addresses) and sets the sorted flag.
    virtual void Sort(CompareProc compare);
    virtual int ForEachWhere(ElementProc match, ElementProc action, void* user);
    virtual int ForEach(ElementProc action, void* user);
    // Byte comparison over the element size: 0, or -1 / 1 by the first differing byte.
    virtual int Compare(const void* a, const void* b) const;
    virtual void* CopyElement(void* destination, const void* source) const;

    int Capacity() const { return m_capacity; }
    int ElementSize() const { return m_elementSize; }

protected:
    // The position of element among the elements in use, or -1.
    int indexOf(const void* element) const;

    int16_t m_count = 0;
    int16_t m_capacity = 0;
    int16_t m_elementSize;
    uint8_t* m_data = nullptr;
    int16_t m_initialCapacity = 8;
    bool m_sorted = false;
};

class ZmfPagedArray : public ZmfArray {
public:
    // pageCapacity 0 or less, or above 65536 / elementSize, becomes 65536 / elementSize.
    ZmfPagedArray(int elementSize, int pageCapacity);
    ~ZmfPagedArray() override;

    // Not supported: 0.
    int Remove(void* element) override;
    void* ElementPtr(int index) const override;
    void* Reserve(int index, int* outIndex) override;
    void* ElementAt(int index) const override;
    int GetCount() const override;
    void* SetAt(int index, const void* source) override;
    void* Add(const void* source) override;
    int NumberOf(const void* element) const override;
    // Each page's Find, the last page first.
    void* Find(const void* key, CompareProc compare) const override;
    void* FindSorted(const void* key, CompareProc compare) const override;
    void Sort(CompareProc compare) override;
    int ForEachWhere(ElementProc match, ElementProc action, void* user) override;
    int ForEach(ElementProc action, void* user) override;

    void* ElementAtGlobal(int index) const;
    void* ReserveGlobal(int index, int* outIndex);
    void* SetAtGlobal(int index, const void* source);
    // -1 when element lies outside the page's elements; else its global number.
    int NumberInPage(const void* element, int page) const;
    void* FindWithPage(const void* key, CompareProc compare, int* outPage) const;
    // The last page by byte comparison, then each full page, newest first, through its sorted
    // index (built on first use and never rebuilt: full pages must not change after it).
    void* SearchSorted(const void* key, CompareProc compare, int* outPage);

    int PageCapacity() const { return m_pageCapacity; }
    int PageCount() const { return static_cast<int>(m_pages.size()); }

private:
    struct Page {
        std::unique_ptr<ZmfArray> elements;
        std::vector<const uint8_t*> sortedIndex;
        bool indexed = false;
    };
    bool addPage();

    std::vector<Page> m_pages;
    int m_pageCapacity;
};
