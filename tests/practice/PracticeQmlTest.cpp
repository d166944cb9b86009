/*
 * Builds a QML page that owns a PracticeModel, checks the values its bindings read before any
 * attach, then calls show and leave by name and watches the application model's practicing state
 * follow. The shared AppModel must be set before the page is shown and is cleared once the page is
 * gone.
 */
#include "practice/PracticeModel.h"

#include "core/model/ModelRig.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// The linker may drop a statically linked QML plugin that nothing refers to; these macros provide
// the reference.
Q_IMPORT_QML_PLUGIN(Korvani_CorePlugin)
Q_IMPORT_QML_PLUGIN(Korvani_PracticePlugin)

namespace {

// A page as the views build it: its own model in QML, attached to the
// application model's singleton on the current tab, read in QML form.
TEST(PracticeQml, aPageMakesItsModelAttachesItAndReadsItsFields)
{
    ModelRig rig;
    AppModel::setShared(rig.model.get());
    rig.model->setPracticeTab(PracticeTab::sandbox);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(R"QML(
import QtQml
import Korvani.Core
import Korvani.Practice
QtObject {
    property PracticeModel pm: PracticeModel {}
    property int slide: pm.tut.slide
    property string hint: pm.hints[slide] || ""
    property string missing: pm.hints[7] || ""
    property real targetX: pm.targets[1].x
    property bool hit: pm.targetsHit[0]
    property int deckSlides: pm.sandboxCount
    property bool found: pm.live.hasPoints
    property var laser: pm.live.laser
    property string distance: pm.distance
    property var time: pm.courseTime
    function show() { pm.attach(AppModel, AppModel.practiceTab) }
    function leave() { pm.detach() }
}
)QML",
                      QUrl());
    std::unique_ptr<QObject> page(component.create());
    ASSERT_TRUE(page) << component.errorString().toStdString();
    EXPECT_EQ(page->property("slide").toInt(), 1);
    // An index without a hint still gives a string, because the || in the page replaces undefined
    // with an empty one.
    EXPECT_EQ(page->property("missing").toString(), QString());
    EXPECT_DOUBLE_EQ(page->property("targetX").toDouble(), 0.66);
    EXPECT_FALSE(page->property("hit").toBool());
    EXPECT_EQ(page->property("deckSlides").toInt(), 4);
    EXPECT_FALSE(page->property("found").toBool());
    // An undefined QML value arrives as an invalid QVariant, while null would arrive as a valid
    // one.
    EXPECT_FALSE(page->property("laser").isValid());
    EXPECT_EQ(page->property("distance").toString(), QStringLiteral("\u2013"));
    EXPECT_FALSE(page->property("time").isValid());

    QMetaObject::invokeMethod(page.get(), "show");
    auto *pm = page->property("pm").value<PracticeModel *>();
    ASSERT_NE(pm, nullptr);
    EXPECT_TRUE(rig.model->practicing());
    EXPECT_EQ(pm->tab(), PracticeTab::sandbox);
    QMetaObject::invokeMethod(page.get(), "leave");
    EXPECT_FALSE(rig.model->practicing());
    // The page and its model go first, while the shared model still exists; the pointer is cleared
    // before rig is destroyed.
    page.reset();
    AppModel::setShared(nullptr);
}

} // namespace
