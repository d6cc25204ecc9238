/*
 * Creates real uninstall entries and HMG folders for one test and removes them after it. Machine
 * records each subkey it creates in keys_ and each folder in folders_. TearDown deletes those keys
 * under the 32-bit view, removes the folders in reverse order and then empties both lists.
 * folder() builds on plain_folder, writing files and setting last-write times with set_stamp.
 */
#include "discovery_fixture.h"

#include "discovery/installation.h"
#include "driver/driver.h"
#include "kit/fs.h"
#include "kit/text.h"

namespace discovery_test {

namespace {
// Every create, open and delete passes this view, so TearDown reaches the same keys that entry
// made.
constexpr REGSAM kView = KEY_WOW64_32KEY;

void write(const std::wstring& path, const std::string& bytes) {
  driver::write_bytes(path, bytes);
}
}  // namespace

// Splits the decimal number by division and modulo and reads it as local time, then sets only the
// last-write time, in UTC; for example, 20200101120000 gives 2020, 1, 1, 12, 0, 0. A folder can be
// opened only with FILE_FLAG_BACKUP_SEMANTICS.
void set_stamp(const std::wstring& path, std::uint64_t s, bool folder) {
  SYSTEMTIME st = {};
  st.wYear = static_cast<WORD>(s / 10000000000ULL);
  st.wMonth = static_cast<WORD>(s / 100000000ULL % 100);
  st.wDay = static_cast<WORD>(s / 1000000ULL % 100);
  st.wHour = static_cast<WORD>(s / 10000 % 100);
  st.wMinute = static_cast<WORD>(s / 100 % 100);
  st.wSecond = static_cast<WORD>(s % 100);
  FILETIME local, utc;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &local));
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
  kit::UniqueHandle h(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, folder ? FILE_FLAG_BACKUP_SEMANTICS : 0, nullptr));
  ASSERT_TRUE(h.valid()) << "stamp " << GetLastError();
  ASSERT_TRUE(SetFileTime(h.get(), nullptr, nullptr, &utc));
}

// Attributes are reset to normal first so that hidden or read-only entries can be deleted;
// children go before the folder itself, and failures are ignored.
void remove_tree(const std::wstring& path) {
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  for (const auto& e : kit::list(path + L"\\*")) {
    const std::wstring child = path + L"\\" + e.name;
    if (e.folder) {
      remove_tree(child);
    } else {
      SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(child.c_str());
    }
  }
  RemoveDirectoryW(path.c_str());
}

void Machine::TearDown() {
  kit::RegKey list;
  // If the uninstall list cannot be opened, the keys stay, but the folders are still removed
  // below.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ostrivel::kUninstallKey, 0, KEY_ALL_ACCESS | kView, list.out()) ==
      ERROR_SUCCESS)
    for (const auto& k : keys_) RegDeleteKeyExW(list.get(), k.c_str(), kView, 0);
  for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) remove_tree(*it);
  keys_.clear();
  folders_.clear();
}

void Machine::entry(const std::wstring& subkey, const std::vector<RegValue>& values) {
  kit::RegKey key;
  const std::wstring path = std::wstring(ostrivel::kUninstallKey) + L"\\" + subkey;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | kView, nullptr, key.out(),
                            nullptr),
            ERROR_SUCCESS);
  // The subkey is recorded right after creation, so TearDown deletes it whatever values follow.
  keys_.push_back(subkey);
  for (const auto& v : values) {
    if (v.type == REG_DWORD) {
      RegSetValueExW(key.get(), v.name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v.number), 4);
    } else {
      // Strings are written with their terminating null and binary text without it: L"ab" is 6
      // bytes as REG_SZ and 4 as REG_BINARY.
      const DWORD bytes = static_cast<DWORD>((v.text.size() + (v.type == REG_BINARY ? 0 : 1)) * sizeof(wchar_t));
      RegSetValueExW(key.get(), v.name.c_str(), 0, v.type, reinterpret_cast<const BYTE*>(v.text.c_str()), bytes);
    }
  }
}

void Machine::registered(const std::wstring& subkey, const std::wstring& name, const std::wstring& folder,
                         const std::wstring& date, const std::wstring& help) {
  std::vector<RegValue> values;
  if (!help.empty()) values.push_back({L"HelpLink", REG_SZ, help});
  if (!name.empty()) values.push_back({L"DisplayName", REG_SZ, name});
  if (!folder.empty()) values.push_back({L"InstallLocation", REG_SZ, folder});
  if (!date.empty()) values.push_back({L"InstallDate", REG_SZ, date});
  entry(subkey, values);
}

void Machine::plain_folder(const std::wstring& path) {
  // A folder that already exists is accepted and still recorded, so TearDown removes it too.
  ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) << kit::narrow(path);
  folders_.push_back(path);
}

void Machine::folder(const HmgFolder& def) {
  plain_folder(def.path);
  if (def.ide) CreateDirectoryW((def.path + L"\\IDE").c_str(), nullptr);
  CreateDirectoryW((def.path + L"\\INCLUDE").c_str(), nullptr);
  if (def.version) write(def.path + L"\\Version.txt", *def.version);
  if (def.hmg_ch) write(def.path + L"\\INCLUDE\\HMG.CH", *def.hmg_ch);
  for (const auto& [name, bytes] : def.includes) write(def.path + L"\\INCLUDE\\" + name, bytes);
  if (def.hmglib) write(def.path + L"\\hmglib.txt", *def.hmglib);
  if (def.changelog) {
    const std::wstring log = def.path + L"\\ChangeLog.txt";
    write(log, "2017-01-27 changes\r\n");
    // A changelog_date of 20200101 becomes 20200101120000, which is noon local time on that day.
    set_stamp(log, def.changelog_date * 1000000ULL + 120000, false);
    if (def.changelog_hidden) SetFileAttributesW(log.c_str(), FILE_ATTRIBUTE_HIDDEN);
  }
  // The folder's stamp is set after every file inside it has been written, because those writes
  // would move its last-write time.
  if (def.stamp) set_stamp(def.path, def.stamp, true);
  if (def.hidden) SetFileAttributesW(def.path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
}

void click_part(HWND bar, int part) {
  RECT rc = {};
  SendMessageW(bar, SB_GETRECT, part, reinterpret_cast<LPARAM>(&rc));
  // SB_GETRECT gives the part in the bar's client coordinates, and the click goes to its centre;
  // it is only posted, so callers must wait for its effect.
  const LPARAM pos = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, pos);
  PostMessageW(bar, WM_LBUTTONUP, 0, pos);
}

}  // namespace discovery_test
