// The list box: a data-bound control showing a bilingual list of items
// and keeping, for the selected item, a key per language in its buffers.
// `O_PreListBox` holds the behaviour; `O_ListBox` is what screens create.
//
// An item has six parts kept in six parallel lists, each always
// `Items_Count` long: the first-language (Arabic) text, the
// second-language (Latin) text, the Arabic key, the Latin key, a caption id
// (when set and caption texts are in use, both texts come from the caption
// table) and an attached object the list holds a reference to. The inner
// list (a QListWidget, the control's inner edit) shows the texts of the
// control's language: the Arabic texts for the first language, else the
// Latin texts.
//
// Appending (`Add_raw_element`, which every append goes through): refused
// when one existing item has all four texts (keys and texts, case
// ignored); refused when `max_lines` > 0 and the list holds that many;
// else the item goes last. Index accessors ignore indexes out of range.
//
// Value exchange: `Screen2Buffer` puts the selected item's Latin key in the
// second-language buffer and, for a two-value control, its Arabic key in
// the first-language one (nothing without a selection). `Buffer2Screen`
// selects the first item whose key equals the buffer's text exactly (a
// single-value control compares Latin keys with its one buffer); without a
// match the selection stays.
//
// Dragging (the drag state lives in the session, session/ui_session.h):
// a drag starts with the selected item's key in the control's language and
// the press point; a drop on the same list exchanges the pressed item with
// the one under the drop; a drop from another list box copies the source's
// item with that key (inserted under the drop, or appended below the last
// item) unless this list has the key already; a drop from any other
// control selects the item with that key. The drag mode goes off after
// every drop.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/caption_control.h"
#include "core/lines.h"

class QListWidget;

namespace vdo {

class O_ListBox;
class O_PreListBox;

// Fired at the start of `Load_Data`.
using T_ListBox_Load_Data_Event = std::function<void(O_PreListBox* sender)>;
// An object a caller hangs on an item: held by reference, freed when no one
// holds it any more (`free_obj_list` lets the list's references go).
using T_Item_Object = std::shared_ptr<void>;

class O_PreListBox : public O_Basic_caption_Control {
 public:
  // Two values, no multi-selection, caption width 0, data type IS_TEXT,
  // control type IS_LIST, empty lists, the inner list (item height 13)
  // sized as the control.
  explicit O_PreListBox(QWidget* parent = nullptr);
  ~O_PreListBox() override;

  void Init_Ctrl_Type() override { F_Control_Type = IS_LIST; }
  // "Items_Count", then the five text lists, "multi_selection", "max_lines"
  // after the base's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  QListWidget* ListBox() const { return f_list; }
  int ItemHeight() const;
  void SetItemHeight(int height);
  // The inner list's width; its left := control width - value - 1 left to
  // right, 1 right to left.
  void SetList_Width(int width);

  // ---- Counts and selection
  int Items_Count() const { return F_Num; }
  // Ignored when equal or negative; sizes the lists and shows them; with
  // 0 selects -1, else item 0 when the selection is negative or beyond.
  void SetItems_Count(int count);
  int GetSelected_Item() const;
  // Nothing when equal; else the inner index and `List_Click`.
  void SetSelected_Item(int index);
  // `DoScreen2Buffer`, then `Do_Change`.
  void List_Click();
  bool multi_selection() const { return f_multi_selection; }
  void Setmulti_selection(bool on);
  int max_lines() const { return f_max_lines; }
  void Setmax_lines(int lines) { f_max_lines = lines; }
  // Per-item selection of a multi-selecting list; false otherwise.
  bool get_selected(int index) const;
  void set_selected(int index, bool on);
  // The selected item's text of the control's language / Arabic / Latin.
  std::string text_caption() const;
  std::string atext_caption() const;
  std::string ltext_caption() const;

  // ---- Item access by index (out of range: "", null, no effect)
  std::string Get_AItem(int index) const;
  void Set_AItem(int index, const std::string& v);
  std::string Get_LItem(int index) const;
  void Set_LItem(int index, const std::string& v);
  std::string Get_Buffer_Item(int index) const;
  void Set_Buffer_Item(int index, const std::string& v);
  std::string Get_Buffer_Latin_Item(int index) const;
  void Set_Buffer_Latin_Item(int index, const std::string& v);
  using O_Basic_caption_Control::Get_Buffer;
  T_Item_Object Get_Buffer(int index) const;
  void Set_Buffer(int index, T_Item_Object obj);
  // The Arabic key for the first language, else the Latin key.
  std::string Get_Lang_Buffer_Item(T_Language language, int index) const;

  // ---- Whole lists: a writer pads or cuts the given list to the count
  // first (the caller's list changes), then copies it
  const TStringList& GetItems_Arabic() const { return F_Arabic_Items; }
  void SetItems_Arabic(TStringList& items);
  const TStringList& GetItems_Latin() const { return F_Latin_Items; }
  void SetItems_Latin(TStringList& items);
  const TStringList& GetItems_Buffer_Arabic() const { return F_Buffer_Items; }
  void SetItems_Buffer_Arabic(TStringList& items);
  const TStringList& GetItems_Buffer_Latin() const { return F_Buffer_Latin_Items; }
  void SetItems_Buffer_Latin(TStringList& items);
  const TStringList& Caption_Id_Items() const { return F_Caption_Id_Items; }
  void SetCaption_Id_Items(TStringList& items);
  // Lets go of every attached object.
  void free_obj_list();

  // ---- Adding and removing (the argument orders are part of the interface)
  // Arabic key, Latin key, Arabic text, Latin text; the new count when
  // appended, else the count. No refresh.
  int Add_raw_element(const std::string& akey, const std::string& lkey, const std::string& atext,
                      const std::string& ltext, T_Item_Object obj = {});
  // `Add_raw_element`, then `Refresh_Lists`.
  int Add_element(const std::string& akey, const std::string& lkey, const std::string& atext,
                  const std::string& ltext);
  // Arabic text, Latin text, Arabic key, Latin key.
  int Add_raw_Item(const std::string& atext, const std::string& ltext, const std::string& akey,
                   const std::string& lkey, T_Item_Object obj = {});
  int Add_Item(const std::string& atext, const std::string& ltext, const std::string& akey, const std::string& lkey);
  // Empty keys, the texts "بدون" and "None".
  int Add_raw_empty_element();
  // The last three lists sized to the first; all appended unchecked.
  void Add_elements(TStringList akeys, TStringList lkeys, TStringList atexts, TStringList ltexts);
  // A slot at the index (at most the count) holding the four texts.
  int insert_Item(int index, const std::string& atext, const std::string& ltext, const std::string& akey,
                  const std::string& lkey);
  int Insert_Empty_Item(int index);
  void Delete_Item(int index);
  // The first item whose Arabic key, else whose Latin key, equals the key
  // (case ignored); true when one was deleted.
  bool Delete_Item_by_id(const std::string& key);
  // The first index whose key of the language, trimmed and upper-cased,
  // equals the trimmed, upper-cased text; -1.
  int Get_Value_Index(T_Language language, const std::string& text) const;
  bool remove_value(T_Language language, const std::string& text);
  // Items first..last move step places up (down); the step shrinks to stay
  // inside the list. The slots left behind keep their contents.
  void Shift_Up(int first, int last, int step);
  void Shift_Down(int first, int last, int step);
  // Items a and b exchange all six parts; the inner texts follow. No
  // change handling.
  void Exchange_Items(int a, int b);
  // Count 0, every list emptied (objects let go), no selection event.
  void Clear_list();

  // ---- Refreshing
  void Size_Lists();
  void Show_Lang_Items();
  void Refresh_Lists();
  void Set_Caption_Text() override;

  // ---- Loading
  // A list-type dictionary entry's items when the list is empty; always
  // the inherited binding.
  void Load_From_Dict() override;
  // Fires Load_Data_Event; then the rows of the dictionary's (else the
  // control's master) table under the filter, ordered by the first Arabic
  // field: an empty item first, then one item per row whose texts join the
  // named columns (each padded, then two blanks) and whose keys are the
  // first Arabic and Latin columns. Item 0 is selected.
  virtual void Load_Data(const std::string& filter, const std::string& arabic_fields,
                         const std::string& latin_fields);
  void SetLoad_Data_Event(T_ListBox_Load_Data_Event handler) { F_Load_Data_Event = std::move(handler); }

  // ---- The control chain
  void Screen2Buffer() override;
  void Buffer2Screen(T_Language L) override;
  void SetLanguage(T_Language language) override;
  void Apply_Defaults() override;
  void SetCtrl_Mode(T_Control_Mode mode) override;
  void On_Defaults_Changed() override;
  void Drag_Begin(Qt::MouseButton button, T_Shift_State shift, int x, int y) override;
  void Drag_Drop(QObject* sender, QObject* source, int x, int y) override;

 private:
  // Holds the inner list's own selection signal back while the control
  // sets rows itself.
  class Refreshing {
   public:
    explicit Refreshing(O_PreListBox& box) : f_box(box), f_was(box.f_refreshing) { box.f_refreshing = true; }
    ~Refreshing() { f_box.f_refreshing = f_was; }
    Refreshing(const Refreshing&) = delete;
    Refreshing& operator=(const Refreshing&) = delete;

   private:
    O_PreListBox& f_box;
    bool f_was;
  };
  // One item's six parts.
  struct Item {
    std::string atext, ltext, akey, lkey, caption_id;
    T_Item_Object obj;
  };
  Item Get_Item(int index) const;
  void Put_Item(int index, const Item& item);
  bool In_Range(int index) const { return index >= 0 && index < F_Num; }
  // The item row at the point of the inner list's viewport; -1.
  int Item_At(int x, int y) const;

  int F_Num = 0;
  TStringList F_Arabic_Items;
  TStringList F_Latin_Items;
  TStringList F_Buffer_Items;
  TStringList F_Buffer_Latin_Items;
  TStringList F_Caption_Id_Items;
  std::vector<T_Item_Object> F_Obj_Buffer;
  bool f_multi_selection = false;
  int f_max_lines = 0;
  int f_item_height = 13;
  T_ListBox_Load_Data_Event F_Load_Data_Event;
  bool f_refreshing = false;
  QListWidget* f_list;
};

class O_ListBox : public O_PreListBox {
 public:
  explicit O_ListBox(QWidget* parent = nullptr) : O_PreListBox(parent) {}
};

}  // namespace vdo
