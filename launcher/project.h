// The project flow: open an existing project, or create a missing one, and
// start the IDE on it.
#pragma once

#include <string>
#include <vector>

namespace ostrivel {

// Runs the flow for the project text of the command line; returns when the
// flow has ended (the process then ends with exit code 0).
void PROJECT_FLOW(const std::wstring& project_text);

// How this run stands to a handover: the project flow hands its main
// program file to the program for .prg files with a mark in the
// environment, and a run started by that program, directly or through a
// batch file or any other launcher, finds it there.
enum class Handover {
  none,          // no fresh mark: a start like any other
  its_own_file,  // started soon after on the file handed over: .prg files
                 // open with this program, and the run ends at once
  in_the_chain,  // started soon after on something else that a launcher
                 // made of it: the IDE starts, but nothing is handed on
};
struct HandoverAtStart {
  Handover handover = Handover::none;
  // The file that any mark hands over, whatever its age: the program it
  // went to holds it already, so no start hands it over again.
  std::wstring handed_file;
};
// Reads the mark and clears it, so that nothing this run starts sees it.
HandoverAtStart take_handover(const std::wstring& project_text);

// The program files of a folder that hold a main function, in listing order;
// a file is named once for each of the four main-function texts it holds.
std::vector<std::wstring> SEARCHMAINPRG(const std::wstring& folder);

// The creation of a missing project (CHBPPATH and CHBPFILE set): offers the
// options, writes the files of the one chosen and sets CFILEMAIN. False when
// the flow must end: cancelled, or a file could not be written (reported).
bool create_missing_project();

}  // namespace ostrivel
