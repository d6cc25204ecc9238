// The command line, split as the system splits it. Portable.
#pragma once

#include <string>
#include <vector>

namespace ostrivel {

// Splits at blanks, tabs, CR and LF outside double quotes; the quotes are
// dropped and a backslash is plain. The first item (the executable's own
// path) is not among the result.
std::vector<std::wstring> command_line_arguments(const std::wstring& command_line);

}  // namespace ostrivel
