// The shipment GL link parameters and their one instance.
#include "distribution/documents/ship_params.h"

#include <memory>
#include <string_view>

#include "distribution/core/param_loader.h"

namespace vdo::embedded {
// Holds a single parameter object in a function-local static and hands out its raw pointer, which
// the holder keeps owning. The first successful call builds it with its own session id; later
// calls ignore theirs. Values are read and set as text by property name.
extern const std::string_view k_tc_ds_ship_params_json;
}

namespace vdo {
namespace {

struct Held_Params {
  std::unique_ptr<TC_DS_Ship_Params> object;
  int loads = 0;
};

Held_Params& held_params() {
  static Held_Params held;
  return held;
}

}  // namespace

T_Definition_Source TC_DS_Ship_Params::Stored_Definition() const {
  return {"tc_ds_ship_params.json", embedded::k_tc_ds_ship_params_json};
}

T_Logic TC_DS_Ship_Params::Load_Params() { return Load_Param_Values(*this); }

std::string TC_DS_Ship_Params::Param_Text(const std::string& name) const {
  const O_Abs_Property* prop = Properties.Get(name);
  return prop != nullptr ? prop->AsText() : std::string();
}

void TC_DS_Ship_Params::Set_Param_Text(const std::string& name, const std::string& text) {
  if (O_Abs_Property* prop = Properties.Get(name)) prop->SetAsText(text);
}

TC_DS_Ship_Params* Get_DS_Ship_Params(const std::string& session_id) {
  Held_Params& held = held_params();
  if (!held.object) {
    auto made = std::make_unique<TC_DS_Ship_Params>();
    std::string error;
    // Nothing is held until the definition has loaded, so after a failure the next call tries
    // again from the start.
    if (made->create_session_class(session_id, error) != 0) return nullptr;
    made->Setsession_id(session_id);
    made->Load_Params();
    held.object = std::move(made);
    ++held.loads;
  }
  return held.object.get();
}

int DS_Ship_Params_Loads() { return held_params().loads; }

// Pointers handed out earlier dangle after this, so callers must fetch again. The load count is
// kept.
void Free_DS_Ship_Params() { held_params().object.reset(); }

}  // namespace vdo
