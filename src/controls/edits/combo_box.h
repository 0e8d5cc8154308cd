// The combo box: a data-bound drop-down list of bilingual items whose
// keys go into the control's buffers. `O_PreComboBox` holds the behaviour;
// `O_ComboBox` (what screens create) adds loading its items from a table.
//
// An item has six parts kept in six parallel lists, each always
// `Items_Count` long: the first-language (Arabic) key and text, the
// second-language (Latin) key and text, a caption id (when set and caption
// texts are in use, both texts come from the caption table) and an attached
// object the list holds a reference to (let go only by `free_obj_list`).
// The inner QComboBox (the control's inner edit, not editable by default)
// shows the Arabic texts when the control's language is the session's
// first language, else the Latin texts; its index is `Selected_Item`.
//
// Value exchange: `Screen2Buffer` puts the selected item's keys into the
// buffers (a single-value control, one whose two field names are equal and
// set, keeps the Latin key); `Buffer2Screen` selects the first item whose
// key equals the buffer's text exactly, and a value that is no key is
// replaced by the selected item's key. `Get_Value_Index` compares trimmed,
// upper-cased texts; `Delete_By_Refrence` ignores case only.
//
// Every refresh of the lists ends with item 0 selected (`Clear_Data`), so a
// freshly filled combo shows its first item.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/caption_control.h"
#include "core/enums.h"
#include "core/lines.h"

class QComboBox;

namespace vdo {

class O_ComboBox;
class O_PreComboBox;
class O_Table_Info;

// The styles of the inner combo: csDropDown and csSimple let the user type,
// csDropDownList only picks.
enum T_ComboBox_Style { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
template <>
struct enum_info<T_ComboBox_Style> {
  static constexpr std::string_view joined_names =
      "csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable";
};

// Fired at the start of `Load_Data`.
using T_Combo_Load_Data_Event = std::function<void(O_PreComboBox* sender)>;
// An object a caller hangs on an item, held by reference.
using T_Item_Object = std::shared_ptr<void>;

class O_PreComboBox : public O_Basic_caption_Control {
 public:
  // Two values, data type IS_TEXT, control type IS_COMBO, a flat
  // drop-down-list combo at (1, 1), empty lists; height combo + 2, width
  // 3/2 of the combo's.
  explicit O_PreComboBox(QWidget* parent = nullptr);
  ~O_PreComboBox() override;

  void Init_Ctrl_Type() override { F_Control_Type = IS_COMBO; }
  // "List_Width", "Style", "On_Change_Value" after the base's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  QComboBox* Combo() const { return f_combo; }

  // ---- Counts and selection
  int Items_Count() const { return F_Num; }
  // 0 empties every list; the count itself or a negative count changes
  // nothing; otherwise every list is cut or padded to n, the texts shown,
  // and item 0 selected when the selection is negative or not below n.
  virtual void SetItems_Count(int n);
  // The inner index; -1 without a combo.
  virtual int GetSelected_Item() const;
  // Nothing when equal or not below the count; else the index (negative:
  // no selection) and `Select_Change`.
  virtual void SetSelected_Item(int v);
  // The inner combo's selection: `DoScreen2Buffer`, then `Do_Change`.
  virtual void Select_Change();
  // A key list changed: the texts are shown again.
  virtual void Buffer_Lists_Change();

  // ---- Whole lists: the writers copy the lines cut or padded to the count
  const TStringList& GetItems_Arabic() const { return F_Arabic_Items; }
  virtual void SetItems_Arabic(const TStringList& lines);
  const TStringList& GetItems_Latin() const { return F_Latin_Items; }
  virtual void SetItems_Latin(const TStringList& lines);
  const TStringList& GetItems_Buffer_Arabic() const { return F_Buffer_Items; }
  virtual void SetItems_Buffer_Arabic(const TStringList& lines);
  const TStringList& GetItems_Buffer_Latin() const { return F_Buffer_Latin_Items; }
  virtual void SetItems_Buffer_Latin(const TStringList& lines);
  const TStringList& GetCaption_Id_Items() const { return F_Caption_Id_Items; }
  virtual void SetCaption_Id_Items(const TStringList& lines);
  // Index accessors; "" (null) outside 0 .. Items_Count - 1.
  std::string buffer_atext(int index) const;
  std::string buffer_ltext(int index) const;
  std::string items_atext(int index) const;
  std::string items_ltext(int index) const;
  T_Item_Object Obj_Buffer(int index) const;
  // The key in language L: the Arabic key for the first language.
  std::string Lang_Key(T_Language L, int index) const;

  // ---- Adding and removing (keys first: Arabic key, Latin key, Arabic
  // text, Latin text)
  // Appends without showing; the new item's index.
  int Add_raw_Item(const std::string& akey, const std::string& lkey, const std::string& atext,
                   const std::string& ltext, T_Item_Object obj = {});
  // `Add_raw_Item` without object, then `Refresh_Lists`.
  void Add_Item(const std::string& akey, const std::string& lkey, const std::string& atext, const std::string& ltext);
  // One key for both languages.
  void Add_item_row(const std::string& key, const std::string& atext, const std::string& ltext);
  // Empty keys, the texts "بدون" and "None"; not shown yet. Its index.
  int Add_raw_empty_Item();
  // An index beyond the count appends; the selected index (the number, not
  // the item) is selected again, 0 when there was none.
  void Insert_Item(int index, const std::string& akey, const std::string& lkey, const std::string& atext,
                   const std::string& ltext);
  // Nothing outside the lists; the object is not freed.
  void Delete_Item(int index);
  // The first item whose Arabic key, else whose Latin key, equals the
  // reference ignoring case.
  void Delete_By_Refrence(const std::string& ref);
  // Count 0, every list and the shown items emptied.
  void clear_Lists();
  // Lets go of every attached object (the entries stay, empty).
  void free_obj_list();

  // ---- Showing
  // The inner combo's items become the texts of the control's language.
  void assign_Combo_Items();
  // Captions, shown texts, then `Clear_Data` (item 0).
  void Refresh_Lists();
  void Set_Caption_Text() override;

  // ---- Finding
  // The first index whose key in L, trimmed and upper-cased, equals the
  // text trimmed and upper-cased; -1.
  int Get_Value_Index(T_Language L, const std::string& text) const;
  // The selected item's text in the control's language / Arabic / Latin.
  std::string text_caption() const;
  std::string atext_caption() const;
  std::string ltext_caption() const;

  // ---- Look
  // The inner combo's width (80 without it); writing places it against the
  // right edge left to right, at 1 right to left.
  int List_Width() const;
  void SetList_Width(int width);
  T_ComboBox_Style Style() const { return f_style; }
  void SetStyle(T_ComboBox_Style style);
  T_Logic Disable_Selected_Keys() const { return F_Disable_Selected_Keys; }
  void SetDisable_Selected_Keys(T_Logic v) { F_Disable_Selected_Keys = v; }
  void SetOn_Change_Value(T_Control_Event handler) { SetOnChangeValue(std::move(handler)); }
  // Whether the inner list is open.
  bool DroppedDown() const;

  // ---- The control chain
  // "1" when the Arabic field name is set and equals the Latin one; else
  // the control's own setting.
  T_Logic GetSingle_Value();
  // The key text goes to and comes from the buffer `Buffer2Screen` reads:
  // the Latin one for a single-value combo, whatever the language shown,
  // so the key's item is chosen on an Arabic screen too.
  std::string GetAsText() override;
  void SetAsText(const std::string& text) override;
  void Screen2Buffer() override;
  void Buffer2Screen(T_Language L) override;
  // Item 0 when there are items.
  void Clear_Data() override;
  // Items of an item-list dictionary entry when the combo has none.
  void Load_From_Dict() override;
  void SetLanguage(T_Language language) override;
  void Apply_Defaults() override;
  void On_Defaults_Changed() override;
  void SetCtrl_Mode(T_Control_Mode mode) override;
  void SetEdit_Color(T_Color color) override;
  T_Color GetEdit_Color() override;
  void SetEdit_Width(int width) override;
  void SetCaption_Width(int width) override;
  void Init_Data() override;
  void ChangeScale(int m, int d) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool In_Range(int index) const { return index >= 0 && index < F_Num; }
  void Size_Lists();
  // The combo's index set without a selection event.
  void Set_Index_Quietly(int index);

  int F_Num = 0;
  TStringList F_Buffer_Items;
  TStringList F_Buffer_Latin_Items;
  TStringList F_Latin_Items;
  TStringList F_Arabic_Items;
  TStringList F_Caption_Id_Items;
  std::vector<T_Item_Object> F_Obj_Buffer;
  T_Logic F_Disable_Selected_Keys = kLogicFalse;

 private:
  struct Item {
    std::string akey, lkey, atext, ltext, caption_id;
    T_Item_Object obj;
  };
  Item Get_Item(int index) const;
  void Put_Item(int index, const Item& item);
  // The colour of the current mode from the owner module's defaults.
  T_Color Mode_Color() const;

  QComboBox* f_combo;
  T_ComboBox_Style f_style = csDropDownList;
  T_Color f_edit_color;
  int f_quiet = 0;
};

class O_ComboBox : public O_PreComboBox {
 public:
  explicit O_ComboBox(QWidget* parent = nullptr) : O_PreComboBox(parent) {}

  // The item lists and "Load_Data_Event" after the base's; the count
  // comes before the lists.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  void SetLoad_Data_Event(T_Combo_Load_Data_Event handler) { F_Load_Data_Event = std::move(handler); }
  // Fires Load_Data_Event; then the rows of the dictionary's (else the
  // master) table under the filter (and the dictionary's filter), ordered
  // by the first Arabic field: an empty item first, then one item per row,
  // keys the first Arabic and Latin fields, texts the named fields each
  // padded to its column size and followed by two blanks. Item 0 selected.
  // Without a table the items stay.
  virtual void Load_Data(const std::string& filter, const std::string& arabic_fields,
                         const std::string& latin_fields);
  // The master table's rows (detailed codes only in a format of several
  // levels) under the main control's (else the own) filter, then the empty
  // item inserted first.
  void Load_Data_Form_Master_table();

 private:
  T_Combo_Load_Data_Event F_Load_Data_Event;
};

// Empties the combo's items and appends one per row of the table that
// meets the condition (neutral SQL): both keys the key field's value, the
// texts the ";"-separated name fields' values each followed by two blanks;
// then `Refresh_Lists`. The query's status (0 without a table: nothing).
int Fill_Combo_From_Table_Info(O_PreComboBox& combo, const O_Table_Info* table, const std::string& key_field,
                               const std::string& arabic_fields, const std::string& latin_fields,
                               const std::string& condition);

}  // namespace vdo
