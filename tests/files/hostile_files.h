#pragma once

// Damaged and hostile project files, each with what opening it must come to. The table
// serves the tests of the program's open path and, written out by write_hostile_files,
// the tests of the Python module.

#include <ostream>
#include <string>
#include <vector>

namespace zelk::hostile {

// A double broken-back box with a trapezoidal downstream channel.
extern const std::string kBox;

// A corrugated metal pipe over an irregular downstream channel of eight coordinates, both
// overbanks and the main channel (option 2), banks at coordinates 3 and 6.
extern const std::string kIrregular;

// What opening a hostile file must come to: the read-failure description, or a file that
// reads and whose design run completes (`message` empty) or stops with `message`.
struct HostileCase {
  std::string name;
  std::string bytes;
  std::string readFailure;  // the description of the read failure; empty when it reads
  std::string message;      // the design run's stopping message; empty when it completes
};

// GoogleTest names a case by its name (the bytes may be megabytes long).
inline void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// Every hostile file of the table.
std::vector<HostileCase> hostileCases();

}  // namespace zelk::hostile
