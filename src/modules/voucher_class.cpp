// Vouchers: creation with a module and the property links they publish.
#include "modules/voucher_class.h"

#include "core/text.h"

namespace vdo {

int TVoucher_Class::Create(const std::string& M_ID, std::string& error) {
  // Set before the creation starts and set again once it ends, because the creation can leave
  // another module in place.
  SetOwner_Module_Id(M_ID);
  // The creation clears the module first: while the definition is read the
  // module comes from the table.
  const int rc = TMaster_Class::Create(error);
  // Runs whatever `rc` is, so even a failed creation leaves the voucher with M_ID.
  SetOwner_Module_Id(M_ID);
  return rc;
}

int TVoucher_Class::create_session_class(const std::string& M_ID, const std::string& s_id, std::string& error) {
  Store_Session_Id(s_id);
  const int rc = Create(M_ID, error);
  // Goes through the session's writer only after a successful creation that ended with another
  // session than the one asked for; an empty `s_id` never replaces the session found.
  if (rc == 0 && !s_id.empty() && session_id() != s_id) Setsession_id(s_id);
  return rc;
}

void TVoucher_Class::Read_Settings(Def_Object& top) {
  TMaster_Class::Read_Settings(top);
  top.text("Descr_AProp", f_descr_a);
  top.text("Descr_LProp", f_descr_l);
  top.text("Voucher_Type_Prop", f_voucher_type);
  top.text("User_Type_Prop", f_user_type);
}

void TVoucher_Class::Bind_Handlers(Def_Object& top, int first) {
  TMaster_Class::Bind_Handlers(top, first);
  // Resolves one published name to a component, ignoring case and outer blanks; the first match
  // wins. A blank name leaves the target as it was, and a name without a match is reported through
  // `top.fail` under its key.
  auto link = [&](const char* key, const std::string& name, O_Abs_Property*& target) {
    if (Trim_Text(name).empty()) return;
    // Components below `first` are not searched, so a property of that name among them does not
    // count.
    for (int i = first; i < ComponentCount(); ++i) {
      auto* prop = dynamic_cast<O_Property*>(Components(i));
      if (prop != nullptr && compare_no_case(prop->Name(), Trim_Text(name)) == 0) {
        target = prop;
        return;
      }
    }
    top.fail(key, "no property \"" + name + "\"");
  };
  link("Descr_AProp", f_descr_a, Descr_AProp);
  link("Descr_LProp", f_descr_l, Descr_LProp);
  link("Voucher_Type_Prop", f_voucher_type, Voucher_Type_Prop);
  link("User_Type_Prop", f_user_type, User_Type_Prop);
}

}  // namespace vdo
