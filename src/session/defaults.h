// Display defaults and language modes: how data-entry screens, grids and
// reports look (edit colours, shading, fonts, caption and title text
// effects), kept per session and per user, group or company; and which
// language a company or screen speaks.
//
// Colours are the platform's stored colour numbers, kept bit for bit: blue
// in the high byte, red in the low byte, kNoColor (536870911) for none, and
// the system colours as negative numbers (the button face is -16777201,
// 0xFF00000F). The controls convert them when they paint.
//
// A font is kept as one text of four comma-separated parts: face name,
// colour, size in points, and four characters "0"/"1" for bold, italic,
// underline and strike-out ("MS Sans Serif,0,8,1000").
//
// Stored form of a set of defaults (the columns of a field list):
//   CAP_ATTR, TITLE_ATTR   text     caption / title attributes as text
//   EDIT_FONT              text     edit font
//   EDIT_COLOR, DS_COLOR   number   edit colour, colour of disabled edits
//   EDIT_3D, EDIT_SHADE    logic    3-D edits, shaded edits
//   R_User                 logic    report fonts set by the user
//   R_CAPFNT, R_T_HDRFNT, R_G_HDRFNT, R_COLFNT, R_FOOTFNT   text
//                                   report caption item, table header, group
//                                   header, column data and footer fonts
//   G_USER                 logic    grid settings set by the user
//   G_HDRFNT, G_FOOTFNT    text     grid header and footer fonts
//   G_CCLR, G_SCCLR, G_ICLR, G_HCLR, G_MHCLR, G_MCLR        number
//                                   grid cell, second row, inactive,
//                                   highlight, marked highlight, mark colours
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/field_list.h"
#include "core/obj_list.h"
#include "core/language.h"
#include "core/types.h"
#include "data/schema.h"

namespace vdo {

// ---- Colours of the defaults
inline constexpr T_Color kClWhite = 16777215;
inline constexpr T_Color kClRed = 255;
inline constexpr T_Color kClYellow = 65535;
inline constexpr T_Color kClGreen = 32768;
inline constexpr T_Color kClMaroon = 128;
inline constexpr T_Color kClGridSecond = 13369084;  // CBFEFC
inline constexpr T_Color kClBtnFace = static_cast<T_Color>(0xFF00000Fu);

// The font text of a face name, colour, size and styles. An empty name
// becomes "MS Sans Serif", the colour kNoColor becomes 0, a size of 0
// becomes 8.
std::string Build_Font_Text(const std::string& name, T_Color color, int size, const T_Font_Styles& styles);

// The text effect of captions or titles.
class O_Text_Attributes {
 public:
  O_Text_Attributes() = default;

  T_Color ShadowColor = kClWhite;
  int ShadowDistance = 2;
  TShadowDirection ShadowDirection = edNone;
  TShadowStyle ShadowStyle = eoNormal;
  TGraduationFace GraduationFace = goNone;
  T_Color GraduationFrom = kClRed;
  std::string Font_astext = Build_Font_Text("", 0, 10, {});

  // Copies all seven properties.
  void Assign(const O_Text_Attributes& other) { *this = other; }
  // ShadowColor "," GraduationFrom "," three digits (the ordinals of
  // ShadowDirection, ShadowStyle and GraduationFace) "," the font text.
  // ShadowDistance is not part of it.
  std::string Convert2Text() const;
  // Reads that text form: an empty part keeps its property, a part without
  // its comma is not there (a text without commas is all font text), a
  // digit outside its enumeration keeps its property.
  void Load_From_Text(const std::string& text);
};

// The display defaults of a session, user, group or company.
class O_Defaults {
 public:
  // The values of a new set; its session is the default session.
  O_Defaults();
  O_Defaults(const O_Defaults&) = delete;
  O_Defaults& operator=(const O_Defaults&) = delete;
  virtual ~O_Defaults() = default;

  // Back to the caption and title fonts, edits, report and grid settings of
  // a new set.
  void Init_Defaults();
  // Nothing when the other set was never loaded. Otherwise copies its loaded
  // flag, edit settings, edit font and caption and title attributes; its
  // grid settings when its grid flag is "1"; its report fonts when its
  // report flag is "1". Never the session id, `Is_Caption_Near_Control`,
  // report lines, heights or margins.
  virtual void Assign(const O_Defaults& other);
  void Copy_From_Defaults(const O_Defaults& other) { Assign(other); }
  // Reads the stored form (see the header comment): `is_loaded` becomes
  // "1"; attributes, edit font, EDIT_3D and EDIT_SHADE when present and not
  // empty; EDIT_COLOR and DS_COLOR when above 0 (black and the system
  // colours are never taken); the grid settings only when G_USER is "1" and
  // the report fonts only when R_User is "1" (fonts when not blank, colours
  // when above 0).
  virtual void Load_From_Flds(const O_Flds& flds);
  // Writes the stored form in the order of the header comment: report fonts
  // empty unless the report flag is "1", grid fonts empty and grid colours
  // 0 unless the grid flag is "1".
  virtual void Convert2Flds(O_Flds& flds) const;

  const std::string& session_id() const { return f_session_id; }
  void Setsession_id(const std::string& id) { f_session_id = id; }
  T_Logic Is_Caption_Near_Control() const { return F_Is_Caption_Near_Control; }
  void SetIs_Caption_Near_Control(T_Logic v) { F_Is_Caption_Near_Control = v; }
  T_Logic is_loaded() const { return f_is_loaded; }
  void Setis_loaded(T_Logic v) { f_is_loaded = v; }

  T_Logic Edit_Ctrl3D() const { return F_Edit_Ctrl3D; }
  void SetEdit_Ctrl3D(T_Logic v) { F_Edit_Ctrl3D = v; }
  T_Logic Edit_Ctrl_Shaded() const { return F_Edit_Ctrl_Shaded; }
  // Stores "0" while `Edit_Ctrl3D` is "1".
  void SetEdit_Ctrl_Shaded(T_Logic v);
  // The depth while edits are shaded; 0 otherwise.
  int Shadow_Depth() const;
  void SetShadow_Depth(int v) { F_Shadow_Depth = v; }
  T_Color Edit_Color() const { return F_Edit_Color; }
  void SetEdit_Color(T_Color v) { F_Edit_Color = v; }
  T_Color Disable_Edit_Color() const { return F_Disable_Edit_Color; }
  void SetDisable_Edit_Color(T_Color v) { F_Disable_Edit_Color = v; }
  const std::string& Edit_Font_astext() const { return F_Edit_Font_astext; }
  void SetEdit_Font_astext(const std::string& v) { F_Edit_Font_astext = v; }
  O_Text_Attributes& Caption_Attributes() { return F_Caption_Attributes; }
  const O_Text_Attributes& Caption_Attributes() const { return F_Caption_Attributes; }
  O_Text_Attributes& Title_Attributes() { return F_Title_Attributes; }
  const O_Text_Attributes& Title_Attributes() const { return F_Title_Attributes; }
  const std::string& Caption_Font_astext() const { return F_Caption_Attributes.Font_astext; }
  void SetCaption_Font_astext(const std::string& v) { F_Caption_Attributes.Font_astext = v; }
  const std::string& Title_Font_astext() const { return F_Title_Attributes.Font_astext; }
  void SetTitle_Font_astext(const std::string& v) { F_Title_Attributes.Font_astext = v; }

  T_Logic Report_Fonts_User_Defined() const { return F_Report_Fonts_User_Defined; }
  void SetReport_Fonts_User_Defined(T_Logic v) { F_Report_Fonts_User_Defined = v; }
  const std::string& Report_Caption_Item_Font_astext() const { return F_Report_Caption_Item_Font_astext; }
  void SetReport_Caption_Item_Font_astext(const std::string& v) { F_Report_Caption_Item_Font_astext = v; }
  const std::string& Report_Table_Header_Font_astext() const { return F_Report_Table_Header_Font_astext; }
  void SetReport_Table_Header_Font_astext(const std::string& v) { F_Report_Table_Header_Font_astext = v; }
  const std::string& Report_Group_Header_Font_astext() const { return F_Report_Group_Header_Font_astext; }
  void SetReport_Group_Header_Font_astext(const std::string& v) { F_Report_Group_Header_Font_astext = v; }
  const std::string& Report_Column_Data_Font_astext() const { return F_Report_Column_Data_Font_astext; }
  void SetReport_Column_Data_Font_astext(const std::string& v) { F_Report_Column_Data_Font_astext = v; }
  const std::string& Report_Footer_Item_Font_astext() const { return F_Report_Footer_Item_Font_astext; }
  void SetReport_Footer_Item_Font_astext(const std::string& v) { F_Report_Footer_Item_Font_astext = v; }
  T_Logic Report_Hor_Lines() const { return F_Report_Hor_Lines; }
  void SetReport_Hor_Lines(T_Logic v) { F_Report_Hor_Lines = v; }
  T_Logic Report_Ver_Lines() const { return F_Report_Ver_Lines; }
  void SetReport_Ver_Lines(T_Logic v) { F_Report_Ver_Lines = v; }
  int Report_Col_Header_Height() const { return F_Report_Col_Header_Height; }
  void SetReport_Col_Header_Height(int v) { F_Report_Col_Header_Height = v; }
  int Report_Row_Height() const { return F_Report_Row_Height; }
  void SetReport_Row_Height(int v) { F_Report_Row_Height = v; }
  int Report_Left_Margin() const { return F_Report_Left_Margin; }
  void SetReport_Left_Margin(int v) { F_Report_Left_Margin = v; }
  int Report_Right_Margin() const { return F_Report_Right_Margin; }
  void SetReport_Right_Margin(int v) { F_Report_Right_Margin = v; }
  int Report_Top_Margin() const { return F_Report_Top_Margin; }
  void SetReport_Top_Margin(int v) { F_Report_Top_Margin = v; }
  int Report_Bottom_Margin() const { return F_Report_Bottom_Margin; }
  void SetReport_Bottom_Margin(int v) { F_Report_Bottom_Margin = v; }

  T_Logic Grid_User_Defined() const { return F_Grid_User_Defined; }
  void SetGrid_User_Defined(T_Logic v) { F_Grid_User_Defined = v; }
  const std::string& Grid_Header_Font_astext() const { return F_Grid_Header_Font_astext; }
  void SetGrid_Header_Font_astext(const std::string& v) { F_Grid_Header_Font_astext = v; }
  const std::string& Grid_Footer_Font_astext() const { return F_Grid_Footer_Font_astext; }
  void SetGrid_Footer_Font_astext(const std::string& v) { F_Grid_Footer_Font_astext = v; }
  T_Color Grid_Cell_Color() const { return F_Grid_Cell_Color; }
  void SetGrid_Cell_Color(T_Color v) { F_Grid_Cell_Color = v; }
  T_Color Grid_Second_Color() const { return F_Grid_Second_Color; }
  void SetGrid_Second_Color(T_Color v) { F_Grid_Second_Color = v; }
  T_Color Grid_Inactive_Color() const { return F_Grid_Inactive_Color; }
  void SetGrid_Inactive_Color(T_Color v) { F_Grid_Inactive_Color = v; }
  T_Color Grid_Hilight_Color() const { return F_Grid_Hilight_Color; }
  void SetGrid_Hilight_Color(T_Color v) { F_Grid_Hilight_Color = v; }
  T_Color Grid_Mark_Hilight_Color() const { return F_Grid_Mark_Hilight_Color; }
  void SetGrid_Mark_Hilight_Color(T_Color v) { F_Grid_Mark_Hilight_Color = v; }
  T_Color Grid_Mark_Color() const { return F_Grid_Mark_Color; }
  void SetGrid_Mark_Color(T_Color v) { F_Grid_Mark_Color = v; }

 private:
  void default_text();
  void default_report();
  void default_grid();

  std::string f_session_id;
  T_Logic F_Is_Caption_Near_Control = kLogicTrue;
  T_Logic f_is_loaded = kLogicFalse;
  T_Logic F_Edit_Ctrl3D = kLogicFalse;
  T_Logic F_Edit_Ctrl_Shaded = kLogicFalse;
  int F_Shadow_Depth = 3;
  T_Color F_Edit_Color = kClWhite;
  T_Color F_Disable_Edit_Color = kClBtnFace;
  std::string F_Edit_Font_astext;
  O_Text_Attributes F_Caption_Attributes;
  O_Text_Attributes F_Title_Attributes;
  T_Logic F_Report_Fonts_User_Defined = kLogicFalse;
  std::string F_Report_Caption_Item_Font_astext;
  std::string F_Report_Table_Header_Font_astext;
  std::string F_Report_Group_Header_Font_astext;
  std::string F_Report_Column_Data_Font_astext;
  std::string F_Report_Footer_Item_Font_astext;
  T_Logic F_Report_Hor_Lines = kLogicFalse;
  T_Logic F_Report_Ver_Lines = kLogicFalse;
  int F_Report_Col_Header_Height = 0;
  int F_Report_Row_Height = 0;
  int F_Report_Left_Margin = 0;
  int F_Report_Right_Margin = 0;
  int F_Report_Top_Margin = 0;
  int F_Report_Bottom_Margin = 0;
  T_Logic F_Grid_User_Defined = kLogicFalse;
  std::string F_Grid_Header_Font_astext;
  std::string F_Grid_Footer_Font_astext;
  T_Color F_Grid_Cell_Color = kClWhite;
  T_Color F_Grid_Second_Color = kClGridSecond;
  T_Color F_Grid_Inactive_Color = kClBtnFace;
  T_Color F_Grid_Hilight_Color = kClYellow;
  T_Color F_Grid_Mark_Hilight_Color = kClRed;
  T_Color F_Grid_Mark_Color = kClGreen;
};

// The defaults of the sessions that asked for their own set. The list owns
// them; they live until the program ends. (Sets of users, groups and
// companies belong to their holders and are not listed.)
class O_Defaults_list : public O_List<O_Defaults> {
 public:
  O_Defaults_list() = default;
  ~O_Defaults_list() override { clear_data(); }

  // In single-session mode the global defaults. Otherwise the first listed
  // set of that session, or a new set of that session, listed.
  O_Defaults* get_defaults_by_session(const std::string& session_id);
  O_Defaults* get_item(int index) const { return get_obj(index); }
};

// The columns of the stored form, for the declarations of the tables whose
// rows carry a set of defaults.
std::vector<Schema_Column> Defaults_Schema_Columns();

// The global defaults.
O_Defaults& Get_Global_Defaults();
// The list of the sessions' sets.
O_Defaults_list& Defaults_List();
// `get_defaults_by_session` of the global list.
O_Defaults* Get_Session_Defaults(const std::string& session_id);

}  // namespace vdo
