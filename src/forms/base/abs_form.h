// `U_Abs_form`: the screen that knows its data controls, and `O_Init_Form`,
// the link every screen class derives from (it adds nothing else).
//
// Control registry. Every data control of the screen (today
// `O_CustomControl`; the framework's `O_Control` once it exists), plus the
// controls of embedded sub-forms, in tab order: the order in which the
// definition created them (its file order) or the order code registered
// them with, sorted stably (equal orders keep their declaration order). A control that is destroyed
// leaves the registry at once. Lookups compare upper-cased on both sides
// and the first match in registry order wins; they never fail, they answer
// null, "" or 0.
//
// Creation (`Create`, through the base's hooks):
//   1. Before_Create_Form: the base's hook; the title, the registry and the
//      sub-form list are made; then the screen's definition, when it has
//      one, is read (forms/definitions/screen_definition.h): the
//      form-property component becomes `Form_Prop`, every control enters the
//      registry. A definition that fails to load leaves `Load_Status` at
//      kDefinition_Load_Error and `Load_Error` naming file and key.
//   2. After_Create_Form: the base's hook; fire mode master, no sub-form
//      parent, no group id, not shown in the master area, the key handling
//      installed; the title and caption id from the form-property
//      component; the registry sorted by tab order; With_Start_Form "1".
//   3. The parameter list and the extra-value list are made.
//
// Keys. One application event filter hands every key pressed inside a
// screen to that screen first (`Form_KeyDown`, the controls' key table
// turning it into a virtual key): Ctrl+1..3 run the application's key
// procedures; Alt+L switches the language (a hook until the appearance
// work); a grid or page control up from the focused widget may take the
// key (`Control_Takes_Key`); at the screen, Tab and Enter (Shift: back)
// move to the next control and, when exactly one direct child control can
// take the focus, validate it (the focus could not leave it).
//
// Showing. `Show_Form` answers 0 on a hidden screen; a modal show runs the
// screen in a dialog through the controls' modal runner and answers its
// result; a modeless show answers 0.
#pragma once

#include <QImage>
#include <cstdint>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/custom_control.h"
#include "controls/base/form_base.h"
#include "forms/base/screen_parts.h"
#include "controls/services/key_table.h"
#include "controls/services/screen.h"
#include "core/enums.h"
#include "core/field_list.h"
#include "core/param_list.h"
#include "core/types.h"
#include "core/value.h"

class QDialog;
class QPainter;

namespace vdo {

class O_Dict;
class O_Label;
class O_PREFrmProp;
class O_Panel;

// How a screen follows resizes: fitted to the display when shown, its
// controls scaled with it, maximising allowed (bits of `f_resize_type`).
enum T_Resize_Type : std::uint8_t { frtnone, frtfit, frtresize, frtallowmax };

class U_Abs_form : public O_Screen_Parts, public O_Screen_Services {
 public:
  U_Abs_form();
  ~U_Abs_form() override;

  // ---- The definition the screen is built from
  // The registered definition of that class name ("T" + screen id) is read
  // at creation; set before `Create`. Empty: none.
  void Set_Definition_Name(const std::string& class_name) { f_definition_name = class_name; }
  const std::string& Definition_Name() const { return f_definition_name; }
  int Load_Status() const { return f_load_status; }
  const std::string& Load_Error() const { return f_load_error; }
  // Records a failed load (the reader calls it).
  void Set_Load_Failure(int status, const std::string& error);

  // ---- Title (the form-property component: screen_parts.h)
  O_Text& Title() { return *F_Text; }
  // The window caption becomes the title's text of the form's language;
  // on a tab of the master window the tab's caption follows (" - report"
  // or " - تقرير" after the title of an output screen).
  void Title_Changed();

  // ---- Control registry
  const std::vector<O_CustomControl*>& Get_Controls() const { return f_controls; }
  // Appends the control (once) with its tab order; it leaves when destroyed.
  void Register_Control(O_CustomControl* control, int tab_order) override;
  void Unregister_Control(const O_CustomControl* control);
  // Sorts by tab order, equal orders keeping their places.
  void Sort_Controls();
  int Tab_Order_Of(const O_CustomControl* control) const;

  // ---- Lookups
  // By component name or id; null for an empty id.
  O_CustomControl* Get_Control(const std::string& Control_Id) override;
  // Any object below the form by component name; null.
  QObject* get_component(const std::string& component_name);
  O_CustomControl* Get_Control_By_Dict(const std::string& C_Id, const std::string& Dict_Id, T_Logic Main_Cont);
  // `L` is not consulted.
  O_CustomControl* Get_Control_By_Fld_Name(T_Language L, const std::string& Fld_Name);
  // The first column of that id or component name (any letter case) of
  // the registered grids, in registry order; null.
  virtual O_CustomControl* Get_Column(const std::string& Col_Id);
  // `Get_Control`, else `Get_Column`.
  O_CustomControl* Get_CustomControl(const std::string& Ctrl_Id) override;
  // Every registry control (grid columns follow their grid once grids exist).
  void fill_custom_controls(std::vector<O_CustomControl*>& list);
  // The first-language / second-language text of the control; without one
  // the form parameter of that name.
  std::string Get_Control_atext(const std::string& Control_Id);
  std::string Get_Control_ltext(const std::string& Control_Id);
  std::string Get_Control_astext(const std::string& Control_Id);

  // ---- Copying values
  // Each field into the control of its name; always 0.
  int copy_flds2Controls_data(const O_Flds& flds);
  // A field per control, named by its component name; always 0.
  int copy_Controls_data2Flds(O_Flds& flds);
  std::unique_ptr<O_Flds> Controls_As_Flds();
  // The record image of the saved controls (see form_copy.cpp).
  void Copy_Form2Flds(O_Flds& AFlds, O_Flds& LFlds);
  void Form2Flds(O_Flds& Flds);

  // ---- Values attached to the screen (prefix lookup, case ignored)
  void set_extra_value(const std::string& vname, const std::string& value);
  std::string get_extra_value(const std::string& vname) const;
  void set_extra_asnum(const std::string& vname, long double value);
  // 0 when missing or not a number.
  long double get_extra_asnum(const std::string& vname) const;
  void extra_value_clear();
  o_param_list& form_param_list() { return *f_form_param_list; }
  std::string User_no();

  // ---- Focus
  // The focused control of this form; null when the focus is on a form.
  QWidget* Get_Focused_Control();
  // The nearest data control at or above it; null.
  O_CustomControl* Get_Focused_Custom_Control();
  void GoNextControl(bool ADirection);
  void GoNextControlOf(QWidget* AControl, bool ADirection) override;
  bool Last_Focus_Forward() const override;
  void Set_Controled_Not_Entered(QWidget* control) override;
  void Clear_Controled_Not_Entered() override { F_Controled_Not_Entered = nullptr; }
  QWidget* Controled_Not_Entered() const override { return F_Controled_Not_Entered; }
  void Set_Controled_Not_Entered() { Set_Controled_Not_Entered(Get_Focused_Control()); }
  O_PreControl* Active_Framework_Control() override { return Get_Focused_Custom_Control(); }
  void Activate_Cur_MainArea_Control();
  // The largest Top + Height of the direct child widgets; 0 without any.
  int max_bottom();

  // ---- Sub-forms
  void Add_Sub_Form(U_Abs_form* F);
  void Remove_Sub_Form(U_Abs_form* F);
  const std::vector<U_Abs_form*>& Sub_Forms_List() const { return f_sub_forms; }
  U_Abs_form* Sub_Form_Parent() const { return F_Sub_Form_Parent; }

  // ---- Keys
  // The form's key handling of the header; true when the key was consumed
  // (also when the screen's own key handling cleared it).
  bool Form_KeyDown(QWidget* target, T_Virtual_Key key);
  // Off: keys no longer reach the screen before its widgets (while a
  // message box is up).
  bool KeyPreview() const { return F_Key_Preview; }
  void SetKeyPreview(bool on) { F_Key_Preview = on; }

  // ---- Showing
  virtual int Show_Form(T_Logic With_Start, T_Logic Modal);
  // Ends a modal show with the result.
  void Set_Modal_Result(int result);
  T_Logic Is_Modal() const { return f_is_modal; }

  // ---- Hooks, in the order of the class's slots
  // The user's, else the company's picture named by the component name,
  // else the shared screen background; then the page controls.
  virtual void Activate_Background();
  virtual void Add_Popup_Items() {}
  virtual void Adjust_Sub_Form_Controls(const std::vector<O_CustomControl*>& controls) { (void)controls; }
  virtual void SetFire_Mode(T_Form_Fire_Mode mode) { F_Fire_Mode = mode; }
  T_Form_Fire_Mode Fire_Mode() const { return F_Fire_Mode; }
  virtual O_Dict* form_dict() { return nullptr; }
  // The start sequence; nothing here.
  virtual void Start_Form(QObject* sender) { (void)sender; }
  virtual void Update_Controls_Locations(double Ratio, int Shift_Left);
  virtual O_Dict* get_dict(const std::string& d_id);
  virtual void AdjustSysMenu(T_Language ALang, T_Logic Form_Resizeable) { (void)ALang, (void)Form_Resizeable; }
  // The key-down event of the form; nothing here.
  virtual void KeysHandling(QObject* Sender, T_Virtual_Key& Key) { (void)Sender, (void)Key; }
  // A grid on the way up from the focused widget (its cell editor among
  // them) takes the keys that move in it (Tab and Enter to the next cell,
  // the arrows, the row keys) before the screen moves to its next control.
  virtual bool Control_Takes_Key(QWidget* control, T_Virtual_Key key);
  // Alt+L: the other language (first <-> second), the focus given back.
  virtual void Switch_Language();

  // ---- Appearance (form_appearance.cpp)
  // The language switch of the whole screen (see form_appearance.cpp).
  void Set_Lang(T_Language ALang) override;
  // The pop-up menus the screen owns take the language; none here.
  virtual void Set_Menus_Language(T_Language language);
  void SetLang_Mode(T_Language_Mode mode) override;
  // The footer panel and its two labels (the data-entry base makes them);
  // without them every footer operation does nothing.
  void Create_Footer_Panel();
  O_Panel* footer_panel() const { return f_footer_panel; }
  O_Label* footer_panel_label() const { return f_footer_panel_label; }
  O_Label* footer_panel_label2() const { return f_footer_panel_label2; }
  void set_footer_panel_label_text(const std::string& atext, const std::string& ltext);
  // The value, the program's version text and "-[(" site prefix ")]".
  void set_footer_panel_label2_text(const std::string& atext, const std::string& ltext);
  void clear_footer_panel_labels();
  std::string footer_panel_label_atext() const;
  std::string footer_panel_label_ltext() const;
  std::string footer_panel_label2_atext() const;
  std::string footer_panel_label2_ltext() const;
  // The panel at the bottom, the labels on the sides of the language.
  void Arrange_Footer();
  // Both title texts from the caption table (caption id, S_USE_CAPTION_TEXT).
  void Apply_Caption_Texts();
  // Scaling to the display after loading (design: 96 pixels per inch).
  void Scale_To_Display();
  // Fonts and bounds times m / d; nothing on a hidden screen or m == d.
  virtual void ChangeScale(int M, int D);
  // The 8% rule; `NewWidth`/`NewHeight` are what the platform asks.
  virtual bool CanResize(int& NewWidth, int& NewHeight);
  // Resizes when `CanResize` agrees; true when it did.
  bool Resize_Form(int NewWidth, int NewHeight);
  std::uint8_t Resize_Type() const { return f_resize_type; }
  void SetResize_Type(std::uint8_t set) { f_resize_type = set; }
  bool Has_Resize_Type(T_Resize_Type t) const { return (f_resize_type & (1u << t)) != 0; }
  double Resize_Hor_Ratio() const { return f_resize_hor_ratio; }
  double Resize_Ver_Ratio() const { return f_resize_ver_ratio; }
  // With frtresize, the controls follow the stored ratios
  // (`Scale_Controls`, form_fit.h).
  virtual void Resize_Controls(double hor_ratio, double ver_ratio);
  void Set_StayOnTop(T_Logic StayOnTop);
  // The window shows only its visible child controls (a mask).
  void make_transparent();
  void undo_transparent();
  void Set_Form_Border_Icons(Qt::WindowFlags icons);
  void Set_Form_Border_Style(Qt::WindowFlags style);
  void SetBgrnd_ResID(const std::string& value);
  // The background drawn over the client rectangle, stretched.
  void Paint_Background(QPainter& painter);
  // The screen's place on the master window's tabs: the page number from
  // 1, 0 when on none.
  int Tag() const { return F_Tag; }
  void SetTag(int tag) { F_Tag = tag; }

  // ---- Settings of every screen
  void SetShow_In_Area(bool) { F_Show_In_Area = false; }  // always False
  bool Show_In_Area() const { return F_Show_In_Area; }
  T_Logic Form_Active() const { return F_Form_Active; }
  T_Logic On_Top() const { return F_On_Top; }
  const std::string& Group_Id() const { return F_Group_Id; }
  void SetGroup_Id(const std::string& v) { F_Group_Id = v; }
  T_Logic With_Start_Form() const { return F_With_Start_Form; }
  const std::string& Bgrnd_ResID() const { return F_Bgrnd_ResID; }
  const QImage* Background_Bitmap() const override { return f_background.isNull() ? nullptr : &f_background; }
  bool Lock_Controls() const override;
  void SetSystem_Form(T_Logic v) { F_System_Form = v; }
  // True while a change of showing is in progress (a close then waits).
  bool Showing_Change() const { return FShowingFlag; }
  void SetShowing_Change(bool on) { FShowingFlag = on; }

 protected:
  void Before_Create_Form() override;
  void After_Create_Form() override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The tab sheet of the master window the screen sits on; null.
  QWidget* Tab_Sheet() const;

  T_Logic F_Form_Active = kLogicFalse;
  T_Logic F_On_Top = kLogicFalse;
  T_Logic F_With_Start_Form = kLogicFalse;
  T_Logic f_is_modal = kLogicFalse;
  T_Form_Fire_Mode F_Fire_Mode = ffmMaster;
  std::uint8_t f_resize_type = 1u << frtfit;
  double f_resize_hor_ratio = 0;
  double f_resize_ver_ratio = 0;
  double f_resize_prev_width = 0;
  double f_resize_prev_height = 0;
  int F_Tag = 0;
  O_Panel* f_footer_panel = nullptr;
  O_Label* f_footer_panel_label = nullptr;
  O_Label* f_footer_panel_label2 = nullptr;

 private:
  struct registered {
    O_CustomControl* control;
    int tab_order;
    std::string name;  // the upper-cased object name, kept as it changes
  };

  // Reads the registered definition; records a failure.
  void Load_Definition();

  std::string f_definition_name;
  int f_load_status = 0;
  std::string f_load_error;
  std::unique_ptr<O_Text> F_Text;
  std::vector<O_CustomControl*> f_controls;
  std::vector<registered> f_registry;
  std::vector<U_Abs_form*> f_sub_forms;
  U_Abs_form* F_Sub_Form_Parent = nullptr;
  std::unique_ptr<o_param_list> f_form_param_list;
  std::unique_ptr<o_param_list> f_extra_values_list;
  QPointer<QWidget> F_Controled_Not_Entered;
  QPointer<QWidget> FCur_MainArea_Control;
  bool FShowingFlag = false;
  bool F_Key_Preview = true;
  std::string F_Group_Id;
  bool F_Show_In_Area = false;
  std::string F_Bgrnd_ResID;
  QImage f_background;
  bool F_Sons_Language_Adjusted = false;
  QPointer<QDialog> f_modal_host;
};

class O_Init_Form : public U_Abs_form {
 public:
  O_Init_Form() = default;
};

// The `U_Abs_form` holding the object (see `Get_Parent_Form` of
// controls/services/screen.h) or, for an embedded form, its sub-form
// parent; null when the form found is not one.
U_Abs_form* Get_Owner_U_Abs_Form(QObject* control);
// The screen holding the object when it is a data-entry engine screen
// (form type `ftO_Form` and the kinds below it); null.
U_Abs_form* Get_Parent_Engine_Form(QObject* control);
// The process-wide direction of the last focus move: true forward.
bool Last_Focus_Direction();

// Fitting a screen to the display (`Fit_To_Display`, form_fit.h), its
// footer then kept to the new bottom: against Qt's primary screen (done
// when a screen is shown), or against a display of the given size.
void Fit_Form_To_Screen(U_Abs_form* Form);
void Fit_Form_To_Display(U_Abs_form* Form, int Screen_Width, int Screen_Height);

}  // namespace vdo
