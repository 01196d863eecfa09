/*
 * Shows the messages of a run one after another through the platform, after translating each
 * message's icon from the form layer's enumeration to the platform's.
 */
#include "gui/run_messages.h"

namespace zelk::gui {

namespace {

MessageIcon iconOf(form::Message::Icon icon) {
  switch (icon) {
    case form::Message::Icon::Warning:
      return MessageIcon::Warning;
    case form::Message::Icon::Question:
      return MessageIcon::Question;
    case form::Message::Icon::Information:
      return MessageIcon::Information;
    case form::Message::Icon::None:
      break;
  }
  // Reached for None, and also for a value outside the enumeration, so the function returns an
  // icon in every case.
  return MessageIcon::None;
}

}  // namespace

void showRunMessages(Platform& platform, const std::vector<form::Message>& messages) {
  for (const form::Message& message : messages) {
    platform.showMessage({message.text, message.title, MessageButtons::Ok, iconOf(message.icon)});
  }
}

}  // namespace zelk::gui
