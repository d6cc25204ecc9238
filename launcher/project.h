// The project flow: open an existing project, or create a missing one, and
// start the IDE on it.
#pragma once

#include <string>
#include <vector>

#include "launcher/runtime.h"

namespace ostrivel {

// Runs the flow for the project text of the command line; returns when the
// flow has ended (the process then ends with exit code 0).
void PROJECT_FLOW(const std::wstring& project_text);

// Reads the handover mark and clears it, so that nothing this run starts
// sees it; MAIN keeps what it gives in ENTRY.mark_at_start.
MarkAtStart take_handover(const std::wstring& project_text);

// The program files of a folder that hold a main function, in listing order;
// a file is named once for each of the four main-function texts it holds.
std::vector<std::wstring> SEARCHMAINPRG(const std::wstring& folder);

// The creation of a missing project (CHBPPATH and CHBPFILE set): offers the
// options, writes the files of the one chosen and sets CFILEMAIN. False when
// the flow must end: cancelled, or a file could not be written (reported).
bool create_missing_project();

}  // namespace ostrivel
