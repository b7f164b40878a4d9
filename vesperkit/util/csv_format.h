#pragma once
// The text form of a CSV table: how a file's bytes become rows of cells and back.
//
// Reading: a line ends at CR LF or at a lone LF (a CR not followed by LF stays in the line); there
// is no limit on the length of a line. A line ends at its first zero byte. Cells are separated by
// commas; a comma between an opening and a closing double quote belongs to the cell, and so does a
// line end, so a quoted cell may run over several lines; a doubled quote reads as one quote and
// every other quote is dropped. A quote left open with no quote after it anywhere in the file
// closes at its line end, so that one stray quote does not swallow the rest of the file.
//
// Writing: cells joined by commas, CR LF after every row (the last one too). A cell that holds a
// comma, a quote or a line feed is written so that it reads back unchanged (see encode_csv_cell);
// every other cell goes out exactly as its bytes are. Every table without zero bytes reads back as
// it was written.
//
// Cells are bytes of the script's code page, handled byte by byte: the double-byte code pages the
// scripts use never have a trail byte of 0x22 or 0x2C, and a lead byte before a comma or a quote
// in broken text is taken as the single byte it is.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vesperkit/util/csv_cells.h"

namespace vesperkit::util {

// Every row of a file's bytes, which the table keeps as its buffer. A final line end yields no
// extra empty row; an empty file has none. A file beyond CsvCells' limits gives the rows up to its
// last line end within them, so bytes past kMaxTextBytes + 1 need not be read.
CsvCells parse_csv(LargeArray<uint8_t> bytes);
// The same from a copy of the bytes.
CsvCells parse_csv(std::string_view bytes);

// Appends the cell as it is written into a file.
void encode_csv_cell(std::string_view cell, std::string& out);

// The bytes of a whole table.
std::string format_csv(const CsvCells& table);

}  // namespace vesperkit::util
