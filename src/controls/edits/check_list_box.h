// The check list box: a data-bound control showing a bilingual list with a
// check box per item. The user ticks any number of items; one item is the
// highlighted (selected) one.
//
// An item has one key, a first-language (Arabic) and a second-language
// (Latin) text, a caption id and an attached object, kept in five parallel
// lists, each always `Items_Count` long. The check marks live in the inner
// list (a QListWidget with check boxes, the control's inner edit) only, one
// per shown item; renewing the shown items keeps them by position.
//
// Values: the control is single-valued; its one buffer holds the key of
// the highlighted item (`Screen2Buffer`), and `Buffer2Screen` highlights
// the first item whose key equals the buffer's text exactly (no match: no
// change). The ticked items travel as a field list of logic fields named
// by the item keys (`fill_flds_from_check_list`,
// `fill_check_list_from_flds`).
//
// Moving items: an insertion moves the later items down with their keys,
// texts, marks, caption ids and objects; the new item starts unchecked,
// without caption id and without object, so it never shows another item's
// mark or texts. A deletion moves the later items up likewise.
//
// `Init_Data` unchecks everything; `Clear_Data` keeps the marks. Both
// highlight item 0 when there are items. `Transparent` has no effect.
#pragma once

#include <string>
#include <vector>

#include "controls/base/caption_control.h"
#include "controls/edits/list_box.h"
#include "core/lines.h"

class QListWidget;

namespace vdo {

class O_Flds;
class O_check_ListBox;

// Fired at the start of `Load_Data`.
using T_Check_ListBox_Load_Data_Event = std::function<void(O_check_ListBox* sender)>;

class O_check_ListBox : public O_Basic_caption_Control {
 public:
  // Single value, caption width 0, data type IS_TEXT, control type
  // IS_LIST, empty lists, the inner list (item height 17) sized as the
  // control.
  explicit O_check_ListBox(QWidget* parent = nullptr);
  ~O_check_ListBox() override;

  void Init_Ctrl_Type() override { F_Control_Type = IS_LIST; }
  // "List_Width", "ItemHeight", "Items_Count", "Selected_Item", then the
  // four text lists after the base's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  QListWidget* ListBox() const { return f_list; }
  int ItemHeight() const;
  void SetItemHeight(int height);
  // The inner list's width; its left := control width - value - 1 left to
  // right, 1 right to left.
  void SetList_Width(int width);

  // ---- Count and selection
  int Items_Count() const { return F_Num; }
  // Ignored when equal or negative; sizes the lists and shows them; with
  // 0 nothing is highlighted, else item 0 when the highlight is negative
  // or beyond.
  void SetItems_Count(int count);
  int GetSelected_Item() const;
  // Nothing when equal; else the inner index and `List_Click`.
  void SetSelected_Item(int index);
  // `DoScreen2Buffer`, then `Do_Change`.
  void List_Click();

  // ---- Item access by index (out of range: "", null, no effect)
  std::string Get_AItem(int index) const;
  std::string Get_LItem(int index) const;
  std::string Get_Buffer_Item(int index) const;
  void Set_Buffer_Item(int index, const std::string& v);
  using O_Basic_caption_Control::Get_Buffer;
  T_Item_Object Get_Buffer(int index) const;
  void Set_Buffer(int index, T_Item_Object obj);

  // ---- Whole lists: a writer pads or cuts the given list to the count
  // first (the caller's list changes), then copies it; a text list of the
  // control's language is shown at once
  const TStringList& GetItems_Arabic() const { return F_Arabic_Items; }
  void SetItems_Arabic(TStringList& items);
  const TStringList& GetItems_Latin() const { return F_Latin_Items; }
  void SetItems_Latin(TStringList& items);
  const TStringList& GetItems_Buffer() const { return F_Buffer_Items; }
  void SetItems_Buffer(TStringList& items);
  const TStringList& Caption_Id_Items() const { return F_Caption_Id_Items; }
  void SetCaption_Id_Items(TStringList& items);
  // Lets go of every attached object.
  void free_obj_list();

  // ---- Adding and removing (the argument orders are part of the interface)
  // Key, Arabic text, Latin text: appended; the new count. No refresh.
  int Add_raw_element(const std::string& key, const std::string& atext, const std::string& ltext,
                      T_Item_Object obj = {});
  // Arabic text, Latin text, key.
  int Add_raw_Item(const std::string& atext, const std::string& ltext, const std::string& key,
                   T_Item_Object obj = {});
  // The raw appends followed by `Refresh_Lists`.
  int Add_Item(const std::string& atext, const std::string& ltext, const std::string& key);
  int Add_element(const std::string& key, const std::string& atext, const std::string& ltext);
  // An empty key, the texts "بدون" and "None".
  int Add_raw_empty_element();
  // An unchecked empty item at the index (at most the count); the index.
  int Insert_Empty_Item(int index);
  // `Insert_Empty_Item`, then the key and texts there; the index.
  int insert_Item(int index, const std::string& atext, const std::string& ltext, const std::string& key);
  // Nothing outside the items; the object is not freed.
  void Delete_Item(int index);
  // The first item whose key, trimmed and upper-cased, equals the text
  // trimmed and upper-cased; -1. The language takes no part (one key).
  int Get_Value_Index(T_Language language, const std::string& text) const;
  bool remove_value(T_Language language, const std::string& text);

  // ---- Check marks (index outside the shown items: false, no effect)
  bool get_checked(int index) const;
  void set_checked(int index, bool checked);
  T_Logic get_item_checked(int index) const { return get_checked(index) ? kLogicTrue : kLogicFalse; }
  void set_item_checked(int index, T_Logic checked) { set_checked(index, checked == kLogicTrue); }
  void select_all();
  void deselect_all();
  void check_all();
  void clear_checked();
  int select_count() const;
  // The field list emptied, then one logic field per item in order, named
  // by its key, "1" checked, "0" not (a repeated key keeps its first
  // item's mark).
  void fill_flds_from_check_list(O_Flds& flds) const;
  // Each field marks the item its name finds (`Get_Value_Index`) by its
  // logical value; other items keep their marks.
  void fill_check_list_from_flds(const O_Flds& flds);

  // ---- Refreshing
  void Refresh_Lists();
  void Set_Caption_Text() override;

  // ---- Loading
  // A list-type dictionary entry's items (first-language keys) when the
  // list is empty; always the inherited binding.
  void Load_From_Dict() override;
  // Fires Load_Data_Event; then the rows of the dictionary's (else the
  // control's master) table under the filter, ordered by the first Arabic
  // field: an empty item first, then one item per row whose texts join the
  // named columns (each padded, then two blanks) and whose key is the
  // first Arabic column. Item 0 is highlighted.
  virtual void Load_Data(const std::string& filter, const std::string& arabic_fields,
                         const std::string& latin_fields);
  void SetLoad_Data_Event(T_Check_ListBox_Load_Data_Event handler) { F_Load_Data_Event = std::move(handler); }

  // ---- The control chain
  void SetTransparent(bool value) override;
  void Screen2Buffer() override;
  void Buffer2Screen(T_Language L) override;
  void SetLanguage(T_Language language) override;
  void Init_Data() override;
  void Clear_Data() override;
  void Apply_Defaults() override;
  void SetCtrl_Mode(T_Control_Mode mode) override;
  void On_Defaults_Changed() override;
  T_Logic Is_Active_Control() override { return O_PreControl::Is_Active_Control(); }
  void SetEdit_Color(T_Color color) override;
  T_Color GetEdit_Color() override { return f_edit_color; }

 private:
  // Holds the inner list's own signals back while the control sets rows.
  class Refreshing {
   public:
    explicit Refreshing(O_check_ListBox& box) : f_box(box), f_was(box.f_refreshing) { box.f_refreshing = true; }
    ~Refreshing() { f_box.f_refreshing = f_was; }
    Refreshing(const Refreshing&) = delete;
    Refreshing& operator=(const Refreshing&) = delete;

   private:
    O_check_ListBox& f_box;
    bool f_was;
  };
  // One item's parts with its mark.
  struct Item {
    std::string atext, ltext, key, caption_id;
    T_Item_Object obj;
    bool checked = false;
  };
  Item Get_Item(int index) const;
  void Put_Item(int index, const Item& item);
  bool In_Range(int index) const { return index >= 0 && index < F_Num; }
  void Size_Lists();
  // The shown items become the texts of the control's language, their
  // marks kept by position (a new row is unchecked).
  void Show_Lang_Items();

  int F_Num = 0;
  TStringList F_Buffer_Items;
  TStringList F_Latin_Items;
  TStringList F_Arabic_Items;
  TStringList F_Caption_Id_Items;
  std::vector<T_Item_Object> F_Obj_Buffer;
  T_Check_ListBox_Load_Data_Event F_Load_Data_Event;
  int f_item_height = 17;
  T_Color f_edit_color = kNoColor;
  bool f_refreshing = false;
  QListWidget* f_list;
};

}  // namespace vdo
