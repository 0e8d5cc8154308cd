// The schema of the shipment tables, declared once here for every part of
// the program that reads or writes them (the search screens, the shipment
// record, its screens and the shipment transaction documents):
//
//   DS_SHIPMENT_TBL            one row per shipment (waybill): distributor,
//                              destination, status and preparation codes,
//                              weights, money totals, delivery remarks; key
//                              DS_SHIPMENT, unique;
//   DS_SHIPMENT_PRICES_TBL     shipping prices by company, place (and sales
//                              location): a base row (COUNTER "0000") and
//                              weight ranges;
//   DS_SHIPMENT_TYPE_TBL, DS_SHIPMENT_PLACE_TBL, DS_SHIPMENT_COMP_TBL,
//   DS_SHIPMENT_ZONE_TBL, DS_STATE_TBL, DS_SM_TBL, DS_SHIPMENT_RECEIVER_TBL
//                              the masters a shipment names (code, names,
//                              level, detailed flag and their own columns);
//                              one row per code;
//   DS_ITEM_CLASSIFY_TBL       the four item classifications: key
//                              ITEM_CLASSIFY_TYPE ("1" to "4") +
//                              DS_ITEM_CLASSIFY, unique;
//   DS_SHIPMENT_DEDUCT_TBL     deductions and payments set off against a
//                              shipment;
//   DS_SHIPMENT_PAYMENT_TBL    the shipments a collection receipt pays;
//   DS_SHIPMENT_RET_INV_TBL    the credit returns a shipment took over;
//   DS_SHIPMENT_TRANS_TBL, DS_SHIPMENT_TRANS_DETAIL_TBL
//                              the step documents of a shipment (delivery,
//                              return, collection, weighing ...): header key
//                              TRANS_TYPE + DS_SHIPMENT_TRANS, unique; one
//                              detail row per shipment of a document;
//   DS_PAYMENT_MONEY_TBL       the cash count of a collection receipt (card
//                              amount and denomination counts): key
//                              TRANS_TYPE + DS_SHIPMENT_TRANS, unique.
//
// Money and weights are numbers; status and preparation codes are texts
// compared as texts ("701" sorts after "6"). The queries of the shipment
// record add the secondary indexes they need.
#pragma once

namespace vdo {

// Declares the tables; a second call changes nothing. `Register_Distr_Schema`
// calls it.
void Register_Shipment_Schema();

}  // namespace vdo
