// The version of an HMG copy from its INCLUDE\HMG.CH: a small follower of
// #include and #define (with the conditionals around them), enough to expand
// _HMG_VERSION_NUMBER_ as the kit's preprocessor would. Everything is bounded
// (file size, total bytes, include depth, macro depth and length), so broken
// or hostile headers give the empty text, never a hang.
#include <cctype>
#include <map>
#include <set>

#include "discovery/installation.h"
#include "kit/text.h"

namespace ostrivel {

namespace {

constexpr std::size_t kFileLimit = 1 << 20;
constexpr std::size_t kTotalLimit = 8 << 20;
constexpr int kIncludeDepth = 16;
constexpr int kIncludeCount = 256;
constexpr int kConditionDepth = 64;
constexpr int kMacroDepth = 32;
constexpr std::size_t kExpansionLimit = 64 << 10;
constexpr const char* kVersionName = "_HMG_VERSION_NUMBER_";

bool ident_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string trim_blanks(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
  return s.substr(a, b - a);
}

std::string lower_ascii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Macro {
  bool function_like = false;
  std::string value;
};

class Follower {
 public:
  Follower(DiscoveryMachine& machine, std::wstring include_folder)
      : machine_(machine), folder_(std::move(include_folder)) {}

  bool run(const std::wstring& file) { return process(file, 0); }

  // The expansion of a name; nullopt when it is not defined or the
  // expansion runs away.
  std::optional<std::string> expand_name(const std::string& name) {
    auto it = macros_.find(name);
    if (it == macros_.end() || it->second.function_like) return std::nullopt;
    std::set<std::string> chain{name};
    return expand(it->second.value, chain, 1);
  }

 private:
  std::optional<std::string> expand(const std::string& text, std::set<std::string>& chain, int depth) {
    if (depth > kMacroDepth) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < text.size();) {
      const char c = text[i];
      if (c == '"' || c == '\'') {  // strings are not expanded
        size_t end = text.find(c, i + 1);
        end = end == std::string::npos ? text.size() : end + 1;
        out.append(text, i, end - i);
        i = end;
      } else if (ident_start(c)) {
        size_t end = i;
        while (end < text.size() && ident_char(text[end])) ++end;
        const std::string word = text.substr(i, end - i);
        auto it = macros_.find(word);
        if (it != macros_.end() && !it->second.function_like) {
          if (chain.count(word)) return std::nullopt;  // refers to itself
          chain.insert(word);
          auto inner = expand(it->second.value, chain, depth + 1);
          chain.erase(word);
          if (!inner) return std::nullopt;
          out += *inner;
        } else {
          out += word;
        }
        i = end;
      } else {
        out += c;
        ++i;
      }
      if (out.size() > kExpansionLimit) return std::nullopt;
    }
    return out;
  }

  // Logical lines without comments; a directive ending in ";" goes on.
  static std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool in_block = false;
    for (size_t i = 0; i <= bytes.size(); ++i) {
      const char c = i < bytes.size() ? bytes[i] : '\n';
      if (in_block) {
        if (c == '*' && i + 1 < bytes.size() && bytes[i + 1] == '/') {
          in_block = false;
          ++i;
        } else if (c == '\n') {
          lines.push_back(line);
          line.clear();
        }
        continue;
      }
      if (c == '"' || c == '\'') {
        size_t end = bytes.find_first_of(std::string(1, c) + "\n", i + 1);
        if (end == std::string::npos) end = bytes.size();
        if (end < bytes.size() && bytes[end] == c) ++end;
        line.append(bytes, i, end - i);
        i = end - 1;
        continue;
      }
      if (c == '/' && i + 1 < bytes.size() && bytes[i + 1] == '*') {
        in_block = true;
        ++i;
        continue;
      }
      // "&&" opens a comment except in a directive, where it is the operator.
      if ((c == '/' && i + 1 < bytes.size() && bytes[i + 1] == '/') ||
          (c == '&' && i + 1 < bytes.size() && bytes[i + 1] == '&' && trim_blanks(line).rfind('#', 0) != 0)) {
        size_t end = bytes.find('\n', i);
        i = (end == std::string::npos ? bytes.size() : end) - 1;
        continue;
      }
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
        continue;
      }
      line += c;
    }
    // Join continued directives.
    std::vector<std::string> joined;
    for (auto& l : lines) {
      std::string t = trim_blanks(l);
      if (!joined.empty() && !joined.back().empty() && joined.back().back() == ';' &&
          trim_blanks(joined.back()).rfind('#', 0) == 0) {
        joined.back().pop_back();
        joined.back() += ' ' + t;
      } else {
        joined.push_back(t);
      }
    }
    return joined;
  }

  std::optional<std::wstring> resolve(const std::string& name) {
    if (name.empty() || name.find(':') != std::string::npos || name[0] == '\\' || name[0] == '/') return std::nullopt;
    std::wstring rel = kit::widen(name);
    for (auto& ch : rel)
      if (ch == L'/') ch = L'\\';
    for (size_t start = 0; start <= rel.size();) {
      size_t end = rel.find(L'\\', start);
      if (end == std::wstring::npos) end = rel.size();
      if (rel.compare(start, end - start, L"..") == 0) return std::nullopt;
      start = end + 1;
    }
    return folder_ + L"\\" + rel;
  }

  bool process(const std::wstring& file, int depth) {
    if (depth >= kIncludeDepth || ++files_ > kIncludeCount) return false;
    const std::wstring key = kit::upper(file);
    for (const auto& open : stack_)
      if (open == key) return false;  // an include cycle
    auto bytes = machine_.read(file, kFileLimit, true);
    if (!bytes) return false;
    total_ += bytes->size();
    if (total_ > kTotalLimit) return false;
    stack_.push_back(key);
    struct Pop {
      std::vector<std::wstring>& s;
      ~Pop() { s.pop_back(); }
    } pop{stack_};

    // Each open conditional: is its branch taken, was one taken already, and
    // was the region around it active.
    struct Cond {
      bool active, taken, outer;
    };
    std::vector<Cond> conds;
    auto active = [&] { return conds.empty() || conds.back().active; };
    for (const auto& line : lines_of(*bytes)) {
      if (line.empty() || line[0] != '#') continue;
      size_t i = 1;
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      size_t k = i;
      while (k < line.size() && std::isalpha(static_cast<unsigned char>(line[k]))) ++k;
      const std::string word = lower_ascii(line.substr(i, k - i));
      const std::string rest = trim_blanks(line.substr(k));
      if (word == "ifdef" || word == "ifndef" || word == "if") {
        if (conds.size() >= static_cast<size_t>(kConditionDepth)) return false;
        const bool outer = active();
        bool yes = false;
        if (outer) {
          if (word == "if")
            yes = condition(rest);
          else
            yes = (macros_.count(first_word(rest)) > 0) == (word == "ifdef");
        }
        conds.push_back({outer && yes, yes, outer});
      } else if (word == "elif") {
        if (conds.empty()) return false;
        Cond& c = conds.back();
        const bool yes = c.outer && !c.taken && condition(rest);
        c.active = yes;
        c.taken = c.taken || yes;
      } else if (word == "else") {
        if (conds.empty()) return false;
        Cond& c = conds.back();
        c.active = c.outer && !c.taken;
        c.taken = true;
      } else if (word == "endif") {
        if (conds.empty()) return false;
        conds.pop_back();
      } else if (!active()) {
        continue;
      } else if (word == "define") {
        define(rest);
      } else if (word == "undef") {
        macros_.erase(first_word(rest));
      } else if (word == "include") {
        if (rest.size() < 2) return false;
        const char close = rest[0] == '<' ? '>' : rest[0];
        if (close != '"' && close != '\'' && close != '>') return false;
        const size_t end = rest.find(close, 1);
        if (end == std::string::npos) return false;
        auto path = resolve(rest.substr(1, end - 1));
        if (!path || !process(*path, depth + 1)) return false;
      } else if (word == "error") {
        return false;
      }
    }
    return conds.empty();
  }

  static std::string first_word(const std::string& text) {
    size_t end = 0;
    while (end < text.size() && ident_char(text[end])) ++end;
    return text.substr(0, end);
  }

  void define(const std::string& rest) {
    const std::string name = first_word(rest);
    if (name.empty() || !ident_start(name[0])) return;
    Macro m;
    m.function_like = rest.size() > name.size() && rest[name.size()] == '(';
    m.value = trim_blanks(rest.substr(name.size()));
    macros_[name] = m;
  }

  // #if and #elif: defined(X), numbers, names (their expansion as a number,
  // else 0), ! && || == != < > <= >= and parentheses. A condition that
  // cannot be read counts as false.
  bool condition(const std::string& text) {
    Expr e{*this, text, 0, true};
    const long long v = e.logical_or();
    e.skip();
    return e.ok && e.pos == text.size() && v != 0;
  }

  struct Expr {
    Follower& f;
    const std::string& s;
    size_t pos;
    bool ok;
    int depth = 0;

    void skip() {
      while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
    }
    bool eat(const char* op) {
      skip();
      const size_t n = std::char_traits<char>::length(op);
      if (s.compare(pos, n, op) != 0) return false;
      // "<" must not take the start of "<=", nor "!" that of "!=".
      if (n == 1 && pos + 1 < s.size() && s[pos + 1] == '=' && (op[0] == '<' || op[0] == '>' || op[0] == '!'))
        return false;
      pos += n;
      return true;
    }
    long long logical_or() {
      long long v = logical_and();
      while (ok && (eat("||") || eat(".OR.") || eat(".or."))) v = (logical_and() != 0) || v;
      return v;
    }
    long long logical_and() {
      long long v = comparison();
      while (ok && (eat("&&") || eat(".AND.") || eat(".and."))) v = (comparison() != 0) && v;
      return v;
    }
    long long comparison() {
      long long v = unary();
      for (;;) {
        if (eat("==")) v = v == unary();
        else if (eat("!=")) v = v != unary();
        else if (eat("<=")) v = v <= unary();
        else if (eat(">=")) v = v >= unary();
        else if (eat("<")) v = v < unary();
        else if (eat(">")) v = v > unary();
        else return v;
      }
    }
    long long unary() {
      if (++depth > 64) {
        ok = false;
        return 0;
      }
      long long v = 0;
      if (eat("!") || eat(".NOT.") || eat(".not.")) {
        v = !unary();
      } else if (eat("(")) {
        v = logical_or();
        if (!eat(")")) ok = false;
      } else {
        v = primary();
      }
      --depth;
      return v;
    }
    long long primary() {
      skip();
      if (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
        long long v = 0;
        while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])))
          v = v * 10 % 1000000000000LL + (s[pos++] - '0');
        return v;
      }
      if (pos < s.size() && ident_start(s[pos])) {
        const std::string word = first_word(s.substr(pos));
        pos += word.size();
        if (word == "defined") {
          const bool paren = eat("(");
          skip();
          const std::string name = first_word(s.substr(pos));
          pos += name.size();
          if (name.empty() || (paren && !eat(")"))) ok = false;
          return f.macros_.count(name) > 0;
        }
        auto text = f.expand_name(word);
        if (!text) return 0;
        const std::string t = trim_blanks(*text);
        long long v = 0;
        for (char c : t) {
          if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
          v = v * 10 % 1000000000000LL + (c - '0');
        }
        return v;
      }
      ok = false;
      return 0;
    }
  };

  DiscoveryMachine& machine_;
  std::wstring folder_;
  std::map<std::string, Macro> macros_;
  std::vector<std::wstring> stack_;
  std::size_t total_ = 0;
  int files_ = 0;
};

}  // namespace

std::wstring HMG_GETCOMPILEVERSIONRAW(DiscoveryMachine& machine, const std::wstring& folder) {
  const std::wstring include = folder + L"\\INCLUDE";
  Follower follower(machine, include);
  if (!follower.run(include + L"\\HMG.CH")) return std::wstring();
  auto expansion = follower.expand_name(kVersionName);
  if (!expansion) return std::wstring();
  std::string t;
  for (char c : *expansion)
    if (c != '"' && c != '\'') t += c;
  t = trim_blanks(t);
  bool number = !t.empty();
  for (char c : t) number = number && std::isdigit(static_cast<unsigned char>(c));
  if (number) {
    std::string v = "HMG ";
    for (size_t k = 0; k < 3 && k < t.size(); ++k) {
      if (k) v += '.';
      v += t[k];
    }
    t = v;
  }
  return kit::widen(t);
}

}  // namespace ostrivel
