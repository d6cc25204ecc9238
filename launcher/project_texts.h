// The texts of the project flow: the project text taken apart, the project
// file read, the option box's choices, the generated files and the messages.
// Portable: no <windows.h>.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrivel {

// The project text as folder and file name. The folder is empty when the
// text names none (the caller then takes the current folder).
struct ProjectPlace {
  std::wstring folder;
  std::wstring file;
};
ProjectPlace split_project_text(const std::wstring& project_text);

// The project file's name holds no project name: it is empty, or the
// extension alone (".hbp", also with blanks or dots that Windows drops).
bool names_no_project(const std::wstring& project_file);

// The main program file's name from the project file's bytes: the text ends
// at its first NUL, leading blank lines and blanks skipped, CRs dropped, the
// text up to the first LF. A name in double quotes is the text between
// them; any other double quote ends the text.
std::wstring main_name_from_project_file(const std::string& bytes);

// How many of the four main-function texts the upper-cased program text
// holds; the file is offered once for each.
int main_function_hits(const std::wstring& upper_text);

// The option box's texts for a missing project.
std::wstring choice_existing(const std::wstring& project_name, const std::wstring& file);
std::wstring choice_new_main(const std::wstring& project_name);
std::wstring choice_new_named(const std::wstring& project_name);
std::wstring creation_title(const std::wstring& project_file);
std::wstring creation_caption(const std::wstring& project_folder);
// The main program file a choice stands for: the text behind its last "-> ".
std::wstring main_file_of_choice(const std::wstring& choice);

// Project name (the project file without extension) and form name (the main
// program file without folder and extension).
std::wstring project_name_of(const std::wstring& project_file);
std::wstring form_name_of(const std::wstring& main_file);

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// The generated files, as bytes. The initial text is the byte-order mark or
// nothing; names are inserted as UTF-8.
std::string form_designer_main_text(const std::string& initial, const std::wstring& form_name);
std::string form_file_text(const std::string& initial, const LocalTime& now);
std::string template_main_text(const std::string& template_bytes, const std::wstring& project_name,
                               const std::wstring& form_name);
std::string project_file_text(const std::wstring& main_file);

// The IDE in an HMG folder: the preferred executable, or the other one when
// only that exists. mode 1 prefers IDE_ANSI.
std::wstring choose_ide(const std::wstring& hmg_folder, double mode,
                        const std::function<bool(const std::wstring&)>& file_exists);

// Stop boxes of the flow.
extern const wchar_t* const kNoFolderTitle;
extern const wchar_t* const kNoIdeTitle;
extern const wchar_t* const kNotWrittenTitle;
extern const wchar_t* const kNoNameTitle;
// Reasons for a not-written file: its path is taken.
extern const wchar_t* const kFolderInTheWay;
extern const wchar_t* const kHiddenFileInTheWay;
std::wstring no_folder_message(const std::wstring& executable_path);
std::wstring no_ide_message(const std::wstring& ide);
// "The file ... could not be written." with the reason below it (none when
// empty); the project flow adds that the IDE is not started.
std::wstring file_not_written_message(const std::wstring& path, const std::wstring& reason);
std::wstring not_written_message(const std::wstring& path, const std::wstring& reason);
std::wstring no_name_message(const std::wstring& project_text);

// The parameter of a shell start: the folder and name, quoted so that the
// program receives exactly that path (kit::quoted_argument).
std::wstring quoted_path(const std::wstring& folder, const std::wstring& name);
// The main program file in the project folder, or, when its name has a
// drive or a UNC start, that name as it stands; quoted (kit::quoted_argument)
// it is the parameter for the program for .prg files.
std::wstring main_file_path(const std::wstring& folder, const std::wstring& main_file);

// The mark by which the project flow hands its main program file to the
// program for .prg files: the moment of the handover (milliseconds since
// the machine started) and the file's full path.
inline constexpr unsigned kHandoverWindowMs = 5000;
std::wstring handover_mark(unsigned long long now_ms, const std::wstring& path);
// One reading of a mark: the file handed over, and whether the mark was
// made at most kHandoverWindowMs before now (a launcher acts on a handover
// at once, a person only later; a mark from the future is not fresh).
// Nothing for a text that is no mark.
struct HandoverMark {
  std::wstring file;
  bool fresh = false;
};
std::optional<HandoverMark> read_handover(const std::wstring& mark, unsigned long long now_ms);

}  // namespace ostrivel
