// Code page 1252 as the ANSI code page of the program, code page 850 as its OEM code page, and
// the character functions of the platform over them.
//
// The program keeps every string as bytes in code page 1252. Text leaves that code page only at
// the operating system boundary: UTF-8 for file names and host text, UTF-32 for the font
// rasteriser. Code page 1252 has no lead bytes, so the double-byte helpers step one byte.
//
// WCHAR is char16_t: UTF-16 code units, so u"..." literals are WCHAR strings.
#pragma once

#include "platform/system/types.h"

#include <string>
#include <string_view>

typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_NO_BEST_FIT_CHARS 0x00000400

namespace platform {

// The character that stands for anything code page 1252 cannot show.
constexpr char kAnsiDefaultChar = '?';
constexpr char32_t kReplacementCharacter = 0xFFFD;

// The Unicode character of one code page 1252 byte; the five undefined bytes (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) give U+FFFD.
char32_t AnsiCharToUnicode(unsigned char c);

// The code page 1252 byte of a Unicode character; false when the code page has none.
bool UnicodeToAnsiChar(char32_t c, unsigned char* out);

// Whole-string conversions. Characters that have no code page 1252 byte become '?'; malformed
// UTF-8 sequences become U+FFFD (and so '?' in code page 1252).
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);
std::u32string AnsiToUtf32(std::string_view ansi);
std::string Utf32ToAnsi(std::u32string_view text);

// Decodes UTF-8 into code points. Returns false when a malformed sequence was met (it is
// decoded as U+FFFD and decoding goes on).
bool Utf8ToUtf32(std::string_view utf8, std::u32string* out);
std::string Utf32ToUtf8(std::u32string_view text);

// Upper and lower case of one code page 1252 byte (the letters of the code page, including
// the accented ones; bytes without a case partner are returned unchanged).
unsigned char AnsiToUpper(unsigned char c);
unsigned char AnsiToLower(unsigned char c);

// Case-insensitive comparison of code page 1252 strings: <0, 0 or >0.
int AnsiCompareNoCase(std::string_view a, std::string_view b);

} // namespace platform

// CharUpper/CharLower convert a NUL-terminated string in place and return it. When the high
// bits of the pointer are zero, the low byte is a single character: it is converted and
// returned in the same form.
LPSTR CharUpper(LPSTR text);
LPSTR CharLower(LPSTR text);
inline LPSTR CharUpperA(LPSTR text) { return CharUpper(text); }
inline LPSTR CharLowerA(LPSTR text) { return CharLower(text); }

// Convert the first `length` bytes in place; return the number converted.
DWORD CharUpperBuff(LPSTR text, DWORD length);
DWORD CharLowerBuff(LPSTR text, DWORD length);

// The next character (one byte on, but never past the terminator) and the previous one (one
// byte back, but never before `start`).
LPSTR CharNext(LPCSTR current);
LPSTR CharPrev(LPCSTR start, LPCSTR current);

// Code page 1252 has no lead bytes: always FALSE.
BOOL IsDBCSLeadByte(BYTE c);

BOOL IsCharAlpha(CHAR c);
BOOL IsCharAlphaNumeric(CHAR c);
BOOL IsCharUpper(CHAR c);
BOOL IsCharLower(CHAR c);

// Comparisons by the platform's rules: a null string sorts as the empty one.
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);
// Length in bytes; 0 for a null string.
int lstrlen(LPCSTR text);
// Copies at most maxLength - 1 bytes and always terminates (when maxLength > 0).
LPSTR lstrcpyn(LPSTR destination, LPCSTR source, int maxLength);

// Code page 1252 <-> code page 850. Characters the other code page lacks become '?'. The source
// and destination may be the same buffer.
BOOL CharToOem(LPCSTR source, LPSTR destination);
BOOL OemToChar(LPCSTR source, LPSTR destination);
BOOL CharToOemBuff(LPCSTR source, LPSTR destination, DWORD length);
BOOL OemToCharBuff(LPCSTR source, LPSTR destination, DWORD length);

// Conversions between multi-byte text (CP_ACP/1252, CP_OEMCP/850 or CP_UTF8) and UTF-16. A
// length of -1 means NUL-terminated (the terminator is converted and counted). With a size of 0
// the needed size is returned. Returns 0 with ERROR_INSUFFICIENT_BUFFER when the output does not
// fit, ERROR_INVALID_PARAMETER for an unknown code page, and ERROR_NO_UNICODE_TRANSLATION for
// malformed input when MB_ERR_INVALID_CHARS is given.
#define ERROR_NO_UNICODE_TRANSLATION 1113L
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength,
                        LPWSTR destination, int destinationSize);
// For the 8-bit code pages, characters without a byte become `defaultChar` (or '?') and
// *usedDefaultChar is set to TRUE; both must be null for CP_UTF8.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceLength,
                        LPSTR destination, int destinationSize, LPCSTR defaultChar,
                        LPBOOL usedDefaultChar);
