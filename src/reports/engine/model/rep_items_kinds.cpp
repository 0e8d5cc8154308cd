// The kinds of report items: labels, block items, captioned values (also
// from a control of the request screen), texts, codes, numbers, dates,
// lines and pictures.
#include <filesystem>
#include <stdexcept>

#include "controls/base/med_control.h"
#include "controls/edits/check_box.h"
#include "controls/edits/combo_box.h"
#include "controls/edits/list_box.h"
#include "controls/edits/radio_group.h"
#include "controls/paint/image_files.h"
#include "controls/paint/pictures.h"
#include "core/code_format.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/stream.h"
#include "core/text.h"
#include "reports/engine/model/rep_items.h"
#include "reports/engine/model/report.h"
#include "reports/engine/pages/elements.h"
#include "session/sys_params.h"

namespace vdo {

namespace {
// Turns the report items placed on a band into the elements drawn on a page. `Generate_Element`
// makes the element that suits the kind, `Fill_Item_Value` puts the value in it, and the
// attributes are set afterwards. A captioned value comes from a given source or else from the
// item's caption, a control of the request screen and the band's field, the later ones replacing
// the earlier. Numbers and dates fill one value and copy it for the second language. A hidden line
// or picture yields a null element.
constexpr T_Color kRep_Black = 0;
}  // namespace

// ---- Labels ----------------------------------------------------------------------

std::unique_ptr<O_Element> O_Rep_Label_Item::Generate_Element(int L, int T, int W, int H) {
  std::unique_ptr<O_Element> element = O_Rep_Custom_Item::Generate_Element(L, T, W, H);
  const O_CustomReport* report = Get_Item_Report();
  // Without a report or its host there is no title to ask for, and the element keeps what the base
  // class gave it.
  if (Report_Title && report && report->Host()) {
    const std::string a_title = report->Host()->Title_Text(ARABIC);
    const std::string l_title = report->Host()->Title_Text(LATIN);
    element->Arabic_Value().SetAsText(a_title);
    element->Latin_Value().SetAsText(l_title);
    element->Caption().Assign(a_title, l_title);
  }
  return element;
}

// ---- Block items --------------------------------------------------------------------

O_Rep_Block_Item::O_Rep_Block_Item(O_Rep_Control* parent) : O_Rep_Item(parent) { SetParent(parent); }

// A null parent is accepted. The check comes before the base call, so a refused parent leaves the
// present one in place; the constructor calls this too, so making an item on another kind of
// parent throws.
void O_Rep_Block_Item::SetParent(O_Rep_Control* parent) {
  if (parent && !dynamic_cast<O_Page_Block*>(parent)) throw std::invalid_argument("Item Must Be Created On Page Block");
  O_Rep_Item::SetParent(parent);
}

// With the band at 20 and the item at 15 the result is 35; an item without a band counts from 0.
int O_Rep_Block_Item::GetActual_Left() const {
  const O_BLOCK* band = Band();
  return (band ? band->Actual_Left() : 0) + Left();
}

// ---- Captioned values -------------------------------------------------------------

O_Rep_Value_Item::O_Rep_Value_Item(O_Rep_Control* parent) : O_Rep_Block_Item(parent) { Cap_Width = Width() / 2; }

namespace {

// The value a control of the request screen gives in language L; false
// when the control gives none.
bool Control_Value(O_abs_Control* control, T_Language L, std::string& text) {
  // The combo box, the list box and `O_MedControl` choose between their two texts by this flag,
  // while the check box and the radio group go by the language itself.
  const bool first = L == Get_First_Language();
  // The first type that fits decides. A null control fits none and ends in false, so
  // `Request_Control` may be passed in unchecked.
  if (auto* check = dynamic_cast<O_CHECKBOX*>(control)) {
    if (L == ARABIC)
      text = Utf8_To_Cp1256(check->Checked() ? "نعم" : "لا");
    else
      text = check->Checked() ? "Yes" : "No";
    return true;
  }
  if (auto* combo = dynamic_cast<O_PreComboBox*>(control)) {
    const int index = combo->GetSelected_Item();
    // An index of -1 or one past the end gives no value, and the caller then keeps the caption.
    if (index < 0 || index >= combo->Items_Count()) return false;
    text = first ? combo->items_atext(index) : combo->items_ltext(index);
    return true;
  }
  if (auto* radio = dynamic_cast<o_radiogroupbox*>(control)) {
    if (radio->GetRadioChecked() < 0) return false;
    text = radio->selected_caption_text(L);
    return true;
  }
  if (auto* list = dynamic_cast<O_PreListBox*>(control)) {
    if (list->Items_Count() == 0) return false;
    // Unlike the combo box, a list with nothing selected gives its first item: -1 becomes 0. The
    // empty list has to be ruled out before this.
    const int index = list->GetSelected_Item() < 0 ? 0 : list->GetSelected_Item();
    text = first ? list->Get_AItem(index) : list->Get_LItem(index);
    return true;
  }
  if (auto* med = dynamic_cast<O_MedControl*>(control)) {
    const O_Value* buffer = first ? med->GetAValue() : med->GetLValue();
    if (!buffer) return false;
    text = buffer->AsText();
    return true;
  }
  return false;
}

O_abs_Control* Request_Control(const O_Rep_Custom_Item& item, const std::string& control_id) {
  if (Trim_Text(control_id).empty()) return nullptr;
  const O_CustomReport* report = item.Get_Item_Report();
  return report && report->Host() ? report->Host()->Get_Control(control_id) : nullptr;
}

}  // namespace

// A given `Source` stands alone. Otherwise three places are tried from weakest to strongest, each
// overwriting the one before: with caption "Branch", control text "Cairo" and a band field holding
// 12, the value ends as 12. `Finish_Value` runs in both cases.
void O_Rep_Value_Item::Fill_Item_Value(const O_Value* Source, T_Language L, O_Value& Value) {
  Value.SetData_Type(Data_Type());
  if (Source) {
    Value.Assign(Source);
  } else {
    // The caption's Arabic half serves the first language, whichever language that is, and the
    // Latin half the second.
    const std::string& caption = Caption.Get(L == Get_First_Language() ? ARABIC : LATIN);
    if (!Trim_Text(caption).empty()) Value.SetAsText(caption);
    std::string text;
    if (Control_Value(Request_Control(*this, Control_Id), L, text)) Value.SetAsText(text);
    if (std::unique_ptr<O_Fld> fld = Band_Field(L == Get_First_Language() ? Fld_Name_Arab : Fld_Name_Latin))
      if (fld->Value()) Value.Assign(fld->Value());
  }
  Finish_Value(L, Value);
}

void O_Rep_Value_Item::Set_Element_Caption(O_Element& Element) {
  O_Rep_Item::Set_Element_Caption(Element);
  auto* control = dynamic_cast<O_PreControl*>(Request_Control(*this, Control_Id));
  if (!control) return;
  // Each half falls back to the control's caption separately: an empty Arabic text with the Latin
  // text "Branch" gives the control's Arabic caption and "Branch".
  Element.Caption().Assign(Caption.AText().empty() ? control->Caption().AText() : Caption.AText(),
                           Caption.LText().empty() ? control->Caption().LText() : Caption.LText());
}

std::unique_ptr<O_Element> O_Rep_Value_Item::Generate_Element(int L, int T, int W, int H) {
  std::unique_ptr<O_Element> element = O_Rep_Item::Generate_Element(L, T, W, H);
  Set_Element_Caption(*element);
  return element;
}

O_Text_Item::O_Text_Item(O_Rep_Control* parent) : O_Rep_Value_Item(parent) { Single_Value = kLogicFalse; }

// ---- Numbers and dates ---------------------------------------------------------------

O_Num_Item::O_Num_Item(O_Rep_Control* parent) : O_Rep_Single_Value_Item(parent) {
  SetData_Type(IS_NUMBER);
  SetAlignment(taRightJustify);
  SetPrintingFormat(nfDefined);
}

std::unique_ptr<O_Element> O_Num_Item::Generate_Element(int L, int T, int W, int H) {
  // The element is built here and not by the base method, because size, decimals and negative
  // format exist on `O_Num_Element`; what the base would set must therefore be set here as well.
  auto element = std::make_unique<O_Num_Element>(L, T, W, H);
  element->SetClear_On_Empty(Clear_On_Empty);
  element->SetNegative_Format(Negative_Format);
  element->SetSize(Format().GetLength());
  element->SetDec(Format().Dec());
  element->SetSingle_Value(kLogicTrue);
  Fill_Item_Value(nullptr, Get_First_Language(), element->Arabic_Value());
  // The value is looked up once, for the first language, and copied, so both languages show the
  // same number. The copy has to follow the fill.
  Current_Latin_Value().Assign(&Current_Arabic_Value());
  Set_Element_Caption(*element);
  Set_Element_Attributes(*element);
  // Set after the attributes, so the item's own format is the one that stands.
  element->SetPrintingFormat(PrintingFormat());
  return element;
}

O_Date_Item::O_Date_Item(O_Rep_Control* parent) : O_Rep_Single_Value_Item(parent) {
  SetData_Type(IS_DATE);
  SetDate_Type_Original(kLogicTrue);
}

void O_Date_Item::SetDate_Type_Original(T_Logic value) {
  F_Date_Type_Original = value;
  // The calendar is copied at the time of the call. Another value than "1" leaves `Date_Type` as
  // it is, so a calendar of the item's own is set separately.
  if (value == kLogicTrue) Date_Type = Main_Data().Date_Type;
}

std::unique_ptr<O_Element> O_Date_Item::Generate_Element(int L, int T, int W, int H) {
  auto element = std::make_unique<O_Date_Element>(L, T, W, H);
  element->SetClear_On_Empty(Clear_On_Empty);
  element->SetDate_Type(Date_Type);
  element->SetDate_Format(Date_Format);
  element->SetSingle_Value(Single_Value);
  Fill_Item_Value(nullptr, Get_First_Language(), element->Arabic_Value());
  Current_Latin_Value().Assign(&Current_Arabic_Value());
  Set_Element_Caption(*element);
  Set_Element_Attributes(*element);
  return element;
}

// ---- Lines and pictures -----------------------------------------------------------------

O_Line_Item::O_Line_Item(O_Rep_Control* parent) : O_Rep_Block_Item(parent) {
  Color = kRep_Black;
  Item_Shape = isLine;
}

std::unique_ptr<O_Element> O_Line_Item::Generate_Element(int L, int T, int W, int H) {
  // Callers must be ready for a null element when the line is hidden.
  if (IS_Hidden() == kLogicTrue) return nullptr;
  auto element = std::make_unique<O_Line_Element>(Line_Direction, L, T, W, H);
  Set_Element_Attributes(*element);
  // Comes after the attributes, so the line stays black whatever colour they carry.
  element->SetColor(kRep_Black);
  return element;
}

O_Picture_Item::O_Picture_Item(O_Rep_Control* parent)
    : O_Rep_Block_Item(parent), F_Picture(std::make_unique<T_Picture>()) {
  Item_Shape = isPicture;
  SetData_Type(IS_IMAGE);
}

// Defined here because the header only declares `T_Picture`, and the `unique_ptr` needs the
// complete type to delete it.
O_Picture_Item::~O_Picture_Item() = default;

void O_Picture_Item::SetPicture(const T_Picture& picture) { F_Picture->Assign(picture); }

void O_Picture_Item::SetPictureType(TPictureType value) {
  // `ptNone` is ignored, so a type once set can be changed but not cleared through this method.
  if (value == F_PictureType || value == ptNone) return;
  F_PictureType = value;
  Load_Picture();
}

void O_Picture_Item::SetFileName(const std::string& value) {
  if (value == F_FileName) return;
  F_FileName = value;
  // The member is set directly, since `SetPictureType` would load the picture a second time. A
  // blank name keeps the type and loads nothing, so the held picture stays.
  if (!Trim_Text(value).empty()) F_PictureType = ptFile;
  Load_Picture();
}

void O_Picture_Item::SetResID(const std::string& value) {
  if (value == F_ResID) return;
  F_ResID = value;
  if (!Trim_Text(value).empty()) F_PictureType = ptRes;
  Load_Picture();
}

void O_Picture_Item::Load_Picture() {
  if (F_PictureType == ptFile && !Trim_Text(F_FileName).empty()) {
    const std::filesystem::path given(F_FileName);
    // A name such as "img/logo.bmp" is appended to `Exe_Folder()`. The root name test also leaves
    // alone a Windows path like "C:logo.bmp", which has a drive but is not absolute.
    const std::string path = given.is_absolute() || given.has_root_name() ? F_FileName : Exe_Folder() + F_FileName;
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
      // Loaded into a temporary first, so a file that cannot be read does not disturb the held
      // picture.
      T_Picture loaded;
      if (Load_Picture_File(path, loaded) == 0) F_Picture->Assign(loaded);
    }
  } else if (F_PictureType == ptRes && !Trim_Text(F_ResID).empty()) {
    Load_Picture_Resource(F_ResID, *F_Picture);
  }
}

void O_Picture_Item::Fill_Item_Value(const O_Value* Source, T_Language L, O_Value& Value) {
  Value.SetData_Type(IS_IMAGE);
  if (Source) {
    Value.Assign(Source);
    return;
  }
  // Loading again at each fill picks up a file that has changed since the last one.
  Load_Picture();
  // The item's own picture goes to the first language only; the steps after this may replace it.
  if (L == Get_First_Language() && F_Picture->empty() == kLogicFalse) {
    std::unique_ptr<T_Stream> stream = F_Picture->To_Stream();
    Value.SetAsstream(stream.get());
  }
  Do_Get_Item_Value(L, Value);
  if (Get_Data_Arab_Event) {
    Get_Data_Arab_Event(Value);
    // An assigned event has the last word: the band's field is not consulted after it.
    return;
  }
  if (std::unique_ptr<O_Fld> fld = Band_Field(Fld_Name_Arab))
    if (fld->Value() && fld->Value()->Asstream()) Value.SetAsstream(fld->Value()->Asstream());
}

std::unique_ptr<O_Element> O_Picture_Item::Generate_Element(int L, int T, int W, int H) {
  if (IS_Hidden() == kLogicTrue) return nullptr;
  auto element = std::make_unique<O_Picture_Element>(L, T, W, H);
  Fill_Item_Value(nullptr, Get_First_Language(), element->Arabic_Value());
  Set_Element_Attributes(*element);
  return element;
}

}  // namespace vdo
