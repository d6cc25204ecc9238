// The installation table: the HMG copies registered in the uninstall list and
// those found as folders in the roots of the chosen drives. Portable: the
// machine is asked through DiscoveryMachine, so the algorithm runs natively
// in unit tests as well as over Win32.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/fs.h"

namespace ostrivel {

// One HMG copy; columns 1 to 6 of the table.
struct InstallationRow {
  std::wstring version;  // 1: "HMG 3.4.4", "HMG 3.4.4a", "HMG 3.4.4 (Copy # 2)"
  std::wstring folder;   // 2: no trailing backslash once complete
  std::wstring date;     // 3: YYYYMMDD while building, then "MM/DD/YY" or "  /  /  "
  std::wstring kind;     // 4: "Registered" or "UnRegistered"
  std::wstring charset;  // 5: "ANSI" or "UNICODE"
  double number = 0;     // 6: GETNUMVERSION of column 1
};
using InstallationTable = std::vector<InstallationRow>;

// The cell of a column (1 to 6) as text; the empty text for another column.
std::wstring column_text(const InstallationRow& row, int column);
// The numeric version as text: the shortest form that reads back the same.
std::wstring number_text(double value);

// Exactly the questions the table builder asks of the machine.
class DiscoveryMachine {
 public:
  virtual ~DiscoveryMachine() = default;
  // Direct subkeys of a key under HKEY_LOCAL_MACHINE, in enumeration order;
  // empty when the key cannot be opened.
  virtual std::vector<std::wstring> subkeys(const std::wstring& key) = 0;
  // A value of a key under HKEY_LOCAL_MACHINE as text; nullopt when missing
  // or a number.
  virtual std::optional<std::wstring> value(const std::wstring& key, const std::wstring& name) = 0;
  virtual bool folder_exists(const std::wstring& path) = 0;  // hidden and system ones too
  virtual bool file_exists(const std::wstring& path) = 0;    // plain files only
  // The entries matching a mask, in listing order, with their local stamps.
  virtual std::vector<kit::Entry> list(const std::wstring& mask) = 0;
  // At most max_bytes of the file from its start; nullopt when it cannot be
  // read, or, with whole set, when it is longer than max_bytes.
  virtual std::optional<std::string> read(const std::wstring& path, std::size_t max_bytes, bool whole) = 0;
  // Nothing of that name is there, or a folder on its way is not; a path
  // that cannot be examined is not missing.
  virtual bool missing(const std::wstring& path) = 0;
  // Last-write date in local time as YYYYMMDD.
  virtual std::optional<std::uint32_t> last_write_date(const std::wstring& path) = 0;
};

inline constexpr const wchar_t* kUninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// The label of the HMG community forum's domain name: an uninstall entry
// whose HelpLink holds it is an HMG copy.
inline constexpr const wchar_t* kForumLabel = L"HMGFORUM";

std::vector<std::wstring> ENUMKEYS(DiscoveryMachine& machine, const std::wstring& key);

struct FolderFound {
  std::wstring name;
  std::uint32_t date = 0;  // of its ChangeLog.txt, YYYYMMDD (0: unknown)
};
std::vector<FolderFound> LOCATEFOLDER(DiscoveryMachine& machine, const std::wstring& drive);

struct Candidate {
  std::wstring version;  // "HMG " + digits and dots
  std::wstring folder;   // drive + "\" + name
  std::uint32_t date = 0;
};
std::vector<Candidate> SEARCHHMG(DiscoveryMachine& machine, const std::wstring& drive);

// Builds the table from the uninstall list and the roots of the drives
// selected ("C:" form), sorted by installation date, newest first, and
// completed.
InstallationTable HMG_FIND(DiscoveryMachine& machine, const std::vector<std::wstring>& ASELECTEDDRV);

double GETNUMVERSION(const std::wstring& version);

// --- the steps, exposed for tests ------------------------------------------
// DisplayName upper-cased and normalised (the "(" cut, the VERSION letters,
// "HMG." and runs of blanks).
std::wstring normalise_display_name(const std::wstring& display_name);
// "ANSI" or "UNICODE" from the numeric version; hmglib_start is the start
// of the copy's hmglib.txt (empty when missing).
std::wstring character_set(double version, const std::string& hmglib_start);
// Column 3 as the sort reads it: a leading decimal number, 0 when none.
double date_sort_value(const std::wstring& date);
// "MM/DD/YY" from the first eight characters read as YYYYMMDD, else "  /  /  ".
std::wstring date_display(const std::wstring& date);
// Digits and dots of a text, nothing else.
std::wstring digits_and_dots(const std::wstring& text);

// The folder's version text from its INCLUDE\HMG.CH, as the kit's version
// reader gives it ("HMG 3.4.4" for 344); empty when nothing can be read,
// and quickly whatever the header holds.
std::wstring HMG_GETCOMPILEVERSIONRAW(DiscoveryMachine& machine, const std::wstring& folder);

}  // namespace ostrivel
