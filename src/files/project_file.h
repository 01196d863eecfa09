#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/codes.h"
#include "model/project_record.h"
#include "text/run_time_error.h"

namespace zelk::files {

// The ".zlk" project file: comma-separated lines in English units (cfs, ft), single-byte
// text (Windows-1252) with CR LF line ends; six fixed lines and, when TWOption is 3, the
// irregular channel block of lines 7 to 23.

// What a save writes for numbers of a record in place of the values the record holds, by item
// name ("DesDischarge", "InletElev").
struct ValuesBehind {
  // The English values (ft, cfs) behind metric discharges and lengths: the values that
  // fields still showing their conversion stand for, so that a metric save writes them
  // exactly instead of their rounded metric text times the factor.
  std::map<std::string, float, std::less<>> english;
  // Numbers as a file holds them (English units) where its text holds more digits than a
  // single keeps, for fields that still show what was opened: written as read, so that
  // opening and saving a project changes no value of its file.
  std::map<std::string, double, std::less<>> exact;

  void clear() {
    english.clear();
    exact.clear();
  }
};

// Builds the bytes of a project file from a record whose values are in `units`: a number
// that `behind` holds as read from a file is written with 15 digits; metric values with a
// factor are multiplied by it in double precision and written with 15 digits, unless
// `behind` holds the item's English value, which is written as it is; everything else is
// written as held. A double quote inside a text is written as an apostrophe and a line
// break (CR or LF) as a space, so that every file reads back.
std::string projectFileText(const model::ProjectRecord& record, model::UnitSystem units,
                            const ValuesBehind& behind = {});

struct ReadProject {
  model::ProjectRecord record;    // `current` with every item of the file read into it,
                                  // converted to `units`
  model::ProjectRecord asStored;  // the same before the metric conversion (English units)
  // The numbers of the first six lines whose texts hold more digits than a single keeps
  // (more than seven significant), as read in double precision, by item name.
  std::map<std::string, double, std::less<>> exact;
};

// Reads the bytes of a project file into a copy of `current`: line ends count as item
// separators like commas, texts may be quoted or not, an empty item reads as 0 or "",
// anything after the last expected item is ignored. Fields the file does not hold keep
// their values from `current` (the irregular block is read only when TWOption is 3).
// In metric units every value read that has a factor is divided by it (double precision).
// Throws text::RunTimeError: "Input past end of file" when the items run out, "Type
// mismatch" for an item that is not a number (also "inf" and "nan"), "Overflow" for a
// number beyond the range of its field.
ReadProject readProjectText(std::string_view bytes, const model::ProjectRecord& current,
                            model::UnitSystem units);

// An item of a project file that the reader cannot take: its name ("DesDischarge"), its text
// as the reader took it, the failure readProjectText throws there, and where it stands: its
// line of the file and its place in that line, from 1 (for "Input past end of file", where
// the file ended).
struct UnreadableItem {
  std::string name;
  std::string text;
  text::RunTimeError error;
  int line = 0;
  int position = 0;
};

// Reads the bytes of a project file as readProjectText does and returns the first item that
// stops the read, or nothing when the file reads.
std::optional<UnreadableItem> unreadableItem(std::string_view bytes);

// Where an item of a project file stands and its text as read; nothing when the file ends
// before it.
struct ItemPlace {
  int line = 0;
  int position = 0;
  std::string text;
};
std::optional<ItemPlace> placeOfItem(std::string_view bytes, std::string_view name);
// Where a project file's format puts an item: its line and its place in that line, from 1
// (the irregular channel's block follows the six lines); {0, 0} for no such item.
std::pair<int, int> formatPlaceOfItem(std::string_view name);

// A project file holds a few hundred bytes; a file beyond this size is not one. Reading
// any file whole let a huge one (a sparse file of gigabytes) take seconds and end in an
// allocation failure that stopped the program.
inline constexpr std::size_t kMaxProjectFileBytes = 16 * 1024 * 1024;

// Reads the whole of a regular file of at most `maxBytes`. Throws text::RunTimeError "File
// not found" when there is no such file, "Path/File access error" when it cannot be read, is
// not a regular file (a folder, a named pipe, a device) or is larger, "Bad file name or
// number" for an empty path or one holding a NUL byte.
std::string readFileBytes(const std::string& path, std::size_t maxBytes = kMaxProjectFileBytes);

// Reads a project file from disk: readProjectText over readFileBytes, with their errors.
ReadProject readProjectFile(const std::string& path, const model::ProjectRecord& current,
                            model::UnitSystem units);

// One item of a project file: the name of the record field it holds (an element of an
// irregular channel array with its number: "IrrSta1" ... "IrrSta15", "IrrN1" ... "IrrN3"),
// what it holds and whether it lies in the irregular channel block.
struct ProjectFileItem {
  enum class Kind { Text, Number, WholeNumber };
  std::string name;
  Kind kind = Kind::Number;
  bool isIrregular = false;
};

// Every item a project file can hold, irregular channel block included, in file order.
const std::vector<ProjectFileItem>& projectFileItems();

// The failure the reader meets at the text of an item of that name (as readProjectText
// throws it), or nothing when it takes the text.
std::optional<text::RunTimeError> itemTextProblem(std::string_view name, std::string_view text);

// The texts of a record's items in the order of projectFileItems, in the units the record
// holds: texts as they are, numbers as the shortest decimal that reads back to the same
// value. The items of the irregular channel block are empty unless TWOption is 3.
std::vector<std::string> projectFileItemTexts(const model::ProjectRecord& record);

// Builds the bytes of a project file from item texts given in the order of
// projectFileItems (missing ones empty): texts quoted, a double quote inside one written as
// an apostrophe; numbers as given, quoted when they hold a comma, a quote or a line break
// so that they stay one item. The irregular channel block is always written; the reader
// takes it only when TWOption reads as 3.
std::string projectFileTextOfItems(const std::vector<std::string>& items);

// The bytes writeProjectFile writes: projectFileText, refused with "Overflow" when larger
// than the reader takes (kMaxProjectFileBytes), so that what the program writes, it reads
// back.
std::string projectFileBytes(const model::ProjectRecord& record, model::UnitSystem units,
                             const ValuesBehind& behind = {});

// Writes a project file whole or not at all, through files::writeFileAtomically (whose
// failures it throws); a failure leaves any existing file untouched. A text larger than
// the reader takes is refused (see projectFileBytes) before anything is written.
void writeProjectFile(const std::string& path, const model::ProjectRecord& record,
                      model::UnitSystem units, const ValuesBehind& behind = {});

}  // namespace zelk::files
