// Shared fixture of the bar tests: a fresh drive D: holding the program folder and profile,
// with the layer's application record set for it.
#pragma once

#include "bars/commandregistry.h"
#include "tests/support/tempdir.h"

#include <string>
#include <vector>

namespace bars_test {

extern const char* const kTitle;
extern const char* const kVersion;

class UiLayerTest : public testing_support::DriveTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// UiLayerTest with the program's resource library as the resource module.
class UiLayerResourceTest : public UiLayerTest {
protected:
    void SetUp() override;
    void TearDown() override;
    HINSTANCE library = nullptr;
};

// A category over a fixed list of item names; positions are 1-based indexes.
class ListCategory : public WCategory {
public:
    ListCategory(std::string name, std::vector<std::string> items) : m_name(std::move(name)), m_items(std::move(items)) {}
    const char* GetName() const override { return m_name.c_str(); }
    int GetItemCount() const override { return static_cast<int>(m_items.size()); }
    POSITION_VALUE GetFirstItemPosition() const override { return m_items.empty() ? 0 : 1; }
    const char* GetNextItem(POSITION_VALUE& position) const override
    {
        const char* name = m_items[position - 1].c_str();
        position = position < m_items.size() ? position + 1 : 0;
        return name;
    }
    const char* GetItemDescription(const char* item) const override
    {
        return std::string(item) == "Run" ? "Runs the macro" : nullptr;
    }
private:
    std::string m_name;
    std::vector<std::string> m_items;
};

}  // namespace bars_test
