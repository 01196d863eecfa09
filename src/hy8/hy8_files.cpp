/*
 * Lays out HY-8's two text files in memory as fixed-width columns, and writes them to disk or
 * removes them again. Both builders turn numbers into right-aligned fields, join the fields into
 * lines and collect these in a LineWriter, which supplies the line ends. Writing is a separate
 * step that takes the finished texts, so a builder that throws has touched no file. The functions
 * share no state: what they need comes in as arguments.
 */
#include "hy8/hy8_files.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "files/atomic_write.h"
#include "text/code_page.h"
#include "text/fields.h"
#include "text/general_number.h"
#include "text/picture_format.h"
#include "text/run_time_error.h"

namespace zelk::hy8 {
namespace {

// A number written with a picture pattern, right-aligned in a field of the given width.
std::string field(double value, std::string_view pattern, int width) {
  return text::rightAligned(text::formatPicture(value, pattern), width);
}

// The same field once for each value, without separators.
std::string fields(std::initializer_list<double> values, std::string_view pattern, int width) {
  std::string line;
  for (double value : values) line += field(value, pattern, width);
  return line;
}

// A count of zero or less gives an empty string.
std::string repeated(const std::string& piece, int count) {
  std::string line;
  for (int i = 0; i < count; ++i) line += piece;
  return line;
}

// HY-8 reads text files whose lines end with CR LF.
class LineWriter {
 public:
  // The text comes without a line end of its own; an empty one still makes a line, which counts in
  // the file's layout.
  void line(std::string_view text) {
    m_text += text;
    m_text += "\r\n";
  }
  void lines(std::string_view text, int count) {
    for (int i = 0; i < count; ++i) line(text);
  }
  std::string text() const { return m_text; }

 private:
  std::string m_text;
};

std::string dateText(const text::CalendarDate& today) {
  return text::rewriteDate(text::shortDateText(today), "mm/dd/yyyy");
}

// The files' name as the energy-dissipator program reads it: single-byte (Windows-1252), not
// the UTF-8 it was typed in.
std::string singleByteName(std::string_view fileName) {
  // A name the code page can't hold goes into the file with its bytes as given, rather than
  // stopping the build.
  return text::projectTextOfUtf8(fileName).value_or(std::string(fileName));
}

}  // namespace

// The order of the calls is the file format, and the repeat counts are part of it: the single
// lines and the runs of 2, 20, 11 and 15 add up to 67.
std::string inputFileText(const model::ProjectRecord& record, const model::AnalysisResults& results,
                          std::string_view fileName, const text::CalendarDate& today) {
  const float tailwaterElevation = record.OutletElev + results.DTW;
  const std::string zero19 = field(0, "0.00000000", 19);

  LineWriter file;
  file.line(singleByteName(fileName));
  file.line("VERSION 6.0");
  file.line(dateText(today));
  file.line(fields({0, results.QBarrel, results.QBarrel, 1}, "0.000", 11));
  file.line(fields({record.CulvertShape, record.Barrels}, "0.", 6));
  file.line(repeated(field(0, "0.0000", 11), 6));
  file.line(fields({record.LowerSta, record.LowerElev, record.OutletSta, record.OutletElev},
                   "0.0000", 11));
  file.line(fields({record.LowerElev, record.OutletElev, results.OutletLen, results.OutletSlope},
                   "0.0000", 11));
  file.line(repeated(field(0, "0.0000", 11), 6));
  file.line(fields({record.CulvertShape, record.Barrels, 0, 1, 1, 0, 0, 0}, "0.", 6));
  // Nine columns of width 10: three values from the record, then six zeros.
  file.line(fields({record.CulvertSpan, record.CulvertRise, record.BarrelN}, "0.0000", 10) +
            repeated(field(0, "0.0000", 10), 6));
  file.line(repeated(field(0, "0.0000", 11), 3));
  file.line(repeated(field(0, "0.0000", 11), 5));
  file.lines("N", 2);
  file.lines(repeated(zero19, 3), 20);
  file.line(text::rightAligned(text::fieldTextOfSingle(record.TWShape), 2));
  file.line("");
  file.line(fields(
      {record.TWBottom, record.TWLeftSide, record.TWSlope, record.TWRough, record.OutletElev},
      "0.00000000", 19));
  // The results hold one discharge, so the table's 11 rows are all the same.
  file.lines(fields({results.QBarrel, tailwaterElevation, results.VTW, 0, 0}, "0.000", 13), 11);
  file.line(repeated(field(0, "0.", 10), 3));
  file.line(field(0, "0.000000", 10));
  file.line("N");
  file.lines(repeated(field(0, "0.00000", 13), 2), 15);
  return file.text();
}

std::string performanceFileText(const model::ProjectRecord& record,
                                const model::AnalysisResults& results, std::string_view fileName,
                                const text::CalendarDate& today) {
  // Index 0 is refused too, so with a YDEPTH of 5 elements NYW may be 1 to 4. The check stands
  // ahead of the read of YDEPTH below.
  if (results.NYW < 1 || static_cast<std::size_t>(results.NYW) >= results.YDEPTH.size()) {
    throw text::subscriptOutOfRange();
  }
  // Single sums and differences, as the engine keeps elevations and depths.
  const float hwElev = record.InletElev + results.DHW;
  // Turns the elevation back into a depth above the inlet: ELEVIC 104.5 with InletElev 100 gives
  // 4.5.
  const float inletControlDepth = results.ELEVIC - record.InletElev;
  const float lastDepth = results.YDEPTH[static_cast<std::size_t>(results.NYW)];
  // The whole-number part: truncated, not rounded.
  const std::string wholeBarrelDischarge = text::formatPicture(std::trunc(results.QBarrel), "0");
  // These two are joined without a blank between them, as the second brings its own: "2Sn" with
  // its quotes is 5 characters in a field of 6.
  const std::string one = text::rightAligned("1", 2);
  const std::string quoted2Sn = text::rightAligned("\"2Sn\"", 6);

  // Three blocks of 11 equal rows, one set of results repeated in each, and five single lines make
  // the 38.
  LineWriter file;
  file.line(singleByteName(fileName));
  file.line(dateText(today));
  file.lines(" " + field(hwElev, "#.0000", 8) + text::rightAligned(wholeBarrelDischarge, 9), 11);
  file.line("N");
  file.line(" 1");
  file.lines(field(results.QBarrel, "#.00", 8) + " " + field(hwElev, "#.00", 9) + " " +
                 field(inletControlDepth, "#.00", 7) + " " + field(hwElev, "#.00", 7) + " " + one +
                 quoted2Sn + " " + field(results.OutletYn, "#.00", 6) + " " +
                 field(results.DCRIT, "#.00", 7) + " " + field(results.VOUT, "#.00", 7) + " " +
                 field(results.DOUT, "#.00", 6) + " " + field(results.DTW, "#.00", 7) + " " +
                 field(results.DTW, "#.00", 6),
             11);
  file.line(one + field(1, "#.000000", 21));
  file.lines(field(results.QBarrel, "#.00", 8) + repeated(field(0, "#.00", 8), 3) + one +
                 quoted2Sn + " " + repeated(text::rightAligned("0", 6), 3) +
                 field(results.OutletSlope, "#.00000", 6) + field(results.DLOWER, "#.0", 5) +
                 field(lastDepth, "#.0", 5),
             11);
  return file.text();
}

void writeHy8Files(const Hy8Locations& locations, const std::string& inputText,
                   const std::string& performanceText) {
  files::writeFileAtomically(locations.inputFile, inputText);
  files::writeFileAtomically(locations.performanceFile, performanceText);
}

// Both files are tried even when the first can't be deleted, and the error is thrown only after
// the loop.
void deleteHy8Files(const Hy8Locations& locations) {
  int failure = 0;
  for (const std::string* path : {&locations.inputFile, &locations.performanceFile}) {
    errno = 0;
    // errno is looked at only when remove fails. ENOTDIR means that a part of the path is no
    // folder, so the file can't be there either.
    const bool isGone = std::remove(path->c_str()) == 0 || errno == ENOENT || errno == ENOTDIR;
    // The first failure decides the error: EACCES on the input file is reported as 70, whatever
    // happens to the performance file.
    if (!isGone && failure == 0) failure = errno;
  }
  if (failure != 0) {
    // A read-only file system counts as denied permission; other causes become the general access
    // error.
    throw failure == EACCES || failure == EPERM || failure == EROFS ? text::permissionDenied()
                                                                    : text::pathFileAccessError();
  }
}

}  // namespace zelk::hy8
