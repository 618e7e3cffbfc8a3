// The customisation marks of menu labels, and the customisation trees: the item operations
// (relative insertion beside placeholders, moving and copying subtrees), and the command tree
// built from the program's default menu and the command registry.
#include "tests/bars/barframe_fixture.h"

#include "bars/commandregistry.h"
#include "bars/customize/customizetree.h"
#include "bars/customize/menulabel.h"
#include "bars/customize/pagetrees.h"
#include "foundation/res.h"
#include "platform/framework/cmenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using bars_test::BarFrameTest;
using bars_test::ListCategory;

TEST(MenuLabelTest, FlagsFollowTheLettersAfterTheTab)
{
    struct Case {
        const char* label;
        int flags;
    };
    const Case cases[] = {
        {"&Save", 7},
        {"", 7},
        {"Save\tM", 2},
        {"Save\tMC", 18},
        {"Save\tmc", 18},
        {"Save\tTM", 2},
        {"Save\tMT", 1},
        {"Save\tA", 4},
        {"Save\t", 7},
        // A shortcut text: C adds 16, t sets the tool-bar bit, r clears everything.
        {"&New...\tCtrl+N", 0},
        {"Undo\tF", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetMenuLabelFlags(c.label), c.flags) << c.label;
}

TEST(MenuLabelTest, StrippingModes)
{
    struct Case {
        const char* label;
        int mode;
        const char* result;
    };
    const Case cases[] = {
        {"&Save", 3, "Save"},
        {"&Save", 2, "&Save"},
        {"&Save\tCtrl+S", 2, "&Save"},
        {"&Save\tCtrl+S", 3, "Save"},
        {"&Save && &Exit\tA", 1, "Save  Exit\tA"},
        {"Plain", 0, "Plain"},
    };
    for (const Case& c : cases) {
        CString label = c.label;
        StripMenuLabel(label, c.mode);
        EXPECT_EQ(std::string(static_cast<LPCSTR>(label)), c.result) << c.label << " mode " << c.mode;
    }
}

class CustomizeTreeTest : public BarFrameTest {
protected:
    void SetUp() override
    {
        BarFrameTest::SetUp();
        m_placeholder = ResLoadString(WCustomizeTreeCtrl::IDS_PLACEHOLDER);
    }
    // The tree is the test's own local: its destructor destroys the window.
    void Make(CTreeCtrl& tree)
    {
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_EDITLABELS, CRect(0, 0, 200, 400),
                                Frame(), 2005));
    }
    // "text(child, child ...)" of the whole tree.
    static std::string Shape(const WCustomizeTreeCtrl& tree, HTREEITEM parent = TVI_ROOT)
    {
        std::string out;
        HTREEITEM child = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent);
        for (; child != nullptr; child = tree.GetNextSiblingItem(child)) {
            if (!out.empty())
                out += " ";
            out += static_cast<LPCSTR>(tree.GetLabel(child));
            if (tree.GetChildItem(child) != nullptr)
                out += "(" + Shape(tree, child) + ")";
        }
        return out;
    }
    static HTREEITEM Find(const WCustomizeTreeCtrl& tree, LPCSTR text, HTREEITEM parent = TVI_ROOT)
    {
        HTREEITEM child = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent);
        for (; child != nullptr; child = tree.GetNextSiblingItem(child)) {
            if (tree.GetLabel(child) == text)
                return child;
            if (HTREEITEM below = Find(tree, text, child))
                return below;
        }
        return nullptr;
    }

    std::string m_placeholder;
};

TEST_F(CustomizeTreeTest, InsertRelativeTakesThePlaceOfAPlaceholder)
{
    WCustomizeTreeCtrl tree;
    Make(tree);
    HTREEITEM file = tree.InsertItemAt("File", TVI_ROOT, TVI_LAST, 1, 7, 8, 0);
    HTREEITEM empty = tree.InsertItemAt("Empty", TVI_ROOT, TVI_LAST, 1, 7, 8, 0);
    HTREEITEM open = tree.InsertItemAt("Open", file, TVI_LAST, 0, 11, 11, 57601);
    tree.InsertItemAt(m_placeholder.c_str(), empty, TVI_LAST, 0, 2, 2, 0);

    // A top-level menu with children as reference and mode 1: first child.
    HTREEITEM made = tree.InsertRelative(1, "New", nullptr, file, 11, 11, 0, 57600);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(tree.GetChildItem(file), made);
    // Beside a command: after it.
    tree.InsertRelative(1, "Close", file, open, 11, 11, 0, 57602);
    // Inserted after the placeholder: the placeholder goes.
    tree.InsertRelative(1, "Paste", empty, tree.GetChildItem(empty), 11, 11, 0, 57637);
    EXPECT_EQ(Shape(tree), "File(New Open Close) Empty(Paste)");
    EXPECT_EQ(tree.GetDataOf(Find(tree, "Paste")), 57637u);
    // Mode 0 keeps a placeholder; other modes insert nothing.
    tree.InsertRelative(0, m_placeholder.c_str(), empty, TVI_FIRST, 2, 2, 0, 0);
    tree.InsertRelative(0, "Cut", empty, tree.GetChildItem(empty), 11, 11, 0, 0);
    EXPECT_EQ(Shape(tree), "File(New Open Close) Empty(" + m_placeholder + " Cut Paste)");
    EXPECT_EQ(tree.InsertRelative(2, "None", nullptr, file, 11, 11, 0, 0), nullptr);
}

TEST_F(CustomizeTreeTest, MovingAndCopyingKeepSubtreesInOrder)
{
    WCustomizeTreeCtrl tree;
    Make(tree);
    HTREEITEM file = tree.InsertItemAt("File", TVI_ROOT, TVI_LAST, 1, 7, 8, 0);
    HTREEITEM edit = tree.InsertItemAt("Edit", TVI_ROOT, TVI_LAST, 1, 7, 8, 0);
    HTREEITEM sub = tree.InsertItemAt("Sub", file, TVI_LAST, 1, 7, 8, 0);
    for (const char* name : {"A", "B", "C"})
        tree.InsertItemAt(name, sub, TVI_LAST, 0, 11, 11, 100 + name[0]);
    tree.InsertItemAt("Undo", edit, TVI_LAST, 0, 11, 11, 57643);

    HTREEITEM copy = tree.CopySubtree(sub, edit, TVI_FIRST);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Shape(tree), "File(Sub(A B C)) Edit(Sub(A B C) Undo)");
    EXPECT_EQ(tree.GetDataOf(tree.GetChildItem(copy)), static_cast<DWORD_PTR>(100 + 'A'));
    int image = 0, selected = 0;
    tree.GetItemImage(copy, image, selected);
    EXPECT_EQ(image, 7);
    EXPECT_EQ(selected, 8);
    EXPECT_TRUE(tree.IsAncestorOf(edit, tree.GetChildItem(copy)));
    EXPECT_FALSE(tree.IsAncestorOf(file, tree.GetChildItem(copy)));

    // Moving the original after Undo removes it from File.
    HTREEITEM moved = tree.MoveItem(sub, Find(tree, "Undo"), edit);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(Shape(tree), "File Edit(Sub(A B C) Undo Sub(A B C))");
    EXPECT_EQ(tree.MoveItem(moved, nullptr, edit), nullptr) << "no position: nothing moves";
}

TEST_F(CustomizeTreeTest, TheCommandTreeShowsThePopupsOfTheMenu)
{
    WCommandTreeCtrl tree;
    Make(tree);
    tree.BuildFromMenu(nullptr, 467);
    HTREEITEM file = tree.GetRootItem();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::string(static_cast<LPCSTR>(tree.GetLabel(file))), "&File");
    EXPECT_EQ(tree.GetSelectedItem(), file) << "the first node is selected";
    EXPECT_EQ(tree.GetDataOf(file), 0u);
    // The base includes every labelled entry as it stands; separators are left out.
    HTREEITEM first = tree.GetChildItem(file);
    EXPECT_EQ(std::string(static_cast<LPCSTR>(tree.GetLabel(first))), "&New...\tC");
    EXPECT_EQ(tree.GetDataOf(first), 57600u);
    int count = 0;
    for (HTREEITEM item = first; item != nullptr; item = tree.GetNextSiblingItem(item))
        ++count;
    EXPECT_EQ(count, 13);

    // Descriptions: a command's prompt up to its newline; nothing for a menu node.
    CString description;
    EXPECT_EQ(tree.GetItemDescription(nullptr, description, first), 1);
    const std::string prompt = ResLoadString(57600);
    EXPECT_EQ(std::string(static_cast<LPCSTR>(description)), prompt.substr(0, prompt.find('\n')));
    EXPECT_EQ(tree.GetItemDescription(nullptr, description, file), 1);
    EXPECT_TRUE(description.IsEmpty());

    // Built again: the same tree, not twice.
    const UINT before = tree.GetCount();
    tree.BuildFromMenu(nullptr, 467);
    EXPECT_EQ(tree.GetCount(), before);
}

TEST_F(CustomizeTreeTest, TheKeyboardTreeShowsTheEntriesMarkedForIt)
{
    WKeyCommandTree tree;
    Make(tree);
    tree.m_presetCommand = 57604;
    tree.BuildFromMenu(nullptr, 467);
    HTREEITEM file = Find(tree, "File");
    ASSERT_NE(file, nullptr) << "the menu's label is stripped";
    // The mark C after the tab leaves the entry on every page, shown without the mark.
    HTREEITEM made = Find(tree, "New...", file);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(tree.GetDataOf(made), 57600u);
    HTREEITEM saveAs = Find(tree, "Save As...", file);
    ASSERT_NE(saveAs, nullptr);
    EXPECT_EQ(tree.GetSelectedItem(), saveAs) << "the preset command is selected";
}

// The ids of the commands of a menu and of its submenus, in order.
void CollectCommandIds(HMENU menu, std::vector<UINT>& ids)
{
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (HMENU popup = ::GetSubMenu(menu, i))
            CollectCommandIds(popup, ids);
        else if (const UINT id = ::GetMenuItemID(menu, i); id != 0)
            ids.push_back(id);
    }
}

// The keyboard and menu pages and the keyboard manager take their commands from the default
// menu: every menu and command of a presentation window must be offered there, a command of a
// submenu under its top-level menu.
TEST_F(CustomizeTreeTest, TheDefaultMenuOffersEveryCommandOfThePresentationMenus)
{
    WKeyCommandTree tree;
    Make(tree);
    tree.BuildFromMenu(nullptr, 467);
    CMenu document;
    ASSERT_TRUE(document.LoadMenu(3));
    const int menus = static_cast<int>(document.GetMenuItemCount());
    ASSERT_GT(menus, 0);
    for (int i = 0; i < menus; ++i) {
        CString label;
        document.GetMenuString(static_cast<UINT>(i), label, MF_BYPOSITION);
        StripMenuLabel(label, STRIP_AMPERSANDS | STRIP_TAB);
        HTREEITEM node = Find(tree, label);
        ASSERT_NE(node, nullptr) << "menu " << static_cast<LPCSTR>(label);
        EXPECT_EQ(tree.GetParentItem(node), nullptr) << static_cast<LPCSTR>(label);
        std::vector<UINT> ids;
        CollectCommandIds(document.GetSubMenu(i)->GetSafeHmenu(), ids);
        std::vector<UINT> offered;
        for (HTREEITEM item = tree.GetChildItem(node); item != nullptr; item = tree.GetNextSiblingItem(item))
            offered.push_back(static_cast<UINT>(tree.GetDataOf(item)));
        for (UINT id : ids)
            EXPECT_NE(std::find(offered.begin(), offered.end(), id), offered.end())
                << "command " << id << " of " << static_cast<LPCSTR>(label);
    }
    HTREEITEM arrange = Find(tree, "Arrange");
    ASSERT_NE(arrange, nullptr);
    EXPECT_EQ(Shape(tree, arrange), "Bring to Front Send to Back Bring Forward Send Backward Group Ungroup "
                                    "Combine Break Apart Convert to Curves Fit to Page Clear Transformations");
}

TEST_F(CustomizeTreeTest, TheToolBarTreeShowsMenusAsSingleNodesAndCategoryItems)
{
    WCommandRegistry registry;
    registry.Categories().push_back(std::make_unique<ListCategory>("Macros", std::vector<std::string>{"Run"}));
    WToolCommandTree tree;
    Make(tree);
    tree.BuildFromMenu(&registry, 467);
    HTREEITEM file = Find(tree, "File");
    ASSERT_NE(file, nullptr) << "a menu without marks is offered on every page";
    EXPECT_EQ(tree.GetChildItem(file), nullptr) << "menu commands are not listed, the node stays";
    HTREEITEM macros = Find(tree, "Macros");
    ASSERT_NE(macros, nullptr);
    EXPECT_EQ(Shape(tree, macros), "Run");
}

TEST_F(CustomizeTreeTest, EmptyMenusGoUnlessKept)
{
    // Nothing of the menu is included but the menus themselves.
    class CMenusOnly : public WCommandTreeCtrl {
    public:
        BOOL IncludeEntry(CString&, CString& entryText, UINT) override { return entryText.IsEmpty(); }
    };
    CMenusOnly dropped, kept;
    Make(dropped);
    Make(kept);
    kept.m_keepEmptyMenus = TRUE;
    dropped.BuildFromMenu(nullptr, 467);
    kept.BuildFromMenu(nullptr, 467);
    EXPECT_EQ(dropped.GetCount(), 0u);
    EXPECT_GT(kept.GetCount(), 0u);
    EXPECT_EQ(kept.GetChildItem(kept.GetRootItem()), nullptr);
}

TEST_F(CustomizeTreeTest, CategoriesFollowTheMenus)
{
    WCommandRegistry registry;
    registry.Categories().push_back(std::make_unique<ListCategory>("Macros", std::vector<std::string>{"Zeta", "Run"}));
    registry.Categories().push_back(std::make_unique<ListCategory>("Empty", std::vector<std::string>{}));

    class CSorted : public ListCategory {
    public:
        CSorted() : ListCategory("Sorted", {"b", "a"}) {}
        BOOL KeepsItemOrder() const override { return FALSE; }
    };
    registry.Categories().push_back(std::make_unique<CSorted>());

    WCommandTreeCtrl tree;
    Make(tree);
    tree.m_presetCategory = "Macros";
    tree.m_presetItem = "Run";
    tree.BuildFromMenu(&registry, 467);
    HTREEITEM macros = Find(tree, "Macros");
    ASSERT_NE(macros, nullptr);
    EXPECT_EQ(tree.GetParentItem(macros), nullptr);
    EXPECT_EQ(Shape(tree, macros), "Zeta Run") << "kept in the category's order";
    EXPECT_EQ(Shape(tree, Find(tree, "Sorted")), "a b");
    EXPECT_EQ(Find(tree, "Empty"), nullptr) << "a category without items is not shown";
    HTREEITEM run = Find(tree, "Run", macros);
    EXPECT_EQ(tree.GetSelectedItem(), run);
    EXPECT_EQ(tree.GetDataOf(run), WCommandTreeCtrl::kCategoryItem);
    CString description;
    tree.GetItemDescription(&registry, description, run);
    EXPECT_EQ(std::string(static_cast<LPCSTR>(description)), "Runs the macro");

    // With the empty registry of the program the tree holds the menus alone.
    WCommandRegistry empty;
    WCommandTreeCtrl plain;
    Make(plain);
    plain.BuildFromMenu(&empty, 467);
    EXPECT_EQ(Find(plain, "Macros"), nullptr);
}

}  // namespace
