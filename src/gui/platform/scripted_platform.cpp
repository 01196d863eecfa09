/*
 * Plays the user's part from queues. Each dialog or program start is recorded and takes its answer
 * from the front of a queue, with a fixed answer once that queue is empty. Answers are used up, so
 * they must be queued in the order the program asks; open and save dialogs draw on the same two
 * queues.
 */
#include "gui/platform/scripted_platform.h"

#include "gui/platform/file_filter.h"

namespace zelk::gui {

namespace {

template <typename T>
std::optional<T> takeFront(std::deque<T>& queue) {
  if (queue.empty()) return std::nullopt;
  // Moved out before pop_front(), which destroys the element.
  T front = std::move(queue.front());
  queue.pop_front();
  return front;
}

}  // namespace

MessageAnswer ScriptedPlatform::showMessage(const MessageBoxRequest& box) {
  messages.push_back(box);
  if (auto answer = takeFront(messageAnswers)) return *answer;
  const bool asksYesNo =
      box.buttons == MessageButtons::YesNo || box.buttons == MessageButtons::YesNoCancel;
  return asksYesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

std::string ScriptedPlatform::inputBox(const std::string& prompt, const std::string& title,
                                       const std::string& defaultText) {
  inputBoxes.push_back({prompt, title, defaultText});
  return takeFront(inputAnswers).value_or(std::string());
}

std::string ScriptedPlatform::openFileName(const FileDialogRequest& request) {
  // Every file dialog takes a filter answer, even one that is then cancelled, so the two file
  // queues stay in step only with an entry in each per dialog.
  const int chosen = takeFront(fileFilterAnswers).value_or(request.initialFilter);
  fileDialogs.push_back({DialogKind::Open, request, chosen});
  return takeFront(fileAnswers).value_or(std::string());
}

std::string ScriptedPlatform::saveFileName(const FileDialogRequest& request) {
  const int chosen = takeFront(fileFilterAnswers).value_or(request.initialFilter);
  fileDialogs.push_back({DialogKind::Save, request, chosen});
  const std::string answer = takeFront(fileAnswers).value_or(std::string());
  // An empty answer stands for a cancelled dialog and must stay empty, not be completed into a
  // file name.
  return answer.empty() ? answer : withFilterExtension(answer, request.filter, chosen);
}

std::optional<std::string> ScriptedPlatform::startProgram(
    const std::string& path, const std::vector<std::string>& arguments) {
  startedPrograms.push_back({path, arguments});
  // The outer optional tells whether the queue had an entry, the inner one whether that entry is a
  // failure; an empty queue and a queued nullopt both mean a start.
  return takeFront(startFailures).value_or(std::nullopt);
}

void ScriptedPlatform::setBusyPointer() {
  ++busyPointerDepth;
  ++busyPointerUses;
}

void ScriptedPlatform::restorePointer() {
  // A surplus restore is ignored. Set, set, restore leaves a depth of 1 but 2 uses.
  if (busyPointerDepth > 0) --busyPointerDepth;
}

std::vector<std::string> ScriptedPlatform::messageTexts() const {
  std::vector<std::string> texts;
  for (const MessageBoxRequest& box : messages) texts.push_back(box.text);
  return texts;
}

}  // namespace zelk::gui
