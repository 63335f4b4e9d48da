#include "ui/sound_player.h"

#include <QApplication>
#include <QSoundEffect>
#include <QUrl>

namespace kasaneru::ui {

void SoundPlayer::play(const QString& path) {
    if (effect_ == nullptr) {
        effect_ = new QSoundEffect(&owner_);
        QSoundEffect* effect = effect_;
        // A file that cannot be played still makes a sound: the desktop's own.
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
            if (effect->status() == QSoundEffect::Error) {
                QApplication::beep();
            }
        });
    }
    effect_->stop();
    effect_->setSource(QUrl::fromLocalFile(path));
    effect_->play();
}

}  // namespace kasaneru::ui
