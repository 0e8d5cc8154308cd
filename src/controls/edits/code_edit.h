// The code, ID and text edits built on the base edit.
//
// `O_EDIT`, the code edit: one value for both languages (the
// second-language buffer), typed text normalised by the control's code
// format. A dictionary code is upper-cased at validation unless the control
// is case-sensitive, and shown upper-case while typed when the dictionary
// has a master table. In password mode with `Edit_Coded` the buffer holds
// the coded text (`Code_Text`) of the trimmed, upper-cased entry and the edit
// shows it decoded. Shift+Space on a levelled key code opens the level
// dialog registered by the forms engine (nothing until one is).
//
// `o_id_edit`, the ID edit: a code edit with a name box beside it showing
// the name of the entered code in the control's language, taken from the
// record the control read: left of the edit (at 0) right to left, after
// the edit and its buttons left to right. The name fields: the given ones;
// the dictionary's columns for an external control type of name, level,
// date or detailed (unless the type is ectFld); an empty one the
// dictionary's name column of that language.
//
// `O_Text_EDIT`, the bilingual text edit: each language its own value and
// field; its letter case is ignored while the language reads right to left.
#pragma once

#include <functional>
#include <string>

#include "controls/edits/edit.h"
#include "core/lines.h"

class QLabel;

namespace vdo {

class O_EDIT;

// Opens the level dialog for a code edit (the forms engine registers it).
using T_Level_Dialog = std::function<void(O_EDIT& edit)>;
// Registers the dialog and returns the one before; an empty one removes it.
T_Level_Dialog Register_Level_Dialog(T_Level_Dialog dialog);

class O_EDIT : public O_PreEDIT {
 public:
  // Case_Sensitive "0", text of 100 characters without decimals,
  // Level_Fld_Name "ID_LEVEL".
  explicit O_EDIT(QWidget* parent = nullptr);

  // "Case_Sensitive", "Edit_Format" and the four search events after the
  // base's (which publishes the search, validation and key properties).
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  bool Edit_Coded() const { return F_Edit_Coded; }
  void SetEdit_Coded(bool coded) { F_Edit_Coded = coded; }
  T_Logic Case_Sensitive() const { return F_Case_Sensitive; }
  void SetCase_Sensitive(T_Logic v) { F_Case_Sensitive = v; }
  const std::string& Level_Fld_Name() const { return F_Level_Fld_Name; }
  void SetLevel_Fld_Name(const std::string& name) { F_Level_Fld_Name = name; }
  void SetSlave_Ctrls(const TStringList& names) { Slave_Ctrls() = names; }

  void SetButton_Visible(bool visible) override;
  // A client control takes the mode instead.
  void SetCtrl_Mode(T_Control_Mode mode) override;
  void Load_From_Dict() override;
  void Buffer2Screen(T_Language L) override;
  void Screen2Buffer() override;
  void Shift_Space_Action() override;
  void Ctrl_Space_Action() override {}
  T_Logic DoValidate() override;

 private:
  bool Coded_Password() { return GetCtrl_Mode() == CONTROL_IS_PASSWORD && F_Edit_Coded; }

  bool F_Edit_Coded = false;
  T_Logic F_Case_Sensitive = kLogicFalse;
  std::string F_Level_Fld_Name = "ID_LEVEL";
};

class o_id_edit : public O_EDIT {
 public:
  // Name width 100, width 250, the name box, external type ectNone.
  explicit o_id_edit(QWidget* parent = nullptr);
  ~o_id_edit() override;

  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  QLabel* Name_Label() const { return f_name_label; }
  const std::string& name_afld_name() const { return f_name_afld_name; }
  void Setname_afld_name(const std::string& name);
  const std::string& name_lfld_name() const { return f_name_lfld_name; }
  void Setname_lfld_name(const std::string& name);
  T_External_Ctrl_Type name_external_ctrl_type() const { return F_name_External_Ctrl_Type; }
  void Setname_external_ctrl_type(T_External_Ctrl_Type type) { F_name_External_Ctrl_Type = type; }
  void Setname_width(int width);

  // The two names; each write refreshes the name box.
  std::string name_atext() const { return f_name_values[0]; }
  void Setname_atext(const std::string& text);
  std::string name_ltext() const { return f_name_values[1]; }
  void Setname_ltext(const std::string& text);
  // The name of the control's language.
  std::string name_astext() const;
  // The names from the field list (the control's record fields for null).
  void Load_Names(const O_Flds* flds);

  void Assign_Edit_Width(int width) override;
  void SetLanguage(T_Language language) override;
  void Arrange() override;
  void Init_Data() override;
  // The code from the fields, the names from the same fields; an empty
  // code shows no names.
  int Fill_From_Flds(const O_Flds* flds, int which = 0) override;
  int get_ctrl_flds(O_Flds& flds) override;
  T_Logic DoValidate() override;
  // The hint and the names from the code's own row (none: both cleared).
  // A data-entry screen hands the row here after it filled the control from
  // the screen's record, whose name fields are the record's, not the code's.
  void Assign_Hint_from_Flds(const O_Flds* flds) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Refresh_Name();
  void Clear_Names();

  std::string f_name_afld_name;
  std::string f_name_lfld_name;
  QLabel* f_name_label;
  TStringList f_name_values{"", ""};
  T_External_Ctrl_Type F_name_External_Ctrl_Type = ectNone;
};

class O_Text_EDIT : public O_PreEDIT {
 public:
  // Two values, text of 100 characters.
  explicit O_Text_EDIT(QWidget* parent = nullptr);

  void Init_Ctrl_Type() override { F_Control_Type = IS_TEXT_EDIT; }
  void SetButton_Visible(bool visible) override;
  // Stored; applied unless the language reads right to left.
  void SetCharCase(TEditCharCase char_case) override;
  TEditCharCase User_CharCase() const { return F_CharCase; }
  void SetLanguage(T_Language language) override;

 private:
  TEditCharCase F_CharCase = ecNormal;
};

}  // namespace vdo
