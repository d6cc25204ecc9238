// The run-time values of the entry and the seven settings: process-wide,
// created once at start-up (MAIN) and read by every subsystem below it.
// Only the operations that the comments name change them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ostrivel {

// --- Run-time values of the entry -----------------------------------------
extern std::wstring CCURPROGRAM;  // full path of the running executable
extern std::wstring CAPP;         // executable that opened .hbp files at start ("" when none)
extern bool LDELTEMP;             // helper scripts are deleted after use (always true)
extern bool LUTF;                 // the system's text is UTF-8 (always true)
extern std::wstring CINIFILE;     // executable's folder + "\Ostrivel.ini"
extern bool LISINI;               // a plain CINIFILE existed at start; never updated
extern bool LISADMIN;             // the process has administrator rights
extern bool LELEVATED;            // this run is the elevated copy ("/ADMIN")
extern std::vector<bool> AINITIAL;  // {LHBP, LINPATH} when the setup window opened
extern std::vector<bool> AACTUAL;   // the same, as the check boxes change
// Project flow only; no value before it.
extern std::optional<std::wstring> CHBPPATH;
extern std::optional<std::wstring> CHBPFILE;
extern std::optional<std::wstring> CFILEMAIN;

// How a start stands in a handover chain: the project flow hands its main
// program file to the program for .prg files with a mark in the
// environment, and a start made by that program, directly or through a
// batch file or any other launcher, finds it there.
enum class ChainRole {
  none,          // no fresh mark: a start like any other
  its_own_file,  // started soon after on the file handed over: .prg files
                 // open with this program, and the run ends at once
  in_the_chain,  // started soon after on something else that a launcher
                 // made of it: the IDE starts, but nothing is handed on
};
// What a start took from the mark.
struct MarkAtStart {
  ChainRole role = ChainRole::none;
  // The file that any mark hands over, whatever its age: the program it
  // went to holds it already, so no start hands it over again.
  std::wstring handed_file;
};

// Values the entry keeps for its own roads.
struct EntryValues {
  std::wstring project_text;
  std::wstring executable_path;
  std::wstring prg_program;         // GETAPPBYEXT(".PRG")
  std::wstring template_path;       // executable's folder + "\Template.prg"
  std::string main_initial_text;    // UTF-8 BOM when LUTF
  std::string form_initial_text;    // UTF-8 BOM when LUTF
  MarkAtStart mark_at_start;        // what this start took from a handover mark
};
extern EntryValues ENTRY;

// --- Settings (keys of Ostrivel.ini in brackets) ----------------------------
// Numbers keep whatever the file gives them, fractions included, so they are
// doubles; such a value matches none of the listed choices.
extern double NOPTIDE;                    // [IDE_Option] 1 window, 2 highest, 3 CNEWIDE
extern std::optional<std::wstring> CNEWIDE;  // [IDE_HMG_Version]; nullopt after a stored "NIL"
extern double NOPTMODE;                   // [Compile_Mode] 1 prefers IDE_ANSI
extern double NOPTPRG;                    // [Prg_Style] 1 form file, else template
extern bool LFMG;                         // [Create_Fmg]
extern bool LHBP;                         // [Set_for_HBP], recomputed at start
extern bool LINPATH;                      // [Set_In_Path], recomputed at start

// The start values of the seven settings (used when there is no INI file).
void reset_settings_to_defaults();

}  // namespace ostrivel
