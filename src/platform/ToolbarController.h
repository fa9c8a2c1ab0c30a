#pragma once
// A toolbar of icon buttons with captions, separators and an end cap that offers
// the three views: 0 large (icons with captions), 1 medium (icons), 2 small (small icons).
// Items are created as children of the controller and placed by their order
// numbers when Setup runs; ChangeView raises ViewChanged with the new height.
#include <QImage>
#include <QString>
#include <QToolBar>
#include <QToolButton>
#include "platform/Commands.h"

class QActionGroup;

// One item of the row, placed by its order number (1 at the left).
class ToolbarItem {
 public:
  virtual ~ToolbarItem() = default;
  int itemIndex = 0;
  virtual QWidget* widget() = 0;
};

class ToolbarButton : public QToolButton, public ToolbarItem {
  Q_OBJECT
 public:
  explicit ToolbarButton(QWidget* parent);

  // The button shows `icon` through `mask` (grey level: 0 opaque, 255 clear),
  // `caption` under it in the large view and `help` as its tooltip.
  void SetupButton(int order, const QImage& icon, const QImage& mask, const QString& caption,
                   const QString& help, bool composite);
  // The picture drawn through the mask; the selected forms are put here.
  void SetIconPicture(const QImage& icon);
  const QImage& IconPicture() const { return icon_; }
  const QImage& MaskPicture() const { return mask_; }
  const QString& Caption() const { return caption_; }
  void enable(bool on) { setEnabled(on); }
  QWidget* widget() override { return this; }

  // What the button shows: the icon through its mask, as a picture with alpha.
  static QImage Masked(const QImage& icon, const QImage& mask);

 signals:
  void Action();  // a click on the enabled button

 private:
  void ShowIcon();
  QImage icon_;
  QImage mask_;
  QString caption_;
};

class ToolbarSeparator : public Commands::GuardedWidget<QWidget>, public ToolbarItem {
  Q_OBJECT
 public:
  explicit ToolbarSeparator(QWidget* parent);
  QWidget* widget() override { return this; }
  QSize sizeHint() const override;

 protected:
  void OnPaint(QPaintEvent* e) override;
};

// Closes the row at the right; its menu chooses the view.
class ToolbarEndcap : public QToolButton {
  Q_OBJECT
 public:
  explicit ToolbarEndcap(QWidget* parent);
};

class ToolbarController : public QToolBar {
  Q_OBJECT
 public:
  explicit ToolbarController(QWidget* parent = nullptr);

  static constexpr int kViewHeights[3] = {57, 41, 21};
  static int HeightOf(int view) { return view >= 0 && view <= 2 ? kViewHeights[view] : kViewHeights[0]; }

  // Places the items in the order of their order numbers, the end cap last, and
  // shows the row in `view` (raising ViewChanged).
  void Setup(int view);
  // Takes the height of `view` (0, 1 or 2; anything else counts as 0) and raises ViewChanged.
  void ChangeView(int view);
  int CurrentView() const { return view_; }
  void Refresh(bool eraseBackground = true);

  ToolbarEndcap* Endcap() const { return endcap_; }
  QMenu* ViewMenu() const { return viewMenu_; }
  // The items in row order, after Setup.
  const QList<ToolbarItem*>& Items() const { return items_; }

  // A picture that ships with the program, ":/toolbar/<name>.png", loaded on first use and kept.
  static QImage Picture(const QString& name);

 signals:
  void ViewChanged(int height);

 private:
  void ApplyView();
  int view_ = 0;
  QList<ToolbarItem*> items_;
  ToolbarEndcap* endcap_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QActionGroup* viewGroup_ = nullptr;
};
