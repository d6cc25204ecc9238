/*
 * Converts between the texts of the CONFIGURATIONS section and the launcher's settings, with no
 * shared state. section_entries splits the buffer GetPrivateProfileSectionW fills, and entry_value
 * picks one key's text from those entries. ini_number, ini_flag and ini_text read a value text;
 * the ini_value_text overloads write each setting in the form those readers take. ini_error_text
 * builds the one error message.
 */
#include "launcher/ini_values.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

namespace ostrivel {

std::vector<std::wstring> section_entries(const wchar_t* buffer, size_t count) {
  std::vector<std::wstring> entries;
  size_t i = 0;
  // Stops at the first empty entry (the closing double NUL) or at count, so count 0 gives no
  // entries.
  while (i < count && buffer[i] != L'\0') {
    size_t end = i;
    while (end < count && buffer[end] != L'\0') ++end;
    entries.emplace_back(buffer + i, end - i);
    i = end + 1;
  }
  return entries;
}

std::wstring entry_value(const std::vector<std::wstring>& entries, const std::wstring& key) {
  for (const std::wstring& entry : entries) {
    // A prefix match, so "IDE_Option" also matches "IDE_OptionX=1"; the first such entry in file
    // order wins.
    if (entry.compare(0, key.size(), key) != 0) continue;
    const size_t eq = entry.find(L'=');
    return eq == std::wstring::npos ? entry : entry.substr(eq + 1);
  }
  return std::wstring();
}

double ini_number(const std::wstring& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || text[i] == L'\t' || text[i] == L'\r' || text[i] == L'\n')) ++i;
  bool negative = false;
  // Example: "  -3.5x" gives -3.5; "." alone has no digit and gives 0.
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  std::string digits;  // ASCII, for from_chars, which knows no locale
  bool point = false;
  bool any_digit = false;
  for (; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c >= L'0' && c <= L'9') {
      digits.push_back(static_cast<char>(c));
      any_digit = true;
    } else if (c == L'.' && !point) {
      digits.push_back('.');
      point = true;
    } else {
      break;
    }
  }
  if (!any_digit) return 0;
  double value = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Hundreds of digits: keep a finite number, so that it is saved back as one.
    const size_t significant = digits.find_first_not_of("0.");
    const size_t dot = digits.find('.');
    // A nonzero digit before the point means an overflow to DBL_MAX; one only after it is an
    // underflow to 0.
    const bool large = significant != std::string::npos && (dot == std::string::npos || significant < dot);
    value = large ? DBL_MAX : 0;
  }
  return negative ? -value : value;
}

bool ini_flag(const std::wstring& text) {
  return text == L"T";
}

std::optional<std::wstring> ini_text(const std::wstring& text) {
  if (text == L"NIL") return std::nullopt;
  return text;
}

std::wstring ini_value_text(double number) {
  if (!std::isfinite(number)) number = 0;
  char buffer[400];
  std::string text;
  // Example: 3.0 gives "3", and -0.0 gives "-0", which is turned into "0" below; the 400-character
  // buffer holds DBL_MAX's 309 digits.
  if (number == std::floor(number)) {
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, 0);
    text.assign(buffer, r.ptr);
  } else {
    // Halves away from zero, as a person rounds: 0.125 gives 0.13. A number
    // with a fraction is below 2^52, so its hundredths fit exactly.
    const long long hundredths = std::llround(std::fabs(number) * 100);
    // Example: -1.5 gives 150 hundredths, then "1" and "150" minus its first digit, "50", so
    // "-1.50".
    const std::string digits =
        std::to_string(hundredths / 100) + "." + std::to_string(100 + hundredths % 100).substr(1);
    text = (number < 0 && hundredths != 0 ? "-" : "") + digits;
  }
  if (text == "-0") text = "0";
  return std::wstring(text.begin(), text.end());
}

std::wstring ini_value_text(bool flag) {
  return flag ? L"T" : L"F";
}

std::wstring ini_value_text(const std::optional<std::wstring>& text) {
  return text ? *text : L"NIL";
}

std::wstring ini_error_text(unsigned long error) {
  // Example: 5 becomes " 5"; 123 becomes "**".
  std::wstring number = error > 99 ? L"**" : std::to_wstring(error);
  if (number.size() < 2) number.insert(0, 1, L' ');
  return L"Error opening a file INI. DOS ERROR: " + number;
}

}  // namespace ostrivel
