#pragma once

#include <QSize>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <vector>

// One connected screen as the display menus list it: the name a person
// knows it by and the display number that the "id:" form of the display
// setting names.
struct ScreenEntry
{
    QString name;
    uint32_t id = 0;

    // The display setting that chooses this screen: "id:" and the number.
    QString setting() const { return QStringLiteral("id:%1").arg(id); }

    // What a person tells a screen by: the monitor's model when it gives one,
    // else "Display" and its place in the list (from 1), then its connector
    // and size: "DELL U2720Q (HDMI-1, 2560 × 1440)", "Display 1 (screen,
    // 1920 × 1080)". Model and connector come from the monitor or any X
    // client: each is one line, cut to a length a menu can show.
    static QString title(const QString &model, const QString &connector, QSize size, int place);

    // The display setting in effect with these screens connected: a chosen
    // screen that is not there places the overlay automatically until it
    // comes back, so the stored choice reads "auto" meanwhile (and is kept).
    static QString settingInEffect(const QString &display, const std::vector<ScreenEntry> &screens);

    // The connected screens, in the system's order.
    static std::vector<ScreenEntry> current();
    // For QML: {name, id} per screen, and back.
    static QVariantList toQml(const std::vector<ScreenEntry> &screens);
    static std::vector<ScreenEntry> fromQml(const QVariantList &screens);
};
