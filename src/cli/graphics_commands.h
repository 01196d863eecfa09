#pragma once

#include "cli/commands.h"

namespace zelk::cli {

// zelk-cli plot KIND FILE.zlk --png OUT.png | --svg OUT.svg [--metric]
CommandResult plotCommand(const Options& options);
// zelk-cli report input|output|table FILE.zlk --pdf OUT.pdf [--metric]
CommandResult reportCommand(const Options& options);

}  // namespace zelk::cli
