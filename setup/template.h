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

// How a template's bytes are read for the edit box, and so how an edited
// text is written back: UTF-16 by its byte-order mark (little or big
// endian, as Notepad's "Unicode" saves it), UTF-8 by its byte-order mark or
// when the bytes are valid UTF-8, else the ANSI code page, in which an
// editor for ANSI programs saves a template.
enum class TemplateEncoding { utf8, ansi, utf16le, utf16be };

// The text the edit box shows for the template's bytes. A UTF-8
// byte-order mark stays in the text as U+FEFF, as the box hands it back; a
// UTF-16 one is not shown and is written back as it stood. `whole` tells
// whether the text stands for every byte of the file: an edit field shows
// nothing after a NUL (as in UTF-16 without a byte-order mark, where every
// other byte is one), and bytes that are no text in the encoding show as
// something else; written back, either would lose part of the file.
struct TemplateInBox {
  std::wstring text;
  TemplateEncoding encoding = TemplateEncoding::utf8;
  bool whole = true;
};
TemplateInBox template_in_box(const std::string& bytes);

// What is written after editing: nothing (nullopt) for a template the box
// could not show whole, when the box was cancelled (no answer), when the
// answer is empty or only blanks, tabs, CR and LF, or when the answer is
// the text the box was given; so the file is left alone, and whatever
// another editor saved meanwhile stays. Else the answer in the template's
// own form: UTF-16 with the same byte-order mark and byte order, UTF-8, or
// the ANSI code page when every character fits there (otherwise, for such a
// template, UTF-8).
std::optional<std::string> edited_template_text(const TemplateInBox& shown, const std::optional<std::wstring>& answer);

}  // namespace ostrivel
