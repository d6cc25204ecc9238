// The machine's ANSI code page, as Windows converts it.
#include <windows.h>

#include <climits>

#include "kit/text.h"

namespace kit {

std::wstring widen_ansi(const std::string& bytes) {
  if (bytes.empty() || bytes.size() > INT_MAX) return std::wstring();
  const int size = static_cast<int>(bytes.size());
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, out.data(), n);
  return out;
}

std::optional<std::string> narrow_ansi(const std::wstring& text) {
  if (text.empty()) return std::string();
  if (text.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(text.size());
  // No best fit: a letter the code page lacks must not turn into a look-alike.
  BOOL lost = FALSE;
  const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0, nullptr, &lost);
  if (n <= 0 || lost) return std::nullopt;
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, out.data(), n, nullptr, nullptr);
  // Only what comes back as it went counts as fitting.
  if (widen_ansi(out) != text) return std::nullopt;
  return out;
}

}  // namespace kit
