#include <dlfcn.h>
#include <link.h>

#include <memory>
#include <string>

#include "cli/graphics_commands.h"

namespace zelk::cli {

namespace {

// Loads the module from the folders in which the program looks for its own libraries (its
// run path: beside it in the build folder, ZELK's library folder where it is installed),
// each tried by its full path. Asking dlopen for the bare name would search the run path of
// whoever calls it, which is not always the program (a sanitizer's runtime wraps dlopen).
void* loadGraphicsModule(std::string& why) {
  void* program = dlopen(nullptr, RTLD_NOW);
  Dl_serinfo size{};
  if (program != nullptr && dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0) {
    const std::unique_ptr<char[]> buffer(new char[size.dls_size]);
    auto* folders = reinterpret_cast<Dl_serinfo*>(buffer.get());
    *folders = size;
    if (dlinfo(program, RTLD_DI_SERINFO, folders) == 0) {
      for (unsigned i = 0; i < folders->dls_cnt; ++i) {
        const std::string path =
            std::string(folders->dls_serpath[i].dls_name) + "/" + kGraphicsModule;
        if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
        if (const char* error = dlerror(); error != nullptr && why.empty()) why = error;
      }
    }
  }
  if (why.empty()) why = "not in the program's library folders";
  return nullptr;
}

}  // namespace

CommandResult graphicsCommand(const Options& options) {
  // Never closed: Qt stays loaded to the end of the process.
  static std::string why;
  static void* const module = loadGraphicsModule(why);
  GraphicsEntry entry = nullptr;
  if (module != nullptr) entry = reinterpret_cast<GraphicsEntry>(dlsym(module, kGraphicsEntry));
  if (entry == nullptr) {
    return {kExitFailed,
            {},
            std::string("zelk-cli: cannot load the plots and reports (") + kGraphicsModule +
                "): " + (module == nullptr ? why : "no entry point") + "\n"};
  }
  CommandResult result;
  entry(&options, &result);
  return result;
}

}  // namespace zelk::cli
