#pragma once

#include <filesystem>

namespace dravin {

class TDravinDataT;

// The apportionment table as a spreadsheet workbook (.xlsx) for those who work on in
// spreadsheets, with three sheets:
//   "Πίνακας"     the full table's columns with its printed headings, one row per record
//                 of the space table in key order, the totals as SUM formulas that carry
//                 the computed totals as their results; the general data above, the notes
//                 below; set up for A3 landscape, one page wide, headings on every page;
//   "Ιδιοκτήτες"  one row per owner with the spaces held and the sums of their per-mille
//                 shares, the spaces without an owner apart, and a total row;
//   "Παράμετροι"  the study's floor and space-kind coefficients.
// Numbers are numbers, shown with their fields' display formats. The workbook is written
// beside the file under another name and takes the file's name only when whole, so a
// failure leaves no part of it under that name (an older file keeps its content).
// Throws IoError with one sentence naming the file and why.
void writeTableWorkbook(const TDravinDataT& data, const std::filesystem::path& file);

}  // namespace dravin
