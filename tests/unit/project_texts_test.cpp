#include "launcher/project_texts.h"

#include <gtest/gtest.h>

#include <set>

#include "kit/text.h"
#include "launcher/optionbox_layout.h"

using namespace ostrivel;
using namespace std::string_literals;

TEST(ProjectTexts, ProjectTextBecomesFolderAndFile) {
  struct Case {
    const wchar_t* text;
    const wchar_t* folder;
    const wchar_t* file;
  };
  const Case cases[] = {
      {L"C:\\Work\\demo", L"C:\\Work", L"demo.hbp"},
      {L"demo.HBP", L"", L"demo.HBP"},
      {L"demo", L"", L"demo.hbp"},
      {L"x.prg", L"", L"x.prg.hbp"},
      {L"C:\\Old.hbp files\\demo", L"C:\\Old.hbp files", L"demo"},  // ".HBP" found in the folder part
      {L"sub\\demo", L"sub", L"demo.hbp"},                          // stays relative
      {L"C:/Work/d\u00E9mo.Hbp", L"C:/Work", L"d\u00E9mo.Hbp"},
      {L" demo", L"", L" demo.hbp"},
  };
  for (const auto& c : cases) {
    const ProjectPlace p = split_project_text(c.text);
    EXPECT_EQ(p.folder, c.folder) << kit::narrow(c.text);
    EXPECT_EQ(p.file, c.file) << kit::narrow(c.text);
  }
}

TEST(ProjectTexts, ATextWithoutANameNamesNoProject) {
  struct Case {
    const wchar_t* text;
    bool no_project;
  };
  const Case cases[] = {
      {L"C:\\Work\\", true},  // a folder: ".hbp" alone is appended
      {L".hbp", true},
      {L"C:\\Work\\.HBP", true},
      {L"C:", true},
      {L"C:\\Old.hbp files\\", true},  // nothing appended, an empty name
      {L"C:\\Work\\ ", true},
      {L"C:\\Work\\.hbp .", true},  // Windows would store ".hbp"
      {L"C:\\Work", false},
      {L"demo", false},
      {L"C:\\Old.hbp files\\demo", false},
      {L".hbp.hbp", false},  // the project ".hbp"
      {L"x.hbp", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(names_no_project(split_project_text(c.text).file), c.no_project) << kit::narrow(c.text);
}

TEST(ProjectTexts, ProjectFileGivesItsFirstLine) {
  struct Case {
    std::string bytes;
    std::wstring name;
  };
  const Case cases[] = {
      {"Main.prg\r\n", L"Main.prg"},
      {"\r\n\r\nMain.prg\r\nother.prg\r\n", L"Main.prg"},  // blank lines skipped
      {" \t  Main.prg\n", L"Main.prg"},                    // leading blanks go
      {"Main.prg  \r\n", L"Main.prg  "},                   // blanks before a line break stay
      {"Main.prg   ", L"Main.prg"},                        // blanks at the very end go
      {"", L""},
      {"\r\n \r\n", L""},
      {"A\rB\nC", L"AB"},                               // every CR is dropped
      {"\xEF\xBB\xBFMain.prg\r\n", L"\uFEFFMain.prg"},  // no byte-order mark is recognised
      {"d\xC3\xA9mo.prg\r\n", L"d\u00E9mo.prg"},
      // A NUL ends the text, wherever it stands.
      {"Ma\0in.prg\r\n"s, L"Ma"},
      {"\r\n\0Main.prg\r\n"s, L""},
      {"Main.prg  \0\r\n"s, L"Main.prg"},
      {"Main.prg  \r\n\0x.prg"s, L"Main.prg  "},
      // So does a double quote: a name never holds one, and it would end the
      // quoted parameter, passing the rest on as switches.
      {"Main.prg\" /p \"\\\\server\\share\\x.prg\r\n", L"Main.prg"},
      {"Main.prg  \"\r\n", L"Main.prg"},
      // A name in quotes, as names with blanks are written, is the text
      // between them; an unclosed one runs to the end of the line.
      {"\"my demo.prg\"\r\n", L"my demo.prg"},
      {"\r\n  \"my demo.prg\" /p x\r\n", L"my demo.prg"},
      {"\"open.prg\r\nnext\"", L"open.prg"},
      {"\"\"\r\n", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(main_name_from_project_file(c.bytes), c.name) << c.bytes;
}

TEST(ProjectTexts, MainFunctionTextsCountOncePerKind) {
  struct Case {
    const wchar_t* text;
    int hits;
  };
  const Case cases[] = {
      {L"FUNCTION MAIN()", 1},
      {L"FUNCTION MAIN\r\nPROCEDURE MAIN", 2},
      {L"FUNCTION MAINFORM", 1},
      {L"STATIC FUNC MAIN", 1},
      {L"PROC MAIN FUNCTION MAIN PROCEDURE MAIN FUNC MAIN", 4},
      {L"FUNCTION  MAIN", 0},  // two blanks
      {L"FUNCTION MAIN FUNCTION MAIN", 1},
      {L"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(main_function_hits(c.text), c.hits) << kit::narrow(c.text);
}

TEST(ProjectTexts, ChoicesAndTheMainFileBehindTheLastArrow) {
  EXPECT_EQ(choice_existing(L"demo", L"app.prg"), L"Create new project \"demo\" with existed -> app.prg");
  EXPECT_EQ(choice_new_main(L"demo"), L"Create new project \"demo\" with new -> Main.prg");
  EXPECT_EQ(choice_new_named(L"demo"), L"Create new project \"demo\" with new -> demo.prg");
  EXPECT_EQ(creation_title(L"demo.hbp"), L"Project \"demo.hbp\" not found");
  EXPECT_EQ(creation_caption(L"C:\\Work"), L"At C:\\Work");
  EXPECT_EQ(main_file_of_choice(choice_existing(L"demo", L"a-> b.prg")), L"b.prg");
  EXPECT_EQ(main_file_of_choice(choice_new_named(L"d-> x")), L"x.prg");
  EXPECT_EQ(main_file_of_choice(L"no arrow"), L"");
  EXPECT_EQ(project_name_of(L"demo.hbp"), L"demo");
  EXPECT_EQ(project_name_of(L"my.app.hbp"), L"my.app");
  EXPECT_EQ(project_name_of(L".hbp"), L".hbp");
  EXPECT_EQ(form_name_of(L"Main.prg"), L"Main");
  EXPECT_EQ(form_name_of(L"sub\\Form.x.prg"), L"Form.x");
}

TEST(ProjectTexts, FormDesignerMainProgramByteForByte) {
  const std::string bom = "\xEF\xBB\xBF";
  EXPECT_EQ(form_designer_main_text(bom, L"demo"),
            bom +
                "#include <hmg.ch>\r\n\r\nFunction Main\r\nLoad Window demo\r\ndemo.Center\r\ndemo.Activate\r\n"
                "Return Nil");
  EXPECT_EQ(form_designer_main_text("", L"d\u00E9mo"),
            "#include <hmg.ch>\r\n\r\nFunction Main\r\nLoad Window d\xC3\xA9mo\r\nd\xC3\xA9mo.Center\r\n"
            "d\xC3\xA9mo.Activate\r\nReturn Nil");
}

TEST(ProjectTexts, FormFileByteForByte) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string text = form_file_text(bom, {2026, 3, 5, 9, 7});
  const std::string head = bom +
                           "* HMG-IDE UNICODE Form Designer Generated Code\r\n"
                           "* Generated by Ostrivel on 05/03/2026 at 09:07h.\r\n\r\n";
  ASSERT_EQ(text.compare(0, head.size(), head), 0) << text;
  const std::string tail = "\r\n\r\nEND WINDOW\r\n";
  ASSERT_EQ(text.compare(text.size() - tail.size(), tail.size(), tail), 0);
  const std::string definition = text.substr(head.size(), text.size() - head.size() - tail.size());
  EXPECT_EQ(definition.size(), 492u);
  EXPECT_EQ(definition.substr(0, 101),
            "DEFINE WINDOW TEMPLATE AT 254, 369 WIDTH 550 HEIGHT 350 VIRTUAL WIDTH Nil VIRTUAL HEIGHT Nil TITLE \"\"");
  EXPECT_EQ(definition.find("  "), std::string::npos);
  EXPECT_EQ(definition.substr(definition.size() - 35), "ON HSCROLLBOX Nil ON VSCROLLBOX Nil");
  EXPECT_EQ(form_file_text("", {2026, 12, 31, 23, 59}).substr(48, 50),
            "* Generated by Ostrivel on 31/12/2026 at 23:59h.\r\n");
}

TEST(ProjectTexts, TemplateReplacesExactlyInItsOrder) {
  const std::string bom = "\xEF\xBB\xBF";
  EXPECT_EQ(template_main_text(bom + "* <HbpFile>\r\n<FileMain>.Center <FileMain>\n", L"demo", L"Main"),
            bom + "* demo\r\nMain.Center Main\n");
  // Letter case matters, and a project name holding "<FileMain>" is replaced in the second pass.
  EXPECT_EQ(template_main_text("<hbpfile> <HbpFile>", L"p<FileMain>", L"F"), "<hbpfile> pF");
  EXPECT_EQ(template_main_text("", L"demo", L"Main"), "");
  EXPECT_EQ(project_file_text(L"Main.prg"), "Main.prg\r\n");
  EXPECT_EQ(project_file_text(L"d\u00E9mo.prg"), "d\xC3\xA9mo.prg\r\n");
}

// A template in the ANSI code page (not UTF-8) gets the names in that code
// page; a name it cannot hold makes the whole file UTF-8. A UTF-8 template,
// also one that only its byte-order mark marks so, gets UTF-8 names.
TEST(ProjectTexts, TheNamesGoInInTheTemplatesEncoding) {
  const std::string ansi = "* Caf\xE9 <HbpFile>\r\n<FileMain>";
  struct Case {
    std::string bytes;
    std::wstring project, form;
    std::string text;
  };
  const Case cases[] = {
      {ansi, L"demo", L"Main", "* Caf\xE9 demo\r\nMain"},
      {ansi, L"A\x00E7\x00E3o", L"Main", "* Caf\xE9 A\xE7\xE3o\r\nMain"},
      {ansi, L"\x0416", L"Main", "* Caf\xC3\xA9 \xD0\x96\r\nMain"},
      {ansi, L"demo", L"\x0101", "* Caf\xC3\xA9 demo\r\n\xC4\x81"},
      {"* Caf\xE9 <FileMain>", L"\x0416", L"Main", "* Caf\xE9 Main"},  // only the names that go in count
      {"* Caf\xC3\xA9 <HbpFile>", L"A\x00E7\x00E3o", L"Main", "* Caf\xC3\xA9 A\xC3\xA7\xC3\xA3o"},
      {"\xEF\xBB\xBF\xFF <HbpFile>", L"A\x00E7\x00E3o", L"Main", "\xEF\xBB\xBF\xFF A\xC3\xA7\xC3\xA3o"},
  };
  for (const Case& c : cases) EXPECT_EQ(template_main_text(c.bytes, c.project, c.form), c.text) << c.bytes;
}

TEST(ProjectTexts, IdeFallsBackToTheOtherExecutable) {
  const std::wstring ansi = L"C:\\HMG\\IDE_ANSI\\IDE_ANSI.exe", unicode = L"C:\\HMG\\IDE\\IDE.exe";
  struct Case {
    double mode;
    std::set<std::wstring> present;
    std::wstring ide;
  };
  const Case cases[] = {
      {1, {ansi, unicode}, ansi},
      {2, {ansi, unicode}, unicode},
      {1, {unicode}, unicode},
      {2, {ansi}, ansi},
      {1, {}, ansi},
      {2, {}, unicode},
      {0, {ansi, unicode}, unicode},
      {1.5, {ansi, unicode}, unicode},
  };
  for (const auto& c : cases) {
    auto exists = [&](const std::wstring& p) { return c.present.count(p) > 0; };
    EXPECT_EQ(choose_ide(L"C:\\HMG", c.mode, exists), c.ide) << c.mode;
  }
}

TEST(ProjectTexts, MessagesKeepTheirWording) {
  EXPECT_EQ(no_folder_message(L"C:\\Tools\\Ostrivel.exe"),
            L"The IDE version has not been defined.\r\n\r\nPlease run C:\\Tools\\Ostrivel.exe\r\n"
            L"again after set it up ther application and try again.");
  EXPECT_EQ(no_ide_message(L"C:\\HMG\\IDE\\IDE.exe"),
            L"The indicated IDE of C:\\HMG\\IDE\\IDE.exe was not found.\r\nCheck for C:\\HMG\\IDE\\IDE.exe.");
  EXPECT_EQ(std::wstring(kNoFolderTitle), L"Aborted program execution");
  EXPECT_EQ(std::wstring(kNoIdeTitle), L"Interrupted program");
  EXPECT_EQ(quoted_path(L"sub", L"demo.hbp"), L"\"sub\\demo.hbp\"");
  EXPECT_EQ(quoted_path(L"C:\\Work", L""), L"\"C:\\Work\\\\\"");
}

// The main program file's parameter: in the project folder, unless the name
// has a drive or a UNC start of its own.
TEST(ProjectTexts, AnAbsoluteMainFileIsTakenAsItStands) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"Main.prg", L"\"C:\\PF\\Main.prg\""},
      {L"sub\\x.prg", L"\"C:\\PF\\sub\\x.prg\""},
      {L"", L"\"C:\\PF\\\\\""},  // a backslash before the closing quote is doubled
      {L"sub\\", L"\"C:\\PF\\sub\\\\\""},
      {L"C:\\Other\\x.prg", L"\"C:\\Other\\x.prg\""},
      {L"d:x.prg", L"\"d:x.prg\""},
      {L"\\\\server\\share\\x.prg", L"\"\\\\server\\share\\x.prg\""},
      {L"\\rooted.prg", L"\"C:\\PF\\\\rooted.prg\""},  // no drive: in the folder, as before
      {L"1:x.prg", L"\"C:\\PF\\1:x.prg\""},
  };
  for (const auto& [name, parameter] : cases)
    EXPECT_EQ(kit::quoted_argument(main_file_path(L"C:\\PF", name)), parameter);
}

// A handover counts for a start that comes at once, as a launcher's does,
// and not for one a person makes later from the program it started.
TEST(ProjectTexts, AHandoverMarkNamesItsFileAndIsFreshForFiveSeconds) {
  const unsigned long long now = 86'400'000;
  const std::wstring path = L"C:\\Work dir\\Main.prg";
  struct Case {
    std::wstring mark;
    bool fresh;
  };
  const Case marks[] = {
      {handover_mark(now, path), true},         {handover_mark(now - 5000, path), true},
      {handover_mark(now - 5001, path), false}, {handover_mark(0, path), false},
      {handover_mark(now + 1, path), false},  // not made by a start before this one
  };
  for (const Case& c : marks) {
    SCOPED_TRACE(kit::narrow(c.mark));
    const std::optional<HandoverMark> read = read_handover(c.mark, now);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->file, path);
    EXPECT_EQ(read->fresh, c.fresh);
  }
  const std::wstring no_marks[] = {
      L"",
      L"C:\\Work\\Main.prg",
      L"86400000",
      L"86400000 ",
      L" C:\\x.prg",
      L"8640x000 C:\\x.prg",
      L"99999999999999999999999 C:\\x.prg",
  };
  for (const std::wstring& mark : no_marks) EXPECT_FALSE(read_handover(mark, now)) << kit::narrow(mark);
}

TEST(OptionBoxLayout, SizesFollowTheChoicesAndTexts) {
  struct Case {
    int choices, widest, title, frame;
    int width, height, frame_w, frame_h, buttons_row, ok_col;
  };
  const Case cases[] = {
      {2, 100, 100, 4, 260, 170, 236, 86, 110, 23},  {1, 100, 100, 4, 260, 140, 236, 56, 80, 23},
      {3, 100, 100, 4, 260, 200, 236, 116, 140, 23}, {4, 100, 100, 4, 260, 230, 236, 146, 170, 23},
      {2, 100, 330, 4, 380, 170, 356, 86, 110, 83},  // a title measuring 400
      {2, 350, 330, 4, 400, 170, 376, 86, 110, 93},  // a choice measuring 350 beside it
      {2, 0, -70, 3, 260, 170, 236, 86, 110, 23},    // an empty title; x0 of 23.5 cut to 23
      {2, 0, -70, 0, 260, 170, 236, 86, 110, 25},
  };
  for (const auto& c : cases) {
    const OptionBoxLayout l = option_box_layout(c.choices, c.widest, c.title, c.frame);
    SCOPED_TRACE(testing::Message() << c.choices << " choices, widest " << c.widest << ", title " << c.title);
    EXPECT_EQ(l.width, c.width);
    EXPECT_EQ(l.height, c.height);
    EXPECT_EQ(l.frame.row, 4);
    EXPECT_EQ(l.frame.col, 10);
    EXPECT_EQ(l.frame.width, c.frame_w);
    EXPECT_EQ(l.frame.height, c.frame_h);
    ASSERT_EQ(l.options.size(), static_cast<size_t>(c.choices));
    for (int k = 0; k < c.choices; ++k) {
      EXPECT_EQ(l.options[k].row, 30 + 25 * k);
      EXPECT_EQ(l.options[k].col, 26);
      EXPECT_EQ(l.options[k].width, c.width - 50);
      EXPECT_EQ(l.options[k].height, 28);
    }
    EXPECT_EQ(l.ok.row, c.buttons_row);
    EXPECT_EQ(l.cancel.row, c.buttons_row);
    EXPECT_EQ(l.ok.col, c.ok_col);
    EXPECT_EQ(l.cancel.col, c.ok_col + 110);
    EXPECT_EQ(l.ok.width, 100);
    EXPECT_EQ(l.cancel.height, 28);
  }
}

// Taller than its room, the box takes the room; choices that the frame
// then cannot hold scroll in a pane within it, whose bar widens the box.
TEST(OptionBoxLayout, ABoxTallerThanItsRoomTakesTheRoom) {
  struct Case {
    const char* what;
    int choices, room;
    int width, height, frame_h, buttons_row;
    Box pane;  // width 0: none
    int content;
  };
  const Case cases[] = {
      {"it fits", 19, 680, 260, 680, 596, 620, {}, 0},
      {"the room holds the choices", 19, 614, 260, 614, 530, 554, {}, 0},
      {"the choices scroll", 40, 614, 277, 614, 530, 554, {26, 26, 227, 504}, 1011},
      {"a room smaller than one choice needs", 3, 100, 277, 140, 56, 80, {26, 26, 227, 30}, 86},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OptionBoxLayout l = option_box_layout(c.choices, 100, 100, 4, c.room, 17);
    EXPECT_EQ(l.width, c.width);
    EXPECT_EQ(l.height, c.height);
    EXPECT_EQ(l.frame.height, c.frame_h);
    EXPECT_EQ(l.frame.width, c.width - 24);
    EXPECT_EQ(l.ok.row, c.buttons_row);
    EXPECT_EQ(l.ok.col, ((c.width) - 214) / 2);
    EXPECT_EQ(l.pane.row, c.pane.row);
    EXPECT_EQ(l.pane.col, c.pane.col);
    EXPECT_EQ(l.pane.width, c.pane.width);
    EXPECT_EQ(l.pane.height, c.pane.height);
    EXPECT_EQ(l.content_height, c.content);
    ASSERT_EQ(l.options.size(), static_cast<size_t>(c.choices));
    // In the pane, the choices keep their spacing from its content's top;
    // the last one ends a frame's line above the content's end.
    const int first = c.pane.width ? 4 : 30, col = c.pane.width ? 0 : 26;
    for (int k = 0; k < c.choices; ++k) {
      EXPECT_EQ(l.options[k].row, first + 25 * k);
      EXPECT_EQ(l.options[k].col, col);
      EXPECT_EQ(l.options[k].width, 210);
    }
    if (c.pane.width) {
      EXPECT_EQ(l.options.back().row + 28 + 4, c.content);
    }
  }
}
