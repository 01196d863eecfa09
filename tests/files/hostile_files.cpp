/*
 * Builds the table of damaged and extreme project files, each with the outcome that opening or
 * running it must have. Two projects that read serve as bases. The cases other than Empty and
 * Binary are edits of these: replaced swaps one piece of text, and irregularWith puts a new last
 * line under the shared head, so each case differs from a good file just where it means to.
 */
#include "hostile_files.h"

#include <stdexcept>

#include "engine/analysis_error.h"
#include "example_project.h"

namespace zelk::hostile {

namespace {

// kIrregular up to its last line (slope, option, count, left bank, right bank).
const std::string kIrregularHead =
    "\"Sample 2: Pine Hollow road\",\"Sta 22+10\",\"3/14/2005\"\r\n"
    "20,120,250,1\r\n"
    "0,2,0,0,0,0,0,0\r\n"
    "5,2,0,0,\"Flared End Section\",.024,.024\r\n"
    "0,250,0,250,80,230,200,229\r\n"
    "3,1,1\r\n"
    "0,236\r\n20,233\r\n40,231\r\n50,229\r\n60,228.5\r\n70,229.2\r\n90,231.5\r\n110,235\r\n"
    "0,0\r\n0,0\r\n0,0\r\n0,0\r\n0,0\r\n0,0\r\n0,0\r\n"
    ".06,.035,.06\r\n";

}  // namespace

const std::string kBox = test::kExampleBox;

// Must stay below kIrregularHead, because the strings of one source file are initialised in the
// order of their definitions.
const std::string kIrregular = kIrregularHead + ".005,2,8,3,6\r\n";

namespace {

// Changes the first place where from occurs, so from needs enough of its surroundings not to match
// earlier. bytes is a copy, and the base stays as it is.
std::string replaced(std::string bytes, const std::string& from, const std::string& to) {
  const auto at = bytes.find(from);
  // Without this, an edit of the base could leave a case testing an unchanged, readable file.
  if (at == std::string::npos) throw std::logic_error("no '" + from + "' in the base file");
  return bytes.replace(at, from.size(), to);
}

// The irregular project with its last line (slope, option, count, left bank, right bank).
std::string irregularWith(const std::string& lastLine) {
  return kIrregularHead + lastLine + "\r\n";
}

// Every byte value four times over, 1024 bytes in all, with NUL, the double quote, the comma and
// line ends among them.
std::string binaryBytes() {
  std::string bytes;
  for (int round = 0; round < 4; ++round) {
    for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
  }
  return bytes;
}

const std::string kIrregularCountMessage =
    "Irregular channel: the number of cross-section coordinates must be between 3 and 15.";
// The 8 is the coordinate count, so the two bank messages fit only cases whose last line gives a
// count of 8.
const std::string kLeftBankMessage =
    "Irregular channel: the coordinate number of the left channel boundary must be between 1 "
    "and 8.";
const std::string kRightBankMessage =
    "Irregular channel: the coordinate number of the right channel boundary must be between 1 "
    "and 8.";
// About 1.2e39, which a double holds but a single, with its largest value near 3.4e38, does not.
const std::string kFortyDigits = "1234567890123456789012345678901234567890";

}  // namespace

// Reads the constants above, so it must not be called from another file's static initialisers,
// which may run before these strings are built.
std::vector<HostileCase> hostileCases() {
  // Several values sit at a limit: 3.5e38 is just above the largest single, and 32768 is one more
  // than a 16-bit integer holds, while 32767 reads and is refused by the design run. In
  // FortyDigitFraction, 39 zeros and a 1 make 1e-40, which must read. A right bank of 32767 passes
  // with subchannel option 4 but would not with option 2. The NUL bytes come from a counted
  // std::string, since a literal passed as const char* would end at the first one.
  return {
      HostileCase{"Empty", "", "Input past end of file", ""},
      HostileCase{"Binary", binaryBytes(), "Type mismatch", ""},
      HostileCase{"UnclosedQuote", replaced(kBox, "Flare)\"", "Flare)"), "Input past end of file",
                  ""},
      HostileCase{"UnknownInletType",
                  replaced(kBox, "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)", "Flared End Section"),
                  "Invalid inlet type", ""},
      HostileCase{"PipeInletOfAnotherMaterial",
                  replaced(kIrregular, "Flared End Section", "Groove End Projecting"),
                  "Invalid inlet type", ""},
      HostileCase{"BeyondADouble", replaced(kBox, "600,2", "1e999,2"), "Overflow", ""},
      HostileCase{"BeyondASingle", replaced(kBox, ".002,.035", "3.5e38,.035"), "Overflow", ""},
      HostileCase{"NotANumber", replaced(kBox, ".002,.035", ".002,nan"), "Type mismatch", ""},
      HostileCase{"Infinity", replaced(kBox, "0,100,20", "inf,100,20"), "Type mismatch", ""},
      HostileCase{"NegativeInfinity", replaced(kIrregular, "60,228.5", "60,-inf"), "Type mismatch",
                  ""},
      HostileCase{"FortyDigitDischarge", replaced(kBox, "50,300,600", "50,300," + kFortyDigits),
                  "Overflow", ""},
      HostileCase{"FortyDigitCount", irregularWith(".005,2," + kFortyDigits + ",3,6"), "Overflow",
                  ""},
      HostileCase{"CountBeyondAnInteger", irregularWith(".005,2,32768,3,6"), "Overflow", ""},
      HostileCase{"HundredThousandDigits",
                  replaced(kBox, "50,300", "50,3" + std::string(100000, '0')), "Overflow", ""},
      HostileCase{"MinusZero", replaced(kBox, "0,100,20,99", "-0,100,20,99"), "", ""},
      HostileCase{"FortyDigitFraction",
                  replaced(kBox, "0,100,20,99", "." + std::string(39, '0') + "1,100,20,99"), "",
                  ""},
      HostileCase{"ZerosBeforeTheDischarge",
                  replaced(kBox, "50,300", "50," + std::string(100000, '0') + "300"), "", ""},
      HostileCase{"HundredThousandCharacterText",
                  replaced(kBox, "Culvert A", std::string(100000, 'A')), "", ""},
      HostileCase{"CoordinateCount32767", irregularWith(".005,2,32767,3,6"), "",
                  kIrregularCountMessage},
      HostileCase{"CoordinateCountNegative", irregularWith(".005,2,-32768,3,6"), "",
                  kIrregularCountMessage},
      HostileCase{"LeftBankZero", irregularWith(".005,2,8,0,6"), "", kLeftBankMessage},
      HostileCase{"LeftBankBeyondTheCount", irregularWith(".005,2,8,9,6"), "", kLeftBankMessage},
      HostileCase{"LeftBankLargest", irregularWith(".005,1,8,32767,0"), "", kLeftBankMessage},
      HostileCase{"RightBankBeyondTheCount", irregularWith(".005,2,8,3,9"), "", kRightBankMessage},
      HostileCase{"RightBankNegative", irregularWith(".005,3,8,3,-32768"), "", kRightBankMessage},
      HostileCase{"UnusedRightBankOutOfRange", irregularWith(".005,4,8,3,32767"), "", ""},
      HostileCase{"SubchannelOptionOutOfRange", irregularWith(".005,5,8,3,6"), "",
                  "Irregular channel: the subchannel option must be 1, 2, 3 or 4."},
      // The inlet's weir and orifice fits walk the trial discharge in steps of 0.02 and
      // 0.2 cfs; past a million steps the run ends instead of walking for seconds.
      HostileCase{"WeirFitBeyondTheStepLimit",
                  replaced(replaced(kBox, "0,0,6,4,", "0,0,5,1000,"), "50,300,600,2", "1,50,100,1"),
                  "", engine::kAnalysisFailedMessage},
      HostileCase{"OrificeFitBeyondTheStepLimit",
                  replaced(kBox, "50,300,600,2", "50,250000,600000,1"), "",
                  engine::kAnalysisFailedMessage},
      HostileCase{"NulBytesInTheTexts", replaced(kBox, "Sta 12+50", std::string(3, '\0')), "", ""}};
}

}  // namespace zelk::hostile
