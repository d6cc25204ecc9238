// The version of an HMG copy from its INCLUDE\HMG.CH: a small follower of
// #include and #define (with the conditionals around them), enough to expand
// _HMG_VERSION_NUMBER_ as the kit's preprocessor would. An include that is not
// in the INCLUDE folder (a Harbour header, say) is skipped unread. Each pass
// is linear in what it reads, a name is expanded once per set of definitions,
// and everything is bounded (file size, total bytes, include depth and count,
// macro depth and length, and the work of the whole read), so broken or
// hostile headers give the empty text, never a hang.
#include <algorithm>
#include <cctype>
#include <map>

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
// The work of one read, in units: a byte read, a character of a value
// scanned or of an expansion built; a name looked up in a value, or an
// operand of a condition, costs kLookupCost. All the bytes allowed spend half
// of it, and a header that keeps expanding long names anew (each #define
// forgets the expansions) ends within a fraction of a second.
constexpr std::size_t kWorkLimit = 16 << 20;
constexpr std::size_t kLookupCost = 16;
constexpr const char* kVersionName = "_HMG_VERSION_NUMBER_";

bool ident_start(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool ident_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string trim_blanks(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && blank(s[a])) ++a;
  while (b > a && blank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

size_t word_end(const std::string& s, size_t from) {
  while (from < s.size() && ident_char(s[from])) ++from;
  return from;
}

std::string lower_ascii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Macro {
  bool function_like = false;
  std::string value;
};

struct Expansion {
  bool ok = false;
  std::string text;
  int levels = 0;        // 1 when its value names no macro
  long long number = 0;  // the text read as a number; 0 when it is none
};

// The directives of a file, one logical line at a time: without comments,
// trimmed, and one ending in ";" joined with the line after it. Lines that
// are no directive are dropped; the buffers are reused.
class Directives {
 public:
  explicit Directives(const std::string& bytes) : bytes_(bytes) {}

  bool next(std::string& out) {
    while (at_ <= bytes_.size())
      if (scan() && end_line(out)) return true;
    if (pending_.empty()) return false;
    out.swap(pending_);
    pending_.clear();
    return true;
  }

 private:
  // One step; true when it ends a physical line.
  bool scan() {
    const size_t n = bytes_.size(), i = at_;
    const char c = i < n ? bytes_[i] : '\n';
    at_ = i + 1;
    if (in_block_) {
      if (c == '*' && i + 1 < n && bytes_[i + 1] == '/') {
        in_block_ = false;
        at_ = i + 2;
      }
      return c == '\n';
    }
    if (c == '"' || c == '\'') {
      size_t end = bytes_.find_first_of(c == '"' ? "\"\n" : "'\n", i + 1);
      if (end == std::string::npos) end = n;
      if (end < n && bytes_[end] == c) ++end;
      append(i, end - i);
      at_ = end;
      return false;
    }
    if (c == '/' && i + 1 < n && bytes_[i + 1] == '*') {
      in_block_ = true;
      at_ = i + 2;
      return false;
    }
    // "&&" opens a comment except in a directive, where it is the operator.
    if ((c == '/' && i + 1 < n && bytes_[i + 1] == '/') ||
        (c == '&' && i + 1 < n && bytes_[i + 1] == '&' && lead_ != '#')) {
      const size_t end = bytes_.find('\n', i);
      at_ = end == std::string::npos ? n : end;
      return false;
    }
    if (c == '\n') return true;
    append(i, 1);
    return false;
  }

  void append(size_t from, size_t n) {
    for (size_t k = from; lead_ == 0 && k < from + n; ++k)
      if (!blank(bytes_[k])) lead_ = bytes_[k];
    line_.append(bytes_, from, n);
  }

  // The line goes on the pending directive, or that one is complete (into
  // out, true) and the line pends if it is a directive.
  bool end_line(std::string& out) {
    size_t a = 0, b = line_.size();
    while (a < b && blank(line_[a])) ++a;
    while (b > a && blank(line_[b - 1])) --b;
    bool done = false;
    if (!pending_.empty() && pending_.back() == ';') {
      pending_.back() = ' ';
      pending_.append(line_, a, b - a);
    } else {
      if (!pending_.empty()) {
        out.swap(pending_);
        done = true;
      }
      pending_.clear();
      if (a < b && line_[a] == '#') pending_.append(line_, a, b - a);
    }
    line_.clear();
    lead_ = 0;
    return done;
  }

  const std::string& bytes_;
  size_t at_ = 0;
  bool in_block_ = false;
  std::string line_;
  char lead_ = 0;  // the line's first character other than a blank
  std::string pending_;
};

class Follower {
 public:
  Follower(DiscoveryMachine& machine, std::wstring include_folder)
      : machine_(machine), folder_(std::move(include_folder)) {}

  bool run(const std::wstring& file) { return process(file, 0) && !spent_; }

  // The expansion of a name; nullptr when it is not defined or the expansion
  // runs away.
  const Expansion* expand_name(const std::string& name) {
    auto it = macros_.find(name);
    if (it == macros_.end() || it->second.function_like) return nullptr;
    const Expansion* e = expansion(name, it->second.value);
    // Too deep from the top is too deep from anywhere.
    if (!e) e = &(expansions_[name] = Expansion{});
    return e->ok && !spent_ ? e : nullptr;
  }

 private:
  // The expansion of a defined object-like name, kept until the definitions
  // change. A failure is kept too: running into itself or past the length
  // limit fails wherever the name is asked from. Too deep from here is not
  // (nullptr): from higher up it may fit.
  const Expansion* expansion(const std::string& name, const std::string& value) {
    static const Expansion failed;
    auto known = expansions_.find(name);
    if (known != expansions_.end()) return &known->second;
    if (std::find(open_.begin(), open_.end(), name) != open_.end()) return &failed;  // refers to itself
    if (open_.size() >= static_cast<size_t>(kMacroDepth)) return nullptr;
    open_.push_back(name);
    Expansion e;
    e.ok = true;
    e.levels = 1;
    bool deep = false;
    for (size_t i = 0; e.ok && i < value.size();) {
      const size_t before = e.text.size();
      size_t end = i + 1;
      const char c = value[i];
      if (c == '"' || c == '\'') {  // strings are not expanded
        end = value.find(c, i + 1);
        end = end == std::string::npos ? value.size() : end + 1;
        e.text.append(value, i, end - i);
      } else if (ident_start(c)) {
        end = word_end(value, i);
        const std::string word = value.substr(i, end - i);
        spend(kLookupCost);
        auto it = macros_.find(word);
        if (it != macros_.end() && !it->second.function_like) {
          const Expansion* inner = expansion(word, it->second.value);
          if (!inner) {
            deep = true;
            break;
          }
          e.ok = inner->ok;
          e.text += inner->text;
          e.levels = std::max(e.levels, inner->levels + 1);
        } else {
          e.text += word;
        }
      } else {
        e.text += c;
      }
      if (!spend(end - i + e.text.size() - before) || e.text.size() > kExpansionLimit || e.levels > kMacroDepth)
        e.ok = false;
      i = end;
    }
    open_.pop_back();
    if (deep) return nullptr;
    if (e.ok) e.number = number_of(trim_blanks(e.text));
    return &(expansions_[name] = std::move(e));
  }

  static long long number_of(const std::string& digits) {
    long long v = 0;
    for (char c : digits) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
      v = v * 10 % 1000000000000LL + (c - '0');
    }
    return v;
  }

  bool spend(size_t units) {
    work_ += units;
    if (work_ > kWorkLimit) spent_ = true;
    return !spent_;
  }

  // The include's path in the folder; nullopt when it would lead out of it.
  std::optional<std::wstring> resolve(const std::string& name) {
    if (name.find(':') != std::string::npos || name[0] == '\\' || name[0] == '/') return std::nullopt;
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
    // An include that is not there adds nothing; one there but too long or
    // unreadable might have, so the read fails.
    if (!bytes) return depth > 0 && machine_.missing(file);
    total_ += bytes->size();
    if (total_ > kTotalLimit || !spend(bytes->size())) return false;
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
    Directives directives(*bytes);
    std::string line;
    while (directives.next(line)) {
      if (spent_) return false;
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
        if (macros_.erase(first_word(rest))) expansions_.clear();
      } else if (word == "include") {
        if (rest.size() < 2) return false;
        const char close = rest[0] == '<' ? '>' : rest[0];
        if (close != '"' && close != '\'' && close != '>') return false;
        const size_t end = rest.find(close, 1);
        if (end == std::string::npos || end == 1) return false;
        // Outside the folder it is not read: like a missing one, what it
        // holds is unknown (a Harbour header reached through "..", say).
        auto path = resolve(rest.substr(1, end - 1));
        if (path && !process(*path, depth + 1)) return false;
      } else if (word == "error") {
        return false;
      }
    }
    return conds.empty();
  }

  static std::string first_word(const std::string& text) { return text.substr(0, word_end(text, 0)); }

  void define(const std::string& rest) {
    const std::string name = first_word(rest);
    if (name.empty() || !ident_start(name[0])) return;
    Macro m;
    m.function_like = rest.size() > name.size() && rest[name.size()] == '(';
    m.value = trim_blanks(rest.substr(name.size()));
    macros_[name] = std::move(m);
    expansions_.clear();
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
        if (eat("=="))
          v = v == unary();
        else if (eat("!="))
          v = v != unary();
        else if (eat("<="))
          v = v <= unary();
        else if (eat(">="))
          v = v >= unary();
        else if (eat("<"))
          v = v < unary();
        else if (eat(">"))
          v = v > unary();
        else
          return v;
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
    std::string next_word() {
      const size_t start = pos;
      pos = word_end(s, pos);
      return s.substr(start, pos - start);
    }
    long long primary() {
      if (!f.spend(kLookupCost)) ok = false;
      skip();
      if (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
        long long v = 0;
        while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])))
          v = v * 10 % 1000000000000LL + (s[pos++] - '0');
        return v;
      }
      if (pos < s.size() && ident_start(s[pos])) {
        const std::string word = next_word();
        if (word == "defined") {
          const bool paren = eat("(");
          skip();
          const std::string name = next_word();
          if (name.empty() || (paren && !eat(")"))) ok = false;
          return f.macros_.count(name) > 0;
        }
        const Expansion* e = f.expand_name(word);
        return e ? e->number : 0;
      }
      ok = false;
      return 0;
    }
  };

  DiscoveryMachine& machine_;
  std::wstring folder_;
  std::map<std::string, Macro> macros_;
  std::map<std::string, Expansion> expansions_;  // under the current definitions
  std::vector<std::string> open_;                // the names being expanded
  std::vector<std::wstring> stack_;
  std::size_t total_ = 0;
  std::size_t work_ = 0;
  bool spent_ = false;
  int files_ = 0;
};

}  // namespace

std::wstring HMG_GETCOMPILEVERSIONRAW(DiscoveryMachine& machine, const std::wstring& folder) {
  const std::wstring include = folder + L"\\INCLUDE";
  Follower follower(machine, include);
  if (!follower.run(include + L"\\HMG.CH")) return std::wstring();
  const Expansion* expansion = follower.expand_name(kVersionName);
  if (!expansion) return std::wstring();
  std::string t;
  for (char c : expansion->text)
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
