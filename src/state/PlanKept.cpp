#include "state/PlanKept.h"

#include <utility>

namespace Global_vars {

namespace {

// Whether what a command left is what was kept: compared without allocating, shared values at
// once (a table's rows, a picture's data).
template <typename T>
bool Same(const T& now, const T& kept) noexcept {
  return now == kept;
}
bool Same(const QImage& now, const QImage& kept) noexcept { return now.cacheKey() == kept.cacheKey(); }
bool Same(const QList<QStringList>& now, const QList<QStringList>& kept) noexcept {
  return now.isSharedWith(kept) || now == kept;
}
bool Same(const TextTable& now, const TextTable& kept) noexcept {
  return now.columns == kept.columns && Same(now.rows, kept.rows);
}
bool Same(const std::vector<std::array<QImage, 4>>& now, const std::vector<std::array<QImage, 4>>& kept) noexcept {
  if (now.size() != kept.size()) return false;
  for (size_t i = 0; i < now.size(); ++i)
    for (size_t k = 0; k < 4; ++k)
      if (!Same(now[i][k], kept[i][k])) return false;
  return true;
}

// Only what differs is put back: a table a command left as it was keeps its memory, where a
// command under way around this one (a modal window's) may hold a row of it.
template <typename T>
bool Put(T& now, T& kept) noexcept {
  if (Same(now, kept)) return false;
  now = std::move(kept);
  return true;
}

}  // namespace

PlanKept::PlanKept() = default;

bool PlanKept::PutBack() noexcept {
  if (MapFilePath != chartPath_ || W != chartW_ || H != chartH_ || World_X_Scale != worldX_ ||
      World_y_Scale != worldY_ || World_Map_Left != worldLeft_ || World_Map_top != worldTop_)
    return false;
  bool changed = false;
#define TOVRIN_PUT(name) changed |= Put(Global_vars::name, name##_);
  TOVRIN_PLAN(TOVRIN_PUT)
#undef TOVRIN_PUT
  return changed;
}

}  // namespace Global_vars
