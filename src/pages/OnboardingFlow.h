#pragma once

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/AppModel.h"

// The first-run flow's view state: the step shown (1 camera, 2 key presses,
// 3 practice) and the one-line camera note. It moves forward only; what it
// changes beyond that (consent, permissions, the end of the flow) goes
// through the model.
class OnboardingFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    Q_PROPERTY(QString note READ note NOTIFY noteChanged)

public:
    using QObject::QObject;

    AppModel *model() const { return m_model; }
    void setModel(AppModel *model);
    int step() const { return m_step; }
    QString note() const { return m_note; }

    // On appearing: a user who already consented goes on to the key step
    // when the camera may be opened; a consent that could not be stored or
    // removed is the note.
    Q_INVOKABLE void restore();
    // "Turn on my camera": stores the consent first (a consent that cannot be
    // stored stays on this step and says why), then looks at camera access:
    // allowed moves on, refused says how to allow it, undecided asks.
    Q_INVOKABLE void consent();
    // "Continue to practice" and "Skip for now".
    Q_INVOKABLE void toPractice();

    // How the header draws step `item` (1 to 3) while `step` shows:
    // "todo", "active" or "done".
    Q_INVOKABLE static QString railState(int item, int step);
    // The header's caption at `step`.
    Q_INVOKABLE static QString caption(int step);

    // The key step's lede and the two lines of its card, with XTEST or
    // without. Without it there is nothing to allow, only one thing to tell:
    // the title is why keys cannot be pressed (the model's noKeyPresses).
    Q_INVOKABLE static QString keysLede(bool canPressKeys);
    Q_INVOKABLE static QString keysTitle(const QString &noKeyPresses);
    Q_INVOKABLE static QString keysDetail(bool canPressKeys);

    static QString askingNote();
    static QString offNote();

signals:
    void modelChanged();
    void stepChanged();
    void noteChanged();

private:
    void setStep(int step);
    void setNote(const QString &note);
    void answered();
    void showConsentMessage();

    QPointer<AppModel> m_model;
    int m_step = 1;
    QString m_note;
    // The camera question is out; the model's next camera status answers it.
    bool m_asking = false;
};
