#pragma once

#include "core/PracticeTab.h"
#include "practice/CourseState.h"
#include "practice/PracticeCourse.h"
#include "practice/PracticeLive.h"
#include "practice/SampleDeck.h"
#include "tracking/TrackerFrame.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class AppModel;
class GestureEngine;
class Timer;
class Timers;

Q_MOC_INCLUDE("core/AppModel.h")

// The Practice Zone's logic: one per shown Practice Zone page, created by the
// page and kept for as long as it exists. While attached it receives every
// camera frame, copies the practice engine's output into `live`, keeps the
// hand-distance readout, and runs the active tab: the course or the sample
// deck (the camera check only reads). The sample deck moves its own four
// slides; no key press or slide command ever leaves the Practice Zone.
//
// Main thread only. Every property signals only on a real change, except the
// pointer fields of `live`, which follow every frame.
class PracticeModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(PracticeLive *live READ live CONSTANT)

    // The course. tut: the engine's course state { slide (1…7), celebrate,
    // wrongWay, laserDone, spotDone, blankDone, backDone, pauseDone, off,
    // blank, hint, done }.
    Q_PROPERTY(QVariantMap tut READ tutQml NOTIFY tutChanged)
    // The latest hint per course step, keyed by the step number as text:
    // `pm.hints[n] || ""`.
    Q_PROPERTY(QVariantMap hints READ hintsQml NOTIFY hintsChanged)
    Q_PROPERTY(bool greeted READ greeted NOTIFY greetedChanged)
    // The step the stage shows: 0 while the hello gate covers it, else
    // tut.slide. The gate, the strip and the rail all read this one.
    Q_PROPERTY(int stageStep READ stageStep NOTIFY stageStepChanged)
    // While the hello gate shows: this frame has a hand.
    Q_PROPERTY(bool helloFound READ helloFound NOTIFY helloFoundChanged)
    Q_PROPERTY(QString helloSub READ helloSub NOTIFY helloSubChanged)
    // The three laser targets of step 2 as QML points, fractions of the slide
    // (origin top-left), and per target whether it is hit, and whether the
    // laser is inside it now (not yet hit).
    Q_PROPERTY(QVariantList targets READ targetsQml CONSTANT)
    Q_PROPERTY(QVariantList targetsHit READ targetsHitQml NOTIFY targetsHitChanged)
    Q_PROPERTY(QVariantList targetsWarm READ targetsWarmQml NOTIFY targetsWarmChanged)
    // Completed skills, ascending: 1 laser, 2 spotlight, 3 black screen.
    Q_PROPERTY(QVariantList doneFlags READ doneFlagsQml NOTIFY doneFlagsChanged)
    // The coach line under the course deck; empty: none.
    Q_PROPERTY(QString coach READ coach NOTIFY coachChanged)
    // Raised by one per celebration; only its changes matter.
    Q_PROPERTY(int confetti READ confetti NOTIFY confettiChanged)
    // The finish text, undefined until the course is done.
    Q_PROPERTY(QVariant courseTime READ courseTimeQml NOTIFY courseTimeChanged)
    // The course is done or was skipped.
    Q_PROPERTY(bool finished READ finished NOTIFY finishedChanged)

    // The camera check: "Too far", "Too close", "Good" or "–".
    Q_PROPERTY(QString distance READ distance NOTIFY distanceChanged)

    // The sample deck: its slide (0…sandboxCount − 1), its black screen and
    // the navigation chip of the latest swipe (hasNav; navPrevious for a
    // left swipe; navId tells successive chips apart).
    Q_PROPERTY(int sandboxSlide READ sandboxSlide NOTIFY sandboxSlideChanged)
    Q_PROPERTY(int sandboxCount READ sandboxCount CONSTANT)
    Q_PROPERTY(bool blank READ blank NOTIFY blankChanged)
    Q_PROPERTY(bool hasNav READ hasNav NOTIFY lastNavChanged)
    Q_PROPERTY(bool navPrevious READ navPrevious NOTIFY lastNavChanged)
    Q_PROPERTY(int navId READ navId NOTIFY lastNavChanged)

public:
    // What the model is built from; tests hand in their own.
    struct Parts
    {
        // The shared engine, for the course's step machine; nullptr: none.
        GestureEngine *courseEngine = nullptr;
        LightAdviceTable lightAdvice;
        // Timers for the sample deck's chip.
        Timers *timers = nullptr;
        // Wall-clock milliseconds, for the sample deck's fist hold.
        std::function<double()> wallMs;

        // The shared engine and its light advice, Qt timers, the system clock.
        static Parts standard();
    };

    static constexpr int sandboxSlides = SampleDeck::count;
    static constexpr auto targets = CourseRules::targets;
    // The sample deck's chip stays this long after the latest swipe.
    static constexpr int navChipMs = 450;

    explicit PracticeModel(QObject *parent = nullptr);
    explicit PracticeModel(Parts parts, QObject *parent = nullptr);
    ~PracticeModel() override;

    PracticeLive *live() const { return m_live; }

    // Starts practising: keeps `app` weakly, installs the frame receiver as its
    // practice sink, begins practice, then switches to `tab`.
    void attach(AppModel *app, PracticeTab tab);
    // QML: the tab by its name ("course", "sandbox", "check"); an unknown
    // name opens the course.
    Q_INVOKABLE void attach(AppModel *app, const QString &tab);
    // Stops practising, unless another page has installed its own receiver
    // since: then its frames and camera stay. Resets the pointer motion. Safe
    // to call more than once.
    Q_INVOKABLE void detach();
    // Makes `tab` the active one: resets the practice engine state and the
    // pointer motion, restarts the course unless it is finished, or puts the
    // sample deck on its first slide with the black screen off.
    void switchTab(PracticeTab tab);
    // QML: an unknown name changes nothing.
    Q_INVOKABLE void switchTab(const QString &tab);
    Q_INVOKABLE void restartCourse();
    // Ends the course on its finish slide, without a finish text or the
    // stored flag.
    Q_INVOKABLE void skip();

    // The frame receiver; attach installs it (holding the model weakly).
    void takeFrame(const TrackerFrame &frame);

    PracticeTab tab() const { return m_tab; }
    const CourseState &course() const { return m_course; }
    const SampleDeck &deck() const { return m_deck; }

    const TutorialState &tut() const { return m_course.tut; }
    bool greeted() const { return m_course.greeted; }
    int stageStep() const { return PracticeCourse::shownStep(m_course); }
    bool helloFound() const { return m_course.helloFound; }
    QString helloSub() const { return m_course.helloSub; }
    QString coach() const { return m_course.coach.text; }
    int confetti() const { return m_course.confetti; }
    std::optional<QString> courseTime() const { return m_course.courseTime; }
    bool finished() const { return m_course.finished; }
    QString distance() const { return m_distance; }
    QString distAdvice() const { return m_distAdvice; }
    int sandboxSlide() const { return m_deck.slide; }
    int sandboxCount() const { return sandboxSlides; }
    bool blank() const { return m_deck.blank; }
    std::optional<SampleDeck::Nav> lastNav() const { return m_deck.lastNav; }

    // For QML.
    QVariantMap tutQml() const;
    QVariantMap hintsQml() const;
    static QVariantList targetsQml();
    QVariantList targetsHitQml() const;
    QVariantList targetsWarmQml() const;
    QVariantList doneFlagsQml() const;
    QVariant courseTimeQml() const;
    bool hasNav() const { return m_deck.lastNav.has_value(); }
    bool navPrevious() const;
    int navId() const { return m_deck.lastNav ? m_deck.lastNav->id : 0; }

signals:
    void tutChanged();
    void hintsChanged();
    void greetedChanged();
    void stageStepChanged();
    void helloFoundChanged();
    void helloSubChanged();
    void targetsHitChanged();
    void targetsWarmChanged();
    void doneFlagsChanged();
    void coachChanged();
    void confettiChanged();
    void courseTimeChanged();
    void finishedChanged();
    void distanceChanged();
    void sandboxSlideChanged();
    void blankChanged();
    void lastNavChanged();

private:
    void resetPracticeEngine();
    void showDistance(std::optional<double> scale, bool hand);
    void runCourse(const EngineOutput &out, const std::optional<std::vector<Pt>> &lm, double now);
    void runSandbox(const EngineOutput &out);
    void clearNav();
    // Applies a changed course state, signalling what differs.
    void setCourse(CourseState next);
    void setDeck(SampleDeck next);

    Parts m_parts;
    PracticeLive *m_live;
    QPointer<AppModel> m_app;
    PracticeTab m_tab = PracticeTab::course;
    CourseState m_course;
    SampleDeck m_deck;
    QString m_distance;
    QString m_distAdvice;
    PracticeCourse::Surroundings m_around;
    std::unique_ptr<Timer> m_navTimer;
};
