// The message-list dialog: list lines split into both languages, the
// buttons' results and captions, silent mode, saving that appends, and the
// dialog grabbed in both languages.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTest>
#include <string>

#include "controls/base/qt_text.h"
#include "controls/dialogs/error_dlg.h"
#include "controls/services/file_dialogs.h"
#include "core/codec.h"
#include "core/globals.h"
#include "kit/core_test_scope.h"
#include "kit/modal_driver.h"
#include "kit/temp_dir.h"
#include "session/files.h"

namespace vdo {
namespace {

// The source is UTF-8 while the dialog takes and returns cp1256, so Arabic literals pass through
// here on both the input and the expected side.
std::string A(const char* utf8) { return Utf8_To_Cp1256(utf8); }

// The file-dialog service answering from a script.
struct Scripted_Dialogs : O_File_Dialogs {
  // Left empty, it stands for a cancelled dialog.
  std::string answer;
  int asked = 0;
  // Registers itself on construction and keeps the service it replaces, which the destructor puts
  // back. It is declared after the other members, so they are initialised before the object is
  // handed out.
  O_File_Dialogs* previous = Register_File_Dialogs(this);
  ~Scripted_Dialogs() override { Register_File_Dialogs(previous); }
  std::string Save_File_Name(QWidget*, T_Language, const std::string&, const std::string&) override {
    // Cancelled requests are counted as well.
    ++asked;
    return answer;
  }
};

// A cast to a reference throws if some other dialog is running, so a wrong dialog fails the test
// instead of being misread.
TERROR_DLG& dlg(QDialog& dialog) { return dynamic_cast<TERROR_DLG&>(dialog); }

// What the memo shows, line by line (cp1256).
TStringList memo_lines(TERROR_DLG& dialog) {
  TStringList lines;
  // An empty document still has one block, which would come back as a list with one empty line
  // instead of an empty list.
  if (dialog.ERROR_TEXT->toPlainText().isEmpty()) return lines;
  for (QTextBlock b = dialog.ERROR_TEXT->document()->begin(); b.isValid(); b = b.next())
    lines.push_back(From_QString(b.text()));
  return lines;
}

struct Error_Dlg : ::testing::Test {
  Core_Test_Scope scope;
  Modal_Driver modal;
};

TEST_F(Error_Dlg, List_Lines_Split_At_The_First_At_Sign_Arabic_First) {
  // list line(s) -> memo lines
  const struct {
    const char* name;
    TStringList list;
    TStringList shown;
  } cases[] = {
      {"both languages", {A("نص@Text")}, {A("نص"), "Text"}},
      {"no at sign", {"Only one"}, {"Only one"}},
      {"first language empty", {"@Latin only"}, {"Latin only"}},
      {"both empty", {"@", "x@y@z"}, {"x", "y@z"}},
  };
  for (const auto& c : cases) {
    TStringList shown;
    int runs_before = modal.runs;
    // The action must be queued before the call below, because that call runs the dialog and
    // returns only once it is closed; `shown` is filled in between.
    modal.then([&](QDialog& dialog) { shown = memo_lines(dlg(dialog)); });
    Show_Error_List_Lang(LATIN, "", "", c.list);
    EXPECT_EQ(modal.runs, runs_before + 1) << c.name;
    // An empty half gives no line: "@" adds nothing, while "x@y@z" is cut once into "x" and "y@z".
    EXPECT_EQ(shown, c.shown) << c.name;
  }
  // An empty list shows nothing.
  const int runs = modal.runs;
  // Without lines the call returns 0 and no dialog is run, so the count of runs must not change.
  EXPECT_EQ(Show_Error_List({}), 0);
  EXPECT_EQ(modal.runs, runs);
}

TEST_F(Error_Dlg, Title_By_Language_And_The_Current_Language) {
  std::string title;
  std::string caption;
  const auto grab_title = [&](QDialog& dialog) {
    title = From_QString(dlg(dialog).ERROR_TITLE->text());
    caption = From_QString(dialog.windowTitle());
  };
  modal.then(grab_title);
  Show_Error_List_Lang(ARABIC, A("عنوان"), "Title", {"x"});
  EXPECT_EQ(title, A("عنوان"));
  EXPECT_EQ(caption, A("رسالة"));
  modal.then(grab_title);
  Show_Error_List_Lang(LATIN, A("عنوان"), "Title", {"x"});
  EXPECT_EQ(title, "Title");
  EXPECT_EQ(caption, "Message");
  // Show_Error_List takes no language, so the window caption must follow this global setting. It
  // takes no title either, and the title stays empty.
  Main_Data().Current_Language = LATIN;
  modal.then(grab_title);
  Show_Error_List({"x"});
  EXPECT_EQ(title, "");
  EXPECT_EQ(caption, "Message");
}

TEST_F(Error_Dlg, Buttons_Give_Their_Results_And_Silent_Mode_Shows_Nothing) {
  // button clicked -> showmodal's result (a window closed otherwise: 2)
  const struct {
    T_Buttons_Type type;
    const char* button;
    int result;
  } cases[] = {{btYES, "Button_OK", 1}, {btYESNO, "Button_Yes", 1}, {btYESNO, "BUTTON_NO", 2}, {btYES, nullptr, 2}};
  for (const auto& c : cases) {
    TERROR_DLG dialog;
    dialog.SetButtons_Type(c.type);
    dialog.Add_Text("a", "b");
    bool ok_shown = false, yes_shown = false;
    modal.then([&](QDialog& d) {
      // Visibility is read while the dialog is up; after it closes, isVisible() is false for every
      // button.
      ok_shown = dlg(d).Button_OK->isVisible();
      yes_shown = dlg(d).Button_Yes->isVisible() && dlg(d).BUTTON_NO->isVisible();
      // A null name clicks nothing, and the dialog closed that way gives 2, the same result as
      // BUTTON_NO, so callers cannot tell the two apart.
      if (c.button) QTest::mouseClick(d.findChild<QPushButton*>(c.button), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.showmodal(), c.result) << (c.button ? c.button : "closed");
    EXPECT_EQ(ok_shown, c.type == btYES);
    EXPECT_EQ(yes_shown, c.type == btYESNO);
  }
  TERROR_DLG dialog;
  dialog.Add_Text("a", "");
  const int runs = modal.runs;
  // In silent mode the result is 0, different from both button results, and nothing is run. Each
  // push needs its pop, or later dialogs would stay silent.
  Push_Silent(kLogicTrue);
  EXPECT_EQ(dialog.showmodal(), 0);
  Pop_Silent();
  EXPECT_EQ(modal.runs, runs);
}

TEST_F(Error_Dlg, Captions_Follow_Type_Then_Language) {
  TERROR_DLG dialog;
  EXPECT_EQ(From_QString(dialog.windowTitle()), "Information dialog");
  dialog.SetButtons_Type(btYESNO);
  EXPECT_EQ(From_QString(dialog.windowTitle()), "Confirmation dialog");
  // The last setter called decides the window title: the language alone gives a general title, and
  // a later SetButtons_Type replaces it with the one for its type, now in Arabic.
  dialog.Setlanguage(ARABIC);
  EXPECT_EQ(From_QString(dialog.windowTitle()), A("رسالة"));
  EXPECT_EQ(From_QString(dialog.Button_Yes->text()), A("موافق"));
  EXPECT_EQ(From_QString(dialog.BUTTON_NO->text()), A("غير موافق"));
  dialog.SetButtons_Type(btYES);
  EXPECT_EQ(From_QString(dialog.windowTitle()), A("رسالة تأكيد "));
  dialog.SetButtons_Type(btYESNO);
  EXPECT_EQ(From_QString(dialog.windowTitle()), A("رسالة إستعلام"));
  EXPECT_EQ(From_QString(dialog.Save_BTN->text()), A("حفظ"));
}

TEST_F(Error_Dlg, Add_Error_Clear_And_Save_That_Appends) {
  Temp_Dir dir("vdo_error_dlg");
  Scripted_Dialogs files;
  TERROR_DLG dialog;
  dialog.Add_Error(-1064);
  // One error code adds a line for each language, the Arabic one first, so the Latin text is at
  // index 1.
  EXPECT_EQ(dialog.Lines_Count(), 2);
  EXPECT_EQ(dialog.Lines()[1], "DATABASE IS NOT FOUND");
  dialog.Clear_BTN->click();
  EXPECT_EQ(dialog.Lines_Count(), 0);
  EXPECT_EQ(memo_lines(dialog), TStringList{});
  dialog.Add_Text(A("سطر"), "Line");
  // Cancelled: nothing written.
  EXPECT_EQ(dialog.Save_Lines(), 1);
  // Until now the answer was empty and the first save wrote nothing. The two clicks make three
  // requests in all, and the second appends, so the file holds both lines twice, each ended by CR
  // LF.
  files.answer = dir.file("list.txt");
  dialog.Save_BTN->click();
  dialog.Save_BTN->click();
  EXPECT_EQ(files.asked, 3);
  EXPECT_EQ(Load_File_Bytes(files.answer), A("سطر") + "\r\nLine\r\n" + A("سطر") + "\r\nLine\r\n");
}

TEST_F(Error_Dlg, Grabbed_In_Both_Languages) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  for (T_Language language : {LATIN, ARABIC}) {
    TERROR_DLG dialog;
    dialog.Setlanguage(language);
    dialog.Set_Title(language == ARABIC ? A("أخطاء التحميل") : "Import errors");
    dialog.Add_Text(A("الصنف P9 غير موجود"), "Item P9 does not exist");
    dialog.Add_Text(A("الكمية ليست رقما في الصف 3"), "QTY Col. Value is Not Number in Row 3 in Col No 1");
    dialog.SetButtons_Type(btYESNO);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage image = dialog.grab().toImage();
    // The size must be the same in both languages, whatever the length of the texts.
    EXPECT_EQ(image.size(), QSize(805, 598));
    image.save(QString(VDO_CONTROLS_GRAB_DIR) + (language == LATIN ? "/error_dlg_en.png" : "/error_dlg_ar.png"));
  }
}

}  // namespace
}  // namespace vdo
