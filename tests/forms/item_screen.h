// The fixture base-data screen (TBASE_ITEM: key CODE of dictionary BITEM,
// two names) as a plain data-entry screen for the tests of the engine's
// pop-up menu and attributes: registered for the test's life, made on the
// test's session.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/de_form.h"

namespace vdo::embedded {
extern const std::string_view base_item_screen_json;
}  // namespace vdo::embedded

namespace vdo {

class Item_Form : public O_DEForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override {
    static const O_Form_Handlers table = [] {
      O_Form_Handlers t;
      t.Add("Item_Before_Delete", &Item_Form::Item_Before_Delete);
      return t;
    }();
    return table;
  }
  void Item_Before_Delete(T_Logic& ok) { ok = kLogicTrue; }
};

// Registers the class for the scope of the object.
struct Item_Form_Class {
  Item_Form_Class() {
    Register_Forms_Control_Classes();
    Register_Screen_Definition("TBASE_ITEM", "base_item_screen.json", embedded::base_item_screen_json);
    Register_Form_Class("TBASE_ITEM", fkData_Entry, [] { return std::make_unique<Item_Form>(); });
  }
  ~Item_Form_Class() { Unregister_Form_Class("TBASE_ITEM"); }
  Item_Form_Class(const Item_Form_Class&) = delete;
  Item_Form_Class& operator=(const Item_Form_Class&) = delete;

  // The screen on the session, module DS, every permission, Latin; null
  // when it cannot be made.
  static std::unique_ptr<O_DEForm> Make(const std::string& session_id) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TBASE_ITEM", nullptr, session_id);
    std::unique_ptr<O_DEForm> form(dynamic_cast<O_DEForm*>(made.release()));
    if (!form) return form;
    form->SetOwner_Module_Id("DS");
    form->set_full_permission();
    form->form_data().Setlanguage(LATIN);
    return form;
  }
};

}  // namespace vdo
