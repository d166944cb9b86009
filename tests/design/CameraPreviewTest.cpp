/*
 * Checks how a camera picture reaches the screen. PreviewFeed turns pushed frames into an image of
 * its own and signals each accepted one, while CameraPreview works out which part of a frame fits
 * the view and paints it mirrored. The drawing tests use plain images as canvases and compare
 * single pixels, so no window is shown.
 */
#include "design/Colors.h"
#include "design/Components/CameraPreview.h"

#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(CameraPreview, FillsTheViewAndCropsTheOverflowEvenly)
{
    struct Case
    {
        QSizeF frame, view;
        QRectF visible;
    };
    // The larger of the two ratios is the scale, so the view is filled and the excess is cut
    // equally on both sides. For 640×480 in 1600×900 it is 2.5: 900 / 2.5 = 360 rows stay visible
    // and (480 - 360) / 2 = 60 go at the top. A view or frame without area gives an empty
    // rectangle.
    const Case cases[] = {
        {{640, 480}, {320, 240}, {0, 0, 640, 480}},
        {{640, 480}, {1600, 900}, {0, 60, 640, 360}},
        {{640, 480}, {300, 600}, {200, 0, 240, 480}},
        {{640, 480}, {0, 600}, {}},
        {{0, 0}, {300, 600}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CameraPreview::visiblePart(c.frame, c.view), c.visible) << c.view.width() << "x" << c.view.height();
}

TEST(CameraPreview, ShowsTheFrameMirroredOnANearBlackGround)
{
    QImage frame(40, 30, QImage::Format_RGB32);
    frame.fill(Qt::blue);
    QPainter(&frame).fillRect(0, 0, 20, 30, Qt::red);

    QImage view(80, 60, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&view);
    CameraPreview::draw(painter, view.size(), frame);
    painter.end();
    // The view is exactly twice the frame, so nothing is cropped. Column 10 would show the red
    // left half unmirrored, and blue here proves the flip.
    EXPECT_EQ(view.pixelColor(10, 30), QColor(Qt::blue));
    EXPECT_EQ(view.pixelColor(70, 30), QColor(Qt::red));

    QImage empty(80, 60, QImage::Format_ARGB32_Premultiplied);
    QPainter emptyPainter(&empty);
    CameraPreview::draw(emptyPainter, empty.size(), QImage());
    emptyPainter.end();
    EXPECT_EQ(empty.pixelColor(40, 30).rgb(), colorFromHex(0x0D0C09).rgb());
}

TEST(PreviewFeed, ShowsAWebcamsYuyvFrame)
{
    PreviewFeed feed;
    const uint8_t bytes[4] = {235, 128, 16, 128}; // white, then black
    feed.push(FrameView{bytes, 2, 1, 4, FrameView::Layout::yuyv});
    EXPECT_EQ(feed.frame().pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(feed.frame().pixelColor(1, 0), QColor(Qt::black));
}

TEST(PreviewFeed, CopiesBgraFramesAndIgnoresTheFourthByte)
{
    PreviewFeed feed;
    QSignalSpy frames(&feed, &PreviewFeed::frameChanged);
    // Two pixels per row with padding to 12 bytes: B, G, R, 0.
    uint8_t bytes[24] = {0, 0, 255, 0, 255, 0, 0, 0, 9, 9, 9, 9, 0, 255, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9};
    feed.push(FrameView{bytes, 2, 2, 12});
    // Changing the caller's buffer after the push must not reach the stored frame: pixel (0, 0) is
    // still expected to be red below.
    bytes[2] = 0;
    ASSERT_EQ(frames.count(), 1);
    EXPECT_EQ(feed.frame().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(feed.frame().pixelColor(1, 0), QColor(Qt::blue));
    EXPECT_EQ(feed.frame().pixelColor(0, 1), QColor(Qt::green));

    // Three refused inputs: no bytes, a row of 4 pixels that needs 16 bytes but has 12, and a null
    // image. None of them may signal or replace the frame.
    feed.push(FrameView{nullptr, 2, 2, 12});
    feed.push(FrameView{bytes, 4, 2, 12});
    feed.push(QImage());
    EXPECT_EQ(frames.count(), 1);

    CameraPreview preview;
    preview.setFeed(&feed);
    feed.clear();
    EXPECT_TRUE(feed.frame().isNull());
    EXPECT_EQ(frames.count(), 2);
}

} // namespace
