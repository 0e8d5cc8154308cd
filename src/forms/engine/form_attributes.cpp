// A screen's form attributes and the user's control attributes: reading
// the rows and applying them to the screen's controls, buttons, pages and
// pop-up items (see med_form.h).
#include <QTabWidget>

#include "controls/base/custom_control.h"
#include "controls/base/qt_text.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/field_map.h"
#include "data/query_tables.h"
#include "data/record_reads.h"
#include "forms/base/open_forms.h"
#include "forms/engine/med_form.h"
#include "modules/popup_menu.h"
#include "session/platform.h"

namespace vdo {

namespace {

// The page of that component name (any letter case) of a page control of
// the screen, and its control; null.
QWidget* Find_Page(QWidget* form, const std::string& name, O_PageControl*& owner) {
  // Both names are compared in upper case, so "tabOne" finds a page named "TABONE"; the first
  // match ends the search. `owner` is written on a match alone, so a caller tests the returned
  // page before it uses `owner`.
  const std::string wanted = Upper_Text(name);
  for (O_PageControl* pages : form->findChildren<O_PageControl*>())
    for (int i = 0; i < pages->count(); ++i)
      if (Upper_Text(From_QString(pages->widget(i)->objectName())) == wanted) {
        owner = pages;
        return pages->widget(i);
      }
  return nullptr;
}

// The menu-item rule: "D" disables the item, "H" hides it.
void Apply_Menu_Mode(O_PopupMenu* menu, const std::string& name, const std::string& mode) {
  // A null menu and an unknown name both end without effect. A mode other than "D" or "H" leaves
  // the item as it is, so callers may pass the row's mode unchecked.
  o_popup_menu_item* item = menu != nullptr ? menu->Get_Menu_By_Name(name) : nullptr;
  if (item == nullptr) return;
  if (mode == "D") item->Setmenu_enable(false);
  if (mode == "H") item->Setmode(CONTROL_IS_HIDDEN);
}

}  // namespace

// ---------------------------------------------------------------------------
// Form attributes

void O_MedForm::Load_Form_Attributes(const std::string& form_name) {
  // A system screen, a screen that opted out through `f_no_ctrl_attr` and one not listed as having
  // form attributes keep the settings they have; no query is run for them.
  if (F_System_Form == kLogicTrue || f_no_ctrl_attr || Is_Form_Attr_Form(form_name) != kLogicTrue) return;
  const std::string session = Getsession_id();
  if (Check_Table_Exist(session, "S_FORM_ATTR_TBL") != 0) return;
  O_Flds values;
  values.Add_Text_Fld("FA_COMP", Get_Session_Comp_Id(session));
  values.Add_Text_Fld("FA_FORM", Upper_Text(form_name));
  values.Add_Text_Fld("FA_USER", Get_Session_User_Id(session));
  // A row can be addressed to a computer instead of a user: its USER_ID then holds the machine
  // name and its REC_OWNER must be "1", which the last OR branch of the query tests.
  values.Add_Text_Fld("FA_MACHINE", Get_Computer_Name());
  // The ORDER BY is part of the rule, because the loop below applies the rows one after another
  // and a later row overwrites an earlier one. Changing the sort changes which row wins.
  const TStringList lines = {"Select A.* ",
                             "From &S_FORM_ATTR_TBL A",
                             "Where A.COMP_ID = ##FA_COMP",
                             "And A.FORM_NAME = ##FA_FORM",
                             "And ( (A.USER_ID = ##FA_USER OR A.USER_ID = \"NO\")",
                             "OR (A.USER_ID = ##FA_MACHINE And A.REC_OWNER = \"1\"))",
                             "ORDER BY A.REC_OWNER,A.USER_ID Desc"};
  O_Data_Table rows;
  if (Load_Sql2Data_Table_Flds(session, lines, &values, rows) != 0) return;
  // The four print settings are set again on each pass, so with several matching rows the last one
  // decides. With no rows the screen keeps what it had.
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    SetPrn_Add(rows.Get_Cell_AsLogic("PRN_ADD", row));
    SetPrn_Mod(rows.Get_Cell_AsLogic("PRN_MOD", row));
    SetPrn_Confirm(rows.Get_Cell_AsLogic("CONFIRM_PRINT", row));
    SetDefault_Printer(rows.Get_Cell_AsText("DEFAULT_PRINTER", row));
    O_Flds param;
    param.Add_Text_Fld("S_PARAM", rows.Get_Cell_AsText("S_PARAM", row));
    // Unlike the print settings this one is raised and not taken back: one row with the flag on is
    // enough, whatever the later rows say.
    if (param.get_logic_param("S_PARAM", "S_SAVE_TRANS_LOG") == kLogicTrue) F_Save_changes = ctAll;
  }
}

// ---------------------------------------------------------------------------
// Control attributes

void O_MedForm::Reload_Ctrls_Attr() {
  if (F_System_Form == kLogicTrue) return;
  // The table object is kept and emptied, so the new rows replace the old ones instead of being
  // added to them. It stays non-null, which `Load_Ctrls_Attr` reads as "already loaded".
  if (F_Ctrls_Attr_Table) F_Ctrls_Attr_Table->Clear();
  else F_Ctrls_Attr_Table = std::make_unique<O_Data_Table>();
  const std::string session = Getsession_id();
  if (Is_Ctrl_Attr_Form(Form_Name()) == kLogicTrue)
    Load_Ctrl_Attrs(session, Form_Name(), Get_Session_User_Id(session), *F_Ctrls_Attr_Table);
  for (int row = 0; row < F_Ctrls_Attr_Table->Rows_Count(); ++row) Apply_Ctrl_Attr_Row(row);
}

// Reads the rows on the first call and applies them on each call. The table's existence is the
// mark of a finished load, so later calls reuse the rows in memory; `Reload_Ctrls_Attr` is the way
// to fetch changed ones.
void O_MedForm::Load_Ctrls_Attr() {
  if (!F_Ctrls_Attr_Table) {
    F_Ctrls_Attr_Table = std::make_unique<O_Data_Table>();
    const std::string session = Getsession_id();
    // A screen without control attributes ends up with an empty table rather than a null one, so
    // this question is not asked again on the next call.
    if (Is_Ctrl_Attr_Form(Form_Name()) == kLogicTrue)
      Load_Ctrl_Attrs(session, Form_Name(), Get_Session_User_Id(session), *F_Ctrls_Attr_Table);
  }
  for (int row = 0; row < F_Ctrls_Attr_Table->Rows_Count(); ++row) Apply_Ctrl_Attr_Row(row);
}

// Applies the loaded row to one control without touching the others. It reads nothing itself:
// before the first load it has no effect, and a control without a row is left alone.
void O_MedForm::Load_ACtrl_Attr(O_CustomControl* Ctrl) {
  if (!F_Ctrls_Attr_Table || Ctrl == nullptr) return;
  const int row = F_Ctrls_Attr_Table->Search_Single("CTRL_NAME", Upper_Text(From_QString(Ctrl->objectName())));
  if (row >= 0) Apply_Ctrl_Attr_Row(row);
}

// Sends one row to its target. With mode "H" or "D" the CTRL_TYPE inside S_PARAM picks a button,
// page or menu item; otherwise the name is looked up among the controls. For example, type
// "IS_BUTTON" with mode "H" hides the button, while type "IS_BUTTON" with another mode goes on to
// the control lookup.
void O_MedForm::Apply_Ctrl_Attr_Row(int Row_No) {
  if (!F_Ctrls_Attr_Table || !F_Ctrls_Attr_Table->valid_row(Row_No)) return;
  const std::unique_ptr<O_Flds> row = F_Ctrls_Attr_Table->Row_As_Flds(Row_No);
  const std::string name = row->AsText("CTRL_NAME");
  const std::string type = row->get_text_param("S_PARAM", "CTRL_TYPE");
  const std::string mode = Trim_Text(row->AsText("CTRL_MODE"));
  if (mode == "H" || mode == "D") {
    if (type == "IS_BUTTON") {
      if (o_button* button = Find_Form_Button(this, name)) {
        if (mode == "H") button->SetVisible(false);
        else button->SetEnabled(false);
      }
      // Returns even when no such button was found, so that a button's row does not reach a
      // control that happens to have the same name. The page and menu cases do the same.
      return;
    }
    if (type == "IS_PAGE") {
      O_PageControl* pages = nullptr;
      if (QWidget* page = Find_Page(this, name, pages)) {
        if (mode == "H") pages->Hide_Page(page);
        if (mode == "D") pages->Disable_Page(page);
      }
      return;
    }
    if (type == "IS_MENU") {
      // The menu may not hold the item yet when the rows are applied; `Apply_Menu_Attrs` repeats
      // this step once the menu is built.
      Apply_Menu_Mode(APopupMenu(), name, mode);
      return;
    }
  }
  O_CustomControl* control = Get_CustomControl(name);
  if (control == nullptr) return;
  control->Set_User_Attributes(*row);
  // Moves up from `ctNone` alone, so a `ctAll` set by the form attributes is not lowered to
  // `ctSelected` by a single control.
  if (F_Save_changes == ctNone && control->Save_changes() == kLogicTrue) F_Save_changes = ctSelected;
}

// Second pass over the loaded rows for the menu items alone. `Build_Popup_Menu` calls it last,
// because items are found by name and must exist by then.
void O_MedForm::Apply_Menu_Attrs() {
  if (!F_Ctrls_Attr_Table) return;
  for (int row = 0; row < F_Ctrls_Attr_Table->Rows_Count(); ++row) {
    const std::unique_ptr<O_Flds> flds = F_Ctrls_Attr_Table->Row_As_Flds(row);
    if (flds->get_text_param("S_PARAM", "CTRL_TYPE") != "IS_MENU") continue;
    Apply_Menu_Mode(APopupMenu(), flds->AsText("CTRL_NAME"), Trim_Text(flds->AsText("CTRL_MODE")));
  }
}

void O_MedForm::Show_Ctrls_Attributes() { Show_Screen_Dialog(this, "TCTRLS_ATTRIBUTES_FORM"); }

// The handler captures the screen, so the item must not be clicked after the screen is gone.
void O_MedForm::Add_Ctrl_Attr_Menu() {
  Add_Popup_Menu_secured("CTRL_ATTRIBUTES", "S_MENU_CTRL_ATTR", Utf8_To_Cp1256("مواصفات الحقول"), "Ctrls Attributes",
                         kLogicTrue, [this](void*) { Show_Ctrls_Attributes(); });
}

}  // namespace vdo
