// The page setup screen of request screens.
#include "reports/output/screens/page_setup.h"

#include <QTransform>
#include <cmath>
#include <memory>
#include <string_view>

#include "controls/base/control.h"
#include "controls/edits/image.h"
#include "controls/paint/screen_metrics.h"
#include "core/number.h"
#include "forms/definitions/form_classes.h"
#include "forms/screens/screen_class.h"
#include "reports/output/config/rep_config.h"

namespace vdo {
namespace embedded {
extern const std::string_view report_page_setup_json;
}  // namespace embedded

namespace {

constexpr const char* kPage_Setup_Class = "TPAGESETUP";
constexpr int kCustom_Size = 4;
constexpr int kA4 = 3;

// Portrait width and height of the listed sizes.
constexpr int kPaper[4][2] = {{204, 264}, {204, 336}, {174, 252}, {210, 297}};

// Rounds to the nearest unit: at 24 units and 96 pixels per inch, 816 pixels give 816 * 24 / 96 =
// 204. `Paper_Size_Index` compares exactly, so a unit lost here would turn a listed paper into
// Custom Size.
int to_units(int pixels, int ppi) {
  return static_cast<int>(std::lround(static_cast<double>(pixels) * kRep_Config_Units_Per_Inch / ppi));
}

}  // namespace

// Matches exact portrait sizes only: 204 x 264 gives 0, but 264 x 204 gives 4. A caller with a
// landscape page swaps the two first.
int Paper_Size_Index(int width, int height) {
  if (width == 204) return height == 264 ? 0 : height == 336 ? 1 : kCustom_Size;
  if (width == 174 && height == 252) return 2;
  if (width == 210 && height == 297) return 3;
  return kCustom_Size;
}

TPAGESETUP::TPAGESETUP() { SetSystem_Form(kLogicTrue); }

const O_Form_Handlers& TPAGESETUP::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("PAPERSIZEChangeValue", &TPAGESETUP::PAPERSIZE_Change_Value);
    t.Add("PRINT_ORIENTATION_GRPChangeValue", &TPAGESETUP::PRINT_ORIENTATION_GRPChangeValue);
    t.Add("O_PFrmProp1DoIt", &TPAGESETUP::O_PFrmProp1DoIt);
    return t;
  }();
  return table;
}

// These starting values stay when there is no request screen, because that branch of
// `Set_Page_data` sets only the orientation and the paper. With a request they are overwritten.
void TPAGESETUP::After_Create_Form() {
  O_PForm::After_Create_Form();
  for (const char* margin : {"LEFT_MARGIN", "RIGHT_MARGIN", "TOP_MARGIN", "BOTTOM_MARGIN"}) set_text(margin, "0");
  set_text("COL_HEADR_HEIGHT", "15");
  set_text("ROWS_HEIGHT", "15");
}

// A control that is missing or of another kind reads as 0, and fractions are rounded to the
// nearest whole number, so 2.6 is stored as 3.
int TPAGESETUP::number(const char* control) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(control));
  return c == nullptr ? 0 : static_cast<int>(std::lround(Text2Num(c->GetAsText())));
}

void TPAGESETUP::set_text(const char* control, const std::string& text) {
  if (auto* c = dynamic_cast<O_Control*>(Get_Control(control))) c->SetAsText(text);
}

void TPAGESETUP::Set_Page_data() {
  // Orientation and paper are set before the call, which reads both back from the controls to fill
  // in 210 x 297.
  if (Request == nullptr) {
    set_text("PRINT_ORIENTATION_GRP", "0");
    set_text("PAPERSIZE", std::to_string(kA4));
    PAPERSIZE_Change_Value(nullptr);
    return;
  }
  TRep_Config& config = Request->Rep_Config_Class();
  // The request gives pixels; each axis is converted with its own screen resolution.
  const auto [w, h] = Request->PageSize();
  const int width = to_units(w, Screen_PPI_X());
  const int height = to_units(h, Screen_PPI_Y());
  const bool landscape = config.Page_Orientation() == poLandscape;
  // The paper table is portrait, so a landscape page of 264 x 204 is looked up as 204 x 264 and
  // found as paper 0.
  const int paper = landscape ? Paper_Size_Index(height, width) : Paper_Size_Index(width, height);
  set_text("PRINT_ORIENTATION_GRP", landscape ? "1" : "0");
  // The page's own width and height go in before the paper is applied: Custom Size keeps them, a
  // listed size writes its table values over them.
  set_text("PAGEWIDTH", Num2Text(width));
  set_text("PAGEHEIGHT", Num2Text(height));
  set_text("HOR_LINES", config.Text("HOR_LINES") == "1" ? "1" : "0");
  set_text("VER_LINES", config.Text("VER_LINES") == "1" ? "1" : "0");
  for (const char* margin : {"LEFT_MARGIN", "RIGHT_MARGIN", "TOP_MARGIN", "BOTTOM_MARGIN"})
    set_text(margin, Num2Text(config.Number(margin)));
  set_text("COL_HEADR_HEIGHT", Num2Text(config.Number("COL_HEAD_HEIGHT")));
  set_text("ROWS_HEIGHT", Num2Text(config.Number("ROW_HEIGHT")));
  set_text("DEFAULTS", config.Text("DEFAULT_REP") == "1" ? "1" : "0");
  set_text("COUNT_REP_ROWS", Request->Count_Rep_Rows() == kLogicTrue ? "1" : "0");
  set_text("PRINT_GRP_ROWS", Request->Print_Grp_Rows() == kLogicTrue ? "1" : "0");
  // Opens on the paper found, not on A4.
  set_text("PAPERSIZE", std::to_string(paper));
  PAPERSIZE_Change_Value(nullptr);
}

void TPAGESETUP::PAPERSIZE_Change_Value(O_PreControl*) {
  const int paper = number("PAPERSIZE");
  const bool landscape = number("PRINT_ORIENTATION_GRP") != 0;
  // Papers 0 to 3 have a row in `kPaper`; any other number must not index it and leaves width and
  // height as they are.
  const bool listed = paper >= 0 && paper < kCustom_Size;
  if (listed) {
    const int w = kPaper[paper][0], h = kPaper[paper][1];
    // Paper 1 gives 204 x 336 in portrait and 336 x 204 in landscape.
    set_text("PAGEWIDTH", Num2Text(landscape ? h : w));
    set_text("PAGEHEIGHT", Num2Text(landscape ? w : h));
  }
  for (const char* size : {"PAGEWIDTH", "PAGEHEIGHT"})
    if (O_CustomControl* c = Get_Control(size)) c->SetCtrl_Mode(listed ? CONTROL_IS_DISPLAYED : CONTROL_IS_EDITED);
  show_orientation_picture();
}

// Goes through the paper rule because a listed size has to swap its width and height; on Custom
// Size the numbers stay and only the picture changes.
void TPAGESETUP::PRINT_ORIENTATION_GRPChangeValue(O_PreControl* Sender) { PAPERSIZE_Change_Value(Sender); }

void TPAGESETUP::show_orientation_picture() {
  auto* image = dynamic_cast<O_Image*>(Get_Control("IMAGE1"));
  if (image == nullptr) return;
  // The portrait page turned on its side shows landscape.
  image->SetResID("");
  // The upright picture is loaded again on every call, so the turn below starts from portrait
  // instead of adding to an earlier turn.
  image->SetResID("PORTRAIT");
  if (number("PRINT_ORIENTATION_GRP") != 0) {
    T_Picture turned = image->GetPicture();
    turned.SetGraphic(turned.Graphic().transformed(QTransform().rotate(90)));
    image->SetPicture(turned);
  }
}

void TPAGESETUP::O_PFrmProp1DoIt(QObject*) {
  // Without a request there is nothing to write to, and OK only closes the window.
  if (Request != nullptr) {
    TRep_Config& config = Request->Rep_Config_Class();
    config.SetNumber("COL_HEAD_HEIGHT", number("COL_HEADR_HEIGHT"));
    config.SetNumber("ROW_HEIGHT", number("ROWS_HEIGHT"));
    config.SetText("DEFAULT_REP", number("DEFAULTS") != 0 ? "1" : "0");
    config.SetText("HOR_LINES", number("HOR_LINES") != 0 ? "1" : "0");
    config.SetText("VER_LINES", number("VER_LINES") != 0 ? "1" : "0");
    for (const char* margin : {"LEFT_MARGIN", "RIGHT_MARGIN", "TOP_MARGIN", "BOTTOM_MARGIN"})
      config.SetNumber(margin, number(margin));
    Request->SetPrint_Grp_Rows(number("PRINT_GRP_ROWS") != 0 ? kLogicTrue : kLogicFalse);
    Request->SetCount_Rep_Rows(number("COUNT_REP_ROWS") != 0 ? kLogicTrue : kLogicFalse);
    config.SetPage_Orientation(number("PRINT_ORIENTATION_GRP") != 0 ? poLandscape : poPortrait);
    // The request keeps its page size in pixels, so the units are multiplied back and rounded, the
    // reverse of the conversion done on opening.
    const double ratio = TRep_Config::Screen_Ratio();
    Request->SetPageSize(static_cast<int>(std::lround(number("PAGEWIDTH") * ratio)),
                         static_cast<int>(std::lround(number("PAGEHEIGHT") * ratio)));
  }
  Set_Modal_Result(0);
  hide();
}

// The form belongs to this function and is destroyed on return; it keeps only a pointer to
// `request`, which has to live until the modal call ends. When the registered class is missing or
// of another type, nothing is shown.
void Show_Page_Setup(O_Page_Setup_Owner& request, const std::string& session_id, T_Language language) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form(kPage_Setup_Class, nullptr, session_id);
  auto* page = dynamic_cast<TPAGESETUP*>(made.get());
  if (page == nullptr) return;
  page->Request = &request;
  page->Start_Form(page);
  page->Set_Lang(language);
  // Filled after the form is started and its language set, and before the modal call, which
  // returns only once the window is closed.
  page->Set_Page_data();
  page->Show_Form(kLogicFalse, kLogicTrue);
}

// Has to run before the first `Show_Page_Setup`, which creates the screen by its class name.
void Register_Page_Setup() {
  Register_Screen<TPAGESETUP>(kPage_Setup_Class, "page_setup.json", embedded::report_page_setup_json);
}

}  // namespace vdo
