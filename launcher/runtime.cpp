/*
 * Defines the process-wide values declared in runtime.h. The seven settings get their start values
 * twice, here at static initialization and again in reset_settings_to_defaults, so the two lists
 * must stay equal.
 */
#include "launcher/runtime.h"

namespace ostrivel {

std::wstring CCURPROGRAM;
std::wstring CAPP;
bool LDELTEMP = true;
bool LUTF = true;
std::wstring CINIFILE;
bool LISINI = false;
bool LISADMIN = false;
bool LELEVATED = false;
std::vector<bool> AINITIAL;
std::vector<bool> AACTUAL;
std::optional<std::wstring> CHBPPATH;
std::optional<std::wstring> CHBPFILE;
std::optional<std::wstring> CFILEMAIN;
EntryValues ENTRY;

double NOPTIDE = 2;
std::optional<std::wstring> CNEWIDE = std::wstring();
double NOPTMODE = 2;
double NOPTPRG = 1;
bool LFMG = true;
bool LHBP = false;
bool LINPATH = false;

void reset_settings_to_defaults() {
  NOPTIDE = 2;
  CNEWIDE = std::wstring();
  NOPTMODE = 2;
  NOPTPRG = 1;
  LFMG = true;
  LHBP = false;
  LINPATH = false;
}

}  // namespace ostrivel
