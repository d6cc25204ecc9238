// What the launcher needs of the setup subsystem.
#pragma once

namespace ostrivel {

// True when the batch file in the system folder names this executable.
bool CHECKINPATH();
// The setup window; the process ends when it is released.
void SETUP();

}  // namespace ostrivel
