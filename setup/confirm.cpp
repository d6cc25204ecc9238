// What a change of the setup's check boxes does at once, and Confirm.
#include "kit/dialogs.h"
#include "kit/gui.h"
#include "kit/text.h"
#include "launcher/launcher.h"
#include "launcher/runtime.h"
#include "setup/setup.h"
#include "setup/texts.h"

namespace ostrivel {

// Vector comparison checks the sizes as well, so an AINITIAL that was never filled counts as
// changed. A box switched back to its start value counts as unchanged.
bool ITCHANGED() { return AACTUAL != AINITIAL; }

void REQUIREELEVATE(bool value, int which) {
  HWND setup = kit::find_window(L"SetUp");
  HWND confirm = kit::find_control(setup, L"Button_1");
  (which == 1 ? LHBP : LINPATH) = value;
  const bool other_program = !kit::is_blank(CAPP) && kit::upper(CAPP) != kit::upper(CCURPROGRAM);
  kit::set_tooltip(kit::find_control(setup, L"Check_1"),
                   other_program ? std::wstring(texts::kOtherProgramTip) + CAPP : std::wstring());
  kit::set_tooltip(kit::find_control(setup, L"Check_2"), ISVALIDINPATH() ? texts::kInPathTip : L"");
  if (AACTUAL.size() < 2) AACTUAL.resize(2);
  AACTUAL[static_cast<size_t>(which == 1 ? 0 : 1)] = value;
  // Without an INI file, Confirm stays disabled until the .hbp box is on. With one, only its
  // shield shows whether any box differs from its start value.
  if (!LISINI) {
    if (!AACTUAL[0]) {
      kit::info_box(texts::kFirstRun);
      kit::set_shield(confirm, false);
      EnableWindow(confirm, FALSE);
    } else {
      kit::set_shield(confirm, true);
      EnableWindow(confirm, TRUE);
    }
  } else {
    kit::set_shield(confirm, ITCHANGED());
  }
}

void CONFIRM() {
  if (NOPTIDE == 3 && (!CNEWIDE || kit::is_blank(*CNEWIDE))) {
    kit::stop_box(texts::kNoFolder, texts::kNoFolderTitle);
    return;
  }
  bool success = true;
  if (ITCHANGED()) {
    // A failed association step does not skip the batch-file step. at() throws when AINITIAL holds
    // fewer than two values.
    if (AINITIAL.at(0) != LHBP && !SETREGVALUEASADMIN()) success = false;
    // The batch file's step runs whatever the association's gave.
    if (AINITIAL.at(1) != LINPATH && !(LINPATH ? CREATEASADMIN() : DELETEASADMIN())) success = false;
  }
  // The settings are written even when a step failed; the window then stays open.
  SET_INI_VALUES();
  if (success)
    kit::release(kit::find_window(L"SetUp"));
  else
    kit::stop_box(texts::kFailed, texts::kFailedTitle);
}

}  // namespace ostrivel
