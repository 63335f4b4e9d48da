// The one sound at a time that the options dialog and the after-run actions play.

#include <QPointer>
#include <QSoundEffect>
#include <QTest>
#include <QUrl>
#include <memory>

#include "ui/sound_player.h"

using kasaneru::ui::SoundPlayer;

class SoundPlayerTest : public QObject {
    Q_OBJECT

private slots:
    void aSecondSoundReplacesTheFirstAndEndsWithTheOwner();
};

void SoundPlayerTest::aSecondSoundReplacesTheFirstAndEndsWithTheOwner() {
    auto owner = std::make_unique<QObject>();
    SoundPlayer player(*owner);
    // Nothing is opened before the first sound.
    QVERIFY(owner->findChildren<QSoundEffect*>().isEmpty());

    player.play(QStringLiteral("/no/such/first.wav"));
    player.play(QStringLiteral("/no/such/second.wav"));
    const QList<QSoundEffect*> effects = owner->findChildren<QSoundEffect*>();
    QCOMPARE(effects.size(), 1);
    QCOMPARE(effects.front()->source(), QUrl::fromLocalFile(QStringLiteral("/no/such/second.wav")));

    QPointer<QSoundEffect> effect = effects.front();
    owner.reset();
    QVERIFY(effect.isNull());
}

QTEST_MAIN(SoundPlayerTest)
#include "sound_player_test.moc"
