// Reading scripts: comments, line continuations, directives, tokens and macro expansion.
#include "buildtools/rcsource.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace rc {

namespace {

constexpr int kMaxIncludeDepth = 16;

bool fileExists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool isHeader(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : UpperAscii(path.substr(dot));
    return extension == ".H" || extension == ".HPP";
}

// Replaces comments by blanks (keeping line breaks), leaving string and character literals alone.
std::string withoutComments(const std::string& text)
{
    std::string out = text;
    size_t i = 0;
    while (i < out.size()) {
        const char c = out[i];
        if (c == '"' || c == '\'') {
            ++i;
            while (i < out.size() && out[i] != c && out[i] != '\n') {
                if (out[i] == '\\' && i + 1 < out.size())
                    ++i;
                ++i;
            }
            ++i;
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            while (i < out.size() && out[i] != '\n')
                out[i++] = ' ';
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            out[i++] = ' ';
            out[i++] = ' ';
            while (i < out.size() && !(out[i] == '*' && i + 1 < out.size() && out[i + 1] == '/')) {
                if (out[i] != '\n')
                    out[i] = ' ';
                ++i;
            }
            for (int k = 0; k < 2 && i < out.size(); ++k)
                out[i++] = ' ';
        } else {
            ++i;
        }
    }
    return out;
}

bool isIdentStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isIdentChar(char c)
{
    return isIdentStart(c) || (c >= '0' && c <= '9');
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes one UTF-8 character at text[i], advancing i; throws on a malformed sequence.
char32_t decodeUtf8(const std::string& text, size_t& i, const std::string& place)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t value = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
        extra = 3;
        value = lead & 0x07;
    } else if (lead >= 0xE0) {
        extra = 2;
        value = lead & 0x0F;
    } else if (lead >= 0xC2) {
        extra = 1;
        value = lead & 0x1F;
    } else if (lead >= 0x80) {
        throw CompileError(place + ": text is not UTF-8");
    }
    ++i;
    for (int k = 0; k < extra; ++k, ++i) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80)
            throw CompileError(place + ": text is not UTF-8");
        value = (value << 6) | (byte(i) & 0x3F);
    }
    return value;
}

} // namespace

std::string UpperAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

const std::vector<Token>* Symbols::find(const std::string& name) const
{
    auto it = m_macros.find(name);
    return it == m_macros.end() ? nullptr : &it->second;
}

TokenStream::TokenStream(Symbols& symbols, std::vector<std::string> includeDirs)
    : m_symbols(symbols), m_includeDirs(std::move(includeDirs))
{
}

void TokenStream::load(const std::string& path)
{
    loadFile(path, 0);
    if (!m_conditions.empty())
        throw CompileError(path + ": #ifdef without #endif");
    m_end.place = path + ":end";
}

void TokenStream::loadFile(const std::string& path, int depth)
{
    if (depth > kMaxIncludeDepth)
        throw CompileError(path + ": includes nested too deeply");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CompileError(path + ": cannot be read");
    m_filesRead.insert(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = withoutComments(buffer.str());
    const bool header = isHeader(path);
    const size_t conditionDepth = m_conditions.size();

    std::istringstream lines(text);
    std::string physical;
    int lineNumber = 0;
    while (std::getline(lines, physical)) {
        ++lineNumber;
        const std::string place = path + ":" + std::to_string(lineNumber);
        std::string line = physical;
        while (!line.empty() && (line.back() == '\r'))
            line.pop_back();
        while (!line.empty() && line.back() == '\\' && std::getline(lines, physical)) {
            ++lineNumber;
            line.pop_back();
            line += physical;
            while (!line.empty() && line.back() == '\r')
                line.pop_back();
        }
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == '#') {
            directive(line.substr(first + 1), folderOf(path), place, depth);
            continue;
        }
        const bool taking = std::find(m_conditions.begin(), m_conditions.end(), false) == m_conditions.end();
        if (header || !taking)
            continue;
        std::vector<Token> raw;
        tokenizeLine(line, place, raw);
        for (const Token& token : raw) {
            std::vector<std::string> active;
            expandInto(token, active);
        }
    }
    if (m_conditions.size() != conditionDepth)
        throw CompileError(path + ": #ifdef without #endif");
}

void TokenStream::directive(const std::string& line, const std::string& dir, const std::string& place, int depth)
{
    std::vector<Token> words;
    tokenizeLine(line, place, words);
    const std::string name = words.empty() ? std::string() : words[0].text;
    const bool taking = std::find(m_conditions.begin(), m_conditions.end(), false) == m_conditions.end();

    if (name == "ifdef" || name == "ifndef") {
        if (words.size() < 2 || words[1].kind != TokenKind::Identifier)
            throw CompileError(place + ": #" + name + " needs a name");
        m_conditions.push_back(m_symbols.defined(words[1].text) == (name == "ifdef"));
        return;
    }
    if (name == "else" || name == "endif") {
        if (m_conditions.empty())
            throw CompileError(place + ": #" + name + " without #ifdef");
        if (name == "else")
            m_conditions.back() = !m_conditions.back();
        else
            m_conditions.pop_back();
        return;
    }
    if (!taking)
        return;
    if (name == "define") {
        if (words.size() < 2 || words[1].kind != TokenKind::Identifier)
            throw CompileError(place + ": #define needs a name");
        const size_t at = line.find(words[1].text, line.find("define") + 6);
        const size_t after = at + words[1].text.size();
        if (after < line.size() && line[after] == '(') {
            // A function-like macro of a shared header: not usable in scripts, so not kept.
            return;
        }
        m_symbols.define(words[1].text, std::vector<Token>(words.begin() + 2, words.end()));
    } else if (name == "undef") {
        if (words.size() >= 2)
            m_symbols.undefine(words[1].text);
    } else if (name == "include") {
        if (words.size() < 2 || words[1].kind != TokenKind::String)
            throw CompileError(place + ": #include needs a quoted file name");
        std::string file;
        for (char32_t c : words[1].chars)
            file += static_cast<char>(c);
        loadFile(resolveInclude(file, dir, place), depth + 1);
    } else if (name == "pragma") {
        // Only "once" appears in shared headers; the compiler reads each header where included.
    } else {
        throw CompileError(place + ": unsupported directive #" + name);
    }
}

std::string TokenStream::resolveInclude(const std::string& name, const std::string& fromDir, const std::string& place) const
{
    if (!name.empty() && name[0] == '/' && fileExists(name))
        return name;
    if (fileExists(fromDir + "/" + name))
        return fromDir + "/" + name;
    for (const std::string& dir : m_includeDirs) {
        if (fileExists(dir + "/" + name))
            return dir + "/" + name;
    }
    throw CompileError(place + ": include file \"" + name + "\" not found");
}

void TokenStream::expandInto(const Token& token, std::vector<std::string>& active)
{
    if (token.kind == TokenKind::Identifier && std::find(active.begin(), active.end(), token.text) == active.end()) {
        if (const std::vector<Token>* body = m_symbols.find(token.text)) {
            active.push_back(token.text);
            for (Token part : *body) {
                part.place = token.place;
                expandInto(part, active);
            }
            active.pop_back();
            return;
        }
    }
    m_tokens.push_back(token);
}

void TokenStream::tokenizeLine(const std::string& line, const std::string& place, std::vector<Token>& out) const
{
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        Token token;
        token.place = place;
        const bool wide = (c == 'L' || c == 'l') && i + 1 < line.size() && line[i + 1] == '"';
        if (c == '"' || wide) {
            token.kind = TokenKind::String;
            token.wide = wide;
            i += wide ? 2 : 1;
            for (;;) {
                if (i >= line.size())
                    throw CompileError(place + ": unterminated string");
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        token.chars += U'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (line[i] == '\\' && i + 1 < line.size()) {
                    const char e = line[i + 1];
                    i += 2;
                    switch (e) {
                    case 'n': token.chars += U'\n'; break;
                    case 'r': token.chars += U'\r'; break;
                    case 't': token.chars += U'\t'; break;
                    case 'a': token.chars += U'\a'; break;
                    case '\\': token.chars += U'\\'; break;
                    case '"': token.chars += U'"'; break;
                    case 'x': {
                        char32_t value = 0;
                        int digits = 0;
                        while (digits < 4 && i < line.size() && hexDigit(line[i]) >= 0) {
                            value = value * 16 + static_cast<char32_t>(hexDigit(line[i++]));
                            ++digits;
                        }
                        if (digits == 0)
                            throw CompileError(place + ": \\x needs hex digits");
                        token.chars += value;
                        break;
                    }
                    default:
                        if (e >= '0' && e <= '7') {
                            char32_t value = static_cast<char32_t>(e - '0');
                            for (int digits = 1; digits < 3 && i < line.size() && line[i] >= '0' && line[i] <= '7'; ++digits)
                                value = value * 8 + static_cast<char32_t>(line[i++] - '0');
                            token.chars += value;
                        } else {
                            throw CompileError(place + ": unknown escape \\" + std::string(1, e));
                        }
                    }
                    continue;
                }
                token.chars += decodeUtf8(line, i, place);
            }
        } else if (isIdentStart(c)) {
            const size_t start = i;
            while (i < line.size() && isIdentChar(line[i]))
                ++i;
            token.kind = TokenKind::Identifier;
            token.text = line.substr(start, i - start);
        } else if (c >= '0' && c <= '9') {
            token.kind = TokenKind::Number;
            uint64_t value = 0;
            if (c == '0' && i + 1 < line.size() && (line[i + 1] == 'x' || line[i + 1] == 'X')) {
                i += 2;
                if (i >= line.size() || hexDigit(line[i]) < 0)
                    throw CompileError(place + ": bad hexadecimal number");
                while (i < line.size() && hexDigit(line[i]) >= 0)
                    value = value * 16 + static_cast<uint64_t>(hexDigit(line[i++]));
            } else {
                while (i < line.size() && line[i] >= '0' && line[i] <= '9')
                    value = value * 10 + static_cast<uint64_t>(line[i++] - '0');
            }
            if (value > 0xFFFFFFFFu)
                throw CompileError(place + ": number does not fit 32 bits");
            while (i < line.size() && (line[i] == 'L' || line[i] == 'l' || line[i] == 'U' || line[i] == 'u')) {
                if (line[i] == 'L' || line[i] == 'l')
                    token.isLong = true;
                ++i;
            }
            if (i < line.size() && isIdentChar(line[i]))
                throw CompileError(place + ": bad number");
            token.number = static_cast<uint32_t>(value);
        } else if (c == '\'') {
            if (i + 2 >= line.size() || line[i + 2] != '\'')
                throw CompileError(place + ": bad character constant");
            token.kind = TokenKind::Number;
            token.number = static_cast<unsigned char>(line[i + 1]);
            i += 3;
        } else {
            token.kind = TokenKind::Punct;
            token.text = std::string(1, c);
            ++i;
        }
        out.push_back(std::move(token));
    }
}

const Token& TokenStream::peek(size_t ahead) const
{
    return m_position + ahead < m_tokens.size() ? m_tokens[m_position + ahead] : m_end;
}

Token TokenStream::next()
{
    Token token = peek();
    if (m_position < m_tokens.size())
        ++m_position;
    return token;
}

bool TokenStream::isKeyword(const char* keyword, size_t ahead) const
{
    const Token& token = peek(ahead);
    return token.kind == TokenKind::Identifier && UpperAscii(token.text) == keyword;
}

bool TokenStream::acceptKeyword(const char* keyword)
{
    if (!isKeyword(keyword))
        return false;
    next();
    return true;
}

bool TokenStream::acceptPunct(char c)
{
    const Token& token = peek();
    if (token.kind != TokenKind::Punct || token.text[0] != c)
        return false;
    next();
    return true;
}

void TokenStream::expectPunct(char c)
{
    if (!acceptPunct(c))
        fail(std::string("'") + c + "' expected");
}

void TokenStream::fail(const std::string& message) const
{
    const Token& token = peek();
    std::string near;
    if (token.kind == TokenKind::Identifier || token.kind == TokenKind::Punct)
        near = " near '" + token.text + "'";
    throw CompileError(token.place + ": " + message + near);
}

} // namespace rc
