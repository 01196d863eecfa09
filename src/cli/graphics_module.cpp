#include <dlfcn.h>

#include <string>

#include "cli/graphics_commands.h"

namespace zelk::cli {

CommandResult graphicsCommand(const Options& options) {
  // Found by name through the program's run path: beside it in the build folder, in the
  // library folder of ZELK where it is installed. Never closed: Qt stays loaded to the end.
  static void* const module = dlopen(kGraphicsModule, RTLD_NOW | RTLD_LOCAL);
  GraphicsEntry entry = nullptr;
  if (module != nullptr) entry = reinterpret_cast<GraphicsEntry>(dlsym(module, kGraphicsEntry));
  if (entry == nullptr) {
    const char* why = dlerror();
    return {kExitFailed,
            {},
            std::string("zelk-cli: cannot load the plots and reports (") + kGraphicsModule +
                "): " + (why != nullptr ? why : "no entry point") + "\n"};
  }
  CommandResult result;
  entry(&options, &result);
  return result;
}

}  // namespace zelk::cli
