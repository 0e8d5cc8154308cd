// The speed bar: how many buttons a strip holds and how far it scrolls,
// placing in both directions, buttons made from menu items, hints per
// language, the bar's fixed geometry and its scroll buttons' states, and
// grabs in English and Arabic.
#include "controls/panels/speed_bar.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/qt_text.h"
#include "controls/base/speed_button.h"
#include "controls/paint/colors.h"
#include "controls/paint/screen_metrics.h"
#include "core/codec.h"
#include "kit/test_screen.h"
#include "modules/main_menu.h"

namespace vdo {
namespace {

// Menu items named ITEM0.. (no picture) unless given ids.
std::vector<std::unique_ptr<O_Menu_Item>> items(int n, std::vector<std::string> ids = {}) {
  std::vector<std::unique_ptr<O_Menu_Item>> out;
  for (int i = 0; i < n; ++i) {
    auto item = std::make_unique<O_Menu_Item>(nullptr);
    item->SetId(i < static_cast<int>(ids.size()) ? ids[i] : "ITEM" + std::to_string(i));
    item->SetACaption(Utf8_To_Cp1256("بند ") + std::to_string(i));
    item->SetLCaption("Item " + std::to_string(i));
    out.push_back(std::move(item));
  }
  return out;
}

TEST(Speed_Bar, TheStripsWidthSaysHowManyButtonsFitAndHowFarItScrolls) {
  // Columns: strip width, buttons, buttons that fit, MaxScroll.
  struct Case {
    int width, buttons, fit, max_scroll;
  };
  const Case cases[] = {
      {130, 5, 5, 0},  // 130 = 5 x 26
      {129, 5, 5, 0},  // 4 x 26 + 25: the fifth shows 25 > 24 pixels
      {128, 5, 4, 1},  // 4 x 26 + 24
      {130, 7, 5, 2},
      {20, 3, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " wide, " + std::to_string(c.buttons) + " buttons");
    T_SpeedBar strip(nullptr, LATIN);
    strip.SetBounds(0, 0, c.width, 17);
    const auto menu = items(c.buttons);
    for (const auto& item : menu) strip.AddBtn(item.get());
    EXPECT_EQ(strip.Fit(), c.fit);
    EXPECT_EQ(strip.MaxScroll(), c.max_scroll);
    for (int i = 0; i < c.max_scroll + 3; ++i) strip.IncScrolled();
    EXPECT_EQ(strip.Scrolled(), c.max_scroll) << "IncScrolled stops at MaxScroll";
    for (int i = 0; i < c.max_scroll + 3; ++i) strip.DecScrolled();
    EXPECT_EQ(strip.Scrolled(), 0) << "DecScrolled stops at 0";
  }
}

TEST(Speed_Bar, ButtonsArePlacedFromTheReadingEdge) {
  // Columns: language, scrolled, lefts of the first three buttons.
  struct Case {
    T_Language language;
    int scrolled;
    std::vector<int> lefts;
  };
  const Case cases[] = {
      {LATIN, 0, {0, 26, 52}},
      {LATIN, 1, {-26, 0, 26}},
      {ARABIC, 0, {105, 79, 53}},  // 130 - 25, then 26 further left each
      {ARABIC, 1, {131, 105, 79}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.language) + " scrolled " + std::to_string(c.scrolled));
    T_SpeedBar strip(nullptr, c.language);
    strip.SetBounds(0, 0, 130, 17);
    const auto menu = items(7);
    for (const auto& item : menu) strip.AddBtn(item.get());
    for (int i = 0; i < c.scrolled; ++i) strip.IncScrolled();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(strip.Button(i)->x(), c.lefts[i]) << "button " << i;
      EXPECT_EQ(strip.Button(i)->geometry().size(), QSize(25, 17));
    }
  }
}

TEST(Speed_Bar, AButtonComesFromAMenuItem) {
  T_SpeedBar strip(nullptr, ARABIC);
  strip.SetBounds(0, 0, 130, 17);
  const auto menu = items(2, {"PASSWORD", "NO_PICTURE_HERE"});
  O_Menu_Item* clicked = nullptr;
  menu[1]->SetOnClick([&](O_Menu_Item* sender) { clicked = sender; });
  for (const auto& item : menu) strip.AddBtn(item.get());
  EXPECT_FALSE(strip.Button(0)->icon().isNull()) << "the item's id names a picture";
  EXPECT_TRUE(strip.Button(1)->icon().isNull());
  EXPECT_EQ(strip.Button(1)->text(), "..");
  strip.Button(1)->Click_Button();
  EXPECT_EQ(clicked, menu[1].get());

  // Hints: the strip's language shown, the other kept; a switch exchanges.
  EXPECT_EQ(From_QString(strip.Button(1)->toolTip()), menu[1]->ACaption());
  EXPECT_EQ(strip.DualStr()[1], "Item 1");
  strip.SetLanguage(LATIN);
  EXPECT_EQ(strip.Button(1)->toolTip(), "Item 1");
  EXPECT_EQ(strip.DualStr()[1], menu[1]->ACaption());
  EXPECT_EQ(strip.Button(0)->x(), 0) << "placed again left to right";
}

// A bar on a screen with buttons enough to scroll twice.
struct Bar_On_Screen {
  explicit Bar_On_Screen(T_Language language) {
    screen.resize(Screen_Width(), 60);
    bar = new O_SpeedBar(&screen);
    bar->SetLanguage(language);
    menu = items(bar->Strip()->Fit() + 2, {"PASSWORD", "PORTRAIT", "BULLET"});
    for (const auto& item : menu) bar->AddBtn(item.get());
  }
  Test_Screen screen;
  O_SpeedBar* bar;
  std::vector<std::unique_ptr<O_Menu_Item>> menu;
};

TEST(Speed_Bar, TheBarHasItsOwnBoundsInEachDirection) {
  for (const T_Language language : {LATIN, ARABIC}) {
    SCOPED_TRACE(language);
    Bar_On_Screen on(language);
    O_SpeedBar& bar = *on.bar;
    bar.SetBounds(0, 40, 100, 50);
    const int width = Screen_Width() - 252;
    EXPECT_EQ(bar.geometry(), QRect(language == LATIN ? 250 : 2, 3, width, 21));
    EXPECT_EQ(bar.Strip()->geometry(), QRect(15, 3, width - 30, 17));
    EXPECT_EQ(bar.Left_Button()->geometry(), QRect(2, 3, 12, 17));
    EXPECT_EQ(bar.Right_Button()->geometry(), QRect(width - 14, 3, 12, 17));
    EXPECT_EQ(bar.Strip()->Language(), language);
    EXPECT_EQ(bar.Left_Button()->toolTip(), language == LATIN
                                                 ? QString("Click Here To Scroll Left")
                                                 : QString::fromUtf8("أنقر هنا للتزحلق لليسار"));
  }
}

TEST(Speed_Bar, ScrollButtonsFollowTheDirectionAndThePosition) {
  // Columns: language, clicks on the button that scrolls forward, Scrolled
  // after them, left and right buttons enabled.
  struct Case {
    T_Language language;
    int forward_clicks;
    int scrolled;
    bool left, right;
  };
  const Case cases[] = {
      {LATIN, 0, 0, false, true},  {LATIN, 1, 1, true, true},   {LATIN, 5, 2, true, false},
      {ARABIC, 0, 0, true, false}, {ARABIC, 1, 1, true, true},  {ARABIC, 5, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.language) + ", " + std::to_string(c.forward_clicks) + " clicks");
    Bar_On_Screen on(c.language);
    O_SpeedBar& bar = *on.bar;
    ASSERT_EQ(bar.Strip()->MaxScroll(), 2);
    O_CustomSpeedBtn* forward = c.language == LATIN ? bar.Right_Button() : bar.Left_Button();
    O_CustomSpeedBtn* back = c.language == LATIN ? bar.Left_Button() : bar.Right_Button();
    for (int i = 0; i < c.forward_clicks; ++i) forward->Click_Button();
    EXPECT_EQ(bar.Strip()->Scrolled(), c.scrolled);
    EXPECT_EQ(bar.Left_Button()->isEnabled(), c.left);
    EXPECT_EQ(bar.Right_Button()->isEnabled(), c.right);
    for (int i = 0; i < 5; ++i) back->Click_Button();
    EXPECT_EQ(bar.Strip()->Scrolled(), 0);
  }
}

TEST(Speed_Bar, GrabsStartTheButtonsAtTheReadingEdge) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  for (const T_Language language : {LATIN, ARABIC}) {
    SCOPED_TRACE(language);
    Bar_On_Screen on(language);
    O_SpeedBar& bar = *on.bar;
    on.screen.show();
    const QImage image = bar.grab().toImage();
    ASSERT_TRUE(image.save(QString(VDO_CONTROLS_GRAB_DIR "/") +
                           (language == LATIN ? "speed_bar_en.png" : "speed_bar_ar.png")));
    // The first button (the password picture) sits at the strip's reading
    // edge; the frame's corners are the highlight and the bar's colour
    // fills the inside.
    const QRect first = bar.Strip()->Button(0)->geometry().translated(bar.Strip()->pos());
    if (language == LATIN) {
      EXPECT_EQ(first.left(), 15);
    } else {
      EXPECT_EQ(first.right(), bar.width() - 16);
    }
    EXPECT_EQ(image.pixel(0, 0), To_QColor(kClBtnHighlight).rgb());
    EXPECT_EQ(image.pixel(bar.width() - 1, bar.height() - 1), To_QColor(kClBtnShadow).rgb());
    EXPECT_EQ(image.pixel(1, 1), To_QColor(kClBtnShadow).rgb()) << "the sunken frame inside";
    EXPECT_EQ(QColor(image.pixel(bar.width() - 15, 10)), QColor(0x1C, 0x77, 0x95));
  }
}

}  // namespace
}  // namespace vdo
