// Writes every file of the hostile table into a folder, as NAME.zlk, with cases.json: a
// list of {"name", "file", "readFailure", "message"} (see hostile::HostileCase). The tests
// of the Python module open them through zelk.open.
// Usage: write_hostile_files FOLDER

#include <filesystem>
#include <fstream>
#include <iostream>

#include "hostile_files.h"
#include "scripting/value.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_hostile_files FOLDER\n";
    return 64;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  zelk::scripting::Value cases = zelk::scripting::Value::array();
  for (const zelk::hostile::HostileCase& c : zelk::hostile::hostileCases()) {
    const std::string file = c.name + ".zlk";
    std::ofstream(folder / file, std::ios::binary) << c.bytes;
    zelk::scripting::Value& entry = cases.push(zelk::scripting::Value::object());
    entry.add("name", c.name);
    entry.add("file", file);
    entry.add("readFailure", c.readFailure);
    entry.add("message", c.message);
  }
  std::ofstream list(folder / "cases.json", std::ios::binary);
  list << zelk::scripting::toJson(cases) << "\n";
  return list ? 0 : 1;
}
