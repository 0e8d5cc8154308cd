// Links of documents to a shipment (see ship_links.h).
#include "distribution/shipments/ship_links.h"

#include "core/field_list.h"
#include "core/text.h"
#include "data/query.h"
#include "data/statements.h"
#include "distribution/shipments/bound_lists.h"

namespace vdo {
namespace {

// Nothing linked.
constexpr int kNothing_Linked = -1;

}  // namespace

// The type condition is added to the number list, so a return or cash invoice whose number is
// listed is left alone.
int Link_Credit_Invoices_To_Shipment(const std::string& session_id, const TStringList& invoices,
                                     const std::string& shipment) {
  if (invoices.empty()) return 0;
  O_Flds set;
  set.Add_Text_Fld("DS_SHIPMENT", shipment);
  return Update_Table_By_Value_List(session_id, "AR_INV_TBL", "DOC_ID", invoices, set, "FLAG_TYPE = \"CR\"");
}

int Link_Shipment_Deduct_Docs(const std::string& session_id, const std::string& shipment, T_Logic deductions) {
  // The same column name serves twice: it is read from the choice rows and is then the key of the
  // document's own table.
  const bool bonus = deductions == kLogicTrue;
  const std::string key = bonus ? "DS_DISTR_DEDUCTION" : "DS_PAY_FOR_DISTR";
  const std::string table = bonus ? "DS_DISTR_BONUS_DEDUCT_TBL" : "DS_PAY_FOR_DISTR_TBL";
  O_Query query;
  if (Open_Bound_Lines(query, session_id,
                       {"Select A." + key + " As DOC_KEY From &DS_SHIPMENT_DEDUCT_TBL A",
                        "Where A.DS_SHIPMENT = :SHIPMENT", "Order By A.COUNTER, A.S_SERIAL"},
                       {{"SHIPMENT", shipment}}) != 0)
    return kNothing_Linked;
  // Stays -1 until a link is written, so a shipment whose rows all name the other kind of document
  // also answers -1.
  int result = kNothing_Linked;
  for (; !query.Eof(); query.Next()) {
    const std::string doc = query.Stored_Text("DOC_KEY");
    // A choice row without a key of this kind is passed over.
    if (!Not_Null_Value(doc)) continue;
    O_Flds keys, set;
    keys.Add_Text_Fld(key, doc);
    set.Add_Text_Fld("DS_SHIPMENT", shipment);
    result = Update_Table_Flds_No_Std(session_id, table, &keys, "", set, 0);
    // Links already written stay in the open transaction: if the third of four fails, two are set
    // and the fourth is not tried, so the caller has to roll back.
    if (result != 0) return result;
  }
  return result;
}

int Link_Shipment_Bonus_Deductions(const std::string& session_id, const std::string& shipment) {
  return Link_Shipment_Deduct_Docs(session_id, shipment, kLogicTrue);
}

int Link_Shipment_Distr_Payments(const std::string& session_id, const std::string& shipment) {
  return Link_Shipment_Deduct_Docs(session_id, shipment, kLogicFalse);
}

}  // namespace vdo
