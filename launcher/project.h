// The project flow: open an existing project, or create a missing one, and
// start the IDE on it.
#pragma once

#include <string>

namespace ostrivel {

// Runs the flow for the project text of the command line; returns when the
// flow has ended (the process then ends with exit code 0).
void PROJECT_FLOW(const std::wstring& project_text);

}  // namespace ostrivel
