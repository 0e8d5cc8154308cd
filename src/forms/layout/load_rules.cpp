// Reading a screen's control-load rules and applying them when a trigger
// control has found its record (the engine's two load-rule hooks).
#include "forms/layout/load_rules.h"

#include <vector>

#include "controls/base/control.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/statements.h"
#include "forms/engine/data_form.h"
#include "grids/columns/column.h"
#include "grids/grid/custom_grid.h"
#include "session/files.h"
#include "session/ini_file.h"

namespace vdo {

namespace {

// The name begins with the prefix, case ignored.
bool starts_with(const std::string& name, const char* prefix) {
  return Upper_Text(Trim_Text(name)).rfind(prefix, 0) == 0;
}

// The column of that id (else component name) in the grid; null.
O_Column* grid_column(O_Custom_Grid& grid, const std::string& name) {
  // An id match wins over a component name. The argument is compared as it stands with the
  // upper-cased component name, so callers pass it in upper case.
  if (O_Column* column = grid.get_column_by_id(name)) return column;
  for (int i = 0; i < grid.columncount(); ++i)
    if (O_Column* column = grid.get_column(i); column != nullptr && Upper_Text(column->Ctrl_Name()) == name)
      return column;
  return nullptr;
}

// The first column of that name among the screen's grids; null.
O_Column* form_column(O_Form& form, const std::string& name) {
  // Each grid is searched by id and by component name before the next one is tried, so a
  // component-name match in an earlier grid beats an id match in a later one.
  for (O_CustomControl* control : form.Get_Controls())
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control))
      if (O_Column* column = grid_column(*grid, name)) return column;
  return nullptr;
}

// Holds silent mode for its life.
class Silence {
 public:
  // Constructor and destructor pair the two calls, so silent mode is released on every way out of
  // the block. Copying is deleted because a copy would call Silent_Off a second time for one
  // Silent_On.
  Silence() { Silent_On(); }
  ~Silence() { Silent_Off(); }
  Silence(const Silence&) = delete;
  Silence& operator=(const Silence&) = delete;
};

// The screen whose rules apply: this one when it read a file, else the
// nearest parent screen that did.
O_Form* rules_form(O_Form& form) {
  // A screen counts as soon as its list exists, even when that list holds no rules; its parents
  // are then not asked. A parent that is no O_Form is passed over and the walk goes on.
  for (o_preForm* at = &form; at != nullptr; at = at->Form_Parent())
    if (auto* engine = dynamic_cast<O_Form*>(at); engine != nullptr && engine->ctrl_load_list() != nullptr)
      return engine;
  return nullptr;
}

// Builds one source record first, then writes the targets in rule order, so a later rule for the
// same target overwrites an earlier one. The found record is used only when there are no SQL
// lines.
void apply_ctrl_rules(O_Form& form, const o_load_data_list& rules, const O_Flds& rec) {
  O_Flds source;
  if (rules.f_sql.empty()) {
    source.Assign(rec);
  } else {
    const std::unique_ptr<O_Flds> values = form.Controls_As_Flds();
    const int rc = Get_Sql_First_Rec(form.Getsession_id(), rules.f_sql, values.get(), &source);
    // A failed query says nothing about the record: the targets stay.
    if (rc != 0 && rc != kErr_No_Data) return;
  }
  // Taken after the query, so only writing and validating the targets runs in silent mode.
  Silence silence;
  for (int i = 0; i < rules.count(); ++i) {
    const o_load_data* rule = rules.get_item(i);
    auto* target = dynamic_cast<O_Control*>(form.Get_Control(rule->ctrl_name));
    if (target == nullptr) continue;
    // A field the source lacks is not an error: its target gets an empty text. The same path
    // empties the targets when the query found no row.
    const O_Fld* fld = source.Fld_Is_Exist(rule->load_fld_name);
    target->SetAsText(fld != nullptr ? fld->AsText() : std::string());
    if (target->DoValidate() == kLogicFalse) target->Init_Data();
  }
}

// The first rule alone picks the grid: when its column is not found nothing is added, even if
// later rules name existing columns. A later rule whose column is not in that grid is skipped.
// Reading item 0 needs a non-empty list, which Apply_Ctrl_Load_Rules checks.
void apply_grid_rules(O_Form& form, const o_load_data_list& rules) {
  O_Column* first = form_column(form, rules.get_item(0)->ctrl_name);
  O_Custom_Grid* grid = first != nullptr ? first->Parent_Grid() : nullptr;
  if (grid == nullptr) return;
  const std::unique_ptr<O_Flds> values = form.Controls_As_Flds();
  O_Query query;
  if (Open_Sql_Lines(form.Getsession_id(), rules.f_sql, values.get(), query) != 0) return;
  Silence silence;
  for (; query.not_eof(); query.Next()) {
    O_Flds row_flds;
    query.fill_Flds(row_flds);
    // The row is taken once per record, before the rules run, so all cells of a record land in the
    // same row.
    const int row = grid->Get_New_Row();
    for (int i = 0; i < rules.count(); ++i) {
      const o_load_data* rule = rules.get_item(i);
      O_Column* column = grid_column(*grid, rule->ctrl_name);
      if (column == nullptr) continue;
      const O_Fld* fld = row_flds.Fld_Is_Exist(rule->load_fld_name);
      grid->Set_astext(column->ID(), row, fld != nullptr ? fld->AsText() : std::string());
      if (column->Validate_Cell(row) == kLogicFalse) grid->Init_Cell(column->ID(), row);
    }
  }
}

}  // namespace

// The text "cust_name; name" becomes target CUST_NAME and field NAME, while "a;b;c" has three
// parts and adds nothing. The list takes ownership; the returned pointer only refers to the added
// rule, and is null for a refused text.
o_load_data* o_load_data_list::add_load_data(const std::string& text) {
  const TStringList parts = Split_By_Semicolon(text);
  if (parts.size() != 2) return nullptr;
  auto rule = std::make_unique<o_load_data>();
  rule->ctrl_name = Upper_Text(Trim_Text(parts[0]));
  rule->load_fld_name = Upper_Text(Trim_Text(parts[1]));
  o_load_data* added = rule.get();
  add(std::move(rule));
  return added;
}

o_ctrl_load_data::o_ctrl_load_data(const std::string& ctrl_name) : f_ctrl_name(Upper_Text(Trim_Text(ctrl_name))) {}

o_ctrl_load_data* o_ctrl_load_list::get_ctrl_load(const std::string& ctrl_name) const {
  // Stored names were trimmed and upper-cased when the item was made; the argument is only
  // upper-cased here.
  const std::string wanted = Upper_Text(ctrl_name);
  for (int i = 0; i < count(); ++i)
    if (o_ctrl_load_data* item = get_item(i); item != nullptr && item->f_ctrl_name == wanted) return item;
  return nullptr;
}

std::string Ctrl_Load_File_Name(O_Form& form) {
  const std::string session = form.Getsession_id();
  // With the path "/data/", form INVOICE and company 01 this gives
  // "/data/INI/INVOICE_LOAD_01.LOD". The path must already end in a separator, as none is added.
  return Get_Session_Path(session) + "INI/" + form.Form_Name() + "_LOAD_" + Get_Session_Comp_Id(session) + ".LOD";
}

int Load_Ctrl_Load_Rules(O_Form& form, std::unique_ptr<o_ctrl_load_list>& list) {
  const std::string file = Ctrl_Load_File_Name(form);
  if (File_Is_Exist(Find_Path_No_Case(file)) != kLogicTrue) return -1;
  // The list is touched only once the file is known to exist. Making it, even with no rules in it,
  // is what marks this screen as an owner for rules_form.
  if (list) list->clear();
  else list = std::make_unique<o_ctrl_load_list>();
  const O_Ini_File ini(file);
  for (int s = 0; s < ini.Sections.count(); ++s) {
    const O_Ini_Section& section = *ini.Sections.Get_Item(s);
    const std::string name = Upper_Text(Trim_Text(section.Name));
    if (form.Get_Control(name) == nullptr && form_column(form, name) == nullptr) continue;
    auto item = std::make_unique<o_ctrl_load_data>(name);
    for (int l = 0; l < section.count(); ++l) {
      const O_Ini_Line& line = *section.Get_Item(l);
      // Testing prefixes lets one section hold several rules, such as CTRL1 and CTRL2. SQL lines
      // are joined in the order the section lists them; a number in the name does not sort them.
      if (starts_with(line.Line_name(), "CTRL")) item->f_ctrl_load_data_list.add_load_data(line.Line_Value);
      else if (starts_with(line.Line_name(), "COL")) item->f_grid_load_data_list.add_load_data(line.Line_Value);
      else if (starts_with(line.Line_name(), "SQL_CTRL")) item->f_ctrl_load_data_list.f_sql.push_back(line.Line_Value);
      else if (starts_with(line.Line_name(), "SQL_GRID")) item->f_grid_load_data_list.f_sql.push_back(line.Line_Value);
    }
    list->add(std::move(item));
  }
  return -1;
}

// ---------------------------------------------------------------------------
// The engine's hooks

void O_Form::Read_Load_Rules() { Load_Ctrl_Load_Rules(*this, f_ctrl_load_list); }

int O_Form::Apply_Ctrl_Load_Rules(O_Control* Ctrl, const O_Flds& Flds) {
  // The trigger may sit on a child screen, but the targets and the query values are taken from the
  // owner screen, whose rules these are.
  O_Form* owner = Ctrl != nullptr ? rules_form(*this) : nullptr;
  if (owner == nullptr) return 0;
  const o_ctrl_load_data* item = owner->ctrl_load_list()->get_ctrl_load(Ctrl->Ctrl_Name());
  if (item == nullptr) return 0;
  if (item->f_ctrl_load_data_list.count() > 0) apply_ctrl_rules(*owner, item->f_ctrl_load_data_list, Flds);
  // Runs after the control rules, so the grid query binds the control values those rules have just
  // set.
  if (item->f_grid_load_data_list.count() > 0) apply_grid_rules(*owner, item->f_grid_load_data_list);
  return 0;
}

}  // namespace vdo
