#include "launcher/cmdline.h"

namespace ostrivel {

std::vector<std::wstring> command_line_arguments(const std::wstring&) { return {}; }

}  // namespace ostrivel
