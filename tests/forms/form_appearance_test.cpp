// How a screen looks: the resize rule, scaling to the display, the
// language switch with its mirroring, the footer labels and grabs of a
// screen in both languages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/pre_control.h"
#include "controls/paint/screen_metrics.h"
#include "controls/panels/labels.h"
#include "controls/panels/panels.h"
#include "core/codec.h"
#include "forms/base/pre_form.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/fixture_screen.h"
#include "forms/forms_test_kit.h"
#include "forms/toolbars/tool_bars.h"
#include "session/files.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// A framework control that counts the languages it is given.
class Language_Counter : public O_PreControl {
 public:
  using O_PreControl::O_PreControl;
  // Counts before passing the call on and does not compare languages, so setting the same language
  // twice counts twice.
  void SetLanguage(T_Language language) override {
    ++calls;
    O_PreControl::SetLanguage(language);
  }
  int calls = 0;
};

// Adds nothing to its base; the size, captions and controls come from kLook_Screen, registered
// under TLOOK.
class Look_Screen : public o_preForm {};

// BOX_CODE names BOX as its parent, so its Left and Top are measured inside the panel. The tests
// use it to tell nested controls from direct children of the screen.
constexpr std::string_view kLook_Screen = R"({
  "Class": "TLOOK", "Width": 620, "Height": 330,
  "Form_Prop": {"Class": "O_PFrmProp", "Name": "P1", "Id": "look",
                "Caption": {"AText": "شاشة المظهر", "LText": "Look screen"}},
  "Components": [
    {"Class": "Test_Edit", "Name": "CUST_ID", "Left": 10, "Top": 20, "Width": 260, "Height": 24,
     "Caption": {"AText": "رقم العميل", "LText": "Customer"}},
    {"Class": "Test_Edit", "Name": "CUST_NAME", "Left": 10, "Top": 60, "Width": 360, "Height": 24,
     "Caption": {"AText": "اسم العميل", "LText": "Name"}},
    {"Class": "O_Panel", "Name": "BOX", "Left": 400, "Top": 100, "Width": 200, "Height": 120},
    {"Class": "Test_Edit", "Name": "BOX_CODE", "Parent_Name": "BOX", "Left": 8, "Top": 10, "Width": 150,
     "Height": 24, "Caption": {"AText": "رمز", "LText": "Code"}}
  ]
})";

// The stored screen resolution is shared by the whole process and decides the size of a new form.
// Each test therefore starts from 96 by 96, where design sizes hold unscaled, and the destructor
// puts back what was there.
class FormAppearanceTest : public ::testing::Test {
 protected:
  FormAppearanceTest() {
    Register_Fixture_Screens();
    Register_Screen_Definition("TLOOK", "look.json", kLook_Screen);
    Register_Form_Class("TLOOK", fkOther, [] { return std::make_unique<Look_Screen>(); });
    // Turns the ratio back into pixels per inch, since that is what the setter takes. A ratio of
    // 1.25 gives 1.25 * 96 = 120, and rounding absorbs floating-point error that a plain cast
    // would cut down to 119.
    ppi_x_ = static_cast<int>(std::lround(Screen_Ratio_X() * kDesign_Pixels_Per_Inch));
    ppi_y_ = static_cast<int>(std::lround(Screen_Ratio_Y() * kDesign_Pixels_Per_Inch));
    Set_Stored_Screen_PPI(96, 96);
  }
  ~FormAppearanceTest() override {
    Set_Stored_Screen_PPI(ppi_x_, ppi_y_);
    Unregister_Form_Class("TLOOK");
  }

  // Moves ownership across the cast to the type the tests need. A form that could not be created
  // comes back as null, so callers assert on the result first.
  std::unique_ptr<o_preForm> look() {
    std::unique_ptr<U_Abs_form> form = Create_Registered_Form("TLOOK", nullptr, Default_Session_Id());
    return std::unique_ptr<o_preForm>(dynamic_cast<o_preForm*>(form.release()));
  }
  // Takes the first label found below the control, which is enough for Test_Edit because it has a
  // single one.
  static std::string caption_text(O_CustomControl* control) {
    return control->findChild<QLabel*>()->text().toStdString();
  }

  // As members, the session and the recorder exist before the constructor body registers anything
  // and are still there while the destructor body runs.
  Forms_Session session;
  Message_Recorder messages;
  int ppi_x_ = 96;
  int ppi_y_ = 96;
};

// Every row starts from 800x600. With only the fit bit, 40 wider and 60 narrower are refused,
// while 70 wider or 54 taller is accepted; an unchanged size is refused too. Adding frtresize lets
// the same 40 through, and adding frtallowmax lets 10 through.
TEST_F(FormAppearanceTest, ResizeRuleTable) {
  struct Row {
    std::uint8_t types;
    int width;
    int height;
    bool allowed;
  };
  // The resize types form a bit set in which each enum value is a bit position, hence the shifts
  // here and in the rows.
  const std::uint8_t fit = 1u << frtfit;
  const Row rows[] = {
      {fit, 840, 600, false},  {fit, 870, 600, true},  {fit, 740, 600, false},
      {fit, 800, 654, true},   {fit, 800, 600, false}, {static_cast<std::uint8_t>(fit | 1u << frtresize), 840, 600, true},
      {static_cast<std::uint8_t>(fit | 1u << frtallowmax), 810, 600, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.types) + " " + std::to_string(row.width) + "x" + std::to_string(row.height));
    auto form = Create_Form<o_preForm>(nullptr);
    form->resize(800, 600);
    form->SetResize_Type(row.types);
    // CanResize() gets copies, so nothing it might write to them can reach the sizes passed to
    // Resize_Form() below.
    int w = row.width;
    int h = row.height;
    EXPECT_EQ(form->CanResize(w, h), row.allowed);
    EXPECT_EQ(form->Resize_Form(row.width, row.height), row.allowed);
    // A refused resize must leave the form at 800. In the rows that change only the height the
    // width is 800 either way, so there the two results above carry the check.
    EXPECT_EQ(form->width(), row.allowed ? row.width : 800);
  }
}

// 120 over 96 is 1.25: the width becomes 620 * 1.25 = 775, and the height 330 * 1.25 = 412.5 is
// expected as 412, without the half.
TEST_F(FormAppearanceTest, AStoredResolutionScalesTheDesignSizeOnce) {
  struct Row {
    int ppi_x;
    int ppi_y;
    int width;
    int height;
  };
  for (const Row& row : {Row{96, 96, 620, 330}, Row{120, 96, 775, 330}, Row{120, 120, 775, 412}}) {
    SCOPED_TRACE(std::to_string(row.ppi_x) + "/" + std::to_string(row.ppi_y));
    // Has to come before look(), because the form is scaled while it is being created.
    Set_Stored_Screen_PPI(row.ppi_x, row.ppi_y);
    auto form = look();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->width(), row.width);
    EXPECT_EQ(form->height(), row.height);
    const int cust_width = form->Get_Control("CUST_ID")->width();
    // In the 120/96 row the form widens to 775 but the control keeps 260; only a vertical 120
    // gives 260 * 1.25 = 325.
    EXPECT_EQ(cust_width, row.ppi_y == 96 ? 260 : 325) << "controls follow the vertical resolution";
  }
}

// Records the Latin layout, switches to Arabic and compares with the mirrored rectangles, then
// goes back with Alt+L and expects the recorded layout again. The pictures taken on the way serve
// the pixel probes at the end.
TEST_F(FormAppearanceTest, AltLSwitchesAndMirrorsTheScreenKeepingTheFocus) {
  auto form = look();
  ASSERT_NE(form, nullptr);
  // The panel must exist before the texts are set; without it they are dropped.
  form->Create_Footer_Panel();
  // The Arabic text comes first and is passed in code page 1256, while this source file holds
  // UTF-8.
  form->set_footer_panel_label_text(Utf8_To_Cp1256("جاهز"), "Ready");
  form->set_footer_panel_label2_text(Utf8_To_Cp1256("المستخدم"), "User");
  form->Set_Lang(LATIN);
  O_CustomControl* cust = form->Get_Control("CUST_ID");
  O_CustomControl* code = form->Get_Control("BOX_CODE");
  // Copies taken while the screen is Latin; they are the reference for both the mirrored and the
  // restored positions.
  const QRect cust_ltr = cust->geometry();
  const QRect code_ltr = code->geometry();
  EXPECT_EQ(form->windowTitle().toStdString(), "Look screen");
  EXPECT_EQ(caption_text(cust), "Customer");
  // The footer's labels stand 4 pixels off its ends.
  EXPECT_EQ(form->footer_panel_label()->x(), 4);

  form->Set_Lang(ARABIC);
  form->show();
  // Focus and key handling need an active window, so the test stops here if the window does not
  // become active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  auto* name_edit = dynamic_cast<Test_Edit*>(form->Get_Control("CUST_NAME"))->edit();
  name_edit->setFocus();
  // Mirroring keeps the width and swaps the side margins: in the 620 wide form, left 10 and width
  // 260 give 620 - 10 - 260 = 350. BOX_CODE is mirrored inside its own panel, 200 - 8 - 150 = 42.
  EXPECT_EQ(cust->geometry(), QStyle::visualRect(Qt::RightToLeft, form->rect(), cust_ltr));
  EXPECT_EQ(code->geometry(), QStyle::visualRect(Qt::RightToLeft, code->parentWidget()->rect(), code_ltr));
  EXPECT_EQ(form->windowTitle().toStdString(), "شاشة المظهر");
  O_Label* first = form->footer_panel_label();
  O_Label* second = form->footer_panel_label2();
  // The labels trade ends: the first now finishes 4 pixels before the right edge and the second
  // starts 4 pixels from the left.
  EXPECT_EQ(first->x() + first->width(), form->footer_panel()->width() - 4);
  EXPECT_EQ(second->x(), 4);
  EXPECT_EQ(form->footer_panel()->y() + form->footer_panel()->height(), form->height());

  QDir().mkpath(VDO_FORMS_GRAB_DIR);
  const QImage arabic = form->grab().toImage();
  arabic.save(QString(VDO_FORMS_GRAB_DIR) + "/look_screen_ar.png");
  // The key goes to the focused edit and not to the form, so this also proves that the shortcut
  // works from inside a control.
  QTest::keyClick(name_edit, Qt::Key_L, Qt::AltModifier);
  EXPECT_EQ(form->GetLanguage(), LATIN);
  EXPECT_EQ(form->windowTitle().toStdString(), "Look screen");
  EXPECT_EQ(caption_text(cust), "Customer");
  // Exact equality shows that a round trip adds no drift to the positions.
  EXPECT_EQ(cust->geometry(), cust_ltr);
  EXPECT_EQ(code->geometry(), code_ltr);
  EXPECT_EQ(first->x(), 4);
  EXPECT_EQ(second->x() + second->width(), form->footer_panel()->width() - 4);
  // The switch moves and relabels the controls, yet the edit that had the focus must still have
  // it.
  EXPECT_EQ(QApplication::focusWidget(), name_edit);
  const QImage latin = form->grab().toImage();
  latin.save(QString(VDO_FORMS_GRAB_DIR) + "/look_screen_en.png");

  // Pixel probes: the first control's caption and the first footer label
  // sit at the reading start of each language.
  auto ink_in = [](const QImage& image, QRect area) {
    // The bottom right pixel is taken as the background, and each pixel that differs from it
    // counts as ink; an evenly coloured area gives 0. The area must lie inside the image.
    const QRgb ground = image.pixel(area.right(), area.bottom());
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) ink += image.pixel(x, y) != ground ? 1 : 0;
    return ink;
  };
  const int footer_top = form->footer_panel()->y();
  // Two 60x16 boxes, each 2 pixels in from its end of the footer. In a 620 wide form the right one
  // covers x from 558 to 617.
  const QRect left_footer(2, footer_top + 2, 60, 16);
  const QRect right_footer(form->width() - 62, footer_top + 2, 60, 16);
  EXPECT_GT(ink_in(latin, left_footer), 0);
  EXPECT_GT(ink_in(arabic, right_footer), 0);
  // 90 pixels stay within Test_Edit's 100 pixel caption, so the frame and text of the line edit
  // are not counted as caption ink.
  const QRect caption_ltr(cust_ltr.x(), cust_ltr.y(), 90, cust_ltr.height());
  const QRect caption_rtl = QStyle::visualRect(Qt::RightToLeft, form->rect(), caption_ltr);
  EXPECT_GT(ink_in(latin, caption_ltr), 0);
  EXPECT_GT(ink_in(arabic, caption_rtl), 0);
}

TEST_F(FormAppearanceTest, TheToolBarStartsAtTheReadingStartOfEachLanguage) {
  auto form = look();
  ASSERT_NE(form, nullptr);
  // The form is the bar's Qt parent and so deletes it; the test must not.
  auto* bar = new O_PForm_ToolBar(form.get());
  form->SetPanel(bar);
  form->Set_Lang(LATIN);
  form->show();
  std::vector<O_UserBtn*> shown;
  for (O_UserBtn* button : bar->Buttons())
    if (!button->isHidden()) shown.push_back(button);
  // With a single button, front and back would be the same one and the order checks below would
  // mean nothing.
  ASSERT_GE(shown.size(), 2u);
  QDir().mkpath(VDO_FORMS_GRAB_DIR);
  // Each switch, there and back, lays the buttons out once from the
  // language's leading edge, 2 pixels inside the bar.
  for (const T_Language language : {LATIN, ARABIC, LATIN}) {
    SCOPED_TRACE(language == ARABIC ? "Arabic" : "English");
    form->Set_Lang(language);
    if (language == ARABIC) {
      EXPECT_EQ(shown.front()->x() + shown.front()->width(), bar->width() - 2);
      // The reading order turns as well: the first button stands to the right of the last one.
      EXPECT_GT(shown.front()->x(), shown.back()->x());
    } else {
      EXPECT_EQ(shown.front()->x(), 2);
      EXPECT_LT(shown.front()->x(), shown.back()->x());
    }
    const QString name = language == ARABIC ? "/tool_bar_screen_ar.png" : "/tool_bar_screen_en.png";
    EXPECT_TRUE(form->grab().save(QString(VDO_FORMS_GRAB_DIR) + name));
  }
}

// A repeated Set_Lang() must not be skipped as unchanged, and it must also reach controls of a sub
// form. The test itself registers only the sub form's control; the counter is simply a child of
// the form.
TEST_F(FormAppearanceTest, TheSameLanguageIsAppliedAgainToEveryControlAndSubForm) {
  auto form = Create_Form<o_preForm>(nullptr);
  auto* own = new Language_Counter(form.get());
  auto sub = Create_Form<U_Abs_form>(nullptr);
  auto* sub_control = new Test_Edit(sub.get());
  sub->Register_Control(sub_control, 0);
  form->Add_Sub_Form(sub.get());
  form->Set_Lang(LATIN);
  // Taken after the first switch, so calls made during construction do not matter; the repeat must
  // add exactly one.
  const int before = own->calls;
  form->Set_Lang(LATIN);
  EXPECT_EQ(own->calls, before + 1);
  EXPECT_EQ(sub_control->GetLanguage(), LATIN);
  form->Set_Lang(ARABIC);
  EXPECT_EQ(sub_control->GetLanguage(), ARABIC);
  // `sub` is declared after `form` and so is destroyed first; taking it out here keeps the form
  // from holding a deleted sub form.
  form->Remove_Sub_Form(sub.get());
}

// Without a panel the setters drop their texts without failing. With one, the second label gets
// the version text added after its own, and clearing empties it again.
TEST_F(FormAppearanceTest, FooterTextsWithoutAFooterPanelReadBackEmpty) {
  auto form = Create_Form<o_preForm>(nullptr);
  form->set_footer_panel_label_text("a", "b");
  form->set_footer_panel_label2_text("c", "d");
  for (const std::string& text : {form->footer_panel_label_atext(), form->footer_panel_label_ltext(),
                                  form->footer_panel_label2_atext(), form->footer_panel_label2_ltext()})
    EXPECT_EQ(text, "");
  form->Create_Footer_Panel();
  form->set_footer_panel_label2_text("c", "d");
  const std::string with_version = form->footer_panel_label2_ltext();
  // rfind with position 0 tests for a prefix: the text must begin with "d" and a space.
  EXPECT_EQ(with_version.rfind("d ", 0), 0u) << with_version;
  EXPECT_GT(with_version.size(), 2u) << "the version text follows";
  form->clear_footer_panel_labels();
  EXPECT_EQ(form->footer_panel_label2_ltext(), "");
}

// Runs four independent checks on one form, in an order that matters: the native window is created
// only midway, and a control hidden for the mask check stays hidden after it.
TEST_F(FormAppearanceTest, WindowDecorationsBackgroundMaskAndControlLocations) {
  auto form = look();
  ASSERT_NE(form, nullptr);
  // The object name is also the picture's file name, LOOK.jpg, inside a folder named after the
  // session's company.
  form->setObjectName("LOOK");
  // The company's picture, looked up by the component name.
  QTemporaryDir folder;
  Main_Sys_Params().Setbackground_Images_Path(folder.path().toStdString());
  form->Activate_Background();
  EXPECT_EQ(form->Background_Bitmap(), nullptr) << "no picture and an empty shared background";
  const std::string company = Join_Path(folder.path().toStdString(), Get_Session_Comp_Id(Default_Session_Id()));
  QDir().mkpath(QString::fromStdString(company));
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(Join_Path(company, "LOOK.jpg")), "JPG"));
  form->Activate_Background();
  ASSERT_NE(form->Background_Bitmap(), nullptr);
  // JPEG is lossy, so the red is compared with a threshold and not with exactly 255.
  EXPECT_GT(qRed(form->Background_Bitmap()->pixel(4, 4)), 200);

  // Topmost only once the window exists.
  form->Set_StayOnTop(kLogicTrue);
  EXPECT_EQ(form->On_Top(), kLogicFalse);
  // Asking for the window id makes Qt create the native window. Before that the request left
  // On_Top() false; the same call after it succeeds.
  form->winId();
  form->Set_StayOnTop(kLogicTrue);
  EXPECT_EQ(form->On_Top(), kLogicTrue);
  EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  form->Set_StayOnTop(kLogicFalse);
  EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

  // The mask keeps the visible direct children only.
  form->Get_Control("CUST_NAME")->hide();
  form->make_transparent();
  // The expected region joins CUST_ID and BOX. CUST_NAME is hidden and must be missing, and
  // BOX_CODE adds nothing of its own because it lies within BOX.
  QRegion want = QRegion(form->Get_Control("CUST_ID")->geometry()) + form->get_component("BOX")->property("geometry").toRect();
  EXPECT_EQ(form->mask(), want);
  form->undo_transparent();
  EXPECT_TRUE(form->mask().isEmpty());

  // Widths and lefts follow the ratio; only direct children shift.
  form->Set_Lang(LATIN);
  O_CustomControl* cust = form->Get_Control("CUST_ID");
  O_CustomControl* code = form->Get_Control("BOX_CODE");
  // CUST_ID: left 10 * 1.5 + 10 = 25, width 260 * 1.5 = 390. BOX_CODE sits in the panel and gets
  // no shift: left 8 * 1.5 = 12, width 150 * 1.5 = 225. Tops and heights stay as they were.
  form->Update_Controls_Locations(1.5, 10);
  EXPECT_EQ(cust->geometry(), QRect(25, 20, 390, 24));
  EXPECT_EQ(code->geometry(), QRect(12, 10, 225, 24));
}

}  // namespace
}  // namespace vdo
