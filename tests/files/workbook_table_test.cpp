/*
 * Checks the conversion of workbooks to CSV text and the writing of a workbook, all in memory.
 * zipOf and fileOfZip pack and unpack archives with libzip, so that a test can build its input or
 * look inside the output. Written rows are read back through csvOfWorkbook, and the sheet's XML is
 * searched as well, since CSV cannot tell a number cell from a text cell. Bytes that are no
 * workbook have to raise TableError with an exact message.
 */
#include "files/workbook_table.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <vector>

#include "files/csv_table.h"

namespace zelk::files {
namespace {

// A zip archive of the given files, in memory.
std::string zipOf(const std::vector<std::pair<std::string, std::string>>& files) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  // zip_close gives up the archive's hold on the buffer. This extra reference keeps the buffer
  // alive to be read afterwards, and zip_source_free drops it at the end.
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  for (const auto& [name, bytes] : files) {
    // The source refers to the caller's bytes without copying them, and the final 0 leaves their
    // ownership with the caller. They have to live until zip_close.
    zip_source_t* file = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    zip_file_add(archive, name.c_str(), file, ZIP_FL_OVERWRITE);
  }
  // The archive is written into the buffer here, so its size can be asked for only after this
  // call.
  zip_close(archive);
  zip_source_open(buffer);
  zip_source_seek(buffer, 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(buffer);
  zip_source_seek(buffer, 0, SEEK_SET);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  zip_source_read(buffer, bytes.data(), size);
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

// One file of a zip archive held in memory.
std::string fileOfZip(const std::string& zipBytes, const std::string& name) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  std::string bytes;
  // An archive that does not open, or a name that is not in it, gives an empty string, so a search
  // in the result then fails.
  if (archive != nullptr) {
    if (zip_file_t* file = zip_fopen(archive, name.c_str(), 0)) {
      char buffer[4096];
      zip_int64_t count = 0;
      // zip_fread returns 0 at the end and a negative number on an error; both end the loop.
      while ((count = zip_fread(file, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(count));
      }
      zip_fclose(file);
    }
    // Closes the archive without writing and releases its source, which reads from zipBytes in
    // place.
    zip_discard(archive);
  }
  zip_error_fini(&error);
  return bytes;
}

TEST(Workbook, ResultsWrittenAsAWorkbookReadBackCellForCell) {
  // The flag marks a cell that holds a number. The texts include what CSV has to quote, letters
  // beyond ASCII and a text starting with an equals sign.
  const std::vector<std::vector<WorkbookCell>> rows = {
      {{"Line", false}, {"ProjectName", false}, {"DHW", false}, {"Message", false}},
      {{"2", true}, {"Łódź, \"north\"", false}, {"6.77359", true}, {"", false}},
      {{"3", true}, {"two\nlines", false}, {"", false}, {"=1+1", false}},
  };
  const std::string workbook = xlsxOfRows(rows, "Results");
  EXPECT_EQ(csvOfWorkbook(workbook), csvLine({"Line", "ProjectName", "DHW", "Message"}) +
                                         csvLine({"2", "Łódź, \"north\"", "6.77359", ""}) +
                                         csvLine({"3", "two\nlines", "", "=1+1"}));
  // Numbers are cells holding numbers, texts are texts (a formula's text too).
  const std::string sheet = fileOfZip(workbook, "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<c r=\"C2\"><v>6.77359</v></c>"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("<c r=\"D3\" t=\"s\">"), std::string::npos) << sheet;
  EXPECT_EQ(sheet.find("<f>"), std::string::npos);
}

// A sheet as OpenDocument writes it: repeated cells and rows, empty cells at a row's end left
// out, empty rows among the rows, spaces and runs inside a paragraph, numbers held apart from
// their shown text.
TEST(Workbook, OpenDocumentSheetKeepsRowsWhereTheSheetHasThem) {
  // The number comes from office:value and reads 0.012, not the shown 0,012. The 1024 repeated
  // empty cells shrink to the three columns in use. The two empty rows in the middle stay as empty
  // lines, so later rows keep their places, while the long run of empty rows at the end gives
  // nothing.
  const std::string content = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0">
 <office:body><office:spreadsheet><table:table table:name="Inventory">
  <table:table-row>
   <table:table-cell office:value-type="string"><text:p>A</text:p></table:table-cell>
   <table:table-cell office:value-type="string"><text:p>B</text:p></table:table-cell>
   <table:table-cell office:value-type="string"><text:p>C</text:p></table:table-cell>
  </table:table-row>
  <table:table-row>
   <table:table-cell office:value-type="float" office:value="0.012000000000000001">
    <text:p>0,012</text:p></table:table-cell>
   <table:table-cell table:number-columns-repeated="1024"/>
  </table:table-row>
  <table:table-row table:number-rows-repeated="2"><table:table-cell/></table:table-row>
  <table:table-row table:number-rows-repeated="2">
   <table:table-cell office:value-type="string"><text:p>x<text:s text:c="2"/><text:span>y</text:span></text:p></table:table-cell>
   <table:table-cell table:number-columns-repeated="2" office:value-type="float" office:value="5"/>
  </table:table-row>
  <table:table-row table:number-rows-repeated="1048570"><table:table-cell/></table:table-row>
 </table:table></office:spreadsheet></office:body>
</office:document-content>)";
  EXPECT_EQ(csvOfWorkbook(zipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                 {"content.xml", content}})),
            "A,B,C\n0.012,,\n\n\nx  y,5,5\nx  y,5,5\n");
}

TEST(Workbook, BytesThatAreNoWorkbookAreRefusedSayingWhy) {
  const struct {
    std::string bytes;
    std::string problem;
  } cases[] = {
      {"Line,Q\n2,400\n", "this workbook cannot be read: it is not a zip archive"},
      {zipOf({{"readme.txt", "hello"}}), "this workbook cannot be read: it has no xl/workbook.xml"},
      {zipOf({{"content.xml", "<not xml"}}),
       "this workbook cannot be read: content.xml is not XML"},
  };
  for (const auto& c : cases) {
    try {
      csvOfWorkbook(c.bytes);
      // Reached when nothing was thrown. It records the failure and lets the loop go on to the
      // other cases.
      ADD_FAILURE() << c.problem;
    } catch (const TableError& error) {
      EXPECT_EQ(std::string(error.what()), c.problem);
    }
  }
}

// Only the end of the name counts, in capitals or not. In the last case .xlsx belongs to a folder.
TEST(Workbook, ANameEndingInXlsxOrOdsIsAWorkbook) {
  EXPECT_TRUE(isWorkbookName("inventory.xlsx"));
  EXPECT_TRUE(isWorkbookName("/x/INVENTORY.ODS"));
  EXPECT_FALSE(isWorkbookName("inventory.xls"));
  EXPECT_FALSE(isWorkbookName("inventory.csv"));
  EXPECT_FALSE(isWorkbookName(".xlsx/inventory.csv"));
}

}  // namespace
}  // namespace zelk::files
