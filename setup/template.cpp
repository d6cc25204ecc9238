#include "setup/template.h"

#include "kit/text.h"

namespace ostrivel {

std::wstring template_path(const std::wstring& executable) {
  return kit::folder_part(executable) + L"\\Template.prg";
}

std::string default_template_text(bool utf8) {
  std::string text = utf8 ? "\xEF\xBB\xBF" : "";
  text +=
      "* Main module for <HbpFile> project\r\n"
      "\r\n"
      "#include <hmg.ch>\r\n"
      "\r\n"
      "Function Main()\r\n"
      "DEFINE WINDOW <FileMain> AT 254, 369 WIDTH 550 HEIGHT 350 TITLE \"\" ICON NIL ;\r\n"
      "    MAIN CURSOR NIL\r\n"
      "    \r\n"
      "END WINDOW\r\n"
      "CENTER WINDOW <FileMain>\r\n"
      "ACTIVATE WINDOW <FileMain>\r\n"
      "Return Nil";
  return text;
}

TemplateInBox template_in_box(const std::string& bytes) {
  const std::string shown = bytes.substr(0, bytes.find('\0'));
  if (kit::is_utf8(shown)) return {kit::widen(shown), false};
  return {kit::widen_ansi(shown), true};
}

std::string edited_template_text(const std::string& old_bytes, const TemplateInBox& shown,
                                 const std::optional<std::wstring>& answer) {
  if (!answer || kit::is_blank(*answer) || *answer == shown.text) return old_bytes;
  if (shown.ansi) {
    if (std::optional<std::string> ansi = kit::narrow_ansi(*answer)) return *ansi;
  }
  return kit::narrow(*answer);
}

}  // namespace ostrivel
