#include "app/Tovrin.h"

Tovrin* g_tovrin = nullptr;

Tovrin& Tovrin::instance() {
  if (!g_tovrin) g_tovrin = new Tovrin;
  return *g_tovrin;
}
Tovrin* Tovrin::existing() { return g_tovrin; }

// Placeholder bodies; the application shell replaces them.
void Tovrin::Open() {}
void Tovrin::InitializeApp() {}
void Tovrin::OpenDocument(const QString&) {}
void Tovrin::UnhandledException(const QString&) {}
void Tovrin::EnableMenuItems() {}
