/*
 * Last-resort error reporting. install_error_report routes unhandled structured exceptions and
 * std::terminate to report_error. report_error appends an HTML entry to ErrorLog.Htm in the
 * current directory, shows a system-modal box and ends the process. error_log_entry builds the
 * entry text without any Windows call.
 */
#include "kit/error_report.h"

#include <cstdio>
#include <cstdlib>

#include "kit/text.h"
#include "kit/win.h"

namespace kit {

namespace {
// Escapes the HTML special characters, drops CR and turns LF into <br>, so each line of a message
// shows as its own line in the log.
std::string html_escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\r': break;
      case '\n': out += "<br>"; break;
      default: out += c;
    }
  }
  return out;
}

// Set by the first report. A report started while one is under way only exits.
bool g_reporting = false;

LONG WINAPI on_unhandled(EXCEPTION_POINTERS* info) {
  wchar_t text[64];
  // The exception code is printed as eight hex digits, or 0 when there is no record.
  swprintf(text, 64, L"Exception 0x%08lX", info && info->ExceptionRecord
                                                     ? static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode)
                                                     : 0ul);
  report_error(text, L"process");
}

void on_terminate() { report_error(L"Unhandled C++ exception", L"process"); }
}  // namespace

std::string error_log_entry(const std::wstring& error, const std::wstring& where, const std::wstring& stamp) {
  return "<p><b>" + html_escape(narrow(stamp)) + "</b><br>\r\nError: " + html_escape(narrow(error)) +
         "<br>\r\nCalled from: " + html_escape(narrow(where)) + "</p>\r\n";
}

void install_error_report() {
  SetUnhandledExceptionFilter(on_unhandled);
  std::set_terminate(on_terminate);
}

void report_error(const std::wstring& error, const std::wstring& where) {
  if (!g_reporting) {  // a fault inside the report must not loop
    g_reporting = true;
    SYSTEMTIME st;
    GetLocalTime(&st);
    wchar_t stamp[64];
    swprintf(stamp, 64, L"%04u-%02u-%02u %02u:%02u:%02u", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
             st.wSecond);
    const std::string entry = error_log_entry(error, where, stamp);
    // OPEN_ALWAYS creates the log on first use, and FILE_APPEND_DATA puts every write at the end,
    // so earlier entries stay. If the open fails, the log is skipped but the box still shows.
    HANDLE f = CreateFileW(L"ErrorLog.Htm", FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
      DWORD put = 0;
      WriteFile(f, entry.data(), static_cast<DWORD>(entry.size()), &put, nullptr);
      CloseHandle(f);
    }
    const std::wstring text = error + L"\r\n\r\nCalled from: " + where;
    MessageBoxW(nullptr, text.c_str(), L"Program Error", MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
  }
  // Every call ends the process with exit code 0, whether or not a report was made.
  ExitProcess(0);
}

}  // namespace kit
