// The stamps at the top of every page: the customer's name, the line of
// page number, date, time and user, the module and company titles and the
// company logo. Texts are measured by the registered text measurer.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "controls/paint/fonts.h"
#include "core/codec.h"
#include "core/date_text.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/stream.h"
#include "modules/module_config.h"
#include "reports/engine/model/report.h"
#include "reports/engine/model/text_measurer.h"
#include "session/basic_session.h"
#include "session/defaults.h"
#include "session/files.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// A font's pixel height at 96 dots per inch.
int font_pixels(const t_font& font) { return static_cast<int>(std::lround(font.pointSize() * 96.0 / 72.0)); }

// The literals in this source are UTF-8, while the stamp texts are joined and stored in code page
// 1256.
std::string cp(const char* utf8) { return Utf8_To_Cp1256(utf8); }

// Stamps are elements of type etSystemText, texts and the logo alike.
class Stamp_Text : public O_Text_Element {
 public:
  Stamp_Text(int L, int T, int W, int H) : O_Text_Element(L, T, W, H) { F_Element_Type = etSystemText; }
};

class Stamp_Picture : public O_Picture_Element {
 public:
  Stamp_Picture(int L, int T, int W, int H) : O_Picture_Element(L, T, W, H) { F_Element_Type = etSystemText; }
};

}  // namespace

int O_CustomReport::Measure_Width(const std::string& text, const t_font& font) const {
  return Rep_Canvas().Text_Width(text, font);
}

void O_CustomReport::Print_Page_Top() {
  // The logo goes below the titles: stamps ending at 22 and a title of height 26 put it at 22 + 26
  // + 2 = 50. With the title switched off its height is 0 and the logo moves up to 24.
  const int top = Add_Page_Top_Stamps();
  Add_Comp_logo(top + Add_System_Name_Element(top) + 2);
}

int O_CustomReport::Add_Page_Top_Stamps() {
  // The customer name is added first because its width limits the page number line beside it. The
  // taller of the two plus 2 is returned, so 20 and 16 give 22, and 2 remains when neither prints.
  const auto [w, h] = Add_Customer_Name_Element();
  const int a = Page_No_Position == pnpTop ? Add_Date_Time_PageNo_Element(Current_Top, w, Printed_Page + 1) : 0;
  return std::max(h, a) + 2;
}

std::pair<int, int> O_CustomReport::Add_Customer_Name_Element() {
  if (Print_Customer == kLogicFalse || !PagehCtrl()) return {0, 0};
  const std::string a_name = Get_Cust_AName();
  const std::string l_name = Get_Cust_LName();
  // One width serves both languages: names of 10 and 14 characters are measured as 14 letters W,
  // plus 20 pixels of margin.
  const std::size_t n = std::max(a_name.size(), l_name.size());
  const int width = Measure_Width(std::string(n, 'W'), *F_Customer_Font) + 20;
  const int height = 10 + font_pixels(*F_System_Font);
  auto element = std::make_unique<Stamp_Text>(0, 0, width, height);
  element->SetFont(*F_Customer_Font);
  element->SetColor(Color);
  element->SetCap_Width(0);
  element->Arabic_Value().SetAsText(a_name);
  element->Latin_Value().SetAsText(l_name);
  Add_Element(std::move(element));
  return {width, height};
}

std::pair<std::string, std::string> O_CustomReport::Build_Stamp_Texts(int page_no, int page_count) const {
  std::string a, l;
  if (Print_PageNo == kLogicTrue) {
    // The total comes before the page, so page 2 of 7 reads "7/2".
    const std::string numbers = Num2Text(page_count) + "/" + Num2Text(page_no);
    a += cp("صفحة رقم :") + numbers + cp(" ـ  ");
    l += "Page No : " + numbers + " - ";
  }
  if (Print_Date == kLogicTrue) {
    // Date and time are fetched on each call, so a stamp rebuilt at the end of the run shows the
    // values of that moment.
    const std::string today = Today_Text();
    const T_Date_Type type = Main_Data().Date_Type;
    a += cp("     ـ ") + Format_Date_Text(type, today, DD_MONTH_YY, ARABIC) + cp(" ـ ");
    l += "     - " + Format_Date_Text(type, today, DD_MONTH_YY, LATIN) + " - ";
  }
  if (Print_Time == kLogicTrue) {
    const std::string now = Now_Time_Text();
    a += cp("  ـ  ") + now + cp(" ـ ");
    l += "  -  " + now + " - ";
  }
  if (Print_User == kLogicTrue) {
    const std::string user = Get_Session_User_Id(session_id());
    a += cp("    ـ  المستخدم ") + user + cp(" ـ ") + Main_Data().User_AName;
    l += "    - User " + user + " - " + Main_Data().User_LName;
  }
  return {a, l};
}

int O_CustomReport::Add_Date_Time_PageNo_Element(int Top, int used_width, int page_no) {
  const auto [a, l] = Build_Stamp_Texts(page_no, PageCount());
  t_font font;
  if (const O_Defaults* defaults = Get_Session_Defaults(session_id())) Text_To_Font(font, defaults->Caption_Font_astext());
  // The height is taken before the size is set to 8: the caption font decides the line's height,
  // also returned to the caller, while 8 points decide its width. A caption font of 12 points
  // gives 16 pixels.
  const int h = font_pixels(font);
  font.setPointSize(8);
  const int measured = std::max(Measure_Width(a, font), Measure_Width(l, font));
  // The longer of the two texts counts, capped at the room left. In a report 800 wide with 300
  // used, a measured 600 becomes 500 and the stamp starts at 300, just where the customer name
  // ends.
  const int width = std::min(measured, F_ReportWidth - used_width);
  auto element = std::make_unique<Stamp_Text>(F_ReportWidth - width, Top + 5, width, h);
  element->SetFont(font);
  element->SetColor(Color);
  element->SetCap_Width(0);
  element->SetAlignment(taRightJustify);
  element->SetDraw_With_Clear(kLogicTrue);
  element->SetSingle_Value(kLogicFalse);
  element->Arabic_Value().SetAsText(a);
  element->Latin_Value().SetAsText(l);
  O_Element* filed = Add_Element(std::move(element));
  // The page remembers its stamp only on screen, where FireReport later rewrites it with the final
  // total. The bounds matter because Printed_Page is -1 until a page exists.
  if (filed && Print_Device == pdScreen && Printed_Page >= 0 && Printed_Page < PageCount())
    F_Pages.Get_Item(Printed_Page)->SetPage_No_Element(filed);
  return h;
}

void O_CustomReport::Rebuild_Date_Time_PageNo_Element(O_Element& E, int Page_No, int Max_Pages) {
  // Only the color and the texts change; the rectangle and font stay as they were laid out when
  // the page was made.
  const auto [a, l] = Build_Stamp_Texts(Page_No, Max_Pages);
  E.SetColor(Color);
  E.Arabic_Value().SetAsText(a);
  E.Latin_Value().SetAsText(l);
}

int O_CustomReport::Add_System_Name_Element(int top) {
  // Returning 0 tells Print_Page_Top that no room was taken, so the logo moves up.
  if (Print_System == kLogicFalse) return 0;
  // The title keeps to the left half of the report: a width of 801 gives 400.
  const int half = F_ReportWidth / 2;
  const int height = 10 + font_pixels(*F_System_Font);
  auto element = std::make_unique<Stamp_Text>(0, top, half, height);
  element->SetFont(*F_System_Font);
  element->SetColor(Color);
  element->SetCap_Width(half);
  std::string a_title, l_title;
  const std::string session = session_id();
  Get_Module_Comp_Names(session, Module_Id(), Get_Session_Comp_Id(session), a_title, l_title);
  element->Caption().SetAText(a_title);
  element->Caption().SetLText(l_title);
  Add_Element(std::move(element));
  return height;
}

void O_CustomReport::Add_Comp_logo(int top) {
  if (Print_comp_logo == kLogicFalse || !PagehCtrl()) return;
  // Only the session's data folder: a session without one has no logo.
  const std::string folder = Get_Session_Path(session_id());
  if (folder.empty()) return;
  const std::string file = Find_Path_No_Case(Join_Path(folder, "COMP_LOGO.JPG"));
  // With an error code passed in, a missing or unreachable file gives false instead of an
  // exception, which would end the whole run.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return;
  const int param_width = Main_Sys_Params().comp_logo_width();
  const int param_height = Main_Sys_Params().comp_logo_height();
  // Each value falls back by itself: the report's own coordinate if at least 1, then the system
  // parameter, then a constant. Coordinates {0, 0, 0, 80} with parameters 120 and 60 give width
  // 120, height 80, left 0 and the caller's top.
  const int width = logo_coordinate[2] >= 1 ? logo_coordinate[2] : param_width >= 1 ? param_width : 100;
  const int height = logo_coordinate[3] >= 1 ? logo_coordinate[3] : param_height >= 1 ? param_height : 50;
  const int logo_top = logo_coordinate[1] >= 1 ? logo_coordinate[1] : top;
  const int left = logo_coordinate[0] >= 1 ? logo_coordinate[0] : 0;
  auto element = std::make_unique<Stamp_Picture>(left, logo_top, width, height);
  element->SetCap_Width(0);
  // The picture's bytes go to its value's image stream; a file that cannot
  // be read prints no logo.
  T_Stream* picture = element->Arabic_Value().Asstream();
  // Leaving before Add_Element frees the element, so no empty frame stays on the page.
  if (!picture || picture->loadfromfile(file) != 0) return;
  Add_Element(std::move(element));
}

}  // namespace vdo
