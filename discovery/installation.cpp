/*
 * Builds the installation table through a DiscoveryMachine. Registered rows come from uninstall
 * entries whose HelpLink holds kForumLabel. Unregistered rows come from HMG* folders on the chosen
 * drives that have IDE, INCLUDE and ChangeLog.txt, with the version read from Version.txt or else
 * from INCLUDE\HMG.CH. A folder already covered is skipped, and a repeated version gets a suffix.
 * The table is then sorted by install date, newest first, and only after that is each row
 * completed with its number, character set and display date. The column text and number helpers
 * here also feed the grid and its sorting.
 */
#include "discovery/installation.h"

#include <algorithm>
#include <charconv>

#include "kit/text.h"

namespace ostrivel {

namespace {

// Version.txt is a line of text; anything far larger is not one.
constexpr std::size_t kVersionFileLimit = 1 << 20;

std::wstring text_of_bytes(const std::string& bytes) { return kit::widen(bytes); }

// The text before the first "(", trimmed; the text itself when it has none.
std::wstring cut_at_parenthesis(const std::wstring& text) {
  const auto at = text.find(L'(');
  if (at == std::wstring::npos) return text;
  return kit::trim(text.substr(0, at));
}

// Callers pass both texts upper-cased. An empty part never counts as contained.
bool contained_in(const std::wstring& whole_upper, const std::wstring& part_upper) {
  return !part_upper.empty() && whole_upper.find(part_upper) != std::wstring::npos;
}

// How many rows hold a version text that contains this one.
int versions_containing(const InstallationTable& table, const std::wstring& version) {
  // This counts containment, not equality: a wanted "HMG 3.4" also counts a row holding "HMG
  // 3.4A".
  const std::wstring wanted = kit::upper(version);
  int n = 0;
  for (const auto& row : table)
    if (contained_in(kit::upper(row.version), wanted)) ++n;
  return n;
}

// A folder counts as listed when any row's folder contains it; for example "C:\HMG" counts as
// listed once "C:\HMG3" is a row.
bool folder_already_listed(const InstallationTable& table, const std::wstring& folder) {
  const std::wstring wanted = kit::upper(folder);
  for (const auto& row : table)
    if (contained_in(kit::upper(row.folder), wanted)) return true;
  return false;
}

// A zero date gives the empty text, which date_display later turns into the blank mask.
std::wstring yyyymmdd(std::uint32_t date) { return date ? std::to_wstring(date) : std::wstring(); }

bool valid_date(int y, int m, int d) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  // Gregorian rule: 2000 is a leap year, 1900 is not.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

std::wstring two_digits(int v) {
  return std::wstring{static_cast<wchar_t>(L'0' + v / 10 % 10), static_cast<wchar_t>(L'0' + v % 10)};
}

std::string ascii(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

// The number is computed first because the character set depends on it. hmglib.txt is read only
// when the number is 3.14 or more and not 4.0, and only its first 7 bytes, the length of
// "UNICODE". The date becomes display text last, because HMG_FIND has already sorted on the raw
// date.
void complete(InstallationRow& row, DiscoveryMachine& machine) {
  row.number = GETNUMVERSION(row.version);
  if (!row.folder.empty() && row.folder.back() == L'\\') row.folder.pop_back();
  std::string hmglib;
  if (row.number >= 3.14 && row.number != 4.0)
    hmglib = machine.read(row.folder + L"\\hmglib.txt", 7, false).value_or(std::string());
  row.charset = character_set(row.number, hmglib);
  row.date = date_display(row.date);
}

}  // namespace

// Gives the shortest text that reads back to the same double; for example 3.44 becomes "3.44".
// This is what the hidden sixth column holds.
std::wstring number_text(double value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return kit::widen(std::string(buf, r.ptr));
}

std::wstring column_text(const InstallationRow& row, int column) {
  switch (column) {
    case 1: return row.version;
    case 2: return row.folder;
    case 3: return row.date;
    case 4: return row.kind;
    case 5: return row.charset;
    case 6: return number_text(row.number);
    default: return std::wstring();
  }
}

std::wstring digits_and_dots(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text)
    if ((c >= L'0' && c <= L'9') || c == L'.') out += c;
  return out;
}

// Keeps only digits and dots, drops one leading dot, and keeps only the first dot. For example
// "HMG 3.4.4" becomes "3.4.4", then "3.44", then 3.44. A text with no digits gives 0.
double GETNUMVERSION(const std::wstring& version) {
  std::wstring t = digits_and_dots(version);
  if (!t.empty() && t.front() == L'.') t.erase(0, 1);
  const auto dot = t.find(L'.');
  if (dot != std::wstring::npos) {
    std::wstring rest = t.substr(dot + 1);
    rest.erase(std::remove(rest.begin(), rest.end(), L'.'), rest.end());
    t = t.substr(0, dot + 1) + rest;
  }
  const std::string s = ascii(t);
  double v = 0;
  if (s.empty() || std::from_chars(s.data(), s.data() + s.size(), v).ec != std::errc()) return 0;
  return v;
}

// Upper-cases the name and cuts it at "(". When the name contains "VERSION", every V, E, R, S, I,
// O and N is removed from it. A leading "HMG." becomes "HMG ", and runs of spaces collapse to one.
// For example "HMG Version 3.4" becomes "HMG  3.4" and then "HMG 3.4".
std::wstring normalise_display_name(const std::wstring& display_name) {
  std::wstring name = cut_at_parenthesis(kit::upper(display_name));
  if (name.find(L"VERSION") != std::wstring::npos) {
    name.erase(std::remove_if(name.begin(), name.end(),
                              [](wchar_t c) { return std::wstring(L"VERSION").find(c) != std::wstring::npos; }),
               name.end());
  }
  if (name.rfind(L"HMG.", 0) == 0) name = L"HMG " + name.substr(4);
  std::wstring collapsed;
  for (wchar_t c : name)
    if (!(c == L' ' && !collapsed.empty() && collapsed.back() == L' ')) collapsed += c;
  return collapsed;
}

// 4.0 and anything below 3.047 give ANSI. From 3.047 up to below 3.14 gives UNICODE. From 3.14 on,
// the answer depends on whether hmglib.txt starts with "UNICODE"; an empty or missing file gives
// ANSI.
std::wstring character_set(double v, const std::string& hmglib_start) {
  if (v == 4.0 || v < 3.047) return L"ANSI";
  if (v < 3.14) return L"UNICODE";
  return hmglib_start.rfind("UNICODE", 0) == 0 ? L"UNICODE" : L"ANSI";
}

// Reads the leading number of the date; for example " 20230115" gives 20230115. An empty or
// non-numeric date gives 0, so such rows sort last under the newest-first sort. A leading "+" is
// skipped because from_chars does not accept it.
double date_sort_value(const std::wstring& date) {
  size_t i = 0;
  while (i < date.size() && date[i] == L' ') ++i;
  std::string number;
  if (i < date.size() && (date[i] == L'-' || date[i] == L'+')) number += static_cast<char>(date[i++]);
  bool dot = false;
  for (; i < date.size(); ++i) {
    const wchar_t c = date[i];
    if (c >= L'0' && c <= L'9') {
      number += static_cast<char>(c);
    } else if (c == L'.' && !dot) {
      dot = true;
      number += '.';
    } else {
      break;
    }
  }
  double v = 0;
  const char* first = number.data() + (!number.empty() && number[0] == '+' ? 1 : 0);
  if (std::from_chars(first, number.data() + number.size(), v).ec != std::errc()) return 0;
  return v;
}

// Expects YYYYMMDD at the start of the text; for example "20230115" becomes "01/15/23". A short,
// non-digit or impossible date such as "20230230" gives the blank mask.
std::wstring date_display(const std::wstring& date) {
  const std::wstring blank = L"  /  /  ";
  if (date.size() < 8) return blank;
  int parts[8];
  for (int k = 0; k < 8; ++k) {
    if (date[k] < L'0' || date[k] > L'9') return blank;
    parts[k] = date[k] - L'0';
  }
  const int y = parts[0] * 1000 + parts[1] * 100 + parts[2] * 10 + parts[3];
  const int m = parts[4] * 10 + parts[5];
  const int d = parts[6] * 10 + parts[7];
  if (!valid_date(y, m, d)) return blank;
  return two_digits(m) + L"/" + two_digits(d) + L"/" + two_digits(y % 100);
}

std::vector<std::wstring> ENUMKEYS(DiscoveryMachine& machine, const std::wstring& key) {
  return machine.subkeys(key);
}

// Keeps the folders and the files that are neither hidden nor system, newest first by local stamp.
// Only paths with IDE and INCLUDE folders and a ChangeLog.txt are kept. Each one's date is
// ChangeLog.txt's last write date, or 0 when that is unknown.
std::vector<FolderFound> LOCATEFOLDER(DiscoveryMachine& machine, const std::wstring& drive) {
  std::vector<kit::Entry> entries;
  for (auto& e : machine.list(drive + L"\\HMG*.*"))
    if (e.folder || (!e.hidden && !e.system)) entries.push_back(std::move(e));
  std::stable_sort(entries.begin(), entries.end(),
                   [](const kit::Entry& a, const kit::Entry& b) { return a.local_stamp > b.local_stamp; });
  std::vector<FolderFound> found;
  for (const auto& e : entries) {
    const std::wstring path = drive + L"\\" + e.name;
    if (!machine.folder_exists(path + L"\\IDE") || !machine.folder_exists(path + L"\\INCLUDE") ||
        !machine.file_exists(path + L"\\ChangeLog.txt"))
      continue;
    found.push_back({e.name, machine.last_write_date(path + L"\\ChangeLog.txt").value_or(0)});
  }
  return found;
}

// Version.txt wins over HMG.CH. Only the text before "(" is kept, and then only its digits and
// dots; for example "HMG 3.4.4 (Stable)" becomes "3.4.4" and the row reads "HMG 3.4.4". A folder
// with no version digits is dropped.
std::vector<Candidate> SEARCHHMG(DiscoveryMachine& machine, const std::wstring& drive) {
  std::vector<Candidate> out;
  for (const auto& f : LOCATEFOLDER(machine, drive)) {
    const std::wstring path = drive + L"\\" + f.name;
    std::wstring version;
    if (machine.file_exists(path + L"\\Version.txt")) {
      auto bytes = machine.read(path + L"\\Version.txt", kVersionFileLimit, true);
      version = cut_at_parenthesis(text_of_bytes(bytes.value_or(std::string())));
    } else if (machine.file_exists(path + L"\\INCLUDE\\HMG.CH")) {
      version = HMG_GETCOMPILEVERSIONRAW(machine, path);
    }
    version = digits_and_dots(version);
    if (version.empty()) continue;
    out.push_back({L"HMG " + version, path, f.date});
  }
  return out;
}

InstallationTable HMG_FIND(DiscoveryMachine& machine, const std::vector<std::wstring>& ASELECTEDDRV) {
  InstallationTable table;
  const std::wstring list = kUninstallKey;
  for (const auto& subkey : ENUMKEYS(machine, list)) {
    const std::wstring key = list + L"\\" + subkey;
    // The label is compared against the upper-cased link, so only an upper-case kForumLabel can
    // match.
    if (!contained_in(kit::upper(machine.value(key, L"HelpLink").value_or(L"")), kForumLabel)) continue;
    const std::wstring name = normalise_display_name(machine.value(key, L"DisplayName").value_or(L""));
    const std::wstring folder = machine.value(key, L"InstallLocation").value_or(L"");
    const std::wstring date = machine.value(key, L"InstallDate").value_or(L"");
    if (!machine.folder_exists(folder) || folder_already_listed(table, folder)) continue;
    InstallationRow row;
    const int n = versions_containing(table, name);
    // A repeated version gets a letter: 96 + 1 is 'a', so the second "HMG 3.4" becomes "HMG 3.4a"
    // and the third "HMG 3.4b".
    row.version = n == 0 ? name : name + static_cast<wchar_t>(96 + n);
    row.folder = kit::upper(folder);
    row.date = date;
    row.kind = L"Registered";
    table.push_back(std::move(row));
  }

  std::vector<Candidate> candidates;
  for (const auto& drive : ASELECTEDDRV)
    for (auto& c : SEARCHHMG(machine, drive)) candidates.push_back(std::move(c));
  // The registry rows are already in the table, so a copy found on disk in a registered folder
  // counts as listed and is dropped. The case of the folder does not matter, because both sides
  // are upper-cased.
  for (const auto& c : candidates) {
    if (!machine.folder_exists(c.folder) || folder_already_listed(table, c.folder)) continue;
    InstallationRow row;
    const int n = versions_containing(table, c.version);
    // A repeated unregistered version counts from 2; for example "HMG 3.4 (Copy # 2)".
    row.version = n == 0 ? c.version : c.version + L" (Copy # " + std::to_wstring(n + 1) + L")";
    row.folder = c.folder;
    row.date = yyyymmdd(c.date);
    row.kind = L"UnRegistered";
    table.push_back(std::move(row));
  }

  // The sort is stable, so rows with equal dates keep the registry-first order.
  std::stable_sort(table.begin(), table.end(), [](const InstallationRow& a, const InstallationRow& b) {
    return date_sort_value(a.date) > date_sort_value(b.date);
  });
  for (auto& row : table) complete(row, machine);
  return table;
}

}  // namespace ostrivel
