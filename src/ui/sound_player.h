#pragma once

class QObject;
class QSoundEffect;
class QString;

namespace kasaneru::ui {

// Plays a sound file without waiting for it, one at a time: a new sound stops the one playing.
// A file that cannot be played makes the desktop's beep instead. The player belongs to the object
// that owns it, and the sound ends with that object.
class SoundPlayer {
public:
    explicit SoundPlayer(QObject& owner) : owner_(owner) {}
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    void play(const QString& path);

private:
    QObject& owner_;
    // A child of the owner, made at the first sound so that an owner that never plays one never
    // opens the audio output.
    QSoundEffect* effect_ = nullptr;
};

}  // namespace kasaneru::ui
