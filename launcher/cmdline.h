// The command line, split as the system splits it, and the project text
// built from it. Portable.
#pragma once

#include <string>
#include <vector>

namespace ostrivel {

// Splits at blanks, tabs, CR and LF outside double quotes; the quotes are
// dropped and a backslash is plain. The first item (the executable's own
// path, which may be quoted and hold blanks) is not among the result.
std::vector<std::wstring> command_line_arguments(const std::wstring& command_line);

// Joins every argument that does not begin with "/" into the project text,
// each one after the first of the command line with one blank before it.
// A list of exactly one text.
std::vector<std::wstring> SCANPARAM(const std::vector<std::wstring>& arguments);

// The first argument is exactly "/ADMIN": this run is the elevated copy.
bool is_elevated_copy(const std::vector<std::wstring>& arguments);

}  // namespace ostrivel
