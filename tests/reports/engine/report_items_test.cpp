// Report items on a page band: modes, values from the band's fields and
// from real controls of a request screen, calculated items, placement and
// the masking of values the user may not see.
#include <gtest/gtest.h>

#include <QImage>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/edits/check_box.h"
#include "controls/edits/combo_box.h"
#include "controls/edits/list_box.h"
#include "controls/edits/radio_group.h"
#include "controls/paint/pictures.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/globals.h"
#include "core/status.h"
#include "core/stream.h"
#include "kit/dict_builders.h"
#include "kit/temp_dir.h"
#include "reports/engine/model/rep_items.h"
#include "reports/engine/model/rep_make.h"
#include "reports/engine/model/report.h"
#include "reports/engine/pages/elements.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// The mode matters to items bound to the dictionary: CONTROL_IS_HIDDEN hides them whatever mode
// they hold themselves. Tests that do not look at visibility leave it unknown.
Dict_Spec dict_spec(const char* id, T_Control_Mode mode = CONTROL_IS_UNKNOWN) {
  Dict_Spec spec;
  spec.id = id;
  spec.mode = mode;
  return spec;
}

// Source literals are UTF-8 while the engine's texts are in code page 1256, so Arabic has to be
// converted before it is stored or compared. Plain ASCII has the same bytes in both and is used as
// it is.
std::string ar(const char* utf8) { return Utf8_To_Cp1256(utf8); }

// A request screen's controls by name.
class Request_Host : public O_Report_Host {
 public:
  // An unknown name gives null instead of adding an empty entry to the map, as operator[] would
  // do.
  O_abs_Control* Get_Control(const std::string& name) override {
    auto found = controls.find(name);
    return found == controls.end() ? nullptr : found->second;
  }
  std::string Title_Text(T_Language language) override { return language == ARABIC ? ar("المبيعات") : "Sales"; }
  // Requests are only recorded, so a test can count them and read their fields without opening a
  // form.
  void Show_Drill_Down_Form(const T_Drill_Down_Request& request) override { drills.push_back(request); }
  // Borrowed pointers: the controls belong to the test and must be alive whenever an item
  // generates its element.
  std::map<std::string, O_abs_Control*> controls;
  std::vector<T_Drill_Down_Request> drills;
};

// A report with a page header whose items read the current row of a table.
struct Band_Fixture {
  Band_Fixture() {
    report.SetHost(&host);
    report.SetReportWidth(600);
    // The band is given the address of a member, so the fixture must not be copied or moved. All
    // members are already built when the constructor body runs, although `table` is declared last.
    band.Data_table = &table;
    table.Add_text_Column("NAME");
    table.Add_text_Column("S_PARAM");
    table.Add_text_Column("TA");
    table.Add_text_Column("TB");
    table.Add_num_Column("A");
    table.Add_num_Column("B");
    table.Add_num_Column("AMOUNT");
    table.Add_Empty_Row();
    // The setters below name a column but no row, so the new row has to be made current first.
    // Items later read their values from this same row.
    table.SetCurrent_Row(0);
    table.Set_AsText("NAME", "a\r\nb");
    table.Set_AsText("S_PARAM", "QTY=5;PRICE=7");
    table.Set_AsText("TA", "A");
    table.Set_AsText("TB", "B");
    table.Set_AsNum("A", 5);
    table.Set_AsNum("B", 3);
    table.Set_AsNum("AMOUNT", 12.5);
  }
  Request_Host host;
  O_Report report;
  // Built on the report's panel, so `report` must stay declared above it.
  O_PageHeader band{&report.Panel()};
  O_Data_Table table;
};

std::string first_text(const O_Element& e) { return e.Arabic_Value().AsText(); }
std::string second_text(const O_Element& e) { return e.Latin_Value().AsText(); }

TEST(Report_Items, Modes) {
  struct Case {
    const char* name;
    T_Rep_Item_Mode designed;
    bool show;  // Show_Item, else Hide_Item
    T_Rep_Item_Mode expected;
  };
  // The two imAlways modes must withstand the call that goes against them, while imVisible and
  // imHidden turn into each other.
  const Case cases[] = {
      {"always hidden stays hidden", imAlwaysHidden, true, imAlwaysHidden},
      {"always visible stays visible", imAlwaysVisible, false, imAlwaysVisible},
      {"visible hides", imVisible, false, imHidden},
      {"hidden shows", imHidden, true, imVisible},
  };
  Band_Fixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_Text_Item item(&f.band);
    item.Set_Designed_Mode(c.designed);
    // Recorded before the mode is changed, so that Init_Item has the designed state to go back to.
    item.Init_Org_Data();
    if (c.show)
      item.Show_Item();
    else
      item.Hide_Item();
    EXPECT_EQ(item.Item_Mode(), c.expected);
    item.Init_Item();
    EXPECT_EQ(item.Item_Mode(), c.designed) << "the designed mode comes back";
  }
}

TEST(Report_Items, A_Hidden_Dictionary_Hides_Whatever_Was_Stored) {
  Dict_Session session;
  session.Add(dict_spec("HID_D", CONTROL_IS_HIDDEN));
  session.Add(dict_spec("SHOWN_D", CONTROL_IS_EDITED));
  Band_Fixture f;
  O_Line_Item line(&f.band);
  O_Picture_Item picture(&f.band);
  O_Text_Item text(&f.band);
  // The casts give both pointers one common type, which a braced list in a range loop needs.
  for (O_Rep_Custom_Item* item : {static_cast<O_Rep_Custom_Item*>(&line), static_cast<O_Rep_Custom_Item*>(&picture)}) {
    item->SetDict_Id("HID_D");
    // The stored mode is set after the dictionary and asks for the opposite, yet the dictionary
    // wins when the mode is read.
    item->Set_Designed_Mode(imAlwaysVisible);
    EXPECT_EQ(item->Item_Mode(), imAlwaysHidden);
    // A hidden item makes no element at all, so whoever generates elements must expect null.
    EXPECT_EQ(item->Generate_Element(0, 0, 10, 10), nullptr);
  }
  text.SetDict_Id("SHOWN_D");
  // The item's own dictionary is a shown one, so only the master can be what hides it.
  text.Dict_Master_Id = "HID_D";
  EXPECT_EQ(text.Item_Mode(), imAlwaysHidden) << "a hidden master dictionary hides too";
  // Visibility returns as soon as the master is cleared: the hidden mode is worked out on reading
  // and does not overwrite the stored one. The line below shows the same with its own dictionary
  // id.
  text.Dict_Master_Id.clear();
  EXPECT_EQ(text.Item_Mode(), imVisible);
  line.SetDict_Id("");
  EXPECT_NE(line.Generate_Element(0, 0, 10, 1), nullptr);
}

TEST(Report_Items, Values_From_Request_Controls) {
  Band_Fixture f;
  O_CHECKBOX check;
  check.SetChecked(false);
  O_ComboBox combo;
  combo.Add_Item("R", "R", ar("أحمر"), "Red");
  combo.Add_Item("G", "G", ar("أخضر"), "Green");
  combo.SetSelected_Item(1);
  o_radiogroupbox radio;
  radio.add_radio("1", ar("نقدي"), "Cash");
  radio.add_radio("2", ar("آجل"), "Credit");
  // The argument is a position counted from zero and not the button's key: 1 selects the second
  // button, "Credit", whose key is "2". The combo and list selections count in the same way.
  radio.SetRadioChecked(1);
  O_ListBox list;
  // The list takes its texts before the codes, whereas the combo above takes the codes first.
  list.Add_Item(ar("شمال"), "North", "N", "N");
  list.Add_Item(ar("جنوب"), "South", "S", "S");
  list.SetSelected_Item(1);
  f.host.controls = {{"CHK", &check}, {"CMB", &combo}, {"RAD", &radio}, {"LST", &list}};
  struct Case {
    const char* control;
    std::string first, second;
  };
  const Case cases[] = {
      {"CHK", ar("لا"), "No"},
      {"CMB", ar("أخضر"), "Green"},
      {"RAD", ar("آجل"), "Credit"},
      {"LST", ar("جنوب"), "South"},
  };
  // The expected pairs put the Arabic text first, which holds only while Arabic is the first
  // language.
  ASSERT_EQ(Get_First_Language(), ARABIC);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    O_Text_Item item(&f.band);
    // The name is looked up through the host, so the value comes from the screen's control and not
    // from the band's row.
    item.Control_Id = c.control;
    std::unique_ptr<O_Element> e = item.Generate_Element(0, 0, 100, 20);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(first_text(*e), c.first);
    EXPECT_EQ(second_text(*e), c.second);
  }
  check.SetChecked(true);
  O_Text_Item checked(&f.band);
  checked.Control_Id = "CHK";
  std::unique_ptr<O_Element> e = checked.Generate_Element(0, 0, 100, 20);
  EXPECT_EQ(first_text(*e), ar("نعم"));
  EXPECT_EQ(second_text(*e), "Yes");
}

TEST(Report_Items, Values_From_The_Band) {
  Band_Fixture f;

  O_Text_Item caption(&f.band);
  caption.Caption.Assign(ar("المنطقة"), "Region");
  std::unique_ptr<O_Element> e = caption.Generate_Element(0, 0, 100, 20);
  EXPECT_EQ(first_text(*e), ar("المنطقة")) << "a caption with no other source is the value";
  EXPECT_EQ(second_text(*e), "Region");

  O_Text_Item lines(&f.band);
  lines.SetFld_Name("NAME");
  e = lines.Generate_Element(0, 0, 100, 20);
  // The carriage return and line feed together become one space, so the text stays on one line.
  // One field name fills both languages.
  EXPECT_EQ(first_text(*e), "a b");
  EXPECT_EQ(second_text(*e), "a b");

  // The parameter rule belongs to plain data items; captioned values read
  // the whole field.
  O_Rep_Item param(&f.band);
  param.SetFld_Name("S_PARAM");
  // The field holds name=value pairs parted by semicolons. PRICE picks the second pair of
  // "QTY=5;PRICE=7" and gives 7.
  param.F_actual_Fld_Name_Arab = "PRICE";
  param.F_actual_Fld_Name_Latin = "PRICE";
  e = param.Generate_Element(0, 0, 100, 20);
  EXPECT_EQ(first_text(*e), "7");
  O_Rep_Item whole(&f.band);
  whole.SetFld_Name("S_PARAM");
  e = whole.Generate_Element(0, 0, 100, 20);
  EXPECT_EQ(first_text(*e), "QTY=5;PRICE=7") << "no actual name: the whole field";
  O_ID_Item code(&f.band);
  code.SetFld_Name("S_PARAM");
  // The same actual name as above has no effect on an O_ID_Item, which returns the field with all
  // its pairs.
  code.F_actual_Fld_Name_Arab = "PRICE";
  e = code.Generate_Element(0, 0, 100, 20);
  EXPECT_EQ(first_text(*e), "QTY=5;PRICE=7");

  O_Num_Item amount(&f.band);
  amount.SetFld_Name("AMOUNT");
  e = amount.Generate_Element(0, 0, 100, 20);
  EXPECT_EQ(e->Single_Value(), kLogicTrue);
  EXPECT_DOUBLE_EQ(static_cast<double>(e->Arabic_Value().AsNum()), 12.5);
  // The Latin side carries the number as well, though the element counts as single-valued, and so
  // the two texts below agree.
  EXPECT_DOUBLE_EQ(static_cast<double>(amount.Current_Latin_Value().AsNum()), 12.5);
  EXPECT_EQ(amount.LText(), amount.AText());
}

TEST(Report_Items, Dates_Follow_The_Application_Calendar) {
  // The calendar is shared by the whole process, so it is kept here and put back at the end for
  // the tests that run afterwards.
  const T_Date_Type before = Main_Data().Date_Type;
  Main_Data().Date_Type = HEJRY;
  Band_Fixture f;
  O_Date_Item following(&f.band);
  std::unique_ptr<O_Element> e = following.Generate_Element(0, 0, 100, 20);
  EXPECT_EQ(e->Date_Type(), HEJRY);
  O_Date_Item own(&f.band);
  // With this flag off the item uses its own Date_Type. GREGORIAN differs from the application's
  // HEJRY, so the result below can come only from the item.
  own.SetDate_Type_Original(kLogicFalse);
  own.Date_Type = GREGORIAN;
  e = own.Generate_Element(0, 0, 100, 20);
  EXPECT_EQ(e->Date_Type(), GREGORIAN);
  // The checks above are EXPECTs, so a failed one does not return early and skip this line.
  Main_Data().Date_Type = before;
}

TEST(Report_Items, Calculated_Values) {
  struct Case {
    const char* calc;
    double expected;
  };
  // The item's own field is B, which holds 3. A plain name is added to it, but an expression
  // replaces it: A*B gives 5 * 3 = 15, not 3 + 15 = 18.
  const Case cases[] = {
      {"A", 8},     // a plain field name adds the field: B 3 + A 5
      {"NOPE", 3},  // an unknown name leaves the value
      {"A*B", 15},  // an expression over two fields
  };
  Band_Fixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calc);
    O_Num_Item item(&f.band);
    item.SetFld_Name("B");
    item.Calculated = kLogicTrue;
    item.Calc_Exp = c.calc;
    std::unique_ptr<O_Element> e = item.Generate_Element(0, 0, 100, 20);
    EXPECT_DOUBLE_EQ(static_cast<double>(e->Arabic_Value().AsNum()), c.expected);
  }
  O_Text_Item text(&f.band);
  text.Calculated = kLogicTrue;
  // Each field's text is followed by a space, so "A" and "B" give "A B " with a space at the end.
  // The letters that come out are not read again as the columns A and B.
  text.Calc_Exp = "TA+TB";
  std::unique_ptr<O_Element> e = text.Generate_Element(0, 0, 100, 20);
  EXPECT_EQ(first_text(*e), "A B ");
}

TEST(Report_Items, Placement_Ids_And_Look_Up) {
  Band_Fixture f;
  O_Text_Item a(&f.band), b(&f.band), right(&f.band);
  a.SetBounds(0, 0, 80, 20);
  b.SetBounds(0, 0, 80, 20);
  a.SetAlign(iaCenter);
  b.SetAlign(iaCenter);
  // Centred items move as one group. Running from the left of `a` to the right of `b`, the pair is
  // 120 + 80 = 200 wide, so it starts at (600 - 200) / 2 = 200 and `b` follows at 320.
  b.Place(a.Left() + 120, 0, 80, 20);  // the pair spans 200
  EXPECT_EQ(a.Left(), 200);
  EXPECT_EQ(b.Left(), 320);
  right.SetBounds(0, 100, 80, 20);
  right.SetAlign(iaRight);
  EXPECT_EQ(right.Left(), 520);
  // Changing the width places the aligned items again: the pair starts at (800 - 200) / 2 = 300,
  // and the right one moves to 800 - 80 = 720.
  f.report.SetReportWidth(800);
  EXPECT_EQ(a.Left(), 300) << "re-centred at the new width";
  EXPECT_EQ(b.Left(), 420);
  EXPECT_EQ(right.Left(), 720);

  a.SetId("cust_name");
  EXPECT_EQ(a.Id(), "CUST_NAME");
  // `b` has no id, so the look-up below can find it only by its name, again without regard to
  // case.
  b.SetName("Rep_Total");
  EXPECT_EQ(f.band.get_rep_item("cust_NAME"), &a);
  EXPECT_EQ(f.band.get_rep_item("REP_TOTAL"), &b);
  EXPECT_EQ(f.band.get_rep_item("none"), nullptr);

  O_Items_List list;
  O_Text_Item o0(&f.band), o2(&f.band), o0b(&f.band), o1(&f.band);
  o2.order = 2;
  o1.order = 1;
  for (O_Rep_Custom_Item* item : {&o0, &o2, &o0b, &o1}) list.Add(item);
  // The sort has to be stable: `o0` and `o0b` both keep the default order 0 and must stay in the
  // order in which they were added.
  list.Sort_Items_by_order();
  EXPECT_EQ(list.Get_Item(0), &o0);
  EXPECT_EQ(list.Get_Item(1), &o0b);
  EXPECT_EQ(list.Get_Item(2), &o1);
  EXPECT_EQ(list.Get_Item(3), &o2);
}

TEST(Report_Items, Wrong_Parents_And_Creation_By_Kind) {
  O_Report report;
  O_PageHeader header(&report.Panel());
  o_rep_table table(&report.Panel());
  O_Rep_Control elsewhere;
  EXPECT_THROW(O_PageFooter{&elsewhere}, std::invalid_argument);
  EXPECT_THROW(O_Rep_Item{&elsewhere}, std::invalid_argument);
  // A table is a band and still no place for this item, which needs a page block.
  EXPECT_THROW(O_Num_Item{&table}, std::invalid_argument);
  EXPECT_TRUE(header.Children().empty() || header.Children().size() == 0u);
  // The constructor throws, so the item never comes to life; had it stayed in the list, the table
  // would be left pointing to a dead object.
  EXPECT_EQ(table.Children().size(), 0u) << "a refused item leaves no trace";

  struct Case {
    const char* kind;
    T_Data_Type type;
  };
  // The lower-case "text" shows that the kind is matched without regard to case. A line holds no
  // value of its own and reports IS_TEXT.
  const Case cases[] = {{"ID", IS_TEXT},  {"text", IS_TEXT}, {"NUM", IS_NUMBER},
                        {"DATE", IS_DATE}, {"IMAGE", IS_IMAGE}, {"LINE", IS_TEXT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::unique_ptr<O_Rep_Item> item = Create_Band_Item(header, c.kind);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Parent(), &header);
    EXPECT_EQ(item->Data_Type(), c.type);
    EXPECT_EQ(item->Width(), 100);
    EXPECT_EQ(item->Height(), 20);
  }
  // An unknown kind gives null, while a wrong parent throws, so callers have two ways of failing
  // to handle.
  EXPECT_EQ(Create_Band_Item(header, "CHART"), nullptr);
  std::unique_ptr<O_PageFooter> footer = Create_Page_Footer(report);
  // The report knows the footer from its creation on, but the returned pointer owns it.
  EXPECT_EQ(report.PageFCtrl(), footer.get());
  EXPECT_EQ(footer->Height(), 75);
}

TEST(Report_Items, Drill_Down_And_Report_Title) {
  Dict_Session session;
  // The dictionary supplies the form to open. The code and the form parameter in the request come
  // from the element that was clicked.
  session.Add(dict_spec("CUST_D", CONTROL_IS_UNKNOWN))->Form_id = "F_CUST";
  Band_Fixture f;
  O_ID_Item code(&f.band);
  code.SetDict_Id("CUST_D");
  O_Text_Element e(0, 0, 10, 10);
  e.Arabic_Value().SetAsText("C-1");
  e.Setform_param("MODE=VIEW");
  code.Do_Double_Click(&e);
  ASSERT_EQ(f.host.drills.size(), 1u);
  EXPECT_EQ(f.host.drills[0].dict_id, "CUST_D");
  EXPECT_EQ(f.host.drills[0].form_id, "F_CUST");
  EXPECT_EQ(f.host.drills[0].value_text, "C-1");
  EXPECT_EQ(f.host.drills[0].form_param, "MODE=VIEW");
  EXPECT_EQ(f.host.drills[0].session_id, Dict_Session::kSession);
  O_Num_Item number(&f.band);
  // It has the same dictionary as the code item, so the item's kind alone is what keeps the
  // drill-down from opening.
  number.SetDict_Id("CUST_D");
  number.Do_Double_Click(&e);
  EXPECT_EQ(f.host.drills.size(), 1u) << "numbers and dates open nothing";
  int handled = 0;
  code.OnDouble_Click = [&](O_Element*) { ++handled; };
  code.Do_Double_Click(&e);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(f.host.drills.size(), 1u) << "a handler replaces the drill-down";

  O_Rep_Label_Item title(&f.band);
  // The label has no caption of its own; the flag makes it ask the host for the title in each
  // language, and the element's caption gets that title too.
  title.Report_Title = true;
  std::unique_ptr<O_Element> t = title.Generate_Element(0, 0, 100, 20);
  EXPECT_EQ(first_text(*t), ar("المبيعات"));
  EXPECT_EQ(second_text(*t), "Sales");
  EXPECT_EQ(t->Caption().LText(), "Sales");
}

TEST(Report_Items, A_Picture_From_Its_File) {
  Temp_Dir dir("rep_picture");
  ASSERT_TRUE(dir.ok());
  QImage image(4, 3, QImage::Format_RGB32);
  // A new QImage starts with undefined pixels, so it is filled before it is saved.
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(dir.file("logo.png"))));
  Band_Fixture f;
  O_Picture_Item picture(&f.band);
  // The file is read at once: the width of 4 is there before any element has been generated.
  picture.SetFileName(dir.file("logo.png"));
  EXPECT_EQ(picture.PictureType(), ptFile);
  EXPECT_EQ(picture.Picture().Graphic().width(), 4);
  std::unique_ptr<O_Element> e = picture.Generate_Element(0, 0, 40, 30);
  ASSERT_NE(e, nullptr);
  ASSERT_NE(e->Arabic_Value().Asstream(), nullptr);
  EXPECT_GT(e->Arabic_Value().Asstream()->Size(), 0);
  // A file that is not there keeps the picture held.
  picture.SetFileName(dir.file("gone.png"));
  EXPECT_EQ(picture.Picture().Graphic().width(), 4);
}

TEST(Report_Items, Masking_And_Foreign_Prefix) {
  O_Text_Element single(0, 0, 10, 10);
  single.SetSingle_Value(kLogicTrue);
  single.Arabic_Value().SetAsText("C-77");
  Mask_Secured_Element(single);
  // Seven marks replace a code of four characters, so the mask does not follow the length of the
  // value.
  EXPECT_EQ(first_text(single), "???????");

  O_Num_Element number(0, 0, 10, 10);
  number.SetSingle_Value(kLogicTrue);
  number.Arabic_Value().SetData_Type(IS_NUMBER);
  number.Arabic_Value().SetAsNum(950);
  Mask_Secured_Element(number);
  // A number is masked as 0 and keeps no trace of the 950.
  EXPECT_EQ(number.Arabic_Value().AsNum(), 0);

  O_Text_Element both(0, 0, 10, 10);
  both.SetSingle_Value(kLogicFalse);
  both.Arabic_Value().SetAsText(ar("أحمد"));
  both.Latin_Value().SetAsText("Ahmad");
  Mask_Secured_Element(both);
  // Values in two languages are replaced by a phrase in each language instead of question marks.
  EXPECT_EQ(first_text(both), ar("بيان سري"));
  EXPECT_EQ(second_text(both), "Secured Data");

  O_Text_Element empty(0, 0, 10, 10);
  empty.SetSingle_Value(kLogicFalse);
  // There is nothing to mask in an empty element, so both texts stay empty and no phrase appears.
  Mask_Secured_Element(empty);
  EXPECT_EQ(first_text(empty), "");
  EXPECT_EQ(second_text(empty), "");

  Dict_Session session;
  // Add returns the dictionary held by the session, so the prefix set on it here is the one the
  // checks below use.
  O_Dict* site = session.Add(dict_spec("SITE_D", CONTROL_IS_UNKNOWN));
  site->Use_System_Prefix = kLogicTrue;
  site->System_Prefix = "S1";
  // The code starts with "X9" where the dictionary's prefix is "S1", so it is refused; "S1-0001"
  // matches and gives 0.
  EXPECT_EQ(Check_Foreign_Prefix(Dict_Session::kSession, "SITE_D", "X9-0001"), kErr_Code_Secured);
  EXPECT_EQ(Check_Foreign_Prefix(Dict_Session::kSession, "SITE_D", "S1-0001"), 0);
  EXPECT_EQ(Check_Foreign_Prefix(Dict_Session::kSession, "SITE_D", "000"), 0) << "a zero code is no code";
  // The session has no such dictionary, hence no prefix to compare with, and the code passes.
  EXPECT_EQ(Check_Foreign_Prefix(Dict_Session::kSession, "NO_D", "X9-0001"), 0);
}

}  // namespace
}  // namespace vdo
