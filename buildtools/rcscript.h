// The statements of a resource script and the binary forms they compile to: string tables in
// blocks of 16, dialog templates (DLGTEMPLATE, DLGTEMPLATEEX), menu templates (MENUITEMTEMPLATE,
// extended), accelerator tables, RCDATA and custom types, version records, and bitmaps, icons
// and cursors from image files.
#pragma once

#include "buildtools/rcbinary.h"
#include "buildtools/rcsource.h"

#include <map>
#include <set>

namespace rc {

// Customary resource type numbers.
enum : uint32_t {
    kTypeCursor = 1,
    kTypeBitmap = 2,
    kTypeIcon = 3,
    kTypeMenu = 4,
    kTypeDialog = 5,
    kTypeString = 6,
    kTypeAccelerator = 9,
    kTypeRcData = 10,
    kTypeGroupCursor = 12,
    kTypeGroupIcon = 14,
    kTypeVersion = 16,
};

class ScriptCompiler {
public:
    // imageDir: the folder image and data files are named relative to.
    ScriptCompiler(TokenStream& tokens, std::string imageDir);

    // Compiles every statement; throws CompileError.
    std::vector<Resource> compile();

    // Image and data files read, for the dependency file.
    const std::set<std::string>& filesRead() const { return m_filesRead; }

private:
    struct ControlStatement;
    struct MenuItem;
    struct VersionNode;

    // One resource statement: a name, a type and what the type needs.
    void statement();

    // Expressions: numbers, symbols, ( ), unary - ~, binary + - & |.
    uint32_t expression(bool* isLong = nullptr);
    uint32_t orExpression(bool* isLong);
    uint32_t andExpression(bool* isLong);
    uint32_t additive(bool* isLong);
    uint32_t unary(bool* isLong);
    // A style: terms joined by |, where "NOT term" removes bits from base and what came before.
    uint32_t style(uint32_t base);
    int16_t coordinate();
    ResourceId nameOrId();
    std::u32string text();
    void skipMemoryOptions();
    void expectBegin();
    bool acceptEnd();

    void stringTable();
    void dialog(const ResourceId& name, bool extended);
    void dialogControl(ByteWriter& out, bool extended, uint16_t& count);
    void menu(const ResourceId& name, bool extended);
    std::vector<MenuItem> menuItems(bool extended);
    void writeMenuItems(ByteWriter& out, const std::vector<MenuItem>& items, bool extended);
    void accelerators(const ResourceId& name);
    void data(const ResourceId& type, const ResourceId& name);
    void dataBlock(ByteWriter& out);
    void versionInfo(const ResourceId& name);
    VersionNode versionBlock(const std::u32string& key);
    void writeVersionNode(ByteWriter& out, const VersionNode& node);
    void image(uint32_t type, const ResourceId& name);
    void iconOrCursor(bool cursor, const ResourceId& name, const std::vector<uint8_t>& file, const std::string& path);

    std::vector<uint8_t> readFile(const std::string& name, const std::string& place);
    void add(const ResourceId& type, const ResourceId& name, std::vector<uint8_t> data, const std::string& place);
    void addStringBlocks();

    TokenStream& m_tokens;
    std::string m_imageDir;
    uint16_t m_language = 0x0409;
    std::map<std::pair<uint16_t, uint32_t>, std::pair<std::u32string, std::string>> m_strings; // (lang, id) -> text, place
    uint32_t m_nextIconId = 1;
    uint32_t m_nextCursorId = 1;
    std::vector<Resource> m_resources;
    std::set<std::string> m_filesRead;
};

} // namespace rc
