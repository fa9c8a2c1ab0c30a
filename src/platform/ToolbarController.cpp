/*
 * Builds the main toolbar from buttons that draw a masked icon and re-emit clicks as Action,
 * separators, and an endcap whose menu picks one of three views from kViews. Items are made as the
 * toolbar's children, and Setup then gathers those that are ToolbarItems, orders them by itemIndex
 * and lays them out with a spring before the endcap. ChangeView clamps the view, applies its
 * heights and icon sizes, checks the matching menu entry and emits ViewChanged with the new
 * height.
 */
#include "platform/ToolbarController.h"

#include <QActionGroup>
#include <QHash>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "platform/Commands.h"

namespace {

struct ViewLook {
  int height;       // the toolbar's height
  int icon;         // icon side
  bool captions;    // captions under the icons
};
// Large, Medium and Small, in menu order; a button is two pixels lower than its view's height.
constexpr ViewLook kViews[3] = {{57, 32, true}, {41, 32, false}, {21, 16, false}};

// Any view outside 0 to 2, such as 5, falls back to Large.
int ClampView(int view) { return view >= 0 && view <= 2 ? view : 0; }

}  // namespace

// ---- ToolbarButton ----------------------------------------------------------------

ToolbarButton::ToolbarButton(QWidget* parent) : QToolButton(parent) {
  setFocusPolicy(Qt::NoFocus);  // the space bar belongs to the held keys, not to a button
  setAutoRaise(true);
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  QFont f = font();
  f.setPixelSize(11);  // small captions, as toolbars have
  setFont(f);
  Commands::On(this, &QToolButton::clicked, this, [this] { emit Action(); });
}

void ToolbarButton::SetupButton(int order, const QImage& icon, const QImage& mask,
                                const QString& caption, const QString& help, bool /*composite*/) {
  itemIndex = order;
  mask_ = mask;
  caption_ = caption;
  setText(caption);
  setToolTip(help);
  SetIconPicture(icon);
}

void ToolbarButton::SetIconPicture(const QImage& icon) {
  icon_ = icon;
  ShowIcon();
}

QImage ToolbarButton::Masked(const QImage& icon, const QImage& mask) {
  if (icon.isNull()) return {};
  QImage out = icon.convertToFormat(QImage::Format_ARGB32);
  if (mask.isNull()) return out;
  QImage m = mask.convertToFormat(QImage::Format_Grayscale8);
  // A mask of another size is stretched to the icon, so each pixel has a mask value.
  if (m.size() != out.size())
    m = m.scaled(out.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  for (int y = 0; y < out.height(); ++y) {
    auto* px = reinterpret_cast<QRgb*>(out.scanLine(y));
    const uchar* g = m.constScanLine(y);
    for (int x = 0; x < out.width(); ++x) {
      // A white mask pixel (255) clears the alpha and a black one keeps it: alpha 255 under grey
      // 51 becomes 255 * 204 / 255 = 204. ARGB32 is unpremultiplied, so only the alpha has to
      // change.
      const int a = qAlpha(px[x]) * (255 - g[x]) / 255;
      px[x] = qRgba(qRed(px[x]), qGreen(px[x]), qBlue(px[x]), a);
    }
  }
  return out;
}

void ToolbarButton::ShowIcon() {
  setIcon(QIcon(QPixmap::fromImage(Masked(icon_, mask_))));
}

// ---- ToolbarSeparator -------------------------------------------------------------

ToolbarSeparator::ToolbarSeparator(QWidget* parent) : GuardedWidget(parent) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QSize ToolbarSeparator::sizeHint() const { return {12, 16}; }

void ToolbarSeparator::OnPaint(QPaintEvent*) {
  QPainter g(this);
  const int x = width() / 2;
  // For a height of 16 the inset is 2, so both lines run from 2 to 13, a dark line with a light
  // one beside it.
  const int inset = height() / 8;
  g.setPen(palette().color(QPalette::Mid));
  g.drawLine(x, inset, x, height() - 1 - inset);
  g.setPen(palette().color(QPalette::Light));
  g.drawLine(x + 1, inset, x + 1, height() - 1 - inset);
}

// ---- ToolbarEndcap ----------------------------------------------------------------

ToolbarEndcap::ToolbarEndcap(QWidget* parent) : QToolButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAutoRaise(true);
  setPopupMode(QToolButton::InstantPopup);
  setArrowType(Qt::DownArrow);
  setToolTip(QStringLiteral("Toolbar size"));
  setFixedWidth(24);
}

// ---- ToolbarController ------------------------------------------------------------

ToolbarController::ToolbarController(QWidget* parent) : QToolBar(parent) {
  setObjectName(QStringLiteral("Toolbar1"));
  setMovable(false);
  setFloatable(false);
  setContextMenuPolicy(Qt::PreventContextMenu);  // the toolbar cannot be hidden
  setContentsMargins(0, 0, 0, 0);
  if (layout()) {
    layout()->setContentsMargins(2, 0, 2, 0);
    layout()->setSpacing(1);
  }

  endcap_ = new ToolbarEndcap(this);
  viewMenu_ = new QMenu(endcap_);
  viewGroup_ = new QActionGroup(viewMenu_);
  const char* names[3] = {"Large", "Medium", "Small"};
  for (int v = 0; v < 3; ++v) {
    QAction* a = viewMenu_->addAction(QString::fromLatin1(names[v]));
    a->setCheckable(true);
    a->setData(v);
    viewGroup_->addAction(a);
    Commands::On(a, &QAction::triggered, this, [this, v] { ChangeView(v); });
  }
  endcap_->setMenu(viewMenu_);
  // No items are placed yet, so this first ApplyView sizes only the toolbar and the endcap.
  view_ = 0;
  ApplyView();
}

void ToolbarController::Setup(int view) {
  if (!items_.isEmpty()) {  // already placed: the row keeps its items
    ChangeView(view);
    return;
  }
  for (QObject* child : children()) {
    if (auto* item = dynamic_cast<ToolbarItem*>(child)) items_.append(item);
  }
  // Stable, so items with equal itemIndex keep the order in which they are children.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const ToolbarItem* a, const ToolbarItem* b) { return a->itemIndex < b->itemIndex; });
  for (ToolbarItem* item : items_) {
    addWidget(item->widget());
    item->widget()->show();
  }
  // Expands to push the endcap to the right end of the row.
  auto* spring = new QWidget(this);
  spring->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  addWidget(spring);
  addWidget(endcap_);
  endcap_->show();
  ChangeView(view);
}

void ToolbarController::ChangeView(int view) {
  view_ = ClampView(view);
  ApplyView();
  emit ViewChanged(kViews[view_].height);
}

void ToolbarController::ApplyView() {
  const ViewLook& look = kViews[view_];
  setFixedHeight(look.height);
  setIconSize(QSize(look.icon, look.icon));
  for (ToolbarItem* item : items_) {
    if (auto* b = dynamic_cast<ToolbarButton*>(item)) {
      b->setToolButtonStyle(look.captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
      b->setIconSize(QSize(look.icon, look.icon));
      // In Medium, 41 high with 32-pixel icons, a button is 39 high and at least 40 wide; in
      // Large, with captions, it is at least 44 wide.
      b->setFixedHeight(look.height - 2);
      b->setMinimumWidth(look.captions ? 44 : look.icon + 8);
    }
  }
  endcap_->setFixedHeight(look.height - 2);
  // Keeps the menu's check on the current view, including when the view came from Setup rather
  // than from the menu.
  for (QAction* a : viewGroup_->actions()) a->setChecked(a->data().toInt() == view_);
  updateGeometry();
}

void ToolbarController::Refresh(bool) { update(); }

QImage ToolbarController::Picture(const QString& name) {
  // Each picture is loaded once per name and kept for the program's run; a name with no resource
  // is kept as a null picture.
  static QHash<QString, QImage> kept;
  auto it = kept.find(name);
  if (it == kept.end()) it = kept.insert(name, QImage(QStringLiteral(":/toolbar/") + name + ".png"));
  return *it;
}
