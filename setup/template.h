// Template.prg, the user's template for a new main program: its default
// text and how an edited text replaces it. Portable: no <windows.h>.
#pragma once

#include <optional>
#include <string>

namespace ostrivel {

// Beside the executable.
std::wstring template_path(const std::wstring& executable);

// The default template: the UTF-8 BOM when utf8, then twelve lines joined by
// CR LF, no line break after the last (262 bytes with the BOM).
std::string default_template_text(bool utf8);

// The text the edit box shows for the template's bytes, up to the first NUL
// (an edit field shows nothing after it): read as UTF-8 when the bytes are
// UTF-8 (with or without a byte-order mark), else in the ANSI code page, in
// which an editor for ANSI programs saves a template.
struct TemplateInBox {
  std::wstring text;
  bool ansi = false;
};
TemplateInBox template_in_box(const std::string& bytes);

// What is written back after editing: the old bytes when the box was
// cancelled (nullopt), when the answer is empty or only blanks, tabs, CR
// and LF, or when the answer is the text the box was given (so that an edit
// that changed nothing keeps every byte); else the answer, in the ANSI code
// page for a template read so when every character fits there, otherwise as
// UTF-8.
std::string edited_template_text(const std::string& old_bytes, const TemplateInBox& shown,
                                 const std::optional<std::wstring>& answer);

}  // namespace ostrivel
