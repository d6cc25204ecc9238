// The text side of Ostrivel.ini: what a value text reads as, what a setting
// is written as, and the one message of the file. Portable; the profile
// functions themselves are in ini.cpp.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ostrivel {

inline constexpr const wchar_t* kIniSection = L"CONFIGURATIONS";

// The entries of a section as GetPrivateProfileSectionW hands them over:
// NUL-terminated texts one after the other, `count` characters in all.
std::vector<std::wstring> section_entries(const wchar_t* buffer, size_t count);

// The value of the first entry that begins with `key` (byte for byte, case
// counts, nothing after the name is looked at): everything after its first
// "=", or the whole entry when it has none. Empty when no entry matches.
std::wstring entry_value(const std::vector<std::wstring>& entries, const std::wstring& key);

// Conversions of a value text.
// Number: the decimal number the text begins with, after leading blanks,
// tabs, CR and LF and an optional sign; 0 when it begins with none.
double ini_number(const std::wstring& text);
// Flag: exactly "T".
bool ini_flag(const std::wstring& text);
// Text: unchanged; exactly "NIL" holds no value.
std::optional<std::wstring> ini_text(const std::wstring& text);

// Value texts as the writer produces them: whole numbers as digits, others
// rounded to two decimals; "T"/"F"; texts unchanged, no value as "NIL".
std::wstring ini_value_text(double number);
std::wstring ini_value_text(bool flag);
std::wstring ini_value_text(const std::optional<std::wstring>& text);

// "Error opening a file INI. DOS ERROR: " and the error number right-aligned
// in two characters ("**" above 99).
std::wstring ini_error_text(unsigned long error);

}  // namespace ostrivel
