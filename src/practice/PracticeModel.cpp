/*
 * Connects the app's camera frames to the course and the sample deck, and both to QML. takeFrame
 * first refreshes the live hand state and the distance, then hands the frame to the active tab.
 * Course and deck changes are made on a copy, which setCourse or setDeck swaps in, signalling the
 * properties that differ; changing m_course or m_deck directly would leave QML stale. attach must
 * come first for frames to arrive through the sink and for the tracker to be reset; detach takes
 * the sink away again.
 */
#include "practice/PracticeModel.h"

#include "core/AppModel.h"
#include "core/store/Store.h"
#include "platform/QtTimers.h"
#include "practice/HandDistance.h"
#include "tracking/EngineData.h"
#include "tracking/GestureEngine.h"
#include "tracking/Tracker.h"

#include <QDateTime>
#include <QPointF>

#include <utility>

namespace {

// The practice sink: holds its model weakly, and lets detach tell its own
// receiver from another page's.
struct Receiver
{
    QPointer<PracticeModel> model;
    void operator()(const TrackerFrame &frame) const
    {
        // Once the page has gone, the QPointer is null and frames still sent to this sink are
        // dropped.
        if (model)
            model->takeFrame(frame);
    }
};

double systemWallMs()
{
    return double(QDateTime::currentMSecsSinceEpoch());
}

QVariantList boolList(const std::array<bool, 3> &flags)
{
    return {flags[0], flags[1], flags[2]};
}

} // namespace

PracticeModel::Parts PracticeModel::Parts::standard()
{
    Parts parts;
    parts.courseEngine = EngineData::main();
    parts.lightAdvice = EngineData::lightAdvice();
    parts.timers = &QtTimers::shared();
    parts.wallMs = systemWallMs;
    return parts;
}

PracticeModel::PracticeModel(QObject *parent) : PracticeModel(Parts::standard(), parent) { }

PracticeModel::PracticeModel(Parts parts, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_live(new PracticeLive(this)),
      m_distance(HandDistance::unknownLabel())
{
    if (!m_parts.wallMs)
        m_parts.wallMs = systemWallMs;
    if (!m_parts.timers)
        m_parts.timers = &QtTimers::shared();
    m_around.lightAdvice = m_parts.lightAdvice;
    // The lambda keeps the bare pointer, so the engine must outlive this model's use of it. With
    // no engine, step stays empty and course frames end after the gate and the laser targets.
    if (GestureEngine *engine = m_parts.courseEngine) {
        m_around.step = [engine](const Args &a) {
            return engine->tutorialStep(a.events, a.laser, a.spot, a.laserHits, a.now);
        };
    }
    m_navTimer = m_parts.timers->oneShot([this] { clearNav(); });
}

// Defined here because unique_ptr needs the full Timer type to delete it, and the header only
// forward-declares it.
PracticeModel::~PracticeModel() = default;

void PracticeModel::attach(AppModel *app, PracticeTab tab)
{
    m_app = app;
    if (app) {
        app->practiceSink = Receiver{this};
        app->beginPractice();
    }
    // Comes after m_app is set, since the tab switch resets the practice engine through it; with a
    // null app the tab still opens.
    switchTab(tab);
}

void PracticeModel::attach(AppModel *app, const QString &tab)
{
    attach(app, practiceTabFromRaw(tab).value_or(PracticeTab::course));
}

void PracticeModel::detach()
{
    if (m_app) {
        // target gives null when the sink is empty or holds another type. The model is compared as
        // well, because another practice page installs a Receiver of the same type. A second
        // detach finds no receiver of its own and only resets the motion.
        const Receiver *installed = m_app->practiceSink.target<Receiver>();
        if (installed && installed->model == this) {
            m_app->practiceSink = nullptr;
            m_app->endPractice();
        }
    }
    m_live->physics().reset();
}

void PracticeModel::switchTab(PracticeTab tab)
{
    m_tab = tab;
    resetPracticeEngine();
    m_live->physics().reset();
    switch (tab) {
    case PracticeTab::course:
        // A finished or skipped course stays so until its Restart.
        if (!m_course.finished)
            restartCourse();
        break;
    case PracticeTab::sandbox: {
        // reset leaves the chip and its id alone, so a chip still showing goes when its timer
        // fires.
        SampleDeck deck = m_deck;
        deck.reset();
        setDeck(std::move(deck));
        break;
    }
    case PracticeTab::check:
        break;
    }
}

void PracticeModel::switchTab(const QString &tab)
{
    if (const auto t = practiceTabFromRaw(tab))
        switchTab(*t);
}

void PracticeModel::restartCourse()
{
    std::optional<TutorialState> start;
    // Resets the course steps in the shared engine; the gesture state in the app's tracker is
    // separate and is reset at the end.
    if (m_parts.courseEngine)
        start = m_parts.courseEngine->tutorialReset();
    // Starting from a copy keeps the confetti counter, so a restart does not look like a
    // celebration.
    CourseState next = m_course;
    PracticeCourse::restart(next, start.value_or(TutorialState::start()));
    setCourse(std::move(next));
    resetPracticeEngine();
}

void PracticeModel::skip()
{
    CourseState next = m_course;
    PracticeCourse::skip(next);
    setCourse(std::move(next));
}

void PracticeModel::takeFrame(const TrackerFrame &frame)
{
    if (!frame.practice)
        return;
    const EngineOutput &out = *frame.practice;
    m_live->setPoints(frame.points);
    m_live->setShape(out.shape);
    m_live->setEnabled(out.enabled);
    m_live->setPointer(out.laser ? out.cursor : std::nullopt, out.spot, out.locked);
    m_live->setAim(out.aim);
    // Must run before the tab code, since runCourse passes on the advice set here.
    showDistance(out.scale, frame.points.has_value());
    switch (m_tab) {
    case PracticeTab::course:
        runCourse(out, frame.points, frame.time);
        break;
    case PracticeTab::sandbox:
        runSandbox(out);
        break;
    case PracticeTab::check:
        break;
    }
}

void PracticeModel::resetPracticeEngine()
{
    if (m_app)
        m_app->tracker().reset(EngineInstance::practice);
}

void PracticeModel::showDistance(std::optional<double> scale, bool hand)
{
    HandDistance d = HandDistance::of(scale, hand);
    m_distAdvice = d.advice;
    if (d.label != m_distance) {
        m_distance = d.label;
        emit distanceChanged();
    }
}

void PracticeModel::runCourse(const EngineOutput &out, const std::optional<std::vector<Pt>> &lm, double now)
{
    // Read anew for each course frame, and put back to the defaults once the app is gone, so old
    // values do not linger.
    if (m_app) {
        m_around.light = m_app->live().light;
        m_around.fps = m_app->live().fps;
    } else {
        m_around.light = QStringLiteral("unknown");
        m_around.fps = 30;
    }
    CourseState next = m_course;
    const PracticeCourse::Effects effects = PracticeCourse::frame(next, out, lm, now, m_distAdvice, m_around);
    setCourse(std::move(next));
    if (effects.hold)
        m_live->setHold(*effects.hold);
    if (effects.resetTracker)
        resetPracticeEngine();
    if (effects.practiceDone) {
        // Stored even when the app is gone; only reporting the result needs it.
        const Store::WriteResult stored = Store::setPracticeDone(true);
        if (m_app)
            m_app->noteWrite(stored, QStringLiteral("practiceDone"), QStringLiteral("practiceDone"),
                             AppModel::practiceNotSaved);
    }
}

void PracticeModel::runSandbox(const EngineOutput &out)
{
    SampleDeck next = m_deck;
    const bool swiped = next.take(out.events);
    // This hold runs on wall-clock time, the course's on frame time. Each has its own fistSince,
    // so the two clocks do not mix.
    next.holdShape(out.shape, m_parts.wallMs());
    const double hold = next.hold;
    setDeck(std::move(next));
    m_live->setHold(hold);
    if (swiped)
        m_navTimer->start(navChipMs);
}

void PracticeModel::clearNav()
{
    SampleDeck next = m_deck;
    // navID counts on in the deck, so the next chip still gets a new id, although navId() reads 0
    // in between.
    next.lastNav.reset();
    setDeck(std::move(next));
}

void PracticeModel::setCourse(CourseState next)
{
    // The member is swapped before the first signal, so a handler that reads several properties
    // finds them all new.
    const CourseState was = std::exchange(m_course, std::move(next));
    const CourseState &now = m_course;
    if (now.tut != was.tut)
        emit tutChanged();
    if (now.hints != was.hints)
        emit hintsChanged();
    if (now.greeted != was.greeted)
        emit greetedChanged();
    // Derived from two fields: when the gate opens on slide 1, the step goes from 0 to 1 although
    // tut has not changed.
    if (PracticeCourse::shownStep(now) != PracticeCourse::shownStep(was))
        emit stageStepChanged();
    if (now.helloFound != was.helloFound)
        emit helloFoundChanged();
    if (now.helloSub != was.helloSub)
        emit helloSubChanged();
    if (now.targetsHit != was.targetsHit)
        emit targetsHitChanged();
    if (now.targetsWarm != was.targetsWarm)
        emit targetsWarmChanged();
    if (now.doneFlags != was.doneFlags)
        emit doneFlagsChanged();
    if (now.coach.text != was.coach.text)
        emit coachChanged();
    if (now.confetti != was.confetti)
        emit confettiChanged();
    if (now.courseTime != was.courseTime)
        emit courseTimeChanged();
    if (now.finished != was.finished)
        emit finishedChanged();
}

void PracticeModel::setDeck(SampleDeck next)
{
    // slide, blank and lastNav have signals; hold does not, so runSandbox passes it to live
    // itself.
    const SampleDeck was = std::exchange(m_deck, std::move(next));
    const SampleDeck &now = m_deck;
    if (now.slide != was.slide)
        emit sandboxSlideChanged();
    if (now.blank != was.blank)
        emit blankChanged();
    if (now.lastNav != was.lastNav)
        emit lastNavChanged();
}

QVariantMap PracticeModel::tutQml() const
{
    const TutorialState &t = m_course.tut;
    return {{QStringLiteral("slide"), qlonglong(t.slide)},      {QStringLiteral("celebrate"), t.celebrate},
            {QStringLiteral("wrongWay"), t.wrongWay},           {QStringLiteral("laserDone"), t.laserDone},
            {QStringLiteral("spotDone"), t.spotDone},           {QStringLiteral("blankDone"), t.blankDone},
            {QStringLiteral("backDone"), t.backDone},           {QStringLiteral("pauseDone"), t.pauseDone},
            {QStringLiteral("off"), t.off},                     {QStringLiteral("blank"), t.blank},
            {QStringLiteral("hint"), t.hint},                   {QStringLiteral("done"), t.done}};
}

QVariantMap PracticeModel::hintsQml() const
{
    QVariantMap map;
    for (const auto &[step, hint] : m_course.hints)
        map.insert(QString::number(step), hint);
    return map;
}

QVariantList PracticeModel::targetsQml()
{
    QVariantList list;
    for (const Pt &t : targets)
        list.append(QPointF(t.x, t.y));
    return list;
}

QVariantList PracticeModel::targetsHitQml() const
{
    return boolList(m_course.targetsHit);
}

QVariantList PracticeModel::targetsWarmQml() const
{
    return boolList(m_course.targetsWarm);
}

QVariantList PracticeModel::doneFlagsQml() const
{
    QVariantList list;
    for (int flag : m_course.doneFlags)
        list.append(flag);
    return list;
}

QVariant PracticeModel::courseTimeQml() const
{
    return m_course.courseTime ? QVariant(*m_course.courseTime) : QVariant();
}

bool PracticeModel::navPrevious() const
{
    // Also false when there is no chip, so hasNav has to be read with it.
    return m_deck.lastNav && m_deck.lastNav->dir == NavCommand::prev;
}
