// Real uninstall entries (in the 32-bit view of HKLM) and real HMG folders
// on the drives of the Wine prefix, made for one test and removed after it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/win.h"

namespace discovery_test {

struct RegValue {
  std::wstring name;
  DWORD type = REG_SZ;
  std::wstring text;  // REG_SZ, REG_EXPAND_SZ, REG_BINARY (as UTF-16 bytes)
  DWORD number = 0;   // REG_DWORD
};

struct HmgFolder {
  std::wstring path;                                           // such as C:\HMG.3.4.4
  std::optional<std::string> version;                          // Version.txt
  std::optional<std::string> hmg_ch;                           // INCLUDE\HMG.CH
  std::vector<std::pair<std::wstring, std::string>> includes;  // more files in INCLUDE
  std::optional<std::string> hmglib;                           // hmglib.txt
  std::uint32_t changelog_date = 20200101;                     // its last write, local noon
  bool changelog = true;
  bool changelog_hidden = false;
  bool ide = true;
  bool hidden = false;
  std::uint64_t stamp = 0;  // the folder's own last write, YYYYMMDDhhmmss (0: now)
};

class Machine : public ::testing::Test {
 protected:
  void TearDown() override;
  // A subkey of the uninstall list with HelpLink, DisplayName, InstallLocation
  // and InstallDate (empty texts leave a value out).
  void registered(const std::wstring& subkey, const std::wstring& name, const std::wstring& folder,
                  const std::wstring& date, const std::wstring& help = L"http://www.hmgforum.com/");
  void entry(const std::wstring& subkey, const std::vector<RegValue>& values);
  void folder(const HmgFolder& def);
  // A plain folder (for registered copies' InstallLocation).
  void plain_folder(const std::wstring& path);

 private:
  std::vector<std::wstring> keys_;
  std::vector<std::wstring> folders_;
};

// A left click in the middle of a status-bar part.
void click_part(HWND bar, int part);

void set_stamp(const std::wstring& path, std::uint64_t yyyymmddhhmmss, bool folder);
void remove_tree(const std::wstring& path);

}  // namespace discovery_test
