// Applying a screen's layout file: the control pass, the placement of the
// controls it made, the grid pass, and the engine's layout hook.
#include "forms/layout/form_layout.h"

#include <QVariant>
#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "controls/base/med_control.h"
#include "controls/edits/combo_box.h"
#include "controls/edits/edit.h"
#include "controls/edits/number_edit.h"
#include "controls/panels/panels.h"
#include "controls/paint/fonts.h"
#include "core/codec.h"
#include "core/enums.h"
#include "core/err_log.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "forms/definitions/screen_definition.h"
#include "forms/engine/data_form.h"
#include "forms/layout/report_layout.h"
#include "grids/columns/combo_column.h"
#include "grids/columns/counter_column.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "session/files.h"
#include "session/ini_file.h"

namespace vdo {

namespace {

using json = nlohmann::json;

// Where the loader keeps its mark and the fixed positions.
constexpr char kTag_Property[] = "Tag";
// Set when a section gives a position. `Place` asks only whether the parameter exists, not for its
// value, so a control fixed at 0 still counts as fixed.
constexpr char kFixed_Left[] = "PARAM_FIXED_LEFT";
constexpr char kFixed_Top[] = "PARAM_FIXED_TOP";
constexpr char kFixed_Width[] = "PARAM_FIXED_WIDTH";
// Placement: left margin, gap below the declared controls, row pitch, gap
// beside a master control, margin below the lowest control.
constexpr int kLeft_Margin = 5;
constexpr int kFirst_Gap = 10;
constexpr int kRow_Pitch = 25;
constexpr int kBeside_Gap = 5;
constexpr int kBottom_Margin = 5;

// An object without the property reads as 0, so the mark has to be a nonzero number to tell made
// objects from declared ones.
bool made_here(const QObject* object) { return object->property(kTag_Property).toInt() == kLayout_Made_Tag; }
void mark_made(QObject* object) { object->setProperty(kTag_Property, kLayout_Made_Tag); }

// The class a form-control section's CTRL_TYPE makes; "" for none.
std::string control_class_of(const std::string& ctrl_type) {
  // Types are matched exactly, letter case included. GRID has no entry, so the control pass makes
  // nothing for such a section; the grid pass does. A missing or unknown type gives "" and the
  // section is passed over unless its control already exists.
  static const std::pair<const char*, const char*> kClasses[] = {
      {"ID", "O_EDIT"},       {"TEXT", "O_Text_EDIT"},   {"NUM", "O_Num_EDIT"}, {"DATE", "O_Date_EDIT"},
      {"CHECK", "O_CHECKBOX"}, {"COMBO", "O_ComboBox"}, {"MEMO", "O_MEMO"}};
  for (const auto& [type, cls] : kClasses)
    if (ctrl_type == type) return cls;
  return "";
}

// The column kind of a column section's CTRL_TYPE (its first letter).
T_Control_Type column_type_of(const std::string& ctrl_type) {
  // Only the first letter counts, so NUM and N are the same, and R and C both give a combo. An
  // empty type is read as I, which lands in the default with every other unlisted letter.
  switch (ctrl_type.empty() ? 'I' : ctrl_type[0]) {
    case 'T': return IS_TEXT_EDIT;
    case 'D': return IS_DATE_EDIT;
    case 'N': return IS_NUM_EDIT;
    case 'K': return IS_CHECK;
    case 'R':
    case 'C': return IS_COMBO;
    default: return IS_EDIT;
  }
}

// A control that is not an `O_MedControl` counts as single-valued.
bool single_valued(O_CustomControl& control) {
  auto* med = dynamic_cast<O_MedControl*>(&control);
  return med == nullptr || med->Single();
}

// A value of the section in the definition form (texts as UTF-8).
json text_value(const std::string& cp1256) { return Cp1256_To_Utf8(cp1256); }

// The reads of one section by the file's value forms.
class Section_Reader {
 public:
  explicit Section_Reader(const O_Ini_Section& section) : f_section(section) {}
  const std::string& name() const { return f_section.Name; }
  bool has(const char* key) const { return f_section.is_line_exist(key) == kLogicTrue; }
  std::string text(const char* key, const std::string& def = "") const { return f_section.ReadString(key, def); }
  int integer(const char* key, int def) const { return f_section.ReadInteger(key, def); }
  bool flag(const char* key, bool def) const { return f_section.Readboolean(key, def); }
  TStringList list(const char* tag) const { return f_section.ReadStringList(tag); }
  // The last of the keys present, in order; "" when none is.
  bool last_text(std::initializer_list<const char*> keys, std::string& out) const {
    // A later key overrides an earlier one: with both FLD_NAME and FLD_ANAME present, FLD_ANAME
    // wins. `out` is written only when a key is found, so callers must test the result before
    // using it.
    bool any = false;
    for (const char* key : keys)
      if (has(key)) out = text(key), any = true;
    return any;
  }

 private:
  // Held by reference: the reader must not outlive the ini file that owns the section.
  const O_Ini_Section& f_section;
};

// Applies the values through the control's published table; a value the
// table refuses is written to the error log with the file's name.
void apply_values(O_CustomControl& control, const std::string& where, const json& values) {
  // An empty batch is skipped. A refused value is logged and does not stop the load, so the
  // remaining steps and sections still run.
  if (values.empty()) return;
  std::string error;
  if (Apply_Published_Values(control, where, values, error) != 0)
    Write_Err_Log(Get_Owner_U_Abs_Form(&control) != nullptr ? Get_Owner_U_Abs_Form(&control)->Getsession_id() : "",
                  error);
}

// The keys a form control and a grid column share, in their order.
// `column` leaves the geometry keys to the grid.
void apply_control_keys(O_CustomControl& c, const Section_Reader& s, const std::string& where, bool column) {
  // Values go in two batches because a json object keeps its keys sorted by name, not in the order
  // written here. Applying `first` on its own makes sure the dictionary and field names are in
  // place before the code below reads them back and builds `second`.
  json first = json::object();
  if (s.has("DICT_ID")) first["Dict_ID"] = text_value(Trim_Text(s.text("DICT_ID")));
  // Captions are set directly in the file's own code page; only values that pass through the
  // published table are turned into UTF-8 by `text_value`.
  if (s.has("ACAPTION")) c.Caption().SetAText(Trim_Text(s.text("ACAPTION")));
  if (s.has("LCAPTION")) c.Caption().SetLText(Trim_Text(s.text("LCAPTION")));
  if (!column && s.has("WIDTH")) first["Width"] = s.integer("WIDTH", c.width());
  if (!column && s.has("CAPTION_WIDTH")) first["Caption_Width"] = s.integer("CAPTION_WIDTH", c.Caption_Width());
  if (s.has("SAVED")) first["Saved2Disk"] = s.flag("SAVED", c.Saved2Disk());
  if (s.has("EXTERNAL")) first["External_Ctrl"] = s.flag("EXTERNAL", c.Is_External_Ctrl());
  if (s.has("MASTER_CTRL")) first["Master_Ctrl_ID"] = text_value(s.text("MASTER_CTRL"));
  if (s.has("MASTER_FLD_NAME")) first["Master_FldName_Arab"] = text_value(s.text("MASTER_FLD_NAME"));
  if (s.has("CTRL_MODE")) first["Ctrl_Mode"] = enum_name(Text2Ctrl_Mode(Upper_Text(Trim_Text(s.text("CTRL_MODE")))));
  std::string fld;
  if (s.last_text({"FLD_NAME", "FLD_NAME_ARAB", "FLD_ANAME"}, fld)) first["Fld_Name_Arab"] = text_value(fld);
  if (s.last_text({"FLD_LNAME", "FLD_NAME_LATIN"}, fld)) first["Fld_Name_Latin"] = text_value(fld);
  if (s.has("TABLE_LETTER")) first["Table_Letter"] = text_value(s.text("TABLE_LETTER"));
  if (s.has("USE_DEF")) first["UseDefaults"] = s.flag("USE_DEF", c.UseDefaults());
  apply_values(c, where, first);

  // The font: bold only adds; a face or a colour ends the default look.
  if (s.has("FONT_SIZE") || s.has("FONT_BOLD") || s.has("FONT_NAME") || s.has("FONT_COLOR")) {
    // Works on a copy of the present font, so whatever the section does not name keeps its value;
    // the copy is handed back at the end.
    t_font font = c.Font();
    bool own_look = false;
    if (const int size = s.integer("FONT_SIZE", -1); size > 0) font.setPointSize(size);
    if (s.flag("FONT_BOLD", false)) font.setBold(true);
    if (const std::string face = s.text("FONT_NAME"); !face.empty()) font.Setname(face), own_look = true;
    if (const std::string colour = s.text("FONT_COLOR"); !colour.empty())
      font.Setcolor(Color_Name2Color(Upper_Text(Trim_Text(colour)))), own_look = true;
    // Comes after the first batch, so a face or a colour wins over a USE_DEF that asked for the
    // default look.
    if (own_look) c.SetUseDefaults(false);
    c.SetFont(font);
  }

  // A two-value control without its own second-language field shows the
  // first-language field in both languages; a single-valued one always.
  if (single_valued(c) || c.GetFld_Name_Latin().empty()) c.SetFld_Name_Latin(c.GetFld_Name_Arab());

  // From here on the dictionary and data type are read from the control itself, so a dictionary
  // declared by the screen counts as much as one named in the file. Without a dictionary, VALIDATE
  // and VALIDATE_ON_CHANGE are ignored.
  json second = json::object();
  if (!c.GetDict_ID().empty()) {
    if (s.has("VALIDATE")) second["Validate_Foreign"] = s.flag("VALIDATE", false) ? "1" : "0";
    if (s.has("VALIDATE_ON_CHANGE")) second["Validate_On_Change_Only"] = s.flag("VALIDATE_ON_CHANGE", false) ? "1" : "0";
    second["Search_Where_Detailed"] = "1";
  }
  if (!column) {
    // -1 stands for "not given", so it cannot be used as a position. The parameter set beside the
    // value is what keeps `Place` from moving the control later.
    if (const int left = s.integer("LEFT", -1); left != -1) second["Left"] = left, c.set_param_int(kFixed_Left, left);
    if (const int top = s.integer("TOP", -1); top != -1) second["Top"] = top, c.set_param_int(kFixed_Top, top);
  }
  if (c.Data_Type() == IS_NUMBER) {
    // DEC wins over DECIMALS: with DECIMALS=2 and DEC=3 the control gets 3, with only DECIMALS=2
    // it gets 2. A negative result leaves the control's decimals as they are.
    int decimals = s.integer("DECIMALS", -1);
    decimals = s.integer("DEC", decimals);
    if (decimals >= 0) second["Decimals"] = decimals;
  }
  if (s.has("EDIT_WIDTH")) second["Edit_Width"] = s.integer("EDIT_WIDTH", c.GetEdit_Width());
  if (s.has("BUTTON_VISIBLE")) second["Button_Visible"] = s.flag("BUTTON_VISIBLE", false);
  if (s.has("CALCULATED")) second["Calculated"] = s.flag("CALCULATED", false) ? "1" : "0";
  if (s.has("CALC_EXP")) second["Calc_Exp"] = text_value(s.text("CALC_EXP"));
  if (s.has("INIT_TODAY")) second["Init_Today"] = s.flag("INIT_TODAY", false);
  apply_values(c, where, second);
  if (s.has("SAVE_EMPTY")) c.SetSave_Empty(s.flag("SAVE_EMPTY", c.GetSave_Empty()));
}

// The lowest bottom of the screen's own widgets: the footer panel and what
// this loader made are left out, so the made controls keep their rows.
int lowest_bottom(U_Abs_form& form) {
  int bottom = 0;
  for (QObject* child : form.children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // Only direct children are looked at, so widgets inside a panel count through the panel.
    // Hidden widgets count too, as visibility is not tested. A form with nothing to measure gives
    // 0.
    if (widget == nullptr || widget->isWindow() || widget == form.footer_panel() || made_here(widget)) continue;
    bottom = std::max(bottom, widget->y() + widget->height());
  }
  return bottom;
}

void grow_to(U_Abs_form& form, int bottom) {
  // Only ever makes the form taller, so calls may come in any order and the lowest bottom wins.
  if (form.height() < bottom) form.resize(form.width(), bottom);
}

// "field;letter;100" for a saved control with a plain field name; a name
// that could not be a column is logged and left out.
void add_column_def(const std::string& session, O_CustomControl& c, TStringList& defs) {
  // Only the first-language field gets a column. Its name is trimmed before the test because it
  // becomes a real column name in `Add_Missing_Columns`; one holding a space, for example, must
  // not get that far.
  const std::string field = Trim_Text(c.GetFld_Name_Arab());
  if (field.empty()) return;
  if (!Is_Identifier_Text(field)) {
    Write_Err_Log(session, "Layout file: control " + c.Ctrl_Name() + ": field \"" + field +
                               "\" is not a plain column name; no column added");
    return;
  }
  defs.push_back(field + ";" + Data_Type2Letter(c.Data_Type()) + ";100");
}

// Loads one file into one form. It keeps references to the form and the ini file, so both must
// outlive it. `Control_Pass` makes or adjusts the form's controls and places the made ones;
// `Grid_Pass` then does the same for grids and their columns. Each pass walks the sections in file
// order, and the work that needs the full set, `Place` and `Fit_Grid`, waits until its walk is
// over.
class Layout_Loader {
 public:
  Layout_Loader(o_preForm& form, const O_Ini_File& ini, const std::string& file)
      : f_form(form), f_ini(ini), f_file(file), f_session(form.Getsession_id()) {}

  void Control_Pass() {
    std::vector<O_CustomControl*> made;
    for (int i = 0; i < f_ini.Sections.count(); ++i) {
      const Section_Reader s(*f_ini.Sections.Get_Item(i));
      // A section without PARENT_NAME belongs to the form. Sections naming another parent describe
      // grid columns and wait for the grid pass.
      if (Upper_Text(s.text("PARENT_NAME", "FORM")) != "FORM") continue;
      // The mark stays on the object, so a control made by an earlier load of the same form is
      // found by name here and placed again with the new ones.
      O_CustomControl* control = Form_Control(s);
      // A grid the file made is placed by the grid pass.
      if (control != nullptr && made_here(control) && dynamic_cast<O_Custom_Grid*>(control) == nullptr)
        made.push_back(control);
    }
    if (!made.empty()) Place(made);
  }

  void Grid_Pass() {
    std::vector<O_Custom_Grid*> grids;
    for (int i = 0; i < f_ini.Sections.count(); ++i) {
      const Section_Reader s(*f_ini.Sections.Get_Item(i));
      // One walk handles grids and columns together, so the GRID section of a grid that has yet to
      // be made must stand before its column sections. A column whose parent is not a known grid
      // is passed over.
      if (s.text("CTRL_TYPE") == "GRID") {
        // Two sections can name the same grid; it is listed once and so fitted once.
        if (O_Custom_Grid* grid = Grid(s); std::find(grids.begin(), grids.end(), grid) == grids.end())
          grids.push_back(grid);
      } else if (const std::string parent = Upper_Text(s.text("PARENT_NAME", "FORM")); parent != "FORM") {
        if (auto* grid = dynamic_cast<O_Custom_Grid*>(f_form.Get_Control(parent))) Column(*grid, s);
      }
    }
    // Fitting adds up column widths and collects column definitions, so it has to wait until every
    // section has been read. A grid that has column sections but no GRID section is not fitted.
    for (O_Custom_Grid* grid : grids) Fit_Grid(*grid);
  }

 private:
  std::string Where(const Section_Reader& s) const { return f_file + ": [" + s.name() + "]"; }

  // Control pass steps 1 to 7 for one section; the control, or null.
  O_CustomControl* Form_Control(const Section_Reader& s) {
    // The name comes from CTRL_NAME, else CTRL, else the section's own name.
    const std::string name = s.text("CTRL_NAME", s.text("CTRL", s.name()));
    O_CustomControl* control = f_form.Get_Control(name);
    const bool is_new = control == nullptr;
    // A control the screen already has is only adjusted, whatever its CTRL_TYPE says; the type
    // matters just for making a new one.
    if (is_new && (control = New_Control(s, name)) == nullptr) return nullptr;
    apply_control_keys(*control, s, Where(s), false);
    // The section name stands in for a missing caption in either language, but only without a
    // dictionary; with one, the caption stays empty at this point and `Load_From_Dict` follows
    // below.
    if (control->Caption().AText().empty() && control->GetDict_ID().empty()) control->Caption().SetAText(s.name());
    if (control->Caption().LText().empty() && control->GetDict_ID().empty()) control->Caption().SetLText(s.name());
    // Comes after the file's keys, so a control that does not start in an edited mode loses its
    // button even when BUTTON_VISIBLE asked for it.
    if (auto* edit = dynamic_cast<O_PreEDIT*>(control);
        edit != nullptr && Is_Ctrl_Mode_Edited(control->Initial_Mode()) != kLogicTrue)
      edit->SetButton_Visible(false);
    // Called once the file's keys are applied, so a new control finishes its setup with its final
    // values; a control the screen declared does not get this call here.
    if (is_new) control->Loaded();
    control->Refresh_Caption();
    control->Load_From_Dict();
    control->on_activate_form();
    return control;
  }

  O_CustomControl* New_Control(const Section_Reader& s, const std::string& name) {
    const std::string cls = control_class_of(s.text("CTRL_TYPE"));
    if (cls.empty()) return nullptr;
    auto* control = dynamic_cast<O_CustomControl*>(Create_Control_Of_Class(cls, &f_form));
    if (control == nullptr) return nullptr;
    // Starting values, applied before the section's own keys, which then replace them: WIDTH=120
    // overrides the 180 set here, and a section without WIDTH keeps 180.
    json defaults = {{"Name", text_value(name)},  {"ID", text_value(name)},   {"Width", 180},
                     {"Caption_Width", 80},       {"Decimals", 2},            {"Validate_On_Change_Only", "1"}};
    if (cls == "O_Date_EDIT") defaults["Init_Today"] = true;
    apply_values(*control, Where(s), defaults);
    // Marked before anything is measured: `lowest_bottom` leaves marked widgets out and
    // `Control_Pass` picks by the mark the controls it hands to `Place`.
    mark_made(control);
    const std::vector<O_CustomControl*>& registered = f_form.Get_Controls();
    // The new control goes to the end of the tab order: one after the last registered control, so
    // 8 after a 7, or 1 on a form without controls.
    f_form.Register_Control(control, registered.empty() ? 1 : f_form.Tab_Order_Of(registered.back()) + 1);
    if (auto* combo = dynamic_cast<O_ComboBox*>(control)) {
      const TStringList ids = s.list("ID_LIST");
      const TStringList arabic = s.list("ARABIC_LIST");
      const TStringList latin = s.list("LATIN_LIST");
      // The same ids serve both languages, so the value behind an item does not depend on the
      // screen's language; only the shown texts differ. The item count is set from the ids before
      // the buffers are filled, and `Refresh_Lists` runs after all lists are in.
      if (!ids.empty()) {
        combo->SetItems_Count(static_cast<int>(ids.size()));
        combo->SetItems_Buffer_Arabic(ids);
        combo->SetItems_Buffer_Latin(ids);
      }
      if (!arabic.empty()) combo->SetItems_Arabic(arabic);
      if (!latin.empty()) combo->SetItems_Latin(latin);
      combo->Refresh_Lists();
    }
    // A two-valued edit starts with its button shown. This is only a default: the section's
    // BUTTON_VISIBLE and the mode test in `Form_Control` come later and can hide it.
    if (auto* edit = dynamic_cast<O_PreEDIT*>(control); edit != nullptr && !single_valued(*control))
      edit->SetButton_Visible(true);
    if (auto* number = dynamic_cast<O_Num_EDIT*>(control); number != nullptr && number->Calculated() == kLogicTrue)
      number->Disable_Org_Ctrl();
    control->show();
    return control;
  }

  // Placement of the made controls, then the master table's columns.
  void Place(const std::vector<O_CustomControl*>& made) {
    // With the declared controls ending at 200, the first made control goes to 210, the next to
    // 235, then 260. The row position advances for a control with a fixed top as well, so a fixed
    // control leaves its row empty.
    int y = lowest_bottom(f_form) + kFirst_Gap;
    TStringList defs;
    bool any_master = false;
    for (O_CustomControl* c : made) {
      if (c->Saved2Disk()) add_column_def(f_session, *c, defs);
      const bool fixed_left = c->is_param_exist(kFixed_Left);
      const bool fixed_top = c->is_param_exist(kFixed_Top);
      if (!fixed_top) c->SetTop(y);
      if (!fixed_left) c->SetLeft(kLeft_Margin);
      O_CustomControl* master = c->Master_Ctrl_ID().empty() ? nullptr : f_form.Get_Control(c->Master_Ctrl_ID());
      any_master = any_master || !c->Master_Ctrl_ID().empty();
      // Only a master made from the file draws its slave beside it: a master at left 5 and 180
      // wide puts the slave at 190 in the master's row, and no new row is used. The master's
      // position is read as it stands now, so its section should come before the slave's. The test
      // against `c` keeps a control from being placed beside itself.
      if (master != nullptr && master != c && std::find(made.begin(), made.end(), master) != made.end()) {
        if (!fixed_top) c->SetTop(master->y());
        if (!fixed_left) c->SetLeft(master->x() + master->width() + kBeside_Gap);
      } else {
        y += kRow_Pitch;
      }
      // Done for each control, after its final position is known, so fixed controls far down the
      // form are covered too.
      grow_to(f_form, c->y() + c->height() + kBottom_Margin);
    }
    // The slave adjustment and the master table belong to `O_Form`. On any other kind of form the
    // controls are placed but no columns are added to a table.
    auto* engine = dynamic_cast<O_Form*>(&f_form);
    if (engine == nullptr) return;
    // Runs after the loop, when all made controls have their places, and also when a named master
    // was not found among them.
    if (any_master) engine->Adjust_Slave_Ctrls();
    if (!defs.empty()) Add_Missing_Columns(f_session, engine->Master_Table_Info(), &defs);
  }

  // Grid pass step 1: the grid of a GRID section, made when missing.
  O_Custom_Grid* Grid(const Section_Reader& s) {
    auto* grid = dynamic_cast<O_Custom_Grid*>(f_form.Get_Control(s.name()));
    if (grid == nullptr) {
      // Measured before the grid is created: as a child of the form without the mark yet, the new
      // grid would otherwise be counted in its own starting position.
      const int top = lowest_bottom(f_form) + kFirst_Gap;
      grid = new O_Grid(&f_form);
      grid->SetName(s.name());
      grid->SetID(s.name());
      grid->move(kLeft_Margin, top);
      // The table is settled when the grid is made; for a grid the screen already has,
      // TABLE_INFO_NAME is not read here.
      grid->SetTable_Info_Name(s.text("TABLE_INFO_NAME", "S_DICT_VAL_DETAIL_TBL"));
      mark_made(grid);
      const std::vector<O_CustomControl*>& registered = f_form.Get_Controls();
      f_form.Register_Control(grid, registered.empty() ? 1 : f_form.Tab_Order_Of(registered.back()) + 1);
      grid->show();
    }
    if (s.has("MAX_LINES")) grid->SetMax_Lines(s.integer("MAX_LINES", grid->Max_Lines()));
    if (s.has("HEIGHT_IN_ROWS")) grid->SetHeight_In_Rows(s.integer("HEIGHT_IN_ROWS", grid->Height_In_Rows()));
    if (s.has("ROW_HEIGHT")) grid->SetRow_Height(s.integer("ROW_HEIGHT", grid->Row_Height()));
    // As with controls, -1 means the key is absent.
    if (const int width = s.integer("WIDTH", -1); width != -1)
      grid->resize(width, grid->height()), grid->set_param_int(kFixed_Width, width);
    if (const int top = s.integer("TOP", -1); top != -1) grid->move(grid->x(), top), grid->set_param_int(kFixed_Top, top);
    if (const int left = s.integer("LEFT", -1); left != -1)
      grid->move(left, grid->y()), grid->set_param_int(kFixed_Left, left);
    return grid;
  }

  // Grid pass step 2: a column adjusted, or made.
  void Column(O_Custom_Grid& grid, const Section_Reader& s) {
    // The column is looked up by CTRL, else by the section name. CTRL_NAME plays a part only in
    // naming a new column, and only without CTRL: section QTY with CTRL_NAME=AMOUNT looks for QTY
    // and, finding none, makes AMOUNT.
    const std::string id = Upper_Text(s.text("CTRL", s.name()));
    O_Column* column = grid.get_column_by_id(id);
    if (column == nullptr) {
      const std::string name = s.has("CTRL") ? id : Upper_Text(s.text("CTRL_NAME", s.name()));
      if (s.flag("IS_COUNTER", false)) {
        // A counter is not among the kinds `column_type_of` can return, so it is created directly
        // and attached to the grid by hand instead of through `Add_column`.
        column = new O_Counter_Column(&f_form);
        column->SetParent(&grid);
      } else {
        column = grid.Add_column(name, column_type_of(Upper_Text(s.text("CTRL_TYPE", "ID"))));
      }
      column->SetName(name);
      column->SetID(name);
      // Only for columns made here; a declared column keeps its alignment.
      if (column->Data_Type() == IS_NUMBER) column->SetCell_Alignment(taRightJustify);
      mark_made(column);
    }
    apply_control_keys(*column, s, Where(s), true);
    if (s.has("WIDTH")) column->SetCol_Width(s.integer("WIDTH", column->Col_Width()));
    if (s.has("NO_DUPLICATE")) column->SetNo_Duplication(s.flag("NO_DUPLICATE", false) ? kLogicTrue : kLogicFalse);
    column->SetLine_No(s.integer("LINE_NO", 1));
    if (s.has("ORDER")) column->SetOrder(s.integer("ORDER", column->Order()));
    if (auto* number = dynamic_cast<O_Num_Column*>(column)) {
      if (s.has("SUMMED")) number->SetSummed(s.flag("SUMMED", false) ? kLogicTrue : kLogicFalse);
      if (s.has("CALCULATED")) number->SetCalculated(s.flag("CALCULATED", false) ? kLogicTrue : kLogicFalse);
      if (s.has("CALC_EXP")) number->SetCalc_Exp(s.text("CALC_EXP"));
    }
    if (auto* combo = dynamic_cast<O_Combo_Column*>(column)) Combo_Items(*combo, s);
    // Asks the column, not the file, so a column the screen itself declared as summed also turns
    // the footer on. One such column is enough for the grid, and nothing here turns a footer off
    // again.
    if (column->Summed() == kLogicTrue) {
      column->SetFooter_Draw(kLogicTrue);
      grid.SetFooter_Draw(kLogicTrue);
    }
    if (column->Header_Caption().AText().empty() && column->GetDict_ID().empty())
      column->Header_Caption().SetAText(s.name());
    if (column->Header_Caption().LText().empty() && column->GetDict_ID().empty())
      column->Header_Caption().SetLText(s.name());
    column->Load_From_Dict();
  }

  // COMBO_ITEM0, COMBO_ITEM1, ... until one is missing or empty; an item
  // that is not four ";" parts is skipped.
  static void Combo_Items(O_Combo_Column& combo, const Section_Reader& s) {
    // An item with the wrong number of parts does not end the list: with COMBO_ITEM1 malformed,
    // COMBO_ITEM2 is still read.
    for (int i = 0;; ++i) {
      const std::string key = "COMBO_ITEM" + std::to_string(i);
      const std::string value = s.text(key.c_str());
      if (Trim_Text(value).empty()) break;
      const TStringList parts = Split_By_Semicolon(value);
      if (parts.size() == 4) combo.Add_Item(parts[0], parts[1], parts[2], parts[3]);
    }
  }

  // Grid pass step 3 for one grid.
  void Fit_Grid(O_Custom_Grid& grid) {
    // The width is 10 plus the visible columns: widths of 100 and 60 and a hidden column of 80
    // give 170. Visibility is taken from the initial mode.
    int width = 10;
    for (int i = 0; i < grid.columncount(); ++i)
      if (O_Column* column = grid.get_column(i); Is_Ctrl_Mode_Visible(column->Initial_Mode()) == kLogicTrue)
        width += column->Col_Width();
    grid.resize(width, grid.height());
    grid.Load_From_Dict();
    grid.Adjust_Grid();
    grow_to(f_form, grid.y() + grid.height() + 30);
    // Widened only when the grid sticks out on the right, and then with 20 to spare: a grid at 5
    // that is 600 wide turns a form of 500 into one of 625.
    if (f_form.width() < grid.x() + grid.width()) f_form.resize(grid.x() + grid.width() + 20, f_form.height());
    if (O_Table_Info* table = grid.GetTable_Info()) {
      TStringList defs;
      // Goes through all the grid's columns, declared ones included, so any saved column can have
      // its table column added, not just those the file made.
      for (int i = 0; i < grid.columncount(); ++i)
        if (O_Column* column = grid.get_column(i); column->Saved2Disk()) add_column_def(f_session, *column, defs);
      if (!defs.empty()) Add_Missing_Columns(grid.session_id(), table, &defs);
    }
    grow_to(f_form, grid.y() + grid.height() + kBottom_Margin);
  }

  o_preForm& f_form;
  const O_Ini_File& f_ini;
  std::string f_file;
  std::string f_session;
};

}  // namespace

std::string Form_Layout_File_Name(o_preForm& form) {
  const std::string session = form.Getsession_id();
  // "INI/" is joined on directly, so the session path must end with a separator. Form ABC with id
  // 2 gives INI/ABC_2.FRM below it.
  return Get_Session_Path(session) + "INI/" + form.Form_Name() + "_" + Get_Session_Comp_Id(session) + ".FRM";
}

int Load_Form_Layout(o_preForm& form) { return Load_Form_Layout_File(Form_Layout_File_Name(form), form); }

int Load_Form_Layout_File(const std::string& file_name, o_preForm& form) {
  // Without a file the form is left exactly as it was: no language switch and no clearing.
  if (File_Is_Exist(Find_Path_No_Case(file_name)) != kLogicTrue) return kLayout_None;
  int status = kLayout_None;
  if (form.GetForm_Type() == ftRO_Form) {
    status = Build_Report_Layout(file_name, form);
  } else {
    // The file speaks of positions and names as a Latin screen shows them.
    const T_Language language = form.GetLanguage();
    if (language != LATIN) form.Set_Lang(LATIN);
    const O_Ini_File ini(file_name);
    // The loader is declared after `ini`, whose sections it refers to, and both last until this
    // block ends.
    Layout_Loader loader(form, ini, file_name);
    loader.Control_Pass();
    loader.Grid_Pass();
    // The language is put back only after both passes, so all measuring and placing happens in the
    // Latin layout. A form that had no language set stays Latin.
    if (language != LATIN && language != LANG_NONE) form.Set_Lang(language);
    // A file that exists but holds no sections still reports `kLayout_None`, as if there were
    // none.
    if (ini.Sections.count() > 0) {
      status = 0;
      if (form.GetForm_Type() == ftRQ_Form)
        if (const O_Ini_Section* filter = ini.Section_By_Name("ADVANCE_BTN_SEC"))
          Report_Layout_Builder().Fill_Advanced_Filter_List(form, filter->ReadStringList("DICT"));
    }
  }
  // Runs last, when the made controls are part of the form, and for every file that was found,
  // whatever the status.
  form.Do_Clear_Form(&form);
  return status;
}

// Sub-forms take no layout file: the form is left untouched and the answer is fixed.
int Load_Sub_Form_Layout(o_preForm& form) { return (void)form, kLayout_None; }

// The engine's layout hook.
int O_MedForm::Apply_Layout_File() { return Load_Form_Layout(*this); }

}  // namespace vdo
