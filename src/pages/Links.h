#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The six addresses the pages open on the user's request. Each is made once,
// on first read, from a fixed text; a text that does not parse as an absolute
// address (a "mailto:" one for the e-mail) leaves the member absent, and the
// button that would open it then opens nothing.
namespace Links {

std::optional<QUrl> store();
std::optional<QUrl> storeReviews();
std::optional<QUrl> site();
std::optional<QUrl> privacy();
std::optional<QUrl> email();
std::optional<QUrl> brisel();

// The member of that name ("store", "storeReviews", …); absent for any other
// name and for a member without an address.
std::optional<QUrl> named(const QString &name);

// The check each fixed text passes: an absolute address with a host, or a
// "mailto:" address with a recipient.
std::optional<QUrl> parse(const QString &text, bool mail = false);

} // namespace Links
