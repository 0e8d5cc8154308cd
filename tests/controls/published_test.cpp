// Published properties read from a definition: table order whatever the
// key order, `Loaded` after them, events bound to the screen's handlers by
// name (most derived screen class first), and the load errors that name
// the key.
#include "controls/base/published.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/base/custom_control.h"
#include "kit/test_screen.h"

namespace vdo {
namespace {

// A control whose own properties record the order they are applied in: a
// list after its count, as the list controls declare theirs.
class Order_Control : public O_CustomControl {
 public:
  using O_CustomControl::O_CustomControl;
  // The virtual call picks the table of the object's real class, while the static Class_Published
  // lets a further derived class name this table as its parent without an object.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published() {
    static const O_Published table = [] {
      O_Published t(&O_CustomControl::Class_Published());
      // The order of these entries is the order of applying. The count comes before the list even
      // though kDefinition gives Items first, so "Items_Count 2" is recorded before "Items A;B".
      t.Integer("Items_Count", &Order_Control::SetItems_Count);
      t.Text("Items", &Order_Control::SetItems);
      t.Text("Date_Type", &Order_Control::SetDate_Type);
      t.Text("Date_Type_Original", &Order_Control::SetDate_Type_Original);
      return t;
    }();
    return table;
  }
  void SetItems_Count(int count) { steps.push_back("Items_Count " + std::to_string(count)); }
  void SetItems(const std::string& items) { steps.push_back("Items " + items); }
  void SetDate_Type(const std::string& type) { steps.push_back("Date_Type " + type); }
  void SetDate_Type_Original(const std::string& type) { steps.push_back("Date_Type_Original " + type); }
  // Runs the base step first, then records whether loading is still on. The test expects "off", so
  // the loading flag must be cleared by the time this line is recorded.
  void Loaded() override {
    O_CustomControl::Loaded();
    steps.push_back(std::string("Loaded, loading ") + (Is_Loading() ? "on" : "off"));
  }

  // One shared log for the setters and Loaded, so a single comparison checks both the values and
  // their order.
  std::vector<std::string> steps;
};

class Base_Screen : public Test_Screen {
 public:
  const O_Form_Handlers& Form_Handlers() const override { return Class_Handlers(); }
  static const O_Form_Handlers& Class_Handlers() {
    static const O_Form_Handlers table = [] {
      O_Form_Handlers t;
      t.Add("Code_Changed", &Base_Screen::Code_Changed);
      t.Add("Filter", &Base_Screen::Code_Changed);
      return t;
    }();
    return table;
  }
  // Derived_Screen does not override this method. It enters another method under the same name, so
  // a "derived" entry in calls comes from the handler table and not from virtual dispatch.
  virtual void Code_Changed(O_PreControl* sender) { calls.push_back("base " + sender->ID()); }
  std::vector<std::string> calls;
};

class Derived_Screen : public Base_Screen {
 public:
  const O_Form_Handlers& Form_Handlers() const override {
    static const O_Form_Handlers table = [] {
      // Chaining to the base table keeps its other names, such as "Filter", available.
      // "Code_Changed" is in both tables, and the entry added here must win.
      O_Form_Handlers t(&Base_Screen::Class_Handlers());
      t.Add("Code_Changed", &Derived_Screen::Derived_Code_Changed);
      return t;
    }();
    return table;
  }
  void Derived_Code_Changed(O_PreControl* sender) { calls.push_back("derived " + sender->ID()); }
};

// Keys in an order unlike the table's.
constexpr const char* kDefinition = R"({
  "Date_Type_Original": "HEJRY",
  "Items": "A;B",
  "OnChange_Language": "Code_Changed",
  "Ctrl_Mode": "CONTROL_IS_DISPLAYED",
  "Caption": {"AText": "first", "LText": "second"},
  "Date_Type": "GREGORIAN",
  "Items_Count": 2,
  "Dict_ID": "item",
  "ID": "item_code",
  "Width": 120,
  "Fld_Name": "item_code"
})";

TEST(Published, PropertiesApplyInTableOrderThenLoaded) {
  Derived_Screen screen;
  // The screen is the parent and deletes the control, so the test does not.
  auto* control = new Order_Control(&screen);
  std::string error;
  ASSERT_EQ(Load_Control_Definition(*control, "item_screen.json", kDefinition, &screen, error), 0) << error;
  // The definition lists Date_Type_Original, Items, Date_Type and Items_Count in that order; the
  // expected steps follow the table instead, with Loaded last.
  const std::vector<std::string> want = {"Items_Count 2", "Items A;B", "Date_Type GREGORIAN",
                                         "Date_Type_Original HEJRY", "Loaded, loading off"};
  EXPECT_EQ(control->steps, want);
  // The definition spells the names in lower case; "item_code" is read back as "ITEM_CODE".
  EXPECT_EQ(control->ID(), "ITEM_CODE");
  EXPECT_EQ(control->GetDict_ID(), "ITEM");
  EXPECT_EQ(control->GetFld_Name(), "ITEM_CODE");
  EXPECT_EQ(control->width(), 120);
  EXPECT_EQ(control->Caption().LText(), "second");
  // The loaded mode is current, initial and base mode.
  EXPECT_EQ(control->GetCtrl_Mode(), CONTROL_IS_DISPLAYED);
  EXPECT_EQ(control->Initial_Mode(), CONTROL_IS_DISPLAYED);
  EXPECT_EQ(control->Ctrl_Org_Mode(), CONTROL_IS_DISPLAYED);
  // The event took the most derived screen's handler.
  control->SetLanguage(LATIN);
  control->SetLanguage(ARABIC);
  // Each switch raises the event once, hence two entries. A "base ITEM_CODE" here would mean that
  // the base table was searched first.
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"derived ITEM_CODE", "derived ITEM_CODE"}));
}

TEST(Published, LoadErrorsNameTheKey) {
  struct Case {
    const char* name;
    const char* json;
    bool with_screen;
    const char* error;
  };
  // Each message is built as file, key, reason. In the first case the valid "ID" comes before the
  // bad key, and only the bad key is named.
  const Case cases[] = {
      {"unknown property", R"({"ID": "A", "Colour_Of_Mood": 3})", true, "ctl.json: Colour_Of_Mood: unknown key"},
      {"unknown handler", R"({"OnChange_Language": "No_Such"})", true,
       "ctl.json: OnChange_Language: unknown handler \"No_Such\""},
      {"unknown filter handler", R"({"valid_Filter_Event": "Missing"})", true,
       "ctl.json: valid_Filter_Event: unknown handler \"Missing\""},
      {"no screen", R"({"OnChange_Language": "Code_Changed"})", false,
       "ctl.json: OnChange_Language: no screen offers the handler \"Code_Changed\""},
      {"unknown mode", R"({"Ctrl_Mode": "CONTROL_IS_SHY"})", true,
       "ctl.json: Ctrl_Mode: unknown name \"CONTROL_IS_SHY\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new screen and control for each case, so a load that failed halfway leaves nothing behind
    // for the next one.
    Derived_Screen screen;
    auto* control = new Order_Control(&screen);
    std::string error;
    // The control's parent is the screen in every case; with_screen only decides whether the
    // loader is given it. The "no screen" error therefore also shows that handlers are not looked
    // up through the parent.
    EXPECT_EQ(Load_Control_Definition(*control, "ctl.json", c.json, c.with_screen ? &screen : nullptr, error),
              kDefinition_Load_Error);
    EXPECT_EQ(error, c.error);
    // A failed load must also end the loading state, or the control would go on behaving as if its
    // definition were still being read.
    EXPECT_FALSE(control->Is_Loading());
  }
}

}  // namespace
}  // namespace vdo
