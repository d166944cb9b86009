/*
 * Pins the stored names, titles and icons of the sidebar pages and practice tabs in their display
 * order, checks that reading a raw value back needs an exact match, and checks that LiveStatus
 * equality tells a missing text from an empty one.
 */
#include "core/LiveStatus.h"
#include "core/Page.h"
#include "core/PracticeTab.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(Page, listsThePagesInSidebarOrderWithTheirTitlesAndIcons)
{
    QStringList rows;
    for (Page page : allPages)
        rows << rawValue(page) + QLatin1Char(' ') + title(page) + QLatin1Char(' ') + icon(page);
    EXPECT_EQ(rows, (QStringList{"home Home house", "practice Practice Zone figure.wave",
                                 "gestures Gestures hand.point.up.left", "settings Settings slider.horizontal.3",
                                 "privacy Privacy lock.shield", "about About the maker person.crop.circle"}));
}

TEST(Page, readsExactlyItsRawValues)
{
    for (Page page : allPages)
        EXPECT_EQ(pageFromRaw(rawValue(page)), page);
    // The lookup must neither ignore case, trim the leading space, accept a title nor fall back to
    // a default page.
    for (const char *other : {"Settings", "foo", "", " home", "About the maker"})
        EXPECT_EQ(pageFromRaw(QString::fromLatin1(other)), std::nullopt) << other;
}

TEST(PracticeTab, listsTheTabsInOrderAndReadsExactlyTheirRawValues)
{
    QStringList rows;
    for (PracticeTab tab : allPracticeTabs) {
        rows << rawValue(tab) + QLatin1Char(' ') + title(tab);
        EXPECT_EQ(practiceTabFromRaw(rawValue(tab)), tab);
    }
    EXPECT_EQ(rows, (QStringList{"course Course", "sandbox Sample deck", "check Camera check"}));
    EXPECT_EQ(practiceTabFromRaw(QStringLiteral("Course")), std::nullopt);
}

TEST(LiveStatus, tellsAnAbsentTextFromAnEmptyOne)
{
    LiveStatus absent;
    LiveStatus empty;
    // Assigning a null QString still fills the optional, so via has a value here and has none in
    // absent.
    empty.via = QString();
    EXPECT_NE(absent, empty);
    EXPECT_EQ(absent, LiveStatus());
}
