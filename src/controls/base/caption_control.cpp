// The basic control and the caption control: published properties, the
// caption label, its text and its layout.
#include "controls/base/caption_control.h"

#include <QLabel>
#include <algorithm>
#include <cmath>

#include "controls/base/published.h"
#include "controls/base/qt_text.h"
#include "controls/paint/colors.h"
#include "controls/paint/fonts.h"
#include "controls/paint/screen_metrics.h"
#include "controls/services/screen.h"
#include "session/defaults.h"

namespace vdo {

namespace {

constexpr int kLabel_Height = 17;
// The room between a side caption and its box, on the box's side in
// either reading direction.
constexpr int kCaption_Gap = 6;
constexpr int kLow_Top_Control = 30;
constexpr int kTop_Caption_Height = 40;

// Packs the colour with red in the lowest byte, then green, then blue, and drops alpha. Red 255,
// green 128, blue 0 gives 255 + 128 * 256 = 33023.
T_Color color_of(const QColor& color) {
  return static_cast<T_Color>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

}  // namespace

// ---- O_Basic_Control

O_Basic_Control::O_Basic_Control(QWidget* parent) : O_Control(parent) {}

O_Basic_Control::~O_Basic_Control() = default;

// The table is a function-local static, built on the first call. Building it calls the base's
// Class_Published(), so the base table exists first.
const O_Published& O_Basic_Control::Class_Published() {
  static const O_Published table = [] {
    using C = O_Basic_Control;
    O_Published t(&O_Control::Class_Published());
    t.Logic("load_flds", &C::Setload_flds);
    t.Event("Table_Saved_Value_Event", &C::SetTable_Saved_Value_Event);
    return t;
  }();
  return table;
}

// ---- O_Basic_caption_Control

O_Basic_caption_Control::O_Basic_caption_Control(QWidget* parent)
    : O_Basic_Control(parent), f_label(new QLabel(this)) {
  f_label->setAttribute(Qt::WA_TranslucentBackground);
  f_label->setAutoFillBackground(false);
  f_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The label gets what the edit and name widths leave over. The floor of 0 matters in a narrow
  // control: width 100 with edit 80 and name 30 would give -10.
  f_label->setGeometry(0, 0, std::max(0, width() - GetEdit_Width() - Name_Width()), height());
}

O_Basic_caption_Control::~O_Basic_caption_Control() = default;

const O_Published& O_Basic_caption_Control::Class_Published() {
  static const O_Published table = [] {
    using C = O_Basic_caption_Control;
    O_Published t(&O_Basic_Control::Class_Published());
    t.Enumeration("caption_align", &C::Setcaption_align);
    return t;
  }();
  return table;
}

// Reads the control's colour and not the label's palette; SetLabel_Color writes both.
T_Color O_Basic_caption_Control::GetLabel_Color() { return GetColor(); }

void O_Basic_caption_Control::SetLabel_Color(T_Color color) {
  SetColor(color);
  QPalette palette = f_label->palette();
  palette.setColor(QPalette::Window, To_QColor(color));
  f_label->setPalette(palette);
}

// A QFont carries no colour, so the label keeps it as the palette's WindowText. This joins the two
// again, and Setlabel_font splits them the same way.
t_font O_Basic_caption_Control::label_font() const {
  t_font font;
  static_cast<QFont&>(font) = f_label->font();
  font.Setcolor(color_of(f_label->palette().color(QPalette::WindowText)));
  return font;
}

void O_Basic_caption_Control::Setlabel_font(const t_font& font) {
  f_label->setFont(font);
  QPalette palette = f_label->palette();
  palette.setColor(QPalette::WindowText, To_QColor(font.Getcolor()));
  f_label->setPalette(palette);
}

void O_Basic_caption_Control::Setcaption_align(t_caption_align align) {
  if (align == f_caption_align || Edit_Ctrl() == nullptr) return;
  f_caption_align = align;
  // The label takes 17 pixels, so a control 24 high would leave its edit only 7; at 40 the edit
  // gets 23. The height is set before Arrange(), which measures the control.
  if (align == caTop && height() < kLow_Top_Control) SetHeight(kTop_Caption_Height);
  Arrange();
}

// ---- Caption

void O_Basic_caption_Control::Show_Caption(const std::string& text) {
  const QString shown = To_QString(text);
  if (f_label->text() == shown) return;
  f_label->setText(shown);
  f_label->update();
}

// The text is built afresh from Ctrl_Caption() each time and not from the label, so repeated calls
// cannot pile up asterisks.
void O_Basic_caption_Control::Set_Ctrl_Caption() {
  std::string text = Ctrl_Caption(GetLanguage());
  if (!GetSave_Empty() && Get_Parent_preForm(this) != nullptr) text += " *";
  Show_Caption(text);
}

// ---- Layout

void O_Basic_caption_Control::Calc_Edit_Width() {
  // A caption above or below takes no width from the edit, so the base's calculation is skipped
  // for those alignments.
  if (f_caption_align == caside) O_Basic_Control::Calc_Edit_Width();
}

void O_Basic_caption_Control::Arrange() {
  QWidget* edit = Edit_Ctrl();
  if (parentWidget() == nullptr || edit == nullptr || edit->parentWidget() == nullptr) return;
  const QRect client = contentsRect();
  const int client_width = client.width();
  const int client_height = client.height();
  const bool left_to_right = F_Direction != 0;
  // This only widens the edit, and the new width stays in F_Edit_Width. With client 400, caption
  // 100, name 60 and edit 150, the sum 310 is below 400 and the edit becomes 240. When the sum
  // reaches the client width, the stored width is kept.
  if (f_caption_align == caside && GetEdit_Width() + Caption_Width() + Name_Width() < client_width)
    F_Edit_Width = client_width - Caption_Width() - Name_Width();
  // Read after the growth above, or the edit would be placed with its old width. The call is
  // virtual, so a derived control can answer with another width.
  const int edit_width = Edit_Ctrl_Width();
  switch (f_caption_align) {
    case caside:
      // The caption ends towards its box (Qt mirrors the alignment in a
      // right-to-left control), a gap away from it.
      f_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The gap comes out of the label's own width, so the positions below need no allowance for
      // it.
      f_label->setContentsMargins(left_to_right ? 0 : kCaption_Gap, 0, left_to_right ? kCaption_Gap : 0, 0);
      if (left_to_right) {
        f_label->setGeometry(0, 0, Caption_Width(), client_height);
        // In the example above the edit starts at 400 - 240 = 160 and the label ends at 100, which
        // leaves the 60 pixels of the name width free between them.
        edit->setGeometry(client_width - edit_width, 0, edit_width, client_height);
      } else {
        // The mirror image: the label starts at 240 + 60 = 300 and ends at 400, with the name
        // width again between the two.
        f_label->setGeometry(edit_width + Name_Width(), 0, Caption_Width(), client_height);
        edit->setGeometry(0, 0, edit_width, client_height);
      }
      break;
    case caTop:
      f_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      f_label->setContentsMargins(0, 0, 0, 0);
      f_label->setGeometry(0, 0, client_width, kLabel_Height);
      // The floor of 0 keeps the start of an edit wider than the client in view in a right-to-left
      // control.
      edit->setGeometry(left_to_right ? 0 : std::max(0, client_width - edit_width), kLabel_Height, edit_width,
                        client_height - kLabel_Height);
      break;
    case cabottom:
      f_label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
      f_label->setContentsMargins(0, 0, 0, 0);
      edit->setGeometry(0, 0, edit_width, client_height - kLabel_Height);
      f_label->setGeometry(0, client_height - kLabel_Height, width(), kLabel_Height);
      break;
  }
}

// ---- Defaults, language, modes

void O_Basic_caption_Control::Apply_Defaults() {
  O_Basic_Control::Apply_Defaults();
  if (UseDefaults()) {
    t_font font = label_font();
    Text_To_Font(font, Get_Global_Defaults().Caption_Font_astext());
    const double ratio = Screen_Scale_Ratio();
    // pointSize() is -1 for a font sized in pixels, and such a font is left unscaled. Otherwise
    // the size is rounded to whole points, halves away from zero: 10 at ratio 1.25 is 12.5 and
    // becomes 13.
    if (ratio != 1.0 && font.pointSize() > 0)
      font.setPointSize(static_cast<int>(std::lround(font.pointSize() * ratio)));
    Setlabel_font(font);
  }
  Set_Ctrl_Caption();
}

void O_Basic_caption_Control::SetLanguage(T_Language language) {
  O_Basic_Control::SetLanguage(language);
  // Apply_Defaults() ends with Set_Ctrl_Caption(), so the caption is read again for the new
  // language. The base call has to come first for that.
  Apply_Defaults();
}

void O_Basic_caption_Control::SetCtrl_Mode(T_Control_Mode mode) {
  O_Basic_Control::SetCtrl_Mode(mode);
  // Runs even when O_Control::SetCtrl_Mode returns early for an unchanged mode.
  Set_Ctrl_Caption();
}

void O_Basic_caption_Control::SetSave_Empty(bool save_empty) {
  if (save_empty == GetSave_Empty()) return;
  O_Basic_Control::SetSave_Empty(save_empty);
  Set_Ctrl_Caption();
  update();
}

void O_Basic_caption_Control::ChangeScale(int m, int d) {
  O_Basic_Control::ChangeScale(m, d);
  // The base has had its call by now; this guard stops a needless font change and a division by
  // zero. Below, the cast to double keeps the fraction until rounding: 9 points at 3/2 is 13.5 and
  // becomes 14.
  if (m == d || d == 0) return;
  QFont font = f_label->font();
  if (font.pointSize() > 0) {
    font.setPointSize(static_cast<int>(std::lround(static_cast<double>(font.pointSize()) * m / d)));
    f_label->setFont(font);
  }
}

void O_Basic_caption_Control::Loaded() {
  O_Basic_Control::Loaded();
  Set_Ctrl_Caption();
}

}  // namespace vdo
