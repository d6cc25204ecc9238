// Placeholders until the setup subsystem is built; removed when it arrives.
#include "kit/error_report.h"
#include "setup/setup.h"

namespace ostrivel {

bool CHECKINPATH() {
  return false;
}

void SETUP() {
  kit::report_error(L"The setup window is not built yet", L"SETUP");
}

}  // namespace ostrivel
