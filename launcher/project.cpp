#include "launcher/project.h"

#include "discovery/discovery.h"
#include "kit/dialogs.h"
#include "kit/fs.h"
#include "kit/gui.h"
#include "kit/text.h"
#include "kit/win.h"
#include "launcher/launcher.h"
#include "launcher/optionbox.h"
#include "launcher/project_texts.h"
#include "launcher/runtime.h"
#include "setup/texts.h"

namespace ostrivel {

namespace {

// The name of the environment variable that holds the handover mark.
constexpr const wchar_t* kHandoverMarkVariable = L"OSTRIVEL_HANDED_OVER";

// A plain file of exactly that name: not a folder, not hidden, not a system
// file. Names are taken literally (no wildcards).
bool plain_file(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES &&
         !(a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

// Whether a path names the file a handover mark names, by any path to it,
// also while that file is not yet written. An empty text names none (the
// handed file is empty when no mark was there).
bool is_handed_file(const std::wstring& path, const std::wstring& handed) {
  return kit::same_place(path, handed);
}

// A file of that name whatever its attributes (a folder is no file).
bool any_file(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Takes back the files a creation has made so far: a project is written
// whole or not at all.
void remove_made(const std::vector<std::wstring>& made) {
  for (const std::wstring& path : made) DeleteFileW(path.c_str());
}

// Creates a new file with these bytes and adds it to made. A file that
// already exists, hidden or not, is the user's and is never replaced. False
// (after a stop box) when the file could not be written; then nothing that
// was made stays behind, the part-written file included.
template <class MakeBytes>
bool write_new_file(const std::wstring& path, MakeBytes make_bytes, std::vector<std::wstring>& made) {
  if (any_file(path)) return true;
  if (kit::create_new_file(path, make_bytes())) {
    made.push_back(path);
    return true;
  }
  const DWORD error = GetLastError();
  if (any_file(path)) return true;  // made meanwhile by someone else: theirs
  remove_made(made);
  kit::stop_box(not_written_message(path, kit::system_message(error)), kNotWrittenTitle);
  return false;
}

// A path a new file of the project cannot take (after a stop box): a folder
// of that name, or, where no file may stay (the project file: the IDE would
// open that one, not the new project), a hidden or system file.
bool in_the_way(const std::wstring& path, bool file_may_stay) {
  const DWORD a = GetFileAttributesW(path.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  const bool folder = (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (!folder && (file_may_stay || !(a & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))) return false;
  kit::stop_box(not_written_message(path, folder ? kFolderInTheWay : kHiddenFileInTheWay), kNotWrittenTitle);
  return true;
}

LocalTime local_now() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute};
}

// COM for the thread, then the shell's default verb; the outcome is not looked at.
void shell_start(const std::wstring& program, const std::wstring& parameters) {
  kit::ComScope com(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  ShellExecuteW(GetActiveWindow(), nullptr, program.c_str(), parameters.c_str(), nullptr, SW_SHOW);
}

}  // namespace

std::vector<std::wstring> SEARCHMAINPRG(const std::wstring& folder) {
  std::vector<std::wstring> found;
  for (const kit::Entry& e : kit::list(kit::join_path(folder, L"*.prg"))) {
    if (e.folder || e.hidden || e.system) continue;
    const std::string bytes = kit::read_file_or_empty(kit::join_path(folder, e.name));
    const int hits = main_function_hits(kit::upper(kit::widen(bytes)));
    for (int k = 0; k < hits; ++k) found.push_back(e.name);
  }
  return found;
}

bool create_missing_project() {
  const std::wstring folder = *CHBPPATH;
  const std::wstring project = project_name_of(*CHBPFILE);
  const std::wstring project_path = kit::join_path(folder, *CHBPFILE);
  // No choice to offer when the project file cannot be written anyway.
  if (in_the_way(project_path, false)) return false;
  std::vector<std::wstring> choices;
  for (const std::wstring& f : SEARCHMAINPRG(folder)) choices.push_back(choice_existing(project, f));
  if (!plain_file(kit::join_path(folder, L"Main.prg"))) choices.push_back(choice_new_main(project));
  choices.push_back(choice_new_named(project));

  // The box's stock captions are the English "Ok" and "Cancel".
  const int k = OPTIONBOX(creation_title(*CHBPFILE), creation_caption(folder), choices,
                          static_cast<int>(choices.size()), L"HBPX");
  if (k < 1 || k > static_cast<int>(choices.size())) return false;
  const std::wstring main_file = main_file_of_choice(choices[k - 1]);
  if (kit::is_blank(main_file)) return false;
  CFILEMAIN = main_file;

  const std::wstring form = form_name_of(main_file);
  const std::wstring form_path = kit::join_path(folder, form + L".Fmg");
  const std::wstring main_path = kit::join_path(folder, main_file);
  const bool with_form = NOPTPRG == 1 && LFMG;
  // Every path first, so that no part of the project is written in vain.
  if ((with_form && in_the_way(form_path, true)) || in_the_way(main_path, true) || in_the_way(project_path, false))
    return false;

  std::string main_text = form_designer_main_text(ENTRY.main_initial_text, form);
  if (NOPTPRG != 1 && plain_file(ENTRY.template_path)) {
    // A template that is there but cannot be read (another program holds
    // it) would give an empty main program: nothing is written then.
    const std::optional<std::string> template_bytes = kit::read_file(ENTRY.template_path);
    if (!template_bytes) {
      kit::stop_box(texts::kUnreadableTemplate + ENTRY.template_path, kNotWrittenTitle);
      return false;
    }
    main_text = template_main_text(*template_bytes, project, form);
  }
  std::vector<std::wstring> made;
  // The date and time are taken right before the form file is written.
  if (with_form && !write_new_file(
                       form_path, [] { return form_file_text(ENTRY.form_initial_text, local_now()); }, made))
    return false;
  if (!write_new_file(
          main_path, [&] { return main_text; }, made))
    return false;
  return write_new_file(
      project_path, [&] { return project_file_text(main_file); }, made);
}

void PROJECT_FLOW(const std::wstring& project_text) {
  const ProjectPlace place = split_project_text(project_text);
  if (names_no_project(place.file)) {
    kit::stop_box(no_name_message(project_text), kNoNameTitle);
    return;
  }
  CHBPFILE = place.file;
  // No folder in the text: the current folder, as Windows resolves the name.
  CHBPPATH = place.folder.empty() ? kit::folder_part(kit::full_path(place.file)) : place.folder;
  const std::wstring project_file = kit::join_path(*CHBPPATH, *CHBPFILE);
  if (plain_file(project_file)) {
    CFILEMAIN = main_name_from_project_file(kit::read_file_or_empty(project_file));
  } else if (!create_missing_project()) {
    return;
  }

  // The installation window is a stand-alone window: no main window exists.
  kit::main_window_first = false;
  std::wstring hmg;
  if (NOPTIDE == 1)
    hmg = GETHMGVERSIONS(2);
  else if (NOPTIDE == 2)
    hmg = GETHMGVERSIONS(2, 6);
  else if (NOPTIDE == 3)
    hmg = CNEWIDE.value_or(std::wstring());
  if (kit::is_blank(hmg)) {
    kit::stop_box(no_folder_message(ENTRY.executable_path), kNoFolderTitle);
    return;
  }
  kit::main_window_first = true;

  const std::wstring ide = choose_ide(hmg, NOPTMODE, plain_file);
  if (!plain_file(ide)) {
    kit::stop_box(no_ide_message(ide), kNoIdeTitle);
    return;
  }
  shell_start(ide, quoted_path(*CHBPPATH, *CHBPFILE));
  // Made even when the first start failed, and with an empty program too;
  // but never when .prg files open with this executable (a mistaken "always
  // open with"): it would take the main program file for a project, start
  // the IDE and itself again, and so on without end. Files are compared,
  // not names: the shell may give the executable back by another spelling.
  if (kit::same_file(ENTRY.prg_program, CCURPROGRAM)) return;
  // A run that a launcher made of a handover a moment ago (a program for
  // .prg files that opens the file's project, say) hands nothing on: that
  // start would be the next round of the same chain.
  if (ENTRY.mark_at_start.role == ChainRole::in_the_chain) return;
  // Nor is a main program file handed on to the program that holds it
  // already, however long ago it was handed over: a launcher that takes
  // longer than a handover counts for (a slow start, a virus scan) would
  // otherwise go round again and again.
  const std::wstring main_path = main_file_path(*CHBPPATH, CFILEMAIN.value_or(std::wstring()));
  if (is_handed_file(main_path, ENTRY.mark_at_start.handed_file)) return;
  // What no comparison sees through (Ostrivel.bat, a launcher of some
  // other kind) is caught by the start it leads to: the main program file
  // and the moment are handed on in the environment of this one start, and
  // a copy of this program started from it reads them (take_handover).
  SetEnvironmentVariableW(kHandoverMarkVariable, handover_mark(GetTickCount64(), kit::full_path(main_path)).c_str());
  shell_start(ENTRY.prg_program, kit::quoted_argument(main_path));
  SetEnvironmentVariableW(kHandoverMarkVariable, nullptr);
}

MarkAtStart take_handover(const std::wstring& project_text) {
  // Asked at every start: without the mark this is one lookup, nothing more.
  const DWORD size = GetEnvironmentVariableW(kHandoverMarkVariable, nullptr, 0);
  if (size == 0) return {};
  std::vector<wchar_t> buffer(size, L'\0');
  const DWORD n = GetEnvironmentVariableW(kHandoverMarkVariable, buffer.data(), size);
  // The mark is for this start alone, never for what this one starts.
  SetEnvironmentVariableW(kHandoverMarkVariable, nullptr);
  if (n >= size) return {};  // grown since the first call: longer than the buffer
  const std::optional<HandoverMark> mark = read_handover(std::wstring(buffer.data(), n), GetTickCount64());
  if (!mark) return {};
  MarkAtStart taken;
  taken.handed_file = mark->file;
  if (mark->fresh) {
    const bool same = is_handed_file(kit::trim(project_text), mark->file);
    taken.role = same ? ChainRole::its_own_file : ChainRole::in_the_chain;
  }
  return taken;
}

}  // namespace ostrivel
