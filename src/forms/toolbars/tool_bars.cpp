// The tool bars: the row, the buttons by id and the bar classes.
#include "forms/toolbars/tool_bars.h"

#include <QChildEvent>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegion>
#include <algorithm>

#include "controls/edits/code_edit.h"
#include "controls/edits/image.h"
#include "controls/paint/colors.h"
#include "controls/paint/image_convert.h"
#include "controls/paint/pictures.h"
#include "controls/services/styles.h"
#include "core/codec.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/stream.h"
#include "data/sys_table_utils.h"
#include "forms/base/abs_form.h"
#include "forms/base/report_services.h"
#include "session/basic_session.h"
#include "session/captions.h"
#include "session/companies.h"
#include "session/message_boxes.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// A data-entry engine screen (the data-entry and process bases and those
// below them): the owner of the clear, delete and print actions.
bool is_engine_form(QWidget* form) {
  // A null form or a widget that is not an `o_Abs_form` answers false, so callers may pass
  // `FParentForm` unchecked.
  auto* screen = dynamic_cast<o_Abs_form*>(form);
  if (screen == nullptr) return false;
  // Only the four types named here are ruled out. A form type added to the enumeration later
  // counts as an engine screen until it is listed with them.
  switch (screen->GetForm_Type()) {
    case ftAbs_Form:
    case ftPre_Form:
    case ftMain_form:
    case ftpassword_form: return false;
    default: return true;
  }
}

// Keeps the low 13 bits of the key and sets one flag per held modifier. `HotKey` compares the
// result for equality, so the modifiers must match exactly: Ctrl+Shift+P does not fire a button
// set to Ctrl+P.
TShortCut short_cut_of(int key, T_Shift_State shift) {
  TShortCut wanted = key & 0x1FFF;
  if (shift & kShiftShift) wanted |= kShortCut_Shift;
  if (shift & kShiftCtrl) wanted |= kShortCut_Ctrl;
  if (shift & kShiftAlt) wanted |= kShortCut_Alt;
  return wanted;
}

}  // namespace

// ---------------------------------------------------------------------------
// O_Custom_Bar

O_Custom_Bar::O_Custom_Bar(QWidget* parent) : O_Custom_Panel(parent) {
  SetBevelInner(bvRaised);
  SetBevelOuter(bvLowered);
  SetBorderEdge(true);
  resize(width(), 32);
  Compute_Style_Color();
}

// The colour is cached in `f_style_color`, which painting reads, so it has to be computed again
// after a style change; `SetLanguage` does that too. Without an active style, or with a style that
// has no panel colour, the palette's button colour is used.
void O_Custom_Bar::Compute_Style_Color() {
  f_style_color = Style_Is_Active() && Style_Panel_Color() != kNoColor ? To_QColor(Style_Panel_Color())
                                                                      : palette().color(QPalette::Button);
}

// Keeps `f_components` in step with the Qt children. `setParent` on a control delivers the added
// event at once, so the control is at the end of the row when that call returns. A new child goes
// only into `f_components`; `F_Ctrls_List` gets it at the next `refresh_ctrls_list`.
void O_Custom_Bar::childEvent(QChildEvent* event) {
  O_Custom_Panel::childEvent(event);
  QObject* child = event->child();
  if (event->added()) {
    // Children that are not widgets stay out of the row, and a widget already listed is not listed
    // twice, which would lay it out and count its width twice.
    if (child->isWidgetType() && std::find(f_components.begin(), f_components.end(), child) == f_components.end())
      f_components.push_back(static_cast<QWidget*>(child));
  } else if (event->removed()) {
    // The child may be half destroyed: compare addresses only.
    std::erase_if(f_components, [child](QWidget* w) { return static_cast<QObject*>(w) == child; });
    // The copy is purged as well, or it would hold a dangling pointer until the next refresh.
    std::erase_if(F_Ctrls_List, [child](QWidget* w) { return static_cast<QObject*>(w) == child; });
  }
}

// `F_Ctrls_List` is a copy, not a view: `ctrls_width` and `arrange_ctrls` walk it and miss every
// child or order change made since the last call here.
void O_Custom_Bar::refresh_ctrls_list() { F_Ctrls_List = f_components; }

// Reads `f_components` directly, so no refresh is needed first. Three visible controls 28 wide
// give 4 + 84 = 88, while `ctrls_width` gives 3 * 30 = 90 for the same row.
int O_Custom_Bar::ExactWidth() const {
  int w = 4;
  for (QWidget* control : f_components)
    if (!control->isHidden()) w += control->width();
  return w;
}

int O_Custom_Bar::ctrls_width() {
  if (parentWidget() == nullptr) return 0;
  int w = 0;
  for (QWidget* control : F_Ctrls_List)
    if (!control->isHidden()) w += control->width() + 2;
  return w;
}

// Only ever widens the parent; hiding or removing buttons does not shrink it again.
void O_Custom_Bar::fit_parent_width() {
  QWidget* parent = parentWidget();
  if (parent == nullptr) return;
  const int needed = ctrls_width();
  if (parent->width() < needed) parent->resize(needed, parent->height());
}

// A control that is not a child of the bar is ignored. The position counts in the row without the
// control: in A B C D E, moving B to 3 first leaves A C D E and then gives A C D B E.
void O_Custom_Bar::SetIndexOf(QWidget* control, int position) {
  const auto at = std::find(f_components.begin(), f_components.end(), control);
  if (at == f_components.end()) return;
  f_components.erase(at);
  // Clamped after the erase, against the shortened row: with five controls a position of 9 becomes
  // 4, the last place.
  position = std::clamp(position, 0, static_cast<int>(f_components.size()));
  f_components.insert(f_components.begin() + position, control);
  adjust_panel();
}

// A negative order leaves the control where it was appended and does no layout; the builders pass
// -1 for this.
void O_Custom_Bar::Set_Btn_Order(QWidget* control, int order) {
  if (order >= 0) SetIndexOf(control, order);
}

// Sizes the bar to its content once. A later `SetBounds` takes the width from the parent instead,
// and switching the option off leaves the current width as it is.
void O_Custom_Bar::SetAutoWidth(bool value) {
  F_AutoWidth = value;
  if (value) resize(ExactWidth(), height());
}

void O_Custom_Bar::SetBounds(int left, int top, int width, int height) {
  if (F_AutoWidth) width = parentWidget() != nullptr ? parentWidget()->contentsRect().width() : ctrls_width();
  setGeometry(left, top, width, height);
}

// Walks the list as last refreshed, so `refresh_ctrls_list` must come first after a change. Two
// 28-wide buttons left to right stand at 2 and 30 and the result is 58; right to left in a bar 400
// wide they stand at 370 and 342 and the result is 342.
int O_Custom_Bar::arrange_ctrls() {
  if (Is_Loading() || parentWidget() == nullptr || F_Ctrls_List.empty()) return 0;
  const bool ltr = Direction() != 0;
  const int client_height = height();
  int position = ltr ? 2 : width() - 2;
  for (QWidget* control : F_Ctrls_List) {
    // A hidden control takes no room, so its neighbours close up.
    if (control->isHidden()) continue;
    const int top = (client_height - control->height()) / 2;
    if (ltr) {
      control->move(position, top);
      position += control->width();
    } else {
      control->move(position - control->width(), top);
      position -= control->width();
    }
    control->update();
  }
  return position;
}

// The order matters: the width check and the layout both read the refreshed list, and the parent
// is widened before the controls are placed against the bar's edges.
void O_Custom_Bar::adjust_panel() {
  refresh_ctrls_list();
  fit_parent_width();
  // Laid out unseen, shown once.
  const bool updates = updatesEnabled();
  setUpdatesEnabled(false);
  arrange_ctrls();
  // Puts back the state found on entry, so a caller that had already switched painting off keeps
  // it off.
  setUpdatesEnabled(updates);
}

// The layout comes last, so that any change of size the controls make with the new language is
// taken up.
void O_Custom_Bar::SetLanguage(T_Language language) {
  Compute_Style_Color();
  O_Custom_Panel::SetLanguage(language);
  refresh_ctrls_list();
  for (QWidget* control : F_Ctrls_List) {
    // Framework controls still loading are passed over, and plain Qt widgets have no language to
    // set; both are only repainted.
    if (auto* framework = dynamic_cast<O_abs_Control*>(control); framework != nullptr && !framework->Is_Loading())
      framework->SetLanguage(language);
    control->update();
  }
  adjust_panel();
  update();
}

// ---------------------------------------------------------------------------
// O_Basic_ToolBar

O_Basic_ToolBar::O_Basic_ToolBar(QWidget* owner) : O_Basic_ToolBar(owner, false) { Add_Buttons(); }

// Builds no buttons, because a virtual call made in a base constructor would not reach a derived
// `Add_Buttons`. Each bar class therefore calls `Add_Buttons` in the body of its own public
// constructor. The bar starts without a Qt parent; `Set_Parent` attaches it.
O_Basic_ToolBar::O_Basic_ToolBar(QWidget* owner, bool) : O_Custom_Bar(nullptr) {
  // An owner embedded in another widget is not kept. `ParentForm` is then null and the default
  // clicks do nothing.
  if (owner != nullptr && owner->isWindow()) FParentForm = owner;
  if (auto* screen = dynamic_cast<o_Abs_form*>(owner)) {
    // Session and language are taken over before any button is made: `Add_Buttons` looks up the
    // active company by session, and `Add_Btn` hands the bar's language to each button.
    Setsession_id_external(screen->Getsession_id());
    SetLanguage(screen->GetLanguage());
  }
}

void O_Basic_ToolBar::Set_Parent(QWidget* parent) {
  // The filter has to come off the old parent while `parentWidget` still names it; otherwise this
  // bar would go on receiving that widget's events.
  if (parentWidget() != nullptr) parentWidget()->removeEventFilter(this);
  setParent(parent);
  if (parent == nullptr) return;
  parent->installEventFilter(this);
  setGeometry(0, 0, parent->width(), height());
  // Qt hides a widget when its parent changes, so the bar must be shown again.
  show();
  // `fit_parent_width` sums the refreshed list, so the refresh comes first.
  refresh_ctrls_list();
  fit_parent_width();
  // Set a second time because the parent may just have been widened. Qt holds back the resize
  // event of a parent not yet shown, so the event filter cannot be relied on here.
  setGeometry(0, 0, parent->width(), height());
  // Before `adjust_panel`, so that the picture is part of the row when it is laid out.
  assign_user_image();
  adjust_panel();
}

bool O_Basic_ToolBar::eventFilter(QObject* watched, QEvent* event) {
  // Aligned to the top of its parent: the width follows the parent's.
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    // Lays out only, without `adjust_panel`, which could resize the parent from inside the
    // parent's own resize event.
    setGeometry(0, 0, parentWidget()->width(), height());
    arrange_ctrls();
  }
  // The event is only observed; the parent still has to handle it.
  return false;
}

// A linear search in bar order, so of two buttons with one id the first is found. Hidden and
// disabled buttons are found too.
O_UserBtn* O_Basic_ToolBar::Button(const std::string& Btn_Id) const {
  for (QWidget* control : f_components)
    if (auto* button = dynamic_cast<O_UserBtn*>(control); button != nullptr && button->Btn_Id() == Btn_Id)
      return button;
  return nullptr;
}

// Returns a separate vector, so a caller may reorder or hide buttons while walking it. The
// pointers stay owned by the bar.
std::vector<O_UserBtn*> O_Basic_ToolBar::Buttons() const {
  std::vector<O_UserBtn*> buttons;
  for (QWidget* control : f_components)
    if (auto* button = dynamic_cast<O_UserBtn*>(control)) buttons.push_back(button);
  return buttons;
}

// Makes and appends the button but does not lay out the bar. A caller adding to a bar already on
// screen has to call `adjust_panel`, or use `Insert_Btn`, which does.
O_UserBtn* O_Basic_ToolBar::Add_Btn(const std::string& Btn_Id, const std::string& AHint, const std::string& LHint,
                                    const std::string& ResID, const std::string& ShortKey,
                                    T_Btn_Click_Event ClickEvent) {
  auto* button = new O_UserBtn();
  button->SetBtn_Id(Btn_Id);
  // Joins the row through `childEvent`, and from here on the bar owns the button.
  button->setParent(this);  // appended after the existing controls
  button->SetFlat(true);
  // The width follows the bar's height at this moment: 32 gives 28 and 25 gives 21. The bar must
  // have its final height before its buttons are made.
  button->resize(height() - 4, button->height());
  button->SetLanguage(GetLanguage());
  button->Hint().Assign(AHint, LHint);
  if (!ResID.empty()) button->SetResID(ResID);
  if (!ShortKey.empty()) button->SetShort_Key(ShortKey);
  if (ClickEvent) button->SetOnClick(std::move(ClickEvent));
  // The layout skips controls whose `isHidden` is true, as it is for a new child widget. `show`
  // clears that even while the bar itself is not on screen.
  button->show();
  return button;
}

O_UserBtn* O_Basic_ToolBar::Add_Btn_Secured(const std::string& Btn_Id, const std::string& AHint,
                                            const std::string& LHint, const std::string& ResID,
                                            const std::string& ShortKey, T_Btn_Click_Event ClickEvent) {
  O_UserBtn* button = Add_Btn(Btn_Id, AHint, LHint, ResID, ShortKey, std::move(ClickEvent));
  button->SetCtrl_Security(csSecured);
  return button;
}

O_UserBtn* O_Basic_ToolBar::Insert_Btn(const std::string& Btn_Id, const std::string& AHint,
                                       const std::string& LHint, const std::string& ResID,
                                       const std::string& ShortKey, int Order, T_Btn_Click_Event ClickEvent) {
  O_UserBtn* button = Add_Btn(Btn_Id, AHint, LHint, ResID, ShortKey, std::move(ClickEvent));
  Set_Btn_Order(button, Order);
  // Needed for a negative order, where `Set_Btn_Order` returns without a layout.
  adjust_panel();
  fit_parent_width();
  return button;
}

O_UserBtn* O_Basic_ToolBar::Insert_Btn_Secured(const std::string& Btn_Id, const std::string& AHint,
                                               const std::string& LHint, const std::string& ResID,
                                               const std::string& ShortKey, int Order,
                                               T_Btn_Click_Event ClickEvent) {
  O_UserBtn* button = Insert_Btn(Btn_Id, AHint, LHint, ResID, ShortKey, Order, std::move(ClickEvent));
  button->SetCtrl_Security(csSecured);
  return button;
}

O_UserBtn* O_Basic_ToolBar::Add_Vocabulary_Btn(T_Bar_Button which) {
  const T_Bar_Button_Def& def = Bar_Button_Def(which);
  std::string first;
  std::string second;
  Bar_Button_Hints(def, first, second);
  T_Btn_Click_Event click;
  // Captures the bar and the kind of click, not the form, so `FParentForm` is read when the click
  // happens. A definition with `bdcNone` leaves the button without a handler until
  // `Set_Button_Event` supplies one.
  if (def.click != bdcNone) click = [this, kind = def.click](QObject*) { Default_Click(kind); };
  O_UserBtn* button = def.secured ? Add_Btn_Secured(def.id, first, second, def.res_id, def.short_key, click)
                                  : Add_Btn(def.id, first, second, def.res_id, def.short_key, click);
  return button;
}

// Each action asks the form for the interface it needs by a cast. A null form, or one that lacks
// the interface, makes the click do nothing.
void O_Basic_ToolBar::Default_Click(T_Bar_Default_Click click) {
  QWidget* form = FParentForm;
  switch (click) {
    case bdcNone: return;
    case bdcClear_Form:
      // `O_Bar_Screen` alone is not enough, since plain screen bases implement it as well; the
      // form type must also be that of an engine screen.
      if (auto* screen = dynamic_cast<O_Bar_Screen*>(form); screen != nullptr && is_engine_form(form))
        screen->Do_Clear_Form(this);
      return;
    case bdcDelete:
      if (auto* actions = dynamic_cast<O_Bar_Form_Actions*>(form); actions != nullptr && is_engine_form(form))
        actions->Do_Delete(this);
      return;
    case bdcPrint:
      if (auto* actions = dynamic_cast<O_Bar_Form_Actions*>(form); actions != nullptr && is_engine_form(form))
        actions->Do_Print_Form(this);
      return;
    case bdcLanguage_Toggle:
      if (auto* screen = dynamic_cast<o_Abs_form*>(form); screen != nullptr && dynamic_cast<O_Bar_Screen*>(form) != nullptr)
        screen->Set_Lang(Get_Other_Language(screen->GetLanguage()));
      return;
    case bdcClose:
      if (form != nullptr) form->close();
      return;
    case bdcHtml:
      if (auto* screen = dynamic_cast<U_Abs_form*>(form); screen != nullptr && Report_Services().Has_Report(*screen))
        Report_Services().Export_Report_To_HTML(*screen);
      return;
    case bdcPdf: {
      auto* screen = dynamic_cast<U_Abs_form*>(form);
      if (screen == nullptr || !Report_Services().Has_Report(*screen)) return;
      const std::string wanted = Get_Session_PDF_File_Name(session_id(), screen->Form_Name() + "-");
      // Creates the target folder with any missing parents before the report is written.
      QDir().mkpath(QFileInfo(QString::fromStdString(wanted)).absolutePath());
      const std::string used = Report_Services().Save_Report_To_PDF(*screen, wanted);
      // The service returns the name it really wrote, which is the one opened and shown below. An
      // empty name ends the click without a message.
      if (used.empty()) return;
      if (auto* bar_screen = dynamic_cast<O_Bar_Screen*>(form)) bar_screen->Open_Help_File(used);
      Show_Message(GetLanguage(), Utf8_To_Cp1256("تم الحفظ : ") + used, "saved to : " + used);
      return;
    }
  }
}

void O_ROForm_ToolBar::SEND_Rep2EMAIL(QObject*) {
  auto* screen = dynamic_cast<U_Abs_form*>(ParentForm());
  if (screen == nullptr || !Report_Services().Has_Report(*screen)) return;
  const std::string file = Get_Session_Temp_File_Name(session_id(), ".PDF");
  QDir().mkpath(QFileInfo(QString::fromStdString(file)).absolutePath());
  const std::string used = Report_Services().Save_Report_To_PDF(*screen, file);
  Output_Services().Show_Send_Mail_Form(session_id(), screen->GetLanguage(), {used.empty() ? file : used});
  // Deleted as soon as the mail form call returns, so that call must be finished with the file by
  // then. The name is chosen by the same test as for the attachment, so the two stay the same
  // file.
  QFile::remove(QString::fromStdString(used.empty() ? file : used));
}

O_UserBtn* O_Basic_ToolBar::Add_form_menu_btn() { return Add_Vocabulary_Btn(bbForm_Menu); }
O_UserBtn* O_Basic_ToolBar::Add_Toggle_language_Btn() { return Add_Vocabulary_Btn(bbLanguage_Toggle); }
O_UserBtn* O_Basic_ToolBar::Add_Close_Form_Btn() { return Add_Vocabulary_Btn(bbCancel); }
O_UserBtn* O_Basic_ToolBar::Add_Save_New_Btn() { return Add_Vocabulary_Btn(bbSave_New); }
O_UserBtn* O_Basic_ToolBar::Add_Modify_Btn() { return Add_Vocabulary_Btn(bbModify); }
O_UserBtn* O_Basic_ToolBar::Add_Delete_Btn() { return Add_Vocabulary_Btn(bbDelete); }

// Only the modify button is returned; the save button is reached through `Button("SYS_BTN_SAVE")`.
O_UserBtn* O_Basic_ToolBar::Add_Save_Modify_Btn() {
  Add_Save_New_Btn();
  return Add_Modify_Btn();
}

// The form-menu button is added in either case, so a null result does not mean that the bar is
// unchanged.
O_UserBtn* O_Basic_ToolBar::Add_Clear_Form_Btn() {
  Add_form_menu_btn();
  if (auto* screen = dynamic_cast<U_Abs_form*>(FParentForm); screen != nullptr && screen->Fire_Mode() == ffmSlave)
    return nullptr;
  return Add_Vocabulary_Btn(bbClear_Form);
}

// Unlike `Add_Clear_Form_Btn`, this adds no menu button and does not test for a slave screen.
O_UserBtn* O_Basic_ToolBar::Insert_Clear_Form_Btn(int Order) {
  O_UserBtn* button = Add_Vocabulary_Btn(bbClear_Form);
  Set_Btn_Order(button, Order);
  return button;
}

O_UserBtn* O_Basic_ToolBar::Insert_Delete_Btn(int Order) {
  O_UserBtn* button = Add_Vocabulary_Btn(bbDelete);
  Set_Btn_Order(button, Order);
  return button;
}

O_UserBtn* O_Basic_ToolBar::Insert_Print_Btn(int Order) {
  O_UserBtn* button = Add_Vocabulary_Btn(bbPrint);
  Set_Btn_Order(button, Order);
  return button;
}

O_UserBtn* O_Basic_ToolBar::Add_Preprint_Btn(int Order) {
  O_UserBtn* button = Add_Vocabulary_Btn(bbPrint_Preprinted);
  Set_Btn_Order(button, Order);
  return button;
}

O_UserBtn* O_Basic_ToolBar::Insert_Bareed_Btn(int Order) {
  // Internal mail needs its switch and its table.
  if (auto* screen = dynamic_cast<o_Abs_form*>(FParentForm);
      screen != nullptr && Check_Bareed_Table(screen->Getsession_id()) != 0)
    return nullptr;
  // Made by hand with its own id and no click; only the hints come from the vocabulary. A handler
  // has to be attached under "BTN_BAREED". When the owner is not an `o_Abs_form`, the check above
  // is skipped and the button is made.
  O_UserBtn* button = Add_Btn_Secured("BTN_BAREED", "", "", "BTN_BAREED", "", nullptr);
  std::string first;
  std::string second;
  Bar_Button_Hints(Bar_Button_Def(bbBareed), first, second);
  button->Hint().Assign(first, second);
  Set_Btn_Order(button, Order);
  return button;
}

void O_Basic_ToolBar::Add_Navigation_Buttons() {
  for (const T_Bar_Button which : {bbFirst, bbPrev, bbNext, bbLast}) Add_Vocabulary_Btn(which);
}

void O_Basic_ToolBar::Hide_Navigation_Buttons() {
  // Ids the bar does not have are passed over, since the error result is dropped.
  for (const char* id : {"SYS_BTN_FIRST", "SYS_BTN_PREV", "SYS_BTN_NEXT", "SYS_BTN_LAST"}) Hide_Button(id);
}

int O_Basic_ToolBar::set_Button_visible(const std::string& Btn_Id, bool on_off) {
  O_UserBtn* button = Button(Btn_Id);
  if (button == nullptr) return kErr_No_Data;
  button->SetVisible(on_off);
  // Showing or hiding changes which controls take room, so the row is laid out again.
  adjust_panel();
  return 0;
}

int O_Basic_ToolBar::set_Button_caption(const std::string& Btn_Id, const std::string& atext,
                                        const std::string& ltext) {
  O_UserBtn* button = Button(Btn_Id);
  if (button == nullptr) return kErr_No_Data;
  // The bar is not laid out here; a caller that also changes the button's width has to do that.
  button->Caption().Assign(atext, ltext);
  return 0;
}

// Sets the buttons directly and lays out once, where `Hide_Button` would lay out for each. Search
// fields and the user picture are not buttons and stay as they are.
int O_Basic_ToolBar::Hide_All_Buttons() {
  for (O_UserBtn* button : Buttons())
    if (button->Btn_Id() != "SYS_BTN_LANGUAGE_TOGGLE" && button->Btn_Id() != "SYS_BTN_CANCEL")
      button->SetVisible(false);
  adjust_panel();
  return 0;
}

void O_Basic_ToolBar::Show_Data_Entry_Buttons_Only() {
  // Everything is hidden first, so only the five listed buttons join the toggle and cancel. Their
  // enabled state is not touched.
  Hide_All_Buttons();
  for (const char* id : {"SYS_BTN_CLEAR_FORM", "SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE", "SYS_BTN_PRINT"})
    Show_Button(id);
}

T_Logic O_Basic_ToolBar::Status_Btn(const std::string& Btn_Id, T_Logic OnOff) {
  O_UserBtn* button = Button(Btn_Id);
  if (button == nullptr) return kLogicFalse;
  // Read before any change, so a caller can switch the button temporarily and hand this value back
  // afterwards.
  const T_Logic before = button->Enabled() ? kLogicTrue : kLogicFalse;
  const bool guarded = Btn_Id == "SYS_BTN_SAVE" || Btn_Id == "SYS_BTN_MODIFY" || Btn_Id == "SYS_BTN_DELETE";
  // Must come before the save and modify rule: in a read-only session a request to enable save
  // becomes off here, and so does not switch modify off as a side effect.
  if (guarded && GetRead_Only(session_id()) == kLogicTrue) OnOff = kLogicFalse;
  button->SetEnabled(OnOff == kLogicTrue);
  // The exclusion works only on enabling. Switching save off does not bring modify back; the
  // caller has to enable it.
  if (OnOff == kLogicTrue && Btn_Id == "SYS_BTN_SAVE") {
    if (O_UserBtn* modify = Button("SYS_BTN_MODIFY")) modify->SetEnabled(false);
  } else if (OnOff == kLogicTrue && Btn_Id == "SYS_BTN_MODIFY") {
    if (O_UserBtn* save = Button("SYS_BTN_SAVE")) save->SetEnabled(false);
  }
  return before;
}

void O_Basic_ToolBar::Set_Buttons_Status(T_Logic OnOff) {
  // Includes the language toggle and cancel, which `Hide_All_Buttons` spares.
  for (O_UserBtn* button : Buttons()) button->SetEnabled(OnOff == kLogicTrue);
}

void O_Basic_ToolBar::Set_Button_Event(const std::string& Btn_Id, T_Btn_Click_Event handler) {
  if (O_UserBtn* button = Button(Btn_Id)) button->SetOnClick(std::move(handler));
}

T_Btn_Click_Event O_Basic_ToolBar::get_btn_event(const std::string& Btn_Id) const {
  O_UserBtn* button = Button(Btn_Id);
  return button != nullptr ? button->OnClick() : T_Btn_Click_Event();
}

bool O_Basic_ToolBar::click_btn(const std::string& btn_id) {
  O_UserBtn* button = Button(btn_id);
  if (button == nullptr) return false;
  if (!button->isHidden() && button->Enabled()) {
    // The handler is copied to a local first, so it stays alive if it replaces its own handler or
    // removes its button. The true below therefore does not tell whether a click ran.
    if (T_Btn_Click_Event click = button->OnClick()) click(this);
  }
  return true;
}

// `isHidden` looks at the button's own flag, so the answer can be true while the bar or its screen
// is not shown.
bool O_Basic_ToolBar::btn_visible(const std::string& btn_id) const {
  O_UserBtn* button = Button(btn_id);
  return button != nullptr && !button->isHidden();
}

bool O_Basic_ToolBar::btn_enable(const std::string& btn_id) const {
  O_UserBtn* button = Button(btn_id);
  return button != nullptr && button->Enabled();
}

void O_Basic_ToolBar::remove_btn(const std::string& btn_id) {
  // Deleting null is harmless for an unknown id. Otherwise the removal reaches `childEvent`, which
  // drops the button from both lists before the layout below walks them.
  delete Button(btn_id);
  adjust_panel();
}

void O_Basic_ToolBar::assign_btn_hint(T_Language language, const std::string& btn_id, const std::string& text) {
  if (O_UserBtn* button = Button(btn_id)) button->Hint().Put(language, text);
}

void O_Basic_ToolBar::assign_btn_ahint(const std::string& btn_id, const std::string& text) {
  assign_btn_hint(Get_First_Language(), btn_id, text);
}

void O_Basic_ToolBar::assign_btn_lhint(const std::string& btn_id, const std::string& text) {
  assign_btn_hint(Get_Second_Language(), btn_id, text);
}

bool O_Basic_ToolBar::HotKey(int Key, T_Shift_State Shift) {
  const TShortCut wanted = short_cut_of(Key, Shift);
  refresh_ctrls_list();
  // Walks a copy, because a click may add, remove or reorder controls and so change `F_Ctrls_List`
  // during the loop.
  for (QWidget* control : std::vector<QWidget*>(F_Ctrls_List)) {
    if (auto* button = dynamic_cast<O_UserBtn*>(control)) {
      // The enabled state is not tested here: a visible match ends the search with true whatever
      // `Click_Button` does.
      if (!button->isHidden() && button->ShortCut() == wanted) {
        button->Click_Button();
        return true;
      }
    } else if (auto* bar = dynamic_cast<O_Basic_ToolBar*>(control)) {
      if (bar->HotKey(Key, Shift)) return true;
    }
  }
  return false;
}

// The picture control is made once, on the first call, with its size taken from the bar's height
// then: 28 by 28 in a bar 32 high. Later calls only load the picture again.
void O_Basic_ToolBar::assign_user_image() {
  if (f_user_image == nullptr) {
    f_user_image = new O_Image();
    f_user_image->setParent(this);
    const int side = height() - 4;
    f_user_image->resize(side, side);
    f_user_image->SetStretch(true);
    // Drawn as an ellipse.
    f_user_image->setMask(QRegion(0, 0, side, side, QRegion::Ellipse));
    f_user_image->show();
  }
  T_Stream stream;
  Get_Session_User_Image(session_id(), stream);
  // With no stored picture, or one that cannot be converted, the control keeps what it showed
  // before.
  if (stream.Size() == 0) return;
  if (std::unique_ptr<T_Picture> picture = Stream_To_New_Picture(stream)) {
    f_user_image->SetPicture(*picture);
    f_user_image->Picture_Changed();
  }
}

int O_Basic_ToolBar::arrange_ctrls() {
  // The user picture stays last in the row.
  if (f_user_image != nullptr) {
    // Done at every layout because buttons added later are appended behind the picture. It also
    // overrides any position given to the picture by `SetIndexOf`.
    std::erase(f_components, static_cast<QWidget*>(f_user_image));
    f_components.push_back(f_user_image);
    // The base layout walks `F_Ctrls_List`, so the new order has to be copied there first.
    refresh_ctrls_list();
  }
  const int reached = O_Custom_Bar::arrange_ctrls();
  if (f_user_image != nullptr && parentWidget() != nullptr) {
    const int top = (height() - f_user_image->height()) / 2;
    // The base has just placed the picture beside the last control; this moves it to the far edge.
    // In a bar 400 wide a 28-wide picture stands at 370 left to right, and at 2 right to left. The
    // returned position still counts the picture beside the row.
    const int left = Direction() != 0 ? width() - f_user_image->width() - 2 : 2;
    f_user_image->move(left, top);
  }
  return reached;
}

void O_Basic_ToolBar::on_activate_form() { O_Custom_Bar::on_activate_form(); }

void O_Basic_ToolBar::Paint(QPainter& canvas) {
  // Filled before the base paints, so that what the base draws is not covered.
  canvas.fillRect(rect(), f_style_color);
  O_Custom_Bar::Paint(canvas);
}

// Derived versions add their own buttons and then call up to here, which puts these two behind
// them. A session without an active company gets no language toggle.
void O_Basic_ToolBar::Add_Buttons() {
  O_Company* company = Get_Active_Company(session_id());
  if (company != nullptr && company->OLanguage().Mode() == BILENGUAL) Add_Toggle_language_Btn();
  Add_Close_Form_Btn();
}

// ---------------------------------------------------------------------------
// The bar classes

void O_Navigation_ToolBar::Add_Buttons() {
  Add_Navigation_Buttons();
  O_Basic_ToolBar::Add_Buttons();
}

void O_PrnPrevForm_ToolBar::Add_Buttons() {
  Add_Vocabulary_Btn(bbZoom_In);
  Add_Vocabulary_Btn(bbZoom_Out);
  O_Navigation_ToolBar::Add_Buttons();
}

void O_SForm_ToolBar::Add_Buttons() {
  Add_Vocabulary_Btn(bbMark);
  Add_Vocabulary_Btn(bbChoose);
  Add_Vocabulary_Btn(bbFilter);
  O_Navigation_ToolBar::Add_Buttons();
  // A plain child control, not an `O_UserBtn`: id look-ups and `Hide_All_Buttons` pass it by. It
  // does not go through `Add_Btn`, so its language and `show` are set here.
  F_Search_Edit = new O_EDIT();
  F_Search_Edit->setParent(this);
  F_Search_Edit->SetID("SEARCH_EDIT");
  std::string first;
  std::string second;
  Get_Caption_Texts("S_SEARCH", first, second, Utf8_To_Cp1256("نص البحث"), "Search Text");
  F_Search_Edit->Caption().Assign(first, second);
  F_Search_Edit->SetButton_Visible(false);
  F_Search_Edit->SetUser_Button_Visible(false);
  F_Search_Edit->resize(200, F_Search_Edit->height());
  F_Search_Edit->SetCaption_Width(100);
  F_Search_Edit->SetLanguage(GetLanguage());
  F_Search_Edit->show();
  O_UserBtn* filter = Add_Vocabulary_Btn(bbFilter_Search);
  filter->Caption().Assign(Utf8_To_Cp1256("F5 ترشيح البحث"), "Filter Text F5");
  // Wider than the square `Add_Btn` gives, to make room for the caption.
  filter->resize(100, filter->height());
}

void O_ROForm_ToolBar::Add_Buttons() {
  for (const T_Bar_Button which : {bbRefresh_Rep, bbSave_Report, bbPrint, bbPrint_Preview, bbCustomize, bbZoom_In,
                                   bbZoom_Out, bbCancel_Report, bbExport, bbHtml, bbSend_Email, bbPdf})
    Add_Vocabulary_Btn(which);
  // Used without a null check, so `bbPdf` must stay in the list above and keep this id in the
  // vocabulary.
  Button("SYS_BTN_PDF")->Caption().Assign("PDF", "PDF");
  O_Navigation_ToolBar::Add_Buttons();
  F_Search_Edit = new O_EDIT();
  F_Search_Edit->setParent(this);
  std::string first;
  std::string second;
  Get_Caption_Texts("S_SEARCH", first, second, Utf8_To_Cp1256("بحث"), "Search");
  F_Search_Edit->Caption().Assign(first, second);
  F_Search_Edit->SetButton_Visible(true);
  F_Search_Edit->resize(120, F_Search_Edit->height());
  F_Search_Edit->SetCaption_Width(40);
  F_Search_Edit->SetLanguage(GetLanguage());
  F_Search_Edit->show();
  F_go_page_Edit = new O_EDIT();
  F_go_page_Edit->setParent(this);
  F_go_page_Edit->Caption().Assign(Utf8_To_Cp1256("صفحة رقم"), "Page no");
  F_go_page_Edit->SetButton_Visible(false);
  F_go_page_Edit->SetUser_Button_Visible(true);
  F_go_page_Edit->resize(120, F_go_page_Edit->height());
  F_go_page_Edit->SetCaption_Width(60);
  F_go_page_Edit->SetLanguage(GetLanguage());
  F_go_page_Edit->show();
  // While the bar is being constructed it has no parent, so this only refreshes the list; the
  // first real layout comes with `Set_Parent`.
  adjust_panel();
}

void O_DEForm_ToolBar::Add_Buttons() {
  Add_Clear_Form_Btn();
  Add_Save_Modify_Btn();
  Add_Delete_Btn();
  // The order -1 keeps the button where it was appended, right after delete.
  Add_Preprint_Btn(-1);
  O_Navigation_ToolBar::Add_Buttons();
}

void O_PForm_ToolBar::Add_Buttons() {
  Add_Clear_Form_Btn();
  Add_Vocabulary_Btn(bbProcess);
  O_Basic_ToolBar::Add_Buttons();
}

void O_RQForm_ToolBar::Add_Buttons() {
  Add_Clear_Form_Btn();
  Add_Vocabulary_Btn(bbPage_Setup);
  Add_Vocabulary_Btn(bbValidate_Form);
  // The print button of the request screen has no click of its own.
  Add_Vocabulary_Btn(bbPrint)->SetOnClick(nullptr);
  Add_Vocabulary_Btn(bbExport);
  Add_Vocabulary_Btn(bbDisplay);
  // Made but hidden, so it takes no room until `Show_Button` is called with its id.
  Add_Vocabulary_Btn(bbAdd_Columns)->SetVisible(false);
  Add_Vocabulary_Btn(bbExtra_Obj_Filter);
  O_Basic_ToolBar::Add_Buttons();
}

O_MainForm_ToolBar::O_MainForm_ToolBar(QWidget* owner) : O_Basic_ToolBar(owner, false) {
  // Set before `Add_Buttons`, since the button width is taken from the bar's height: 25 - 4 = 21.
  resize(width(), 25);
  Add_Buttons();
}

void O_MainForm_ToolBar::Add_Buttons() {
  for (const T_Bar_Button which : {bbCalculator, bbCalendar, bbNext_Form, bbCombo_Open_Forms, bbPrev_Form,
                                   bbToggle_Menu_Tree, bbMenu_As_Btn, bbToggle_Outlook})
    Add_Vocabulary_Btn(which);
  // The result is ignored because it may be null; the bar is then simply one button shorter.
  Insert_Bareed_Btn(-1);
  // Must run before the look-up below, as this call is what creates the cancel button.
  O_Basic_ToolBar::Add_Buttons();
  // On the main window the cancel button ends the run.
  if (O_UserBtn* cancel = Button("SYS_BTN_CANCEL")) {
    // Only the picture and the hint change; the button keeps its default click, which closes the
    // parent form.
    cancel->SetResID("EXIT_BUTTON");
    std::string first;
    std::string second;
    Get_Caption_Texts("S_EXIT_BTN", first, second, Utf8_To_Cp1256("الخروج مع إقفال الشـاشة"), "Close Form and Exit");
    cancel->Hint().Assign(first, second);
  }
}

}  // namespace vdo
