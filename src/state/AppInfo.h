#pragma once
// Fixed texts that name this program: the version stored in documents and the web site
// the messages send the user to.
#include <QString>

namespace Global_vars {

// The running application's long version text, stored under <version> in every document.
inline QString LongVersion() { return QStringLiteral("Version " TOVRIN_VERSION); }

// The product's web site, named in messages and the Links menu.
inline QString WebSite() { return QStringLiteral("https://tovrin.example/"); }

}  // namespace Global_vars
