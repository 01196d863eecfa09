/*
 * Carries out the Platform interface with Qt: message and input boxes, file dialogs, printers,
 * paper size, starting programs and the pointer. Requests arrive in the program's own types, are
 * translated by the helpers at the top, and the answers are translated back, so callers see no Qt
 * types. Both file dialogs run through fileName(), which relies on qtNameFilters() keeping the
 * entries in the order of the request's filter. Dialogs block in exec() until answered and take
 * the active window as parent.
 */
#include "gui/platform/qt_platform.h"

#include <langinfo.h>
#include <locale.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QProcess>
#include <cstdint>

#include "gui/platform/file_filter.h"
#include "gui/platform/qsettings_store.h"
#include "gui/qt_text.h"
#include "text/run_time_error.h"

namespace zelk::gui {

namespace {

// The switch has no default, so a compiler that checks enum switches can point out a newly added
// icon. None leaves the switch and gives NoIcon.
QMessageBox::Icon qtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::Ok:
      break;
  }
  return QMessageBox::Ok;
}

// A box closed without a button counts as its escape answer.
MessageAnswer answerOf(QMessageBox::StandardButton button, MessageButtons buttons) {
  // A null clicked button arrives here as NoButton and falls through to the second switch, which
  // looks at the set of buttons offered: a YesNo box then answers No, a YesNoCancel box Cancel and
  // an Ok box Ok.
  switch (button) {
    case QMessageBox::Ok:
      return MessageAnswer::Ok;
    case QMessageBox::Yes:
      return MessageAnswer::Yes;
    case QMessageBox::No:
      return MessageAnswer::No;
    case QMessageBox::Cancel:
      return MessageAnswer::Cancel;
    default:
      break;
  }
  switch (buttons) {
    case MessageButtons::Ok:
      return MessageAnswer::Ok;
    case MessageButtons::YesNo:
      return MessageAnswer::No;
    default:
      return MessageAnswer::Cancel;
  }
}

// Every button of a box carries its usual access key, Cancel and OK included.
void giveAccessKeys(QMessageBox& box) {
  const std::pair<QMessageBox::StandardButton, const char*> texts[] = {
      {QMessageBox::Ok, "&OK"},
      {QMessageBox::Cancel, "&Cancel"},
      {QMessageBox::Yes, "&Yes"},
      {QMessageBox::No, "&No"}};
  for (const auto& [which, text] : texts) {
    // button() returns null for a button the box does not have, so one table serves every
    // combination.
    if (QAbstractButton* button = box.button(which)) button->setText(QString::fromLatin1(text));
  }
}

QString dialogTitle(const std::string& title) {
  return fromProgramText(title.empty() ? std::string(kDefaultTitle) : title);
}

}  // namespace

// Turns the bar-separated filter into Qt's form, one string per description and pattern pair:
// "ZELK Files(*.zlk)|*.zlk|All Files (*.*)|*.*" becomes "ZELK Files (*.zlk)" and "All Files (*)".
// Entry n comes from parts 2n and 2n + 1, so positions in the result match entry numbers in the
// request.
QStringList qtNameFilters(std::string_view classicFilter) {
  QStringList parts = fromProgramText(classicFilter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    // A last description without a pattern accepts any name.
    const QString pattern = i + 1 < parts.size() ? parts[i + 1] : QStringLiteral("*");
    // The classic descriptions carry their pattern in parentheses; Qt adds its own.
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    // An opening parenthesis at position 0 is left alone, since cutting there would leave no
    // description at all.
    if (open > 0 && description.endsWith(QLatin1Char(')'))) {
      description = description.left(open).trimmed();
    }
    QStringList patterns;
    for (const QString& one : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString trimmed = one.trimmed();
      // As a wildcard "*.*" asks for a dot in the name, while here it means any file, hence "*".
      // Several patterns such as "*.a;*.b" are joined with a space, as Qt expects.
      patterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
    }
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                   QLatin1Char(')');
  }
  return filters;
}

QtPlatform::QtPlatform() : QtPlatform(std::make_unique<QSettingsStore>()) {}

QtPlatform::QtPlatform(std::unique_ptr<SettingsStore> settings) : m_settings(std::move(settings)) {}

QtPlatform::~QtPlatform() = default;

// Waits in exec() for the answer. The buttons must get their texts before that, while the box is
// not yet shown.
MessageAnswer QtPlatform::showMessage(const MessageBoxRequest& box) {
  QMessageBox message(qtIcon(box.icon), dialogTitle(box.title), fromMessageText(box.text),
                      qtButtons(box.buttons), QApplication::activeWindow());
  giveAccessKeys(message);
  message.exec();
  return answerOf(message.standardButton(message.clickedButton()), box.buttons);
}

std::string QtPlatform::inputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) {
  QInputDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(dialogTitle(title));
  dialog.setLabelText(fromMessageText(prompt));
  dialog.setTextValue(fromProgramText(defaultText));
  dialog.setOkButtonText(QStringLiteral("&OK"));
  dialog.setCancelButtonText(QStringLiteral("&Cancel"));
  // Cancelling returns an empty string, so a caller cannot tell it from an empty text that was
  // accepted.
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.textValue().toStdString();
}

// Runs the dialog for both opening and saving; an empty result means that nothing was chosen or
// that replacing a file was declined. Completing the name and asking about replacement apply to
// saving only.
std::string QtPlatform::fileName(const FileDialogRequest& request, bool save) {
  QFileDialog dialog(QApplication::activeWindow(), fromProgramText(request.title));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A name that does not exist may be chosen for opening too: the command decides.
  dialog.setFileMode(QFileDialog::AnyFile);
  // Qt asks before replacing a file unless told not to, so the option is set when the request does
  // not want the question.
  if (save && !request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  const QStringList filters = qtNameFilters(request.filter);
  dialog.setNameFilters(filters);
  // An entry number outside the list is ignored, and the dialog keeps its own initial choice.
  if (request.initialFilter >= 0 && request.initialFilter < filters.size()) {
    dialog.selectNameFilter(filters[request.initialFilter]);
  }
  // A name typed without an extension takes the chosen entry's, before the dialog asks
  // about replacing a file.
  const auto suffixOf = [&request](qsizetype entry) {
    const std::string extension = filterExtension(request.filter, static_cast<int>(entry));
    // The suffix is passed without its dot, ".pdf" as "pdf". The empty case has to be caught first
    // because substr(1) throws on an empty string.
    return extension.empty() ? QString() : fromProgramText(extension.substr(1));
  };
  if (save) {
    dialog.setDefaultSuffix(suffixOf(request.initialFilter));
    // The default suffix follows the filter the user picks, otherwise a name typed after a change
    // of filter would get the extension of the first choice.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
      dialog.setDefaultSuffix(suffixOf(filters.indexOf(chosen)));
    });
  }
  // Qt's dialog has no read-only box, so hideReadOnly needs nothing here.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const std::string chosen = toPath(dialog.selectedFiles().constFirst());
  if (!save) return chosen;
  // A desktop's own dialog may return the name as typed: it is completed here, and a file
  // it then names is replaced only when the user says so.
  const std::string completed = withFilterExtension(
      chosen, request.filter, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
  // The dialog could only ask about the name it knew. If "millrun" was completed to "millrun.zlk"
  // and that file exists, the question is asked here; an unchanged name is not asked about a
  // second time. Closing the box counts as No and returns an empty name.
  if (completed != chosen && request.confirmOverwrite && QFileInfo::exists(fromPath(completed))) {
    const MessageAnswer answer =
        showMessage({"\"" + completed + "\" already exists. Do you want to replace it?",
                     request.title.empty() ? std::string(kDefaultTitle) : request.title,
                     MessageButtons::YesNo, MessageIcon::Warning});
    if (answer != MessageAnswer::Yes) return {};
  }
  return completed;
}

std::string QtPlatform::openFileName(const FileDialogRequest& request) {
  return fileName(request, false);
}

std::string QtPlatform::saveFileName(const FileDialogRequest& request) {
  return fileName(request, true);
}

std::vector<std::string> QtPlatform::printerNames() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) {
    names.push_back(name.toStdString());
  }
  return names;
}

// Answers only A4 or Letter. A default printer with another paper size, or no default printer,
// matches neither test and leaves the decision to the locale.
reports::Paper QtPlatform::defaultPaper() {
  const QPageSize printerPaper = QPrinterInfo::defaultPrinter().defaultPageSize();
  if (printerPaper.id() == QPageSize::A4) return reports::Paper::A4;
  if (printerPaper.id() == QPageSize::Letter) return reports::Paper::Letter;
  // The paper of the user's locale (LC_PAPER): its height in millimetres, 297 for A4.
  locale_t paperLocale = ::newlocale(LC_PAPER_MASK, "", nullptr);
  // newlocale() returns null when the locale named by the environment is not available; Letter is
  // then the fallback.
  if (paperLocale == nullptr) return reports::Paper::Letter;
  // For this item the C library returns the number itself in place of a string pointer, so the
  // pointer is converted to an integer and must not be dereferenced.
  const auto height = static_cast<int>(
      reinterpret_cast<std::intptr_t>(::nl_langinfo_l(_NL_PAPER_HEIGHT, paperLocale)));
  ::freelocale(paperLocale);
  return height == 297 ? reports::Paper::A4 : reports::Paper::Letter;
}

// Returns nullopt when the program was started, otherwise a text describing the failure.
std::optional<std::string> QtPlatform::startProgram(const std::string& path,
                                                    const std::vector<std::string>& arguments) {
  const QString program = fromPath(path);
  // Only a name containing a slash is checked as a file. A bare program name is left to the search
  // path, where a check against the current directory would wrongly refuse it.
  if (program.contains(QLatin1Char('/')) && !QFileInfo::exists(program)) {
    return text::fileNotFound().description();
  }
  QStringList qtArguments;
  for (const std::string& argument : arguments) qtArguments << fromPath(argument);
  QProcess process;
  process.setProgram(program);
  process.setArguments(qtArguments);
  // A detached program does not depend on the QProcess object, so the local may be destroyed at
  // once while the program runs on.
  if (process.startDetached()) return std::nullopt;
  return process.errorString().toStdString();
}

void QtPlatform::beep() { QApplication::beep(); }

// Qt keeps override cursors on a stack, so each call needs its own restorePointer(): after two
// calls and one restore the busy pointer is still shown.
void QtPlatform::setBusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void QtPlatform::restorePointer() { QApplication::restoreOverrideCursor(); }

}  // namespace zelk::gui
