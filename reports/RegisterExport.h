// The register export: the registers of chosen accounts over a date range
// as a delimited text file, one line per posting with the running balance.
//
// Two callers write it: the export writer (data set "Register", the whole
// year) and the account register report, which writes a tab-delimited file
// into the temporary folder and reads it back. It sits with the reports so
// that both can reach it.
//
// Each account gives an opening-balance line, a line per transaction of its
// own ("primary") and per support line of another transaction that posts to
// it ("<sup>"), and for the equipment account the hand-entered items and the
// depreciation of the range. Lines end in CR LF.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The fifteen fields of a line, in file order.
inline constexpr int kRegisterExportFields = 15;
extern const char* const RegisterExportFieldNames[kRegisterExportFields];

// One line's values (the account's number and name are given apart).
struct RegisterExportRow {
  std::string number;       // transaction number, "<sup>", or empty
  std::string date;         // mm/dd/yy or empty
  std::string description;  // payee or the line kind's own text
  std::string withdrawal;   // amount fields, or empty
  std::string deposit;
  std::string balance;
  std::string cleared;  // "X", " " or empty
  std::string split;    // "X", " " or empty
  std::string remarks;
  std::string supportId;  // "%3d", "%d", "<s>" or empty
  std::string supportName;
  std::string reserveId;  // "%3d" or empty
  std::string reserveName;
};

// The amount field of the file: ten characters for amounts below $100,000
// (" 1234.50 ", "(   12.00)"), and wider, never underscores, for larger
// ones, so that no amount is lost in an export.
std::string FormatRegisterAmount(long long cents);

// Writes one data line; sets `error` ("Failed write: register export") when
// the file's error indicator is set afterwards.
void WriteRegisterExportRow(std::FILE* file, int account, const std::string& accountName,
                            const RegisterExportRow& row, char delimiter, const char* qualifier,
                            std::string& error);

// What a register export writes and where.
struct RegisterExportFile {
  const char* path = "";
  std::vector<int> accounts;
  // 'T' by account, number and date; 'D' by date, account and number; any
  // other by account, payee and date.
  char order = 'D';
  // Steps the caller's progress has already counted before the export's.
  int progressOffset = 0;
  char delimiter = '\t';
  const char* qualifier = "";  // put round text fields; empty for none
  int namesRow = 0;            // non-zero: a first row of field names
  int idleAccounts = 0;        // non-zero: an opening line for accounts never used
  const char* startDate = "";  // yyyymmdd, both days included
  const char* endDate = "";
  // A scratch file of the program's: made new (common/TempFolder.h), never
  // one someone put under its name. Else the file chosen, written only when
  // it is a regular file of the user's own (platform/base/OwnFile.h).
  bool madeNew = false;
  // Set when the file was made (the caller's to remove, even after a
  // failure that removed it); left alone when it was refused.
  bool* made = nullptr;
};

// The number of lines written (the names row included), or 0 after a
// failure, which it shows; the file is then removed.
int ExportRegister(const RegisterExportFile& file);
