// The setup subsystem: the batch file and the elevated helper scripts, the
// setup window with its changes and Confirm, the preferences and the
// template. MAIN calls CHECKINPATH at start and SETUP without a project.
#pragma once

#include <optional>
#include <string>

#include "kit/win.h"

namespace ostrivel {

// --- Batch file and association scripts ---------------------------------------
// True when the batch file in the system folder names this executable.
bool CHECKINPATH();
// True when the batch file starts a program that exists, whichever it is.
bool ISVALIDINPATH();
// Each writes its script beside the executable, runs it elevated with the
// system's CScript.exe and waits; true on exit code 0. The script is
// deleted whatever the verdict.
bool CREATEASADMIN();       // CreateAsAdmin.vbs: writes the batch file
bool DELETEASADMIN();       // DeleteAsAdmin.vbs: deletes it
bool SETREGVALUEASADMIN();  // Harbour_Project.vbs: the .hbp association by LHBP

// --- Setup window -------------------------------------------------------------
// The setup window SetUp; releasing it ends the process (in the program it
// does not return).
void SETUP();
void SPECIFIC(int option);
void SEARCHIDE();
// The path shortened with an ellipsis to fit the width in the window's font;
// empty when there is no path.
std::wstring GETCOMPACTPATHPIX(const std::optional<std::wstring>& path, int width, HWND window);

// --- Setup changes and Confirm ----------------------------------------------
void REQUIREELEVATE(bool value, int which);
bool ITCHANGED();
void CONFIRM();

// --- Preferences and template -------------------------------------------------
void PREFERENCES();
void PRG_STYLE(int style);
void PRG_TEMPLATE(bool remove);

// The cursor of the label window class, for every label of the process:
// the animated cursor MINION, or none of its own.
void set_label_cursor(HWND label, bool minion);
// The animated cursor MINION of the executable, loaded once.
HCURSOR minion_cursor();

}  // namespace ostrivel
