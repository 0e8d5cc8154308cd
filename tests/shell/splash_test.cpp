// The start-up window: the customer's and the module's names in the
// language asked for, mirrored for Arabic; grabbed in both languages for
// people to look at.
#include "shell/startup/splash.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>

#include "controls/panels/progress.h"
#include "core/codec.h"

namespace vdo {
namespace {

TEST(Splash_Form, ShowsTheNamesOfItsLanguage) {
  TSPLASH_FORM splash;
  O_Text customer;
  customer.Assign(Utf8_To_Cp1256("شركة التوزيع المباشر"), "Direct Sales Company");
  O_Text module;
  module.Assign(Utf8_To_Cp1256("نظام التوزيع"), "Distribution System");
  // Both languages are handed over once; SetLanguage then chooses which of them the labels show,
  // so the names need not be set again in the loop.
  splash.Set_Names(customer, module);
  QDir().mkpath(VDO_SHELL_GRAB_DIR);
  struct Case {
    T_Language language;
    const char* customer;
    const char* module;
    Qt::LayoutDirection direction;
    const char* grab;
  };
  const Case cases[] = {
      {ARABIC, "شركة التوزيع المباشر", "نظام التوزيع", Qt::RightToLeft, "splash_arabic.png"},
      {LATIN, "Direct Sales Company", "Distribution System", Qt::LeftToRight, "splash_latin.png"},
  };
  // One window goes through both languages, Arabic first, so the Latin round also proves that the
  // mirroring is taken back.
  for (const Case& c : cases) {
    splash.SetLanguage(c.language);
    // The names were given in code page 1256, the label holds Unicode. The UTF-8 literal therefore
    // checks the conversion too.
    EXPECT_EQ(splash.CUST_NAME_LABEL->text(), QString::fromUtf8(c.customer));
    EXPECT_EQ(splash.Module_Name_Label->text(), QString::fromUtf8(c.module));
    EXPECT_EQ(splash.layoutDirection(), c.direction);
    EXPECT_TRUE(splash.grab().save(QString(VDO_SHELL_GRAB_DIR) + "/" + c.grab));
  }
  splash.show();
  splash.Finish();
  EXPECT_FALSE(splash.isVisible());
}

TEST(Splash_Form, TheProgressPanelLiesOverItsBottomInItsLanguage) {
  TSPLASH_FORM splash;
  O_Gage_Process* panel = splash.Inner_Frame_Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel, Get_Gage_Process()) << "the process-wide panel";
  EXPECT_EQ(panel->parentWidget(), &splash);
  // QRect::bottom() is y + height - 1: in a window 300 high, a panel flush with the lower edge
  // ends at 299.
  EXPECT_EQ(panel->geometry().bottom(), splash.height() - 1);
  EXPECT_EQ(panel->width(), splash.width());
  for (const T_Language language : {LATIN, ARABIC}) {
    splash.SetLanguage(language);
    // The call takes both texts and the panel picks one by language; its caption is held in code
    // page 1256.
    Show_Process_Caption(Utf8_To_Cp1256("تحميل القوائم"), "Loading the menus");
    EXPECT_EQ(panel->Caption_Text(), language == LATIN ? "Loading the menus" : Utf8_To_Cp1256("تحميل القوائم"));
    // Checked once more because showing a caption must not move the panel off the lower edge.
    EXPECT_EQ(panel->geometry().bottom(), splash.height() - 1);
  }
  End_Process();
}

}  // namespace
}  // namespace vdo
