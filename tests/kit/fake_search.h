// A search screen for the controls' tests: it records what the control
// handed it and, when shown, puts a chosen code into its parent control as
// a pick does. `Fake_Search_Screens` registers itself as the factory while
// it lives and makes fake screens for the ids it knows.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/services/search_screen.h"

namespace vdo {

// What a fake screen was handed; it outlives the screen.
struct Search_Record {
  std::string session_id;
  T_Language language = LANG_NONE;
  O_Table_Info* table = nullptr;
  T_Search_Parent_Type parent_type = spNon;
  O_CustomControl* parent = nullptr;
  o_Abs_form* parent_form = nullptr;
  std::string dict_id;
  std::string key_dict_id;
  O_Flds filter_flds;
  T_Flds_Logic_Event filter_event;
  T_Control_SQL_Event sql_event;
  TStringList where_lines;
  std::set<std::string> columns;
  std::vector<std::pair<std::string, T_Control_Mode>> column_modes;
  bool shown = false;
  // The code the "user" picks.
  std::string pick;
};

class Fake_Search_Screen : public O_Search_Screen {
 public:
  explicit Fake_Search_Screen(std::shared_ptr<Search_Record> record) : r(std::move(record)) {}
  void Setsession_id(const std::string& id) override { r->session_id = id; }
  void SetLanguage(T_Language l) override { r->language = l; }
  void SetMaster_Table_Info(O_Table_Info* info) override { r->table = info; }
  void SetParent_Type(T_Search_Parent_Type type) override { r->parent_type = type; }
  void SetParent_Control(O_CustomControl* control) override { r->parent = control; }
  void SetParent_Form(o_Abs_form* form) override { r->parent_form = form; }
  void SetDict_ID(const std::string& id) override { r->dict_id = id; }
  O_Flds& Ctrl_Filter_Flds() override { return r->filter_flds; }
  void SetCtrl_Filter_Event(T_Flds_Logic_Event handler) override { r->filter_event = std::move(handler); }
  void SetCtrl_SQL_Event(T_Control_SQL_Event handler) override { r->sql_event = std::move(handler); }
  TStringList& SQL_Where_Lines() override { return r->where_lines; }
  bool Has_Column(const std::string& name) override { return r->columns.count(name) != 0; }
  void SetColumn_Start_Mode(const std::string& name, T_Control_Mode mode) override {
    r->column_modes.push_back({name, mode});
  }
  void Bind_Key_Column(const std::string& id) override { r->key_dict_id = id; }
  void Show_Form(T_Logic modal, T_Logic start) override {
    r->shown = modal == kLogicTrue && start == kLogicTrue;
    if (auto* control = dynamic_cast<O_Control*>(r->parent); control != nullptr && !r->pick.empty()) {
      control->SetAsText(r->pick);
      control->DoAfter_Select_Search();
    }
  }

 private:
  std::shared_ptr<Search_Record> r;
};

class Fake_Search_Screens : public O_Search_Screen_Factory {
 public:
  Fake_Search_Screens() { f_before = Register_Search_Screens(this); }
  ~Fake_Search_Screens() override { Register_Search_Screens(f_before); }

  std::unique_ptr<O_Search_Screen> Create_Query_Search_Form(const std::string&, const std::string& id) override {
    asked.push_back(id);
    if (known.count(id) == 0) return nullptr;
    return make();
  }
  std::unique_ptr<O_Search_Screen> Build_Default_Search_Form(O_Dict*) override {
    asked.push_back("<default>");
    return with_default ? make() : nullptr;
  }

  // Ids of the search screens there are.
  std::set<std::string> known;
  bool with_default = false;
  // The code each screen's "user" picks; columns each grid has.
  std::string pick;
  std::set<std::string> columns;
  std::vector<std::string> asked;
  // What the last screen made was handed.
  std::shared_ptr<Search_Record> last;

 private:
  std::unique_ptr<O_Search_Screen> make() {
    last = std::make_shared<Search_Record>();
    last->pick = pick;
    last->columns = columns;
    return std::make_unique<Fake_Search_Screen>(last);
  }

  O_Search_Screen_Factory* f_before = nullptr;
};

}  // namespace vdo
