// A DLL of the Windows system folder, loaded by its full path (never from
// the executable's folder or the search path) and freed with its owner.
#pragma once

#include <string>

#include "kit/fs.h"
#include "kit/win.h"

namespace kit {

class SystemLibrary {
 public:
  explicit SystemLibrary(const wchar_t* name)
      : module_(LoadLibraryW(join_system_folder(name).c_str())) {}
  ~SystemLibrary() { if (module_) FreeLibrary(module_); }
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  // The exported function, or null when the DLL or the export is missing.
  template <class F>
  F function(const char* name) const {
    if (!module_) return nullptr;
    // Through void(*)(), the one function type any other converts to cleanly.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
  }

 private:
  static std::wstring join_system_folder(const wchar_t* name) { return system_folder() + L"\\" + name; }
  HMODULE module_;
};

}  // namespace kit
