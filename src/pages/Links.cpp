/*
 * Holds the fixed addresses and hands them out as checked URLs. Each accessor runs its text
 * through parse() on its first call and keeps the result, absent or not, for later calls. named()
 * maps a text name to an accessor, which is how LinksQml reaches them.
 */
#include "pages/Links.h"

namespace Links {
namespace {

// Our own addresses live under a reserved example domain until the product
// has a public one.
const QString storeText = QStringLiteral("https://extensions.korvani.example/detail/korvani");
const QString siteText = QStringLiteral("https://korvani.example/");
const QString emailText = QStringLiteral("mailto:hello@korvani.example");
const QString briselText = QStringLiteral("https://brisel.example/");

} // namespace

std::optional<QUrl> parse(const QString &text, bool mail)
{
    // Strict mode rejects a malformed text, where the tolerant default would try to repair it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    if (mail) {
        // A mail address has no host; its recipient lies in the path, so that is checked instead.
        if (url.scheme() != QLatin1String("mailto") || !url.path().contains(QLatin1Char('@')))
            return std::nullopt;
    } else if (url.host().isEmpty()) {
        // Catches a text with a scheme but no host, such as "https:page".
        return std::nullopt;
    }
    return url;
}

std::optional<QUrl> store()
{
    static const std::optional<QUrl> value = parse(storeText);
    return value;
}

std::optional<QUrl> storeReviews()
{
    // storeText has no slash at its end, so the suffix brings one; siteText ends in a slash, so
    // its suffix has none.
    static const std::optional<QUrl> value = parse(storeText + QStringLiteral("/reviews"));
    return value;
}

std::optional<QUrl> site()
{
    static const std::optional<QUrl> value = parse(siteText);
    return value;
}

std::optional<QUrl> privacy()
{
    static const std::optional<QUrl> value = parse(siteText + QStringLiteral("privacy.html"));
    return value;
}

std::optional<QUrl> email()
{
    static const std::optional<QUrl> value = parse(emailText, true);
    return value;
}

std::optional<QUrl> brisel()
{
    static const std::optional<QUrl> value = parse(briselText);
    return value;
}

std::optional<QUrl> named(const QString &name)
{
    using Member = std::optional<QUrl> (*)();
    // The table holds functions rather than URLs, so a lookup parses only the address asked for.
    static const std::pair<const char *, Member> members[] = {
        {"store", store}, {"storeReviews", storeReviews}, {"site", site},
        {"privacy", privacy}, {"email", email},           {"brisel", brisel},
    };
    for (const auto &[key, member] : members) {
        // The comparison is case-sensitive: "storereviews" finds nothing.
        if (name == QLatin1String(key))
            return member();
    }
    return std::nullopt;
}

} // namespace Links
