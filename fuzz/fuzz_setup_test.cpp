// The targets' set-up: the chart in use has the small chart's size and resolution, so the
// projection a target loads fits the picture it was made for.
#include <QImage>
#include <cstdio>

#include "FuzzSupport.h"
#include "state/Global_vars.h"

int main() {
  using namespace Global_vars;
  Fuzz::Start();
  Fuzz::UseSmallChart();
  const QImage chart(Fuzz::Chart());
  const int dpi = qRound(chart.dotsPerMeterX() * 0.0254);
  if (chart.isNull() || chart.width() != W || chart.height() != H || dpi != MapRez) {
    std::fprintf(stderr, "chart %dx%d at %d dpi, in use %dx%d at %d dpi\n", chart.width(), chart.height(), dpi, W, H,
                 MapRez);
    return 1;
  }
  return 0;
}
