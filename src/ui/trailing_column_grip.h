#pragma once

#include <QObject>

class QHeaderView;

namespace kasaneru::ui {

// Lets the user drag open a column of width 0 that sits at the end of a header. The header
// itself already opens such a column when a wider one follows it (its divider belongs to the
// column on its left), but at the end there is no section to grab: this filter takes a press
// just right of the last visible edge and drags the rightmost openable zero-width column there.
// Hidden sections and sections that are not interactively resizable are never opened.
class TrailingColumnGrip : public QObject {
    Q_OBJECT

public:
    // Installs itself on the header's viewport; owned by the header.
    static TrailingColumnGrip* install(QHeaderView& header);

    // The column a press at the end would open, -1 for none.
    int openableColumn() const;
    // The viewport x where the grip begins (the end of the last section).
    int gripStart() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TrailingColumnGrip(QHeaderView& header);
    bool inGrip(int x) const;

    QHeaderView& header_;
    int dragged_ = -1;
    int dragStart_ = 0;
    bool cursorSet_ = false;
};

}  // namespace kasaneru::ui
