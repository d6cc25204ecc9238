/*
 * Turns Template.prg's bytes into the text the edit box shows and turns an edited answer back into
 * bytes. template_in_box picks the encoding and checks by a round trip that the text stands for
 * every byte. edited_template_text takes that result and the box's answer, and writes nothing
 * unless the template was whole and the answer differs.
 */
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

namespace {
constexpr char kUtf16LeBom[] = "\xFF\xFE";
constexpr char kUtf16BeBom[] = "\xFE\xFF";

// Only the first two bytes are compared; a shorter input does not match.
bool begins_with(const std::string& bytes, const char* start) {
  return bytes.compare(0, 2, start, 2) == 0;
}

// Starts at index 2, past the byte-order mark. For example FF FE 41 00 gives L"A". An odd last
// byte is dropped and a NUL unit ends the text, so either makes the round trip differ.
std::wstring from_utf16(const std::string& bytes, bool big_endian) {
  std::wstring text;
  text.reserve(bytes.size() / 2);
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]), second = static_cast<unsigned char>(bytes[i + 1]);
    const wchar_t unit = static_cast<wchar_t>(big_endian ? (first << 8) | second : (second << 8) | first);
    if (unit == L'\0') break;
    text.push_back(unit);
  }
  return text;
}

std::string to_utf16(const std::wstring& text, bool big_endian) {
  std::string bytes = big_endian ? kUtf16BeBom : kUtf16LeBom;
  for (const wchar_t c : text) {
    const auto unit = static_cast<char16_t>(c);
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes.push_back(big_endian ? high : low);
    bytes.push_back(big_endian ? low : high);
  }
  return bytes;
}
}  // namespace

TemplateInBox template_in_box(const std::string& bytes) {
  TemplateInBox shown;
  if (begins_with(bytes, kUtf16LeBom) || begins_with(bytes, kUtf16BeBom)) {
    const bool big_endian = begins_with(bytes, kUtf16BeBom);
    shown.text = from_utf16(bytes, big_endian);
    shown.encoding = big_endian ? TemplateEncoding::utf16be : TemplateEncoding::utf16le;
    // Whole only when re-encoding gives exactly the same bytes.
    shown.whole = to_utf16(shown.text, big_endian) == bytes;
    return shown;
  }
  // The text ends at a NUL, as the edit box's text does; the round trip
  // then lacks it and everything behind it, so such a file is never whole.
  const std::string before_nul = bytes.substr(0, bytes.find('\0'));
  if (kit::reads_as_utf8(before_nul)) {
    shown.text = kit::widen(before_nul);
    // The encoding stays at its default, utf8.
    shown.whole = kit::narrow(shown.text) == bytes;
  } else {
    shown.text = kit::widen_ansi(before_nul);
    shown.encoding = TemplateEncoding::ansi;
    shown.whole = kit::narrow_ansi(shown.text) == bytes;
  }
  return shown;
}

std::optional<std::string> edited_template_text(const TemplateInBox& shown, const std::optional<std::wstring>& answer) {
  if (!shown.whole || !answer || kit::is_blank(*answer) || *answer == shown.text) return std::nullopt;
  switch (shown.encoding) {
    case TemplateEncoding::utf16le:
      return to_utf16(*answer, false);
    case TemplateEncoding::utf16be:
      return to_utf16(*answer, true);
    case TemplateEncoding::ansi:
      // A character that does not fit the ANSI code page makes narrow_ansi fail, and the answer is
      // written as UTF-8 instead.
      if (std::optional<std::string> ansi = kit::narrow_ansi(*answer)) return ansi;
      break;
    case TemplateEncoding::utf8:
      break;
  }
  return kit::narrow(*answer);
}

}  // namespace ostrivel
