// The stock parameter object (see st_params.h).
#include "distribution/core/st_params.h"

#include <string_view>

#include "core/code_format.h"
#include "core/number.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "distribution/core/param_loader.h"

namespace vdo::embedded {
// The word extern is needed: a const at namespace scope is otherwise private to its own file, and
// this name has to reach the text defined in another one.
extern const std::string_view k_tc_st_param_json;
}

namespace vdo {
namespace {

// The module whose company dictionaries the object saves.
constexpr const char* kStock_Module = "ST";
// Properties read with the others but kept out of the object's saves.
constexpr const char* kRead_Only_Props[] = {"Linked2GL", "Issue_Method", "Stock_evaluation_Method"};

}  // namespace

// Set at creation because apply_dicts later saves the second quantity's dictionary under this
// module id.
TC_ST_Param::TC_ST_Param() { SetOwner_Module_Id(kStock_Module); }

T_Definition_Source TC_ST_Param::Stored_Definition() const {
  return {"tc_st_param.json", embedded::k_tc_st_param_json};
}

// An unknown name reads as empty text, which is neither "1" nor "0", so neither kind of switch
// test succeeds for it.
std::string TC_ST_Param::Param_Text(const std::string& name) const {
  const O_Abs_Property* prop = Properties.Get(name);
  return prop != nullptr ? prop->AsText() : std::string();
}

// A name the object does not have is passed over silently.
void TC_ST_Param::Set_Param_Text(const std::string& name, const std::string& text) {
  if (O_Abs_Property* prop = Properties.Get(name)) prop->SetAsText(text);
}

// Load_ST_Parameters turns the flag on for the load, so that these properties are read too, and
// off afterwards, so that saves leave them out.
void TC_ST_Param::set_saved(T_Logic saved) {
  for (const char* name : kRead_Only_Props)
    if (O_Abs_Property* prop = Properties.Get(name)) prop->Saved = saved;
}

// The switch is only ever turned on here: a dimension count of "2" sets ST_USE_DIM to "1" even if
// "0" was stored, while a count of 0 leaves the stored value alone.
void TC_ST_Param::apply_dim_switch() {
  if (Param_Text("ST_DIM_AFFECT_QTY") == "1") Set_Param_Text("ST_USE_DIM", "1");
  if (Text2Int(Param_Text("ST_ITEM_DIM_COUNT")) > 0) Set_Param_Text("ST_USE_DIM", "1");
}

void TC_ST_Param::Apply_Default_Store() {
  const std::string store = Param_Text("Default_Store");
  // Without a default store the dictionary stays as it is, and Force_Default_Store is not looked
  // at.
  if (Is_Null_Value(store)) return;
  O_Dict* dict = Get_Dict_By_Id(session_id(), "ST_STORE");
  if (dict == nullptr) return;
  dict->Dict_Default_Value().SetAsText(store);
  if (Param_Text("Force_Default_Store") == "1") dict->Force_Default = kLogicTrue;
}

void TC_ST_Param::apply_dicts() {
  const std::string& session = session_id();
  if (O_Dict* bar_code = Get_Dict_By_Id(session, "ST_BAR_CODE")) {
    const int width = Text2Int(Param_Text("ST_BAR_CODE_WIDTH"));
    // A width of 0 keeps the dictionary's own length. The decimals below differ: 0 is a real
    // setting there and is applied.
    if (width > 0) bar_code->Format().SetLength(width);
  }
  if (O_Dict* cost = Get_Dict_By_Id(session, "ST_COST")) {
    cost->Format().SetDec(Text2Int(Param_Text("ST_COST_DECIMALS")));
    cost->SetCtrl_Mode(Param_Text("ST_HIDE_COST") == "1" ? CONTROL_IS_ALWAYS_HIDDEN : CONTROL_IS_UNKNOWN);
  }
  if (O_Dict* qty = Get_Dict_By_Id(session, "ST_QTY")) qty->Format().SetDec(Text2Int(Param_Text("ST_QTY_DECIMALS")));
  if (O_Dict* qty2 = Get_Dict_By_Id(session, "ST_QTY2")) {
    // Saved for the company so that the second quantity stays shown or
    // hidden across sessions; no write when the mode already fits.
    const T_Control_Mode wanted = Param_Text("ST_USE_QTY2") == "1" ? CONTROL_IS_UNKNOWN : CONTROL_IS_HIDDEN;
    if (qty2->Ctrl_Mode() != wanted) {
      qty2->SetCtrl_Mode(wanted);
      Save_Dict2Disk(session, Owner_Module_Id(), *qty2);
    }
  }
}

// The order matters. The default store and the dimension switch use values just loaded, and the
// forced values come after the load, which would otherwise overwrite them.
T_Logic TC_ST_Param::Load_ST_Parameters() {
  set_saved(kLogicTrue);
  const T_Logic loaded = Load_Param_Values(*this);
  Apply_Default_Store();
  apply_dim_switch();
  set_saved(kLogicFalse);
  // Journal vouchers are never generated from here; the package quantity
  // check needs packages.
  Set_Param_Text("ST_GENERATE_JV", "0");
  if (Param_Text("ST_PACKAGE") == "0") Set_Param_Text("ST_CHECK_PACKAGE_QTY", "0");
  // After a failed load the cost, quantity and bar code dictionaries keep their settings; the
  // default store and dimension steps have run by then in either case.
  if (loaded == kLogicTrue) apply_dicts();
  return loaded;
}

// The lighter load: it neither marks the read-only properties for reading nor forces the voucher
// and package switches, and of the dictionaries it touches only ST_STORE.
T_Logic TC_ST_Param::Load_Gen_Parameters() {
  const T_Logic loaded = Load_Param_Values(*this);
  Apply_Default_Store();
  apply_dim_switch();
  return loaded;
}

void Register_ST_Param_Class() {
  Register_Class("TC_ST_Param", [] { return std::make_unique<TC_ST_Param>(); });
}

std::unique_ptr<TC_ST_Param> Create_ST_Param(const std::string& session_id) {
  // Registers the class on first use, so a caller need not have done it at start-up.
  if (!Class_Exists("TC_ST_Param")) Register_ST_Param_Class();
  std::string error;
  std::unique_ptr<O_Abs_Class> made = Create_Class("TC_ST_Param", session_id, error);
  // The cast is not checked at run time; it holds because the name is registered with a maker of
  // TC_ST_Param. Ownership passes to the caller, and if no object was made he gets a null pointer.
  return std::unique_ptr<TC_ST_Param>(static_cast<TC_ST_Param*>(made.release()));
}

}  // namespace vdo
