// Benchmark of the installation table: HMG_FIND over a large uninstall list
// and a drive root full of folders, beside a bare enumeration of the same
// keys and folders. Run by tools/bench-discovery.sh in a scratch prefix with
// a D: drive of its own; it writes the entries and folders it measures.
//
//   bench_discovery.exe [DRIVE]   prints one line per size to bench_discovery.txt
#include <cstdio>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "discovery/installation.h"
#include "discovery/machine_win32.h"
#include "kit/fs.h"
#include "kit/text.h"
#include "kit/win.h"

namespace {

constexpr REGSAM kView = KEY_WOW64_32KEY;
constexpr int kCopies = 5;  // real HMG copies among the entries and among the folders

void put(HKEY key, const wchar_t* name, const std::wstring& value) {
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void add_entries(const std::wstring& drive, int from, int to) {
  for (int k = from; k < to; ++k) {
    const std::wstring path = std::wstring(ostrivel::kUninstallKey) + L"\\Bench" + std::to_wstring(100000 + k);
    kit::RegKey key;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | kView, nullptr, key.out(),
                    nullptr);
    const bool hmg = k % (5000 / kCopies) == 0;
    put(key.get(), L"HelpLink", hmg ? L"http://www.hmgforum.com/" : L"https://example.com/support");
    put(key.get(), L"DisplayName", hmg ? L"HMG 3.4." + std::to_wstring(k % 10) : L"Some program " + std::to_wstring(k));
    put(key.get(), L"InstallLocation", drive + L"\\Reg" + std::to_wstring(k));
    put(key.get(), L"InstallDate", L"20200101");
    if (hmg) CreateDirectoryW((drive + L"\\Reg" + std::to_wstring(k)).c_str(), nullptr);
  }
}

// Root folders whose names all match HMG*, so that every one is examined.
void add_folders(const std::wstring& drive, int from, int to) {
  for (int k = from; k < to; ++k) {
    const std::wstring path = drive + L"\\HMG_" + std::to_wstring(100000 + k);
    CreateDirectoryW(path.c_str(), nullptr);
    if (k % (2000 / kCopies) == 0) {
      CreateDirectoryW((path + L"\\IDE").c_str(), nullptr);
      CreateDirectoryW((path + L"\\INCLUDE").c_str(), nullptr);
      kit::write_file(path + L"\\ChangeLog.txt", "log");
      kit::write_file(path + L"\\Version.txt", "HMG 3.4.4 Stable");
    }
  }
}

// The same keys and folders, enumerated and nothing more: the subkey names,
// one value of each, and the root listing.
size_t bare(const std::wstring& drive) {
  size_t n = 0;
  kit::RegKey list;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ostrivel::kUninstallKey, 0, KEY_READ | kView, list.out()) == ERROR_SUCCESS) {
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
      DWORD len = 256;
      if (RegEnumKeyExW(list.get(), i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      kit::RegKey sub;
      if (RegOpenKeyExW(list.get(), name, 0, KEY_QUERY_VALUE | kView, sub.out()) == ERROR_SUCCESS) {
        wchar_t value[512];
        DWORD size = sizeof value;
        if (RegQueryValueExW(sub.get(), L"HelpLink", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) ==
            ERROR_SUCCESS)
          ++n;
      }
    }
  }
  n += kit::list(drive + L"\\HMG*.*").size();
  return n;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR args, int) {
  std::wstring drive = args && *args ? std::wstring(args, 2) : L"D:";
  std::string out = "entries folders rows find_ms bare_ms ratio\n";
  int entries = 0, folders = 0;
  for (int scale : {1, 2, 4}) {
    add_entries(drive, entries, 1250 * scale);
    add_folders(drive, folders, 500 * scale);
    entries = 1250 * scale;
    folders = 500 * scale;
    size_t rows = 0;
    const double find = bench::best_ms([&] { rows = ostrivel::HMG_FIND(ostrivel::windows_machine(), {drive}).size(); });
    const double plain = bench::best_ms([&] { bare(drive); });
    char line[160];
    std::snprintf(line, sizeof line, "%d %d %zu %.1f %.1f %.2f\n", entries, folders, rows, find, plain, find / plain);
    out += line;
  }
  kit::write_file(kit::module_path() + L".txt", out);
  return 0;
}
