/*
 * Turns a page's name into the address of its QML view through an exact, case-sensitive table
 * lookup, falling back to the placeholder so that an unlisted or empty name still gets a view to
 * load.
 */
#include "pages/PageViews.h"

#include <utility>

QUrl PageViews::source(const QString &page)
{
    // One line per page view; a page missing here shows the placeholder.
    static const std::pair<const char *, const char *> views[] = {
        {"gestures", "qrc:/Korvani/Pages/GesturesView.qml"},
    };
    for (const auto &[name, url] : views) {
        if (page == QLatin1String(name))
            return QUrl(QString::fromLatin1(url));
    }
    return placeholder();
}

QUrl PageViews::placeholder()
{
    return QUrl(QStringLiteral("qrc:/Korvani/Pages/PagePlaceholder.qml"));
}

QUrl PageViews::onboarding()
{
    return QUrl(QStringLiteral("qrc:/Korvani/Pages/OnboardingPlaceholder.qml"));
}
