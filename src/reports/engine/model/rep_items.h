// The report items placed on page bands: labels, captioned values (from the
// band's fields or from a control of the request screen), codes, numbers,
// dates, lines and pictures, the item list, and the masking of values the
// user may not see.
//
// Choices made here: a block item's left on the page counts its band's
// `Actual_Left` once (the band's `Fire` places items by `GetActual_Left`
// alone); `LText` of a data item gives the second-language current value.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "reports/engine/model/rep_controls.h"

namespace vdo {

class T_Picture;

// A fixed caption; with `Report_Title` the screen's title.
class O_Rep_Label_Item : public O_Rep_Custom_Item {
 public:
  using O_Rep_Custom_Item::O_Rep_Custom_Item;
  bool Report_Title = false;
  std::unique_ptr<O_Element> Generate_Element(int L, int T, int W, int H) override;
};

// A data item on a page band ("Item Must Be Created On Page Block").
class O_Rep_Block_Item : public O_Rep_Item {
 public:
  explicit O_Rep_Block_Item(O_Rep_Control* parent = nullptr);
  void SetParent(O_Rep_Control* parent) override;
  // The band's `Actual_Left` + the item's left.
  int GetActual_Left() const override;
};

// A captioned value; `Control_Id` names a control of the request screen
// that gives the value.
class O_Rep_Value_Item : public O_Rep_Block_Item {
 public:
  explicit O_Rep_Value_Item(O_Rep_Control* parent = nullptr);
  std::string Control_Id;
  void Fill_Item_Value(const O_Value* Source, T_Language L, O_Value& Value) override;
  void Set_Element_Caption(O_Element& Element) override;
  std::unique_ptr<O_Element> Generate_Element(int L, int T, int W, int H) override;
};

// Separate values in both languages.
class O_Text_Item : public O_Rep_Value_Item {
 public:
  explicit O_Text_Item(O_Rep_Control* parent = nullptr);
};

// One value for both languages.
class O_Rep_Single_Value_Item : public O_Rep_Value_Item {
 public:
  using O_Rep_Value_Item::O_Rep_Value_Item;
};

class O_ID_Item : public O_Rep_Single_Value_Item {
 public:
  using O_Rep_Single_Value_Item::O_Rep_Single_Value_Item;
};

class O_Num_Item : public O_Rep_Single_Value_Item {
 public:
  explicit O_Num_Item(O_Rep_Control* parent = nullptr);
  T_Negative_Num_Format Negative_Format = nfSigned;
  std::unique_ptr<O_Element> Generate_Element(int L, int T, int W, int H) override;
};

class O_Date_Item : public O_Rep_Single_Value_Item {
 public:
  explicit O_Date_Item(O_Rep_Control* parent = nullptr);
  T_Date_Format Date_Format = DD_MM_YY;
  T_Date_Type Date_Type = GREGORIAN;
  // "1": the item follows the application's calendar.
  T_Logic Date_Type_Original() const { return F_Date_Type_Original; }
  void SetDate_Type_Original(T_Logic value);
  std::unique_ptr<O_Element> Generate_Element(int L, int T, int W, int H) override;

 private:
  T_Logic F_Date_Type_Original = kLogicTrue;
};

// A line; black.
class O_Line_Item : public O_Rep_Block_Item {
 public:
  explicit O_Line_Item(O_Rep_Control* parent = nullptr);
  T_Line_Direction Line_Direction = ldHorizontal;
  std::unique_ptr<O_Element> Generate_Element(int L, int T, int W, int H) override;
};

// A picture from a file (relative to the program folder), a resource, or
// the band's field.
class O_Picture_Item : public O_Rep_Block_Item {
 public:
  explicit O_Picture_Item(O_Rep_Control* parent = nullptr);
  ~O_Picture_Item() override;

  T_Picture& Picture() const { return *F_Picture; }
  void SetPicture(const T_Picture& picture);
  TPictureType PictureType() const { return F_PictureType; }
  void SetPictureType(TPictureType value);
  const std::string& FileName() const { return F_FileName; }
  void SetFileName(const std::string& value);
  const std::string& ResID() const { return F_ResID; }
  void SetResID(const std::string& value);
  // Loads the picture; a file that does not exist keeps the one held.
  void Load_Picture();

  void Fill_Item_Value(const O_Value* Source, T_Language L, O_Value& Value) override;
  std::unique_ptr<O_Element> Generate_Element(int L, int T, int W, int H) override;

 private:
  std::unique_ptr<T_Picture> F_Picture;
  TPictureType F_PictureType = ptNone;
  std::string F_FileName, F_ResID;
};

// A list of items it does not own.
class O_Items_List {
 public:
  int count() const { return static_cast<int>(F_Items.size()); }
  O_Rep_Custom_Item* Get_Item(int Index) const { return F_Items.at(static_cast<std::size_t>(Index)); }
  void Set_Item(int Index, O_Rep_Custom_Item* Value) { F_Items.at(static_cast<std::size_t>(Index)) = Value; }
  void Add(O_Rep_Custom_Item* item) { F_Items.push_back(item); }
  // Items of order 0 first, in their places; ordered items by order.
  void Sort_Items_by_order();
  // By top, then by left.
  void Sort_Items_by_top();

 private:
  std::vector<O_Rep_Custom_Item*> F_Items;
};

// ---- Values the user may not see

// A single-valued element: a number becomes 0, a text "???????"; else the
// texts become "بيان سري" and "Secured Data" (empty texts stay empty).
void Mask_Secured_Element(O_Element& e);
// -1110 when the code is not blank, the dictionary numbers with a system
// prefix and the code does not begin with it; else 0.
int Check_Foreign_Prefix(const std::string& session_id, const std::string& dict_id, const std::string& code);
// "1" (the element, when given, masked) when the code has a foreign prefix
// or is a code of a secured dictionary the user may not see; else "0".
T_Logic Check_Secured_Value(const std::string& session_id, const std::string& dict_id,
                            const std::string& master_dict_id, const std::string& code, O_Element* element);

}  // namespace vdo
