// Rendered elements: value texts, what they resolve from their parents
// (colour, alignment, ids), their rectangles, and the HTML cell. The
// languages are the system defaults: Arabic first (right to left), Latin
// second (left to right).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/paint/fonts.h"
#include "core/date_text.h"
#include "kit/python_oracle.h"
#include "kit/temp_dir.h"
#include "reports/engine/model/rep_controls.h"
#include "reports/engine/model/report.h"
#include "reports/engine/pages/elements.h"
#include "reports/engine/pages/number_format.h"
#include "reports/engine/pages/rows.h"

namespace vdo {
namespace {

// ---- Value texts -------------------------------------------------------

struct Num_Case {
  const char* name;
  long double value;
  // Rounding comes before the test for empty: 0.004 with two decimals counts as zero and is
  // cleared.
  int dec;
  // Only nfSigned writes a minus sign; the other three formats in the table put a negative number
  // in parentheses.
  T_Negative_Num_Format negative;
  // A character flag: '1' is yes and '0' is no. Used directly as a condition, '0' would count as
  // true.
  T_Logic clear_on_empty;
  const char* expected;
};

TEST(Element_Values, Numbers_By_Decimals_Sign_And_Clearing) {
  // name, value, decimals, negative format, Clear_On_Empty, text
  const std::vector<Num_Case> cases = {
      {"zero cleared", 0, 2, nfSigned, '1', ""},
      {"rounds to zero cleared", 0.004L, 2, nfSigned, '1', ""},
      {"zero kept", 0, 2, nfSigned, '0', "0.00"},
      {"signed", -1234.5L, 2, nfSigned, '0', "-1,234.50"},
      {"unsigned", -1234.5L, 2, nfUnsigned, '0', "(1,234.50)"},
      {"no sign", -1234.5L, 2, nfNoSign, '0', "(1,234.50)"},
      {"reverse sign", -1234.5L, 2, nfReverseSign, '0', "(1,234.50)"},
      {"no decimals rounds away", -1234.5L, 0, nfSigned, '0', "-1,235"},
      {"positive millions", 1234567.891L, 2, nfUnsigned, '0', "1,234,567.89"},
  };
  for (const Num_Case& c : cases) {
    // A new element for each case, so no setting carries over from the one before.
    O_Num_Element element(0, 0, 100, 20);
    element.Arabic_Value().SetAsNum(c.value);
    element.SetDec(c.dec);
    element.SetNegative_Format(c.negative);
    // With no decimals a half is rounded away from zero: -1234.5 becomes "-1,235", not "-1,234".
    element.SetClear_On_Empty(c.clear_on_empty);
    EXPECT_EQ(element.Get_Value_Text(), c.expected) << c.name;
  }
}

// A locale format that answers a fixed text, or fails.
class Fake_Locale_Format : public O_Locale_Number_Format {
 public:
  explicit Fake_Locale_Format(bool works) : works_(works) {}
  // On failure text is left untouched, so whatever the element then shows must come from its own
  // formatting.
  bool Format_Number(const std::string& value, std::string& text) override {
    seen = value;
    if (works_) text = "L<" + value + ">";
    return works_;
  }
  std::string seen;

 private:
  bool works_;
};

TEST(Element_Values, Locale_Format_From_The_Element_Or_Its_Number_Item) {
  Fake_Locale_Format working(true);
  // The registration is shared by the whole process and points to an object on this stack, so the
  // former one is kept and put back at the end. The checks between are all EXPECT, which lets a
  // failed check still reach that line.
  O_Locale_Number_Format* before = Register_Locale_Number_Format(&working);
  O_Num_Element element(0, 0, 100, 20);
  element.Arabic_Value().SetAsNum(-1234.5L);
  element.SetDec(2);
  EXPECT_EQ(element.Get_Value_Text(), "-1,234.50") << "nfDefined by default";
  element.SetPrintingFormat(nfWindows);
  // The locale format receives the plain number "-1234.5", without grouping and without the two
  // decimals set on the element.
  EXPECT_EQ(element.Get_Value_Text(), "L<-1234.5>");

  // A number item's own format wins over the element's.
  O_Rep_Item item;
  item.SetPrintingFormat(nfDefined);
  element.SetParent_Item(&item);
  EXPECT_EQ(element.Get_Value_Text(), "-1,234.50");
  // The two settings now disagree the other way round, which shows that the item decides and not
  // simply whichever side asks for nfWindows.
  item.SetPrintingFormat(nfWindows);
  element.SetPrintingFormat(nfDefined);
  EXPECT_EQ(element.Get_Value_Text(), "L<-1234.5>");

  // A failing locale call falls back to the element's own text.
  Fake_Locale_Format failing(false);
  // The item still asks for nfWindows, so the locale call is made and fails before the element's
  // own text is used.
  Register_Locale_Number_Format(&failing);
  EXPECT_EQ(element.Get_Value_Text(), "-1,234.50");
  Register_Locale_Number_Format(before);
}

TEST(Element_Values, Locale_Format_Of_The_Engine_Writes_The_Number) {
  // Registered by the engine's start; the grouping depends on the machine's
  // locale, the digits do not.
  ASSERT_NE(Locale_Number_Format(), nullptr);
  std::string text;
  ASSERT_TRUE(Locale_Number_Format()->Format_Number("1234.5", text));
  // Drops whatever separators the locale uses. "1234.5" leaves "123450" because two decimals are
  // written.
  std::erase_if(text, [](char c) { return c < '0' || c > '9'; });
  EXPECT_EQ(text, "123450");
  // A text that is not a number must be reported as a failure, since that is what makes an element
  // fall back to its own text.
  EXPECT_FALSE(Locale_Number_Format()->Format_Number("abc", text));
}

struct Date_Case {
  const char* name;
  // Stored as year-month-day in the calendar named beside it. The Hijri case is therefore only
  // rearranged, from "1445-09-01" to "01-09-1445", and not converted.
  const char* date;
  T_Date_Type calendar;
  T_Logic clear_on_empty;
  const char* expected;
};

// Both an empty text and "0000-00-00" count as an empty date, in either calendar. Clear_On_Empty
// has no effect on a real date, as the two Gregorian cases with the same result show.
TEST(Element_Values, Dates_Empty_Cleared_Or_Formatted_In_Either_Calendar) {
  // name, stored date, calendar, Clear_On_Empty, text (DD_MM_YY, Arabic)
  const std::vector<Date_Case> cases = {
      {"zero date cleared", "0000-00-00", GREGORIAN, '1', ""},
      {"empty cleared", "", GREGORIAN, '1', ""},
      {"zero date cleared hijri", "0000-00-00", HEJRY, '1', ""},
      {"gregorian", "2024-03-05", GREGORIAN, '1', "05-03-2024"},
      {"gregorian kept", "2024-03-05", GREGORIAN, '0', "05-03-2024"},
      {"hijri", "1445-09-01", HEJRY, '0', "01-09-1445"},
  };
  for (const Date_Case& c : cases) {
    O_Date_Element element(0, 0, 100, 20);
    element.Arabic_Value().SetAsText(c.date);
    element.SetDate_Type(c.calendar);
    element.SetDate_Format(DD_MM_YY);
    element.SetClear_On_Empty(c.clear_on_empty);
    EXPECT_EQ(element.Get_Value_Text(), c.expected) << c.name;
  }
  // Not cleared, an empty date is written as the calendar writes it: some
  // text, never the stored "0000-00-00" passed through as it is.
  O_Date_Element kept(0, 0, 100, 20);
  // Nothing else is set here, so the check also depends on the element's defaults for clearing,
  // calendar and date format.
  kept.Arabic_Value().SetAsText("0000-00-00");
  EXPECT_EQ(kept.Get_Value_Text(), Format_Date_Text(GREGORIAN, "0000-00-00", DD_MM_YY, ARABIC));
}

TEST(Element_Values, Languages_Single_Value_And_Logic) {
  O_CustomReport report;  // built and shown in the first language
  O_Text_Element text(0, 0, 100, 20);
  text.SetParent_Rep(&report);
  text.Arabic_Value().SetAsText("عربي");
  text.Latin_Value().SetAsText("Latin");
  EXPECT_EQ(text.Get_Value_Text(), "عربي");
  // The element has no language of its own: changing the report's language is enough to change the
  // text it shows.
  report.SetLanguage(LATIN);
  EXPECT_EQ(text.Get_Value_Text(), "Latin");
  EXPECT_EQ(text.Element_Value(LATIN).AsText(), "Latin");

  // One value for both languages: the second language reads the first.
  text.SetSingle_Value('1');
  // The report is still in the second language, so the Arabic text here proves that the stored
  // "Latin" is no longer reached.
  EXPECT_EQ(text.Get_Value_Text(), "عربي");
  EXPECT_EQ(text.Latin_Value().AsText(), "عربي");
  EXPECT_EQ(text.Element_Value(LATIN).AsText(), "عربي");

  O_Element logic(0, 0, 20, 20);  // a plain element is single-valued
  // A logic value is shown as its stored digit; it is not turned into a word or a mark.
  logic.SetData_Type(IS_LOGIC);
  logic.Arabic_Value().SetAsText("1");
  EXPECT_EQ(logic.Get_Value_Text(), "1");
  logic.Arabic_Value().SetAsText("0");
  EXPECT_EQ(logic.Get_Value_Text(), "0");
}

TEST(Element_Values, Exported_Text_And_Search) {
  O_Num_Element element(0, 0, 100, 20);
  element.SetDec(2);
  element.Arabic_Value().SetAsNum(1234.5L);
  element.Caption().Assign("المبلغ", "Amount");
  // The exported text is the caption, " : " and the formatted value.
  EXPECT_EQ(element.Get_Exported_Text(), "المبلغ : 1,234.50");
  // The search takes the formatted "1,234.50" without its comma, so "1234.5" is found inside
  // "1234.50".
  EXPECT_EQ(element.Text_Exist_In_Element(ARABIC, "1234.5"), '1') << "commas left out of numbers";
  EXPECT_EQ(element.Text_Exist_In_Element(LATIN, "amount"), '1') << "second-language caption, any case";
  EXPECT_EQ(element.Text_Exist_In_Element(ARABIC, "amount"), '0') << "first-language caption only";
  element.Caption().Assign("   ", "");
  EXPECT_EQ(element.Get_Exported_Text(), "   1,234.50") << "no separator after a blank caption";
  element.SetElement_Mode(imHidden);
  // A hidden element exports nothing at all, not even its caption.
  EXPECT_EQ(element.Get_Exported_Text(), "");
}

TEST(Element_Values, Serial_Numbers_Count_Up) {
  O_Element first(0, 0, 1, 1);
  O_Element second(0, 0, 1, 1);
  // Only the difference is fixed. The numbers come from one running count, so the first value
  // depends on how many elements were made earlier in the process.
  EXPECT_EQ(second.No(), first.No() + 1);
  EXPECT_GE(first.No(), 1);
}

// ---- Resolution from the parents ----------------------------------------

TEST(Element_Resolution, Colour_Steps) {
  // The table, column and row are shared by the cases below; each case sets the colours it needs
  // on them again. The elements only point to them, so they must live longer.
  o_rep_table table;
  O_Rep_Column column(&table);
  O_basic_rep_Row_Info row;
  struct Case {
    const char* name;
    T_Color own, row, column_user, item_user;
    T_Element_Parent part;
    int line_no;
    // When false the element has no parent item, and the choice is between its own colour and the
    // row's.
    bool in_column;
    T_Color expected;
  };
  // kNoColor marks a missing colour, so an own black of 0x000000 is kept. A column's User_Color
  // works differently: there 0 means not set, and the search goes on to the light yellow of a
  // second line or the silver of a header.
  const T_Color none = kNoColor;
  // name, own, row, column User_Color, (unused), part, line, column parent, colour
  const std::vector<Case> cases = {
      {"own wins", 0x0000FF, 0x00FF00, 0x123456, 0, epColumnData, 2, true, 0x0000FF},
      {"row next", none, 0x00FF00, 0x123456, 0, epColumnData, 2, true, 0x00FF00},
      {"column user colour", none, none, 0x123456, 0, epColumnData, 2, true, 0x123456},
      {"second line light yellow", none, none, 0, 0, epColumnData, 2, true, 0xCBFEFC},
      {"first line keeps own", none, none, 0, 0, epColumnData, 1, true, none},
      {"header silver over line", none, none, 0, 0, epColumnHeader, 2, true, 0xC0C0C0},
      {"black own is not a colour", 0x000000, none, 0, 0, epColumnData, 1, true, 0x000000},
      {"no item: own", none, 0x00FF00, 0, 0, epNon, 1, false, 0x00FF00},
  };
  for (const Case& c : cases) {
    O_Text_Element element(0, 0, 10, 10);
    element.SetColor(c.own);
    row.SetColor(c.row);
    // The row is attached in each case; when it holds kNoColor the search passes on to the column.
    element.SetRow_Info(&row);
    column.SetUser_Color(c.column_user);
    if (c.in_column) element.SetParent_Item(&column);
    element.SetElement_Parent(c.part);
    element.SetLine_No(c.line_no);
    EXPECT_EQ(element.GetColor(), c.expected) << c.name;
  }

  // A plain item's user colour wins over what came before it.
  O_Rep_Item item;
  item.SetUser_Color(0x445566);
  O_Text_Element element(0, 0, 10, 10);
  element.SetParent_Item(&item);
  element.SetLine_No(2);
  EXPECT_EQ(element.GetColor(), 0x445566);
  // Lines take their own colour only: black by default.
  O_Line_Element line(ldHorizontal, 0, 0, 10, 1);
  // The item still has the user colour 0x445566, so a black line shows that it is ignored.
  line.SetParent_Item(&item);
  EXPECT_EQ(line.GetColor(), 0x000000);
}

TEST(Element_Resolution, Alignment_Mode_Ids) {
  O_Text_Element element(0, 0, 10, 10);
  element.SetAlignment(taRightJustify);
  EXPECT_EQ(element.Alignment(), taRightJustify);
  // Without a parent item the id is the fixed text "-1-", while the module and session ids are
  // empty.
  EXPECT_EQ(element.Parent_Id(), "-1-");
  EXPECT_EQ(element.Module_Id(), "");
  EXPECT_EQ(element.session_id(), "");

  o_rep_table table;
  O_Rep_Column column(&table);
  column.SetId("amount");
  column.SetAlignment(taLeftJustify);
  column.SetHeader_Alignment(taCenter);
  column.SetDict_Id("DS_DISTR");
  column.SetDict_Module_Id("DS");
  column.SetForm_ID("B_DS_DISTR");
  column.Setform_param("X=1");
  element.SetParent_Item(&column);
  // Once attached, the column's alignment replaces the element's own taRightJustify; for the
  // header part the column's separate header alignment is used.
  EXPECT_EQ(element.Alignment(), taLeftJustify);
  element.SetElement_Parent(epColumnHeader);
  EXPECT_EQ(element.Alignment(), taCenter);
  // The id was set as "amount" and is read back in upper case, so comparisons must expect
  // capitals.
  EXPECT_EQ(element.Parent_Id(), "AMOUNT");
  EXPECT_EQ(element.Dict_Id(), "DS_DISTR");
  EXPECT_EQ(element.Module_Id(), "DS");
  EXPECT_EQ(element.Form_Id(), "B_DS_DISTR");
  EXPECT_EQ(element.form_param(), "X=1");
  element.Setform_param("  ");
  EXPECT_EQ(element.form_param(), "X=1") << "a blank own parameter falls back";
  // For the dictionary id and the form parameter the element's own value goes first and the
  // column's is the fallback, the reverse of the order for alignment.
  element.SetDict_Id("OWN");
  EXPECT_EQ(element.Dict_Id(), "OWN");

  // Mode: the item's, the second parent's while the item shows, the row's
  // Hidden hides.
  O_Rep_Group group(&table);
  element.SetSecond_Parent(&group);
  // The column is still visible here, so the group's mode alone decides between hidden and shown.
  group.SetItem_Mode(imHidden);
  EXPECT_EQ(element.Is_Visible(), '0');
  group.SetItem_Mode(imAlwaysVisible);
  EXPECT_EQ(element.Is_Visible(), '1');
  column.SetItem_Mode(imAlwaysHidden);
  EXPECT_EQ(element.Element_Mode(), imAlwaysHidden) << "a hidden item hides whatever the second parent says";
  // Makes the column visible again, with the group still shown, so that only the row's Hidden can
  // explain the last result.
  column.SetItem_Mode(imVisible);
  O_basic_rep_Row_Info row;
  row.SetHidden('1');
  element.SetRow_Info(&row);
  EXPECT_EQ(element.Is_Visible(), '0');
}

// ---- Rectangles --------------------------------------------------------

TEST(Element_Geometry, Mirrored_When_Shown_In_The_Other_Direction) {
  O_CustomReport report;
  report.SetReportWidth(800);
  // Created left to right but shown right to left, which is what causes the mirroring; the width
  // of 800 is the axis it needs.
  report.SetCreate_Language(LATIN);
  report.SetLanguage(ARABIC);
  O_Text_Element element(10, 40, 100, 20);  // left 10, right 110
  element.SetParent_Rep(&report);
  // Mirroring swaps the edges: left is 800 - 110 = 690 and right is 800 - 10 = 790. The top does
  // not change.
  T_Rect r = element.AdjustedRect(0, 0);
  EXPECT_EQ(r.Left, 690);
  EXPECT_EQ(r.Right, 790);
  EXPECT_EQ(r.Top, 40);
  // The offsets are subtracted after mirroring: 690 - 5 = 685 and 40 - 7 = 33.
  r = element.AdjustedRect(5, 7);
  EXPECT_EQ(r.Left, 685);
  EXPECT_EQ(r.Top, 33);
  report.SetLanguage(LATIN);
  EXPECT_EQ(element.AdjustedRect(0, 0).Left, 10) << "same direction: not mirrored";
}

TEST(Element_Geometry, Column_Parts_Take_The_Column_And_Table_Heights) {
  o_rep_table table;
  table.SetRow_Height(18);
  table.SetHeader_Height(30);
  table.SetFooter_Height(22);
  O_Rep_Column column(&table);
  column.SetBounds(200, 0, 80, 20);
  struct Case {
    T_Element_Parent part;
    int row_height;  // row's Height, -1 without a row
    // The top of 100 plus one height: 18 for data, 30 for the header, 22 for both footers. A row's
    // own height of 25 goes before all of these, even for the header.
    int bottom;
  };
  // part, row Height, bottom (the element's stored top is 100)
  const std::vector<Case> cases = {
      {epColumnData, -1, 118},  {epColumnHeader, -1, 130}, {epColumnFooter, -1, 122},
      {epGroupFooter, -1, 122}, {epColumnData, 25, 125},   {epColumnHeader, 25, 125},
  };
  for (const Case& c : cases) {
    // The stored left of 5 and the size of 10 by 10 must not show in the results; only the top of
    // 100 is kept.
    O_Text_Element element(5, 100, 10, 10);
    element.SetParent_Item(&column);
    element.SetElement_Parent(c.part);
    O_basic_rep_Row_Info row;
    if (c.row_height > 0) {
      row.SetHeight(c.row_height);
      element.SetRow_Info(&row);
    }
    const T_Rect r = element.Get_Element_Rect();
    EXPECT_EQ(r.Left, 200) << int(c.part);
    EXPECT_EQ(r.Right, 281) << int(c.part) << " the column's adjusted rectangle: left + width + 1";
    EXPECT_EQ(r.Top, 100) << int(c.part);
    EXPECT_EQ(r.Bottom, c.bottom) << int(c.part);
  }

  // An item elsewhere: its own width and height from the stored left.
  O_Page_Block header;
  O_Rep_Item item(&header);
  item.SetBounds(50, 0, 120, 16);
  O_Text_Element element(60, 10, 40, 5);
  element.SetParent_Item(&item);
  // The item's size is added without an extra pixel, unlike in the column case: 60 + 120 = 180 and
  // 10 + 16 = 26.
  T_Rect r = element.Get_Element_Rect();
  EXPECT_EQ(r.Left, 60);
  EXPECT_EQ(r.Right, 180);
  EXPECT_EQ(r.Bottom, 26);
  // Centred on a page band: the item's left with the element's own width.
  item.SetAlign(iaCenter);
  // Now the left is the item's 50 instead of the stored 60, and the right is 50 + 40 = 90.
  r = element.Get_Element_Rect();
  EXPECT_EQ(r.Left, 50);
  EXPECT_EQ(r.Right, 90);
}

TEST(Element_Geometry, Group_Header_Spans_The_Table_And_Ratio_Scales) {
  o_rep_table table;
  table.SetTable_Width(700);
  O_Rep_Group group(&table);
  group.SetBounds(0, 0, 300, 20);
  O_Text_Element element(40, 100, 100, 15);
  element.SetParent_Item(&group);
  element.SetParent_Table(&table);
  element.SetElement_Parent(epGroupHeader);
  // The right edge is 700 - 40 = 660, the same distance from the table's right side as from its
  // left; the group's width of 300 is not used. The bottom is 100 + 15 + 1 = 116.
  T_Rect r = element.Get_Element_Rect();
  EXPECT_EQ(r.Left, 40);
  EXPECT_EQ(r.Right, 660) << "table width - left";
  EXPECT_EQ(r.Bottom, 116) << "a group's element keeps its own height + 1";

  // With a ratio of 2 the horizontal edges double, 40 to 80 and 660 to 1320.
  table.SetColumns_Ratio(2.0);
  r = element.Get_Ratio_Rect();
  EXPECT_EQ(r.Left, 80);
  EXPECT_EQ(r.Right, 1320);
  EXPECT_EQ(r.Top, 100) << "only left and right scale";
}

TEST(Element_Geometry, Lines_By_Type) {
  o_rep_table table;
  table.SetTable_Width(500);
  table.SetLeft_Margin(10);
  table.SetActual_Left(20);  // x = 0 + 20
  O_Rep_Column column(&table);
  column.SetBounds(100, 0, 60, 20);
  struct Case {
    const char* name;
    T_Line_Type type;
    T_Line_Direction direction;
    // The table's inner left edge is 20 + 10 = 30, so the left line fills the pixel before it, 29
    // to 30. The right line starts at 30 + 500 = 530. A vertical line beside the column starts at
    // 100 + 60 + 1 = 161.
    T_Rect expected;
  };
  // name, type, direction, rectangle (stored top 50, bottom 51)
  const std::vector<Case> cases = {
      {"table left", ltTableLeft, ldVertical, {29, 50, 30, 51}},
      {"table right", ltTableRight, ldVertical, {530, 50, 531, 51}},
      {"full width", ltHorizontalFullWidth, ldHorizontal, {30, 50, 530, 51}},
      {"beside the column", ltNone, ldVertical, {161, 50, 162, 51}},
      // The column's adjusted rectangle: its left to left + width + 1.
      {"along the column", ltNone, ldHorizontal, {100, 50, 161, 51}},
  };
  for (const Case& c : cases) {
    // The stored left of 5 and width of 20 appear in none of these results; only top and bottom
    // come from the line itself.
    O_Line_Element line(c.direction, 5, 50, 20, 1);
    line.SetLine_Type(c.type);
    line.SetParent_Item(&column);
    line.SetParent_Table(&table);
    const T_Rect r = line.Get_Element_Rect();
    EXPECT_EQ(r.Left, c.expected.Left) << c.name;
    EXPECT_EQ(r.Top, c.expected.Top) << c.name;
    EXPECT_EQ(r.Right, c.expected.Right) << c.name;
    EXPECT_EQ(r.Bottom, c.expected.Bottom) << c.name;
  }
  // Without a table the stored rectangle stands.
  auto line = O_Line_Element::Create_Horizontal(5, 50, 20);
  line->SetLine_Type(ltHorizontalFullWidth);
  line->SetParent_Item(&column);
  // Neither the full-width type nor the column matters without a table: the right edge is 5 + 20 =
  // 25.
  EXPECT_EQ(line->Get_Element_Rect().Right, 25);
  EXPECT_EQ(line->Get_Element_Rect().Bottom, 51) << "Create_Horizontal is one pixel high";
  auto vertical = O_Line_Element::Create_Vertical(5, 50, 30);
  EXPECT_EQ(vertical->Line_Align(), ldVertical);
  EXPECT_EQ(vertical->Element_Width(), 2);
  // Lines are left out of the HTML export; asked for their cell anyway, they give an empty text.
  EXPECT_FALSE(vertical->CanExportToHTML());
  EXPECT_EQ(vertical->ExportReportToHTML(1, 1), "");
}

TEST(Element_Geometry, Excel_Column) {
  O_Text_Element element(150, 0, 10, 10);
  // Without a column the cell is worked out from the left position, and the lowest answer is 1.
  EXPECT_EQ(element.Get_Excel_Cell_X(), 2);
  O_Text_Element first(10, 0, 10, 10);
  EXPECT_EQ(first.Get_Excel_Cell_X(), 1) << "0 becomes 1";
  o_rep_table table;
  std::vector<std::unique_ptr<O_Rep_Column>> before;
  // Held by pointer so that each column keeps its address while the vector grows.
  for (int i = 0; i < 4; ++i) before.push_back(std::make_unique<O_Rep_Column>(&table));
  O_Rep_Column column(&table);
  table.Loaded();  // the fifth visible column: place 4
  element.SetParent_Item(&column);
  // With a column as parent its place decides and the left of 150 no longer counts. Places start
  // at 0, so four columns before it give 4.
  EXPECT_EQ(element.Get_Excel_Cell_X(), 4);
}

// ---- Actions -----------------------------------------------------------

class Recording_Host : public O_Report_Host {
 public:
  std::string Session_Id() override { return "S1"; }
  // Keeps a copy, so the request can be checked after Fire_Form has returned.
  void Show_Drill_Down_Form(const T_Drill_Down_Request& request) override { requests.push_back(request); }
  // Keeps only the address; the element has to outlive any use of the list.
  void Invalidate_Element(O_Element& element) override { invalidated.push_back(&element); }
  std::vector<T_Drill_Down_Request> requests;
  std::vector<O_Element*> invalidated;
};

TEST(Element_Actions, Double_Click_Drill_Down_And_Invalidate) {
  O_Rep_Item item;
  int own_clicks = 0;
  struct Clicked_Item : O_Rep_Item {
    int* count;
    explicit Clicked_Item(int* c) : count(c) {}
    void Do_Double_Click(O_Element*) override { ++*count; }
  } clicked(&own_clicks);
  O_Text_Element element(0, 0, 10, 10);
  element.SetParent_Item(&clicked);
  element.Do_Double_Click();
  EXPECT_EQ(own_clicks, 1);
  O_Element* handled = nullptr;
  // From here the handler gets the click and the overridden Do_Double_Click is not called, so the
  // count stays at 1.
  clicked.OnDouble_Click = [&](O_Element* e) { handled = e; };
  element.Do_Double_Click();
  EXPECT_EQ(handled, &element);
  EXPECT_EQ(own_clicks, 1) << "the handler replaces the item's own answer";

  Recording_Host host;
  O_CustomReport report;
  report.SetHost(&host);
  item.SetForm_ID("B_DS_DISTR");
  item.SetDict_Id("DS_DISTR");
  item.SetDict_Module_Id("DS");
  // Moves the element from the clickable item to the one that carries the form and dictionary ids.
  element.SetParent_Item(&item);
  element.SetParent_Rep(&report);
  element.Arabic_Value().SetAsText("100");
  // The request is put together from three sides: the session from the report's host, the form and
  // module from the item, and the value text from the element.
  element.Fire_Form();
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].session_id, "S1");
  EXPECT_EQ(host.requests[0].form_id, "B_DS_DISTR");
  EXPECT_EQ(host.requests[0].module_id, "DS");
  EXPECT_EQ(host.requests[0].value_text, "100");

  // The host is told only when the element's page equals the current one: page 0 against 1 gives
  // nothing, 0 against 0 gives one call.
  report.Current_Page = 1;
  element.SetPage_No(0);
  element.Invalidate();
  EXPECT_TRUE(host.invalidated.empty()) << "not on the current page";
  report.Current_Page = 0;
  element.Invalidate();
  EXPECT_EQ(host.invalidated.size(), 1u);
}

// ---- HTML cell ---------------------------------------------------------

TEST(Element_Html, Tags_In_Order) {
  O_Text_Element element(0, 10, 100, 18);
  element.SetSingle_Value('1');
  element.Arabic_Value().SetAsText("Total");
  element.SetColor(0x0000FF);  // red in the platform's byte order
  element.SetAlignment(taRightJustify);
  t_font font;
  font.Setname("Tahoma");
  font.setPointSize(10);
  font.setBold(true);
  font.setUnderline(true);
  font.Setcolor(0x000000);
  element.SetFont(font);
  // The attributes come in alphabetical order, spans of 1 are left out, and the style tags close
  // in reverse order. The colour 0x0000FF is written as "ff0000" because its bytes are turned
  // round for HTML.
  EXPECT_EQ(element.ExportReportToHTML(1, 1),
            "<TD ALIGN=\"RIGHT\" BGCOLOR=ff0000 HEIGHT=18 NOWRAP VALIGN=\"MIDDLE\" >\r\n"
            "<B><U><FONT FACE=\"Tahoma\" SIZE=\"-1\" COLOR=000000 >\r\n"
            "Total\r\n"
            "</FONT></U></B>\r\n"
            "</TD>\r\n");
  font.setBold(false);
  font.setUnderline(false);
  font.setItalic(true);
  font.setStrikeOut(true);
  font.setPointSize(30);
  element.SetFont(font);
  // The first argument is the column span and the second the row span; both appear once they are
  // above 1. The two other styles and a size of 30 points change only the inner tags.
  EXPECT_EQ(element.ExportReportToHTML(3, 2),
            "<TD ALIGN=\"RIGHT\" BGCOLOR=ff0000 COLSPAN=3 HEIGHT=18 NOWRAP ROWSPAN=2 VALIGN=\"MIDDLE\" >\r\n"
            "<I><STRIKE><FONT FACE=\"Tahoma\" SIZE=\"+4\" COLOR=000000 >\r\n"
            "Total\r\n"
            "</FONT></STRIKE></I>\r\n"
            "</TD>\r\n");
  O_Picture_Element picture(0, 0, 10, 10);
  EXPECT_FALSE(picture.CanExportToHTML());
}

// The sizes sit at the edges of each band, so a limit moved by one point is caught: 8 still gives
// "-2" and 9 gives "-1", 18 gives "+2" and 19 gives "+3", 36 gives "+4" and 37 gives "+5".
TEST(Element_Html, Size_Codes) {
  // points, code
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "\"-2\""},  {8, "\"-2\""},  {9, "\"-1\""},  {10, "\"-1\""}, {11, "\"0\""},  {12, "\"0\""},
      {13, "\"+1\""}, {14, "\"+1\""}, {15, "\"+2\""}, {18, "\"+2\""}, {19, "\"+3\""}, {24, "\"+3\""},
      {25, "\"+4\""}, {36, "\"+4\""}, {37, "\"+5\""}, {72, "\"+5\""},
  };
  for (const auto& [points, code] : cases) {
    O_Element element(0, 0, 10, 10);
    t_font font;
    font.setPointSize(points);
    element.SetFont(font);
    // Looks only for the SIZE attribute, so other changes to the cell do not disturb this table.
    EXPECT_NE(element.ExportReportToHTML(1, 1).find(" SIZE=" + code + " "), std::string::npos) << points;
  }
}

TEST(Element_Html, Data_And_Face_Cannot_Become_Markup) {
  Temp_Dir dir("vdo_element_html");
  ASSERT_TRUE(dir.ok());
  // Has an ampersand, a whole tag and both kinds of quote, each of which could be misread in HTML
  // text.
  const std::string value = "A & B <script>alert('x')</script> \"q\"";
  O_Element element(0, 0, 100, 20);
  element.Arabic_Value().SetAsText(value);
  t_font font;
  // The quote after "Evil" would end the FACE attribute and start a new one if it were written as
  // it stands.
  font.Setname("Evil\" onmouseover=\"x");
  element.SetFont(font);
  // The export gives only a cell, so the table and row are added around it before parsing.
  Write_File_Bytes(dir.file("cell.html"), "<TABLE><TR>" + element.ExportReportToHTML(1, 1) + "</TR></TABLE>");
  // The parser gives back the cell's text, the font's face as one
  // attribute, and no script element.
  const std::string script = R"(import sys
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(); self.text = ''; self.tags = []; self.face = None
    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        if tag == 'font': self.face = dict(attrs).get('face')
    def handle_data(self, data): self.text += data
p = P(); p.feed(open(sys.argv[1], encoding='latin-1').read())
print(repr(p.text.strip())); print(repr(p.face)); print('script' in p.tags)
)";
  std::string output;
  ASSERT_TRUE(Run_Python(dir.path().string(), "parse.py", script, "'" + dir.file("cell.html") + "'", output))
      << output;
  // Compares what a parser understands rather than the escapes used, so another valid way of
  // escaping would pass too. Python's repr puts a backslash before the single quotes of the first
  // line because that text holds both kinds of quote; the face holds only double quotes and needs
  // none.
  EXPECT_EQ(output, "'A & B <script>alert(\\'x\\')</script> \"q\"'\n'Evil\" onmouseover=\"x'\nFalse\n");
}

}  // namespace
}  // namespace vdo
