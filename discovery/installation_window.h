// The installation window, its filter and the drive window: the inside of
// one GETHMGVERSIONS call on its window path.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "discovery/installation.h"

namespace ostrivel {

// The run-time values of one installation call.
struct InstallationCall {
  std::vector<std::wstring> ADRIVES;       // the drives present ("C:" form)
  std::vector<std::wstring> ASELECTEDDRV;  // the drives whose roots are scanned
  InstallationTable AVERSIONS;             // the installation table
  int NMODE = 1;                           // filter: 1 all, 2 registered, 3 unregistered
  const std::array<std::wstring, 3> AMODES{{L"All Instls.", L"Registered", L"UnRegistered"}};
  // What the call returns: the column asked for, and the pick.
  int column = 2;
  std::wstring result;
};
// The values of the call whose installation window is open; null when none is.
InstallationCall* current_call();

inline constexpr const wchar_t* kInstallationTitle = L"VezovadedEd - HMG installed versions";

// Advances the filter by step (cycling 1, 2, 3) and refills Grid_1 of HMG_Ver.
void REFRESHGRID(int step);
// One row of a grid (row from 1; 0 gives empty texts); nullopt when the
// control is not a grid.
std::optional<std::vector<std::wstring>> GETTUPLA(const std::wstring& control, const std::wstring& window, int row);
std::optional<std::wstring> GETTUPLA(const std::wstring& control, const std::wstring& window, int row, int column);
// Sets the title of the window whose event runs, centred by XPADC.
void MOVETITLE(const std::wstring& title);
// The text centred with the fill to span about the given pixels, measured in
// the default font of a fresh device context of the active window, as it
// measures at 96 dots per inch (pixels are 96-DPI pixels too).
std::wstring XPADC(const std::wstring& text, double pixels, const std::wstring& fill = L" ");

// The drive window.
int GETLOGICALDRIVES();
void WHICHDRIVE();
int SCAN_SELECTED();

}  // namespace ostrivel
