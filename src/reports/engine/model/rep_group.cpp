// A group of the grouped table: placement, break values, header text and
// the group's own loop.
#include "reports/engine/model/rep_group.h"

#include <stdexcept>

#include "controls/paint/fonts.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/field.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "reports/engine/model/rep_items.h"
#include "reports/engine/model/rep_table.h"
#include "reports/engine/model/report.h"
#include "reports/engine/pages/elements.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// The trimmed, non-empty names of a ";"-separated list.
std::vector<std::string> Split_Names(const std::string& names) {
  // For " A ; ;B" the result is "A" and "B". The loop runs while `start` is at most the size: with
  // "A;" it makes a last pass at position 2, where `substr` still gives an empty piece, and then
  // ends. An empty list gives no names.
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start <= names.size()) {
    std::size_t end = names.find(';', start);
    if (end == std::string::npos) end = names.size();
    const std::string name = Trim_Text(names.substr(start, end - start));
    if (!name.empty()) result.push_back(name);
    start = end + 1;
  }
  return result;
}

}  // namespace

// The base gets no parent; it is set in the body, when the group's own members exist and
// `SetParent` can register the group as an `O_Rep_Group`.
O_Rep_Group::O_Rep_Group(O_Rep_Control* parent)
    : O_Rep_Item(nullptr), F_Before(std::make_unique<O_Flds>()), F_After(std::make_unique<O_Flds>()) {
  Single_Value = kLogicFalse;
  SetFont(Font());
  if (parent) SetParent(parent);
}

// The table keeps a plain pointer to the group, so it has to drop it here.
O_Rep_Group::~O_Rep_Group() {
  if (o_rep_table* table = Table()) table->Forget_Group(this);
}

o_rep_table* O_Rep_Group::Table() const { return dynamic_cast<o_rep_table*>(Parent()); }

// A wrong parent is refused before anything changes. The old table must be left before the base
// call, because `Table()` follows the current parent.
void O_Rep_Group::SetParent(O_Rep_Control* parent) {
  if (parent && !dynamic_cast<o_rep_table*>(parent)) throw std::invalid_argument("Parent Is Not A Report Table");
  if (o_rep_table* old = Table(); old && old != parent) old->Forget_Group(this);
  O_Rep_Item::SetParent(parent);
  o_rep_table* table = Table();
  if (!table) return;
  // -1 means that no level is set yet. With two other groups on the table this one gets 2, and the
  // first gets 0. The level is settled before `Add_Group` sees the group.
  if (F_Group_Level == -1) {
    int others = 0;
    for (O_Rep_Control* child : table->Children())
      if (child != this && dynamic_cast<O_Rep_Group*>(child)) ++others;
    F_Group_Level = others;
  }
  table->Add_Group(this);
}

// Sorting happens here only for -1 outside design; `Change_Group_Level` sorts after each change it
// accepts.
void O_Rep_Group::SetGroup_Level(int value) {
  F_Group_Level = value;
  const O_CustomReport* report = Get_Item_Report();
  if (value == -1 && (!report || !report->Designing))
    if (o_rep_table* table = Table()) table->Sort_Groups();
}

// Face, size and weight are fixed for groups; the rest of the given font is kept.
void O_Rep_Group::SetFont(const t_font& font) {
  t_font forced = font;
  forced.Setname("MS Sans Serif");
  forced.setPointSize(12);
  forced.setBold(true);
  O_Rep_Item::SetFont(forced);
}

void O_Rep_Group::Setskip_fld_names(const std::string& value) {
  if (value == F_skip_fld_names && !F_Skip_Names.empty()) return;
  F_skip_fld_names = value;
  F_Skip_Names = Split_Names(value);
}

// Looked up on first use and then kept. In design no lookup is made, so the result may be null.
O_Table_Info* O_Rep_Group::Master_Table_Info() {
  const O_CustomReport* report = Get_Item_Report();
  if (F_Master_Table_Info || (report && report->Designing)) return F_Master_Table_Info;
  if (const O_Dict* dict = Dict()) F_Master_Table_Info = dict->Master_Table_Info();
  return F_Master_Table_Info;
}

// The group can only switch the count on by itself. During a run any other value gives way to the
// report's setting.
T_Logic O_Rep_Group::Draw_Grp_Row_Count() const {
  if (F_Draw_Grp_Row_Count == kLogicTrue) return kLogicTrue;
  const O_CustomReport* report = Get_Item_Report();
  if (!report || report->Designing) return F_Draw_Grp_Row_Count;
  return report->Print_Grp_Rows();
}

// Returns the first field name that `known` lacks, or an empty text. Skip names matter only when
// no event replaces them as the source of break values.
std::string O_Rep_Group::Missing_Field(const O_Flds& known) {
  if (!Group_change_Event && !Group_Print_Event)
    for (const std::string& name : F_Skip_Names)
      if (!known.Fld_Is_Exist(name)) return name;
  // Value fields: a master table may complete them, a query of the
  // group's own may hold them.
  if (Query || Master_Table_Info() || Get_Item_Data_Arab_Event || Get_Item_Data_Latin_Event || Get_Data_Arab_Event ||
      Get_Data_Latin_Event)
    return "";
  for (const std::string* list :
       {&Fld_Name_Arab, &Fld_Name_Arab2, &Fld_Name_Arab3, &Fld_Name_Latin, &Fld_Name_Latin2, &Fld_Name_Latin3})
    for (const std::string& name : Split_Names(*list))
      if (!known.Fld_Is_Exist(name)) return name;
  return "";
}

// ---- Breaks ---------------------------------------------------------------------------------

void O_Rep_Group::Fill_Break_Values(O_Flds& Flds, bool before_move) {
  // Exactly one source fills the values, the first that applies. `Before_Skip_Event` counts only
  // before the move; afterwards the choice falls to `Group_Print_Event` or the skip names.
  if (Group_change_Event) {
    Group_change_Event(*this, Flds);
  } else if (before_move && Before_Skip_Event) {
    Before_Skip_Event(Query, Flds);
  } else if (Group_Print_Event) {
    Group_Print_Event(Query, Flds);
  } else if (!F_Skip_Names.empty()) {
    O_Flds current;
    if (const o_rep_table* table = Table()) table->fill_query_flds(current);
    for (const std::string& name : F_Skip_Names) {
      const O_Fld* fld = current.Fld_Is_Exist(name);
      // An absent field is entered as empty text, so the sets before and after the move hold the
      // same names and can be compared.
      Flds.Add_Text_Fld(name, fld ? fld->AsText() : std::string());
    }
  }
}

// First of three steps around a row move: this call, the move with `Do_After_Valid_Skip`, then
// `Group_Changed`.
void O_Rep_Group::Do_Before_Valid_Skip() {
  if (Is_Hidden_Group()) return;
  F_Before->clear_data();
  F_After->clear_data();
  Fill_Break_Values(*F_Before, true);
}

void O_Rep_Group::Do_After_Valid_Skip() {
  if (Is_Hidden_Group()) return;
  F_After->clear_data();
  Fill_Break_Values(*F_After, false);
}

T_Logic O_Rep_Group::Group_Changed() {
  if (Is_Hidden_Group() || F_Before->Flds_are_equal(*F_After)) return kLogicFalse;
  // Only a single break value can serve as the key that `Generate_Element` passes to the security
  // check; with several, the old one stays.
  if (F_After->count() == 1) Current_Dict_value = F_After->Get(0)->AsText();
  return kLogicTrue;
}

// ---- Around the header and footer ------------------------------------------------------------------

void O_Rep_Group::DoBefore_Print_Header() {
  if (Is_Hidden_Group()) return;
  // `F_Printed_Before` is set after the first header, so the first group does not start with a
  // page break.
  if (New_Page == kLogicTrue && F_Printed_Before)
    if (o_rep_table* table = Table()) table->New_Page();
  if (Before_Print_Header) Before_Print_Header(*this);
  // Before the first header no break has been detected, so the key value is taken from the current
  // row.
  if (Header_Printed == kLogicFalse) {
    F_After->clear_data();
    Fill_Break_Values(*F_After, false);
    if (F_After->count() == 1) Current_Dict_value = F_After->Get(0)->AsText();
  }
}

void O_Rep_Group::DoAfter_Print_Header() {
  if (Is_Hidden_Group()) return;
  F_Printed_Before = true;
  if (After_Print_Header) After_Print_Header(*this);
}

void O_Rep_Group::DoBefore_Print_Footer() {
  if (Before_Print_Footer) Before_Print_Footer(*this);
}

// The event comes first and so still sees the group's row count, which is then reset.
void O_Rep_Group::Do_After_Print_group() {
  if (After_Print_group) After_Print_group(*this);
  Init_Grp_Row_Count();
}

void O_Rep_Group::Init_Grp_Row_Count() {
  // The count is known only at the end of the group, so it is added to the header element already
  // made: "North" with 3 rows becomes "North (3 Line(s))". That element must still exist.
  if (Draw_Grp_Row_Count() == kLogicTrue && Last_Element) {
    const std::string count = std::to_string(Grp_Row_Count);
    O_Value& first = Last_Element->Arabic_Value();
    first.SetAsText(first.AsText() + " (" + count + Utf8_To_Cp1256(" صف)"));
    O_Value& second = Last_Element->Latin_Value();
    second.SetAsText(second.AsText() + " (" + count + " Line(s))");
  }
  Grp_Row_Count = 0;
}

void O_Rep_Group::Change_Group_Level(int V) {
  const O_CustomReport* report = Get_Item_Report();
  if ((report && report->Designing) || V == F_Group_Level) return;
  F_Group_Level = V;
  if (o_rep_table* table = Table()) table->Sort_Groups();
}

// ---- Header --------------------------------------------------------------------------------------

int O_Rep_Group::GetActual_Left() const {
  // With the table at 40, level 2 and `Level_Margin` on, the result is 40 + 2 * 8 = 56.
  const o_rep_table* table = Table();
  const int base = table ? table->Actual_Left() : 0;
  return base + (Level_Margin == kLogicTrue ? F_Group_Level * 8 : Left_Margin);
}

// A given `Source` is taken as it is; otherwise the text is built from the language's fields. In
// both cases an event may then change it, and the result becomes the current value of that
// language.
void O_Rep_Group::Fill_Item_Value(const O_Value* Source, T_Language L, O_Value& Value) {
  Value.SetData_Type(IS_TEXT);
  if (Source) {
    Value.Assign(Source);
  } else {
    const bool first = L == Get_First_Language();
    const std::vector<const std::string*> lists =
        first ? std::vector<const std::string*>{&Fld_Name_Arab, &Fld_Name_Arab2, &Fld_Name_Arab3}
              : std::vector<const std::string*>{&Fld_Name_Latin, &Fld_Name_Latin2, &Fld_Name_Latin3};
    std::vector<std::string> names;
    for (const std::string* list : lists)
      for (const std::string& name : Split_Names(*list)) names.push_back(name);
    O_Flds source;
    // `source` is filled only when there are names, so `present[0]` below always exists.
    if (!names.empty()) {
      if (Query && Query->Active() && !Query->Eof()) Query->Fill_Current_Flds(source);
      if (const o_rep_table* table = Table()) table->fill_query_flds(source);
    }
    std::string text;
    if (source.count() > 0) {
      std::vector<std::string> texts(names.size());
      std::vector<bool> present(names.size());
      bool missing = false;
      for (std::size_t i = 0; i < names.size(); ++i) {
        const O_Fld* fld = source.Fld_Is_Exist(names[i]);
        present[i] = fld != nullptr;
        if (fld) texts[i] = fld->AsText();
        missing = missing || !fld;
      }
      // The first field is the key of the master record. If the query holds only the first of two
      // names, the second is taken from that record; if the read fails, it stays empty.
      if (missing && present[0])
        if (O_Table_Info* master = Master_Table_Info()) {
          O_Flds keys, record;
          keys.Add_Text_Fld(names[0], texts[0]);
          if (Get_Table_Info_Rec(session_id(), master, &keys, &record, "") == 0)
            for (std::size_t i = 1; i < names.size(); ++i)
              if (!present[i])
                if (const O_Fld* fld = record.Fld_Is_Exist(names[i])) texts[i] = fld->AsText();
        }
      // The separator stands before each part, the first included: "12", "" and "North" give " -
      // 12 - North".
      for (const std::string& part : texts)
        if (!part.empty()) text += " - " + part;
    }
    Value.SetAsText(text);
  }
  const bool first = L == Get_First_Language();
  const T_Item_Value_Event& item_event = first ? Get_Item_Data_Arab_Event : Get_Item_Data_Latin_Event;
  if (item_event) {
    item_event(*this, Value);
  } else {
    const T_Value_Event& event = first ? Get_Data_Arab_Event : Get_Data_Latin_Event;
    if (event) event(Value);
  }
  (L == Get_First_Language() ? Current_Arabic_Value() : Current_Latin_Value()).Assign(&Value);
}

std::unique_ptr<O_Element> O_Rep_Group::Generate_Element(int L, int T, int W, int H) {
  if (Is_Hidden_Group()) return nullptr;
  std::unique_ptr<O_Element> element = O_Rep_Item::Generate_Element(L, T, W, H);
  element->SetElement_Parent(epGroupHeader);
  Secured_data = Check_Secured_Value(session_id(), Dict_Id(), Dict_Master_Id, Current_Dict_value, element.get());
  // A plain pointer for `Init_Grp_Row_Count`; the caller owns the element.
  Last_Element = element.get();
  return element;
}

// ---- The group's own loop ------------------------------------------------------------------------

void O_Rep_Group::DoAssign_Query_Flds() {
  if (Is_Hidden_Group() || !Query) return;
  O_Flds flds;
  if (OnAssign_Query_Flds) {
    OnAssign_Query_Flds(*this, flds);
  } else {
    O_CustomReport* report = Get_Item_Report();
    if (!report || !report->Host()) return;
    report->Host()->Get_Query_Flds(GetLanguage(), flds);
  }
  Query->SetQuery_Flds(flds);
}

// Fields are assigned before opening because the query uses them. A failure becomes a note in the
// report and is not thrown.
void O_Rep_Group::Open_Query() {
  if (Is_Hidden_Group() || !Query) return;
  DoAssign_Query_Flds();
  const int status = Query->Open_Query(session_id());
  if (status != 0)
    if (O_CustomReport* report = Get_Item_Report()) report->Add_Note(status, "group " + Name());
  if (Query->Active()) Query->First();
}

void O_Rep_Group::Close_Query() {
  if (!Is_Hidden_Group() && Query) Query->Close();
}

T_Logic O_Rep_Group::DoScope() {
  if (Is_Hidden_Group()) return kLogicTrue;
  // Cancelling is checked first, so `OnScope` cannot keep a cancelled loop running.
  if (O_CustomReport* report = Get_Item_Report(); report && report->Host()) {
    report->Host()->Process_Messages();
    if (report->Host()->IS_CANCEL_NOW()) return kLogicFalse;
  }
  if (OnScope) {
    T_Logic ok = kLogicTrue;
    OnScope(Query, ok);
    return ok;
  }
  return Rows_Left(Query, Data_table);
}

T_Logic O_Rep_Group::DoFilter() {
  T_Logic ok = kLogicTrue;
  if (!Is_Hidden_Group() && OnFilter) OnFilter(Query, ok);
  return ok;
}

// Moves at least one row, then on past rejected ones: from row 1, with row 2 filtered out, it
// stops at row 3. The filter is asked before the scope, so `OnFilter` is also called after the
// move past the last row.
void O_Rep_Group::DoSkip() {
  if (Is_Hidden_Group()) return;
  do {
    if (OnSkip)
      OnSkip(Query);
    else if (Query)
      Query->Next();
    else if (Data_table)
      Data_table->Next();
    else
      return;
  } while (DoFilter() != kLogicTrue && DoScope() == kLogicTrue);
}

}  // namespace vdo
