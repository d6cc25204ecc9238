// The preferences window Prefer and the template actions.
#include "kit/dialogs.h"
#include "kit/fs.h"
#include "kit/gui.h"
#include "kit/inputbox.h"
#include "kit/text.h"
#include "launcher/launcher.h"
#include "launcher/project_texts.h"
#include "launcher/runtime.h"
#include "setup/controls.h"
#include "setup/setup.h"
#include "setup/template.h"
#include "setup/texts.h"

namespace ostrivel {

namespace {
constexpr COLORREF kBlue = RGB(0, 0, 255);

HWND prefer() { return kit::find_window(L"Prefer"); }


// The radios have options 1 and 2 only; any other value behaves as option
// 2 elsewhere (template style, the IDE folder), so it is shown, and kept,
// as option 2.
int shown_option(double value) { return value == 1 ? 1 : 2; }
}  // namespace

void PRG_STYLE(int style) {
  HWND w = prefer();
  const bool exists = kit::file_exists(template_path(CCURPROGRAM));
  for (const wchar_t* name : {L"Button_1", L"Frame_2", L"Button_2", L"Label_1", L"Button_3"}) {
    HWND c = kit::find_control(w, name);
    const bool shown = (name == std::wstring(L"Button_1")) ? !exists : exists;
    ShowWindow(c, shown ? SW_SHOW : SW_HIDE);
    EnableWindow(c, style == 2);
  }
  EnableWindow(kit::find_control(w, L"Check_1"), style != 2);
  NOPTPRG = style;
}

namespace {
void report_not_written(const std::wstring& path, const std::wstring& reason) {
  kit::stop_box(file_not_written_message(path, reason), texts::kTemplateBoxTitle);
}

// The default template, only where nothing stands at its path: a hidden or
// system Template.prg (which counts as missing) is the user's text, and a
// folder of that name is no place for it; both are reported, as is a write
// that fails.
void create_template(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    report_not_written(path, attributes & FILE_ATTRIBUTE_DIRECTORY ? kFolderInTheWay : kHiddenFileInTheWay);
  } else if (!kit::create_new_file(path, default_template_text(LUTF))) {
    report_not_written(path, kit::system_message(GetLastError()));
  }
}

void edit_template(const std::wstring& path) {
  const std::optional<std::string> old = kit::read_file(path);
  if (!old) {
    // Editing an empty stand-in would write it over the user's template.
    kit::stop_box(texts::kUnreadableTemplate + path, texts::kTemplateBoxTitle);
    return;
  }
  // What the box can show: an answer equal to it changed nothing. A text
  // that is not the whole file would write part of it back.
  const TemplateInBox shown = template_in_box(*old);
  if (!shown.whole) {
    kit::stop_box(texts::kUnshowableTemplate + path + L"\r\n\r\n" + texts::kUnshowableWhy, texts::kTemplateBoxTitle);
    return;
  }
  kit::InputBoxDef box;
  box.title = texts::kTemplateBoxTitle;
  box.text = shown.text;
  box.width = 600;
  box.owner = prefer();
  const std::optional<std::wstring> answer = kit::input_box(box);
  // Nothing to write when nothing changed: the file stays as it is now,
  // with whatever another editor saved while the box was open.
  const std::optional<std::string> edited = edited_template_text(shown, answer);
  if (!edited) return;
  // Written beside it and then swapped in, so that a failed write leaves
  // the template as it was.
  if (!kit::replace_file_contents(path, *edited)) report_not_written(path, kit::system_message(GetLastError()));
}
}  // namespace

void PRG_TEMPLATE(bool remove) {
  const std::wstring path = template_path(CCURPROGRAM);
  if (remove) {
    if (kit::file_exists(path) && kit::question_box(texts::kDeleteQuestion, texts::kDeleteTitle))
      kit::delete_file(path);
  } else if (kit::file_exists(path)) {
    edit_template(path);
  } else {
    create_template(path);
  }
  if (HWND w = prefer()) PRG_STYLE(kit::radio_value(w, L"RadioGroup_1"));
}

void PREFERENCES() {
  HWND setup = kit::find_window(L"SetUp");
  kit::WindowDef def;
  def.name = L"Prefer";
  def.title = texts::kPreferTitle;
  def.width = 326;
  def.height = 350;
  def.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  def.icon = L"HBP";
  def.modal = true;
  def.owner = setup;
  HWND w = kit::define_window(def);
  // However the window goes, the labels get the animated cursor back.
  kit::on_release(w, [setup] { set_label_cursor(kit::find_control(setup, L"Label_1"), true); });

  HWND frame = add_arial_control(w, L"Frame_1", WC_BUTTONW, BS_GROUPBOX, 10, 10, 300, 180, L"Generate files according to", 11);
  kit::set_colours(frame, kBlue, kit::kNoColour);
  const int style = shown_option(NOPTPRG);
  kit::add_radio_group(w, L"RadioGroup_1",
                       {L"PRG with \"LOAD WINDOW\" through FMG file", L"PRG with \"DEFINE WINDOW\" (no FMG file)"},
                       {40, 105}, {30, 30}, 260, 28, kit::Font{L"Arial", 9, false}, style,
                       [](int k) { PRG_STYLE(k); });
  HWND check = add_arial_control(w, L"Check_1", WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 66, 50, 120, 28,
                   L"Generate FMG file", 9);
  kit::set_checked(check, LFMG);
  kit::on_click(check, [check] { LFMG = kit::is_checked(check); });
  HWND create = add_arial_control(w, L"Button_1", WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, 140, 50, 220, 30,
                    L"Create Template for PRG file", 9);
  kit::on_click(create, [] { PRG_TEMPLATE(false); });
  add_arial_control(w, L"Frame_2", WC_BUTTONW, BS_GROUPBOX, 137, 48, 232, 35, L"", 9);
  HWND edit = add_arial_control(w, L"Button_2", WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, 140, 50, 78, 30, L"Edit", 9);
  kit::on_click(edit, [] { PRG_TEMPLATE(false); });
  add_arial_control(w, L"Label_1", WC_STATICW, SS_CENTER, 146, 128, 71, 20, L"Template", 11);
  HWND remove = add_arial_control(w, L"Button_3", WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, 140, 200, 78, 30, L"Delete", 9);
  kit::on_click(remove, [] { PRG_TEMPLATE(true); });
  HWND code_page = add_arial_control(w, L"Label_2", WC_STATICW, SS_LEFT, 208, 36, 74, 18, L"Code page:", 11);
  // "Code page:" in Arial 11 needs a pixel or two more than 74: it would
  // wrap and show "Code" alone. The room reaches to the ANSI option.
  kit::widen_to_caption(code_page, 120 - 36);
  if (NOPTMODE != 1) NOPTMODE = 2;
  kit::add_radio_group(w, L"RadioGroup_2", {L"ANSI", L"UNICODE"}, {204, 204}, {120, 210}, 90, 28,
                       kit::Font{L"Arial", 10, false}, static_cast<int>(NOPTMODE), [](int k) { NOPTMODE = k; });
  HWND note = add_arial_control(w, L"Label_3", WC_STATICW, SS_CENTER | WS_GROUP, 232, 38, 250, 16,
                  L"Subject to alternation due to HMG version", 9);
  kit::set_colours(note, kBlue, kit::kNoColour);
  HWND ok = add_arial_control(w, L"Button_4", WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, 280, 30, 100, 28, L"&Ok", 9);
  kit::on_click(ok, [w] {
    SET_INI_VALUES();
    kit::release(w);
  });
  HWND cancel = add_arial_control(w, L"Button_5", WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, 280, 195, 100, 28, L"&Cancel", 9);
  kit::on_click(cancel, [w] { kit::release(w); });

  PRG_STYLE(style);
  // 86 below and 152 right of the setup window's top-left corner.
  kit::move_window(w, 152, 86, setup);
  set_label_cursor(code_page, false);
  kit::activate(w);
}

}  // namespace ostrivel
