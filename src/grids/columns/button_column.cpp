// The button column (see button_column.h).
#include "grids/columns/button_column.h"

#include <QKeyEvent>

#include "controls/base/published.h"
#include "controls/base/qt_text.h"
#include "controls/paint/colors.h"
#include "core/text.h"
#include "grids/grid/custom_grid.h"
#include "session/defaults.h"

namespace vdo {

namespace {
const char* const kNo_Caption = "...";
}

O_CustomButton::O_CustomButton(QWidget* parent) : QPushButton(QString::fromLatin1(kNo_Caption), parent) {
  setFlat(true);
  // In a Qt dialog an auto-default button is pressed by Enter while it has the focus; switched
  // off, Enter is not taken for a click.
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] {
    // The parent is looked up at each click, so a button placed on anything other than an
    // `O_Grid_Btn` does nothing here.
    if (auto* owner = dynamic_cast<O_Grid_Btn*>(parentWidget())) owner->Click();
  });
}

void O_CustomButton::keyPressEvent(QKeyEvent* event) {
  // Space presses the button; every other key is the grid's.
  if (event->key() == Qt::Key_Space) {
    QPushButton::keyPressEvent(event);
    return;
  }
  // An ignored key event is passed by Qt to the parent widget, which is how keys travel on towards
  // the grid. The base handler would use some of them itself.
  event->ignore();
}

O_Grid_Btn::O_Grid_Btn(QWidget* parent, O_Btn_Column* owner)
    : O_Basic_Control(parent), FBtn(new O_CustomButton(this)), f_owner(owner) {
  // Called in this constructor's body because a virtual call made while the base is being
  // constructed does not reach this class's override.
  Init_Ctrl_Type();
  FBtn->setGeometry(rect());
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);
  QPalette palette = this->palette();
  palette.setColor(QPalette::ButtonText, To_QColor(kClGreen));
  palette.setColor(QPalette::WindowText, To_QColor(kClGreen));
  setPalette(palette);
  // Focus given to the holder lands on the push button, so that Space reaches its key handler.
  setFocusProxy(FBtn);
}

O_Grid_Btn::~O_Grid_Btn() = default;

void O_Grid_Btn::SetFocus() {
  setFocus();
  FBtn->setFocus();
}

void O_Grid_Btn::Click() {
  if (f_owner == nullptr) {
    O_Basic_Control::Click();
    return;
  }
  // A column that is not editable or has no handler swallows the click; the control's own click
  // runs only without an owner column.
  if (f_owner->Is_Editable() != kLogicTrue || !f_owner->OnClick()) return;
  // Without a grid the row passed is 1, the same fallback as the column's `Current_Cell`.
  const int row = f_owner->Parent_Grid() != nullptr ? f_owner->Parent_Grid()->Current_Row() : 1;
  f_owner->OnClick()(f_owner, row);
}

void O_Grid_Btn::resizeEvent(QResizeEvent* event) {
  O_Basic_Control::resizeEvent(event);
  FBtn->setGeometry(rect());
}

O_Btn_Column::O_Btn_Column(QWidget* parent) : O_Column(parent) { Init_Ctrl_Type(); }

O_Btn_Column::~O_Btn_Column() = default;

const O_Published& O_Btn_Column::Class_Published() {
  // Built once on first use and chained to the base column's table, so inherited properties are
  // found as well.
  static const O_Published table = [] {
    O_Published t(&O_Column::Class_Published());
    t.Event("OnClick", &O_Btn_Column::SetOnClick);
    return t;
  }();
  return table;
}

void O_Btn_Column::Create_Edit_Control() {
  if (Edit_Control() != nullptr) return;
  QWidget* grid = Parent_Grid() != nullptr ? static_cast<QWidget*>(Parent_Grid()) : parentWidget();
  auto* btn = new O_Grid_Btn(grid, this);
  // The setup calls below take no argument, so the button is made the column's edit control before
  // they run.
  Set_Edit_Control(btn);
  btn->SetID(ID());
  btn->SetCtrl_Mode(CONTROL_IS_HIDDEN);
  Setup_Edit_Control();
  Adjust_Edit_Control();
}

void O_Btn_Column::Show_Edit_Control() {
  O_Column::Show_Edit_Control();
  refresh_button_caption(Current_Cell());
}

void O_Btn_Column::refresh_button_caption(int row) {
  O_Grid_Btn* btn = Grid_Btn();
  // One button serves all rows, so a caption for another row would show the wrong cell's text.
  if (btn == nullptr || row != Current_Cell()) return;
  const std::string text = Get_AsText(row);
  // Trimming only decides whether the cell is blank; a caption that is shown keeps its outer
  // blanks.
  btn->Btn()->setText(Trim_Text(text).empty() ? QString::fromLatin1(kNo_Caption) : To_QString(text));
}

}  // namespace vdo
