// Who ends a queue's thread: never a piece of the queue's own work, which
// cannot wait for the thread it runs on.

#include "platform/HandOver.h"
#include "platform/SerialQueue.h"
#include "platform/camera/FrameOutput.h"
#include "platform/camera/QtCameraBackend.h"

#include "support/Latch.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>

namespace {

// A queue that is ended by its own work, as the last piece of work that held
// it, stops after that work instead of waiting for itself (which aborts).
TEST(ThreadQueue, endedByItsOwnWorkItStopsAfterThatWork)
{
    auto queue = std::make_shared<ThreadQueue>(QStringLiteral("ended.by.its.work"));
    ThreadQueue *raw = queue.get();
    Latch stopped;
    Latch ran;
    raw->post([&stopped] {
        QThread *thread = QThread::currentThread();
        QObject::connect(thread, &QThread::finished, thread, [&stopped] { stopped.open(); }, Qt::DirectConnection);
    });
    // The work holds the only reference, so its end ends the queue.
    raw->post([held = std::move(queue), &ran]() mutable {
        held.reset();
        ran.open();
    });
    EXPECT_TRUE(ran.wait()) << "the work that ended the queue never ran to its end";
    EXPECT_TRUE(stopped.wait()) << "the queue's thread never stopped";
}

// What lives on a queue, held by work on that queue while the queue's owner
// lets go: the queue must still end with its owner, not with that work.
struct Resident
{
    const char *name;
    std::function<std::shared_ptr<void>(const std::shared_ptr<SerialQueue> &queue)> make;
};

void PrintTo(const Resident &resident, std::ostream *out)
{
    *out << resident.name;
}

class QueueResidents : public testing::TestWithParam<Resident>
{
};

TEST_P(QueueResidents, doNotKeepTheirQueueAliveSoItEndsWithItsOwner)
{
    Latch ownerGone;
    Latch ended;
    QThread *endedOn = nullptr;
    auto queue = std::shared_ptr<ThreadQueue>(new ThreadQueue(QStringLiteral("resident.queue")),
                                              [&](ThreadQueue *q) {
                                                  endedOn = QThread::currentThread();
                                                  ownerGone.open();
                                                  delete q;
                                                  ended.open();
                                              });
    std::shared_ptr<void> resident = GetParam().make(queue);
    QThread *queueThread = nullptr;
    // The work holds the resident until the owner has let go of the queue.
    queue->post([resident, &queueThread, &ownerGone] {
        queueThread = QThread::currentThread();
        EXPECT_TRUE(ownerGone.wait()) << "the queue's owner never let go";
    });
    resident.reset();
    queue.reset();
    // Had the resident kept the queue, the work would still be waiting here.
    ownerGone.open();
    ASSERT_TRUE(ended.wait()) << "the queue never ended";
    EXPECT_NE(endedOn, queueThread) << GetParam().name << " ended its queue on the queue's own thread";
}

INSTANTIATE_TEST_SUITE_P(
        OnTheSessionQueue, QueueResidents,
        testing::Values(
                Resident{"a frame output",
                         [](const std::shared_ptr<SerialQueue> &queue) {
                             auto output = std::make_shared<FrameOutput>(queue);
                             output->setReceiver(queue, [](const CameraFrame &) { });
                             return std::shared_ptr<void>(output);
                         }},
                Resident{"a frame output with a preview",
                         [](const std::shared_ptr<SerialQueue> &queue) {
                             auto output = std::make_shared<FrameOutput>(queue);
                             output->setPreviewSink(qApp, [](const QImage &) { });
                             return std::shared_ptr<void>(output);
                         }},
                Resident{"a hand-over",
                         [](const std::shared_ptr<SerialQueue> &queue) {
                             return std::shared_ptr<void>(HandOver<int>::make(
                                     queue, [](std::function<void()>) { }, [](const int &) { }, 1));
                         }},
                Resident{"a camera session",
                         [](const std::shared_ptr<SerialQueue> &queue) {
                             return std::shared_ptr<void>(QtCameraBackend().makeSession(queue));
                         }}),
        [](const testing::TestParamInfo<Resident> &info) {
            std::string name;
            for (const char *c = info.param.name; *c; ++c) {
                if (std::isalnum(static_cast<unsigned char>(*c)))
                    name += *c;
            }
            return name;
        });

} // namespace
