#pragma once

#include <QListWidget>

namespace tolvi {

// The list of persons. A person becomes current only by the user's own click or key: when
// the focus arrives at a list with no current item (Tab, a click on empty space, the window
// activated again), the list stays without one, where a plain QListWidget would make its
// first item current and report that as a change. While the list has the focus a frame in
// the highlight colour marks it.
class PersonList final : public QListWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PersonList)

public:
    explicit PersonList(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tolvi
