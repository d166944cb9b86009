#include "pages/LinksQml.h"

#include "pages/Links.h"

namespace {

UrlOpener *&installed()
{
    static UrlOpener *opener = nullptr;
    return opener;
}

} // namespace

void LinksQml::open(const QString &name) const
{
    const std::optional<QUrl> url = Links::named(name);
    if (url && installed())
        installed()->open(*url);
}

QString LinksQml::address(const QString &name) const
{
    const std::optional<QUrl> url = Links::named(name);
    if (!url)
        return {};
    return url->scheme() == QLatin1String("mailto") ? url->path() : url->toString();
}

void LinksQml::setOpener(UrlOpener *opener)
{
    installed() = opener;
}
