#pragma once

#include <vector>

#include "form/session.h"
#include "gui/platform/platform.h"

namespace zelk::gui {

// Shows the messages of a run in order, each in a plain box with an OK button and the
// message's own title and icon.
void showRunMessages(Platform& platform, const std::vector<form::Message>& messages);

}  // namespace zelk::gui
