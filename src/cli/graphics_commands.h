#pragma once

#include "cli/commands.h"

namespace zelk::cli {

// zelk-cli plot KIND FILE.zlk --png OUT.png | --svg OUT.svg [--metric]
CommandResult plotCommand(const Options& options);
// zelk-cli report input|output|table FILE.zlk --pdf OUT.pdf [--metric]
CommandResult reportCommand(const Options& options);

// The commands that paint with QtGui (plot and report) live in a module of their own,
// kGraphicsModule, that zelk-cli loads only when one of them runs, so that every other
// command starts without loading Qt. The module's one entry point, kGraphicsEntry, runs
// the command the options name.
inline constexpr const char* kGraphicsModule = "zelk-cli-graphics.so";
inline constexpr const char* kGraphicsEntry = "zelkCliGraphicsCommand";
using GraphicsEntry = void (*)(const Options* options, CommandResult* result);

// Loads the module (once) and runs plot or report in it; a module that cannot be loaded
// fails with a message on standard error.
CommandResult graphicsCommand(const Options& options);

}  // namespace zelk::cli
