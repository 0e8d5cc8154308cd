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

// "Are You Sure ?": the question asked before a row is deleted.
inline constexpr int kMsg_Are_You_Sure = -1003;
// "Old Version - Needs upgrade": the database asks for a newer program.
inline constexpr int kErr_Old_Version = -1005;
// "CAN NOT OPEN TABLE": a query could not be opened for a reason other than
// the database refusing its statement; also a file operation given no name.
inline constexpr int kErr_Cannot_Open = -1031;
// "CAN NOT CREATE DOC.": a document file (a PDF) could not be made.
inline constexpr int kErr_Cannot_Create_Doc = -1032;
// "CAN NOT Delete Record": a record others still stand on.
inline constexpr int kErr_Cannot_Delete_Rec = -1035;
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
// failed, there was nothing to roll back, or a save was rolled back.
inline constexpr int kErr_Rollback = -1054;
// (no message) No connection serves the table, or it cannot be opened.
inline constexpr int kErr_No_Connection = -1055;
// "Database Error": a query-field token names a missing field, or an
// exception inside a screen's transaction; also the answer of the
// error-logging routines, which callers ignore.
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
// "Consolidated Company is Equal to Running Company".
inline constexpr int kErr_Consolid_Comp_Is_Running = -1071;
// "password is used before".
inline constexpr int kErr_Password_Used_Before = -1074;
// "password is expaired".
inline constexpr int kErr_Password_Expired = -1075;
// "Invalid password length ": shorter than the minimum length.
inline constexpr int kErr_Password_Length = -1076;
// "password has no letters and digits and special letters".
inline constexpr int kErr_Password_Not_Compound = -1077;
// "User is not exist": the user configuration's save in a company that
// needs no password, which keeps no users' look.
inline constexpr int kErr_User_Not_Exist = -1079;
// "Error ..... User Id Not Exist ... Please Try Again ".
inline constexpr int kErr_User_Id_Not_Exist = -1082;
// "Error .... Password Is Not Correct ... Please Try Again".
inline constexpr int kErr_Password_Not_Correct = -1084;
// "Password is not matched previous Password": a confirmation that differs.
inline constexpr int kErr_Password_Not_Matched = -1086;
// "User Has No Permission".
inline constexpr int kErr_No_Permission = -1088;
// "Invalid location": a data folder or server that cannot be used.
inline constexpr int kErr_Invalid_Location = -1089;
// "End Of File ............No More Records ": no record after the current one.
inline constexpr int kErr_End_Of_File = -1103;
// " End Of File .........No More Prev. Records ": no record before the
// current one.
inline constexpr int kErr_Begin_Of_File = -1104;
// "ID Code Is Summary .... Accept Only Detailed ID ": the code has sons
// where only a detailed (leaf) code is accepted.
inline constexpr int kErr_Code_Summary = -1105;
// "Code Does Not Exist In Master File .... ": no stored row holds the code
// (or message number) asked for.
inline constexpr int kErr_Code_Not_In_Master = -1106;
// "Invalid Data in The Current Field .......!": a value or id outside what
// the field accepts, or an image that does not decode.
inline constexpr int kErr_Invalid_Data = -1108;
// "This Is ID Code Was Marked As Hold .... Can not use it Now.!.": the
// code's row is marked held.
inline constexpr int kErr_Code_Marked_Held = -1109;
// "CODE IS SECURED .. CAN NOT BE ACCESSED": the user may not use the code.
inline constexpr int kErr_Code_Secured = -1110;
// "Father of The Code Is Detailed .... Accept Only Summary Father".
inline constexpr int kErr_Father_Is_Detailed = -1111;
// "This Code is Exist In Table .... ": the code (table id, caption id) is
// already listed.
inline constexpr int kErr_Code_Exists = -1113;
// "Invalid Date".
inline constexpr int kErr_Invalid_Date = -1115;
// "Invalid Number": a count or quantity beyond what is allowed.
inline constexpr int kErr_Invalid_Number = -1116;
// "Can not generate key".
inline constexpr int kErr_Cannot_Generate_Key = -1117;
// "Empty Key Control".
inline constexpr int kErr_Empty_Key_Control = -1118;
// "No Search for this control".
inline constexpr int kErr_No_Search_Form = -1121;
// "Form is not exist": no screen opens for the id.
inline constexpr int kErr_No_Drill_Down_Form = -1123;
// "The Code has data .. ": a dictionary whose codes exist keeps its widths.
inline constexpr int kErr_Dict_Has_Codes = -1124;
// "Record was posted".
inline constexpr int kErr_Record_Posted = -1125;
// "Record was Closed by approval level".
inline constexpr int kErr_Closed_By_Level = -1127;
// "Record is not Approved".
inline constexpr int kErr_Not_Approved = -1128;
// "Duplicated Data is not allowed.....!".
inline constexpr int kErr_Duplicated_Data = -1130;
// "Master Column Has No Data ........! ".
inline constexpr int kErr_Master_Column_Empty = -1140;
// "TOTAL LENGTH IS MORE THAN ID CODE LENGTH".
inline constexpr int kErr_Width_Above_Max = -1150;
// "Empty Level in The Middle is not Allowed ".
inline constexpr int kErr_Empty_Middle_Level = -1151;
// " Date is out of open periods ".
inline constexpr int kErr_Date_Out_Of_Periods = -1152;
// " Document Serial does not match the Date ".
inline constexpr int kErr_Serial_Not_Date = -1153;
// "Object ID is used by another user": a record, or a month, held by
// another station.
inline constexpr int kErr_Rec_In_Use = -1160;
// "Rescord Is Closed.by Another Entity......!".
inline constexpr int kErr_Record_Closed = -1161;
// "System Prefix is not exist in the code".
inline constexpr int kErr_System_Prefix_Missing = -1163;
// "This is a System Rescord  .......!".
inline constexpr int kErr_System_Record = -1164;
// "Record Is Created By Another Entity .......!".
inline constexpr int kErr_Record_Of_Other_Entity = -1167;
// "Code is Held": a held code, or a held user logging in.
inline constexpr int kErr_Code_Held = -1168;
// "Some Important Fields Are Empty .. Can not Save .. !".
inline constexpr int kErr_Important_Empty = -1170;
// "Summary Code Is Not Exist".
inline constexpr int kErr_Summary_Code_Missing = -1172;
// "DATA TABLE IS NOT EXIST": a table macro or name names no catalogue
// entry, the name is empty or not a name, or the physical table is missing.
inline constexpr int kErr_No_Table = -1173;
// "EMPTY KEY VALUE IS NOT ALLOWED": an update or delete with neither key nor
// condition is refused before anything runs.
inline constexpr int kErr_Empty_Key = -1174;
// "Current Record is changed by another user": the row a save was to
// update is gone or was changed since it was read.
inline constexpr int kErr_Rec_Changed = -1176;
// "Format length is greater than the width".
inline constexpr int kErr_Mask_Above_Width = -1178;
// "File is not exist": a file to read (an image, an icon, a layout, a load
// file) does not exist.
inline constexpr int kErr_No_File = -1179;
// "Date is Closed": the company's close date is on or after the date.
inline constexpr int kErr_Date_Closed = -1185;
// "Do you want to print ?".
inline constexpr int kMsg_Confirm_Print = -1187;
// "Grid has empty data": a document without rows is refused.
inline constexpr int kErr_Grid_Empty = -1188;
// "Database in progress": a schema statement, which commits implicitly on
// some databases, was asked for while a transaction is open; nothing ran.
inline constexpr int kErr_Db_In_Progress = -1190;
// "Grid table info is not exist".
inline constexpr int kErr_No_Grid_Table = -1192;
// "Invalid row No".
inline constexpr int kErr_Invalid_Row = -1194;
// "Summary Code is not Allowed".
inline constexpr int kErr_Summary_Not_Allowed = -1212;
// "To Date must be more than From Date": a date range ends before it starts.
inline constexpr int kErr_To_Date_Before_From = -1218;
// "Data is not exist": no row, no listed item, or no tool-bar button of
// that id matches.
inline constexpr int kErr_No_Data = -1225;
// "Brackets are not balanced".
inline constexpr int kErr_Brackets_Not_Balanced = -1231;
// "Error in AND - OR".
inline constexpr int kErr_And_Or = -1232;
// "Max width 265".
inline constexpr int kErr_Max_Width = -1234;
// "Data is empty".
inline constexpr int kErr_Data_Empty = -1235;
// "User is not a normal user".
inline constexpr int kErr_Not_Normal_User = -1250;
// "Invalid QR Code": a text that could not be drawn as a QR symbol.
inline constexpr int kErr_Invalid_QR_Code = -1251;
// "Report field is not in its query": a report asks a field of its run's
// query that the query does not return; it prints empty.
inline constexpr int kErr_Report_Field_Not_In_Query = -1260;
// "Report group field is not in its rows": a group of a report table is on
// a field its rows do not carry; the group does not break.
inline constexpr int kErr_Report_Group_Field_Missing = -1261;
// "Report font is not installed": a font a report's output needs cannot be
// found; its text is written without it.
inline constexpr int kErr_Report_Font_Missing = -1262;
// "Report page is too small for one row": a page header or row is taller
// than the whole page; it prints once, clipped at the page.
inline constexpr int kErr_Report_Page_Too_Small = -1263;
// "A print is already running": a document was begun while another one
// prints; the running one goes on.
inline constexpr int kErr_Print_Running = -1270;
// "The printer could not start the document": its queue refused it or its
// file cannot be written; nothing was written.
inline constexpr int kErr_Print_Not_Started = -1271;
// "Amount is too large to write in words": an amount of 10^15 or more.
inline constexpr int kErr_Amount_Too_Large = -1273;
// "Barcode text cannot be encoded in its type": a character outside the
// symbology's set, a numeric type with another character, or a text too
// long for the type's fixed length; nothing is drawn.
inline constexpr int kErr_Barcode_Not_Encodable = -1274;
// "User Security is Heigh": the user's type in the module is not a normal
// user's.
inline constexpr int kErr_User_Security_High = -1280;
// "Negative Value Not Allowed": a price, quantity or amount below 0.
inline constexpr int kErr_Negative_Value = -1186;
// "Value out of range": a figure the decimal type cannot hold, or a
// percentage outside 0 to 100.
inline constexpr int kErr_Value_Out_Of_Range = -1502;
// "Data is saved .".
inline constexpr int kMsg_Data_Saved = -2001;
// "Operation Done Successfully": a test send was accepted.
inline constexpr int kMsg_Operation_Done = -2002;
// "Operation Done Not Successfully": a test send failed.
inline constexpr int kMsg_Operation_Not_Done = -2003;
// "The system wull be closed- Re-Open the system": a setting that takes
// effect only at the next start was changed.
inline constexpr int kMsg_System_Will_Close = -2005;

}  // namespace vdo
