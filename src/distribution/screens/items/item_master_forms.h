// The item master screens of invoicing (the writes themselves are in
// distribution/documents/item_master_writes.h):
//
// `TP_DS_ITEMS_PRICES_LOAD` ("P_DS_ITEMS_PRICES_LOAD") and
// `TP_DS_ITEMS_CAN_DLV` ("P_DS_ITEMS_CAN_DLV"): "Load From Excel" reads the
// first sheet of a workbook into the screen's loaded table (ITEM_ID_COL and,
// for prices, PRICE, BV and BP, fractions kept). A workbook that cannot be
// read shows "Not Successfull Loading". Without SAVE_WITH_LOADING the rows
// go into the grid as a preview, each cell validated and refused rows left
// out ("Successfull Loading"); the process ("Save Data") writes the loaded
// table. With it the table is written at once in a session transaction of
// its own and -2002 or -2003 shown. A loaded item that is not in the item
// master refuses the whole run with -1106 naming it. For prices the
// process button is enabled only without SAVE_WITH_LOADING. Can-deliver
// sets CAN_DLV "1" on every loaded item; "Remove Can Dlv For All Items",
// once confirmed, sets every "1" back to "0".
//
// `TP_ST_ALTERNATIVE_ITEM_GIFT` ("P_ST_ALTERNATIVE_ITEM"): the main item of
// an alternative gift group and its alternatives in ITEM_GRID. An item that
// is an alternative of a group cannot be a main item; an alternative must
// differ from the main item (1006), appear once (1005), not be a group's
// main item, and share the main item's type (1023, 1024, 1025 by the main
// item's type 0, 1, 2). Save rewrites the group ("O" row and "G" rows).
//
// `TP_DS_ITEM_TAX` ("P_DS_ITEM_TAX"): the two tax percentages and the
// ignore flag of items; entering an item or changing a percentage marks
// the row, and the row's button or the process writes the marked rows.
//
// `TB_DS_CARTON` ("B_DS_CARTON"): a carton's dimensions and weight; the
// volume length × width × height is shown and never stored.
//
// `TB_DS_PACKAGE_UNIT` ("B_DS_PACKAGE_UNIT"): a retail-gift package and
// its items (an item once, -1130).
//
// `TB_DS_ITEM_CATEGORY` ("B_DS_ITEM_CATEGORY"): a category, its level and
// detailed mark from the code, and the read-only list of its items; the
// item count is recounted after each save, and a category with items
// cannot be deleted.
//
// `TP_DS_STORE_ITEM_MAX_QTY` ("P_DS_STORE_ITEM_MAX_QTY"): the most an
// invoice may take of an item from a store. With STORE_IN_GRID "0" every
// row is the header store's; with "1" each row names its store. Entering
// an item or a store loads the stored maximum as an unchanged row; the
// row's button or the process saves the changed rows.
#pragma once

#include <string>

#include "core/data_table.h"
#include "core/types.h"
#include "forms/screens/p_form.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Column;
class O_Custom_Grid;
class O_Flds;
class O_Grid;

// The texts of a workbook read.
inline constexpr const char* kItems_Not_Loaded_AText = "لم يتم التحميل بنجاح";
inline constexpr const char* kItems_Not_Loaded_LText = "Not Successfull Loading";
inline constexpr const char* kItems_Loaded_AText = "تم التحميل بنجاح";
inline constexpr const char* kItems_Loaded_LText = "Successfull Loading";

class TP_DS_Items_Load_Form : public O_PForm {
 public:
  explicit TP_DS_Items_Load_Form(bool prices) : f_prices(prices) {}

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void o_button1Click();
  void Remove_all_btnClick();
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
  void O_PFrmProp1After_Rollback(QObject* Sender);
  void SAVE_WITH_LOADINGChangeValue(O_PreControl* Sender);
  void SAVE_WITH_LOADINGInitData(O_PreControl* Sender);

  // Reads the workbook (see the header comment). 0, the read's status, or
  // with loading the write's status.
  int Load_Sheet_File(const std::string& path);

  const O_Data_Table& Loaded() const { return f_loaded; }
  O_Grid* Grid() const { return f_grid; }

 private:
  void set_loaded_columns();
  void clear_loaded();
  // The loaded table written; the status, the refused item told.
  int write_loaded();

  bool f_prices;
  O_Data_Table f_loaded;
  O_Grid* f_grid = nullptr;
};

class TP_DS_ITEMS_PRICES_LOAD : public TP_DS_Items_Load_Form {
 public:
  TP_DS_ITEMS_PRICES_LOAD() : TP_DS_Items_Load_Form(true) {}
};
class TP_DS_ITEMS_CAN_DLV : public TP_DS_Items_Load_Form {
 public:
  TP_DS_ITEMS_CAN_DLV() : TP_DS_Items_Load_Form(false) {}
};

class TP_ST_ALTERNATIVE_ITEM_GIFT : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void Valid_Key(O_PreControl* Sender, T_Logic& OK);
  void Valid_Item_Cell(O_Column* Col, int Row_No, T_Logic& OK);
  void Save_Data(QObject* Sender);
  void O_DEFrmProp1After_Commit(QObject* Sender);
  void O_PFrmProp1After_Rollback(QObject* Sender);
  void ITEM_GRIDSaved_Flds_Event(O_Flds* Flds);
  void ITEM_GRIDKey_Flds_Event(O_Flds* Flds);

  O_Grid* Grid() const { return f_grid; }

 private:
  O_Grid* f_grid = nullptr;
};

class TP_DS_ITEM_TAX : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void ITEM_ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void TAX_1_PERCENT_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void TAX_2_PERCENT_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  // Writes the row when marked; 0 or the write's status.
  int Save_btnClick(int Row_No);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
  void O_PFrmProp1After_Rollback(QObject* Sender);

  O_Grid* Grid() const { return f_grid; }

 private:
  O_Grid* f_grid = nullptr;
};

class TB_DS_CARTON : public O_DEForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;

  void Valid_Key(O_PreControl* Sender, T_Logic& OK);
  void CARTON_LENGTHValidate(O_PreControl* Sender, T_Logic& OK);
  void CARTON_WIDTHValidate(O_PreControl* Sender, T_Logic& OK);
  void CARTON_HEIGHTValidate(O_PreControl* Sender, T_Logic& OK);

 private:
  void show_volume();
};

class TB_DS_PACKAGE_UNIT : public O_DEForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void PACKAGE_UNIT_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void ITEM_ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);

  O_Grid* Grid() const { return f_grid; }

 private:
  O_Grid* f_grid = nullptr;
};

class TB_DS_ITEM_CATEGORY : public O_DEForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void DS_ITEM_CATEGORYValidate(O_PreControl* Sender, T_Logic& OK);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1Before_Delete(T_Logic& OK);

  O_Grid* Grid() const { return f_grid; }

 private:
  // ID_LEVEL and DETAILED from the code.
  void set_level();
  // The category's items into the read-only grid; the delete button
  // follows.
  void load_items();

  O_Grid* f_grid = nullptr;
};

class TP_DS_STORE_ITEM_MAX_QTY : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void O_PFrmProp1Clear(QObject* Sender);
  void STORE_IDPreValidate(O_PreControl* Sender, T_Logic& OK);
  void STORE_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void STORE_IN_GRIDChangeValue(O_PreControl* Sender);
  void STORE_ID_COL_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void STORE_ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void ITEM_ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void MAX_QTY_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  // Saves the row when changed; 0 or the save's status.
  int Save_btnClick(int Row_No);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
  void O_PFrmProp1After_Rollback(QObject* Sender);

  O_Grid* Grid() const { return f_grid; }

 private:
  bool store_in_grid();
  std::string row_store(int Row_No);
  // The stored maximum of the row's store and item: an unchanged row, or
  // a changed one when none is stored.
  void load_row(int Row_No);
  void apply_layout();

  O_Grid* f_grid = nullptr;
};

// Registers the screens' classes and definitions.
void Register_Item_Master_Screens();

}  // namespace vdo
