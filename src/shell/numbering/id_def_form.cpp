// The dictionary ID-code definition screen (see id_def_form.h).
#include "shell/numbering/id_def_form.h"

#include <algorithm>
#include <cmath>

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "controls/panels/buttons.h"
#include "core/code_format.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/field_map.h"
#include "grids/columns/combo_column.h"
#include "grids/grid/table_grid.h"
#include "shell/numbering/code_width.h"
#include "shell/numbering/dict_definition.h"

namespace vdo {
namespace {

// Runs the screen on which a dictionary's code format is edited. Choosing a dictionary sets F_Dict
// and fills the controls from it; each change then recomputes WIDTH and, from that, the sample.
// SEGMENTED switches between two sources of the width, the level controls and the rows of the
// segment grid. Saving checks the width, puts the controls into the dictionary it is given, and
// writes or deletes the segment rows. F_Dict is null while no dictionary is chosen, and the
// methods allow for that.
std::string level_name(int n) { return "LEVEL" + std::to_string(n); }

}  // namespace

void TAbs_ID_DEF_FORM::Create(QWidget* owner) {
  // The base goes first: the panels below are searched among the child widgets, which must exist
  // by then.
  O_Numbering_Form::Create(owner);
  f_levels_tab = Panel_Of("LevelsTab");
  f_segments_tab = Panel_Of("SegmentsTab");
  if (f_levels_tab != nullptr)
    Add_Button(f_levels_tab, "Load_Form_Dict_Btn", "&تحميل محتوات النموذج", "L&oad Form Controls", 352, 112, 180,
               [this] { Load_Form_Dict_BtnClick(); });
  // Needs f_segments_tab, found above; the grid is built inside that panel.
  Make_Segment_Grid();
  if (f_segments_tab != nullptr) f_segments_tab->hide();
}

QWidget* TAbs_ID_DEF_FORM::Panel_Of(const std::string& name) {
  // The wanted name is upper-cased and compared with Ctrl_Name as it stands. The first match is
  // returned, and null tells the callers to do without the panel.
  const std::string wanted = Upper_Text(name);
  for (QWidget* widget : findChildren<QWidget*>())
    if (auto* control = dynamic_cast<O_abs_Control*>(widget); control != nullptr && control->Ctrl_Name() == wanted)
      return control;
  return nullptr;
}

const O_Form_Handlers& TAbs_ID_DEF_FORM::Form_Handlers() const {
  // Built once and shared by the screens of this class; it holds member pointers, not objects, so
  // it is bound to no single screen.
  static const O_Form_Handlers table = [] {
    using F = TAbs_ID_DEF_FORM;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("ModulesChangeValue", &F::ModulesChangeValue);
    t.Add("Dict_Name_Change_Value", &F::Dict_Name_Change_Value);
    t.Add("Save_Id", &F::Save_Id);
    t.Add("PAD_ZEROChangeValue", &F::PAD_ZEROChangeValue);
    t.Add("valid_Level", &F::valid_Level);
    t.Add("EDIT_FORMATValidate", &F::EDIT_FORMATValidate);
    t.Add("Auto_SerialChangeValue", &F::Auto_SerialChangeValue);
    t.Add("SegmentedChangeValue", &F::SegmentedChangeValue);
    // Every pre-validation reads the one table of entry rules.
    for (const char* name : {"Dict_SEPARATORPreValidate", "PAD_ZEROPreValidate", "EDIT_FORMATPreValidate",
                             "Auto_SerialPreValidate", "START_NUMPreValidate", "USE_SYSTEM_PREFIXPreValidate",
                             "SegmentedPreValidate", "DECIMALSPreValidate", "DICT_SelectedPreValidate"})
      t.Add(name, &F::Entry_Rule);
    // Covers LEVEL2 to LEVEL9. LEVEL1 has no entry rule and stays open.
    for (int n = 2; n <= kLevel_Controls; ++n) t.Add(level_name(n) + "PreValidate", &F::Entry_Rule);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// Dictionaries

void TAbs_ID_DEF_FORM::Fill_Dict_List(const std::string& module) {
  std::unique_ptr<O_module_Dict_List> all = Module_Dicts_Of_Session(module);
  for (int i = all->count() - 1; i >= 0; --i) {
    std::shared_ptr<O_Dict> entry = all->Get_Shared(i);
    // Entries that are always hidden or not basic are left out; module "00" entries are listed
    // along with the chosen module's.
    if (!entry || entry->Ctrl_Mode() == CONTROL_IS_ALWAYS_HIDDEN || entry->Status != dtBasic) continue;
    if (entry->Module_Id == module || entry->Module_Id == "00") Put_In_Dict_List(entry);
  }
  for (const std::string& id : Extra_Dict_Ids()) {
    O_Dict* entry = get_dict(id);
    if (entry == nullptr || entry->Ctrl_Mode() == CONTROL_IS_HIDDEN || entry->Dict_Visible != kLogicTrue ||
        entry->Status != dtBasic)
      continue;
    // An entry the module list already holds is used as shared from there. One from elsewhere
    // comes as a plain pointer, so a copy is made that the list can own.
    const int index = all->Get_index(entry->Id());
    if (index >= 0) Put_In_Dict_List(all->Get_Shared(index));
    else Put_In_Dict_List(Copy_Dict_For_Save(*entry));
  }
}

void TAbs_ID_DEF_FORM::Load_Selected_Dict() {
  // Drops the prefix choices read for the previous dictionary. While this list is empty, Form2Dict
  // leaves the prefix dictionary alone.
  if (O_ComboBox* selected = Combo("DICT_SELECTED")) selected->clear_Lists();
  // Cleared before the lookups, so that both early returns leave no dictionary chosen.
  F_Dict = nullptr;
  const std::string id = Combo_Value("DICT_NAME");
  if (Trim_Text(id).empty()) return;
  F_Dict = get_dict(id);
  if (F_Dict == nullptr) return;
  Dict2Form(*F_Dict);
  // A code with neither a father nor segments has one part, so a separator would have nothing to
  // separate.
  if (!Has_Father() && !On("SEGMENTED")) Select_Value("DICT_SEPARATOR", "");
  // Follows Dict2Form because the sample is built from the controls, not from the dictionary.
  Refresh_Sample();
  Choose_Page();
}

bool TAbs_ID_DEF_FORM::Is_Numeric() const { return F_Dict != nullptr && F_Dict->Data_Type() == IS_NUMBER; }

bool TAbs_ID_DEF_FORM::Has_Father() const { return F_Dict != nullptr && F_Dict->Must_Has_Father == kLogicTrue; }

void TAbs_ID_DEF_FORM::Dict2Form(O_Dict& dict) {
  Put_Dict_Heading(dict);
  const O_Format& format = dict.Format();
  const int count = format.Max_levels();
  // Levels of 3 and 2 fill LEVEL1 and LEVEL2; the other seven are blanked, which also wipes the
  // previous dictionary's values.
  for (int n = 1; n <= kLevel_Controls; ++n)
    Put(level_name(n), n <= count && format.Levels().Get(n) > 0 ? std::to_string(format.Levels().Get(n)) : "");
  Put("WIDTH", std::to_string(format.Length()));
  // A maximum of 12 is shown as 20, one of 30 as 30. The check before saving reads this control,
  // so the raised value is the limit that counts.
  Put("MAX_WIDTH", std::to_string(std::max(dict.Max_Width, kMin_Shown_Max_Width)));
  Put_Logic("PAD_ZERO", format.Pad_Zero() == kLogicTrue);
  Put_Logic("USE_SYSTEM_PREFIX", dict.Use_System_Prefix == kLogicTrue);
  Put("EDIT_FORMAT", format.Edit_Format());
  Put_Logic("SEGMENTED", dict.Format_Type == ftSegmented);
  Put("DECIMALS", dict.Data_Type() == IS_NUMBER ? std::to_string(format.Dec()) : "");
  // A separator the list does not offer falls back to the empty choice, so the one of the previous
  // dictionary does not stay selected.
  if (!Select_Value("DICT_SEPARATOR", format.Separator())) Select_Value("DICT_SEPARATOR", "");
  Put_Logic("AUTO_SERIAL", dict.Auto_Number() == kLogicTrue);
  // The start number is shown as well: the save writes it back.
  Put("START_NUM", dict.Start_Number);
  Select_Value("DATA_SEC_TYPE", std::to_string(dict.User_Secured_Access_Type));
}

void TAbs_ID_DEF_FORM::Form2Dict(O_Dict& dict) {
  Take_Dict_Heading(dict);
  O_Format& format = dict.Format();
  format.SetPad_Zero(Bool2Logic(On("PAD_ZERO")));
  format.SetSeparator(Dict_Has_Separator() == kLogicTrue ? Trim_Text(Combo_Value("DICT_SEPARATOR")) : "");
  dict.Use_System_Prefix = Bool2Logic(On("USE_SYSTEM_PREFIX"));
  // Only numeric dictionaries take the decimals; for others the control is blank and the stored
  // value is kept.
  if (dict.Data_Type() == IS_NUMBER) format.SetDec(Int("DECIMALS"));
  dict.Auto_Type = On("AUTO_SERIAL") ? atContinous : atNoAuto;
  dict.Start_Number = Trim_Text(Text("START_NUM"));
  dict.Format_Type = On("SEGMENTED") ? ftSegmented : ftNone;
  // Emptied first so that no level of the old format outlives a shorter new one.
  format.Levels().Clear();
  for (int n = 1; n <= kLevel_Controls; ++n) format.Levels().Put(n, Int(level_name(n)));
  format.SetLength(Int("WIDTH"));
  format.SetEdit_Format(Trim_Text(Text("EDIT_FORMAT")));
  dict.User_Secured_Access_Type = Text2Int(Combo_Value("DATA_SEC_TYPE"));
  // A code of several levels or segments has no system prefix, whatever the check box says. The
  // test must follow the lines that set the levels and the format type, since it reads both.
  if (format.Max_levels() > 1 || dict.Format_Type == ftSegmented) dict.Use_System_Prefix = kLogicFalse;
  // Without a list read from the entry screen the prefix dictionary stays:
  // only a choice made in the list changes it.
  if (O_ComboBox* selected = Combo("DICT_SELECTED"); selected != nullptr && selected->Items_Count() > 0)
    dict.Prefix_Dict_Id = Selected_Prefix_Dict();
}

// ---------------------------------------------------------------------------
// Widths, sample and pages

T_Logic TAbs_ID_DEF_FORM::Dict_Has_Separator() {
  return Bool2Logic(!Trim_Text(Combo_Value("DICT_SEPARATOR")).empty());
}

std::vector<int> TAbs_ID_DEF_FORM::Levels() {
  std::vector<int> levels;
  // Gives nine entries in control order, with a negative width counted as 0 and thus as an empty
  // level.
  for (int n = 1; n <= kLevel_Controls; ++n) levels.push_back(std::max(0, Int(level_name(n))));
  return levels;
}

int TAbs_ID_DEF_FORM::Code_Width() {
  const bool separator = Dict_Has_Separator() == kLogicTrue;
  // Without segments, or without a grid, the width comes from the level controls and nothing on
  // the screen is changed.
  if (!On("SEGMENTED") || f_grid == nullptr) return Levels_Code_Width(Levels(), separator);
  std::vector<T_Segment_Width> rows;
  // Grid rows are counted from 1.
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    rows.push_back({f_grid->Get_asnum("COL_SIZE", row), !Trim_Text(f_grid->Get_astext("DICT_COMBO", row)).empty()});
  const int width = Segments_Code_Width(rows, separator);
  // In segmented mode this call also writes to the screen: the total becomes the one level of the
  // code. Rows of 4 and 3 that both name a dictionary, with a separator, give 7 + 1, so LEVEL1
  // shows 8 and the others go blank. Levels() then yields the same width.
  Put("LEVEL1", std::to_string(width));
  for (int n = 2; n <= kLevel_Controls; ++n) Put(level_name(n), "");
  return width;
}

void TAbs_ID_DEF_FORM::Refresh_Sample() {
  O_Control* sample = Ctrl("SAMPLE");
  if (sample == nullptr) return;
  O_Format& format = sample->GetFormat();
  format.Levels().Clear();
  int n = 1;
  // Stops at the first empty level, as the width calculation does, so sample and width describe
  // the same code.
  for (const int width : Levels()) {
    if (width <= 0) break;
    format.Levels().Put(n++, width);
  }
  format.SetPad_Zero(Bool2Logic(On("PAD_ZERO")));
  format.SetSeparator(Dict_Has_Separator() == kLogicTrue ? Trim_Text(Combo_Value("DICT_SEPARATOR")) : "");
  // Takes the WIDTH control as it is now, so callers that change the width must put it there
  // before calling this.
  format.SetLength(Int("WIDTH"));
  sample->Set_Format();
  sample->SetAsText("");
}

void TAbs_ID_DEF_FORM::Choose_Page() {
  const bool segmented = On("SEGMENTED");
  // A segmented code is neither numbered automatically nor padded; May_Enter likewise closes
  // SEGMENTED while AUTO_SERIAL is on.
  if (segmented) {
    Put_Logic("AUTO_SERIAL", false);
    Put_Logic("PAD_ZERO", false);
  }
  if (f_grid != nullptr) f_grid->SetCtrl_Mode(segmented ? CONTROL_IS_EDITED : CONTROL_IS_DISPLAYED_NON_STOP);
  // Filled on both pages, so the grid belongs to the chosen dictionary even while it is hidden.
  Fill_Grid(f_grid);
  // A dictionary without segment rows still gets one row to type in. The test has to follow the
  // filling.
  if (f_grid != nullptr && f_grid->Row_Count() == 0) f_grid->Add_Empty_Row();
  if (f_levels_tab != nullptr) f_levels_tab->setVisible(!segmented);
  if (f_segments_tab != nullptr) f_segments_tab->setVisible(segmented);
}

// ---------------------------------------------------------------------------
// Entry rules

bool TAbs_ID_DEF_FORM::May_Enter(const std::string& control) {
  const std::string name = Upper_Text(control);
  const bool numeric = Is_Numeric();
  const bool auto_serial = On("AUTO_SERIAL");
  // The first matching name decides. For a numeric dictionary automatic numbering, padding,
  // segments and separator are closed and DECIMALS is open.
  if (name == "AUTO_SERIAL" || name == "USE_SYSTEM_PREFIX") return !numeric;
  if (name == "PAD_ZERO" || name == "SEGMENTED") return !numeric && !auto_serial;
  if (name == "DICT_SEPARATOR" || name == "DATA_SEC_TYPE") return !numeric && Has_Father() && !auto_serial;
  // Levels below the first need a dictionary with a father. LEVEL1 is excluded here and reaches
  // the final true.
  if (name.rfind("LEVEL", 0) == 0 && name != "LEVEL1") return !auto_serial && Has_Father();
  if (name == "START_NUM") return !numeric && auto_serial;
  if (name == "DICT_SELECTED") return auto_serial;
  if (name == "DECIMALS") return numeric;
  // A mask is for a plain code only: no zero padding, no separator and no second level.
  if (name == "EDIT_FORMAT") return !On("PAD_ZERO") && Dict_Has_Separator() != kLogicTrue && Int("LEVEL2") <= 0;
  return true;
}

void TAbs_ID_DEF_FORM::Entry_Rule(O_PreControl* sender, T_Logic& ok) {
  // Without a sender the answer is left as the caller set it.
  if (sender != nullptr) ok = Bool2Logic(May_Enter(sender->Ctrl_Name()));
}

// ---------------------------------------------------------------------------
// Changes

void TAbs_ID_DEF_FORM::PAD_ZEROChangeValue(O_PreControl*) {
  // The common recalculation: the level, numbering, segment and grid handlers call it too, with a
  // null sender, so the sender must stay unused.
  const int width = Code_Width();
  // Written before the sample is refreshed, because Refresh_Sample reads the length from this
  // control.
  Put("WIDTH", std::to_string(width));
  if (O_Control* mask = Ctrl("EDIT_FORMAT")) {
    // The mask control takes the new width as its own length, so what can be typed there follows
    // the code.
    mask->GetFormat().SetLength(width);
    mask->Set_Format();
  }
  Refresh_Sample();
}

void TAbs_ID_DEF_FORM::valid_Level(O_PreControl*, T_Logic& ok) {
  // An entry such as 3, empty, 2 is refused before the recalculation, so WIDTH keeps the value of
  // the last accepted levels.
  if (const int refused = Check_Levels(Levels()); refused != 0) {
    Execute_Error(refused);
    ok = kLogicFalse;
    return;
  }
  PAD_ZEROChangeValue(nullptr);
}

void TAbs_ID_DEF_FORM::EDIT_FORMATValidate(O_PreControl*, T_Logic& ok) {
  // Compared with the WIDTH shown: at width 5 a mask of 5 characters passes and one of 6 is
  // refused.
  if (const int refused = Check_Edit_Mask(Text("EDIT_FORMAT"), Int("WIDTH")); refused != 0) {
    Execute_Error(refused);
    ok = kLogicFalse;
  }
}

void TAbs_ID_DEF_FORM::Auto_SerialChangeValue(O_PreControl*) {
  const bool on = On("AUTO_SERIAL");
  // The button and the prefix list serve automatic numbering only, so both follow the check box.
  if (O_UserBtn* button = Button("Load_Form_Dict_Btn")) button->setEnabled(on);
  if (O_CustomControl* selected = Get_Control("DICT_SELECTED"))
    selected->SetCtrl_Mode(on ? CONTROL_IS_EDITED : CONTROL_IS_DISPLAYED_NON_STOP);
  if (!on) {
    Put("START_NUM", "");
    return;
  }
  // An automatic number is one zero-padded level: separator, segments and LEVEL2 to LEVEL9 are
  // cleared, while LEVEL1 keeps its width.
  Put_Logic("PAD_ZERO", true);
  Select_Value("DICT_SEPARATOR", "");
  // Read before the check box is cleared, since it tells whether the pages must be switched back.
  const bool was_segmented = On("SEGMENTED");
  Put_Logic("SEGMENTED", false);
  for (int n = 2; n <= kLevel_Controls; ++n) Put(level_name(n), "");
  if (was_segmented) Choose_Page();
  // Comes last so that width and sample are computed from the values just cleared.
  PAD_ZEROChangeValue(nullptr);
}

void TAbs_ID_DEF_FORM::SegmentedChangeValue(O_PreControl*) {
  // Must precede the recalculation: it fills the grid, whose rows give the width of a segmented
  // code.
  Choose_Page();
  PAD_ZEROChangeValue(nullptr);
}

void TAbs_ID_DEF_FORM::Load_Form_Dict_BtnClick() {
  // The filter accepts controls whose key order is 0 or less, which leaves out those with a
  // positive one.
  Load_Prefix_Dicts(F_Dict, [](O_Control* control, O_Dict*) { return control->Tbl_Key_Order() <= 0; });
}

// ---------------------------------------------------------------------------
// Saving

int TAbs_ID_DEF_FORM::Check_Before_Save() {
  // The width is computed afresh and not read from WIDTH; for a segmented code this also rewrites
  // the level controls. With a maximum of 20, a width of 20 passes and 21 is refused.
  return Code_Width() > Int("MAX_WIDTH") ? kErr_Width_Above_Max : 0;
}

int TAbs_ID_DEF_FORM::Save_Own_Rows(O_Dict& saved) {
  const std::string session = Getsession_id();
  // A code that is not segmented must leave no segment rows behind from an earlier definition.
  if (saved.Format_Type != ftSegmented)
    return Delete_Dict_Segment_Rows(session, Get_Session_Comp_Id(session), saved.Id());
  if (f_grid == nullptr) return 0;
  // Renumbered from 1 in grid order before the save, so that the stored COUNTER values have no
  // gaps or repeats after rows were added or removed.
  for (int row = 1; row <= f_grid->Row_Count(); ++row) f_grid->Set_asint("COUNTER", row, row);
  const int status = Save_Grids_Data();
  // Done only after the rows were written; on a failed save the status goes back alone.
  if (status == 0) Add_Extra_Data_Obj(saved.Id());
  return status;
}

// ---------------------------------------------------------------------------
// The segment grid

void TAbs_ID_DEF_FORM::Make_Segment_Grid() {
  // Without the panel no grid is made, which is why the other methods test f_grid.
  if (f_segments_tab == nullptr) return;
  auto* grid = new O_Grid(f_segments_tab);
  grid->SetName("SEGMENT_DEF_GRID");
  // Leaves a margin of 4 on each side of the panel.
  grid->setGeometry(4, 4, f_segments_tab->width() - 8, f_segments_tab->height() - 8);
  grid->SetTable_Info_Name("S_EXTRA_DATA_CONFIG_TBL");
  struct Column_Def {
    const char* id;
    T_Control_Type type;
    const char* field;
    const char* atext;
    const char* ltext;
    int width;
  };
  // The id is the column's name in this code, the field its name in the table: COL_SIZE is stored
  // in CONT_SIZE and DICT_COMBO in RELATED_DICT.
  const Column_Def columns[] = {
      {"COL_SIZE", IS_NUM_EDIT, "CONT_SIZE", "العرض", "Width", 70},
      {"DICT_COMBO", IS_COMBO, "RELATED_DICT", "مكون من", "Related ID", 220},
      {"SHOW_DATA", IS_COMBO, "SHOW_TYPE", "نوع العرض", "Show Type", 120},
      {"ADDITIONAL_DATA", IS_CHECK, "OBJ_ADD", "بيان إضافى", "Add Data", 90},
      {"SEG_AUTO_SERIAL", IS_CHECK, "AUTO_SERIAL", "مسلسل تلقائي", "Auto Serial", 90},
      {"COUNTER", IS_NUM_EDIT, "COUNTER", "", "", 45},
  };
  for (const Column_Def& def : columns) {
    O_Column* column = grid->Add_column(def.id, def.type);
    column->SetFld_Name(def.field);
    column->SetSaved(kLogicTrue);
    // The Arabic texts are UTF-8 in this source and are converted because the caption takes code
    // page 1256.
    column->Caption().Assign(Utf8_To_Cp1256(def.atext), def.ltext);
    column->SetCol_Width(def.width);
  }
  // The width is not typed: Dict_Combo_Change_Value sets it from the related dictionary.
  grid->get_column_by_id("COL_SIZE")->SetCtrl_Mode(CONTROL_IS_DISPLAYED_NON_STOP);
  grid->get_column_by_id("COL_SIZE")->SetSummed(kLogicTrue);
  grid->get_column_by_id("COUNTER")->SetCtrl_Mode(CONTROL_IS_DISPLAYED_NON_STOP);
  if (auto* show = dynamic_cast<O_Combo_Column*>(grid->get_column_by_id("SHOW_DATA"))) {
    show->Add_Item("", "", "", "");
    show->Add_Item("CODE", "CODE", Utf8_To_Cp1256("الرقم"), "Code");
    show->Add_Item("TEXT", "TEXT", Utf8_To_Cp1256("الوصف"), "Description");
  }
  if (auto* related = dynamic_cast<O_Combo_Column*>(grid->get_column_by_id("DICT_COMBO")))
    related->SetOn_Change_Value([this](O_PreControl*) {
      // The test matters during the set-up, as f_grid is assigned only at the end of this method.
      if (f_grid != nullptr) Dict_Combo_Change_Value(f_grid->Current_Row());
    });
  grid->get_column_by_id("SHOW_DATA")->SetOn_PreValid([this](O_Column*, int row, T_Logic& ok) {
    const std::string related = Trim_Text(f_grid->Get_astext("DICT_COMBO", row));
    // Without a related dictionary the answer stays as it came in.
    if (related.empty()) return;
    const O_Dict* dict = get_dict(related);
    // Choosing between code and description needs a text dictionary that has a master table; for
    // others the cell is closed.
    ok = Bool2Logic(dict != nullptr && dict->Data_Type() == IS_TEXT && dict->Master_Table_Info() != nullptr);
  });
  grid->get_column_by_id("ADDITIONAL_DATA")->SetOn_PreValid([this](O_Column*, int row, T_Logic& ok) {
    // A row numbered automatically cannot be additional data as well.
    ok = Bool2Logic(f_grid->Get_aslogic("SEG_AUTO_SERIAL", row) != kLogicTrue);
  });
  grid->SetBefore_Retrieve([this](O_Custom_Grid*, T_Logic& ok) { Segment_DEF_GRIDBefore_Retrieve(ok); });
  grid->SetKey_Flds_Event([this](O_Flds* flds) { Segment_DEF_GRIDKey_Flds_Event(flds); });
  grid->SetSaved_Flds_Event([this](O_Flds* flds) { Segment_DEF_GRIDSaved_Flds_Event(flds); });
  // Columns and events are set before this call, so the grid finishes loading with its complete
  // definition.
  grid->Loaded();
  // The grid gets the number after the controls already registered.
  Register_Control(grid, static_cast<int>(Get_Controls().size()) + 1);
  f_grid = grid;
}

void TAbs_ID_DEF_FORM::Segment_DEF_GRIDBefore_Retrieve(T_Logic& ok) {
  auto* related = dynamic_cast<O_Combo_Column*>(f_grid->get_column_by_id("DICT_COMBO"));
  if (related != nullptr) {
    // The choices are rebuilt at each retrieve because they depend on the chosen module and on
    // F_Dict.
    related->SetItems_Count(0);
    // Item 0 is the column's empty choice.
    related->Add_Item("", "", "", "");
    std::unique_ptr<O_module_Dict_List> all = Module_Dicts_Of_Session(Chosen_Module());
    for (int i = 0; i < all->count(); ++i) {
      const O_Dict* entry = all->Get_Item(i);
      // The chosen dictionary is left out along with hidden ones, so that a code cannot be offered
      // as a segment of itself.
      if (entry == nullptr || entry->Status != dtBasic || entry->Dict_Visible != kLogicTrue ||
          Is_Ctrl_Mode_Hidden(entry->Ctrl_Mode()) == kLogicTrue || (F_Dict != nullptr && entry->Id() == F_Dict->Id()))
        continue;
      related->Add_Item(entry->Id(), entry->Id(), entry->Obj_Name().AText(), entry->Obj_Name().LText());
    }
  }
  // Without a dictionary there are no rows to read.
  if (F_Dict == nullptr) {
    // The rows of the previous dictionary are removed here, because the refused retrieve will not
    // replace them.
    f_grid->Delete_grid_data();
    ok = kLogicFalse;
  }
}

void TAbs_ID_DEF_FORM::Segment_DEF_GRIDKey_Flds_Event(O_Flds* flds) {
  if (F_Dict == nullptr || flds == nullptr) return;
  // These are the same three keys Delete_Dict_Segment_Rows uses, so reading and deleting address
  // the same rows.
  flds->Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(Getsession_id()));
  flds->Add_Text_Fld("DICT_ID", F_Dict->Id());
  flds->Add_Logic_Fld("OBJ_SEGMENT", kLogicTrue);
}

void TAbs_ID_DEF_FORM::Segment_DEF_GRIDSaved_Flds_Event(O_Flds* flds) {
  if (flds == nullptr) return;
  // Marks each saved row as a segment; without it the key above would not find the row again.
  flds->Add_Logic_Fld("OBJ_SEGMENT", kLogicTrue);
  if (F_Dict != nullptr) flds->Add_Text_Fld("MODULE_ID", F_Dict->Module_Id);
}

void TAbs_ID_DEF_FORM::Dict_Combo_Change_Value(int row) {
  // The row is the grid's current one and may lie outside the grid, for instance when the grid is
  // empty.
  if (f_grid == nullptr || row < 1 || row > f_grid->Row_Count()) return;
  const O_Dict* related = get_dict(Trim_Text(f_grid->Get_astext("DICT_COMBO", row)));
  // Choosing a dictionary with codes of length 5 makes the segment 5 wide; an empty or unknown id
  // makes it 0.
  f_grid->Set_asint("COL_SIZE", row, related != nullptr ? related->Format().Length() : 0);
  // The changed row alters the total, so width, LEVEL1 and sample are brought up to date at once.
  PAD_ZEROChangeValue(nullptr);
}

}  // namespace vdo
