// The distribution parameter object.
#include "distribution/core/sa_params.h"

#include <string_view>

#include "core/code_format.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/param_loader.h"
#include "modules/attributes.h"
#include "modules/detail_class.h"
#include "session/basic_session.h"
#include "session/kept_objects.h"
#include "session/platform.h"
#include "session/stored_params.h"

namespace vdo::embedded {
extern const std::string_view k_sa_params_json;
}

namespace vdo {
namespace {

// The three shared instances of a session, for the company they were made
// for.
struct SA_Params_Instances : O_Session_Object {
  std::string comp_id;
  std::unique_ptr<TC_SA_Params> all, user, general;
  // The mark of the last save of the parameters (0: none this run).
  int saved = 0;
};

constexpr const char* kKept_Params_Name = "TC_SA_Params";

// The instances kept by a process without a session record (before the
// session subsystem starts, and in the tests of the lower layers).
SA_Params_Instances& sessionless() {
  static SA_Params_Instances held;
  return held;
}

// The default session's instances; those of another company than the
// session's present one are freed first, so a session that changes company
// loads its parameters again.
SA_Params_Instances& instances() {
  const std::string& session = Default_Session_Id();
  if (Get_Basic_Session(session) == nullptr) return sessionless();
  const std::string comp = Get_Session_Comp_Id(session);
  auto* held = dynamic_cast<SA_Params_Instances*>(Get_Session_Object(session, kKept_Params_Name));
  if (held == nullptr || held->comp_id != comp) {
    auto made = std::make_unique<SA_Params_Instances>();
    made->comp_id = comp;
    held = static_cast<SA_Params_Instances*>(Keep_Session_Object(session, kKept_Params_Name, std::move(made)));
  }
  return *held;
}

// The instance in `slot`, made and loaded by `load` on first use.
template <class Load>
TC_SA_Params* instance(std::unique_ptr<TC_SA_Params>& slot, Load load) {
  if (!slot) {
    slot = Create_SA_Params(Default_Session_Id());
    if (slot) load(*slot);
  }
  return slot.get();
}

// Properties whose stored id no screen of the program writes, and the id
// the system parameters screen writes the same value under.
struct Screen_Id {
  const char* property;
  const char* screen_id;
};
constexpr Screen_Id kScreen_Ids[] = {
    {"SA_Min_RECRUIT_BP", "DS_MIN_RECRUIT_BP"},
    {"SA_INACTIVE_MONTHES", "DS_INACTIVE_MONTHES"},
    {"FORCE_DEF_SL", "SA_FORCE_DEF_SC"},
    {"DS_CB_CASH_TYPE", "DS_CB_CASHTYPE"},
};

}  // namespace

void TC_SA_Params::Take_Screen_Ids() {
  TStringList wanted;
  for (const Screen_Id& id : kScreen_Ids)
    if (Is_Null_Value(Param_Text(id.property))) wanted.push_back(id.screen_id);
  if (wanted.empty()) return;
  const std::string& session = session_id();
  O_Data_Table rows;
  if (Read_Params_Table(session, Get_Computer_Name(), Get_Session_User_Id(session), wanted, rows, true, true, true) != 0)
    return;
  // Rows come machine first, then user, then all users: the first real
  // value of an id wins, as for the object's own ids.
  for (const Screen_Id& id : kScreen_Ids) {
    if (Not_Null_Value(Param_Text(id.property))) continue;
    for (int row = 0; row < rows.Rows_Count(); ++row) {
      if (Upper_Text(Trim_Text(rows.Get_Cell_AsText("PARAM_ID", row))) != id.screen_id) continue;
      if (const std::string value = rows.Get_Cell_AsText("PARAM_VAL", row); Not_Null_Value(value)) {
        Set_Param_Text(id.property, value);
        break;
      }
    }
  }
}

T_Definition_Source TC_SA_Params::Stored_Definition() const { return {"sa_params.json", embedded::k_sa_params_json}; }

const O_Class_Handlers& TC_SA_Params::Handlers() const {
  static const O_Class_Handlers table = [] {
    O_Class_Handlers t(&O_Abs_Class::Own_Handlers());
    t.Add("DS_DEF_INV_ITEM_DETAILKeyFldsEvent", &TC_SA_Params::DS_DEF_INV_ITEM_DETAILKeyFldsEvent);
    t.Add("DS_SHOWER_RATIO_GRIDKeyFldsEvent", &TC_SA_Params::DS_SHOWER_RATIO_GRIDKeyFldsEvent);
    return t;
  }();
  return table;
}

std::string TC_SA_Params::Param_Text(const std::string& name) const {
  const O_Abs_Property* prop = Properties.Get(name);
  return prop != nullptr ? prop->AsText() : std::string();
}

void TC_SA_Params::Set_Param_Text(const std::string& name, const std::string& text) {
  if (O_Abs_Property* prop = Properties.Get(name)) prop->SetAsText(text);
}

T_Logic TC_SA_Params::Load_Parameters() {
  const std::string& session = session_id();
  // 1. Default stores that sort below twenty zeros are gone before loading.
  Delete_Param(session, "SA_DEF_ST", "PARAM_VAL <\"00000000000000000000\"");

  // 2. Every level, published.
  const T_Logic loaded = Load_Param_Values(*this);

  if (loaded == kLogicTrue) Take_Screen_Ids();

  T_DS_Globals& globals = DS_Globals();
  Set_Param_Text("DS_COUNTRY", "MOR");                        // 3
  globals.Sales_Location_Id = Param_Text("DEF_SL_LOC");       // 4
  globals.Tax_Return_Switch = kLogicTrue;                     // 5
  globals.Country_Code = Param_Text("DS_COUNTRY");            // 6
  Set_Param_Text("DS_ZONE_FOR_COMP", "0");                    // 7

  if (loaded == kLogicTrue) {                                 // 8
    const std::string prefix = Param_Text("DS_BRANCH_PREFIX");
    globals.Branch_Prefix = Trim_Text(prefix).empty() ? Param_Text("DEF_SL_LOC") : prefix;
    const int width = Text2Int(Param_Text("DS_USER_ID_WIDTH"));
    if (width > 0) {
      if (O_Dict* users = Get_Dict_By_Id(session, "S_USER")) {
        users->Format().SetLength(width);
        users->Format().Levels().Put(1, users->Format().Length());
      }
    }
    if (Is_Null_Value(Param_Text("DEF_ST"))) Set_Param_Text("DEF_ST", Read_Param_Text(session, "NO", "SA_DEF_ST"));
  }

  for (const char* grid : {"DS_DEF_INV_ITEM_DETAIL", "DS_SHOWER_RATIO_GRID"})  // 9
    if (O_Abs_Detail_Class* detail = Detail_By_Id(grid)) detail->Disk2Class_By_Key();

  Set_Param_Text("DS_GENERATE_TAX_INV", "0");                 // 10
  return loaded;
}

int TC_SA_Params::Load_user_Parameters() { return Load_User_Param_Values(*this); }

int TC_SA_Params::Load_gen_Parameters() { return Load_Gen_Param_Values(*this); }

int TC_SA_Params::get_shower_data(const std::string& inv_date, long double& ratio, long double& min_bp) const {
  ratio = 0;
  min_bp = 0;
  const O_Abs_Detail_Class* grid = Detail_By_Id("DS_SHOWER_RATIO_GRID");
  if (grid == nullptr) return 0;
  const std::string best = "9999-99-99";
  for (int row = 0; row < grid->Rows_Count(); ++row) {
    const std::string date = grid->Get_Col("DS_SHOWER_RATIO_DATE")->Get_AsText(row);
    if (date <= inv_date && date < best) {
      ratio = grid->Get_Col("DS_SHOWER_RATIO")->Get_AsNum(row);
      min_bp = grid->Get_Col("DS_SHOWER_MIN_BP")->Get_AsNum(row);
      break;
    }
  }
  return 0;
}

bool TC_SA_Params::is_trellan_distr(const std::string& distr_id) const {
  if (Is_Null_Value(distr_id)) return false;
  return distr_id == Param_Text("DS_TRELLAN_DISTR") || distr_id == Param_Text("DS_MOBILE_DISTR");
}

void TC_SA_Params::DS_DEF_INV_ITEM_DETAILKeyFldsEvent(O_Flds& flds) { flds.Add_Text_Fld("PARAM_ID", "DS_INV_ITEM"); }

void TC_SA_Params::DS_SHOWER_RATIO_GRIDKeyFldsEvent(O_Flds& flds) { flds.Add_Text_Fld("PARAM_ID", "DS_SHOWER_PARAM"); }

void Register_SA_Params_Class() {
  Register_Class("TC_SA_Params", [] { return std::make_unique<TC_SA_Params>(); });
}

std::unique_ptr<TC_SA_Params> Create_SA_Params(const std::string& session_id) {
  if (!Class_Exists("TC_SA_Params")) Register_SA_Params_Class();
  std::string error;
  std::unique_ptr<O_Abs_Class> made = Create_Class("TC_SA_Params", session_id, error);
  return std::unique_ptr<TC_SA_Params>(static_cast<TC_SA_Params*>(made.release()));
}

TC_SA_Params* Get_SA_Params() {
  return instance(instances().all, [](TC_SA_Params& p) { p.Load_Parameters(); });
}

TC_SA_Params* Get_SA_User_Params() {
  return instance(instances().user, [](TC_SA_Params& p) { p.Load_user_Parameters(); });
}

TC_SA_Params* Get_SA_Gen_Params() {
  return instance(instances().general, [](TC_SA_Params& p) { p.Load_gen_Parameters(); });
}

int SA_Params_Saves() { return instances().saved; }

void Note_SA_Params_Saved() {
  // Marks are drawn from one count of the process, so a mark read for
  // another company or session never equals a later one.
  static int marks = 0;
  instances().saved = ++marks;
}

void Free_SA_Params() {
  Keep_Session_Object(Default_Session_Id(), kKept_Params_Name, nullptr);
  SA_Params_Instances& held = sessionless();
  held.all.reset();
  held.user.reset();
  held.general.reset();
}

}  // namespace vdo
