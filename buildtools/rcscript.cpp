// Statements of a resource script and their binary forms.
#include "buildtools/rcscript.h"

#include <fstream>
#include <sstream>

namespace rc {

namespace {

// Predefined control classes, written as ordinals in dialog templates.
struct ControlClass {
    const char* name;
    uint16_t ordinal;
};
constexpr ControlClass kControlClasses[] = {
    {"BUTTON", 0x80}, {"EDIT", 0x81}, {"STATIC", 0x82}, {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85},
};

constexpr uint32_t kChildVisible = 0x50000000; // WS_CHILD | WS_VISIBLE
constexpr uint32_t kTabStop = 0x00010000;
constexpr uint32_t kGroup = 0x00020000;
constexpr uint32_t kBorder = 0x00800000;
constexpr uint32_t kCaption = 0x00C00000;
constexpr uint32_t kDialogDefaultStyle = 0x80880000; // WS_POPUP | WS_BORDER | WS_SYSMENU
constexpr uint32_t kSetFont = 0x40;                  // DS_SETFONT

enum class ControlText { Required, None, Resource };

// The control statements with their class and the styles they always add.
struct ControlKind {
    const char* keyword;
    uint16_t classOrdinal;
    uint32_t style;
    ControlText text;
};
constexpr ControlKind kControlKinds[] = {
    {"LTEXT", 0x82, kGroup | 0x0, ControlText::Required},
    {"RTEXT", 0x82, kGroup | 0x2, ControlText::Required},
    {"CTEXT", 0x82, kGroup | 0x1, ControlText::Required},
    {"PUSHBUTTON", 0x80, kTabStop | 0x0, ControlText::Required},
    {"DEFPUSHBUTTON", 0x80, kTabStop | 0x1, ControlText::Required},
    {"CHECKBOX", 0x80, kTabStop | 0x2, ControlText::Required},
    {"AUTOCHECKBOX", 0x80, kTabStop | 0x3, ControlText::Required},
    {"RADIOBUTTON", 0x80, 0x4, ControlText::Required},
    {"AUTORADIOBUTTON", 0x80, 0x9, ControlText::Required},
    {"GROUPBOX", 0x80, 0x7, ControlText::Required},
    {"EDITTEXT", 0x81, kTabStop | kBorder, ControlText::None},
    {"COMBOBOX", 0x85, kTabStop | 0x1, ControlText::None},
    {"LISTBOX", 0x83, kBorder | 0x1, ControlText::None},
    {"SCROLLBAR", 0x84, 0x0, ControlText::None},
    {"ICON", 0x82, 0x3, ControlText::Resource},
};

// Menu item flags of the classic template.
constexpr uint16_t kMenuGrayed = 0x0001;
constexpr uint16_t kMenuInactive = 0x0002;
constexpr uint16_t kMenuChecked = 0x0008;
constexpr uint16_t kMenuPopup = 0x0010;
constexpr uint16_t kMenuBarBreak = 0x0020;
constexpr uint16_t kMenuBreak = 0x0040;
constexpr uint16_t kMenuEnd = 0x0080;
constexpr uint16_t kMenuHelp = 0x4000;
constexpr uint32_t kMenuExSeparator = 0x0800; // MFT_SEPARATOR

// Accelerator flags.
constexpr uint16_t kAccelVirtKey = 0x01;
constexpr uint16_t kAccelNoInvert = 0x02;
constexpr uint16_t kAccelShift = 0x04;
constexpr uint16_t kAccelControl = 0x08;
constexpr uint16_t kAccelAlt = 0x10;
constexpr uint16_t kAccelLast = 0x80;

constexpr const char* kMemoryOptions[] = {"PRELOAD", "LOADONCALL", "MOVEABLE", "FIXED", "PURE", "IMPURE", "DISCARDABLE", "SHARED", "NONSHARED"};

// Writes a menu, class or title field: nothing (a zero), an ordinal, or a text.
void writeNameField(ByteWriter& out, const ResourceId& id, bool present)
{
    if (!present) {
        out.u16(0);
    } else if (id.name.empty()) {
        out.u16(0xFFFF);
        out.u16(id.number);
    } else {
        std::u32string wide(id.name.begin(), id.name.end());
        out.wideString(wide);
    }
}

// Characters of a narrow RCDATA string: code page 1252 and Latin-1 agree outside 0x80..0x9F.
void writeNarrow(ByteWriter& out, const std::u32string& text, const std::string& place)
{
    for (char32_t c : text) {
        if (c > 0xFF || (c >= 0x80 && c < 0xA0))
            throw CompileError(place + ": character in a narrow string must be ASCII or Latin-1 (use L\"...\")");
        out.u8(static_cast<uint32_t>(c));
    }
}

} // namespace

struct ScriptCompiler::MenuItem {
    std::u32string text;
    uint32_t id = 0;
    uint32_t type = 0;  // classic flags, or MFT_* of an extended menu
    uint32_t state = 0; // MFS_* of an extended menu
    uint32_t helpId = 0;
    bool popup = false;
    std::vector<MenuItem> children;
};

struct ScriptCompiler::VersionNode {
    std::u32string key;
    bool textValue = false;
    std::u32string text;
    ByteWriter binary;
    std::vector<VersionNode> children;
};

ScriptCompiler::ScriptCompiler(TokenStream& tokens, std::string imageDir) : m_tokens(tokens), m_imageDir(std::move(imageDir))
{
}

std::vector<Resource> ScriptCompiler::compile()
{
    while (!m_tokens.atEnd()) {
        if (m_tokens.acceptKeyword("LANGUAGE")) {
            const uint32_t primary = expression();
            m_tokens.expectPunct(',');
            const uint32_t sub = expression();
            m_language = static_cast<uint16_t>((sub << 10) | (primary & 0x3FF));
            continue;
        }
        if (m_tokens.acceptKeyword("STRINGTABLE")) {
            stringTable();
            continue;
        }
        const std::string place = m_tokens.peek().place;
        try {
            statement();
        } catch (const CompileError&) {
            throw;
        } catch (const std::runtime_error& error) {
            // A text the binary form cannot hold.
            throw CompileError(place + ": " + error.what());
        }
    }
    addStringBlocks();
    return std::move(m_resources);
}

void ScriptCompiler::statement()
{
    const ResourceId name = nameOrId();
    const Token typeToken = m_tokens.peek();
    if (m_tokens.acceptKeyword("DIALOG")) {
        dialog(name, false);
    } else if (m_tokens.acceptKeyword("DIALOGEX")) {
        dialog(name, true);
    } else if (m_tokens.acceptKeyword("MENU")) {
        menu(name, false);
    } else if (m_tokens.acceptKeyword("MENUEX")) {
        menu(name, true);
    } else if (m_tokens.acceptKeyword("ACCELERATORS")) {
        accelerators(name);
    } else if (m_tokens.acceptKeyword("VERSIONINFO")) {
        versionInfo(name);
    } else if (m_tokens.acceptKeyword("BITMAP")) {
        image(kTypeBitmap, name);
    } else if (m_tokens.acceptKeyword("ICON")) {
        image(kTypeIcon, name);
    } else if (m_tokens.acceptKeyword("CURSOR")) {
        image(kTypeCursor, name);
    } else if (m_tokens.acceptKeyword("RCDATA")) {
        data(ResourceId{kTypeRcData, {}}, name);
    } else if (typeToken.kind == TokenKind::End) {
        m_tokens.fail("resource type expected");
    } else {
        data(nameOrId(), name);
    }
}

// ---- expressions ----

uint32_t ScriptCompiler::expression(bool* isLong)
{
    bool dummy = false;
    return orExpression(isLong ? isLong : &dummy);
}

uint32_t ScriptCompiler::orExpression(bool* isLong)
{
    uint32_t value = andExpression(isLong);
    while (m_tokens.acceptPunct('|'))
        value |= andExpression(isLong);
    return value;
}

uint32_t ScriptCompiler::andExpression(bool* isLong)
{
    uint32_t value = additive(isLong);
    while (m_tokens.acceptPunct('&'))
        value &= additive(isLong);
    return value;
}

uint32_t ScriptCompiler::additive(bool* isLong)
{
    uint32_t value = unary(isLong);
    for (;;) {
        if (m_tokens.acceptPunct('+'))
            value += unary(isLong);
        else if (m_tokens.acceptPunct('-'))
            value -= unary(isLong);
        else
            return value;
    }
}

uint32_t ScriptCompiler::unary(bool* isLong)
{
    if (m_tokens.acceptPunct('-'))
        return 0u - unary(isLong);
    if (m_tokens.acceptPunct('~'))
        return ~unary(isLong);
    if (m_tokens.acceptPunct('(')) {
        const uint32_t value = orExpression(isLong);
        m_tokens.expectPunct(')');
        return value;
    }
    const Token& token = m_tokens.peek();
    if (token.kind == TokenKind::Number) {
        *isLong = *isLong || token.isLong;
        return m_tokens.next().number;
    }
    if (token.kind == TokenKind::Identifier)
        m_tokens.fail("undefined symbol");
    m_tokens.fail("number expected");
}

uint32_t ScriptCompiler::style(uint32_t base)
{
    uint32_t value = base;
    do {
        if (m_tokens.acceptKeyword("NOT")) {
            bool isLong = false;
            value &= ~unary(&isLong);
        } else {
            bool isLong = false;
            value |= andExpression(&isLong);
        }
    } while (m_tokens.acceptPunct('|'));
    return value;
}

int16_t ScriptCompiler::coordinate()
{
    const int32_t value = static_cast<int32_t>(expression());
    if (value < -32768 || value > 32767)
        m_tokens.fail("coordinate out of range");
    return static_cast<int16_t>(value);
}

ResourceId ScriptCompiler::nameOrId()
{
    const Token& token = m_tokens.peek();
    ResourceId id;
    if (token.kind == TokenKind::Identifier) {
        id.name = UpperAscii(m_tokens.next().text);
    } else if (token.kind == TokenKind::String) {
        for (char32_t c : m_tokens.next().chars) {
            if (c == 0 || c > 0x7F)
                m_tokens.fail("resource names are ASCII");
            id.name += static_cast<char>(c);
        }
        id.name = UpperAscii(id.name);
        if (id.name.empty())
            m_tokens.fail("empty resource name");
    } else {
        id.number = expression();
        if (id.number > 0xFFFF)
            m_tokens.fail("resource number above 65535");
    }
    return id;
}

std::u32string ScriptCompiler::text()
{
    if (m_tokens.peek().kind != TokenKind::String)
        m_tokens.fail("quoted text expected");
    return m_tokens.next().chars;
}

void ScriptCompiler::skipMemoryOptions()
{
    for (bool found = true; found;) {
        found = false;
        for (const char* option : kMemoryOptions)
            found = found || m_tokens.acceptKeyword(option);
    }
}

void ScriptCompiler::expectBegin()
{
    if (!m_tokens.acceptKeyword("BEGIN") && !m_tokens.acceptPunct('{'))
        m_tokens.fail("BEGIN expected");
}

bool ScriptCompiler::acceptEnd()
{
    if (m_tokens.atEnd())
        m_tokens.fail("END expected before the end of the script");
    return m_tokens.acceptKeyword("END") || m_tokens.acceptPunct('}');
}

void ScriptCompiler::add(const ResourceId& type, const ResourceId& name, std::vector<uint8_t> data, const std::string& place)
{
    Resource resource;
    resource.type = type;
    resource.name = name;
    resource.language = m_language;
    resource.data = std::move(data);
    resource.place = place;
    m_resources.push_back(std::move(resource));
}

// ---- string tables ----

void ScriptCompiler::stringTable()
{
    skipMemoryOptions();
    while (m_tokens.acceptKeyword("LANGUAGE") || m_tokens.acceptKeyword("CHARACTERISTICS") || m_tokens.acceptKeyword("VERSION")) {
        expression();
        if (m_tokens.acceptPunct(','))
            expression();
    }
    expectBegin();
    while (!acceptEnd()) {
        const std::string place = m_tokens.peek().place;
        const uint32_t id = expression();
        if (id > 0xFFFF)
            throw CompileError(place + ": string id above 65535");
        m_tokens.acceptPunct(',');
        std::u32string value = text();
        while (m_tokens.peek().kind == TokenKind::String)
            value += m_tokens.next().chars; // adjacent texts join
        const auto key = std::make_pair(m_language, id);
        auto existing = m_strings.find(key);
        if (existing != m_strings.end())
            throw CompileError(place + ": string " + std::to_string(id) + " already defined at " + existing->second.second);
        m_strings[key] = {value, place};
    }
}

void ScriptCompiler::addStringBlocks()
{
    // Block n holds ids 16(n-1) .. 16(n-1)+15, each as a length and that many characters.
    auto it = m_strings.begin();
    while (it != m_strings.end()) {
        const uint16_t language = it->first.first;
        const uint32_t block = it->first.second / 16;
        std::u32string texts[16];
        const std::string place = it->second.second;
        for (; it != m_strings.end() && it->first.first == language && it->first.second / 16 == block; ++it)
            texts[it->first.second % 16] = it->second.first;
        ByteWriter out;
        for (const std::u32string& value : texts) {
            if (value.size() > 0xFFFF)
                throw CompileError(place + ": string too long");
            out.u16(static_cast<uint32_t>(value.size()));
            for (char32_t c : value) {
                if (!InCodePage1252(c))
                    throw CompileError(place + ": character outside code page 1252");
                out.u16(static_cast<uint32_t>(c));
            }
        }
        const uint16_t saved = m_language;
        m_language = language;
        add(ResourceId{kTypeString, {}}, ResourceId{block + 1, {}}, std::move(out.data()), place);
        m_language = saved;
    }
}

// ---- dialogs ----

void ScriptCompiler::dialog(const ResourceId& name, bool extended)
{
    const std::string place = m_tokens.peek().place;
    skipMemoryOptions();
    const int16_t x = coordinate();
    m_tokens.expectPunct(',');
    const int16_t y = coordinate();
    m_tokens.expectPunct(',');
    const int16_t cx = coordinate();
    m_tokens.expectPunct(',');
    const int16_t cy = coordinate();
    uint32_t helpId = 0;
    if (extended && m_tokens.acceptPunct(','))
        helpId = expression();

    uint32_t dialogStyle = kDialogDefaultStyle;
    uint32_t exStyle = 0;
    bool hasStyle = false, hasCaption = false, hasFont = false, hasMenu = false, hasClass = false;
    std::u32string caption, face;
    uint32_t pointSize = 0, weight = 0, italic = 0, charset = 1;
    ResourceId menuName, className;
    for (;;) {
        if (m_tokens.acceptKeyword("STYLE")) {
            dialogStyle = style(0);
            hasStyle = true;
        } else if (m_tokens.acceptKeyword("EXSTYLE")) {
            exStyle = style(0);
        } else if (m_tokens.acceptKeyword("CAPTION")) {
            caption = text();
            hasCaption = true;
        } else if (m_tokens.acceptKeyword("FONT")) {
            pointSize = expression();
            m_tokens.expectPunct(',');
            face = text();
            if (extended && m_tokens.acceptPunct(',')) {
                weight = expression();
                if (m_tokens.acceptPunct(',')) {
                    italic = expression();
                    if (m_tokens.acceptPunct(','))
                        charset = expression();
                }
            }
            hasFont = true;
        } else if (m_tokens.acceptKeyword("MENU")) {
            menuName = nameOrId();
            hasMenu = true;
        } else if (m_tokens.acceptKeyword("CLASS")) {
            className = nameOrId();
            hasClass = true;
        } else if (m_tokens.acceptKeyword("LANGUAGE") || m_tokens.acceptKeyword("CHARACTERISTICS") ||
                   m_tokens.acceptKeyword("VERSION")) {
            expression();
            if (m_tokens.acceptPunct(','))
                expression();
        } else {
            break;
        }
    }
    if (hasCaption && !hasStyle)
        dialogStyle |= kCaption;
    if (hasFont)
        dialogStyle |= kSetFont;

    ByteWriter out;
    if (extended) {
        out.u16(1);
        out.u16(0xFFFF);
        out.u32(helpId);
        out.u32(exStyle);
        out.u32(dialogStyle);
    } else {
        out.u32(dialogStyle);
        out.u32(exStyle);
    }
    const size_t countOffset = out.size();
    out.u16(0);
    out.u16(static_cast<uint16_t>(x));
    out.u16(static_cast<uint16_t>(y));
    out.u16(static_cast<uint16_t>(cx));
    out.u16(static_cast<uint16_t>(cy));
    writeNameField(out, menuName, hasMenu);
    writeNameField(out, className, hasClass);
    out.wideString(caption);
    if (dialogStyle & kSetFont) {
        out.u16(pointSize);
        if (extended) {
            out.u16(weight);
            out.u8(italic);
            out.u8(charset);
        }
        out.wideString(face);
    }
    uint16_t count = 0;
    expectBegin();
    while (!acceptEnd())
        dialogControl(out, extended, count);
    out.patch16(countOffset, count);
    add(ResourceId{kTypeDialog, {}}, name, std::move(out.data()), place);
}

void ScriptCompiler::dialogControl(ByteWriter& out, bool extended, uint16_t& count)
{
    const ControlKind* kind = nullptr;
    for (const ControlKind& candidate : kControlKinds) {
        if (m_tokens.isKeyword(candidate.keyword))
            kind = &candidate;
    }
    ResourceId title, controlClass;
    bool hasTitle = false;
    uint32_t id = 0, controlStyle = kChildVisible, exStyle = 0, helpId = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::u32string titleText;

    const auto readTitle = [&]() {
        if (m_tokens.peek().kind == TokenKind::String) {
            titleText = text();
        } else {
            title = ResourceId{expression(), {}};
            hasTitle = true;
        }
        m_tokens.expectPunct(',');
    };
    const auto readRect = [&]() {
        x = coordinate();
        m_tokens.expectPunct(',');
        y = coordinate();
        m_tokens.expectPunct(',');
        cx = coordinate();
        m_tokens.expectPunct(',');
        cy = coordinate();
    };
    const auto readTail = [&](uint32_t base) {
        // [, style [, exstyle [, help id]]] where a style adds to the statement's own.
        if (m_tokens.acceptPunct(',')) {
            controlStyle = style(base);
            if (m_tokens.acceptPunct(',')) {
                exStyle = style(0);
                if (extended && m_tokens.acceptPunct(','))
                    helpId = expression();
            }
        }
    };

    if (kind) {
        m_tokens.next();
        controlClass = ResourceId{kind->classOrdinal, {}};
        if (kind->text == ControlText::Required) {
            titleText = text();
            m_tokens.expectPunct(',');
        } else if (kind->text == ControlText::Resource) {
            if (m_tokens.peek().kind == TokenKind::String) {
                title = nameOrId();
            } else {
                title = ResourceId{expression(), {}};
            }
            hasTitle = true;
            m_tokens.expectPunct(',');
        }
        id = expression();
        m_tokens.expectPunct(',');
        controlStyle = kChildVisible | kind->style;
        if (kind->text == ControlText::Resource) {
            // ICON text, id, x, y [, cx, cy [, style [, exstyle]]]
            x = coordinate();
            m_tokens.expectPunct(',');
            y = coordinate();
            if (m_tokens.acceptPunct(',')) {
                cx = coordinate();
                m_tokens.expectPunct(',');
                cy = coordinate();
                readTail(controlStyle);
            }
        } else {
            readRect();
            readTail(controlStyle);
        }
    } else if (m_tokens.acceptKeyword("CONTROL")) {
        // CONTROL text, id, class, style, x, y, cx, cy [, exstyle [, help id]]
        readTitle();
        id = expression();
        m_tokens.expectPunct(',');
        const Token& classToken = m_tokens.peek();
        std::string name;
        if (classToken.kind == TokenKind::String) {
            for (char32_t c : m_tokens.next().chars)
                name += static_cast<char>(c <= 0x7F ? c : '?');
        } else if (classToken.kind == TokenKind::Identifier) {
            name = m_tokens.next().text;
        } else {
            m_tokens.fail("control class expected");
        }
        controlClass = ResourceId{0, name};
        for (const ControlClass& known : kControlClasses) {
            if (UpperAscii(name) == known.name)
                controlClass = ResourceId{known.ordinal, {}};
        }
        m_tokens.expectPunct(',');
        controlStyle = style(kChildVisible);
        m_tokens.expectPunct(',');
        readRect();
        if (m_tokens.acceptPunct(',')) {
            exStyle = style(0);
            if (extended && m_tokens.acceptPunct(','))
                helpId = expression();
        }
    } else {
        m_tokens.fail("control statement expected");
    }

    out.align(4);
    if (extended) {
        out.u32(helpId);
        out.u32(exStyle);
        out.u32(controlStyle);
    } else {
        out.u32(controlStyle);
        out.u32(exStyle);
    }
    out.u16(static_cast<uint16_t>(x));
    out.u16(static_cast<uint16_t>(y));
    out.u16(static_cast<uint16_t>(cx));
    out.u16(static_cast<uint16_t>(cy));
    if (extended)
        out.u32(id);
    else
        out.u16(id);
    if (controlClass.name.empty()) {
        writeNameField(out, controlClass, true);
    } else {
        // Custom class names keep their spelling.
        out.wideString(std::u32string(controlClass.name.begin(), controlClass.name.end()));
    }
    if (hasTitle)
        writeNameField(out, title, true);
    else
        out.wideString(titleText);
    out.u16(0); // no creation data
    if (++count == 0)
        m_tokens.fail("too many controls");
}

// ---- menus ----

std::vector<ScriptCompiler::MenuItem> ScriptCompiler::menuItems(bool extended)
{
    std::vector<MenuItem> items;
    expectBegin();
    while (!acceptEnd()) {
        MenuItem item;
        const bool popup = m_tokens.acceptKeyword("POPUP");
        if (!popup && !m_tokens.acceptKeyword("MENUITEM"))
            m_tokens.fail("MENUITEM or POPUP expected");
        item.popup = popup;
        if (!popup && m_tokens.acceptKeyword("SEPARATOR")) {
            if (extended)
                item.type = kMenuExSeparator;
            items.push_back(std::move(item));
            continue;
        }
        item.text = text();
        if (extended) {
            // MENUITEM "text" [, id [, type [, state]]]; POPUP adds [, help id].
            uint32_t* fields[] = {&item.id, &item.type, &item.state, &item.helpId};
            const size_t count = popup ? 4 : 3;
            for (size_t i = 0; i < count && m_tokens.acceptPunct(','); ++i) {
                if (m_tokens.peek().kind == TokenKind::Punct && m_tokens.peek().text == ",")
                    continue; // an empty field keeps its default
                *fields[i] = expression();
            }
        } else {
            if (!popup) {
                m_tokens.expectPunct(',');
                item.id = expression();
            }
            for (;;) {
                m_tokens.acceptPunct(',');
                if (m_tokens.acceptKeyword("CHECKED"))
                    item.type |= kMenuChecked;
                else if (m_tokens.acceptKeyword("GRAYED"))
                    item.type |= kMenuGrayed;
                else if (m_tokens.acceptKeyword("INACTIVE"))
                    item.type |= kMenuInactive;
                else if (m_tokens.acceptKeyword("HELP"))
                    item.type |= kMenuHelp;
                else if (m_tokens.acceptKeyword("MENUBARBREAK"))
                    item.type |= kMenuBarBreak;
                else if (m_tokens.acceptKeyword("MENUBREAK"))
                    item.type |= kMenuBreak;
                else
                    break;
            }
            if (!popup && item.id > 0xFFFF)
                m_tokens.fail("menu command above 65535");
        }
        if (popup)
            item.children = menuItems(extended);
        items.push_back(std::move(item));
    }
    return items;
}

void ScriptCompiler::writeMenuItems(ByteWriter& out, const std::vector<MenuItem>& items, bool extended)
{
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        const bool last = i + 1 == items.size();
        if (extended) {
            out.u32(item.type);
            out.u32(item.state);
            out.u32(item.id);
            out.u16((item.popup ? 0x01 : 0) | (last ? 0x80 : 0));
            out.wideString(item.text);
            out.align(4);
            if (item.popup) {
                out.u32(item.helpId);
                writeMenuItems(out, item.children, true);
            }
        } else {
            out.u16(item.type | (item.popup ? kMenuPopup : 0) | (last ? kMenuEnd : 0));
            if (!item.popup)
                out.u16(item.id);
            out.wideString(item.text);
            if (item.popup)
                writeMenuItems(out, item.children, false);
        }
    }
}

void ScriptCompiler::menu(const ResourceId& name, bool extended)
{
    const std::string place = m_tokens.peek().place;
    skipMemoryOptions();
    const std::vector<MenuItem> items = menuItems(extended);
    if (items.empty())
        throw CompileError(place + ": a menu needs at least one item");
    ByteWriter out;
    if (extended) {
        out.u16(1);
        out.u16(4);
        out.u32(0);
    } else {
        out.u16(0);
        out.u16(0);
    }
    writeMenuItems(out, items, extended);
    add(ResourceId{kTypeMenu, {}}, name, std::move(out.data()), place);
}

// ---- accelerators ----

void ScriptCompiler::accelerators(const ResourceId& name)
{
    const std::string place = m_tokens.peek().place;
    skipMemoryOptions();
    expectBegin();
    ByteWriter out;
    size_t lastFlags = 0;
    bool any = false;
    while (!acceptEnd()) {
        const std::string entryPlace = m_tokens.peek().place;
        uint32_t key = 0;
        bool control = false;
        std::u32string event;
        if (m_tokens.peek().kind == TokenKind::String) {
            event = text();
            if (event.size() == 2 && event[0] == U'^') {
                const char32_t c = event[1] >= U'a' && event[1] <= U'z' ? event[1] - 32 : event[1];
                if (c < U'@' || c > U'_')
                    throw CompileError(entryPlace + ": bad control character");
                key = c - U'@';
                control = true;
            } else if (event.size() == 1 && event[0] <= 0xFF) {
                key = event[0];
            } else {
                throw CompileError(entryPlace + ": an accelerator key is one character or ^ and a letter");
            }
        } else {
            key = expression();
        }
        m_tokens.expectPunct(',');
        const uint32_t command = expression();
        uint16_t flags = 0;
        bool ascii = false;
        for (;;) {
            m_tokens.acceptPunct(',');
            if (m_tokens.acceptKeyword("VIRTKEY"))
                flags |= kAccelVirtKey;
            else if (m_tokens.acceptKeyword("ASCII"))
                ascii = true;
            else if (m_tokens.acceptKeyword("NOINVERT"))
                flags |= kAccelNoInvert;
            else if (m_tokens.acceptKeyword("SHIFT"))
                flags |= kAccelShift;
            else if (m_tokens.acceptKeyword("CONTROL"))
                flags |= kAccelControl;
            else if (m_tokens.acceptKeyword("ALT"))
                flags |= kAccelAlt;
            else
                break;
        }
        if (ascii && (flags & kAccelVirtKey))
            throw CompileError(entryPlace + ": ASCII and VIRTKEY together");
        if (control && (flags & kAccelVirtKey))
            throw CompileError(entryPlace + ": a ^ key is a character, not a virtual key");
        if ((flags & (kAccelShift | kAccelControl)) && !(flags & kAccelVirtKey))
            throw CompileError(entryPlace + ": SHIFT and CONTROL apply to virtual keys only");
        if ((flags & kAccelVirtKey) && key >= U'a' && key <= U'z' && !event.empty())
            key -= 32; // the virtual key of a letter is its capital
        if (key > 0xFFFF || command > 0xFFFF)
            throw CompileError(entryPlace + ": key or command above 65535");
        lastFlags = out.size();
        out.u16(flags);
        out.u16(key);
        out.u16(command);
        out.u16(0);
        any = true;
    }
    if (!any)
        throw CompileError(place + ": an accelerator table needs at least one entry");
    out.data()[lastFlags] |= kAccelLast;
    add(ResourceId{kTypeAccelerator, {}}, name, std::move(out.data()), place);
}

// ---- RCDATA and custom types ----

void ScriptCompiler::dataBlock(ByteWriter& out)
{
    expectBegin();
    while (!acceptEnd()) {
        const Token& token = m_tokens.peek();
        if (token.kind == TokenKind::String) {
            const Token value = m_tokens.next();
            if (value.wide) {
                for (char32_t c : value.chars) {
                    if (c > 0xFFFF)
                        throw CompileError(value.place + ": character outside the 16-bit range");
                    out.u16(static_cast<uint32_t>(c));
                }
            } else {
                writeNarrow(out, value.chars, value.place);
            }
        } else if (m_tokens.acceptKeyword("BYTE")) {
            const uint32_t value = expression();
            if (value > 0xFF && value < 0xFFFFFF80u)
                m_tokens.fail("BYTE value out of range");
            out.u8(value);
        } else if (m_tokens.acceptKeyword("WORD")) {
            out.u16(expression());
        } else if (m_tokens.acceptKeyword("DWORD")) {
            out.u32(expression());
        } else {
            bool isLong = false;
            const uint32_t value = expression(&isLong);
            if (isLong)
                out.u32(value);
            else
                out.u16(value);
        }
        m_tokens.acceptPunct(',');
    }
}

void ScriptCompiler::data(const ResourceId& type, const ResourceId& name)
{
    const std::string place = m_tokens.peek().place;
    skipMemoryOptions();
    if (m_tokens.peek().kind == TokenKind::String) {
        std::string file;
        for (char32_t c : text())
            file += static_cast<char>(c);
        add(type, name, readFile(file, place), place);
        return;
    }
    ByteWriter out;
    dataBlock(out);
    add(type, name, std::move(out.data()), place);
}

// ---- version records ----

ScriptCompiler::VersionNode ScriptCompiler::versionBlock(const std::u32string& key)
{
    VersionNode node;
    node.key = key;
    node.textValue = true;
    expectBegin();
    while (!acceptEnd()) {
        if (m_tokens.acceptKeyword("BLOCK")) {
            node.children.push_back(versionBlock(text()));
        } else if (m_tokens.acceptKeyword("VALUE")) {
            VersionNode value;
            value.key = text();
            m_tokens.expectPunct(',');
            if (m_tokens.peek().kind == TokenKind::String) {
                value.textValue = true;
                while (m_tokens.peek().kind == TokenKind::String)
                    value.text += m_tokens.next().chars;
            } else {
                do {
                    bool isLong = false;
                    const uint32_t number = expression(&isLong);
                    if (isLong)
                        value.binary.u32(number);
                    else
                        value.binary.u16(number);
                } while (m_tokens.acceptPunct(','));
            }
            node.children.push_back(std::move(value));
        } else {
            m_tokens.fail("BLOCK or VALUE expected");
        }
    }
    return node;
}

void ScriptCompiler::writeVersionNode(ByteWriter& out, const VersionNode& node)
{
    // wLength, wValueLength, wType, key, padding, value, padding, children.
    const size_t start = out.size();
    out.u16(0);
    const bool hasText = node.textValue && !node.text.empty();
    out.u16(node.textValue ? (hasText ? static_cast<uint32_t>(node.text.size() + 1) : 0)
                           : static_cast<uint32_t>(node.binary.size()));
    out.u16(node.textValue ? 1 : 0);
    out.wideString(node.key);
    out.align(4);
    if (hasText)
        out.wideString(node.text);
    else if (!node.textValue)
        out.bytes(node.binary.data());
    for (const VersionNode& child : node.children) {
        out.align(4);
        writeVersionNode(out, child);
    }
    const size_t length = out.size() - start;
    if (length > 0xFFFF)
        throw CompileError("version record too long");
    out.patch16(start, static_cast<uint32_t>(length));
}

void ScriptCompiler::versionInfo(const ResourceId& name)
{
    const std::string place = m_tokens.peek().place;
    uint32_t fields[13] = {0xFEEF04BD, 0x00010000};
    // FILEVERSION and PRODUCTVERSION fill words 2-3 and 4-5; the rest one word each.
    const auto fourPart = [&](uint32_t* ms, uint32_t* ls) {
        uint32_t parts[4] = {0, 0, 0, 0};
        for (int i = 0; i < 4; ++i) {
            parts[i] = expression() & 0xFFFF;
            if (!m_tokens.acceptPunct(','))
                break;
        }
        *ms = (parts[0] << 16) | parts[1];
        *ls = (parts[2] << 16) | parts[3];
    };
    for (;;) {
        if (m_tokens.acceptKeyword("FILEVERSION"))
            fourPart(&fields[2], &fields[3]);
        else if (m_tokens.acceptKeyword("PRODUCTVERSION"))
            fourPart(&fields[4], &fields[5]);
        else if (m_tokens.acceptKeyword("FILEFLAGSMASK"))
            fields[6] = expression();
        else if (m_tokens.acceptKeyword("FILEFLAGS"))
            fields[7] = expression();
        else if (m_tokens.acceptKeyword("FILEOS"))
            fields[8] = expression();
        else if (m_tokens.acceptKeyword("FILETYPE"))
            fields[9] = expression();
        else if (m_tokens.acceptKeyword("FILESUBTYPE"))
            fields[10] = expression();
        else
            break;
    }
    VersionNode root = versionBlock(U"VS_VERSION_INFO");
    root.textValue = false;
    for (uint32_t field : fields)
        root.binary.u32(field);
    ByteWriter out;
    writeVersionNode(out, root);
    add(ResourceId{kTypeVersion, {}}, name, std::move(out.data()), place);
}

// ---- files ----

std::vector<uint8_t> ScriptCompiler::readFile(const std::string& name, const std::string& place)
{
    const std::string path = !name.empty() && name[0] == '/' ? name : m_imageDir + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CompileError(place + ": cannot read \"" + path + "\"");
    m_filesRead.insert(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string bytes = buffer.str();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

} // namespace rc
