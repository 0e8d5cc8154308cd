// Shipment transaction documents: one header row in DS_SHIPMENT_TRANS_TBL
// (key TRANS_TYPE + DS_SHIPMENT_TRANS) and one detail row per shipment in
// DS_SHIPMENT_TRANS_DETAIL_TBL, written by every step that moves shipments
// (shipment_moves.h) and by the packing-station tools.
//
// `TC_DS_SHIPMENT_TRANS` is the document's business object (definition
// tc_ds_shipment_trans.json): properties DS_SHIPMENT_TRANS (the number, its
// dictionary set at run time to the type's), DS_SM, TRANS_DATE, ANAME,
// TRANS_TYPE, LNAME and the detail SHIPMENT_TRANS_DETAILS (DS_SHIPMENT,
// COUNTER "0001", "0002" ..., GUID_WEIGHT, NO_OF_PACKING, TRANS_ANAME and
// TRANS_LNAME into the row's ANAME and LNAME). Its save numbers an empty
// document number from the type's dictionary, writes the header, the rows
// (each with the header's key and TRANS_DATE) and the operation-log row.
//
// `write_shipment_step` is the one library call of a step's document: the
// document, the shipments' move and the log row in one session transaction
// (nested in the caller's when one is open). A refused move writes nothing
// and fails the transaction. The status screens save their documents
// through the forms engine and call `move_shipments` from their after-save
// instead; this call serves processes, benchmarks and tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/field_list.h"
#include "distribution/shipments/shipment_moves.h"
#include "modules/voucher_class.h"

namespace vdo {

class O_Abs_Detail_Class;

class TC_DS_SHIPMENT_TRANS : public TVoucher_Class {
 public:
  const char* Class_Name() const override { return "TC_DS_SHIPMENT_TRANS"; }
  T_Definition_Source Stored_Definition() const override;
  const O_Class_Handlers& Handlers() const override;

  // Makes the object a document of type `d_id`: its dictionary id and
  // TRANS_TYPE := d_id, the number's dictionary := d_id with its settings
  // (format, numbering) of the session's company.
  void set_class_dict(const std::string& d_id);
  // TRANS_DATE of the header, as a date, with every detail row.
  void SHIPMENT_TRANS_DETAILSSaved_Flds_Event(O_Flds& Flds);

  O_Abs_Detail_Class& Details() const;

  // RECEIVER of the header, written with it when `Write_Receiver` is set
  // (the header column has no property: the screens bind it themselves).
  std::string Receiver;
  bool Write_Receiver = false;

 protected:
  void Add_Extra_Saved_Flds(O_Flds& Flds) override;
};

// A new document object of the session for module "SA"; null (with the
// reason) when its definition fails.
std::unique_ptr<TC_DS_SHIPMENT_TRANS> Create_DS_Shipment_Trans(const std::string& session_id, std::string& error);

// Writes a new document of `trans_type` (also its dictionary) with one
// detail row for the shipment, dated today (Gregorian, whatever calendar the
// screens show). Each field of `fields` whose name is a detail property's
// id (trimmed, upper-cased: TRANS_ANAME, TRANS_LNAME, NO_OF_PACKING,
// GUID_WEIGHT, ...) fills that cell from the field's text; other names are
// ignored. 0; -1225 for a type without its dictionary; or the save's
// status. A failure also fails the caller's transaction.
int Add_Shipment_Trans(const std::string& session_id, const std::string& trans_type, const std::string& shipment,
                       const O_Flds* fields = nullptr);

// One step's document as the library call takes it.
struct Ship_Step_Doc {
  Ship_Step step = Ship_Step::deliver;
  std::string doc_no;          // empty: a new document, numbered at the save (the number comes back here)
  std::string date;            // TRANS_DATE (and DLV_DATE of a delivery); empty: today
  std::string receiver;        // RECEIVER of the document (BR_RECEIVER on the branch steps)
  std::string ds_sm;
  std::string aremarks, lremarks;
  std::vector<Ship_Move_Item> items;  // the shipments, in row order
};

// Saves the step's document with one detail row per listed shipment and
// moves them, in one session transaction. Saving an existing number again
// moves only the shipments added to it and undoes those taken out of it;
// the ones it already held count as moved and are not written again (a
// re-save that names another receiver while keeping some is refused with
// 20040). 0;
// the refusal (see shipment_moves.h, also in `refused`), or the failing
// write's status; then nothing of it stays.
int write_shipment_step(const std::string& session_id, Ship_Step_Doc& doc, Ship_Refusal* refused = nullptr);

// Deletes the step's document `doc_no` (header and rows, with its log row)
// and undoes its shipments in one session transaction. -1225 when there
// is no such document; -1054 for a step without undo; else as above.
int delete_shipment_step(const std::string& session_id, Ship_Step step, const std::string& doc_no,
                         Ship_Refusal* refused = nullptr);

// Registers "TC_DS_SHIPMENT_TRANS" by name; a second call changes nothing.
void Register_Shipment_Trans_Class();

}  // namespace vdo
