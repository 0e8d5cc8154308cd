// The configuration files the program reads at start-up:
//   - "OrvaneINI.CFG" in a session's data path: the connection of the
//     system database;
//   - "OrvaneLOC.CFG" in the program folder: the connection of the local
//     database (read like "OrvaneINI.CFG");
//   - "OrvanePROG.CFG" in the program folder: start-up switches (database
//     engine, multi-account and multi-company modes, a forced company).
// File names are found in their folder without regard to case.
//
// A connection file is either an ini text with a section MAIN (SERVER,
// DATABASE, DRIVER, USER, PASSWORD as ";"-separated decimal character codes,
// PATH) or one scrambled connection text (session/scramble.h). The ini form
// is tried first. Whatever PATH says, the record's `DB_Path` is the file's
// folder ending in "/". The readers fill `DB_Path`, `Sql_DB_Name`,
// `Server_Name`, `Driver_Name`, `User_Name` and `Password`.
#pragma once

#include <functional>
#include <string>

#include "core/predicates.h"
#include "session/ini_file.h"

namespace vdo {

class O_DB_Info;

// Reads path + "OrvaneINI.CFG" with `Read_Connection_File` when that file
// exists. True when it exists. `data_path` ends in "/".
bool Read_Sys_Connection_File(const std::string& data_path, T_DB_Data& data);
// What a session transaction does first with the session's system
// connection: when its driver name or its server name (the database name
// for the file database SQLITE) is empty after trimming, the connection file of the session's data path is read into its
// record (`Read_Sys_Connection_File`). True when the file was read.
bool Read_Sys_Connection_If_Empty(const std::string& data_path, O_DB_Info& sys_db_info);
// Reads a connection file: -1 and the record untouched when the file does
// not exist; else 0 after the ini form (`Read_Connection_Ini`) or, when it
// has no section MAIN, the scrambled form (`Read_Connection_Text`). A
// DRIVER of exactly "SQLITE" then switches the application's engine to
// dbeSqlite; `DB_Path` becomes the file's folder + "/".
int Read_Connection_File(const std::string& file_name, T_DB_Data& data);
// The ini form: 0 after taking SERVER, DATABASE, DRIVER, USER, PASSWORD
// (`Decode_Number_List` of a non-empty value) and PATH from section MAIN
// (each empty when missing); -1 and the record untouched without MAIN.
int Read_Connection_Ini(const std::string& file_name, T_DB_Data& data);
// The scrambled form: the whole file content through `Text2DB_Data` (the
// record cleared, and left so when the text holds no usable connection).
// Always 0.
int Read_Connection_Text(const std::string& file_name, T_DB_Data& data);

// Reads the program folder's "OrvanePROG.CFG" for the session and module
// (`Prog_Settings_File_Name`); nothing when the file does not exist.
void Read_Prog_Settings(const std::string& session_id, const std::string& module_id);
// The same on a given file: the session's company id is taken once, then
// section MAIN is applied and, when `section_name` is not empty, the section
// of that name, whose values win over MAIN's.
void Read_Prog_Settings_File(const std::string& session_id, const std::string& section_name,
                             const std::string& file_name);
// Applies one section of start-up switches, in this order:
//   DBE            not empty: the engine of that name (`Text2DBE`);
//   MULTI_ACC      true: multi-account mode on (false leaves it as it was);
//   MULTI_COMP     true: multi-company mode on (false leaves it as it was);
//   FORCED_COMP_ID (default `comp_id`, the company taken before any section)
//                  not empty: the session's company becomes it.
void Apply_Prog_Settings(const O_Ini_Section& section, const std::string& comp_id, const std::string& session_id);

// What sets a session's company id for `Apply_Prog_Settings`. The session
// context installs it; until then a forced company changes nothing. Returns
// the previous handler; an empty handler puts the do-nothing one back.
using T_Session_Comp_Id_Writer = std::function<void(const std::string& session_id, const std::string& comp_id)>;
T_Session_Comp_Id_Writer Set_Session_Comp_Id_Writer(T_Session_Comp_Id_Writer writer);

}  // namespace vdo
