/*
 * Answers the table builder's questions from the registry and the file system. WindowsMachine
 * opens HKEY_LOCAL_MACHINE keys in the view set by kView, hands the folder, file and listing
 * questions to kit, and does its own file reads and missing checks. Registry data comes back as
 * raw bytes and becomes text through registry_value_text. windows_machine hands out one shared
 * instance.
 */
#include "discovery/machine_win32.h"

#include <algorithm>
#include <cstring>

#include "kit/fs.h"
#include "kit/text.h"
#include "kit/win.h"

namespace ostrivel {

namespace {

#ifdef _WIN64
// Adding KEY_WOW64_32KEY to every open makes a 64-bit build read the same 32-bit view of the
// uninstall list as a 32-bit build.
constexpr REGSAM kView = KEY_WOW64_32KEY;
#else
constexpr REGSAM kView = 0;  // a 32-bit process reads the 32-bit view anyway
#endif

class WindowsMachine final : public DiscoveryMachine {
 public:
  std::vector<std::wstring> subkeys(const std::wstring& key) override {
    std::vector<std::wstring> names;
    kit::RegKey k;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | kView, k.out()) != ERROR_SUCCESS) return names;
    // Enumeration stops at the first index that fails, which is also how the end of the list
    // shows. A failure partway through returns the names gathered so far.
    for (DWORD index = 0;; ++index) {
      wchar_t name[256];  // key names have at most 255 characters
      // len goes in as the buffer size in characters and comes back as the name's length without
      // its NUL, so emplace_back takes exactly the name.
      DWORD len = 256;
      if (RegEnumKeyExW(k.get(), index, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      names.emplace_back(name, len);
    }
    return names;
  }

  std::optional<std::wstring> value(const std::wstring& key, const std::wstring& name) override {
    kit::RegKey k;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE | kView, k.out()) != ERROR_SUCCESS)
      return std::nullopt;
    std::string data(256, '\0');
    // The first query uses 256 bytes. On ERROR_MORE_DATA, size holds the bytes needed, the buffer
    // grows to that size and the query repeats. Four tries bound the loop if the value keeps
    // growing between calls. A value needing more than 16 MiB falls to the nullopt return.
    for (int attempt = 0; attempt < 4; ++attempt) {
      DWORD type = 0;
      DWORD size = static_cast<DWORD>(data.size());
      LSTATUS r = RegQueryValueExW(k.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
      if (r == ERROR_MORE_DATA && size <= (16u << 20)) {
        data.resize(size);
        continue;
      }
      if (r != ERROR_SUCCESS) return std::nullopt;
      // On success, size is the byte count written, so the buffer is cut to the data.
      data.resize(size);
      return registry_value_text(type, data);
    }
    return std::nullopt;
  }

  bool folder_exists(const std::wstring& path) override { return kit::folder_exists(path); }
  bool file_exists(const std::wstring& path) override { return kit::file_exists(path); }
  std::vector<kit::Entry> list(const std::wstring& mask) override { return kit::list(mask); }

  std::optional<std::string> read(const std::wstring& path, std::size_t max_bytes, bool whole) override {
    // Sharing both read and write lets a file that another process holds open for writing still be
    // read.
    kit::UniqueHandle f(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) return std::nullopt;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(f.get(), &size) || size.QuadPart < 0) return std::nullopt;
    // With whole set, a file longer than max_bytes gives nullopt rather than a cut copy. Otherwise
    // at most max_bytes are read: a limit of 10 on a 4000-byte file yields its first 10 bytes.
    if (whole && static_cast<unsigned long long>(size.QuadPart) > max_bytes) return std::nullopt;
    std::string bytes(static_cast<size_t>(std::min<unsigned long long>(size.QuadPart, max_bytes)), '\0');
    size_t done = 0;
    // ReadFile may deliver fewer bytes than asked, so reading repeats until the buffer is full. A
    // zero-byte read means the file ended early, and the result is trimmed to what arrived.
    while (done < bytes.size()) {
      DWORD got = 0;
      if (!ReadFile(f.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr))
        return std::nullopt;
      if (got == 0) break;
      done += got;
    }
    bytes.resize(done);
    return bytes;
  }

  bool missing(const std::wstring& path) override {
    // Only the two not-found errors count as missing. Access denied, for example, leaves the path
    // not missing.
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }

  std::optional<std::uint32_t> last_write_date(const std::wstring& path) override { return kit::last_write_date(path); }
};

}  // namespace

std::optional<std::wstring> registry_value_text(unsigned long type, const std::string& data) {
  // A text ends at its first NUL, as Windows reads it everywhere else: a
  // NUL inside would let a folder pass its test and then cut every path
  // made from it. A list of texts (REG_MULTI_SZ) thus gives its first one.
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_MULTI_SZ: {
      // The integer division drops an odd trailing byte. When no NUL is found, find gives npos and
      // min keeps the whole text; the REG_MULTI_SZ data "a\0b\0\0" gives "a".
      std::wstring text(data.size() / sizeof(wchar_t), L'\0');
      if (!text.empty()) memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
      text.resize(std::min(text.size(), text.find(L'\0')));
      return text;
    }
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:
    case REG_QWORD:
      return std::nullopt;
    default:
      // Other types, such as REG_BINARY, give their bytes up to the first zero byte, widened by
      // kit::widen.
      return kit::widen(data.substr(0, data.find('\0')));
  }
}

DiscoveryMachine& windows_machine() {
  // A function-local static: it is built on the first call, and every call returns that same
  // machine.
  static WindowsMachine machine;
  return machine;
}

}  // namespace ostrivel
