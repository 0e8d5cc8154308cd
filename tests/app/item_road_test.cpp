// The road to a new item, with the program run in a child of this process,
// offscreen: a first start on a fresh data folder with the log-in from the
// command line; stored stock parameters (costing "Batches Selected", two
// quantity decimals, a default store) and rows for a store, an item group,
// a category, a vendor account, a prize item and the four item
// classifications. "System Parameters" is opened from the menu, the item
// classifications ticked and saved with F2; "Items" is opened from the
// menu: the costing method shows the parameters' "Batches Selected"; item
// 000001 is typed with its names in both languages, its group picked on
// the group search screen, its vendor, prices, BP, BV, category, the four
// classifications and "No Return", one item prize offer put in the grid;
// F2 saves. The cleared screen then finds the item again through its key's
// search filtered on part of its name, and shows every value and the
// offer. Plain SQL on the folder's database finds the item's row, the
// offer, the category's count and the log row "10". Once in English, once
// with the screens switched to Arabic; the item screen's Basics and Offers
// pages and the item search are grabbed.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <iostream>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/base/event_guard.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/radio_group.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/text.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "distribution/core/ds_system.h"
#include "distribution/screens/items/item_form.h"
#include "forms/base/open_forms.h"
#include "forms/screens/de_form.h"
#include "forms/search/search_form.h"
#include "grids/grid/table_grid.h"
#include "grids/search/search_grid.h"
#include "kit/message_recorder.h"
#include "kit/modal_driver.h"
#include "kit/program_child.h"
#include "kit/temp_dir.h"
#include "menu_bar_keys.h"
#include "program_hooks.h"
#include "session/stored_params.h"
#include "shell/startup/o_main.h"
#include "shell/startup/program.h"

namespace vdo {
namespace {

// The child's program gets this fixed argument list, so the test runner's own options do not reach
// it. The list ends with a null pointer, which g_argc does not count.
int g_argc = 1;
char* g_argv[] = {const_cast<char*>("item_road_tests"), nullptr};

// The number of event loop turns wait_screen allows before it gives up. It bounds turns, not time.
constexpr int kMost_Turns = 50;

std::string sqlite_value(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string value = "<error>";
  // Opened for reading alone, so a wrong path fails instead of creating an empty database that
  // would then report a missing table.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      const int step = sqlite3_step(statement);
      if (step == SQLITE_ROW) {
        // SQLite owns this text and it is valid until the statement is finalized, so it is copied
        // into value before that.
        const unsigned char* text = sqlite3_column_text(statement, 0);
        value = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
      } else if (step == SQLITE_DONE) {
        value = "<none>";
      }
    }
    sqlite3_finalize(statement);
  }
  // Also needed when opening failed, since SQLite usually hands out a connection even then.
  // Closing a null one does nothing.
  sqlite3_close(db);
  return value;
}

// Returns false so that a step can report and stop in one statement. The text is written out at
// once, because the child leaves through _exit, which does not flush buffered output.
bool fail(const std::string& what) {
  std::cerr << "road: " << what << std::endl;
  return false;
}

// The user's hands in the child process.
class Walk {
 public:
  // The name is in the language the screens are shown in and the other name in the second
  // language, both in UTF-8; for the Arabic run the two are exchanged.
  Walk(bool arabic, std::string name, std::string other_name, std::string grabs)
      : arabic_(arabic), name_(std::move(name)), other_name_(std::move(other_name)), grabs_(std::move(grabs)) {}

  // Runs the steps in the order they depend on each other and stops at the first that fails. The
  // stored rows and parameters come before any screen, and the classifications are switched on
  // before the items screen opens, as its classifications page depends on that.
  bool run(QWidget* window, const std::string& session, const std::string& names_file) {
    if (!fixture(session)) return false;
    if (!tick_classifications(window)) return false;
    if (!from_menu(window, "ITEMS")) return false;
    auto* form = wait_screen<TB_SA_ST_ITEM>("B_SA_ST_ITEM");
    if (form == nullptr) return fail("the items screen did not show");
    if (!activate(*form)) return false;
    auto* costing = dynamic_cast<o_radiogroupbox*>(form->Get_Control("COSTING_METHOD"));
    if (costing == nullptr || costing->selected_caption_text(LATIN) != "Batches Selected")
      return fail("the costing method shows " + (costing ? costing->selected_caption_text(LATIN) : "nothing"));
    // The page is visible if the setting saved a moment ago on the parameters screen has reached
    // the newly opened items screen.
    if (!form->Item_Data()->isTabVisible(form->Page_Index("item_classify_Tab")))
      return fail("the classifications page is hidden");
    if (!enter_item(*form)) return false;
    grab(*form, "Basics", "item_road_basics");
    grab(*form, "Offers_Tab", "item_road_offers");
    form->Item_Data()->setCurrentIndex(form->Page_Index("Basics"));
    // An empty value types nothing: the call puts the focus on the key and selects its text, and
    // without Tab the item's number stays in place.
    if (!type_into(*form, "ITEM_ID", "", false)) return false;
    // Moves the focus off the key to an ordinary box before F2, which is sent to whichever widget
    // has the focus at that moment.
    line(*form, "UNIT_OF_MEASURE")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    // A successful save clears the screen, so an empty key is the sign that it worked. If the save
    // was refused, the number would still be there and is printed.
    auto* key = dynamic_cast<O_CustomControl*>(form->Get_Control("ITEM_ID"));
    if (key == nullptr || key->Empty_Data() != kLogicTrue)
      return fail("after F2 the key shows \"" + line(*form, "ITEM_ID")->text().toStdString() + "\"");
    if (!find_again(*form)) return false;

    // The parent is another process and cannot ask this session for the full table names, so they
    // are handed over in a file. The parent reads them by position: items, offers, categories,
    // log.
    std::ofstream names(names_file);
    for (const char* table : {"ST_ITEM_TBL", "DS_ITEM_OFFER_TBL", "DS_ITEM_CATEGORY_TBL", "S_TRANS_LOG_TBL"})
      names << Build_Absolute_Table_Name(session, Find_Table_Info_By_Name(table)) << "\n";
    return true;
  }

 private:
  // Stored stock parameters and the rows the item names.
  bool fixture(const std::string& session) {
    // Stores one row from UTF-8 values, converted to the code page 1256 that the fields hold. A
    // failure is printed with its return code and ends the chain of calls below.
    const auto add = [&](const char* table, const std::vector<std::pair<const char*, std::string>>& values) {
      O_Flds rec;
      for (const auto& [name, value] : values) rec.Add_Text_Fld(name, Utf8_To_Cp1256(value));
      const int rc = Insert_Table_Rec(session, "SA", table, rec);
      if (rc != 0) fail(std::string(table) + " row not stored: " + std::to_string(rc));
      return rc == 0;
    };
    // These must be in place before the items screen opens. The value "1" for ST_EVALUATION is
    // what the screen later shows as "Batches Selected" and what the saved item holds in COSTING.
    for (const auto& [id, value] : {std::pair{"ST_EVALUATION", "1"}, std::pair{"ST_QTY_DECIMALS", "2"},
                                    std::pair{"ST_DEF_ST", "0001"}})
      if (const int rc = Save_Param(session, "ST", "01", "NO", id, value); rc != 0)
        return fail(std::string("parameter ") + id + " not stored: " + std::to_string(rc));
    // The chain stops at the first row that fails. The category starts with ITEMS_COUNT 0, so the
    // 1 found at the end comes from saving the item. "G1" serves as the prize, and as a second
    // item that the filtered search must leave out.
    bool ok = add("ST_STORES_TBL", {{"STORE_ID", "0001"}, {"ANAME", "المخزن الرئيسي"}, {"LNAME", "Main Store"}}) &&
              add("ST_GROUP_TBL", {{"IT_GRP_ID", "01010001"}, {"ANAME", "صابون"}, {"LNAME", "Soaps"},
                                   {"ID_LEVEL", "3"}, {"DETAILED", "1"}}) &&
              add("DS_ITEM_CATEGORY_TBL", {{"DS_ITEM_CATEGORY", "00000001"}, {"ANAME", "عناية"}, {"LNAME", "Care"},
                                           {"PRIZE_TYPE", "0"}, {"ITEMS_COUNT", "0"}}) &&
              add("AP_AC_TBL", {{"AP_AC_ID", "V1"}, {"ANAME", "مورد الزيوت"}, {"LNAME", "Oil Supplier"}}) &&
              add("ST_ITEM_TBL", {{"ITEM_ID", "G1"}, {"ITEM_TYPE", "0"}, {"ASHORT", "هدية"}, {"LSHORT", "Gift"},
                                  {"ANAME", "هدية"}, {"LNAME", "Gift"}, {"ITEM_ACTV", "0"}});
    // All four types use the same code "001", so the type alone tells the rows apart.
    for (const char* type : {"1", "2", "3", "4"})
      ok = ok && add("DS_ITEM_CLASSIFY_TBL", {{"ITEM_CLASSIFY_TYPE", type}, {"DS_ITEM_CLASSIFY", "001"},
                                              {"ANAME", std::string("تبويب ") + type},
                                              {"LNAME", std::string("Class ") + type}, {"ID_LEVEL", "1"},
                                              {"DETAILED", "1"}, {"HELD", "0"}});
    return ok;
  }

  // "System Parameters" from the menu: the classifications ticked, F2.
  bool tick_classifications(QWidget* window) {
    if (!from_menu(window, "DS_SYS_CFG")) return false;
    auto* params = wait_screen<O_DEForm>("DS_SYS_PARAMS");
    if (params == nullptr) return fail("the system parameters screen did not show");
    if (!activate(*params)) return false;
    auto* pages = params->findChild<QTabWidget*>("SYS_PARAMS_PAGES");
    QWidget* page = params->findChild<QWidget*>("PAGE9");
    if (pages == nullptr || page == nullptr) return fail("no classifications page on the parameters screen");
    pages->setCurrentWidget(page);
    QWidget* control = params->Get_Control("DS_USE_ITEM_CLASSIFY");
    auto* box = control != nullptr ? control->findChild<QCheckBox*>() : nullptr;
    if (box == nullptr) return fail("no classifications box");
    // A click reverses the box, so one that is already ticked is left alone. The state is read
    // again afterwards because the click could have missed.
    if (!box->isChecked()) tick(box);
    if (!box->isChecked()) return fail("the classifications box did not tick");
    // F2 goes to the focused widget, so the focus must be inside this screen for the key to save
    // it.
    box->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    params->close();
    return true;
  }

  // Fills the screen as a user would: the key first, then the names, the group through its search,
  // the plain boxes, the classifications page and the offers page. It does not save; run presses
  // F2 afterwards.
  bool enter_item(TB_SA_ST_ITEM& form) {
    if (!type_into(form, "ITEM_ID", "000001")) return false;
    // The name in the screen's language, then in the other one.
    if (!type_into(form, "SHORT", name_)) return false;
    // The same box holds a name for each language, and the screen's language decides which one is
    // typed into. It is switched back afterwards so that the remaining steps and the pictures are
    // in the language under test.
    form.Set_Lang(arabic_ ? LATIN : ARABIC);
    if (!type_into(form, "SHORT", other_name_)) return false;
    form.Set_Lang(arabic_ ? ARABIC : LATIN);
    // The group picked on its search screen.
    Modal_Driver modal;
    std::string searched;
    // The handler is set up before the search opens, because the dialog is modal and the code
    // after Fire_Search_Form goes on once it has closed. No filter is needed: the fixture stored a
    // single group.
    modal.then([&](QDialog& dialog) {
      for (QWidget* widget : dialog.findChildren<QWidget*>())
        if (auto* search = dynamic_cast<O_Query_Search_Form*>(widget)) {
          searched = search->Id();
          search->Choose_Element();
        }
    });
    auto* group = dynamic_cast<O_CustomControl*>(form.Get_Control("GROUP_ID"));
    line(form, "GROUP_ID")->setFocus();
    group->Fire_Search_Form(spControl);
    // A count of 0 means that no dialog appeared, which would otherwise surface later as a
    // puzzling wrong group.
    if (modal.runs != 1) return fail("the group search did not open");
    // The chosen code is taken as the user leaves the box.
    QTest::keyClick(line(form, "GROUP_ID"), Qt::Key_Tab);
    if (line(form, "GROUP_ID")->text() != "01010001")
      return fail("the group search (" + searched + ") gave " + line(form, "GROUP_ID")->text().toStdString());
    // Each value is followed by Tab, so its box is left and checked as with a user. BP 15 is found
    // in the column VOLUM after the save, and the category must match the fixture's row for its
    // count to rise.
    for (const auto& [id, value] : {std::pair{"VENDOR_ID", "V1"}, std::pair{"SALES_PRICE", "120"},
                                    std::pair{"COST_PRICE", "80"}, std::pair{"BP", "15"}, std::pair{"WEIGHT", "12"},
                                    std::pair{"DS_ITEM_CATEGORY", "00000001"}})
      if (!type_into(form, id, value)) return false;
    tick(form.Get_Control("NO_RETURN")->findChild<QCheckBox*>());
    // The page is brought to the front first, since a box on a hidden page cannot take the focus.
    form.Item_Data()->setCurrentIndex(form.Page_Index("item_classify_Tab"));
    // One digit is typed, and the box must complete it to the stored code: "1" is expected back as
    // "001".
    for (const char* id : {"DS_ITEM_CLASSIFY1", "DS_ITEM_CLASSIFY2", "DS_ITEM_CLASSIFY3", "DS_ITEM_CLASSIFY4"})
      if (!type_into(form, id, "1")) return false;
    // One item prize offer put in the grid.
    form.Item_Data()->setCurrentIndex(form.Page_Index("Offers_Tab"));
    auto* prize = dynamic_cast<o_radiogroupbox*>(form.Get_Control("PRIZE_TYPE"));
    // Buttons count from 0, so 1 is the second choice, "Item". It is chosen before the prize
    // item's boxes are filled.
    click(prize->Get_Rad(1));
    if (prize->GetRadioChecked() != 1) return fail("the prize type did not take \"Item\"");
    for (const auto& [id, value] : {std::pair{"PRIZE_ITEM_ID", "G1"}, std::pair{"OFFER_ITEM_QTY", "3"},
                                    std::pair{"PRIZE_ITEM_QTY", "1"}})
      if (!type_into(form, id, value)) return false;
    // The dates are set through the control and not typed, so no Tab leaves the box; DoValidate is
    // called by hand in its place.
    for (const auto& [id, date] : {std::pair{"OFFER_FROM_DATE", "2024-03-01"}, std::pair{"OFFER_TO_DATE", "2024-03-31"}}) {
      auto* c = dynamic_cast<O_Control*>(form.Get_Control(id));
      c->SetAsDate(date);
      if (c->DoValidate() != kLogicTrue) return fail(std::string(id) + " refused");
    }
    O_UserBtn* add = nullptr;
    // The name is compared without regard to case. The loop does not stop at a match, so with
    // several the last one would be used.
    for (O_UserBtn* button : form.findChildren<O_UserBtn*>())
      if (button->objectName().compare("Add_Offer_Btn", Qt::CaseInsensitive) == 0) add = button;
    if (add == nullptr) return fail("no \"Add to Grid\" button");
    // The drawn button's inner button takes the mouse.
    QWidget* inner = add->childAt(add->rect().center());
    click(inner != nullptr ? inner : add);
    // Grid rows count from 1. The message gathers the row count, the date found, the date in the
    // box and the button's state, since the click itself reports nothing.
    if (form.Offer_Grid()->Get_asdate("FROM_DATE", 1) != "2024-03-01")
      return fail("the offer is not in the grid: " + std::to_string(form.Offer_Grid()->Row_Count()) + " rows, [" +
                  form.Offer_Grid()->Get_asdate("FROM_DATE", 1) + "], from " +
                  dynamic_cast<O_Control*>(form.Get_Control("OFFER_FROM_DATE"))->GetAsText() + ", button " +
                  (add->isVisible() ? "shown" : "hidden") + (add->isEnabled() ? " enabled" : " disabled"));
    return true;
  }

  // The key's search filtered on part of the name; the row chosen loads
  // the item with every value and its offer.
  bool find_again(TB_SA_ST_ITEM& form) {
    // The handler runs inside the search dialog: it filters, notes the ids listed, takes the
    // picture and chooses the row. The checks follow after the dialog has closed, where a failure
    // can be returned.
    Modal_Driver modal;
    std::string shown_rows;
    modal.then([&](QDialog& dialog) {
      for (QWidget* widget : dialog.findChildren<QWidget*>())
        if (auto* search = dynamic_cast<O_Query_Search_Form*>(widget)) {
          search->Set_Lang(arabic_ ? ARABIC : LATIN);
          // The name column is the one searched, as a click on its title
          // makes it.
          O_Query_Search_Grid& grid = *search->Search_grid();
          grid.SetSearch_Col(grid.get_column_by_id("NAME_COL"));
          QLineEdit* edit = search->Edit_Search()->findChild<QLineEdit*>();
          edit->setFocus();
          // The first four characters, "Oliv" in the English run. They are counted as characters
          // after the conversion from UTF-8; cutting the byte string would split Arabic letters.
          const QString part = QString::fromStdString(name_).left(4);
          for (const QChar c : part) {
            if (c.unicode() < 128) {
              QTest::keyClicks(edit, QString(c));
            } else {
              QInputMethodEvent commit;
              commit.setCommitString(QString(c));
              QApplication::sendEvent(edit, &commit);
            }
          }
          search->Filter_Search();
          // Notes the ids still listed after the filter, each followed by a space. This happens
          // before Choose_Element, which ends the dialog's work.
          for (int r = 1; r <= grid.Last_Visible_Record(); ++r) shown_rows += grid.Get_astext("ID_COL", r) + " ";
          // A fixed size keeps the pictures of the two languages comparable.
          dialog.resize(760, 460);
          QDir().mkpath(QString::fromStdString(grabs_));
          dialog.grab().save(QString::fromStdString(grabs_ + "/item_road_search_" + (arabic_ ? "ar" : "en") + ".png"));
          search->Choose_Element();
        }
    });
    auto* key = dynamic_cast<O_CustomControl*>(form.Get_Control("ITEM_ID"));
    line(form, "ITEM_ID")->setFocus();
    key->Fire_Search_Form(spControl);
    if (modal.runs != 1) return fail("the item search did not open");
    // The chosen code is taken when the box is left, and that is what loads the item.
    QTest::keyClick(line(form, "ITEM_ID"), Qt::Key_Tab);
    // Exactly one id may be left after trimming. If the filter let the prize item through as well,
    // the text would hold "G1" too and differ.
    if (Trim_Text(shown_rows) != "000001") return fail("the filtered search listed " + shown_rows);
    if (form.GetRecExist() != kLogicTrue) return fail("the chosen item did not load");
    const auto value = [&](const char* id) {
      auto* c = dynamic_cast<O_Control*>(form.Get_Control(id));
      return c != nullptr ? Trim_Text(c->GetAsText()) : std::string("<none>");
    };
    // These are the values as the screen shows them, not as the table stores them: NO_RETURN is
    // "1" here while its column holds "R".
    const std::vector<std::pair<const char*, std::string>> expected = {
        {"ITEM_ID", "000001"},          {"GROUP_ID", "01010001"}, {"VENDOR_ID", "V1"},
        {"DS_ITEM_CATEGORY", "00000001"}, {"NO_RETURN", "1"},       {"DS_ITEM_CLASSIFY1", "001"},
        {"DS_ITEM_CLASSIFY4", "001"},   {"COSTING_METHOD", "1"}};
    for (const auto& [id, text] : expected)
      if (value(id) != text) return fail(std::string(id) + " shows " + value(id));
    auto* price = dynamic_cast<O_Control*>(form.Get_Control("SALES_PRICE"));
    // Compared as a number, because the text may carry decimals or separators.
    if (price->GetAsNum() != 120) return fail("the price shows " + value("SALES_PRICE"));
    auto* name = dynamic_cast<O_Control*>(form.Get_Control("SHORT"));
    // The control keeps both names, so the one for the screen's language is picked and converted
    // back to UTF-8 before it is compared.
    const std::string shown_name = Cp1256_To_Utf8(arabic_ ? name->GetAValue()->AsText() : name->GetLValue()->AsText());
    if (shown_name != name_) return fail("the name shows " + shown_name);
    if (form.Offer_Grid()->Get_asdate("FROM_DATE", 1) != "2024-03-01" ||
        Trim_Text(form.Offer_Grid()->Get_astext("PRIZE_ITEM_ID", 1)) != "G1")
      return fail("the offer did not come back");
    // Back on the key, nothing typed: the screen closes without asking.
    line(form, "ITEM_ID")->setFocus();
    return true;
  }

  // Finds the line edit inside a control. The result is null when the control is missing or has no
  // such edit; type_into checks for this, while the direct callers rely on the control being
  // there.
  static QLineEdit* line(O_DEForm& form, const char* id) {
    QWidget* control = form.Get_Control(id);
    return control != nullptr ? control->findChild<QLineEdit*>() : nullptr;
  }
  // Types one character after another into the selected text, so the first one replaces the old
  // content. An empty value leaves the content as it is. With tab set, leaving the box makes the
  // control take the value.
  static bool type_into(O_DEForm& form, const char* id, const std::string& value, bool tab = true) {
    QLineEdit* edit = line(form, id);
    if (edit == nullptr) return fail(std::string("no edit ") + id);
    edit->setFocus();
    edit->selectAll();
    for (const QChar c : QString::fromStdString(value)) {
      if (c.unicode() < 128) {
        QTest::keyClicks(edit, QString(c));
      } else {
        // Key events from QTest cover plain Latin characters; an Arabic letter is delivered as
        // committed input method text, the way composed input arrives.
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(edit, &commit);
      }
    }
    if (tab) QTest::keyClick(edit, Qt::Key_Tab);
    return true;
  }
  // A check box takes the click on its box, at the side its text starts.
  static void tick(QCheckBox* box) {
    if (box == nullptr) return;
    // In a box 100 pixels wide the click lands at x 8 for left to right and at x 92 for right to
    // left.
    const int x = box->layoutDirection() == Qt::RightToLeft ? box->width() - 8 : 8;
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(x, box->height() / 2));
  }
  static void click(QWidget* widget) {
    if (widget != nullptr) QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
  }
  template <class Screen>
  static Screen* wait_screen(const char* id) {
    // Opening a screen may take several turns of the event loop. A form with this id but of
    // another class, or one not visible yet, counts as not found and the wait goes on.
    for (int turn = 0; turn < kMost_Turns; ++turn) {
      QApplication::processEvents();
      auto* open = dynamic_cast<Screen*>(Find_Open_Form(id));
      if (open != nullptr && open->isVisible()) return open;
    }
    return nullptr;
  }
  static bool from_menu(QWidget* window, const char* item_id) {
    auto* bar = window->findChild<QMenuBar*>();
    // The actions of the menu bar are found by object name, which is the menu item's id.
    QAction* item = bar != nullptr ? bar->findChild<QAction*>(item_id) : nullptr;
    if (item == nullptr) return fail(std::string("the menu bar holds no ") + item_id);
    std::string failure;
    if (!testing_app::choose_from_menu_bar(*bar, item, failure)) return fail(failure);
    return true;
  }
  bool activate(O_DEForm& form) {
    // Sets the language for each screen that opens, then waits for its window to be active.
    // Without an active window the focus calls would not take effect and F2 would have no widget
    // to go to.
    form.Set_Lang(arabic_ ? ARABIC : LATIN);
    form.window()->activateWindow();
    if (!QTest::qWaitForWindowActive(form.window())) return fail("the screen's window is not active");
    return true;
  }
  // Turns to the page and saves the whole window as a picture, with "ar" or "en" in its name so
  // that the two runs do not overwrite each other.
  void grab(TB_SA_ST_ITEM& form, const char* page, const std::string& name) {
    form.Item_Data()->setCurrentIndex(form.Page_Index(page));
    QDir().mkpath(QString::fromStdString(grabs_));
    form.window()->grab().save(QString::fromStdString(grabs_ + "/" + name + "_" + (arabic_ ? "ar" : "en") + ".png"));
  }

  bool arabic_;
  // The search in find_again filters on the start of this name and then expects the item to show
  // it whole.
  std::string name_;
  std::string other_name_;
  std::string grabs_;
};

// The program's run in this (child) process with the walk on its main
// window on a counter's display; the exit status of the child.
int run_child(const std::string& folder, const std::function<bool(QWidget*, const std::string&)>& walk) {
  // The walk is called with the main window and the session once the program is up. The result
  // tells the program's status, whether the walk succeeded and which message boxes appeared.
  const testing_distr::Program_Run run = testing_distr::Run_Program_Walk(
      {testing_distr::Counter_Display_Platform(folder), "Road-123", "road", g_argc, g_argv, nullptr, false}, folder,
      walk);
  // The saves' confirmations are expected; any other box is a fault.
  bool quiet = true;
  // The boxes hold code page 1256 text, converted so that it can be compared with the UTF-8
  // literals. Both languages are accepted in either run.
  for (const std::string& box : run.boxes) {
    const std::string text = Cp1256_To_Utf8(box);
    if (text.find("Data is saved") == std::string::npos && text.find("تم حفظ البيان") == std::string::npos) quiet = false;
  }
  // The parent sees nothing but this number, so a bad program status, a failed walk and an
  // unexpected box all give 1.
  return run.status == 0 && run.walked && quiet ? 0 : 1;
}

// One run of the test: the label that ends up in the test's name, the screens' language, and the
// item's name in that language and in the other.
struct Road {
  const char* language;
  bool arabic;
  const char* name;
  const char* other_name;
};

class Item_Road_Test : public ::testing::TestWithParam<Road> {};

INSTANTIATE_TEST_SUITE_P(Languages, Item_Road_Test,
                         ::testing::Values(Road{"English", false, "Olive Soap", "صابون الزيتون"},
                                           Road{"Arabic", true, "صابون الزيتون", "Olive Soap"}),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.language); });

// The program runs in a forked child, and the parent waits, then checks the database file with
// plain SQL. The values are thus read apart from the program's own code and after it has ended.
TEST_P(Item_Road_Test, FromTheMenuToASavedItemFoundAgainThroughItsSearch) {
  const Road road = GetParam();
  Temp_Dir temp("item_road");
  ASSERT_TRUE(temp.ok());
  const std::string folder = temp.file("data");
  // Output still buffered at the fork would exist in both processes and could be printed twice.
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child must not return into the test runner, where it would go on with the remaining tests.
  // _exit also skips the exit handlers inherited from the parent.
  if (child == 0)
    _exit(run_child(folder, [&](QWidget* window, const std::string& session) {
      return Walk(road.arabic, road.name, road.other_name, VDO_ITEM_ROAD_GRAB_DIR).run(window, session, folder + ".names");
    }));
  int raw = 0;
  ASSERT_EQ(waitpid(child, &raw, 0), child);
  // Fails when the child was ended by a signal, as in a crash; the exit status is meaningful only
  // after this check.
  ASSERT_TRUE(WIFEXITED(raw));
  ASSERT_EQ(WEXITSTATUS(raw), 0) << "the walk's steps (see its output above)";

  std::ifstream names(folder + ".names");
  std::string items, offers, categories, log;
  ASSERT_TRUE(std::getline(names, items) && std::getline(names, offers) && std::getline(names, categories) &&
              std::getline(names, log));
  const std::string db = folder + "/vdo.db";
  // The table has fixed columns for Arabic and Latin, so the names are sorted by language here,
  // whichever was typed first.
  const std::string arabic = road.arabic ? road.name : road.other_name;
  const std::string latin = road.arabic ? road.other_name : road.name;
  // One joined text checks the whole row at once. In SQL a null in any part makes the whole result
  // null, so a column left unset shows up as "<null>". The "R" comes from the ticked "No Return",
  // the run of "001" from the four classifications, and the casts drop decimals.
  EXPECT_EQ(sqlite_value(db, "SELECT ASHORT || '|' || LSHORT || '|' || IT_GRP_ID || '|' || VENDOR_ID || '|' || "
                             "PR_PART_NO || '|' || DS_ITEM_CATEGORY || '|' || DS_ITEM_CLASSIFY1 || DS_ITEM_CLASSIFY2 || "
                             "DS_ITEM_CLASSIFY3 || DS_ITEM_CLASSIFY4 || '|' || COSTING || '|' || CAST(PRICE AS INTEGER) || "
                             "'|' || CAST(VOLUM AS INTEGER) || '|' || CAST(WEIGHT AS INTEGER) FROM " + items +
                             " WHERE ITEM_ID = '000001'"),
            arabic + "|" + latin + "|01010001|V1|R|00000001|001001001001|1|120|15|12");
  EXPECT_EQ(sqlite_value(db, "SELECT substr(FROM_DATE, 1, 10) || '|' || substr(TO_DATE, 1, 10) || '|' || PRIZE_TYPE || "
                             "'|' || PRIZE_ITEM_ID || '|' || CAST(OFFER_ITEM_QTY AS INTEGER) || '|' || "
                             "CAST(PRIZE_ITEM_QTY AS INTEGER) FROM " + offers + " WHERE ITEM_ID = '000001'"),
            "2024-03-01|2024-03-31|1|G1|3|1");
  // The fixture stored 0, so 1 means that saving the item counted it once.
  EXPECT_EQ(sqlite_value(db, "SELECT CAST(ITEMS_COUNT AS INTEGER) FROM " + categories +
                             " WHERE DS_ITEM_CATEGORY = '00000001'"),
            "1");
  // Exactly one row is expected: 0 would mean that the save was not logged, 2 that it was logged
  // twice.
  EXPECT_EQ(sqlite_value(db, "SELECT COUNT(*) FROM " + log +
                             " WHERE OP_TYPE = '10' AND DICT_ID = 'ST_ITEM' AND DICT_VAL = '000001'"),
            "1");
}

}  // namespace
}  // namespace vdo

// No QApplication is created here. The parent forks, waits and reads the results, and the program
// is run in the child.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
