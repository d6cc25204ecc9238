// Ostrivel.ini through the Windows profile functions. The value texts and
// their conversions are in ini_values.cpp.
#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "kit/dialogs.h"
#include "kit/fs.h"
#include "kit/win.h"
#include "launcher/ini_values.h"
#include "launcher/launcher.h"
#include "launcher/runtime.h"

namespace ostrivel {

namespace {

// The opening step of the reader and of the writer. Only where nothing
// stands at all is the file created: an empty UTF-16LE text, its BOM alone,
// made with CREATE_NEW so that nothing that appeared meanwhile is replaced.
// What stands there but is no plain file (a folder, a hidden or a system
// file) is never created anew either: Windows refuses to create a file with
// normal attributes over any of these (access denied), and a start would
// read no file there, so settings saved into it would never take effect.
// It is reported as that refusal and left as it is. A plain file is written
// into by the profile functions once it is shown to open. On failure the
// error box, and false.
bool open_ini() {
  DWORD error = 0;
  if (GetFileAttributesW(CINIFILE.c_str()) == INVALID_FILE_ATTRIBUTES) {
    {
      kit::UniqueHandle f(
          CreateFileW(CINIFILE.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
      if (f) {
        static const char bom[2] = {'\xFF', '\xFE'};
        DWORD put = 0;
        WriteFile(f.get(), bom, 2, &put, nullptr);
      }
    }
    // Still nothing there: the missing file is the error (2, as Windows
    // says it). What is there now, ours or what appeared meanwhile, is
    // taken as it stands.
    if (GetFileAttributesW(CINIFILE.c_str()) == INVALID_FILE_ATTRIBUTES) error = GetLastError();
  }
  if (error == 0) {
    if (!kit::file_exists(CINIFILE)) {
      error = ERROR_ACCESS_DENIED;
    } else {
      constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
      kit::UniqueHandle f(CreateFileW(CINIFILE.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
      if (f) return true;
      error = GetLastError();
    }
  }
  kit::info_box(ini_error_text(error));
  return false;
}

// Both ends of a call let go of the file: the profile functions keep
// nothing cached for it between calls.
void forget_ini() {
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, CINIFILE.c_str());
}

std::wstring read_key(const wchar_t* key) {
  // The section anew for every key, as the file stands at that moment.
  std::vector<wchar_t> buffer(32767, L'\0');
  const DWORD count =
      GetPrivateProfileSectionW(kIniSection, buffer.data(), static_cast<DWORD>(buffer.size()), CINIFILE.c_str());
  return entry_value(section_entries(buffer.data(), count), key);
}

// The seven settings as a start has them: each key's value text, as
// `text` gives it, converted to the setting's type.
struct Values {
  double ide_option;
  std::optional<std::wstring> hmg_version;
  double compile_mode;
  bool set_for_hbp, set_in_path;
  double prg_style;
  bool create_fmg;

  // The five values a start takes from the file; Set_for_HBP and
  // Set_In_Path it takes from the machine, whatever the file says.
  bool same_for_a_start(const Values& o) const {
    return std::tie(ide_option, hmg_version, compile_mode, prg_style, create_fmg) ==
           std::tie(o.ide_option, o.hmg_version, o.compile_mode, o.prg_style, o.create_fmg);
  }
};

template <class Text>
Values values_from(Text text) {
  return {ini_number(text(L"IDE_Option")), ini_text(text(L"IDE_HMG_Version")), ini_number(text(L"Compile_Mode")),
          ini_flag(text(L"Set_for_HBP")),  ini_flag(text(L"Set_In_Path")),     ini_number(text(L"Prg_Style")),
          ini_flag(text(L"Create_Fmg"))};
}

}  // namespace

void GET_INI_VALUES() {
  const bool opened = open_ini();
  // A file that cannot be opened reads as empty texts everywhere.
  const Values v = values_from([&](const wchar_t* key) { return opened ? read_key(key) : std::wstring(); });
  NOPTIDE = v.ide_option;
  CNEWIDE = v.hmg_version;
  NOPTMODE = v.compile_mode;
  LHBP = v.set_for_hbp;
  LINPATH = v.set_in_path;
  NOPTPRG = v.prg_style;
  LFMG = v.create_fmg;
  if (opened) forget_ini();
}

void SET_INI_VALUES() {
  if (!open_ini()) return;
  const std::array<std::pair<const wchar_t*, std::wstring>, 7> keys = {{
      {L"IDE_Option", ini_value_text(NOPTIDE)},
      {L"IDE_HMG_Version", ini_value_text(CNEWIDE)},
      {L"Compile_Mode", ini_value_text(NOPTMODE)},
      {L"Set_for_HBP", ini_value_text(LHBP)},
      {L"Set_In_Path", ini_value_text(LINPATH)},
      {L"Prg_Style", ini_value_text(NOPTPRG)},
      {L"Create_Fmg", ini_value_text(LFMG)},
  }};
  // A write that fails (file locked, access denied) must not lose the
  // user's settings silently: one box per save, with the first failure.
  DWORD failure = 0;
  for (const auto& [key, text] : keys) {
    if (!WritePrivateProfileStringW(kIniSection, key, text.c_str(), CINIFILE.c_str()) && failure == 0) {
      failure = GetLastError();
      if (failure == 0) failure = ERROR_WRITE_FAULT;
    }
  }
  forget_ini();  // always FALSE by its documentation: not a write failure
  // A write that went through is saved only when the next start reads it
  // back so, and the profile functions do not write as a start reads: they
  // find a key in any letter case (a start reads "ide_option" as no key),
  // they keep a section longer than a start reads (a start sees nothing
  // behind the first 32,767 characters), and in a file that a user saved in
  // the ANSI code page they put "?" for a letter it lacks. So the values a
  // start takes from the file are read back by the start's own reader and
  // compared with what was written, as a start converts both.
  if (failure == 0) {
    const Values written = values_from([&](const wchar_t* key) {
      for (const auto& [name, text] : keys)
        if (std::wstring(name) == key) return text;
      return std::wstring();
    });
    if (!values_from(read_key).same_for_a_start(written)) failure = ERROR_NO_UNICODE_TRANSLATION;
    forget_ini();
  }
  if (failure != 0) kit::info_box(ini_error_text(failure));
}

}  // namespace ostrivel
