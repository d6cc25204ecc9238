/*
 * Converts between UTF-8 and UTF-16 by hand, turning every malformed unit into U+FFFD, and tests
 * UTF-8 by a round trip through both. Around them are string and path helpers: blank tests and
 * trimming with the system's blank set, search and replacement, splitting paths at separators,
 * measuring a path's root, and quoting a command-line argument.
 */
#include "kit/text.h"

#include <algorithm>

namespace kit {

namespace {
constexpr wchar_t kReplacement = 0xFFFD;

void append_utf16(std::wstring& out, char32_t cp) {
  // Above the basic plane the code point is split into a surrogate pair: U+1F600 less 0x10000 is
  // 0xF600, giving 0xD83D and 0xDE00.
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<wchar_t>(cp));
  }
}

bool is_lead_blank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }
}  // namespace

std::wstring widen(const std::string& utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  size_t i = 0;
  while (i < n) {
    unsigned char c = s[i];
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // The lead byte gives the length and its payload bits; min is the smallest code point that
    // length may carry, so overlong forms fail.
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
    else { out.push_back(kReplacement); ++i; continue; }
    if (i + len > n) { out.push_back(kReplacement); ++i; continue; }
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = s[i + k];
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // A bad sequence yields one U+FFFD and moves on by one byte only, so its continuation bytes
    // each become U+FFFD too: C0 80 is overlong (cp 0, below min 0x80) and gives two. Surrogates
    // and code points above 0x10FFFF are refused the same way.
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    append_utf16(out, cp);
    i += len;
  }
  return out;
}

// The output of widen is always valid UTF-8 once narrowed, so the round trip gives the input back
// only when the input was valid.
bool is_utf8(const std::string& bytes) { return narrow(widen(bytes)) == bytes; }

bool reads_as_utf8(const std::string& bytes) {
  return bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 || is_utf8(bytes);
}

std::string narrow(const std::wstring& utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    // The cast keeps each unit to 16 bits whatever the width of wchar_t; a surrogate without its
    // partner becomes U+FFFD.
    char32_t cp = static_cast<char16_t>(utf16[i]);
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() &&
        static_cast<char16_t>(utf16[i + 1]) >= 0xDC00 && static_cast<char16_t>(utf16[i + 1]) <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char16_t>(utf16[i + 1]) - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

bool equal_ignoring_case(const std::wstring& a, const std::wstring& b) {
  return upper(a) == upper(b);
}

bool is_blank(const std::wstring& text) {
  for (wchar_t c : text)
    if (!is_lead_blank(c)) return false;
  return true;
}

bool is_blank(const std::string& text) {
  for (char c : text)
    if (!(c == ' ' || c == '\t' || c == '\r' || c == '\n')) return false;
  return true;
}

std::wstring trim(const std::wstring& text) {
  size_t b = 0;
  while (b < text.size() && is_lead_blank(text[b])) ++b;
  size_t e = text.size();
  while (e > b && text[e - 1] == L' ') --e;
  return text.substr(b, e - b);
}

std::string trim(const std::string& text) {
  size_t b = 0;
  while (b < text.size() && (text[b] == ' ' || text[b] == '\t' || text[b] == '\r' || text[b] == '\n')) ++b;
  size_t e = text.size();
  while (e > b && text[e - 1] == ' ') --e;
  return text.substr(b, e - b);
}

bool contains(const std::wstring& text, const std::wstring& part) {
  return !part.empty() && text.find(part) != std::wstring::npos;
}

bool contains(const std::string& text, const std::string& part) {
  return !part.empty() && text.find(part) != std::string::npos;
}

template <class S>
static S replace_all_impl(S text, const S& from, const S& to) {
  // An empty pattern returns the text unchanged; matches are replaced left to right without
  // overlap, so "aaa" with "aa" to "b" gives "ba".
  if (from.empty()) return text;
  S out;
  size_t pos = 0;
  for (;;) {
    size_t hit = text.find(from, pos);
    if (hit == S::npos) break;
    out.append(text, pos, hit - pos);
    out += to;
    pos = hit + from.size();
  }
  out.append(text, pos, S::npos);
  return out;
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  return replace_all_impl(std::move(text), from, to);
}

std::wstring replace_all(std::wstring text, const std::wstring& from, const std::wstring& to) {
  return replace_all_impl(std::move(text), from, to);
}

std::wstring folder_part(const std::wstring& path) {
  size_t p = path.find_last_of(L"\\/:");
  return p == std::wstring::npos ? std::wstring() : path.substr(0, p);
}

std::wstring name_part(const std::wstring& path) {
  size_t p = path.find_last_of(L"\\/:");
  return p == std::wstring::npos ? path : path.substr(p + 1);
}

std::wstring strip_extension(const std::wstring& name) {
  size_t p = name.find_last_of(L'.');
  // A leading dot, as in ".profile", begins no extension; "a.b.c" becomes "a.b".
  if (p == std::wstring::npos || p == 0) return name;
  return name.substr(0, p);
}

std::wstring join_path(const std::wstring& folder, const std::wstring& name) {
  return folder + L"\\" + name;
}

size_t path_root_length(const std::wstring& path) {
  size_t start = 0;
  bool share = false;
  if (path.compare(0, 4, L"\\\\?\\") == 0 || path.compare(0, 4, L"\\\\.\\") == 0) {
    start = 4;
    share = equal_ignoring_case(path.substr(4, 4), L"UNC\\");
    if (share) start = 8;
  } else if (path.compare(0, 2, L"\\\\") == 0) {
    start = 2;
    share = true;
  }
  // For "\\?\UNC\srv\sh\x" start is 8, the server ends at 11 and the share at 14, so the root is
  // 15 characters; a share without that last backslash is all root.
  if (share) {
    const size_t server = path.find(L'\\', start);
    const size_t end = server == std::wstring::npos ? server : path.find(L'\\', server + 1);
    return end == std::wstring::npos ? path.size() : end + 1;
  }
  const bool drive = path.size() > start + 1 && path[start + 1] == L':';
  // A drive root takes the backslash after the colon when there is one: "C:\x" gives 3, "C:" gives
  // 2.
  return drive ? std::min(path.size(), start + 3) : start;
}

std::wstring quoted_argument(const std::wstring& text) {
  // Only the run of backslashes at the end is doubled: "C:\Work\" has one, giving "C:\Work\\" in
  // quotes; an all-backslash text doubles every one.
  const size_t last = text.find_last_not_of(L'\\');
  const size_t trailing = text.size() - (last == std::wstring::npos ? 0 : last + 1);
  return L"\"" + text + std::wstring(trailing, L'\\') + L"\"";
}

}  // namespace kit
