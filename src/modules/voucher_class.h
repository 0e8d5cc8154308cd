// Vouchers: masters that belong to a module given at creation and that can
// be posted to and removed from the books, and consolidated and
// unconsolidated. Stock vouchers, invoices, journal vouchers and stored
// report configurations derive from it and give the four operations their
// meaning; the base keeps no posted or consolidated state and its
// operations do nothing.
//
// Definitions publish, besides the master's settings, the names of the
// properties holding the two descriptions, the voucher type and the user's
// type: "Descr_AProp", "Descr_LProp", "Voucher_Type_Prop",
// "User_Type_Prop" (a name that names no property fails the creation).
#pragma once

#include <string>

#include "modules/master_class.h"

namespace vdo {

class TVoucher_Class : public TMaster_Class {
 public:
  const char* Class_Name() const override { return "TVoucher_Class"; }

  // The master's creation with the module: whatever the definition or the
  // table say, the voucher belongs to M_ID afterwards.
  virtual int Create(const std::string& M_ID, std::string& error);
  using TMaster_Class::Create;
  // The session stored, then `Create` with the module.
  virtual int create_session_class(const std::string& M_ID, const std::string& s_id, std::string& error);
  using TMaster_Class::create_session_class;
  // The session through its writer (`after_assign_session` runs when the id
  // changes).
  void Assign_Session_Id(const std::string& s_id) { Setsession_id(s_id); }

  // 0 in the base.
  virtual int Post() { return 0; }
  virtual void UnPost() {}
  virtual void Consalidate() {}
  virtual void UnConsalidate() {}

  O_Abs_Property* Descr_AProp = nullptr;       // not owned
  O_Abs_Property* Descr_LProp = nullptr;       // not owned
  O_Abs_Property* Voucher_Type_Prop = nullptr;  // not owned
  O_Abs_Property* User_Type_Prop = nullptr;     // not owned

 protected:
  void Read_Settings(Def_Object& top) override;
  void Bind_Handlers(Def_Object& top, int first) override;

 private:
  std::string f_descr_a, f_descr_l, f_voucher_type, f_user_type;
};

}  // namespace vdo
