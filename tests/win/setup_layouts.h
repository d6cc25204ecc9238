// The setup and preferences windows as laid out at 96 dots per inch: where
// each control stands in its window's client area, and its caption.
#pragma once

#include <ostream>
#include <vector>

namespace setup_test {

struct Box {
  int left, top, width, height;
};
inline bool operator==(const Box& a, const Box& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}
inline std::ostream& operator<<(std::ostream& o, const Box& b) {
  return o << b.left << "," << b.top << " " << b.width << "x" << b.height;
}

// Where a control stands, and its text (null: not checked); option picks one
// button of a radio group. A control with a widest width may be wider than
// its box, as far as its caption needs on one line, up to that width.
struct Want {
  const wchar_t* name;
  int option;
  Box box;
  const wchar_t* text;
  int widest = 0;
};

// SetUp: 306 x 422 outer.
inline const std::vector<Want> kSetupControls = {
    {L"Frame_1", 0, {20, 10, 260, 196}, L"Run IDE from"},
    {L"RadioGroup_1", 1, {40, 40, 220, 28}, L"Select HMG installed version"},
    {L"RadioGroup_1", 2, {40, 65, 220, 28}, L"Higher HMG version number"},
    {L"RadioGroup_1", 3, {40, 90, 220, 28}, L"Specific IDE (User default version)"},
    {L"Label_1", 0, {60, 120, 190, 24}, nullptr},
    {L"Button_3", 0, {50, 162, 200, 30}, L"&Preferences"},
    {L"Check_1", 0, {40, 230, 230, 38}, L"Set IDE for HBP extension file as associated program"},
    {L"Check_2", 0, {40, 280, 230, 38}, L"Make this program executable from everywhere (Prompt and Explorer)"},
    {L"Button_1", 0, {30, 350, 100, 28}, L"&Confirm"},
    {L"Button_2", 0, {170, 350, 100, 28}, L"&Quit"},
};

// Prefer: 326 x 350 outer, 86 below and 152 right of SetUp's corner.
inline const std::vector<Want> kPreferControls = {
    {L"Frame_1", 0, {10, 10, 300, 180}, L"Generate files according to"},
    {L"RadioGroup_1", 1, {30, 40, 260, 28}, L"PRG with \"LOAD WINDOW\" through FMG file"},
    {L"RadioGroup_1", 2, {30, 105, 260, 28}, L"PRG with \"DEFINE WINDOW\" (no FMG file)"},
    {L"Check_1", 0, {50, 66, 120, 28}, L"Generate FMG file"},
    {L"Button_1", 0, {50, 140, 220, 30}, L"Create Template for PRG file"},
    {L"Frame_2", 0, {48, 137, 232, 35}, L""},
    {L"Button_2", 0, {50, 140, 78, 30}, L"Edit"},
    {L"Label_1", 0, {128, 146, 71, 20}, L"Template"},
    {L"Button_3", 0, {200, 140, 78, 30}, L"Delete"},
    // As wide as "Code page:" needs, in the room before the ANSI option.
    {L"Label_2", 0, {36, 208, 74, 18}, L"Code page:", 120 - 36},
    {L"RadioGroup_2", 1, {120, 204, 90, 28}, L"ANSI"},
    {L"RadioGroup_2", 2, {210, 204, 90, 28}, L"UNICODE"},
    {L"Label_3", 0, {38, 232, 250, 16}, L"Subject to alternation due to HMG version"},
    {L"Button_4", 0, {30, 280, 100, 28}, L"&Ok"},
    {L"Button_5", 0, {195, 280, 100, 28}, L"&Cancel"},
};

}  // namespace setup_test
