// The tool-bar button vocabulary: every button a tool bar of the system
// creates, as one table row each (id, default hints in both languages, the
// caption id the hints are looked up under, picture, short key, whether
// the button is secured, and the click the bar itself gives it).
//
// Two ids have two rows: "SYS_BTN_SAVE" (data entry, report output) and
// "SYS_BTN_PRINT" (print, pre-printed); the builders name the row by its
// `T_Bar_Button`. Hints are cp1256 once read through `Bar_Button_Hints`.
// Pictures are the program's bitmap resources of the row's name.
#pragma once

#include <cstdint>
#include <string>

namespace vdo {

// The click a bar gives a button itself; the screen wires the others.
enum T_Bar_Default_Click : std::uint8_t {
  bdcNone,
  bdcClear_Form,       // the owner's clear, on a data-entry engine screen
  bdcDelete,           // the owner's delete, likewise
  bdcPrint,            // the owner's print, likewise
  bdcLanguage_Toggle,  // the owner screen switches to the other language
  bdcClose,            // the parent form closes
  bdcHtml,             // the owner's report exported to HTML
  bdcPdf,              // the owner's report saved as PDF
};

enum T_Bar_Button : std::uint8_t {
  bbForm_Menu, bbClear_Form, bbSave_New, bbModify, bbDelete, bbPrint, bbPrint_Preprinted, bbFirst, bbPrev,
  bbNext, bbLast, bbLanguage_Toggle, bbCancel, bbZoom_In, bbZoom_Out, bbMark, bbChoose, bbFilter,
  bbFilter_Search, bbRefresh_Rep, bbSave_Report, bbPrint_Preview, bbCustomize, bbCancel_Report, bbExport,
  bbHtml, bbSend_Email, bbPdf, bbAdd_Ctrls, bbProcess, bbPage_Setup, bbValidate_Form, bbDisplay, bbAdd_Columns,
  bbExtra_Obj_Filter, bbCalculator, bbCalendar, bbNext_Form, bbCombo_Open_Forms, bbPrev_Form,
  bbToggle_Menu_Tree, bbMenu_As_Btn, bbToggle_Outlook, bbBareed,
  bbCount
};

struct T_Bar_Button_Def {
  const char* id;
  const char* first_hint;   // UTF-8
  const char* second_hint;  // UTF-8
  const char* caption_id;   // "" when the hint is always the default pair
  const char* res_id;
  const char* short_key;    // menu short-cut notation; "" for none
  bool secured;
  T_Bar_Default_Click click;
};

// The row of the button.
const T_Bar_Button_Def& Bar_Button_Def(T_Bar_Button which);
// The first row of the id (exact comparison); null when none.
const T_Bar_Button_Def* Find_Bar_Button_Def(const std::string& id);
// The two hints (cp1256) of the row: the caption texts of its caption id
// with the defaults, or the defaults alone without a caption id.
void Bar_Button_Hints(const T_Bar_Button_Def& def, std::string& first_hint, std::string& second_hint);

}  // namespace vdo
