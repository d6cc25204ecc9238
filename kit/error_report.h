// The run-time error report: what happens to a failure nobody expected.
// A box titled "Program Error" with the error and where it came from, an
// entry appended to ErrorLog.Htm in the current folder, then the process
// ends with exit code 0. Never a crash dialog.
#pragma once

#include <exception>
#include <string>

namespace kit {

// Installs the report for exceptions that escape and for faults
// (unhandled exceptions of the process, std::terminate).
void install_error_report();

[[noreturn]] void report_error(const std::wstring& error, const std::wstring& where);

// HTML text of one ErrorLog.Htm entry (portable part, exposed for tests).
std::string error_log_entry(const std::wstring& error, const std::wstring& where, const std::wstring& stamp);

// Runs fn; an exception that leaves it goes to the report. For every
// callback that Win32 calls (window procedures), since exceptions must not
// cross them.
template <class F>
auto guarded(const wchar_t* where, F&& fn) noexcept -> decltype(fn()) {
  try {
    return fn();
  } catch (const std::exception& e) {
    report_error(std::wstring(e.what(), e.what() + std::char_traits<char>::length(e.what())), where);
  } catch (...) {
    report_error(L"Unknown exception", where);
  }
}

}  // namespace kit
