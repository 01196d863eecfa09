/*
 * Builds the run-time errors that callers throw, each pairing a fixed number with its text. The
 * functions return the error rather than throw it, so a caller writes "throw overflow()";
 * fileErrorOf chooses among them from a system error number.
 */
#include "text/run_time_error.h"

#include <cerrno>

namespace zelk::text {

// The base class keeps the description, which description() reads back through what().
RunTimeError::RunTimeError(int number, const std::string& description)
    : std::runtime_error(description), m_number(number) {}

RunTimeError invalidProcedureCall() { return {5, "Invalid procedure call or argument"}; }
RunTimeError overflow() { return {6, "Overflow"}; }
RunTimeError subscriptOutOfRange() { return {9, "Subscript out of range"}; }
RunTimeError divisionByZero() { return {11, "Division by zero"}; }
RunTimeError badFileNameOrNumber() { return {52, "Bad file name or number"}; }
RunTimeError typeMismatch() { return {13, "Type mismatch"}; }
RunTimeError fileNotFound() { return {53, "File not found"}; }
RunTimeError diskFull() { return {61, "Disk full"}; }
RunTimeError inputPastEndOfFile() { return {62, "Input past end of file"}; }
RunTimeError permissionDenied() { return {70, "Permission denied"}; }
RunTimeError pathFileAccessError() { return {75, "Path/File access error"}; }
RunTimeError pathNotFound() { return {76, "Path not found"}; }

// Takes the number as an argument and does not read errno itself.
RunTimeError fileErrorOf(int systemError) {
  switch (systemError) {
    // A missing file gives "Path not found" too, as ENOENT does not tell it from a missing folder.
    case ENOENT:
    case ENOTDIR:
      return pathNotFound();
    case EACCES:
    case EPERM:
    case EROFS:
      return permissionDenied();
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return diskFull();
    default:
      return pathFileAccessError();
  }
}

}  // namespace zelk::text
