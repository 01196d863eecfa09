#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zelk::files {

// Bytes read a piece at a time, so that a file of any size is read in little memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Reads up to `size` bytes into `buffer` and returns how many; 0 at the end. Throws
  // text::RunTimeError when the bytes cannot be read.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
  // Goes back to the first byte.
  virtual void rewind() = 0;
};

// Bytes held in memory (by the caller, for the source's life).
class BytesInMemory : public ByteSource {
 public:
  explicit BytesInMemory(std::string_view bytes) : m_bytes(bytes) {}

  std::size_t read(char* buffer, std::size_t size) override;
  void rewind() override { m_pos = 0; }

 private:
  std::string_view m_bytes;
  std::size_t m_pos = 0;
};

// The bytes of a regular file. Only a regular file is opened: a named pipe would wait for a
// writer for ever and a device such as /dev/zero never ends. Throws text::RunTimeError "File
// not found" when there is no such file, "Path/File access error" when it cannot be opened or
// read or is not a regular file, "Bad file name or number" for an empty path or one holding a
// NUL byte.
class FileBytes : public ByteSource {
 public:
  explicit FileBytes(const std::string& path);
  ~FileBytes() override;

  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  std::size_t read(char* buffer, std::size_t size) override;
  void rewind() override;

  // The file's size when it was opened.
  std::uintmax_t size() const { return m_size; }

  // The bytes of standard input, read to its end at once: a regular file (input redirected
  // from a file) is read where it is, from where standard input stands; anything else (a
  // pipe from another program, a terminal) is copied as it comes into an unnamed temporary
  // file, so that it is read again from the start in little memory. Throws
  // text::RunTimeError "Path/File access error" when it cannot be read, and what
  // text::fileErrorOf gives when the copy cannot be written ("Disk full").
  static std::unique_ptr<FileBytes> standardInput();

 private:
  FileBytes(int fd, std::uintmax_t start, std::uintmax_t size);

  int m_fd = -1;
  std::uintmax_t m_start = 0;  // where the bytes begin in the file
  std::uintmax_t m_size = 0;
};

}  // namespace zelk::files
