// The button vocabulary of the tool bars, in `T_Bar_Button` order.
//
// "SYS_BTN_NEXT_FORM" moves to the next open screen and "SYS_BTN_PREV_FORM"
// to the previous one, so each carries the hint, caption id and picture of
// what it does.
#include "forms/toolbars/bar_buttons.h"

#include "core/codec.h"
#include "session/captions.h"

namespace vdo {

namespace {

// Supplies the fixed data behind every tool-bar button, and the three functions below read it by
// position, by id or for its hint texts. A row's place is its meaning: the enumerator's value is
// the array index, so bbForm_Menu (0) is the first row and bbSave_Report (20) is the second
// "SYS_BTN_SAVE" row. Insert, move or remove a row only together with its enumerator. An extra row
// does not compile, but a shortfall does, leaving trailing rows whose text pointers are null.
// Short keys and caption ids repeat between rows, so neither identifies a button.
constexpr T_Bar_Button_Def kButtons[bbCount] = {
    {"SYS_BTN_FORM_MENU", "القائمة - Alt+M", "Menu - Alt+M", "S_FROM_MENU_BTN", "BTN_FORM_MENU", "ALT+M", false, bdcNone},
    {"SYS_BTN_CLEAR_FORM", "مسح بيانات الشاشة ", "Clear Form", "S_CLEAR_FORM_BTN", "CLEAR_BUTTON", "ALT+C", false, bdcClear_Form},
    {"SYS_BTN_SAVE", "إضافة البيانات ", "Add Data", "S_SAVE_FORM_BTN", "BTN_SAVE_NEW", "F2", true, bdcNone},
    {"SYS_BTN_MODIFY", "تعديل البيانات ", "Modify Data", "S_MODIFY_FORM_BTN", "BTN_MODIFY", "F2", true, bdcNone},
    {"SYS_BTN_DELETE", "إلغــاء الســجل المعــروض", "Delete current record", "S_DELETE_FORM_BTN", "DELETE_BUTTON", "F3", true, bdcDelete},
    {"SYS_BTN_PRINT", "إجـراء عملية الطبـاعة", "Print data", "S_PRINT_FORM_BTN", "PRINT_BUTTON", "CTRL+F4", true, bdcPrint},
    {"SYS_BTN_PRINT", "طباعة نموذج سابق التجهيز", "Print a preprinted form", "S_PREPPRINT_BTN", "PRINT_PREPRINT", "CTRL+F4", true, bdcPrint},
    {"SYS_BTN_FIRST", "أول ســجل بالملف", "First record", "S_FIRST_BTN", "FIRST_BUTTON", "Ctrl+F7", false, bdcNone},
    {"SYS_BTN_PREV", "السـجـــل السـابق", "Previouse record", "S_PREV_BTN", "PREV_BUTTON", "F7", false, bdcNone},
    {"SYS_BTN_NEXT", "الســجل التالـــى ", "Next record", "S_NEXT_BTN", "NEXT_BUTTON", "F6", false, bdcNone},
    {"SYS_BTN_LAST", "أخـــر ســجل بالملف", "Last record", "S_LAST_BTN", "LAST_BUTTON", "Ctrl+F6", false, bdcNone},
    {"SYS_BTN_LANGUAGE_TOGGLE", "تغيير اللغة", "Toggle language", "", "TOGGLE_LANGUAGE_BUTTON", "ALT+L", false, bdcLanguage_Toggle},
    {"SYS_BTN_CANCEL", "إقفال الشـاشة", "Close Form", "S_CLOSE_FORM_BTN", "CLOSE_FORM", "ESC", false, bdcClose},
    {"SYS_BTN_ZOOM_IN", "تكبير", "Zoom In", "S_ZOOM_IN_BTN", "ZOOM_IN_BUTTON", "", false, bdcNone},
    {"SYS_BTN_ZOOM_OUT", "تصغير", "Zoom Out", "S_ZOOM_OUT_BTN", "ZOOM_OUT_BUTTON", "", false, bdcNone},
    {"SYS_BTN_MARK", "إختيار متعدد", "Mark Current Record", "S_MARK_SEARCH_BTN", "MARK_BUTTON", "INS", false, bdcNone},
    {"SYS_BTN_CHOOSE", "إختيار", "Choose", "S_CHOOSE_SEARCH_BTN", "CHOOSE_BUTTON", "F2", false, bdcNone},
    {"SYS_BTN_FILTER", "ترشيح", "Filter", "S_FILTER_SEARCH_BTN", "FILTER_BUTTON", "F10", false, bdcNone},
    {"SYS_BTN_FILTER_SEARCH", "ترشيح البحث [F5]", "Filter Text [F5]", "", "FILTER_SEARCH_BUTTON", "F5", false, bdcNone},
    {"SYS_BTN_REFRESH_REP", "تحديث  F4", "RefreshF4", "", "PAGESETUP_BUTTON", "F4", true, bdcNone},
    {"SYS_BTN_SAVE", "حفظ ", "Save", "S_SAVE_FORM_BTN", "BTN_SAVE", "F2", true, bdcNone},
    {"SYS_BTN_PRINTPREVIEW", "إجـراء عملية الطبـاعة", "Print preview", "S_PRINT_PREV_BTN", "PRINT_PREVIEW", "", true, bdcNone},
    {"SYS_BTN_CUSTOMIZE", "تغييـر محتويات التقـرير", "Report customization ", "S_CUSTOMIZE_BTN", "CUSTOMIZE_BUTTON", "CTRL+F5", true, bdcNone},
    {"SYS_BTN_CANCELREPORT", "إيقاف عمل التقرير", "Cancel Report Generation", "S_CANCEL_PRINT_BTN", "CANCELREPORT_BUTTON", "CTRL+F3", false, bdcNone},
    {"SYS_BTN_EXPORT", "تصدير", "Export ", "S_EXPORT_BTN", "EXEL_BUTTON", "", true, bdcNone},
    {"SYS_BTN_HTML", "تصدير إلى الويب", "Export To HTML", "S_HTML_EXPORT_BTN", "HTML_BTN", "", true, bdcHtml},
    {"SYS_BTN_SEND_EMAIL", "إرسال بالإنترنت", "Send By Internet", "", "SEND_EMAIL_BTN", "", true, bdcNone},
    {"SYS_BTN_PDF", "حفظ PDF", "Save PDF", "", "PDF_BTN", "", true, bdcPdf},
    {"SYS_BTN_ADD_CTRLS", "إضافة حقول", "Add Ctrls", "S_REP_ADD_COL_BTN", "BTN_ADD_CTRL", "", true, bdcNone},
    {"SYS_BTN_PROCESS", "", "", "", "PROCESS_BUTTON", "F2", true, bdcNone},
    {"SYS_BTN_PAGESETUP", "ضبط صفحة الطباعة", "Page Setup", "", "PAGESETUP_BUTTON", "", true, bdcNone},
    {"SYS_BTN_VALIDATE_FORM", "ملئ الشاشة بالبيانات ", "Validate Form", "S_VALIDATE_FORM_BTN", "VALIDATE_BUTTON", "Ctrl+F2", true, bdcNone},
    {"SYS_BTN_DISPLAY", "طباعة على الشاشة", "Print to screen", "S_DISPLAY_BTN", "DISPLAY_BUTTON", "F4", false, bdcNone},
    {"SYS_BTN_ADD_COLUMNS", "إضافة أعمدة للتقارير", "Reports Add Columns", "S_REP_ADD_COL_BTN", "BTN_ADD_CTRL", "", true, bdcNone},
    {"SYS_BTN_EXTRA_OBJ_FILTER", "ترشيح التقرير", "Report Filter", "S_REP_FILTER_BTN", "FILTER_BUTTON", "ALT+F5", true, bdcNone},
    {"SYS_BTN_CALCULATOR", "الة حاسبة", "Calculator", "S_CALCULTOR_BTN", "CALCULATOR", "F11", false, bdcNone},
    {"SYS_BTN_CALENDAR", "التقويم", "Calendar", "S_CALENDAR_BTN", "CALENDAR", "F12", false, bdcNone},
    {"SYS_BTN_NEXT_FORM", "الشاشة اللاحقة", "Next Form", "S_NEXT_FORM_BTN", "NEXT_FORM", "CTRL+F9", false, bdcNone},
    {"SYS_BTN_COMBO_OPEN_FORMS", "إختيار شاشة", "Choose Form", "S_OPENED_FORM_BTN", "CHOOSE_FORM", "F9", false, bdcNone},
    {"SYS_BTN_PREV_FORM", "الشاشة السابقة", "Previous Form", "S_PREV_FORM_BTN", "PREV_FORM", "CTRL+F9", false, bdcNone},
    {"SYS_BTN_TOGGEL_MEU_TREE", "إظهار / إخفاء شجرة القوائم", "Show / Hide Menu Tree", "S_TOGGEL_MENU_TREE_BTN", "BTN_TOGGEL_PANEL", "", false, bdcNone},
    {"SYS_BTN_MENU_AS_BTN", "القوائم أزرار", "Menu as Buttons", "S_MENU_AS_BTN_BTN", "BTN_MENU_AS_BTN", "", false, bdcNone},
    {"SYS_BTN_TOGGEL_OUTLOOK", "إظهار / إخفاء الختيار المميز", "Show / Hide Outlook ", "S_TOGGEL_OUTLOOK_BTN", "BTN_TOGGEL_OUTLOOK", "", false, bdcNone},
    {"BTN_BAREED", "مشاهدة البريد", "View Bareed", "S_BAREED_BTN", "BTN_BAREED", "", true, bdcNone},
};

}  // namespace

// Plain indexing with no range check: the argument must be a real button below bbCount, which is
// the row count and not a row. The reference points into the constant table and stays valid for
// the whole run.
const T_Bar_Button_Def& Bar_Button_Def(T_Bar_Button which) { return kButtons[which]; }

// Scans in table order, so an id with two rows yields the earlier one: "SYS_BTN_SAVE" gives row 2
// (bbSave_New), not row 20 (bbSave_Report), and "SYS_BTN_PRINT" gives row 5, not row 6. The later
// rows are reached only through Bar_Button_Def.
const T_Bar_Button_Def* Find_Bar_Button_Def(const std::string& id) {
  // The loop variable has to be a reference, because its address is returned; a copy would leave
  // the caller with a dangling pointer.
  for (const T_Bar_Button_Def& def : kButtons)
    if (id == def.id) return &def;
  // Case counts in the comparison, so "sys_btn_save" ends here too. Callers must test for null
  // before using the row.
  return nullptr;
}

void Bar_Button_Hints(const T_Bar_Button_Def& def, std::string& first_hint, std::string& second_hint) {
  // The table text is UTF-8 while the hints are handed out in cp1256, so the conversion comes
  // before either path below uses the default.
  const std::string first_default = Utf8_To_Cp1256(def.first_hint);
  // Taken without conversion: the second hints in the table are plain ASCII, whose bytes are the
  // same in UTF-8 and cp1256. A second hint with other characters would need the conversion used
  // for the first.
  const std::string second_default = def.second_hint;
  // Reads the first character, so a row without a caption must hold "" and not a null pointer.
  // bbPdf takes this branch and gets its table texts; bbProcess takes it too and gets two empty
  // hints.
  if (*def.caption_id == '\0') {
    first_hint = first_default;
    second_hint = second_default;
    return;
  }
  // The defaults go along with the caption id, so the table's texts are at hand for the lookup as
  // well.
  Get_Caption_Texts(def.caption_id, first_hint, second_hint, first_default, second_default);
}

}  // namespace vdo
