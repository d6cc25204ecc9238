#include "kit/fs.h"

#include <algorithm>

#include "kit/text.h"
#include "kit/win.h"

namespace kit {

namespace {
constexpr DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

std::uint64_t local_stamp(const FILETIME& utc) {
  FILETIME local;
  SYSTEMTIME st;
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st)) return 0;
  return ((((st.wYear * 100ULL + st.wMonth) * 100 + st.wDay) * 100 + st.wHour) * 100 + st.wMinute) * 100 +
         st.wSecond;
}
}  // namespace

bool file_exists(const std::wstring& path) {
  if (path.empty()) return false;
  WIN32_FIND_DATAW fd;
  UniqueFind find(FindFirstFileW(path.c_str(), &fd));
  if (!find.valid()) return false;
  do {
    if (!(fd.dwFileAttributes & kNotPlain)) return true;
  } while (FindNextFileW(find.get(), &fd));
  return false;
}

bool any_entry_exists(const std::wstring& path) {
  return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool folder_exists(const std::wstring& path) {
  if (path.empty()) return false;
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::string> read_file(const std::wstring& path) {
  // Sharing delete too: a reader must never be why a file cannot be replaced.
  UniqueHandle f(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f) return std::nullopt;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(f.get(), &size) || size.QuadPart < 0) return std::nullopt;
  // Nothing the system reads is anywhere near this; refuse rather than exhaust memory.
  if (size.QuadPart > (1LL << 30)) return std::nullopt;
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
    if (!ReadFile(f.get(), bytes.data() + done, want, &got, nullptr)) return std::nullopt;
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

std::string read_file_or_empty(const std::wstring& path) {
  auto r = read_file(path);
  return r ? *r : std::string();
}

static bool write_all(HANDLE f, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD put = 0;
    DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
    if (!WriteFile(f, bytes.data() + done, want, &put, nullptr) || put == 0) return false;
    done += put;
  }
  return true;
}

bool write_file(const std::wstring& path, const std::string& bytes) {
  UniqueHandle f(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                             nullptr));
  if (!f) return false;
  return write_all(f.get(), bytes);
}

namespace {
// Removes what a failed write left and returns false, GetLastError still
// telling why the write failed.
bool failed_and_removed(const std::wstring& path, DWORD error) {
  DeleteFileW(path.c_str());
  SetLastError(error == ERROR_SUCCESS ? ERROR_WRITE_FAULT : error);
  return false;
}
}  // namespace

bool create_new_file(const std::wstring& path, const std::string& bytes) {
  UniqueHandle f(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f) return false;
  if (write_all(f.get(), bytes)) return true;
  const DWORD error = GetLastError();
  f.reset();
  return failed_and_removed(path, error);
}

bool replace_file_contents(const std::wstring& path, const std::string& bytes) {
  // The bytes go into a new file of our own beside it, under a name that
  // nothing holds: a file of the user's that happens to bear the name is
  // never opened, let alone renamed over the original.
  std::wstring temp;
  UniqueHandle f;
  for (int n = 1;; ++n) {
    temp = path + L".new" + (n == 1 ? L"" : std::to_wstring(n));
    f.reset(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (f) break;
    // Something stands at that name: the next one. Else the folder takes
    // no new file at all.
    const DWORD error = GetLastError();
    if (n == 100 || GetFileAttributesW(temp.c_str()) == INVALID_FILE_ATTRIBUTES) {
      SetLastError(error);
      return false;
    }
  }
  if (!write_all(f.get(), bytes) || !FlushFileBuffers(f.get())) {
    const DWORD error = GetLastError();
    f.reset();
    return failed_and_removed(temp, error);
  }
  f.reset();
  // Another program reading the file for a moment (a scanner, an editor)
  // can hold up the replacement; give it a short while before giving up.
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD error = GetLastError();
    if (attempt >= 10 || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED)) {
      return failed_and_removed(temp, error);
    }
    Sleep(20);
  }
}

bool delete_file(const std::wstring& path) { return DeleteFileW(path.c_str()) != 0; }

std::vector<Entry> list(const std::wstring& mask) {
  std::vector<Entry> out;
  WIN32_FIND_DATAW fd;
  UniqueFind find(FindFirstFileW(mask.c_str(), &fd));
  if (!find.valid()) return out;
  do {
    std::wstring name = fd.cFileName;
    if (name == L"." || name == L"..") continue;
    Entry e;
    e.name = name;
    e.folder = fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    e.hidden = fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN;
    e.system = fd.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM;
    e.local_stamp = local_stamp(fd.ftLastWriteTime);
    out.push_back(std::move(e));
  } while (FindNextFileW(find.get(), &fd));
  return out;
}

std::optional<std::uint32_t> last_write_date(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  std::uint64_t stamp = local_stamp(data.ftLastWriteTime);
  if (stamp == 0) return std::nullopt;
  return static_cast<std::uint32_t>(stamp / 1000000ULL);
}

namespace {
std::optional<FileIdentity> identity(const std::wstring& path) {
  // No access asked for: only the attributes are read, so a file held by
  // another program, or one we may not read, can still be examined.
  UniqueHandle f(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!f || !GetFileInformationByHandle(f.get(), &info)) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// The long spelling of a path that exists; nullopt for one that does not.
std::optional<std::wstring> existing_long_path(const std::wstring& path) {
  DWORD n = GetLongPathNameW(path.c_str(), nullptr, 0);
  if (n == 0) return std::nullopt;
  std::wstring buf(n, L'\0');
  n = GetLongPathNameW(path.c_str(), buf.data(), n);
  if (n == 0 || n >= buf.size()) return std::nullopt;
  buf.resize(n);
  return buf;
}
}  // namespace

std::wstring long_full_path(const std::wstring& name) {
  const std::wstring full = full_path(name);
  // A file not yet written (and a folder not yet made) has no long
  // spelling: the longest start of the path that exists gets its own, and
  // the rest follows as it stands.
  const size_t root = path_root_length(full);
  for (size_t end = full.size(); end > 0;) {
    if (std::optional<std::wstring> found = existing_long_path(full.substr(0, end))) return *found + full.substr(end);
    end = full.find_last_of(L'\\', end - 1);
    if (end == std::wstring::npos || end < root) break;
  }
  return full;
}

std::optional<bool> same_identity(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
  if (!a || !b || a->index == 0 || b->index == 0) return std::nullopt;
  return a->volume == b->volume && a->index == b->index;
}

namespace {
// Names as the file system compares them: each character upper-cased by
// the system's table, then compared as numbers.
bool same_names(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

// Where a full path leads: a file that exists, by its own identity (rest
// empty); anything else (a file not yet written, or a folder, which is no
// file), by the identity of the nearest folder above it that exists and
// the names below that folder (rest). No identity when nothing on the path
// can be opened.
struct Place {
  std::optional<FileIdentity> identity;
  std::wstring rest;
};

Place place_of(const std::wstring& full) {
  const DWORD a = GetFileAttributesW(full.c_str());
  if (a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY)) return {identity(full), std::wstring()};
  // A root has two characters at least ("C:", "\\"): no cut comes to 0.
  const size_t root = path_root_length(full);
  if (root == 0) return {};
  for (size_t cut = full.find_last_of(L'\\'); cut != std::wstring::npos && cut + 1 >= root;
       cut = full.find_last_of(L'\\', cut - 1)) {
    // A root keeps its backslash: "X:" alone would be X:'s current folder.
    if (std::optional<FileIdentity> found = identity(full.substr(0, std::max(cut, root)))) {
      return {found, full.substr(cut + 1)};
    }
  }
  return {};
}
}  // namespace

bool same_place(const std::wstring& a, const std::wstring& b) {
  if (a.empty() || b.empty()) return false;
  const std::wstring long_a = long_full_path(a), long_b = long_full_path(b);
  const Place place_a = place_of(long_a), place_b = place_of(long_b);
  if (const std::optional<bool> same = same_identity(place_a.identity, place_b.identity)) {
    return *same && same_names(place_a.rest, place_b.rest);
  }
  return same_names(long_a, long_b);
}

bool same_file(const std::wstring& a, const std::wstring& b) {
  return !folder_exists(a) && !folder_exists(b) && same_place(a, b);
}

std::wstring full_path(const std::wstring& name) {
  DWORD n = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (n == 0) return name;
  std::wstring buf(n, L'\0');
  n = GetFullPathNameW(name.c_str(), n, buf.data(), nullptr);
  buf.resize(n);
  return buf;
}

std::wstring current_folder() {
  DWORD n = GetCurrentDirectoryW(0, nullptr);
  std::wstring buf(n, L'\0');
  n = GetCurrentDirectoryW(n, buf.data());
  buf.resize(n);
  if (buf.size() > 3 && buf.back() == L'\\') buf.pop_back();
  return buf;
}

std::wstring system_folder() {
  wchar_t buf[MAX_PATH + 1] = {};
  UINT n = GetSystemDirectoryW(buf, MAX_PATH);
  std::wstring s(buf, n <= MAX_PATH ? n : 0);
  while (!s.empty() && s.back() == L'\\') s.pop_back();
  return s;
}

std::wstring module_path() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return std::wstring();
    if (n < buf.size()) { buf.resize(n); return buf; }
    buf.resize(buf.size() * 2);
  }
}

}  // namespace kit
