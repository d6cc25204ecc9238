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

// The text the edit box shows for the template's bytes: up to the first
// NUL, since an edit field shows nothing after it.
std::wstring template_box_text(const std::string& bytes);

// What is written back after editing: the old bytes when the box was
// cancelled (nullopt), when the answer is empty or only blanks, tabs, CR
// and LF, or when the answer is the text the box was given (so that bytes
// which are not UTF-8 survive an edit that changed nothing); else the answer.
std::string edited_template_text(const std::string& old_bytes, const std::wstring& shown,
                                 const std::optional<std::wstring>& answer);

}  // namespace ostrivel
