// The framework's status numbers: every negative number a routine returns,
// defined once, with the meaning it carries everywhere it is returned. The
// built-in message table holds the text shown for each (the quoted text
// beside a name); a number without a message says so.
//
// 0 is success. -1 is the local "not found / nothing read" answer of small
// lookups and is not listed. Numbers are ordered; a subsystem that needs a
// new one adds it here, with its meaning, instead of defining it in its own
// header.
#pragma once

namespace vdo {

// "Old Version - Needs upgrade": the database asks for a newer program.
inline constexpr int kErr_Old_Version = -1005;
// "CAN NOT OPEN TABLE": a query could not be opened for a reason other than
// the database refusing its statement; also a file operation given no name.
inline constexpr int kErr_Cannot_Open = -1031;
// "DATABASE IS NOT OPENED": commit or rollback on a connection that is not
// connected.
inline constexpr int kErr_Db_Not_Open = -1050;
// "Can Not Open DB": the driver refused to connect, reopening failed, or
// the database file or folder of a table cannot be opened.
inline constexpr int kErr_Cannot_Open_Db = -1051;
// "Can Not Commit DB": the commit failed or had nothing to commit, or a
// covered connection lost its transaction.
inline constexpr int kErr_Cannot_Commit = -1052;
// "Can Not Close DB": closing the driver connection failed.
inline constexpr int kErr_Cannot_Close_Db = -1053;
// "Cancelling database operations .. Rollback is done": the rollback
// failed, or there was nothing to roll back.
inline constexpr int kErr_Rollback = -1054;
// (no message) No connection serves the table, or it cannot be opened.
inline constexpr int kErr_No_Connection = -1055;
// "Database Error": a query-field token names a missing field; also the
// answer of the error-logging routines, which callers ignore.
inline constexpr int kErr_Database = -1057;
// "Database Write Error": a statement could not be run at all (no usable
// connection, or the failure escaped the database's own error handling).
inline constexpr int kErr_Db_Write = -1058;
// "SQL EXEC. Database Error": the database, or the dialect rules before it,
// refused a statement; also a statement refused before it runs because a
// condition's parentheses do not balance or a column argument is not a name.
inline constexpr int kErr_Sql_Exec = -1059;
// "TABLE NOT FOUND": the catalogue has no table entry of that name.
inline constexpr int kErr_Table_Not_Found = -1060;
// "Company is not exist".
inline constexpr int kErr_Company_Not_Exist = -1072;
// "password is used before".
inline constexpr int kErr_Password_Used_Before = -1074;
// "password is expaired".
inline constexpr int kErr_Password_Expired = -1075;
// "Invalid password length ": shorter than the minimum length.
inline constexpr int kErr_Password_Length = -1076;
// "password has no letters and digits and special letters".
inline constexpr int kErr_Password_Not_Compound = -1077;
// "Error ..... User Id Not Exist ... Please Try Again ".
inline constexpr int kErr_User_Id_Not_Exist = -1082;
// "Error .... Password Is Not Correct ... Please Try Again".
inline constexpr int kErr_Password_Not_Correct = -1084;
// "ID Code Is Summary .... Accept Only Detailed ID ": the code has sons
// where only a detailed (leaf) code is accepted.
inline constexpr int kErr_Code_Summary = -1105;
// "Code Does Not Exist In Master File .... ": no stored row holds the code
// (or message number) asked for.
inline constexpr int kErr_Code_Not_In_Master = -1106;
// "Invalid Data in The Current Field .......!": a value or id outside what
// the field accepts.
inline constexpr int kErr_Invalid_Data = -1108;
// "This Is ID Code Was Marked As Hold .... Can not use it Now.!.": the
// code's row is marked held.
inline constexpr int kErr_Code_Marked_Held = -1109;
// "CODE IS SECURED .. CAN NOT BE ACCESSED": the user may not use the code.
inline constexpr int kErr_Code_Secured = -1110;
// "This Code is Exist In Table .... ": the code (table id, caption id) is
// already listed.
inline constexpr int kErr_Code_Exists = -1113;
// "Record was posted".
inline constexpr int kErr_Record_Posted = -1125;
// " Date is out of open periods ".
inline constexpr int kErr_Date_Out_Of_Periods = -1152;
// "Rescord Is Closed.by Another Entity......!".
inline constexpr int kErr_Record_Closed = -1161;
// "This is a System Rescord  .......!".
inline constexpr int kErr_System_Record = -1164;
// "Record Is Created By Another Entity .......!".
inline constexpr int kErr_Record_Of_Other_Entity = -1167;
// "Code is Held": a held code, or a held user logging in.
inline constexpr int kErr_Code_Held = -1168;
// "DATA TABLE IS NOT EXIST": a table macro or name names no catalogue
// entry, the name is empty or not a name, or the physical table is missing.
inline constexpr int kErr_No_Table = -1173;
// "EMPTY KEY VALUE IS NOT ALLOWED": an update or delete with neither key nor
// condition is refused before anything runs.
inline constexpr int kErr_Empty_Key = -1174;
// "Current Record is changed by another user": the row a save was to
// update is gone.
inline constexpr int kErr_Rec_Changed = -1176;
// "Date is Closed": the company's close date is on or after the date.
inline constexpr int kErr_Date_Closed = -1185;
// "Database in progress": a schema statement, which commits implicitly on
// some databases, was asked for while a transaction is open; nothing ran.
inline constexpr int kErr_Db_In_Progress = -1190;
// "Invalid row No".
inline constexpr int kErr_Invalid_Row = -1194;
// "Data is not exist": no row (or no listed item) matches.
inline constexpr int kErr_No_Data = -1225;

}  // namespace vdo
