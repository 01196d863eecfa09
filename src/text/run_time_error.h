#pragma once

#include <stdexcept>
#include <string>

namespace zelk::text {

// A run-time failure of a computation or of a file operation. The description is
// the text that the program's messages embed ("Division by zero", "Type mismatch"...);
// the number is the conventional error number of that description.
class RunTimeError : public std::runtime_error {
 public:
  RunTimeError(int number, const std::string& description);

  int number() const { return m_number; }
  std::string description() const { return what(); }

 private:
  int m_number;
};

// The failures the program knows, with their conventional numbers.
RunTimeError invalidProcedureCall();  // 5: square root of a negative, bad power or logarithm
RunTimeError overflow();              // 6: a result too large for its type, 0/0
RunTimeError subscriptOutOfRange();   // 9
RunTimeError divisionByZero();        // 11
RunTimeError badFileNameOrNumber();   // 52
RunTimeError typeMismatch();          // 13: a text that is not a number
RunTimeError fileNotFound();          // 53
RunTimeError diskFull();              // 61
RunTimeError inputPastEndOfFile();    // 62
RunTimeError permissionDenied();      // 70
RunTimeError pathFileAccessError();   // 75
RunTimeError pathNotFound();          // 76

// The failure of a file operation for a system error number: a missing folder is "Path not
// found", a refused access "Permission denied", a full disk or a size limit "Disk full",
// anything else "Path/File access error".
RunTimeError fileErrorOf(int systemError);

}  // namespace zelk::text
