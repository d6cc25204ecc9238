// Text helpers shared by every subsystem. Portable: no <windows.h> here.
//
// Win32 texts are std::wstring (UTF-16); file contents are raw bytes in a
// std::string and are never re-encoded unless a caller asks for it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kit {

// The one place where UTF-8 and UTF-16 meet. Invalid input becomes U+FFFD.
std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);
// True when the bytes are valid UTF-8, so that widen loses nothing.
bool is_utf8(const std::string& bytes);
// A text to be read as UTF-8: one that begins with the UTF-8 byte-order
// mark (whatever follows), or valid UTF-8 throughout.
bool reads_as_utf8(const std::string& bytes);

// The ANSI code page of the machine (CP_ACP in the Windows builds,
// Windows-1252 in native builds), for files that an ANSI editor saved.
std::wstring widen_ansi(const std::string& bytes);
// Nothing when a character has no place in that code page.
std::optional<std::string> narrow_ansi(const std::wstring& text);

// Windows' Unicode upper-casing (CharUpperBuffW in the Windows builds).
std::wstring upper(const std::wstring& text);
bool equal_ignoring_case(const std::wstring& a, const std::wstring& b);

// "Empty" in the system's sense: no characters, or only blanks, tabs, CR, LF.
bool is_blank(const std::wstring& text);
bool is_blank(const std::string& text);

// Trimming as the system does it: blanks, tabs, CR and LF at the start, and
// blanks alone at the end.
std::wstring trim(const std::wstring& text);
std::string trim(const std::string& text);

bool contains(const std::wstring& text, const std::wstring& part);
bool contains(const std::string& text, const std::string& part);
std::string replace_all(std::string text, const std::string& from, const std::string& to);
std::wstring replace_all(std::wstring text, const std::wstring& from, const std::wstring& to);

// Path parts: the folder part is the text before the last backslash, slash or
// colon (empty when there is none); the name part is the text after it.
std::wstring folder_part(const std::wstring& path);
std::wstring name_part(const std::wstring& path);
// The name without its extension (the text from the last dot on; a dot at
// the very start of a name begins no extension).
std::wstring strip_extension(const std::wstring& name);
// Joins with "\".
std::wstring join_path(const std::wstring& folder, const std::wstring& name);
// The length of a full path's root, which has no folder above it: a drive
// ("C:\"), a share ("\\server\share\"), or either behind "\\?\" or "\\.\"
// ("\\?\C:\", "\\?\UNC\server\share\"); 0 for a path that has none.
size_t path_root_length(const std::wstring& path);

// One argument of a command line, in double quotes, as Windows programs
// split their command line back: the backslashes at its end are doubled,
// since a backslash right before the closing quote would escape it
// ("C:\Work\" would arrive as C:\Work"). The text holds no quote itself.
std::wstring quoted_argument(const std::wstring& text);

}  // namespace kit
