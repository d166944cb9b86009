/*
 * Carries the first-run flow from camera consent to practice by reading the model and turning its
 * state into a step and a note. consent() either moves on at once or asks for the camera and
 * leaves m_asking set, so that answered() can finish when the model reports a new camera status.
 * Changes go through setStep and setNote, which emit only when the value really changes. The model
 * has to be set before restore() or consent(), which do nothing without one.
 */
#include "pages/OnboardingFlow.h"

#include "core/AppModel.h"

void OnboardingFlow::setModel(AppModel *model)
{
    if (m_model == model)
        return;
    // Cuts all connections from the old model to this object, so a model that was replaced can no
    // longer move the step or change the note.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        connect(m_model, &AppModel::cameraAuthChanged, this, &OnboardingFlow::answered);
        connect(m_model, &AppModel::messageChanged, this, &OnboardingFlow::showConsentMessage);
    }
    emit modelChanged();
}

void OnboardingFlow::showConsentMessage()
{
    // A message that answers the consent (a start before it, a consent that
    // could not be stored or removed) belongs under the consent button.
    if (m_model && m_model->messageFor() == QLatin1String("consent"))
        setNote(m_model->message().value_or(QString()));
}

void OnboardingFlow::restore()
{
    if (!m_model)
        return;
    // A withdrawal that could not be stored brings the user here: say so.
    showConsentMessage();
    // Without a stored consent the flow stays where it is, whatever the camera status says.
    if (!m_model->hasConsent())
        return;
    // Asking for step 1 changes nothing, since the step starts at 1 and setStep ignores it; only
    // an authorised camera moves the flow, to step 2.
    setStep(m_model->cameraAuth() == AppModel::CameraAuth::authorised ? 2 : 1);
}

void OnboardingFlow::consent()
{
    if (!m_model)
        return;
    m_model->giveConsent();
    // Not stored, so not given: the step stays, with the reason.
    if (!m_model->hasConsent()) {
        setNote(m_model->message().value_or(QString()));
        return;
    }
    switch (m_model->cameraAuth()) {
    case AppModel::CameraAuth::authorised:
        setNote({});
        setStep(2);
        return;
    case AppModel::CameraAuth::notDetermined:
        setNote(askingNote());
        // Set before the request, so an answer that arrives while requestCamera() is still running
        // is taken by answered() and not dropped.
        m_asking = true;
        m_model->requestCamera();
        return;
    case AppModel::CameraAuth::denied:
    case AppModel::CameraAuth::restricted:
        // Both refusals share the ending below the switch: the step stays, the note explains and
        // the privacy settings are opened.
        break;
    }
    setNote(offNote());
    AppModel::openPrivacy(QStringLiteral("Privacy_Camera"));
}

void OnboardingFlow::answered()
{
    // The camera status can also change when consent() has asked nothing; such a change must not
    // move the step.
    if (!m_asking || !m_model)
        return;
    const AppModel::CameraAuth auth = m_model->cameraAuth();
    // Still undecided, so m_asking stays set and a later change can answer.
    if (auth == AppModel::CameraAuth::notDetermined)
        return;
    m_asking = false;
    if (auth == AppModel::CameraAuth::authorised) {
        setNote({});
        setStep(2);
    } else {
        setNote(offNote());
    }
}

void OnboardingFlow::toPractice()
{
    setStep(3);
}

QString OnboardingFlow::railState(int item, int step)
{
    if (item == step)
        return QStringLiteral("active");
    return item < step ? QStringLiteral("done") : QStringLiteral("todo");
}

QString OnboardingFlow::caption(int step)
{
    return step == 3 ? QStringLiteral("Step 3 of 3") : QStringLiteral("About two minutes");
}

QString OnboardingFlow::keysLede(bool canPressKeys)
{
    const QString clicker = QStringLiteral("To change slides in LibreOffice, a PDF viewer or your browser, Korvani "
                                           "presses the arrow key for you, exactly like a clicker");
    // The card says why keys cannot be pressed; the lede does not say it too.
    if (!canPressKeys)
        return clicker + QStringLiteral(", only while it's on.");
    return clicker
        + QStringLiteral(". Korvani presses keys through the X server (XTEST); there is nothing to allow. Korvani uses "
                         "it only to press the slide keys, only while it's on.");
}

QString OnboardingFlow::keysTitle(const QString &noKeyPresses)
{
    return noKeyPresses.isEmpty() ? QStringLiteral("Allowed. Korvani can change your slides.") : noKeyPresses;
}

QString OnboardingFlow::keysDetail(bool canPressKeys)
{
    return canPressKeys ? QStringLiteral("You can change this anytime in Settings.")
                        : QStringLiteral("The laser and spotlight work meanwhile.");
}

QString OnboardingFlow::askingNote()
{
    return QStringLiteral("Linux is asking for camera access. Choose Allow.");
}

QString OnboardingFlow::offNote()
{
    return QStringLiteral("Camera access is off. Korvani may not open the camera: your user needs to be in the "
                          "\"video\" group (ask whoever runs this computer), then press the button again.");
}

// Asking for an earlier or the same step is harmless: at step 3, setStep(2) returns without a
// signal.
void OnboardingFlow::setStep(int step)
{
    // Forward only: there is no way back within the flow.
    if (step <= m_step)
        return;
    m_step = step;
    emit stepChanged();
}

void OnboardingFlow::setNote(const QString &note)
{
    if (note == m_note)
        return;
    m_note = note;
    emit noteChanged();
}
