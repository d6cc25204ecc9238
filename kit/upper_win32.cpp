// Windows' own Unicode upper-casing, the one the system compares paths with.
#include <windows.h>

#include "kit/text.h"

namespace kit {

std::wstring upper(const std::wstring& text) {
  std::wstring out = text;
  if (!out.empty()) CharUpperBuffW(out.data(), static_cast<DWORD>(out.size()));
  return out;
}

}  // namespace kit
