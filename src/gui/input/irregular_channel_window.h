#pragma once

#include <QWidget>
#include <array>
#include <map>
#include <string>

#include "form/input/irregular_channel_form.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace zelk::form {
class InputForm;
}

namespace zelk::gui {

class Platform;

// frmIrregularTW, "Irregular TW Rating Curve": a view of the input form's irregular
// channel window model. "&Save and Exit" stores it into the record and hides the window;
// the close control discards the changes made in it.
class IrregularChannelWindow : public QWidget {
  Q_OBJECT

 public:
  IrregularChannelWindow(form::InputForm& form, Platform& platform, QWidget* parent = nullptr);

  // Shows the model's texts, the shown rows and fields, the option and the headings; hides
  // the window when the model has been closed.
  void refresh();
  // Puts the focus in the first field, the channel slope (the window opens so).
  void focusFirstField();

 public slots:
  // "Click Here to Enter Cross Section Data".
  void checkCoordinateCount();
  // "&Save and Exit".
  void saveAndExit();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* makeField(const std::string& name);

  form::InputForm& m_form;
  Platform& m_platform;
  std::map<std::string, QLineEdit*, std::less<>> m_fields;
  // The captions of the boundary and roughness fields, shown and hidden with them.
  std::map<std::string, QLabel*, std::less<>> m_captions;
  // Every field's linked caption, which carries the name a screen reader speaks.
  std::map<std::string, QLabel*, std::less<>> m_linkedCaptions;
  std::array<QLabel*, form::IrregularChannelForm::kRows> m_rowNumbers{};
  std::array<QRadioButton*, 4> m_options{};
  QLabel* m_stationHeading = nullptr;
  QLabel* m_elevationHeading = nullptr;
};

}  // namespace zelk::gui
