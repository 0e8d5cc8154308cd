// The item searches over one document's lines, both captioned "Items
// Search Form": `TS_ST_ITEM_INV` (S_ST_ITEM_INV) lists items with their
// invoice lines (SA_Invoices_Items_Tbl, table letter B), `TS_ST_ITEM_ST_VOU`
// (S_ST_ITEM_ST_VOU) items with their stock voucher lines
// (ST_trans_details_Tbl, letter B); the item's own columns are letter A.
// Their statements are fixed (`Item_Inv_Line_Search_Sql`,
// `Item_Vou_Line_Search_Sql`); a condition typed into a column names that
// column's table. The item type shows as a word (search/item_type_text.h).
//
// A document screen opens one as the search of an item column and keeps it
// to its document with `Restrict_Item_Line_Search` from the column's
// search filter event: a row of type "CR" searches the invoice's lines
// (B.DOC_ID), any other the sales issue voucher's (B.VOU_ID and
// B.TRANS_TYPE "SL_IS_SLO_O"). The document number is a bound value.
#pragma once

#include <string>

#include "core/lines.h"
#include "distribution/screens/search/search_screens.h"

namespace vdo {

class O_CustomControl;
class O_Flds;

class O_Item_Line_Search_Form : public O_Distr_Search_Form {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  // The columns take their table letters.
  void O_IFFrmProp1StartForm(QObject* Sender);

 protected:
  void Build_Grid(O_Query_Search_Grid& grid) override;
  virtual bool Has_Stock_Qty() const = 0;
  virtual TStringList Statement() const = 0;
};

class TS_ST_ITEM_INV : public O_Item_Line_Search_Form {
 protected:
  bool Has_Stock_Qty() const override { return true; }
  TStringList Statement() const override;
};

class TS_ST_ITEM_ST_VOU : public O_Item_Line_Search_Form {
 protected:
  bool Has_Stock_Qty() const override { return false; }
  TStringList Statement() const override;
};

TStringList Item_Inv_Line_Search_Sql();
TStringList Item_Vou_Line_Search_Sql();

// The search id an item column of a document row of `row_type` opens:
// "S_ST_ITEM_INV" for "CR", else "S_ST_ITEM_ST_VOU".
std::string Item_Line_Search_Id(const std::string& row_type);
// From the column's search filter event: the search kept to the lines of
// document `number` (the invoice for "CR", else the sales issue voucher),
// the number carried in `query_flds` as a bound value.
void Restrict_Item_Line_Search(O_CustomControl& column, O_Flds& query_flds, const std::string& row_type,
                               const std::string& number);

}  // namespace vdo
