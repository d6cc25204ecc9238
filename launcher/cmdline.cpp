#include "launcher/cmdline.h"

namespace ostrivel {

namespace {
bool is_separator(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }
}  // namespace

std::vector<std::wstring> command_line_arguments(const std::wstring& command_line) {
  std::vector<std::wstring> items;
  std::wstring item;
  bool in_item = false;  // a pair of quotes alone still makes an (empty) item
  bool quoted = false;
  for (wchar_t c : command_line) {
    if (c == L'"') {
      quoted = !quoted;
      in_item = true;
    } else if (!quoted && is_separator(c)) {
      if (in_item) items.push_back(std::move(item));
      item.clear();
      in_item = false;
    } else {
      item.push_back(c);
      in_item = true;
    }
  }
  // An unbalanced quote runs to the end of the line.
  if (in_item) items.push_back(std::move(item));
  if (!items.empty()) items.erase(items.begin());
  return items;
}

std::vector<std::wstring> SCANPARAM(const std::vector<std::wstring>& arguments) {
  std::wstring project;
  for (size_t k = 0; k < arguments.size(); ++k) {
    const std::wstring& argument = arguments[k];
    if (!argument.empty() && argument[0] == L'/') continue;
    // The blank goes by position on the command line, not by what was joined.
    if (k > 0) project += L' ';
    project += argument;
  }
  return {project};
}

bool is_elevated_copy(const std::vector<std::wstring>& arguments) {
  return !arguments.empty() && arguments[0] == L"/ADMIN";
}

}  // namespace ostrivel
