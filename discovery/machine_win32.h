// The installation table's questions, answered by Windows.
#pragma once

#include "discovery/installation.h"

namespace ostrivel {

// Registry reads go to HKEY_LOCAL_MACHINE in the 32-bit view (a 64-bit
// build asks for it with KEY_WOW64_32KEY).
DiscoveryMachine& windows_machine();

// A registry value's data as the table builder takes it: texts up to their
// first NUL (a list of texts: its first), unexpanded; numbers count as
// missing; any other type gives its bytes up to the first NUL byte as text.
std::optional<std::wstring> registry_value_text(unsigned long type, const std::string& data);

}  // namespace ostrivel
