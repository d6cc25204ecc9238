// Native builds (Linux unit tests, fuzzing) have no CharUpperBuffW; towupper
// in a UTF-8 locale gives the same answers for the letters the tests use.
#include <clocale>
#include <cwctype>

#include "kit/text.h"

namespace kit {

std::wstring upper(const std::wstring& text) {
  static const bool locale_set = [] {
    return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  }();
  (void)locale_set;
  std::wstring out = text;
  for (wchar_t& c : out) {
    // UTF-16 units only; surrogates stay as they are, as CharUpperBuffW does.
    if (static_cast<unsigned>(c) >= 0xD800 && static_cast<unsigned>(c) <= 0xDFFF) continue;
    c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  }
  return out;
}

}  // namespace kit
