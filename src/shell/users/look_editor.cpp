// The look editor of the configuration screens; see look_editor.h.
#include "shell/users/look_editor.h"

#include <QMouseEvent>

#include "controls/base/control.h"
#include "controls/paint/fonts.h"
#include "controls/panels/buttons.h"
#include "controls/panels/labels.h"
#include "controls/services/font_color_dialogs.h"
#include "core/codec.h"
#include "core/number.h"
#include "core/text.h"
#include "session/defaults.h"
#include "shell/security/security_form.h"

namespace vdo {

namespace {

// Mixes Latin and Arabic letters so one sample shows how a font draws both scripts. The literal is
// UTF-8 and must go through Utf8_To_Cp1256 before it becomes a caption, as Make does.
constexpr const char* kSample_Text = "AaBbYyZz  أبجد هوز";

// A colour frame: its colour fills it, its caption stands on it, a double
// click asks for another colour.
class Color_Frame : public O_GraphicLabel {
 public:
  // The callback is taken by value and moved in, so the frame owns it together with whatever it
  // captured.
  explicit Color_Frame(QWidget* parent, std::function<void()> on_double_click)
      : O_GraphicLabel(parent), f_on_double_click(std::move(on_double_click)) {}

 protected:
  // Accepting the event keeps Qt from passing the double click on to the parent page. The test is
  // needed because calling an empty std::function throws.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    event->accept();
    if (f_on_double_click) f_on_double_click();
  }

 private:
  std::function<void()> f_on_double_click;
};

// Decides how Make builds an item: true gives a button and a sample label, false a colour frame.
// Look_Field::none falls to false and so is a colour. A new font field has to be listed here, or
// it would get a frame and its font text would never be shown.
bool Is_Font(Look_Field field) {
  switch (field) {
    case Look_Field::edit_font:
    case Look_Field::caption_font:
    case Look_Field::title_font:
    case Look_Field::report_caption_font:
    case Look_Field::report_table_header_font:
    case Look_Field::report_group_header_font:
    case Look_Field::report_column_font:
    case Look_Field::report_footer_font:
    case Look_Field::grid_header_font:
    case Look_Field::grid_footer_font:
      return true;
    default:
      return false;
  }
}

// Relies on the order of Look_Field: the report fields must stay together, from
// report_caption_font to report_footer_font. A field declared between them counts as a report item
// and follows the report box.
bool Is_Report(Look_Field field) {
  return field >= Look_Field::report_caption_font && field <= Look_Field::report_footer_font;
}

// Also a range over the declaration order, but a mixed one: the two grid fonts and the six grid
// colours all follow the grid box.
bool Is_Grid(Look_Field field) { return field >= Look_Field::grid_header_font && field <= Look_Field::grid_mark_color; }

// Only "1", with blanks around it allowed, counts as ticked; an empty text or any other value is
// off.
bool Checked(O_Security_PForm& form, const char* name) { return Trim_Text(form.Text(name)) == "1"; }

}  // namespace

// Has to run before the other methods are of use: it remembers the form whose check boxes they
// read and fills f_values, the list they all work on. Values start empty or kNoColor until
// From_Defaults or a setter fills them.
void O_Look_Editor::Make(O_Security_PForm& form, const Look_Item* items, std::size_t count,
                         const Button_Maker& make_button) {
  f_form = &form;
  f_values.clear();
  f_values.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    const Look_Item& item = items[k];
    // An item left out here has no entry in f_values, so the getters answer as for an unknown name
    // and the setters ignore it.
    QWidget* page = form.Component(item.page);
    if (page == nullptr) continue;
    Value value;
    value.name = item.name;
    value.field = item.field;
    const std::string name = item.name;
    if (Is_Font(item.field)) {
      // The button takes the item's name plus "_BTN", while the sample below takes the bare name.
      // The button is 150 wide and the sample starts 160 from the same left edge, which leaves a
      // gap of 10.
      value.button = make_button(page, name + "_BTN", item.atext, item.ltext, item.left, item.top, 150);
      // The click captures the name, not the Value, because the Value is moved into the vector
      // afterwards; Click looks it up again. It also captures this editor, which must therefore
      // stay at its address while the widgets can be clicked.
      value.button->SetOnClick([this, name](QObject*) { Click(name); });
      auto* sample = new O_Label(page);
      sample->setObjectName(QString::fromStdString(name));
      sample->SetUseDefaults(false);
      sample->Caption().Assign(Utf8_To_Cp1256(kSample_Text), Utf8_To_Cp1256(kSample_Text));
      sample->SetAlign_Virtical(vaCenter);
      // The sample is 36 high and starts 4 above the button's top: for an item at top 100 it
      // covers 96 to 132.
      sample->setGeometry(item.left + 160, item.top - 4, item.width > 0 ? item.width : 460, 36);
      sample->SetLanguage(form.GetLanguage());
      value.widget = sample;
    } else {
      auto* frame = new Color_Frame(page, [this, name] { Click(name); });
      frame->setObjectName(QString::fromStdString(name));
      frame->SetUseDefaults(false);
      // Only the first caption is converted from UTF-8; ltext goes in as it stands, so it should
      // keep to ASCII, which is the same in both encodings.
      frame->Caption().Assign(Utf8_To_Cp1256(item.atext), item.ltext);
      frame->SetAlign_Virtical(vaCenter);
      frame->SetLeft_Margin(6);
      frame->SetRight_Margin(6);
      frame->setGeometry(item.left, item.top, item.width > 0 ? item.width : 300, 30);
      frame->SetLanguage(form.GetLanguage());
      value.widget = frame;
    }
    f_values.push_back(std::move(value));
  }
}

// A linear search in which the first of two equal names wins. The pointer is good only until Make
// rebuilds f_values.
O_Look_Editor::Value* O_Look_Editor::Find(const std::string& item) {
  for (Value& value : f_values)
    if (value.name == item) return &value;
  return nullptr;
}

const O_Look_Editor::Value* O_Look_Editor::Find(const std::string& item) const {
  for (const Value& value : f_values)
    if (value.name == item) return &value;
  return nullptr;
}

O_Look_Editor::Value* O_Look_Editor::Find(Look_Field field) {
  for (Value& value : f_values)
    if (value.field == field) return &value;
  return nullptr;
}

const O_Look_Editor::Value* O_Look_Editor::Find(Look_Field field) const {
  for (const Value& value : f_values)
    if (value.field == field) return &value;
  return nullptr;
}

std::string O_Look_Editor::Font(const std::string& item) const {
  const Value* value = Find(item);
  return value != nullptr ? value->font : std::string();
}

T_Color O_Look_Editor::Color(const std::string& item) const {
  const Value* value = Find(item);
  return value != nullptr ? value->color : kNoColor;
}

QWidget* O_Look_Editor::Widget(const std::string& item) const {
  const Value* value = Find(item);
  return value != nullptr ? value->widget : nullptr;
}

// Brings the widget in line with the stored value. A non-null button marks a font item, and both
// casts depend on Make setting the button only together with an O_Label.
void O_Look_Editor::Show(Value& value) {
  if (value.widget == nullptr) return;
  if (value.button != nullptr) {
    t_font font;
    // The parsed font serves the sample only; value.font stays the text that To_Defaults writes
    // back.
    Text_To_Font(font, value.font);
    static_cast<O_Label*>(value.widget)->SetFont(font);
  } else {
    static_cast<O_GraphicLabel*>(value.widget)->SetColor(value.color);
  }
  value.widget->update();
}

// Changes the editor's value and its sample only; the defaults get it when To_Defaults runs. An
// unknown name is ignored.
void O_Look_Editor::Set_Font(const std::string& item, const std::string& font) {
  if (Value* value = Find(item)) {
    value->font = font;
    Show(*value);
  }
}

void O_Look_Editor::Set_Color(const std::string& item, T_Color color) {
  if (Value* value = Find(item)) {
    value->color = color;
    Show(*value);
  }
}

// Reached from a font's button, a frame's double click or a direct call, so it tests the widget's
// enabled state itself. In Qt that state is also false while a parent is disabled.
void O_Look_Editor::Click(const std::string& item) {
  Value* value = Find(item);
  if (value == nullptr || value->widget == nullptr || !value->widget->isEnabled()) return;
  const T_Language language = f_form != nullptr ? f_form->GetLanguage() : LATIN;
  if (value->button != nullptr) {
    // The dialog works on a copy, so a cancelled choice leaves the stored value and the sample as
    // they were.
    std::string font = value->font;
    if (Font_Color_Dialogs().Choose_Font(f_form, language, font)) Set_Font(item, font);
  } else {
    T_Color color = value->color;
    if (Font_Color_Dialogs().Choose_Color(f_form, language, color)) Set_Color(item, color);
  }
}

void O_Look_Editor::From_Defaults(const O_Defaults& d) {
  for (Value& value : f_values) {
    switch (value.field) {
      // Inside the switch, continue moves on to the next item, skipping Show: this colour keeps
      // the value given through Set_Color.
      case Look_Field::none: continue;
      case Look_Field::edit_font: value.font = d.Edit_Font_astext(); break;
      case Look_Field::edit_color: value.color = d.Edit_Color(); break;
      case Look_Field::disabled_color: value.color = d.Disable_Edit_Color(); break;
      case Look_Field::caption_font: value.font = d.Caption_Attributes().Font_astext; break;
      case Look_Field::title_font: value.font = d.Title_Attributes().Font_astext; break;
      case Look_Field::report_caption_font: value.font = d.Report_Caption_Item_Font_astext(); break;
      case Look_Field::report_table_header_font: value.font = d.Report_Table_Header_Font_astext(); break;
      case Look_Field::report_group_header_font: value.font = d.Report_Group_Header_Font_astext(); break;
      case Look_Field::report_column_font: value.font = d.Report_Column_Data_Font_astext(); break;
      case Look_Field::report_footer_font: value.font = d.Report_Footer_Item_Font_astext(); break;
      case Look_Field::grid_header_font: value.font = d.Grid_Header_Font_astext(); break;
      case Look_Field::grid_footer_font: value.font = d.Grid_Footer_Font_astext(); break;
      case Look_Field::grid_cell_color: value.color = d.Grid_Cell_Color(); break;
      case Look_Field::grid_second_color: value.color = d.Grid_Second_Color(); break;
      case Look_Field::grid_inactive_color: value.color = d.Grid_Inactive_Color(); break;
      case Look_Field::grid_hilight_color: value.color = d.Grid_Hilight_Color(); break;
      case Look_Field::grid_mark_hilight_color: value.color = d.Grid_Mark_Hilight_Color(); break;
      case Look_Field::grid_mark_color: value.color = d.Grid_Mark_Color(); break;
    }
    Show(value);
  }
  if (f_form == nullptr) return;
  f_form->Put("EDIT_CTRL_3D", Logic2Text(d.Edit_Ctrl3D()));
  f_form->Put("EDIT_CTRL_SHADED", Logic2Text(d.Edit_Ctrl_Shaded()));
  // Any direction other than edNone ticks the box; which direction it was is not kept.
  f_form->Put("CAPTION_SHADOW_EXIST", d.Caption_Attributes().ShadowDirection != edNone ? "1" : "0");
  f_form->Put("TITLE_SHADOW_EXIST", d.Title_Attributes().ShadowDirection != edNone ? "1" : "0");
  f_form->Put("REP_USER_DEFINED_CHECK", Logic2Text(d.Report_Fonts_User_Defined()));
  f_form->Put("GRID_USER_DEFINED_CHECK", Logic2Text(d.Grid_User_Defined()));
  // Both calls read the check boxes back from the form, so they must come after the Put calls
  // above. If the defaults hold both 3-D and shaded on, the shaded box just set to "1" goes back
  // to "0" here.
  Apply_3D_Switch();
  Apply_User_Defined_Switches();
}

// Without a form it returns at once and leaves the defaults untouched, since the switches could
// not be read.
void O_Look_Editor::To_Defaults(O_Defaults& d) const {
  if (f_form == nullptr) return;
  const bool report = Checked(*f_form, "REP_USER_DEFINED_CHECK");
  const bool grid = Checked(*f_form, "GRID_USER_DEFINED_CHECK");
  for (const Value& value : f_values) {
    // A skipped item leaves the target's own value in place. With the grid box off, for example, a
    // grid_cell_color item is passed over while an edit_color item is still written.
    if ((Is_Report(value.field) && !report) || (Is_Grid(value.field) && !grid)) continue;
    switch (value.field) {
      case Look_Field::none: break;
      case Look_Field::edit_font: d.SetEdit_Font_astext(value.font); break;
      case Look_Field::edit_color: d.SetEdit_Color(value.color); break;
      case Look_Field::disabled_color: d.SetDisable_Edit_Color(value.color); break;
      case Look_Field::caption_font: d.Caption_Attributes().Font_astext = value.font; break;
      case Look_Field::title_font: d.Title_Attributes().Font_astext = value.font; break;
      case Look_Field::report_caption_font: d.SetReport_Caption_Item_Font_astext(value.font); break;
      case Look_Field::report_table_header_font: d.SetReport_Table_Header_Font_astext(value.font); break;
      case Look_Field::report_group_header_font: d.SetReport_Group_Header_Font_astext(value.font); break;
      case Look_Field::report_column_font: d.SetReport_Column_Data_Font_astext(value.font); break;
      case Look_Field::report_footer_font: d.SetReport_Footer_Item_Font_astext(value.font); break;
      case Look_Field::grid_header_font: d.SetGrid_Header_Font_astext(value.font); break;
      case Look_Field::grid_footer_font: d.SetGrid_Footer_Font_astext(value.font); break;
      case Look_Field::grid_cell_color: d.SetGrid_Cell_Color(value.color); break;
      case Look_Field::grid_second_color: d.SetGrid_Second_Color(value.color); break;
      case Look_Field::grid_inactive_color: d.SetGrid_Inactive_Color(value.color); break;
      case Look_Field::grid_hilight_color: d.SetGrid_Hilight_Color(value.color); break;
      case Look_Field::grid_mark_hilight_color: d.SetGrid_Mark_Hilight_Color(value.color); break;
      case Look_Field::grid_mark_color: d.SetGrid_Mark_Color(value.color); break;
    }
  }
  // The 3-D switch first: while it is on the shaded flag stores "0".
  d.SetEdit_Ctrl3D(Checked(*f_form, "EDIT_CTRL_3D") ? kLogicTrue : kLogicFalse);
  d.SetEdit_Ctrl_Shaded(Checked(*f_form, "EDIT_CTRL_SHADED") ? kLogicTrue : kLogicFalse);
  // The box knows only on and off, so a ticked shadow is always written as edDownRight, whatever
  // direction was loaded.
  d.Caption_Attributes().ShadowDirection = Checked(*f_form, "CAPTION_SHADOW_EXIST") ? edDownRight : edNone;
  d.Caption_Attributes().ShadowStyle = eoNormal;
  d.Title_Attributes().ShadowDirection = Checked(*f_form, "TITLE_SHADOW_EXIST") ? edDownRight : edNone;
  d.Title_Attributes().ShadowStyle = eoNormal;
  // Both flags are written even when off, so a target that had one set loses the flag but keeps
  // its earlier fonts and colours.
  d.SetReport_Fonts_User_Defined(report ? kLogicTrue : kLogicFalse);
  d.SetGrid_User_Defined(grid ? kLogicTrue : kLogicFalse);
  // Set on a screen: a set that the copies take over.
  d.Setis_loaded(kLogicTrue);
}

void O_Look_Editor::Apply_3D_Switch() {
  if (f_form == nullptr) return;
  const bool three_d = Checked(*f_form, "EDIT_CTRL_3D");
  // Shaded edits go with flat ones only.
  if (three_d) f_form->Put("EDIT_CTRL_SHADED", "0");
  O_Control* shaded = f_form->Ctrl("EDIT_CTRL_SHADED");
  // Setting a mode on a box that is always hidden would replace that mode, so it is left alone.
  if (shaded == nullptr || shaded->GetCtrl_Mode() == CONTROL_IS_ALWAYS_HIDDEN) return;
  // Unticking 3-D makes the shaded box editable again but does not bring back an earlier tick; it
  // stays "0".
  shaded->SetCtrl_Mode(three_d ? CONTROL_IS_DISPLAYED : CONTROL_IS_EDITED);
}

void O_Look_Editor::Apply_User_Defined_Switches() {
  if (f_form == nullptr) return;
  const bool report = Checked(*f_form, "REP_USER_DEFINED_CHECK");
  const bool grid = Checked(*f_form, "GRID_USER_DEFINED_CHECK");
  for (Value& value : f_values) {
    // Edit, caption, title and none items follow no box, so their enabled state is not touched.
    // Past this line an item that is not a report one must be a grid one.
    if (!Is_Report(value.field) && !Is_Grid(value.field)) continue;
    const bool on = Is_Report(value.field) ? report : grid;
    // The button and the widget are switched together because Click tests the widget. The values
    // stay stored while disabled, so ticking the box again offers the same fonts and colours.
    if (value.button != nullptr) value.button->SetEnabled(on);
    if (value.widget != nullptr) value.widget->setEnabled(on);
  }
}

}  // namespace vdo
