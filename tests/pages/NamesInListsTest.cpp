// Screens and cameras whose names hold markup, and one whose name is very
// long, in every list that shows them: the Settings page's pickers and the
// Home page's chip menus. The screens come from the offscreen platform's
// configuration (markup-screens.json).

#include "core/model/ModelRig.h"
#include "pages/support/PageScene.h"

#include "pages/ScreenEntry.h"
#include "platform/IsolatedName.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

const QString image = QStringLiteral("<img src=x>");
const QString styled =
    QStringLiteral("<b>bold</b> <font color=\"red\" size=\"7\">big</font> <a href=\"https://example.com\">link</a>");
const QString longName = QString(3000, QLatin1Char('W'));

// Each text under `item` (shown or not), with whether it reads plain text.
void textsUnder(QQuickItem *item, std::vector<std::pair<QString, bool>> &texts)
{
    if (!item)
        return;
    if (item->inherits("QQuickText"))
        texts.emplace_back(item->property("text").toString(), item->property("textFormat").toInt() == 0);
    for (QQuickItem *child : item->childItems())
        textsUnder(child, texts);
}

class NamesRig
{
public:
    explicit NamesRig(const char *view)
    {
        rig.camera->deviceList = {{QStringLiteral("/dev/video2"), image, false},
                                  {QStringLiteral("/dev/video4"), styled, false},
                                  {QStringLiteral("/dev/video6"), longName, false}};
        rig.camerasChanged();
        page = std::make_unique<PageScene>(*rig.model, QLatin1String(view));
    }
    ~NamesRig() { page.reset(); }

    // The pop-up's texts once it is open and drawn.
    std::vector<std::pair<QString, bool>> openTexts(QObject *popup)
    {
        QMetaObject::invokeMethod(popup, "open");
        page->settle();
        std::vector<std::pair<QString, bool>> texts;
        textsUnder(popup->property("contentItem").value<QQuickItem *>(), texts);
        return texts;
    }

    ModelRig rig;
    std::unique_ptr<PageScene> page;
};

// Every name is shown by a plain text that holds it whole or cut with an
// ellipsis, and no text in the list reads markup.
void expectPlainNames(const std::vector<std::pair<QString, bool>> &texts, const QStringList &names, const char *list)
{
    for (const auto &[text, plain] : texts)
        EXPECT_TRUE(plain || !text.contains(u'<')) << list << ": " << text.toStdString() << " reads markup";
    for (const QString &name : names) {
        const bool shown = std::any_of(texts.begin(), texts.end(), [&](const auto &t) {
            return t.second && (t.first == name || (t.first.endsWith(QChar(0x2026)) && name.startsWith(t.first.chopped(1))));
        });
        EXPECT_TRUE(shown) << list << ": no plain text shows " << name.left(80).toStdString();
    }
}

// The cameras' names as the lists show them: each isolated from the text
// around it.
QStringList cameraTitles()
{
    return {isolatedName(image), isolatedName(styled), isolatedName(longName)};
}

QStringList screenTitles()
{
    QStringList titles;
    for (const ScreenEntry &screen : ScreenEntry::current())
        titles << screen.name;
    return titles;
}

TEST(NamesInLists, SettingsPickersShowScreenAndCameraNamesAsTheirCharacters)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "run with markup-screens.json";
    NamesRig names("SettingsView.qml");
    ASSERT_TRUE(names.page->loaded()) << names.page->error().toStdString();

    QQuickItem *displays = names.page->find(QStringLiteral("displayPicker"));
    QQuickItem *cameras = names.page->find(QStringLiteral("cameraPicker"));
    ASSERT_TRUE(displays && cameras);
    const QStringList titles = screenTitles();
    ASSERT_TRUE(titles.filter(image).size() == 1 && titles.filter(QStringLiteral("<font color=")).size() == 1)
        << titles.join(u'|').toStdString();

    expectPlainNames(names.openTexts(displays->property("popup").value<QObject *>()), titles, "display list");
    expectPlainNames(names.openTexts(cameras->property("popup").value<QObject *>()), cameraTitles(), "camera list");

    // Chosen, the name shows in the closed picker the same way.
    PageScene::choose(displays, 2);
    PageScene::choose(cameras, 2);
    names.page->settle();
    for (QQuickItem *picker : {displays, cameras}) {
        std::vector<std::pair<QString, bool>> texts;
        textsUnder(picker, texts);
        expectPlainNames(texts, {picker == displays ? titles.front() : isolatedName(styled)}, "closed picker");
    }
}

TEST(NamesInLists, HomeChipMenusShowNamesAsTheirCharactersAtABoundedWidth)
{
    NamesRig names("HomeView.qml");
    ASSERT_TRUE(names.page->loaded()) << names.page->error().toStdString();
    QQuickItem *cameraChip = names.page->find(QStringLiteral("cameraChip"));
    QQuickItem *displayChip = names.page->find(QStringLiteral("displayChip"));
    ASSERT_TRUE(cameraChip && displayChip);

    const struct
    {
        QQuickItem *chip;
        QStringList names;
    } chips[] = {{cameraChip, cameraTitles()}, {displayChip, screenTitles()}};
    for (const auto &c : chips) {
        auto *menu = c.chip->property("menu").value<QObject *>();
        ASSERT_TRUE(menu);
        PageScene::click(c.chip);
        names.page->settle();
        std::vector<std::pair<QString, bool>> texts;
        textsUnder(menu->property("contentItem").value<QQuickItem *>(), texts);
        expectPlainNames(texts, c.names, qPrintable(c.chip->objectName()));
        EXPECT_LE(menu->property("width").toDouble(), 400) << "a long name widens the menu past a sane width";
        QMetaObject::invokeMethod(menu, "close");
        names.page->settle();
    }

    // The longest camera in use: the chip stays small, its title cut.
    names.rig.model->switchCamera(QStringLiteral("/dev/video6"));
    names.rig.pump();
    names.page->settle();
    EXPECT_LE(cameraChip->width(), 260);
}

} // namespace
