#pragma once

#include <QRadioButton>

namespace zelk::gui {

// The round button of an option whose group the window's model keeps (the three tailwater
// options stand in two frames; the irregular channel's four follow its form). A click of any
// kind (mouse, Space, an action of assistive technology) reports clicked() and leaves the
// check mark to the model, which the window then shows: the same rule runs whatever chose
// the option. Assistive technology knows it as a radio button.
class OptionButton : public QRadioButton {
  Q_OBJECT

 public:
  explicit OptionButton(const QString& text = QString(), QWidget* parent = nullptr);

 protected:
  void nextCheckState() override {}
};

}  // namespace zelk::gui
