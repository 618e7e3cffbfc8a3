// Source side of the resource compiler: reading script files, the preprocessor directives it
// understands (#include, #define, #undef, #ifdef, #ifndef, #else, #endif, #pragma) and the
// tokens of the script with macros expanded.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

// A fault in the script, reported with its place as "file:line: message".
class CompileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TokenKind { Identifier, Number, String, Punct, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;        // identifier spelling or the punctuation character
    uint32_t number = 0;     // value of a Number
    bool isLong = false;     // a Number written with an L suffix
    std::u32string chars;    // decoded characters of a String
    bool wide = false;       // a String written L"..."
    std::string place;       // "file:line" for messages
};

// The macro table. Object-like macros only; their bodies are kept as tokens and expanded when
// the script uses them, so a header may define names the script never needs.
class Symbols {
public:
    void define(const std::string& name, std::vector<Token> body) { m_macros[name] = std::move(body); }
    void undefine(const std::string& name) { m_macros.erase(name); }
    bool defined(const std::string& name) const { return m_macros.count(name) != 0; }
    const std::vector<Token>* find(const std::string& name) const;

private:
    std::map<std::string, std::vector<Token>> m_macros;
};

// The customary window, control, menu, key and version constants the scripts name.
void DefineStandardSymbols(Symbols& symbols);

// Reads a script and the files it includes into one stream of tokens with macros expanded.
// Included headers (.h, .hpp) contribute only their directives, so a header shared with the
// program's code may hold declarations too.
class TokenStream {
public:
    TokenStream(Symbols& symbols, std::vector<std::string> includeDirs);

    // Reads a script file; throws CompileError on a fault.
    void load(const std::string& path);

    const Token& peek(size_t ahead = 0) const;
    Token next();
    bool atEnd() const { return peek().kind == TokenKind::End; }

    // True (and consumes it) when the next token is this keyword, ignoring case, or this
    // punctuation character.
    bool acceptKeyword(const char* keyword);
    bool acceptPunct(char c);
    void expectPunct(char c);
    bool isKeyword(const char* keyword, size_t ahead = 0) const;

    // Every file read, for the dependency file.
    const std::set<std::string>& filesRead() const { return m_filesRead; }

    [[noreturn]] void fail(const std::string& message) const;

private:
    void loadFile(const std::string& path, int depth);
    void tokenizeLine(const std::string& line, const std::string& place, std::vector<Token>& out) const;
    void directive(const std::string& line, const std::string& dir, const std::string& place, int depth);
    void expandInto(const Token& token, std::vector<std::string>& active);
    std::string resolveInclude(const std::string& name, const std::string& fromDir, const std::string& place) const;

    Symbols& m_symbols;
    std::vector<std::string> m_includeDirs;
    std::set<std::string> m_filesRead;
    std::vector<bool> m_conditions; // one per open #ifdef; true while its lines are taken
    std::vector<Token> m_tokens;
    size_t m_position = 0;
    Token m_end;
};

// Upper-case ASCII copy.
std::string UpperAscii(std::string text);

} // namespace rc
