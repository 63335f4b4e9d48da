#include "ui/app_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>

// The pictures live in a static library, whose resource registration the linker would drop
// unless something calls it.
static void registerIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace kasaneru::ui {

namespace {

// Registering again is harmless: Qt keeps one copy of the same data.
void ensureResources() {
    registerIconResources();
}

// Looks the picture up when it is first drawn. The window has some sixty commands, most of them
// only in menus that may never open; finding and decoding every picture at creation was the
// largest part of the window's start-up.
class DeferredIconEngine final : public QIconEngine {
public:
    DeferredIconEngine(QString themeName, QStyle::StandardPixmap fallback)
        : themeName_(std::move(themeName)), fallback_(fallback) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return themeName_; }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& icon() {
        if (!resolved_) {
            resolved_ = true;
            icon_ = QIcon::hasThemeIcon(themeName_)
                        ? QIcon::fromTheme(themeName_)
                        : QApplication::style()->standardIcon(fallback_);
        }
        return icon_;
    }

    QString themeName_;
    QStyle::StandardPixmap fallback_;
    bool resolved_ = false;
    QIcon icon_;
};

}  // namespace

QIcon ThemedIcon(const char* themeName, QStyle::StandardPixmap fallback) {
    return QIcon(new DeferredIconEngine(QString::fromLatin1(themeName), fallback));
}

QIcon ProgramIcon() {
    ensureResources();
    return QIcon(QStringLiteral(":/icons/kasaneru.svg"));
}

QIcon TrayImage(int image) {
    ensureResources();
    return QIcon(image == 1 ? QStringLiteral(":/icons/tray_running.svg")
                            : QStringLiteral(":/icons/tray_idle.svg"));
}

}  // namespace kasaneru::ui
