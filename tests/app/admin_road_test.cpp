// The administrator's road, in process: the distribution program
// (`C_Direct_Sales` with its menus) on a fresh data folder, offscreen, with
// key strokes and clicks. Run 1, administrator 001 from the command line:
// "Users System Security" from the tools menu, user 002 with names, a
// password typed twice, Normal User, F2; "Groups System Security", group
// G01 with member 002, F2; "Groups Permission", G01 with its tree loaded,
// Add on "Distributors Def." (which brings Access) and Access on "Distr.
// Tree", the process button. Run 2: user 002 logs in through the log-in
// dialog with typed keys; its main menu shows those two items under
// "Files" and "Distributors" and nothing else, nothing of the tools menu;
// the menu bar and the opened "Distributors" menu are grabbed. Plain SQL
// then finds the user, the membership, the group's two permission rows
// and the log rows of the saves and of 002's log-in.
//
// Once in English on the embedded SQLite database, once in Arabic with a
// data folder whose connection file names the MariaDB test server. Each run
// is a child process (the program's start sets up process-wide state once)
// that says what went wrong on standard error and ends with 0 when every
// step was taken.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/base/event_guard.h"
#include "controls/base/qt_text.h"
#include "controls/edits/radio_group.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "data/db/connection.h"
#include "data/db/result.h"
#include "data/db/statement.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "data/test_engines.h"
#include "distribution/core/ds_system.h"
#include "forms/base/open_forms.h"
#include "forms/screens/de_form.h"
#include "grids/grid/table_grid.h"
#include "kit/modal_driver.h"
#include "kit/server_data_folder.h"
#include "kit/temp_dir.h"
#include "menu_bar_keys.h"
#include "program_hooks.h"
#include "shell/security/menu_perm_tree.h"
#include "shell/startup/o_main.h"
#include "shell/startup/program.h"
#include "shell/users/group_def_form.h"
#include "shell/users/modules_perm.h"
#include "shell/users/user_def_form.h"

namespace vdo {
namespace {

int g_argc = 1;
char* g_argv[] = {const_cast<char*>("admin_road_tests"), nullptr};

constexpr int kMost_Turns = 50;
constexpr const char* kAdmin_Password = "Road-123";
constexpr const char* kClerk_Password = "Clerk-456";

bool fail(const std::string& what) {
  std::cerr << "road: " << what << std::endl;
  return false;
}

QLineEdit* line_of(QWidget* control) { return control != nullptr ? control->findChild<QLineEdit*>() : nullptr; }

// The text typed key by key into the edit (characters outside ASCII as
// the input method commits them), then Tab.
void type_into(QLineEdit* edit, const std::string& value, bool tab = true) {
  edit->setFocus();
  edit->selectAll();
  for (const QChar c : QString::fromStdString(value)) {
    if (c.unicode() < 128) {
      QTest::keyClicks(edit, QString(c));
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QApplication::sendEvent(edit, &commit);
    }
  }
  if (tab) QTest::keyClick(edit, Qt::Key_Tab);
}

void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

void click(QWidget* widget) {
  if (widget != nullptr) QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// The screen of the id once it shows; null after the turns.
template <class Screen>
Screen* wait_screen(const char* id) {
  for (int turn = 0; turn < kMost_Turns; ++turn) {
    QApplication::processEvents();
    auto* open = dynamic_cast<Screen*>(Find_Open_Form(id));
    if (open != nullptr && open->isVisible()) return open;
  }
  return nullptr;
}

bool from_menu(QWidget* window, const char* item_id) {
  auto* bar = window->findChild<QMenuBar*>();
  QAction* item = bar != nullptr ? bar->findChild<QAction*>(item_id) : nullptr;
  if (item == nullptr) return fail(std::string("the menu bar holds no ") + item_id);
  std::string failure;
  if (!testing_app::choose_from_menu_bar(*bar, item, failure)) return fail(failure);
  return true;
}

bool activate(O_DEForm& form, bool arabic) {
  form.Set_Lang(arabic ? ARABIC : LATIN);
  form.window()->activateWindow();
  if (!QTest::qWaitForWindowActive(form.window())) return fail("the screen's window is not active");
  return true;
}

// ---------------------------------------------------------------------------
// Run 1: the administrator

class Admin_Walk {
 public:
  explicit Admin_Walk(bool arabic) : arabic_(arabic) {}

  bool run(QWidget* window) {
    return user_saved(window) && group_saved(window) && permissions_given(window);
  }

 private:
  bool user_saved(QWidget* window) {
    if (!from_menu(window, "_SECURITY")) return false;
    auto* form = wait_screen<TSecurity_Form>("SECURITY_FORM");
    if (form == nullptr) return fail("the user screen did not show");
    if (!activate(*form, arabic_)) return false;
    type_into(line_of(form->Get_Control("USER_ID")), "002");
    type_into(line_of(form->Get_Control("USER_NAME_Ctrl")), arabic_ ? "سامي" : "Sami");
    type_into(line_of(form->Get_Control("PASSWORD")), kClerk_Password);
    type_into(line_of(form->Get_Control("Valid_Password")), kClerk_Password);
    QRadioButton* normal = form->Type_Radio() != nullptr ? form->Type_Radio()->Get_Rad(2) : nullptr;
    if (normal == nullptr) return fail("no Normal User entry");
    click(normal);
    // The clerk starts in the road's language.
    auto* start_lang = dynamic_cast<o_radiogroupbox*>(form->Get_Control("START_LANG"));
    if (start_lang == nullptr || start_lang->Get_Rad(arabic_ ? 0 : 1) == nullptr) return fail("no start language");
    click(start_lang->Get_Rad(arabic_ ? 0 : 1));
    if (form->Radio_Letter() != "N") return fail("the radio reads " + form->Radio_Letter());
    press(Qt::Key_F2);
    if (!line_of(form->Get_Control("USER_ID"))->text().isEmpty())
      return fail("the user was not saved: error " + std::to_string(form->Op_error()));
    return close(*form);
  }

  bool group_saved(QWidget* window) {
    if (!from_menu(window, "_GROUP_SECURITY")) return false;
    auto* form = wait_screen<TGroup_Security_Form>("GROUP_SECURITY_FORM");
    if (form == nullptr) return fail("the group screen did not show");
    if (!activate(*form, arabic_)) return false;
    type_into(line_of(form->Get_Control("Group_ID")), "G01");
    type_into(line_of(form->Get_Control("USER_NAME_Ctrl")), arabic_ ? "المبيعات" : "Sales");
    // Into the member grid: its first cell takes the keys.
    O_Grid* grid = form->User_Grid();
    grid->setFocus();
    QLineEdit* cell = QApplication::focusWidget() != nullptr ? qobject_cast<QLineEdit*>(QApplication::focusWidget())
                                                              : nullptr;
    if (cell == nullptr) return fail("the member grid's cell took no focus");
    type_into(cell, "002", false);
    press(Qt::Key_F2);
    if (!line_of(form->Get_Control("Group_ID"))->text().isEmpty())
      return fail("the group was not saved: error " + std::to_string(form->Op_error()));
    return close(*form);
  }

  bool permissions_given(QWidget* window) {
    if (!from_menu(window, "_GROUP_MODULES_SECURITY")) return false;
    auto* form = wait_screen<TSec_Modules_Perm>("Group_Modules_Perm");
    if (form == nullptr) return fail("the groups' permission screen did not show");
    form->Set_Lang(arabic_ ? ARABIC : LATIN);
    form->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(form->window())) return fail("the permission screen is not active");
    type_into(line_of(form->Get_Control("USER_ID")), "G01");
    if (form->Chosen_Module() != kDS_Module_Id) return fail("the module chosen is " + form->Chosen_Module());
    click(form->load_perm_Btn()->findChild<QAbstractButton*>());
    if (form->F_Started != kLogicTrue) return fail("the tree was not loaded");
    if (!tick(*form, "DS_DISTRIBUTERS", "ADD_CHK") || !tick(*form, "DS_DISTR_TREE", "ACCESS_CHK")) return false;
    O_UserBtn* process = form->Panel()->Button("SYS_BTN_PROCESS");
    if (process == nullptr) return fail("no process button");
    click(process->findChild<QAbstractButton*>());
    if (form->Menu_Tree()->Has_Nodes()) return fail("the permissions were not saved");
    return close(*form);
  }

  bool tick(TSec_Modules_Perm& form, const char* node_id, const char* box) {
    O_TreeNode* node = form.Menu_Tree()->Find_Node(node_id);
    if (node == nullptr) return fail(std::string("no tree node ") + node_id);
    // The tree takes the focus as a click on it would: the box left last
    // is validated on the node it was ticked for.
    form.Menu_Tree()->setFocus();
    node->Expand_Parents();
    form.Menu_Tree()->SetCurrent_Node(node);
    QCheckBox* check = form.Get_Control(box) != nullptr ? form.Get_Control(box)->findChild<QCheckBox*>() : nullptr;
    if (check == nullptr || !check->isEnabled()) return fail(std::string(box) + " cannot be ticked on " + node_id);
    // The space bar on the focused box, as a user ticks it from the keys.
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Space);
    QTest::keyClick(check, Qt::Key_Tab);
    if (!check->isChecked()) return fail(std::string(box) + " stayed unticked on " + node_id);
    return true;
  }

  static bool close(O_Form& form) {
    form.SetDataChanged(kLogicFalse);
    form.close();
    return true;
  }

  bool arabic_;
};

// ---------------------------------------------------------------------------
// Run 2: the clerk

// The visible items under the action's menu, as "ID(SON SON)".
std::string visible_tree(QAction* action) {
  std::string text = From_QString(action->objectName());
  QMenu* menu = action->menu();
  if (menu == nullptr) return text;
  std::string sons;
  for (QAction* son : menu->actions())
    if (son->isVisible() && !son->isSeparator()) sons += (sons.empty() ? "" : " ") + visible_tree(son);
  return text + "(" + sons + ")";
}

bool clerk_menu(QWidget* window, const std::string& grabs, const std::string& tag, std::string& seen) {
  auto* bar = window->findChild<QMenuBar*>();
  if (bar == nullptr) return fail("no menu bar");
  for (QAction* top : bar->actions())
    if (top->isVisible() && !top->isSeparator()) seen += (seen.empty() ? "" : " ") + visible_tree(top);
  QDir().mkpath(QString::fromStdString(grabs));
  window->grab().save(QString::fromStdString(grabs + "/admin_road_clerk_menu_bar_" + tag + ".png"));
  QAction* distributors = bar->findChild<QAction*>("DS_DISTRIBUTERS");
  if (distributors == nullptr) return fail("no Distributors Def. item");
  // The "Distributors" menu opened as a user opens it, then grabbed.
  const std::vector<std::pair<QWidget*, QAction*>> path = testing_app::menu_path(*bar, distributors);
  if (path.size() != 3) return fail("the item is not under Files and Distributors");
  bar->setActiveAction(path[0].second);
  auto* files = qobject_cast<QMenu*>(path[1].first);
  auto* distr_menu = qobject_cast<QMenu*>(path[2].first);
  if (files == nullptr || distr_menu == nullptr) return fail("no menus on the path");
  for (qsizetype presses = 0; files->activeAction() != path[1].second && presses <= files->actions().size(); ++presses)
    QTest::keyClick(files, Qt::Key_Down);
  QTest::keyClick(files, files->isRightToLeft() ? Qt::Key_Left : Qt::Key_Right);
  if (!distr_menu->isVisible()) return fail("the Distributors menu did not open");
  distr_menu->grab().save(QString::fromStdString(grabs + "/admin_road_clerk_distributors_menu_" + tag + ".png"));
  distr_menu->close();
  files->close();
  return true;
}

// ---------------------------------------------------------------------------
// The runs

// The program's run in this (child) process: the walk on its main window
// once shown. The exit status of the child.
int run_child(const std::vector<std::string>& arguments, const std::function<bool(QWidget*)>& walk,
              const std::function<void(Modal_Driver&)>& dialogs, const std::string& names_file) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  setenv("VDO_FIRST_ADMIN_PASSWORD", kAdmin_Password, 1);
  setenv("VDO_LOGIN_PASSWORD", kAdmin_Password, 1);
  O_Application application(g_argc, g_argv);
  Modal_Driver modal;
  if (dialogs) dialogs(modal);
  bool walked = false;
  T_Program_Hooks hooks = Direct_Sales_Hooks();
  const auto module_prepare = hooks.prepare;
  T_Main_Window_Factory made;
  hooks.prepare = [&](O_Main& app) {
    module_prepare(app);
    made = Set_Main_Window_Factory({});
    Set_Main_Window_Factory([&](O_Main& started) {
      std::unique_ptr<QWidget> window = made(started);
      if (window != nullptr)
        QTimer::singleShot(0, window.get(), [&, shown = window.get(), session = started.session_id()] {
          walked = walk(shown);
          if (walked && !names_file.empty()) {
            std::ofstream names(names_file);
            for (const char* table : {"S_USER_TBL", "S_USER_GRP_TBL", "S_USER_PERM_TBL", "S_TRANS_LOG_TBL"})
              names << Build_Absolute_Table_Name(session, Find_Table_Info_By_Name(table)) << "\n";
          }
          if (Close_All_Open_Forms() != 0) {
            std::cerr << "road: a screen stayed open" << std::endl;
            walked = false;
          }
          shown->close();
        });
      return window;
    });
  };
  const int status = Run_Program(kDS_Module_Id, arguments, hooks);
  Set_Main_Window_Factory(made);
  if (status != 0) std::cerr << "road: the program ended with " << status << std::endl;
  return status == 0 && walked ? 0 : 1;
}

int in_child(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) _exit(body());
  int raw = 0;
  if (waitpid(child, &raw, 0) != child || !WIFEXITED(raw)) return -1;
  return WEXITSTATUS(raw);
}

struct Road {
  const char* name;
  bool arabic;
  test_engines::Engine engine;
};

class Admin_Road_Test : public ::testing::TestWithParam<Road> {
 protected:
  void TearDown() override { db_.reset(); }

  // A database of its own on the test server, named by the folder's
  // connection file.
  void mariadb_folder(const std::string& folder) {
    std::string error;
    ASSERT_TRUE(server_.make(folder, "vdo_start_admin_road_" + std::to_string(::getpid()), error)) << error;
    params_ = server_.params();
  }

  // The first column of the first row, the values bound; "<none>" without
  // a row, "<error>" when the statement fails.
  std::string value(const std::string& sql, const std::vector<std::pair<std::string, std::string>>& binds = {}) {
    Sql_Statement statement(sql);
    for (const auto& [name, text] : binds) statement.bind_text(name, text);
    Db_Result result;
    if (!db_->select(statement, result)) return "<error>";
    if (result.eof()) return "<none>";
    return result.value(0).is_null ? "<null>" : result.value(0).text;
  }

  Server_Data_Folder server_;
  Connect_Params params_;
  std::unique_ptr<Db_Connection> db_;
};

INSTANTIATE_TEST_SUITE_P(Roads, Admin_Road_Test,
                         ::testing::Values(Road{"English_SQLite", false, test_engines::Engine::sqlite},
                                           Road{"Arabic_MariaDB", true, test_engines::Engine::mariadb}),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

TEST_P(Admin_Road_Test, AUserAndAGroupMadeOnScreenAndTheUsersLogInShowsOnlyTheGroupsMenus) {
  const Road road = GetParam();
  if (road.engine == test_engines::Engine::mariadb) VDO_SKIP_WITHOUT_MARIADB();
  Temp_Dir temp("admin_road");
  ASSERT_TRUE(temp.ok());
  const std::string folder = temp.file("data");
  if (road.engine == test_engines::Engine::mariadb) {
    mariadb_folder(folder);
    ASSERT_FALSE(HasFatalFailure());
  }
  const std::string names_file = folder + ".names";
  ASSERT_EQ(in_child([&] {
              return run_child({folder, "01", "001"}, [&](QWidget* w) { return Admin_Walk(road.arabic).run(w); }, {},
                               names_file);
            }),
            0)
      << "run 1's steps (see its output above)";

  // Run 2: the clerk through the log-in dialog.
  std::string seen;
  const std::string grabs = VDO_ADMIN_ROAD_GRAB_DIR;
  const std::string seen_file = folder + ".seen";
  ASSERT_EQ(in_child([&] {
              unsetenv("VDO_LOGIN_PASSWORD");
              const auto log_in = [](Modal_Driver& modal) {
                modal.then([](QDialog& dialog) {
                  QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
                  QLineEdit* user = nullptr;
                  QLineEdit* password = nullptr;
                  for (QLineEdit* edit : edits) {
                    if (!edit->isVisible()) continue;
                    if (edit->echoMode() == QLineEdit::Password) password = password ? password : edit;
                    else user = user ? user : edit;
                  }
                  if (user == nullptr || password == nullptr) {
                    fail("the log-in dialog has no id or password entry");
                    return;
                  }
                  type_into(user, "002");
                  type_into(password, kClerk_Password, false);
                  QTest::keyClick(password, Qt::Key_F2);
                });
              };
              return run_child({folder, "01"},
                               [&](QWidget* w) {
                                 std::string menus;
                                 const bool ok = clerk_menu(w, grabs, road.name, menus);
                                 std::ofstream(seen_file) << menus;
                                 return ok;
                               },
                               log_in, "");
            }),
            0)
      << "run 2's steps (see its output above)";
  {
    std::ifstream in(seen_file);
    std::getline(in, seen);
  }
  EXPECT_EQ(seen, "DS_FILES(DS_DISTR(DS_DISTRIBUTERS DS_DISTR_TREE))")
      << "the clerk's menu bar: only the group's two items, nothing of the tools menu";

  // The rows, read with the test's own SQL.
  std::ifstream names(names_file);
  std::string users, members, perms, log;
  ASSERT_TRUE(std::getline(names, users) && std::getline(names, members) && std::getline(names, perms) &&
              std::getline(names, log));
  if (road.engine == test_engines::Engine::sqlite) params_ = Connect_Params{"SQLITE", "", 0, folder + "/vdo.db", "", ""};
  db_ = make_db_connection(params_);
  ASSERT_TRUE(db_->open()) << db_->last_error().message;
  EXPECT_EQ(value("SELECT USER_TYPE FROM " + users + " WHERE OBJ_TYPE = 'U' AND USER_ID = :U", {{"U", "002"}}), "N");
  EXPECT_EQ(value("SELECT " + std::string(road.arabic ? "ANAME" : "LNAME") + " FROM " + users +
                      " WHERE OBJ_TYPE = 'U' AND USER_ID = :U",
                  {{"U", "002"}}),
            road.arabic ? Utf8_To_Cp1256("سامي") : "Sami");
  EXPECT_EQ(value("SELECT LANG FROM " + users + " WHERE OBJ_TYPE = 'U' AND USER_ID = :U", {{"U", "002"}}),
            road.arabic ? "0" : "1");
  EXPECT_EQ(value("SELECT GROUP_ID FROM " + members + " WHERE USER_ID = :U", {{"U", "002"}}), "G01");
  EXPECT_EQ(value("SELECT COUNT(*) FROM " + users + " WHERE OBJ_TYPE = 'G' AND USER_ID = :U", {{"U", "G01"}}), "1");
  for (const auto& [menu, letters] : std::vector<std::pair<std::string, std::string>>{{"DS_DISTRIBUTERS", "IA"},
                                                                                      {"DS_DISTR_TREE", "A"}})
    EXPECT_EQ(value("SELECT PERMISSION FROM " + perms + " WHERE OBJ_TYPE = 'G' AND USER_ID = :U AND MENU_ID = :M",
                    {{"U", "G01"}, {"M", menu}}),
              letters)
        << menu;
  EXPECT_EQ(value("SELECT COUNT(*) FROM " + perms + " WHERE USER_ID = :U", {{"U", "002"}}), "0")
      << "the user's menus come from its group";
  EXPECT_EQ(value("SELECT COUNT(*) FROM " + log + " WHERE OP_TYPE = '10' AND USER_ID = :U", {{"U", "001"}}), "2")
      << "the user's and the group's saves";
  EXPECT_EQ(value("SELECT COUNT(*) FROM " + log + " WHERE OP_TYPE = '01' AND USER_ID = :U", {{"U", "002"}}), "1")
      << "002's log-in";
}

}  // namespace
}  // namespace vdo

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
