/*
 * Lets QML open, copy and show links by name. Names are resolved through Links::named(), so an
 * unknown name and a member without an address behave alike. Opening goes through one shared
 * opener, which must outlive its use here because only its pointer is kept.
 */
#include "pages/LinksQml.h"

#include "pages/Links.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

UrlOpener *&installed()
{
    static UrlOpener *opener = nullptr;
    return opener;
}

} // namespace

bool LinksQml::open(const QString &name) const
{
    const std::optional<QUrl> url = Links::named(name);
    // The order matters: the opener is called only once both the address and the opener are known
    // to exist.
    return url && installed() && installed()->open(*url);
}

QString LinksQml::unopened(const QString &name) const
{
    const std::optional<QUrl> url = Links::named(name);
    if (url && url->scheme() == QLatin1String("mailto"))
        return QStringLiteral("No mail program opened this address. Copy it to write from elsewhere:");
    // Also the answer for a name without an address.
    return QStringLiteral("No web browser opened this link. Copy its address to open it yourself:");
}

void LinksQml::copy(const QString &name) const
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(address(name));
}

QString LinksQml::address(const QString &name) const
{
    const std::optional<QUrl> url = Links::named(name);
    if (!url)
        return {};
    // The path of a "mailto:" URL is the bare mail address, without the scheme.
    return url->scheme() == QLatin1String("mailto") ? url->path() : url->toString();
}

QString LinksQml::host(const QString &name) const
{
    const std::optional<QUrl> url = Links::named(name);
    // Empty for the e-mail member too, as a "mailto:" URL has no host.
    return url ? url->host() : QString();
}

void LinksQml::setOpener(UrlOpener *opener)
{
    installed() = opener;
}
