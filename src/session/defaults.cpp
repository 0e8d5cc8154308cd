// Display defaults, their stored form, the sessions' sets, and language modes.
#include "session/defaults.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"

namespace vdo {
namespace {

// Also the fallback face in `Build_Font_Text`, so a font text built there never starts with an
// empty part.
constexpr const char* kDefaultFontName = "MS Sans Serif";

// Shorthand for the built-in fonts, with only weight and slant to choose: `font(kClMaroon, 10,
// true)` gives "MS Sans Serif,128,10,1000".
std::string font(T_Color color, int size, bool bold, bool italic = false) {
  T_Font_Styles styles;
  styles.bold = bold;
  styles.italic = italic;
  return Build_Font_Text(kDefaultFontName, color, size, styles);
}

// A colour number as stored (a number beyond 32 bits, or not a number,
// gives 0); values above 2^31 are unsigned forms of system colours and keep
// their bits.
T_Color color_of_number(long double value) {
  // Infinity and NaN must go first: converting a floating value that the integer type cannot hold
  // is undefined in C++.
  if (!std::isfinite(value)) return 0;
  const long double rounded = std::nearbyint(value);
  // The accepted range joins the signed and the unsigned 32-bit ranges, because the same colour
  // may be stored either as a negative number or as its unsigned twin.
  if (rounded < static_cast<long double>(std::numeric_limits<std::int32_t>::min()) ||
      rounded > static_cast<long double>(std::numeric_limits<std::uint32_t>::max()))
    return 0;
  // Going through uint32_t keeps the bit pattern: 4278190095 is 0xFF00000F and becomes -16777201,
  // the button face.
  if (rounded > static_cast<long double>(std::numeric_limits<std::int32_t>::max()))
    return static_cast<T_Color>(static_cast<std::uint32_t>(rounded));
  return static_cast<T_Color>(rounded);
}

// The colour of a stored field when it is one to take: present, and a plain
// colour above 0 (black and the system colours are never taken).
bool stored_color(const O_Flds& flds, const char* name, T_Color& color) {
  // On every false return `color` is untouched, so callers may ignore the result and simply keep
  // the value they had.
  if (flds.Fld_Is_Exist(name) == nullptr) return false;
  const long double value = flds.get_num(name);
  // Written as "not above 0" rather than "0 or less" so that a NaN is refused too. The upper limit
  // shuts out the unsigned forms of system colours, which `color_of_number` alone would accept.
  if (!(value > 0) || value > static_cast<long double>(std::numeric_limits<std::int32_t>::max())) return false;
  color = color_of_number(value);
  return true;
}

// The text of a stored font field when it is one to take: not blank.
bool stored_font(const O_Flds& flds, const char* name, std::string& font_text) {
  // Trimming serves only the blank test; the text is taken over with its spaces as stored.
  const std::string text = flds.get_text(name);
  if (Trim_Text(text).empty()) return false;
  font_text = text;
  return true;
}

// The text before the first "," of `rest`, which loses it and its comma;
// empty and nothing removed when there is no comma.
std::string take_part(std::string& rest) {
  // An empty result has two meanings: for ",255" the part is empty and its comma is consumed,
  // while for "255" nothing is consumed and the text stays in `rest` for the next reader.
  const std::size_t comma = rest.find(',');
  if (comma == std::string::npos) return "";
  std::string part = rest.substr(0, comma);
  rest.erase(0, comma + 1);
  return part;
}

}  // namespace

// The parts are found again by their commas, so a face name must not contain one. An empty name
// with kNoColor, size 0 and bold gives "MS Sans Serif,0,8,1000".
std::string Build_Font_Text(const std::string& name, T_Color color, int size, const T_Font_Styles& styles) {
  const std::string face = name.empty() ? kDefaultFontName : name;
  if (color == kNoColor) color = 0;
  if (size == 0) size = 8;
  std::string text = face + "," + Num2Text(color) + "," + Num2Text(size) + ",";
  text += styles.bold ? '1' : '0';
  text += styles.italic ? '1' : '0';
  text += styles.underline ? '1' : '0';
  text += styles.strike_out ? '1' : '0';
  return text;
}

// ---------------------------------------------------------------------------
// O_Text_Attributes

std::string O_Text_Attributes::Convert2Text() const {
  // Each ordinal is written as one character, which works only while these enumerations stay
  // within 0 to 9. The font text comes last because it has commas of its own.
  std::string text = Num2Text(ShadowColor) + "," + Num2Text(GraduationFrom) + ",";
  text += static_cast<char>('0' + ShadowDirection);
  text += static_cast<char>('0' + ShadowStyle);
  text += static_cast<char>('0' + GraduationFace);
  return text + "," + Font_astext;
}

// Three parts are cut off the front and whatever remains is the font. "5,255,120,MS Sans
// Serif,0,10,1000" gives shadow colour 5, graduation colour 255, the ordinals 1, 2 and 0, and the
// font "MS Sans Serif,0,10,1000".
void O_Text_Attributes::Load_From_Text(const std::string& text) {
  std::string rest = text;
  if (const std::string part = take_part(rest); !part.empty()) ShadowColor = color_of_number(Text2Num(part));
  if (const std::string part = take_part(rest); !part.empty()) GraduationFrom = color_of_number(Text2Num(part));
  const std::string ordinals = take_part(rest);
  // Digits are checked one by one, so a short or partly invalid group still sets the properties
  // whose digits are good. A character below "0" gives a negative value and is refused by the same
  // range test.
  auto ordinal = [&](std::size_t at, int count, auto& property) {
    if (at >= ordinals.size()) return;
    const int value = static_cast<unsigned char>(ordinals[at]) - '0';
    if (value >= 0 && value < count) property = static_cast<std::remove_reference_t<decltype(property)>>(value);
  };
  ordinal(0, enum_count<TShadowDirection>(), ShadowDirection);
  ordinal(1, enum_count<TShadowStyle>(), ShadowStyle);
  ordinal(2, enum_count<TGraduationFace>(), GraduationFace);
  // Unlike the other properties the font is replaced even by an empty remainder, as after
  // "5,255,120,".
  Font_astext = rest;
}

// ---------------------------------------------------------------------------
// O_Defaults

O_Defaults::O_Defaults() : f_session_id(Default_Session_Id()) {
  // The font members have no initial value in the class, so the constructor has to fill them all:
  // the edit font here, the others through the three helpers it shares with `Init_Defaults`.
  F_Edit_Font_astext = Build_Font_Text("", 0, 8, {});
  default_text();
  default_report();
  default_grid();
}

// Touches the fonts only; shadow and graduation of both attributes stay as they are.
void O_Defaults::default_text() {
  F_Caption_Attributes.Font_astext = font(0, 8, true);
  F_Title_Attributes.Font_astext = font(kClMaroon, 10, true);
}

void O_Defaults::default_report() {
  F_Report_Caption_Item_Font_astext = font(kClMaroon, 8, true);
  F_Report_Table_Header_Font_astext = font(0, 8, true);
  F_Report_Group_Header_Font_astext = font(0, 8, true, true);
  F_Report_Column_Data_Font_astext = font(0, 8, false);
  F_Report_Footer_Item_Font_astext = font(0, 8, true);
}

// The colours repeat the initial values in the class declaration, so a change to one must be made
// in both places.
void O_Defaults::default_grid() {
  F_Grid_Header_Font_astext = font(0, 8, true);
  F_Grid_Footer_Font_astext = font(0, 8, true);
  F_Grid_Cell_Color = kClWhite;
  F_Grid_Second_Color = kClGridSecond;
  F_Grid_Inactive_Color = kClBtnFace;
  F_Grid_Hilight_Color = kClYellow;
  F_Grid_Mark_Hilight_Color = kClRed;
  F_Grid_Mark_Color = kClGreen;
}

// Clears both user flags along with their settings, so a later `Convert2Flds` writes those groups
// as empty. The edit font, the loaded flag and the session id are left alone.
void O_Defaults::Init_Defaults() {
  default_text();
  F_Edit_Ctrl3D = kLogicFalse;
  F_Edit_Ctrl_Shaded = kLogicFalse;
  F_Shadow_Depth = 3;
  F_Edit_Color = kClWhite;
  F_Disable_Edit_Color = kClBtnFace;
  F_Report_Fonts_User_Defined = kLogicFalse;
  default_report();
  F_Grid_User_Defined = kLogicFalse;
  default_grid();
}

// The check uses the 3-D flag as it is at this moment, so a caller setting both must set 3-D
// first.
void O_Defaults::SetEdit_Ctrl_Shaded(T_Logic v) { F_Edit_Ctrl_Shaded = F_Edit_Ctrl3D == kLogicTrue ? kLogicFalse : v; }

// The stored depth survives while shading is off and comes back when shading is turned on again.
int O_Defaults::Shadow_Depth() const { return F_Edit_Ctrl_Shaded == kLogicTrue ? F_Shadow_Depth : 0; }

void O_Defaults::Assign(const O_Defaults& other) {
  // A set filled only through its setters counts as not loaded and is not copied until
  // `Setis_loaded` marks it.
  if (&other == this || other.f_is_loaded != kLogicTrue) return;
  f_is_loaded = other.f_is_loaded;
  F_Edit_Ctrl3D = other.F_Edit_Ctrl3D;
  F_Edit_Ctrl_Shaded = other.F_Edit_Ctrl_Shaded;
  F_Shadow_Depth = other.F_Shadow_Depth;
  F_Edit_Color = other.F_Edit_Color;
  F_Disable_Edit_Color = other.F_Disable_Edit_Color;
  F_Edit_Font_astext = other.F_Edit_Font_astext;
  F_Caption_Attributes.Assign(other.F_Caption_Attributes);
  F_Title_Attributes.Assign(other.F_Title_Attributes);
  // When the source has no grid settings of its own, this set keeps its grid values and its flag.
  // Sets can therefore be laid over one another, the later one winning only where it defines
  // something.
  if (other.F_Grid_User_Defined == kLogicTrue) {
    F_Grid_User_Defined = kLogicTrue;
    F_Grid_Header_Font_astext = other.F_Grid_Header_Font_astext;
    F_Grid_Footer_Font_astext = other.F_Grid_Footer_Font_astext;
    F_Grid_Cell_Color = other.F_Grid_Cell_Color;
    F_Grid_Second_Color = other.F_Grid_Second_Color;
    F_Grid_Inactive_Color = other.F_Grid_Inactive_Color;
    F_Grid_Hilight_Color = other.F_Grid_Hilight_Color;
    F_Grid_Mark_Hilight_Color = other.F_Grid_Mark_Hilight_Color;
    F_Grid_Mark_Color = other.F_Grid_Mark_Color;
  }
  // Decided apart from the grid group: a source may bring report fonts without grid settings, or
  // the reverse.
  if (other.F_Report_Fonts_User_Defined == kLogicTrue) {
    F_Report_Fonts_User_Defined = kLogicTrue;
    F_Report_Caption_Item_Font_astext = other.F_Report_Caption_Item_Font_astext;
    F_Report_Table_Header_Font_astext = other.F_Report_Table_Header_Font_astext;
    F_Report_Group_Header_Font_astext = other.F_Report_Group_Header_Font_astext;
    F_Report_Column_Data_Font_astext = other.F_Report_Column_Data_Font_astext;
    F_Report_Footer_Item_Font_astext = other.F_Report_Footer_Item_Font_astext;
  }
}

void O_Defaults::Load_From_Flds(const O_Flds& flds) {
  // Set before any field is looked at, so even a row with none of these columns makes the set one
  // that `Assign` will copy.
  f_is_loaded = kLogicTrue;
  auto text_of = [&](const char* name, std::string& text) {
    if (flds.Fld_Is_Exist(name) == nullptr) return false;
    text = flds.get_text(name);
    return !text.empty();
  };
  std::string text;
  if (text_of("CAP_ATTR", text)) F_Caption_Attributes.Load_From_Text(text);
  if (text_of("TITLE_ATTR", text)) F_Title_Attributes.Load_From_Text(text);
  if (text_of("EDIT_FONT", text)) F_Edit_Font_astext = text;
  // EDIT_3D has to be read before EDIT_SHADE, whose setter depends on it: with "1" in both, the
  // edits end up 3-D and unshaded.
  if (text_of("EDIT_3D", text)) F_Edit_Ctrl3D = Text2Logic(text);
  if (text_of("EDIT_SHADE", text)) SetEdit_Ctrl_Shaded(Text2Logic(text));
  // A refused colour keeps the present one. A DS_COLOR of -16777201, as written for the button
  // face, is skipped, and a new set still shows the button face because that is its initial value.
  stored_color(flds, "EDIT_COLOR", F_Edit_Color);
  stored_color(flds, "DS_COLOR", F_Disable_Edit_Color);

  // A missing or "0" flag skips the group without clearing it, so grid settings loaded earlier
  // into this set remain.
  if (flds.Fld_Is_Exist("G_USER") != nullptr && flds.get_logic("G_USER") == kLogicTrue) {
    F_Grid_User_Defined = kLogicTrue;
    stored_font(flds, "G_HDRFNT", F_Grid_Header_Font_astext);
    stored_font(flds, "G_FOOTFNT", F_Grid_Footer_Font_astext);
    stored_color(flds, "G_CCLR", F_Grid_Cell_Color);
    stored_color(flds, "G_SCCLR", F_Grid_Second_Color);
    stored_color(flds, "G_ICLR", F_Grid_Inactive_Color);
    stored_color(flds, "G_HCLR", F_Grid_Hilight_Color);
    stored_color(flds, "G_MHCLR", F_Grid_Mark_Hilight_Color);
    stored_color(flds, "G_MCLR", F_Grid_Mark_Color);
  }
  if (flds.Fld_Is_Exist("R_User") != nullptr && flds.get_logic("R_User") == kLogicTrue) {
    F_Report_Fonts_User_Defined = kLogicTrue;
    stored_font(flds, "R_CAPFNT", F_Report_Caption_Item_Font_astext);
    stored_font(flds, "R_T_HDRFNT", F_Report_Table_Header_Font_astext);
    stored_font(flds, "R_G_HDRFNT", F_Report_Group_Header_Font_astext);
    stored_font(flds, "R_COLFNT", F_Report_Column_Data_Font_astext);
    stored_font(flds, "R_FOOTFNT", F_Report_Footer_Item_Font_astext);
  }
}

// Every column is written on each call, so blanks and zeros replace older values in the row.
// `Load_From_Flds` reads those as nothing to take.
void O_Defaults::Convert2Flds(O_Flds& flds) const {
  flds.put_Text_Fld("CAP_ATTR", F_Caption_Attributes.Convert2Text());
  flds.put_Text_Fld("TITLE_ATTR", F_Title_Attributes.Convert2Text());
  flds.put_Text_Fld("EDIT_FONT", F_Edit_Font_astext);
  flds.put_Num_Fld("EDIT_COLOR", F_Edit_Color);
  flds.put_Num_Fld("DS_COLOR", F_Disable_Edit_Color);
  flds.put_Logic_Fld("EDIT_3D", F_Edit_Ctrl3D);
  flds.put_Logic_Fld("EDIT_SHADE", F_Edit_Ctrl_Shaded);
  const bool report = F_Report_Fonts_User_Defined == kLogicTrue;
  flds.put_Logic_Fld("R_User", F_Report_Fonts_User_Defined);
  flds.put_Text_Fld("R_CAPFNT", report ? F_Report_Caption_Item_Font_astext : "");
  flds.put_Text_Fld("R_T_HDRFNT", report ? F_Report_Table_Header_Font_astext : "");
  flds.put_Text_Fld("R_G_HDRFNT", report ? F_Report_Group_Header_Font_astext : "");
  flds.put_Text_Fld("R_COLFNT", report ? F_Report_Column_Data_Font_astext : "");
  flds.put_Text_Fld("R_FOOTFNT", report ? F_Report_Footer_Item_Font_astext : "");
  const bool grid = F_Grid_User_Defined == kLogicTrue;
  flds.put_Logic_Fld("G_USER", F_Grid_User_Defined);
  flds.put_Text_Fld("G_HDRFNT", grid ? F_Grid_Header_Font_astext : "");
  flds.put_Text_Fld("G_FOOTFNT", grid ? F_Grid_Footer_Font_astext : "");
  flds.put_Num_Fld("G_CCLR", grid ? F_Grid_Cell_Color : 0);
  flds.put_Num_Fld("G_SCCLR", grid ? F_Grid_Second_Color : 0);
  flds.put_Num_Fld("G_ICLR", grid ? F_Grid_Inactive_Color : 0);
  flds.put_Num_Fld("G_HCLR", grid ? F_Grid_Hilight_Color : 0);
  flds.put_Num_Fld("G_MHCLR", grid ? F_Grid_Mark_Hilight_Color : 0);
  flds.put_Num_Fld("G_MCLR", grid ? F_Grid_Mark_Color : 0);
}

// Same column order as `Convert2Flds`. A new stored setting needs a column here as well as a write
// there and a read in `Load_From_Flds`.
std::vector<Schema_Column> Defaults_Schema_Columns() {
  constexpr int kFont = 120;
  // Wider than a font because it holds a font text after two colours and three digits: at most 28
  // characters with commas for 32-bit colours, plus 120.
  constexpr int kAttr = 200;
  return {Text_Col("CAP_ATTR", kAttr),   Text_Col("TITLE_ATTR", kAttr), Text_Col("EDIT_FONT", kFont),
          Num_Col("EDIT_COLOR"),         Num_Col("DS_COLOR"),           Logic_Col("EDIT_3D"),
          Logic_Col("EDIT_SHADE"),       Logic_Col("R_USER"),           Text_Col("R_CAPFNT", kFont),
          Text_Col("R_T_HDRFNT", kFont), Text_Col("R_G_HDRFNT", kFont), Text_Col("R_COLFNT", kFont),
          Text_Col("R_FOOTFNT", kFont),  Logic_Col("G_USER"),           Text_Col("G_HDRFNT", kFont),
          Text_Col("G_FOOTFNT", kFont),  Num_Col("G_CCLR"),             Num_Col("G_SCCLR"),
          Num_Col("G_ICLR"),             Num_Col("G_HCLR"),             Num_Col("G_MHCLR"),
          Num_Col("G_MCLR")};
}

// ---------------------------------------------------------------------------
// The sessions' sets

O_Defaults* O_Defaults_list::get_defaults_by_session(const std::string& session_id) {
  // In this mode the session id is ignored and nothing is added to the list.
  if (Main_Data().single_session) return &Get_Global_Defaults();
  for (int i = 0; i < count(); ++i) {
    O_Defaults* set = get_obj(i);
    if (set != nullptr && set->session_id() == session_id) return set;
  }
  // A set made here has the built-in values and is not yet loaded; filling it is up to the caller.
  auto set = std::make_unique<O_Defaults>();
  set->Setsession_id(session_id);
  // The pointer is taken before the move, which leaves `set` empty. The list owns the object, so
  // callers must not delete it.
  O_Defaults* added = set.get();
  add(std::move(set));
  return added;
}

// Built on the first call, which is also when its constructor asks for the default session id.
O_Defaults& Get_Global_Defaults() {
  static O_Defaults defaults;
  return defaults;
}

O_Defaults_list& Defaults_List() {
  static O_Defaults_list list;
  return list;
}

// May create the set as a side effect, so asking for an unknown session id adds an entry outside
// single-session mode.
O_Defaults* Get_Session_Defaults(const std::string& session_id) {
  return Defaults_List().get_defaults_by_session(session_id);
}

}  // namespace vdo
