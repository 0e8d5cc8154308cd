// Two companies in one database: the test's session "DS1" (company of the
// fixture) and a second session "DS2" of company "02", each with its own
// tables, so that a test shows that a read follows the session it is given
// whichever session is the default.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/dict_list.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "distribution/core/distr_db_fixture.h"

namespace vdo::testing_invoices {

// The test's session "DS1" and a second session "DS2" of another company
// on the same database.
class Two_Company_Session : public testing_distr::Distr_Session {
 public:
  static bool other(const std::string& id) { return id == "DS2"; }
  std::string Get_Session_Native_Driver(const std::string& id) override {
    return other(id) ? driver : Distr_Session::Get_Session_Native_Driver(id);
  }
  O_DB_Info* Get_Session_DB_Info(const std::string& id, const std::string& a, const std::string& b,
                                 T_DB_TYPE type) override {
    return other(id) ? other_db : Distr_Session::Get_Session_DB_Info(id, a, b, type);
  }
  std::string Get_Session_Comp_Id(const std::string& id) override {
    return other(id) ? other_comp : Distr_Session::Get_Session_Comp_Id(id);
  }
  std::string Get_Session_User_Id(const std::string& id) override {
    return other(id) ? user : Distr_Session::Get_Session_User_Id(id);
  }
  o_comp_dict_lists* Get_Session_Dict_Lists(const std::string& id) override {
    return other(id) ? other_lists.get() : Distr_Session::Get_Session_Dict_Lists(id);
  }
  std::string other_comp;
  O_DB_Info* other_db = nullptr;
  std::unique_ptr<o_comp_dict_lists> other_lists = std::make_unique<o_comp_dict_lists>("DS2");
};

template <class Base>
class Two_Company_Test : public Base {
 protected:
  static constexpr const char* kOther = "DS2";

  void TearDown() override {
    if (two_registered_) {
      Restore_Test_Services(saved_);
      std::swap(two_.lists, this->session_.lists);
      if (other_db_) other_db_->Close_DB();
    }
    Base::TearDown();
  }

  // Opens the session "DS2" of company "02" on the same database, with its
  // own tables (table names carry the company as a number; the test's own
  // company counts as 0).
  void open_other_company() {
    two_.driver = this->session_.driver;
    two_.comp = this->session_.comp;
    two_.db = this->session_.db;
    two_.keep_error_no = this->session_.keep_error_no;
    two_.user = this->session_.user;
    std::swap(two_.lists, this->session_.lists);
    two_.other_comp = "02";
    other_db_ = std::make_unique<O_DB_Info>();
    other_db_->Setsession_id(kOther);
    other_db_->assign_from_db_data(this->record_);
    two_.other_db = other_db_.get();
    saved_ = Register_Test_Services(&two_);
    Register_Session_Trans_State(&this->trans_);
    two_registered_ = true;
    this->known_dicts(kOther, two_.other_comp);
    std::vector<Table_Schema> data;
    for (const Table_Schema& schema : Table_Schemas()) {
      const O_Table_Info* info = Find_Table_Info_By_Name(schema.table);
      if (info != nullptr && info->DB_Type() == DATA_DB_TYPE) data.push_back(schema);
    }
    for (const Physical_Table_Schema& t : Group_Table_Schemas(kOther, data)) {
      this->drop_later(t.name);
      ASSERT_EQ(Apply_Table_Schema(*this->setup_, t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes), 0)
          << t.name << ": " << this->setup_->last_error().message;
    }
  }

  Two_Company_Session two_;
  Saved_Services saved_;
  bool two_registered_ = false;
  std::unique_ptr<O_DB_Info> other_db_;
};


}  // namespace vdo::testing_invoices
