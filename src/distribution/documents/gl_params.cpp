// The GL parameter object and its process-wide instance.
#include "distribution/documents/gl_params.h"

#include <algorithm>
#include <string_view>

#include "core/number.h"
#include "distribution/core/param_loader.h"

namespace vdo::embedded {
// Holds one parameter object for the whole process in a function-local static and hands out a
// plain pointer to it, so the holder keeps ownership. A request with another session id reloads
// that same object, and pointers given out earlier then show the new session's values.
extern const std::string_view k_tc_gl_params_json;
}

namespace vdo {
namespace {

std::unique_ptr<TC_GL_Params>& gl_params_instance() {
  static std::unique_ptr<TC_GL_Params> held;
  return held;
}

}  // namespace

T_Definition_Source TC_GL_Params::Stored_Definition() const {
  return {"tc_gl_params.json", embedded::k_tc_gl_params_json};
}

T_Logic TC_GL_Params::Load_Params() { return Load_Param_Values(*this); }

std::string TC_GL_Params::Param_Text(const std::string& name) const {
  const O_Abs_Property* prop = Properties.Get(name);
  return prop != nullptr ? prop->AsText() : std::string();
}

void TC_GL_Params::Set_Param_Text(const std::string& name, const std::string& text) {
  if (O_Abs_Property* prop = Properties.Get(name)) prop->SetAsText(text);
}

int TC_GL_Params::GL_Decimals() const {
  const int decimals = Text2Int(Param_Text("GL_DECIMALS"));
  // A negative number also gives 2, and 9 is cut to 6, while 3 stays 3.
  return decimals <= 0 ? 2 : std::min(decimals, 6);
}

TC_GL_Params* Get_GL_Params(const std::string& session_id) {
  std::unique_ptr<TC_GL_Params>& held = gl_params_instance();
  if (!held) {
    auto made = std::make_unique<TC_GL_Params>();
    std::string error;
    // The holder is filled only at the end of this branch, so a failure here leaves it empty and
    // the next call tries again.
    if (made->create_session_class(session_id, error) != 0) return nullptr;
    made->Setsession_id(session_id);
    made->Load_Params();
    held = std::move(made);
  } else if (held->session_id() != session_id) {
    held->Setsession_id(session_id);
    held->Init_Data();
    held->Load_Params();
  }
  return held.get();
}

void Free_GL_Params() { gl_params_instance().reset(); }

}  // namespace vdo
