#include "players/zmf/zmfarray.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Orders element addresses with a caller's compare procedure for the standard sort.
struct ZmfArrayOrder {
    ZmfArray::CompareProc compare;
    bool operator()(const uint8_t* a, const uint8_t* b) const { return compare(a, b) < 0; }
};

// Binary search of key among sorted element addresses.
const uint8_t* zmfArraySearch(const std::vector<const uint8_t*>& sorted, const void* key,
                              ZmfArray::CompareProc compare)
{
    size_t low = 0;
    size_t high = sorted.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const int order = compare(key, sorted[middle]);
        if (order == 0)
            return sorted[middle];
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return nullptr;
}

} // namespace

ZmfArray::ZmfArray(int elementSize) : m_elementSize(static_cast<int16_t>(elementSize))
{
}

ZmfArray::~ZmfArray()
{
    std::free(m_data);
}

int ZmfArray::indexOf(const void* element) const
{
    const uint8_t* pointer = static_cast<const uint8_t*>(element);
    if (m_data == nullptr || pointer < m_data || m_elementSize <= 0)
        return -1;
    const ptrdiff_t offset = pointer - m_data;
    if (offset % m_elementSize != 0 || offset / m_elementSize >= m_count)
        return -1;
    return static_cast<int>(offset / m_elementSize);
}

int ZmfArray::Remove(void* element)
{
    const int index = indexOf(element);
    if (index < 0)
        return 0;
    memmove(ElementPtr(index), ElementPtr(index + 1),
            static_cast<size_t>(m_count - index - 1) * static_cast<size_t>(m_elementSize));
    --m_count;
    return 1;
}

void* ZmfArray::ElementPtr(int index) const
{
    return m_data + static_cast<ptrdiff_t>(index) * m_elementSize;
}

void* ZmfArray::Reserve(int index, int* outIndex)
{
    if (index < -1 || index >= kMaxElements || (index == -1 && m_count >= kMaxElements) ||
        m_elementSize <= 0)
        return nullptr;
    int capacity = 0;
    if (index == -1) {
        if (m_count >= m_capacity)
            capacity = m_data == nullptr ? m_initialCapacity : 2 * m_capacity;
    } else if (m_data == nullptr) {
        capacity = index < m_initialCapacity ? m_initialCapacity : index + 1;
    } else if (index == m_capacity) {
        capacity = 2 * m_capacity;
    } else if (index > m_capacity) {
        capacity = index + 1;
    }
    if (capacity != 0) {
        capacity = std::min(capacity, static_cast<int>(kMaxElements));
        const size_t bytes = static_cast<size_t>(capacity) * static_cast<size_t>(m_elementSize);
        uint8_t* block = static_cast<uint8_t*>(std::malloc(bytes));
        if (block == nullptr)
            return nullptr;
        const size_t kept = static_cast<size_t>(m_count) * static_cast<size_t>(m_elementSize);
        if (kept != 0)
            memcpy(block, m_data, kept);
        memset(block + kept, 0, bytes - kept);
        std::free(m_data);
        m_data = block;
        m_capacity = static_cast<int16_t>(capacity);
    }
    if (index == -1)
        index = m_count++;
    else if (index >= m_count)
        m_count = static_cast<int16_t>(index + 1);
    if (outIndex != nullptr)
        *outIndex = index;
    return ElementPtr(index);
}

void* ZmfArray::ElementAt(int index) const
{
    if (m_data == nullptr || index < 0 || index >= m_count)
        return nullptr;
    return ElementPtr(index);
}

bool ZmfArray::IsSorted() const
{
    return m_sorted;
}

int ZmfArray::GetCount() const
{
    return m_count;
}

void* ZmfArray::SetAt(int index, const void* source)
{
    void* element = Reserve(index, nullptr);
    return element == nullptr ? nullptr : CopyElement(element, source);
}

void* ZmfArray::Add(const void* source)
{
    return SetAt(-1, source);
}

int ZmfArray::IndexToNumber(int index) const
{
    return index + 1;
}

int ZmfArray::NumberOf(const void* element) const
{
    const int index = indexOf(element);
    return index < 0 ? -1 : index + 1;
}

void* ZmfArray::Find(const void* key, CompareProc compare) const
{
    for (int i = 0; i < m_count; ++i) {
        void* element = ElementPtr(i);
        const int order = compare != nullptr ? compare(key, element) : Compare(key, element);
        if (order == 0)
            return element;
    }
    return nullptr;
}

void* ZmfArray::FindSorted(const void* key, CompareProc compare) const
{
    std::vector<const uint8_t*> elements;
    for (int i = 0; i < m_count; ++i)
        elements.push_back(static_cast<const uint8_t*>(ElementPtr(i)));
    return const_cast<uint8_t*>(zmfArraySearch(elements, key, compare));
}

void ZmfArray::Sort(CompareProc compare)
{
    if (m_count > 1) {
        std::vector<const uint8_t*> order;
        for (int i = 0; i < m_count; ++i)
            order.push_back(static_cast<const uint8_t*>(ElementPtr(i)));
        std::sort(order.begin(), order.end(), ZmfArrayOrder{compare});
        std::vector<uint8_t> sorted;
        for (const uint8_t* element : order)
            sorted.insert(sorted.end(), element, element + m_elementSize);
        memcpy(m_data, sorted.data(), sorted.size());
    }
    m_sorted = true;
}

int ZmfArray::ForEachWhere(ElementProc match, ElementProc action, void* user)
{
    for (int i = 0; i < m_count; ++i) {
        void* element = ElementPtr(i);
        if (match(user, element) != 0 && action(user, element) == 0)
            return 0;
    }
    return 1;
}

int ZmfArray::ForEach(ElementProc action, void* user)
{
    for (int i = 0; i < m_count; ++i) {
        if (action(user, ElementPtr(i)) == 0)
            return 0;
    }
    return 1;
}

int ZmfArray::Compare(const void* a, const void* b) const
{
    const int order = memcmp(a, b, static_cast<size_t>(m_elementSize));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

void* ZmfArray::CopyElement(void* destination, const void* source) const
{
    memcpy(destination, source, static_cast<size_t>(m_elementSize));
    return destination;
}

ZmfPagedArray::ZmfPagedArray(int elementSize, int pageCapacity) : ZmfArray(elementSize)
{
    const int largest = elementSize > 0 ? 65536 / elementSize : 1;
    m_pageCapacity = pageCapacity <= 0 || pageCapacity > largest ? largest : pageCapacity;
    addPage();
}

ZmfPagedArray::~ZmfPagedArray() = default;

bool ZmfPagedArray::addPage()
{
    Page page;
    page.elements.reset(new (std::nothrow) ZmfArray(m_elementSize));
    if (!page.elements)
        return false;
    try {
        m_pages.push_back(std::move(page));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

int ZmfPagedArray::Remove(void*)
{
    return 0;
}

void* ZmfPagedArray::ElementPtr(int index) const
{
    return ElementAtGlobal(index);
}

void* ZmfPagedArray::Reserve(int index, int* outIndex)
{
    return ReserveGlobal(index, outIndex);
}

void* ZmfPagedArray::ElementAt(int index) const
{
    return ElementAtGlobal(index);
}

int ZmfPagedArray::GetCount() const
{
    int count = 0;
    for (const Page& page : m_pages)
        count += page.elements->GetCount();
    return count;
}

void* ZmfPagedArray::SetAt(int index, const void* source)
{
    return SetAtGlobal(index, source);
}

void* ZmfPagedArray::Add(const void* source)
{
    return SetAtGlobal(-1, source);
}

int ZmfPagedArray::NumberOf(const void* element) const
{
    for (int page = 0; page < PageCount(); ++page) {
        const int number = NumberInPage(element, page);
        if (number != -1)
            return number;
    }
    return -1;
}

void* ZmfPagedArray::Find(const void* key, CompareProc compare) const
{
    return FindWithPage(key, compare, nullptr);
}

void* ZmfPagedArray::FindSorted(const void* key, CompareProc compare) const
{
    return const_cast<ZmfPagedArray*>(this)->SearchSorted(key, compare, nullptr);
}

void ZmfPagedArray::Sort(CompareProc compare)
{
    for (Page& page : m_pages)
        page.elements->Sort(compare);
    m_sorted = true;
}

int ZmfPagedArray::ForEachWhere(ElementProc match, ElementProc action, void* user)
{
    for (Page& page : m_pages) {
        if (page.elements->ForEachWhere(match, action, user) == 0)
            return 0;
    }
    return 1;
}

int ZmfPagedArray::ForEach(ElementProc action, void* user)
{
    for (Page& page : m_pages) {
        if (page.elements->ForEach(action, user) == 0)
            return 0;
    }
    return 1;
}

void* ZmfPagedArray::ElementAtGlobal(int index) const
{
    if (index < 0)
        return nullptr;
    const int page = index / m_pageCapacity;
    if (page >= PageCount())
        return nullptr;
    return m_pages[static_cast<size_t>(page)].elements->ElementAt(index % m_pageCapacity);
}

void* ZmfPagedArray::ReserveGlobal(int index, int* outIndex)
{
    if (index < 0)
        index = (PageCount() - 1) * m_pageCapacity + m_pages.back().elements->GetCount();
    if (index >= kMaxElements)
        return nullptr;
    const int page = index / m_pageCapacity;
    while (PageCount() <= page) {
        if (!addPage())
            return nullptr;
    }
    int inPage = 0;
    void* element = m_pages[static_cast<size_t>(page)].elements->Reserve(index % m_pageCapacity, &inPage);
    if (element != nullptr && outIndex != nullptr)
        *outIndex = inPage + page * m_pageCapacity;
    return element;
}

void* ZmfPagedArray::SetAtGlobal(int index, const void* source)
{
    void* element = ReserveGlobal(index, nullptr);
    return element == nullptr ? nullptr : CopyElement(element, source);
}

int ZmfPagedArray::NumberInPage(const void* element, int page) const
{
    if (page < 0 || page >= PageCount())
        return -1;
    const int number = m_pages[static_cast<size_t>(page)].elements->NumberOf(element);
    return number == -1 ? -1 : number + page * m_pageCapacity;
}

void* ZmfPagedArray::FindWithPage(const void* key, CompareProc compare, int* outPage) const
{
    for (int page = PageCount() - 1; page >= 0; --page) {
        void* hit = m_pages[static_cast<size_t>(page)].elements->Find(key, compare);
        if (hit != nullptr) {
            if (outPage != nullptr)
                *outPage = page;
            return hit;
        }
    }
    return nullptr;
}

void* ZmfPagedArray::SearchSorted(const void* key, CompareProc compare, int* outPage)
{
    const int last = PageCount() - 1;
    void* hit = m_pages[static_cast<size_t>(last)].elements->Find(key, nullptr);
    if (hit != nullptr) {
        if (outPage != nullptr)
            *outPage = last;
        return hit;
    }
    for (int page = last - 1; page >= 0; --page) {
        Page& entry = m_pages[static_cast<size_t>(page)];
        if (!entry.indexed) {
            for (int i = 0; i < entry.elements->GetCount(); ++i)
                entry.sortedIndex.push_back(static_cast<const uint8_t*>(entry.elements->ElementAt(i)));
            std::sort(entry.sortedIndex.begin(), entry.sortedIndex.end(), ZmfArrayOrder{compare});
            entry.indexed = true;
        }
        const uint8_t* found = zmfArraySearch(entry.sortedIndex, key, compare);
        if (found != nullptr) {
            if (outPage != nullptr)
                *outPage = page;
            return const_cast<uint8_t*>(found);
        }
    }
    return nullptr;
}
