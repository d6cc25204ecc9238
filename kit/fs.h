// The file system as the system sees it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kit {

// A plain file: exists, and is neither a folder, nor hidden, nor a system
// file. Wildcards are allowed; then any matching plain file counts.
bool file_exists(const std::wstring& path);
// Any entry of that name at all, whatever its attributes.
bool any_entry_exists(const std::wstring& path);
// A folder, hidden and system folders included.
bool folder_exists(const std::wstring& path);

// The whole file as bytes; nullopt when it cannot be opened or read.
std::optional<std::string> read_file(const std::wstring& path);
// The whole file, or the empty text when it cannot be read.
std::string read_file_or_empty(const std::wstring& path);
// Creates or truncates the file, opened for exclusive use, and writes the
// bytes given, nothing appended. False when any step fails.
bool write_file(const std::wstring& path, const std::string& bytes);
// Creates the file only where nothing stands (CREATE_NEW) and writes the
// bytes. On failure nothing of it stays behind, and GetLastError tells why
// (ERROR_FILE_EXISTS when something stood there).
bool create_new_file(const std::wstring& path, const std::string& bytes);
// Writes a new file beside it (created where nothing stands: "<name>.new",
// else "<name>.new2" and so on), then replaces the file with it in one
// step, so that a failure leaves the old file as it was; GetLastError then
// tells why.
bool replace_file_contents(const std::wstring& path, const std::string& bytes);
bool delete_file(const std::wstring& path);

struct Entry {
  std::wstring name;
  bool folder = false;
  bool hidden = false;
  bool system = false;
  // Last write, local time: YYYYMMDDhhmmss as a number (0 when unknown).
  std::uint64_t local_stamp = 0;
};
// The entries that match a mask (such as C:\HMG*.*), in listing order,
// without "." and "..".
std::vector<Entry> list(const std::wstring& mask);

// The last-write date of a file in local time as YYYYMMDD; nullopt when the
// file cannot be examined.
std::optional<std::uint32_t> last_write_date(const std::wstring& path);

std::wstring full_path(const std::wstring& name);
// The full path with every part that exists in its long spelling (no 8.3
// short names), the parts behind them as they stand: so a file not yet
// written shows by its folder's long spelling.
std::wstring long_full_path(const std::wstring& name);
// True when both names lead to one place, by any path to it (letter case,
// 8.3 short names, "\\?\" prefixes, links, another drive letter): a file
// that exists by its identity (volume and file index); a file not yet
// written, or a folder, which is no file, by the identity of the nearest
// folder above it that exists and the names below that folder, compared as
// the file system compares names. Where an identity is unknown, the long
// full paths are compared. An empty name leads nowhere.
bool same_place(const std::wstring& a, const std::wstring& b);
// The same place, and neither name a folder: a folder is never the same
// file as anything.
bool same_file(const std::wstring& a, const std::wstring& b);
// Where a file lives: its volume's serial number and its index there.
struct FileIdentity {
  std::uint32_t volume = 0;
  std::uint64_t index = 0;
};
// What two identities say: one file, two files, or nothing (nullopt) when
// either is unknown. An index of zero is unknown too: some network file
// systems give every file that one.
std::optional<bool> same_identity(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b);
std::wstring current_folder();
// GetSystemDirectoryW, without a trailing backslash.
std::wstring system_folder();
// The path of the running executable, as Windows reports the module's name.
std::wstring module_path();

}  // namespace kit
