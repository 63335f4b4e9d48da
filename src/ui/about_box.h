#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "platform/memory_status.h"

class QTimer;

namespace Ui {
class TAboutBox;
}

namespace kasaneru::ui {

// What the about box shows besides its fixed texts.
struct AboutFacts {
    // The program's version; empty when it has none.
    QString programVersion;
    // The version the companion library reports; empty when it cannot be loaded or has none.
    QString libraryVersion;
    platform::MemoryStatus memory;
};

// "バージョン情報": the product name, the versions of the program and of its companion library,
// the computer's physical memory and a link to the maker's web page. It fades in as it appears.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(const AboutFacts& facts, QWidget* parent = nullptr);
    ~TAboutBox() override;

    // Opens the box modally, 150 pixels right of and 80 below the main window's top-left corner,
    // with the library in `libraryFolder` (the executable's folder when empty).
    static void Open(QWidget* mainWindow, const QString& libraryFolder);

    // The facts of the running program and of the library in `libraryFolder` (the executable's
    // folder when empty).
    static AboutFacts CurrentFacts(const QString& libraryFolder);
    // The version compiled into the program; empty when it was built without one.
    static QString ProgramVersion();
    // The maker's web page that Label3 shows and opens.
    static QString MakerAddress();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const AboutFacts& facts);
    void FormActivate();
    void Spb_OKClick();
    void Label3Click();
    void fadeStep();

    std::unique_ptr<Ui::TAboutBox> ui_;
    // The box fades in wherever windows can be translucent (the system class below 2).
    bool layered_ = false;
    QTimer* fade_ = nullptr;
    int alpha_ = 0;
};

}  // namespace kasaneru::ui
