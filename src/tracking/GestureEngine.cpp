#include "tracking/GestureEngine.h"

#include "platform/Bundle.h"
#include "platform/SystemLog.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Every call goes through this wrapper. Without it a script that throws a
// value that is not an Error object would hand that value back as if it were
// the method's result. The exception's text is taken inside the script too,
// because its own toString may throw.
const char *const invokerSource = R"JS(
(function (host, name, args) {
    try {
        return { ok: true, value: host[name].apply(host, args) };
    } catch (e) {
        var text = null;
        try { text = String(e); } catch (ignored) { }
        return { ok: false, text: text };
    }
})
)JS";

// The exception text of a failed evaluation, taken the same careful way.
const char *const describeSource = R"JS(
(function (e) { try { return String(e); } catch (ignored) { return null; } })
)JS";

std::optional<QString> textOf(const QJSValue &maybeString)
{
    if (!maybeString.isString())
        return std::nullopt;
    return maybeString.toString();
}

std::optional<QString> readUtf8File(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

void logEngineError(const std::optional<QString> &exceptionText)
{
    SystemLog::write(QStringLiteral("Korvani engine error: ") + exceptionText.value_or(QStringLiteral("?")));
}

std::unique_ptr<GestureEngine> GestureEngine::create()
{
    return createFromFile(Bundle::resourcePath(QStringLiteral("engine"), QStringLiteral("js")));
}

std::unique_ptr<GestureEngine> GestureEngine::createFromFile(const QString &path)
{
    const std::optional<QString> source = readUtf8File(path);
    if (!source)
        return nullptr;

    auto ctx = std::make_unique<QJSEngine>();
    ctx->setObjectName(QStringLiteral("Korvani engine"));

    // An evaluation that ends in an exception reports a stack trace, whatever
    // value was thrown (even undefined); that is the only dependable sign.
    QStringList trace;
    const QJSValue result = ctx->evaluate(*source, path, 1, &trace);
    if (!trace.isEmpty()) {
        const QJSValue describe = ctx->evaluate(QString::fromLatin1(describeSource));
        logEngineError(textOf(describe.call({result})));
        return nullptr;
    }

    QJSValue host = ctx->globalObject().property(QStringLiteral("KorvaniHost"));
    if (host.isUndefined() || host.isNull())
        return nullptr;

    QJSValue invoker = ctx->evaluate(QString::fromLatin1(invokerSource));
    if (!invoker.isCallable())
        return nullptr;

    return std::unique_ptr<GestureEngine>(new GestureEngine(std::move(ctx), std::move(host), std::move(invoker)));
}

GestureEngine::GestureEngine(std::unique_ptr<QJSEngine> ctx, QJSValue host, QJSValue invoker)
    : m_ctx(std::move(ctx)), m_host(std::move(host)), m_invoker(std::move(invoker))
{
}

GestureEngine::~GestureEngine()
{
    // The values belong to the context: release them before it goes.
    m_host = QJSValue();
    m_invoker = QJSValue();
}

QJSValue GestureEngine::call(const char *method, const QJSValueList &args)
{
    QJSValue argArray = m_ctx->newArray(uint(args.size()));
    for (int i = 0; i < args.size(); ++i)
        argArray.setProperty(quint32(i), args.at(i));

    const QJSValue outcome = m_invoker.call({m_host, QJSValue(QString::fromLatin1(method)), argArray});
    if (outcome.isError()) {
        // The wrapper itself failed (out of memory, interrupted): same treatment.
        logEngineError(textOf(QJSValue(outcome.toString())));
        return QJSValue();
    }
    if (!outcome.property(QStringLiteral("ok")).toBool()) {
        logEngineError(textOf(outcome.property(QStringLiteral("text"))));
        return QJSValue();
    }
    return outcome.property(QStringLiteral("value"));
}

std::optional<QByteArray> GestureEngine::callForText(const char *method, const QJSValueList &args)
{
    const QJSValue value = call(method, args);
    if (!value.isString())
        return std::nullopt;
    return value.toString().toUtf8();
}

void GestureEngine::configure(EngineInstance instance, int sensitivity, bool swipes)
{
    call("configure", {QJSValue(rawValue(instance)), QJSValue(sensitivity), QJSValue(swipes)});
}

void GestureEngine::reset(EngineInstance instance)
{
    call("reset", {QJSValue(rawValue(instance))});
}

std::optional<EngineOutput> GestureEngine::update(EngineInstance instance,
                                                  const std::optional<std::vector<Pt>> &points, double score,
                                                  double nowMs)
{
    QJSValue coordinates(QJSValue::NullValue);
    if (points && points->size() == 21) {
        coordinates = m_ctx->newArray(42);
        for (quint32 i = 0; i < 21; ++i) {
            coordinates.setProperty(2 * i, (*points)[i].x);
            coordinates.setProperty(2 * i + 1, (*points)[i].y);
        }
    }
    const auto text = callForText("update", {QJSValue(rawValue(instance)), coordinates, QJSValue(score), QJSValue(nowMs)});
    return text ? EngineJson::readEngineOutput(*text) : std::nullopt;
}

std::optional<TutorialState> GestureEngine::tutorialReset()
{
    const auto text = callForText("tutorialReset");
    return text ? EngineJson::readTutorialState(*text) : std::nullopt;
}

std::optional<TutorialState> GestureEngine::tutorialStep(const std::vector<EngineEvent> &events, bool laser,
                                                         bool spot, int64_t laserHits, double nowMs)
{
    const auto argsJson = EngineJson::writeArgs(Args{events, laser, spot, laserHits, nowMs});
    if (!argsJson)
        return std::nullopt;
    const auto text = callForText("tutorialStep", {QJSValue(QString::fromUtf8(*argsJson))});
    return text ? EngineJson::readTutorialState(*text) : std::nullopt;
}

GlyphTable GestureEngine::glyphs()
{
    const auto text = callForText("glyphs");
    return text ? EngineJson::readGlyphTable(*text).value_or(GlyphTable{}) : GlyphTable{};
}

LightAdviceTable GestureEngine::lightAdvice()
{
    const auto text = callForText("lightAdvice");
    return text ? EngineJson::readLightAdviceTable(*text).value_or(LightAdviceTable{}) : LightAdviceTable{};
}

std::vector<std::vector<int64_t>> GestureEngine::bones()
{
    const auto text = callForText("bones");
    if (!text)
        return {};
    const auto payload = EngineJson::readBones(*text);
    return payload ? payload->bones : std::vector<std::vector<int64_t>>{};
}
