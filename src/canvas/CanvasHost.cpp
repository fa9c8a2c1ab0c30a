#include "canvas/CanvasHost.h"

#include <algorithm>
#include <vector>

namespace {
// Every host alive, oldest first: a test's recording host may live beside the main window.
std::vector<CanvasHost*>& Hosts() {
  static std::vector<CanvasHost*> hosts;
  return hosts;
}
}  // namespace

CanvasHost::CanvasHost() { Hosts().push_back(this); }

CanvasHost::~CanvasHost() {
  auto& hosts = Hosts();
  hosts.erase(std::remove(hosts.begin(), hosts.end(), this), hosts.end());
}

CanvasHost* CanvasHost::existing() { return Hosts().empty() ? nullptr : Hosts().back(); }
