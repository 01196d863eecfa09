#pragma once

#include <QAbstractButton>

namespace zelk::gui {

// A button that shows a small picture instead of a caption. It takes the focus with Tab
// and is pressed with Space like any button; a disabled one has a single flat border and a
// faded picture.
class PictureButton : public QAbstractButton {
 public:
  enum class Picture {
    RatingCurve,       // a headwater curve over a range of discharges
    CulvertProfile,    // a broken-back barrel under an embankment with its water surface
    EnergyDissipator,  // a barrel outlet discharging into a stilling basin with blocks
  };

  explicit PictureButton(Picture picture, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void paintRatingCurve(QPainter& painter, const QRectF& area) const;
  void paintCulvertProfile(QPainter& painter, const QRectF& area) const;
  void paintEnergyDissipator(QPainter& painter, const QRectF& area) const;

  Picture m_picture;
};

}  // namespace zelk::gui
