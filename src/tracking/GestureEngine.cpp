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

// The global host, read the same careful way: reading it may run a getter.
const char *const hostReaderSource = R"JS(
(function (global) {
    try {
        return { ok: true, value: global.KorvaniHost };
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

// The script context with what is made in it. Declared so that the values go
// first, then the watchdog, and the context last.
struct GestureEngine::Context
{
    Context(const Limits &limits)
        : ctx(std::make_unique<QJSEngine>()), watchdog(ctx.get()), limits(limits),
          clock(limits.clock ? *limits.clock : SteadyClock::shared())
    {
        ctx->setObjectName(QStringLiteral("Korvani engine"));
    }

    // Writes one "Korvani engine error: …" line, within the allowance.
    void log(const std::optional<QString> &exceptionText)
    {
        if (allowance.admit(clock.nowMs()))
            SystemLog::write(QStringLiteral("Korvani engine error: ") + exceptionText.value_or(QStringLiteral("?")));
    }

    // Logs a thrown value's text, taken inside the script (its own toString
    // may throw or loop; a loop is logged as such, once).
    void logThrown(const QJSValue &thrown)
    {
        const std::optional<QJSValue> text = bounded(
            limits.callMs, [&] { return ctx->evaluate(QString::fromLatin1(describeSource)).call({thrown}); });
        if (text)
            log(textOf(*text));
    }

    // Runs one piece of script work under a limit. Absent, with its log
    // line, when the limit cut it short.
    template<typename Work>
    std::optional<QJSValue> bounded(int limitMs, Work work)
    {
        watchdog.begin(limitMs);
        QJSValue value = work();
        if (!watchdog.end())
            return value;
        // What an interrupted engine left pending is no concern of the next call.
        if (ctx->hasError())
            ctx->catchError();
        log(QStringLiteral("the script did not return within %1 ms").arg(limitMs));
        return std::nullopt;
    }

    std::unique_ptr<QJSEngine> ctx;
    ScriptWatchdog watchdog;
    const Limits limits;
    const Clock &clock;
    LogAllowance allowance;
    QJSValue host;
    QJSValue invoker;
};

std::unique_ptr<GestureEngine> GestureEngine::create()
{
    return createFromFile(Bundle::resourcePath(QStringLiteral("engine"), QStringLiteral("js")));
}

std::unique_ptr<GestureEngine> GestureEngine::createFromFile(const QString &path)
{
    return createFromFile(path, Limits());
}

std::unique_ptr<GestureEngine> GestureEngine::createFromFile(const QString &path, const Limits &limits)
{
    const std::optional<QString> source = readUtf8File(path);
    if (!source)
        return nullptr;

    auto context = std::make_unique<Context>(limits);
    QJSEngine &ctx = *context->ctx;

    // An evaluation that ends in an exception reports a stack trace, whatever
    // value was thrown (even undefined); that is the only dependable sign.
    QStringList trace;
    const std::optional<QJSValue> result =
        context->bounded(limits.loadMs, [&] { return ctx.evaluate(*source, path, 1, &trace); });
    if (!result)
        return nullptr;
    if (!trace.isEmpty()) {
        context->logThrown(*result);
        return nullptr;
    }

    // The host may be a getter, which may throw or never return.
    const std::optional<QJSValue> read = context->bounded(
        limits.callMs, [&] { return ctx.evaluate(QString::fromLatin1(hostReaderSource)).call({ctx.globalObject()}); });
    if (!read)
        return nullptr;
    if (!read->property(QStringLiteral("ok")).toBool()) {
        context->log(textOf(read->property(QStringLiteral("text"))));
        return nullptr;
    }
    const QJSValue host = read->property(QStringLiteral("value"));
    if (host.isUndefined() || host.isNull())
        return nullptr;
    context->host = host;

    context->invoker = ctx.evaluate(QString::fromLatin1(invokerSource));
    if (!context->invoker.isCallable())
        return nullptr;

    return std::unique_ptr<GestureEngine>(new GestureEngine(std::move(context)));
}

GestureEngine::GestureEngine(std::unique_ptr<Context> context) : m_context(std::move(context)) { }

GestureEngine::~GestureEngine() = default;

QJSValue GestureEngine::call(const char *method, const QJSValueList &args)
{
    Context &c = *m_context;
    QJSValue argArray = c.ctx->newArray(uint(args.size()));
    for (int i = 0; i < args.size(); ++i)
        argArray.setProperty(quint32(i), args.at(i));

    const std::optional<QJSValue> outcome =
        c.bounded(c.limits.callMs, [&] { return c.invoker.call({c.host, QJSValue(QString::fromLatin1(method)), argArray}); });
    if (!outcome)
        return QJSValue();
    if (outcome->isError()) {
        // The wrapper itself failed (out of memory): same treatment.
        c.log(textOf(QJSValue(outcome->toString())));
        return QJSValue();
    }
    if (!outcome->property(QStringLiteral("ok")).toBool()) {
        c.log(textOf(outcome->property(QStringLiteral("text"))));
        return QJSValue();
    }
    return outcome->property(QStringLiteral("value"));
}

std::optional<QByteArray> GestureEngine::callForText(const char *method, const QJSValueList &args)
{
    const QJSValue value = call(method, args);
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (text.size() > maxResultChars)
        return std::nullopt;
    return text.toUtf8();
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
        coordinates = m_context->ctx->newArray(42);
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
