// Drawn graphics, frames and labels: mirroring by direction, the caption's
// place, the separator's width, the frame's border rows, the labels'
// automatic width and shadow, and pictures in both languages.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <set>

#include "controls/paint/colors.h"
#include "controls/panels/frames.h"
#include "controls/panels/graphics.h"
#include "controls/panels/labels.h"
#include "core/codec.h"
#include "kit/core_test_scope.h"
#include "kit/test_screen.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// The first language ARABIC reads right to left, the second LATIN left to
// right; LANG_02, neither of them, left to right too.
class Graphics_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    params_.SetLang1_Direction(0);
    params_.SetLang2_Direction(1);
    previous_ = Set_Main_Sys_Params(&params_);
  }
  void TearDown() override { Set_Main_Sys_Params(previous_); }

  Core_Test_Scope scope_;
  o_main_sys_params params_;
  o_main_sys_params* previous_ = nullptr;
};

// The widget painted over white.
QImage Picture_Of(QWidget& widget) {
  QImage image(widget.size(), QImage::Format_RGB32);
  image.setDotsPerMeterX(qRound(widget.logicalDpiX() / 0.0254));
  image.setDotsPerMeterY(qRound(widget.logicalDpiY() / 0.0254));
  image.fill(Qt::white);
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// Columns holding a pixel that is not white.
std::pair<int, int> Ink_Columns(const QImage& image) {
  int first = image.width();
  int last = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return {first, last};
}

t_font Point_Font(int points) {
  t_font font;
  font.setPointSize(points);
  font.Setcolor(0);
  return font;
}

t_font Pixel_Font(int pixels) {
  t_font font;
  font.setPixelSize(pixels);
  font.Setcolor(0);
  return font;
}

TEST_F(Graphics_Test, Direction_Change_Mirrors_Once_And_Loading_Takes_The_Screen) {
  QWidget parent;
  parent.resize(500, 200);
  auto* control = new O_CustomGraphics(&parent);
  control->setGeometry(10, 5, 100, 20);
  // Created in the second language, left to right: Arabic mirrors it.
  control->SetLanguage(ARABIC);
  EXPECT_EQ(control->x(), 390);
  // Back to a left-to-right language: parent width - left - width.
  control->SetLanguage(LATIN);
  EXPECT_EQ(control->x(), 10);
  // A third language of the same direction does not move it.
  control->SetLanguage(LANG_02);
  EXPECT_EQ(control->x(), 10);
  // Loaded on a screen, a control takes the screen's language.
  Test_Screen screen;
  screen.form_data().Setlanguage(ARABIC);
  auto* on_screen = new O_Label(&screen);
  on_screen->Loaded();
  EXPECT_EQ(on_screen->Language(), ARABIC);
  // Nor does a control without a parent move or remember a direction.
  O_CustomGraphics alone;
  alone.move(10, 5);
  alone.SetLanguage(ARABIC);
  EXPECT_EQ(alone.x(), 10);
  EXPECT_EQ(alone.Old_Direction(), 1);
}

TEST_F(Graphics_Test, Settings_Keep_Their_Rules) {
  O_CustomGraphics control;
  control.SetSpacing_Ver(3);
  control.SetSpacing_Ver(-1);
  EXPECT_EQ(control.Spacing_Ver(), 3);
  O_Separator separator;
  separator.resize(10, 30);
  EXPECT_EQ(separator.width(), 4);
  EXPECT_EQ(separator.height(), 30);
  // An empty caption id reads nothing from the caption table.
  control.Caption().Assign("a", "b");
  control.SetCaption_ID("");
  EXPECT_EQ(control.Caption().LText(), "b");
}

TEST_F(Graphics_Test, Caption_Place_By_Alignment_And_Direction) {
  QWidget parent;
  parent.resize(300, 100);
  auto* frame = new O_Lable_Frame(&parent);
  frame->setGeometry(0, 0, 200, 40);
  frame->SetStyle(bsNoFrame);
  frame->SetUseDefaults(false);
  frame->SetFont(Point_Font(9));
  frame->Caption().Assign("Wm", "Wm");
  const int w = QFontMetrics(frame->Font(), frame).horizontalAdvance("Wm");
  struct Case {
    const char* name;
    T_Language language;
    T_Hor_Alignment align;
    int left;  // where the caption's rectangle starts
  };
  // Line width 1, no margins or spacing.
  const Case cases[] = {
      {"haLeft, left to right: the near side", LATIN, haLeft, 1 + 5},
      {"haLeft, right to left: the far side", ARABIC, haLeft, 200 - 2 - w - 5},
      {"haRight, right to left: the near side", ARABIC, haRight, 1 + 5},
  };
  for (const Case& c : cases) {
    frame->SetLanguage(c.language);
    frame->SetAlign_Horizontal(c.align);
    const auto [first, last] = Ink_Columns(Picture_Of(*frame));
    EXPECT_GE(first, c.left) << c.name;
    EXPECT_LE(first, c.left + 2) << c.name;
    EXPECT_LE(last, c.left + w) << c.name;
  }
}

TEST_F(Graphics_Test, Frame_Border_Rows_By_Caption_Place) {
  QWidget parent;
  parent.resize(300, 100);
  auto* frame = new O_Lable_Frame(&parent);
  frame->setGeometry(0, 0, 120, 60);
  frame->SetUseDefaults(false);
  frame->SetFont(Pixel_Font(13));
  frame->SetStyle(bsLowered);  // the top line in the shadow colour
  frame->SetSpacing_Ver(2);
  frame->Caption().Assign("Ab", "Ab");
  struct Case {
    const char* name;
    T_Frame_Location location;
    int top;
  };
  const Case cases[] = {
      {"outside: 13 + 2 + 3", flOutside, 18},
      {"on the line: 13 / 2 + 1", flOnline, 7},
      {"inside", flInside, 0},
  };
  const int x = 110;  // right of the caption
  for (const Case& c : cases) {
    frame->SetAlign_Text(c.location);
    const QImage image = Picture_Of(*frame);
    EXPECT_NE(image.pixel(x, c.top), qRgb(255, 255, 255)) << c.name;
    if (c.top > 0) {
      EXPECT_EQ(image.pixel(x, c.top - 1), qRgb(255, 255, 255)) << c.name;
    }
  }
  // No frame: only the background, here an opaque red.
  frame->SetStyle(bsNoFrame);
  frame->Caption().Assign("", "");
  frame->SetTransparent(false);
  frame->SetColor(0x0000FF);
  const QImage image = Picture_Of(*frame);
  std::set<QRgb> colors;
  for (int y = 0; y < image.height(); ++y)
    for (int x2 = 0; x2 < image.width(); ++x2) colors.insert(image.pixel(x2, y));
  EXPECT_EQ(colors, std::set<QRgb>{qRgb(255, 0, 0)});
  // Right and Bottom read back what was written.
  frame->SetRight(150);
  EXPECT_EQ(frame->Right(), 150);
  frame->SetBottom(77);
  EXPECT_EQ(frame->Bottom(), 77);
}

TEST_F(Graphics_Test, Label_Sizes_Itself_And_Stays_Transparent) {
  QWidget parent;
  parent.resize(400, 100);
  auto* label = new O_Label(&parent);
  label->SetFont(Pixel_Font(13));
  label->Caption().Assign("Short", "A much longer caption");
  label->SetLanguage(ARABIC);
  label->SetIsAutoWidth(true);
  const int bare = label->width();
  EXPECT_GE(bare, QFontMetrics(label->Font(), label).horizontalAdvance("Short") - 1);
  label->SetLeft_Margin(4);
  label->SetRight_Margin(4);
  label->SetBounds(label->x(), label->y(), 10, label->height());
  EXPECT_EQ(label->width(), bare + 8);
  // A language with a longer caption widens it at once.
  label->SetLanguage(LATIN);
  EXPECT_GT(label->width(), bare + 8 + 40);
  label->SetTransparent(false);
  EXPECT_TRUE(label->GetTransparent());
  // A label without a caption shows its name.
  O_Label named;
  named.SetName("LBL_CODE");
  EXPECT_EQ(named.Caption().AText(), "LBL_CODE");
  EXPECT_EQ(named.Caption().LText(), "LBL_CODE");
}

TEST_F(Graphics_Test, Graphic_Label_Shadow_Falls_Beside_The_Letters) {
  QWidget parent;
  parent.resize(300, 100);
  auto* label = new O_GraphicLabel(&parent);
  label->setGeometry(0, 0, 160, 30);
  label->SetFont(Pixel_Font(18));
  label->SetColor(0xFFFFFF);
  label->SetShadowColor(0x0000FF);  // red
  label->Caption().Assign("Hello", "Hello");
  struct Case {
    const char* name;
    T_Language language;
    int dx;  // where a shadow pixel sits against its letter pixel
  };
  const Case cases[] = {{"right to left: down and left", ARABIC, -2}, {"left to right: down and right", LATIN, 2}};
  const QRgb black = qRgb(0, 0, 0);
  const QRgb red = qRgb(255, 0, 0);
  for (const Case& c : cases) {
    label->SetLanguage(c.language);
    label->SetShadow(false);
    const QImage plain = label->Render();
    label->SetShadow(true);
    const QImage shadowed = label->Render();
    int shadows = 0;
    for (int y = 0; y < shadowed.height(); ++y) {
      for (int x = 0; x < shadowed.width(); ++x) {
        const QRgb p = shadowed.pixel(x, y) | 0xFF000000u;
        // The letters are where they were; a shadow never covers one.
        EXPECT_EQ((plain.pixel(x, y) | 0xFF000000u) == black, p == black) << c.name << " " << x << "," << y;
        if (p != red) continue;
        ++shadows;
        ASSERT_TRUE(x - c.dx >= 0 && y - 2 >= 0) << c.name;
        EXPECT_EQ(plain.pixel(x - c.dx, y - 2) | 0xFF000000u, black) << c.name << " " << x << "," << y;
      }
    }
    EXPECT_GT(shadows, 20) << c.name;
  }
}

TEST_F(Graphics_Test, Grad_Label_Equal_Colours_Give_Uniform_Letters) {
  O_GradLabel label;
  label.resize(200, 40);
  label.SetCaption("Orvane");
  label.SetBeginColor(0x00FF00);
  label.SetEndColor(0x00FF00);
  const QImage image = label.Render();
  std::set<QRgb> colors;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) colors.insert(image.pixel(x, y));
  EXPECT_EQ(colors, std::set<QRgb>{qRgb(0, 255, 0)});
}

TEST_F(Graphics_Test, Pictures_In_Both_Languages) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  for (const T_Language language : {LATIN, ARABIC}) {
    const std::string suffix = language == ARABIC ? "_ar" : "_en";
    QWidget host;
    host.resize(420, 200);
    host.setAutoFillBackground(true);
    auto* frame = new O_Lable_Frame(&host);
    frame->setGeometry(10, 10, 200, 90);
    frame->SetUseDefaults(false);
    frame->SetFont(Pixel_Font(13));
    frame->SetAlign_Text(flOnline);
    frame->Caption().Assign(Utf8_To_Cp1256("بيانات الموزع"), "Distributor data");
    auto* label = new O_Label(&host);
    label->setGeometry(20, 40, 170, 20);
    label->SetFont(Pixel_Font(13));
    label->Caption().Assign(Utf8_To_Cp1256("الرمز:"), "Code:");
    auto* graphic = new O_GraphicLabel(&host);
    graphic->setGeometry(230, 10, 180, 30);
    graphic->SetFont(Pixel_Font(20));
    graphic->SetShadow(true);
    graphic->SetGradation(true);
    graphic->Caption().Assign(Utf8_To_Cp1256("مرحبا"), "Welcome");
    auto* grad = new O_GradLabel(&host);
    grad->setGeometry(10, 130, 200, 40);
    grad->SetGradientStyle(gsHorz);
    grad->SetCaption("Vodedi Dizar");
    auto* separator = new O_Separator(&host);
    separator->setGeometry(215, 10, 4, 90);
    for (O_Graphics* g : std::initializer_list<O_Graphics*>{frame, label, graphic, separator})
      g->SetLanguage(language);
    EXPECT_TRUE(host.grab().save(QString::fromStdString(std::string(VDO_CONTROLS_GRAB_DIR "/graphics") + suffix + ".png")));
  }
}

}  // namespace
}  // namespace vdo
