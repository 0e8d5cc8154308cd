// What the tests of the security screens share: the menu fixture of the
// modules tests (a started session whose company is the test's prefix, the
// menu and permission tables, data modules with design-time menus) plus
// the user, group, access and close-level tables, the security screens
// registered, a message recorder and a fixture screen to open editors for.
#pragma once

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "forms/definitions/form_classes.h"
#include "forms/screens/p_form.h"
#include "kit/message_recorder.h"
#include "modules/menu_db_fixture.h"
#include "session/security.h"
#include "session/trans_log.h"
#include "shell/security/security_screens.h"

namespace vdo {

// A screen of a module whose menu item the editors look up.
class Host_Screen : public O_PForm {};

class Security_Db_Test : public testing_modules::Menu_Db_Test {
 protected:
  void SetUp() override {
    Register_Security_Schema();
    Register_Trans_Log_Schema();
    Register_Security_Screens();
    Menu_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    users_ = sys_table("S_USER_TBL", "USER_ID");
    groups_ = sys_table("S_USER_GRP_TBL", "USER_ID");
    sys_table("S_TRANS_LOG_TBL", "USER_ID");
    sys_table("S_CONCURENCY_TBL", "COMP_ID");
    module_ = prefix_ + "M";
  }
  void TearDown() override {
    forms_.clear();
    Menu_Db_Test::TearDown();
  }

  // A user ("U") or group ("G") row.
  void user_row(const std::string& obj_type, const std::string& id, const std::string& user_type = "N") {
    run("INSERT INTO " + users_ + " (S_SERIAL, OBJ_TYPE, USER_ID, USER_TYPE, ANAME, LNAME) VALUES (:S, :O, :U, :T, :A, :L)",
        {{"S", prefix_ + obj_type + id}, {"O", obj_type}, {"U", id}, {"T", user_type}, {"A", "a" + id}, {"L", "L" + id}});
  }
  // A screen of the module opened under the id (its menu item opens it).
  O_PForm& host(const std::string& screen_id) {
    auto made = std::make_unique<Host_Screen>();
    made->Setsession_id(id_);
    made->Create(nullptr);
    made->SetName(screen_id);
    made->SetOwner_Module_Id(module_);
    made->form_data().f_Module_Id = module_;
    forms_.push_back(std::move(made));
    return static_cast<O_PForm&>(*forms_.back());
  }
  template <class Screen>
  Screen& open(const char* class_name, T_Language language = LATIN, o_preForm* parent = nullptr) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(class_name, nullptr, id_);
    auto* screen = dynamic_cast<Screen*>(made.get());
    EXPECT_NE(screen, nullptr) << class_name;
    made.release();
    forms_.emplace_back(screen);
    if (parent != nullptr) screen->SetForm_Parent(parent);
    screen->Set_Lang(language);
    screen->Start_Form(screen);
    return *screen;
  }
  // Whether a box showed the message number.
  bool shown(int number) const {
    for (const Message_Recorder::Box& box : messages_.boxes)
      if (box.text.find(std::to_string(number)) != std::string::npos) return true;
    return false;
  }
  static void process(O_PForm& form) {
    T_Btn_Click_Event click = form.OnDoIt();
    ASSERT_TRUE(click);
    click(&form);
  }

  std::string users_, groups_, module_;
  Message_Recorder messages_;
  std::vector<std::unique_ptr<U_Abs_form>> forms_;
};

}  // namespace vdo
