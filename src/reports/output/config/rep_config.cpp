// The report configuration: its header and rows, applying them to report
// items and columns, and its save and loads.
#include "reports/output/config/rep_config.h"

#include <cmath>

#include "controls/paint/fonts.h"
#include "controls/paint/screen_metrics.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/schema.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "modules/detail_class.h"
#include "reports/engine/model/rep_controls.h"
#include "session/defaults.h"

namespace vdo {
namespace embedded {
// A const at namespace scope has internal linkage by default; `extern` makes this name refer to
// the one shared definition text that `Stored_Definition` hands out.
extern const std::string_view report_tr_rep_config_json;
}  // namespace embedded

namespace {

constexpr const char* kHeader_Tbl = "S_REP_CONFIG_HEADER_TBL";
constexpr const char* kDetail_Tbl = "S_REP_CONFIG_DETAIL_TBL";
constexpr const char* kDetails = "Rep_Details";
// The order must match the enum below: each font accessor uses one index both here and in
// `F_Fonts`. `Load_System_Config` also walks this list, so a property added here gets the system
// font too.
constexpr const char* kFont_Props[4] = {"REP_FONT", "TBL_HEADER_FONT", "TBL_DATA_FONT", "GRP_HEADER_FONT"};
enum { kReport_Font, kHeader_Font, kData_Font, kGroup_Font };
constexpr const char* kSystem_Font = "MS Sans Serif,0,8,0000";

// Page header, page footer, item and unparented elements take the report
// font and the row's own font.
bool takes_report_font(T_Element_Parent parent) { return parent <= epItem; }

}  // namespace

// A value outside the three cases gives "", which `Rep_Config_Align_From_Text` refuses, so reading
// such a row back leaves the target's alignment alone.
std::string Rep_Config_Align_Text(T_Alignment alignment) {
  switch (alignment) {
    case taLeftJustify: return "LEFT";
    case taRightJustify: return "RIGHT";
    case taCenter: return "CENTER";
  }
  return "";
}

// The match is exact and in upper case. On false `alignment` is left untouched, and `Set_Column`
// relies on that: it ignores the result and keeps the column's own value.
bool Rep_Config_Align_From_Text(const std::string& text, T_Alignment& alignment) {
  if (text == "CENTER") alignment = taCenter;
  else if (text == "LEFT") alignment = taLeftJustify;
  else if (text == "RIGHT") alignment = taRightJustify;
  else return false;
  return true;
}

// The four font objects are made once and live as long as the configuration. The accessors
// dereference them without a check and return references to them.
TRep_Config::TRep_Config() {
  for (auto& font : F_Fonts) font = std::make_unique<t_font>();
}

// Defined here and not in the header, where `t_font` is only forward-declared: destroying the
// `unique_ptr` members needs the complete type.
TRep_Config::~TRep_Config() = default;

T_Definition_Source TRep_Config::Stored_Definition() const {
  return {"tr_rep_config.json", embedded::report_tr_rep_config_json};
}

// The hook is set whatever status the creation returns, and captures `this`. It can only report
// failure through `ok`, so it leaves the real status in `f_clear_error`, from which `Save2Disk`
// returns it.
int TRep_Config::Create_Config(const std::string& M_Id, const std::string& s_id, std::string& error) {
  const int rc = create_session_class(M_Id, s_id, error);
  // A default saved clears the other defaults inside the save's own
  // transaction: a failure there undoes the save.
  After_Save = [this](T_Logic& ok) {
    if (Text("DEFAULT_REP") != "1") return;
    if (const int cleared = Clear_Other_Defaults(); cleared != 0) {
      f_clear_error = cleared;
      ok = kLogicFalse;
    }
  };
  return rc;
}

std::string TRep_Config::Owner_Module_Id() const {
  const std::string own = TVoucher_Class::Owner_Module_Id();
  return own.empty() ? Form_Module_Id : own;
}

// ---------------------------------------------------------------------------
// Header

std::string TRep_Config::Rep_Id() const { return get_prop_astext("Rep_Id"); }
void TRep_Config::SetRep_Id(const std::string& v) { set_prop_astext("Rep_Id", v); }
// Only a definite `kLogicTrue` from `Empty_Prop` means there is no number; `Save2Disk` then starts
// a new record.
bool TRep_Config::Has_Rep_Id() const { return Empty_Prop("Rep_Id") != kLogicTrue; }
std::string TRep_Config::Text(const char* prop) const { return get_prop_astext(prop); }
void TRep_Config::SetText(const char* prop, const std::string& v) { set_prop_astext(prop, v); }

// An unknown property reads as 0. Others are rounded to the nearest whole number, halves away from
// zero: 2.5 gives 3 and -2.5 gives -3.
int TRep_Config::Number(const char* prop) const {
  const O_Abs_Property* p = Get_Prop(prop);
  return p == nullptr ? 0 : static_cast<int>(std::lround(p->AsNum()));
}

// An unknown property is passed over silently, so a misspelt name stores nothing.
void TRep_Config::SetNumber(const char* prop, int v) {
  if (O_Abs_Property* p = Get_Prop(prop)) p->SetAsNum(v);
}

TPrinterOrientation TRep_Config::Page_Orientation() const {
  return Text("PRN_DIRECTION") == "L" ? poLandscape : poPortrait;
}

void TRep_Config::SetPage_Orientation(TPrinterOrientation v) { SetText("PRN_DIRECTION", v == poLandscape ? "L" : "P"); }

// Rewrites the held font in place, so a reference taken earlier from the same accessor changes
// with it. Copy the font to keep its present state. `index` and `prop` must belong to the same
// font.
t_font& TRep_Config::refreshed(int index, const char* prop) {
  Text_To_Font(*F_Fonts[index], Text(prop));
  return *F_Fonts[index];
}

t_font& TRep_Config::Report_Font() { return refreshed(kReport_Font, kFont_Props[kReport_Font]); }
t_font& TRep_Config::Table_Header_Font() { return refreshed(kHeader_Font, kFont_Props[kHeader_Font]); }
t_font& TRep_Config::Table_Data_Font() { return refreshed(kData_Font, kFont_Props[kData_Font]); }
t_font& TRep_Config::Group_Header_Font() { return refreshed(kGroup_Font, kFont_Props[kGroup_Font]); }

// The cast comes before the division to keep the fraction: 96 pixels per inch give 96 / 24 = 4
// pixels per unit, and 100 give about 4.17, where integer division would give 4.
double TRep_Config::Screen_Ratio() { return static_cast<double>(Screen_PPI_X()) / kRep_Config_Units_Per_Inch; }

// Rounding comes last, after the multiplication: 10 units at 100 pixels per inch are 41.67, so 42
// pixels. Rounding the ratio first would give 40. The other three margins work the same way.
int TRep_Config::pxLeft_Margin() const { return static_cast<int>(std::lround(Number("LEFT_MARGIN") * Screen_Ratio())); }
int TRep_Config::pxRight_Margin() const {
  return static_cast<int>(std::lround(Number("RIGHT_MARGIN") * Screen_Ratio()));
}
int TRep_Config::pxTop_Margin() const { return static_cast<int>(std::lround(Number("TOP_MARGIN") * Screen_Ratio())); }
int TRep_Config::pxBottom_Margin() const {
  return static_cast<int>(std::lround(Number("BOTTOM_MARGIN") * Screen_Ratio()));
}

// ---------------------------------------------------------------------------
// Rows

O_Abs_Detail_Class& TRep_Config::Rows() const { return *Detail_By_Id(kDetails); }
int TRep_Config::Row_Count() const { return Rows().Rows_Count(); }

// `name` must be a column of the rows' definition, since the lookup's result is dereferenced
// directly.
O_Detail_Property& TRep_Config::column(const char* name) const { return *Rows().Col_By_Fld_Name(name); }

std::string TRep_Config::Row_Text(int row, const char* name) const { return column(name).Get_AsText(row); }

// Both sides are upper-cased, so the match ignores case. It is a scan from the first row on each
// call, so of two rows with one name the first wins. An empty name can match a row with an empty
// name, which is why the callers that read or write rows test the name as well.
int TRep_Config::Get_Item_Row(const std::string& Item_name) const {
  const std::string wanted = Upper_Text(Item_name);
  const O_Detail_Property& names = column("ITEM_NAME");
  for (int row = 0; row < Row_Count(); ++row)
    if (Upper_Text(names.Get_AsText(row)) == wanted) return row;
  return -1;
}

void TRep_Config::write_common(int row, const std::string& name, int left, int top, int width, int height,
                               T_Alignment alignment, T_Color clr, bool hidden, const std::string& acaption,
                               const std::string& lcaption) {
  column("ITEM_ACAPTION").Set_AsText(row, acaption);
  column("ITEM_LCAPTION").Set_AsText(row, lcaption);
  column("ITEM_NAME").Set_AsText(row, Upper_Text(name));
  column("ITEM_WIDTH").Set_AsNum(row, width);
  column("ITEM_LEFT").Set_AsNum(row, left);
  column("ITEM_TOP").Set_AsNum(row, top);
  column("ITEM_HEIGHT").Set_AsNum(row, height);
  column("ITEM_ALIGN").Set_AsText(row, Rep_Config_Align_Text(alignment));
  // Colour 0 is skipped, not written: a row that already has a colour keeps it. The mode below is
  // written either way, so an item shown again loses its "H".
  if (clr != 0) column("ITEM_COLOR").Set_AsText(row, Num2Text(clr));
  column("ITEM_MODE").Set_AsText(row, hidden ? "H" : "");
}

void TRep_Config::Put_Item(const O_Rep_Custom_Item& Item) { Put_Item_With_Color(Item, Item.User_Color()); }

void TRep_Config::Put_Item_With_Color(const O_Rep_Custom_Item& Item, T_Color Clr) {
  if (Item.Name().empty() || Item.Item_Mode() == imAlwaysHidden) return;
  int row = Get_Item_Row(Item.Name());
  // `Add_Empty_Row` is taken to return the new row count, so the new row's index is one less: with
  // 5 rows it returns 6 and the row is 5.
  if (row < 0) row = Rows().Add_Empty_Row() - 1;
  column("ITEM_FONT").Set_AsText(row, Font_To_Text(Item.Font()));
  write_common(row, Item.Name(), Item.Left(), Item.Top(), Item.Width(), Item.Height(), Item.Alignment(), Clr,
               Item.Item_Mode() == imHidden, Item.Caption.AText(), Item.Caption.LText());
}

// `Left` is written with the other bounds, although `Set_Column` does not read it back. No
// ITEM_FONT is written.
void TRep_Config::Put_Column(const T_Rep_Config_Column& Column) {
  if (Column.Name.empty() || Column.Mode == imAlwaysHidden) return;
  int row = Get_Item_Row(Column.Name);
  if (row < 0) row = Rows().Add_Empty_Row() - 1;
  write_common(row, Column.Name, Column.Left, Column.Top, Column.Width, Column.Height, Column.Alignment,
               Column.User_Color, Column.Mode == imHidden, Column.ACaption, Column.LCaption);
  column("ITEM_ORDER").Set_AsNum(row, Column.order);
  column("HEADER_ALIGN").Set_AsText(row, Rep_Config_Align_Text(Column.Header_Alignment));
  column("FOOTER_ALIGN").Set_AsText(row, Rep_Config_Align_Text(Column.Footer_Alignment));
}

// The fonts go first, before the row is looked up, so an item without a row still takes the
// configuration's fonts although the result is `kLogicFalse`.
T_Logic TRep_Config::Set_Item(O_Rep_Custom_Item& Item, T_Element_Parent Element_Parent) {
  Apply_Item_Fonts(Item, Element_Parent);
  const int row = Get_Item_Row(Item.Name());
  if (row < 0 || Item.Name().empty()) return kLogicFalse;
  // Only "H" acts. An empty mode does not make the item visible, so one hidden by design stays
  // hidden.
  if (Row_Text(row, "ITEM_MODE") == "H") Item.SetItem_Mode(imHidden);
  // Bounds have no "not set" value as captions and colour do: a stored 0 is applied like any other
  // number.
  Item.SetWidth(column("ITEM_WIDTH").Get_AsInt(row));
  Item.SetHeight(column("ITEM_HEIGHT").Get_AsInt(row));
  Item.SetTop(column("ITEM_TOP").Get_AsInt(row));
  Item.SetLeft(column("ITEM_LEFT").Get_AsInt(row));
  if (const std::string a = Row_Text(row, "ITEM_ACAPTION"); !a.empty()) Item.Caption.SetAText(a);
  if (const std::string l = Row_Text(row, "ITEM_LCAPTION"); !l.empty()) Item.Caption.SetLText(l);
  if (const int clr = Text2Int(Row_Text(row, "ITEM_COLOR")); clr != 0) Item.SetUser_Color(clr);
  if (takes_report_font(Element_Parent)) {
    // Works on a copy of the report font that `Apply_Item_Fonts` has just given the item. An empty
    // ITEM_FONT leaves the copy as it is, so the item keeps the report font.
    t_font font = Item.Font();
    Text_To_Font(font, Row_Text(row, "ITEM_FONT"));
    Item.SetFont(font);
  }
  T_Alignment alignment{};
  if (Rep_Config_Align_From_Text(Row_Text(row, "ITEM_ALIGN"), alignment)) Item.SetAlignment(alignment);
  return kLogicTrue;
}

T_Logic TRep_Config::Set_Column(T_Rep_Config_Column& Column) {
  const int row = Get_Item_Row(Column.Name);
  if (row < 0 || Column.Name.empty()) return kLogicFalse;
  // The two fixed modes are tested here because `Mode` is a plain field with no setter to guard
  // it.
  if (Row_Text(row, "ITEM_MODE") == "H" && Column.Mode != imAlwaysVisible && Column.Mode != imAlwaysHidden)
    Column.Mode = imHidden;
  Column.Width = column("ITEM_WIDTH").Get_AsInt(row);
  Column.Height = column("ITEM_HEIGHT").Get_AsInt(row);
  Column.Top = column("ITEM_TOP").Get_AsInt(row);
  if (const std::string a = Row_Text(row, "ITEM_ACAPTION"); !a.empty()) Column.ACaption = a;
  if (const std::string l = Row_Text(row, "ITEM_LCAPTION"); !l.empty()) Column.LCaption = l;
  if (const int clr = Text2Int(Row_Text(row, "ITEM_COLOR")); clr != 0) Column.User_Color = clr;
  // The result can be ignored: an empty or unknown text leaves the column's alignment as it was.
  // The header and footer alignments below do the same.
  Rep_Config_Align_From_Text(Row_Text(row, "ITEM_ALIGN"), Column.Alignment);
  Column.order = column("ITEM_ORDER").Get_AsInt(row);
  Rep_Config_Align_From_Text(Row_Text(row, "HEADER_ALIGN"), Column.Header_Alignment);
  Rep_Config_Align_From_Text(Row_Text(row, "FOOTER_ALIGN"), Column.Footer_Alignment);
  return kLogicTrue;
}

// The caller owns the result. It is a copy, so a later refresh of the held fonts does not change
// it.
std::unique_ptr<t_font> TRep_Config::Get_Item_Font(const std::string& Item_name, T_Element_Parent Element_Parent) {
  auto font = std::make_unique<t_font>();
  switch (Element_Parent) {
    case epColumnData:
    case epColumnFooter:
    case epGroupFooter: *font = Table_Data_Font(); break;
    case epColumnHeader: *font = Table_Header_Font(); break;
    case epGroupHeader: *font = Group_Header_Font(); break;
    default: {
      *font = Report_Font();
      // The row's text is read over the report font already copied in. Without a row, or with an
      // empty ITEM_FONT, the report font stands.
      if (const int row = Get_Item_Row(Item_name); row >= 0 && !Row_Text(row, "ITEM_FONT").empty())
        Text_To_Font(*font, Row_Text(row, "ITEM_FONT"));
    }
  }
  return font;
}

void TRep_Config::Apply_Item_Fonts(O_Rep_Custom_Item& Item, T_Element_Parent Element_Parent) {
  switch (Element_Parent) {
    case epColumnData:
    case epColumnFooter:
    case epGroupFooter: Item.SetFont(Table_Data_Font()); break;
    // The column keeps its header font itself; the table side gives it.
    case epColumnHeader: break;
    case epGroupHeader: Item.SetFont(Group_Header_Font()); break;
    default: Item.SetFont(Report_Font());
  }
}

// ---------------------------------------------------------------------------
// Disk

int TRep_Config::Save2Disk() {
  const std::string sid = session_id();
  // Must come before the save states are taken, so that what they restore is already the new,
  // unnumbered record.
  if (!Has_Rep_Id()) Init_Rec_Info();
  // Reset on each save; otherwise the status of an earlier failed clearing could be returned for
  // an unrelated failure of this one.
  f_clear_error = 0;
  // A commit that fails rolls back a save that went well: the keys it gave
  // go with it, so that saving again saves the whole configuration anew.
  const std::unique_ptr<Save_State> header = Keep_Save_State();
  const std::unique_ptr<O_Abs_Detail_Class::Save_State> rows = Rows().Keep_Save_State();
  int rc = Start_Session_Trans(sid);
  if (rc == 0) {
    rc = TVoucher_Class::Save2Disk();
    // The base save knows only that the hook refused. When the clearing caused it, its own status
    // replaces the general one.
    if (rc != 0 && f_clear_error != 0) rc = f_clear_error;
  }
  // Called whatever happened before, even when the start failed. Its status counts only if all
  // else went well, so the first failure is the one returned.
  const int ended = End_Session_Trans(sid);
  if (rc == 0 && ended != 0) {
    // Header and rows go back together; restoring one alone would leave them disagreeing on
    // whether the record has been saved.
    Restore_Save_State(*header);
    Rows().Restore_Save_State(*rows);
    rc = ended;
  }
  if (rc != 0) return rc;
  // Read again from disk only after a successful commit. A failed save returns above, so the
  // values being edited are not replaced. The reload's own result does not change the returned 0.
  Disk2Class_By_Key();
  return 0;
}

// The keys select the screen and company, and the extra condition spares this configuration, whose
// own row matches them too. With A, B and C on one screen, saving B as default sets A and C to
// "0". `Rep_Id` must already be given, as it is when the save's hook calls this.
int TRep_Config::Clear_Other_Defaults() {
  const std::string sid = session_id();
  if (Check_Table_Exist(sid, kHeader_Tbl) != 0) return 0;
  O_Flds keys;
  keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(sid));
  keys.Add_Text_Fld("REP_FORM_NAME", Text("REP_FORM_NAME"));
  O_Flds set;
  set.Add_Text_Fld("DEFAULT_REP", "0");
  O_Query_Params params;
  params.Set_Text("RC_REP_ID", Rep_Id());
  return Update_Table_Flds(sid, kHeader_Tbl, &keys, "REP_ID <> :RC_REP_ID", set, &params, 0);
}

T_Logic TRep_Config::Load_Default_Config() {
  const std::string sid = session_id();
  if (Check_Table_Exist(sid, kHeader_Tbl) != 0) return kLogicTrue;
  // The system fonts go in before the search, so that the fonts of a default that is found replace
  // them, not the reverse. REP_FORM_NAME must be set before the call, since it is one of the
  // search keys.
  Load_System_Config();
  O_Flds keys;
  keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(sid));
  keys.Add_Text_Fld("REP_FORM_NAME", Text("REP_FORM_NAME"));
  keys.Add_Text_Fld("DEFAULT_REP", "1");
  return Disk2Class_By_Flds(keys, kLogicTrue);
}

// Changes the font texts only; the font objects follow at the next call of their accessors. The
// choice is all or nothing: either all four come from the defaults or all four from
// `kSystem_Font`.
void TRep_Config::Load_System_Config() {
  const O_Defaults* defaults = Get_Session_Defaults(session_id());
  if (defaults == nullptr) return;
  if (defaults->Report_Fonts_User_Defined() == kLogicTrue) {
    SetText("REP_FONT", defaults->Report_Caption_Item_Font_astext());
    SetText("TBL_HEADER_FONT", defaults->Report_Table_Header_Font_astext());
    SetText("GRP_HEADER_FONT", defaults->Report_Group_Header_Font_astext());
    SetText("TBL_DATA_FONT", defaults->Report_Column_Data_Font_astext());
    return;
  }
  for (const char* prop : kFont_Props) SetText(prop, kSystem_Font);
}

// The column pair at the end of the header's entry is the one `Clear_Other_Defaults` and
// `Load_Default_Config` search by.
void Register_Rep_Config_Schema() {
  Register_Table_Schema(
      {kHeader_Tbl,
       {Text_Col("REP_ID", 20), Text_Col("REP_ACAPTION", 100), Text_Col("REP_LCAPTION", 100),
        Text_Col("REP_FORM_NAME", 100), Text_Col("PRN_DIRECTION", 1), Text_Col("REP_FONT", 100),
        Text_Col("TBL_HEADER_FONT", 100), Text_Col("TBL_DATA_FONT", 100), Text_Col("GRP_HEADER_FONT", 100),
        Num_Col("LEFT_MARGIN"), Num_Col("TOP_MARGIN"), Num_Col("RIGHT_MARGIN"), Num_Col("BOTTOM_MARGIN"),
        Num_Col("COL_HEAD_HEIGHT"), Num_Col("ROW_HEIGHT"), Logic_Col("DEFAULT_REP"), Logic_Col("HOR_LINES"),
        Logic_Col("VER_LINES"), Text_Col("REC_OWNER", 1)},
       {"REP_ID"},
       true,
       // A screen's configurations of one company, and its default.
       {{{"COMP_ID", "REP_FORM_NAME"}}}});
  // ITEM_COLOR is a text column because `write_common` stores the number through `Num2Text` and
  // the readers turn it back with `Text2Int`; an empty text counts as no colour. ITEM_MODE needs
  // one character, for "H".
  Register_Table_Schema({kDetail_Tbl,
                         {Text_Col("REP_ID", 20), Text_Col("ITEM_NAME", 100), Num_Col("ITEM_WIDTH"),
                          Num_Col("ITEM_ORDER"), Text_Col("ITEM_MODE", 1), Num_Col("ITEM_LEFT"),
                          Text_Col("ITEM_ALIGN", 10), Text_Col("HEADER_ALIGN", 10), Text_Col("FOOTER_ALIGN", 10),
                          Num_Col("ITEM_TOP"), Num_Col("ITEM_HEIGHT"), Text_Col("ITEM_FONT", 100),
                          Text_Col("ITEM_COLOR", 20), Text_Col("ITEM_ACAPTION", 100), Text_Col("ITEM_LCAPTION", 100)},
                         {"REP_ID"}});
}

}  // namespace vdo
