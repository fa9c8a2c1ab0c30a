#pragma once
// Fixed texts that name this program: the version stored in documents and the web site
// the messages send the user to.
#include <QString>

#include "app/Tovrin.h"

namespace Global_vars {

// The running application's long version text, stored under <version> in every document.
inline QString LongVersion() { return QStringLiteral("Version " TOVRIN_VERSION); }

// The product's web site, as the application names it.
inline QString WebSite() { return Tovrin::WebSite(); }

}  // namespace Global_vars
