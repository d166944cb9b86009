/*
 * Reads reference hand joints from JSON and measures how far detected hands lie from them, as a
 * fraction of each hand's own size. wobble() runs the same comparison with the detector's own
 * hands as the reference, to see how far joints drift when the picture shifts by a quarter pixel.
 * Reference points count y down from the top and detected joints count it up from the bottom, so y
 * is flipped wherever the two meet.
 */
#include "ReferenceComparison.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <limits>

namespace ReferenceComparison {

std::optional<std::vector<ReferencePicture>> load(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject())
        return std::nullopt;
    std::vector<ReferencePicture> pictures;
    for (const QJsonValue &p : doc.object().value("pictures").toArray()) {
        ReferencePicture picture;
        picture.id = p["id"].toString().toStdString();
        picture.width = p["width"].toInt();
        picture.height = p["height"].toInt();
        for (const QJsonValue &h : p["hands"].toArray()) {
            const QJsonArray joints = h["joints"].toArray();
            // One hand without exactly 21 joints rejects the whole file, whereas a missing
            // "pictures" array just gives an empty list.
            if (joints.size() != 21)
                return std::nullopt;
            std::array<Point, 21> hand;
            for (int j = 0; j < 21; ++j)
                hand[size_t(j)] = {joints[j][0].toDouble(), joints[j][1].toDouble()};
            picture.hands.push_back(hand);
        }
        pictures.push_back(picture);
    }
    return pictures;
}

std::vector<HandAgreement> compare(const ReferencePicture &reference, const std::vector<DetectedHand> &ours)
{
    const double w = reference.width, h = reference.height;
    // Joints are fractions of the picture, so differences are scaled to pixels first; otherwise x
    // and y would weigh differently in a picture that is not square.
    const auto distance = [&](Point a, Point b) { return std::hypot((a.x - b.x) * w, (a.y - b.y) * h); };
    std::vector<HandAgreement> result;
    for (const auto &ref : reference.hands) {
        // A hand's size is the distance from joint 0 to joint 9, at least one pixel so that the
        // division below stays finite. At a size of 50 pixels, a joint 1 pixel off counts as 0.02.
        const double size = std::max(distance(ref[0], ref[9]), 1.0);
        HandAgreement best;
        // With no detected hands the mean stays infinite, which fails an upper limit.
        best.mean = std::numeric_limits<double>::infinity();
        for (const DetectedHand &hand : ours) {
            double sum = 0, largest = 0;
            for (size_t j = 0; j < 21; ++j) {
                if (!hand.joints[j]) {
                    largest = std::numeric_limits<double>::infinity();
                    break;
                }
                const double d = distance(ref[j], {hand.joints[j]->x, 1.0 - hand.joints[j]->y}) / size;
                sum += d;
                largest = std::max(largest, d);
            }
            if (sum / 21 < best.mean)
                best = {std::isfinite(largest), sum / 21, largest};
        }
        result.push_back(best);
    }
    return result;
}

ReferencePicture asReference(const std::string &id, const cv::Mat &bgra, const std::vector<DetectedHand> &hands)
{
    ReferencePicture picture{id, bgra.cols, bgra.rows, {}};
    for (const DetectedHand &h : hands) {
        std::array<Point, 21> points;
        for (size_t j = 0; j < 21; ++j)
            points[j] = h.joints[j] ? Point{h.joints[j]->x, 1 - h.joints[j]->y} : Point{};
        picture.hands.push_back(points);
    }
    return picture;
}

std::vector<HandAgreement> wobble(HandPoseDetector &detector, const cv::Mat &bgra,
                                  const std::vector<DetectedHand> &ours)
{
    const ReferencePicture self = asReference("", bgra, ours);
    // Starts from perfect agreement, which each shift can only worsen. compare() answers in the
    // order of its reference hands, so index i stays the same hand of ours throughout.
    std::vector<HandAgreement> worst(ours.size(), HandAgreement{true, 0, 0});
    for (const auto &[dx, dy] : {std::pair{0.25, 0.0}, {0.0, 0.25}, {0.25, 0.25}}) {
        const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, dx, 0, 1, dy);
        cv::Mat shifted;
        cv::warpAffine(bgra, shifted, shift, bgra.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        detector.reset();
        std::vector<DetectedHand> moved =
            detector.detect(FrameView{shifted.data, shifted.cols, shifted.rows, int(shifted.step)}, 2);
        for (DetectedHand &h : moved)
            for (auto &j : h.joints)
                if (j) {
                    // Undoes the shift before comparing: content moved right by dx and down by dy,
                    // which raised x but lowered the bottom-up y.
                    j->x -= dx / bgra.cols;
                    j->y += dy / bgra.rows;
                }
        const std::vector<HandAgreement> a = compare(self, moved);
        for (size_t i = 0; i < a.size(); ++i) {
            worst[i].matched = worst[i].matched && a[i].matched;
            worst[i].mean = std::max(worst[i].mean, a[i].mean);
            worst[i].largest = std::max(worst[i].largest, a[i].largest);
        }
    }
    return worst;
}

} // namespace ReferenceComparison
