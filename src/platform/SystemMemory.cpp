/*
 * Reports the machine's physical and available memory in bytes. It reads /proc/meminfo where it
 * can, fills any figure still missing from sysconf page counts, and clamps negatives to 0; figures
 * given to Pretend replace the whole query until nullopt is given.
 */
#include "platform/SystemMemory.h"

#include <QFile>
#include <QList>
#include <QByteArray>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace SystemMemory {
namespace {
std::optional<Figures> g_pretend;

// A "Name:   1234 kB" line of /proc/meminfo, in bytes; 0 when absent.
qint64 MeminfoValue(const QByteArray& text, const QByteArray& name) {
  for (const QByteArray& line : text.split('\n')) {
    if (!line.startsWith(name + ':')) continue;
    const QList<QByteArray> parts = line.mid(name.size() + 1).simplified().split(' ');
    bool ok = false;
    const qint64 v = parts.value(0).toLongLong(&ok);
    if (!ok || v < 0) return 0;
    // For "MemTotal:   16384 kB" the rest simplifies to "16384 kB" and gives 16384 * 1024 =
    // 16777216; a value with no unit is taken as bytes.
    return parts.value(1) == "kB" ? v * 1024 : v;
  }
  return 0;
}
}  // namespace

Figures Query() {
  if (g_pretend) return *g_pretend;
  Figures f;
  QFile meminfo(QStringLiteral("/proc/meminfo"));
  if (meminfo.open(QIODevice::ReadOnly)) {
    // A plain read: the file reports no size.
    const QByteArray text = meminfo.readAll();
    f.physical = MeminfoValue(text, "MemTotal");
    f.available = MeminfoValue(text, "MemAvailable");
  }
#if defined(Q_OS_UNIX) && defined(_SC_PHYS_PAGES)
  const long page = sysconf(_SC_PAGESIZE);
  if (f.physical <= 0 && page > 0) f.physical = qint64(sysconf(_SC_PHYS_PAGES)) * page;
#if defined(_SC_AVPHYS_PAGES)
  if (f.available <= 0 && page > 0) f.available = qint64(sysconf(_SC_AVPHYS_PAGES)) * page;
#endif
#endif
  // sysconf answers -1 when it cannot tell, which multiplied by the page size would come out
  // negative.
  if (f.physical < 0) f.physical = 0;
  if (f.available < 0) f.available = 0;
  return f;
}

void Pretend(std::optional<Figures> figures) { g_pretend = figures; }

}  // namespace SystemMemory
