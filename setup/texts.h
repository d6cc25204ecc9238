// The setup subsystem's own texts, exactly as the user sees them.
#pragma once

namespace ostrivel::texts {

// The title begins with a blank.
inline constexpr const wchar_t* kSetupTitle = L" Application Setup";
inline constexpr const wchar_t* kCheck1Caption = L"Set IDE for HBP extension file as associated program";
inline constexpr const wchar_t* kCheck2Caption = L"Make this program executable from everywhere (Prompt and Explorer)";
// Ends with CR LF because the path CAPP is appended after it.
inline constexpr const wchar_t* kOtherProgramTip = L"Other program is associated with HBP at\r\n";
inline constexpr const wchar_t* kInPathTip = L"Program already is working at everywhere (in PATH)";
inline constexpr const wchar_t* kLabelTip = L"Click here to change it";

// Asks for at least the association check box, whose caption kCheck1Caption it repeats.
inline constexpr const wchar_t* kFirstRun =
    L"For the correct use of this application, you must be selected at least the first item of:\r\n\r\n"
    L"\"Set IDE for HBP extension file as associated program\"";
inline constexpr const wchar_t* kNoFolderTitle = L"Specific IDE, not found";
inline constexpr const wchar_t* kNoFolder =
    L"You must inform where is the IDE been installed.\r\nIn order to make regular usage.\r\n\r\n"
    L"Please inform IDE folder name and confirm.";
inline constexpr const wchar_t* kFailedTitle = L"Execution of change without success";
// Follows a failed elevated change.
inline constexpr const wchar_t* kFailed =
    L"Please try again but this time ensure that execution be with administrator rights.";

inline constexpr const wchar_t* kPreferTitle = L"Preferences to generate files";
inline constexpr const wchar_t* kTemplateBoxTitle = L"Template file for PRG generation";
inline constexpr const wchar_t* kDeleteQuestion = L"Are you sure to delete file ?";
inline constexpr const wchar_t* kDeleteTitle = L"Found: Template.prg";
// Ends with CR LF because edit_template appends the template's path.
inline constexpr const wchar_t* kUnreadableTemplate = L"The template cannot be read, so it is left as it is:\r\n";
inline constexpr const wchar_t* kUnshowableTemplate =
    L"The template cannot be edited here, so it is left as it is:\r\n";
// Appended after the path and a blank line, explaining why kUnshowableTemplate refused the edit.
inline constexpr const wchar_t* kUnshowableWhy =
    L"It holds a NUL, or bytes that are no text in its encoding (such as UTF-16 without a byte-order mark), "
    L"which the edit box cannot show; an edit would lose them.";

}  // namespace ostrivel::texts
