// The base report items: identity, dictionary, mode, placement, captions,
// value filling from the band's fields and the element they print as.
#include "reports/engine/model/rep_items.h"

#include <algorithm>
#include <stdexcept>

#include "controls/paint/fonts.h"
#include "core/code_format.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/field.h"
#include "core/param_list.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "reports/engine/model/report.h"
#include "reports/engine/pages/elements.h"
#include "session/captions.h"
#include "session/sys_params.h"

namespace vdo {

namespace {
constexpr T_Color kRep_White = 0xFFFFFF;
}  // namespace

// ---- Identity and dictionary -------------------------------------------------

O_Rep_Custom_Item::O_Rep_Custom_Item(O_Rep_Control* parent)
    : O_Rep_Control(parent), F_Font(std::make_unique<t_font>()) {
  F_Font->Setname("MS Sans Serif");
  SetBounds(0, 0, 100, 20);
}

O_Rep_Custom_Item::~O_Rep_Custom_Item() = default;

void O_Rep_Custom_Item::SetId(const std::string& id) { F_Id = Upper_Text(id); }

// An empty cache key forces a fresh lookup: every key that `Dict` builds holds two semicolons, so
// it can never equal the cleared one.
void O_Rep_Custom_Item::SetDict_Id(const std::string& value) {
  F_Dict_Id = value;
  F_Dict = nullptr;
  F_Dict_Key.clear();
}

void O_Rep_Custom_Item::SetFont(const t_font& font) { *F_Font = font; }

// Looked up once per session and id: a missing dictionary is not asked for
// again at every element.
O_Dict* O_Rep_Custom_Item::Dict() const {
  if (Trim_Text(F_Dict_Id).empty()) return nullptr;
  const std::string session = session_id();
  // The key holds `Comp_Id` as set, before the session's own is put in for an empty one: session
  // "S1", no `Comp_Id` and id "CUST" give "S1;;CUST". Changing the session, `Comp_Id` or the id
  // therefore leads to a new lookup without an explicit reset.
  const std::string key = session + ";" + Comp_Id + ";" + F_Dict_Id;
  if (F_Dict_Key != key) {
    const std::string comp = Comp_Id.empty() ? Get_Session_Comp_Id(session) : Comp_Id;
    F_Dict = Get_Comp_Dict_With_Table(session, comp, F_Dict_Id);
    F_Dict_Key = key;
  }
  return F_Dict;
}

// Falls back to a lookup by id alone when `Dict` finds nothing. Only the `Dict` part is cached;
// the fallback is asked for again on every call.
O_Dict* O_Rep_Custom_Item::get_master_Dict() const {
  if (O_Dict* dict = Dict()) return dict;
  return Trim_Text(F_Dict_Id).empty() ? nullptr : Get_Dict_By_Id(session_id(), F_Dict_Id);
}

// ---- Mode ----------------------------------------------------------------------

namespace {

// A blank id or an id without a dictionary counts as not hidden, so a wrong `Dict_Master_Id`
// leaves the item as it is.
bool Dict_Hidden(const std::string& session, const std::string& comp, const std::string& id) {
  if (Trim_Text(id).empty()) return false;
  const O_Dict* dict = Find_Comp_Dict_With_Table(session, comp.empty() ? Get_Session_Comp_Id(session) : comp, id);
  return dict && Is_Ctrl_Mode_Hidden(dict->Ctrl_Mode()) == kLogicTrue;
}

}  // namespace

// Worked out at each read: a hidden control mode on the item's own dictionary or on the one named
// by `Dict_Master_Id` outranks the stored mode, even imAlwaysVisible. `F_Item_Mode` itself is not
// changed here.
T_Rep_Item_Mode O_Rep_Custom_Item::Item_Mode() const {
  const O_Dict* dict = Dict();
  if (dict && Is_Ctrl_Mode_Hidden(dict->Ctrl_Mode()) == kLogicTrue) return imAlwaysHidden;
  if (Dict_Hidden(session_id(), Comp_Id, Dict_Master_Id)) return imAlwaysHidden;
  return F_Item_Mode;
}

// Only a stored imHidden or imVisible gives way; any other stored mode stays, so asking for
// imHidden on an imAlwaysVisible item does nothing. If the item's dictionary is hidden, whatever
// is asked for becomes imAlwaysHidden, and this setter cannot undo that afterwards; `Init_Item`
// can, by writing the field directly.
void O_Rep_Custom_Item::SetItem_Mode(T_Rep_Item_Mode mode) {
  if (mode == F_Item_Mode) return;
  const O_Dict* dict = Dict();
  if (dict && Is_Ctrl_Mode_Hidden(dict->Ctrl_Mode()) == kLogicTrue) mode = imAlwaysHidden;
  if (F_Item_Mode == imHidden || F_Item_Mode == imVisible) F_Item_Mode = mode;
}

// Asks `Item_Mode`, not the stored field, so that hiding by a dictionary counts here and in
// `IS_Visible` too.
T_Logic O_Rep_Custom_Item::IS_Hidden() const {
  const T_Rep_Item_Mode mode = Item_Mode();
  return mode == imHidden || mode == imAlwaysHidden ? kLogicTrue : kLogicFalse;
}

T_Logic O_Rep_Custom_Item::IS_Visible() const {
  const T_Rep_Item_Mode mode = Item_Mode();
  return mode == imVisible || mode == imAlwaysVisible ? kLogicTrue : kLogicFalse;
}

void O_Rep_Custom_Item::Show_Item() {
  // An item designed as imAlwaysHidden is left alone. For the rest the request still passes
  // through `SetItem_Mode`, which may refuse it or turn it into imAlwaysHidden.
  if (Org_Mode != imAlwaysHidden) SetItem_Mode(imVisible);
}

// The dictionary is looked up again for the next run.
void O_Rep_Custom_Item::Init_Item() {
  F_Dict = nullptr;
  F_Dict_Key.clear();
  Font_Changed = kLogicFalse;
  // Written straight to the field, because `SetItem_Mode` would refuse to leave an "always" mode
  // reached during the last run.
  F_Item_Mode = Org_Mode;
  F_Alignment = Org_ALign;
  // The saved bounds are put back with `SetBounds` rather than `Place`, so nothing is aligned
  // again and no centred neighbour is moved.
  SetBounds(Org_Left, Org_Top, Org_Width, Org_Height);
}

// Takes the snapshot that `Init_Item` restores before a run, so it has to be taken first. It saves
// the stored mode, not the result of `Item_Mode`; otherwise hiding that comes only from a
// dictionary would be frozen into the design.
void O_Rep_Custom_Item::Init_Org_Data() {
  Org_Mode = F_Item_Mode;
  Org_ALign = F_Alignment;
  Org_Left = Left();
  Org_Top = Top();
  Org_Width = Width();
  Org_Height = Height();
}

void O_Rep_Custom_Item::Loaded() {
  // Replaces whatever colour the item had been given before this call.
  Color = kRep_White;
  Init_Org_Data();
}

// ---- Placement -----------------------------------------------------------------

O_BLOCK* O_Rep_Custom_Item::Band() const { return dynamic_cast<O_BLOCK*>(Parent()); }

// Climbs from the parent and stops at the first `O_Report_Panel`. The result is null for an item
// not yet on a panel, and callers have to allow for that.
O_CustomReport* O_Rep_Custom_Item::Get_Item_Report() const {
  for (O_Rep_Control* up = Parent(); up; up = up->Parent())
    if (auto* panel = dynamic_cast<O_Report_Panel*>(up)) return panel->Report();
  return nullptr;
}

int O_Rep_Custom_Item::Get_Report_Width() const {
  const O_CustomReport* report = Get_Item_Report();
  return report ? report->ReportWidth() : 0;
}

// The item's own session id wins, then the report's, then the default one, so an item can look up
// dictionaries before it is on a report.
std::string O_Rep_Custom_Item::session_id() const {
  if (!F_Session_Id.empty()) return F_Session_Id;
  if (const O_CustomReport* report = Get_Item_Report()) return report->session_id();
  return Default_Session_Id();
}

std::string O_Rep_Custom_Item::Module_Id() const {
  const O_CustomReport* report = Get_Item_Report();
  return report ? report->Module_Id() : "";
}

// Only the direct parent is asked, through `Band`; an item without a band uses the first language.
T_Language O_Rep_Custom_Item::GetLanguage() const {
  const O_BLOCK* band = Band();
  return band ? band->Language() : Get_First_Language();
}

void O_Rep_Custom_Item::SetAlign(T_Report_Items_Align value) {
  F_Align = value;
  // Applies the new alignment at once to the present bounds. With iaNone the item stays where the
  // earlier alignment put it.
  if (value != iaNone) Place(Left(), Top(), Width(), Height());
}

void O_Rep_Custom_Item::UpdatePosition(int xshift) {
  if (xshift != 0) SetLeft(Left() + xshift);
}

// A band's client left is 0: its children are placed in its own
// coordinates. Off a report there is no width to place by: the bounds are
// taken as given.
void O_Rep_Custom_Item::Place(int left, int top, int width, int height) {
  std::vector<O_Rep_Custom_Item*> group;
  int shift = 0;
  if (Parent() && Get_Item_Report()) {
    const int band_left = 0;
    switch (F_Align) {
      case iaLeft:
        left = band_left;
        break;
      case iaRight:
        left = Get_Report_Width() - width;
        break;
      case iaCenter: {
        // Centred items that stand beside each other are centred as one block. In a report 600
        // wide, take this item at left 100, width 50, and a neighbour at left 200, width 100. The
        // block runs from 100 to 300, the shift is (600 + 100 - 300) / 2 - 100 = 100, and the
        // items end at 200 and 300, so the block fills 200 to 400.
        int group_left = left, group_right = left + width;
        for (O_Rep_Control* child : Parent()->Children()) {
          auto* other = dynamic_cast<O_Rep_Custom_Item*>(child);
          if (!other || other == this || other->Align() != iaCenter) continue;
          const int o_top = other->Top(), o_bottom = other->Top() + other->Height();
          // A neighbour counts when its top or bottom edge lies within this item's height, limits
          // included: for an item from 10 to 30, one that starts exactly at 30 still joins the
          // block.
          const bool beside = (o_top >= top && o_top <= top + height) || (o_bottom >= top && o_bottom <= top + height);
          if (!beside) continue;
          // Only collected here, since the shift is not known until every neighbour has widened
          // the block.
          group.push_back(other);
          group_left = std::min(group_left, other->Left());
          group_right = std::max(group_right, other->Left() + other->Width());
        }
        shift = (Get_Report_Width() + group_left - group_right) / 2 + band_left - group_left;
        left += shift;
        break;
      }
      case iaNone:
        break;
    }
  }
  SetBounds(left, top, width, height);
  // The neighbours move by the same shift as this item, which keeps the gaps between them.
  for (O_Rep_Custom_Item* other : group) other->UpdatePosition(shift);
  // The caption part may not be wider than the item itself.
  if (Cap_Width > width) Cap_Width = width;
}

// ---- Captions and values ---------------------------------------------------------

void O_Rep_Custom_Item::Set_Caption_Text() {
  // Without a caption id, or with caption texts switched off for the session, the designed caption
  // stays.
  if (Caption_ID.empty() || GetUse_Caption_Text(session_id()) == kLogicFalse) return;
  Caption.Assign(Get_Caption_AText(Caption_ID, Caption.AText()), Get_Caption_LText(Caption_ID, Caption.LText()));
}

namespace {

// A named value of a parameter field: its lines, or its ";"-items when the
// text is on one line (how parameter fields are stored).
std::string Param_Field_Text(const std::string& text, const std::string& name) {
  o_param_list params;
  // A single CR or LF anywhere selects the line form; only text with neither is split at
  // semicolons.
  if (text.find_first_of("\r\n") != std::string::npos)
    params.set_Text(text);
  else
    params.text2param(text);
  return params.get_param_text(name);
}

void Replace_CRLF(O_Value& value) {
  const std::string text = value.Text();
  // Written back only when a CR LF pair is present; a lone LF does not count as one.
  if (text.find("\r\n") != std::string::npos) value.SetText(Replace_CRLF_Space(text));
}

}  // namespace

// A given `Source` wins, then the data event of the language, and the caption is used only when
// there is neither. `Do_Get_Item_Value` runs last in all three cases, so its handler sees the
// chosen value and may replace it. Line breaks are then taken out of memo values, including any
// the handler put in.
void O_Rep_Custom_Item::Fill_Item_Value(const O_Value* Source, T_Language L, O_Value& Value) {
  Value.SetData_Type(F_Data_Type);
  if (Source) {
    Value.Assign(Source);
  } else {
    const bool first = L == Get_First_Language();
    const T_Value_Event& event = first ? Get_Data_Arab_Event : Get_Data_Latin_Event;
    if (event)
      event(Value);
    else
      Value.SetAsText(first ? Caption.AText() : Caption.LText());
  }
  Do_Get_Item_Value(L, Value);
  if (Value.Data_Type() == IS_MEMO) Replace_CRLF(Value);
}

void O_Rep_Custom_Item::Do_Get_Item_Value(T_Language L, O_Value& V) {
  const T_Item_Value_Event& event = L == Get_First_Language() ? Get_Item_Data_Arab_Event : Get_Item_Data_Latin_Event;
  if (event) event(*this, V);
}

void O_Rep_Custom_Item::Set_Element_Attributes(O_Element& Element) {
  Element.SetColor(Color);
  Element.SetFont(*F_Font);
  Element.SetBorder(Border);
  Element.SetAlignment(F_Alignment);
  Element.SetElement_Parent(epItem);
  // The element receives a plain pointer to this item, so the item has to outlive any use the
  // element makes of it.
  Element.SetParent_Item(this);
}

std::unique_ptr<O_Element> O_Rep_Custom_Item::Generate_Element(int L, int T, int W, int H) {
  auto element = std::make_unique<O_Text_Element>(L, T, W, H);
  element->SetClear_On_Empty(Clear_On_Empty);
  element->SetSingle_Value(kLogicFalse);
  // No source is passed, so the text comes from the events or the caption. The call is virtual: a
  // derived class that overrides `Fill_Item_Value` supplies its own value here. Both languages are
  // filled because the element is marked as not single-valued.
  Fill_Item_Value(nullptr, Get_First_Language(), element->Arabic_Value());
  Fill_Item_Value(nullptr, Get_Second_Language(), element->Latin_Value());
  Set_Element_Attributes(*element);
  return element;
}

void O_Rep_Custom_Item::Do_Double_Click(O_Element* element) {
  // A handler replaces the drill-down completely, and it is called even when the element is null.
  if (OnDouble_Click) {
    OnDouble_Click(element);
    return;
  }
  if (!element || F_Data_Type == IS_NUMBER || F_Data_Type == IS_DATE) return;
  // The element's own dictionary id goes before the item's, so one item can lead to different
  // forms from element to element.
  const std::string dict_id = Trim_Text(element->Dict_Id()).empty() ? F_Dict_Id : element->Dict_Id();
  const std::string session = session_id();
  const O_Dict* dict = Trim_Text(dict_id).empty() ? nullptr : Get_Dict_By_Id(session, dict_id);
  const O_CustomReport* report = Get_Item_Report();
  // The request needs a dictionary, a report and a host to show the form; if one is lacking, the
  // double click does nothing.
  if (!dict || !report || !report->Host()) return;
  T_Drill_Down_Request request;
  request.session_id = session;
  request.language = GetLanguage();
  request.module_id = report->Module_Id();
  request.comp_id = Get_Session_Comp_Id(session);
  request.form_id = dict->Module_Form_Id(request.module_id);
  request.dict_id = dict_id;
  request.form_param = element->form_param();
  // The first value is sent whatever language the request carries.
  request.value_text = element->Arabic_Value().AsText();
  report->Host()->Show_Drill_Down_Form(request);
}

void O_Rep_Custom_Item::Do_OnPaint(O_Element* Element) {
  if (OnPaint) OnPaint(Element);
}

void O_Rep_Custom_Item::Do_OnPaint_Element(O_Element* Element) {
  if (OnPaint_Element) OnPaint_Element(*this, Element);
}

// ---- Data items --------------------------------------------------------------------

O_Rep_Item::O_Rep_Item(O_Rep_Control* parent)
    : O_Rep_Custom_Item(parent),
      F_Format(O_Format::Create()),
      F_Current_Arabic_Value(std::make_unique<O_Value>()),
      F_Current_Latin_Value(std::make_unique<O_Value>()) {
  // A virtual call in a constructor stops at the class being built: `O_Rep_Item::SetParent` runs
  // here with its band check, not an override such as the one in `O_Rep_Group`.
  SetParent(parent);
  SetAlignment(taLeftJustify);
  Color = kRep_White;
}

O_Rep_Item::~O_Rep_Item() = default;

void O_Rep_Item::SetParent(O_Rep_Control* parent) {
  // Tested before the parent is changed, so a refused parent leaves the item where it was. Null is
  // accepted and detaches the item.
  if (parent && !dynamic_cast<O_BLOCK*>(parent)) throw std::invalid_argument("Parent Is Not A BLOCK");
  if (parent != Parent()) O_Rep_Custom_Item::SetParent(parent);
}

std::string O_Rep_Item::actual_Fld_Name_Arab() const {
  return Trim_Text(F_actual_Fld_Name_Arab).empty() ? Fld_Name_Arab : F_actual_Fld_Name_Arab;
}

std::string O_Rep_Item::actual_Fld_Name_Latin() const {
  return Trim_Text(F_actual_Fld_Name_Latin).empty() ? Fld_Name_Latin : F_actual_Fld_Name_Latin;
}

void O_Rep_Item::Clear_Current_value() {
  F_Current_Arabic_Value->Clear();
  F_Current_Latin_Value->Clear();
}

O_Value& O_Rep_Item::Get_Current_Value(T_Language L) {
  // A single-valued item answers every language from the Arabic value, matching
  // `Generate_Element`, which does not fill the second language for it.
  return Single_Value == kLogicTrue || L == Get_First_Language() ? *F_Current_Arabic_Value : *F_Current_Latin_Value;
}

// These readers return what `Finish_Value` stored last, in the band's language, and not a fresh
// read of the field. After `Clear_Current_value` they read cleared values until the next fill.
std::string O_Rep_Item::AsText() { return Get_Current_Value(GetLanguage()).AsText(); }
long double O_Rep_Item::AsNum() { return Get_Current_Value(GetLanguage()).AsNum(); }
int O_Rep_Item::AsInt() { return Get_Current_Value(GetLanguage()).AsInt(); }
std::string O_Rep_Item::AsDate() { return Get_Current_Value(GetLanguage()).AsDate(); }
std::string O_Rep_Item::AText() const { return F_Current_Arabic_Value->AsText(); }
std::string O_Rep_Item::LText() const { return F_Current_Latin_Value->AsText(); }

// Data type and format are always taken over from the dictionary, while field names, form id and
// search id only fill gaps, so what was set on the item wins.
void O_Rep_Item::Load_From_Dict() {
  if (O_Dict* dict = Dict()) {
    SetData_Type(dict->Data_Type());
    F_Format->Assign(dict->Format());
    if (Is_Ctrl_Mode_Hidden(dict->Ctrl_Mode()) == kLogicTrue) Set_Designed_Mode(imAlwaysHidden);
    if (Fld_Name_Arab.empty()) Fld_Name_Arab = dict->AFld_Name();
    if (Fld_Name_Latin.empty()) Fld_Name_Latin = dict->LFld_Name();
    if (Trim_Text(F_Form_ID).empty()) F_Form_ID = dict->Form_id;
    if (Trim_Text(Search_ID).empty()) Search_ID = dict->Search_id;
  }
  // Outside the block above on purpose of effect: the dictionary in `Dict_Master_Id` can hide an
  // item that has no dictionary of its own.
  if (Dict_Hidden(session_id(), Comp_Id, Dict_Master_Id)) Set_Designed_Mode(imAlwaysHidden);
  Set_Caption_Text();
}

void O_Rep_Item::Loaded() {
  O_Rep_Custom_Item::Loaded();
  Load_From_Dict();
}

std::unique_ptr<O_Fld> O_Rep_Item::Band_Field(const std::string& name) const {
  const O_BLOCK* band = Band();
  if (!band || Trim_Text(name).empty()) return nullptr;
  // A query on the band settles the matter: if it lacks the field, the data table is not tried.
  if (band->Query) return band->Query->Fld_is_Exist(name);
  if (band->Data_table) {
    const O_Data_Table& table = *band->Data_table;
    // A table that is empty or not on a row has no values to give; the item then prints without a
    // field value.
    if (table.Current_Row() < 0 || table.Current_Row() >= table.Rows_Count()) return nullptr;
    std::unique_ptr<O_Flds> flds = table.Flds();
    if (flds)
      if (const O_Fld* fld = flds->Fld_Is_Exist(name)) {
        // The field found belongs to `flds`, which is destroyed on return, so the caller gets a
        // copy of its own.
        auto copy = O_Fld::Create(fld->Name(), fld->Data_Type());
        copy->Assign(fld);
        return copy;
      }
  }
  return nullptr;
}

// Takes the given source, else the band's field for the language. Unlike the base version there is
// no fallback to the caption: without a field, the value keeps only its data type until
// `Finish_Value` runs the events.
void O_Rep_Item::Fill_Item_Value(const O_Value* Source, T_Language L, O_Value& Value) {
  Value.SetData_Type(Data_Type());
  if (Source) {
    Value.Assign(Source);
  } else {
    const bool first = L == Get_First_Language();
    if (std::unique_ptr<O_Fld> fld = Band_Field(first ? Fld_Name_Arab : Fld_Name_Latin)) {
      const std::string sub = L == ARABIC ? Trim_Text(F_actual_Fld_Name_Arab)
                              : L == LATIN ? Trim_Text(F_actual_Fld_Name_Latin)
                                           : std::string();
      // A parameter field packs several named values into one text, and the actual field name then
      // says which of them to take. Without such a name, the whole text is used as it stands.
      if (Is_S_Param_Name(fld->Name()) && !sub.empty())
        Value.SetAsText(Param_Field_Text(fld->AsText(), sub));
      else if (fld->Value())
        Value.Assign(fld->Value());
    }
  }
  Finish_Value(L, Value);
}

void O_Rep_Item::Finish_Value(T_Language L, O_Value& Value) {
  const bool first = L == Get_First_Language();
  const T_Value_Event& event = first ? Get_Data_Arab_Event : Get_Data_Latin_Event;
  if (event) event(Value);
  (L == LATIN ? *F_Current_Latin_Value : *F_Current_Arabic_Value).Assign(&Value);
  Do_Get_Item_Value(L, Value);
  if (Calculated == kLogicTrue)
    if (O_BLOCK* band = Band()) band->Get_Col_exp_Value(*this, Value);
  if (Value.Data_Type() == IS_TEXT) Replace_CRLF(Value);
}

void O_Rep_Item::Take_Dict_Caption() {
  const O_Dict* dict = Dict();
  if (!dict) return;
  if (dict->Force_Text == kLogicTrue) {
    Caption.Assign(dict->Caption().AText(), dict->Caption().LText());
  } else {
    if (Trim_Text(Caption.AText()).empty()) Caption.SetAText(dict->Caption().AText());
    if (Trim_Text(Caption.LText()).empty()) Caption.SetLText(dict->Caption().LText());
  }
}

void O_Rep_Item::Set_Element_Caption(O_Element& Element) {
  Take_Dict_Caption();
  Element.Caption().Assign(Caption.AText(), Caption.LText());
  Element.SetCap_Width(Cap_Width);
}

std::unique_ptr<O_Element> O_Rep_Item::Generate_Element(int L, int T, int W, int H) {
  auto element = std::make_unique<O_Element>(L, T, W, H);
  element->SetClear_On_Empty(Clear_On_Empty);
  element->SetSingle_Value(Single_Value);
  Fill_Item_Value(nullptr, Get_First_Language(), element->Arabic_Value());
  if (Single_Value == kLogicFalse) Fill_Item_Value(nullptr, Get_Second_Language(), element->Latin_Value());
  Set_Element_Caption(*element);
  Set_Element_Attributes(*element);
  return element;
}

// ---- Item list -------------------------------------------------------------------------

void O_Items_List::Sort_Items_by_order() {
  for (std::size_t i = 0; i < F_Items.size(); ++i)
    for (std::size_t j = i + 1; j < F_Items.size(); ++j) {
      const int oi = F_Items[i]->order, oj = F_Items[j]->order;
      if ((oi != 0 || oj != 0) && oj < oi) std::swap(F_Items[i], F_Items[j]);
    }
}

void O_Items_List::Sort_Items_by_top() {
  for (std::size_t i = 0; i < F_Items.size(); ++i)
    for (std::size_t j = i + 1; j < F_Items.size(); ++j) {
      const O_Rep_Custom_Item* a = F_Items[i];
      const O_Rep_Custom_Item* b = F_Items[j];
      if (b->Top() < a->Top() || (b->Top() == a->Top() && b->Left() < a->Left())) std::swap(F_Items[i], F_Items[j]);
    }
}

}  // namespace vdo
